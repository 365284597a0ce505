#pragma once
// The output settings dialog (TfrmSelect): shown by the start command every time a video is
// made. It shows the picture and music totals, offers the output modes, the profile, the
// output folder and a free output file name, leads to the format dialog, the more-settings
// window and the preview, and returns the chosen output mode: exec() and tag() give 1 to 7,
// or 0 when cancelled.
//
// Changes made while it is open (profile, folder, format) take effect at once and survive a
// Cancel; the output mode and the typed file name are taken on OK alone.

#include "slideshow/render/dialogs/dialog_context.h"
#include "slideshow/render/dialogs/profile_combo.h"
#include "slideshow/render/output/pic_pram.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dialogs {

class SelectDialog : public QDialog {
    Q_OBJECT
public:
    // FormCreate: the state must hold the profile table, the current profile and the counts of
    // the two lists (picCount, musicCount).
    SelectDialog(OutputState& state, OptionStore& store, OutputHost& host, TextLookup text,
                 int picCount, int musicCount, QWidget* parent = nullptr);
    ~SelectDialog() override;

    // What the start command fills in before showing the dialog: the profile entries from the
    // profile table (title and caption with the resolution, the designed icons kept), the
    // totals and the mode group that fits the two durations.
    void prepare(const output::RenderTotals& totals);

    int tag() const { return m_tag; }
    // The proposed free output file name for an extension (GetOutputFile).
    QString getOutputFile(const QString& ext) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void done(int r) override;

private:
    void build();
    void applyTexts();
    QString currentExt() const;
    void cbxProfileChange(int index);
    void btnSettingsClick();
    void btnOkClick();
    void finish(int tag);
    void edtOutputButtonClick();
    void edtOutputFileEnter();
    // The exit check; true when the name was accepted.
    bool edtOutputFileExit(bool toCancel);
    void openMoreSettings(int page);

    OutputState& m_state;
    OutputHost& m_host;
    TextLookup m_text;
    ReportingStore m_store;
    int m_picCount;
    int m_musicCount;
    int m_tag = 0;
    bool m_creating = false;
    bool m_nameEntered = false;
    bool m_checkingName = false;
    bool m_finished = false;

    QLabel* m_lblImageTotal = nullptr;
    QLabel* m_lblMusicTotal = nullptr;
    QLabel* m_lblImageMusic = nullptr;
    QLabel* m_views[3] = {};
    QGroupBox* m_gbPicFirst = nullptr;
    QGroupBox* m_gbMusicFirst = nullptr;
    QRadioButton* m_radio[7] = {};
    QGroupBox* m_gbVideoSettings = nullptr;
    QLabel* m_lblFormats = nullptr;
    QComboBox* m_cbxProfile = nullptr;
    QPushButton* m_btnSettings = nullptr;
    QCheckBox* m_decor[5] = {};
    QGroupBox* m_gbOutputFile = nullptr;
    QLabel* m_lblFileName = nullptr;
    QLineEdit* m_edtOutputFile = nullptr;
    QLabel* m_lblOutputForder = nullptr;
    QLineEdit* m_edtOutput = nullptr;
    QPushButton* m_btnBrowse = nullptr;
    QPushButton* m_btnOK = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QPushButton* m_btnPreview = nullptr;
    QPushButton* m_button1 = nullptr;
    QPushButton* m_btnMore = nullptr;
    QPushButton* m_btnOpen = nullptr;
    QString m_imageTotalPattern;
    QString m_musicTotalPattern;
};

} // namespace dialogs
