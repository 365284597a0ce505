/*
 * Runs the output window: it shows the totals of the slideshow, lets the user pick format, output
 * mode, folder and file name, and ends with a number that stands for the chosen mode, or 0 for
 * Cancel. The constructor lays out the window from the state, prepare then fills in the totals and
 * decides which mode group is shown, and btnOkClick reads that group back. Profile, folder and
 * name go into the shared OutputState while the window is open. The name field is watched by
 * eventFilter, which strips the extension on entry and checks the name on leaving. Every normal
 * way of closing ends in done().
 */
#include "slideshow/render/dialogs/select_dialog.h"

#include "platform/files/time_text.h"
#include "platform/skin/message_box.h"
#include "slideshow/render/dialogs/format_dialog.h"
#include "slideshow/render/dialogs/select_rules.h"
#include "slideshow/render/output/profile_string.h"
#include "texts/text_format.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace dialogs {

namespace {

constexpr int kDialogWidth = 600;
// Only these rows have a profile behind them; the designed list is two entries longer.
constexpr int kProfileRows = 15;

template <typename W> W* make(QWidget* parent, const QString& name) {
    auto* w = new W(parent);
    w->setObjectName(name);
    return w;
}

// Passed as a callback to the functions that look for a free name or check a typed one, so they do
// not touch the disk themselves.
bool fileExists(const QString& path) {
    return QFileInfo::exists(path);
}

} // namespace

// Works in a fixed order: build the controls, label them, place them, fill the output folder,
// derive the file name from it, and connect the signals last so that none of this setup runs a
// handler. Leaves both mode groups hidden until prepare is called.
SelectDialog::SelectDialog(OutputState& state, OptionStore& store, OutputHost& host,
                           TextLookup text, int picCount, int musicCount, QWidget* parent)
    : QDialog(parent), m_state(state), m_host(host), m_text(std::move(text)),
      m_store(store, this, state.appTitle), m_picCount(picCount), m_musicCount(musicCount) {
    setObjectName(QStringLiteral("frmSelect"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    // Stays off for as long as the window is open; done() switches it on again.
    m_host.setAcceptDocuments(false);
    build();
    applyTexts();
    // While this is set, cbxProfileChange returns at once, so setting up the list cannot switch
    // the profile.
    m_creating = true;

    {
        // Choosing the row and removing the spare entries can both change the current index;
        // nobody should hear of it here.
        const QSignalBlocker block(m_cbxProfile);
        m_cbxProfile->setCurrentIndex(m_state.profileIndex);
        // The designed list holds two spare entries after the fifteen formats.
        m_cbxProfile->removeItem(m_cbxProfile->count() - 1);
        m_cbxProfile->removeItem(m_cbxProfile->count() - 1);
    }
    m_decor[4]->hide();

    const bool withMusic = m_musicCount != 0;
    // Without music there is no mode to choose and no difference to show, so the window shrinks
    // from 515 to 354 and the lower groups move up into the free space.
    if (withMusic) {
        setFixedSize(kDialogWidth, 515);
        m_gbVideoSettings->move(10, 230);
        m_gbOutputFile->move(10, 390);
    } else {
        // A negative position puts the line above the visible area.
        m_lblImageMusic->move(m_lblImageMusic->x(), -200);
        m_views[2]->move(m_views[2]->x(), -200);
        setFixedSize(kDialogWidth, 354);
        m_gbVideoSettings->move(10, 57);
        m_gbOutputFile->move(10, 219);
    }
    // Needs the final height, so it follows setFixedSize: 515 puts the buttons at 475, 354 puts
    // them at 314.
    const int buttonsTop = height() - 40;
    m_btnPreview->move(10, buttonsTop);
    m_btnOK->move(kDialogWidth - 220, buttonsTop);
    m_btnCancel->move(kDialogWidth - 110, buttonsTop);
    // Both groups share one place, and at most one of them is shown.
    m_gbMusicFirst->move(m_gbPicFirst->pos());
    m_gbPicFirst->hide();
    m_gbMusicFirst->hide();

    // The folder shown is the folder written to: a stored output folder that is gone gives way
    // to the default one for this run (the setting itself is left alone).
    if (m_state.outputPath.isEmpty() || !QDir(m_state.outputPath).exists())
        m_state.outputPath = m_state.myDoc;
    m_edtOutput->setText(m_state.outputPath);
    // getOutputFile reads the folder from the field, so the field has to be filled first.
    m_state.outputFileName = getOutputFile(currentExt());
    m_edtOutputFile->setText(m_state.outputFileName);

    // The range tests keep a stored index from reaching past the radio buttons: 0 to 3 are the
    // picture modes, 4 to 6 the music modes, so music index 2 is m_radio[6].
    if (m_state.picFirstIndex >= 0 && m_state.picFirstIndex <= 3)
        m_radio[m_state.picFirstIndex]->setChecked(true);
    if (m_state.musicFirstIndex >= 0 && m_state.musicFirstIndex <= 2)
        m_radio[4 + m_state.musicFirstIndex]->setChecked(true);
    // The third choice of either group needs at least one picture.
    m_radio[2]->setEnabled(m_picCount != 0);
    m_radio[6]->setEnabled(m_picCount != 0);
    m_creating = false;

    connect(m_cbxProfile, &QComboBox::currentIndexChanged, this, &SelectDialog::cbxProfileChange);
    connect(m_btnSettings, &QPushButton::clicked, this, &SelectDialog::btnSettingsClick);
    connect(m_btnOK, &QPushButton::clicked, this, &SelectDialog::btnOkClick);
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { finish(0); });
    connect(m_btnPreview, &QPushButton::clicked, this, [this] { m_host.preview(); });
    connect(m_btnMore, &QPushButton::clicked, this, [this] { openMoreSettings(-1); });
    connect(m_btnOpen, &QPushButton::clicked, this,
            [this] { m_host.openFolder(m_edtOutput->text()); });
    connect(m_btnBrowse, &QPushButton::clicked, this, &SelectDialog::edtOutputButtonClick);
}

SelectDialog::~SelectDialog() = default;

// Creates the controls at fixed positions without any translated text. The constructor and prepare
// move some of them afterwards, so the coordinates here are partly starting values.
void SelectDialog::build() {
    setFixedSize(kDialogWidth, 515);
    for (int i = 0; i < 3; ++i) {
        m_views[i] = make<QLabel>(this, QStringLiteral("spPngImageView%1").arg(i + 1));
        m_views[i]->setGeometry(10, 10 + 24 * i, 16, 16);
        const QPixmap icon(m_state.programDir +
                           QStringLiteral("fotavia-ui/Btn%1image.png").arg(i + 1));
        // A missing icon file leaves the label empty and is no error.
        if (!icon.isNull())
            m_views[i]->setPixmap(
                icon.scaled(16, 16, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    m_lblImageTotal = make<QLabel>(this, "lblImageTotal");
    m_lblMusicTotal = make<QLabel>(this, "lblMusicTotal");
    m_lblImageMusic = make<QLabel>(this, "lblImageMusic");
    QLabel* totals[] = {m_lblImageTotal, m_lblMusicTotal, m_lblImageMusic};
    for (int i = 0; i < 3; ++i)
        totals[i]->setGeometry(32, 8 + 24 * i, kDialogWidth - 42, 20);

    m_gbPicFirst = make<QGroupBox>(this, "gbPicFirst");
    m_gbPicFirst->setGeometry(10, 86, kDialogWidth - 20, 138);
    m_gbMusicFirst = make<QGroupBox>(this, "gbMusicFirst");
    // Parked above the window; prepare brings the group it needs to 86 and parks the other one.
    m_gbMusicFirst->setGeometry(10, -300, kDialogWidth - 20, 138);
    for (int i = 0; i < 7; ++i) {
        // Radio buttons exclude each other within one parent, so each group keeps its own choice.
        QGroupBox* group = i < 4 ? m_gbPicFirst : m_gbMusicFirst;
        const int row = i < 4 ? i : i - 4;
        m_radio[i] = make<QRadioButton>(group, QStringLiteral("RadioButton%1").arg(i + 1));
        m_radio[i]->setGeometry(15, 24 + 28 * row, kDialogWidth - 60, 24);
    }
    // Each group starts with a choice, so there is one to read even when the state's index is out
    // of range.
    m_radio[0]->setChecked(true);
    m_radio[4]->setChecked(true);

    m_gbVideoSettings = make<QGroupBox>(this, "gbVideoSettings");
    m_gbVideoSettings->setGeometry(10, 230, kDialogWidth - 20, 155);
    m_lblFormats = make<QLabel>(m_gbVideoSettings, "lblFormats");
    m_lblFormats->setGeometry(10, 30, 90, 20);
    m_cbxProfile = make<QComboBox>(m_gbVideoSettings, "cbxProfile");
    m_cbxProfile->setGeometry(100 + 23, 20, 300 - 23, 43);
    m_cbxProfile->setIconSize(QSize(32, 32));
    m_cbxProfile->setMaxVisibleItems(6);
    setProfileEntries(m_cbxProfile, designedProfileEntries(), m_state.programDir);
    m_btnSettings = make<QPushButton>(m_gbVideoSettings, "btnSettings");
    m_btnSettings->setGeometry(420, 26, 140, 28);
    const char* decorNames[] = {"chkAddHeader", "chkAddTrailer", "chkAddVedioFrame", "chbAddBG",
                                "chbAddLogo"};
    for (int i = 0; i < 5; ++i) {
        m_decor[i] = make<QCheckBox>(m_gbVideoSettings, QLatin1String(decorNames[i]));
        // Three boxes to a row: box 4 lands in the second column of the second row, at 200, 112.
        m_decor[i]->setGeometry(10 + 190 * (i % 3), 80 + 32 * (i / 3), 185, 24);
        m_decor[i]->setProperty("page", i);
        // The filter catches presses before the box sees them, so a click opens a settings page
        // and does not toggle the tick.
        m_decor[i]->installEventFilter(this);
    }

    m_gbOutputFile = make<QGroupBox>(this, "gbOutputFile");
    m_gbOutputFile->setGeometry(10, 390, kDialogWidth - 20, 82);
    m_lblFileName = make<QLabel>(m_gbOutputFile, "lblFileName");
    m_lblFileName->setGeometry(10, 24, 100, 20);
    m_edtOutputFile = make<QLineEdit>(m_gbOutputFile, "edtOutputFile");
    m_edtOutputFile->setGeometry(100 + 23, 22, 430 - 23, 24);
    m_edtOutputFile->installEventFilter(this);
    m_lblOutputForder = make<QLabel>(m_gbOutputFile, "lblOutputForder");
    m_lblOutputForder->setGeometry(10, 52, 100, 20);
    m_edtOutput = make<QLineEdit>(m_gbOutputFile, "edtOutput");
    m_edtOutput->setGeometry(100 + 23, 50, 380 - 23, 24);
    m_edtOutput->setReadOnly(true);
    m_btnBrowse = make<QPushButton>(m_gbOutputFile, "btnBrowseOutput");
    m_btnBrowse->setGeometry(505, 50, 50, 24);
    m_btnBrowse->setText(QStringLiteral("..."));

    m_btnOK = make<QPushButton>(this, "btnOK");
    m_btnCancel = make<QPushButton>(this, "btnCancel");
    m_btnPreview = make<QPushButton>(this, "btnPreview");
    for (QPushButton* b : {m_btnOK, m_btnCancel, m_btnPreview})
        b->resize(100, 30);
    // Sits outside the window and exists only to take the focus when Enter is pressed in the name
    // field.
    m_button1 = make<QPushButton>(this, "Button1");
    m_button1->setGeometry(0, -40, 10, 10);
    m_btnMore = make<QPushButton>(this, "btnMore");
    m_btnMore->hide();
    m_btnOpen = make<QPushButton>(this, "btnOpen");
    m_btnOpen->hide();
    // Enter in the file-name field runs the name check, never a default button.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

void SelectDialog::applyTexts() {
    const QString caption = textOr(m_text, "Selectfrm", "Caption", "Output Settings");
    setWindowTitle(m_state.appTitle.isEmpty() ? caption : m_state.appTitle + " - " + caption);
    m_btnOK->setText(textOr(m_text, "ToolBar", "StartConvert", "Start"));
    m_btnCancel->setText(QString::fromUtf8("キャンセル(&C)"));
    m_btnPreview->setText(QString::fromUtf8("プレビュー"));
    m_btnSettings->setText(textOr(m_text, "Main", "Settings", "Settings..."));
    m_gbPicFirst->setTitle(textOr(m_text, "Selectfrm", "OutputMode", "Output mode"));
    m_gbMusicFirst->setTitle(m_gbPicFirst->title());
    for (int i = 0; i < 4; ++i)
        m_radio[i]->setText(
            textOr(m_text, "Optionsfrm", QStringLiteral("PicL%1").arg(i).toLatin1()));
    for (int i = 0; i < 3; ++i)
        m_radio[4 + i]->setText(
            textOr(m_text, "Optionsfrm", QStringLiteral("MusicLonger%1").arg(i).toLatin1()));
    m_gbVideoSettings->setTitle(textOr(m_text, "Selectfrm", "VideoSettings", "Video settings"));
    m_lblFormats->setText(textOr(m_text, "Selectfrm", "Formats", "Format:"));
    m_gbOutputFile->setTitle(textOr(m_text, "Selectfrm", "OutputFile", "Output file"));
    m_lblFileName->setText(textOr(m_text, "Selectfrm", "FileName", "File name:"));
    m_lblOutputForder->setText(textOr(m_text, "Optionsfrm", "Output", "Output folder:"));
    // The two patterns are kept because prepare fills them with numbers later. Until then the
    // labels show them with their placeholders.
    m_imageTotalPattern = textOr(m_text, "Selectfrm", "ImageTotal1",
                                 "The display time of all images : %s ( %d files )");
    m_musicTotalPattern =
        textOr(m_text, "Selectfrm", "MusicTotal", "Music total duration : %s ( %d files )");
    m_lblImageTotal->setText(m_imageTotalPattern);
    m_lblMusicTotal->setText(m_musicTotalPattern);
    m_lblImageMusic->setText(textOr(m_text, "Selectfrm", "ImageMusic"));
    m_btnMore->setText(textOr(m_text, "Selectfrm", "More", "More..."));
    m_decor[0]->setText(textOr(m_text, "Selectfrm", "AddHeader"));
    m_decor[1]->setText(textOr(m_text, "Selectfrm", "AddTrailer"));
    m_decor[2]->setText(textOr(m_text, "Selectfrm", "AddVideoFrame"));
    m_decor[3]->setText(QString::fromUtf8("背景画像を追加"));
    m_decor[4]->setText(QString::fromUtf8("透かしを追加"));
}

// Call it before the window is shown: it puts the current profiles into the list, writes the
// totals and picks the mode group. The group it shows decides which radio buttons count when OK is
// pressed.
void SelectDialog::prepare(const output::RenderTotals& totals) {
    const QString resolution = textOr(m_text, "Main", "Resolution", "Resolution:");
    // No profile list means no rows to refresh, and rows beyond the fifteenth are left out.
    const int rows = m_state.profiles ? std::min(m_state.profiles->count(), kProfileRows) : 0;
    for (int n = 0; n < rows && n < m_cbxProfile->count(); ++n) {
        const QString text = m_state.profiles->current(n);
        // Reading the entry first keeps its icon number; only title and caption are replaced.
        ProfileEntry e = profileEntry(m_cbxProfile, n);
        e.title = output::profileTitle(text);
        e.caption = profileCaption(e.title, resolution, output::profileFrameSizeText(text));
        setProfileEntry(m_cbxProfile, n, e, m_state.programDir);
    }

    // Three values are handed over, while the built-in pattern has places for the first two.
    m_lblImageTotal->setText(
        texts::formatText(m_imageTotalPattern, {files::durationToText(totals.videoDurationUs),
                                                totals.pictureOnlyCount(), totals.addVideoCount}));
    if (totals.musicCount != 0) {
        m_lblMusicTotal->setText(
            texts::formatText(m_musicTotalPattern,
                              {files::durationToText(totals.audioDurationUs), totals.musicCount}));
        // Equal lengths count as not shorter. With 60 s of pictures and 40 s of music the picture
        // group appears and the difference is 20 s; with 60 s of each the music group appears and
        // it is 0.
        const bool musicShorter = totals.audioDurationUs < totals.videoDurationUs;
        m_gbPicFirst->setVisible(musicShorter);
        m_gbMusicFirst->setVisible(!musicShorter);
        QGroupBox* shown = musicShorter ? m_gbPicFirst : m_gbMusicFirst;
        QGroupBox* hidden = musicShorter ? m_gbMusicFirst : m_gbPicFirst;
        shown->move(shown->x(), 86);
        hidden->move(hidden->x(), -300);
        const qint64 difference = musicShorter ? totals.videoDurationUs - totals.audioDurationUs
                                               : totals.audioDurationUs - totals.videoDurationUs;
        m_lblImageMusic->setText(QStringLiteral("%1 : %2").arg(
            textOr(m_text, "Selectfrm", musicShorter ? "ImageMusic" : "ImageMusic1"),
            files::formatDuration(files::DurationStyle::Japanese, difference)));
    } else {
        // With both groups hidden, neither counts as shown in btnOkClick.
        m_gbPicFirst->hide();
        m_gbMusicFirst->hide();
        m_radio[4]->setChecked(true);
        m_views[2]->hide();
        m_lblImageMusic->hide();
        m_lblMusicTotal->setText(textOr(m_text, "Selectfrm", "NoMusic", "No music has been added"));
    }
    // Adds to the rule in the constructor and only ever switches the two choices off.
    if (totals.pictureOnlyCount() == 0 || totals.vDurationUs >= totals.audioDurationUs) {
        m_radio[6]->setEnabled(false);
        m_radio[2]->setEnabled(false);
    }
    if (m_state.templateInUse) {
        m_decor[2]->hide();
        m_decor[3]->hide();
        m_decor[4]->move(m_decor[2]->pos());
    }
}

// Proposes a name that is not taken in the shown folder. The folder comes from the field and the
// rest from the state and the texts, so the field must be up to date before the call.
QString SelectDialog::getOutputFile(const QString& ext) const {
    QString folder = m_edtOutput->text();
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return freeOutputFileName(folder, ext, m_state.currentDocument,
                              textOr(m_text, "Selectfrm", "MyVideoAlbum", "My Video Album"),
                              fileExists);
}

QString SelectDialog::currentExt() const {
    // Follows m_state.profile and not the combo, so the profile must be switched before a name is
    // made.
    return output::outputFileExt(m_state.profile);
}

void SelectDialog::cbxProfileChange(int index) {
    // A combo reports -1 when it has no current item; there is no profile to switch to then.
    if (m_creating || index < 0)
        return;
    m_state.profileIndex = index;
    // The order counts: the host switches first, then the state takes the new row's text, and only
    // then can getOutputFile see the right extension.
    m_host.selectProfile(index);
    if (m_state.profiles)
        m_state.profile = m_state.profiles->current(index);
    m_state.outputFileName = getOutputFile(currentExt());
    // The proposed name replaces whatever was typed and carries its extension, so the next entry
    // into the field has to strip it again.
    m_nameEntered = false;
    m_edtOutputFile->setText(m_state.outputFileName);
    m_state.refreshFrameWidth();
}

// Opens the format dialog with this list's entries and then updates the caption of the current
// row. It shares the state, so a profile switched inside it has taken effect even if it is
// cancelled.
void SelectDialog::btnSettingsClick() {
    FormatDialog format(m_state, m_store.store(), m_host, m_text, profileEntries(m_cbxProfile),
                        this);
    format.hideNotes();
    format.resize(format.width(), 362);
    // Remembered so that a switch made inside the dialog can be told apart from no change.
    const int row = m_state.profileIndex;
    const bool accepted = format.exec() == 1;
    if (accepted) {
        QString t = format.frameSizeText();
        // The "." marks the custom size item: "Custom..." with 1280 by 852 becomes "Custom -
        // 1280*852".
        if (t.contains(u'.')) {
            t.remove(QStringLiteral("..."));
            t += QStringLiteral(" - %1*%2").arg(m_state.customWidth).arg(m_state.customHeight);
        }
        // Looks for the blank as well: "1280*720 (16:9)" is cut to "1280*720", while a standard
        // item such as "320*240(4:3)" keeps its ratio.
        const qsizetype paren = t.indexOf(QStringLiteral(" ("));
        if (paren >= 0)
            t.truncate(paren);
        // Uses the row that is current now, which may differ from the one the dialog was opened
        // with.
        ProfileEntry e = profileEntry(m_cbxProfile, m_state.profileIndex);
        e.caption = profileCaption(e.title, textOr(m_text, "Main", "Resolution", "Resolution:"), t);
        setProfileEntry(m_cbxProfile, m_state.profileIndex, e, m_state.programDir);
        m_state.refreshFrameWidth();
    }
    // A profile chosen inside the format dialog is the current one now; this list follows it
    // (and proposes a name with its extension) rather than showing the previous entry.
    if (m_state.profileIndex != row && m_cbxProfile->currentIndex() != m_state.profileIndex)
        m_cbxProfile->setCurrentIndex(m_state.profileIndex);
}

// Watches the name field and the five boxes. For the field it turns focus changes into the enter
// and exit steps; for the boxes it turns a click or the space bar into opening a page.
bool SelectDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_edtOutputFile) {
        if (event->type() == QEvent::FocusIn) {
            edtOutputFileEnter();
        } else if (event->type() == QEvent::FocusOut) {
            // Qt has already moved the focus when this event arrives, so this is the widget that
            // gets it, or null when the focus leaves the program.
            QWidget* next = QApplication::focusWidget();
            const bool toCancel = next == m_btnCancel;
            // Leaving for OK: OK runs the same check itself, once.
            if (m_nameEntered && !m_finished && next != m_btnOK)
                edtOutputFileExit(toCancel);
        } else if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                // Taking the focus away triggers the FocusOut branch above, and with it the name
                // check. The key is then used up and does not reach the dialog.
                m_button1->setFocus();
                return true;
            }
        }
        return false;
    }
    for (int i = 0; i < 5; ++i) {
        if (watched != m_decor[i])
            continue;
        // A press or the space bar opens the box's page; other keys (Escape, Tab) go on to
        // the dialog.
        const bool space = event->type() == QEvent::KeyPress &&
                           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space;
        if (event->type() == QEvent::MouseButtonPress || space) {
            openMoreSettings(i);
            return true; // the boxes only mirror the settings
        }
        // The press was swallowed, so its release and a double click must be too, or the box could
        // still react.
        if (event->type() == QEvent::MouseButtonRelease ||
            event->type() == QEvent::MouseButtonDblClick)
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

void SelectDialog::edtOutputFileEnter() {
    // The focus can come back several times during one edit, for instance after a message; the
    // text is prepared just once so that typing is not disturbed.
    if (m_nameEntered)
        return;
    m_nameEntered = true;
    QString t = m_edtOutputFile->text();
    const QString ext = currentExt();
    // With the extension ".mp4" the field goes from "My Video Album.mp4" to "My Video Album", so
    // only the name is edited.
    const qsizetype at = t.indexOf(ext);
    if (at >= 0 && !ext.isEmpty())
        t.remove(at, ext.size());
    m_edtOutputFile->setText(t);
    m_edtOutputFile->selectAll();
}

// Checks the typed name, writes the resulting text into the field and returns true when the name
// can be used. After a message it returns false and sends the focus back to the field.
bool SelectDialog::edtOutputFileExit(bool toCancel) {
    // The message boxes below move the focus and can bring a second call while the first is still
    // running; that one ends here.
    if (m_checkingName)
        return false;
    m_checkingName = true;
    QString folder = m_state.outputPath;
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    const QString ext = currentExt();
    QString typed = m_edtOutputFile->text();
    // If the field was not entered it still shows the full proposed name, so the extension comes
    // off here. After an entry it is already gone, and an ending the user typed is kept for the
    // check.
    if (!m_nameEntered && typed.endsWith(ext))
        typed.chop(ext.size());
    // A fresh free name goes along as well, in case the check has to replace the typed one.
    const NameCheck check = checkOutputName(typed, ext, folder, m_state.outputFileName, toCancel,
                                            getOutputFile(ext), fileExists);
    bool accepted = false;
    switch (check.outcome) {
    case NameCheck::Outcome::IllegalChars:
        skin::messageBox(this, skin::MessageKind::Warning,
                         textOr(m_text, "Selectfrm", "IllegalFN",
                                "The file name contains illegal characters ! Please enter the "
                                "correct file name"),
                         m_state.appTitle);
        m_edtOutputFile->setText(check.fieldText);
        // Cleared so that the returning focus runs edtOutputFileEnter again on the text just set.
        m_nameEntered = false;
        // The focus may be on its way to another widget right now; the timer waits until that is
        // done, as a direct call could be overridden.
        QTimer::singleShot(0, m_edtOutputFile, qOverload<>(&QWidget::setFocus));
        break;
    case NameCheck::Outcome::Exists:
        skin::messageBox(this, skin::MessageKind::Warning,
                         texts::formatText(textOr(m_text, "Selectfrm", "FileExist",
                                                  "File \" %s \" already exists , you need to "
                                                  "rename !"),
                                           {check.name}),
                         m_state.appTitle);
        m_edtOutputFile->setText(check.fieldText);
        // Here the flag is left alone, so a field already being edited is not prepared again; the
        // timer therefore selects the text itself. Naming the field as context cancels the call if
        // it is deleted first.
        QTimer::singleShot(0, m_edtOutputFile, [this] {
            m_edtOutputFile->setFocus();
            m_edtOutputFile->selectAll();
        });
        break;
    case NameCheck::Outcome::Regenerated:
    case NameCheck::Outcome::Accepted:
        m_edtOutputFile->setText(check.fieldText);
        m_nameEntered = false;
        accepted = true;
        break;
    }
    // Each case leaves by break, so the guard is always released here.
    m_checkingName = false;
    return accepted;
}

void SelectDialog::btnOkClick() {
    // The name check ran when the field was left; the field may still hold the focus (Enter
    // on the keyboard, or an OK by accelerator), and the file may have appeared since, so the
    // same check runs again here and an existing name keeps the dialog open.
    if (!edtOutputFileExit(false))
        return;
    if (m_cbxProfile->currentIndex() >= 0)
        m_store.writeOption(QStringLiteral("ProfileIndex"),
                            QString::number(m_cbxProfile->currentIndex()));
    // Read after the check, which may have rewritten the field.
    m_state.outputFileName = m_edtOutputFile->text();
    m_state.profileIndex = m_cbxProfile->currentIndex();
    // Counted from 1 as in the object names: m_radio[0] is button 1 and m_radio[6] is button 7.
    // The starting values 1 and 5 stand if nothing is ticked.
    int picButton = 1;
    for (int i = 0; i < 4; ++i) {
        if (m_radio[i]->isChecked())
            picButton = i + 1;
    }
    int musicButton = 5;
    for (int i = 4; i < 7; ++i) {
        if (m_radio[i]->isChecked())
            musicButton = i + 1;
    }
    // isHidden() tells whether prepare hid the group itself, regardless of the window around it.
    // All changes to the state come before this, because the call ends exec().
    finish(selectedOutputMode(!m_gbPicFirst->isHidden(), picButton, !m_gbMusicFirst->isHidden(),
                              musicButton));
}

void SelectDialog::finish(int tag) {
    // Set before done(), because closing takes the focus from the name field and must not start
    // another check.
    m_finished = true;
    m_tag = tag;
    done(tag);
}

// Closing by the window frame does not pass through finish, so the flag is set here. QDialog then
// calls reject(), which leads to done() with 0.
void SelectDialog::closeEvent(QCloseEvent* event) {
    m_finished = true;
    QDialog::closeEvent(event);
}

void SelectDialog::done(int r) {
    // FormCloseQuery and FormClose, for OK and Cancel alike.
    m_host.setAcceptDocuments(true);
    // Also on Cancel: a profile chosen in the list has been active since cbxProfileChange.
    if (m_cbxProfile->currentIndex() >= 0)
        m_store.writeOption(QStringLiteral("ProfileIndex"),
                            QString::number(m_cbxProfile->currentIndex()));
    QDialog::done(r);
}

// Runs at each showing, so the ticks are also renewed when openMoreSettings brings the window
// back. The values stand in the order of the boxes.
void SelectDialog::showEvent(QShowEvent* event) {
    const bool values[5] = {m_state.addHeader, m_state.addTrailer, m_state.addVideoFrame,
                            m_state.addBgImage,
                            m_state.logoTexts.contains(QStringLiteral("|%|1")) ||
                                m_state.logoImages.contains(QStringLiteral("|%|1"))};
    for (int i = 0; i < 5; ++i)
        m_decor[i]->setChecked(values[i]);
    QDialog::showEvent(event);
}

void SelectDialog::mousePressEvent(QMouseEvent* event) {
    // A click on a bare part of the window ends the editing. Since the focus goes to OK,
    // eventFilter skips the check and leaves it to btnOkClick.
    if (m_edtOutputFile->hasFocus())
        m_btnOK->setFocus();
    QDialog::mousePressEvent(event);
}

// Gets the box number 0 to 4 as the page, or -1 from the More button.
void SelectDialog::openMoreSettings(int page) {
    // QDialog::setVisible(false) would end exec() as a Cancel: only the window goes out of sight,
    // and the dialog's own loop goes on once the settings window is closed.
    QWidget::setVisible(false);
    m_host.openMoreSettings(page);
    QWidget::setVisible(true);
}

void SelectDialog::edtOutputButtonClick() {
    const QString folder =
        browseOutputFolder(this, m_edtOutput->text(), m_host, m_store, m_text, m_state.appTitle);
    if (folder.isEmpty())
        return;
    // Field and state must change together: getOutputFile reads the field, while edtOutputFileExit
    // takes the folder from the state. The file name itself stays and is checked against the new
    // folder on OK.
    m_edtOutput->setText(folder);
    m_state.outputPath = folder;
}

} // namespace dialogs
