/*
 * Tests the form of texts before they become engine options, and words the error for one that
 * fails.
 */
#include "converter/queue/option_builder.h"

#include <QRegularExpression>

namespace queue {

bool isPlainName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9_.-]+$"));
    // The pattern alone would accept "-vn", which an option parser takes for an option.
    return re.match(name).hasMatch() && !name.startsWith(u'-');
}

bool isInteger(const QString& text) {
    // Nine digits stop at 999999999, which fits an int.
    static const QRegularExpression re(QStringLiteral("^[+-]?[0-9]{1,9}$"));
    return re.match(text).hasMatch();
}

bool isNumberOrRatio(const QString& text) {
    // "16:9", "30000/1001" and "0.5" match; ".5" and "-1" do not.
    static const QRegularExpression re(
        QStringLiteral("^[0-9]+(\\.[0-9]+)?([:/][0-9]+(\\.[0-9]+)?)?$"));
    return re.match(text).hasMatch();
}

bool isFrameSize(const QString& text) {
    static const QRegularExpression re(QStringLiteral("^[0-9]{1,5}[*x][0-9]{1,5}$"));
    return re.match(text).hasMatch();
}

core::Error refuse(const QString& what, const QString& value) {
    return core::fail(
        QStringLiteral("The task cannot be converted: %1 \"%2\" is not valid.").arg(what, value));
}

} // namespace queue
