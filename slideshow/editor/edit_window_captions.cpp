// The caption page: the list of captions with its entry list, the edit box, and the settings
// controls that build the selected entry's body.

#include "slideshow/editor/edit_window.h"

#include "platform/draw/text_path.h"
#include "slideshow/decoration/effect_list.h"
#include "slideshow/editor/preview_geometry.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimer>

#include "slideshow/render/slide/captions.h"
#include "slideshow/render/slide/stored_colour.h"
#include "slideshow/render/transitions/transition_player.h"

namespace editor {

namespace {

// The range is set before the box is connected to anything, so no handler sees this first
// adjustment.
QSpinBox* spin(QWidget* parent, int min, int max) {
    auto* box = new QSpinBox(parent);
    box->setRange(min, max);
    return box;
}

// The style list's items against the stored style bits.
constexpr int kStyleBits[4] = {0, 1, 2, 3};

// Only the two lowest bits pick an item: stored bits 6 give 6 & 3 = 2 and so item 2. A negative
// value also ends up between 0 and 3.
int styleItemOf(int bits) {
    for (int i = 0; i < 4; ++i)
        if (kStyleBits[i] == (bits & 3))
            return i;
    // kStyleBits holds all four values that the mask can leave, so the loop finds a match first;
    // this return only completes the function.
    return 0;
}

} // namespace

// The gate that the handlers ask before they redraw and count an edit. Filling a control from code
// raises the same signals as a user's change, so whoever fills them sets m_loading first. A shown
// clip and a running caption drag hold the writers off in the same way.
bool EditWindow::writersRun() const {
    return !m_loading && !m_onClip && !m_selection.captionDragging;
}

// Creates the controls with their starting values first and connects the setting handlers last.
// The setValue and setCurrentIndex calls in between therefore cannot reach captionSettingsChanged,
// which needs the whole page to exist because it reads nearly every control on it.
QWidget* EditWindow::buildCaptionPage() {
    auto* page = new QWidget(this);
    auto* grid = new QGridLayout(page);
    m_captionLabel = new QLabel(page);
    m_captionEdit = new QLineEdit(page);
    m_captionEdit->setObjectName("edtAddText");
    m_addCaption = new QPushButton(page);
    m_addCaption->setObjectName("btnAddText");
    m_deleteCaption = new QPushButton(page);
    m_deleteCaption->setObjectName("btnDeleteText");
    m_captionUp = new QPushButton(page);
    m_captionUp->setObjectName("btnTextUp");
    m_captionDown = new QPushButton(page);
    m_captionDown->setObjectName("btnTextDown");
    m_captionRows = new QListWidget(page);
    m_captionRows->setObjectName("chlbAddText");

    // A provisional range, wide enough for any frame; setPositionLimits() narrows it to the
    // frame's size once that is known.
    m_left = spin(page, -100000, 100000);
    m_left->setObjectName("seAddTextLeft");
    m_top = spin(page, -100000, 100000);
    m_top->setObjectName("seAddTextTop");
    m_left->setValue(10);
    m_top->setValue(10);
    m_fontName = new QComboBox(page);
    m_fontName->setObjectName("comboFontName");
    // The caption drawing's fallback family first, then the screen's fonts without the
    // vertical "@" names.
    const QString fallback = draw::resolveFontFamily(QString());
    if (!fallback.isEmpty())
        m_fontName->addItem(fallback);
    // The fallback is skipped here because it is already the first item. The first item added to
    // an empty combo box becomes the current one, so new captions start with the fallback family.
    for (const QString& family : QFontDatabase::families())
        if (!family.contains(QLatin1Char('@')) && family != fallback)
            m_fontName->addItem(family);
    m_fontStyle = new QComboBox(page);
    m_fontStyle->setObjectName("combFontStyle");
    // Four empty items fix the count now, so an index can be set before the texts arrive. The
    // count has to match kStyleBits, which entryFromControls() indexes with the current item.
    m_fontStyle->addItems({QString(), QString(), QString(), QString()}); // applyTexts()
    m_fontStyle->setCurrentIndex(1);
    m_fontSize = spin(page, decoration::kMinFontSize, decoration::kMaxFontSize);
    m_fontSize->setObjectName("edtFontSize");
    m_fontSize->setValue(40);
    m_gradient = new QComboBox(page);
    m_gradient->setObjectName("cmbDirection");
    m_gradient->addItems({QString(), QString(), QString(), QString()}); // applyTexts()
    m_outline = spin(page, 0, decoration::kMaxTextOutline);
    m_outline->setObjectName("edtFontShadowCount");
    m_outline->setValue(3);
    m_alpha = spin(page, 0, 100);
    m_alpha->setObjectName("sEAlphaBlendValue1");
    m_alpha->setValue(100);
    m_textDirection = new QComboBox(page);
    m_textDirection->setObjectName("combTextDirection");
    m_textDirection->addItems({QString::fromUtf8("水平"), QString::fromUtf8("垂直")});
    // The range ends at 360, not 359, so that a step up from 359 has a value to land on; the
    // handler connected below turns it into 0.
    m_rotation = spin(page, 0, 360);
    m_rotation->setObjectName("edTextRotate");
    m_box = new QCheckBox(QString::fromUtf8("文字塗りつぶし"), page);
    m_box->setObjectName("chbEnabledTextBg");
    m_boxBorder = spin(page, 0, decoration::kMaxBoxBorder);
    m_boxBorder->setObjectName("edtTextBgShadowCount");
    m_boxAlpha = spin(page, 0, 100);
    m_boxAlpha->setObjectName("edBGBlendValue");
    m_boxAlpha->setValue(50);

    const char* colourNames[3] = {"FontfColor", "FonttColor", "cmbTextBgColor"};
    // The button number c is the index used by colourClick() and showColours(): 0 start, 1 end, 2
    // box. The three arrays have to keep the same order.
    for (int c = 0; c < 3; ++c) {
        m_colourButtons[c] = new QPushButton(QStringLiteral("   "), page);
        m_colourButtons[c]->setObjectName(QString::fromLatin1(colourNames[c]));
        connect(m_colourButtons[c], &QPushButton::clicked, this, [this, c] { colourClick(c); });
    }
    // The dialog returns an invalid colour when it is cancelled, which becomes an empty optional
    // here. Tests replace this function through setColourChooser().
    m_chooseColour = [](QWidget* parent, QColor current) -> std::optional<QColor> {
        const QColor chosen = QColorDialog::getColor(current, parent);
        return chosen.isValid() ? std::optional<QColor>(chosen) : std::nullopt;
    };

    m_enterEffect = new QComboBox(page);
    m_enterEffect->setObjectName("cmbDynamicText1");
    m_exitEffect = new QComboBox(page);
    m_exitEffect->setObjectName("cmbDynamicText2");
    // Both lists are filled by position, and a position is not the effect number that a caption
    // stores. Reading and showing an entry therefore convert through effectNumberAt() and
    // effectPosition(), each time with the list that the control belongs to.
    for (int i = 0; i < decoration::kEffectListSize; ++i) {
        m_enterEffect->addItem(decoration::effectText(i, decoration::EffectList::Enter));
        m_exitEffect->addItem(decoration::effectText(i, decoration::EffectList::Exit));
    }
    m_enterEffect->setCurrentIndex(
        decoration::effectPosition(decoration::kDefaultEnterEffect, decoration::EffectList::Enter));
    m_exitEffect->setCurrentIndex(
        decoration::effectPosition(decoration::kDefaultExitEffect, decoration::EffectList::Exit));
    m_lineMode = new QComboBox(page);
    m_lineMode->setObjectName("cmbDynamicTextMode");
    m_lineMode->addItems({QString::fromUtf8("同時表示に同時消える"),
                          QString::fromUtf8("同時表示に一行ずつ消える"),
                          QString::fromUtf8("一行ずつ表示に同時消える"),
                          QString::fromUtf8("一行ずつ表示に一行ずつ消える")});
    m_captionPreviewEnter = new QPushButton(page);
    m_captionPreviewEnter->setObjectName("btnDynamicTextPreview1");
    m_captionPreviewExit = new QPushButton(page);
    m_captionPreviewExit->setObjectName("btnDynamicTextPreview2");
    // One single-shot timer serves both steps of the animation preview; captionPreviewTick() tells
    // them apart by m_captionPlayed.
    m_timerCaptionPreview = new QTimer(this);
    m_timerCaptionPreview->setSingleShot(true);
    m_timerCaptionPreview->setInterval(1000);
    connect(m_timerCaptionPreview, &QTimer::timeout, this, &EditWindow::captionPreviewTick);
    connect(m_captionPreviewEnter, &QPushButton::clicked, this,
            [this] { captionPreviewClick(false); });
    connect(m_captionPreviewExit, &QPushButton::clicked, this,
            [this] { captionPreviewClick(true); });
    // Effects, line mode and their previews are offered only when setMode is 1. In the other modes
    // the controls still exist with their default values, so code that reads or sets them needs no
    // null check.
    const bool timed = m_rules.setMode == 1;
    m_captionPreviewEnter->setVisible(timed);
    m_captionPreviewExit->setVisible(timed);
    m_enterEffect->setVisible(timed);
    m_exitEffect->setVisible(timed);
    m_lineMode->setVisible(timed);

    int row = 0;
    grid->addWidget(m_captionLabel, row, 0);
    grid->addWidget(m_captionEdit, row, 1, 1, 3);
    grid->addWidget(m_addCaption, row, 4);
    ++row;
    grid->addWidget(m_captionRows, row, 0, 5, 2);
    grid->addWidget(m_deleteCaption, row + 5, 0);
    grid->addWidget(m_captionUp, row + 5, 1);
    grid->addWidget(m_captionDown, row + 6, 1);
    // The settings with their labels; a label without a fixed text takes its interface text
    // in applyTexts().
    const struct {
        const char* fixedText;
        QWidget* control;
    } settings[] = {
        {nullptr, m_left},
        {nullptr, m_top},
        {nullptr, m_fontName},
        {nullptr, m_fontStyle},
        {nullptr, m_fontSize},
        {nullptr, m_colourButtons[0]},
        {nullptr, m_colourButtons[1]},
        {nullptr, m_gradient},
        {nullptr, m_outline},
        {nullptr, m_alpha},
        {"文字の向き：", m_textDirection},
        {"回転方向：", m_rotation},
        {"塗りつぶしの色：", m_colourButtons[2]},
        {"輪郭：", m_boxBorder},
        {"塗りつぶしの透明度：", m_boxAlpha},
        {"文字入る時: ", m_enterEffect},
        {"文字消える時: ", m_exitEffect},
        {"複数行の表示モード: ", m_lineMode},
    };
    int i = 0;
    // Fills two label and control column pairs of nine rows each. Setting 8 goes to row + 8 in
    // columns 2 and 3, setting 9 starts again at row + 0 in columns 4 and 5. Inserting a setting
    // moves all those after it.
    for (const auto& s : settings) {
        auto* label = new QLabel(s.fixedText ? QString::fromUtf8(s.fixedText) : QString(), page);
        // Lets other code find a control's label, which applyTexts() needs for the labels left
        // empty here.
        m_labelOf.insert(s.control, label);
        // The control itself was hidden above, but its label is a separate widget and would stay
        // behind alone.
        const bool timedOnly =
            s.control == m_enterEffect || s.control == m_exitEffect || s.control == m_lineMode;
        if (timedOnly && !timed)
            label->hide();
        grid->addWidget(label, row + i % 9, 2 + (i / 9) * 2);
        grid->addWidget(s.control, row + i % 9, 3 + (i / 9) * 2);
        ++i;
    }
    grid->addWidget(m_box, row + 8, 4);
    grid->addWidget(m_captionPreviewEnter, row + 7, 6);
    grid->addWidget(m_captionPreviewExit, row + 8, 6);

    connect(m_addCaption, &QPushButton::clicked, this, &EditWindow::addCaptionClick);
    connect(m_deleteCaption, &QPushButton::clicked, this, &EditWindow::deleteCaptionClick);
    connect(m_captionUp, &QPushButton::clicked, this, [this] { moveCaptionClick(true); });
    connect(m_captionDown, &QPushButton::clicked, this, [this] { moveCaptionClick(false); });
    // textEdited fires only for the user's typing, not for setText(), so showing a row's text in
    // the box does not write it back as an edit.
    connect(m_captionEdit, &QLineEdit::textEdited, this, &EditWindow::captionTextEdited);
    // The add button follows the box whoever changed it (the user, a row's selection, a reset).
    connect(m_captionEdit, &QLineEdit::textChanged, this,
            [this](const QString& text) { m_addCaption->setEnabled(!text.isEmpty()); });
    connect(m_captionRows, &QListWidget::currentRowChanged, this, &EditWindow::captionRowSelected);
    connect(m_captionRows, &QListWidget::itemChanged, this, &EditWindow::captionRowChecked);
    for (QSpinBox* box :
         {m_left, m_top, m_fontSize, m_outline, m_alpha, m_rotation, m_boxBorder, m_boxAlpha})
        connect(box, &QSpinBox::valueChanged, this, &EditWindow::captionSettingsChanged);
    for (QComboBox* list :
         {m_fontName, m_fontStyle, m_gradient, m_textDirection, m_enterEffect, m_exitEffect})
        connect(list, &QComboBox::currentIndexChanged, this, &EditWindow::captionSettingsChanged);
    connect(m_box, &QCheckBox::toggled, this, &EditWindow::captionSettingsChanged);
    // The line mode belongs to the whole record and not to one caption, so it goes straight into
    // the state and has no part in entryFromControls(). The state follows the list even during
    // loading; only the edit mark waits for writersRun().
    connect(m_lineMode, &QComboBox::currentIndexChanged, this, [this](int mode) {
        m_state.textTransitionMode = mode;
        if (writersRun())
            markChanged();
    });
    // captionSettingsChanged was connected first and so runs first, with the box still at 360;
    // entryFromControls() takes the value modulo 360 and stores 0 already. The setValue(0) then
    // raises valueChanged once more with the final value.
    connect(m_rotation, &QSpinBox::valueChanged, this, [this](int v) {
        if (v == 360)
            m_rotation->setValue(0); // the up button at 359 wraps
    });
    return page;
}

// Refills the page from m_state. The lists set here raise their change signals, and only m_loading
// keeps captionSettingsChanged() from writing the controls into the selected row, so it has to be
// set during this call. Modes other than 0 and 1 keep the colours already in place.
void EditWindow::loadCaptionControls() {
    m_captions.load(m_state.addTexts);
    fillCaptionRows();
    // A stored mode outside the four items is drawn to the nearest one: 7 shows item 3, -1 shows
    // item 0.
    m_lineMode->setCurrentIndex(std::clamp(m_state.textTransitionMode, 0, 3));
    // New captions get the mode's colours.
    if (m_rules.setMode == 1) {
        m_startColour = 65280;
        m_endColour = 65535;
    } else if (m_rules.setMode == 0) {
        m_startColour = 16777215;
        m_endColour = 12810270;
    }
    if (m_rules.headerTrailer)
        m_exitEffect->setCurrentIndex(decoration::kEffectListSize - 1);
    // The colours are plain members without signals, so the buttons have to be repainted by hand
    // after each assignment.
    showColours();
}

void EditWindow::showColours() {
    const std::int64_t values[3] = {m_startColour, m_endColour, m_boxColour};
    for (int c = 0; c < 3; ++c)
        m_colourButtons[c]->setStyleSheet(
            QStringLiteral("background: %1").arg(slide::storedColour(values[c]).name()));
}

// Works on pointers to the three colour members, so the chosen colour lands in the one that
// belongs to the button. A cancelled choice leaves everything as it was, without a redraw or an
// edit mark.
void EditWindow::colourClick(int which) {
    std::int64_t* values[3] = {&m_startColour, &m_endColour, &m_boxColour};
    const std::optional<QColor> chosen = m_chooseColour(this, slide::storedColour(*values[which]));
    if (!chosen)
        return;
    *values[which] = slide::storedColourValue(*chosen);
    showColours();
    // A colour button has no value signal like the spin boxes, so the common handler is called
    // directly. With no row selected the colour simply waits for the next caption added.
    captionSettingsChanged();
}

// Rebuilds the visible rows from m_captions, which is the authority on order, check marks and
// selection. It does not fill the setting controls; a caller that wants the selected entry's text
// in the edit box sets it itself.
void EditWindow::fillCaptionRows() {
    // The blocker has to cover the whole refill. Without it, clearing, checking and selecting
    // items would call captionRowChecked() and captionRowSelected() on a half-filled list, and
    // these would change the selection and check marks in m_captions.
    const QSignalBlocker block(m_captionRows);
    m_captionRows->clear();
    for (int r = 0; r < m_captions.count(); ++r) {
        auto* item = new QListWidgetItem(m_captions.row(r).text, m_captionRows);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(m_captions.row(r).enabled ? Qt::Checked : Qt::Unchecked);
    }
    m_captionRows->setCurrentRow(m_captions.selectedRow());
    // The index used for drawing is asked for separately and kept apart from the row number; a
    // negative one means that no caption frame is shown.
    m_selection.captionIndex = m_captions.selectedDrawIndex();
    m_selection.captionFrameShown = m_selection.captionIndex >= 0;
    // With three rows, row 0 allows only down, row 2 only up and row 1 both. Without a selection
    // (-1) all three buttons are off.
    m_deleteCaption->setEnabled(m_captions.selectedRow() >= 0);
    m_captionUp->setEnabled(m_captions.selectedRow() > 0);
    m_captionDown->setEnabled(m_captions.selectedRow() >= 0 &&
                              m_captions.selectedRow() + 1 < m_captions.count());
}

// Starts from a copy of base, so whatever the controls do not hold, such as the text and the
// enabled flag, survives a change of settings. Nothing is written to the list; the caller stores
// the result.
decoration::CaptionEntry EditWindow::entryFromControls(const decoration::CaptionEntry& base) const {
    decoration::CaptionEntry e = base;
    e.left = m_left->value();
    e.top = m_top->value();
    e.fontName = m_fontName->currentText();
    e.fontSize = m_fontSize->value();
    e.outline = m_outline->value();
    e.startColour = m_startColour;
    e.endColour = m_endColour;
    // A combo box without a selection reports -1, which would index before the array; it counts as
    // the first item instead.
    e.fontStyle = kStyleBits[std::max(0, m_fontStyle->currentIndex())];
    e.gradientDirection = std::max(0, m_gradient->currentIndex());
    e.alpha = m_alpha->value();
    e.textDirection = m_textDirection->currentIndex() == 1 ? 1 : 0;
    e.rotation = m_rotation->value() % 360;
    e.box = m_box->isChecked();
    e.boxColour = m_boxColour;
    e.boxBorder = m_boxBorder->value();
    e.boxAlpha = m_boxAlpha->value();
    // Without captionEffects the entry is marked as having none, and the two effect numbers keep
    // what base held.
    e.hasEffects = m_rules.captionEffects;
    if (e.hasEffects) {
        e.enterEffect = decoration::effectNumberAt(m_enterEffect->currentIndex(),
                                                   decoration::EffectList::Enter);
        e.exitEffect =
            decoration::effectNumberAt(m_exitEffect->currentIndex(), decoration::EffectList::Exit);
    }
    return e;
}

// The reverse of entryFromControls(). Each setter below may raise a change signal while the later
// controls still show the previous caption; without m_loading the handler would write that mixture
// into the selected row.
void EditWindow::showEntryInControls(const decoration::CaptionEntry& e) {
    const bool wasLoading = m_loading;
    m_loading = true;
    m_captionEdit->setText(e.text);
    m_left->setValue(e.left);
    m_top->setValue(e.top);
    const int font = m_fontName->findText(e.fontName);
    if (font >= 0)
        m_fontName->setCurrentIndex(font);
    m_fontSize->setValue(e.fontSize);
    m_outline->setValue(e.outline);
    m_startColour = e.startColour;
    m_endColour = e.endColour;
    m_fontStyle->setCurrentIndex(styleItemOf(e.fontStyle));
    m_gradient->setCurrentIndex(std::clamp(e.gradientDirection, 0, 3));
    m_alpha->setValue(e.alpha);
    m_textDirection->setCurrentIndex(e.textDirection == 1 ? 1 : 0);
    // Brings any stored angle into 0 to 359, negative ones too: -90 gives (-90 + 360) % 360 = 270,
    // and 450 gives 90.
    m_rotation->setValue(((e.rotation % 360) + 360) % 360);
    m_box->setChecked(e.box);
    m_boxColour = e.boxColour;
    showColours();
    m_boxBorder->setValue(e.boxBorder);
    m_boxAlpha->setValue(e.boxAlpha);
    if (e.hasEffects) {
        m_enterEffect->setCurrentIndex(
            decoration::effectPosition(e.enterEffect, decoration::EffectList::Enter));
        m_exitEffect->setCurrentIndex(
            decoration::effectPosition(e.exitEffect, decoration::EffectList::Exit));
    }
    // The earlier value comes back instead of false, so a call made during a larger load does not
    // release the writers too soon.
    m_loading = wasLoading;
}

// Moves the position on by a twentieth of the frame before adding, so captions added in a row do
// not cover each other. On an 800 x 600 frame, 10, 10 becomes 50, 40; a left that would reach 760
// or a top that would reach 570 starts again at 40 or 30.
void EditWindow::addCaptionClick() {
    const int w = m_frame.width();
    const int h = m_frame.height();
    const int left = m_left->value() + roundHalfAway(w * 0.05);
    const int top = m_top->value() + roundHalfAway(h * 0.05);
    const bool wasLoading = m_loading;
    // Holds captionSettingsChanged() off, because the boxes now describe the new caption and the
    // one still selected must not take over its position and size.
    m_loading = true;
    m_left->setValue(left < roundHalfAway(w * 0.95) ? left : roundHalfAway(w * 0.05));
    m_top->setValue(top < roundHalfAway(h * 0.95) ? top : roundHalfAway(h * 0.05));
    // Size and outline follow the frame's height: 600 gives a size of 48, and 48 * 0.15 + 0.5 =
    // 7.7 is cut to an outline of 7.
    const int size = std::max(decoration::kMinFontSize, roundHalfAway(h * 0.08));
    m_fontSize->setValue(size);
    m_outline->setValue(static_cast<int>(size * 0.15 + 0.5));
    m_loading = wasLoading;

    // The add button is disabled only for an empty box, so a text of nothing but spaces gets this
    // far and is turned away here.
    const QString text = m_captionEdit->text().trimmed();
    if (text.isEmpty())
        return;
    decoration::CaptionEntry base;
    base.text = decoration::sanitizeCaptionText(text);
    m_captions.add(entryFromControls(base));
    fillCaptionRows();
    m_captionEdit->setText(m_captions.row(0).text); // shown as stored
    rebuildCaptions();
    if (writersRun()) {
        updatePreview();
        markChanged();
    }
}

// m_state.addTexts is a written copy of the list, so each change to m_captions has to be followed
// by this call or the state keeps the old captions.
void EditWindow::rebuildCaptions() {
    m_state.addTexts = m_captions.text();
    m_selection.captionIndex = m_captions.selectedDrawIndex();
    m_selection.captionFrameShown = m_selection.captionIndex >= 0;
}

void EditWindow::setPositionLimits() {
    // Positions run from one frame size off the picture to one frame size past its start.
    if (m_frame.isEmpty())
        return;
    // Narrowing a range can change the value and raise valueChanged, which leads through
    // captionSettingsChanged() straight back here. The blockers prevent that; callers read the
    // clamped value afterwards.
    const QSignalBlocker blockLeft(m_left);
    const QSignalBlocker blockTop(m_top);
    m_left->setRange(-m_frame.width(), m_frame.width());
    m_top->setRange(-m_frame.height(), m_frame.height());
}

// The common handler for the caption settings. The limits are renewed even while the writers are
// held off; the selected entry is rewritten only for a real edit. With no row selected, the state
// is still rebuilt and the edit counted.
void EditWindow::captionSettingsChanged() {
    setPositionLimits();
    m_addCaption->setEnabled(!m_captionEdit->text().isEmpty());
    if (!writersRun())
        return;
    // The range includes the frame's width itself, where a caption would start just outside the
    // picture, so it is pulled back by 100: on a width of 800, 800 becomes 700. The setValue()
    // call runs this handler again inside itself, and the second pass finds the value in range.
    if (m_left->value() >= m_frame.width() && m_frame.width() > 0)
        m_left->setValue(m_frame.width() - 100);
    if (m_top->value() >= m_frame.height() && m_frame.height() > 0)
        m_top->setValue(m_frame.height() - 100);
    const int row = m_captions.selectedRow();
    if (row >= 0)
        m_captions.row(row) = entryFromControls(m_captions.row(row));
    rebuildCaptions();
    updatePreview();
    markChanged();
}

// Runs for typing only. With a row selected, each keystroke updates that caption; without one the
// text just waits for the add button.
void EditWindow::captionTextEdited(const QString& typed) {
    QString text = typed;
    text.remove(QStringLiteral("\r\n"));
    // setText() raises textChanged but not textEdited, so putting the shortened text back does not
    // call this handler again.
    if (text != typed)
        m_captionEdit->setText(text);
    m_addCaption->setEnabled(!text.isEmpty());
    const int row = m_captions.selectedRow();
    if (!writersRun() || row < 0)
        return;
    decoration::CaptionEntry e = entryFromControls(m_captions.row(row));
    e.text = decoration::sanitizeCaptionText(text);
    m_captions.row(row) = e;
    if (QListWidgetItem* item = m_captionRows->item(row)) {
        // A change of the item's text also raises itemChanged, which captionRowChecked() would
        // take for a click on the check mark.
        const QSignalBlocker block(m_captionRows);
        item->setText(text);
    }
    rebuildCaptions();
    updatePreview();
    markChanged();
}

// Takes the new selection into m_captions first, since the draw index, the buttons and the
// controls all depend on it. Selecting redraws the preview but does not count as an edit.
void EditWindow::captionRowSelected() {
    m_captions.select(m_captionRows->currentRow());
    const int row = m_captions.selectedRow();
    m_selection.captionIndex = m_captions.selectedDrawIndex();
    m_selection.captionFrameShown = m_selection.captionIndex >= 0;
    m_deleteCaption->setEnabled(row >= 0);
    m_captionUp->setEnabled(row > 0);
    m_captionDown->setEnabled(row >= 0 && row + 1 < m_captions.count());
    if (row >= 0)
        showEntryInControls(m_captions.row(row));
    updatePreview();
}

// itemChanged does not say what changed, so the check state is read from the item and passed on as
// it is.
void EditWindow::captionRowChecked(QListWidgetItem* item) {
    const int row = m_captionRows->row(item);
    m_captions.setChecked(row, item->checkState() == Qt::Checked);
    rebuildCaptions();
    if (writersRun()) {
        updatePreview();
        markChanged();
    }
}

void EditWindow::deleteCaptionClick() {
    m_captions.remove(m_captions.selectedRow());
    fillCaptionRows();
    rebuildCaptions();
    // The prompt text enters the box through setText(), so it enables the add button but is not
    // treated as typing.
    if (m_captions.count() == 0)
        m_captionEdit->setText(tx("Main", "InputText", "Please enter the text in here"));
    if (writersRun()) {
        updatePreview();
        markChanged();
    }
}

void EditWindow::moveCaptionClick(bool up) {
    const int row = m_captions.selectedRow();
    // The list refuses a move that it cannot make; then nothing is rebuilt and no edit is counted.
    if (!(up ? m_captions.moveUp(row) : m_captions.moveDown(row)))
        return;
    fillCaptionRows();
    rebuildCaptions();
    if (writersRun()) {
        updatePreview();
        markChanged();
    }
}

// The animation preview of timed captions: after a second, the selected caption on black
// plays its enter effect (or its exit effect backwards) over tiled black to its end; a second
// later the preview is back.
void EditWindow::captionPreviewClick(bool exit) {
    // The animation needs a selected caption, and the player is shared with the transition
    // preview, so a busy one is left alone.
    if (m_captions.selectedRow() < 0 || m_player->isBusy())
        return;
    m_captionPreviewReverse = exit;
    // Playing begins only a second later, at the first tick. Both buttons go off now and come back
    // at the closing tick, so a second press cannot restart the timer in between.
    m_captionPreviewEnter->setEnabled(false);
    m_captionPreviewExit->setEnabled(false);
    m_player->setReverse(exit);
    m_player->setGeometry(m_preview->geometry());
    // An image with a zero side would be null, so each side is at least one pixel. The same black
    // serves as background and picture, which keeps the player black until the first tick.
    QImage clear(std::max(1, m_preview->width()), std::max(1, m_preview->height()),
                 QImage::Format_ARGB32_Premultiplied);
    clear.fill(Qt::black);
    m_player->setBackground(clear);
    m_player->setPicture(clear);
    m_player->show();
    m_player->raise();
    m_captionOverlay->hide();
    m_playing = Playing::CaptionAnimation;
    m_timerCaptionPreview->start();
}

// Called twice per preview: the first call draws the caption and starts the player, the second
// restores the preview and the buttons.
void EditWindow::captionPreviewTick() {
    m_timerCaptionPreview->stop();
    // A timeout that arrives when the player no longer belongs to the caption animation is
    // dropped, so it cannot disturb another preview.
    if (m_playing != Playing::CaptionAnimation)
        return;
    if (!m_captionPlayed) {
        // First tick: draw and play.
        draw::Bitmap drawn(std::max(1, m_frame.width()), std::max(1, m_frame.height()));
        drawn.fill(0xFF000000u);
        // The selection is read again because it can have changed during the second of waiting; if
        // it is gone, plain black is played.
        const int row = m_captions.selectedRow();
        if (row >= 0) {
            // Works on a copy: a caption whose check mark is off can be previewed too, and the
            // entry in the list stays disabled.
            decoration::CaptionEntry entry = m_captions.row(row);
            entry.enabled = true;
            slide::CaptionContext context;
            context.frame = m_frame;
            slide::drawDynamicTexts(drawn, decoration::writeCaptions({entry}), context, false, 100);
        }
        QImage black(std::max(1, m_preview->width()), std::max(1, m_preview->height()),
                     QImage::Format_ARGB32_Premultiplied);
        black.fill(Qt::black);
        m_player->setBackground(black);
        m_player->setPicture(drawn.image());
        // The effect comes from the lists on the page, and the exit list applies when the
        // animation runs backwards. Position and list have to belong together, or the position
        // would be converted to the wrong effect number.
        m_player->setStyle(decoration::effectNumberAt(
            m_captionPreviewReverse ? m_exitEffect->currentIndex() : m_enterEffect->currentIndex(),
            m_captionPreviewReverse ? decoration::EffectList::Exit
                                    : decoration::EffectList::Enter));
        // Set before start(), so the next timeout takes the closing branch below.
        m_captionPlayed = true;
        m_player->start();
        return;
    }
    // Second tick: the preview is back.
    m_captionPlayed = false;
    // Releases the player before the overlay is placed again; captionPreviewClick() had hidden the
    // overlay so that it would not lie over the animation.
    m_playing = Playing::Nothing;
    m_player->hide();
    m_preview->show();
    m_captionPreviewEnter->setEnabled(true);
    m_captionPreviewExit->setEnabled(true);
    placeCaptionOverlay();
}

} // namespace editor
