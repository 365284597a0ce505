#pragma once
// The format dialog (TfrmSettings): edits the frame size, codecs, frame rate and quality of
// the current profile. Choosing another profile in it switches the main window's profile at
// once; OK stores the edited profile as the row's custom profile. exec() returns 1 after OK,
// 0 otherwise.

#include "slideshow/render/dialogs/dialog_context.h"
#include "slideshow/render/dialogs/format_settings.h"
#include "slideshow/render/dialogs/profile_combo.h"

#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;

namespace dialogs {

class FormatDialog : public QDialog {
    Q_OBJECT
public:
    // entries: the caller's profile combo entries (icons, titles, captions), one per row.
    FormatDialog(OutputState& state, OptionStore& store, OutputHost& host, TextLookup text,
                 const QList<ProfileEntry>& entries, QWidget* parent = nullptr);

    const FormatSettings& settings() const { return m_settings; }
    // The chosen frame-size item as it reads.
    QString frameSizeText() const;
    // Hides the explanation labels 3 and 4 (the output dialog opens it so).
    void hideNotes();

private:
    void applyTexts();
    void showSettings();
    void cbxProfileChange(int index);
    void cboFrameSizeClick(int index);
    void cboVEncoderChange(int index);
    void btnOKClick();
    void btnDefualtClick();

    OutputState& m_state;
    OutputHost& m_host;
    TextLookup m_text;
    ReportingStore m_store;
    FormatSettings m_settings;
    bool m_closeId = false;
    bool m_filling = false;

    QComboBox* m_cbxProfile;
    QComboBox* m_cboFrameSize;
    QSpinBox* m_edtWidth;
    QSpinBox* m_edtHeight;
    QLabel* m_star;
    QComboBox* m_cboVEncoder;
    QComboBox* m_cboFrameRate;
    QComboBox* m_cboAEncoder;
    QComboBox* m_cmbVClass;
    QPushButton* m_btnOK;
    QPushButton* m_btnCancel;
    QPushButton* m_btnDefualt;
    QList<QLabel*> m_notes;
};

} // namespace dialogs
