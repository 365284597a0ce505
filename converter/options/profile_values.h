#pragma once
// The output settings window's values of one profile string: the choice lists the profile
// offers and the values it holds, read into boxes, checked, and written back into the string.
// Pure functions over profile strings (the grammar of converter/queue/profile.h); the window
// only shows a ProfileValues and reads the boxes back into one.
//
// "Original" (keep the input's value) is shown as an interface text; every function that sees
// box texts takes that text as originalText.

#include <QString>
#include <QStringList>

namespace options {

struct ProfileValues {
    // Choice lists, in the order the profile gives them.
    QStringList resolutions;
    QStringList videoEncoders; // upper case
    QStringList frameRates;
    QStringList videoBitRates;
    QStringList sampleRates;
    QStringList audioEncoders; // upper case
    QStringList audioBitRates;
    // The values as the boxes show them.
    QString resolution;
    QString videoEncoder;
    QString frameRate;
    QString videoBitRate;
    QString sampleRate;
    QString audioEncoder;
    int channel = 2; // 0 keep the input's, 1 mono, 2 stereo
    QString audioBitRate;

    // The video boxes can be used only when the profile offers video values.
    bool videoEnabled() const;
};

// The boxes of a profile string. A held value that its list lacks is put first into the list
// of frame rates, video bit rates, sample rates and audio bit rates; an encoder that its list
// lacks shows the list's first item; a frame size stays as typed.
ProfileValues profileValuesOf(const QString& profile, const QString& originalText);

// The box whose text cannot be stored, or None.
enum class ValueBox { None, Resolution, FrameRate, VideoBitRate, AudioBitRate };
ValueBox checkProfileValues(const ProfileValues& values, const QString& originalText);

// A frame size is two positive integers around one "*".
bool isValidFrameSize(const QString& text);
// A title can be a key of the profile list file and a field of a profile string.
bool isValidProfileTitle(const QString& title);

// The profile string with the boxes' values: sizes, frame rates and bit rates that their lists
// lack are appended to them, so the next opening offers them. Everything before the values
// (section, key, title, target, picture, kind) is kept.
QString withProfileValues(const QString& profile, const ProfileValues& values,
                          const QString& originalText);

// The stored part of a profile string (from the title on): what the list file holds.
QString storedValueOf(const QString& profile);
// The stored part of the profile under a new title: title "||" the fields after the title.
QString retitledStoredValue(const QString& profile, const QString& title);

} // namespace options
