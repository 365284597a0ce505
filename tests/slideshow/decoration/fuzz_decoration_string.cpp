// Feeds arbitrary text to both readers and checks that writing is stable: what the writer
// gives for a parsed string parses back to the same entries and writes the same text.

#include "slideshow/decoration/decoration_string.h"

#include <QString>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    const auto captions = decoration::parseCaptions(text);
    const QString once = decoration::writeCaptions(captions);
    const auto captionsAgain = decoration::parseCaptions(once);
    if (captionsAgain.size() != captions.size() || decoration::writeCaptions(captionsAgain) != once)
        std::abort();

    const auto pictures = decoration::parsePictures(text);
    const auto written = decoration::writePictures(pictures);
    // Parsed paths can always be stored again.
    if (!written.ok())
        std::abort();
    const auto picturesAgain = decoration::parsePictures(written.value());
    const auto writtenAgain = decoration::writePictures(picturesAgain);
    if (!writtenAgain.ok() || writtenAgain.value() != written.value() ||
        picturesAgain.size() != pictures.size())
        std::abort();
    return 0;
}
