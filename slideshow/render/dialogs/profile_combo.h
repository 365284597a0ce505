#pragma once
// The profile combo of the output and format dialogs: one entry per profile row with a format
// icon, a title (the profile's caption) and a caption (title, line break and resolution) that
// the list shows.

#include <QList>
#include <QString>

class QComboBox;

namespace dialogs {

inline constexpr int kTitleRole = 0x0100 + 1;   // Qt::UserRole + 1
inline constexpr int kCaptionRole = 0x0100 + 2; // title "\n\r" resolution
inline constexpr int kImageIndexRole = 0x0100 + 3;

struct ProfileEntry {
    int imageIndex = -1;
    QString title;
    QString caption;
};

// The entries the output dialog is designed with: 15 format entries and two empty ones.
QList<ProfileEntry> designedProfileEntries();
// The caption of an entry: title + "\n\r" + resolution label + ": " + frame size.
QString profileCaption(const QString& title, const QString& resolutionLabel,
                       const QString& frameSize);

// The main window's format labels for a profile (UpdateProfileItem): "出力形式: " + title and
// "出力解像度: " + frame size, with its ratio in parentheses when the size is "W*H".
struct FormatLabels {
    QString format;
    QString resolution;
};
FormatLabels formatLabels(const QString& profile);

void setProfileEntries(QComboBox* combo, const QList<ProfileEntry>& entries,
                       const QString& programDir);
void setProfileEntry(QComboBox* combo, int index, const ProfileEntry& entry,
                     const QString& programDir);
ProfileEntry profileEntry(const QComboBox* combo, int index);
QList<ProfileEntry> profileEntries(const QComboBox* combo);

} // namespace dialogs
