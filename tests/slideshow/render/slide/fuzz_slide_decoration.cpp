// Draws arbitrary decoration strings as captions, timed captions and added pictures onto a
// small picture: whatever a document holds, drawing must neither crash nor run away.

#include "slideshow/render/slide/added_pictures.h"
#include "slideshow/render/slide/captions.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static int argc = 1;
    static char name[] = "fuzz_slide_decoration";
    static char* argv[] = {name, nullptr};
    // Fonts need an application object; it lives until the program ends.
    static const bool platformSet = qputenv("QT_QPA_PLATFORM", "offscreen");
    static QGuiApplication app(argc, argv);
    (void)platformSet;
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    draw::Bitmap bitmap(64, 48);
    bitmap.fill(0xFF000000u);
    slide::CaptionContext captions;
    captions.frame = QSize(64, 48);
    slide::drawAddTexts(bitmap, text, captions);
    slide::drawDynamicTexts(bitmap, text, captions, true, 50);
    captions.scale = 0.5;
    slide::drawAddTexts(bitmap, text, captions);
    slide::PictureContext pictures;
    slide::drawAddImages(bitmap, text, pictures);
    pictures.editMode = true;
    pictures.previewScale = 0.25;
    pictures.selectedIndex = 0;
    pictures.frame = QSize(64, 48);
    slide::drawAddImages(bitmap, text, pictures);
    return 0;
}
