#pragma once
// How new storyboard items are made: the record a picture, clip or music file gets, the
// template presets that choose a new slide's transition and pan-and-zoom, the probing of clips
// and music files, and the names derived from a file.
//
// Threads: every function may run on any thread; none touches widgets or shared state (the
// random generator is the caller's object).

#include "platform/core/result.h"
#include "platform/draw/random.h"
#include "slideshow/storyboard/my_rec.h"

#include <QString>

#include <cstdint>

namespace storyboard {

// Show and transition times of a new slide, microseconds.
inline constexpr std::int64_t kDefaultPictureDelayUs = 3000000;
inline constexpr std::int64_t kDefaultTransitionDelayUs = 1000000;
inline constexpr int kPresetCount = 14;
inline constexpr int kTransitionCount = 177;
// Effect number of a clip's effect when it is shown.
inline constexpr int kClipEffectShown = 151;

// Width and height read from a board size text "W*H"; 0 for a missing or unreadable number.
// maxHeightChars limits how many characters after "*" are read (4 when items are made, 10
// when a picture is replaced).
struct SizeWH {
    int width = 0;
    int height = 0;
    bool widthRead = false;
    bool heightRead = false;
};
SizeWH parseSizeText(const QString& sizeText, int maxHeightChars);

// Sets PushPullLen, LenDirection, TransitionID, PictureDelay and TransitionDelay of a new
// slide for template preset 0..13; numbers above 13 act as preset 0. Random draws come from
// random, in a fixed order, so a seeded generator gives a repeatable result.
void applyAddPreset(MyRec& rec, int preset, draw::Random& random);

// A board row to turn into a picture or clip record (before it gets its Id and preset).
struct NewPictureItem {
    QString path;
    QString sizeText;       // "W*H" from the board
    bool isVideo = false;   // the batch is clips
    double frameRate = 0.0; // the decoder's rate of a clip, 0 for a picture
};

// The record of a new picture or clip before AddNodeToList: file names, sizes, crop off, and
// for a clip the probed facts and converted-buffer state. bufferFolder is where converted
// clips are kept (may be empty).
MyRec makePictureRecord(const NewPictureItem& item, const QString& bufferFolder);

// Probes a clip through the media facts library: duration, rate snapping, conversion need,
// audio, aspect and rotation. A missing file leaves the record unchanged. warning receives
// the fixed text of a clip whose frame rate is not given (may be null).
void probeVideoFile(MyRec& rec, QString* warning = nullptr);

// The fixed warning of a clip whose frame rate cannot be read.
QString frameRateMissingWarning();

// Lower-case hex MD5 of upper-case extension (with its dot) + size in bytes (-1 when missing)
// + modification time text: the name of a clip's converted buffer file.
QString makeVideoBufferName(const QString& path);

// Duration of the first audio stream, microseconds; 0 when unknown.
std::int64_t getAudioDuration(const QString& path);

// The extension names a picture: it contains jpg, jpeg, jpe, bmp, gif or png.
bool isPictureFile(const QString& path);

// A music file as the add-music command takes it.
struct MusicProbe {
    std::int64_t durationUs = 0;
    QString format; // codec name + " (" + long name + ")"
};
// Error codes of probeMusicFile.
enum MusicProbeError { kMusicOpenFailed = 1, kMusicNoAudio = 2 };
// Opens the file with the decoder. kMusicOpenFailed carries the decoder's own text;
// kMusicNoAudio a file without an audio stream.
core::Result<MusicProbe> probeMusicFile(const QString& path);

// The record of a new music item (before AddMusicNodeToList).
MyRec makeMusicRecord(const QString& path, const MusicProbe& probe);

// The format column of the music list: upper case of MusicFormat up to its first "(",
// trimmed; empty when there is no "(".
QString musicFormatColumn(const QString& musicFormat);

} // namespace storyboard
