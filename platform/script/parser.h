#pragma once
// Reads a script's text into a Program, accepting exactly the constructs the converter's own
// script writers produce: assignments, `function Name(clip A) {...}`, `try{...}Catch(v){...}`,
// `return`, `Eval("""...""")` of literal text, `?:`, `&&`, `||`, comparisons, arithmetic,
// calls and method calls with or without `()`, named arguments, `$hex` numbers and quoted
// strings. Anything else is refused with the line it stands on; nothing is opened or run.
//
// Pure and thread-free: callable on any thread; the result owns its tree.

#include "platform/script/ast.h"

#include <functional>
#include <string>
#include <string_view>
#include <variant>

namespace script {

inline constexpr size_t kMaxScriptBytes = 4 * 1024 * 1024;
inline constexpr size_t kMaxLineBytes = 64 * 1024;

struct ParseError {
    int line = 0;
    std::string message;
};

// `isBuiltin(lowerName)` says whether a function of that name exists outside the script; every
// call must name one of those or a function the script defines, else the script is refused.
// LoadPlugin and import are checked here too: their argument must be a literal naming one of
// the allowed files.
std::variant<Program, ParseError>
parseScript(std::string_view text, const std::function<bool(const std::string&)>& isBuiltin);

} // namespace script
