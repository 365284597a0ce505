#pragma once
// RenderController with Fotavia's windows: its boxes are the skin's message boxes over the
// main window, and each run's view is a ProgressWindow. A run's window is deleted at the next
// run or with the controller: until then it stays hidden after its run, so that whoever held it
// can still read its last state.
//
// Main thread.

#include "slideshow/render/job/progress_window.h"
#include "slideshow/render/job/render_controller.h"

#include <QPointer>

class QWidget;

namespace job {

class WindowRenderUi : public RenderUi {
public:
    // mainWindow parents the boxes and the progress windows; it may be null.
    explicit WindowRenderUi(QWidget* mainWindow);
    ~WindowRenderUi() override;

    void notify(NoticeKind kind, const QString& text, const QString& title) override;
    ProgressView* makeProgressView(const RenderPlan& plan, const ProgressTexts& texts,
                                   ProgressRequests& requests) override;

    // The progress window of the run under way; null when none runs.
    ProgressWindow* progressWindow() const;

private:
    QWidget* m_mainWindow;
    QPointer<ProgressWindow> m_window;
};

class WindowRenderController : public RenderController {
public:
    explicit WindowRenderController(QWidget* mainWindow, QObject* parent = nullptr);

    ProgressWindow* progressWindow() const;
};

} // namespace job
