#pragma once
// The slideshow preview: the pictures of the render parameter table, one after another through
// the transition of each slide (the table's transition numbers are the player's styles), each
// picture drawn to fit, with the music of the music list playing from the audio mixer. Nothing
// of a render runs: no frame source, no encoder.
//
// The window plays the table it is given and reads nothing else of the main window; it only
// turns the main window's hand-over flag off while it is open (a document sent by a second
// instance waits) and on again when it closes.
//
// A picture that cannot be read is reported once per preview (the box names the file) and
// shows as black; the show goes on with the next one. With no pictures nothing is loaded and
// no timer runs; without music no sound device is opened.
//
// Main thread only. The sound plays on the media player's threads, which pull from the mixer;
// closing the window stops the player and joins its threads before the mixer goes.

#include "platform/core/result.h"
#include "slideshow/render/output/pic_pram.h"
#include "slideshow/storyboard/my_rec.h"

#include <QDialog>
#include <QImage>
#include <QSet>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QDoubleSpinBox;
class QStatusBar;

namespace job {
class AudioMixer;
}
namespace media {
class Player;
}
namespace transitions {
class TransitionPlayer;
}

namespace slidepreview {

// The interface text of section/key.
using TextLookup = std::function<QString(QStringView section, QStringView key)>;

struct PreviewSetup {
    output::PicPram table; // slide rows as getPictruePara filled them
    int picCount = 0;
    // The picture list the table was filled from (the intervals are read from it) and the music
    // list (its files are played, in order, over and over).
    std::vector<storyboard::MyRec> pictures;
    std::vector<storyboard::MyRec> music;
    // The first slide's times (setPreviewInterval from no slide).
    output::PreviewInterval first;
    QString appTitle;
    // The picture laid behind the slides; none when empty or unreadable.
    QString backdropFile;
    TextLookup text;
    // Off while the window is open, on again when it closes.
    std::function<void(bool)> setAcceptDocuments;
};

class PreviewWindow : public QDialog {
    Q_OBJECT
public:
    // The picture player's area; the window's client is this plus the status bar's height.
    static constexpr int kShowWidth = 640;
    static constexpr int kShowHeight = 480;

    explicit PreviewWindow(PreviewSetup setup, QWidget* parent = nullptr);
    ~PreviewWindow() override;

    transitions::TransitionPlayer* picShow() const { return m_picShow; }
    QStatusBar* statusBar() const { return m_statusBar; }
    // The sound player; null before the first showing and when there is no music.
    media::Player* soundPlayer() const { return m_player.get(); }
    // The client size the preview start gives the window.
    QSize clientSize() const;

    // The picture player on the whole screen (frameless, cursor hidden) or back in the window.
    void setFullScreen(bool on);
    bool isFullScreenShown() const { return m_fullScreen; }

    void done(int result) override;

Q_SIGNALS:
    // Tests: a slide's transition began with this picture (index into the table's rows).
    void slideShown(int row, const QImage& picture, int style);

protected:
    // Where the picture player sits in the window (the whole client above the status bar).
    virtual QRect showArea() const;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build();
    void initPlayer();
    void armTimer();
    void showNextSlide();
    void loadNextPicture();
    void onTransitionStarted();
    void onTransitionStopped();
    void shutDown();

    PreviewSetup m_setup;
    QStringList m_pictures; // the table's files, rows 0 .. picCount - 1
    int m_pictureIndex = -1;
    bool m_fileLoading = false;
    bool m_firstArmed = false;
    bool m_initialised = false;
    bool m_closed = false;
    output::PreviewInterval m_interval; // the slide shown next (or now, during its transition)
    QSet<QString> m_reported;           // files whose failure was told
    QImage m_nextPicture;
    QTimer m_timer;

    transitions::TransitionPlayer* m_picShow = nullptr;
    QStatusBar* m_statusBar = nullptr;
    QDoubleSpinBox* m_pictureDelay = nullptr;
    QDoubleSpinBox* m_transitionDelay = nullptr;
    bool m_fullScreen = false;

    // The player pulls from the mixer on its own threads: it goes first.
    std::shared_ptr<job::AudioMixer> m_mixer;
    std::unique_ptr<media::Player> m_player;
};

// The picture of file as the preview shows it: at its own size when it fits in area, else
// fitted whole, centred, on black at area's size; opaque. Fails with the loader's error.
core::Result<QImage> previewPicture(const QString& file, QSize area);

} // namespace slidepreview
