// The main window's more-settings command: the window over the show-wide settings, opened by
// the preview button and by the output dialog's decoration boxes.

#include "platform/skin/message_box.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/more_settings_window.h"
#include "slideshow/project/render_link.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/storyboard/image_list_board.h"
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
    c.editAlbumFrame = [this] { handoff().editImages(kAlbumFrameId, 0); };
    c.editPart = [this](storyboard::ShowPart& part, bool header, QSize frame) {
        return handoff().editPart(part, header, frame);
    };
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

EditorHandoff& MainWindow::handoff() {
    if (m_handoff)
        return *m_handoff;
    HandoffHost h;
    h.item = [this](int index) -> storyboard::MyRec* {
        storyboard::StoryboardList& list = m_storyboard->pictures();
        return index >= 0 && index < list.count() ? &list.at(index) : nullptr;
    };
    h.count = [this] { return m_storyboard->pictures().count(); };
    h.frameSizeText = [this] { return m_render->currentFrameSizeText(); };
    h.timedCaptionPicture = [this](const storyboard::MyRec& item, QSize frame) {
        return timedCaptionPicture(item, frame);
    };
    h.programFolder = [this] { return m_paths.programDir; };
    h.templateName = [this] { return m_curTemplateName; };
    h.videoFrameFile = [this] { return m_show.VideoFrameFile; };
    h.setBoardEnabled = [this](bool enabled) {
        if (m_imageBoard)
            m_imageBoard->setEnabled(enabled);
    };
    h.setMainEnabled = [this](bool enabled) { setEnabled(enabled); };
    h.refreshStatus = [this] { m_storyboard->updateStatus(); };
    h.setDocumentModified = [this] { m_session.documentModified = true; };
    h.select = [this](int index) { selectCell(index); };
    h.closed = [this] { editorClosed(); };
    m_handoff = std::make_unique<EditorHandoff>(std::move(h), m_working);
    return *m_handoff;
}

} // namespace project
