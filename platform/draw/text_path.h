#pragma once
// Text as outline paths. Font names that this machine lacks fall back to a CJK-capable
// family, so Japanese text always has glyphs. Needs a QGuiApplication (fonts); any thread
// may call these once it exists.

#include "platform/draw/path.h"

#include <QFont>
#include <QString>

namespace draw {

// Style bits: 1 bold, 2 italic, 4 underline, 8 strike-out.
struct FontDescription {
    QString family;
    double emSizePx = 40.0; // em height in pixels
    int styleBits = 0;
};

// The family itself when installed, else fallbackFontFamily() (font_config.h), else the name
// unchanged (the font system then picks a substitute).
QString resolveFontFamily(const QString& family);

QFont makeFont(const FontDescription& desc);

// The text laid out from the origin: horizontal text as one line whose layout box starts at
// (0, 0); vertical text as one column, each character upright and centred in a column one em
// wide, top to bottom. The path's ink is where the letters are; callers measure it with
// integerBounds(). The path fills by the non-zero rule.
Path textPath(const QString& text, const FontDescription& desc, bool vertical);

} // namespace draw
