// Texts from outside (profile list lines, settings values, documents): profile parsing,
// validation, option values, unscrambling, the frame-width helper, lyrics property texts and
// watermark picture lists must never crash or hang.

#include "slideshow/render/output/lyrics_logo.h"
#include "slideshow/render/output/output_options.h"
#include "slideshow/render/output/profile_scramble.h"
#include "slideshow/render/output/profile_string.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const output::ProfileFields fields = output::parseProfile(text);
    (void)output::parseProfile(output::writeProfile(fields));
    (void)output::validateProfile(text, output::knownSupport());
    (void)output::outputOptions(text);
    (void)output::parseChoices(fields.choicesText);
    (void)output::outputFrameWidth(text, QSize(4000, 3000), QSize(1920, 1080));
    (void)output::readFrameSize(fields.frameSize);
    (void)output::unscrambleProfileLine(text);
    (void)output::customProfileText(text);
    // Lyrics property texts and watermark picture lists come from list files and documents.
    output::LyricsStyles styles;
    (void)output::setLrcProperty(text, styles);
    QString entries = text;
    std::vector<QImage> images;
    output::loadLogoImages(entries, images, {});
    return 0;
}
