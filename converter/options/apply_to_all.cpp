#include "converter/options/apply_to_all.h"

#include "converter/queue/profile_change.h"

namespace options {

std::vector<queue::QueueNode*>
settingsApplyToAll(queue::TaskQueue& tasks, const QString& profile, int group, int row,
                   const QString& outputFolder, const std::function<bool(const QString&)>& exists) {
    queue::ProfileChoice choice;
    choice.profile = profile;
    choice.group = group;
    choice.index = row;
    return queue::applyProfileChoice(tasks, tasks.nodes(), choice, outputFolder, exists);
}

} // namespace options
