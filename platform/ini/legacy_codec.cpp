#include "platform/ini/legacy_codec.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cerrno>
#include <iconv.h>

namespace ini {

namespace {

// Qt reaches CP932 through ICU when it was built with it ("windows-31j" is ICU's name for the
// Microsoft variant, which maps 0x8160 to U+FF5E as Windows does). glibc's iconv has the same
// table under "CP932"; it serves when Qt has no ICU.
constexpr const char* kIcuName = "windows-31j";
constexpr const char* kIconvName = "CP932";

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

QString decodeCp932(QByteArrayView bytes) {
    QStringDecoder icu(kIcuName);
    if (icu.isValid())
        return icu.decode(bytes);
    std::optional<QByteArray> utf16 = runIconv("UTF-16LE", kIconvName, bytes, true);
    if (!utf16)
        return QString::fromLatin1(bytes.data(), bytes.size());
    QStringDecoder le(QStringConverter::Utf16LE);
    return le.decode(*utf16);
}

std::optional<QByteArray> encodeCp932(const QString& text) {
    QStringEncoder icu(kIcuName);
    if (icu.isValid()) {
        QByteArray bytes = icu.encode(text);
        // ICU substitutes unmappable characters silently; a round trip tells.
        if (icu.hasError() || decodeCp932(bytes) != text)
            return std::nullopt;
        return bytes;
    }
    QStringEncoder le(QStringConverter::Utf16LE);
    const QByteArray utf16 = le.encode(text);
    return runIconv(kIconvName, "UTF-16LE", utf16, false);
}

} // namespace ini
