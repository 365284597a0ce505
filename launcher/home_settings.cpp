#include "launcher/home_settings.h"

#include "platform/ini/suite_options.h"
#include "platform/skin/message_box.h"
#include "texts/texts.h"

namespace launcher {

void ensureOptionsFile(const QString& optionsFile) {
    (void)ini::ensureOptionsFile(optionsFile);
}

QString productPageAddress(const QString& optionsFile) {
    const ini::IniFile file(optionsFile);
    return ini::readProductPageAddress(file).toLower();
}

void readHomeLanguage(const QString& appDir) {
    texts::readLanguageFile(appDir + QStringLiteral("Languages/jpn.lang"),
                            texts::Variant::Portello);
    skin::useJapaneseButtonCaptions();
}

} // namespace launcher
