#include "slideshow/render/job/after_done.h"

namespace job {

std::optional<sys::PowerAction> powerActionOf(int afterDoneIndex) {
    switch (afterDoneIndex) {
    case int(AfterDone::ShutDown):
        return sys::PowerAction::PowerOff;
    case int(AfterDone::Hibernate):
        return sys::PowerAction::Hibernate;
    case int(AfterDone::StandBy):
        return sys::PowerAction::Suspend;
    default:
        return std::nullopt;
    }
}

void runAfterDone(int afterDoneIndex, bool userStopped, const AfterDoneHooks& hooks) {
    if (afterDoneIndex == int(AfterDone::OpenFolder)) {
        if (!userStopped && hooks.showFinished)
            hooks.showFinished();
        if (hooks.openFolder)
            hooks.openFolder();
        return;
    }
    if (afterDoneIndex == int(AfterDone::CloseProgram)) {
        if (hooks.closeProgram)
            hooks.closeProgram();
        return;
    }
    const auto action = powerActionOf(afterDoneIndex);
    if (!action)
        return;
    const core::Status st = hooks.power ? hooks.power(*action) : sys::requestPowerAction(*action);
    if (!st && hooks.showError)
        hooks.showError(st.errorText());
}

} // namespace job
