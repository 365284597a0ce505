/*
 * Translates the slider filters inside a libavfilter chain and offers the same slider arithmetic
 * to code that sets eq and hue directly. A chain is split at its top-level commas, each piece is
 * rewritten, kept or dropped, and the rest is joined again. Chain text with a slider out of range
 * is an error, whereas the per-parameter functions clamp it.
 */
#include "platform/media/native_filters.h"

#include <QStringList>

#include <algorithm>

namespace media {

namespace {

// Reads "a:b" slider pairs; each value must be a whole number in -100..100.
core::Result<QPair<int, int>> sliderPair(const QString& name, const QString& args) {
    const QStringList parts = args.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return core::fail(
            QStringLiteral("filter %1 needs two values a:b, got \"%2\"").arg(name, args));
    int values[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok || values[i] < -100 || values[i] > 100)
            return core::fail(QStringLiteral("filter %1: \"%2\" is not a value in -100..100")
                                  .arg(name, parts[i]));
    }
    return QPair<int, int>(values[0], values[1]);
}

// Two decimals hold hundredths exactly, and QString::number() writes a point whatever the locale,
// as libavfilter expects.
QString decimal(double v) {
    return QString::number(v, 'f', 2);
}

// Splits a chain on the commas that separate filters, leaving commas inside single quotes or
// behind a backslash (libavfilter's own quoting) where they are.
QStringList splitChain(const QString& chain) {
    QStringList parts;
    QString current;
    bool quoted = false;
    for (int i = 0; i < chain.size(); ++i) {
        const QChar c = chain[i];
        // The escaped character is copied together with its backslash, before the quote and comma
        // tests can see it. A lone backslash at the end falls through to the last branch.
        if (c == QLatin1Char('\\') && i + 1 < chain.size()) {
            current += c;
            current += chain[++i];
        } else if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            current += c;
        } else if (c == QLatin1Char(',') && !quoted) {
            parts << current;
            current.clear();
        } else {
            current += c;
        }
    }
    parts << current;
    return parts;
}

} // namespace

namespace {
int clampSlider(int v) {
    return std::clamp(v, -100, 100);
}
} // namespace

double eqBrightness(int brightness) {
    return clampSlider(brightness) / 100.0;
}
double eqContrast(int contrast) {
    return 1.0 + clampSlider(contrast) / 100.0;
}
double hueSaturation(int saturation) {
    return 1.0 + clampSlider(saturation) / 100.0;
}
double hueDegrees(int hue) {
    return clampSlider(hue);
}

core::Result<QString> translateNativeFilters(const QString& chain) {
    QStringList out;
    const QStringList filters = splitChain(chain);
    for (const QString& raw : filters) {
        const QString filter = raw.trimmed();
        // Only the first '=' separates name from arguments; later ones belong to the arguments, as
        // in "eq=brightness=0.10".
        const int eq = filter.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? filter : filter.left(eq);
        const QString args = eq < 0 ? QString() : filter.mid(eq + 1);
        if (name == QLatin1String("nativeeq")) {
            auto pair = sliderPair(name, args);
            if (!pair)
                return pair.error();
            const auto [b, c] = *pair;
            // "20:0" gives "eq=brightness=0.20:contrast=1.00"; "0:0" would change nothing and adds
            // no filter.
            if (b != 0 || c != 0)
                out << QStringLiteral("eq=brightness=%1:contrast=%2")
                           .arg(decimal(eqBrightness(b)), decimal(eqContrast(c)));
        } else if (name == QLatin1String("nativehue")) {
            auto pair = sliderPair(name, args);
            if (!pair)
                return pair.error();
            const auto [h, s] = *pair;
            // "30:50" gives "hue=h=30:s=1.50".
            if (h != 0 || s != 0)
                out << QStringLiteral("hue=h=%1:s=%2")
                           .arg(hueDegrees(h))
                           .arg(decimal(hueSaturation(s)));
        } else if (!filter.isEmpty()) {
            // Empty pieces are skipped, so "a,,b" is joined as "a,b" and an empty chain stays
            // empty.
            out << filter;
        }
    }
    return out.join(QLatin1Char(','));
}

} // namespace media
