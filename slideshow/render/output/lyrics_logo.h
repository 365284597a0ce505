#pragma once
// Small services of the render job: whether lyrics were laid out for another frame width, the
// lyrics style values of a music item's property text, and the watermark's logo pictures.

#include "slideshow/render/output/pic_pram.h"

#include <QImage>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <vector>

namespace output {

// NeetToResetLrc: true when some music item has a lyrics file and its LrcFrameWidth differs
// from the current frame width text.
bool neetToResetLrc(RecordList musics, const QString& frameWidthText);

// The karaoke style set. Colours are 24-bit values with blue in the high byte and red in the
// low byte.
struct KaraokeStyle {
    int layout = 0;
    int outlineWidth = 0;
    quint32 outlineColour = 0xFFFFFF;
    int shadow = 0;
    std::array<quint32, 12> colours{0xFFFFFF, 0xFFFFFF, 0,        16737843, 0x800000, 0xFFFFFF,
                                    0x800080, 0xFF00FF, 0xFFFFFF, 0x00FF00, 0x008000, 0xFFFFFF};
    QList<qint64> extra; // further fields, kept for the lyrics drawing
    bool operator==(const KaraokeStyle&) const = default;
};

// The plain lyrics style set: the groups of numeric fields as the property text gives them.
struct PlainLyricsStyle {
    QList<QList<qint64>> groups;
    bool operator==(const PlainLyricsStyle&) const = default;
};

struct LyricsStyles {
    bool karaoke = false; // which set the last property text chose
    KaraokeStyle ksc;
    PlainLyricsStyle lrc;
};

// SetLrcProperty: a property text is "<set>|" followed by "|"-separated groups of
// comma-separated integers; set "0" is the plain style, any other number the karaoke style.
// Karaoke groups: 1 = layout; 2 = outline width, outline colour, shadow; 3 = the twelve
// colours; more fields go to extra. Missing groups take the defaults of KaraokeStyle; a field
// that is not a number reads as 0. An empty text changes nothing (false).
bool setLrcProperty(const QString& property, LyricsStyles& styles);

// What loadLogoImages() reports: a listed file that is missing, a file that does not load
// (the name without folder).
struct LogoReporter {
    std::function<void(const QString& fileName)> missing;
    std::function<void(const QString& baseName)> unreadable;
};

// LoadLogoImages: frees images, loads the pictures of the enabled entries of a watermark
// picture list (added-picture form) in list order, and rewrites entries to hold exactly the
// entries whose pictures loaded, so that image k belongs to entry k. Each bad file is reported
// once and left out.
void loadLogoImages(QString& entries, std::vector<QImage>& images, const LogoReporter& report);
// FreeLogoImages: every slot empty, the length kept.
void freeLogoImages(std::vector<QImage>& images);

} // namespace output
