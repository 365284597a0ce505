#pragma once
// Choosing another output profile in the main window: the rule that carries the choice into the
// selected tasks. A pure operation on queue nodes; the window decides when it applies (a user's
// choice, not a value set by code) and shows the outcome.
//
// Main thread only.

#include "converter/queue/task_queue.h"

#include <QString>

#include <functional>
#include <vector>

namespace queue {

// The profile the choosers show, with its place in the profile table.
struct ProfileChoice {
    QString profile; // the profile string; empty when no profile is chosen
    int group = -1;
    int index = -1;
    // The settings window has already written each task's own profile: keep it and only
    // follow it with the node's texts and output name.
    bool keepTaskProfiles = false;
};

// Whether a profile choice reaches the queue at all: not during a run, and only while the start
// command is available and the queue holds nodes.
bool profileChoiceApplies(bool converting, bool startEnabled, bool queueEmpty);

// Applies the choice to every selected node that has task settings, is not a DVD disc and is
// not a member of a merge group: the task's profile and both indexes (unless kept), the node's
// extension, size estimate and H.264 mark, and a new output name in outputFolder (with a
// trailing '/'): the old name's base with the new extension, made unique against the disk
// (exists) and the other nodes' outputs. Returns the nodes changed, in the order given.
std::vector<QueueNode*> applyProfileChoice(TaskQueue& queue,
                                           const std::vector<QueueNode*>& selected,
                                           const ProfileChoice& choice, const QString& outputFolder,
                                           const std::function<bool(const QString&)>& exists);

} // namespace queue
