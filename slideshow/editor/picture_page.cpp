/*
 * Builds the page's widgets in code and keeps three copies of the added pictures in step: the
 * PictureList, the check list with its setting controls, and the string in EditorState. Control
 * signals change the selected entry, store() writes the list back as text, and changed() tells the
 * window; edits that add, remove or move rows go through listChanged() instead. m_loading is the
 * shared guard: while it is set, values put into the controls by code are not taken for user
 * edits. The constructor leaves the gallery and the rows empty, so load() has to run before the
 * page is of use.
 */
#include "slideshow/editor/picture_page.h"

#include "platform/files/file_helpers.h"
#include "platform/skin/message_box.h"
#include "slideshow/render/slide/draw_problem.h"
#include "slideshow/render/slide/stored_colour.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>

namespace editor {

namespace {

// The index in this list is the stored flip value (0 none, 1 horizontal, 2 vertical), so the order
// is part of the data.
constexpr const char* kFlipItems[] = {"  -- ", "水平", "垂直"};
// The index is stored as the entry's shape, so new shapes can only go at the end without changing
// existing entries.
constexpr const char* kShapeItems[] = {"方形",   "楕円形", "円形", "星形",      "五角形",
                                       "六角形", "菱形",   "梯形", "平行四辺形"};
constexpr const char* kStickerHint = "クリックして画像に追加";
// Label and mask pairs separated by bars; addPictureClick fills %1 and %2 with translated text and
// qtFileFilter turns the result into the dialog's form.
constexpr const char* kPictureFilter =
    "%1 (*.gif;*.png;*.jpg;*.jpe;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpe;*.jpeg;*.bmp|GIF %2 "
    "(*.gif)|*.gif|Portable Network Graphics (*.png)|*.png|JPEG %2 "
    "(*.jpg;*.jpe;*.jpeg)|*.jpg;*.jpe;*.jpeg|Bitmaps (*.bmp)|*.bmp";

QSpinBox* spin(QWidget* parent, const char* name, int low, int high) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(low, high);
    return box;
}

// A wheel notch moves a scroll box by 5 pixels, stopping at either end.
void wheelStep(QScrollArea* area, int notches) {
    // A positive notch count scrolls towards the top: from 12 one notch leads to 7, and from 3 it
    // stops at 0.
    QScrollBar* bar = area->verticalScrollBar();
    bar->setValue(std::clamp(bar->value() - notches * kWheelStep, 0, bar->maximum()));
}

} // namespace

// The frame function must be callable already here, because the resetControls() call at the end
// reaches it through showEntry() and frameChanged().
PicturePage::PicturePage(EditorHost& host, EditorState& state, std::function<QSize()> frame,
                         QWidget* parent)
    : QWidget(parent), m_host(host), m_state(state), m_frame(std::move(frame)) {
    setObjectName(QStringLiteral("tabAddImage"));
    setWindowTitle(m_host.text("Editfrm", "AddImage", "Add Image"));
    m_openPicture = [](QWidget* parent, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, QString(), folder, filter);
    };
    // A cancelled colour dialog returns an invalid colour, which becomes nullopt so that
    // colourClick can tell it from a choice.
    m_chooseColour = [](QWidget* parent, QColor current) -> std::optional<QColor> {
        const QColor c = QColorDialog::getColor(current, parent);
        return c.isValid() ? std::optional<QColor>(c) : std::nullopt;
    };

    auto* outer = new QHBoxLayout(this);
    m_sources = new QTabWidget(this);
    m_gallery = new QScrollArea(m_sources);
    m_gallery->setObjectName(QStringLiteral("ScrollBoxAdorn"));
    m_galleryBody = new QWidget(m_gallery);
    m_gallery->setWidget(m_galleryBody);
    // Wheel and resize events of a scroll area arrive at its viewport, so the filter is installed
    // there and not on the area itself.
    m_gallery->viewport()->installEventFilter(this);
    m_sources->addTab(m_gallery, m_host.text("Editfrm", "AddImage", "Add Image"));
    auto* pip = new QWidget(m_sources);
    pip->setObjectName(QStringLiteral("TabPicInPic"));
    auto* pipLayout = new QVBoxLayout(pip);
    m_addPicture = new QPushButton(m_host.text("Editfrm", "AddImageBrower", "Add picture"), pip);
    m_addPicture->setObjectName(QStringLiteral("btnAddImageBrower"));
    pipLayout->addWidget(m_addPicture);
    pipLayout->addStretch();
    m_sources->addTab(pip, m_host.text("Editfrm", "PicInPic", "Picture in picture"));
    outer->addWidget(m_sources, 2);

    auto* listColumn = new QVBoxLayout;
    m_rows = new QListWidget(this);
    m_rows->setObjectName(QStringLiteral("chlbAddImage"));
    listColumn->addWidget(m_rows);
    auto* buttons = new QHBoxLayout;
    m_up = new QPushButton(m_host.text("Editfrm", "Up", "Up"), this);
    m_up->setObjectName(QStringLiteral("btnImageUp"));
    m_down = new QPushButton(m_host.text("Editfrm", "Down", "Down"), this);
    m_down->setObjectName(QStringLiteral("btnImageDown"));
    m_delete = new QPushButton(m_host.text("Editfrm", "Delete", "Delete"), this);
    m_delete->setObjectName(QStringLiteral("btnDeleteImage"));
    for (QPushButton* b : {m_up, m_down, m_delete}) {
        b->setEnabled(false);
        buttons->addWidget(b);
    }
    listColumn->addLayout(buttons);
    outer->addLayout(listColumn, 1);

    m_settingsBox = new QScrollArea(this);
    m_settingsBox->setWidgetResizable(true);
    m_settingsBox->viewport()->installEventFilter(this);
    auto* settings = new QWidget(m_settingsBox);
    auto* form = new QFormLayout(settings);
    // These wide limits are provisional: frameChanged() narrows them as soon as the frame function
    // gives a non-empty size.
    m_left = spin(settings, "sEdAddImageLeft", -10000, 10000);
    m_top = spin(settings, "sEdAddImageTop", -10000, 10000);
    m_widthPercent = spin(settings, "edtHPecent", kMinPercent, kMaxPercent);
    m_heightPercent = spin(settings, "edtVPecent", kMinPercent, kMaxPercent);
    m_keep = new QCheckBox(m_host.text("Editfrm", "KeepProportion", "Keep proportions"), settings);
    m_keep->setObjectName(QStringLiteral("chkKeepProportion"));
    m_keep->setChecked(true);
    m_alpha = spin(settings, "sEAlphaBlendValue", 0, 100);
    // The range ends one above the largest stored rotation so that the up arrow can step past 359
    // and be wrapped by the handler below.
    m_rotation = spin(settings, "edImageRotate", 0, 360);
    m_flip = new QComboBox(settings);
    m_flip->setObjectName(QStringLiteral("edImageFlip"));
    for (const char* item : kFlipItems)
        m_flip->addItem(QString::fromUtf8(item));
    m_shape = new QComboBox(settings);
    m_shape->setObjectName(QStringLiteral("cmbShapeMode"));
    for (const char* item : kShapeItems)
        m_shape->addItem(QString::fromUtf8(item));
    m_outline = spin(settings, "edFrameWidth", 0, kMaxOutline);
    m_colour = new QPushButton(settings);
    m_colour->setObjectName(QStringLiteral("btnFrameColor"));
    m_colour->setText(m_host.text("Editfrm", "Color", "Colour"));
    form->addRow(m_host.text("Editfrm", "Left", "Left:"), m_left);
    form->addRow(m_host.text("Editfrm", "Top", "Top:"), m_top);
    form->addRow(m_host.text("Editfrm", "HSize", "Width %:"), m_widthPercent);
    form->addRow(m_host.text("Editfrm", "VSize", "Height %:"), m_heightPercent);
    form->addRow(QString(), m_keep);
    form->addRow(m_host.text("Editfrm", "Alpha", "Opacity:"), m_alpha);
    form->addRow(m_host.text("Editfrm", "Rotate", "Rotation:"), m_rotation);
    form->addRow(m_host.text("Editfrm", "Flip", "Flip:"), m_flip);
    form->addRow(m_host.text("Editfrm", "Shape", "Shape:"), m_shape);
    form->addRow(m_host.text("Editfrm", "FrameWidth", "Outline:"), m_outline);
    form->addRow(m_host.text("Editfrm", "FrameColor", "Outline colour:"), m_colour);
    m_settingsBox->setWidget(settings);
    outer->addWidget(m_settingsBox, 2);

    // The connections come after the combo boxes are filled and the ranges set, so that building
    // the page triggers no edit.
    connect(m_addPicture, &QPushButton::clicked, this, &PicturePage::addPictureClick);
    connect(m_rows, &QListWidget::itemClicked, this, [this] { rowSelected(); });
    // This signal also covers keyboard movement, while a click on the row that is already current
    // raises only itemClicked. Code that moves the current row itself sets m_loading first.
    connect(m_rows, &QListWidget::currentRowChanged, this, [this] {
        if (!m_loading)
            rowSelected();
    });
    connect(m_rows, &QListWidget::itemChanged, this, &PicturePage::rowChecked);
    connect(m_up, &QPushButton::clicked, this, [this] { moveClick(true); });
    connect(m_down, &QPushButton::clicked, this, [this] { moveClick(false); });
    connect(m_delete, &QPushButton::clicked, this, &PicturePage::deleteClick);
    connect(m_colour, &QPushButton::clicked, this, &PicturePage::colourClick);
    for (QSpinBox* box : {m_left, m_top, m_alpha, m_outline})
        connect(box, &QSpinBox::valueChanged, this, &PicturePage::settingChanged);
    connect(m_rotation, &QSpinBox::valueChanged, this, [this](int value) {
        // The up arrow at 359 wraps round to 0.
        if (value > kMaxRotation) {
            // Without the blocker, setting 0 would enter this handler a second time; this way a
            // wrap leads to a single settingChanged() with 0.
            const QSignalBlocker block(m_rotation);
            m_rotation->setValue(0);
        }
        settingChanged();
    });
    connect(m_flip, &QComboBox::currentIndexChanged, this, &PicturePage::settingChanged);
    connect(m_shape, &QComboBox::currentIndexChanged, this, &PicturePage::settingChanged);
    // The percentages take a detour through percentChanged() so that the partner box is adjusted
    // before both values are stored.
    connect(m_widthPercent, &QSpinBox::valueChanged, this, [this] { percentChanged(true); });
    connect(m_heightPercent, &QSpinBox::valueChanged, this, [this] { percentChanged(false); });
    resetControls();
}

// Appends to m_stickers without clearing it, so a second run would double the gallery;
// m_galleryFilled in load() prevents that. Without a program folder the gallery stays empty.
void PicturePage::buildGallery() {
    QStringList files;
    if (!m_host.programFolder().isEmpty())
        files::findFilesByMask(files, m_host.programFolder() + "pictures/adorn/",
                               QStringLiteral("*.png"));
    for (const QString& path : files) {
        auto* sticker = new QToolButton(m_galleryBody);
        QImageReader reader(path);
        const QImage picture = reader.read();
        // A picture that cannot be decoded still gets its button, just without an icon; clicking
        // it ends in the message from readable().
        if (!picture.isNull())
            sticker->setIcon(QPixmap::fromImage(picture.scaled(
                kStickerThumb, kStickerThumb, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        sticker->setIconSize(QSize(kStickerThumb, kStickerThumb));
        sticker->resize(kStickerThumb, kStickerThumb);
        sticker->setAutoRaise(true);
        sticker->setCursor(Qt::PointingHandCursor);
        sticker->setToolTip(QString::fromUtf8(kStickerHint));
        sticker->setProperty("file", path);
        sticker->installEventFilter(this);
        // The path is captured by value because the loop variable is gone by the time of the
        // click.
        connect(sticker, &QToolButton::clicked, this, [this, path] { addPicture(path, false); });
        m_stickers.push_back(sticker);
    }
    placeStickers();
}

// Safe to call before the gallery is filled: with no stickers only the body is resized. It also
// puts a sticker enlarged by the pointer back to its normal size.
void PicturePage::placeStickers() {
    const int columns = galleryColumns(m_gallery->viewport()->width());
    int bottom = 0;
    for (std::size_t i = 0; i < m_stickers.size(); ++i) {
        const QPoint cell = galleryCell(static_cast<int>(i), columns);
        m_stickers[i]->setGeometry(QRect(cell, QSize(kStickerThumb, kStickerThumb)));
        bottom = cell.y() + kGalleryPitch;
    }
    // The scroll area does not resize its widget, so the body's height must be set here or there
    // would be nothing to scroll. bottom holds the lower edge of the last sticker's cell.
    m_galleryBody->resize(m_gallery->viewport()->width(), bottom + kGalleryMargin);
}

void PicturePage::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    const bool hadSelection = m_list.selectedRow() >= 0;
    m_list.select(-1);
    // Setting the current row to -1 raises currentRowChanged, which the guard keeps from running
    // rowSelected().
    m_loading = true;
    m_rows->clearSelection();
    m_rows->setCurrentRow(-1);
    m_loading = false;
    // The selection is already cleared here, so the default values shown cannot end up in an
    // entry. The string is untouched, hence no changed().
    resetControls();
    updateButtons();
    if (hadSelection)
        Q_EMIT selectionChanged(-1);
}

void PicturePage::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeStickers();
}

bool PicturePage::eventFilter(QObject* watched, QEvent* event) {
    auto* sticker = qobject_cast<QToolButton*>(watched);
    if (sticker && (event->type() == QEvent::Enter || event->type() == QEvent::Leave)) {
        // Pointing at a sticker grows it by 2 pixels on every side.
        const int grow = event->type() == QEvent::Enter ? 2 : -2;
        // Leaving uses the negative amount and so undoes entering exactly: a width of 80 becomes
        // 84 and then 80 again. Returning false lets the button handle the event as well.
        sticker->setGeometry(sticker->geometry().adjusted(-grow, -grow, grow, grow));
        return false;
    }
    // The viewport can change its width without the page being resized, for example when the
    // vertical scroll bar appears, and the number of columns depends on that width.
    if (watched == m_gallery->viewport() && event->type() == QEvent::Resize)
        placeStickers();
    if (event->type() == QEvent::Wheel &&
        (watched == m_gallery->viewport() || watched == m_settingsBox->viewport())) {
        // Qt reports 120 units for a notch, so 240 gives 2 and -120 gives -1. The event is then
        // consumed, otherwise the scroll area would add its own scrolling.
        const int notches = static_cast<QWheelEvent*>(event)->angleDelta().y() / 120;
        wheelStep(watched == m_gallery->viewport() ? m_gallery : m_settingsBox, notches);
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// Emits neither changed() nor selectionChanged(), since the string comes from the state and has
// not been edited.
void PicturePage::load() {
    if (!m_galleryFilled) {
        m_galleryFilled = true;
        buildGallery();
    }
    m_list.load(m_state.addImages);
    fillRows();
    resetControls();
    frameChanged();
    updateButtons();
}

// The draw index counts enabled entries from the bottom of the list. With three entries and the
// middle one unticked, draw index 1 is the last entry, which is shown in row 0. No signal is
// emitted, as the string was changed by the drag and not by this page.
void PicturePage::reloadFromDrag(int drawIndex) {
    m_list.load(m_state.addImages);
    const int row = m_list.rowOfDrawIndex(drawIndex);
    fillRows();
    m_list.select(row);
    if (m_list.selectedRow() >= 0) {
        // fillRows() leaves m_loading false, so the guard has to be raised again after it;
        // otherwise setCurrentRow() would run rowSelected().
        m_loading = true;
        m_rows->setCurrentRow(row);
        showEntry(m_list.row(row));
        m_loading = false;
    }
    updateButtons();
}

// For a frame of 720 x 576 left may run from -720 to 720 and top from -576 to 576. An empty frame
// keeps the previous limits.
void PicturePage::frameChanged() {
    const QSize frame = m_frame();
    if (frame.isEmpty())
        return;
    // setRange() pulls a value outside the new limits inwards and would signal it; blocked, a mere
    // change of limits does not write to the selected entry.
    const QSignalBlocker blockLeft(m_left);
    const QSignalBlocker blockTop(m_top);
    m_left->setRange(-frame.width(), frame.width());
    m_top->setRange(-frame.height(), frame.height());
}

// Relies on the order of the addTab() calls in the constructor: 0 is the sticker gallery, 1 the
// picture-in-picture page.
bool PicturePage::pictureInPictureOpen() const {
    return m_sources->currentIndex() == 1;
}

// Row r of the widget matches row r of m_list, which the other methods rely on. Clearing the
// widget loses its current row, so callers that want one set it again afterwards. The guard is
// needed because flags and check states raise itemChanged.
void PicturePage::fillRows() {
    m_loading = true;
    m_rows->clear();
    for (int r = 0; r < m_list.count(); ++r) {
        const decoration::PictureEntry& e = m_list.row(r);
        auto* item = new QListWidgetItem(QFileInfo(e.path).fileName(), m_rows);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(e.enabled ? Qt::Checked : Qt::Unchecked);
    }
    m_loading = false;
}

// Checks the format and the size without decoding the whole picture. A failure also shows the
// error box, so call it only where the user should see one.
bool PicturePage::readable(const QString& path) {
    QImageReader reader(path);
    if (reader.canRead() && !reader.size().isEmpty())
        return true;
    skin::messageBox(
        this, skin::MessageKind::Error,
        slide::defaultMessage(slide::ProblemKind::UnreadableFile, QFileInfo(path).fileName()),
        m_host.messageCaption(), skin::Button::Ok);
    return false;
}

void PicturePage::addPicture(const QString& path, bool pictureInPicture) {
    // A picture that cannot be read leaves the list, the entries and the string as they were.
    if (!readable(path))
        return;
    decoration::PictureEntry entry = pictureDefaults(pictureInPicture);
    // The position now in the controls is the starting point, even with no row selected; the other
    // settings come from the defaults and not from the controls.
    const QPoint at = cascadedPosition(QPoint(m_left->value(), m_top->value()), m_frame());
    entry.left = at.x();
    entry.top = at.y();
    entry.path = path;
    if (m_list.addEntry(entry))
        listChanged();
}

// The string is stored before the signals go out, so that a listener reading the state finds the
// new entries. With no selected row the controls keep their values and the draw index reported is
// -1.
void PicturePage::listChanged() {
    fillRows();
    const int row = m_list.selectedRow();
    if (row >= 0) {
        m_loading = true;
        m_rows->setCurrentRow(row);
        showEntry(m_list.row(row));
        m_loading = false;
    }
    store();
    updateButtons();
    Q_EMIT selectionChanged(m_list.selectedDrawIndex());
    Q_EMIT changed();
}

void PicturePage::addPictureClick() {
    const QString filter =
        qtFileFilter(QString::fromLatin1(kPictureFilter)
                         .arg(m_host.text("Dialog", "AllSupportedFile", "All Supported File"),
                              m_host.text("Dialog", "ImageFormat", "Image File")));
    const QString file = m_openPicture(this, m_host.pictureFolder(), filter);
    if (file.isEmpty())
        return;
    // Checked before the folder is remembered, so an unreadable choice does not change where the
    // dialog opens next time.
    if (!readable(file))
        return;
    m_host.setPictureFolder(QFileInfo(file).absolutePath() + '/');
    addPicture(file, true);
}

// Without the guard the first setValue() would run settingChanged() and write the remaining
// controls, still holding the previous entry's values, into the selected entry. The old guard
// value is restored because callers may have set it themselves.
void PicturePage::showEntry(const decoration::PictureEntry& e) {
    const bool was = m_loading;
    m_loading = true;
    // The limits must be current before the position is set, or the spin boxes would clamp it to
    // an outdated frame.
    frameChanged();
    m_left->setValue(e.left);
    m_top->setValue(e.top);
    m_widthPercent->setValue(e.widthPercent);
    m_heightPercent->setValue(e.heightPercent);
    m_alpha->setValue(e.alpha);
    // Values outside the range are brought to the nearest end: 400 shows as 359 and -90 as 0. An
    // unknown flip, in contrast, falls back to none.
    m_rotation->setValue(std::clamp(e.rotation, 0, kMaxRotation));
    m_flip->setCurrentIndex(e.flip >= 0 && e.flip <= 2 ? e.flip : 0);
    m_shape->setCurrentIndex(std::clamp(e.shape, 0, m_shape->count() - 1));
    m_outline->setValue(e.outlineWidth);
    // The number is kept as stored, since no control holds it; the button shows just its converted
    // colour.
    m_outlineColour = e.outlineColour;
    m_colour->setStyleSheet(
        QStringLiteral("background: %1").arg(slide::storedColour(m_outlineColour).name()));
    m_loading = was;
}

// The defaults depend on which source tab is open at the time of the call.
void PicturePage::resetControls() {
    decoration::PictureEntry defaults = pictureDefaults(pictureInPictureOpen());
    showEntry(defaults);
}

void PicturePage::rowSelected() {
    const int row = m_rows->currentRow();
    m_list.select(row);
    if (m_list.selectedRow() < 0)
        return;
    const QString path = m_list.row(row).path;
    // The file is tested again on selection because it may have been moved or deleted since it was
    // added. readable() is called for its message here.
    if (!QImageReader(path).canRead()) {
        // A row whose file cannot be read goes, with its entry.
        readable(path);
        m_list.remove(row);
        listChanged();
        return;
    }
    showEntry(m_list.row(row));
    updateButtons();
    Q_EMIT selectionChanged(m_list.selectedDrawIndex());
}

void PicturePage::rowChecked(QListWidgetItem* item) {
    if (m_loading)
        return;
    const int row = m_rows->row(item);
    m_list.setChecked(row, item->checkState() == Qt::Checked);
    store();
    // Ticking any row can shift the selected entry's draw index: with three ticked rows and row 0
    // selected it is 2, and unticking row 2 makes it 1.
    Q_EMIT selectionChanged(m_list.selectedDrawIndex());
    Q_EMIT changed();
}

void PicturePage::percentChanged(bool horizontal) {
    if (m_loading)
        return;
    if (m_keep->isChecked()) {
        QSpinBox* other = horizontal ? m_heightPercent : m_widthPercent;
        // Copies the percentage instead of scaling it: with 50 and 60, changing the width to 80
        // sets the height to 80 too. The blocker keeps the partner's change from coming back
        // through this method.
        const QSignalBlocker block(other);
        other->setValue((horizontal ? m_widthPercent : m_heightPercent)->value());
    }
    settingChanged();
}

void PicturePage::settingChanged() {
    if (m_loading)
        return;
    const QSize frame = m_frame();
    {
        // Correcting the position would otherwise call this method again from within itself.
        const QSignalBlocker blockLeft(m_left);
        const QSignalBlocker blockTop(m_top);
        m_left->setValue(pulledInside(m_left->value(), frame.width()));
        m_top->setValue(pulledInside(m_top->value(), frame.height()));
    }
    // With no row selected the values just stay in the controls, where addPicture() reads the
    // position.
    const int row = m_list.selectedRow();
    if (row < 0)
        return;
    // Copies the whole set of controls whichever one changed, so they must show the selected entry
    // in full beforehand. Path and tick are not touched, which is why the rows need no rebuilding.
    decoration::PictureEntry& e = m_list.row(row);
    e.left = m_left->value();
    e.top = m_top->value();
    e.widthPercent = m_widthPercent->value();
    e.heightPercent = m_heightPercent->value();
    e.alpha = m_alpha->value();
    e.rotation = m_rotation->value();
    e.flip = m_flip->currentIndex();
    e.shape = m_shape->currentIndex();
    e.outlineWidth = m_outline->value();
    e.outlineColour = m_outlineColour;
    store();
    Q_EMIT changed();
}

void PicturePage::deleteClick() {
    const int row = m_list.selectedRow();
    if (row < 0)
        return;
    m_list.remove(row);
    listChanged();
}

void PicturePage::moveClick(bool up) {
    const int row = m_list.selectedRow();
    // With no selection the row is -1 and both moves refuse it. Moving up means being drawn later,
    // over the entry it changed places with.
    if (up ? m_list.moveUp(row) : m_list.moveDown(row))
        listChanged();
}

void PicturePage::colourClick() {
    const auto chosen = m_chooseColour(this, slide::storedColour(m_outlineColour));
    if (!chosen)
        return;
    // Must be set before settingChanged(), which takes the outline colour from this field. With no
    // row selected the colour is remembered but not stored.
    m_outlineColour = slide::storedColourValue(*chosen);
    m_colour->setStyleSheet(QStringLiteral("background: %1").arg(chosen->name()));
    settingChanged();
}

void PicturePage::updateButtons() {
    const int row = m_list.selectedRow();
    // Of three rows, row 0 can only go down and row 2 only up. The row >= 0 test for down matters
    // because -1 + 1 is below the count of a non-empty list.
    m_up->setEnabled(row > 0 && m_list.count() >= 2);
    m_down->setEnabled(row >= 0 && row + 1 < m_list.count());
    m_delete->setEnabled(row >= 0);
}

// Text and flag are written together so they cannot drift apart; the flag follows the enabled
// entries, not whether the text is empty. Signalling is left to the callers.
void PicturePage::store() {
    m_state.addImages = m_list.text();
    m_state.hasAddImage = m_list.hasEnabled();
}

} // namespace editor
