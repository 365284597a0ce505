/*
 * Turns a script's text into a Program of statements and functions, or one error with its line.
 * The text is cut into tokens, then read by recursive descent, with names lowered on the way so
 * that their case does not matter. The text of an Eval call goes through a nested parser that adds
 * to the same function table and call list. Call names are checked against that table and the
 * builtins only after everything is parsed, so a function may be used above its definition. Errors
 * travel as a thrown Failure, which parseScript() turns into its return value.
 */
#include "platform/script/parser.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

namespace script {
namespace {

// Counts the calls of parseExpr() and parseUnary() under way, not brackets. A plain operand takes
// 8 (levels 0 to 6, then unary) and each bracket around it 8 more, so 24 nested brackets reach 200
// and the 25th fails.
constexpr int kMaxDepth = 200;

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower() is undefined for negative values, which bytes above 127 have
    // where char is signed.
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

struct Token {
    enum class Kind { Name, Int, Float, String, Op, Newline, End };
    Kind kind = Kind::End;
    int line = 0;
    std::string text; // Name as written, String bytes, Op characters
    int64_t intValue = 0;
    double floatValue = 0;
};

struct Failure {
    ParseError error;
};

[[noreturn]] void fail(int line, std::string message) {
    throw Failure{ParseError{line, std::move(message)}};
}

bool isNameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_';
}
bool isNameChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The result ends in one End token, which Parser relies on to stop. For the text of an Eval,
// `firstLine` is the line its quotes open on, so errors inside it carry lines of the script.
std::vector<Token> tokenize(std::string_view text, int firstLine) {
    std::vector<Token> tokens;
    int line = firstLine;
    size_t i = 0;
    auto push = [&](Token::Kind kind, std::string t) {
        Token tok;
        tok.kind = kind;
        tok.line = line;
        tok.text = std::move(t);
        tokens.push_back(std::move(tok));
    };
    while (i < text.size()) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
        } else if (c == '\n') {
            push(Token::Kind::Newline, {});
            ++line;
            ++i;
        } else if (text.substr(i, 3) == R"(""")") {
            // Three quotes are tested before one, which would take the first two as an empty text.
            const size_t end = text.find(R"(""")", i + 3);
            if (end == std::string_view::npos)
                fail(line, "a text opened with three quotes is never closed");
            push(Token::Kind::String, std::string(text.substr(i + 3, end - i - 3)));
            // Counted after the push, so the text carries the line where it opens and later tokens
            // the line they stand on.
            line += int(std::count(text.begin() + long(i), text.begin() + long(end), '\n'));
            i = end + 3;
        } else if (c == '"') {
            // The search stops at a line end too, so a forgotten quote is reported on its own line
            // instead of swallowing what follows. A backslash is a plain character here: there are
            // no escapes.
            const size_t end = text.find_first_of("\"\n", i + 1);
            if (end == std::string_view::npos || text[end] != '"')
                fail(line, "a quoted text is not closed on its line");
            push(Token::Kind::String, std::string(text.substr(i + 1, end - i - 1)));
            i = end + 1;
        } else if (std::isdigit(static_cast<unsigned char>(c)) || c == '$') {
            size_t j = i + (c == '$' ? 1 : 0);
            const size_t digitsStart = j;
            const auto isDigit = [&](char d) {
                return c == '$' ? std::isxdigit(static_cast<unsigned char>(d)) != 0
                                : std::isdigit(static_cast<unsigned char>(d)) != 0;
            };
            while (j < text.size() && isDigit(text[j]))
                ++j;
            // A point belongs to the number only with a digit after it: "1.5" is a Float, while
            // "1.name" gives Int 1, the operator "." and a name.
            bool isFloat = false;
            if (c != '$' && j + 1 < text.size() && text[j] == '.' &&
                std::isdigit(static_cast<unsigned char>(text[j + 1]))) {
                isFloat = true;
                ++j;
                while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                    ++j;
            }
            // Catches a lone "$" and digits that run into a name, such as "12ab" or "$FG".
            if (j == digitsStart || (j < text.size() && isNameChar(text[j])))
                fail(line, "malformed number");
            Token tok;
            tok.line = line;
            tok.text = std::string(text.substr(i, j - i));
            const char* first = text.data() + digitsStart;
            const char* last = text.data() + j;
            if (isFloat) {
                tok.kind = Token::Kind::Float;
                const auto r = std::from_chars(text.data() + i, last, tok.floatValue);
                if (r.ec != std::errc())
                    fail(line, "malformed number");
            } else {
                tok.kind = Token::Kind::Int;
                // A minus sign is a separate operator, so a literal ranges from 0 to 2^63-1: "$FF"
                // gives 255, and "$FFFFFFFFFFFFFFFF" is out of range.
                const auto r = std::from_chars(first, last, tok.intValue, c == '$' ? 16 : 10);
                if (r.ec != std::errc())
                    fail(line, "number out of range");
            }
            tokens.push_back(std::move(tok));
            i = j;
        } else if (isNameStart(c)) {
            size_t j = i;
            while (j < text.size() && isNameChar(text[j]))
                ++j;
            push(Token::Kind::Name, std::string(text.substr(i, j - i)));
            i = j;
        } else {
            // Pairs come first, or "<=" would split into "<" and "=". At the last character
            // substr() gives a single one, which matches none of them.
            static const char* const kTwo[] = {"==", "!=", "<>", "<=", ">=", "&&", "||"};
            const std::string_view two = text.substr(i, 2);
            if (std::find(std::begin(kTwo), std::end(kTwo), two) != std::end(kTwo)) {
                push(Token::Kind::Op, std::string(two));
                i += 2;
            } else if (std::string_view("=+-*/%<>!?:(){},.").find(c) != std::string_view::npos) {
                push(Token::Kind::Op, std::string(1, c));
                ++i;
            } else {
                fail(line, "unexpected character");
            }
        }
    }
    Token end;
    end.kind = Token::Kind::End;
    end.line = line;
    tokens.push_back(std::move(end));
    return tokens;
}

struct CallSite {
    std::string name;
    int line;
};

std::string baseName(const std::string& path) {
    const size_t slash = path.find_last_of("/\\");
    return lower(slash == std::string::npos ? path : path.substr(slash + 1));
}

// Walks the tokens with a position that only moves forward, looking at most one token ahead. The
// list must end in End: peek() keeps giving it past the end and next() never steps over it. The
// Program and call list are held by reference, so both must outlive the parser.
class Parser {
public:
    Parser(std::vector<Token> tokens, Program& program, std::vector<CallSite>& calls)
        : m_tokens(std::move(tokens)), m_program(program), m_calls(calls) {}

    Block parseAll() {
        Block block = parseBlock(false);
        return block;
    }

private:
    const Token& peek(size_t ahead = 0) const {
        return m_tokens[std::min(m_pos + ahead, m_tokens.size() - 1)];
    }
    // The reference stays valid after moving on, since the token list does not change during
    // parsing.
    const Token& next() {
        const Token& t = peek();
        if (m_pos < m_tokens.size() - 1)
            ++m_pos;
        return t;
    }
    bool isOp(std::string_view op, size_t ahead = 0) const {
        return peek(ahead).kind == Token::Kind::Op && peek(ahead).text == op;
    }
    // `word` must be lower case, as only the token is lowered.
    bool isWord(std::string_view word, size_t ahead = 0) const {
        return peek(ahead).kind == Token::Kind::Name && lower(peek(ahead).text) == word;
    }
    void expectOp(std::string_view op) {
        if (!isOp(op))
            fail(peek().line, "expected \"" + std::string(op) + "\"");
        next();
    }
    std::string expectName() {
        if (peek().kind != Token::Kind::Name)
            fail(peek().line, "expected a name");
        return lower(next().text);
    }
    void skipNewlines() {
        while (peek().kind == Token::Kind::Newline)
            next();
    }

    Block parseBlock(bool inBraces) {
        Block block;
        for (;;) {
            skipNewlines();
            if (peek().kind == Token::Kind::End) {
                if (inBraces)
                    fail(peek().line, "a block opened with \"{\" is never closed");
                return block;
            }
            if (isOp("}")) {
                if (!inBraces)
                    fail(peek().line, "\"}\" without its \"{\"");
                next();
                return block;
            }
            parseStatement(block);
            // A statement must reach its line end; inside braces the closing brace may also follow
            // on the same line, as in "{ return 1 }".
            const Token& after = peek();
            if (after.kind != Token::Kind::Newline && after.kind != Token::Kind::End &&
                !(inBraces && isOp("}")))
                fail(after.line, "unexpected text after a statement");
        }
    }

    void parseStatement(Block& block) {
        const int line = peek().line;
        // `function` and `try` are keywords only in these positions, so "function = 3" is still an
        // assignment; `return` at the start of a statement is always one.
        if (isWord("function") && peek(1).kind == Token::Kind::Name) {
            // A definition leaves no statement behind: it goes into the program's table, even from
            // inside a block, and so holds for the whole script.
            parseFunction();
            return;
        }
        Stmt stmt;
        stmt.line = line;
        if (isWord("try") && isOp("{", 1)) {
            next();
            next();
            stmt.kind = Stmt::Kind::Try;
            stmt.body = parseBlock(true);
            skipNewlines();
            if (!isWord("catch"))
                fail(peek().line, "\"try\" without \"catch\"");
            next();
            expectOp("(");
            stmt.name = expectName();
            expectOp(")");
            skipNewlines();
            expectOp("{");
            stmt.handler = parseBlock(true);
        } else if (isWord("return")) {
            next();
            stmt.kind = Stmt::Kind::Return;
            stmt.expr = parseExpr(0);
        } else if (peek().kind == Token::Kind::Name && isOp("=", 1)) {
            stmt.kind = Stmt::Kind::Assign;
            stmt.name = expectName();
            next();
            stmt.expr = parseExpr(0);
        } else {
            stmt.kind = Stmt::Kind::Expression;
            stmt.expr = parseExpr(0);
        }
        block.push_back(std::move(stmt));
    }

    void parseFunction() {
        next();
        auto def = std::make_shared<FunctionDef>();
        def->line = peek().line;
        def->name = expectName();
        expectOp("(");
        static const std::set<std::string> kTypes = {"clip",   "int",  "float",
                                                     "string", "bool", "val"};
        while (!isOp(")")) {
            Param p;
            p.type = expectName();
            if (!kTypes.count(p.type))
                fail(def->line, "unknown parameter type \"" + p.type + "\"");
            p.name = expectName();
            def->params.push_back(std::move(p));
            if (!isOp(")"))
                expectOp(",");
        }
        next();
        skipNewlines();
        expectOp("{");
        def->body = parseBlock(true);
        // Names are already lower case and the table is shared with Eval text, so "Foo" in the
        // script and "foo" in an Eval count as one function defined twice.
        if (m_program.functions.count(def->name))
            fail(def->line, "function \"" + def->name + "\" is defined twice");
        m_program.functions.emplace(def->name, std::move(def));
    }

    // Takes its count back on every way out. If the constructor throws, the destructor does not
    // run and the count stays one up, which no longer matters because the failure ends the whole
    // parse.
    struct DepthGuard {
        explicit DepthGuard(Parser& p) : parser(p) {
            if (++parser.m_depth > kMaxDepth)
                fail(parser.peek().line, "expression nested too deeply");
        }
        ~DepthGuard() { --parser.m_depth; }
        Parser& parser;
    };

    static ExprPtr binary(std::string op, int line, ExprPtr a, ExprPtr b) {
        auto e = std::make_unique<Expr>();
        e->kind = Expr::Kind::Binary;
        e->line = line;
        e->text = std::move(op);
        e->operands.push_back(std::move(a));
        e->operands.push_back(std::move(b));
        return e;
    }

    // Levels: 0 ?:, 1 ||, 2 &&, 3 comparisons, 4 + -, 5 * / %.
    ExprPtr parseExpr(int level) {
        DepthGuard guard(*this);
        if (level == 0) {
            // Both branches start again at level 0, so the operator groups to the right: "a ? b :
            // c ? d : e" has "c ? d : e" as its third operand.
            ExprPtr cond = parseExpr(1);
            if (!isOp("?"))
                return cond;
            const int line = next().line;
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Ternary;
            e->line = line;
            e->operands.push_back(std::move(cond));
            e->operands.push_back(parseExpr(0));
            expectOp(":");
            e->operands.push_back(parseExpr(0));
            return e;
        }
        if (level == 6)
            return parseUnary();
        static const std::vector<std::vector<std::string_view>> kOps = {
            {},         {"||"},         {"&&"}, {"==", "!=", "<>", "<", ">", "<=", ">="},
            {"+", "-"}, {"*", "/", "%"}};
        // The right side is read one level up, so operators of one level group to the left: for
        // "10 - 4 - 3" the loop first builds 10 - 4, then takes 3 from it, giving 3.
        ExprPtr left = parseExpr(level + 1);
        for (;;) {
            const auto& ops = kOps[size_t(level)];
            const Token& t = peek();
            if (t.kind != Token::Kind::Op || std::find(ops.begin(), ops.end(), t.text) == ops.end())
                return left;
            std::string op = next().text;
            // "<>" becomes "!=" here, which leaves one spelling in the tree.
            left = binary(op == "<>" ? "!=" : op, t.line, std::move(left), parseExpr(level + 1));
        }
    }

    ExprPtr parseUnary() {
        // Signs recurse without passing through parseExpr(), so they need a guard of their own; a
        // long run of "-" would otherwise go uncounted.
        DepthGuard guard(*this);
        if (isOp("-") || isOp("!") || isOp("+")) {
            const Token& t = next();
            auto e = std::make_unique<Expr>();
            e->kind = Expr::Kind::Unary;
            e->line = t.line;
            e->text = t.text;
            e->operands.push_back(parseUnary());
            return e;
        }
        // Dots bind tighter than signs: "-a.b" negates the result of b.
        ExprPtr e = parsePrimary();
        while (isOp(".")) {
            next();
            const int line = peek().line;
            auto call = std::make_unique<Expr>();
            call->kind = Expr::Kind::Call;
            call->line = line;
            call->text = expectName();
            // What stands before the dot becomes the first argument: "a.trim(1, 2)" makes the same
            // call as "trim(a, 1, 2)". The brackets may be left out, so "a.b" is a call too,
            // unlike a bare name.
            call->args.push_back(Arg{{}, std::move(e)});
            if (isOp("("))
                parseArgs(*call);
            finishCall(*call);
            e = std::move(call);
        }
        return e;
    }

    void parseArgs(Expr& call) {
        expectOp("(");
        // A line end between arguments is an error; a comma before the closing bracket is not:
        // "f(1,)" has one argument.
        while (!isOp(")")) {
            Arg arg;
            // "==" is a token of its own, so "f(a = 1)" names an argument while "f(a == 1)" passes
            // a comparison.
            if (peek().kind == Token::Kind::Name && isOp("=", 1)) {
                arg.name = expectName();
                next();
            }
            arg.value = parseExpr(0);
            call.args.push_back(std::move(arg));
            if (!isOp(")"))
                expectOp(",");
        }
        next();
    }

    // Gives the text only when it is the call's single, unnamed literal. A variable or a sum of
    // texts gives null, because its value is not known while parsing. The pointer lives as long as
    // the call's argument.
    static const Expr* literalArg(const Expr& call) {
        if (call.args.size() != 1 || !call.args[0].name.empty() ||
            call.args[0].value->kind != Expr::Kind::String)
            return nullptr;
        return call.args[0].value.get();
    }

    void finishCall(Expr& call) {
        if (call.text == "loadplugin" || call.text == "import") {
            const Expr* arg = literalArg(call);
            if (!arg)
                fail(call.line, call.text + " takes one quoted file name");
            // Only the last part of the path is compared, in lower case and after either kind of
            // slash: "x/FFMS2.dll" counts as "ffms2.dll".
            const std::string base = baseName(arg->text);
            const bool allowed = call.text == "import"
                                     ? base == "dpf.pat"
                                     : base == "ffms2.dll" || base == "vsfilter.dll";
            if (!allowed)
                fail(call.line, (call.text == "import" ? "import of \"" : "LoadPlugin of \"") +
                                    arg->text + "\" is not allowed");
        }
        // Only noted here, as the function may be defined further down. Arguments are parsed
        // first, so for "foo(bar())" with both unknown, bar is the one reported.
        m_calls.push_back(CallSite{call.text, call.line});
    }

    ExprPtr parsePrimary() {
        const Token& t = peek();
        auto e = std::make_unique<Expr>();
        e->line = t.line;
        switch (t.kind) {
        case Token::Kind::Int:
            e->kind = Expr::Kind::Int;
            e->intValue = next().intValue;
            return e;
        case Token::Kind::Float:
            e->kind = Expr::Kind::Float;
            e->floatValue = next().floatValue;
            return e;
        case Token::Kind::String:
            e->kind = Expr::Kind::String;
            e->text = next().text;
            return e;
        case Token::Kind::Name:
            break;
        default:
            if (isOp("(")) {
                // Brackets leave no node, as the tree's shape holds the grouping. Line ends are
                // skipped just inside either bracket.
                next();
                skipNewlines();
                ExprPtr inner = parseExpr(0);
                skipNewlines();
                expectOp(")");
                return inner;
            }
            fail(t.line, t.kind == Token::Kind::End ? "the script ends inside an expression"
                                                    : "unexpected \"" + t.text + "\"");
        }
        const std::string name = lower(next().text);
        if (!isOp("(")) {
            if (name == "true" || name == "false") {
                e->kind = Expr::Kind::Bool;
                e->intValue = name == "true";
            } else {
                // A bare name is not entered in the call list, so it is not checked against the
                // known functions.
                e->kind = Expr::Kind::Name;
                e->text = name;
            }
            return e;
        }
        e->kind = Expr::Kind::Call;
        e->text = name;
        parseArgs(*e);
        if (name == "eval") {
            const Expr* arg = literalArg(*e);
            if (!arg)
                fail(e->line, "Eval takes one quoted text");
            Parser inner(tokenize(arg->text, arg->line), m_program, m_calls);
            // The depth carries over, so Eval texts nested in each other share one limit.
            inner.m_depth = m_depth;
            e->kind = Expr::Kind::Eval;
            e->evalBody = std::make_shared<const Block>(inner.parseAll());
            // This ends the life of what `arg` points to, so it must come after the nested parser
            // has copied its tokens.
            e->args.clear();
            return e;
        }
        finishCall(*e);
        return e;
    }

    std::vector<Token> m_tokens;
    size_t m_pos = 0;
    int m_depth = 0;
    Program& m_program;
    std::vector<CallSite>& m_calls;
};

} // namespace

std::variant<Program, ParseError>
parseScript(std::string_view text, const std::function<bool(const std::string&)>& isBuiltin) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    int line = 1;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        if (end - start > kMaxLineBytes)
            return ParseError{line, "line " + std::to_string(line) + " is longer than " +
                                        std::to_string(kMaxLineBytes) + " bytes"};
        start = end + 1;
        ++line;
    }
    if (text.size() > kMaxScriptBytes)
        return ParseError{0, "the script is larger than " + std::to_string(kMaxScriptBytes) +
                                 " bytes"};
    Program program;
    std::vector<CallSite> calls;
    try {
        Parser parser(tokenize(text, 1), program, calls);
        program.statements = parser.parseAll();
    } catch (const Failure& f) {
        return f.error;
    }
    // The names here are in lower case, so isBuiltin() must know them in that form. A function of
    // the script is accepted first, whether or not a builtin shares its name.
    for (const CallSite& call : calls) {
        if (!program.functions.count(call.name) && !isBuiltin(call.name))
            return ParseError{call.line, "there is no function named \"" + call.name + "\""};
    }
    return program;
}

} // namespace script
