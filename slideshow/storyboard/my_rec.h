#pragma once

// The one record of Fotavia's storyboard items: every picture, clip and music file of the two
// storyboard lists is one node that owns one MyRec. Fields keep their historic names and
// declaration order (the list files store them in this order). A new record is all zeros,
// false and empty, like the node memory the lists used to hand out zero-filled; the add
// functions then set the fields that differ.
//
// Units: every duration is a signed 64-bit count of microseconds. Frame rates are frames per
// second. Sizes are pixels.

#include <QString>

#include <cstdint>

namespace storyboard {

// Kind of list a record belongs to; only the first two values are used.
enum class MyValueType : std::uint8_t {
    vtNone = 0, // an item of the picture list (picture or clip)
    vtButton,   // an item of the music list
    vtString,
    vtPickString,
    vtNumber,
    vtPickNumber,
    vtMemo,
    vtDate,
};

struct MyRec {
    MyValueType ValueType = MyValueType::vtNone;
    QString Text;                     // display name: file name with extension, no folder
    std::int32_t ImageIndex = 0;      // list icon: 4 picture or clip, 1 music
    QString Id;                       // "Pictrues<n>" or "Musics<n>"; names the cached preview
    QString OriginalImageFileName;    // path as the user chose it
    QString ImageFileName;            // path read when shown or rendered (may be a baked picture)
    std::int64_t PictureDelay = 0;    // us the slide is shown; a clip's playing time
    std::int64_t TransitionDelay = 0; // us of the slide's transition
    std::int32_t TransitionID = 0;    // 1..177 into the transition table
    std::int32_t TextTransitionMode = 0;
    std::uint8_t PushPullLen = 0;  // 0 static, 1 zoom out, 2 zoom in, 3 pan
    std::uint8_t LenDirection = 0; // target area or pan direction (see pan-and-zoom)
    bool isVideo = false;
    bool hasAudio = false;
    bool keepAudio = false;
    std::int32_t Volume = 0;  // percent
    std::int32_t Volume0 = 0; // percent
    double VideoFrameRate = 0.0;
    std::uint8_t VideoRotateMode = 0;
    bool VideoShowEdge = false;
    bool VideoShowLogo = false;
    std::int64_t VideoAudioDuration = 0; // us
    std::int32_t VideoAudioChannels = 0;
    bool VideoRotateNeeded = false;
    std::int32_t VideoAddEffect = 0;
    bool NeedConvert = false;
    bool hasConverted = false;
    bool isVariableFrameRate = false;
    QString hasConvertedFileName; // full path of the converted buffer file
    QString VideoBufferFileName;  // 32 hex digits from makeVideoBufferName
    double ReadVideoFrameRate = 0.0;
    std::int32_t TaskID = 0; // picture counter value when the item was made
    double Progress = 0.0;   // written and read by the render job
    double AspectRatio = 0.0;
    QString LrcFrameWidth;
    bool AudioPaused = false;
    std::int32_t ImageSizeW = 0;
    std::int32_t ImageSizeH = 0;
    std::int64_t MusicDuration = 0; // us
    QString ImageFormat;
    QString MusicFormat; // codec name + " (" + long name + ")"
    QString LrcFileName;
    QString LrcFileNameText;
    std::int64_t LrcDelayTime = 0; // us
    QString LrcTextProperty;
    std::uint8_t LineMode = 0;
    std::int32_t SpaceToBotton = 0;
    std::int32_t SpaceToLeftAndRight = 0;
    std::int32_t SpaceLines = 0;
    QString PinYinFontName;
    std::int32_t PinYinFontStyle = 0;
    std::int32_t PinYinFontSize = 0;
    QString AddTexts;  // caption decoration string (slideshow/decoration)
    QString AddImages; // added-picture decoration string (slideshow/decoration)
    bool hasAddImage = false;
    QString AddEdgeImage; // border picture file
    bool FlipHorizontal = false;
    bool FlipVertical = false;
    std::int32_t Rotate = 0; // clockwise degrees: 0, 90, 180, 270
    std::uint8_t ImageEfect = 0;
    QString VideoAddTexts;         // timed texts, decoration string
    std::int32_t CutImageMode = 0; // -1 no crop
    std::uint8_t CutRotateMode = 0;
    double CutX = 0.0;
    double CutY = 0.0;
    double CutWidth = 0.0;
    double CutHeight = 0.0;
    bool beEdited = false;

    bool operator==(const MyRec&) const = default;
};

// The historic name, for code that reads better with it.
using TMyRec = MyRec;

} // namespace storyboard
