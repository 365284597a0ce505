#pragma once
// What happens when a render has ended, by the "AfterDone" setting: 1 tells the user and opens
// the output folder (only the folder after a stop), 2 closes the program, 3 shuts the computer
// down, 4 hibernates it, 5 suspends it; 0 and other values do nothing. The power actions are
// requests to the login manager that other programs may refuse; a refusal is shown, not
// swallowed.
//
// Main thread.

#include "platform/core/result.h"
#include "platform/sys/power_actions.h"

#include <QString>

#include <functional>
#include <optional>

namespace job {

enum class AfterDone {
    Nothing = 0,
    OpenFolder = 1,
    CloseProgram = 2,
    ShutDown = 3,
    Hibernate = 4,
    StandBy = 5
};

struct AfterDoneHooks {
    std::function<void()> showFinished; // "Photo video creation is completed !"
    std::function<void()> openFolder;
    std::function<void()> closeProgram;
    std::function<core::Status(sys::PowerAction)> power; // sys::requestPowerAction when empty
    std::function<void(const QString&)> showError;
};

void runAfterDone(int afterDoneIndex, bool userStopped, const AfterDoneHooks& hooks);

} // namespace job
