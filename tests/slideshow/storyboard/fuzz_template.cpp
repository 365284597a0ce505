// Fuzz target: any bytes as a template file, read and scaled onto two frame sizes. The
// shipped templates and a UTF-16 file with a zero design width are the seeds.

#include "slideshow/storyboard/template.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static QTemporaryDir program;
    static const bool ready = QDir(program.path()).mkpath(QStringLiteral("Gjmb/Opt"));
    if (!ready)
        return 0;
    const QString path = QDir(program.path()).filePath(QStringLiteral("Gjmb/Opt/f.zvt"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();
    for (const auto& [w, h] : {std::pair{1280, 720}, std::pair{1, 0}}) {
        const storyboard::TemplateState s =
            storyboard::setCurTemplate(program.path(), QStringLiteral("f.zvt"), w, h);
        if (s.TemplateMode > 2 ||
            (s.TemplateMode == 0 && (s.FFrameWidth != w || s.FFrameHeight != h)))
            __builtin_trap();
    }
    return 0;
}
