// The editor's interface texts (ApplyEditorTexts): one table of {section, key, English
// default, controls}, the list items by index, the fixed texts, and the few moves that make
// room for longer texts. Runs once, while the window is made.

#include "slideshow/editor/edit_window.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <initializer_list>

namespace editor {

namespace {

// The label test comes first, then buttons, and whatever is left is taken as a page. A null
// control fails both casts and the last test, so the table may list a control that was not found.
void setControlText(QWidget* control, const QString& text) {
    if (auto* label = qobject_cast<QLabel*>(control))
        label->setText(text);
    else if (auto* button = qobject_cast<QAbstractButton*>(control))
        button->setText(text);
    else if (control)
        control->setWindowTitle(text); // a page: its tab's text
}

// Describes a run of list items whose texts differ only by a number in the key. The position in
// english is the list index, so the order here must match the order in which the list was filled.
struct ItemTexts {
    const char* section;
    const char* keyPrefix; // keys are prefix + (first + index)
    int first;
    std::initializer_list<const char*> english;
};

} // namespace

// Needs m_rules and the built controls: the table copies the pointers as they are now, and the
// lists must already hold their items, because setItemText() changes existing rows and adds none.
// The fixed texts near the end overwrite some of what the table sets, so they have to stay after
// it.
void EditWindow::applyTexts() {
    struct Row {
        const char* section;
        const char* key;
        const char* english;
        std::initializer_list<QWidget*> controls;
    };
    // The control lists are backed by arrays that live as long as rows does. A Row copied out of
    // this function would point at dead storage.
    const Row rows[] = {
        {"Editfrm", "TranEff", "Transition:", {m_transitionLabel}},
        {"Editfrm", "DisplayMode", "Display mode:", {m_displayLabel}},
        {"Editfrm",
         "Preview",
         "Preview",
         {m_previewTransition, m_captionPreviewEnter, m_captionPreviewExit}},
        {"Editfrm", "Text", "Text:", {m_captionLabel}},
        {"Editfrm", "Left", "Left:", {m_labelOf.value(m_left)}},
        {"Editfrm", "Top", "Top:", {m_labelOf.value(m_top)}},
        {"Previewfrm", "Imagedisplaytime", "Picture display time:", {m_pictureDelayLabel}},
        {"Previewfrm", "ImageTranTime", "Transition time:", {m_transitionDelayLabel}},
        {"Editfrm", "AddText", "Add", {m_addCaption}},
        {"Editfrm", "Delete", "Delete", {m_deleteCaption}},
        {"Editfrm", "Up", "Up", {m_captionUp}},
        {"Editfrm", "Down", "Down", {m_captionDown}},
        {"Editfrm", "Transparency", "Transparency:", {m_labelOf.value(m_alpha)}},
        {"Editfrm", "Pro", "Previous", {m_previous}},
        {"Editfrm", "Next", "Next", {m_next}},
        {"Editfrm", "tab1Caption", "Transition", {page(kPageTransition)}},
        {"Editfrm", "tab2Caption", "Rotate and flip", {page(kPageRotation)}},
        {"Editfrm", "tab3Caption", "Add Text", {page(kPageCaptions)}},
        {"Editfrm", "tab4Caption", "Add Image", {page(kPagePictures)}},
        {"Editfrm", "tab5Caption", "Border", {page(kPageBorder)}},
        {"LRC", "FName", "Font:", {m_labelOf.value(m_fontName)}},
        {"LRC", "FStyle", "Style:", {m_labelOf.value(m_fontStyle)}},
        {"LRC", "FSize", "Size:", {m_labelOf.value(m_fontSize)}},
        {"LRC", "BeginCold", "Start colour:", {m_labelOf.value(m_colourButtons[0])}},
        {"LRC", "EndColor", "End colour:", {m_labelOf.value(m_colourButtons[1])}},
        {"LRC", "GradientDirection", "Gradient:", {m_labelOf.value(m_gradient)}},
        {"LRC", "TextStroke", "Outline:", {m_labelOf.value(m_outline)}},
    };
    // The text is looked up once per row and shared by its controls; "Preview", for example, goes
    // to three of them.
    for (const Row& row : rows) {
        const QString text = tx(row.section, row.key, row.english);
        for (QWidget* control : row.controls)
            setControlText(control, text);
    }

    // List items by index.
    const struct {
        QComboBox* list;
        ItemTexts texts;
    } lists[] = {
        {m_fontStyle, {"LRC", "Style", 1, {"Default", "Bold", "Italic", "Bold italic"}}},
        {m_gradient,
         {"LRC",
          "GD",
          1,
          {"From top to bottom", "From left to right", "From left top to bottom right",
           "From left bottom to top right"}}},
    };
    // The rows are matched by index: the gradient's third text goes to row 2 under the key "GD3".
    for (const auto& l : lists) {
        int i = 0;
        for (const char* english : l.texts.english) {
            // With prefix "Style" and first 1, row 0 asks for "Style1" and row 3 for "Style4". The
            // array is a named variable because constData() must stay valid through the call
            // below.
            const QByteArray key =
                QByteArray(l.texts.keyPrefix) + QByteArray::number(l.texts.first + i);
            l.list->setItemText(i, tx(l.texts.section, key.constData(), english));
            ++i;
        }
    }
    // buildTransitionPage() added these rows empty. The key doubles as the default text, so row 7
    // is offered "Display7". Changing a row's text leaves the current index alone, so the list's
    // change handler does not run.
    for (int i = 0; i < kDisplayItems; ++i) {
        const QByteArray key = "Display" + QByteArray::number(i);
        m_displayList->setItemText(i, tx("Editfrm", key.constData(), key.constData()));
    }

    // Title, suffixes, hints and the texts that are no interface texts.
    setWindowTitle(m_rules.titleSection ? tx(m_rules.titleSection, m_rules.titleKey, m_rules.title)
                                        : QString::fromUtf8(m_rules.title));
    // The mnemonic is appended after the lookup, so Alt+A works whatever the translated word is.
    m_apply->setText(tx("Editfrm", "Apply", "Apply") + "(&A)");
    m_ok->setText("&OK");
    m_cancel->setText(QString::fromUtf8("キャンセル(&C)"));
    // The leading space separates number and unit, since a spin box puts its suffix directly
    // behind the digits.
    const QString seconds = QLatin1Char(' ') + tx("Previewfrm", "Second", "s");
    m_pictureDelay->setSuffix(seconds);
    m_transitionDelay->setSuffix(seconds);
    m_pictureDelay->setToolTip(tx("Selectfrm", "PicDelayHint", ""));
    m_transitionDelay->setToolTip(tx("Selectfrm", "TranDelayHint", ""));
    m_captionEdit->setText(tx("Main", "InputText", "Please enter the text in here"));
    page(kPageCrop)->setWindowTitle(QString::fromUtf8("トリミング"));
    // Replaces the tab text set by the table above. modeRules() fills this title and the next for
    // the watermark and for kind 3; elsewhere they are null and the table's text stays.
    if (m_rules.captionPageTitle)
        page(kPageCaptions)->setWindowTitle(QString::fromUtf8(m_rules.captionPageTitle));
    if (m_rules.picturePageTitle)
        page(kPagePictures)->setWindowTitle(QString::fromUtf8(m_rules.picturePageTitle));
    // In album frame mode the border page picks the frame of the whole video, so the table's
    // "Border" is replaced.
    if (m_rules.setMode == 2)
        page(kPageBorder)->setWindowTitle(tx("Selectfrm", "FrameCaption", "Album frame"));
}

} // namespace editor
