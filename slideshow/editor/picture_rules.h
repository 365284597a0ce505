#pragma once
// The added-picture pages' rules: the list of the slide's added pictures against its picture
// string, the settings a new sticker or picture-in-picture takes, where it is placed, and the
// limits the settings keep. No widgets; positions and sizes in frame pixels.

#include "slideshow/decoration/decoration_string.h"
#include "slideshow/editor/entry_rows.h"

#include <QPoint>
#include <QSize>
#include <QString>

namespace editor {

class PictureList : public EntryRows<decoration::PictureEntry> {
public:
    // Rebuilds the rows from a stored picture string.
    void load(const QString& text);
    // The string of the rows, entries in drawing order. An entry whose path cannot be stored
    // never gets in (add() refuses it), so this always writes.
    QString text() const;
    // Adds entry as row 0, ticked and selected; false (nothing added) when its path cannot be
    // stored in the string.
    bool addEntry(decoration::PictureEntry entry);
    // True when an enabled entry is left to draw (hasAddImage).
    bool hasEnabled() const;
};

// The settings of a new entry and of the cleared settings page: stickers take a plain
// rectangle without outline, pictures in picture an ellipse with a 6-pixel outline.
decoration::PictureEntry pictureDefaults(bool pictureInPicture);

// Where a new picture goes: each one a twentieth of the frame further right and down from the
// settings page's position, back to a twentieth when it would pass 95 % of the frame.
QPoint cascadedPosition(QPoint previous, QSize frame);

// A typed position of the frame's size or more comes back 100 pixels inside it, never below 0
// (a frame under 100 pixels gives 0). Values below the size are kept.
int pulledInside(int value, int size);

// Size percentages stay in 1..1000.
inline constexpr int kMinPercent = 1;
inline constexpr int kMaxPercent = 1000;
inline constexpr int kMaxRotation = 359;
inline constexpr int kMaxOutline = 10000;

// The sticker gallery's grid: columns for a scroll box width, and a cell's top-left.
int galleryColumns(int boxWidth);
QPoint galleryCell(int index, int columns);
inline constexpr int kStickerThumb = 46;
inline constexpr int kGalleryPitch = 50;
inline constexpr int kGalleryMargin = 10;
// Scroll boxes move 5 pixels per wheel notch.
inline constexpr int kWheelStep = 5;

} // namespace editor

namespace editor {

// A file-dialog filter of "description|masks|description|masks|..." pairs (masks separated by
// ';') in Qt's form: "description (*.a *.A *.b *.B);;..." with each extension in both cases. A
// description's own trailing "(...)" is replaced by the patterns.
QString qtFileFilter(const QString& pairs);

} // namespace editor
