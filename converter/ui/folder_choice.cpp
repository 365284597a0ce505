/*
 * Runs the folder dialog and checks its answer, the optical disc before the existence of the
 * folder, since each refusal has its own box. Cancelling and refusing both give an empty string.
 */
#include "converter/ui/folder_choice.h"

#include "converter/queue/program_state.h"
#include "converter/ui/add_dialogs.h"
#include "platform/skin/message_box.h"
#include "platform/sys/disk_space.h"
#include "texts/texts.h"

#include <QFileInfo>

namespace queue {

QString chooseWritableFolder(QWidget* parent, const QString& title, const QString& start) {
    const QString folder = askFolder(parent, FolderRequest{title, start});
    if (folder.isEmpty())
        return {};
    if (sys::isOpticalMedium(folder)) {
        skin::messageBox(parent, skin::MessageKind::Information,
                         QStringLiteral("Output folder cannot be located in CD-ROM."),
                         QString::fromUtf8(kApplicationTitle), skin::Button::Ok);
        return {};
    }
    if (!QFileInfo(folder).isDir()) {
        skin::messageBox(parent, skin::MessageKind::Warning, texts::tx("Dialog", "InvalidDir"),
                         texts::tx("Dialog", "CaptionError"), skin::Button::Ok);
        return {};
    }
    // "/films" becomes "/films/", while "/" already ends with the slash and stays as it is, so a
    // file name can be appended directly.
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

} // namespace queue
