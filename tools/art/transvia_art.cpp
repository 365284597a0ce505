// Draws Transvia's main-window pictures into a folder (resources/converter (a folder "transvia"
// would collide with the program file)):
//   transvia_art <folder>
// The PNGs it writes are kept in the tree; run it again after changing a drawing.

#include "tools/art/art_kit.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <functional>

namespace {

// Eight dots round centre, brighter clockwise: the picture shown while a player is opening.
void drawSpinner(QImage& picture, QPointF centre, double radius, double dot) {
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Dot 0 sits at three o'clock and each next one is 45 degrees on; y grows downwards in an
    // image, so a growing angle moves clockwise. Alpha goes from 40 to 40 + 7 * 25 = 215; more
    // dots or a larger step must keep it within 255.
    for (int i = 0; i < 8; ++i) {
        const double a = i * 3.14159265 / 4;
        p.setBrush(QColor(255, 255, 255, 40 + i * 25));
        p.drawEllipse(centre + QPointF(radius * std::cos(a), radius * std::sin(a)), dot, dot);
    }
}

using artkit::blank;
using artkit::font;
using artkit::save;
using artkit::tone;

// A rounded button face with a glyph and, when given, a caption under it.
void button(const QString& name, int w, int h, QColor base, int state,
            const std::function<void(QPainter&, const QRectF&)>& glyph,
            const QString& caption = {}) {
    QImage img = blank(w, h);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, tone(base, state).lighter(140));
    g.setColorAt(1, tone(base, state));
    p.setBrush(g);
    p.setPen(QPen(tone(base, state).darker(150), 1));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 6, 6);
    // With a caption the glyph gets the part above it: for h = 48 the box runs from y = 2 to 34,
    // so its centre is at 18 instead of 24. Glyphs place themselves by the centre of this box.
    const QRectF glyphBox = caption.isEmpty() ? QRectF(0, 0, w, h) : QRectF(0, 2, w, h - 16);
    // What a glyph may count on: no outline and a white fill. The glyphs draw with whatever pen
    // and brush are set, so another caller has to set both itself, as drawPreview() and
    // drawPanels() do.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    glyph(p, glyphBox);
    if (!caption.isEmpty()) {
        // The pen was switched off for the glyph and text needs one. The caption also relies on
        // the glyph having undone any move or rotation, which is why cross, pencil and gear save
        // and restore the painter.
        p.setPen(Qt::white);
        p.setFont(font(11));
        p.drawText(QRectF(0, h - 16, w, 14), Qt::AlignCenter, caption);
    }
    save(img, name);
}

void plus(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    p.drawRect(QRectF(c.x() - 10, c.y() - 3, 20, 6));
    p.drawRect(QRectF(c.x() - 3, c.y() - 10, 6, 20));
}
// A plus turned by 45 degrees. The origin is moved to the box centre first, so that the turn
// happens on the spot.
void cross(QPainter& p, const QRectF& r) {
    p.save();
    p.translate(r.center());
    p.rotate(45);
    // plus() reads only the centre of its box, here (0, 0), so the size of 30 has no effect on the
    // cross.
    plus(p, QRectF(-15, -15, 30, 30));
    p.restore();
}
void arrowDown(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    QPainterPath t;
    t.moveTo(c.x() - 5, c.y() - 3);
    t.lineTo(c.x() + 5, c.y() - 3);
    t.lineTo(c.x(), c.y() + 4);
    t.closeSubpath();
    p.drawPath(t);
}
// Two small blocks on the left and one larger on the right, all at fixed offsets from the centre;
// the drawing spans 30 x 18 whatever the box size.
void merge(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    p.drawRect(QRectF(c.x() - 14, c.y() - 9, 10, 7));
    p.drawRect(QRectF(c.x() - 14, c.y() + 2, 10, 7));
    p.drawRect(QRectF(c.x() + 4, c.y() - 4, 12, 8));
}
void pencil(QPainter& p, const QRectF& r) {
    p.save();
    p.translate(r.center());
    // The pencil is drawn lying flat with its tip to the right; a negative angle turns
    // counter-clockwise, so the tip ends up pointing to the upper right.
    p.rotate(-45);
    p.drawRect(QRectF(-12, -3, 20, 6));
    QPainterPath tip;
    tip.moveTo(8, -3);
    tip.lineTo(13, 0);
    tip.lineTo(8, 3);
    tip.closeSubpath();
    p.drawPath(tip);
    p.restore();
}
void gear(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    p.save();
    p.translate(c);
    // Draws the same tooth at the top eight times, turning the painter by 45 degrees after each.
    // The teeth reach in to 6 from the centre, under the ring's outer radius of 8, so no gap shows
    // between them.
    for (int i = 0; i < 8; ++i) {
        p.drawRect(QRectF(-2.5, -12, 5, 6));
        p.rotate(45);
    }
    // The ring below is placed at c in the button's own coordinates, so the move to the centre has
    // to be undone first.
    p.restore();
    QPainterPath ring;
    ring.addEllipse(c, 8, 8);
    // A painter path fills by the odd-even rule unless told otherwise, so this inner circle
    // becomes a hole through which the button face shows.
    ring.addEllipse(c, 3.5, 3.5);
    p.drawPath(ring);
}
// Unlike the pause and stop glyphs, this one grows with the box: s is a quarter of its height. On
// the 84-pixel start button s = 21, so the triangle is 42 high and reaches from 16.8 left of the
// centre to 21 right of it.
void play(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    const double s = r.height() / 4;
    QPainterPath t;
    t.moveTo(c.x() - s * 0.8, c.y() - s);
    t.lineTo(c.x() + s, c.y());
    t.lineTo(c.x() - s * 0.8, c.y() + s);
    t.closeSubpath();
    p.drawPath(t);
}
// Two bars of 5 x 14, from -7 to -2 and from 2 to 7 about the centre, at this size in any box.
void pauseGlyph(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    p.drawRect(QRectF(c.x() - 7, c.y() - 7, 5, 14));
    p.drawRect(QRectF(c.x() + 2, c.y() - 7, 5, 14));
}
void stopGlyph(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    p.drawRect(QRectF(c.x() - 6, c.y() - 6, 12, 12));
}

void drawButtons() {
    const QColor blue(40, 110, 200), green(40, 160, 80), red(200, 60, 50), grey(90, 100, 115);
    // Each button is written once for each state, 0 to 2, with the file number one higher. The
    // number's place differs: ADDimage1 has it at the end, Start1image in the middle, so the names
    // can't be built by one common rule.
    for (int s = 0; s < 3; ++s) {
        const QString n = QString::number(s + 1);
        button("ADDimage" + n, 70, 48, blue, s, plus, QStringLiteral("追加"));
        button("Mergeimage" + n, 70, 48, blue, s, merge, QStringLiteral("結合"));
        button("Deleteimage" + n, 56, 48, grey, s, cross, QStringLiteral("削除"));
        button("EDITimage" + n, 56, 48, grey, s, pencil, QStringLiteral("編集"));
        button("OPTimage" + n, 56, 48, grey, s, gear, QStringLiteral("設定"));
        // No caption from here on, so these glyphs are centred in the whole face.
        button("Downimage" + n, 16, 48, blue, s, arrowDown);
        button("Start" + n + "image", 84, 84, green, s, play);
        button("Pause" + n + "image", 89, 33, grey, s, pauseGlyph);
        button("Resume" + n + "image", 89, 33, green, s, play);
        button("Stop" + n + "image", 89, 33, red, s, stopGlyph);
    }
}

// A camera for the snapshot button and a folder for its menu.
void camera(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    QPainterPath body;
    body.addRoundedRect(QRectF(c.x() - 8, c.y() - 5, 16, 11), 2, 2);
    body.addRect(QRectF(c.x() - 3, c.y() - 7, 6, 3));
    // The lens lies wholly inside the body, so under the odd-even rule it is left unpainted and
    // the button face shows through as the glass.
    body.addEllipse(c + QPointF(0, 0.5), 3.2, 3.2);
    body.setFillRule(Qt::OddEvenFill);
    p.drawPath(body);
}
void folder(QPainter& p, const QRectF& r) {
    const QPointF c = r.center();
    QPainterPath f;
    f.moveTo(c.x() - 8, c.y() - 6);
    f.lineTo(c.x() - 2, c.y() - 6);
    f.lineTo(c.x(), c.y() - 4);
    f.lineTo(c.x() + 8, c.y() - 4);
    f.lineTo(c.x() + 8, c.y() + 6);
    f.lineTo(c.x() - 8, c.y() + 6);
    f.closeSubpath();
    p.drawPath(f);
}

// The main preview's buttons: the play and stop buttons' picture list (play, pause, stop,
// 24 x 24 each, in one strip), the snapshot and snapshot-folder buttons, and the waiting
// picture the cover shows while a preview opens.
void drawPreview() {
    const QColor grey(90, 100, 115);
    // The order here is the order of the cells in the strip: cell i gets glyphs[i].
    const std::function<void(QPainter&, const QRectF&)> glyphs[] = {play, pauseGlyph, stopGlyph};
    QImage strip = blank(72, 24);
    {
        QPainter p(&strip);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 3; ++i) {
            const QRectF cell(i * 24, 0, 24, 24);
            p.setPen(Qt::NoPen);
            p.setBrush(grey);
            // One pixel is left free on each side of a cell, which makes a gap of two between
            // neighbouring buttons.
            p.drawRoundedRect(cell.adjusted(1, 1, -1, -1), 4, 4);
            p.setBrush(Qt::white);
            p.save();
            // Shrinks the glyph to 0.7 about the middle of its cell: move the centre to the
            // origin, scale, move back. Scaling alone would also pull the second and third glyphs
            // towards the left end of the strip. The stop square, for example, goes from 12 to 8.4
            // pixels.
            p.translate(cell.center());
            p.scale(0.7, 0.7);
            p.translate(-cell.center());
            glyphs[i](p, cell);
            // Drops the scaling before the next cell; otherwise it would build up from one button
            // to the next.
            p.restore();
        }
    }
    save(strip, "PreviewButtons");
    // These two are drawn in state 0 only and their names carry no number.
    button("Snapshotimage", 24, 24, grey, 0, camera);
    button("SnapshotFolderimage", 24, 24, grey, 0, folder);
    QImage wait = blank(160, 120);
    // Fills the whole image, so it has to come before the dots.
    wait.fill(QColor(20, 20, 24));
    drawSpinner(wait, QPointF(80, 60), 18, 4);
    save(wait, "PreviewWait");
}

// Each picture below is painted in a block of its own, so that its painter is destroyed, and the
// drawing finished, before save() gets the image.
void drawPanels() {
    QImage header = blank(786, 56);
    {
        QPainter p(&header);
        QLinearGradient g(0, 0, 0, 56);
        g.setColorAt(0, QColor(52, 66, 90));
        g.setColorAt(1, QColor(28, 36, 52));
        p.fillRect(header.rect(), g);
        p.setPen(QColor(255, 255, 255, 200));
        p.setFont(font(18));
        // The box ends at 440 + 330 = 770, which leaves 16 pixels between the right-aligned title
        // and the edge of the 786-wide header.
        p.drawText(QRect(440, 0, 330, 56), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Zelvaマルチメディア変換"));
    }
    save(header, "HFimage");
    QImage background = blank(786, 126);
    {
        QPainter p(&background);
        QLinearGradient g(0, 0, 0, 126);
        g.setColorAt(0, QColor(232, 236, 242));
        g.setColorAt(1, QColor(205, 212, 224));
        p.fillRect(background.rect(), g);
    }
    save(background, "FGimage");
    QImage ad = blank(468, 60);
    {
        QPainter p(&ad);
        p.fillRect(ad.rect(), QColor(30, 40, 60));
    }
    save(ad, "ADimage");
    QImage preview = blank(160, 120);
    {
        QPainter p(&preview);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(preview.rect(), QColor(20, 20, 24));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 90));
        // Given the full 160 x 120 area, s is 30 and the triangle is 60 high, centred vertically;
        // alpha 90 keeps it faint on the dark ground.
        play(p, QRectF(preview.rect()));
    }
    save(preview, "Previewimage");
    // The format pictures of the profile choosers: one 24x24 badge per picture index.
    const QStringList badges{"MP4", "MKV", "MOV", "AVI", "WMV", "FLV", "WEB", "MPG",
                             "POD", "PAD", "PSP", "3GP", "DVD", "VCD", "DV",  "MP3",
                             "M4A", "OGG", "WMA", "WAV", "FLA", "AMR"};
    // The width follows the list: 22 badges give 528 pixels. A badge's position is its picture
    // index, so MP3, the sixteenth, is index 15 and starts at x = 360. Add new ones at the end;
    // one put in the middle would shift the index of those after it.
    QImage formats = blank(24 * int(badges.size()), 24);
    {
        QPainter p(&formats);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < badges.size(); ++i) {
            // Steps the hue by 37 degrees so that neighbours differ clearly. The remainder keeps
            // it below 360, as fromHsv requires: index 10 gives 370, which becomes 10.
            const QColor c = QColor::fromHsv((i * 37) % 360, 160, 190);
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            p.drawRoundedRect(QRectF(i * 24 + 1, 1, 22, 22), 4, 4);
            p.setPen(Qt::white);
            p.setFont(font(8));
            // Pen, brush and font are set anew for each badge because the face needs no outline
            // and the text needs a pen. The text is centred in the full 24-pixel cell.
            p.drawText(QRectF(i * 24, 0, 24, 24), Qt::AlignCenter, badges[i]);
        }
    }
    save(formats, "Formatimage0");
    QImage icon = blank(64, 64);
    {
        QPainter p(&icon);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 0, 64);
        g.setColorAt(0, QColor(90, 170, 255));
        g.setColorAt(1, QColor(30, 90, 200));
        p.setPen(Qt::NoPen);
        p.setBrush(g);
        p.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
        p.setBrush(Qt::white);
        // The 56-pixel box has its centre at (32, 32), the middle of the icon, and gives a
        // triangle 28 high.
        play(p, QRectF(4, 4, 56, 56));
    }
    save(icon, "ICOimage");
}

// The per-file options window's pictures: the three trim markers and the bar between them,
// the preview's play, pause and stop buttons, the clip list's item picture and the picture
// shown while the preview loads.
void drawOptionWindow() {
    const QColor blue(40, 110, 200), green(40, 160, 80), red(200, 60, 50), grey(90, 100, 115);
    // Draws a five-sided marker with its point at the bottom or the top. Half-pixel insets keep
    // the one-pixel outline inside the image.
    auto marker = [](const QString& name, int w, int h, QColor c, bool pointDown) {
        QImage img = blank(w, h);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(c.darker(150), 1));
        p.setBrush(c);
        QPainterPath t;
        if (pointDown) {
            t.moveTo(0.5, 0.5);
            t.lineTo(w - 0.5, 0.5);
            t.lineTo(w - 0.5, h - 4.5);
            // Dividing by 2.0 keeps the fraction: for w = 9 the point is at 4.5, exactly in the
            // middle, where whole-number division would give 4. With h = 17 the sides end at 12.5
            // and the point is at 16.5.
            t.lineTo(w / 2.0, h - 0.5);
            t.lineTo(0.5, h - 4.5);
        } else {
            t.moveTo(w / 2.0, 0.5);
            t.lineTo(w - 0.5, h / 2.0);
            t.lineTo(w - 0.5, h - 0.5);
            t.lineTo(0.5, h - 0.5);
            // The upward marker's sides start at half the height: for 9 x 8 the shoulders are at y
            // = 4 and the point at (4.5, 0.5).
            t.lineTo(0.5, h / 2.0);
        }
        t.closeSubpath();
        p.drawPath(t);
        save(img, name);
    };
    marker("Thumbimage", 9, 17, grey, true);
    marker("Beginimage", 9, 8, green, false);
    marker("Endimage", 9, 8, red, false);
    QImage bar = blank(8, 3);
    bar.fill(blue);
    save(bar, "Processimage");
    button("OptPlayimage", 28, 24, blue, 0, play);
    button("OptPauseimage", 28, 24, blue, 0, pauseGlyph);
    button("OptStopimage", 28, 24, blue, 0, stopGlyph);
    QImage clip = blank(24, 24);
    {
        QPainter p(&clip);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(grey.darker(140), 1));
        p.setBrush(grey.lighter(150));
        p.drawRoundedRect(QRectF(1.5, 4.5, 21, 15), 2, 2);
        p.setBrush(Qt::white);
        // The holes start at x = 3.5, 8.5, 13.5 and 18.5, leaving 2 pixels to the outline at
        // either end. The dark pen is still set, so the holes and the red bar get an outline too.
        for (int i = 0; i < 4; ++i) {
            p.drawRect(QRectF(3.5 + i * 5, 6, 2, 2));
            p.drawRect(QRectF(3.5 + i * 5, 16, 2, 2));
        }
        p.setBrush(red);
        p.drawRect(QRectF(6, 9.5, 12, 5));
    }
    save(clip, "Clipimage");
    QImage wait = blank(64, 64);
    // No fill comes first here, unlike PreviewWait, so the dots lie directly on what blank()
    // returned. They reach 22 + 5 = 27 from the centre, inside the half width of 32.
    drawSpinner(wait, QPointF(32, 32), 22, 5);
    save(wait, "OptionWait");
}

} // namespace

int main(int argc, char** argv) {
    // Qt picks its platform plugin while the application object is being built, so this must come
    // first. With the offscreen plugin the tool runs without a display; a value already in the
    // environment is replaced.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Exactly one argument, the folder, is accepted; anything else ends with code 2 before a file
    // is written.
    if (argc != 2)
        return 2;
    // Must be set before the drawing calls, because save() gets no folder from them. The order of
    // those calls doesn't matter: each builds its own images and saves them under different names.
    artkit::outputFolder() = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(artkit::outputFolder());
    drawButtons();
    drawPanels();
    drawOptionWindow();
    drawPreview();
    artkit::save(artkit::startPicture(), QStringLiteral("QDimage"));
    return 0;
}
