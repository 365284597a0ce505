// Draws Fotavia's window pictures into a folder (resources/fotavia-ui) and, given a second
// folder (resources/pictures), the editor's stickers ("adorn/") and borders ("rim/"). The PNGs
// it writes are kept in the tree; run it again after changing a drawing:
//   fotavia_art <folder> [<pictures folder>]

#include "tools/art/art_kit.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cmath>
#include <cstdio>
#include <functional>

namespace {

using artkit::blank;
using artkit::font;
using artkit::save;
using artkit::tone;

const QColor kAccent(255, 153, 51);
const QColor kBlue(64, 156, 255);
const QColor kLight(236, 240, 246);

// A rounded tile with a gradient, the base of the tool icons.
void iconBase(QPainter& p, int size, QColor colour) {
    // The gradient spans the whole size while the tile is inset by 2, which leaves room for the
    // outline's outer half. Size 44 gives a tile from 2 to 42 with corners of radius 8.8. The pen
    // and brush stay changed on return, so a caller sets its own before drawing text.
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, colour.lighter(130));
    g.setColorAt(1, colour.darker(120));
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), size / 5.0, size / 5.0);
}

// Sizes follow r except the corner radius, so one drawing serves several icons: the frame pen is
// 2.4 wide for a width of 34 and 1 for a width of 14. Half of that pen falls outside r.
void photoGlyph(QPainter& p, QRectF r, QColor frame) {
    p.setPen(QPen(frame, r.width() / 14));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(r, 3, 3);
    // Two peaks, the left one higher. For r at (5, 9) sized 34 x 28 the outline runs from (7.7,
    // 34.2) up to (18.6, 21.6), down to (25.4, 27.2), up to (30.5, 23) and ends at (36.3, 34.2).
    QPainterPath hill;
    hill.moveTo(r.left() + r.width() * 0.08, r.bottom() - r.height() * 0.1);
    hill.lineTo(r.left() + r.width() * 0.4, r.top() + r.height() * 0.45);
    hill.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.65);
    hill.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.5);
    hill.lineTo(r.right() - r.width() * 0.08, r.bottom() - r.height() * 0.1);
    hill.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(76, 175, 80));
    p.drawPath(hill);
    p.setBrush(QColor(255, 202, 40));
    // Both radii come from the width, so the sun stays round when r is not square.
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.28),
                  r.width() * 0.1, r.width() * 0.1);
}

void noteGlyph(QPainter& p, QRectF r, QColor c) {
    p.setPen(QPen(c, r.width() / 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(c);
    // The right head sits higher than the left. With r at (6, 6) sized 32 x 34 the centres are
    // (15.6, 33.2) and (30, 29.8).
    const QPointF a(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.2);
    const QPointF b(r.left() + r.width() * 0.75, r.bottom() - r.height() * 0.3);
    p.drawEllipse(a, r.width() * 0.13, r.width() * 0.1);
    p.drawEllipse(b, r.width() * 0.13, r.width() * 0.1);
    // Stems stand 0.12 of the width right of each head's centre, near its edge, and the third line
    // joins their tops. The 4 is in pixels, not a share of r, so the beam slants more steeply in a
    // small icon.
    p.drawLine(a + QPointF(r.width() * 0.12, 0), QPointF(a.x() + r.width() * 0.12, r.top() + 4));
    p.drawLine(b + QPointF(r.width() * 0.12, 0), QPointF(b.x() + r.width() * 0.12, r.top()));
    p.drawLine(QPointF(a.x() + r.width() * 0.12, r.top() + 4),
               QPointF(b.x() + r.width() * 0.12, r.top()));
}

void plusBadge(QPainter& p, QPointF c, double radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 204, 113));
    p.drawEllipse(c, radius, radius);
    // For radius 9 the pen is 3.6 wide and each arm 4.95 long; the round cap adds 1.8, so the plus
    // reaches 6.75 and stays inside the disc.
    p.setPen(QPen(Qt::white, radius / 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c - QPointF(radius * 0.55, 0), c + QPointF(radius * 0.55, 0));
    p.drawLine(c - QPointF(0, radius * 0.55), c + QPointF(0, radius * 0.55));
}

void gear(QPainter& p, QPointF c, double r, QColor colour) {
    QPainterPath path;
    const int teeth = 8;
    // Sixteen corners, 22.5 degrees apart, alternate between the full radius and 0.78 of it, which
    // makes eight pointed teeth. Radius 19 gives 19 and 14.82.
    for (int i = 0; i < teeth * 2; ++i) {
        const double a = i * M_PI / teeth;
        const double rr = (i % 2 == 0) ? r : r * 0.78;
        const QPointF pt(c.x() + rr * std::cos(a), c.y() + rr * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    // Under the odd-even rule the inner circle counts as outside, so it becomes a hole through
    // which the background shows. It needs to be in the same path as the teeth for that.
    path.addEllipse(c, r * 0.35, r * 0.35);
    path.setFillRule(Qt::OddEvenFill);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawPath(path);
}

void playTriangle(QPainter& p, QRectF r, QColor c) {
    QPainterPath t;
    t.moveTo(r.left(), r.top());
    t.lineTo(r.right(), r.center().y());
    t.lineTo(r.left(), r.bottom());
    t.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(t);
}

// Angles are in degrees, counter-clockwise from three o'clock, and a negative span runs clockwise.
// The arrowhead sits where the span ends and points along the direction of travel. The callers
// pass square rectangles, for which the head follows the curve exactly.
void arrowArc(QPainter& p, QRectF r, int startDeg, int spanDeg, QColor c) {
    p.setPen(QPen(c, r.width() / 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // drawArc() counts in sixteenths of a degree, hence the factor 16.
    p.drawArc(r, startDeg * 16, spanDeg * 16);
    const double end = (startDeg + spanDeg) * M_PI / 180.0;
    // The sine is subtracted because y grows downwards. Start 90 and span 270 end at 360 degrees,
    // which is the middle of the right side.
    const QPointF tip(r.center().x() + r.width() / 2 * std::cos(end),
                      r.center().y() - r.height() / 2 * std::sin(end));
    const double dir = spanDeg > 0 ? 1 : -1;
    // The direction of travel at the end point, reversed for a clockwise span. At 360 degrees with
    // a positive span it is (0, -1), so the head points up; start 0 and span 180 end on the left
    // with (0, 1), pointing down.
    const QPointF tangent(-std::sin(end) * dir, -std::cos(end) * dir);
    const QPointF normal(std::cos(end), -std::sin(end));
    QPainterPath head;
    // The head's point lies a fifth of the width beyond the arc's end and its base is two sevenths
    // wide. For a 16-pixel circle that is 3.2 and about 4.6 pixels, which still fits the 24-pixel
    // button.
    head.moveTo(tip + tangent * (r.width() / 5));
    head.lineTo(tip + normal * (r.width() / 7));
    head.lineTo(tip - normal * (r.width() / 7));
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    p.drawPath(head);
}

void drawToolButtons() {
    const int s = 48;
    {
        QImage img = blank(s, s);
        // Each block declares its painter after its image, so the painter is destroyed first; a
        // painter must not outlive what it paints on. Keep that order when adding a button.
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        photoGlyph(p, QRectF(5, 9, 34, 28), QColor(90, 90, 110));
        // The badge covers 28 to 46 across and 27 to 45 down, over the photo's lower right corner,
        // which ends at (39, 37). It is drawn last so that the photo does not hide it.
        plusBadge(p, QPointF(37, 36), 9);
        save(img, "TopBtn1");
    }
    {
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        noteGlyph(p, QRectF(6, 6, 32, 34), kBlue);
        plusBadge(p, QPointF(37, 36), 9);
        save(img, "TopBtn2");
    }
    {
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(120, 120, 130), 2));
        p.setBrush(QColor(200, 205, 215));
        // The three boxes stack without gaps: the handle spans 5 to 9 down, the lid 9 to 14, and
        // the body starts at 14. The lid is 3 pixels wider than the body on each side.
        p.drawRoundedRect(QRectF(12, 14, 24, 28), 3, 3);
        p.drawRect(QRectF(9, 9, 30, 5));
        p.drawRect(QRectF(19, 5, 10, 4));
        p.setPen(QPen(QColor(231, 76, 60), 4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(18, 20), QPointF(30, 36));
        p.drawLine(QPointF(30, 20), QPointF(18, 36));
        save(img, "TopBtn3");
    }
    {
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        gear(p, QPointF(24, 24), 19, QColor(150, 160, 175));
        // The small gear covers the large one's hole, whose radius is 6.65, and leaves its own
        // hole of radius 3.85 in the middle.
        gear(p, QPointF(24, 24), 11, kAccent);
        save(img, "TopBtn4");
    }
    {
        // Template: a stack of framed styles.
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Counts down so that the rearmost sheet is painted first and sheet 0, at (6, 14), ends up
        // in front.
        for (int i = 2; i >= 0; --i) {
            // A hue has to stay below 360, hence the remainder: sheets 2, 1 and 0 get hues 20, 340
            // and 300.
            const QColor c = QColor::fromHsv((300 + i * 40) % 360, 140, 230);
            p.setPen(QPen(c.darker(150), 1.5));
            p.setBrush(c);
            p.drawRoundedRect(QRectF(6 + i * 5, 14 - i * 4, 30, 26), 4, 4);
        }
        photoGlyph(p, QRectF(10, 18, 22, 17), Qt::white);
        save(img, "TopBtn5");
    }
    {
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(60, 60, 70), 2));
        p.setBrush(QColor(45, 52, 64));
        p.drawRoundedRect(QRectF(4, 11, 36, 26), 3, 3);
        p.setBrush(Qt::white);
        // Five holes per edge, 7 pixels apart, start at 7, 14, 21, 28 and 35. The last ends at 38,
        // inside the frame's right side at 40. The frame's pen is still set, so it outlines the
        // holes too.
        for (int i = 0; i < 5; ++i) {
            p.drawRect(QRectF(7 + i * 7, 13, 3, 3));
            p.drawRect(QRectF(7 + i * 7, 32, 3, 3));
        }
        playTriangle(p, QRectF(17, 18, 11, 12), kAccent);
        plusBadge(p, QPointF(38, 37), 9);
        save(img, "TopBtn6");
    }
    {
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF a(12, 24), b(35, 12), c(35, 36);
        p.setPen(QPen(kBlue, 3));
        // The lines go first, so the discs drawn afterwards cover their ends.
        p.drawLine(a, b);
        p.drawLine(a, c);
        p.setPen(Qt::NoPen);
        p.setBrush(kBlue);
        for (const QPointF& pt : {a, b, c})
            p.drawEllipse(pt, 7, 7);
        save(img, "TopBtn7");
    }
}

void drawStartButtons() {
    const int s = 48;
    {
        // Make the video: a film reel with a red record dot.
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // The gradient's centre lies up and left of the disc's centre (24, 24), which puts the
        // highlight there and darkens the lower right. Beyond radius 26 the last colour simply
        // continues.
        QRadialGradient g(QPointF(20, 18), 26);
        g.setColorAt(0, QColor(255, 120, 90));
        g.setColorAt(1, QColor(200, 40, 30));
        p.setPen(QPen(QColor(140, 20, 10), 2));
        p.setBrush(g);
        p.drawEllipse(QRectF(4, 4, 40, 40));
        // The box is right of centre on purpose of balance: the triangle's corners average (19 +
        // 19 + 34) / 3 = 24 across and 24 down, the middle of the disc.
        playTriangle(p, QRectF(19, 14, 15, 20), Qt::white);
        save(img, "StartBtn1");
    }
    {
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QRadialGradient g(QPointF(20, 18), 26);
        g.setColorAt(0, kBlue.lighter(140));
        g.setColorAt(1, kBlue.darker(130));
        p.setPen(QPen(kBlue.darker(170), 2));
        p.setBrush(g);
        p.drawEllipse(QRectF(4, 4, 40, 40));
        p.setPen(QPen(Qt::white, 3));
        p.setBrush(Qt::NoBrush);
        // Ring and dot share the disc's centre: 13 + 22 / 2 = 24 and 15 + 18 / 2 = 24.
        p.drawEllipse(QRectF(13, 15, 22, 18));
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(24, 24), 4, 4);
        save(img, "StartBtn2");
    }
}

void drawPreviewButtons() {
    const int s = 24;
    const QColor c(230, 236, 245);
    for (int i = 1; i <= 7; ++i) {
        // A new image and painter for each button keep the rotation in case 5 from reaching the
        // next one.
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(4, 4, 16, 16);
        switch (i) {
        case 1:
            // Runs clockwise from the top and ends on the left, pointing up. Case 2 is its mirror
            // image and ends on the right, also pointing up.
            arrowArc(p, r, 90, -270, c);
            break;
        case 2:
            arrowArc(p, r, 90, 270, c);
            break;
        case 3:
            arrowArc(p, r, 0, 180, c);
            break;
        case 4:
        // Both cases use the same pair of triangles, a bright one pointing left and a darker one
        // pointing right. Case 5 turns the pair a quarter circle.
        case 5: {
            p.setPen(Qt::NoPen);
            p.setBrush(c);
            QPainterPath left;
            left.moveTo(3, 12);
            left.lineTo(10, 5);
            left.lineTo(10, 19);
            left.closeSubpath();
            QPainterPath right;
            right.moveTo(21, 12);
            right.lineTo(14, 5);
            right.lineTo(14, 19);
            right.closeSubpath();
            if (i == 5) {
                // Turns about the button's centre: points are first shifted by -12, then rotated,
                // then shifted back. The left tip (3, 12) lands at (12, 3), so the bright triangle
                // points up and the dark one down. Rotating without the shifts would swing the
                // pair out of the picture.
                p.translate(12, 12);
                p.rotate(90);
                p.translate(-12, -12);
            }
            p.drawPath(left);
            p.setBrush(c.darker(160));
            p.drawPath(right);
            break;
        }
        case 6:
            p.setPen(c);
            p.setFont(font(18));
            p.drawText(QRectF(0, 0, s, s), Qt::AlignCenter, QStringLiteral("T"));
            break;
        case 7:
            p.setPen(QPen(c, 2.5));
            p.setBrush(Qt::NoBrush);
            p.drawRect(QRectF(4, 4, 16, 16));
            p.setPen(QPen(kAccent, 1.5));
            p.drawRect(QRectF(7, 7, 10, 10));
            break;
        }
        save(img, QStringLiteral("Btn%1image").arg(i));
    }
}

void drawMenuIcons() {
    const int s = 16;
    // The kind selects the drawing below, so a new entry needs a matching case; without one its
    // picture would be saved blank.
    struct Item {
        const char* name;
        int kind;
    };
    const Item items[] = {
        {"Menu16x16AddImage", 0},    {"Menu16x16AddAudio", 1},   {"Menu16x16Adorn", 2},
        {"Menu16x16Start", 3},       {"Menu16x16OpenDoc", 4},    {"Menu16x16Save", 5},
        {"Menu16x16Save1", 6},       {"Menu16x16Edit_Image", 7}, {"Menu16x16Edit_Settings", 8},
        {"Menu16x16Edit_Inport", 9}, {"Menu16x16Model", 10}};
    for (const Item& item : items) {
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        switch (item.kind) {
        case 0:
            photoGlyph(p, QRectF(1, 3, 14, 11), QColor(80, 80, 90));
            break;
        case 1:
            noteGlyph(p, QRectF(1, 1, 14, 14), kBlue);
            break;
        case 2:
            p.setPen(QPen(kAccent, 2));
            // A new painter has no brush, so this square stays hollow.
            p.drawRect(QRectF(2, 2, 12, 12));
            break;
        case 3:
            playTriangle(p, QRectF(4, 2, 9, 12), QColor(220, 50, 40));
            break;
        case 4:
            p.setPen(QPen(QColor(170, 120, 20), 1));
            p.setBrush(QColor(250, 200, 70));
            p.drawRect(QRectF(1, 4, 14, 10));
            // The tab overlaps the folder's body by one pixel and is drawn second, so the two join
            // without a gap.
            p.drawRect(QRectF(1, 2, 6, 3));
            break;
        case 5:
        case 6:
            p.setPen(QPen(QColor(30, 60, 120), 1));
            p.setBrush(item.kind == 5 ? kBlue : QColor(46, 160, 90));
            // The half-pixel offset places the 1-pixel outline on whole pixels: the left edge
            // covers 1 to 2 and the right edge 14 to 15. On whole coordinates antialiasing would
            // smear it over two pixels.
            p.drawRect(QRectF(1.5, 1.5, 13, 13));
            p.setBrush(Qt::white);
            p.drawRect(QRectF(4, 2, 8, 5));
            break;
        case 7:
            photoGlyph(p, QRectF(1, 3, 14, 11), kAccent);
            break;
        case 8:
            gear(p, QPointF(8, 8), 7, QColor(120, 130, 150));
            break;
        case 9:
            p.setPen(QPen(QColor(46, 160, 90), 2.5, Qt::SolidLine, Qt::RoundCap));
            // The shaft and both barbs meet at (8, 11), and the line at 14 lies beneath the tip.
            p.drawLine(QPointF(8, 2), QPointF(8, 11));
            p.drawLine(QPointF(4, 7), QPointF(8, 11));
            p.drawLine(QPointF(12, 7), QPointF(8, 11));
            p.drawLine(QPointF(2, 14), QPointF(14, 14));
            break;
        case 10:
            // Here the later sheet lies in front: each step moves 3 right and 2 up and covers part
            // of the one before, with hues 200, 250 and 300.
            for (int i = 0; i < 3; ++i) {
                p.setPen(Qt::NoPen);
                p.setBrush(QColor::fromHsv(200 + i * 50, 150, 230));
                p.drawRect(QRectF(1 + i * 3, 5 - i * 2, 10, 9));
            }
            break;
        }
        save(img, QString::fromLatin1(item.name));
    }
}

void drawFormats() {
    // The position becomes the file name, "MP4" being Format0 and "MP3" Format11, so inserting a
    // label in the middle renumbers the pictures after it. The loop's count of 12 has to match
    // this list.
    const char* labels[] = {"MP4", "AVI", "WMV", "MOV", "FLV", "MKV",
                            "3GP", "MPG", "DVD", "HD",  "WEB", "MP3"};
    for (int i = 0; i < 12; ++i) {
        QImage img = blank(24, 24);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        // Steps of 30 spread the twelve tiles once round the colour wheel, from hue 0 to 330.
        iconBase(p, 24, QColor::fromHsv((i * 30) % 360, 170, 210));
        p.setPen(Qt::white);
        // Three-letter labels get 8-pixel type to fit the tile, which is 20 pixels wide; the
        // two-letter "HD" gets 10.
        p.setFont(font(QByteArray(labels[i]).size() > 2 ? 8 : 10));
        p.drawText(QRectF(0, 0, 24, 24), Qt::AlignCenter, QString::fromLatin1(labels[i]));
        save(img, QStringLiteral("Format%1").arg(i));
    }
}

void drawBackgrounds() {
    {
        // Storyboard tile: a soft diagonal weave.
        QImage img(64, 64, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor(44, 49, 58));
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(52, 58, 69), 1));
        // The spacing of 8 divides 64, so lines leaving one tile continue in its neighbour.
        // Starting at -64 brings in the lines that begin left of the tile and cross its lower left
        // half; whatever falls outside is clipped.
        for (int k = -64; k < 128; k += 8) {
            p.drawLine(k, 0, k + 64, 64);
            p.drawLine(k + 64, 0, k, 64);
        }
        save(img, "BGimage");
    }
    {
        // Header band tile: a vertical gradient 80 pixels high.
        QImage img(16, 80, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        QLinearGradient g(0, 0, 0, 80);
        g.setColorAt(0, QColor(70, 78, 92));
        g.setColorAt(0.5, QColor(50, 56, 68));
        g.setColorAt(1, QColor(34, 38, 46));
        // Covers every pixel, which matters because a new QImage holds undefined contents. Nothing
        // varies from left to right, so 16 pixels of width are enough for repeating sideways.
        p.fillRect(img.rect(), g);
        p.setPen(QColor(255, 153, 51, 160));
        // The line takes the last row, 79, so it forms the lower edge of the band. Its alpha of
        // 160 lets some of the gradient through.
        p.drawLine(0, 79, 16, 79);
        save(img, "BG1image");
    }
    {
        QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
        // Grey first, then white on two opposite quarters; the other two stay grey. With 8-pixel
        // squares in a 16-pixel tile the check continues across the joins.
        p.fillRect(0, 0, 16, 16, QColor(200, 200, 200));
        p.fillRect(0, 0, 8, 8, QColor(255, 255, 255));
        p.fillRect(8, 8, 8, 8, QColor(255, 255, 255));
        save(img, "ImageAlphaBg");
    }
}

void drawLogoAndPictures() {
    {
        QImage img = blank(190, 48);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        iconBase(p, 44, kAccent);
        photoGlyph(p, QRectF(9, 11, 26, 21), Qt::white);
        p.setFont(font(24));
        p.setPen(kLight);
        // The text column starts at 52, clear of the 44-pixel tile, and its width of 138 ends
        // exactly at the picture's right edge of 190.
        p.drawText(QRectF(52, 0, 138, 30), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Fotavia"));
        p.setFont(font(11, false));
        p.setPen(QColor(255, 190, 120));
        p.drawText(QRectF(52, 28, 138, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("スライドショー作成"));
        save(img, "HFLogoimage");
    }
    {
        // The start-up picture over the empty storyboard: where to begin.
        QImage img = blank(520, 210);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < 3; ++i) {
            // Each photo is drawn round its own origin, at x 160, 194 and 228, turned by -14, 0
            // and 14 degrees. Without save() and restore() the shifts and turns would add up from
            // one photo to the next.
            p.save();
            p.translate(160 + i * 34, 95);
            p.rotate(-14 + i * 14);
            p.setPen(QPen(QColor(0, 0, 0, 60), 6));
            p.setBrush(Qt::NoBrush);
            // The shadow is a translucent outline set slightly lower than the photo: its bottom is
            // at 42, the photo's at 36. It is drawn before the photo, so it shows mainly round the
            // edges.
            p.drawRoundedRect(QRectF(-52, -38, 104, 80), 4, 4);
            photoGlyph(p, QRectF(-50, -40, 100, 76), Qt::white);
            p.restore();
        }
        noteGlyph(p, QRectF(300, 40, 60, 70), QColor(255, 180, 90));
        p.setFont(font(18));
        p.setPen(kLight);
        p.drawText(QRectF(0, 150, 520, 28), Qt::AlignCenter,
                   QStringLiteral("写真と音楽を追加して、スライドショーを作りましょう"));
        p.setFont(font(12, false));
        p.setPen(QColor(190, 198, 210));
        p.drawText(QRectF(0, 178, 520, 24), Qt::AlignCenter,
                   QStringLiteral("上の「写真追加」ボタンから始めます"));
        save(img, "FGimage");
    }
    {
        // An opaque format, since this picture is saved as JPG, which has no transparency. The
        // gradient fills the whole area before any text goes on.
        QImage img(300, 78, QImage::Format_RGB32);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        QLinearGradient g(0, 0, 300, 0);
        g.setColorAt(0, QColor(255, 140, 40));
        g.setColorAt(1, QColor(220, 70, 110));
        p.fillRect(img.rect(), g);
        p.setPen(Qt::white);
        p.setFont(font(20));
        p.drawText(QRectF(14, 6, 280, 36), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("思い出をムービーに"));
        p.setFont(font(12, false));
        p.drawText(QRectF(14, 42, 280, 28), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("177種類のトランジション効果"));
        save(img, "MainADimage", "JPG");
    }
    {
        QImage img = blank(40, 40);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(kBlue);
        p.drawEllipse(QRectF(3, 3, 34, 34));
        p.setFont(font(24));
        // The pen is still the white one of the ring, so the question mark comes out white as
        // well.
        p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("?"));
        save(img, "HelpImg");
    }
    {
        QImage img = blank(64, 64);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        iconBase(p, 64, kAccent);
        // The photo is centred on the 64-pixel tile: 12 + 40 / 2 and 16 + 32 / 2 both give 32.
        photoGlyph(p, QRectF(12, 16, 40, 32), Qt::white);
        save(img, "ICOimage");
    }
}

// The editor's stickers: 128 x 128 pictures on a clear ground, one idea each.
QPainterPath starPath(QPointF c, double outer, double inner, int points) {
    // Corners alternate between the outer and inner radius, starting with an outer one straight up
    // at -90 degrees. Five points give ten corners 36 degrees apart. A small inner radius makes
    // thin rays, a large one a blunt star.
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 ? inner : outer;
        const double a = -M_PI / 2 + i * M_PI / points;
        const QPointF pt(c.x() + r * std::cos(a), c.y() + r * std::sin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    return path;
}

// Four curves run from the notch round the left side to the tip and back up the right. The right
// side mirrors the left, 0.7 against 0.3, so a change to one needs the same change to the other.
// For (10, 16) sized 108 x 100 the notch is (64, 46) and the tip (64, 116).
QPainterPath heartPath(QRectF r) {
    QPainterPath path;
    const double w = r.width();
    const double h = r.height();
    path.moveTo(r.left() + w / 2, r.top() + h * 0.3);
    path.cubicTo(r.left() + w * 0.5, r.top(), r.left(), r.top(), r.left(), r.top() + h * 0.32);
    path.cubicTo(r.left(), r.top() + h * 0.6, r.left() + w * 0.3, r.top() + h * 0.75,
                 r.left() + w / 2, r.bottom());
    path.cubicTo(r.left() + w * 0.7, r.top() + h * 0.75, r.right(), r.top() + h * 0.6, r.right(),
                 r.top() + h * 0.32);
    path.cubicTo(r.right(), r.top(), r.left() + w * 0.5, r.top(), r.left() + w / 2,
                 r.top() + h * 0.3);
    return path;
}

void fillWithRim(QPainter& p, const QPainterPath& path, QColor colour) {
    // The gradient follows the shape's own bounding box, so a shape of any height runs from light
    // at its top to dark at its bottom. The 4-pixel white pen reaches 2 pixels beyond the path, so
    // shapes need that much space to the picture's edge. Pen and brush stay set afterwards.
    QLinearGradient g(path.boundingRect().topLeft(), path.boundingRect().bottomLeft());
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour.darker(115));
    p.setPen(QPen(Qt::white, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(g);
    p.drawPath(path);
}

// The folder has to end in a slash, because the file name is appended to it directly; main()
// passes it that way.
void drawStickers(const QString& folder) {
    QDir().mkpath(folder);
    // Gives each drawing a clear canvas and an antialiased painter, and ends the painter before
    // saving. The folder is captured by reference, which holds because the lambda is used only
    // within this call.
    const auto sticker = [&](const char* name, const std::function<void(QPainter&)>& draw) {
        QImage img = blank(128, 128);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        p.end();
        img.save(folder + QString::fromLatin1(name) + ".png", "PNG");
    };
    sticker("01-star", [](QPainter& p) {
        // A five-pointed star reaches 58 up from its centre but only about 47 down, so a centre at
        // 68 puts it between 10 and 115.
        fillWithRim(p, starPath(QPointF(64, 68), 58, 24, 5), QColor(255, 200, 40));
    });
    sticker("02-heart", [](QPainter& p) {
        fillWithRim(p, heartPath(QRectF(10, 16, 108, 100)), QColor(235, 60, 90));
    });
    sticker("03-flower", [](QPainter& p) {
        // Petals sit 60 degrees apart, 30 from the middle, with radius 24, so neighbours overlap.
        // They reach inwards to 6 from the middle; the disc of radius 20 is drawn last and covers
        // those inner ends.
        for (int i = 0; i < 6; ++i) {
            const double a = i * M_PI / 3;
            QPainterPath petal;
            petal.addEllipse(QPointF(64 + 30 * std::cos(a), 64 + 30 * std::sin(a)), 24, 24);
            fillWithRim(p, petal, QColor(250, 130, 190));
        }
        QPainterPath heart;
        heart.addEllipse(QPointF(64, 64), 20, 20);
        fillWithRim(p, heart, QColor(255, 210, 60));
    });
    sticker("04-balloon", [](QPainter& p) {
        p.setPen(QPen(QColor(90, 90, 90), 2));
        // The string starts at the balloon's lowest point, y 92, and is drawn first so that the
        // rim covers its upper end.
        p.drawLine(QPointF(64, 92), QPointF(58, 124));
        QPainterPath b;
        b.addEllipse(QRectF(30, 6, 68, 86));
        fillWithRim(p, b, QColor(60, 150, 240));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, 140));
        p.drawEllipse(QRectF(44, 20, 14, 22));
    });
    sticker("05-sun", [](QPainter& p) {
        p.setPen(QPen(QColor(255, 170, 20), 8, Qt::SolidLine, Qt::RoundCap));
        // Twelve rays run from 42 to 58, and their round caps add 4 at each end. They therefore
        // start 2 pixels outside the disc's rim, which ends at 36, and stop at 62, just inside the
        // picture.
        for (int i = 0; i < 12; ++i) {
            const double a = i * M_PI / 6;
            p.drawLine(QPointF(64 + 42 * std::cos(a), 64 + 42 * std::sin(a)),
                       QPointF(64 + 58 * std::cos(a), 64 + 58 * std::sin(a)));
        }
        QPainterPath disc;
        disc.addEllipse(QPointF(64, 64), 34, 34);
        fillWithRim(p, disc, QColor(255, 200, 40));
    });
    sticker("06-cloud", [](QPainter& p) {
        QPainterPath c;
        c.addEllipse(QRectF(10, 50, 50, 46));
        c.addEllipse(QRectF(36, 26, 60, 60));
        c.addEllipse(QRectF(70, 46, 48, 50));
        c.addRoundedRect(QRectF(28, 66, 76, 30), 14, 14);
        // simplified() merges the four overlapping shapes into one outline. Without it the
        // odd-even fill would leave holes where two overlap, and the white rim would run through
        // the cloud.
        fillWithRim(p, c.simplified(), QColor(215, 230, 250));
    });
    sticker("07-crown", [](QPainter& p) {
        QPainterPath c;
        c.moveTo(14, 100);
        c.lineTo(8, 36);
        c.lineTo(40, 66);
        c.lineTo(64, 20);
        c.lineTo(88, 66);
        c.lineTo(120, 36);
        c.lineTo(114, 100);
        c.closeSubpath();
        fillWithRim(p, c, QColor(250, 190, 30));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(220, 40, 70));
        for (double x : {36.0, 64.0, 92.0})
            p.drawEllipse(QPointF(x, 86), 7, 7);
    });
    sticker("08-note", [](QPainter& p) {
        p.setPen(QPen(Qt::white, 4));
        noteGlyph(p, QRectF(18, 14, 92, 100), QColor(120, 80, 210));
    });
    sticker("09-butterfly", [](QPainter& p) {
        // The factor -1 or 1 mirrors the wings about x 64, with the upper centres at 36 and 92.
        // The body is drawn after both sides and covers the line where they meet.
        for (int side : {-1, 1}) {
            QPainterPath upper;
            upper.addEllipse(QPointF(64 + side * 28, 44), 28, 32);
            fillWithRim(p, upper, QColor(255, 140, 40));
            QPainterPath lower;
            lower.addEllipse(QPointF(64 + side * 22, 88), 20, 22);
            fillWithRim(p, lower, QColor(240, 90, 120));
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(70, 50, 40));
        p.drawRoundedRect(QRectF(59, 28, 10, 80), 5, 5);
    });
    sticker("10-ribbon", [](QPainter& p) {
        QPainterPath bow;
        // The outline passes through (64, 60) at its start, middle and end, which makes two loops.
        // The knot is drawn last, over that point and the upper ends of the tails.
        bow.moveTo(64, 60);
        bow.cubicTo(30, 20, 8, 40, 14, 66);
        bow.cubicTo(20, 90, 44, 80, 64, 60);
        bow.cubicTo(84, 80, 108, 90, 114, 66);
        bow.cubicTo(120, 40, 98, 20, 64, 60);
        fillWithRim(p, bow, QColor(230, 50, 110));
        QPainterPath tails;
        tails.moveTo(58, 64);
        tails.lineTo(36, 120);
        tails.lineTo(52, 112);
        tails.lineTo(64, 66);
        tails.lineTo(76, 112);
        tails.lineTo(92, 120);
        tails.lineTo(70, 64);
        tails.closeSubpath();
        fillWithRim(p, tails, QColor(210, 40, 95));
        QPainterPath knot;
        knot.addEllipse(QPointF(64, 60), 11, 11);
        fillWithRim(p, knot, QColor(245, 90, 140));
    });
    sticker("11-gift", [](QPainter& p) {
        QPainterPath box;
        box.addRoundedRect(QRectF(18, 48, 92, 70), 6, 6);
        fillWithRim(p, box, QColor(70, 180, 120));
        QPainterPath lid;
        lid.addRoundedRect(QRectF(12, 34, 104, 22), 6, 6);
        fillWithRim(p, lid, QColor(80, 200, 140));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(250, 210, 60));
        // The ribbon starts at the lid's top and runs to the bottom of the box, so it goes on
        // after both. The bow's two loops meet at x 64, its middle.
        p.drawRect(QRectF(56, 34, 16, 84));
        p.drawEllipse(QRectF(36, 12, 28, 24));
        p.drawEllipse(QRectF(64, 12, 28, 24));
    });
    sticker("12-cake", [](QPainter& p) {
        QPainterPath cake;
        cake.addRoundedRect(QRectF(16, 60, 96, 56), 10, 10);
        fillWithRim(p, cake, QColor(240, 170, 120));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 245, 250));
        // Painted from back to front with small overlaps: the icing lies over the cake's top, the
        // candle goes 2 pixels into the icing, and the flame covers the candle's upper end.
        p.drawRoundedRect(QRectF(16, 56, 96, 18), 9, 9);
        p.setBrush(QColor(120, 170, 240));
        p.drawRoundedRect(QRectF(60, 24, 8, 34), 3, 3);
        p.setBrush(QColor(255, 180, 30));
        p.drawEllipse(QPointF(64, 18), 6, 9);
    });
    sticker("13-sparkle", [](QPainter& p) {
        // Inner radii of about a quarter of the outer ones give narrow four-pointed glints. The
        // small star is drawn second and stays on top.
        fillWithRim(p, starPath(QPointF(56, 60), 50, 12, 4), QColor(120, 200, 255));
        fillWithRim(p, starPath(QPointF(100, 100), 22, 6, 4), QColor(255, 230, 120));
    });
    sticker("14-leaf", [](QPainter& p) {
        QPainterPath leaf;
        // Two curves join the stem end (20, 110) and the tip (116, 12), bulging to opposite sides.
        // The vein is drawn after the fill and stops short of both ends.
        leaf.moveTo(20, 110);
        leaf.cubicTo(10, 40, 60, 10, 116, 12);
        leaf.cubicTo(118, 70, 80, 120, 20, 110);
        fillWithRim(p, leaf, QColor(90, 180, 70));
        p.setPen(QPen(QColor(50, 120, 40), 3, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(22, 108), QPointF(104, 24));
    });
}

// The editor's borders: 1280 x 720 with a clear middle, stretched over a slide.
void drawBorders(const QString& folder) {
    QDir().mkpath(folder);
    const QRectF whole(0, 0, 1280, 720);
    // Works like the sticker helper, at 1280 x 720. Whatever a drawing leaves unpainted stays
    // transparent and lets the slide show through.
    const auto border = [&](const char* name, const std::function<void(QPainter&)>& draw) {
        QImage img = blank(1280, 720);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p);
        p.end();
        img.save(folder + QString::fromLatin1(name) + ".png", "PNG");
    };
    border("01-white", [&](QPainter& p) {
        QPainterPath frame;
        frame.addRect(whole);
        // A second shape inside the first is cut out by the path's odd-even fill. This leaves a
        // band 40 pixels wide round a clear middle from (40, 40) to (1240, 680). The other frames
        // built with two shapes work the same way.
        frame.addRoundedRect(whole.adjusted(40, 40, -40, -40), 24, 24);
        p.fillPath(frame, QColor(250, 250, 248));
        p.setPen(QPen(QColor(200, 200, 200), 2));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(whole.adjusted(40, 40, -40, -40), 24, 24);
    });
    border("02-gold", [&](QPainter& p) {
        QPainterPath frame;
        frame.addRect(whole);
        frame.addRect(whole.adjusted(48, 48, -48, -48));
        // Runs from corner to corner, light at both ends and dark halfway, which gives a metallic
        // sheen.
        QLinearGradient g(0, 0, 1280, 720);
        g.setColorAt(0, QColor(250, 215, 110));
        g.setColorAt(0.5, QColor(190, 140, 40));
        g.setColorAt(1, QColor(250, 215, 110));
        p.fillPath(frame, g);
        p.setPen(QPen(QColor(120, 80, 20), 3));
        p.setBrush(Qt::NoBrush);
        p.drawRect(whole.adjusted(48, 48, -48, -48));
        p.drawRect(whole.adjusted(12, 12, -12, -12));
    });
    border("03-film", [&](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(20, 20, 20));
        p.drawRect(QRectF(0, 0, 1280, 70));
        p.drawRect(QRectF(0, 650, 1280, 70));
        p.setBrush(QColor(235, 235, 235));
        // Holes are 26 wide with gaps of 22, and 20 pixels lie above and below each in its
        // 70-pixel strip. The last one starts at 1264 and is cut off by the right edge.
        for (int x = 16; x < 1280; x += 48) {
            p.drawRoundedRect(QRectF(x, 20, 26, 30), 4, 4);
            p.drawRoundedRect(QRectF(x, 670, 26, 30), 4, 4);
        }
    });
    border("04-hearts", [&](QPainter& p) {
        // Sixteen hearts start at 20 and end with one from 1220 to 1270. The rows keep 10 pixels
        // from the edges: 664 + 46 = 710 of 720.
        for (int x = 20; x < 1280; x += 80) {
            fillWithRim(p, heartPath(QRectF(x, 10, 50, 46)), QColor(240, 90, 130));
            fillWithRim(p, heartPath(QRectF(x, 664, 50, 46)), QColor(240, 90, 130));
        }
        // Starts at 90, below the top row that ends at 56. The last heart starts at 570 and ends
        // at 616, above the bottom row at 664.
        for (int y = 90; y < 640; y += 80) {
            fillWithRim(p, heartPath(QRectF(10, y, 50, 46)), QColor(250, 140, 170));
            fillWithRim(p, heartPath(QRectF(1220, y, 50, 46)), QColor(250, 140, 170));
        }
    });
    border("05-stars", [&](QPainter& p) {
        QPainterPath frame;
        frame.addRect(whole);
        frame.addRect(whole.adjusted(30, 30, -30, -30));
        p.fillPath(frame, QColor(30, 40, 90, 220));
        for (int i = 0; i < 40; ++i) {
            // Multiplying by 137 and wrapping at 1280 scatters the stars without random numbers,
            // so each run draws the same picture. Stars 0, 1 and 10 land at 0, 137 and 90. The two
            // numbers share no factor, so the forty positions all differ.
            const double x = (i * 137) % 1280;
            // Odd stars go along the top, between 15 and 26, and even ones along the bottom, from
            // 705 up to at most 10 higher.
            const double y = i % 2 ? 15 + (i * 7) % 12 : 705 - (i * 5) % 12;
            p.fillPath(starPath(QPointF(x, y), 12, 5, 5), QColor(255, 230, 120));
        }
    });
    border("06-vignette", [&](QPainter& p) {
        // Clear up to 0.6 of the radius, 456 pixels, so the middles of the top and bottom edges,
        // 360 away, stay clear. At the middle of the left and right edges the alpha is about 127,
        // and in the corners, 734 away, about 192.
        QRadialGradient g(QPointF(640, 360), 760);
        g.setColorAt(0.0, QColor(0, 0, 0, 0));
        g.setColorAt(0.6, QColor(0, 0, 0, 0));
        g.setColorAt(1.0, QColor(0, 0, 0, 210));
        p.fillRect(whole, g);
    });
    border("07-leaves", [&](QPainter& p) {
        for (int corner = 0; corner < 4; ++corner) {
            p.save();
            // Corner 0 is top left, 1 top right, 2 bottom left and 3 bottom right. The origin
            // moves to the corner first, and the scale then flips the axes so that the leaves grow
            // inwards. In the other order the shift itself would be flipped and the drawing would
            // land outside the picture.
            p.translate(corner % 2 ? 1280 : 0, corner / 2 ? 720 : 0);
            p.scale(corner % 2 ? -1 : 1, corner / 2 ? -1 : 1);
            for (int i = 0; i < 5; ++i) {
                // The inner save() and restore() undo each turn, so the leaves fan out at 0, 18,
                // 36, 54 and 72 degrees instead of adding up their angles.
                p.save();
                p.rotate(i * 18);
                QPainterPath leaf;
                leaf.moveTo(0, 0);
                leaf.cubicTo(60, -30, 150, -10, 200, 0);
                leaf.cubicTo(150, 30, 60, 30, 0, 0);
                fillWithRim(p, leaf, QColor(70 + i * 20, 170, 60));
                p.restore();
            }
            p.restore();
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    // Drawing text needs the application object, so it comes before any picture. It also removes
    // the options Qt itself recognises from argc and argv, so the count below covers the tool's
    // own arguments.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fotavia_art <folder>\n");
        return 2;
    }
    // Has to be set before the first drawing function runs, because save() reads it for each
    // picture.
    artkit::outputFolder() = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(artkit::outputFolder());
    drawToolButtons();
    drawStartButtons();
    drawPreviewButtons();
    drawMenuIcons();
    drawFormats();
    drawBackgrounds();
    drawLogoAndPictures();
    artkit::save(artkit::startPicture(), QStringLiteral("QDimage"));
    artkit::save(artkit::previewBackdrop(), QStringLiteral("bjtimage"));
    if (argc > 2) {
        // Stickers and borders take their own folder and do not go through the shared output
        // folder. The slashes added here and below are the ones both functions rely on.
        const QString pictures = QString::fromLocal8Bit(argv[2]) + QLatin1Char('/');
        drawStickers(pictures + "adorn/");
        drawBorders(pictures + "rim/");
    }
    return 0;
}
