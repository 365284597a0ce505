#pragma once
// Reads one of the converter's own scripts into a clip graph. The text is parsed first (a
// refused script opens nothing); then its statements run once, asking `opener` for every file
// they name, and the value the script returns becomes the graph's root.
//
// No file is written and no code is loaded: LoadPlugin("...ffms2.dll"),
// LoadPlugin("...VSFilter.dll") and import("DPF.pat") only switch on the source, subtitle and
// aspect functions; any other file name is refused.
//
// Runs on the caller's thread (the opener may block); the result owns its graph.

#include "platform/script/clip_graph.h"
#include "platform/script/source_opener.h"

#include <string>
#include <string_view>
#include <variant>

namespace script {

struct LoadedScript {
    ClipPtr clip;              // the returned clip, never null
    bool caught = false;       // the script's try block failed: `clip` is its catch clip
    std::string caughtMessage; // why, with the line: "line 12: FFVideoSource: ..."
    int64_t memoryMaxMiB = 0;  // the SetMemoryMax value, 0 when not set
};

struct LoadError {
    bool refused = false; // true: the text itself was refused, nothing was opened
    int line = 0;         // 1-based, 0 for the script as a whole
    std::string message;
    // "line 3: there is no function named \"foo\"" (or the message alone without a line)
    std::string text() const;
};

std::variant<LoadedScript, LoadError> loadScript(std::string_view text, SourceOpener& opener);

} // namespace script
