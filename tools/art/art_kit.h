#pragma once
// What the picture-drawing tools of the three programs share: the output folder, saving, a
// transparent canvas, the caption font and the hover and pressed tones of a button face.

#include <QColor>
#include <QFont>
#include <QImage>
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

} // namespace artkit
