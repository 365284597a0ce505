#pragma once
// TfrmImageList: the thumbnail board on screen. One widget paints every cell of the
// storyboard's ThumbnailBoard (no widget per cell), inside a scroll area; it selects with
// Shift and Ctrl, drags cells into a new order, shows the hover bar with its edit, transition
// and remove buttons, and hands every change to the Storyboard. After each batch of new
// pictures it scrolls to its end. Main thread only.

#include <QPoint>
#include <QRect>
#include <QScrollArea>

namespace storyboard {

class Storyboard;
class BoardCanvas;

// Hover bar buttons of a cell whose thumbnail sits at origin.
enum class HoverButton { None, Edit, Transition, Remove };
QRect hoverButtonRect(QPoint origin, HoverButton button);

class ImageListBoard : public QScrollArea {
    Q_OBJECT
public:
    explicit ImageListBoard(Storyboard* storyboard, QWidget* parent = nullptr);

    BoardCanvas* canvas() const { return m_canvas; }
    // Cells per row at the current width.
    int cellsPerRow() const;

Q_SIGNALS:
    // Right button on the board: the context menu for pictures (UpdatePopupMenuInList).
    void contextMenuRequested(QPoint globalPos);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void relayout();
    Storyboard* m_storyboard;
    BoardCanvas* m_canvas;
};

class BoardCanvas : public QWidget {
    Q_OBJECT
public:
    BoardCanvas(Storyboard* storyboard, ImageListBoard* board);

    int cellAt(QPoint pos) const; // -1 over no cell
    int hoveredCell() const { return m_hover; }
    int draggedCell() const { return m_drag; }
    int insertedId() const { return m_inserted; }
    // The hint of a cell: order, file name and size.
    QString cellHint(int cell) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    int perRow() const;
    HoverButton buttonAt(QPoint pos) const;

    Storyboard* m_storyboard;
    ImageListBoard* m_board;
    int m_hover = -1;    // ImageSelectedID while not dragging
    int m_drag = -1;     // cell being dragged
    int m_inserted = -1; // ImageInsertedID
    int m_pressed = -1;  // cell pressed with Shift or Ctrl
    QPoint m_pressPos;
    QPoint m_dragPos; // pointer while dragging
    bool m_moved = false;
};

} // namespace storyboard
