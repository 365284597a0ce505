/*
 * Splits INI text into lines that keep their own line ends, and answers each lookup by scanning
 * those lines from the top. There is no index: classify() judges a line anew whenever it is asked,
 * so the lines and the encoding are the whole state and an edit leaves nothing else to update.
 * Bytes come in through parse(), which picks the encoding and passes the text to fromText(), and
 * go out through encode(). Scans for keys carry an inSection flag that every header sets again, so
 * a section split into several parts acts as one. storedValue() and unquoteValue() must stay each
 * other's inverse.
 */
#include "platform/ini/ini_document.h"

#include "platform/ini/legacy_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace ini {

namespace {

// Only space and tab count, so other Unicode spaces, such as the no-break space, stay part of a
// name or value.
bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// Returns a view into the caller's text, so that text must outlive the result. All-blank text
// gives an empty view.
QStringView trimBlanks(QStringView s) {
    qsizetype begin = 0;
    qsizetype end = s.size();
    while (begin < end && isBlank(s[begin]))
        ++begin;
    while (end > begin && isBlank(s[end - 1]))
        --end;
    return s.mid(begin, end - begin);
}

bool sameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

bool isQuote(QChar c) {
    return c == u'"' || c == u'\'';
}

// A value that would not read back unchanged from key=value gets one pair of double quotes:
// reading strips blanks first and then exactly one enclosing pair.
QString storedValue(QStringView value) {
    // The emptiness test comes first because front() and back() need at least one character. An
    // empty value is stored as nothing after "=".
    const bool blankEdge = !value.isEmpty() && (isBlank(value.front()) || isBlank(value.back()));
    // A value that is "a" with its quotes is stored as ""a"", and reading takes off just the outer
    // pair. A lone quote is left bare, since unquoteValue() does not strip it either.
    const bool quoted =
        value.size() >= 2 && isQuote(value.front()) && value.front() == value.back();
    if (blankEdge || quoted)
        return QLatin1Char('"') + value.toString() + QLatin1Char('"');
    return value.toString();
}

QString decodeWith(QStringConverter::Encoding encoding, QByteArrayView bytes) {
    QStringDecoder decoder(encoding);
    return decoder.decode(bytes);
}

} // namespace

// Nothing is trimmed after the quotes come off, so blanks inside them survive: the raw text " a "
// in quotes keeps both its blanks.
QString unquoteValue(QStringView raw) {
    QStringView v = trimBlanks(raw);
    if (v.size() >= 2 && isQuote(v.front()) && v.front() == v.back())
        v = v.mid(1, v.size() - 2);
    return v.toString();
}

IniDocument IniDocument::parse(const QByteArray& bytes) {
    QString text;
    Encoding encoding = Encoding::Utf8;
    const QByteArrayView all(bytes);
    if (all.startsWith("\xFF\xFE")) {
        encoding = Encoding::Utf16Le;
        text = decodeWith(QStringConverter::Utf16LE, all.sliced(2));
    } else if (all.startsWith("\xFE\xFF")) {
        encoding = Encoding::Utf16Be;
        text = decodeWith(QStringConverter::Utf16BE, all.sliced(2));
    } else if (all.startsWith("\xEF\xBB\xBF")) {
        encoding = Encoding::Utf8Bom;
        text = decodeWith(QStringConverter::Utf8, all.sliced(3));
    } else {
        // Plain ASCII passes this test and counts as Utf8. When the decoder reports an error, its
        // text is dropped and the same bytes are decoded again as CP932.
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8.decode(all);
        if (utf8.hasError()) {
            encoding = Encoding::Cp932;
            text = decodeCp932(all);
        }
    }
    return fromText(text, encoding);
}

// "a\r\nb" becomes the lines ("a", "\r\n") and ("b", ""). Joining text and end of each line in
// order gives the input back exactly, mixed line ends included.
IniDocument IniDocument::fromText(const QString& text, Encoding encoding) {
    IniDocument doc;
    doc.m_encoding = encoding;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        Line line;
        line.text = text.mid(start, i - start);
        // CR LF is one line end; without the extra step the LF would make a second, empty line.
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n') {
            line.end = QStringLiteral("\r\n");
            ++i;
        } else {
            line.end = QString(c);
        }
        doc.m_lines.push_back(std::move(line));
        start = i + 1;
    }
    // Text that ends in a line break adds no empty last line, and empty text gives no lines at
    // all.
    if (start < n)
        doc.m_lines.push_back(Line{text.mid(start), QString()});
    return doc;
}

QByteArray IniDocument::encode() {
    const QString all = text();
    switch (m_encoding) {
    case Encoding::Utf16Le: {
        // The encoder writes no mark unless asked by a flag, so the mark is put in front by hand.
        QStringEncoder enc(QStringConverter::Utf16LE);
        return QByteArray("\xFF\xFE", 2) + QByteArray(enc.encode(all));
    }
    case Encoding::Utf16Be: {
        QStringEncoder enc(QStringConverter::Utf16BE);
        return QByteArray("\xFE\xFF", 2) + QByteArray(enc.encode(all));
    }
    case Encoding::Utf8Bom:
        return QByteArray("\xEF\xBB\xBF") + all.toUtf8();
    case Encoding::Utf8:
        return all.toUtf8();
    case Encoding::Cp932: {
        std::optional<QByteArray> bytes = encodeCp932(all);
        if (bytes)
            return *bytes;
        // Must be set before the call: the second pass then takes the Utf16Le branch, which ends
        // the recursion. This change is why encode() is not const.
        m_encoding = Encoding::Utf16Le;
        return encode();
    }
    }
    return all.toUtf8();
}

QString IniDocument::text() const {
    QString out;
    for (const Line& line : m_lines) {
        out += line.text;
        out += line.end;
    }
    return out;
}

// The views in the result point into line, so they hold only while that string is neither changed
// nor erased.
IniDocument::Parsed IniDocument::classify(const QString& line) {
    Parsed p;
    const QStringView t = trimBlanks(line);
    if (t.isEmpty() || t.front() == u';')
        return p;
    if (t.front() == u'[') {
        // Text after the first "]" is ignored: "[ a ] x" is the section "a". A "[" without "]"
        // makes the line Other, even if it holds "=".
        const qsizetype close = t.indexOf(u']');
        if (close > 0) {
            p.kind = Kind::Section;
            p.name = trimBlanks(t.mid(1, close - 1));
        }
        return p;
    }
    // The first "=" splits the line, so "a=b=c" is key "a" with the rest "b=c". A line that starts
    // with "=" has no name and is Other.
    const qsizetype eq = t.indexOf(u'=');
    if (eq <= 0)
        return p;
    const QStringView name = trimBlanks(t.left(eq));
    if (name.isEmpty())
        return p;
    p.kind = Kind::Key;
    p.name = name;
    // The raw rest is taken from the untrimmed line so that nothing is lost before unquoting.
    const qsizetype eqInLine = line.indexOf(u'=');
    p.rest = QStringView(line).mid(eqInLine + 1);
    return p;
}

// New lines take the first line end found in the document, so a file with "\n" keeps it; CR LF is
// the choice when no line has one.
QString IniDocument::lineEnd() const {
    for (const Line& line : m_lines)
        if (!line.end.isEmpty())
            return line.end;
    return QStringLiteral("\r\n");
}

// Keys above the first header are never found, because inSection starts false.
std::optional<QString> IniDocument::value(QStringView section, QStringView key) const {
    bool inSection = false;
    for (const Line& line : m_lines) {
        const Parsed p = classify(line.text);
        if (p.kind == Kind::Section)
            inSection = sameName(p.name, section);
        else if (inSection && p.kind == Kind::Key && sameName(p.name, key))
            return unquoteValue(p.rest);
    }
    return std::nullopt;
}

bool IniDocument::hasSection(QStringView section) const {
    for (const Line& line : m_lines) {
        const Parsed p = classify(line.text);
        if (p.kind == Kind::Section && sameName(p.name, section))
            return true;
    }
    return false;
}

QStringList IniDocument::sections() const {
    QStringList out;
    for (const Line& line : m_lines) {
        const Parsed p = classify(line.text);
        if (p.kind != Kind::Section)
            continue;
        const QString name = p.name.toString();
        // The comparison ignores case, so [A], [b], [a] gives A, b.
        if (!out.contains(name, Qt::CaseInsensitive))
            out.push_back(name);
    }
    return out;
}

QStringList IniDocument::keys(QStringView section) const {
    QStringList out;
    bool inSection = false;
    for (const Line& line : m_lines) {
        const Parsed p = classify(line.text);
        if (p.kind == Kind::Section) {
            inSection = sameName(p.name, section);
        } else if (inSection && p.kind == Kind::Key) {
            const QString name = p.name.toString();
            if (!out.contains(name, Qt::CaseInsensitive))
                out.push_back(name);
        }
    }
    return out;
}

// Names and value are not checked here. With the lines [a], x=1, a blank, [b], [a], y=2, setting y
// in a rewrites the last line, while setting z inserts it right after x=1, before the blank line.
void IniDocument::setValue(QStringView section, QStringView key, QStringView value) {
    const QString stored = storedValue(value);
    // Pass 1: rewrite the first line of the key, wherever the section's parts are.
    bool inSection = false;
    qsizetype firstHeader = -1;
    qsizetype insertAfter = -1; // last key line (or the header) of the section's first part
    bool inFirstPart = false;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Parsed p = classify(m_lines[i].text);
        if (p.kind == Kind::Section) {
            inSection = sameName(p.name, section);
            // True only for the first matching header: firstHeader is set just below, so later
            // parts of the section can no longer move insertAfter.
            inFirstPart = inSection && firstHeader < 0;
            if (inFirstPart) {
                firstHeader = qsizetype(i);
                insertAfter = qsizetype(i);
            }
            continue;
        }
        if (!inSection || p.kind != Kind::Key)
            continue;
        if (sameName(p.name, key)) {
            // Only the first match is rewritten, as value() returns that one; later duplicates
            // stay. The name is copied out before the assignment replaces the text it points into.
            m_lines[i].text = p.name.toString() + QLatin1Char('=') + stored;
            return;
        }
        if (inFirstPart)
            insertAfter = qsizetype(i);
    }

    const QString end = lineEnd();
    const QString keyLine = key.toString() + QLatin1Char('=') + stored;
    if (firstHeader >= 0) {
        // When this is the last line and has no line end, the new key would otherwise run on in
        // the same line. The reference is used before insert(), which may move the lines.
        Line& before = m_lines[size_t(insertAfter)];
        if (before.end.isEmpty())
            before.end = end;
        m_lines.insert(m_lines.begin() + insertAfter + 1, Line{keyLine, end});
        return;
    }
    if (!m_lines.empty() && m_lines.back().end.isEmpty())
        m_lines.back().end = end;
    m_lines.push_back(Line{QLatin1Char('[') + section.toString() + QLatin1Char(']'), end});
    m_lines.push_back(Line{keyLine, end});
}

bool IniDocument::removeKey(QStringView section, QStringView key) {
    bool inSection = false;
    bool removed = false;
    for (size_t i = 0; i < m_lines.size();) {
        const Parsed p = classify(m_lines[i].text);
        if (p.kind == Kind::Section)
            inSection = sameName(p.name, section);
        if (inSection && p.kind == Kind::Key && sameName(p.name, key)) {
            // The next line moves into index i, so the loop continues without counting up.
            m_lines.erase(m_lines.begin() + qsizetype(i));
            removed = true;
            continue;
        }
        ++i;
    }
    return removed;
}

// Everything from a matching header up to the next other header goes, comments and blank lines
// included.
bool IniDocument::removeSection(QStringView section) {
    bool inSection = false;
    bool removed = false;
    for (size_t i = 0; i < m_lines.size();) {
        const Parsed p = classify(m_lines[i].text);
        if (p.kind == Kind::Section)
            inSection = sameName(p.name, section);
        if (inSection) {
            m_lines.erase(m_lines.begin() + qsizetype(i));
            removed = true;
            continue;
        }
        ++i;
    }
    return removed;
}

namespace {
// Either character alone counts, because fromText() ends a line at both.
bool hasLineBreak(QStringView s) {
    return s.contains(u'\n') || s.contains(u'\r');
}
} // namespace

// The name must come back unchanged from classify(), which trims blanks and stops at the first
// "]": "a]b" would read back as "a".
bool IniDocument::isValidSectionName(QStringView name) {
    return !trimBlanks(name).isEmpty() && trimBlanks(name) == name && !hasLineBreak(name) &&
           !name.contains(u']');
}

// A leading "[" or ";" would turn the line into a header or a comment, and "=" would end the name
// early. The emptiness test must stay ahead of front().
bool IniDocument::isValidKeyName(QStringView name) {
    return !trimBlanks(name).isEmpty() && trimBlanks(name) == name && !hasLineBreak(name) &&
           !name.contains(u'=') && name.front() != u'[' && name.front() != u';';
}

// Blanks, quotes and "=" need no ban: storedValue() wraps the first two where needed, and only the
// first "=" splits a line.
bool IniDocument::isValidValue(QStringView value) {
    return !hasLineBreak(value);
}

} // namespace ini
