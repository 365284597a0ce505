#pragma once
// The render job: from a snapshot of the two lists and the chosen profile and output mode, one
// encoder task whose inputs are the frame source and (with music) the audio mixer and whose
// output carries the profile's container, codecs, frame size, frame rate and quality; then
// running it with pause, resume and stop.
//
// planRender() is pure apart from reading the pictures' sizes: it decides the output length,
// the frame schedule, the mixer's plan and the option texts. RenderJob turns a plan into the
// running encoder.
//
// Threads: everything here is called on the main thread; the sources run on the encoder's.

#include "platform/core/result.h"
#include "platform/media/encoder.h"
#include "slideshow/render/job/audio_mixer.h"
#include "slideshow/render/job/frame_composer.h"
#include "slideshow/render/job/frame_schedule.h"
#include "slideshow/render/job/render_run.h"
#include "slideshow/storyboard/my_rec.h"

#include <QObject>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace job {

class SlideFrameSource;

struct RenderRequest {
    std::vector<storyboard::MyRec> pictures; // the picture list in order (a copy)
    std::vector<storyboard::MyRec> music;    // the music list in order (a copy)
    QString profile;                         // the output profile string
    QString outputFile;                      // folder and name with extension
    int outputMode = 1;                      // 1..7 (the output dialog's choice)
    bool fill = false;                       // cut pictures to the frame
    bool stretchSmall = false;               // stretch pictures smaller than the frame
    QSize screen{1920, 1080};                // the fitted frame size's bound
    int64_t headerDurationUs = -1;           // -1: no header
    int64_t trailerDurationUs = -1;          // -1: no trailer
    bool musicThroughHeader = false;         // a picture header the music starts with
    ComposerConfig decor;                    // background, template slot, edge, header, trailer
    int threads = 0;                         // "-threads" for the encoders that take it; 0: cores
};

// The option texts of the task, in the encoder's command-line form.
struct RenderOptions {
    QString frameInput; // "-f frameinput -input_type canvas -pix_fmt bgra -r 25.000000/1 ..."
    QString waveInput;  // empty: no audio input
    QString output;     // " -q:v 0 -c:v libx264 ..."
};

struct RenderPlan {
    RenderRequest request; // with picture durations as a fitting output mode left them
    RenderOptions options;
    int outputMode = 1;
    int64_t timeLengthUs = 0;     // the whole output
    int64_t outputDurationUs = 0; // the picture part
    QSize frameSize;
    int frameRate = 25;
    ScheduleInput schedule;
    MixerPlan mixer;
};

// Decides everything a run needs. Fails with the text the user is shown: a refused profile, an
// empty picture list, the fit error of output modes 3 and 7, or a show shorter than one output
// frame (slides of 0 s, or music of 0 s that the output mode follows; emptyShowText()), which
// would give a file without a picture.
core::Result<RenderPlan> planRender(RenderRequest request);
QString emptyShowText();

struct OutputOptionInput {
    QString vClass, videoCodec, forceFormat, frameRate, frameSize, audioCodec, audioBitrate,
        audioChannels, audioSampleRate;
    QStringList targetOptions;
    int64_t lengthUs = 0; // "-t" when positive
    int width = 0, height = 0;
    int threads = 1;
};
// The output options text in the encoder's order: disc target, quality, codec, format or
// profile options, rate, scale filter, audio codec and its options, length, aspect, threads
// and the x264 quality; each option preceded by one space.
QString outputOptionText(const OutputOptionInput& in);

class RenderJob : public QObject, public RunControl {
    Q_OBJECT
public:
    using EncoderFactory = std::function<std::unique_ptr<media::Encoder>()>;
    explicit RenderJob(RenderPlan plan, EncoderFactory factory = {}, QObject* parent = nullptr);
    ~RenderJob() override;

    // Builds the sources and the task and prepares the encoder (nothing runs yet). Fails with
    // the encoder's or the music decoder's text.
    core::Status prepare();
    void setPreview(media::PreviewSink sink, int64_t intervalUs = 100000);
    core::Status start();
    void pause() override;
    void resume() override;
    bool isPaused() const override;
    bool isRunning() const;
    // Asks the encoder to stop; finished() follows. A stop before the first frame has gone to
    // the encoder takes effect once it has (resuming a paused run for it), so that a stopped
    // file always holds video.
    void stop() override;

    const RenderPlan& plan() const { return m_plan; }
    media::Encoder* encoder() const { return m_encoder.get(); }
    // Time of the last frame the encoder wrote (the video output hook), microseconds.
    int64_t lastFrameUs() const { return m_lastFrameUs.load(); }
    // After the end: the picture files that vanished during the run, those that were there
    // but could not be decoded (each once), and the audio failure, if any.
    QStringList missingFiles() const;
    QStringList unreadableFiles() const;
    QString audioError() const;

Q_SIGNALS:
    void progress(const media::Progress& progress);
    void logLine(int level, const QString& line);
    void finished(const media::FinishInfo& info);

private:
    RenderPlan m_plan;
    EncoderFactory m_factory;
    std::unique_ptr<media::Encoder> m_encoder;
    std::shared_ptr<SlideFrameSource> m_frames;
    std::shared_ptr<AudioMixer> m_mixer;
    std::atomic<int64_t> m_lastFrameUs{0};
    std::atomic<int64_t> m_framesOut{0};         // frames the output hook has seen
    std::atomic<bool> m_stopAtFirstFrame{false}; // a stop waits for the first frame
};

} // namespace job
