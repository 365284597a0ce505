// Draws Fotavia's window pictures into a folder (resources/fotavia-ui). The PNGs it writes are
// kept in the tree; run it again after changing a drawing:
//   fotavia_art <folder>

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
    QLinearGradient g(0, 0, 0, size);
    g.setColorAt(0, colour.lighter(130));
    g.setColorAt(1, colour.darker(120));
    p.setPen(QPen(colour.darker(160), 1.5));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(2, 2, size - 4, size - 4), size / 5.0, size / 5.0);
}

void photoGlyph(QPainter& p, QRectF r, QColor frame) {
    p.setPen(QPen(frame, r.width() / 14));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawRoundedRect(r, 3, 3);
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
    p.drawEllipse(QPointF(r.left() + r.width() * 0.72, r.top() + r.height() * 0.28),
                  r.width() * 0.1, r.width() * 0.1);
}

void noteGlyph(QPainter& p, QRectF r, QColor c) {
    p.setPen(QPen(c, r.width() / 10, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(c);
    const QPointF a(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.2);
    const QPointF b(r.left() + r.width() * 0.75, r.bottom() - r.height() * 0.3);
    p.drawEllipse(a, r.width() * 0.13, r.width() * 0.1);
    p.drawEllipse(b, r.width() * 0.13, r.width() * 0.1);
    p.drawLine(a + QPointF(r.width() * 0.12, 0), QPointF(a.x() + r.width() * 0.12, r.top() + 4));
    p.drawLine(b + QPointF(r.width() * 0.12, 0), QPointF(b.x() + r.width() * 0.12, r.top()));
    p.drawLine(QPointF(a.x() + r.width() * 0.12, r.top() + 4),
               QPointF(b.x() + r.width() * 0.12, r.top()));
}

void plusBadge(QPainter& p, QPointF c, double radius) {
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(46, 204, 113));
    p.drawEllipse(c, radius, radius);
    p.setPen(QPen(Qt::white, radius / 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(c - QPointF(radius * 0.55, 0), c + QPointF(radius * 0.55, 0));
    p.drawLine(c - QPointF(0, radius * 0.55), c + QPointF(0, radius * 0.55));
}

void gear(QPainter& p, QPointF c, double r, QColor colour) {
    QPainterPath path;
    const int teeth = 8;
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

void arrowArc(QPainter& p, QRectF r, int startDeg, int spanDeg, QColor c) {
    p.setPen(QPen(c, r.width() / 9, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(r, startDeg * 16, spanDeg * 16);
    const double end = (startDeg + spanDeg) * M_PI / 180.0;
    const QPointF tip(r.center().x() + r.width() / 2 * std::cos(end),
                      r.center().y() - r.height() / 2 * std::sin(end));
    const double dir = spanDeg > 0 ? 1 : -1;
    const QPointF tangent(-std::sin(end) * dir, -std::cos(end) * dir);
    const QPointF normal(std::cos(end), -std::sin(end));
    QPainterPath head;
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
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        photoGlyph(p, QRectF(5, 9, 34, 28), QColor(90, 90, 110));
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
        gear(p, QPointF(24, 24), 11, kAccent);
        save(img, "TopBtn4");
    }
    {
        // Template: a stack of framed styles.
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        for (int i = 2; i >= 0; --i) {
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
        QRadialGradient g(QPointF(20, 18), 26);
        g.setColorAt(0, QColor(255, 120, 90));
        g.setColorAt(1, QColor(200, 40, 30));
        p.setPen(QPen(QColor(140, 20, 10), 2));
        p.setBrush(g);
        p.drawEllipse(QRectF(4, 4, 40, 40));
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
        QImage img = blank(s, s);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r(4, 4, 16, 16);
        switch (i) {
        case 1:
            arrowArc(p, r, 90, -270, c);
            break;
        case 2:
            arrowArc(p, r, 90, 270, c);
            break;
        case 3:
            arrowArc(p, r, 0, 180, c);
            break;
        case 4:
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
            p.drawRect(QRectF(2, 2, 12, 12));
            break;
        case 3:
            playTriangle(p, QRectF(4, 2, 9, 12), QColor(220, 50, 40));
            break;
        case 4:
            p.setPen(QPen(QColor(170, 120, 20), 1));
            p.setBrush(QColor(250, 200, 70));
            p.drawRect(QRectF(1, 4, 14, 10));
            p.drawRect(QRectF(1, 2, 6, 3));
            break;
        case 5:
        case 6:
            p.setPen(QPen(QColor(30, 60, 120), 1));
            p.setBrush(item.kind == 5 ? kBlue : QColor(46, 160, 90));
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
            p.drawLine(QPointF(8, 2), QPointF(8, 11));
            p.drawLine(QPointF(4, 7), QPointF(8, 11));
            p.drawLine(QPointF(12, 7), QPointF(8, 11));
            p.drawLine(QPointF(2, 14), QPointF(14, 14));
            break;
        case 10:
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
    const char* labels[] = {"MP4", "AVI", "WMV", "MOV", "FLV", "MKV",
                            "3GP", "MPG", "DVD", "HD",  "WEB", "MP3"};
    for (int i = 0; i < 12; ++i) {
        QImage img = blank(24, 24);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        iconBase(p, 24, QColor::fromHsv((i * 30) % 360, 170, 210));
        p.setPen(Qt::white);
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
        p.fillRect(img.rect(), g);
        p.setPen(QColor(255, 153, 51, 160));
        p.drawLine(0, 79, 16, 79);
        save(img, "BG1image");
    }
    {
        QImage img(16, 16, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&img);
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
            p.save();
            p.translate(160 + i * 34, 95);
            p.rotate(-14 + i * 14);
            p.setPen(QPen(QColor(0, 0, 0, 60), 6));
            p.setBrush(Qt::NoBrush);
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
        p.drawText(QRectF(0, 0, 40, 40), Qt::AlignCenter, QStringLiteral("?"));
        save(img, "HelpImg");
    }
    {
        QImage img = blank(64, 64);
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing);
        iconBase(p, 64, kAccent);
        photoGlyph(p, QRectF(12, 16, 40, 32), Qt::white);
        save(img, "ICOimage");
    }
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: fotavia_art <folder>\n");
        return 2;
    }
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
    return 0;
}
