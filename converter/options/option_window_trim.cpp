// The options window's Trim page: the start and end edits, the three markers under the
// position slider and the clip list.

#include "converter/options/option_controls.h"
#include "converter/options/option_window.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSlider>

namespace options {

// Builds the page and connects it. The object names matter, because other methods look controls up
// by them, as with chkCutClip. The window must build this page before using the time edits or the
// clip list.
QWidget* OptionWindow::buildTrimPage() {
    auto* page = new QWidget;
    auto* g = new QGridLayout(page);
    g->addWidget(captionLabel("lblStartTime", page), 0, 0);
    m_edtStart = new TimeEdit(page);
    m_edtStart->setObjectName(QStringLiteral("edtStartTime"));
    g->addWidget(m_edtStart, 0, 1);
    g->addWidget(captionLabel("lblEndTime", page), 1, 0);
    m_edtEnd = new TimeEdit(page);
    m_edtEnd->setObjectName(QStringLiteral("edtEndTime"));
    g->addWidget(m_edtEnd, 1, 1);
    auto* cut = new QCheckBox(page);
    cut->setObjectName(QStringLiteral("chkCutClip"));
    // Never shown on the page by this method; the box serves as a named value that startEdited and
    // endEdited enable when the range is valid.
    cut->hide();
    m_lstClips = new QListWidget(page);
    m_lstClips->setObjectName(QStringLiteral("lbClipList"));
    g->addWidget(m_lstClips, 0, 2, 3, 1);
    m_btnAddClip = new QPushButton(page);
    m_btnModifyClip = new QPushButton(page);
    m_btnDeleteClip = new QPushButton(page);
    m_btnAddClip->setObjectName(QStringLiteral("btnAddClip"));
    m_btnModifyClip->setObjectName(QStringLiteral("btnModifyClip"));
    m_btnDeleteClip->setObjectName(QStringLiteral("btnDeleteClip"));
    // With no times and no clip chosen there is nothing to act on. timesChanged, startEdited,
    // endEdited and showClips enable the buttons later.
    for (QPushButton* b : {m_btnAddClip, m_btnModifyClip, m_btnDeleteClip})
        b->setEnabled(false);
    g->addWidget(m_btnAddClip, 0, 3);
    g->addWidget(m_btnModifyClip, 1, 3);
    g->addWidget(m_btnDeleteClip, 2, 3);
    m_chkMergeClips = new QCheckBox(page);
    m_chkMergeClips->setObjectName(QStringLiteral("chbMergeOneFile"));
    m_chkMergeClips->setEnabled(false);
    g->addWidget(m_chkMergeClips, 3, 2);
    // Typing a time pauses the preview.
    m_edtStart->installEventFilter(this);
    m_edtEnd->installEventFilter(this);
    // timeLeft leads to the corrections, the seek and the marker; textChanged fires at each change
    // of the text and only refreshes the Add button.
    connect(m_edtStart, &TimeEdit::timeLeft, this, &OptionWindow::startEdited);
    connect(m_edtEnd, &TimeEdit::timeLeft, this, &OptionWindow::endEdited);
    connect(m_edtStart, &QLineEdit::textChanged, this, &OptionWindow::timesChanged);
    connect(m_edtEnd, &QLineEdit::textChanged, this, &OptionWindow::timesChanged);
    connect(m_btnAddClip, &QPushButton::clicked, this, &OptionWindow::addClip);
    connect(m_btnModifyClip, &QPushButton::clicked, this, &OptionWindow::modifyClip);
    connect(m_btnDeleteClip, &QPushButton::clicked, this, &OptionWindow::deleteClip);
    // The row number is taken first and passed on instead of the item, because pickClip ends in
    // showClips, which deletes all the list's items.
    connect(m_lstClips, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { pickClip(m_lstClips->row(item)); });
    return page;
}

// Returns the page and the position values to the state without a file.
void OptionWindow::clearFrameView() {
    m_durationUs = 0;
    m_currentUs = 0;
    m_startPositionUs = 0;
    // The largest start and the smallest end form an empty range, so m_startUs < m_endUs stays
    // false until both ends have been set. A start of 5 seconds alone does not enable the cut box.
    m_startUs = std::numeric_limits<int64_t>::max();
    m_endUs = std::numeric_limits<int64_t>::min();
    m_slider->setValue(0);
    auto* cut = qobject_cast<QCheckBox*>(control("chkCutClip"));
    cut->setEnabled(false);
    cut->setChecked(false);
    m_edtStart->setTimeUs(0);
    m_edtEnd->setTimeUs(0);
}

QWidget* OptionWindow::marker(TrimMarker which) const {
    switch (which) {
    case TrimMarker::Thumb:
        return m_thumb;
    case TrimMarker::Start:
        return m_startMarker;
    case TrimMarker::End:
        return m_endMarker;
    }
    // Reached only for a value outside the three enumerators.
    return nullptr;
}

void OptionWindow::homeMarkers() {
    m_lefts = MarkerLefts{};
    placeMarkers();
}

// Moves the marker widgets to the positions in m_lefts, the one place where they are kept. Code
// that changes m_lefts has to call this for the change to show.
void OptionWindow::placeMarkers() {
    m_thumb->setGeometry(m_lefts.thumb, 18, kTrimMarkerWidth, 17);
    m_startMarker->setGeometry(m_lefts.start, 18, kTrimMarkerWidth, 8);
    m_endMarker->setGeometry(m_lefts.end, 18, kTrimMarkerWidth, 8);
    const int barLeft = m_lefts.start + kTrimMarkerWidth;
    // The bar fills the gap between the right side of the start marker and the left side of the
    // end marker. When they touch or cross, as with start 100 and end 60, the gap is negative and
    // the width becomes 0.
    m_bar->setGeometry(barLeft, 20, std::max(0, m_lefts.end - barLeft), 3);
}

// Applies one mouse step. dragTrimAction works out the new marker positions, the slider value and
// the time together, so all three come from the same step. The thumb only seeks; the other two
// markers also write their time edit.
void OptionWindow::dragMarker(TrimMarker which, int x, int grabX) {
    const DragStep step =
        dragTrimAction(which, x, grabX, m_lefts, m_slider->maximum(), m_durationUs);
    m_lefts = step.lefts;
    // Marks the slider change as the code's own; the seek is made once, below, with the exact
    // time.
    m_trackChanging = true;
    m_slider->setValue(step.sliderValue);
    m_trackChanging = false;
    m_player->seek(step.timeUs);
    if (which == TrimMarker::Start)
        m_edtStart->setTimeUs(step.timeUs);
    else if (which == TrimMarker::End)
        m_edtEnd->setTimeUs(step.timeUs);
    placeMarkers();
}

void OptionWindow::timesChanged() {
    // Equal or reversed times would make an empty clip, so the start has to be strictly smaller.
    m_btnAddClip->setEnabled(m_edtStart->timeUs() < m_edtEnd->timeUs());
}

void OptionWindow::startEdited() {
    const int64_t start = typedStart(m_edtStart->timeUs(), m_edtEnd->timeUs(), m_durationUs);
    // The time corrected against the end and the duration goes back into the edit. A changed text
    // runs timesChanged at once, so the Add button is already up to date when it is read below.
    m_edtStart->setTimeUs(start);
    m_player->seek(start);
    m_startUs = start;
    m_lefts.start = startLeftFor(start, m_slider->maximum());
    placeMarkers();
    m_startPositionUs = m_startUs;
    control("chkCutClip")->setEnabled(m_startUs < m_endUs);
    // The Add button's state stands for a valid range; changing a clip also needs one selected.
    m_btnModifyClip->setEnabled(m_btnAddClip->isEnabled() && m_clips.selected() >= 0);
}

// Mirrors startEdited for the end time: correct, write back, seek, move the marker, then refresh
// the controls that need a valid range.
void OptionWindow::endEdited() {
    const int64_t end = typedEnd(m_edtStart->timeUs(), m_edtEnd->timeUs(), m_durationUs);
    m_edtEnd->setTimeUs(end);
    m_player->seek(end);
    m_endUs = end;
    m_lefts.end = endLeftFor(end, m_slider->maximum());
    placeMarkers();
    // The end must also be above 0 here, so an end that is still unset does not allow the cut.
    control("chkCutClip")->setEnabled(m_endUs > 0 && m_startUs < m_endUs);
    m_btnModifyClip->setEnabled(m_btnAddClip->isEnabled() && m_clips.selected() >= 0);
}

void OptionWindow::addClip() {
    // This kind of request takes no clips: the user gets a message and the list stays as it is.
    if (m_request.nodeKind == 3) {
        m_ctx.showError(texts::tx("OutputSettings", "CutInfo"));
        return;
    }
    // The clips are stored as the edits' text, not as microseconds; pickClip reads the times back
    // out of the captions.
    m_clips.add(m_edtStart->text(), m_edtEnd->text());
    showClips();
}

void OptionWindow::modifyClip() {
    m_clips.modify(m_edtStart->text(), m_edtEnd->text());
    showClips();
}

void OptionWindow::deleteClip() {
    m_clips.remove();
    showClips();
}

// Loads a clicked clip into the edits, the markers and the preview, which goes to the clip's
// start.
void OptionWindow::pickClip(int item) {
    m_clips.select(item);
    // select may leave nothing selected, and then item must not be used as an index below.
    if (m_clips.selected() < 0)
        return;
    const QString caption = m_clips.captions()[item];
    m_edtStart->setText(ClipList::startTextOf(caption));
    // The time is read back from the edit after its text was set, so the edit does the conversion
    // from text.
    m_startUs = m_edtStart->timeUs();
    m_edtEnd->setText(ClipList::endTextOf(caption));
    m_endUs = m_edtEnd->timeUs();
    m_player->seek(m_startUs);
    m_lefts.start = startLeftFor(m_startUs, m_slider->maximum());
    m_lefts.end = endLeftFor(m_endUs, m_slider->maximum());
    placeMarkers();
    showClips();
}

void OptionWindow::showClips() {
    // Rebuilding the rows and setting the current one would emit selection signals; they are held
    // back until the method returns.
    const QSignalBlocker block(m_lstClips);
    m_lstClips->clear();
    for (int i = 0; i < m_clips.count(); ++i)
        m_lstClips->addItem(new QListWidgetItem(
            m_clipIcon, m_clips.title(i) + QStringLiteral("  ") + m_clips.captions()[i]));
    // With nothing selected the row is -1, which leaves the list without a current row.
    m_lstClips->setCurrentRow(m_clips.selected());
    const bool selected = m_clips.selected() >= 0;
    m_btnDeleteClip->setEnabled(selected);
    m_btnModifyClip->setEnabled(selected);
    m_chkMergeClips->setEnabled(m_clips.mergeEnabled());
    // A disabled box must not keep its tick, or merging would stay requested for a list that does
    // not allow it.
    if (!m_chkMergeClips->isEnabled())
        m_chkMergeClips->setChecked(false);
}

// Serves all three markers; a widget that is neither the thumb nor the start marker is taken as
// the end marker. True means the event is used up.
bool OptionWindow::markerMouse(QWidget* markerWidget, QEvent* event) {
    const TrimMarker which = markerWidget == m_thumb         ? TrimMarker::Thumb
                             : markerWidget == m_startMarker ? TrimMarker::Start
                                                             : TrimMarker::End;
    auto* me = static_cast<QMouseEvent*>(event);
    const bool playing = m_player->state() == media::PlayState::Play ||
                         m_player->state() == media::PlayState::Resume;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (me->button() != Qt::LeftButton)
            return false;
        // Where inside the marker the press landed. dragMarker passes it on so that the marker
        // need not jump its edge to the mouse.
        m_grabX = int(me->position().x());
        m_playingBefore = playing;
        if (playing)
            m_player->togglePause();
        return true;
    case QEvent::MouseMove:
        if (!(me->buttons() & Qt::LeftButton))
            return false;
        // The marker moves during the drag, so its own coordinates shift under the mouse; those of
        // the strip stay still.
        dragMarker(which, int(markerWidget->mapTo(m_markerStrip, me->position().toPoint()).x()),
                   m_grabX);
        return true;
    case QEvent::MouseButtonRelease:
        // Only the thumb resumes a preview that the press paused. After a start or end drag it
        // stays paused on the chosen frame.
        if (which == TrimMarker::Thumb && m_playingBefore)
            m_player->togglePause();
        return true;
    default:
        return false;
    }
}

} // namespace options
