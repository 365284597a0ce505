#pragma once
// The values a script computes with: nothing (a statement without a value), booleans, 64-bit
// integers, floats, byte texts and clips.

#include "platform/script/clip_graph.h"

#include <cstdint>
#include <string>
#include <variant>

namespace script {

using Value = std::variant<std::monostate, bool, int64_t, double, std::string, ClipPtr>;

// The type's name as messages give it ("void", "bool", "int", "float", "string", "clip").
const char* typeName(const Value& v);

// A failure while a script runs, at the script line it happened on; a try block catches it.
struct ScriptError {
    int line = 0;
    std::string message;
};

} // namespace script
