/*
 * Builds the program options window, fills it from the running state and hands its values on when
 * OK is pressed. The constructor creates the controls, applyTexts labels them and adds the combo
 * items, and only then are the state's values set. OK collects the controls through values() and
 * passes them to applyOptions, which does the storing and the state changes. The browse button
 * works apart from this and changes the output path at once.
 */
#include "slideshow/render/dialogs/options_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace dialogs {

namespace {

// The object name matters: applyTexts and showProgramOptions find some of these widgets by it. The
// parent owns the widget, so nothing here is deleted by hand.
template <typename W> W* make(QWidget* parent, const char* name) {
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

} // namespace

// The store is wrapped with this dialog as its parent widget and the program title, so both must
// be known before the body runs.
OptionsDialog::OptionsDialog(OutputState& state, OptionStore& store, OutputHost& host,
                             TextLookup text, QWidget* parent)
    : QDialog(parent), m_state(state), m_host(host), m_text(std::move(text)),
      m_store(store, this, state.appTitle) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedWidth(600);

    m_cbAfterDone = make<QComboBox>(this, "cbAfterDone");
    auto* group = make<QGroupBox>(this, "spSkinGroupBox1");
    m_cbPicFirst = make<QComboBox>(group, "cbPicFirst");
    m_cbMusicFirst = make<QComboBox>(group, "cbMusicFirst");
    m_edtOutput = make<QLineEdit>(this, "edtOutput");
    m_edtOutput->setReadOnly(true);
    m_btnBrowse = make<QPushButton>(this, "btnBrowseOutput");
    m_btnBrowse->setText(QStringLiteral("..."));
    m_chbAutoCutImage = make<QCheckBox>(this, "chbAutoCutImage");
    // Nothing below loads this box from the state, and it is hidden further down, so values()
    // reports it as ticked.
    m_chbAutoCutImage->setChecked(true);
    m_chkTensile = make<QCheckBox>(this, "chkTensile");
    m_chkSaveLoadList = make<QCheckBox>(this, "chkSaveLoadList");
    m_chkAutoAddLRC = make<QCheckBox>(this, "chkAutoAddLRC");
    m_chbLRCBig2GB = make<QCheckBox>(this, "chbLRCBig2GB");
    m_chbAutoUpdate = make<QCheckBox>(this, "chbAutoUpdate");
    m_chkAutoModifyTime = make<QCheckBox>(this, "chkAutoModifyTime");
    m_btnOK = make<QPushButton>(this, "btnOK");
    m_btnCancel = make<QPushButton>(this, "btnCancel");
    m_btnOpen = make<QPushButton>(this, "btnOpen");
    m_btnOpen->hide();

    // Passing the group to the layout installs it there; the rows without a parent are taken over
    // by addLayout later.
    auto* groupForm = new QFormLayout(group);
    groupForm->addRow(make<QLabel>(group, "lblPicLengther"), m_cbPicFirst);
    groupForm->addRow(make<QLabel>(group, "lblMusicLonger"), m_cbMusicFirst);
    auto* afterRow = new QHBoxLayout;
    afterRow->addWidget(make<QLabel>(this, "lblAfterConvertedDone"));
    afterRow->addSpacing(5);
    afterRow->addWidget(m_cbAfterDone, 1);
    auto* outputRow = new QHBoxLayout;
    outputRow->addWidget(make<QLabel>(this, "lblOutput"));
    outputRow->addWidget(m_edtOutput, 1);
    outputRow->addWidget(m_btnBrowse);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(afterRow);
    top->addWidget(group);
    top->addLayout(outputRow);
    for (QCheckBox* box : {m_chbAutoCutImage, m_chkTensile, m_chkSaveLoadList, m_chkAutoAddLRC,
                           m_chbLRCBig2GB, m_chbAutoUpdate, m_chkAutoModifyTime})
        top->addWidget(box);
    top->addLayout(buttons);

    // The combos are empty until this call adds their items, so it has to come before the
    // setCurrentIndex calls. A second call would add every item twice.
    applyTexts();
    // An empty path needs its own test, because QDir("") means the current directory and would
    // count as existing.
    m_edtOutput->setText(!state.outputPath.isEmpty() && QDir(state.outputPath).exists()
                             ? state.outputPath
                             : state.myDoc);
    // The state keeps item numbers, so the item order in applyTexts decides what these indexes
    // mean.
    m_cbAfterDone->setCurrentIndex(state.afterDoneIndex);
    m_cbPicFirst->setCurrentIndex(state.picFirstIndex);
    m_cbMusicFirst->setCurrentIndex(state.musicFirstIndex);
    m_chkSaveLoadList->setChecked(state.autoSaveLoadList);
    m_chkTensile->setChecked(state.stretchSmallPictures);
    m_chkAutoAddLRC->setChecked(state.autoAddLrc);
    m_chbLRCBig2GB->setChecked(state.lrcBig2Gb);
    m_chbAutoUpdate->setChecked(state.autoUpdateChecked);
    // Hidden boxes still hold their ticks: the two LRC values pass from the state through values()
    // and back unchanged on OK.
    for (QCheckBox* box : {m_chkAutoModifyTime, m_chbAutoCutImage, m_chkAutoAddLRC, m_chbLRCBig2GB})
        box->hide();

    connect(m_btnOK, &QPushButton::clicked, this, &OptionsDialog::btnOKClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnBrowse, &QPushButton::clicked, this, &OptionsDialog::edtOutputButtonClick);
    connect(m_btnOpen, &QPushButton::clicked, this,
            [this] { m_host.openFolder(m_edtOutput->text()); });
}

void OptionsDialog::applyTexts() {
    const QString caption = textOr(m_text, "Optionsfrm", "Caption", "Options");
    // With the title "Album" and no translated caption this reads "Album - Options"; without a
    // title the caption stands alone.
    setWindowTitle(m_state.appTitle.isEmpty() ? caption : m_state.appTitle + " - " + caption);
    m_btnOK->setText(QStringLiteral("&OK"));
    m_btnCancel->setText(QString::fromUtf8("キャンセル(&C)"));
    findChild<QLabel*>("lblAfterConvertedDone")->setText(textOr(m_text, "Optionsfrm", "AfterDone"));
    // The position is the value that is kept: item 1 is "Open Output Folder", and items from
    // kFirstUnstoredAfterDone (3, "Shutdown") on are not written to the store. The array gives the
    // fallback texts for the keys AfterDone0 to AfterDone5.
    const char* afterDone[kAfterDoneCount] = {"No Action", "Open Output Folder", "Exit",
                                              "Shutdown",  "Hibernation",        "Standby"};
    for (int i = 0; i < kAfterDoneCount; ++i)
        m_cbAfterDone->addItem(textOr(
            m_text, "Optionsfrm", QStringLiteral("AfterDone%1").arg(i).toLatin1(), afterDone[i]));
    findChild<QGroupBox*>("spSkinGroupBox1")->setTitle(textOr(m_text, "Optionsfrm", "OutputMode"));
    findChild<QLabel*>("lblPicLengther")->setText(textOr(m_text, "Optionsfrm", "PicLengther"));
    // The four PicL and three MusicLonger texts also label the radio buttons of the output dialog,
    // in the same order.
    for (int i = 0; i < 4; ++i)
        m_cbPicFirst->addItem(
            textOr(m_text, "Optionsfrm", QStringLiteral("PicL%1").arg(i).toLatin1()));
    findChild<QLabel*>("lblMusicLonger")->setText(textOr(m_text, "Optionsfrm", "MusicLonger"));
    for (int i = 0; i < 3; ++i)
        m_cbMusicFirst->addItem(
            textOr(m_text, "Optionsfrm", QStringLiteral("MusicLonger%1").arg(i).toLatin1()));
    findChild<QLabel*>("lblOutput")->setText(textOr(m_text, "Optionsfrm", "Output"));
    m_chbAutoUpdate->setText(textOr(m_text, "Optionsfrm", "AutoDetect"));
    m_chkSaveLoadList->setText(textOr(m_text, "Optionsfrm", "SaveLoadList"));
    m_chkTensile->setText(textOr(m_text, "Optionsfrm", "Tensile0"));
    m_chkAutoAddLRC->setText(textOr(m_text, "Optionsfrm", "AutoAddLRC"));
    m_chbAutoCutImage->setText(QString::fromUtf8("画像をトリミング(黒帯を消すため) "));
}

// Reads the controls without changing anything, so it can be called at any time after
// construction. An empty combo would give index -1.
OptionsValues OptionsDialog::values() const {
    OptionsValues v;
    v.afterDone = m_cbAfterDone->currentIndex();
    v.picFirst = m_cbPicFirst->currentIndex();
    v.musicFirst = m_cbMusicFirst->currentIndex();
    v.outputFolder = m_edtOutput->text();
    v.saveLoadList = m_chkSaveLoadList->isChecked();
    v.tensile = m_chkTensile->isChecked();
    v.autoAddLrc = m_chkAutoAddLRC->isChecked();
    v.lrcBig2Gb = m_chbLRCBig2GB->isChecked();
    v.autoUpdate = m_chbAutoUpdate->isChecked();
    v.autoCutImage = m_chbAutoCutImage->isChecked();
    return v;
}

void OptionsDialog::btnOKClick() {
    // The values are applied before accept(), so the state is already up to date when exec()
    // returns.
    applyOptions(values(), m_state, m_store, m_host);
    accept();
}

void OptionsDialog::edtOutputButtonClick() {
    const QString folder =
        browseOutputFolder(this, m_edtOutput->text(), m_host, m_store, m_text, m_state.appTitle);
    // An empty result means that no folder was chosen; field and state stay as they were.
    if (folder.isEmpty())
        return;
    m_edtOutput->setText(folder);
    // Written to the state right here and not on OK. The field gets the same text, so a later OK
    // writes back the same folder.
    m_state.outputPath = folder;
    m_host.showOutputFolder(folder);
}

void showProgramOptions(OutputState& state, OptionStore& store, OutputHost& host, TextLookup text,
                        QWidget* parent) {
    OptionsDialog dialog(state, store, host, std::move(text), parent);
    // Puts the state's path into the field as it stands, in place of the folder the constructor
    // chose, so OK leaves the path unchanged unless another folder is picked.
    dialog.findChild<QLineEdit*>("edtOutput")->setText(state.outputPath);
    dialog.exec();
}

} // namespace dialogs
