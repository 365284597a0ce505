// A language file comes from outside the program: any bytes must load, and every text must go
// through the formatter with the arguments the program gives it, without a crash.

#include "platform/ini/ini_document.h"
#include "slideshow/project/ui_texts.h"
#include "texts/text_format.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const project::UiTexts texts = project::UiTexts::fromDocument(ini::IniDocument::parse(bytes));
    for (const project::UiTextKey& row : project::kUiTextKeys) {
        const QString text = texts.text(QString::fromUtf8(row.section), QString::fromUtf8(row.key));
        if (text.size() > project::kMaxUiTextLength)
            __builtin_trap();
        (void)texts::formatText(text, {12.5, QStringLiteral("name"), 3, QStringLiteral("x")});
    }
    return 0;
}
