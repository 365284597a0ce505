#pragma once
// EditorSelection: the one place where the editor keeps what is selected on its preview and
// what the mouse is doing with it. The drawing reports the selected entry's rectangles
// (in preview pixels, relative to the picture) and the editor stores them here; handles,
// hit tests and drags read only this. Plain data, main thread.

#include <QPoint>
#include <QRect>

namespace editor {

struct EditorSelection {
    // Captions: the selected caption's index among enabled entries (-1 none), its unturned
    // ink rectangle and its turned frame, as last drawn.
    int captionIndex = -1;
    bool captionFrameShown = false;
    bool captionDragging = false;
    QRect textRect;
    QRect textFrameRect;
    QPoint captionAnchor; // mouse position inside the caption overlay at mouse-down

    // Added pictures: the selected entry (-1 none), its turned bounds and unturned rectangle,
    // the file's natural size, and the drag.
    int pictureIndex = -1;
    bool pictureFrameShown = false;
    bool pictureDragging = false;
    bool moving = false;
    bool resizing = false;
    int grabbedHandle = -1;
    QRect selRect;
    QRect posRect;
    QSize naturalSize;
    QPoint anchor;
    // A move step runs only when no other step is running (a plain flag: everything is on the
    // main thread, but a step may process events).
    bool stepRunning = false;
};

} // namespace editor
