#include "slideshow/render/job/window_render_controller.h"

#include "platform/skin/message_box.h"

namespace job {

namespace {

skin::MessageKind boxKind(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::Information:
        return skin::MessageKind::Information;
    case NoticeKind::Warning:
        return skin::MessageKind::Warning;
    case NoticeKind::Error:
        break;
    }
    return skin::MessageKind::Error;
}

} // namespace

WindowRenderUi::WindowRenderUi(QWidget* mainWindow) : m_mainWindow(mainWindow) {}

WindowRenderUi::~WindowRenderUi() {
    delete m_window;
}

ProgressWindow* WindowRenderUi::progressWindow() const {
    return m_window && !m_window->hasEnded() ? m_window.data() : nullptr;
}

void WindowRenderUi::notify(NoticeKind kind, const QString& text, const QString& title) {
    skin::messageBox(m_mainWindow, boxKind(kind), text, title);
}

ProgressView* WindowRenderUi::makeProgressView(const RenderPlan& plan, const ProgressTexts& texts,
                                               ProgressRequests& requests) {
    // The last run's window has ended and is hidden; it may still be on the stack of an event
    // that led here, so it goes later.
    if (m_window)
        m_window->deleteLater();
    auto* window = new ProgressWindow(plan, texts, requests, m_mainWindow);
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    m_window = window;
    return window;
}

WindowRenderController::WindowRenderController(QWidget* mainWindow, QObject* parent)
    : RenderController(std::make_unique<WindowRenderUi>(mainWindow), parent) {}

ProgressWindow* WindowRenderController::progressWindow() const {
    // The constructor gave the base a WindowRenderUi.
    return static_cast<WindowRenderUi*>(ui())->progressWindow();
}

} // namespace job
