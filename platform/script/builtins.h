#pragma once
// The functions a script may call besides its own, each building clip graph nodes (or reading
// a clip's facts) with the meaning the converter's scripts rely on. Internal to the reader.

#include "platform/script/source_opener.h"
#include "platform/script/value.h"

#include <string>
#include <utility>
#include <vector>

namespace script {

// What the script switched on and set so far; owned by one load.
struct LoadState {
    bool ffms2 = false;    // LoadPlugin of ffms2.dll ran
    bool vsfilter = false; // LoadPlugin of VSFilter.dll ran
    bool dpf = false;      // import of DPF.pat ran
    int64_t memoryMaxMiB = 0;
    std::string workingDir;
};

struct CallContext {
    SourceOpener& opener;
    LoadState& state;
    int line = 0;
    std::string function; // as the script wrote it, lower-cased

    [[noreturn]] void fail(const std::string& message) const;
};

// Evaluated arguments: positional ones in order, then the named ones (lower-cased names).
struct CallArgs {
    std::vector<Value> positional;
    std::vector<std::pair<std::string, Value>> named;
};

using Builtin = Value (*)(const CallContext&, const CallArgs&);

// The function of that lower-cased name, or nullptr.
Builtin findBuiltin(const std::string& name);

// The clip an empty source yields: no picture, no sound.
ClipPtr emptyClip();

} // namespace script
