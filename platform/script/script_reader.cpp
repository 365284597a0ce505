/*
 * Runs a parsed script and yields the clip tree it describes. loadScript() parses the text and
 * lets an Evaluator walk it: run() takes a block's statements, eval() an expression, and call()
 * binds arguments, then goes back to run() for a script function or on to a builtin. Variables
 * live in a Scope, with a fresh one for each call of a script function, while the depth count, the
 * caught failure and the state passed to builtins belong to the whole run. Errors travel as
 * ScriptError until a script's try block or loadScript() catches them.
 */
#include "platform/script/script_reader.h"

#include "platform/script/builtins.h"
#include "platform/script/parser.h"

#include <cmath>
#include <map>

namespace script {

// The words stand in the order of Value's alternatives, since index() picks one; a change to the
// variant must be made here too. call() compares these words with the declared parameter types, so
// they decide which arguments fit as well as how messages read.
const char* typeName(const Value& v) {
    static const char* const kNames[] = {"void", "bool", "int", "float", "string", "clip"};
    return kNames[v.index()];
}

std::string LoadError::text() const {
    return line > 0 ? "line " + std::to_string(line) + ": " + message : message;
}

namespace {

// Script functions, builtins and Eval bodies all count towards this one limit, so a function that
// calls itself ends in a script error instead of exhausting the native stack.
constexpr int kMaxCallDepth = 64;
constexpr size_t kMaxTextBytes = 1024 * 1024;
constexpr size_t kMaxSpliceParts = 4096;

using Scope = std::map<std::string, Value>;

// What a block hands back to whoever ran it. A set `returned` passes up through enclosing try
// blocks, but call() and Eval take only the value, so a return ends no more than the function or
// Eval text it stands in.
struct Flow {
    bool returned = false;
    Value value; // the return value, else the last statement's value
};

class Evaluator {
public:
    Evaluator(const Program& program, SourceOpener& opener)
        : m_program(program), m_opener(opener) {}

    // Nothing in the evaluator changes this itself: it goes to each builtin in its CallContext,
    // and loadScript() reads the memory limit from it after the run.
    LoadState state;
    // Stays set once any try block has failed, even if its handler then supplied a good clip. A
    // later caught failure replaces the message of an earlier one.
    bool caught = false;
    std::string caughtMessage;

    // Runs the statements in order and stops at the first return. The scope belongs to the caller
    // and is changed in place, which is how assignments inside Eval and try bodies stay visible
    // after them.
    Flow run(const Block& block, Scope& scope) {
        Flow flow;
        for (const Stmt& stmt : block) {
            switch (stmt.kind) {
            case Stmt::Kind::Assign:
                scope[stmt.name] = eval(*stmt.expr, scope);
                // An assignment has no value of its own, so a function whose body ends in one
                // yields void, not the value of an earlier statement.
                flow.value = {};
                break;
            case Stmt::Kind::Return:
                flow.value = eval(*stmt.expr, scope);
                flow.returned = true;
                return flow;
            case Stmt::Kind::Expression:
                flow.value = eval(*stmt.expr, scope);
                // Only a clip becomes `last`. After a statement that yields a number or a string,
                // the previous clip is still there.
                if (std::holds_alternative<ClipPtr>(flow.value))
                    scope["last"] = flow.value;
                break;
            case Stmt::Kind::Try:
                try {
                    // The body works on the same scope, so variables set before a failure keep
                    // their new values when the handler runs.
                    flow = run(stmt.body, scope);
                } catch (const ScriptError& e) {
                    caught = true;
                    caughtMessage = "line " + std::to_string(e.line) + ": " + e.message;
                    // The script's variable gets the bare message; the line number goes only into
                    // caughtMessage. An error inside the handler is not caught here and moves on
                    // outwards.
                    scope[stmt.name] = e.message;
                    flow = run(stmt.handler, scope);
                }
                if (flow.returned)
                    return flow;
                // A clip that came out of the body or the handler as its value counts as the value
                // of the whole try statement.
                if (std::holds_alternative<ClipPtr>(flow.value))
                    scope["last"] = flow.value;
                break;
            }
        }
        return flow;
    }

private:
    [[noreturn]] static void fail(int line, std::string message) {
        throw ScriptError{line, std::move(message)};
    }

    struct DepthGuard {
        DepthGuard(Evaluator& e, int line) : ev(e) {
            if (++ev.m_depth > kMaxCallDepth)
                fail(line, "calls nested too deeply");
        }
        ~DepthGuard() { --ev.m_depth; }
        Evaluator& ev;
    };

    // There is no conversion to bool: a number or a string as a condition is an error, so `1 ? a :
    // b` is refused.
    static bool truth(const Value& v, int line) {
        if (const auto* b = std::get_if<bool>(&v))
            return *b;
        fail(line, std::string("a condition must be bool, not ") + typeName(v));
    }

    static bool isNumber(const Value& v) {
        return std::holds_alternative<int64_t>(v) || std::holds_alternative<double>(v);
    }
    // Call only after isNumber(): for any other type std::get throws bad_variant_access, which the
    // script's try blocks do not catch.
    static double number(const Value& v) {
        if (const auto* n = std::get_if<int64_t>(&v))
            return double(*n);
        return std::get<double>(v);
    }

    static std::string folded(const std::string& s) {
        std::string out = s;
        for (char& c : out)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        return out;
    }

    Value eval(const Expr& e, Scope& scope) {
        switch (e.kind) {
        case Expr::Kind::Int:
            return e.intValue;
        case Expr::Kind::Float:
            return e.floatValue;
        case Expr::Kind::Bool:
            return e.intValue != 0;
        case Expr::Kind::String:
            return e.text;
        case Expr::Kind::Name: {
            // A variable wins over a function of the same name here. A name that is no variable is
            // called without arguments, which is what lets a script leave out the `()`. The Call
            // case never looks at variables.
            const auto it = scope.find(e.text);
            if (it != scope.end())
                return it->second;
            if (m_program.functions.count(e.text) || findBuiltin(e.text))
                return call(e.text, CallArgs{}, e.line);
            fail(e.line, "there is no variable named \"" + e.text + "\"");
        }
        case Expr::Kind::Eval: {
            DepthGuard guard(*this, e.line);
            // Runs in the caller's own scope, so variables set in the text remain afterwards. Its
            // `returned` flag is dropped, so a return in the text gives Eval its value without
            // ending the surrounding block.
            return run(*e.evalBody, scope).value;
        }
        case Expr::Kind::Call: {
            CallArgs args;
            // Arguments are evaluated in the order written, and named ones are kept apart with
            // their names; call() decides whether the function takes them.
            for (const Arg& arg : e.args) {
                Value v = eval(*arg.value, scope);
                if (arg.name.empty())
                    args.positional.push_back(std::move(v));
                else
                    args.named.emplace_back(arg.name, std::move(v));
            }
            return call(e.text, args, e.line);
        }
        case Expr::Kind::Unary: {
            const Value v = eval(*e.operands[0], scope);
            if (e.text == "!")
                return !truth(v, e.line);
            if (const auto* n = std::get_if<int64_t>(&v)) {
                // The smallest int64 has no positive counterpart, and negating it would be signed
                // overflow, which is undefined in C++.
                if (e.text == "-" && *n == INT64_MIN)
                    fail(e.line, "number out of range");
                return e.text == "-" ? -*n : *n;
            }
            if (const auto* d = std::get_if<double>(&v))
                return e.text == "-" ? -*d : *d;
            fail(e.line, std::string("\"") + e.text + "\" needs a number, not " + typeName(v));
        }
        case Expr::Kind::Ternary:
            // Only the chosen branch is evaluated, so an error or a source opened in the other one
            // has no effect.
            return truth(eval(*e.operands[0], scope), e.line) ? eval(*e.operands[1], scope)
                                                              : eval(*e.operands[2], scope);
        case Expr::Kind::Binary:
            return binary(e, scope);
        }
        fail(e.line, "unknown expression");
    }

    Value binary(const Expr& e, Scope& scope) {
        const std::string& op = e.text;
        if (op == "&&" || op == "||") {
            const bool left = truth(eval(*e.operands[0], scope), e.line);
            // The left side alone settles `false && x` and `true || x`. The right side is then not
            // evaluated, so neither its errors nor its type matter.
            if (op == "&&" ? !left : left)
                return left;
            return truth(eval(*e.operands[1], scope), e.line);
        }
        const Value a = eval(*e.operands[0], scope);
        const Value b = eval(*e.operands[1], scope);
        if (op == "==" || op == "!=" || op == "<" || op == ">" || op == "<=" || op == ">=")
            return compare(op, a, b, e.line);
        if (op == "+") {
            if (const auto* s = std::get_if<std::string>(&a)) {
                const auto* t = std::get_if<std::string>(&b);
                if (!t)
                    fail(e.line, std::string("cannot add ") + typeName(b) + " to a string");
                // Checked before joining, so a script that keeps doubling a string is stopped
                // before the memory is taken. Exactly 1 MiB is still allowed.
                if (s->size() + t->size() > kMaxTextBytes)
                    fail(e.line, "a text grew beyond 1 MiB");
                return *s + *t;
            }
            if (std::holds_alternative<ClipPtr>(a))
                return splice(a, b, e.line);
        }
        if (!isNumber(a) || !isNumber(b))
            fail(e.line,
                 "\"" + op + "\" needs numbers, not " + typeName(a) + " and " + typeName(b));
        // Two ints stay int: 7 / 2 is 3 and -7 % 2 is -1, as C++ rounds towards zero. As soon as
        // one side is a float, both are computed as double further down, and 7 / 2.0 is 3.5.
        if (std::holds_alternative<int64_t>(a) && std::holds_alternative<int64_t>(b)) {
            const int64_t x = std::get<int64_t>(a), y = std::get<int64_t>(b);
            int64_t r = 0;
            bool overflow = false;
            if (op == "+")
                overflow = __builtin_add_overflow(x, y, &r);
            else if (op == "-")
                overflow = __builtin_sub_overflow(x, y, &r);
            else if (op == "*")
                overflow = __builtin_mul_overflow(x, y, &r);
            else {
                if (y == 0)
                    fail(e.line, "division by zero");
                // The one int64 quotient that does not fit. It can trap in the processor for both
                // / and %, so it is caught before either is computed.
                if (x == INT64_MIN && y == -1)
                    overflow = true;
                else
                    r = op == "/" ? x / y : x % y;
            }
            if (overflow)
                fail(e.line, "number out of range");
            return r;
        }
        const double x = number(a), y = number(b);
        if (op == "+")
            return x + y;
        if (op == "-")
            return x - y;
        if (op == "*")
            return x * y;
        if (op == "/")
            return x / y;
        return std::fmod(x, y);
    }

    // Brings each allowed pair to an order of -1, 0 or 1, from which every operator is then
    // answered. An int and a float may be compared with each other; other mixed types are refused.
    static Value compare(const std::string& op, const Value& a, const Value& b, int line) {
        int order = 0;
        if (isNumber(a) && isNumber(b)) {
            const double x = number(a), y = number(b);
            order = x < y ? -1 : (x > y ? 1 : 0);
        } else if (std::holds_alternative<std::string>(a) &&
                   std::holds_alternative<std::string>(b)) {
            // Text compares without regard to case, so "YV12" == "yv12" is true.
            order = folded(std::get<std::string>(a)).compare(folded(std::get<std::string>(b)));
            order = order < 0 ? -1 : (order > 0 ? 1 : 0);
        } else if (std::holds_alternative<bool>(a) && std::holds_alternative<bool>(b) &&
                   (op == "==" || op == "!=")) {
            // Bools have no order, only equality. The 1 just means different, which is enough
            // because the condition above lets no other operator through.
            order = std::get<bool>(a) == std::get<bool>(b) ? 0 : 1;
        } else {
            fail(line, "cannot compare " + std::string(typeName(a)) + " with " + typeName(b));
        }
        if (op == "==")
            return order == 0;
        if (op == "!=")
            return order != 0;
        if (op == "<")
            return order < 0;
        if (op == ">")
            return order > 0;
        if (op == "<=")
            return order <= 0;
        return order >= 0;
    }

    // Clips joined one after another: pictures must match; sound follows the first part that
    // has any, each part's sound covering exactly its picture.
    static Value splice(const Value& a, const Value& b, int line) {
        const auto* right = std::get_if<ClipPtr>(&b);
        if (!right)
            fail(line, std::string("cannot add ") + typeName(b) + " to a clip");
        const ClipPtr& left = std::get<ClipPtr>(a);
        const VideoFacts& x = left->video;
        const VideoFacts& y = (*right)->video;
        if (!x.hasVideo() || !y.hasVideo())
            fail(line, "joined clips need pictures");
        // A Splice node carries a single set of video facts for all its parts, so these must
        // agree. The rate is compared as well because the frame counts are simply added below.
        if (x.width != y.width || x.height != y.height || x.pixel != y.pixel || !(x.rate == y.rate))
            fail(line, "joined clips differ in frame size, pixel format or rate (" +
                           std::to_string(x.width) + "x" + std::to_string(x.height) + " and " +
                           std::to_string(y.width) + "x" + std::to_string(y.height) + ")");
        auto node = std::make_shared<ClipNode>();
        node->kind = NodeKind::Splice;
        // A chain stays flat: a + b + c becomes one node with three inputs instead of a node
        // inside a node. The inputs are copied, since the script may still hold the left clip in a
        // variable. Only the left side is unfolded, so a + (b + c) has two inputs.
        if (left->kind == NodeKind::Splice)
            node->inputs = left->inputs;
        else
            node->inputs = {left};
        node->inputs.push_back(*right);
        if (node->inputs.size() > kMaxSpliceParts)
            fail(line, "too many joined parts");
        node->video = x;
        // The sum is capped at 2^31 frames, and the sound length below is worked out from the
        // capped count.
        node->video.frames = std::min<int64_t>(x.frames + y.frames, int64_t(1) << 31);
        node->displayRatio = left->displayRatio;
        node->audio = left->audio.hasAudio() ? left->audio : (*right)->audio;
        if (node->audio.hasAudio()) {
            // The sound is made as long as the joined picture: 250 frames at 25/1 with 48000 Hz
            // give 250 × 48000 / 25 = 480000 samples.
            node->audio.samples = scaleRounded(
                node->video.frames, int64_t(node->audio.sampleRate) * x.rate.den, x.rate.num);
        }
        return ClipPtr(node);
    }

    // A function defined in the script is found before a builtin of the same name. It takes
    // positional arguments only, exactly as many as it declares.
    Value call(const std::string& name, const CallArgs& args, int line) {
        DepthGuard guard(*this, line);
        const auto fn = m_program.functions.find(name);
        if (fn != m_program.functions.end()) {
            const FunctionDef& def = *fn->second;
            if (!args.named.empty() || args.positional.size() != def.params.size())
                fail(line, name + " takes " + std::to_string(def.params.size()) + " arguments");
            // The function starts with its parameters alone: the caller's variables, `last` among
            // them, are not visible, and nothing it sets leaks back.
            Scope local;
            for (size_t i = 0; i < def.params.size(); ++i) {
                const Param& p = def.params[i];
                const Value& v = args.positional[i];
                // `val` takes anything. An int also fits a float parameter but is stored as the
                // int it is, not converted.
                const bool fits = p.type == "val" || p.type == typeName(v) ||
                                  (p.type == "float" && std::holds_alternative<int64_t>(v));
                if (!fits)
                    fail(line, name + ": argument \"" + p.name + "\" must be " + p.type);
                local[p.name] = v;
            }
            return run(def.body, local).value;
        }
        const Builtin builtin = findBuiltin(name);
        if (!builtin)
            fail(line, "there is no function named \"" + name + "\"");
        const CallContext cx{m_opener, state, line, name};
        return builtin(cx, args);
    }

    const Program& m_program;
    SourceOpener& m_opener;
    int m_depth = 0;
};

} // namespace

std::variant<LoadedScript, LoadError> loadScript(std::string_view text, SourceOpener& opener) {
    // The parser asks the same builtin table that call() uses, so both agree on which names exist
    // outside the script.
    auto parsed =
        parseScript(text, [](const std::string& name) { return findBuiltin(name) != nullptr; });
    // The first field tells the kinds of failure apart: true for text that did not parse, false
    // for a script that failed while running or gave no clip.
    if (const auto* error = std::get_if<ParseError>(&parsed))
        return LoadError{true, error->line, error->message};
    const Program& program = std::get<Program>(parsed);
    Evaluator evaluator(program, opener);
    Scope globals;
    Value result;
    try {
        const Flow flow = evaluator.run(program.statements, globals);
        // Without a return at the top level the result is the last clip an expression produced. If
        // there was none, the lookup creates a void value, which the check below refuses.
        result = flow.returned ? flow.value : globals["last"];
    } catch (const ScriptError& e) {
        return LoadError{false, e.line, e.message};
    }
    const auto* clip = std::get_if<ClipPtr>(&result);
    if (!clip || !*clip)
        return LoadError{false, 0, "the script returns no clip"};
    LoadedScript loaded;
    loaded.clip = *clip;
    // A caught failure still counts as a successful load; the caller sees the flag and decides
    // whether to accept the clip.
    loaded.caught = evaluator.caught;
    loaded.caughtMessage = evaluator.caughtMessage;
    loaded.memoryMaxMiB = evaluator.state.memoryMaxMiB;
    return loaded;
}

} // namespace script
