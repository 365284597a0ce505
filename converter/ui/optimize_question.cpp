/*
 * Asks the auto-optimise question in a message box and turns the button into an answer. The
 * returned function keeps only the parent pointer, so a non-null parent has to outlive it.
 */
#include "converter/ui/optimize_question.h"

#include "converter/queue/program_state.h"
#include "platform/skin/message_box.h"

namespace queue {

OptimizeQuestion skinOptimizeQuestion(QWidget* parent) {
    return [parent](const OutFileSet& task) {
        switch (skin::messageBox(parent, skin::MessageKind::Confirmation,
                                 optimizeQuestionText(task), QString::fromUtf8(kApplicationTitle),
                                 skin::Button::Yes | skin::Button::No | skin::Button::YesToAll)) {
        case skin::Button::Yes:
            return OptimizeAnswer::Yes;
        case skin::Button::YesToAll:
            return OptimizeAnswer::YesToAll;
        // Anything but the two Yes buttons counts as No.
        default:
            return OptimizeAnswer::No;
        }
    };
}

} // namespace queue
