// The main window's more-settings command: the window over the show-wide settings, opened by
// the preview button and by the output dialog's decoration boxes.

#include "platform/skin/message_box.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/more_settings_window.h"
#include "slideshow/project/render_link.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"

#include <QColorDialog>

namespace project {

void MainWindow::openMoreSettings(int page) {
    MoreSettingsContext c;
    c.programFolder = m_paths.programDir;
    c.templateName = m_curTemplateName;
    c.frameSizeText = m_render->currentFrameSizeText();
    c.dialogs = &dialogs();
    c.folder = [this](const QString& key) { return rememberedFolder(key.toLatin1().constData()); };
    c.rememberFolder = [this](const QString& key, const QString& file) {
        rememberFolder(key.toLatin1().constData(), file);
    };
    c.pictureCount = [this] { return m_storyboard->pictures().count(); };
    c.setDocumentModified = [this] { m_session.documentModified = true; };
    c.chooseColour = [](const QColor& current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current);
        if (!chosen.isValid())
            return std::nullopt;
        return chosen;
    };
    c.inform = [](QWidget* parent, const QString& text) {
        skin::messageBox(parent, skin::MessageKind::Information, text,
                         QString::fromUtf8(fixed::kAppTitle));
    };
    MoreSettingsWindow window(m_show, std::move(c), page, this);
    window.exec();
    m_storyboard->updateStatus();
}

} // namespace project
