/*
 * Shows and edits the opening, ending, album frame and background settings of a show in a dialog
 * opened on one page. The constructor builds the pages and loads them from moreSettingsForm;
 * form() reads the controls back and okClick hands the result to applyMoreSettings. Each file
 * field keeps its full path in the tool tip, written by setFile, after which partChanged or
 * backgroundChanged must run to bring buttons and preview in line. Most values reach the show on
 * OK, but composed pictures and the part editor's changes go into it at once.
 */
#include "slideshow/project/more_settings_window.h"

#include "slideshow/project/storyboard_dialogs.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/render/slide/slide_picture.h"
#include "slideshow/render/slide/stored_colour.h"
#include "slideshow/storyboard/item_factory.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace project {

namespace {

// The fallback is the text shown when the lookup has none.
QString tx(const char* key, const char* fallback) {
    return uiTextOr("Selectfrm", key, fallback);
}

// The file field's full path: its hint (the text shows the file name only).
QString pathOf(const QLineEdit* field) {
    return field->toolTip();
}

// Fits the image into the label without distortion; a null image empties the label. The label
// needs its final size beforehand, hence the fixed preview sizes.
void showScaled(QLabel* label, const QImage& image) {
    if (image.isNull()) {
        label->clear();
        return;
    }
    label->setPixmap(QPixmap::fromImage(
        image.scaled(label->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

} // namespace

// The dialog keeps a reference to show, so the caller's object must outlive it. The context's
// callbacks are optional and are tested before use.
MoreSettingsWindow::MoreSettingsWindow(storyboard::ShowSettings& show, MoreSettingsContext context,
                                       int page, QWidget* parent)
    : QDialog(parent), m_show(show), m_context(std::move(context)) {
    setObjectName(QStringLiteral("TfrmMoreSet"));
    setWindowTitle(QString::fromUtf8("更多输出设置"));
    setFixedSize(573, 530);
    // Needed first: the template call below and every composed preview use this frame.
    m_frame = frameOfSizeText(m_context.frameSizeText);
    // Makes the named template current for this frame size and keeps only whether one is in force.
    m_templateOn = !showsBackgroundPages(storyboard::setCurTemplate(
        m_context.programFolder, m_context.templateName, m_frame.width(), m_frame.height()));

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("spSkinPageControl1"));
    // The tabs must be added in the order of the page constants, which serve as tab indexes below
    // and in the caller's page argument.
    m_pages->addTab(buildPartPage(m_header, true), tx("Header", "Opening"));
    m_pages->addTab(buildPartPage(m_trailer, false), tx("Trailer", "Ending"));
    m_pages->addTab(buildAlbumFramePage(), tx("FrameCaption", "Album frame"));
    m_pages->addTab(buildBackgroundPage(), uiTextOr("Selectfrm", "Background", "Background"));
    m_pages->addTab(buildWatermarkPage(), uiTextOr("Selectfrm", "Logo", "Watermark"));
    // The caller's page is the only one seen.
    m_pages->tabBar()->hide();
    // The watermark page stays hidden, but its boxes are still loaded, and form() still reads
    // them.
    m_pages->setTabVisible(WatermarkPage, false);
    m_pages->setTabVisible(AlbumFramePage, !m_templateOn);
    m_pages->setTabVisible(BackgroundPage, !m_templateOn);

    m_ok = new QPushButton(uiTextOr("Dialog", "OK", "OK"), this);
    m_ok->setObjectName(QStringLiteral("btnOk"));
    m_cancel = new QPushButton(uiTextOr("Dialog", "Cancel", "Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(m_ok, &QPushButton::clicked, this, &MoreSettingsWindow::okClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_pages);
    layout->addLayout(buttons);

    // The controls from the settings.
    const MoreSettingsForm f = moreSettingsForm(m_show);
    // The pairs hold pointers to the member controls and copies of the loaded fields.
    for (auto [part, fields] : {std::pair{&m_header, f.header}, std::pair{&m_trailer, f.trailer}}) {
        part->group->setChecked(fields.checked);
        part->mute->setChecked(fields.mute);
        // An unticked part leaves the box at the 5 set by buildPartPage.
        if (fields.checked)
            part->seconds->setValue(fields.seconds);
        // Path and tick are loaded separately, so an unticked part still shows its stored file.
        setFile(part->file, fields.file);
    }
    m_edgeInHeader->setChecked(f.showEdgeInHeader);
    m_edgeInTrailer->setChecked(f.showEdgeInTrailer);
    m_logoInHeader->setChecked(f.showLogoInHeader);
    m_logoInTrailer->setChecked(f.showLogoInTrailer);
    // showColour paints the button from this member, so it is set first.
    m_colourValue = f.bgColor;
    showColour();
    m_bgGroup->setChecked(f.bgChecked);
    setFile(m_bgFile, f.bgFile);
    m_bgVideoFile = f.bgVideoFile;
    // Called directly because setFile runs no handler and toggled fires only when a tick really
    // changes. Without these calls the previews and buttons could disagree with the loaded values.
    partChanged(true);
    partChanged(false);
    backgroundChanged();

    // A page number outside the range, such as -1, opens the header page.
    m_pages->setCurrentIndex(page >= HeaderPage && page <= WatermarkPage ? page : HeaderPage);
    // Every change of a box on the pages marks the document.
    const auto modified = [this] {
        if (m_context.setDocumentModified)
            m_context.setDocumentModified();
    };
    // Connected after loading, so filling in the boxes does not run this handler. The checkable
    // groups are no QCheckBox and have handlers of their own.
    for (QCheckBox* box : findChildren<QCheckBox*>())
        connect(box, &QCheckBox::toggled, this, modified);
    connect(m_header.seconds, &QSpinBox::valueChanged, this, modified);
}

MoreSettingsWindow::~MoreSettingsWindow() = default;

// Builds the same page for either part and stores its controls in part. The remove handler
// captures part by reference, so it must be a member that lives as long as the window.
QWidget* MoreSettingsWindow::buildPartPage(Part& part, bool header) {
    auto* page = new QWidget;
    part.group = new QGroupBox(header ? tx("AddHeader", "Add an opening picture")
                                      : tx("AddTrailer", "Add an ending picture"),
                               page);
    part.group->setObjectName(header ? QStringLiteral("gbAddHeader")
                                     : QStringLiteral("gbAddTrailer"));
    // While a checkable group is unticked, Qt disables everything inside it, the browse button
    // included.
    part.group->setCheckable(true);
    part.file = new QLineEdit(part.group);
    part.file->setReadOnly(true);
    part.browse = new QPushButton(QStringLiteral("..."), part.group);
    part.seconds = new QSpinBox(part.group);
    // The same limits that applyPart clamps to, so a value entered here is stored unchanged.
    part.seconds->setRange(kMinPartSeconds, kMaxPartSeconds);
    part.seconds->setValue(5);
    part.preview = new QLabel(part.group);
    // showScaled reads this size during construction, before the layout has placed anything.
    part.preview->setFixedSize(240, 180);
    part.preview->setAlignment(Qt::AlignCenter);
    part.edit = new QPushButton(tx("Edit", "Edit"), part.group);
    part.remove = new QPushButton(uiTextOr("LRC", "Remove", "Remove"), part.group);
    // Made without a caption because partChanged chooses one by the part's kind.
    part.mute = new QCheckBox(part.group);

    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(header ? tx("HeaderFile", "Opening picture:")
                                         : tx("TrailerFile", "Ending picture:")));
    fileRow->addWidget(part.file, 1);
    fileRow->addWidget(part.browse);
    auto* timeRow = new QHBoxLayout;
    timeRow->addWidget(
        new QLabel(header ? tx("HeaderTime", "Opening time:") : tx("TrailerTime", "Ending time:")));
    timeRow->addWidget(part.seconds);
    timeRow->addWidget(new QLabel(uiTextOr("Main", "Second", "s")));
    timeRow->addStretch();
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(part.edit);
    buttons->addWidget(part.remove);
    buttons->addStretch();
    auto* previewRow = new QHBoxLayout;
    previewRow->addWidget(part.preview);
    previewRow->addLayout(buttons);
    previewRow->addStretch();
    // Installing the rows in the group's layout also gives the labels created without a parent
    // their owner.
    auto* box = new QVBoxLayout(part.group);
    box->addLayout(fileRow);
    box->addLayout(timeRow);
    box->addLayout(previewRow);
    box->addWidget(part.mute);
    box->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(part.group);
    layout->addStretch();

    connect(part.browse, &QPushButton::clicked, this, [this, header] { browsePart(header); });
    connect(part.edit, &QPushButton::clicked, this, [this, header] { editPartClick(header); });
    // Empties the field and the preview only; the part's captions, images and border are cleared
    // when OK applies the empty file name.
    connect(part.remove, &QPushButton::clicked, this, [this, &part, header] {
        setFile(part.file, QString());
        partChanged(header);
    });
    // Ticking decides whether a preview may be shown, so the page is worked out again.
    connect(part.group, &QGroupBox::toggled, this, [this, header] {
        if (m_context.setDocumentModified)
            m_context.setDocumentModified();
        partChanged(header);
    });
    return page;
}

// The two boxes are only read by form(); the button leads to the frame editor through
// albumFrameClick.
QWidget* MoreSettingsWindow::buildAlbumFramePage() {
    auto* page = new QWidget;
    m_albumFrame = new QPushButton(tx("AddVideoFrame", "Add an album frame"), page);
    m_albumFrame->setObjectName(QStringLiteral("btnSetVideoEdge"));
    m_edgeInHeader =
        new QCheckBox(uiTextOr("Selectfrm", "ShowEdgeInHeader", "Show in the opening"), page);
    m_edgeInTrailer =
        new QCheckBox(uiTextOr("Selectfrm", "ShowEdgeInTrailer", "Show in the ending"), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_albumFrame);
    layout->addWidget(m_edgeInHeader);
    layout->addWidget(m_edgeInTrailer);
    layout->addStretch();
    connect(m_albumFrame, &QPushButton::clicked, this, &MoreSettingsWindow::albumFrameClick);
    return page;
}

// The group handles the picture, while the colour button belongs to the page, so it stays usable
// with the picture unticked.
QWidget* MoreSettingsWindow::buildBackgroundPage() {
    auto* page = new QWidget;
    m_bgGroup = new QGroupBox(uiTextOr("Selectfrm", "AddBG", "Background picture"), page);
    m_bgGroup->setObjectName(QStringLiteral("gbBG"));
    m_bgGroup->setCheckable(true);
    m_bgFile = new QLineEdit(m_bgGroup);
    m_bgFile->setReadOnly(true);
    m_bgBrowse = new QPushButton(QStringLiteral("..."), m_bgGroup);
    m_bgRemove = new QPushButton(uiTextOr("LRC", "Remove", "Remove"), m_bgGroup);
    m_bgPreview = new QLabel(m_bgGroup);
    // Fixed for the same reason as the parts' previews: showScaled fits to it.
    m_bgPreview->setFixedSize(240, 180);
    m_bgPreview->setAlignment(Qt::AlignCenter);
    auto* row = new QHBoxLayout;
    row->addWidget(m_bgFile, 1);
    row->addWidget(m_bgBrowse);
    row->addWidget(m_bgRemove);
    auto* box = new QVBoxLayout(m_bgGroup);
    box->addLayout(row);
    box->addWidget(m_bgPreview);
    m_colour = new QPushButton(page);
    m_colour->setObjectName(QStringLiteral("btnColor"));
    m_colour->setFixedSize(60, 24);
    auto* colourRow = new QHBoxLayout;
    colourRow->addWidget(new QLabel(uiTextOr("Selectfrm", "BGColor", "Background colour:")));
    colourRow->addWidget(m_colour);
    colourRow->addStretch();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_bgGroup);
    layout->addLayout(colourRow);
    layout->addStretch();
    connect(m_bgBrowse, &QPushButton::clicked, this, &MoreSettingsWindow::browseBackground);
    // setFile alone would leave the old picture showing and the remove button enabled.
    connect(m_bgRemove, &QPushButton::clicked, this, [this] {
        setFile(m_bgFile, QString());
        backgroundChanged();
    });
    connect(m_bgGroup, &QGroupBox::toggled, this, [this] {
        if (m_context.setDocumentModified)
            m_context.setDocumentModified();
        backgroundChanged();
    });
    connect(m_colour, &QPushButton::clicked, this, &MoreSettingsWindow::chooseColour);
    return page;
}

// Its boxes carry the stored logo choices through to OK even though the page is not shown.
QWidget* MoreSettingsWindow::buildWatermarkPage() {
    auto* page = new QWidget;
    m_logoInHeader =
        new QCheckBox(uiTextOr("Selectfrm", "ShowLogoInHeader", "Show in the opening"), page);
    m_logoInTrailer =
        new QCheckBox(uiTextOr("Selectfrm", "ShowLogoInTrailer", "Show in the ending"), page);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(m_logoInHeader);
    layout->addWidget(m_logoInTrailer);
    layout->addStretch();
    return page;
}

int MoreSettingsWindow::currentPage() const {
    return m_pages->currentIndex();
}

bool MoreSettingsWindow::pageTabVisible(int page) const {
    return m_pages->isTabVisible(page);
}

// Takes a snapshot of the controls and changes nothing.
MoreSettingsForm MoreSettingsWindow::form() const {
    MoreSettingsForm f;
    // The kind has no control here, so it is passed in from the show and goes back as it was.
    const auto read = [](const Part& part, int mode) {
        MorePartFields p;
        p.checked = part.group->isChecked();
        p.mode = mode;
        // The visible text holds just the file name, which would not be enough to find the file
        // again.
        p.file = pathOf(part.file);
        p.seconds = part.seconds->value();
        p.mute = part.mute->isChecked();
        return p;
    };
    f.header = read(m_header, m_show.Header.Mode);
    f.trailer = read(m_trailer, m_show.Trailer.Mode);
    f.showEdgeInHeader = m_edgeInHeader->isChecked();
    f.showEdgeInTrailer = m_edgeInTrailer->isChecked();
    f.showLogoInHeader = m_logoInHeader->isChecked();
    f.showLogoInTrailer = m_logoInTrailer->isChecked();
    f.bgChecked = m_bgGroup->isChecked();
    f.bgFile = pathOf(m_bgFile);
    // The colour and the background video have no control that stores them, so members hold their
    // values.
    f.bgColor = m_colourValue;
    f.bgVideoFile = m_bgVideoFile;
    return f;
}

// For "/a/b.jpg" the tool tip gets the full path and the text "b.jpg"; an empty path clears both.
// Callers refresh the page themselves.
void MoreSettingsWindow::setFile(QLineEdit* field, const QString& path) {
    field->setToolTip(path);
    field->setText(QFileInfo(path).fileName());
}

// Offers videos or pictures according to the part's present kind. Header and trailer use different
// keys, so each has its own remembered folder.
void MoreSettingsWindow::browsePart(bool header) {
    const storyboard::ShowPart& part = header ? m_show.Header : m_show.Trailer;
    const QString key = header ? QStringLiteral("HOD") : QStringLiteral("TOD");
    const QString filter = part.isVideo() ? partVideoFilter() : pictureFilter();
    if (!m_context.dialogs)
        return;
    const QStringList files = m_context.dialogs->openFiles(
        this, windowTitle(), m_context.folder ? m_context.folder(key) : QString(), filter, false);
    // An empty list means nothing was chosen, and the field, the folder and the document stay as
    // they were.
    if (files.isEmpty())
        return;
    Part& controls = header ? m_header : m_trailer;
    // The callback receives the path of the chosen file, not of its folder.
    if (m_context.rememberFolder)
        m_context.rememberFolder(key, files.first());
    setFile(controls.file, files.first());
    if (m_context.setDocumentModified)
        m_context.setDocumentModified();
    // Runs after setFile, since it reads the new path from the field.
    partChanged(header);
}

// Works as browsePart does but under its own key and with pictures as the only kind.
void MoreSettingsWindow::browseBackground() {
    if (!m_context.dialogs)
        return;
    const QString key = QStringLiteral("BOD");
    const QStringList files = m_context.dialogs->openFiles(
        this, windowTitle(), m_context.folder ? m_context.folder(key) : QString(), pictureFilter(),
        false);
    if (files.isEmpty())
        return;
    if (m_context.rememberFolder)
        m_context.rememberFolder(key, files.first());
    setFile(m_bgFile, files.first());
    if (m_context.setDocumentModified)
        m_context.setDocumentModified();
    backgroundChanged();
}

// Brings one page in line with its tick, file and kind: drops an unsuitable file, shows the
// controls that fit the kind, then composes the preview. It runs after each change to the tick or
// file.
void MoreSettingsWindow::partChanged(bool header) {
    Part& c = header ? m_header : m_trailer;
    storyboard::ShowPart& part = header ? m_show.Header : m_show.Trailer;
    const QString file = pathOf(c.file);
    // A file of the other kind does not belong in the field.
    if (!file.isEmpty() && storyboard::isPictureFile(file) != part.isPicture())
        setFile(c.file, QString());
    // The kind comes from the show, not from the file, so choosing a file cannot switch a part
    // between picture and video.
    const bool video = part.isVideo();
    c.mute->setText(video ? tx("VideoMate", "Don't keep the video sound")
                          : tx("FromHeader", "Began to play a song from the titles"));
    // Hidden only for a picture trailer, the one case in which applyPart ignores the box.
    c.mute->setVisible(header || video);
    c.preview->setVisible(!video);
    c.seconds->setVisible(!video);
    // Read again because the kind check above may just have emptied the field.
    const QString shown = pathOf(c.file);
    // Editing and removing need a picture part that is ticked and whose file exists. A video part
    // therefore has neither button enabled.
    const bool enabled =
        !video && c.group->isChecked() && !shown.isEmpty() && QFileInfo::exists(shown);
    c.edit->setEnabled(enabled);
    c.remove->setEnabled(enabled);
    if (!enabled) {
        // Only the label is emptied; the show's picture stays until OK, when applyPart blackens it
        // if the part is off.
        c.preview->clear();
        return;
    }
    // Composes the file with the part's images, captions and border at the output frame. The
    // result goes into the show straight away, and applyPart leaves it there for a picture that is
    // on, so OK need not compose it again.
    part.Bitmap =
        slide::loadHeaderTrailerImage(shown, m_frame, part.Images, part.Texts, part.EdgeImage, true)
            .picture.image();
    showScaled(c.preview, part.Bitmap);
}

// Unlike partChanged this touches only the window: the picture is loaded for the preview, and the
// show gets the path and tick on OK.
void MoreSettingsWindow::backgroundChanged() {
    const QString file = pathOf(m_bgFile);
    const bool shown = m_bgGroup->isChecked() && !file.isEmpty() && QFileInfo::exists(file);
    m_bgRemove->setEnabled(shown);
    // A null image clears the preview when the group is unticked or the file is gone.
    showScaled(m_bgPreview, shown ? QImage(file) : QImage());
}

// Turns the stored value into a colour name that the style sheet understands.
void MoreSettingsWindow::showColour() {
    m_colour->setStyleSheet(
        QStringLiteral("background-color: %1;").arg(slide::storedColour(m_colourValue).name()));
}

void MoreSettingsWindow::chooseColour() {
    if (!m_context.chooseColour)
        return;
    // No colour returned means the old value stays. The new one is kept in stored form and reaches
    // the show through form() on OK.
    if (const auto colour = m_context.chooseColour(slide::storedColour(m_colourValue))) {
        m_colourValue = slide::storedColourValue(*colour);
        showColour();
    }
}

// A missing count callback is treated like an empty list, and the user is told that a picture is
// needed.
void MoreSettingsWindow::albumFrameClick() {
    if (!m_context.pictureCount || m_context.pictureCount() == 0) {
        if (m_context.inform)
            m_context.inform(this, emptyListAlbumFrameText(m_albumFrame->text()));
        return;
    }
    // Disabled for the duration of the call, so a second click cannot start another editor.
    m_albumFrame->setEnabled(false);
    if (m_context.editAlbumFrame)
        m_context.editAlbumFrame();
    m_albumFrame->setEnabled(true);
}

void MoreSettingsWindow::editPartClick(bool header) {
    if (!m_context.editPart)
        return;
    Part& c = header ? m_header : m_trailer;
    storyboard::ShowPart& part = header ? m_show.Header : m_show.Trailer;
    // The editor works on the file the field holds; what it sets stays even on Cancel.
    part.File = pathOf(c.file);
    // The editor gets the show's own part to change and may return a finished preview.
    const QImage preview = m_context.editPart(part, header, m_frame);
    // The file is taken back from the part, as the editor may have changed it.
    setFile(c.file, part.File);
    partChanged(header);
    // Must follow partChanged, which composes and stores its own picture and would overwrite the
    // editor's. A null preview leaves the composed one in place.
    if (!preview.isNull()) {
        part.Bitmap = preview;
        showScaled(c.preview, preview);
    }
}

// The settings are written before the dialog closes, so the caller finds them complete when it
// returns. For a ticked video part this includes probing its file, through the default probe.
void MoreSettingsWindow::okClick() {
    applyMoreSettings(form(), m_show, m_frame);
    accept();
}

} // namespace project
