#pragma once
// The program options dialog (TfrmOptions): the after-done action, the default output modes,
// the output folder, the update check, the automatic save of the lists and the stretching of
// small pictures. OK stores them and changes the running state; Cancel changes nothing (a
// folder chosen with the browse button stays chosen and stored).

#include "slideshow/render/dialogs/options_rules.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace dialogs {

class OptionsDialog : public QDialog {
    Q_OBJECT
public:
    OptionsDialog(OutputState& state, OptionStore& store, OutputHost& host, TextLookup text,
                  QWidget* parent = nullptr);

    // The values the controls hold now.
    OptionsValues values() const;

private:
    void applyTexts();
    void btnOKClick();
    void edtOutputButtonClick();

    OutputState& m_state;
    OutputHost& m_host;
    TextLookup m_text;
    ReportingStore m_store;

    QComboBox* m_cbAfterDone;
    QComboBox* m_cbPicFirst;
    QComboBox* m_cbMusicFirst;
    QLineEdit* m_edtOutput;
    QPushButton* m_btnBrowse;
    QCheckBox* m_chbAutoCutImage;
    QCheckBox* m_chkTensile;
    QCheckBox* m_chkSaveLoadList;
    QCheckBox* m_chkAutoAddLRC;
    QCheckBox* m_chbLRCBig2GB;
    QCheckBox* m_chbAutoUpdate;
    QCheckBox* m_chkAutoModifyTime;
    QPushButton* m_btnOK;
    QPushButton* m_btnCancel;
    QPushButton* m_btnOpen;
};

// TfrmMivot.btnOptionsClick: the program options with the current output folder, modal.
void showProgramOptions(OutputState& state, OptionStore& store, OutputHost& host, TextLookup text,
                        QWidget* parent);

} // namespace dialogs
