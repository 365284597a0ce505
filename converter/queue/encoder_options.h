#pragma once
// The encoder's input and output options of one task: a pure function of the task record, its
// profile string and a few program settings. Nothing here touches a file; preparing the output
// file (replacing or renaming an existing one) belongs to the run.
//
// The options are built as FFmpeg command-line text, the form the media engine parses. Each
// value taken from the user or from a profile becomes exactly one token: values that could
// split into several tokens or be read as options (blanks, quotes, a leading "-" in a name) are
// refused with an error instead of being passed on. `tokens` holds the options one value per
// entry; `Options` is the same joined into one text (for logs, tests and the engine's parser).
//
// setOutputOptions() runs in stages: the profile's streams, the encoders its names choose and
// the output kind's rules (the tables of encoder_tables.h), crop and pad (crop_pad.h), the
// picture filters (picture_filters.h), then the container, codec and name options.

#include "converter/queue/out_file_set.h"
#include "platform/core/result.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>

namespace queue {

struct InputOptions {
    QString FileName;
    QString Options;
    QStringList tokens;
};

// The output side: the option text and the overlay, clip and hook fields the converter's event
// handlers read while the task runs.
struct OutputOptions {
    bool EnableCliped = false;
    bool WaterMarkEnabled = false;
    QString WaterMarkImageFileName;
    bool AddImgEnabled = false;
    QString AddImageFileName;
    int AddImageLeft = 0, AddImageTop = 0;
    int AlphaBlendValue = 0;
    quint32 TransparentColor = 0;
    QImage FBitmapImg; // a copy of the task's overlay picture, 32 bits per pixel
    bool AddTxetEnabled = false;
    QString AddTxet;
    int AddTextLeft = 0, AddTextTop = 0;
    OverlayFont AddTextFont;
    int64_t AddTextStartTime = 0, AddTextEndTime = 0; // us; drawn strictly between
    int64_t AddImgStartTime = 0, AddImgEndTime = 0;
    quint8 AudioFilterChennls = 0;
    int64_t mTimeLength = 0; // us
    bool mDisableVideo = false;
    int mVideoBitrate = 0; // bit/s
    int mAudioBitrate = 0; // bit/s
    QString FileName;
    QString Options;
    QStringList tokens;
    bool AudioHook = false;
    bool VideoInputHook = false;
    bool VideoOutputHook = false;
    int VideoHookBitsPixel = 24;
    bool Join = false;
};

// Program settings the output options depend on.
struct OptionContext {
    QString outputFolder; // the main window's output folder, with a trailing '/'
    int cpuThreadsCount = 1;
    bool multiThreadingEncoding = true;
    QString aacEncoderName = QStringLiteral("aac"); // getAACEncoderName()
};

// Changes the output step makes to the task record; applyTaskChanges() stores them.
struct TaskChanges {
    QString OutputFileName;
    bool resetPadTopBottom = false; // the automatic bars replaced the pad texts
    bool dropAddImage = false;      // the overlay picture could not be copied
};

struct OutputBuild {
    OutputOptions options;
    TaskChanges changes;
};

// The AAC encoder of the FFmpeg libraries we link: "aac".
QString getAACEncoderName();

core::Result<InputOptions> setInputOptions(const OutFileSet& task);
core::Result<OutputBuild> setOutputOptions(const OutFileSet& task, const OptionContext& context);
void applyTaskChanges(OutFileSet& task, const TaskChanges& changes);
// The overlay and channel fields of a task's output options, as setOutputOptions() copies
// them (the options window's preview draws from the same copy).
void copyOverlays(const OutFileSet& task, OutputOptions& options, TaskChanges& changes);

// The file step of preparing a task for a run, after setOutputOptions(): with overwrite on, an
// existing file (or a link, never followed) at path is deleted; with overwrite off, an existing
// one is kept and the first free name of files::uniqueName() for its base and ext is chosen.
// Returns the name to write; fails when an existing output cannot be replaced (a folder, a file
// that cannot be deleted).
core::Result<QString> prepareOutputFile(const QString& path, const QString& ext, bool overwrite);

} // namespace queue
