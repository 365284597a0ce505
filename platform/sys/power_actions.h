#pragma once
// Shutting down, suspending, hibernating, rebooting and logging off, as requests to the login
// manager (logind) over the system D-Bus. Requests never force: logind honours the inhibitor
// locks of other programs (an editor with unsaved work may delay or block the action) and asks
// for authorisation interactively where its policy says so.
//
// Thread: any thread (each call opens its own bus connection). The call returns once logind
// has answered; the action itself follows asynchronously.

#include "platform/core/result.h"

#include <functional>
#include <optional>

namespace sys {

enum class PowerAction { PowerOff, Reboot, Suspend, Hibernate, LogOff };

// The D-Bus method of the login manager that performs the action ("PowerOff", "Suspend", ...;
// "Terminate" of the caller's session for LogOff).
QString powerActionMethod(PowerAction action);

// The power request of the after-done setting both programs keep (0 nothing, 1 open the output
// folder, 2 close the program, 3 shut down, 4 hibernate, 5 stand by): PowerOff, Hibernate and
// Suspend for 3, 4 and 5, none for every other value.
std::optional<PowerAction> afterDonePowerAction(int afterDone);

// Asks logind for the action. Fails with logind's (or the bus's) error text when the action is
// not available, not allowed or the bus cannot be reached.
core::Status requestPowerAction(PowerAction action);

// Tests: while a runner is set, requestPowerAction() calls it instead of the bus. An empty
// function restores the real requests.
using PowerActionRunner = std::function<core::Status(PowerAction)>;
void setPowerActionRunner(PowerActionRunner runner);

} // namespace sys
