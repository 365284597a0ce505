#pragma once
// "Save as default" of the per-file options window: each page's block of the program-wide
// defaults taken from the window's values, and the subtitle page's own defaults.
//
// Plain values, no widgets; main thread.

#include "converter/options/option_fields.h"
#include "converter/queue/out_file_set.h"

namespace ini {
class IniDocument;
}

namespace options {

// Copies the block of page (as the window's values hold it) into defaults; pages without a
// block (Trim, Subtitle) change nothing. Returns whether the page has a block.
bool takePageDefaults(OptionPage page, const queue::OutFileSet& values,
                      queue::TaskDefaults& defaults);

// The subtitle page's defaults: font size, distance, both colours and the character set.
void takeSubtitleDefaults(const queue::OutFileSet& values, queue::TaskDefaults& defaults);
// Writes them into section "Options_DVD" (the keys readSubtitleDefaults reads).
void writeSubtitleDefaults(ini::IniDocument& doc, const queue::TaskDefaults& defaults);

} // namespace options
