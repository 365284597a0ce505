#pragma once
// The show-wide values that travel with the picture list: header and trailer pieces, the video
// frame, the background, the watermark, the chosen output profile, the custom output size and
// the decoration template. A plain value with the defaults a new show starts with; the main
// window owns one, the list files read and write it, the render snapshot copies it.
//
// Units: durations in microseconds, frame rates in frames per second, colours as Windows
// colour values (red in the low byte).

#include <QString>

#include <cstdint>

namespace documents {

inline constexpr std::int64_t kDefaultEndPieceDurationUs = 5'000'000;

// The header or the trailer: a picture (mode 0) or a clip (mode 1) shown before or after the
// slides.
struct EndPiece {
    bool add = false;
    int mode = 0; // 0 picture, 1 video
    QString file;
    QString texts;     // caption decoration string
    QString images;    // added-picture decoration string
    QString edgeImage; // border picture file
    std::int64_t durationUs = kDefaultEndPieceDurationUs;
    bool mute = false;
    bool carried = false; // stored and given back, read by nothing else
    double aspectRatio = 1.778;
    double frameRate = 25.0;

    bool operator==(const EndPiece&) const = default;
};

struct ShowSettings {
    EndPiece header;
    EndPiece trailer;
    // Microseconds the music is moved by the header: minus the header's duration when a mute
    // picture header plays before it, else 0. Derived when a list file is read.
    std::int64_t headerMusicShiftUs = 0;

    QString videoFrameFile;
    bool addVideoFrame = false;
    bool showEdgeInHeader = false;
    bool showEdgeInTrailer = false;

    QString bgImageFile;
    bool addBGImage = false;
    std::int64_t bgColor = 0;

    QString logoTexts;
    QString logoImages;
    bool showLogoInHeader = true;
    bool showLogoInTrailer = true;

    QString logoFrameSize;
    QString textFrameSize;
    int customWidth = 1280;
    int customHeight = 852;

    // The output profile: the profile list's id of the chosen row and its profile text.
    int profileId = 0;
    QString profileText;

    // The decoration template.
    QString templateCaption = QStringLiteral("ノーマル");
    int templateId = 0;
    QString templateName = QStringLiteral("F.zvt");

    bool operator==(const ShowSettings&) const = default;

    // What a show returns to when its document is let go: no header, trailer, frame,
    // background or watermark; the profile, the size and the template stay.
    void clearDocumentParts();
};

inline void ShowSettings::clearDocumentParts() {
    header = EndPiece{};
    trailer = EndPiece{};
    headerMusicShiftUs = 0;
    videoFrameFile.clear();
    addVideoFrame = false;
    bgImageFile.clear();
    addBGImage = false;
    logoTexts.clear();
    logoImages.clear();
}

} // namespace documents
