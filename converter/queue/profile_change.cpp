#include "converter/queue/profile_change.h"

#include "converter/queue/add_files.h"
#include "converter/queue/profile.h"

#include <QFileInfo>

namespace queue {

bool profileChoiceApplies(bool converting, bool startEnabled, bool queueEmpty) {
    return !converting && startEnabled && !queueEmpty;
}

std::vector<QueueNode*> applyProfileChoice(TaskQueue& queue,
                                           const std::vector<QueueNode*>& selected,
                                           const ProfileChoice& choice, const QString& outputFolder,
                                           const std::function<bool(const QString&)>& exists) {
    std::vector<QueueNode*> changed;
    if (!choice.keepTaskProfiles && choice.profile.isEmpty())
        return changed;
    for (QueueNode* node : selected) {
        MyRec& rec = node->rec;
        if (rec.ImageIndex == kNodeDvdDisc || rec.Merged || !rec.OutFileSet)
            continue;
        OutFileSet& task = *rec.OutFileSet;
        if (!choice.keepTaskProfiles) {
            task.ProfileStr = choice.profile;
            task.cbxProfile1ItemIndex = choice.group;
            task.cbxProfile2ItemIndex = choice.index;
        }
        rec.FileExt = getProfileFileExt(task.ProfileStr);
        rec.OutputSize = outputSizeText(task.ProfileStr, rec.InputLength);
        rec.IsH264 = outPutEncoderIsX264(task.ProfileStr);
        // The node's own old name must not count as taken.
        const QString base = QFileInfo(rec.OutputFileName).completeBaseName();
        rec.OutputFileName.clear();
        rec.OutputFileName =
            getUniqueOutputFileName(outputFolder + base + rec.FileExt, queue, outputFolder, exists);
        task.OutputFileName = rec.OutputFileName;
        changed.push_back(node);
        if (queue.nodeChanged)
            queue.nodeChanged(node);
    }
    return changed;
}

} // namespace queue
