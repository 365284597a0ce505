#pragma once
// The editor's thumbnail strip (TfrmPngList): every storyboard item in one column, painted
// from the storyboard's own thumbnails and description marks (the host's); it makes no
// thumbnails of its own. A click on another item asks the window to move there.
//
// Main thread only. The host outlives the strip.

#include "slideshow/editor/editor_host.h"

#include <QWidget>

#include <vector>

class QScrollBar;

namespace editor {

class ThumbnailStrip : public QWidget {
    Q_OBJECT
public:
    // setMode 1 (timed captions) shows the description marks.
    ThumbnailStrip(EditorHost& host, int setMode, QWidget* parent = nullptr);

    // Reads every item's thumbnail and mark again and sizes the strip for the item count.
    void reload();
    // Reads one item's thumbnail and mark again.
    void repaintItem(int index);
    // Puts the selection frame on index and scrolls it to the top.
    void setSelected(int index);
    int selected() const { return m_selected; }

    QScrollBar* scrollBar() const { return m_scroll; }
    int scrollPosition() const;
    // The hint of the thumbnail under a point of the strip; empty between thumbnails.
    QString hintAt(QPoint pos) const;
    // Whether item index shows a description mark.
    bool showsMark(int index) const;

Q_SIGNALS:
    // A thumbnail other than the selected one was clicked.
    void itemClicked(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int itemAt(QPoint pos) const;
    void updateScrollRange();

    struct Item {
        QImage thumbnail;
        QString mark;
    };
    EditorHost& m_host;
    int m_setMode;
    std::vector<Item> m_items;
    int m_selected = -1;
    int m_hover = -1;
    QScrollBar* m_scroll = nullptr;
};

} // namespace editor
