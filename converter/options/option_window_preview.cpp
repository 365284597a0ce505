// The options window's preview: the player drawing into the screen, the play and stop
// buttons, the position slider and label, the live picture values and what the hooks read.

#include "converter/options/option_controls.h"
#include "converter/options/option_window.h"
#include "converter/queue/encoder_options.h"
#include "converter/queue/script_files.h"
#include "converter/queue/time_text.h"
#include "platform/preview/player_view.h"
#include "texts/texts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

namespace options {

namespace {
// Check controls hand their state over as text, so a tick is the string "1" and anything else
// counts as unticked.
bool ticked(const QWidget* c) {
    return controlValue(c, FieldKind::Check) == QLatin1String("1");
}
} // namespace

// Builds the widgets once and wires them. The lambdas read m_player only when a signal arrives, so
// nothing here needs an open file. Sizes are fixed pixels that placeMarkers and the screen's child
// labels rely on.
QWidget* OptionWindow::buildPreviewPanel() {
    m_previewPanel = new QWidget(this);
    // 300 is the height of the screen; the other 42 hold the layout spacing and the button row,
    // whose track is 36 high.
    m_previewPanel->setFixedHeight(300 + 42);
    auto* v = new QVBoxLayout(m_previewPanel);
    v->setContentsMargins(22, 0, 22, 0);
    v->setSpacing(2);
    m_screen = new preview::PlayerView(m_previewPanel);
    m_screen->setObjectName(QStringLiteral("ScreenPreview"));
    m_screen->setFixedSize(667, 300);
    m_screen->installEventFilter(this);
    v->addWidget(m_screen);
    // A child of the screen with the screen's full size, so it covers the picture whenever it is
    // shown.
    m_buffering = new QLabel(m_screen);
    m_buffering->setObjectName(QStringLiteral("PanelBuffering"));
    m_buffering->setAlignment(Qt::AlignCenter);
    m_buffering->setText(QStringLiteral("…"));
    m_buffering->setStyleSheet(QStringLiteral("background: black; color: white"));
    m_buffering->setGeometry(0, 0, 667, 300);
    // The rectangles the user drags over the picture.
    m_cropRect = new QWidget(m_screen);
    m_cropRect->setObjectName(QStringLiteral("Image1"));
    m_textRect = new QLabel(m_screen);
    m_textRect->setObjectName(QStringLiteral("ImageAddTextRect"));
    m_imageRect = new QLabel(m_screen);
    m_imageRect->setObjectName(QStringLiteral("ImageAddImageRect"));
    // Mouse tracking delivers move events with no button down. The three stay hidden until
    // placeRectangles knows where the picture lies; updateOverlayRectVisibility then decides which
    // of them show.
    for (QWidget* r : {m_cropRect, m_textRect, m_imageRect}) {
        r->setMouseTracking(true);
        r->installEventFilter(this);
        r->hide();
    }
    m_textRect->setStyleSheet(QStringLiteral("border: 1px dashed yellow"));
    m_imageRect->setStyleSheet(QStringLiteral("border: 1px dashed cyan"));
    m_cropRect->setCursor(Qt::SizeAllCursor);

    auto* row = new QHBoxLayout;
    m_btnPlay = new QPushButton(m_previewPanel);
    m_btnPlay->setObjectName(QStringLiteral("btnPlay"));
    m_btnStop = new QPushButton(m_previewPanel);
    m_btnStop->setObjectName(QStringLiteral("btnStop"));
    row->addWidget(m_btnPlay);
    row->addWidget(m_btnStop);
    auto* track = new QWidget(m_previewPanel);
    // The slider takes the upper 18 pixels of the track. The markers sit below it from y = 18, the
    // tallest being 17 high and so ending at 35, inside the 36.
    track->setFixedSize(474, 36);
    m_slider = new QSlider(Qt::Horizontal, track);
    m_slider->setObjectName(QStringLiteral("trcPreview"));
    m_slider->setGeometry(0, 0, 474, 18);
    // A placeholder range; fileOpened sets the real maximum from the file's duration.
    m_slider->setRange(0, 1);
    // markerMouse maps mouse positions into this widget, so marker positions and drag positions
    // share one origin.
    m_markerStrip = track;
    m_bar = new QLabel(track);
    m_bar->setStyleSheet(QStringLiteral("background: #4a90d9"));
    m_startMarker = new QLabel(track);
    m_endMarker = new QLabel(track);
    m_thumb = new QLabel(track);
    m_startMarker->setStyleSheet(QStringLiteral("background: #2e7d32"));
    m_endMarker->setStyleSheet(QStringLiteral("background: #c62828"));
    m_thumb->setStyleSheet(QStringLiteral("background: #333"));
    m_startMarker->setCursor(Qt::SizeHorCursor);
    m_endMarker->setCursor(Qt::SizeHorCursor);
    m_thumb->setCursor(Qt::PointingHandCursor);
    for (QLabel* m : {m_startMarker, m_endMarker, m_thumb})
        m->installEventFilter(this);
    row->addWidget(track);
    // The program's pictures; the coloured stand-ins stay where one is missing.
    auto picture = [this](const char* name) {
        return QPixmap(m_ctx.programFolder + QStringLiteral("converter/") + QLatin1String(name) +
                       QStringLiteral(".png"));
    };
    const std::pair<QLabel*, const char*> pictures[] = {{m_thumb, "Thumbimage"},
                                                        {m_startMarker, "Beginimage"},
                                                        {m_endMarker, "Endimage"},
                                                        {m_bar, "Processimage"},
                                                        {m_buffering, "OptionWait"}};
    for (const auto& [label, name] : pictures) {
        const QPixmap pm = picture(name);
        // A null pixmap means the picture could not be loaded, and the style sheet colour set
        // above remains as the marker.
        if (pm.isNull())
            continue;
        label->setPixmap(pm);
        // The other labels drop their colour so that it does not show behind the picture. The
        // buffering label keeps its black background, because it has to cover the whole screen.
        if (label != m_buffering)
            label->setStyleSheet(QString());
    }
    // The bar's width changes with the start and end markers, so its picture is stretched to
    // whatever geometry placeMarkers gives.
    m_bar->setScaledContents(true);
    m_playIcon = QIcon(picture("OptPlayimage"));
    m_pauseIcon = QIcon(picture("OptPauseimage"));
    m_btnPlay->setIcon(m_playIcon);
    m_btnStop->setIcon(QIcon(picture("OptStopimage")));
    m_clipIcon = QIcon(picture("Clipimage"));
    m_lblPosition = new QLabel(QStringLiteral("0:00:00/0:00:00"), m_previewPanel);
    m_lblPosition->setObjectName(QStringLiteral("lblCurrentPTS"));
    row->addWidget(m_lblPosition, 1);
    v->addLayout(row);

    connect(m_btnPlay, &QPushButton::clicked, this, &OptionWindow::playClicked);
    connect(m_btnStop, &QPushButton::clicked, this, [this] { m_player->stop(); });
    // Only the user's own moves seek; the position reports set the slider without seeking.
    connect(m_slider, &QSlider::sliderMoved, this, &OptionWindow::sliderMoved);
    // Keys and clicks on the groove arrive here. Qt emits this signal after moving sliderPosition
    // but before updating value, so sliderPosition is the one to read. SliderMove is left out
    // because the sliderMoved connection already seeks for it.
    connect(m_slider, &QSlider::actionTriggered, this, [this](int action) {
        if (action != QAbstractSlider::SliderMove)
            sliderMoved(m_slider->sliderPosition());
    });
    // Holding the handle pauses a running preview and remembers that it ran, so the release
    // resumes only what the press paused. While m_trackChanging is set, positionChanged leaves the
    // slider to the user.
    connect(m_slider, &QSlider::sliderPressed, this, [this] {
        m_trackChanging = true;
        m_playingBefore = m_player->state() == media::PlayState::Play ||
                          m_player->state() == media::PlayState::Resume;
        if (m_playingBefore)
            m_player->togglePause();
    });
    connect(m_slider, &QSlider::sliderReleased, this, [this] {
        m_trackChanging = false;
        if (m_playingBefore)
            m_player->togglePause();
    });
    return m_previewPanel;
}

// The end time takes the whole duration, replacing what the edit held. The end times of the added
// text and picture are filled only where they are still zero or less, so values already set
// survive.
void OptionWindow::startPreview() {
    const int64_t duration = m_task->IFP_IOFileDuration;
    if (duration > 0) {
        m_edtEnd->setTimeUs(duration);
        for (const char* name : {"edtAddTextEndTime", "edtAddImgEndTime"})
            if (qobject_cast<TimeEdit*>(control(name))->timeUs() <= 0)
                qobject_cast<TimeEdit*>(control(name))->setTimeUs(duration);
    }
    // The current settings are published before the timer is started.
    updateHooks();
    m_timerPlay->start();
}

// An open file that is not stopped is only paused or resumed. In the other cases the preview is
// opened anew, and -1 asks for no seek, so it starts where the player opens it.
void OptionWindow::playClicked() {
    const media::PlayState s = m_player->state();
    if (m_player->isOpen() && s != media::PlayState::Stop) {
        m_player->togglePause();
        return;
    }
    openPreview(-1);
}

// Hands the settings to the player first and opens the file after that. This is why a change to
// the turn needs rePlay instead of updateHooks. A negative seekUs skips the seek; the result tells
// whether the file opened.
bool OptionWindow::openPreview(int64_t seekUs) {
    m_filters = filterText();
    m_player->setVideoFilters(m_filters);
    m_player->setDeinterlace(true);
    m_player->setVerticalFlip(ticked(control("chkVertFlip")));
    // The measured rectangle is posted to this window's event loop, so cropMeasured touches the
    // controls in the window's own thread and not inside the hook call. Qt drops the posted call
    // if the window is destroyed first.
    m_player->setHooks(m_hookState.hooks([this](QRect r) {
        QMetaObject::invokeMethod(
            this, [this, r] { cropMeasured(r); }, Qt::QueuedConnection);
    }));
    m_btnPlay->setEnabled(false);
    m_btnStop->setEnabled(false);
    setPreviewReady(false);
    m_previewFile = previewFileName();
    ++m_opens;
    const core::Status opened = m_player->open(media::PlayerInput::file(m_previewFile), m_screen);
    if (opened) {
        // Makes positionChanged read the display rectangle again and place the rectangles anew,
        // since the reopened picture can have another shape, for example after a quarter turn.
        m_rectsPlaced = false;
        m_btnPlay->setEnabled(true);
        m_btnStop->setEnabled(true);
        setPreviewReady(true);
    }
    if (seekUs >= 0)
        m_player->seek(seekUs);
    return bool(opened);
}

// Reopens the preview at the same place so that settings read by openPreview take effect. It does
// nothing while the controls are being filled, without a task or while the window is hidden.
void OptionWindow::rePlay() {
    if (m_filling || !m_task || !isVisible())
        return;
    // The position is read before the stop, while the player still stands at it.
    const int64_t at = m_player->positionUs();
    m_player->stop();
    openPreview(at);
}

// Seeking to the position the player already has makes it deliver that frame again through the
// hooks. A running preview needs no such push, as its next frame brings the new values.
void OptionWindow::redrawPausedPicture() {
    const media::PlayState state = m_player->state();
    if (m_player->isOpen() && (state == media::PlayState::Pause || state == media::PlayState::Step))
        m_player->seek(m_player->positionUs());
}

QString OptionWindow::filterText() const {
    // Brightness, contrast and saturation are the player's live values; only the turn needs
    // the filter chain.
    const int degree = qobject_cast<QComboBox*>(control("cmbRotate"))->currentIndex();
    return degree > 0 ? QStringLiteral("transpose=%1").arg(degree) : QString();
}

// Chooses what the player opens: the source file itself, or a script written for the settings that
// need one. The values come from the controls as they stand now. When the script cannot be planned
// or saved, the source file is the fallback, so a name is returned in each case.
QString OptionWindow::previewFileName() {
    const queue::OutFileSet values = controlValues();
    queue::PreviewSwitches sw;
    sw.externalDecoder = values.chbUseExternaDecoderChecked;
    sw.padOrCrop = values.AutoPadBlackBarOrCropLeftRight;
    sw.cropGroupTicked = values.chkCropChecked;
    sw.subtitleTicked = values.SubtitleEnabled;
    sw.subtitleFile = values.SubtitleFile;
    if (!queue::previewNeedsScript(values, sw, m_ctx.hideOwnSubtitles))
        return m_fileName;
    const queue::ScriptEnv env{m_ctx.programFolder, m_ctx.tempFolder, 128};
    const core::Result<queue::ScriptPlan> plan = queue::previewScript(values, sw, env, m_counters);
    if (!plan)
        return m_fileName;
    const core::Result<QString> saved = queue::saveScript(*plan, env, m_counters);
    if (!saved)
        return m_fileName;
    m_scripts << *saved;
    return *saved;
}

void OptionWindow::fileOpened(const media::OpenInfo& info) {
    m_durationUs = info.durationUs;
    m_playerFrame = info.frameSize;
    m_lblPosition->setText(QStringLiteral("0:00:00/0:00:00"));
    m_player->setSubtitleStreamIndex(-1);
    // The flag marks slider changes made by the code, as in stateChanged and dragMarker. The
    // maximum is set before the value, so that the value is judged against the new file's range.
    m_trackChanging = true;
    m_slider->setMaximum(sliderMaximum(m_durationUs));
    m_slider->setValue(0);
    m_trackChanging = false;
}

// Runs on each position report and keeps the label, slider and thumb in step with the player.
void OptionWindow::positionChanged(int64_t positionUs) {
    // placeRectangles leaves m_rectsPlaced false while the frame size is unknown, so each later
    // report tries again until it succeeds.
    if (!m_rectsPlaced) {
        m_player->setHijackCursor(false);
        m_videoR = m_player->displayRect();
        // An empty QRect has right and bottom at -1, so this waits until the player has a real
        // display rectangle.
        if (m_videoR.right() > 0 && m_videoR.bottom() > 0)
            placeRectangles();
    }
    m_lblPosition->setText(queue::getTimeStr(positionUs, 1) + QLatin1Char('/') +
                           queue::getTimeStr(m_durationUs, 1));
    // With the left button down the user may be dragging the slider or a marker, and a report must
    // not pull it away.
    const bool held = QGuiApplication::mouseButtons() & Qt::LeftButton;
    if (!m_trackChanging && !held && positionUs >= 0 && m_durationUs > 0) {
        m_trackChanging = true;
        // The slider counts whole seconds: a position of 12,700,000 microseconds sets it to 12.
        m_slider->setValue(int(positionUs / 1000000));
        m_trackChanging = false;
    }
    // The thumb follows the slider's value instead of the raw position, so the two stay together
    // even when the slider was not updated above.
    m_lefts.thumb = thumbLeftFor(m_slider->value(), m_slider->maximum());
    placeMarkers();
    m_currentUs = positionUs;
}

void OptionWindow::stateChanged(media::PlayState state) {
    // openPreview disabled the button for the time of opening; a state report shows that the
    // player is answering.
    m_btnPlay->setEnabled(true);
    switch (state) {
    case media::PlayState::Pause:
    case media::PlayState::Step:
    case media::PlayState::Stop:
        m_btnPlay->setIcon(m_playIcon);
        m_btnPlay->setToolTip(texts::tx("Hint", "PlayHint"));
        break;
    case media::PlayState::End:
        // Back to the start, standing paused.
        m_trackChanging = true;
        m_slider->setValue(0);
        m_trackChanging = false;
        m_player->seek(0, media::SeekBackward | media::SeekAnyFrame);
        m_player->togglePause();
        break;
    case media::PlayState::Play:
    case media::PlayState::Resume:
        m_btnPlay->setIcon(m_pauseIcon);
        m_btnPlay->setToolTip(texts::tx("Hint", "PausePreHint"));
        break;
    }
}

// The slider's value means nothing without its maximum and the duration; sliderTime turns the
// three into a time.
void OptionWindow::sliderMoved(int value) {
    m_player->seek(sliderTime(m_durationUs, value, m_slider->maximum()));
}

QSize OptionWindow::frameSize() const {
    return frameSizeFor(m_task ? m_task->IFP_VideoWidth : 0, m_task ? m_task->IFP_VideoHeight : 0,
                        m_playerFrame);
}

void OptionWindow::updateHooks() {
    publishPreview();
    updateOverlayRectVisibility();
}

// Collects what the hooks need into one snapshot and publishes it whole. Call it after changing a
// control or rectangle the hooks depend on, since they read the snapshot and not the widgets.
void OptionWindow::publishPreview() {
    const queue::OutFileSet values = controlValues();
    queue::OutputOptions oo;
    queue::TaskChanges changes;
    queue::copyOverlays(values, oo, changes);
    // The file name is checked as the preview shows it: no name, no picture.
    oo.AddImgEnabled = oo.AddImgEnabled && !values.edtImageFileText.isEmpty();
    PreviewSnapshot s;
    s.mirror = values.chkHoriFlipChecked;
    s.negate = values.chkNegateChecked;
    s.crop = values.chkCropChecked;
    s.mouseCropping = m_mouseCropping;
    // The crop rectangle and the display rectangle are both in the screen widget's pixels, so
    // their relation gives the cropped part of the picture.
    s.cropScreen = m_cropRect->geometry();
    s.displayRect = m_videoR;
    s.overlays = queue::overlayPlanOf(oo);
    s.channel = values.AudioFilterChennls;
    m_hookState.publish(s);
    // The hooks draw only new frames: a paused preview shows the new values on its picture.
    redrawPausedPicture();
}

void OptionWindow::resetPicture() {
    for (const char* name : {"trbBrightness", "trbContrast", "trbSaturation"})
        setControlValue(control(name), FieldKind::Number, QStringLiteral("0"));
    for (const char* name : {"chkHoriFlip", "chkVertFlip", "chkNegate"})
        setControlValue(control(name), FieldKind::Check, QStringLiteral("0"));
    auto* rotate = qobject_cast<QComboBox*>(control("cmbRotate"));
    if (rotate->currentIndex() > 0) {
        // The box is reset before rePlay because openPreview reads the turn from it. An unturned
        // preview is not reopened; updateHooks below is enough for the mirror and negative.
        rotate->setCurrentIndex(0);
        rePlay();
    }
    updateHooks();
}

} // namespace options
