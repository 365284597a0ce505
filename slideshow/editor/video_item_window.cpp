/*
 * Turns a copy of the clip's values into dialog controls and reads the controls back into a fresh
 * copy on request. The constructor builds the widgets, fills them and connects the handlers last,
 * so filling starts no crop calculation and no warning. A change of turn or crop mode recomputes
 * the rectangle, and a typed coordinate is adjusted through the crop functions; both write their
 * result back with showCrop. The flag m_writing separates those writes from the user's typing. The
 * copy taken at construction stays as it was, so Cancel needs no undo.
 */
#include "slideshow/editor/video_item_window.h"

#include "platform/skin/message_box.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>

namespace editor {

namespace {

constexpr const char* kTitle = "ビデオパラメータを設定";
constexpr const char* kAppTitle = "Brenvikスライドショー作成";
constexpr const char* kCropExplanation =
    "X と Y は残す部分の左上の角が画面の左端と上端から離れている距離、幅と高さは残す部分の"
    "大きさです（単位はピクセル）。";
constexpr const char* kWarning =
    "この動画はフレームレートが一定ではありません。変換しないまま音声を残すと、映像と音声が"
    "ずれることがあります。";

// The range here is a starting one. The constructor replaces the upper end with the clip's own
// limits before any crop value is written.
QSpinBox* cropSpin(QWidget* parent, const char* name) {
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(0, 2000);
    return box;
}

} // namespace

// The order matters: create the controls, set the crop limits, write the values, bring the sound
// rows into line, then connect. Connecting earlier would let the first writes to the lists reach
// cropModeChanged, which would replace the saved crop with a computed one.
VideoItemWindow::VideoItemWindow(const ClipValues& values, QWidget* parent)
    : QDialog(parent), m_values(values) {
    setObjectName(QStringLiteral("frmEditVideo"));
    setWindowTitle(QString::fromUtf8(kTitle));
    setModal(true);
    auto* outer = new QVBoxLayout(this);

    auto* sound = new QGroupBox(QString::fromUtf8("音声ミックス"), this);
    auto* soundLayout = new QFormLayout(sound);
    m_keepAudio = new QCheckBox(QString::fromUtf8("動画の音声を保持"), sound);
    m_keepAudio->setObjectName(QStringLiteral("chbEnableAudio"));
    m_soundNote = new QLabel(
        QString::fromUtf8(
            "音楽の音声は元動画の音声とミックスされます。それぞれの音量を調整できます。"),
        sound);
    m_soundNote->setWordWrap(true);
    m_volume = new QSpinBox(sound);
    m_volume->setObjectName(QStringLiteral("spSkinSpinEdit1"));
    m_volume->setRange(0, 100);
    m_volume0 = new QSpinBox(sound);
    m_volume0->setObjectName(QStringLiteral("spSkinSpinEdit2"));
    m_volume0->setRange(0, 100);
    // The two labels are kept as members, unlike the other row captions, because audioClicked
    // greys them together with their edits.
    m_volumeLabel = new QLabel(QString::fromUtf8("動画の音量："), sound);
    m_volumeLabel->setObjectName(QStringLiteral("lblVol"));
    m_volume0Label = new QLabel(QString::fromUtf8("音楽の音量："), sound);
    m_volume0Label->setObjectName(QStringLiteral("lblVol1"));
    soundLayout->addRow(m_keepAudio);
    soundLayout->addRow(m_soundNote);
    soundLayout->addRow(m_volumeLabel, m_volume);
    soundLayout->addRow(m_volume0Label, m_volume0);
    outer->addWidget(sound);

    m_convert =
        new QCheckBox(QString::fromUtf8("映像と音声のずれを防ぐために事前に変換する"), this);
    m_convert->setObjectName(QStringLiteral("chbNeedConverted"));
    outer->addWidget(m_convert);

    auto* turn = new QHBoxLayout;
    turn->addWidget(new QLabel(QString::fromUtf8("動画を回転："), this));
    m_rotate = new QComboBox(this);
    m_rotate->setObjectName(QStringLiteral("cboRotate"));
    // The position in the list is the stored rotateMode, so entries must keep this order: 0 none,
    // 1 right, 2 left, 3 half turn.
    m_rotate->addItems({QString::fromUtf8("回転しない"), QString::fromUtf8("Turn Right 90°"),
                        QString::fromUtf8("Turn Left 90°"), QString::fromUtf8("Rotated 180°")});
    turn->addWidget(m_rotate);
    outer->addLayout(turn);

    m_cropGroup = new QGroupBox(QString::fromUtf8("トリミング"), this);
    m_cropGroup->setObjectName(QStringLiteral("gbCut"));
    auto* crop = new QFormLayout(m_cropGroup);
    auto* explanation = new QLabel(QString::fromUtf8(kCropExplanation), m_cropGroup);
    explanation->setObjectName(QStringLiteral("lblCutDecrption"));
    explanation->setWordWrap(true);
    crop->addRow(explanation);
    m_cutMode = new QComboBox(m_cropGroup);
    m_cutMode->setObjectName(QStringLiteral("cboCutMode"));
    // As with the turn list, the index is passed on as the crop mode itself. Inserting or
    // reordering entries would change the meaning of stored clips.
    m_cutMode->addItems({QString::fromUtf8("トリミングしない"),
                         QString::fromUtf8("出力縦横比に合わせてトリミング(黒枠なし)"),
                         QString::fromUtf8("長方形の形でトリミング")});
    crop->addRow(QString::fromUtf8("トリミング方式："), m_cutMode);
    m_x = cropSpin(m_cropGroup, "edtX");
    m_y = cropSpin(m_cropGroup, "edtY");
    m_width = cropSpin(m_cropGroup, "edtW");
    m_height = cropSpin(m_cropGroup, "edtH");
    auto* corner = new QHBoxLayout;
    corner->addWidget(m_x);
    corner->addWidget(m_y);
    auto* size = new QHBoxLayout;
    size->addWidget(m_width);
    size->addWidget(m_height);
    crop->addRow(QString::fromUtf8("座標："), corner);
    crop->addRow(QString::fromUtf8("サイズ："), size);
    outer->addWidget(m_cropGroup);

    m_showEdge = new QCheckBox(
        QString::fromUtf8("現在の画面にフレームを表示(フレームを追加した場合)"), this);
    m_showEdge->setObjectName(QStringLiteral("chbVideoShowEdge"));
    m_showLogo =
        new QCheckBox(QString::fromUtf8("現在の画面に透かしを表示(透かしを追加した場合)"), this);
    m_showLogo->setObjectName(QStringLiteral("chbVideoShowLogo"));
    m_addEffect = new QCheckBox(QString::fromUtf8("ビデオ切替効果表示"), this);
    m_addEffect->setObjectName(QStringLiteral("chbAddEffect"));
    outer->addWidget(m_showEdge);
    outer->addWidget(m_showLogo);
    outer->addWidget(m_addEffect);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QString::fromUtf8("&OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    QPushButton* cancel =
        buttons->addButton(QString::fromUtf8("キャンセル(&C)"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnCancel"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    outer->addWidget(buttons);

    // Filling: no handler follows these writes.
    m_writing = true;
    // A clip without sound gets a disabled, unchecked box even if its keepAudio field is set. That
    // also keeps convertClicked from warning about sound that does not exist.
    m_keepAudio->setEnabled(m_values.hasAudio);
    m_keepAudio->setChecked(m_values.hasAudio && m_values.keepAudio);
    // The spin box holds the value within 0 to 100, so a stored volume of 150 is shown, and later
    // returned, as 100.
    m_volume->setValue(m_values.volume);
    m_volume0->setValue(m_values.volume0);
    m_convert->setChecked(m_values.needConvert);
    m_showEdge->setChecked(m_values.showEdge);
    m_showLogo->setChecked(m_values.showLogo);
    m_addEffect->setChecked(m_values.addEffect);
    // A number outside the list is pulled to the nearest entry: 7 becomes 3 and -1 becomes 0.
    // Without the clamp such an index would leave the list with no selection, and values() would
    // return -1.
    m_rotate->setCurrentIndex(std::clamp(m_values.rotateMode, 0, 3));
    m_cutMode->setCurrentIndex(std::clamp(m_values.cutMode, 0, 2));
    // The limits must be in place before showCrop, since a spin box cuts a written value to its
    // current range. With the starting range, a crop width of 2400 would be stored as 2000.
    const ClipCropLimits limits = clipCropLimits(m_values.w, m_values.h);
    m_x->setMaximum(limits.maxX);
    m_y->setMaximum(limits.maxY);
    m_width->setMaximum(limits.maxWidth);
    m_height->setMaximum(limits.maxHeight);
    // A saved crop is shown as it was saved, not recomputed from the mode. Without cropping the
    // edits show the whole picture, for example 0, 0, 1280, 720 for a 1280 by 720 clip.
    showCrop(m_values.cutMode != kNoCrop ? m_values.crop : ClipCrop{0, 0, m_values.w, m_values.h});
    m_writing = false;
    // Called by hand because setChecked emits no clicked signal, and nothing is connected yet; it
    // sets the initial state of the volume rows.
    audioClicked();

    // The check boxes use clicked, which setChecked does not emit. The lists and spin boxes use
    // change signals that also follow writes from code, which is why cropEdited has to look at
    // m_writing.
    connect(m_keepAudio, &QCheckBox::clicked, this, &VideoItemWindow::audioClicked);
    connect(m_convert, &QCheckBox::clicked, this, &VideoItemWindow::convertClicked);
    connect(m_rotate, &QComboBox::currentIndexChanged, this, &VideoItemWindow::rotateChanged);
    connect(m_cutMode, &QComboBox::currentIndexChanged, this, &VideoItemWindow::cropModeChanged);
    // Each edit passes its own name along, because followCropEdit has to know which of the four
    // numbers the user changed.
    connect(m_x, &QSpinBox::valueChanged, this, [this] { cropEdited(CropEdit::X); });
    connect(m_y, &QSpinBox::valueChanged, this, [this] { cropEdited(CropEdit::Y); });
    connect(m_width, &QSpinBox::valueChanged, this, [this] { cropEdited(CropEdit::Width); });
    connect(m_height, &QSpinBox::valueChanged, this, [this] { cropEdited(CropEdit::Height); });
}

QString VideoItemWindow::variableRateWarning() {
    return QString::fromUtf8(kWarning);
}

QSpinBox* VideoItemWindow::cropEdit(CropEdit which) const {
    switch (which) {
    case CropEdit::X:
        return m_x;
    case CropEdit::Y:
        return m_y;
    case CropEdit::Width:
        return m_width;
    default:
        return m_height;
    }
}

// Starts from the values given at construction, so the fields that have no control (hasAudio,
// variableFrameRate, w, h, rRate) come back unchanged. Callable at any time; it changes nothing in
// the window.
ClipValues VideoItemWindow::values() const {
    ClipValues v = m_values;
    // A clip without sound never keeps it.
    v.keepAudio = m_values.hasAudio && m_keepAudio->isChecked();
    v.volume = m_volume->value();
    v.volume0 = m_volume0->value();
    v.needConvert = m_convert->isChecked();
    v.rotateMode = m_rotate->currentIndex();
    v.cutMode = m_cutMode->currentIndex();
    // The rectangle is returned in all modes. With cropping off at opening and nothing touched, it
    // is the whole picture as far as the limits allow, whatever crop the clip came with.
    v.crop = {m_x->value(), m_y->value(), m_width->value(), m_height->value()};
    v.showEdge = m_showEdge->isChecked();
    v.showLogo = m_showLogo->isChecked();
    v.addEffect = m_addEffect->isChecked();
    return v;
}

// Greys the volumes, their labels and the note unless the clip has sound and it is kept. Disabled
// edits keep their numbers, so values() still returns them and switching the sound back on
// restores what was there.
void VideoItemWindow::audioClicked() {
    const bool on = m_keepAudio->isEnabled() && m_keepAudio->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_volume), static_cast<QWidget*>(m_volume0),
                       static_cast<QWidget*>(m_volumeLabel), static_cast<QWidget*>(m_volume0Label),
                       static_cast<QWidget*>(m_soundNote)})
        w->setEnabled(on);
}

// Warns but does not refuse: the box stays unchecked after the message. All three conditions are
// needed, since a constant frame rate, a muted clip or a conversion just switched on gives no
// reason to warn.
void VideoItemWindow::convertClicked() {
    if (m_values.variableFrameRate && m_keepAudio->isChecked() && !m_convert->isChecked())
        skin::messageBox(this, skin::MessageKind::Warning, variableRateWarning(),
                         QString::fromUtf8(kAppTitle), skin::Button::Ok);
}

void VideoItemWindow::rotateChanged() {
    cropModeChanged(); // a turn changes what the output aspect keeps
}

// Overwrites all four edits with the rectangle for the current mode and turn. Numbers typed before
// are not passed to cropForMode, so they do not survive a change of either list.
void VideoItemWindow::cropModeChanged() {
    showCrop(cropForMode(m_cutMode->currentIndex(), m_rotate->currentIndex(), m_values.w,
                         m_values.h, m_values.rRate));
}

// Runs after a change to one edit, but reads all four, because moving one side can require another
// to follow. The adjusted rectangle replaces what was typed.
void VideoItemWindow::cropEdited(CropEdit which) {
    // Without this return, showCrop would re-enter here after its first setValue with a
    // half-written rectangle. Going from 0, 0, 640, 480 to 10, 20, 600, 400, the first call would
    // see 10, 0, 640, 480 and adjust that mixture.
    if (m_writing)
        return;
    const ClipCrop typed{m_x->value(), m_y->value(), m_width->value(), m_height->value()};
    showCrop(followCropEdit(typed, which, m_cutMode->currentIndex(), m_rotate->currentIndex(),
                            m_values.w, m_values.h, m_values.rRate));
}

// The previous state of the flag is put back rather than false, so the call made while the
// constructor is filling does not end the constructor's own guarded section. Values beyond an
// edit's maximum are cut by the spin box.
void VideoItemWindow::showCrop(const ClipCrop& crop) {
    const bool was = m_writing;
    m_writing = true;
    m_x->setValue(crop.x);
    m_y->setValue(crop.y);
    m_width->setValue(crop.width);
    m_height->setValue(crop.height);
    m_writing = was;
}

} // namespace editor
