/*
 * Points fontconfig at a configuration file through the environment, remembers its path under a
 * lock, and picks an installed fallback family from a fixed list.
 */
#include "platform/draw/font_config.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>

#include <mutex>

namespace draw {
namespace {

std::mutex g_lock;
QString g_file; // guarded by g_lock

} // namespace

bool useShippedFonts(const QString& programDir) {
    const QString file =
        QFileInfo(programDir + QStringLiteral("/fonts/fonts.conf")).absoluteFilePath();
    // A FONTCONFIG_FILE already set wins, so a second call after a successful one returns false
    // and leaves g_file as it was.
    if (!QFileInfo(file).isFile() || qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        return false;
    qputenv("FONTCONFIG_FILE", QFile::encodeName(file));
    const std::lock_guard lock(g_lock);
    g_file = file;
    return true;
}

QString fontConfigFile() {
    const std::lock_guard lock(g_lock);
    return g_file;
}

QString fallbackFontFamily() {
    // The cast also fails for a plain QCoreApplication, which is not enough for font database
    // queries.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return {};
    for (const char* fallback :
         {"Noto Sans CJK JP", "Noto Sans CJK SC", "Noto Serif CJK JP", "Droid Sans Fallback"}) {
        const QString name = QString::fromLatin1(fallback);
        if (QFontDatabase::hasFamily(name))
            return name;
    }
    return {};
}

} // namespace draw
