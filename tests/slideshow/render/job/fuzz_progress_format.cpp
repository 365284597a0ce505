// The progress texts come from the language file: any text must fill without a crash.

#include "slideshow/render/job/progress_clock.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString format = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    (void)job::fillFormat(format, {QStringLiteral("1"), QStringLiteral("2")});
    (void)job::gaugeState(format, 9000000, int64_t(size) * 1000, 1000, 4096);
    return 0;
}
