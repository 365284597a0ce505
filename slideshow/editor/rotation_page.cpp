/*
 * Builds the rotation page's controls and carries their values to and from the shared EditorState.
 * load() copies the state into m_choice and the controls; the constructor does not, so the page
 * shows the state only after load(). A click goes the other way, through RotationChoice for the
 * angle or straight into the state for flips and filter, and ends in changed().
 */
#include "slideshow/editor/rotation_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace editor {

namespace {

// The filter list's items; the index is the stored value.
constexpr const char* kFilterItems[] = {"フィルターなし", "モノクロ", "明るくする",
                                        "暗くする",       "色の反転", "高コントラスト比"};

} // namespace

RotationPage::RotationPage(EditorHost& host, EditorState& state, QWidget* parent)
    : QWidget(parent), m_host(host), m_state(state) {
    setObjectName(QStringLiteral("tabRotationFlip"));
    setWindowTitle(m_host.text("Editfrm", "Rotation", "Rotation"));
    auto* outer = new QVBoxLayout(this);

    m_switch = new QCheckBox(m_host.text("Editfrm", "Rotation", "Rotation"), this);
    m_switch->setObjectName(QStringLiteral("chbTurnRigth"));
    outer->addWidget(m_switch);
    auto* choices = new QHBoxLayout;
    m_turn90 = new QRadioButton(m_host.text("Editfrm", "TurnRight", "Turn Right 90°"), this);
    m_turn90->setObjectName(QStringLiteral("chbTurnRigth90"));
    m_turn180 = new QRadioButton(QString::fromUtf8("180°"), this);
    m_turn180->setObjectName(QStringLiteral("chbTurnRigth180"));
    m_turn270 = new QRadioButton(m_host.text("Editfrm", "TurnLeft", "Turn Left 90°"), this);
    m_turn270->setObjectName(QStringLiteral("chbTurnRigth270"));
    // showChoice() finds this group through m_turn90, so that button has to stay in it.
    auto* group = new QButtonGroup(this);
    for (QRadioButton* b : {m_turn90, m_turn180, m_turn270}) {
        group->addButton(b);
        b->setEnabled(false);
        choices->addWidget(b);
        // setChecked() does not emit clicked(), so showChoice() can tick buttons without coming
        // back here as an edit.
        connect(b, &QRadioButton::clicked, this, &RotationPage::choiceClicked);
    }
    outer->addLayout(choices);

    m_flipHorizontal = new QCheckBox(m_host.text("Editfrm", "Horizontal", "Flip Horizontal"), this);
    m_flipHorizontal->setObjectName(QStringLiteral("chbFlipReverse"));
    m_flipVertical = new QCheckBox(m_host.text("Editfrm", "Vertical", "Flip Vertical"), this);
    m_flipVertical->setObjectName(QStringLiteral("chbVertReverse"));
    outer->addWidget(m_flipHorizontal);
    outer->addWidget(m_flipVertical);

    m_filter = new QComboBox(this);
    m_filter->setObjectName(QStringLiteral("cmbImageEffects"));
    // Filled before the signal is connected: the first item added moves the current index to 0,
    // and otherChanged() would then write the unloaded controls over the state.
    for (const char* item : kFilterItems)
        m_filter->addItem(QString::fromUtf8(item));
    outer->addWidget(m_filter);
    outer->addStretch();

    connect(m_switch, &QCheckBox::clicked, this, &RotationPage::switchClicked);
    connect(m_flipHorizontal, &QCheckBox::clicked, this, &RotationPage::otherChanged);
    connect(m_flipVertical, &QCheckBox::clicked, this, &RotationPage::otherChanged);
    connect(m_filter, &QComboBox::currentIndexChanged, this, &RotationPage::otherChanged);
}

QRadioButton* RotationPage::choice(int degrees) const {
    // Anything but 90 or 180 gives the 270 button, so the result is never null.
    switch (degrees) {
    case 90:
        return m_turn90;
    case 180:
        return m_turn180;
    default:
        return m_turn270;
    }
}

void RotationPage::load() {
    m_loading = true;
    m_choice = RotationChoice::fromAngle(m_state.rotate);
    showChoice();
    {
        // Unlike clicked(), currentIndexChanged() also fires when code sets the index.
        const QSignalBlocker block(m_filter);
        // A stored value outside the list shows the nearest item, 9 as index 5. The state keeps
        // its own value until otherChanged() writes the index back.
        m_filter->setCurrentIndex(std::clamp(m_state.imageEffect, 0, m_filter->count() - 1));
    }
    m_flipHorizontal->setChecked(m_state.flipHorizontal);
    m_flipVertical->setChecked(m_state.flipVertical);
    m_loading = false;
}

void RotationPage::showChoice() {
    m_switch->setChecked(m_choice.on);
    // A radio group keeps one button ticked; it lets go only while it is not exclusive.
    QButtonGroup* group = m_turn90->group();
    // Needed to show no choice at all, as after the switch goes off; exclusivity returns once the
    // three are set.
    group->setExclusive(false);
    m_turn90->setChecked(m_choice.turn90);
    m_turn180->setChecked(m_choice.turn180);
    m_turn270->setChecked(m_choice.turn270);
    group->setExclusive(true);
    for (QRadioButton* b : {m_turn90, m_turn180, m_turn270})
        b->setEnabled(m_choice.on);
}

void RotationPage::switchClicked() {
    if (m_loading)
        return;
    // Switching off clears the choices, so 90 falls to 0 and changed(true) follows. Switching on
    // from 0 ticks no choice yet, so the angle stays 0 and changed(false) is sent.
    m_choice.setOn(m_switch->isChecked());
    showChoice();
    const int before = m_state.rotate;
    m_state.rotate = m_choice.angle();
    Q_EMIT changed(before != m_state.rotate);
}

void RotationPage::choiceClicked() {
    if (m_loading)
        return;
    // The group has already moved the tick, so the buttons are read and showChoice() is not
    // needed.
    m_choice.choose(m_turn90->isChecked() ? 90 : m_turn180->isChecked() ? 180 : 270);
    const int before = m_state.rotate;
    m_state.rotate = m_choice.angle();
    Q_EMIT changed(before != m_state.rotate);
}

void RotationPage::otherChanged() {
    if (m_loading)
        return;
    // Whichever control changed, all three values are written; the angle is untouched, hence
    // changed(false).
    m_state.flipHorizontal = m_flipHorizontal->isChecked();
    m_state.flipVertical = m_flipVertical->isChecked();
    m_state.imageEffect = m_filter->currentIndex();
    Q_EMIT changed(false);
}

} // namespace editor
