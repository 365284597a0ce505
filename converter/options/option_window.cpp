/*
 * Builds the options dialog for one output task, fills its controls from that task and writes them
 * back. The tables find controls by object name: optionFields() ties a name to a task field,
 * kWindowTexts to an interface text. The constructor builds, binds and captions the controls once;
 * before a show, prepare() must have stored the request and task that showEvent() reads. m_filling
 * marks the time when code, not the user, sets the controls. Finish and Apply to All copy the
 * values to the task, while at-once fields reach it as they change.
 */
#include "converter/options/option_window.h"

#include "converter/options/option_controls.h"
#include "converter/options/option_defaults.h"
#include "converter/queue/time_text.h"
#include "platform/ini/ini_file.h"
#include "platform/preview/player_view.h"
#include "texts/texts.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

namespace options {

using texts::tx;

namespace {

QString os(const char* key) {
    return tx("OutputSettings", key);
}

QSpinBox* spin(const char* name, int min, int max, QWidget* parent) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(min, max);
    return s;
}

QCheckBox* check(const char* name, const QString& text, QWidget* parent) {
    auto* c = new QCheckBox(text, parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QLineEdit* edit(const char* name, QWidget* parent) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

TimeEdit* timeEdit(const char* name, QWidget* parent) {
    auto* e = new TimeEdit(parent);
    e->setObjectName(QLatin1String(name));
    return e;
}

QSlider* pictureSlider(const char* name, QWidget* parent) {
    auto* s = new QSlider(Qt::Horizontal, parent);
    s->setObjectName(QLatin1String(name));
    s->setRange(-100, 100);
    return s;
}

// Names a widget inside the expression that creates it and keeps its concrete type, so the result
// can go straight into a member or a layout. The name is what control() searches for, so it has to
// match the name used in the tables exactly, odd spellings included.
template <typename W> W* named(W* w, const char* name) {
    w->setObjectName(QLatin1String(name));
    return w;
}

QLabel* caption(const char* name, QWidget* parent) {
    return captionLabel(name, parent);
}

enum class TextRole { Caption, Hint, Item, Tab, Title };
// One row puts the text of section and key on one control. A control may have several rows, as
// btnSaveDefault has for its caption and its hint, and one text may serve several controls. The
// item number counts only for the Item and Tab roles and is -1 elsewhere.
struct WindowText {
    const char* section;
    const char* key;
    const char* control;
    TextRole role;
    int item; // the list item, or the page, of Item and Tab rows
};

// Decides whether the font size, colour, margin and encoding controls are usable. The suffix is
// compared in lower case, so "Film.SRT" counts; "film.ass", "film.sub" and an empty name do not.
bool styledSubtitle(const QString& file) {
    const QString ext = QFileInfo(file).suffix().toLower();
    return ext == QLatin1String("srt") || ext == QLatin1String("ssa");
}

// The window's interface texts, one row per caption, hint, tab or list item, by the object
// name of the control that shows it (an empty name: the window's title). updateLanguage()
// applies them all; a test checks that every row finds its control.
const auto kWindowTexts = std::to_array<WindowText>({
    {"OutputSettings", "Title", "", TextRole::Caption, -1},
    {"OutputSettings", "Inputfile", "lblInputFile", TextRole::Caption, -1},
    {"OutputSettings", "Trim", "tabTrim", TextRole::Tab, 0},
    {"OutputSettings", "Text", "tabAddText", TextRole::Tab, 1},
    {"OutputSettings", "Image", "tabImage", TextRole::Tab, 2},
    {"OutputSettings", "Filter", "tabFilter", TextRole::Tab, 3},
    {"OutputSettings", "Audio", "TabAudio", TextRole::Tab, 4},
    {"OutputSettings", "CropPad", "tabCropPad", TextRole::Tab, 5},
    {"OutputSettings", "Subtitle", "tabSutitle", TextRole::Tab, 6},
    {"OutputSettings", "Norm", "tabNorm", TextRole::Tab, 7},
    {"OutputSettings", "Other", "tabOthers", TextRole::Tab, 8},
    {"OutputSettings", "SaveAsDefault", "btnSaveDefault", TextRole::Caption, -1},
    {"OutputSettings", "DefaultHint", "btnSaveDefault", TextRole::Hint, -1},
    {"Settings", "Applytoall", "btnApplyAll", TextRole::Caption, -1},
    {"OutputSettings", "Finish", "btnFinish", TextRole::Caption, -1},
    {"OutputSettings", "Cancel", "btnCancel", TextRole::Caption, -1},
    {"OutputSettings", "EnableText", "chkAddTxt", TextRole::Caption, -1},
    {"OutputSettings", "SetFont", "btnAddTextFont", TextRole::Title, -1},
    {"OutputSettings", "Text", "lblAddText", TextRole::Caption, -1},
    {"OutputSettings", "Left", "lblAddTextLeft", TextRole::Caption, -1},
    {"OutputSettings", "Top", "lblAddTextTop", TextRole::Caption, -1},
    {"OutputSettings", "DisplayTime", "lblAddTextTime", TextRole::Caption, -1},
    {"OutputSettings", "EnableImage", "chkAddImage", TextRole::Caption, -1},
    {"OutputSettings", "ImageFile", "lblImageFile", TextRole::Caption, -1},
    {"OutputSettings", "AlphaBlendValue", "lblAlphaBlend", TextRole::Caption, -1},
    {"OutputSettings", "Left", "lblAddImageLeft", TextRole::Caption, -1},
    {"OutputSettings", "Top", "lblAddImageTop", TextRole::Caption, -1},
    {"OutputSettings", "TransparentColor", "lblTransparentColor", TextRole::Caption, -1},
    {"OutputSettings", "DisplayTime", "lblAddImageTime", TextRole::Caption, -1},
    {"OutputSettings", "Brightness", "lblBrightness", TextRole::Caption, -1},
    {"OutputSettings", "Contrast", "lblContrast", TextRole::Caption, -1},
    {"OutputSettings", "Saturation", "lblSaturation", TextRole::Caption, -1},
    {"OutputSettings", "Reset", "btnReSet", TextRole::Caption, -1},
    {"OutputSettings", "HorizontallyFlip", "chkHoriFlip", TextRole::Caption, -1},
    {"OutputSettings", "VerticallyFlip", "chkVertFlip", TextRole::Caption, -1},
    {"OutputSettings", "Negate", "chkNegate", TextRole::Caption, -1},
    {"OutputSettings", "Scale", "chkScale", TextRole::Caption, -1},
    {"OutputSettings", "Rotate", "chkRotate", TextRole::Caption, -1},
    {"OutputSettings", "PTS", "chkSetPTS", TextRole::Caption, -1},
    {"OutputSettings", "EnabledAdjustAudioVolume", "chkAudioVolume", TextRole::Caption, -1},
    {"OutputSettings", "CropAddBar", "chkCropAddBar", TextRole::Caption, -1},
    {"OutputSettings", "EnablePad", "chkPad", TextRole::Caption, -1},
    {"OutputSettings", "UseExtCodec", "chbUseExternaDecoder", TextRole::Caption, -1},
    {"OutputSettings", "CopyTimestamp", "chkCopyTimestamp", TextRole::Caption, -1},
    {"OutputSettings", "CBR", "chkCBR", TextRole::Caption, -1},
    {"OutputSettings", "ConvertToRGB32", "chkConvertToRGB32", TextRole::Caption, -1},
    {"OutputSettings", "Rotate1", "cmbRotate", TextRole::Item, 1},
    {"OutputSettings", "Rotate2", "cmbRotate", TextRole::Item, 2},
    {"OutputSettings", "AudioFilter", "rgAudioFilter", TextRole::Caption, -1},
    {"OutputSettings", "Default", "rgAudioFilter", TextRole::Item, 0},
    {"OutputSettings", "Lchannel", "rgAudioFilter", TextRole::Item, 1},
    {"OutputSettings", "Rchannel", "rgAudioFilter", TextRole::Item, 2},
    {"OutputSettings", "EnableCrop", "chkCrop", TextRole::Caption, -1},
    {"OutputSettings", "Top", "lblCropTop", TextRole::Caption, -1},
    {"OutputSettings", "Bottom", "lblCropBottom", TextRole::Caption, -1},
    {"OutputSettings", "Left", "lblCropLeft", TextRole::Caption, -1},
    {"OutputSettings", "Right", "lblCropRight", TextRole::Caption, -1},
    {"OutputSettings", "Pad", "grpPad", TextRole::Caption, -1},
    {"OutputSettings", "EnableSubtitle", "chkEnableSubtitle", TextRole::Caption, -1},
    {"OutputSettings", "SubtitleFile", "lblSubtitleFile", TextRole::Caption, -1},
    {"OutputSettings", "SubtitleFontSize", "lblSubtitleFontSize", TextRole::Caption, -1},
    {"OutputSettings", "PrimaryColor", "lblPrimaryColour", TextRole::Caption, -1},
    {"OutputSettings", "OutlineColor", "lblOutlineColour", TextRole::Caption, -1},
    {"OutputSettings", "MarginV", "lblMarginV", TextRole::Caption, -1},
    {"OutputSettings", "Encoding", "lblEncoding", TextRole::Caption, -1},
    {"OutputSettings", "SaveAsDefault", "btnSubtitleSave", TextRole::Caption, -1},
    {"OutputSettings", "VideoNorm", "grpNorm", TextRole::Caption, -1},
    {"OutputSettings", "Original", "grpNorm", TextRole::Item, 0},
    {"OutputSettings", "VideoAspectRatio", "grpAspectRatio", TextRole::Caption, -1},
    {"OutputSettings", "Original", "grpAspectRatio", TextRole::Item, 0},
    {"OutputSettings", "AspChanged1", "cboAutoPadBlackBarOrCropLeftRight", TextRole::Item, 0},
    {"OutputSettings", "AspChanged2", "cboAutoPadBlackBarOrCropLeftRight", TextRole::Item, 1},
    {"OutputSettings", "AspChanged3", "cboAutoPadBlackBarOrCropLeftRight", TextRole::Item, 2},
    {"OutputSettings", "AspChanged", "lblAutoPad", TextRole::Caption, -1},
    {"OutputSettings", "StartTime", "lblStartTime", TextRole::Caption, -1},
    {"OutputSettings", "EndTime", "lblEndTime", TextRole::Caption, -1},
    {"OutputSettings", "EnableTrim", "chkCutClip", TextRole::Caption, -1},
    {"OutputSettings", "AddClip", "btnAddClip", TextRole::Caption, -1},
    {"OutputSettings", "ModifyClip", "btnModifyClip", TextRole::Caption, -1},
    {"OutputSettings", "DeleteClip", "btnDeleteClip", TextRole::Caption, -1},
    {"OutputSettings", "MergeAllClips", "chbMergeOneFile", TextRole::Caption, -1},
    {"Hint", "PlayHint", "btnPlay", TextRole::Hint, -1},
    {"Hint", "StopPreHint", "btnStop", TextRole::Hint, -1},
});

} // namespace

OptionWindow::OptionWindow(OptionWindowContext context, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_ctx(std::move(context)), m_clips(tx("OutputSettings", "Clip")) {
    // An empty callback is replaced by one that does nothing, so later code can call showError
    // without a test. The other callbacks and pointers of the context stay as given and are tested
    // where they are used.
    if (!m_ctx.showError)
        m_ctx.showError = [](const QString&) {};
    m_player = std::make_unique<media::Player>(m_ctx.resolver);
    // The order matters: bindTable() and updateLanguage() look controls up by name, so the pages
    // must exist by then. The player exists even earlier, because handlers set up while building
    // and binding call it.
    buildWindow();
    bindTable();
    updateLanguage();
    connect(m_player.get(), &media::Player::fileOpened, this, &OptionWindow::fileOpened);
    connect(m_player.get(), &media::Player::positionChanged, this, &OptionWindow::positionChanged);
    connect(m_player.get(), &media::Player::stateChanged, this, &OptionWindow::stateChanged);
    m_timerPlay = new QTimer(this);
    m_timerPlay->setSingleShot(true);
    m_timerPlay->setInterval(500);
    // Half a second after its start this presses play once and, when trimming is ticked and a
    // start position is stored, seeks there. The seek comes after playClicked(), so it acts on the
    // playback that call has started.
    connect(m_timerPlay, &QTimer::timeout, this, [this] {
        playClicked();
        const bool trimmed =
            control("chkCutClip") && controlValue(control("chkCutClip"), FieldKind::Check) == "1";
        if (trimmed && m_startPositionUs > 0)
            m_player->seek(m_startPositionUs);
    });
    m_timerSubtitle = new QTimer(this);
    m_timerSubtitle->setSingleShot(true);
    m_timerSubtitle->setInterval(500);
    // showEvent() starts this timer when the request carries the subtitle tag. The page is
    // switched first and the tag cleared after it; while the tag is set, ticking the subtitle
    // group does not reopen the preview.
    connect(m_timerSubtitle, &QTimer::timeout, this, [this] {
        showPage(OptionPage::Subtitle);
        m_request.subtitleTag = false;
    });
}

OptionWindow::~OptionWindow() {
    // The view stops the player it shows first; then the player goes.
    m_player->stop();
}

void OptionWindow::buildWindow() {
    setFixedSize(kClientWidth, kClientHeight);
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(3);
    auto* inputRow = new QHBoxLayout;
    inputRow->addWidget(caption("lblInputFile", this));
    m_edtInput = named(new QLineEdit(this), "edtInputFile");
    m_edtInput->setReadOnly(true);
    inputRow->addWidget(m_edtInput);
    v->addLayout(inputRow);
    v->addWidget(buildPreviewPanel());
    m_pages = new QTabWidget(this);
    // The order of the builders is the tab order, and currentPage() and showPage() cast between
    // tab index and OptionPage. The names below and the page numbers of the Tab rows in
    // kWindowTexts follow the same order, so a page that is added or moved has to change in all of
    // these places.
    m_pageWidgets = {buildTrimPage(),     buildTextPage(),  buildImagePage(),
                     buildFilterPage(),   buildAudioPage(), buildCropPage(),
                     buildSubtitlePage(), buildNormPage(),  buildOthersPage()};
    const char* pageNames[] = {"tabTrim",    "tabAddText", "tabImage", "tabFilter", "TabAudio",
                               "tabCropPad", "tabSutitle", "tabNorm",  "tabOthers"};
    for (int i = 0; i < kOptionPageCount; ++i)
        m_pageWidgets[size_t(i)]->setObjectName(QLatin1String(pageNames[i]));
    // Each page scrolls when its controls need more height than the window leaves it.
    for (int i = 0; i < kOptionPageCount; ++i) {
        auto* scroll = new QScrollArea(m_pages);
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(m_pageWidgets[size_t(i)]);
        m_pages->addTab(scroll, QString());
    }
    // Connected only after the tabs are added: the first addTab() makes a tab current and emits
    // the signal, and updateControlStates() uses the Save as Default and Apply to All buttons,
    // which are created further down.
    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        updateControlStates();
        updateOverlayRectVisibility();
    });
    v->addWidget(m_pages, 1);
    auto* buttons = new QHBoxLayout;
    m_btnSaveDefault = named(new QPushButton(this), "btnSaveDefault");
    m_btnApplyAll = named(new QPushButton(this), "btnApplyAll");
    m_btnFinish = named(new QPushButton(this), "btnFinish");
    m_btnCancel = named(new QPushButton(this), "btnCancel");
    buttons->addWidget(m_btnSaveDefault);
    buttons->addWidget(m_btnApplyAll);
    buttons->addStretch(1);
    buttons->addWidget(m_btnFinish);
    buttons->addWidget(m_btnCancel);
    v->addLayout(buttons);
    // As the dialog's default button, Finish is pressed by Enter wherever the focused control lets
    // the key through; eventFilter() keeps it from happening in two of the subtitle spins.
    m_btnFinish->setDefault(true);
    connect(m_btnSaveDefault, &QPushButton::clicked, this, &OptionWindow::saveAsDefault);
    connect(m_btnApplyAll, &QPushButton::clicked, this, &OptionWindow::applyToAll);
    // The values are saved before accept() closes the dialog, so a caller that sees it accepted
    // finds the task complete. Cancel skips saveOptions(), but fields marked at-once have been
    // stored in the task already and stay there.
    connect(m_btnFinish, &QPushButton::clicked, this, [this] {
        m_rectsPlaced = false;
        saveOptions();
        accept();
    });
    connect(m_btnCancel, &QPushButton::clicked, this, [this] {
        m_rectsPlaced = false;
        reject();
    });
}

QWidget* OptionWindow::buildTextPage() {
    auto* page = new QWidget;
    // The checkable group box is itself the on/off switch: while it is unticked, Qt disables the
    // controls inside it. The image, crop and subtitle pages use the same pattern, so their "chk"
    // names belong to group boxes and not to check boxes.
    auto* box = named(new QGroupBox(page), "chkAddTxt");
    box->setCheckable(true);
    auto* f = new QFormLayout(box);
    auto* row = new QHBoxLayout;
    row->addWidget(edit("edtAddText", box), 1);
    auto* font = named(new FontButton(box), "btnAddTextFont");
    row->addWidget(font);
    f->addRow(caption("lblAddText", box), row);
    auto* pos = new QHBoxLayout;
    pos->addWidget(spin("sEdAddTextLeft", -10000, 10000, box));
    pos->addWidget(caption("lblAddTextTop", box));
    pos->addWidget(spin("sEdAddTextTop", -10000, 10000, box));
    f->addRow(caption("lblAddTextLeft", box), pos);
    auto* times = new QHBoxLayout;
    times->addWidget(timeEdit("edtAddTextStartTime", box));
    times->addWidget(timeEdit("edtAddTextEndTime", box));
    f->addRow(caption("lblAddTextTime", box), times);
    (new QVBoxLayout(page))->addWidget(box);
    return page;
}

QWidget* OptionWindow::buildImagePage() {
    auto* page = new QWidget;
    auto* box = named(new QGroupBox(page), "chkAddImage");
    box->setCheckable(true);
    auto* f = new QFormLayout(box);
    auto* row = new QHBoxLayout;
    auto* file = edit("edtImageFile", box);
    // Read-only, so a name the user picks comes through choosePicture(), which stores it only
    // after the picture has been decoded.
    file->setReadOnly(true);
    row->addWidget(file, 1);
    m_btnImageBrowse = named(new QPushButton(QStringLiteral("..."), box), "btnAddImageBrower");
    row->addWidget(m_btnImageBrowse);
    f->addRow(caption("lblImageFile", box), row);
    f->addRow(caption("lblAlphaBlend", box), spin("edtAlphaBlendValue", 0, 255, box));
    auto* pos = new QHBoxLayout;
    pos->addWidget(spin("sEdAddImageLeft", 0, 10000, box));
    pos->addWidget(caption("lblAddImageTop", box));
    pos->addWidget(spin("sEdAddImageTop", 0, 10000, box));
    f->addRow(caption("lblAddImageLeft", box), pos);
    f->addRow(caption("lblTransparentColor", box),
              named(new ColourButton(0xFFFFFF, box), "btnTransparentColor"));
    auto* times = new QHBoxLayout;
    times->addWidget(timeEdit("edtAddImgStartTime", box));
    times->addWidget(timeEdit("edtAddImgEndTime", box));
    f->addRow(caption("lblAddImageTime", box), times);
    (new QVBoxLayout(page))->addWidget(box);
    connect(m_btnImageBrowse, &QPushButton::clicked, this, [this] {
        if (!m_ctx.chooseFile)
            return;
        const QString name = m_ctx.chooseFile(
            tx("Main", "OpenDialogTitle"),
            QStringLiteral("All Images (*.bmp *.jpeg *.jpg *.jpe *.gif *.png *.tif *.tiff "
                           "*.xpm);;All Files (*)"));
        if (!name.isEmpty())
            choosePicture(name);
    });
    return page;
}

QWidget* OptionWindow::buildFilterPage() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    g->addWidget(caption("lblBrightness", page), 0, 0);
    g->addWidget(pictureSlider("trbBrightness", page), 0, 1);
    g->addWidget(caption("lblContrast", page), 1, 0);
    g->addWidget(pictureSlider("trbContrast", page), 1, 1);
    g->addWidget(caption("lblSaturation", page), 2, 0);
    g->addWidget(pictureSlider("trbSaturation", page), 2, 1);
    m_btnReset = named(new QPushButton(page), "btnReSet");
    g->addWidget(m_btnReset, 3, 1, Qt::AlignLeft);
    g->addWidget(check("chkHoriFlip", QString(), page), 0, 2);
    g->addWidget(check("chkVertFlip", QString(), page), 1, 2);
    g->addWidget(check("chkNegate", QString(), page), 2, 2);
    auto* rotate = named(new QComboBox(page), "cmbRotate");
    // Only the first item has a fixed text; updateLanguage() fills items 1 and 2. The count has to
    // stay at three for those rows to land. The empty items of the choice groups and of the fit
    // box are filled in the same way.
    rotate->addItems({QStringLiteral("0°"), QString(), QString()});
    g->addWidget(rotate, 3, 2);
    // Switches the conversion honours but the page never shows.
    auto* hidden = new QWidget(page);
    auto* h = new QHBoxLayout(hidden);
    h->addWidget(check("chkScale", QString(), hidden));
    h->addWidget(edit("edtScale", hidden));
    h->addWidget(check("chkRotate", QString(), hidden));
    h->addWidget(edit("edtRotate", hidden));
    h->addWidget(check("chkSetPTS", QString(), hidden));
    h->addWidget(edit("edtSetPTS", hidden));
    hidden->hide();
    connect(m_btnReset, &QPushButton::clicked, this, &OptionWindow::resetPicture);
    return page;
}

QWidget* OptionWindow::buildAudioPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* channel = named(new ChoiceGroup(QString(), {QString(), QString(), QString()}, 3, page),
                          "rgAudioFilter");
    v->addWidget(channel);
    auto* row = new QHBoxLayout;
    auto* volumeCheck = check("chkAudioVolume", QString(), page);
    row->addWidget(volumeCheck);
    auto* volume = edit("edtAudioVolume", page);
    volume->setToolTip(QStringLiteral("256"));
    volume->setText(QStringLiteral("100%"));
    row->addWidget(volume);
    m_tbVolume = named(new QSlider(Qt::Horizontal, page), "tbAudioVolume");
    // The slider counts in 256ths of the original volume: 256 is 100%, and the maximum of 2560 is
    // 1000%.
    m_tbVolume->setRange(0, 2560);
    m_tbVolume->setValue(256);
    row->addWidget(m_tbVolume, 1);
    v->addLayout(row);
    v->addStretch(1);
    connect(volumeCheck, &QCheckBox::toggled, this, [volume, this](bool on) {
        volume->setEnabled(on);
        m_tbVolume->setEnabled(on);
    });
    // The track bar and the edit follow each other; the value in 256ths is the edit's hint.
    connect(m_tbVolume, &QSlider::valueChanged, this, [volume, this](int value) {
        // While the edit has the focus its text is the user's and is not rewritten, or a
        // half-typed number would be replaced under the cursor. The typing handler below takes
        // care of the tool tips in that case.
        if (volume->hasFocus())
            return;
        volume->setText(volumePercentText(value));
        volume->setToolTip(QString::number(value));
        m_tbVolume->setToolTip(volumePercentText(value));
    });
    connect(volume, &QLineEdit::textEdited, this, [volume, this](const QString& text) {
        const int value = volumeFromText(text);
        // Moving the slider from here would emit valueChanged and call the handler above, so its
        // signals are blocked for this scope. The two tool tips that handler would have set are
        // therefore set here.
        const QSignalBlocker block(m_tbVolume);
        m_tbVolume->setValue(value);
        volume->setToolTip(QString::number(value));
        m_tbVolume->setToolTip(volumePercentText(value));
    });
    connect(channel, &ChoiceGroup::currentIndexChanged, this, [this] { publishPreview(); });
    return page;
}

QWidget* OptionWindow::buildCropPage() {
    auto* page = new QWidget;
    auto* v = new QVBoxLayout(page);
    auto* box = named(new QGroupBox(page), "chkCrop");
    box->setCheckable(true);
    auto* g = new QGridLayout(box);
    const std::pair<const char*, const char*> sides[] = {{"edtCropTop", "lblCropTop"},
                                                         {"edtCropBottom", "lblCropBottom"},
                                                         {"edtCropLeft", "lblCropLeft"},
                                                         {"edtCropRight", "lblCropRight"}};
    int i = 0;
    for (const auto& [name, label] : sides) {
        // Two sides share a grid row, each with a label and a spin. Left has i = 2: row 1, label
        // in column 0 and spin in column 1. Right has i = 3: row 1, columns 2 and 3.
        g->addWidget(caption(label, box), i / 2, (i % 2) * 2);
        QSpinBox* s = spin(name, 0, 2000, box);
        g->addWidget(s, i / 2, (i % 2) * 2 + 1);
        connect(s, &QSpinBox::valueChanged, this, [this] {
            // While the mouse drives the crop, the spins follow the rectangle; placing the
            // rectangle from them again would work against the drag. eventFilter() clears the flag
            // when the pointer or the focus enters one of these spins.
            if (!m_mouseCropping)
                placeCropRect();
        });
        s->installEventFilter(this);
        ++i;
    }
    g->addWidget(check("chkCropAddBar", QString(), box), 2, 0, 1, 4);
    v->addWidget(box);
    // The pad group is kept for the defaults and Apply to All but not shown.
    auto* pad = named(new QGroupBox(page), "grpPad");
    auto* p = new QHBoxLayout(pad);
    p->addWidget(check("chkPad", QString(), pad));
    for (const char* name : {"edtPadTop", "edtPadBottom", "edtPadLeft", "edtPadRight"})
        p->addWidget(edit(name, pad));
    pad->hide();
    v->addStretch(1);
    connect(box, &QGroupBox::toggled, this, [this](bool on) {
        if (m_filling)
            return;
        // Crop takes precedence over the fit choice in the last page's box. Turning crop on
        // therefore reopens the preview only when a fit other than the first item is chosen; in
        // any other case moving the rectangle and updating the hooks is enough.
        if (on && controlValue(control("cboAutoPadBlackBarOrCropLeftRight"), FieldKind::Index) !=
                      QLatin1String("0"))
            rePlay();
        placeCropRect();
        updateHooks();
    });
    return page;
}

QWidget* OptionWindow::buildSubtitlePage() {
    auto* page = new QWidget;
    auto* box = named(new QGroupBox(page), "chkEnableSubtitle");
    box->setCheckable(true);
    auto* f = new QFormLayout(box);
    auto* row = new QHBoxLayout;
    auto* file = edit("edtSubtitleFile", box);
    file->setReadOnly(true);
    row->addWidget(file, 1);
    m_btnSubtitleBrowse = named(new QPushButton(QStringLiteral("..."), box), "btnOpenSubtitleFile");
    row->addWidget(m_btnSubtitleBrowse);
    f->addRow(caption("lblSubtitleFile", box), row);
    f->addRow(caption("lblSubtitleFontSize", box), spin("EdtSubtitleFontSize", 8, 500, box));
    auto* primary = named(new ColourButton(0x0000FF, box), "btnPrimaryColour");
    auto* outline = named(new ColourButton(0xFFFFFF, box), "btnOutlineColour");
    f->addRow(caption("lblPrimaryColour", box), primary);
    f->addRow(caption("lblOutlineColour", box), outline);
    f->addRow(caption("lblMarginV", box), spin("edtMarginV", 1, 3000, box));
    auto* encoding = named(new QComboBox(box), "cbxEncoding");
    for (const CharacterSet& c : characterSets())
        encoding->addItem(QLatin1String(c.name));
    f->addRow(caption("lblEncoding", box), encoding);
    // The page's own save stays usable with the group off.
    m_btnSubtitleSave = named(new QPushButton(page), "btnSubtitleSave");
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->addWidget(box);
    pageLayout->addWidget(m_btnSubtitleSave, 0, Qt::AlignRight);
    connect(m_btnSubtitleSave, &QPushButton::clicked, this, &OptionWindow::saveSubtitleDefaults);
    connect(m_btnSubtitleBrowse, &QPushButton::clicked, this, [this] {
        if (!m_ctx.chooseFile)
            return;
        const QString name = m_ctx.chooseFile(
            os("OpenSubtitleFile"),
            QStringLiteral("All supported Subtitle File (*.srt *.ssa *.ass *.sub);;All Files (*)"));
        if (!name.isEmpty())
            chooseSubtitle(name);
    });
    connect(box, &QGroupBox::toggled, this, [this, box](bool on) {
        if (m_filling)
            return;
        // A node of kind 3 refuses the subtitle. setChecked(false) runs this handler again with on
        // = false, so the steps below are done for the unticked state before the message appears;
        // the outer call then returns without repeating them.
        if (on && m_request.nodeKind == 3) {
            box->setChecked(false);
            m_ctx.showError(os("AddSubInfo"));
            return;
        }
        updateControlStates();
        const QString file = controlValue(control("edtSubtitleFile"), FieldKind::Text);
        // The preview is reopened when the user is on this page and a file is named. Without a
        // file the switch changes nothing to show, and while the subtitle tag is set the window is
        // still on its way to this page.
        if (currentPage() == OptionPage::Subtitle && !m_request.subtitleTag && !file.isEmpty())
            rePlay();
    });
    // Encoding changes reach the preview at once; the others when their spin is left.
    connect(encoding, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_filling)
            rePlay();
    });
    for (ColourButton* b : {primary, outline})
        connect(b, &ColourButton::colourChanged, this, [this] {
            if (!m_filling)
                rePlay();
        });
    return page;
}

QWidget* OptionWindow::buildNormPage() {
    auto* page = new QWidget;
    auto* h = new QHBoxLayout(page);
    h->addWidget(
        named(new ChoiceGroup(QString(), {QString(), QStringLiteral("PAL"), QStringLiteral("NTSC")},
                              1, page),
              "grpNorm"));
    auto* aspect = named(new ChoiceGroup(QString(),
                                         {QString(), QStringLiteral("4:3"), QStringLiteral("16:9"),
                                          QStringLiteral("37:20"), QStringLiteral("47:20")},
                                         1, page),
                         "grpAspectRatio");
    h->addWidget(aspect);
    connect(aspect, &ChoiceGroup::currentIndexChanged, this, [this](int item) {
        // The entries match the items of the group: 37:20 is 1.85 and 47:20 is 2.35. Item 0, and
        // an index outside the list such as -1 for no choice, give 0.0. There is no m_filling
        // test, so filling the window from a task also brings its ratio to the player.
        static constexpr float kRatios[] = {0.0f, 4.0f / 3.0f, 16.0f / 9.0f, 1.85f, 2.35f};
        m_player->setAspectRatio(item >= 0 && item < 5 ? double(kRatios[item]) : 0.0);
        m_rectsPlaced = false;
    });
    return page;
}

QWidget* OptionWindow::buildOthersPage() {
    auto* page = new QWidget;
    auto* f = new QFormLayout(page);
    auto* fit = named(new QComboBox(page), "cboAutoPadBlackBarOrCropLeftRight");
    fit->addItems({QString(), QString(), QString()});
    auto* fitLabel = named(new QLabel(page), "lblAutoPad");
    f->addRow(fitLabel, fit);
    auto* external = check("chbUseExternaDecoder", QString(), page);
    f->addRow(external);
    f->addRow(check("chkCopyTimestamp", QString(), page));
    f->addRow(check("chkCBR", QString(), page));
    f->addRow(check("chkConvertToRGB32", QString(), page));
    // Only the user's own changes reopen the preview.
    connect(external, &QCheckBox::clicked, this, [this] { rePlay(); });
    // Qt emits activated, and clicked above, for user actions and not for setCurrentIndex() or
    // setChecked(), so these handlers need no m_filling test. With crop ticked a new fit reopens
    // nothing, as crop takes precedence.
    connect(fit, &QComboBox::activated, this, [this] {
        if (controlValue(control("chkCrop"), FieldKind::Check) != QLatin1String("1"))
            rePlay();
    });
    return page;
}

// Connects each control of the field table with its task field, then adds the handlers that keep
// the preview in step. The first loop's handlers hold a reference to their row, so the table that
// optionFields() returns has to outlive the window.
void OptionWindow::bindTable() {
    for (const OptionField& row : optionFields()) {
        QWidget* c = control(row.control);
        // A row whose name finds no control stops a debug build here; in a release build the row
        // is left without a handler.
        Q_ASSERT_X(c, "OptionWindow", row.control);
        if (!c)
            continue;
        onControlChanged(c, row.kind, [this, &row, c] {
            // Both the pointer and the flag are tested when the change happens, not when
            // connecting: there is no task before prepare(), and during a fill the value has just
            // come from the task and must not be written back.
            if (row.atOnce && m_task && !m_filling)
                row.set(*m_task, controlValue(c, row.kind));
        });
    }
    // What the hooks read follows the controls.
    for (const char* name :
         {"chkHoriFlip", "chkNegate", "chkAddTxt", "chkAddImage", "edtAddText", "btnAddTextFont",
          "sEdAddTextLeft", "sEdAddTextTop", "edtAddTextStartTime", "edtAddTextEndTime",
          "edtAlphaBlendValue", "sEdAddImageLeft", "sEdAddImageTop", "btnTransparentColor",
          "edtAddImgStartTime", "edtAddImgEndTime"})
        onControlChanged(control(name), FieldKind::Text, [this] {
            if (!m_filling)
                updateHooks();
        });
    for (const char* name :
         {"sEdAddTextLeft", "sEdAddTextTop", "sEdAddImageLeft", "sEdAddImageTop"})
        onControlChanged(control(name), FieldKind::Number, [this] {
            // A drag of the text or picture rectangle sets these spins itself. Placing the
            // rectangles from the spins during the drag would move the rectangle under the mouse,
            // so only changes from elsewhere do it.
            if (!m_dragging)
                placeRectangles();
        });
    for (const char* name : {"trbBrightness", "trbContrast", "trbSaturation"}) {
        auto* s = qobject_cast<QSlider*>(control(name));
        connect(s, &QSlider::valueChanged, this, [this, s](int value) {
            s->setToolTip(QString::number(value));
            // The adjustment goes to the player at once and without reopening the preview. As
            // m_filling is not tested, loading a task moves the player's picture values too. The
            // redraw makes the change show on a picture that is standing still.
            media::PictureAdjustments& a = m_player->adjustments();
            if (s->objectName() == QLatin1String("trbBrightness"))
                a.setBrightness(value);
            else if (s->objectName() == QLatin1String("trbContrast"))
                a.setContrast(value);
            else
                a.setSaturation(value);
            redrawPausedPicture();
        });
    }
    connect(qobject_cast<QCheckBox*>(control("chkVertFlip")), &QCheckBox::toggled, this,
            [this](bool on) { m_player->setVerticalFlip(on); });
    connect(qobject_cast<QComboBox*>(control("cmbRotate")), &QComboBox::activated, this,
            [this] { rePlay(); });
    // These two spins have no change handler that reopens the preview: eventFilter() does it when
    // the focus leaves them, so typing "48" does not reopen it once for 4 and again for 48.
    for (const char* name : {"EdtSubtitleFontSize", "edtMarginV"})
        control(name)->installEventFilter(this);
}

void OptionWindow::updateLanguage() {
    for (const WindowText& row : kWindowTexts) {
        const QString text = tx(row.section, row.key);
        // An empty name stands for the window itself. A row without a control is skipped and not
        // an error; textRowsWithoutControl() reports such rows. Texts are set by name and index
        // only, so the method can run again after a change of language.
        QWidget* c = *row.control ? control(row.control) : this;
        if (!c)
            continue;
        switch (row.role) {
        // The widget's type decides which setter takes the text. The casts are tried in turn, and
        // a control that is none of these types keeps what it shows.
        case TextRole::Caption:
            if (c == this)
                setWindowTitle(text);
            else if (auto* b = qobject_cast<QAbstractButton*>(c))
                b->setText(text);
            else if (auto* g = qobject_cast<QGroupBox*>(c))
                g->setTitle(text);
            else if (auto* l = qobject_cast<QLabel*>(c))
                l->setText(text);
            break;
        case TextRole::Hint:
            c->setToolTip(text);
            break;
        case TextRole::Item:
            if (auto* b = qobject_cast<QComboBox*>(c))
                b->setItemText(row.item, text);
            else if (auto* g = qobject_cast<ChoiceGroup*>(c))
                g->setItemText(row.item, text);
            break;
        case TextRole::Tab:
            m_pages->setTabText(row.item, text);
            break;
        case TextRole::Title:
            if (auto* f = qobject_cast<FontButton*>(c))
                f->dialogTitle = text;
            break;
        }
    }
}

QStringList OptionWindow::textRowsWithoutControl() const {
    QStringList missing;
    for (const WindowText& row : kWindowTexts)
        if (*row.control && !control(row.control))
            missing << QLatin1String(row.control);
    return missing;
}

// Looks a control up once and remembers it. The QPointer turns null when its widget is destroyed,
// so the next call searches again instead of returning a dangling pointer. An unknown name gives
// null and is searched for on every call; callers with fixed names use the result without a test.
QWidget* OptionWindow::control(const char* name) const {
    QPointer<QWidget>& known = m_controls[QByteArray(name)];
    if (!known)
        known = findChild<QWidget*>(QLatin1String(name));
    return known;
}

OptionPage OptionWindow::currentPage() const {
    return OptionPage(m_pages->currentIndex());
}

void OptionWindow::showPage(OptionPage page) {
    m_pages->setCurrentIndex(int(page));
}

bool OptionWindow::pageVisible(OptionPage page) const {
    return m_pages->isTabVisible(int(page));
}

bool OptionWindow::mergeClips() const {
    // A disabled box keeps its tick, so the tick alone is not enough. With two clips and the box
    // ticked, deleting one disables the box once the control states are updated, and the answer
    // turns to false.
    return m_chkMergeClips->isEnabled() && m_chkMergeClips->isChecked();
}

// Call this before showing the window. The task is kept by pointer, not copied: it has to live as
// long as the window may write to it, which includes at-once changes, Apply to All and Finish.
void OptionWindow::prepare(const EditRequest& request, queue::OutFileSet& task) {
    m_request = request;
    m_clips.setCaptions(request.clips);
    m_chkMergeClips->setChecked(request.mergeClips);
    initOptions(task);
    showClips();
}

void OptionWindow::initOptions(queue::OutFileSet& task) {
    clearFrameView();
    m_task = &task;
    m_fileName = task.FileName;
    // Setting the controls fires their change handlers. With the flag up, those that test it
    // neither write to the task nor reopen the preview. It has to come down at the end, or the
    // user's own edits would be ignored as well.
    m_filling = true;
    for (const OptionField& row : optionFields())
        setControlValue(control(row.control), row.kind, row.get(task));
    // The slider is set from the task's volume text. If that moves it, its handler writes the
    // percentage and the tool tips of the edit.
    m_tbVolume->setValue(volumeOfField(task.edtAudioVolumeText));
    m_startUs = task.trcPreviewSelStart;
    m_endUs = task.trcPreviewSelEnd;
    m_startPositionUs = task.StartPositionFrames;
    auto* cut = qobject_cast<QCheckBox*>(control("chkCutClip"));
    // An end of 0 means that no selection is stored, and the block is skipped. Otherwise trimming
    // is offered only for a range with some length: start 5 s and end 5 s disables the box and
    // takes its tick away, start 5 s and end 8 s enables it.
    if (m_endUs != 0) {
        m_edtStart->setTimeUs(m_startUs);
        m_edtEnd->setTimeUs(m_endUs);
        cut->setEnabled(m_endUs > 0 && m_startUs < m_endUs);
        if (!cut->isEnabled())
            cut->setChecked(false);
    }
    m_profile = task.ProfileStr;
    m_extOptions = task.MyExtOptions;
    m_lastSubtitle = task.SubtitleFile;
    // The check box emits toggled only when its state changes. Setting the flip here makes the
    // player agree with the task even if the box already stood at the right value.
    m_player->setVerticalFlip(task.chkVertFlipChecked);
    m_filling = false;
}

// Gives the window's current state as a separate task and leaves the edited one alone; the
// save-as-default methods use it. It starts as a copy of the task, so fields without a control
// keep their values, then takes the controls and last the values held in members. Without a task
// it starts from a default one.
queue::OutFileSet OptionWindow::controlValues() const {
    queue::OutFileSet v;
    if (m_task)
        v.setOutFileSet(*m_task);
    for (const OptionField& row : optionFields())
        row.set(v, controlValue(control(row.control), row.kind));
    v.FileName = m_fileName;
    v.trcPreviewSelStart = m_startUs;
    v.trcPreviewSelEnd = m_endUs;
    v.StartPositionFrames = m_startPositionUs;
    v.ProfileStr = m_profile;
    v.MyExtOptions = m_extOptions;
    if (m_task) {
        v.AddBitmap = m_task->AddBitmap;
        v.IFP_VideoWidth = m_task->IFP_VideoWidth;
        v.IFP_VideoHeight = m_task->IFP_VideoHeight;
    }
    return v;
}

void OptionWindow::saveOptions() {
    if (!m_task)
        return;
    queue::OutFileSet& t = *m_task;
    // A row of the loop may set the encoding from its box, so the value found before the loop is
    // put back after it. Saving thus never changes the task's encoding, even when the box merely
    // shows a preselected entry.
    const quint8 encoding = t.SubtitleEncoding; // written only when chosen
    for (const OptionField& row : optionFields())
        row.set(t, controlValue(control(row.control), row.kind));
    t.SubtitleEncoding = encoding;
    t.FileName = m_fileName;
    t.trcPreviewSelStart = m_startUs;
    t.trcPreviewSelEnd = m_endUs;
    t.StartPositionFrames = m_startPositionUs;
    t.ProfileStr = m_profile;
    t.MyExtOptions = m_extOptions;
}

// Brings pages, buttons and controls in line with the node kind, the subtitle file and the clip
// count. Kind 3 has the subtitle and other pages but no crop page, a kind above 3 has all three,
// and a kind below 3 has only the crop page of them. Run it again whenever one of these inputs or
// the current page changes.
void OptionWindow::updateControlStates() {
    const int kind = m_request.nodeKind;
    // The comparison is exact, with the leading space; other options that merely contain this text
    // leave the switch usable.
    control("chkEnableSubtitle")->setEnabled(m_extOptions != QLatin1String(" -map 0"));
    m_pages->setTabVisible(int(OptionPage::Subtitle), kind > 2);
    m_pages->setTabVisible(int(OptionPage::Others), kind > 2);
    m_pages->setTabVisible(int(OptionPage::Crop), kind != 3);
    control("cboAutoPadBlackBarOrCropLeftRight")->setVisible(kind != 3);
    control("lblAutoPad")->setVisible(kind != 3);
    const bool styled = styledSubtitle(controlValue(control("edtSubtitleFile"), FieldKind::Text));
    for (const char* name : {"EdtSubtitleFontSize", "btnPrimaryColour", "btnOutlineColour",
                             "edtMarginV", "cbxEncoding"})
        control(name)->setEnabled(styled);
    // Read after the tabs are shown or hidden, because hiding the current tab makes another one
    // current. The two buttons are hidden on the Trim page and on the Subtitle page, which has a
    // save button of its own.
    const OptionPage page = currentPage();
    const bool pageButtons = page != OptionPage::Trim && page != OptionPage::Subtitle;
    m_btnSaveDefault->setVisible(pageButtons);
    m_btnApplyAll->setVisible(pageButtons);
    m_chkMergeClips->setEnabled(m_clips.mergeEnabled());
}

void OptionWindow::setPreviewReady(bool ready) {
    // Cancel stays usable whatever the preview does, so the window can always be left.
    const bool usable = ready && m_request.inputUsable;
    m_previewPanel->setEnabled(usable);
    m_btnFinish->setEnabled(usable);
    m_btnSaveDefault->setEnabled(usable);
    m_btnApplyAll->setEnabled(usable);
    m_buffering->setVisible(!ready);
}

void OptionWindow::saveAsDefault() {
    if (!m_ctx.defaults)
        return;
    // The defaults in memory change first and the file second. When the page hands over nothing,
    // the file is left alone; without an options file the change stays in memory.
    if (!takePageDefaults(currentPage(), controlValues(), *m_ctx.defaults))
        return;
    if (m_ctx.optionsFile.isEmpty())
        return;
    const queue::TaskDefaults d = *m_ctx.defaults;
    (void)ini::IniFile(m_ctx.optionsFile).update([&d](ini::IniDocument& doc) {
        queue::writeTaskDefaults(doc, d);
        return true;
    });
}

void OptionWindow::saveSubtitleDefaults() {
    if (!m_ctx.defaults)
        return;
    // Takes and writes the subtitle defaults alone, whichever other controls have been changed,
    // whereas saveAsDefault() goes by the current page and writes the whole set.
    takeSubtitleDefaults(controlValues(), *m_ctx.defaults);
    if (m_ctx.optionsFile.isEmpty())
        return;
    const queue::TaskDefaults d = *m_ctx.defaults;
    (void)ini::IniFile(m_ctx.optionsFile).update([&d](ini::IniDocument& doc) {
        writeSubtitleDefaults(doc, d);
        return true;
    });
}

void OptionWindow::applyToAll() {
    // Saved first, so that the callback receives the task with the edits made so far. The task
    // keeps these values even if the window is then left with Cancel.
    saveOptions();
    if (m_task && m_ctx.applyToAll)
        m_ctx.applyToAll(*m_task);
}

// Decodes the picture before anything is changed: on failure the user sees the reader's message
// with the file name, and the task keeps its former picture and name. Returns whether the picture
// was taken.
bool OptionWindow::choosePicture(const QString& file) {
    QImageReader reader(file);
    reader.setAutoTransform(true);
    const QImage picture = reader.read();
    if (picture.isNull()) {
        m_ctx.showError(reader.errorString() + QStringLiteral(": ") + file);
        return false;
    }
    // The bitmap goes in before the name is set, since the name's change handlers run at once and
    // should find the picture that belongs to it. Hooks and rectangles follow last, when both are
    // in place.
    if (m_task)
        m_task->AddBitmap = picture.convertToFormat(QImage::Format_ARGB32);
    // The name's change handler stores it in the task (an at-once field).
    setControlValue(control("edtImageFile"), FieldKind::Text, file);
    updateHooks();
    placeRectangles();
    return true;
}

void OptionWindow::chooseSubtitle(const QString& file) {
    setControlValue(control("edtSubtitleFile"), FieldKind::Text, file);
    updateControlStates();
    // Choosing the file already in use does not reopen the preview. initOptions() sets
    // m_lastSubtitle from the task, so this holds for the first choice after opening too.
    if (file != m_lastSubtitle && !file.isEmpty()) {
        m_lastSubtitle = file;
        rePlay();
    }
}

void OptionWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    m_mouseCropping = false;
    homeMarkers();
    m_rectsPlaced = false;
    updateControlStates();
    m_edtInput->setText(m_request.opFileName);
    // The window opens with the preview marked as not ready. If there is no task or the input is
    // unusable, the method returns with the preview panel, Finish and the default and apply
    // buttons disabled, which leaves Cancel.
    setPreviewReady(false);
    if (!m_task || !m_request.inputUsable)
        return;
    startPreview();
    if (m_request.subtitleTag)
        m_timerSubtitle->start();
}

void OptionWindow::hideEvent(QHideEvent* event) {
    // The timers are stopped first, so that neither starts playback or switches the page in a
    // hidden window. The player stops before the files named in m_scripts are deleted, as it may
    // still have one open. Going back to the Trim page makes the next show begin there.
    m_timerPlay->stop();
    m_timerSubtitle->stop();
    m_player->stop();
    for (const QString& s : std::as_const(m_scripts))
        QFile::remove(s);
    m_scripts.clear();
    showPage(OptionPage::Trim);
    QDialog::hideEvent(event);
}

// Sees the events of the widgets that installed the window as their filter. Events of the preview
// screen, its rectangles and the trim markers go to their mouse handlers, whose result decides
// whether the widget still gets the event. The remaining cases react and pass the event on, except
// Enter in a subtitle spin.
bool OptionWindow::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && (w == m_cropRect || w == m_textRect || w == m_imageRect || w == m_screen))
        return screenMouse(w, event);
    if (w && (w == m_thumb || w == m_startMarker || w == m_endMarker))
        return markerMouse(w, event);
    // Entering a time edit pauses a running preview, so the position does not move on while a time
    // is typed. The state is tested because togglePause() would set a paused player going again.
    if (w && (w == m_edtStart || w == m_edtEnd) && event->type() == QEvent::FocusIn &&
        (m_player->state() == media::PlayState::Play ||
         m_player->state() == media::PlayState::Resume))
        m_player->togglePause();
    if (w && w->objectName().startsWith(QLatin1String("edtCrop")) &&
        (event->type() == QEvent::Enter || event->type() == QEvent::FocusIn))
        m_mouseCropping = false; // typed values drive the rectangle again
    const bool subtitleSpin = w && (w->objectName() == QLatin1String("EdtSubtitleFontSize") ||
                                    w->objectName() == QLatin1String("edtMarginV"));
    if (subtitleSpin && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            // Returning true swallows the key, so it does not reach the dialog and press Finish.
            // The focus change itself sends a FocusOut to the spin, and the test below then
            // reopens the preview if a subtitle file is set.
            focusNextChild(); // Enter moves on, as Tab does
            return true;
        }
    }
    if (subtitleSpin && event->type() == QEvent::FocusOut && !m_filling &&
        !controlValue(control("edtSubtitleFile"), FieldKind::Text).isEmpty())
        rePlay();
    return QDialog::eventFilter(watched, event);
}

} // namespace options
