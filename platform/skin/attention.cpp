/*
 * Hands each request to the observer while one is set, null window included; otherwise a non-null
 * window goes to QApplication::alert.
 */
#include "platform/skin/attention.h"

#include <QApplication>

namespace skin {

namespace {
AttentionObserver& observer() {
    static AttentionObserver o;
    return o;
}
} // namespace

void requestAttention(QWidget* window) {
    if (observer()) {
        observer()(window);
        return;
    }
    if (window)
        QApplication::alert(window, 0);
}

void setAttentionObserverForTesting(AttentionObserver o) {
    observer() = std::move(o);
}

} // namespace skin
