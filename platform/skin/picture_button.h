#pragma once
// A button drawn from a picture list: the picture at index tag() when idle, tag() + 1 when the
// pointer moves over it while it shows its idle picture, tag() + 2 while the left button is
// held. Clicks are reported on release inside. A modal window that blocks the button's window,
// or hiding the button, returns it to its idle picture: no leave event reaches a blocked or
// hidden window, so the pointer's departure would otherwise go unnoticed and the hover picture
// would stay. A button that stays pressed (setStaysPressed) keeps its pressed picture after
// the release until the pointer leaves it, also through a modal window its click opens; when
// that window goes and the pointer is no longer over the button, it returns to idle.
//
// Main thread only.

#include <QPixmap>
#include <QVector>
#include <QWidget>

#include <initializer_list>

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
    void setStaysPressed(bool stays) { m_staysPressed = stays; }

    // The hover picture, when the button shows its idle picture; and the idle picture. For
    // buttons that act together (pairPictureButtons, resetTogetherOnLeave).
    void showHover();
    void showNormal();

Q_SIGNALS:
    void clicked();
    // The user's pointer: moved over the button (no button held), released the left button on
    // it, left it.
    void pointerMoved();
    void released();
    void left();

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
    bool m_staysPressed = false;
};

// Two halves of one button (a button and its menu arrow): a move over either half shows the
// hover picture on both halves that show their idle picture; a release on or the pointer
// leaving either half returns both to idle; pressing shows the pressed picture on the pressed
// half only.
void pairPictureButtons(PictureButton* a, PictureButton* b);
// The pointer leaving any of the buttons returns all of them to idle.
void resetTogetherOnLeave(std::initializer_list<PictureButton*> buttons);

} // namespace skin
