/*
 * Turns a profile string into the choices the format dialog shows, and turns the chosen items back
 * into a profile string. setParams splits the text, rebuilds the size list and fills the codec,
 * rate and quality choices; the public fields and chooseVideoCodec then take the user's changes.
 * acceptedProfile reads those same fields, so it needs an earlier setParams for lastStr, the
 * choice lists it puts back unchanged.
 */
#include "slideshow/render/dialogs/format_settings.h"

#include "slideshow/render/output/output_options.h"
#include "slideshow/render/output/profile_string.h"

namespace dialogs {

// Same order as kQualityClasses: item 2 here belongs to class "5" there, so both arrays must
// change together.
const char* const kQualityTexts[4] = {"最高 (容量一番大きい)", "高 (容量大きい)",
                                      "標準 (容量小さい)", "低 (容量一番小さい)"};

namespace {

QString withRatio(const QString& entry, bool blank) {
    // A "." marks the custom size item, which has no fixed ratio. The height test below keeps the
    // division from dividing by zero.
    if (entry.contains(u'.'))
        return entry;
    const QSize s = output::readFrameSize(entry);
    if (!s.isValid() || s.height() == 0)
        return entry;
    const QString ratio = output::aspectRatioText(0, double(s.width()) / double(s.height()));
    return entry + (blank ? QStringLiteral(" (") : QStringLiteral("(")) + ratio + u')';
}

// Replaces the items by list when it is not empty, then chooses the item equal to value. A
// replaced list without that value chooses its first item, so that OK stores a listed value.
void choose(Choice& c, const QStringList& list, const QString& value) {
    // An empty list keeps the items from before, and then a value that is not among them leaves
    // the previous choice as well.
    const bool replaced = !list.isEmpty();
    if (replaced)
        c.items = list;
    const int at = static_cast<int>(c.items.indexOf(value));
    if (at >= 0)
        c.chosen = at;
    else if (replaced)
        c.chosen = 0;
}

} // namespace

FormatSettings::FormatSettings() {
    frameSizes.items = standardFrameSizes();
    videoCodecs.items = {QStringLiteral("MPEG4")};
    frameRates.items = {"10", "15", "20", "25", "29.97", "30"};
    frameRates.chosen = 3;
    audioCodecs.items = {QStringLiteral("MP3"), QStringLiteral("AAC")};
}

QStringList FormatSettings::standardFrameSizes() {
    // A row is one width and its three heights: 640 with 480, 426 and 360 gives "640*480(4:3)",
    // "640*426(3:2)" and "640*360(16:9)".
    static const int rows[12][4] = {
        {320, 240, 214, 180},   {480, 360, 320, 270},    {640, 480, 426, 360},
        {720, 540, 480, 406},   {800, 600, 534, 450},    {960, 720, 640, 540},
        {1024, 768, 682, 576},  {1152, 864, 768, 648},   {1280, 960, 852, 720},
        {1440, 1080, 960, 810}, {1600, 1200, 1066, 900}, {1920, 1440, 1280, 1080}};
    static const char* ratios[3] = {"4:3", "3:2", "16:9"};
    QStringList list;
    for (const auto& r : rows) {
        for (int i = 0; i < 3; ++i)
            list << QStringLiteral("%1*%2(%3)").arg(r[0]).arg(r[i + 1]).arg(ratios[i]);
    }
    return list;
}

void FormatSettings::setParams(const QString& profile) {
    // The previous profile may have put its own list here, so the standard one comes back first.
    frameSizes.items = standardFrameSizes();
    frameSizes.chosen = -1;
    const output::ProfileFields f = output::parseProfile(profile);

    bool ok = false;
    const int quality = f.qualityClass.toInt(&ok);
    // A class that is not a number counts as 0; a number other than 0, 3, 5 or 8 keeps the item
    // chosen before.
    switch (ok ? quality : 0) {
    case 0:
        qualityItem = 0;
        break;
    case 3:
        qualityItem = 1;
        break;
    case 5:
        qualityItem = 2;
        break;
    case 8:
        qualityItem = 3;
        break;
    default:
        break;
    }

    const qsizetype plus = profile.indexOf(u'+');
    lastStr = plus < 0 ? QString() : profile.mid(plus + 1);
    const output::ProfileChoices c = output::parseChoices(lastStr);

    if (!c.frameSizes.isEmpty()) {
        frameSizes.items.clear();
        for (const QString& e : c.frameSizes)
            frameSizes.items << withRatio(e, true);
    }
    // Items carry a ratio after the size, hence contains() and not equality. The loop runs on
    // after a hit, so the last match wins; without one the last item is chosen.
    for (int i = 0; i < frameSizes.items.size(); ++i) {
        if (frameSizes.items[i].contains(f.frameSize))
            frameSizes.chosen = i;
    }
    if (frameSizes.chosen < 0)
        frameSizes.chosen = static_cast<int>(frameSizes.items.size()) - 1;

    choose(videoCodecs, c.videoCodecs, f.videoCodec);
    choose(frameRates, c.frameRates, f.frameRate);
    choose(audioCodecs, c.audioCodecs, f.audioCodec);
}

void FormatSettings::chooseVideoCodec(int item, int profileRow) {
    videoCodecs.chosen = item;
    // Outside rows 2 to 6 the size is free again, even if an earlier choice had locked it.
    if (profileRow < 2 || profileRow > 6) {
        frameSizeEnabled = true;
        return;
    }
    if (item == 1) {
        frameSizes.chosen = frameSizes.items.isEmpty() ? -1 : 0;
        frameSizeEnabled = false;
    } else {
        frameSizeEnabled = true;
    }
}

bool FormatSettings::customSizeChosen() const {
    return frameSizes.chosenText().contains(u'.');
}

QString FormatSettings::sizeText() const {
    QString t = frameSizes.chosenText();
    if (t.contains(u'.'))
        t = QStringLiteral("%1*%2").arg(customWidth).arg(customHeight);
    const qsizetype paren = t.indexOf(u'(');
    if (paren >= 0)
        t = t.left(paren);
    return t.trimmed();
}

QString FormatSettings::acceptedProfile(const QString& profile) const {
    // With "MP4@" as the head, size 640*480, MPEG4, 25, AAC and quality item 2 the result is
    // "MP4@640*480&MPEG4&25&AAC&5+" and then lastStr.
    const qsizetype at = profile.indexOf(u'@');
    const QString head = at < 0 ? profile + u'@' : profile.left(at + 1);
    return head + sizeText() + u'&' + videoCodecs.chosenText() + u'&' + frameRates.chosenText() +
           u'&' + audioCodecs.chosenText() + u'&' +
           QString::fromLatin1(kQualityClasses[qBound(0, qualityItem, 3)]) + u'+' + lastStr;
}

} // namespace dialogs
