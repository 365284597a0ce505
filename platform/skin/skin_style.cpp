/*
 * Sets the Fusion style, when Qt can create it, before looking for the sheet, so the style change
 * holds even when false is returned.
 */
#include "platform/skin/skin_style.h"

#include <QApplication>
#include <QFile>
#include <QStyleFactory>

namespace skin {

bool applySkin(QApplication& app, const QString& skinsDir, const QString& name) {
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        app.setStyle(style);
    QFile sheet(skinsDir + QLatin1Char('/') + name + QStringLiteral(".qss"));
    if (!sheet.open(QIODevice::ReadOnly))
        return false;
    app.setStyleSheet(QString::fromUtf8(sheet.readAll()));
    return true;
}

} // namespace skin
