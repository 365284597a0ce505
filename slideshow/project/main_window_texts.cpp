// GetLanguage: the interface texts of the main window's menus, buttons, list and labels.

#include "slideshow/project/main_window.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/storyboard/storyboard.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace project {

namespace {

struct ControlText {
    const char* control;
    const char* section; // nullptr: a fixed text in key
    const char* key;
};

// Menus and menu entries.
constexpr ControlText kMenuTexts[] = {
    {"menuFile", "Menu", "File"},
    {"menuAddImageFile", "Menu", "AddImageFile"},
    {"menuAddAudioFile", "Menu", "AddAudioFile"},
    {"menuOpenFileLocation", "Menu", "OpenFileLocation"},
    {"menuOpenOutputFolder", "Menu", "OpenOutputFolder"},
    {"menuExit", "Menu", "Exit"},
    {"menuOpenDoc", nullptr, fixed::kOpenDocument},
    {"menuSaveDoc", nullptr, fixed::kSaveSettingsDocument},
    {"menuSaveDoc1", nullptr, fixed::kSaveCompleteDocument},
    {"MenuClearCache", nullptr, fixed::kClearCache},
    {"menuEdit", "ToolBar", "EditImage"},
    {"menuRemoveSelectedImage", "Menu", "RemoveSelectedImage"},
    {"menuRemoveSelectedAudio", "Menu", "RemoveSelectedAudio"},
    {"menuClearAll", "Menu", "ClearAll"},
    {"menuClearAllImages", "Menu", "ClearAllImages"},
    {"menuClearAllAudios", "Menu", "ClearAllAudios"},
    {"menuActions", "Menu", "Actions"},
    {"menuStartConverter", "Menu", "StartConverter"},
    {"menuStartPreview", "Menu", "StartPreview"},
    {"menuPause", "Menu", "Pause"},
    {"menuResume", "Menu", "Resume"},
    {"menuHelp", "Menu", "Help"},
    {"menuHelpContent", "Menu", "HelpContent"},
    {"menuHomepage", "Menu", "Homepage"},
    {"menuCheckforupdates", "Menu", "Checkforupdates"},
    {"menuAbout", "Menu", "About"},
    {"menuTemplate", nullptr, fixed::kTemplateMenu},
    {"popmenuLyricsMaker", "LRC", "Make"},
    {"menuAddLRCFile", "ToolBar", "LRCSet"},
    {"MenuEaseHelp", nullptr, fixed::kOpenTutorial},
};

// Tool buttons: caption and hint ("title@body").
struct ButtonText {
    const char* control;
    const char* captionSection;
    const char* captionKey;
    const char* hintSection;
    const char* hintKey;
};
constexpr ButtonText kButtonTexts[] = {
    {"btnAddImageFile", "ToolBar", "AddImageFile", "ToolBar", "AddImageFileHint"},
    {"btnAddAudioFile", "ToolBar", "AddAudioFile", "ToolBar", "AddAudioFileHint"},
    {"btnAddVideoFiles", "ToolBar", "AddVideoFile", "ToolBar", "AddVideoFileHint"},
    {"btnRemoveSelected", "ToolBar", "RemoveSelected", "ToolBar", "RemoveSelectedHint"},
    {"btnOptions", "ToolBar", "Options", "ToolBar", "OptionsHint"},
    {"btnStartPreview", "ToolBar", "StartPreview", "Menu", "SPHint"},
    {"btnStartConvert", "ToolBar", "StartConvert", "Menu", "SCHint1"},
};

// A hint "title@body" as a tool tip: the title in bold over the body.
QString hintToolTip(const QString& hint) {
    const int at = hint.indexOf(QLatin1Char('@'));
    if (at < 0)
        return hint.toHtmlEscaped();
    return QStringLiteral("<b>%1</b><br>%2")
        .arg(hint.left(at).toHtmlEscaped(), hint.mid(at + 1).toHtmlEscaped());
}

QString textOf(const char* section, const char* key) {
    if (!section)
        return QString::fromUtf8(key);
    return uiText(QString::fromLatin1(section), QString::fromLatin1(key));
}

} // namespace

void MainWindow::applyTexts() {
    for (const ControlText& row : kMenuTexts) {
        const QString name = QString::fromLatin1(row.control);
        if (QAction* action = m_actions.value(name))
            action->setText(textOf(row.section, row.key));
        else if (QMenu* menu = m_menus.value(name))
            menu->setTitle(textOf(row.section, row.key));
    }
    for (int i = 0; i < int(fixed::kTemplatePresets.size()); ++i) {
        if (QAction* action = m_actions.value(QStringLiteral("menuTemplate%1").arg(i)))
            action->setText(QString::fromUtf8(fixed::kTemplatePresets[i]));
    }
    for (const ButtonText& row : kButtonTexts) {
        QToolButton* button = m_buttons.value(QString::fromLatin1(row.control));
        if (!button)
            continue;
        button->setText(textOf(row.captionSection, row.captionKey));
        button->setToolTip(hintToolTip(textOf(row.hintSection, row.hintKey)));
    }
    if (QToolButton* share = m_buttons.value(QStringLiteral("btnShare"))) {
        share->setText(QString::fromUtf8(fixed::kShareCaption));
        share->setToolTip(
            hintToolTip(share->text() + QLatin1Char('@') + uiText(u"Share", u"Hint")));
    }
    if (QToolButton* templ = m_buttons.value(QStringLiteral("btnTemplate"))) {
        templ->setText(QString::fromUtf8(fixed::kTemplateButton));
        templ->setToolTip(hintToolTip(QString::fromUtf8(fixed::kTemplateHintTitle) +
                                      QLatin1Char('@') +
                                      QString(QString::fromUtf8(fixed::kTemplateHint))
                                          .replace(QLatin1Char('@'), QLatin1Char('\n'))));
    }
    QStringList columns;
    for (const char* key : {"Columns10", "Columns11", "Columns12", "Columns13"})
        columns << uiText(u"List", QString::fromLatin1(key));
    columns << QString::fromUtf8(fixed::kMusicOperationColumn);
    setMusicColumnCaptions(columns);
    m_storyboard->music().setDragHint(uiText(u"List", u"DrapHint"));
    m_status->setText(uiText(u"Status", u"Ready"));
    const std::pair<const char*, const char*> labels[] = {{"lblProfile", "Formats"},
                                                          {"lblOutputForder", "OutputFolder"}};
    for (const auto& [name, key] : labels) {
        if (auto* label = findChild<QLabel*>(QString::fromLatin1(name)))
            label->setText(QByteArray(key) == "Formats" ? uiText(u"Selectfrm", u"Formats")
                                                        : uiText(u"Main", u"OutputFolder"));
    }
    if (QToolButton* settings = m_buttons.value(QStringLiteral("btnSettings")))
        settings->setText(uiText(u"Main", u"Settings"));
    if (QToolButton* open = m_buttons.value(QStringLiteral("btnOpen")))
        open->setText(uiText(u"Main", u"OPen"));
    const std::pair<const char*, const char*> previewHints[] = {
        {"btnVertFlip", "Vertical"},     {"btnHoriFlip", "Horizontal"},
        {"btnTurnRigth90", "TurnRight"}, {"btnTurnRigth270", "TurnLeft"},
        {"btnTurnRigth180", "180"},      {"btnAddText", "AddTextHint"},
        {"btnAddEdge", "AddEdgeHint"}};
    for (const auto& [name, key] : previewHints) {
        if (auto* button = findChild<QToolButton*>(QString::fromLatin1(name)))
            button->setToolTip(hintToolTip(uiText(u"Editfrm", QString::fromLatin1(key))));
    }
    m_statusTemplate->setText(m_settings.ctCaption);
    m_imageHelp->setToolTip(QString::fromUtf8(fixed::kOpenTutorial));
    m_savingLabel->setText(QString::fromUtf8(fixed::kSaving));
}

} // namespace project
