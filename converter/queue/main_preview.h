#pragma once
// The main window's preview of the focused queue entry, without widgets: which input opens,
// play, pause and resume on one button, stop, the 190-step position slider and its label, and
// what each state the player reports enables. The window binds its controls to controls() and
// forwards the player's events; tests drive it with a player of their own.
//
// Main thread only. Times are microseconds.

#include "platform/media/player.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace queue {

// What the preview asks of its player (media::Player in the window).
class PreviewPlayer {
public:
    virtual ~PreviewPlayer() = default;
    // Opens input and plays it (or stands paused on its first picture); false when it cannot.
    // The player reports fileOpened and a state during the call.
    virtual bool open(const QString& input, bool paused) = 0;
    // Reports state Stop during the call.
    virtual void stop(bool wait) = 0;
    virtual void togglePause() = 0;
    virtual void seek(int64_t timeUs, int flags) = 0;
    virtual media::PlayState state() const = 0;
    virtual int64_t positionUs() const = 0;
    virtual void setDeinterlace(bool on) = 0;
};

// The preview's controls as the window shows them.
struct PreviewControls {
    bool playEnabled = false;
    int playImage = 0; // 0 play, 1 pause
    QString playHint;  // Hint/PlayHint or Hint/PausePreHint
    bool stopEnabled = false;
    bool snapshotEnabled = false;
    QString label;
    int sliderValue = 0;
    bool coverShown = true; // the still picture over the video panel
    bool waiting = false;   // the cover shows the waiting picture (an open is under way)
};

// The focused entry as the preview's rules see it.
struct PreviewFocus {
    bool focused = false;
    QString id;            // the record's Id
    bool playable = false; // exactly one node selected, not a disc, not a still picture
    bool converting = false;
};

class MainPreview {
public:
    // The slider's steps: one step is 1/190 of the duration.
    static constexpr int kSliderSteps = 190;

    // focus: asked at every event, since the user may have moved on while the preview ran.
    MainPreview(PreviewPlayer& player, std::function<PreviewFocus()> focus);

    const PreviewControls& controls() const { return m_controls; }
    // Called after every change of controls().
    void setChangedHandler(std::function<void()> changed) { m_changed = std::move(changed); }

    // The play button: pauses a playing preview, resumes a paused one, else opens input for
    // the record id (nothing opens for a still picture). True when an input was opened.
    bool play(const QString& id, const QString& input, bool stillPicture);
    // Stops the preview and shows the cover (focus changes, remove, clear, edit, the run).
    // disablePlay: the entry is about to go (remove, clear), so the button is disabled too.
    void stopPreview(bool disablePlay = false);
    // The queue's focus moved: a failed open is forgotten, the play button follows the
    // entry now focused.
    void focusChanged();
    // The input name of the playing entry changed (a DVD title's deinterlace box or audio
    // stream): a playing or paused preview opens it again at the same position, paused when
    // it was paused; otherwise nothing happens.
    void inputChanged(const QString& input);

    bool isOpening() const { return m_opening; }
    const QString& playId() const { return m_playId; }
    int64_t durationUs() const { return m_durationUs; }

    // The player's events.
    void fileOpened(int64_t durationUs);
    void position(int64_t positionUs);
    void stateChanged(media::PlayState state);

    // The slider under the user's hand: pressed, moved while pressed, released, and a click
    // beside the handle that moves it by a step. Only these seek; the position events move the
    // slider without seeking.
    void sliderPressed();
    void sliderMoved(int value);
    void sliderReleased(int value);
    void sliderClicked(int value);

private:
    bool playCondition() const;
    void seekToStep(int value);
    void changed();

    PreviewPlayer& m_player;
    std::function<PreviewFocus()> m_focus;
    std::function<void()> m_changed;
    PreviewControls m_controls;
    bool m_opening = false; // an open is under way, or failed until the focus moves
    bool m_userMove = false;
    int64_t m_durationUs = 0;
    QString m_playId;
};

} // namespace queue

namespace queue {

// The preview's player as a media::Player drawing into sink.
class MediaPreviewPlayer final : public PreviewPlayer {
public:
    MediaPreviewPlayer(media::Player& player, media::FrameSink* sink)
        : m_player(player), m_sink(sink) {}
    bool open(const QString& input, bool paused) override {
        return m_player.open(media::PlayerInput::file(input), m_sink, paused).ok();
    }
    void stop(bool wait) override { m_player.stop(wait); }
    void togglePause() override { m_player.togglePause(); }
    void seek(int64_t timeUs, int flags) override { m_player.seek(timeUs, flags); }
    media::PlayState state() const override { return m_player.state(); }
    int64_t positionUs() const override { return m_player.positionUs(); }
    void setDeinterlace(bool on) override { m_player.setDeinterlace(on); }
    // Where the pictures go; null plays the sound alone.
    void setSink(media::FrameSink* sink) { m_sink = sink; }

private:
    media::Player& m_player;
    media::FrameSink* m_sink;
};

} // namespace queue
