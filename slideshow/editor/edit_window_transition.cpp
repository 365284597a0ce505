// The transition page: the 177 transitions with their preview, the display mode and the two
// durations.

#include "slideshow/editor/edit_window.h"

#include "slideshow/render/slide/picture_loader.h"
#include "slideshow/render/transitions/transition_player.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

namespace editor {

namespace {

// One decimal means that the box rounds whatever setValue() gives it, and the range clamps it.
// value() can therefore differ from the stored duration, which loadTransitionControls() and
// readTransitionControls() allow for.
QDoubleSpinBox* delayBox(QWidget* parent, double min, double max) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(min, max);
    box->setSingleStep(kDelayStep);
    box->setDecimals(1);
    return box;
}

// A picture repeated over size: the player's outgoing picture, tiled as its background.
QImage tiled(const QImage& picture, QSize size) {
    // The texture brush repeats the picture from the top left corner without scaling: a 400 x 300
    // picture over 1000 x 700 gives three columns and three rows, the last ones cut off. The black
    // fill shows through transparent parts and is all that remains for a null picture.
    QImage out(size, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::black);
    if (!picture.isNull()) {
        QPainter p(&out);
        p.fillRect(out.rect(), QBrush(picture));
    }
    return out;
}

} // namespace

// Creates the controls without their texts, which applyTexts() sets later, and without the
// record's values, which loadTransitionControls() sets. m_player must exist before this runs,
// because its stopped signal is connected here. The page owns the widgets through Qt's parent
// links.
QWidget* EditWindow::buildTransitionPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    m_transitionLabel = new QLabel(page);
    m_transitionList = new QComboBox(page);
    m_transitionList->setObjectName("spSkinComboBox1");
    // Row i stands for transition number i + 1, a shift that previewTransitionClick() and
    // EditorState rely on. Sorting or filtering the list would break it.
    for (int i = 0; i < kTransitionItems; ++i)
        m_transitionList->addItem(transitionItemText(i));
    m_previewTransition = new QPushButton(page);
    m_previewTransition->setObjectName("btnPreview");
    m_displayLabel = new QLabel(page);
    m_displayList = new QComboBox(page);
    m_displayList->setObjectName("spSkinComboBox2");
    for (int i = 0; i < kDisplayItems; ++i)
        m_displayList->addItem(QString()); // texts: applyTexts()
    m_pictureDelayLabel = new QLabel(page);
    m_pictureDelay = delayBox(page, kPictureDelayMin, kPictureDelayMax);
    m_pictureDelay->setObjectName("sePictureDelay");
    m_transitionDelayLabel = new QLabel(page);
    m_transitionDelay = delayBox(page, kTransitionDelayMin, kTransitionDelayMax);
    m_transitionDelay->setObjectName("seTransitionDelay");
    grid->addWidget(m_transitionLabel, 0, 0);
    grid->addWidget(m_transitionList, 0, 1);
    grid->addWidget(m_previewTransition, 0, 2);
    grid->addWidget(m_displayLabel, 1, 0);
    grid->addWidget(m_displayList, 1, 1);
    grid->addWidget(m_pictureDelayLabel, 2, 0);
    grid->addWidget(m_pictureDelay, 2, 1);
    grid->addWidget(m_transitionDelayLabel, 3, 0);
    grid->addWidget(m_transitionDelay, 3, 1);

    // The handlers are connected after the lists are filled: adding the first item to an empty
    // combo box changes its index from -1 to 0, which would otherwise already count as a change by
    // the user.
    auto changed = [this] { markChanged(); };
    connect(m_transitionList, &QComboBox::currentIndexChanged, this, [this](int i) {
        m_transitionList->setToolTip(m_transitionList->itemText(i));
        markChanged();
    });
    connect(m_displayList, &QComboBox::currentIndexChanged, this, changed);
    connect(m_pictureDelay, &QDoubleSpinBox::valueChanged, this, changed);
    connect(m_transitionDelay, &QDoubleSpinBox::valueChanged, this, changed);
    connect(m_previewTransition, &QPushButton::clicked, this, &EditWindow::previewTransitionClick);
    // Both kinds of playback end here, so m_playing decides. A caption animation keeps the player
    // visible and leaves the rest to the timer; a transition undoes what previewTransitionClick()
    // did: the preview returns and the button is enabled again.
    connect(m_player, &transitions::TransitionPlayer::stopped, this, [this] {
        if (m_playing == Playing::CaptionAnimation) {
            m_timerCaptionPreview->start(); // the animation stands a second, then goes
            return;
        }
        m_playing = Playing::Nothing;
        m_player->hide();
        m_preview->show();
        m_previewTransition->setEnabled(true);
    });
    return page;
}

// Setters that change a value emit the signals connected in buildTransitionPage(), so
// markChanged() can run during loading.
void EditWindow::loadTransitionControls() {
    m_transitionList->setCurrentIndex(m_state.transitionItem);
    // Set by hand because setCurrentIndex() emits nothing when the index stays the same, and the
    // tool tip would then be missing.
    m_transitionList->setToolTip(m_transitionList->currentText());
    m_displayList->setCurrentIndex(m_state.displayItem);
    m_pictureDelay->setValue(m_state.pictureDelaySeconds);
    m_transitionDelay->setValue(m_state.transitionDelaySeconds);
    // Read back from the box, not from m_state, to get the rounded value: a stored 3.27 s within
    // the range shows as 3.3, and 3.3 is what is remembered.
    m_shownPictureDelay = m_pictureDelay->value();
    m_shownTransitionDelay = m_transitionDelay->value();
}

void EditWindow::readTransitionControls() {
    m_state.transitionItem = m_transitionList->currentIndex();
    m_state.displayItem = m_displayList->currentIndex();
    // The boxes show one decimal; a stored value they cannot show stays as stored unless the
    // user moved the box.
    if (m_pictureDelay->value() != m_shownPictureDelay)
        m_state.pictureDelaySeconds = m_pictureDelay->value();
    if (m_transitionDelay->value() != m_shownTransitionDelay)
        m_state.transitionDelaySeconds = m_transitionDelay->value();
}

// The chosen transition from the nearest earlier picture item (the placeholder when there is
// none), tiled behind, to the current preview.
void EditWindow::previewTransitionClick() {
    // Walks back until a picture loads, passing over videos and files that cannot be read. If item
    // 2 is edited and item 1 is a video, item 0 is used; for item 0 the loop does not run at all.
    QImage from;
    for (int i = m_index - 1; i >= 0 && from.isNull(); --i) {
        const storyboard::MyRec* rec = m_host.recordAt(i);
        if (!rec || rec->isVideo)
            continue;
        const auto loaded = slide::readPicture(rec->ImageFileName);
        if (loaded)
            from = loaded.value();
    }
    if (from.isNull()) {
        from = QImage(16, 16, QImage::Format_ARGB32_Premultiplied);
        from.fill(QColor(128, 128, 128)); // the placeholder picture
    }
    const QPixmap shown = m_preview->pixmap();
    QImage to = shown.isNull() ? QImage() : shown.toImage();
    if (to.isNull()) {
        // A QImage with a zero side is null, hence the minimum of 1 for a preview that has no size
        // yet.
        to = QImage(std::max(1, m_preview->width()), std::max(1, m_preview->height()),
                    QImage::Format_ARGB32_Premultiplied);
        to.fill(Qt::black);
    }
    // Geometry is relative to the parent widget, so the player covers the preview exactly only
    // while both have the same parent.
    m_player->setGeometry(m_preview->geometry());
    m_player->setPicture(to);
    m_player->setBackground(tiled(from, to.size()));
    m_player->setStyle(m_transitionList->currentIndex() + 1);
    m_player->setReverse(false);
    // Set before start(), so that the stopped handler takes the transition branch. The button
    // stays disabled until that handler runs, which keeps a second click from restarting a running
    // preview.
    m_playing = Playing::Transition;
    m_previewTransition->setEnabled(false);
    m_preview->hide();
    m_player->show();
    m_player->raise();
    m_player->start();
}

} // namespace editor
