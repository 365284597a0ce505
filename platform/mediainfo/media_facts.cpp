#include "platform/mediainfo/media_facts.h"

#include <MediaInfo/MediaInfo.h>

#include <QFile>
#include <QRegularExpression>

#include <vector>

namespace mediainfo {

namespace {

MediaInfoLib::String toLib(const QString& s) {
    return s.toStdWString();
}
QString fromLib(const MediaInfoLib::String& s) {
    return QString::fromStdWString(s);
}

} // namespace

struct MediaFacts::Impl {
    MediaInfoLib::MediaInfo info;
    bool open = false;
    bool complete = false;

    void applyOptions() {
        info.Option(toLib(QStringLiteral("Complete")),
                    toLib(complete ? QStringLiteral("1") : QString()));
    }
};

MediaFacts::MediaFacts() : d(std::make_unique<Impl>()) {}
MediaFacts::~MediaFacts() {
    close();
}

core::Status MediaFacts::open(const QString& path) {
    close();
    QFile file(path);
    if (!file.exists())
        return core::fail(QStringLiteral("%1: the file does not exist").arg(path));
    if (!file.open(QIODevice::ReadOnly))
        return core::fail(QStringLiteral("%1: cannot read: %2").arg(path, file.errorString()));
    const qint64 size = file.size();
    d->applyOptions();
    d->info.Open_Buffer_Init(ZenLib::int64u(size), 0);
    // The library asks for the parts it wants (headers, indexes at the end); it is fed from
    // the file, jumping where it says, until it has what it needs.
    std::vector<uint8_t> buffer(256 * 1024);
    qint64 fed = 0;
    while (true) {
        const qint64 n = file.read(reinterpret_cast<char*>(buffer.data()), qint64(buffer.size()));
        if (n <= 0)
            break;
        fed += n;
        const size_t status = d->info.Open_Buffer_Continue(buffer.data(), size_t(n));
        if (status & 0x08) // finalised: nothing more is needed
            break;
        const ZenLib::int64u jump = d->info.Open_Buffer_Continue_GoTo_Get();
        if (jump != ZenLib::int64u(-1)) {
            if (!file.seek(qint64(jump)))
                break;
            d->info.Open_Buffer_Init(ZenLib::int64u(size), jump);
        }
        if (fed > size * 4 + (64 << 20)) // a parser that keeps jumping back is cut short
            break;
    }
    d->info.Open_Buffer_Finalize();
    if (d->info.Count_Get(MediaInfoLib::Stream_General) == 0)
        return core::fail(QStringLiteral("%1: no media facts could be read").arg(path));
    d->open = true;
    return {};
}

void MediaFacts::close() {
    if (d->open)
        d->info.Close();
    d->open = false;
}

bool MediaFacts::isOpen() const {
    return d->open;
}

void MediaFacts::setComplete(bool complete) {
    d->complete = complete;
}

QString MediaFacts::get(StreamKind kind, int streamNumber, const QString& parameter) const {
    if (!d->open || streamNumber < 0)
        return {};
    d->applyOptions();
    auto read = [&](const QString& name) {
        return fromLib(d->info.Get(MediaInfoLib::stream_t(int(kind)), size_t(streamNumber),
                                   toLib(name)))
            .trimmed();
    };
    QString value = read(parameter);
    // Containers without a rotation field of their own (Matroska as written by FFmpeg and
    // others) carry it as a "ROTATE" tag, which the library lists under that name.
    if (value.isEmpty() && kind == StreamKind::Video &&
        parameter.compare(QLatin1String("Rotation"), Qt::CaseInsensitive) == 0)
        value = read(QStringLiteral("ROTATE"));
    return value;
}

int64_t MediaFacts::getInt(StreamKind kind, int streamNumber, const QString& parameter,
                           int64_t fallback) const {
    static const QRegularExpression re(QStringLiteral("^([+-]?\\d+)(?:\\.\\d*)?$"));
    const auto m = re.match(get(kind, streamNumber, parameter));
    if (!m.hasMatch())
        return fallback;
    bool ok = false;
    const qlonglong v = m.captured(1).toLongLong(&ok);
    return ok ? int64_t(v) : fallback;
}

double MediaFacts::getDouble(StreamKind kind, int streamNumber, const QString& parameter,
                             double fallback) const {
    bool ok = false;
    const double v = get(kind, streamNumber, parameter).toDouble(&ok); // C locale always
    return ok ? v : fallback;
}

int MediaFacts::streamCount(StreamKind kind) const {
    if (!d->open)
        return 0;
    return int(d->info.Count_Get(MediaInfoLib::stream_t(int(kind))));
}

} // namespace mediainfo
