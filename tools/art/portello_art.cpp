// Draws the home window's pictures into a folder (resources/launcher). Run by
// scripts/make-launcher-art.sh; the PNGs it writes are kept in the tree.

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
#include <functional>

namespace {

using artkit::blank;
using artkit::font;
using artkit::save;
using artkit::tone;

// The canvas is 330 x 72: the emblem fills x 4 to 64 and both text lines start right of it, at 76
// and 78. The emblem's colours, corner radius and triangle are repeated in drawIcon(), so a change
// to one needs the same change in the other to keep them matching.
void drawLogo() {
    QImage img = blank(330, 72);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    // Emblem: a rounded square with a play triangle and a film notch.
    QLinearGradient g(0, 0, 0, 60);
    g.setColorAt(0, QColor(255, 170, 40));
    g.setColorAt(1, QColor(235, 90, 20));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(4, 6, 60, 60), 14, 14);
    QPainterPath tri;
    tri.moveTo(24, 20);
    tri.lineTo(50, 36);
    tri.lineTo(24, 52);
    tri.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(tri);
    // The emblem was filled with the pen off, and text is drawn with the pen, so it has to be set
    // again before the first drawText.
    p.setPen(Qt::white);
    p.setFont(font(30));
    p.drawText(QRect(76, 2, 250, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Zelva"));
    p.setPen(QColor(200, 220, 255));
    p.setFont(font(18, false));
    p.drawText(QRect(78, 38, 250, 30), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("マルチメディア変換"));
    // Closes the painter before the image is handed on, so that all drawing is finished when
    // save() reads it.
    p.end();
    save(img, QStringLiteral("Logoimage"));
}

void drawBevel() {
    QImage img = blank(718, 3);
    QPainter p(&img);
    QLinearGradient g(0, 0, 718, 0);
    // The end stops are fully transparent and the middle nearly opaque, so the line fades out
    // towards both sides.
    g.setColorAt(0, QColor(120, 170, 255, 0));
    g.setColorAt(0.5, QColor(150, 200, 255, 230));
    g.setColorAt(1, QColor(120, 170, 255, 0));
    p.fillRect(0, 0, 718, 1, g);
    // Rows 1 and 2 are a half-transparent shadow under the one-pixel highlight in row 0; together
    // they use the full height of 3.
    p.fillRect(0, 1, 718, 2, QColor(0, 0, 0, 90));
    p.end();
    save(img, QStringLiteral("BevelImage"));
}

// state runs from 0 to 2 and only changes the base colour, through tone(); the file number is one
// higher, so state 0 gives Homeimage1.
void drawHome(int state) {
    QImage img = blank(72, 63);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QColor base = tone(QColor(70, 130, 220), state);
    p.setBrush(base);
    p.setPen(QPen(QColor(255, 255, 255, 160), 1.5));
    p.drawRoundedRect(QRectF(6, 4, 60, 55), 10, 10);
    QPainterPath house;
    house.moveTo(36, 14);
    house.lineTo(56, 32);
    house.lineTo(50, 32);
    house.lineTo(50, 48);
    house.lineTo(22, 48);
    house.lineTo(22, 32);
    house.lineTo(16, 32);
    house.closeSubpath();
    p.setBrush(Qt::white);
    p.setPen(Qt::NoPen);
    p.drawPath(house);
    // The door is painted in the plate's own colour so that it looks cut out of the white house.
    // Its lower edge, 37 + 11 = 48, meets the bottom of the house.
    p.setBrush(base);
    p.drawRect(QRectF(32, 37, 8, 11));
    p.end();
    save(img, QStringLiteral("Homeimage%1").arg(state + 1));
}

// Draws one card, 227 x 290: a translucent panel, a coloured glow, then the title and the wrapped
// subtitle. index goes into the file name as it is, so 1 gives Bg1image.
void drawBackground(int index, QColor accent, const QString& title, const QString& subtitle) {
    QImage img = blank(227, 290);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 290);
    g.setColorAt(0, QColor(255, 255, 255, 38));
    g.setColorAt(1, QColor(255, 255, 255, 8));
    p.setBrush(g);
    p.setPen(QPen(QColor(255, 255, 255, 70), 1));
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it crisp and
    // inside the image: 0.5 + 226 = 226.5 of 227.
    p.drawRoundedRect(QRectF(0.5, 0.5, 226, 289), 16, 16);
    // A glow where the button sits.
    QRadialGradient glow(113, 88, 90);
    glow.setColorAt(0, QColor(accent.red(), accent.green(), accent.blue(), 110));
    // The outer stop keeps the accent's red, green and blue and drops only alpha to 0, so the glow
    // fades without shifting in hue. The ellipse below has the gradient's radius of 90, so it ends
    // where the glow is already invisible and shows no rim.
    glow.setColorAt(1, QColor(accent.red(), accent.green(), accent.blue(), 0));
    p.setBrush(glow);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QPointF(113, 88), 90, 90);
    p.setPen(Qt::white);
    p.setFont(font(19));
    p.drawText(QRect(0, 176, 227, 34), Qt::AlignCenter, title);
    p.setPen(QColor(190, 210, 240));
    p.setFont(font(12, false));
    p.drawText(QRect(14, 212, 199, 64), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
               subtitle);
    p.end();
    save(img, QStringLiteral("Bg%1image").arg(index));
}

using Glyph = std::function<void(QPainter&)>;

// Writes name1, name2 and name3, one round button for each state. Besides the tone() colour, state
// 1 gets a thicker, brighter rim and state 2 a smaller disc and glyph. A new image and painter are
// made in each pass, so the transforms below don't add up.
void drawLarge(const QString& name, QColor accent, const Glyph& glyph) {
    for (int state = 0; state < 3; ++state) {
        QImage img = blank(136, 136);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = tone(accent, state);
        QLinearGradient g(0, 8, 0, 128);
        g.setColorAt(0, c.lighter(130));
        g.setColorAt(1, c.darker(120));
        p.setBrush(g);
        p.setPen(QPen(QColor(255, 255, 255, state == 1 ? 230 : 150), state == 1 ? 3 : 2));
        // An inset of 8 gives a disc 120 across and 12 gives 112, about 0.93 of it; the glyph is
        // scaled by 0.94 further down to shrink along with the disc.
        const qreal inset = state == 2 ? 12 : 8;
        p.drawEllipse(QRectF(inset, inset, 136 - 2 * inset, 136 - 2 * inset));
        // Moves the origin to the middle of the disc. The glyph functions rely on this and draw
        // around (0, 0).
        p.translate(68, 68);
        if (state == 2)
            p.scale(0.94, 0.94);
        glyph(p);
        p.end();
        save(img, name + QString::number(state + 1));
    }
}

// The rim pen from drawLarge() is still set when a glyph starts, so each glyph has to choose its
// own pen and brush first.
void filmGlyph(QPainter& p) {
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(-34, -24, 68, 48), 6, 6);
    p.setBrush(QColor(40, 60, 110));
    // The holes start at x = -30, -17, -4, 9 and 22, and the last ends at 29, inside the strip's
    // edge at 34. The rows at -21 and 15 mirror each other about the centre line.
    for (int i = 0; i < 5; ++i) {
        p.drawRect(QRectF(-30 + i * 13, -21, 7, 6));
        p.drawRect(QRectF(-30 + i * 13, 15, 7, 6));
    }
    QPainterPath tri;
    tri.moveTo(-9, -11);
    tri.lineTo(13, 0);
    tri.lineTo(-9, 11);
    tri.closeSubpath();
    p.drawPath(tri);
}

void discGlyph(QPainter& p) {
    QRadialGradient g(0, 0, 38);
    g.setColorAt(0, QColor(240, 240, 255));
    g.setColorAt(0.6, QColor(200, 225, 255));
    g.setColorAt(1, QColor(255, 230, 250));
    p.setBrush(g);
    p.setPen(QPen(QColor(255, 255, 255), 1.5));
    p.drawEllipse(QPointF(0, 0), 38, 38);
    p.setBrush(QColor(60, 60, 90));
    p.drawEllipse(QPointF(0, 0), 8, 8);
    p.setPen(QPen(QColor(255, 255, 255, 180), 2));
    p.setBrush(Qt::NoBrush);
    // drawArc takes sixteenths of a degree, hence the factor 16: the highlight starts at 30
    // degrees and runs 60 counter-clockwise, up to the top of the disc.
    p.drawArc(QRectF(-28, -28, 56, 56), 30 * 16, 60 * 16);
}

void photoGlyph(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60, 120), 1));
    p.save();
    p.rotate(-12);
    p.setBrush(QColor(235, 235, 235));
    p.drawRect(QRectF(-30, -26, 56, 46));
    // Undoes the first tilt. Without it the front photo would turn from -12 degrees and end at -4
    // instead of 8.
    p.restore();
    p.save();
    p.rotate(8);
    p.setBrush(Qt::white);
    p.drawRect(QRectF(-26, -22, 56, 46));
    p.setBrush(QColor(120, 190, 250));
    p.setPen(Qt::NoPen);
    p.drawRect(QRectF(-22, -18, 48, 34));
    QPainterPath hill;
    // The hill's base runs between the lower corners of the blue picture area, (-22, 16) and (26,
    // 16), so it stays inside the white border.
    hill.moveTo(-22, 16);
    hill.lineTo(-6, -2);
    hill.lineTo(6, 8);
    hill.lineTo(14, 0);
    hill.lineTo(26, 16);
    hill.closeSubpath();
    p.setBrush(QColor(70, 160, 80));
    p.drawPath(hill);
    p.setBrush(QColor(255, 210, 60));
    p.drawEllipse(QPointF(14, -9), 5, 5);
    p.restore();
}

void drawIcon() {
    QImage img = blank(64, 64);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, 64);
    g.setColorAt(0, QColor(255, 170, 40));
    g.setColorAt(1, QColor(235, 90, 20));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);
    // The logo's triangle moved by (-2, -4), the same shift as the square's, from (4, 6) to (2,
    // 2).
    QPainterPath tri;
    tri.moveTo(22, 16);
    tri.lineTo(48, 32);
    tri.lineTo(22, 48);
    tri.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(tri);
    p.end();
    save(img, QStringLiteral("ICOimage"));
}

} // namespace

int main(int argc, char** argv) {
    // Has to exist before any text is drawn, because Qt's fonts need the application object. It
    // also removes the options Qt itself knows from argc and argv, so the check below counts what
    // is left.
    QGuiApplication app(argc, argv);
    if (argc < 2)
        return 2;
    // save() is given only an image and a name, so the folder must be set, and created, before the
    // first drawing function runs.
    artkit::outputFolder() = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(artkit::outputFolder());
    drawLogo();
    drawBevel();
    for (int s = 0; s < 3; ++s)
        drawHome(s);
    drawBackground(1, QColor(60, 150, 255), QStringLiteral("動画変換"),
                   QStringLiteral("動画・音声ファイルを様々な形式に変換します"));
    drawBackground(2, QColor(200, 90, 255), QStringLiteral("DVD変換"),
                   QStringLiteral("DVDのタイトルを動画ファイルに変換します"));
    drawBackground(3, QColor(255, 150, 40), QStringLiteral("スライドショー作成"),
                   QStringLiteral("写真と音楽から思い出のムービーを作成します"));
    drawLarge(QStringLiteral("Videoimage"), QColor(40, 120, 230), filmGlyph);
    drawLarge(QStringLiteral("DVDimage"), QColor(150, 60, 210), discGlyph);
    drawLarge(QStringLiteral("MTVimage"), QColor(235, 120, 30), photoGlyph);
    drawIcon();
    return 0;
}
