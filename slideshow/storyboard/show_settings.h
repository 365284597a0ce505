#pragma once

// The show-wide values that wrap the whole slideshow: header and trailer, album frame,
// background picture and colour, watermark strings, whether the album frame and the watermark
// are also drawn over the header and the trailer, and what the picture list's file carries
// beside them (the chosen output profile, the custom output size, the decoration template).
// One record, owned by the main window; the more-settings window edits it, the documents read
// it into and write it from the list files, the render start reads a copy of it. Field names
// keep their historic spelling; the defaults are those a list file without these sections
// gives.
//
// Units: durations are signed 64-bit microseconds, frame rates frames per second. Paths keep
// their letter case. An enable flag (AddHeader, AddTrailer, AddBGImage, AddVideoFrame) means
// "enabled and its file exists": every loader clears it when the file is missing or
// unreadable, and the render then leaves that decoration out.
//
// Plain data: no widgets, no shared state; copy it freely.

#include <QImage>
#include <QString>

#include <cstdint>

namespace storyboard {

inline constexpr std::int64_t kDefaultPartDurationUs = 5000000;

// A header or a trailer (the two have the same fields).
struct ShowPart {
    bool Add = false; // AddHeader / AddTrailer
    int Mode = 0;     // 0 a picture, 1 a video
    QString File;
    std::int64_t DurationUs = kDefaultPartDurationUs;
    // Picture header: the music starts with the header. Video part: its own sound is not kept.
    bool Mute = false;
    bool CarriedFlag = false; // key 9 of the list files, kept unchanged and read by nothing
    double AspectRatio = 1.778;
    double FrameRate = 25.0;
    QString Texts;     // captions (AddTexts form)
    QString Images;    // added pictures (AddImages form)
    QString EdgeImage; // border PNG, empty for none
    // The composed picture at output frame size (the window's preview; the render composes its
    // own at the output size it renders).
    QImage Bitmap;

    bool isPicture() const { return Mode == 0; }
    bool isVideo() const { return Mode == 1; }

    bool operator==(const ShowPart&) const = default;
};

struct ShowSettings {
    ShowPart Header;
    ShowPart Trailer;
    // Shift of the music's start: -Header.DurationUs for a picture header with Mute, else 0.
    std::int64_t HeaderMusicShift = 0;

    bool ShowEdgeInHeader = false;
    bool ShowEdgeInTrailer = false;
    bool ShowLogoInHeader = true;
    bool ShowLogoInTrailer = true;

    bool AddBGImage = false;
    QString BGImageFile;
    // A Windows colour value: red in the low byte, then green and blue (0 is black).
    std::int64_t BGColor = 0;
    QString BGVideoFile; // shared with the decoration template

    bool AddVideoFrame = false; // the album frame
    QString VideoFrameFile;

    QString LogoTexts;
    QString LogoImages;

    QString LogoFrameSize;
    QString TextFrameSize;
    int CustomWidth = 1280;
    int CustomHeight = 852;

    // The output profile: the profile list's id of the chosen row and its profile text.
    int ProfileId = 0;
    QString ProfileText;

    // The decoration template.
    QString TemplateCaption = QStringLiteral("ノーマル");
    int TemplateId = 0;
    QString TemplateName = QStringLiteral("F.zvt");

    bool operator==(const ShowSettings&) const = default;

    // What a show returns to when its document is let go: no header, trailer, frame,
    // background or watermark; the profile, the size, the template and the background colour
    // stay.
    void clearDocumentParts() {
        Header = ShowPart{};
        Trailer = ShowPart{};
        HeaderMusicShift = 0;
        VideoFrameFile.clear();
        AddVideoFrame = false;
        BGImageFile.clear();
        AddBGImage = false;
        LogoTexts.clear();
        LogoImages.clear();
    }

    // The rule of the music shift for the header as it now stands.
    std::int64_t musicShiftFor() const {
        return Header.Mute && Header.isPicture() ? -Header.DurationUs : 0;
    }
};

} // namespace storyboard
