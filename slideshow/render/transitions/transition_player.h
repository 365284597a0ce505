#pragma once
// TransitionPlayer: a widget that plays one entry of the transition table between two
// pictures, step by step on a timer in the GUI thread. The previews and the splash window use
// it. Frames are drawn at the incoming picture's size and placed in the widget by the fitting
// modes (by default scaled to fit, proportionally, centred) over the widget's colour or its
// backdrop picture, with an optional frame around them.
//
// Forwards, progress runs from step up to 100 (the frame at 100 is the incoming picture);
// in reverse it runs from 100 - step down to 0 (the frame at 0 is the background picture),
// which plays the same transition backwards. started() comes before the first step,
// progressChanged() after each step (with the new progress, the last one being 100 or 0),
// stopped() when the run ends or stop() ends it.

#include "platform/draw/bitmap.h"
#include "platform/draw/random.h"
#include "slideshow/render/transitions/transition_numbers.h"

#include <QColor>
#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>

namespace transitions {

class TransitionPlayer : public QWidget {
    Q_OBJECT
public:
    // How the backdrop picture covers the widget around the frames.
    enum class BackdropMode { None, Tiled, Stretched, Centered };

    explicit TransitionPlayer(QWidget* parent = nullptr);

    // Where the frames go. centre: in the middle, else at the top left. proportional: scaling
    // keeps the picture's shape. stretch: scaled to fill the widget also when smaller; without
    // it a picture is only reduced, when it does not fit.
    void setCenter(bool on);
    void setProportional(bool on);
    void setStretch(bool on);
    // The colour under everything, and the picture laid over it around the frames.
    void setColor(const QColor& colour);
    void setBackdrop(const QImage& picture);
    void setBackdropMode(BackdropMode mode);
    BackdropMode backdropMode() const { return m_backdropMode; }
    // A frame of width pixels (0: none) drawn around the shown frames.
    void setFrame(const QColor& colour, int width);
    // Where the frames are shown in the widget now (empty without a picture).
    QRect pictureRect() const;
    // The incoming picture as given.
    const QImage& picture() const { return m_picture.image(); }

    // The outgoing picture, scaled to the incoming picture's size when they differ.
    void setBackground(const QImage& picture);
    // The incoming picture; its size is the size of the frames.
    void setPicture(const QImage& picture);

    // Table entry to play (1..177; other numbers play "None").
    void setStyle(int number);
    int style() const { return m_style; }
    // Selects the entry by name (first match, case ignored); false and no change when none.
    bool setStyleName(const QString& name);

    // Milliseconds between two steps (at least 1) and progress per step (1..100).
    void setDelayMs(int ms);
    int delayMs() const { return m_delayMs; }
    void setStep(int step);
    int step() const { return m_step; }
    // With exact timing the progress follows the clock, so a run takes
    // delay x ceil(100 / step) milliseconds even when frames take longer to draw.
    void setExactTiming(bool on) { m_exactTiming = on; }
    void setReverse(bool on) { m_reverse = on; }
    bool isReverse() const { return m_reverse; }
    // The per-picture value that seeds the patterned effects (dissolve, random bars...).
    void setPictureIndex(int index) { m_pictureIndex = index; }

    // Starts a run from its beginning (a running one starts over).
    void start();
    // Ends a running run where it is; stopped() follows. Nothing when idle.
    void stop();
    bool isBusy() const { return m_timer.isActive(); }
    int progress() const { return m_progress; }

    // The frame shown now, at the picture's size.
    const QImage& currentFrame() const { return m_frame.image(); }

    QSize sizeHint() const override;

Q_SIGNALS:
    void started();
    void progressChanged(int progress);
    void stopped();
    // The left button was released, or double-clicked, over the widget.
    void clicked();
    void doubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void tick();
    void render();

    QImage m_background;
    draw::Bitmap m_backgroundFrame; // the background at the picture's size
    draw::Bitmap m_picture;
    draw::Bitmap m_frame;
    draw::Random m_random;
    QTimer m_timer;
    QElapsedTimer m_clock;
    int m_style = kTransitionNone;
    int m_delayMs = 10;
    int m_step = 1;
    int m_progress = 0;
    int m_pictureIndex = 0;
    bool m_reverse = false;
    bool m_exactTiming = false;
    bool m_center = true;
    bool m_proportional = true;
    bool m_stretch = true;
    QColor m_colour = Qt::black;
    QImage m_backdrop;
    BackdropMode m_backdropMode = BackdropMode::None;
    QColor m_frameColour = Qt::gray;
    int m_frameWidth = 0;
};

} // namespace transitions
