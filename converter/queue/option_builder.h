#pragma once
// The pieces the option texts are built from: the builder that keeps the text and its tokens
// together, the checks a value from outside passes before it becomes a token, and the refusal
// a failed check returns. Shared by the option stages of this folder; no state.

#include "platform/core/result.h"

#include <QString>
#include <QStringList>

namespace queue {

// Collects option items: the text as the converter always wrote it (a blank, then the item)
// and the tokens, one per value.
class OptionBuilder {
public:
    // A fixed item of the builder's own; it is split on its blanks.
    void add(const QString& item) {
        m_text += u' ' + item;
        m_tokens += item.split(u' ', Qt::SkipEmptyParts);
    }
    // An option with one value from outside; the caller has checked the value.
    void add(const QString& option, const QString& value) {
        m_text += u' ' + option + u' ' + value;
        m_tokens << option << value;
    }
    // The quoted filter chain.
    void addFilters(const QString& chain) {
        m_text += QStringLiteral(" -vf \"") + chain + u'"';
        m_tokens << QStringLiteral("-vf") << chain;
    }
    // Text appended as it stands (the task's extra options, the builder's own texts).
    void appendRaw(const QString& text) {
        m_text += text;
        m_tokens += text.split(u' ', Qt::SkipEmptyParts);
    }
    const QString& text() const { return m_text; }
    const QStringList& tokens() const { return m_tokens; }

private:
    QString m_text;
    QStringList m_tokens;
};

// Names of encoders, muxers and demuxers handed to the engine: letters, digits, "_.-", not
// starting with "-".
bool isPlainName(const QString& name);
// A decimal integer of at most nine digits with an optional sign.
bool isInteger(const QString& text);
// A decimal number or a ratio "a:b" / "a/b" of decimal numbers.
bool isNumberOrRatio(const QString& text);
// "WxH" or "W*H" with at most five digits each.
bool isFrameSize(const QString& text);

// "The task cannot be converted: <what> "<value>" is not valid."
core::Error refuse(const QString& what, const QString& value);

} // namespace queue
