#pragma once
// Caption and added-picture strings: the stored form of a slide's decorations (AddTexts,
// VideoAddTexts, AddImages and the header, trailer and watermark strings). This is the one
// reader and writer of that form; the editor, the renderer and the list files all use it.
//
// A string is a run of entries, each "|%|" + flag + "&" + body. The flag "1" marks an
// enabled (drawn) entry, anything else a disabled one, which is kept and written back as
// "0". A body starts with the caption text or picture path, ended by "|&|", followed by
// fields separated by "&"; timed captions add "@enter@exit" right after their 17th field.
//
// Reading never fails as a whole: every entry comes back, and an entry whose required
// numbers are missing or not numbers is marked invalid with the reason and its body kept
// verbatim, so writing the list back loses nothing. Renderers draw only entries that are
// enabled and valid. Values outside the editor's ranges are clamped on reading, so a
// document cannot ask for absurd sizes or stroke counts.
//
// The form has no escaping, so the writers keep texts from breaking it: a caption text loses
// CR and LF, every "|%|" and "|&|" and a trailing "|&" or "|%"; a picture path holding such a
// marker cannot be stored at all (isStorablePath()). Numbers are read and written as plain
// decimal integers, independent of the locale.
//
// All functions are pure and thread-safe.

#include "platform/core/result.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace decoration {

// Ranges the editor allows; readers clamp to them.
inline constexpr int kMinFontSize = 5;
inline constexpr int kMaxFontSize = 999;
inline constexpr int kMaxTextOutline = 150;
inline constexpr int kMaxBoxBorder = 150;
inline constexpr int kMaxPercent = 100;
inline constexpr int kMinScalePercent = 1;
inline constexpr int kMaxScalePercent = 1000;
inline constexpr int kMaxPictureOutline = 10000;

// One static or timed caption. Colours are Windows colour values (red in the low byte, a
// high byte of 0xFF marks a system colour) exactly as stored; only the low 32 bits count.
struct CaptionEntry {
    bool enabled = true;
    // False when a required number is missing or not a number; problem says which, and
    // rawBody holds the body as read. Such an entry is never drawn and is written back as read.
    bool valid = true;
    QString problem;
    QString rawBody;

    QString text;
    int left = 10; // frame pixels: left edge of the caption's ink box
    int top = 10;  // frame pixels: top edge of the ink box
    QString fontName = QStringLiteral("Tahoma");
    int fontSize = 40; // em size in frame pixels, 5..999
    int outline = 3;   // strokes of the soft dark outline, 0..150
    int64_t startColour = 65280;
    int64_t endColour = 65535;
    int fontStyle = 1;         // style bits: 1 bold, 2 italic, 4 underline, 8 strike-out
    int gradientDirection = 0; // 0 top to bottom, 1 left to right, 2 and 3 diagonals
    int alpha = 100;           // opacity in per cent, 0..100
    int textDirection = 0;     // 1 vertical, 0 horizontal
    int rotation = 0;          // degrees clockwise about the caption's centre
    bool box = false;
    int64_t boxColour = 0;
    int boxBorder = 4; // border strokes of the box, 0..150
    int boxAlpha = 50; // opacity of the box in per cent, 0..100
    // Timed captions (and the header and trailer) carry their animation numbers.
    bool hasEffects = false;
    int enterEffect = 16;
    int exitEffect = 17;

    friend bool operator==(const CaptionEntry&, const CaptionEntry&) = default;
};

// One added picture.
struct PictureEntry {
    bool enabled = true;
    bool valid = true;
    QString problem;
    QString rawBody;

    QString path;
    int left = 10;           // frame pixels
    int top = 10;            // frame pixels
    int widthPercent = 100;  // 1..1000 of the file's width
    int heightPercent = 100; // 1..1000 of the file's height
    int alpha = 100;         // opacity in per cent, 0..100
    int rotation = 0;        // degrees clockwise about the picture's centre
    int flip = 0;            // 1 mirror left-right, 2 flip top-bottom, other none
    int shape = 0;           // 0 rectangle .. 8 parallelogram
    int outlineWidth = 0;    // pixels, 0..10000; 0 = no outline
    int64_t outlineColour = 16777215;

    friend bool operator==(const PictureEntry&, const PictureEntry&) = default;
};

// What an old picture entry that stops before the shape is drawn with (parallelogram with a
// white outline 20 pixels wide); the writer then stores these values in full.
inline constexpr int kLegacyPictureShape = 8;
inline constexpr int kLegacyPictureOutline = 20;

std::vector<CaptionEntry> parseCaptions(const QString& text);
std::vector<PictureEntry> parsePictures(const QString& text);

// Writes every entry in order in the full current form (17 caption fields, plus the two
// animation numbers when hasEffects; 11 picture fields). Invalid entries go back verbatim.
QString writeCaptions(const std::vector<CaptionEntry>& entries);
// Fails when an entry's path cannot be stored (see isStorablePath()).
core::Result<QString> writePictures(const std::vector<PictureEntry>& entries);

// One entry's body without the "|%|" + flag + "&" introducer.
QString writeCaptionBody(const CaptionEntry& entry);
QString writePictureBody(const PictureEntry& entry);

// The caption text as it will be stored (see the header comment).
QString sanitizeCaptionText(const QString& text);
// A font name as it will be stored: without "&" and "|%|", which would split the fields.
QString sanitizeFontName(const QString& name);
// False for a path that holds "|%|" or "|&|" or ends in "|&" or "|%".
bool isStorablePath(const QString& path);

// True when the string holds at least one enabled entry (the renderers' "|%|1&" test).
bool hasEnabledEntry(const QString& text);

} // namespace decoration
