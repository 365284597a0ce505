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

} // namespace options
