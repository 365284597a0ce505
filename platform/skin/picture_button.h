#pragma once
// A button drawn from a picture list: the picture at index tag() when idle, tag() + 1 under the
// pointer, tag() + 2 while the left button is held. Clicks are reported on release inside.
// A modal window that blocks the button's window, or hiding the button, returns it to its idle
// picture: no leave event reaches a blocked or hidden window, so the pointer's departure would
// otherwise go unnoticed and the hover picture would stay.

#include <QPixmap>
#include <QVector>
#include <QWidget>

namespace skin {

class PictureButton : public QWidget {
    Q_OBJECT
public:
    explicit PictureButton(QWidget* parent = nullptr);

    // The list is shared by reference semantics of QPixmap; pictures are drawn scaled to the
    // button's size when their size differs.
    void setPictures(const QVector<QPixmap>& pictures);
    void setTag(int tag);
    int tag() const { return m_tag; }
    // Index of the picture shown now (tag, tag + 1 or tag + 2).
    int shownIndex() const { return m_shown; }

Q_SIGNALS:
    void clicked();

protected:
    bool event(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void showOffset(int offset);
    void showIdle();

    QVector<QPixmap> m_pictures;
    int m_tag = 0;
    int m_shown = 0;
    bool m_pressed = false;
};

} // namespace skin
