// Option texts of any bytes: the parsers answer a description or an error, never crash.

#include "platform/media/native_filters.h"
#include "platform/media/option_parser.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    auto out = media::parseOutputOptions(QStringLiteral("out.mp4"), text);
    if (out)
        (void)media::describe(*out);
    auto in = media::parseInputOptions(QStringLiteral("in"), text);
    if (in)
        (void)media::describe(*in);
    (void)media::translateNativeFilters(text);
    (void)media::parseDurationUs(text);
    (void)media::parseFrameRate(text);
    return 0;
}
