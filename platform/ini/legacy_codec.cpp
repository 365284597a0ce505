#include "platform/ini/legacy_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <iconv.h>

namespace ini {

namespace {

// Qt reaches the code pages through ICU when it was built with it ("windows-31j" is ICU's name
// for the Microsoft variant of Shift-JIS, which maps 0x8160 to U+FF5E as Windows does). glibc's
// iconv has the same tables under the "CPnnn" names; it serves when Qt has no ICU.
struct CodePageNames {
    int codePage;
    const char* icu;
    const char* iconv;
};
constexpr CodePageNames kCodePages[] = {
    {932, "windows-31j", "CP932"},    {936, "windows-936", "CP936"},
    {949, "windows-949", "CP949"},    {950, "windows-950", "CP950"},
    {874, "windows-874", "CP874"},    {1250, "windows-1250", "CP1250"},
    {1251, "windows-1251", "CP1251"}, {1252, "windows-1252", "CP1252"},
    {1253, "windows-1253", "CP1253"}, {1254, "windows-1254", "CP1254"},
    {1255, "windows-1255", "CP1255"}, {1256, "windows-1256", "CP1256"},
    {1257, "windows-1257", "CP1257"}, {1258, "windows-1258", "CP1258"},
};

const CodePageNames* namesOf(int codePage) {
    for (const CodePageNames& n : kCodePages)
        if (n.codePage == codePage)
            return &n;
    return nullptr;
}

// Runs iconv over the whole input. With replace set, an undecodable byte becomes U+FFFD (in
// the UTF-16LE output) and decoding goes on; otherwise the first failure ends with nullopt.
std::optional<QByteArray> runIconv(const char* to, const char* from, QByteArrayView in,
                                   bool replace) {
    iconv_t cd = iconv_open(to, from);
    if (cd == iconv_t(-1))
        return std::nullopt;
    QByteArray out;
    out.resize(in.size() * 4 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = size_t(in.size());
    char* outPtr = out.data();
    size_t outLeft = size_t(out.size());
    bool failed = false;
    while (inLeft > 0) {
        if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1))
            break;
        if (errno == E2BIG) {
            const qsizetype used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = size_t(out.size() - used);
            continue;
        }
        if (!replace) {
            failed = true;
            break;
        }
        // EILSEQ or EINVAL (truncated sequence at the end): skip one byte, emit U+FFFD.
        ++inPtr;
        --inLeft;
        if (outLeft < 2) {
            const qsizetype used = outPtr - out.data();
            out.resize(out.size() * 2);
            outPtr = out.data() + used;
            outLeft = size_t(out.size() - used);
        }
        *outPtr++ = char(0xFD);
        *outPtr++ = char(0xFF);
        outLeft -= 2;
    }
    iconv_close(cd);
    if (failed)
        return std::nullopt;
    out.resize(outPtr - out.data());
    return out;
}

} // namespace

bool knowsCodePage(int codePage) {
    return namesOf(codePage) != nullptr;
}

QString decodeCodePage(int codePage, QByteArrayView bytes) {
    const CodePageNames* names = namesOf(codePage);
    if (!names)
        return QString::fromLatin1(bytes.data(), bytes.size());
    QStringDecoder icu(names->icu);
    if (icu.isValid())
        return icu.decode(bytes);
    std::optional<QByteArray> utf16 = runIconv("UTF-16LE", names->iconv, bytes, true);
    if (!utf16)
        return QString::fromLatin1(bytes.data(), bytes.size());
    QStringDecoder le(QStringConverter::Utf16LE);
    return le.decode(*utf16);
}

std::optional<QByteArray> encodeCodePage(int codePage, const QString& text) {
    const CodePageNames* names = namesOf(codePage);
    if (!names)
        return std::nullopt;
    QStringEncoder icu(names->icu);
    if (icu.isValid()) {
        QByteArray bytes = icu.encode(text);
        // ICU substitutes unmappable characters silently; a round trip tells.
        if (icu.hasError() || decodeCodePage(codePage, bytes) != text)
            return std::nullopt;
        return bytes;
    }
    QStringEncoder le(QStringConverter::Utf16LE);
    const QByteArray utf16 = le.encode(text);
    return runIconv(names->iconv, "UTF-16LE", utf16, false);
}

QString decodeCp932(QByteArrayView bytes) {
    return decodeCodePage(932, bytes);
}

std::optional<QByteArray> encodeCp932(const QString& text) {
    return encodeCodePage(932, text);
}

} // namespace ini
