#pragma once
// The rules of the format dialog without its widgets: which frame sizes, codecs, rates and
// quality the dialog offers and chooses for a profile, and the profile text its OK makes.

#include <QString>
#include <QStringList>

namespace dialogs {

struct Choice {
    QStringList items;
    int chosen = -1;
    QString chosenText() const {
        return chosen >= 0 && chosen < items.size() ? items[chosen] : QString();
    }
};

// The quality classes in item order and their texts.
inline constexpr const char* kQualityClasses[4] = {"0", "3", "5", "8"};
extern const char* const kQualityTexts[4];

class FormatSettings {
public:
    FormatSettings();

    // The 36 standard sizes "320*240(4:3)" ... "1920*1080(16:9)".
    static QStringList standardFrameSizes();

    // SetParams: fills the choices from a profile string.
    void setParams(const QString& profile);

    // The video codec choice of profile row profileRow: rows 2 to 6 tie codec item 1 to frame
    // size item 0 and then lock the size.
    void chooseVideoCodec(int item, int profileRow);
    // The chosen frame-size item holds "." (a custom size item).
    bool customSizeChosen() const;
    // The size text OK stores: the chosen item (the custom size for a custom item) before "("
    // and trimmed.
    QString sizeText() const;
    // The profile OK makes of profile: its text up to the first "@", then the chosen size,
    // codecs, rate and quality class, "+" and the untouched choice lists.
    QString acceptedProfile(const QString& profile) const;

    Choice frameSizes;
    Choice videoCodecs;
    Choice frameRates;
    Choice audioCodecs;
    int qualityItem = 0;
    bool frameSizeEnabled = true;
    QString lastStr; // the text after the first "+"
    int customWidth = 1280;
    int customHeight = 852;
};

} // namespace dialogs
