/*
 * Builds the MIME description, the two icons and the desktop entry in memory, compares each with
 * the file on disk and writes those that differ. registerDocumentTypes drives this: the builders
 * take the types from the one table kTypes, writeWhenDifferent compares and writes, and its answer
 * sets the flags that choose which database tools run. The tools come last because they read the
 * files just written.
 */
#include "slideshow/project/document_types.h"

#include "slideshow/project/ui_texts.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

namespace project {

namespace {

// The comment text is not ASCII and has to be read with fromUtf8; mime and glob are plain ASCII
// and go through fromLatin1.
struct DocumentType {
    const char* mime;
    const char* glob;
    const char* comment;
    const char* label;
    QRgb colour;
};

// The loops below give each row its MIME entry and icon. A label may have four letters at most: a
// fifth bar would start at x 44, where the icon's band ends.
constexpr DocumentType kTypes[] = {
    {"application/x-fotavia-pad", "*.pad", "スライドショーの設定ドキュメント", "PAD", 0xff2f6fb5},
    {"application/x-fotavia-padx", "*.padx", "スライドショーの完全なドキュメント", "PADX",
     0xffc2562b},
};

// "application/x-fotavia-pad" becomes "application-x-fotavia-pad". The XML's icon element and the
// PNG's file name both come from here, so they stay equal.
QString iconName(const DocumentType& type) {
    return QString::fromLatin1(type.mime).replace(QLatin1Char('/'), QLatin1Char('-'));
}

// Quoted for a desktop entry's Exec key.
QString quotedExec(const QString& program) {
    QString escaped;
    for (const QChar c : program) {
        // These four characters keep a special meaning inside a quoted Exec value. A folder a$b
        // first becomes a\$b, and the replace below turns that into a\\$b in the file.
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            escaped += QLatin1Char('\\');
        escaped += c;
    }
    // The key's own string escaping doubles every backslash once more.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

QByteArray desktopEntry(const QString& program) {
    QString mimes;
    for (const DocumentType& t : kTypes)
        mimes += QString::fromLatin1(t.mime) + QLatin1Char(';');
    return (QStringLiteral("[Desktop Entry]\n"
                           "Type=Application\n"
                           "Name=") +
            QString::fromUtf8(fixed::kAppTitle) + QStringLiteral("\nExec=") + quotedExec(program) +
            QStringLiteral(" %f\n"
                           "Icon=fotavia\n"
                           "Terminal=false\n"
                           "Categories=AudioVideo;Video;\n"
                           "MimeType=") +
            mimes + QLatin1Char('\n'))
        .toUtf8();
}

QByteArray mimeEntry() {
    QString xml = QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n");
    for (const DocumentType& t : kTypes) {
        // Both types carry the same magic, so the glob is what tells them apart. The doubled
        // backslashes leave the escapes as text in the XML, for the database tool to interpret.
        // One arg call with four strings fills them in a single pass, so a % sign inside a value
        // is not expanded again.
        xml += QStringLiteral("  <mime-type type=\"%1\">\n"
                              "    <comment>%2</comment>\n"
                              "    <sub-class-of type=\"application/x-ole-storage\"/>\n"
                              "    <icon name=\"%3\"/>\n"
                              "    <glob pattern=\"%4\"/>\n"
                              "    <magic priority=\"60\">\n"
                              "      <match type=\"string\" offset=\"0\" "
                              "value=\"\\xd0\\xcf\\x11\\xe0\\xa1\\xb1\\x1a\\xe1\"/>\n"
                              "    </magic>\n"
                              "  </mime-type>\n")
                   .arg(QString::fromLatin1(t.mime), QString::fromUtf8(t.comment), iconName(t),
                        QString::fromLatin1(t.glob));
    }
    xml += QStringLiteral("</mime-info>\n");
    return xml.toUtf8();
}

// A sheet with a folded corner and the type's label: drawn here, so the icons are ours.
QByteArray icon(const DocumentType& type) {
    QImage image(48, 48, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be filled before anything is painted.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF sheet({{8, 2}, {32, 2}, {42, 12}, {42, 46}, {8, 46}});
    p.setPen(QPen(QColor(80, 80, 80), 1.5));
    p.setBrush(Qt::white);
    p.drawPolygon(sheet);
    p.setBrush(QColor(220, 220, 220));
    p.drawPolygon(QPolygonF({{32, 2}, {32, 12}, {42, 12}}));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(type.colour));
    p.drawRect(QRectF(4, 26, 40, 14));
    // An image accepts one active painter at a time; this one must end before the next begins.
    p.end();
    // The label as bars, one per letter: no font is needed, so every machine draws the same.
    QPainter bars(&image);
    bars.setPen(Qt::NoPen);
    bars.setBrush(Qt::white);
    const int letters = int(qstrlen(type.label));
    // Bars start at x 8, 17, 26 and, for "PADX", 35; the last then ends at 41, inside the band
    // from 4 to 44.
    for (int i = 0; i < letters; ++i)
        bars.drawRect(QRectF(8 + i * 9, 30, 6, 6));
    bars.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Writes bytes to path unless it holds them already; true when written.
bool writeWhenDifferent(const QString& path, const QByteArray& bytes) {
    QFile existing(path);
    // False means either "already the same" or "could not be written". A failed file is therefore
    // not counted and starts no tool, and the next call tries it again because it compares with
    // the disk.
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == bytes)
        return false;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // QSaveFile replaces the target at commit, so a write that fails halfway leaves the old file
    // as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    return true;
}

void runInstalledTool(const QString& program, const QStringList& arguments) {
    const QString found = QStandardPaths::findExecutable(program);
    if (found.isEmpty())
        return;
    QProcess process;
    process.start(found, arguments);
    // Blocks for up to 30 seconds; a tool still running then is killed when process is destroyed.
    // The tool's exit code is not looked at.
    process.waitForFinished(30000);
}

} // namespace

// The result runs from 0 to 4: 4 on a first run where every write succeeds, 0 on a repeat with
// nothing changed.
int registerDocumentTypes(const QString& dataHome, const QString& program, const ToolRunner& run) {
    QString base = dataHome;
    if (!base.endsWith(QLatin1Char('/')))
        base += QLatin1Char('/');
    int written = 0;
    bool mimeChanged = false;
    bool desktopChanged = false;
    if (writeWhenDifferent(base + QStringLiteral("mime/packages/fotavia-documents.xml"),
                           mimeEntry())) {
        ++written;
        mimeChanged = true;
    }
    for (const DocumentType& t : kTypes) {
        // A written icon counts in the result but sets no flag, so icons alone start no tool.
        if (writeWhenDifferent(base + QStringLiteral("icons/hicolor/48x48/mimetypes/") +
                                   iconName(t) + QStringLiteral(".png"),
                               icon(t)))
            ++written;
    }
    if (writeWhenDifferent(base + QStringLiteral("applications/fotavia.desktop"),
                           desktopEntry(QFileInfo(program).absoluteFilePath()))) {
        ++written;
        desktopChanged = true;
    }
    const ToolRunner runner = run ? run : ToolRunner(runInstalledTool);
    if (mimeChanged)
        runner(QStringLiteral("update-mime-database"), {base + QStringLiteral("mime")});
    if (desktopChanged)
        runner(QStringLiteral("update-desktop-database"), {base + QStringLiteral("applications")});
    return written;
}

} // namespace project
