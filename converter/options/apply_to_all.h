#pragma once
// "Apply to All" of the output settings window: every task of the queue takes one profile.
//
// Main thread only.

#include "converter/queue/task_queue.h"

#include <QString>

#include <functional>
#include <vector>

namespace options {

// Every node in tree order that has task settings, is not a DVD disc and is not a member of a
// merge group takes profile (with its group and row in the profile table): its extension, size
// estimate and H.264 mark follow, and its output name keeps its base in outputFolder (with a
// trailing '/') with the new extension, made unique against the disk (exists) and the other
// nodes. Returns the nodes changed.
std::vector<queue::QueueNode*>
settingsApplyToAll(queue::TaskQueue& tasks, const QString& profile, int group, int row,
                   const QString& outputFolder, const std::function<bool(const QString&)>& exists);

// "Apply to All" of the per-file options window: every node in tree order that has task
// settings, is not a DVD disc and is not a member of a merge group (the edited one included)
// takes the edited task's picture, sound, crop, overlay and processing options; the picture
// itself only when the edited task has it switched on and named. Trim times and clips,
// subtitles, the time-stamp switch, profiles, file names and each task's own stream choice
// (MyExtOptions: its stream numbers belong to its own input) stay. Each node's output name is
// then rebuilt as settingsApplyToAll does, from its own profile. Returns the nodes changed.
std::vector<queue::QueueNode*> editApplyToAll(queue::TaskQueue& tasks,
                                              const queue::OutFileSet& edited,
                                              const QString& outputFolder,
                                              const std::function<bool(const QString&)>& exists);

} // namespace options
