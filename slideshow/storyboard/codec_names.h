#pragma once
// Descriptive names of codecs ("MP3 (MPEG audio layer 3)") for the music list's format text.

#include <QString>

namespace storyboard {

// The codec library's long name of a codec given by its short name; empty when unknown.
QString codecLongName(const QString& codecName);

} // namespace storyboard
