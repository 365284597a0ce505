#pragma once
// What the picture-drawing tools of the three programs share: the output folder, saving, a
// transparent canvas, the caption font and the hover and pressed tones of a button face.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QString>

namespace artkit {

// The folder the pictures go to (the tool's first argument).
inline QString& outputFolder() {
    static QString folder;
    return folder;
}

// Saves img as name + ".png", or ".jpg" at quality 90 when format is "JPG".
inline void save(const QImage& img, const QString& name, const char* format = "PNG") {
    const bool jpeg =
        QString::fromLatin1(format).compare(QLatin1String("jpg"), Qt::CaseInsensitive) == 0;
    img.save(outputFolder() + QLatin1Char('/') + name +
                 (jpeg ? QStringLiteral(".jpg") : QStringLiteral(".png")),
             format, jpeg ? 90 : -1);
}

inline QImage blank(int w, int h) {
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

inline QFont font(int px, bool bold = true) {
    QFont f(QStringLiteral("Noto Sans CJK JP"));
    f.setPixelSize(px);
    f.setBold(bold);
    return f;
}

// state 0 normal, 1 hover, 2 pressed
inline QColor tone(QColor c, int state) {
    if (state == 1)
        return c.lighter(125);
    if (state == 2)
        return c.darker(130);
    return c;
}

// The start picture both programs show ("QDimage", 469 x 250): a warm gradient, soft circles
// and the suite's name.
inline QImage startPicture() {
    QImage img(469, 250, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 469, 250);
    sky.setColorAt(0, QColor(255, 184, 92));
    sky.setColorAt(1, QColor(214, 72, 110));
    p.fillRect(img.rect(), sky);
    p.setPen(Qt::NoPen);
    const struct {
        int x, y, r, alpha;
    } circles[] = {{60, 200, 90, 40}, {400, 40, 70, 50}, {330, 210, 40, 60}, {150, 50, 25, 70}};
    for (const auto& c : circles) {
        p.setBrush(QColor(255, 255, 255, c.alpha));
        p.drawEllipse(QPoint(c.x, c.y), c.r, c.r);
    }
    p.setPen(QColor(255, 255, 255));
    p.setFont(font(40));
    p.drawText(QRect(0, 70, 469, 60), Qt::AlignCenter, QStringLiteral("Brenvik"));
    p.setFont(font(16, false));
    p.drawText(QRect(0, 135, 469, 30), Qt::AlignCenter, QStringLiteral("Photo · Video · Music"));
    return img;
}

// The tile behind the slideshow preview ("bjtimage"): a dark check of 32-pixel squares.
inline QImage previewBackdrop() {
    QImage img(64, 64, QImage::Format_RGB32);
    img.fill(QColor(28, 30, 36));
    QPainter p(&img);
    p.fillRect(0, 0, 32, 32, QColor(36, 39, 46));
    p.fillRect(32, 32, 32, 32, QColor(36, 39, 46));
    return img;
}

} // namespace artkit
