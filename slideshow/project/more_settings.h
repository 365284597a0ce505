#pragma once
// The rules of the more-settings window, without the window: what its controls show when it
// opens (from the show-wide settings), what its OK writes back, which pages a decoration
// template leaves visible, and the browse filters. MoreSettingsWindow binds controls to these.
//
// Main thread only (the OK probes video files and composes header pictures).

#include "slideshow/storyboard/show_settings.h"
#include "slideshow/storyboard/template.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>

namespace project {

// The controls of the header or the trailer page.
struct MorePartFields {
    bool checked = false; // gbAddHeader / gbAddTrailer
    int mode = 0;         // the kind (its radio group is hidden: the stored kind stays)
    QString file;         // the file field's full path (its hint)
    int seconds = 5;      // sedtHeader / sedtTrailer, 2 .. 100
    bool mute = false;    // chkHeaderMute / chbTrailerMute
};

// Every control of the window that OK reads.
struct MoreSettingsForm {
    MorePartFields header;
    MorePartFields trailer;
    bool showEdgeInHeader = false;
    bool showEdgeInTrailer = false;
    bool showLogoInHeader = true;
    bool showLogoInTrailer = true;
    bool bgChecked = false; // gbBG
    QString bgFile;
    std::int64_t bgColor = 0; // btnColor: a stored colour value
    QString bgVideoFile;
};

inline constexpr int kMinPartSeconds = 2;
inline constexpr int kMaxPartSeconds = 100;

// The controls as the window opens over show. A background file that is gone leaves its
// group unticked.
MoreSettingsForm moreSettingsForm(const storyboard::ShowSettings& show);

// What a video header or trailer is, as the probe of an item finds it.
struct PartVideoFacts {
    std::int64_t durationUs = 0;
    bool hasAudio = false;
    double aspectRatio = 0.0;
    double frameRate = 0.0;
};
using PartProbe = std::function<PartVideoFacts(const QString& file)>;
// The probe of the storyboard's items (the media facts library).
PartVideoFacts probePartVideo(const QString& file);

// OK: writes the form into show. A part whose box is ticked but whose file is gone is off
// (duration 0, its picture black at frame); an emptied file field clears the part's captions,
// added pictures and border. A picture part lasts its whole seconds; a video part the probed
// length, muted when it has no sound or the box is ticked. The music starts with a picture
// header whose box is ticked (a shift of minus its length).
void applyMoreSettings(const MoreSettingsForm& form, storyboard::ShowSettings& show, QSize frame,
                       const PartProbe& probe = probePartVideo);

// The background and album-frame pages: shown only without a decoration template, which
// brings its own background and edge.
inline bool showsBackgroundPages(const storyboard::TemplateState& state) {
    return state.TemplateMode == 0;
}

// The output frame of a frame-size text ("W*H", the height read from up to 10 characters);
// 1280 x 720 when the text has no "*" or is not a size.
QSize frameOfSizeText(const QString& frameSizeText);

// The browse filters (Qt name filters): pictures for picture parts and the background, videos
// for video parts.
QString partVideoFilter();

// The interface text of the album-frame button with no picture in the list: one "%s" for the
// button's caption.
QString emptyListAlbumFrameText(const QString& buttonCaption);

} // namespace project
