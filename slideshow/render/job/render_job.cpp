/*
 * Turns a request into a plan and runs that plan through a media encoder. planRender() creates no
 * encoder: it settles frame size, mode, times and sound windows and writes the encoder's options
 * as text. RenderJob::prepare() then builds the frame source and, if there is sound, the mixer,
 * parses those texts and attaches both sources to the encoder's inputs. It has to succeed before
 * start(); the remaining calls mostly forward to the encoder. m_framesOut and m_stopAtFirstFrame
 * are shared between the caller of stop() and the encoder's convert thread, hence atomic.
 */
#include "slideshow/render/job/render_job.h"

#include "platform/files/time_text.h"
#include "platform/media/option_parser.h"
#include "slideshow/render/job/frame_source.h"
#include "slideshow/render/output/output_mode.h"
#include "slideshow/render/output/output_options.h"
#include "slideshow/render/output/pic_pram.h"

#include <QThread>

namespace job {

namespace {

QString rateText(int rate) {
    // A rate of 25 becomes "25.000000/1".
    return QString::asprintf("%f/1", double(rate));
}

// The pointers lead into the caller's vector, so changes made through them land in the request
// itself. They hold only as long as the vector is not resized.
std::vector<storyboard::MyRec*> pointers(std::vector<storyboard::MyRec>& records) {
    std::vector<storyboard::MyRec*> out;
    out.reserve(records.size());
    for (auto& r : records)
        out.push_back(&r);
    return out;
}

} // namespace

QString emptyShowText() {
    return QStringLiteral("The show is shorter than one frame of the video, so there is no video "
                          "to make. Give the slides a display time, or choose music that has a "
                          "length.");
}

// Builds the text piece by piece, and the order matters: the tests for "-r " and for the codec
// names search what has been added so far, target options included. Empty fields add nothing,
// apart from the quality class, which is always written.
QString outputOptionText(const OutputOptionInput& in) {
    QStringList parts;
    for (const QString& t : in.targetOptions)
        parts << t;
    parts << QStringLiteral("-q:v ") + in.vClass;
    if (!in.videoCodec.isEmpty())
        parts << QStringLiteral("-c:v ") + in.videoCodec;
    // For libx264 and libx265 a set format selects profile or preset options, and its name is not
    // written. Other codecs get it as "-f". Without a format neither is added.
    if (!in.forceFormat.isEmpty()) {
        if (in.forceFormat == QLatin1String("ipod") && in.videoCodec == QLatin1String("libx264"))
            parts << QStringLiteral("-profile:v baseline -pix_fmt yuv420p");
        else if (in.videoCodec == QLatin1String("libx264"))
            parts << QStringLiteral("-profile:v high -pix_fmt yuv420p");
        else if (in.videoCodec == QLatin1String("libx265"))
            parts << QStringLiteral("-preset veryfast -x265-params crf=25");
        else
            parts << QStringLiteral("-f ") + in.forceFormat;
    }
    // A rate given in the target options wins over the frameRate field. "-ar " for the audio rate
    // does not match this search.
    const bool hasRate = parts.join(QLatin1Char(' ')).contains(QLatin1String("-r "));
    if (!hasRate && !in.frameRate.isEmpty())
        parts << QStringLiteral("-r ") + in.frameRate;
    if (!in.frameSize.isEmpty()) {
        // The scale filter separates width and height by a colon: "1280*720" becomes
        // "scale=1280:720".
        QString size = in.frameSize;
        size.replace(QLatin1Char('*'), QLatin1Char(':'));
        parts << QStringLiteral("-vf \"scale=%1\"").arg(size);
    }
    if (!in.audioCodec.isEmpty())
        parts << QStringLiteral("-c:a ") + in.audioCodec;
    if (in.audioCodec == QLatin1String("aac"))
        parts << QStringLiteral("-astrict experimental");
    if (!in.audioBitrate.isEmpty())
        parts << QStringLiteral("-b:a ") + in.audioBitrate + QLatin1Char('k');
    if (!in.audioChannels.isEmpty())
        parts << QStringLiteral("-ac ") + in.audioChannels;
    if (!in.audioSampleRate.isEmpty())
        parts << QStringLiteral("-ar ") + in.audioSampleRate;
    // A length of 0 means no limit is written, so the output ends with its inputs.
    if (in.lengthUs > 0)
        parts << QStringLiteral("-t ") +
                     files::formatDuration(files::DurationStyle::ClockMillis, in.lengthUs);
    if (in.width > 0 && in.height > 0)
        parts << QStringLiteral("-aspect ") +
                     output::aspectRatioText(0, double(in.width) / double(in.height));
    // Searches the joined text rather than the videoCodec field, so a codec named in the target
    // options gets its thread count too.
    const QString sofar = parts.join(QLatin1Char(' '));
    if (sofar.contains(QLatin1String("libx264")) || sofar.contains(QLatin1String("mpeg4")))
        parts << QStringLiteral("-threads %1").arg(std::max(1, in.threads));
    if (in.videoCodec == QLatin1String("libx264")) {
        // A lower crf means better quality. Classes "0", "3" and "5" give 23, 25 and 28; anything
        // else, an empty class included, gives 40.
        const QString crf = in.vClass == QLatin1String("0")   ? QStringLiteral("23")
                            : in.vClass == QLatin1String("3") ? QStringLiteral("25")
                            : in.vClass == QLatin1String("5") ? QStringLiteral("28")
                                                              : QStringLiteral("40");
        parts << QStringLiteral("-crf ") + crf;
    }
    QString text;
    // Every part gets a space in front, so the text starts with one: class "3" with libx264 begins
    // " -q:v 3 -c:v libx264".
    for (const QString& p : parts)
        text += QLatin1Char(' ') + p;
    return text;
}

// Takes the request by value because planning may change its picture times. The changed copy
// travels on in plan.request, while a caller that passed an lvalue keeps its own records as they
// were.
core::Result<RenderPlan> planRender(RenderRequest request) {
    RenderPlan plan;
    if (request.pictures.empty())
        return core::fail(QStringLiteral("There is no picture to render."));

    auto pictures = pointers(request.pictures);
    auto musics = pointers(request.music);
    output::PicPram table;
    output::RenderTotals totals;
    output::getPictruePara(pictures, table, totals);
    output::getMusicPara(musics, table, totals);

    auto checked = output::checkedOutputOptions(request.profile, output::engineSupport());
    if (!checked)
        return core::fail(checked.errorText());
    output::OutputOptions opts = *checked;

    QSize frame;
    if (opts.frameSize.contains(QLatin1Char('*'))) {
        frame = output::readFrameSize(opts.frameSize);
    } else {
        // Without a fixed size the frame is derived from the pictures and the screen. It is
        // written back into opts.frameSize, because the input option and the scale filter below
        // both read that text and must agree.
        frame = output::screenFit(totals.imageSize, request.screen);
        opts.frameSize = QStringLiteral("%1*%2").arg(frame.width()).arg(frame.height());
    }
    if (!frame.isValid() || frame.width() < 2 || frame.height() < 2)
        return core::fail(QStringLiteral("The frame size %1 cannot be used.").arg(opts.frameSize));

    const bool hasMusic = totals.musicCount > 0;
    // Without music the chosen mode is replaced, so plan.outputMode can differ from
    // request.outputMode.
    const int mode = hasMusic ? request.outputMode : output::kPicturesOnlyMode;
    auto modePlan = output::outputPlan(mode, pictures, totals);
    if (!modePlan)
        return core::fail(modePlan.errorText());
    // The length test below multiplies instead of dividing: at 25 frames a second 40000 us gives
    // exactly 1000000 and passes, 39999 us gives 999975 and fails. Header and trailer are not
    // counted, so they cannot make up for an empty picture part.
    plan.frameRate = output::outputFrameRate(opts.frameRate);
    // A show shorter than one output frame has no picture to make: the schedule has no frame at
    // a length of 0, and the length option ("-t", in milliseconds) cuts even the one it has; the
    // encoder would write a file without a picture and report success.
    if (modePlan->timeLengthUs * std::max(1, plan.frameRate) < 1000000)
        return core::fail(emptyShowText());

    // A negative duration stands for no header or trailer and adds 0 to the sums. The unclamped
    // values are still used further down, where a part exists from 0 upwards.
    const int64_t header = std::max<int64_t>(0, request.headerDurationUs);
    const int64_t trailer = std::max<int64_t>(0, request.trailerDurationUs);
    plan.outputMode = modePlan->mode;
    plan.outputDurationUs = modePlan->outputDurationUs;
    // Pictures of 60 s with a header of 5 s and a trailer of 3 s give 68 s; outputDurationUs stays
    // without the two.
    plan.timeLengthUs = modePlan->timeLengthUs + header + trailer;
    plan.frameSize = frame;

    // The snapshot the frame source renders from, taken after the fit of modes 3 and 7.
    ScheduleInput& s = plan.schedule;
    // Values are copied, not pointers, so the schedule does not depend on request.pictures, which
    // moves into the plan at the end.
    for (const storyboard::MyRec& r : request.pictures) {
        SlideEntry entry;
        entry.fileName = r.ImageFileName;
        entry.transitionId = r.TransitionID;
        entry.transitionDelayUs = r.TransitionDelay;
        entry.pictureDelayUs = r.PictureDelay;
        entry.pushPullLen = r.PushPullLen;
        entry.lenDirection = r.LenDirection;
        entry.audioPaused = r.AudioPaused;
        s.slides.push_back(entry);
    }
    s.frameRate = plan.frameRate;
    s.timeLengthUs = plan.timeLengthUs;
    s.vrTimes = std::max(1, modePlan->vrTimes);
    s.headerDurationUs = request.headerDurationUs;
    s.trailerDurationUs = request.trailerDurationUs;
    s.templateOn = request.decor.slot.has_value();
    // Modes 2 and 6 cut the pictures wherever the music ends; the others end with the last
    // slide, whose fade then takes the last frames of the picture part.
    s.fadeAtEnd = plan.outputMode != 2 && plan.outputMode != 6;

    // Audio: the music files, or silence for kept clip sound.
    MixerPlan& m = plan.mixer;
    m.musicFiles = totals.audioFileStr;
    m.loopMusic = modePlan->loopMusic;
    m.endUs = hasMusic ? header + plan.outputDurationUs + trailer : plan.timeLengthUs;
    // Built from the finished input s, the same one prepare() gives to the frame source, so the
    // silent windows follow the frames that will be shown. It must come after the last change to
    // s.
    const FrameSchedule schedule(s);
    for (const auto& p : schedule.musicPauses())
        m.silentWindows.push_back({p.beginUs, p.endUs});
    // The bounds are frame times of the schedule, not the raw durations, so the sound changes
    // where the picture does.
    const TimeWindow headerWindow{0, schedule.timeOfFrame(schedule.headerFrames())};
    const TimeWindow trailerWindow{schedule.timeOfFrame(schedule.trailerFirstFrame()),
                                   plan.timeLengthUs};
    // Music is silenced under a header unless it is asked to play through; under a trailer it is
    // silenced in any case.
    if (request.headerDurationUs >= 0 && !request.musicThroughHeader)
        m.silentWindows.push_back(headerWindow);
    if (request.trailerDurationUs >= 0)
        m.silentWindows.push_back(trailerWindow);
    // The sound of a video header or trailer takes the place of the music in its window.
    auto addPartSound = [&m](const BookendSource& part, int64_t durationUs, TimeWindow w) {
        if (durationUs >= 0 && !part.videoFile.isEmpty() && part.keepSound)
            m.partSounds.push_back({part.videoFile, w});
    };
    addPartSound(request.decor.header, request.headerDurationUs, headerWindow);
    addPartSound(request.decor.trailer, request.trailerDurationUs, trailerWindow);

    RenderOptions& o = plan.options;
    // prepare() parses this text again. At 30 frames a second and 1280*720 it holds "-r
    // 30.000000/1 -s 1280*720".
    o.frameInput = QStringLiteral("-f frameinput -input_type canvas -pix_fmt bgra -r %1 -s %2 -re")
                       .arg(rateText(plan.frameRate), opts.frameSize);
    // Sound is needed for music, for kept clip sound or for a part's own sound, so this comes
    // after partSounds is filled. Otherwise waveInput stays empty, and prepare() makes neither a
    // mixer nor a second input.
    if (hasMusic)
        o.waveInput = QStringLiteral("-f waveinput -ar 44100 -ac 2 -sample_fmt s16 -re");
    else if (totals.hasKeptVideoAudio || !m.partSounds.empty())
        o.waveInput = QStringLiteral("-f waveinput -ar 44100  -ac 2 -sample_fmt s16 -re");

    OutputOptionInput out;
    out.vClass = opts.vClass;
    out.videoCodec = opts.videoCodec;
    out.forceFormat = opts.forceFormat;
    out.frameRate = opts.frameRate;
    out.frameSize = opts.frameSize;
    out.audioCodec = opts.audioCodec;
    out.audioBitrate = opts.audioBitrate;
    out.audioChannels = opts.audioChannels;
    out.audioSampleRate = opts.audioSampleRate;
    out.targetOptions = opts.targetOptions;
    // In other cases lengthUs keeps its default and no time limit is set from here.
    if (hasMusic && plan.outputMode != output::kPicturesOnlyMode)
        out.lengthUs = plan.timeLengthUs;
    out.width = frame.width();
    out.height = frame.height();
    out.threads = request.threads > 0 ? request.threads : QThread::idealThreadCount();
    o.output = outputOptionText(out);

    // Stays last, since the steps above still read the request.
    plan.request = std::move(request);
    return plan;
}

RenderJob::RenderJob(RenderPlan plan, EncoderFactory factory, QObject* parent)
    : QObject(parent), m_plan(std::move(plan)), m_factory(std::move(factory)) {}

RenderJob::~RenderJob() {
    // The encoder's threads call into the sources: end them before the sources go.
    m_encoder.reset();
}

core::Status RenderJob::prepare() {
    // The decorations are copied, and frame size, fill and stretching are then overwritten from
    // the plan; whatever decor held for these three is ignored.
    ComposerConfig config = m_plan.request.decor;
    config.frame = m_plan.frameSize;
    config.fill = m_plan.request.fill;
    config.stretchSmall = m_plan.request.stretchSmall;
    m_frames = std::make_shared<SlideFrameSource>(FrameSchedule(m_plan.schedule), config);

    media::JobDescription job;
    auto frames = media::parseInputOptions(QStringLiteral("1"), m_plan.options.frameInput);
    if (!frames)
        return core::fail(frames.errorText());
    frames->frameSource = m_frames;
    job.inputs << *frames;
    if (!m_plan.options.waveInput.isEmpty()) {
        m_mixer = std::make_shared<AudioMixer>(m_plan.mixer);
        // A failure here ends prepare() before the encoder is made, so a later start() reports the
        // job as not prepared.
        const core::Status st = m_mixer->open();
        if (!st)
            return st;
        auto wave = media::parseInputOptions(QStringLiteral("2"), m_plan.options.waveInput);
        if (!wave)
            return core::fail(wave.errorText());
        wave->pcmSource = m_mixer;
        job.inputs << *wave;
    }
    auto out = media::parseOutputOptions(m_plan.request.outputFile, m_plan.options.output);
    if (!out)
        return core::fail(out.errorText());
    job.output = *out;

    // An injected factory takes precedence; without one the platform's encoder is used.
    m_encoder = m_factory ? m_factory() : media::createEncoder();
    connect(m_encoder.get(), &media::Encoder::progress, this, &RenderJob::progress);
    connect(m_encoder.get(), &media::Encoder::logLine, this, &RenderJob::logLine);
    connect(m_encoder.get(), &media::Encoder::finished, this, &RenderJob::finished);
    const core::Status st = m_encoder->prepare(job);
    if (!st)
        return st;
    media::Hooks hooks;
    // Counts the frames that have passed. fetch_add() returns the old value, so only the first
    // frame looks at the stop flag. The captured this stays valid because the destructor ends the
    // encoder before anything else.
    hooks.outputFrame = [this](int64_t timeUs, int64_t, const QImage&) {
        m_lastFrameUs.store(timeUs);
        // The encoder's convert thread: this frame goes on to the encoder even after a stop.
        if (m_framesOut.fetch_add(1) == 0 && m_stopAtFirstFrame.load())
            m_encoder->stop();
    };
    m_encoder->setHooks(hooks);
    m_encoder->setThreadPriority(QThread::LowPriority);
    return {};
}

void RenderJob::setPreview(media::PreviewSink sink, int64_t intervalUs) {
    // Before prepare() there is no encoder, and the sink is dropped without notice.
    if (m_encoder)
        m_encoder->setPreview(std::move(sink), intervalUs);
}

core::Status RenderJob::start() {
    if (!m_encoder)
        return core::fail(QStringLiteral("The render job is not prepared."));
    return m_encoder->start();
}

void RenderJob::pause() {
    if (m_encoder)
        m_encoder->pause();
}

void RenderJob::resume() {
    if (m_encoder)
        m_encoder->resume();
}

bool RenderJob::isPaused() const {
    return m_encoder && m_encoder->isPaused();
}

bool RenderJob::isRunning() const {
    return m_encoder && m_encoder->isRunning();
}

void RenderJob::stop() {
    if (!m_encoder)
        return;
    // A stop before the first frame is put off until that frame has come through, so that the
    // output does not end up without a picture.
    if (m_encoder->isRunning() && m_framesOut.load() == 0) {
        // The order matters: this side sets the flag and then reads the count, while the hook
        // raises the count and then reads the flag. Whichever comes second sees the other's
        // change, so the stop cannot get lost. If both see it, the encoder is told to stop twice.
        m_stopAtFirstFrame.store(true);
        // Checked again: the first frame may have passed the hook before the flag was set.
        if (m_framesOut.load() == 0) {
            // A paused encoder delivers no frame, and the postponed stop would wait for one
            // indefinitely.
            if (m_encoder->isPaused())
                m_encoder->resume();
            return;
        }
    }
    m_encoder->stop();
}

QStringList RenderJob::missingFiles() const {
    return m_frames ? m_frames->missingFiles() : QStringList();
}

QStringList RenderJob::unreadableFiles() const {
    return m_frames ? m_frames->unreadableFiles() : QStringList();
}

// Empty when the job has no mixer; the controller takes any other text as an error to tell after
// the run.
QString RenderJob::audioError() const {
    return m_mixer ? m_mixer->errorText() : QString();
}

} // namespace job
