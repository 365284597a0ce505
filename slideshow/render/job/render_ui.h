#pragma once
// The user's side of a render as RenderController sees it: the boxes over the main window and
// a progress view for each run. WindowRenderUi (window_render_controller.h, in the widget
// library) implements it with the skin's message boxes and the progress window; tests give a
// fake. A controller without one runs headless: its boxes go to the log, a run starts at once
// and every stop question is answered yes.
//
// Main thread.

#include "slideshow/render/job/progress_view.h"

#include <QString>

namespace job {

struct RenderPlan;

enum class NoticeKind { Information, Warning, Error };

class RenderUi {
public:
    virtual ~RenderUi() = default;
    // A box to the user, with the title of the program; returns when it was dismissed.
    virtual void notify(NoticeKind kind, const QString& text, const QString& title) = 0;
    // The view of a run that is about to start; it forwards the user's requests to requests.
    // Null runs without a view: the encoder starts at once. The view stays the ui's and lives
    // at least until the next call or the ui's end.
    virtual ProgressView* makeProgressView(const RenderPlan& plan, const ProgressTexts& texts,
                                           ProgressRequests& requests) = 0;
};

} // namespace job
