#pragma once
// The start-up picture: a frameless, stay-on-top 469 x 250 window over the middle of the
// screen. The picture comes in over the desktop under the window through one of 45 transitions
// (chosen by a seeded generator), holds for two seconds, then plays the same transition
// backwards until the caller lets the window go. A click closes it at any time.
//
// The same window without the transition is the about box: the still picture, modal, until
// clicked.
//
// Main thread only.

#include <QImage>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstdint>
#include <memory>

class QLabel;
class QEventLoop;

namespace transitions {
class TransitionPlayer;
}

namespace slidepreview {

// The transitions the start-up picture may come in by.
inline constexpr std::array<int, 45> kSplashStyles{
    14,  15,  31,  32,  33,  34,  51,  52,  57,  64,  66,  67,  68,  71,  72,
    73,  74,  75,  76,  77,  78,  79,  98,  99,  100, 101, 102, 103, 104, 105,
    106, 107, 108, 109, 116, 117, 118, 119, 120, 121, 122, 124, 125, 126, 127};

// One entry of kSplashStyles for a seed, drawn uniformly; the same seed always gives the same
// style.
class SplashStyleGenerator {
public:
    explicit SplashStyleGenerator(uint32_t seed) : m_seed(seed) {}
    int style() const;

private:
    uint32_t m_seed;
};

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWidth = 469;
    static constexpr int kHeight = 250;
    static constexpr int kHoldMs = 2000;

    // picture: the start picture (scaled to the window when its size differs).
    explicit SplashWindow(const QImage& picture, QWidget* parent = nullptr);
    ~SplashWindow() override;

    // The start-up run: none when the program has any argument (the window stays hidden and
    // null is returned). Otherwise the window is centred on the primary screen over desktop
    // (the screen under it; black when the platform gives none), shown, and the transition of
    // seed starts. The caller lets it go once the main window is made.
    static std::unique_ptr<SplashWindow> execute(const QStringList& arguments,
                                                 const QImage& picture, uint32_t seed,
                                                 const QImage& desktop = {});
    // Runs the event loop until the picture has come in and held, or the window was closed.
    void waitForHold();

    // The about box: the still picture, modal, until clicked.
    static void showAbout(const QImage& picture, QWidget* parent);

    int styleId() const { return m_id; }
    transitions::TransitionPlayer* picShow() const { return m_picShow; }
    bool holding() const { return m_hold.isActive(); }
    bool held() const { return m_held; }
    // The desktop the picture comes in over.
    const QImage& desktopPicture() const { return m_desktop; }
    // The screen under the window as it was taken (black where none could be taken).
    static QImage grabDesktop(const QRect& area);

Q_SIGNALS:
    // The hold is over (or the window closed): the caller may make the main window.
    void holdOver();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void start(int style, const QImage& desktop);
    void onProgress(int progress);
    void endHold();

    QImage m_picture;
    QImage m_desktop;
    QLabel* m_image = nullptr;
    transitions::TransitionPlayer* m_picShow = nullptr;
    QTimer m_hold;
    int m_id = 0;
    bool m_held = false;
};

} // namespace slidepreview
