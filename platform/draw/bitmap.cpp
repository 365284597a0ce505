#include "platform/draw/bitmap.h"

namespace draw {

Bitmap::Bitmap(int width, int height)
    : m_image(width, height, QImage::Format_ARGB32_Premultiplied) {
    m_image.fill(0);
}

Bitmap::Bitmap(const QImage& image)
    : m_image(image.format() == QImage::Format_ARGB32_Premultiplied
                  ? image
                  : image.convertToFormat(QImage::Format_ARGB32_Premultiplied)) {}

void Bitmap::fill(uint32_t bgra) {
    m_image.fill(bgra);
}

void Bitmap::assign(const Bitmap& other) {
    if (other.isNull()) {
        m_image = QImage();
        return;
    }
    if (m_image.size() != other.m_image.size() || m_image.isNull())
        m_image = QImage(other.width(), other.height(), QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < other.height(); ++y)
        std::copy_n(other.row(y), other.width(), row(y));
}

void Bitmap::resize(int width, int height) {
    if (m_image.width() == width && m_image.height() == height && !m_image.isNull())
        return;
    m_image = QImage(width, height, QImage::Format_ARGB32_Premultiplied);
}

} // namespace draw
