#pragma once
// When the main window's commands are available. Each rule takes the caller's flag `e` and the
// queue's state; the window applies the answers to its buttons and menu entries.

namespace queue {

struct QueueFacts {
    int selectedCount = 0;
    int nodeCount = 0;
    bool converting = false;
    bool encoderWorking = false;
    bool anyChecked = true; // some node is ticked
};

inline bool addEnabled(bool e, const QueueFacts& q) {
    return e && !q.converting;
}
inline bool editEnabled(bool e, const QueueFacts& q) {
    return e && q.selectedCount == 1 && !q.converting;
}
inline bool startEnabled(bool e, const QueueFacts& q) {
    return e && !q.converting && q.anyChecked;
}
inline bool stopAllEnabled(bool e, const QueueFacts&) {
    return e;
}
inline bool stopSelectedEnabled(bool e, const QueueFacts& q) {
    return e && q.selectedCount >= 1 && q.encoderWorking && q.converting;
}
inline bool pauseEnabled(bool e, const QueueFacts& q) {
    return e && q.converting;
}
inline bool clearEnabled(bool e, const QueueFacts& q) {
    return e && q.nodeCount >= 1 && !q.converting;
}
inline bool removeEnabled(bool e, const QueueFacts& q) {
    return e && q.selectedCount >= 1 && !q.converting;
}

} // namespace queue
