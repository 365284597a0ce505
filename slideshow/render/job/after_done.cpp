/*
 * Maps the setting to one action, where the folder and close cases return before the power lookup.
 * Hooks may be left empty: a missing one is skipped, except power, which falls back to the system
 * request.
 */
#include "slideshow/render/job/after_done.h"

namespace job {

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
    const auto action = sys::afterDonePowerAction(afterDoneIndex);
    if (!action)
        return;
    // The result is kept because a refused request is the only outcome reported here.
    const core::Status st = hooks.power ? hooks.power(*action) : sys::requestPowerAction(*action);
    if (!st && hooks.showError)
        hooks.showError(st.errorText());
}

} // namespace job
