/*
 * Keeps one set of control values in step with a player and with the queue's focus. User actions
 * enter through play(), stopPreview() and the slider methods, and the player answers through
 * fileOpened(), position() and stateChanged(), partly while open() or stop() is still running.
 * Members those events read must therefore be set before the player is called. The focus is asked
 * anew at each decision instead of being stored, and changed() tells the window to read the
 * controls again.
 */
#include "converter/queue/main_preview.h"

#include "converter/queue/time_text.h"
#include "texts/texts.h"

namespace queue {

namespace {

using media::PlayState;
using texts::tx;

// The label under the picture, in one format whatever set it: "01:05 / 12:30", and from one
// hour "1:02:03 / 1:30:00"; a stopped or ended preview reads "00:00 / 00:00".
QString positionText(int64_t positionUs, int64_t durationUs) {
    return getTimeStr(positionUs) + QStringLiteral(" / ") + getTimeStr(durationUs);
}

} // namespace

MainPreview::MainPreview(PreviewPlayer& player, std::function<PreviewFocus()> focus)
    : m_player(player), m_focus(std::move(focus)) {
    m_controls.playHint = tx("Hint", "PlayHint");
}

void MainPreview::changed() {
    if (m_changed)
        m_changed();
}

// m_opening keeps the button off during an open and after a failed one; focusChanged() clears it.
bool MainPreview::playCondition() const {
    const PreviewFocus f = m_focus();
    return !m_opening && f.focused && f.playable && !f.converting;
}

bool MainPreview::play(const QString& id, const QString& input, bool stillPicture) {
    m_controls.waiting = true;
    // Every preview is deinterlaced.
    m_player.setDeinterlace(true);
    const PlayState s = m_player.state();
    // One button serves both ways: a playing preview is paused and a paused one resumed. The
    // result is false because no input was opened.
    if (m_controls.playImage == 1 || s == PlayState::Pause) {
        m_player.togglePause();
        changed();
        return false;
    }
    m_controls.playEnabled = false;
    // Set before open(), since the player reports events during that call and position() stops a
    // preview whose m_playId is not the focused id.
    m_opening = true;
    m_playId = id;
    changed();
    if (stillPicture)
        return false;
    if (!m_player.open(input, false)) {
        // The button stays disabled, the waiting picture on the cover, until the focus moves.
        changed();
        return false;
    }
    // From here playCondition() can be true again; left set, the next pause would disable the
    // button that resumes.
    m_opening = false;
    m_controls.playEnabled = true;
    m_controls.coverShown = false;
    changed();
    return true;
}

// stopEnabled doubles as the sign that a preview is running. Without it only the cover and the
// play button are touched and the player is left alone.
void MainPreview::stopPreview(bool disablePlay) {
    m_controls.coverShown = true;
    m_controls.waiting = false;
    if (!m_controls.stopEnabled) {
        if (disablePlay)
            m_controls.playEnabled = false;
        changed();
        return;
    }
    // The player reports Stop inside this call, and stateChanged() may enable the play button
    // again, so disablePlay is applied only afterwards. That report also clears snapshotEnabled.
    m_player.stop(true);
    if (disablePlay)
        m_controls.playEnabled = false;
    m_controls.playImage = 0;
    m_controls.playHint = tx("Hint", "PlayHint");
    m_controls.label = positionText(0, 0);
    m_controls.sliderValue = 0;
    m_controls.stopEnabled = false;
    changed();
}

void MainPreview::focusChanged() {
    m_opening = false;
    const PreviewFocus f = m_focus();
    if (!f.converting)
        stopPreview();
    // Needs m_opening cleared first, and overrides whatever the stop above left in the button.
    // During a conversion it comes out false.
    m_controls.playEnabled = playCondition();
    changed();
}

void MainPreview::inputChanged(const QString& input) {
    const PlayState s = m_player.state();
    const bool playing = s == PlayState::Play || s == PlayState::Resume;
    if (!playing && s != PlayState::Pause)
        return;
    // Position and playing state are taken before stop(), which ends the old input. If the new one
    // does not open, no seek follows.
    const int64_t at = m_player.positionUs();
    m_player.stop(false);
    if (m_player.open(input, !playing))
        m_player.seek(at, media::SeekDefault);
}

void MainPreview::fileOpened(int64_t durationUs) {
    m_durationUs = durationUs;
}

void MainPreview::position(int64_t positionUs) {
    m_controls.label = positionText(positionUs, m_durationUs);
    // Multiplied in 64 bits before dividing: 30 s of 120 s gives 190 * 30 / 120 = 47, rounded
    // down. An unknown duration would divide by zero, and a slider held by the user must not be
    // pulled away; the label still follows.
    if (positionUs >= 0 && m_durationUs > 0 && !m_userMove)
        m_controls.sliderValue = int(int64_t(kSliderSteps) * positionUs / m_durationUs);
    changed();
    const PreviewFocus f = m_focus();
    // Checked with each position event, so a preview that outlived its entry's focus ends here.
    if (!f.focused || f.id != m_playId)
        stopPreview();
}

void MainPreview::stateChanged(PlayState state) {
    m_controls.waiting = false;
    // stopEnabled is cleared before stopPreview() so that it takes its short path and does not
    // call the player's stop() again from within a stop report.
    if (!m_focus().focused) {
        m_controls.playEnabled = false;
        m_controls.stopEnabled = false;
        m_controls.snapshotEnabled = false;
        stopPreview();
        return;
    }
    switch (state) {
    case PlayState::Play:
    case PlayState::Resume:
        m_controls.playEnabled = true;
        m_controls.playImage = 1;
        m_controls.playHint = tx("Hint", "PausePreHint");
        m_controls.stopEnabled = true;
        m_controls.snapshotEnabled = true;
        break;
    case PlayState::Pause:
        m_controls.playImage = 0;
        m_controls.playHint = tx("Hint", "PlayHint");
        m_controls.playEnabled = playCondition();
        m_controls.stopEnabled = true;
        m_controls.snapshotEnabled = true;
        break;
    case PlayState::Step:
        return;
    case PlayState::Stop:
    case PlayState::End:
        m_controls.playEnabled = playCondition();
        m_controls.playImage = 0;
        m_controls.playHint = tx("Hint", "PlayHint");
        m_controls.stopEnabled = false;
        m_controls.snapshotEnabled = false;
        m_controls.label = positionText(0, 0);
        m_controls.sliderValue = 0;
        break;
    }
    changed();
    if (state == PlayState::End) {
        // The preview stands paused on its first picture.
        m_player.seek(0, media::SeekBackward | media::SeekAnyFrame);
        m_player.togglePause();
    }
}

void MainPreview::seekToStep(int value) {
    // The reverse of the slider sum in position(): step 95 of a ten-minute file seeks to 300 s.
    m_player.seek(m_durationUs * value / kSliderSteps, media::SeekDefault);
}

void MainPreview::sliderPressed() {
    // Until the release, position() leaves the slider where the user holds it.
    m_userMove = true;
}

void MainPreview::sliderMoved(int value) {
    m_controls.sliderValue = value;
    if (m_userMove)
        seekToStep(value);
}

void MainPreview::sliderReleased(int value) {
    m_controls.sliderValue = value;
    if (m_userMove)
        seekToStep(value);
    // Cleared only after the seek, so a position reported during it does not move the slider.
    m_userMove = false;
}

void MainPreview::sliderClicked(int value) {
    m_controls.sliderValue = value;
    seekToStep(value);
}

} // namespace queue
