/*
 * Turns a string into fillable glyph outlines. The description becomes a QFont whose family is
 * resolved first, and that one font both measures the text and supplies its outlines. Text then
 * goes into the path as a single line or grapheme by grapheme down a column.
 */
#include "platform/draw/text_path.h"

#include "platform/draw/font_config.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QTextBoundaryFinder>

#include <cmath>

namespace draw {

QString resolveFontFamily(const QString& family) {
    if (!family.isEmpty() && QFontDatabase::hasFamily(family))
        return family;
    const QString fallback = fallbackFontFamily();
    return fallback.isEmpty() ? family : fallback;
}

QFont makeFont(const FontDescription& desc) {
    QFont font(resolveFontFamily(desc.family));
    // QFont rejects pixel sizes of zero or less, so a size that rounds below 1 becomes 1; 12.5
    // becomes 13.
    font.setPixelSize(std::max(1, int(std::lround(desc.emSizePx))));
    font.setBold((desc.styleBits & 1) != 0);
    font.setItalic((desc.styleBits & 2) != 0);
    font.setUnderline((desc.styleBits & 4) != 0);
    font.setStrikeOut((desc.styleBits & 8) != 0);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::PreferOutline);
    font.setKerning(true);
    return font;
}

Path textPath(const QString& text, const FontDescription& desc, bool vertical) {
    const QFont font = makeFont(desc);
    const QFontMetricsF fm(font);
    Path path;
    // Glyph outlines may overlap (many CJK fonts draw a character from overlapping strokes);
    // only the non-zero rule fills them whole.
    path.setFillRule(Qt::WindingFill);
    if (!vertical) {
        // addText() places the baseline, so going down by the ascent puts the top of the line at y
        // = 0.
        path.addText(QPointF(0.0, fm.ascent()), font, text);
        return path;
    }
    const double column = font.pixelSize();
    double y = 0.0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    qsizetype start = 0;
    while (start < text.size()) {
        // Stepping by grapheme keeps a base character and its combining marks in one piece.
        qsizetype end = finder.toNextBoundary();
        if (end < 0)
            end = text.size();
        const QString piece = text.mid(start, end - start);
        const double advance = fm.horizontalAdvance(piece);
        // In a 40 pixel column a piece 20 wide starts at x = 10; one wider than the column sticks
        // out equally on both sides.
        path.addText(QPointF((column - advance) / 2.0, y + fm.ascent()), font, piece);
        y += fm.height();
        start = end;
    }
    return path;
}

} // namespace draw
