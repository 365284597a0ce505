// Any text as a format pattern, with a few arguments of each kind taken from the input: the
// formatter must not crash, and its counts must agree with each other.
#include "texts/text_format.h"

#include <QStringList>

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString input = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    // The first line is the pattern; each further line is one argument: a number when it
    // parses as one, else text.
    const QStringList lines = input.split(u'\n');
    std::vector<texts::FormatArg> args;
    for (qsizetype i = 1; i < lines.size() && i < 12; ++i) {
        bool isInt = false;
        const qint64 n = lines[i].toLongLong(&isInt);
        bool isReal = false;
        const double d = lines[i].toDouble(&isReal);
        if (isInt)
            args.emplace_back(n);
        else if (isReal)
            args.emplace_back(d);
        else
            args.emplace_back(lines[i]);
    }
    const texts::FormatOutcome out = texts::formatTextChecked(lines.value(0), args);
    if (out.filled > out.specifiers || out.unusedArgs > int(args.size()) || out.malformed < 0)
        std::abort();
    // Without any "%" the text comes back unchanged.
    if (!lines.value(0).contains(u'%') && out.text != lines.value(0))
        std::abort();
    return 0;
}
