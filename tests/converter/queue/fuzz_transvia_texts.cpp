// Outside texts the converter parses: profile list files and profile strings, the settings
// file's defaults section, time texts from the media-information library and stored logs.
// Whatever the bytes, parsing must not crash, and the option builder must accept or refuse
// what the parsers give it.

#include "converter/queue/converter_log.h"
#include "converter/queue/encoder_options.h"
#include "converter/queue/profile.h"
#include "converter/queue/profile_list.h"
#include "converter/queue/time_text.h"
#include "platform/ini/ini_document.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);
    const ini::IniDocument doc = ini::IniDocument::parse(bytes);

    queue::TaskDefaults defaults;
    queue::readTaskDefaults(doc, defaults);
    queue::OutFileSet task = queue::OutFileSet::create(defaults);
    task.IFP_VideoWidth = 320;
    task.IFP_VideoHeight = 240;
    task.IFP_VideoFrameRate = 25;
    task.IFP_InputChannels = 2;
    task.IFP_DisplayAspectRatio = task.ChangeToDisplayAspectRatio = QStringLiteral("1.333");

    QStringList profiles{text};
    for (const queue::ProfileGroup& g : queue::loadProfileList(doc).list.groups)
        profiles += g.profiles;
    queue::OptionContext context;
    context.outputFolder = QStringLiteral("/out/");
    for (const QString& p : profiles) {
        (void)queue::parseProfileString(p);
        (void)queue::ProfileFields::parse(p).toString();
        (void)queue::getVedioWidth(p);
        (void)queue::getVedioHeight(p);
        task.ProfileStr = p;
        (void)queue::setOutputOptions(task, context);
    }
    (void)queue::timeStrToDuration(text);
    (void)queue::unscrambleValue(text);
    (void)queue::unscrambleLog(bytes);
    return 0;
}
