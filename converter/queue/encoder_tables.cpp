/*
 * Turns the encoder, container and kind strings of an output profile into encoder names, option
 * text and disc targets by searching fixed tables from the top, so the first matching row wins.
 * Encoder lookup comes in two steps: the video row is found first, because it can ask for
 * device-specific H.264 options and can later overrule the audio encoder. Names without a row are
 * not errors; they pass through unchanged or give null or an empty target. The one failure raised
 * here is a malformed level in a coded container, which encoderFor hands on to its caller.
 */
#include "converter/queue/encoder_tables.h"

#include "converter/queue/option_builder.h"

#include <QRegularExpression>

namespace queue {

namespace {

// The H.264 profile and level of a device, by the profile's container field as stored.
struct H264DeviceRow {
    std::string_view container;
    std::string_view items;
};

constexpr H264DeviceRow kH264Devices[] = {
    {"ipod", "-vprofile baseline"},
    {"ipod4", "-vprofile main  -level 31"},
    {"ipod5", "-vprofile high -level 31"},
    {"ipod6", "-vprofile high -level 41"},
    {"ipad", "-vprofile main -level 30"},
    {"ipad2", "-vprofile high -level 31"},
    {"ipad3", "-vprofile high -level 41"},
    {"psp", "-subq 6 -trellis 0 -bf 0 -refs 1 -vprofile main -level 30"},
};

// The profile names in "ipod" codes "ipodPLL...": P 0 baseline, 1 main, 2 high; LL the level.
constexpr std::string_view kCodedProfiles[] = {"baseline", "main", "high"};

bool same(const QString& a, std::string_view b) {
    return a == QLatin1StringView(b.data(), qsizetype(b.size()));
}

// Lowercases only the profile's name, so a row can match only if its own name is stored in lower
// case.
const EncoderRow* encoderRow(EncoderStream stream, const QString& profileName) {
    const QString name = profileName.toLower();
    for (const EncoderRow& row : kEncoders)
        if (row.stream == stream && same(name, row.name))
            return &row;
    return nullptr;
}

// The device's profile and level for H.264; empty when the container names no device.
core::Result<QString> h264DeviceItems(const QString& container) {
    // Whole names go first: without its row, "ipod4" would be read as a code with digit 4 and end
    // up as plain baseline.
    for (const H264DeviceRow& row : kH264Devices)
        if (same(container, row.container))
            return tableText(row.items);
    if (!container.contains(QLatin1String("ipod")))
        return QString();
    const QChar code = container.size() >= 5 ? container[4] : QChar();
    // A missing fifth character is the null QChar, which gives -48 and so takes the baseline
    // branch below, before any level is checked.
    const int index = code.unicode() - u'0';
    if (index < 0 || index >= int(std::size(kCodedProfiles)))
        return QStringLiteral("-vprofile baseline");
    // "ipod130" gives index 1 and level "30", hence "-vprofile main -level 30"; "ipod1" has an
    // empty level and is refused.
    const QString level = container.mid(5, 2);
    static const QRegularExpression digits(QStringLiteral("^[0-9]{2}$"));
    if (!digits.match(level).hasMatch())
        return refuse(QStringLiteral("the H.264 level"), level);
    return QStringLiteral("-vprofile %1 -level %2").arg(tableText(kCodedProfiles[index]), level);
}

// A substring test, so "dvd" matches without its dot. The empty check is needed because every
// string contains the empty one.
bool isPartOf(const QString& part, QLatin1StringView list) {
    return !part.isEmpty() && list.contains(part);
}

} // namespace

core::Result<EncoderChoice> encoderFor(const OutputProfileOptions& profile,
                                       const QString& aacEncoderName) {
    EncoderChoice choice;
    const EncoderRow* video = nullptr;
    if (!profile.V_Encoder.isEmpty()) {
        video = encoderRow(EncoderStream::Video, profile.V_Encoder);
        if (!video) {
            choice.video = profile.V_Encoder;
        } else {
            choice.video = tableText(video->encoder);
            choice.videoItems = tableText(video->items);
            choice.channels = tableText(video->channels);
            if (video->deviceProfile) {
                auto device = h264DeviceItems(profile.FileFormats);
                if (!device.ok())
                    return device.error();
                // Replaces the row's items rather than adding to them, even when the device text
                // is empty.
                choice.videoItems = *device;
            }
        }
    }
    if (!profile.A_Encoder.isEmpty()) {
        const EncoderRow* audio = encoderRow(EncoderStream::Audio, profile.A_Encoder);
        if (!audio) {
            choice.audio = profile.A_Encoder;
        } else {
            choice.audio = audio->encoder.empty() ? aacEncoderName : tableText(audio->encoder);
            choice.audioOnly = audio->audioOnly;
        }
        // Applies only when the profile names an audio encoder; audioOnly keeps the value from the
        // audio row.
        if (video && !video->audioEncoder.empty())
            choice.audio = tableText(video->audioEncoder);
    }
    return choice;
}

const OutputKindRow* outputKindFor(const QString& kind) {
    for (const OutputKindRow& row : kOutputKinds)
        if (same(kind, row.kind))
            return &row;
    return nullptr;
}

DiscTarget discTargetFor(const QString& container, bool kindMatched) {
    DiscTarget target;
    for (const DiscTargetRow& row : kDiscTargets) {
        // Once the kind has matched, rows with the Task norm are passed over.
        if (same(container, row.container) && (row.norm != DiscNorm::Task || !kindMatched)) {
            target.row = &row;
            target.dropContainer = true;
            return target;
        }
    }
    if (!kindMatched && isPartOf(container, QLatin1StringView(".vcd.svcd.dvd.vob"))) {
        target.dvdByPart = true;
        target.dropContainer = true;
    }
    if (isPartOf(container, QLatin1StringView(".pvcd.nvcd.pdvd.ndvd")))
        target.dropContainer = true;
    return target;
}

} // namespace queue
