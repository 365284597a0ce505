#pragma once
// The tree the script parser builds: expressions, statements and the script's own functions.
// Names of variables and functions are stored lower-cased (the language ignores case); string
// literals keep their bytes. Every node carries the 1-based line it starts on, for messages.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace script {

struct Expr;
struct Stmt;
using ExprPtr = std::unique_ptr<Expr>;
using Block = std::vector<Stmt>;

// One argument of a call: `name` is empty for a positional argument.
struct Arg {
    std::string name;
    ExprPtr value;
};

struct Expr {
    enum class Kind { Int, Float, String, Bool, Name, Call, Eval, Unary, Binary, Ternary };
    Kind kind = Kind::Int;
    int line = 0;
    int64_t intValue = 0;  // Int, Bool (0 or 1)
    double floatValue = 0; // Float
    std::string text;      // String bytes; Name / Call: the lower-cased name; Unary/Binary: op
    std::vector<ExprPtr> operands;         // Unary 1, Binary 2, Ternary 3 (condition, then, else)
    std::vector<Arg> args;                 // Call; a method call's receiver is its first argument
    std::shared_ptr<const Block> evalBody; // Eval: its text, parsed when the script is read
};

struct Stmt {
    enum class Kind { Assign, Return, Expression, Try };
    Kind kind = Kind::Expression;
    int line = 0;
    std::string name; // Assign: the variable; Try: the catch's message variable
    ExprPtr expr;     // Assign, Return, Expression
    Block body;       // Try: the guarded block
    Block handler;    // Try: the catch block
};

struct Param {
    std::string type; // "clip", "int", "float", "string", "bool" or "val"
    std::string name;
};

struct FunctionDef {
    std::string name;
    int line = 0;
    std::vector<Param> params;
    Block body;
};

// A whole script: its top-level statements and every function it defines (definitions are
// known before the first statement runs, wherever they stand).
struct Program {
    Block statements;
    std::map<std::string, std::shared_ptr<const FunctionDef>> functions;
};

} // namespace script
