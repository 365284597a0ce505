/*
 * Runs the show as a loop driven by one timer and the signals of the transition player. A timer
 * tick starts a transition with the picture already loaded; its start queues the loading of the
 * following picture, and its end sets the display time and arms the timer again. While no
 * transition runs, m_pictureIndex and m_nextPicture describe the slide about to be shown. The
 * sound is opened at the first showing and runs independently of the slides. Closing and
 * destruction both go through shutDown, after which the window does not play again.
 */
#include "slideshow/preview/preview_window.h"

#include "platform/media/player.h"
#include "platform/skin/message_box.h"
#include "slideshow/render/job/audio_mixer.h"
#include "slideshow/render/slide/picture_loader.h"
#include "slideshow/render/transitions/transition_player.h"

#include <QDoubleSpinBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QStatusBar>

namespace slidepreview {

namespace {

// Twenty-four hours: the music plays for as long as anyone watches.
constexpr int64_t kSoundEndUs = 86'400'000'000;

// The %1 in both texts takes the bare file name. loadNextPicture picks between them by whether the
// file still exists.
const char* kMissingText =
    "ファイルを開くことに失敗しました。%1ファイルが見つかりませんでした。ファイルが移動、削除、"
    "または名前変更される可能性があります。";
const char* kUnreadableText = "%1ファイルの読込中にエラーが発生しました。ファイルが破損しているか"
                              "対応していない可能性があります。";

// A new QImage has undefined pixels, so the fill is required. The format has no alpha, which makes
// anything painted on it opaque.
QImage blackPicture(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::black);
    return image;
}

// The outgoing picture at the incoming one's size, fitted whole on black, so a transition
// between pictures of different shapes never squeezes the one going out.
QImage outgoingAt(const QImage& shown, QSize size) {
    // A null image means nothing has been shown yet; it is passed on as it is.
    if (shown.isNull() || shown.size() == size)
        return shown;
    QImage out = blackPicture(size);
    // Example: a 480 by 480 picture going out before a 640 by 360 one is scaled to 360 by 360 and
    // drawn at x = (640 - 360) / 2 = 140, y = 0.
    const QSize fitted = shown.size().scaled(size, Qt::KeepAspectRatio);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(
        QRect(QPoint((size.width() - fitted.width()) / 2, (size.height() - fitted.height()) / 2),
              fitted),
        shown);
    return out;
}

} // namespace

core::Result<QImage> previewPicture(const QString& file, QSize area) {
    core::Result<QImage> read = slide::readPicture(file);
    if (!read.ok())
        return read.error();
    const QImage& picture = read.value();
    // Both sides must fit. With an area of 640 by 480, a 300 by 200 picture gets a bitmap of its
    // own size, while an 800 by 400 one gets the full 640 by 480 although its height would fit.
    const bool fits = picture.width() <= area.width() && picture.height() <= area.height();
    draw::Bitmap bmp(fits ? picture.width() : area.width(),
                     fits ? picture.height() : area.height());
    slide::drawImageToBitmap(bmp, picture, false, false);
    // Opaque: what the picture leaves uncovered or transparent is black.
    QImage out = blackPicture(bmp.image().size());
    QPainter p(&out);
    p.drawImage(0, 0, bmp.image());
    return out;
}

// build comes before the rest because armTimer uses the picture player and the duration boxes. The
// first picture is loaded here directly; later ones are loaded during transitions.
PreviewWindow::PreviewWindow(PreviewSetup setup, QWidget* parent)
    : QDialog(parent), m_setup(std::move(setup)) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    if (m_setup.setAcceptDocuments)
        m_setup.setAcceptDocuments(false);
    build();
    // Bounded by the row count as well as by picCount, so a count larger than the table does not
    // read past its end.
    for (int i = 0; i < m_setup.picCount && i < m_setup.table.slides.size(); ++i)
        m_pictures << m_setup.table.slides[i].imageFileName;
    m_interval = m_setup.first;
    m_timer.setTimerType(Qt::PreciseTimer);
    // The timer repeats, so a tick that finds loading unfinished is simply skipped and the next
    // one tries again after the same interval.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (!m_fileLoading)
            showNextSlide();
    });
    if (!m_pictures.isEmpty()) {
        loadNextPicture();
        armTimer();
    }
}

// Does nothing more when done() has already run. It covers a window that is destroyed without
// having been closed.
PreviewWindow::~PreviewWindow() {
    shutDown();
}

void PreviewWindow::build() {
    // Without a lookup function the captions stay empty; calling an empty std::function would
    // throw.
    const auto text = [this](const char16_t* section, const char16_t* key) {
        return m_setup.text ? m_setup.text(section, key) : QString();
    };
    setWindowTitle(m_setup.appTitle + QStringLiteral(" - ") + text(u"Previewfrm", u"Caption"));
    m_picShow = new transitions::TransitionPlayer(this);
    m_picShow->setObjectName(QStringLiteral("PicShow"));
    m_picShow->setCenter(true);
    m_picShow->setProportional(true);
    m_picShow->setStretch(true);
    m_picShow->setColor(Qt::black);
    m_picShow->setFrame(Qt::gray, 0);
    m_picShow->setStep(1);
    // A starting value; showNextSlide sets the delay again for each slide.
    m_picShow->setDelayMs(10);
    m_picShow->setExactTiming(true);
    m_picShow->setToolTip(text(u"Previewfrm", u"FullScreen"));
    if (!m_setup.backdropFile.isEmpty())
        m_picShow->setBackdrop(QImage(m_setup.backdropFile));
    m_picShow->setBackdropMode(transitions::TransitionPlayer::BackdropMode::Tiled);
    // On the full screen the player is a window of its own and receives the keys, so Escape would
    // not reach this dialog's keyPressEvent.
    m_picShow->installEventFilter(this);
    connect(m_picShow, &transitions::TransitionPlayer::started, this,
            &PreviewWindow::onTransitionStarted);
    connect(m_picShow, &transitions::TransitionPlayer::stopped, this,
            &PreviewWindow::onTransitionStopped);
    connect(m_picShow, &transitions::TransitionPlayer::doubleClicked, this,
            [this] { setFullScreen(!m_fullScreen); });

    // The durations of the slide, shown only; changing them changes nothing.
    m_statusBar = new QStatusBar(this);
    m_statusBar->setSizeGripEnabled(false);
    auto* box = new QWidget(m_statusBar);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 0, 4, 0);
    // The boxes round to one decimal and hold to their range: 3456 ms appears as 3.5, and a
    // transition of 1 tenth appears as 0.2. The timing uses m_interval, not these rounded numbers.
    const auto spin = [box](double min, double max, const char* name) {
        auto* s = new QDoubleSpinBox(box);
        s->setObjectName(QString::fromLatin1(name));
        s->setRange(min, max);
        s->setSingleStep(0.2);
        s->setDecimals(1);
        return s;
    };
    m_pictureDelay = spin(0.2, 1000, "sePictureDelay");
    m_transitionDelay = spin(0.2, 10, "seTransitionDelay");
    row->addWidget(new QLabel(text(u"Previewfrm", u"Imagedisplaytime"), box));
    row->addWidget(m_pictureDelay);
    row->addWidget(new QLabel(text(u"Previewfrm", u"Second"), box));
    row->addWidget(new QLabel(text(u"Previewfrm", u"ImageTranTime"), box));
    row->addWidget(m_transitionDelay);
    row->addWidget(new QLabel(text(u"Previewfrm", u"Second"), box));
    m_statusBar->addWidget(box, 1);
    m_statusBar->hide();
    resize(clientSize());
}

// The bar's height is reserved even while the bar is hidden, so showing it does not move the
// picture.
QSize PreviewWindow::clientSize() const {
    return {kShowWidth, kShowHeight + m_statusBar->sizeHint().height()};
}

// The children are placed by hand, as the dialog has no layout. On the full screen the player has
// the screen's geometry and must not be resized with the dialog.
void PreviewWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int bar = m_statusBar->sizeHint().height();
    m_statusBar->setGeometry(0, height() - bar, width(), bar);
    if (!m_fullScreen)
        m_picShow->setGeometry(showArea());
}

QRect PreviewWindow::showArea() const {
    // A window lower than the bar gives height 0 instead of a negative one.
    return {0, 0, width(), std::max(0, height() - m_statusBar->sizeHint().height())};
}

void PreviewWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Hiding and showing the window again must not open a second mixer and player.
    if (!m_initialised) {
        m_initialised = true;
        initPlayer();
    }
}

// Opens the mixer first and then the player that pulls from it. If either fails, the user is told
// once and the slides go on without sound.
void PreviewWindow::initPlayer() {
    std::vector<storyboard::MyRec*> music;
    // The pointers refer to the entries of m_setup.music, which must not be resized while they are
    // in use.
    for (storyboard::MyRec& r : m_setup.music)
        music.push_back(&r);
    output::PicPram table;
    output::RenderTotals totals;
    if (output::getMusicPara(music, table, totals) == 0)
        return; // a show without music previews silently, with no sound device
    job::MixerPlan plan;
    plan.musicFiles = totals.audioFileStr;
    plan.loopMusic = true;
    plan.endUs = kSoundEndUs;
    m_mixer = std::make_shared<job::AudioMixer>(std::move(plan));
    // Drops the player before the mixer it reads from, and both before the message box, so no
    // half-opened sound remains while the box is up.
    const auto failed = [this](const QString& why) {
        qWarning("fotavia: preview sound: %s", qUtf8Printable(why));
        m_player.reset();
        m_mixer.reset();
        skin::messageBox(this, skin::MessageKind::Error, QStringLiteral("ERROR."),
                         m_setup.appTitle);
    };
    if (const core::Status opened = m_mixer->open(); !opened.ok()) {
        failed(opened.errorText());
        return;
    }
    m_player = std::make_unique<media::Player>();
    if (!m_player->open(media::PlayerInput::sound(m_mixer), nullptr).ok())
        failed(m_player->lastError());
}

// Called after construction and after each transition. The player must no longer count as busy
// when it emits stopped, otherwise this returns early and the show stands still.
void PreviewWindow::armTimer() {
    if (m_closed || m_picShow->isBusy() || m_pictures.isEmpty())
        return;
    // The first slide begins after 1 ms instead of a display time, as there is no earlier slide to
    // wait for. Later calls keep the interval that onTransitionStopped has set.
    if (!m_firstArmed) {
        m_firstArmed = true;
        m_timer.setInterval(1);
        m_transitionDelay->setValue(m_interval.transitionTenths / 10.0);
    }
    m_timer.start();
}

void PreviewWindow::showNextSlide() {
    // The timer repeats by itself; left running, it could tick again in the middle of the
    // transition.
    m_timer.stop();
    if (m_pictures.isEmpty() || m_closed)
        return;
    // The index keeps counting over the rounds and is folded here: with 3 pictures, index 7 is row
    // 1.
    const int row = m_pictureIndex % int(m_pictures.size());
    const int style =
        row < m_setup.table.slides.size() ? m_setup.table.slides[row].transitionId : 0;
    m_picShow->setStyle(style);
    // A hundred steps of this many milliseconds take the slide's transition time.
    m_picShow->setDelayMs(std::max(1, m_interval.transitionTenths));
    // The frame on screen is fetched before setPicture and start replace it. The delay above, with
    // 15 tenths, is 15 ms a step, so 100 steps take 1.5 s.
    m_picShow->setBackground(outgoingAt(m_picShow->currentFrame(), m_nextPicture.size()));
    m_picShow->setPicture(m_nextPicture);
    m_picShow->setPictureIndex(m_pictureIndex);
    // Emitted before start, while the row and m_nextPicture still belong together; the start leads
    // to loading the next one.
    Q_EMIT slideShown(row, m_nextPicture, m_picShow->style());
    m_picShow->start();
}

void PreviewWindow::onTransitionStarted() {
    // The timer stays off while the transition runs: its end arms it. Loading the next picture
    // overlaps the transition; it runs once the transition's first step is scheduled.
    m_fileLoading = true;
    // The flag is set before queuing, so the gap until the load runs counts as loading too. With
    // this as the context object, the queued call is dropped if the window is destroyed first.
    QTimer::singleShot(0, this, &PreviewWindow::loadNextPicture);
}

// Needs at least one picture, because the count is a divisor; the constructor checks this before
// the first call. The index starts at -1, so that call loads row 0.
void PreviewWindow::loadNextPicture() {
    if (m_closed)
        return;
    m_fileLoading = true;
    ++m_pictureIndex;
    const QString file = m_pictures[m_pictureIndex % int(m_pictures.size())];
    const QSize area(kShowWidth, kShowHeight);
    core::Result<QImage> picture = previewPicture(file, area);
    if (picture.ok()) {
        m_nextPicture = picture.value();
    } else {
        m_nextPicture = blackPicture(area);
        // Remembered by file, so neither a later round nor a second slide using the same file
        // brings the box up again. The black replacement is already in place by then.
        if (!m_reported.contains(file)) {
            m_reported.insert(file);
            const QString name = QFileInfo(file).fileName();
            const char* text = QFileInfo::exists(file) ? kUnreadableText : kMissingText;
            skin::messageBox(this, skin::MessageKind::Error, QString::fromUtf8(text).arg(name),
                             m_setup.appTitle);
        }
    }
    // Cleared last, after a possible message box, so timer ticks start no slide before the report
    // is finished.
    m_fileLoading = false;
}

// m_interval still describes the slide now standing on screen. Its display time must be taken
// before setPreviewInterval moves on to the next slide, whose transition time is then shown.
void PreviewWindow::onTransitionStopped() {
    if (m_closed)
        return;
    // A display time of 0 becomes 1 ms. For 3000 ms the timer waits 3 s and the box shows 3.0.
    m_timer.setInterval(std::max(1, m_interval.pictureMs));
    m_pictureDelay->setValue(m_interval.pictureMs / 1000.0);
    std::vector<storyboard::MyRec*> records;
    for (storyboard::MyRec& r : m_setup.pictures)
        records.push_back(&r);
    m_interval = output::setPreviewInterval(records, m_interval.index);
    m_transitionDelay->setValue(m_interval.transitionTenths / 10.0);
    armTimer();
}

void PreviewWindow::setFullScreen(bool on) {
    if (on == m_fullScreen)
        return;
    using Mode = transitions::TransitionPlayer::BackdropMode;
    m_fullScreen = on;
    if (on) {
        // Read before the player is detached, so the show fills the screen the dialog is on.
        QScreen* where = screen();
        // Changing the parent hides the widget, hence the explicit show calls in both branches.
        // Until it is put back, the player has no parent that would delete it.
        m_picShow->setParent(nullptr,
                             Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
        m_picShow->setToolTip(QString());
        m_picShow->setBackdropMode(Mode::Stretched);
        m_picShow->setCursor(Qt::BlankCursor);
        if (where)
            m_picShow->setGeometry(where->geometry());
        m_picShow->showFullScreen();
        m_picShow->activateWindow();
        m_picShow->setFocus();
    } else {
        m_picShow->setParent(this, Qt::Widget);
        m_picShow->setBackdropMode(Mode::Tiled);
        m_picShow->setToolTip(m_setup.text ? m_setup.text(u"Previewfrm", u"FullScreen")
                                           : QString());
        m_picShow->unsetCursor();
        m_picShow->setGeometry(showArea());
        m_picShow->show();
    }
}

void PreviewWindow::keyPressEvent(QKeyEvent* event) {
    // Outside full screen, Escape goes on to QDialog, which rejects the dialog and so ends in
    // done().
    if (event->key() == Qt::Key_Escape && m_fullScreen) {
        setFullScreen(false);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_picShow && event->type() == QEvent::KeyPress && m_fullScreen &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        setFullScreen(false);
        // Consumed here, so the same key press cannot also close the preview.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Accepting, rejecting and closing a visible dialog arrive here. Playback is ended first, so
// whoever listens to the finished signal finds the sound and the timer already stopped.
void PreviewWindow::done(int result) {
    shutDown();
    QDialog::done(result);
}

void PreviewWindow::shutDown() {
    if (m_closed)
        return;
    // Set first: a load still queued, or a later signal from the player, then returns at once
    // instead of restarting the show.
    m_closed = true;
    m_timer.stop();
    {
        // Stopping must not look like the normal end of a transition, to this window or to other
        // listeners.
        const QSignalBlocker quiet(m_picShow);
        m_picShow->stop();
    }
    // The player's threads pull from the mixer: joined before the mixer goes.
    if (m_player)
        m_player->stop(true);
    m_player.reset();
    m_mixer.reset();
    // Makes the player a child of the dialog again, so that it closes and is deleted with it.
    if (m_fullScreen)
        setFullScreen(false);
    if (m_setup.setAcceptDocuments)
        m_setup.setAcceptDocuments(true);
}

} // namespace slidepreview
