#pragma once
// The rules of the output settings dialog without its widgets: the proposed free file name,
// the file-name checks and the output mode the dialog returns.

#include <QString>

#include <functional>

namespace dialogs {

using FileExists = std::function<bool(const QString& path)>;

// GetOutputFile: base + ext, base being the open document's name without folder and
// extension, else albumText; while folder + candidate exists, albumText + n + ext for
// n = 1, 2, ... (the numbered names always use albumText).
QString freeOutputFileName(const QString& folder, const QString& ext,
                           const QString& currentDocument, const QString& albumText,
                           const FileExists& exists);

// CheckFileNameChars: the text holds one of / \ | < > ? : * or the double quote.
bool checkFileNameChars(const QString& text);

// What leaving the file-name field decides.
struct NameCheck {
    enum class Outcome {
        Accepted,     // the field shows fieldText
        Regenerated,  // empty text, or leaving by Cancel: a fresh free name
        IllegalChars, // warning; the field returns to the previous name
        Exists,       // warning; the field keeps the typed text and the focus
    };
    Outcome outcome = Outcome::Accepted;
    QString fieldText; // what the field shows afterwards (for Exists: the typed text)
    QString name;      // the typed name with the extension
};

// The exit check of the file-name field: typed is the field's text (without the extension
// when it was entered), ext the profile's extension, toCancel true when the focus goes to
// Cancel.
NameCheck checkOutputName(const QString& typed, const QString& ext, const QString& folder,
                          const QString& previousName, bool toCancel, const QString& freeName,
                          const FileExists& exists);

// The output mode OK returns: the chosen button of the visible group (1-4 or 5-7), else 5.
int selectedOutputMode(bool picFirstVisible, int picFirstButton, bool musicFirstVisible,
                       int musicFirstButton);

} // namespace dialogs
