/*
 * Lets the user edit one output profile. m_settings is the working copy: showSettings() copies it
 * into the widgets, and the widgets' signals write user changes back. OK turns it into a profile
 * text, validates that, then updates the shared OutputState, the profile table and the settings
 * file. Choosing another profile or restoring the shipped one changes the shared state at once,
 * without waiting for OK.
 */
#include "slideshow/render/dialogs/format_dialog.h"

#include "platform/skin/message_box.h"
#include "slideshow/render/output/profile_scramble.h"
#include "slideshow/render/output/profile_string.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace dialogs {

namespace {

QComboBox* makeCombo(QWidget* parent, const char* name) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

// A label text ending in one colon: the language file's texts bring their own full-width
// colon; a text without one gets it.
QString withColon(const QString& text) {
    // Accepts the ASCII and the full-width colon (U+FF1A), so "Size:" stays as it is and "Size"
    // gets the full-width one.
    if (text.endsWith(QLatin1Char(':')) || text.endsWith(QChar(0xFF1A)))
        return text;
    return text + QChar(0xFF1A);
}

// applyTexts() finds the labels again by these object names.
QLabel* makeLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

QSpinBox* makeSpin(QWidget* parent, const char* name, int value) {
    auto* s = new QSpinBox(parent);
    s->setObjectName(QLatin1String(name));
    // The range must be set before the value: a new spin box ends at 99 and would cut 1280 down to
    // that. Values outside 100 to 5120 are clamped. The step of 2 applies to the arrows only; an
    // odd number can still be typed.
    s->setRange(100, 5120);
    s->setSingleStep(2);
    s->setValue(value);
    return s;
}

void fill(QComboBox* combo, const Choice& c) {
    // c refers to a list inside m_settings. Without the blocker, clear() and addItems() would
    // signal index changes whose handlers overwrite c.chosen before it is read below.
    const QSignalBlocker block(combo);
    combo->clear();
    combo->addItems(c.items);
    combo->setCurrentIndex(c.chosen);
}

} // namespace

// Keeps references to state, store and host, which must outlive the dialog. The store is wrapped
// with this dialog as parent, so warnings about failed writes appear over it.
FormatDialog::FormatDialog(OutputState& state, OptionStore& store, OutputHost& host,
                           TextLookup text, const QList<ProfileEntry>& entries, QWidget* parent)
    : QDialog(parent), m_state(state), m_host(host), m_text(std::move(text)),
      m_store(store, this, state.appTitle) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    resize(578, 414);

    m_cbxProfile = makeCombo(this, "cbxProfile");
    m_cbxProfile->setIconSize(QSize(32, 32));
    m_cbxProfile->setMaxVisibleItems(6);
    m_cboFrameSize = makeCombo(this, "cboFrameSize");
    m_edtWidth = makeSpin(this, "edtWidth", state.customWidth);
    m_edtHeight = makeSpin(this, "edtHeight", state.customHeight);
    m_star = makeLabel(this, "spSkinStdLabel1");
    m_star->setText(QStringLiteral("*"));
    m_cboVEncoder = makeCombo(this, "cboVEncoder");
    m_cboFrameRate = makeCombo(this, "cboFrameRate");
    m_cboAEncoder = makeCombo(this, "cboAEncoder");
    m_cmbVClass = makeCombo(this, "cmbVClass");
    // Filled once here, unlike the other lists; the item's index is what m_settings.qualityItem
    // holds.
    for (const char* t : kQualityTexts)
        m_cmbVClass->addItem(QString::fromUtf8(t));
    m_btnOK = new QPushButton(this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnCancel = new QPushButton(this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnDefualt = new QPushButton(this);
    m_btnDefualt->setObjectName(QStringLiteral("btnDefualt"));
    m_btnDefualt->setMinimumWidth(115);

    auto* grid = new QGridLayout;
    const char* labelNames[] = {"lblProfile", "Label5", "Label1", "Label4", "Label2", "lblLevel"};
    // Runs parallel to labelNames, one entry per grid row. The null entry marks the row that holds
    // the size list and the two custom size fields instead of a single widget.
    QWidget* fields[] = {m_cbxProfile,   nullptr,       m_cboVEncoder,
                         m_cboFrameRate, m_cboAEncoder, m_cmbVClass};
    for (int i = 0; i < 6; ++i) {
        grid->addWidget(makeLabel(this, labelNames[i]), i, 0);
        if (fields[i]) {
            grid->addWidget(fields[i], i, 1);
        } else {
            auto* sizeRow = new QHBoxLayout;
            sizeRow->addWidget(m_cboFrameSize, 1);
            sizeRow->addWidget(m_edtWidth);
            sizeRow->addWidget(m_star);
            sizeRow->addWidget(m_edtHeight);
            grid->addLayout(sizeRow, i, 1);
        }
    }
    auto* notes = new QVBoxLayout;
    for (int i = 0; i <= 4; ++i) {
        // The position in m_notes decides which text applyTexts() puts into the label, so both
        // must keep the same order.
        QLabel* l = makeLabel(this, QStringLiteral("spSkinShadowLabel%1").arg(i).toLatin1());
        l->setWordWrap(true);
        m_notes << l;
        notes->addWidget(l);
    }
    // Stays hidden, since applyTexts() sets its text without showing it.
    m_notes[3]->hide();
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_btnDefualt);
    buttons->addStretch();
    buttons->addWidget(m_btnOK);
    buttons->addWidget(m_btnCancel);
    auto* top = new QVBoxLayout(this);
    top->addLayout(grid);
    top->addLayout(notes);
    top->addStretch();
    top->addLayout(buttons);

    setProfileEntries(m_cbxProfile, entries, state.programDir);
    {
        const QSignalBlocker block(m_cbxProfile);
        m_cbxProfile->setCurrentIndex(state.profileIndex);
    }
    applyTexts();
    m_settings.customWidth = state.customWidth;
    m_settings.customHeight = state.customHeight;
    m_settings.setParams(state.profile);
    showSettings();

    // Connected only after the first fill, so building the dialog does not run handlers that
    // change the shared state or call the host.
    connect(m_cbxProfile, &QComboBox::currentIndexChanged, this, &FormatDialog::cbxProfileChange);
    // activated comes only from a user's pick, also when the same item is picked again, so
    // showSettings() can set the index without calling this handler.
    connect(m_cboFrameSize, &QComboBox::activated, this, &FormatDialog::cboFrameSizeClick);
    connect(m_cboVEncoder, &QComboBox::currentIndexChanged, this, &FormatDialog::cboVEncoderChange);
    connect(m_cboFrameRate, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_settings.frameRates.chosen = i; });
    connect(m_cboAEncoder, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_settings.audioCodecs.chosen = i; });
    connect(m_cmbVClass, &QComboBox::currentIndexChanged, this,
            [this](int i) { m_settings.qualityItem = i; });
    // Records index changes that come without a user's pick; m_filling keeps a refill from
    // counting as a choice.
    connect(m_cboFrameSize, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (!m_filling)
            m_settings.frameSizes.chosen = i;
    });
    // Also runs for setValue() in cboFrameSizeClick, which is how the restored size reaches
    // m_settings.
    connect(m_edtWidth, &QSpinBox::valueChanged, this,
            [this](int v) { m_settings.customWidth = v; });
    connect(m_edtHeight, &QSpinBox::valueChanged, this,
            [this](int v) { m_settings.customHeight = v; });
    connect(m_btnOK, &QPushButton::clicked, this, &FormatDialog::btnOKClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_btnDefualt, &QPushButton::clicked, this, &FormatDialog::btnDefualtClick);
}

void FormatDialog::applyTexts() {
    const QString caption = textOr(m_text, "Settingsfrm", "Caption", "Format Settings");
    // With the application title "App" and the built-in caption this gives "App - Format
    // Settings"; without a title, the caption alone.
    setWindowTitle(m_state.appTitle.isEmpty() ? caption : m_state.appTitle + " - " + caption);
    // The result of findChild is used unchecked, so these names must match those given in the
    // constructor, and the labels must exist before this runs.
    findChild<QLabel*>("Label5")->setText(withColon(textOr(m_text, "Main", "Resolution")));
    findChild<QLabel*>("Label4")->setText(withColon(textOr(m_text, "Main", "FrameRate")));
    findChild<QLabel*>("Label1")->setText(withColon(textOr(m_text, "Main", "VideoEncoder")));
    findChild<QLabel*>("Label2")->setText(withColon(textOr(m_text, "Main", "AudioEncoder")));
    findChild<QLabel*>("lblProfile")->setText(textOr(m_text, "Selectfrm", "Formats"));
    findChild<QLabel*>("lblLevel")->setText(withColon(QString::fromUtf8("画質")));
    m_btnDefualt->setText(textOr(m_text, "Settingsfrm", "Default", "Default"));
    m_btnCancel->setText(QString::fromUtf8("キャンセル(&C)"));
    m_btnOK->setText(QStringLiteral("&OK"));
    const char* notes[] = {
        "注意：",
        "1.解像度が高いほど、出力する動画の画質が高くなりますが、変換速度が遅くなります。",
        "2.入力した画像ファイルの解像度と等しい又は近い解像度を設定してください。",
        "\u3000\u3000本操作を行う前に、先に出力ビデオ形式と解像度を設定してください。",
        "3.再度解像度を調整すると、関連するパラメータを調整する必要もあります。"};
    // Expects the five labels the constructor appended, in the order of the texts above.
    for (int i = 0; i < 5; ++i)
        m_notes[i]->setText(QString::fromUtf8(notes[i]));
}

void FormatDialog::hideNotes() {
    m_notes[3]->hide();
    m_notes[4]->hide();
}

// Copies one way, from m_settings to the widgets. Call it after each change to m_settings that
// alters lists or choices, or the widgets keep showing the old ones.
void FormatDialog::showSettings() {
    // While this is set, cboVEncoderChange returns at once and size index changes are ignored, in
    // addition to the signal blockers.
    m_filling = true;
    fill(m_cboFrameSize, m_settings.frameSizes);
    fill(m_cboVEncoder, m_settings.videoCodecs);
    fill(m_cboFrameRate, m_settings.frameRates);
    fill(m_cboAEncoder, m_settings.audioCodecs);
    {
        const QSignalBlocker block(m_cmbVClass);
        m_cmbVClass->setCurrentIndex(m_settings.qualityItem);
    }
    m_filling = false;
    m_cboFrameSize->setEnabled(m_settings.frameSizeEnabled);
    const bool custom = m_settings.customSizeChosen();
    // Only the visibility changes here. The numbers in the two fields come from the constructor,
    // from cboFrameSizeClick or from the user.
    m_edtWidth->setVisible(custom);
    m_edtHeight->setVisible(custom);
    m_star->setVisible(custom);
}

QString FormatDialog::frameSizeText() const {
    return m_cboFrameSize->currentText();
}

void FormatDialog::cbxProfileChange(int index) {
    // The combo box reports -1 when it has no current item, and without a profile table there is
    // no text to load.
    if (index < 0 || !m_state.profiles)
        return;
    m_state.profileIndex = index;
    // The host is called while m_state.profile still holds the previous profile's text; only the
    // index is new at this point.
    m_host.selectProfile(index);
    m_state.profile = m_state.profiles->current(index);
    // Replaces the working copy. Edits to the profile just left are not kept, because only
    // btnOKClick writes them to the table.
    m_settings.setParams(m_state.profile);
    showSettings();
}

void FormatDialog::cboFrameSizeClick(int index) {
    m_settings.frameSizes.chosen = index;
    if (m_settings.customSizeChosen()) {
        // Goes back to the last accepted size, since m_state changes only on OK. With 1280
        // accepted and 1000 typed, picking the custom item again shows 1280, and valueChanged puts
        // 1280 into m_settings too.
        m_edtWidth->setValue(m_state.customWidth);
        m_edtHeight->setValue(m_state.customHeight);
    }
    showSettings();
}

void FormatDialog::cboVEncoderChange(int index) {
    if (m_filling)
        return;
    m_settings.chooseVideoCodec(index, m_cbxProfile->currentIndex());
    // Fills every list again, so whatever the codec choice changed in the others becomes visible.
    showSettings();
}

void FormatDialog::btnOKClick() {
    // Nothing shared has changed yet, so a refused profile leaves state, table and settings file
    // as they were and the dialog open for correction.
    const QString profile = m_settings.acceptedProfile(m_state.profile);
    // Every edited profile must be one the start command accepts; stored and refused only at
    // the start, it would leave the user with a format that cannot be made.
    const core::Status valid = output::validateProfile(profile, output::engineSupport());
    if (!valid) {
        skin::messageBox(this, skin::MessageKind::Warning,
                         textOr(m_text, "Dialog", "FileError",
                                "The file cannot be opened, it may be damaged or not supported."),
                         m_state.appTitle);
        return;
    }
    m_closeId = true;
    m_state.profile = profile;
    // The table gets the plain profile text, the settings file the form made by
    // customProfileValue, both for the same row.
    if (m_state.profiles)
        m_state.profiles->setCurrent(m_state.profileIndex, profile);
    m_store.writeProfile(m_state.profileIndex, output::customProfileValue(profile));
    // Stored even when a listed size is chosen, so the custom size is there the next time the
    // custom item is picked.
    m_state.customWidth = m_settings.customWidth;
    m_state.customHeight = m_settings.customHeight;
    // A failed write does not stop the acceptance: the state in memory stays changed and the
    // dialog still closes. m_store warns at most once for the three writes.
    m_store.writeOption(QStringLiteral("CustomWidth"), QString::number(m_state.customWidth));
    m_store.writeOption(QStringLiteral("CustomHeight"), QString::number(m_state.customHeight));
    m_host.setDocumentModified();

    // What the main window's labels show after OK (with full-width colons).
    const QString title = profileEntry(m_cbxProfile, m_cbxProfile->currentIndex()).title;
    QString sizeLabel = m_cboFrameSize->currentText();
    // A custom size replaces the item's text with the numbers: 1280 and 852 give "1280*852(カスタム)".
    if (m_settings.customSizeChosen())
        sizeLabel = QString::fromUtf8("%1*%2(カスタム)")
                        .arg(m_settings.customWidth)
                        .arg(m_settings.customHeight);
    m_host.showFormatLabels(QString::fromUtf8("出力形式：") + title,
                            QString::fromUtf8("出力解像度：") + sizeLabel);
    // 1 is QDialog::Accepted, so a caller of exec() can tell OK from Cancel.
    done(1);
}

void FormatDialog::btnDefualtClick() {
    if (!m_state.profiles)
        return;
    m_state.profiles->restoreShipped(m_state.profileIndex);
    // Must be read after restoreShipped(), as the text it returns becomes both the shared profile
    // and the source of the working copy. Nothing is written through m_store here; that happens on
    // OK.
    m_state.profile = m_state.profiles->current(m_state.profileIndex);
    m_settings.setParams(m_state.profile);
    showSettings();
}

} // namespace dialogs
