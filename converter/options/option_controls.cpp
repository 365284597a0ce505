/*
 * Holds the small input widgets of the options window and the functions that move values between
 * any of its controls and plain text. controlValue and setControlValue are a pair: for each
 * FieldKind one writes the text that the other reads, so a change to one needs the same change in
 * the other. onControlChanged hooks a callback to whichever signal a widget reports changes with.
 * Values set by code raise these signals too, so a caller filling controls must expect the
 * callback.
 */
#include "converter/options/option_controls.h"

#include "converter/queue/time_text.h"
#include "platform/ini/ini_file.h"

#include <QAbstractSlider>
#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>

namespace options {

// Lays the items out row by row: with 3 columns, item 5 lands in row 1, column 2. The button id is
// the item's position, which makes it the group's index. columns must be above 0, since it
// divides.
ChoiceGroup::ChoiceGroup(const QString& title, const QStringList& items, int columns,
                         QWidget* parent)
    : QGroupBox(title, parent), m_group(new QButtonGroup(this)) {
    auto* grid = new QGridLayout(this);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        grid->addWidget(b, i / columns, i % columns);
    }
    // Moving the choice toggles two buttons, the old one off and the new one on. Only the second
    // is passed on, so listeners hear one change with the new index.
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
        if (on)
            Q_EMIT currentIndexChanged(id);
    });
}

// Gives -1 while nothing is checked.
int ChoiceGroup::currentIndex() const {
    return m_group->checkedId();
}

// An index without a button changes nothing, and checking the button already chosen sends no
// signal.
void ChoiceGroup::setCurrentIndex(int index) {
    if (QAbstractButton* b = m_group->button(index))
        b->setChecked(true);
}

void ChoiceGroup::setItemText(int index, const QString& text) {
    if (QAbstractButton* b = m_group->button(index))
        b->setText(text);
}

namespace {
// Colours are held with red in the lowest byte, the reverse of the usual RRGGBB order: 0x0000FF is
// red and 0xFF0000 is blue. bgr() is the inverse, and red 1, green 2, blue 3 give 0x030201.
QColor qColour(quint32 c) {
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
quint32 bgr(const QColor& c) {
    return quint32(c.red()) | quint32(c.green()) << 8 | quint32(c.blue()) << 16;
}
} // namespace

// m_colour starts one bit off the wanted colour, because setColour returns early on an equal value
// and would otherwise never set the style sheet.
ColourButton::ColourButton(quint32 colour, QWidget* parent)
    : QPushButton(parent), m_colour(colour ^ 1) {
    setColour(colour);
    setFixedSize(40, 22);
    // The dialog sits behind a replaceable function; an empty result keeps the colour, and an
    // empty chooser makes the click do nothing.
    chooser = [this](quint32 current) -> std::optional<quint32> {
        const QColor c = QColorDialog::getColor(qColour(current), this);
        if (!c.isValid())
            return std::nullopt;
        return bgr(c);
    };
    connect(this, &QPushButton::clicked, this, [this] {
        if (!chooser)
            return;
        if (const std::optional<quint32> c = chooser(m_colour))
            setColour(*c);
    });
}

void ColourButton::setColour(quint32 colour) {
    // An unchanged colour sends no signal, so setting the same value again does not reach the
    // listeners.
    if (colour == m_colour)
        return;
    m_colour = colour;
    setStyleSheet(QStringLiteral("background-color: %1").arg(qColour(colour).name()));
    Q_EMIT colourChanged(colour);
}

FontButton::FontButton(QWidget* parent) : QPushButton(QStringLiteral("A"), parent) {
    connect(this, &QPushButton::clicked, this, [this] {
        QFont f(m_font.name, m_font.size);
        f.setBold(m_font.bold);
        f.setItalic(m_font.italic);
        f.setUnderline(m_font.underline);
        f.setStrikeOut(m_font.strikeOut);
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, f, this, dialogTitle);
        if (!ok)
            return;
        // Starts from the current font, so fields that the dialog does not offer keep their
        // values.
        queue::OverlayFont o = m_font;
        o.name = chosen.family();
        // pointSize() is -1 for a font sized in pixels; the old size then stays.
        o.size = chosen.pointSize() > 0 ? chosen.pointSize() : o.size;
        o.bold = chosen.bold();
        o.italic = chosen.italic();
        o.underline = chosen.underline();
        o.strikeOut = chosen.strikeOut();
        setOverlayFont(o);
    });
}

// Unlike setColour it signals even when the font is the same.
void FontButton::setOverlayFont(const queue::OverlayFont& font) {
    m_font = font;
    Q_EMIT overlayFontChanged();
}

TimeEdit::TimeEdit(QWidget* parent) : QLineEdit(parent) {
    // The mask supplies the colons and the dot and shows empty places as blanks, so text read
    // during typing can contain spaces; it is put in order when the focus leaves.
    setInputMask(QStringLiteral("90:00:00.000; "));
    setMaxLength(12);
    setText(QStringLiteral("00:00:00.000"));
}

int64_t TimeEdit::timeUs() const {
    return queue::timeStrToDuration(text());
}

// setText clears the modified mark, so a time set by code does not lead to timeLeft.
void TimeEdit::setTimeUs(int64_t us) {
    setText(timeText(us));
}

void TimeEdit::keyPressEvent(QKeyEvent* event) {
    // Enter moves on to the next control. Handing it to QLineEdit would let it travel up to the
    // dialog and press the default button.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void TimeEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Only typing sets the modified mark, so merely passing through the field neither rewrites the
    // text nor sends timeLeft.
    if (!isModified())
        return;
    // Normalised before the signal, so a listener that reads the field gets the final time.
    setText(canonicalTimeText(text()));
    setModified(false);
    Q_EMIT timeLeft();
}

QLabel* captionLabel(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// Turns the control's state into its field text. A widget that does not fit the kind gives an
// empty string, not an error.
QString controlValue(const QWidget* c, FieldKind kind) {
    switch (kind) {
    case FieldKind::Check:
        if (auto* b = qobject_cast<const QCheckBox*>(c))
            return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        // A checkable group box serves as a switch of its own.
        if (auto* g = qobject_cast<const QGroupBox*>(c))
            return g->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
        break;
    case FieldKind::Text:
        if (auto* e = qobject_cast<const QLineEdit*>(c))
            return e->text();
        break;
    case FieldKind::Number:
        if (auto* s = qobject_cast<const QSpinBox*>(c))
            return QString::number(s->value());
        if (auto* s = qobject_cast<const QAbstractSlider*>(c))
            return QString::number(s->value());
        break;
    case FieldKind::Index:
        if (auto* b = qobject_cast<const QComboBox*>(c))
            return QString::number(b->currentIndex());
        if (auto* g = qobject_cast<const ChoiceGroup*>(c))
            return QString::number(g->currentIndex());
        break;
    case FieldKind::Time:
        if (auto* e = qobject_cast<const TimeEdit*>(c))
            return QString::number(e->timeUs());
        break;
    case FieldKind::Colour:
        if (auto* b = qobject_cast<const ColourButton*>(c))
            return QString::number(b->colour());
        break;
    case FieldKind::Volume:
        // The edit shows the percentage; the value in 256ths is held in its hint.
        return c->toolTip();
    case FieldKind::Encoding:
        if (auto* b = qobject_cast<const QComboBox*>(c)) {
            // No selection, or an item past the table, is written as 100.
            const int item = b->currentIndex();
            return item >= 0 && item < int(characterSets().size())
                       ? QString::number(characterSets()[size_t(item)].value)
                       : QStringLiteral("100");
        }
        break;
    case FieldKind::Font:
        if (auto* b = qobject_cast<const FontButton*>(c))
            return fontFieldText(b->overlayFont());
        break;
    }
    return {};
}

void setControlValue(QWidget* c, FieldKind kind, const QString& value) {
    // Text that does not parse counts as 0. Check compares the raw text instead, so only an exact
    // "1" switches on.
    const int number = ini::parseInt(value.trimmed()).value_or(0);
    switch (kind) {
    case FieldKind::Check:
        if (auto* b = qobject_cast<QCheckBox*>(c))
            b->setChecked(value == QLatin1String("1"));
        else if (auto* g = qobject_cast<QGroupBox*>(c))
            g->setChecked(value == QLatin1String("1"));
        break;
    case FieldKind::Text:
        if (auto* e = qobject_cast<QLineEdit*>(c))
            e->setText(value);
        break;
    case FieldKind::Number:
        if (auto* s = qobject_cast<QSpinBox*>(c))
            s->setValue(number);
        else if (auto* s = qobject_cast<QAbstractSlider*>(c))
            s->setValue(number);
        break;
    case FieldKind::Index:
        // An index the list does not have leaves it as it is.
        if (auto* b = qobject_cast<QComboBox*>(c)) {
            if (number >= 0 && number < b->count())
                b->setCurrentIndex(number);
        } else if (auto* g = qobject_cast<ChoiceGroup*>(c)) {
            g->setCurrentIndex(number);
        }
        break;
    case FieldKind::Time:
        if (auto* e = qobject_cast<TimeEdit*>(c))
            e->setTimeUs(value.toLongLong());
        // Read as 64 bits from the text, not from number: microseconds pass the 32-bit limit after
        // about 35 minutes.
        break;
    case FieldKind::Colour:
        if (auto* b = qobject_cast<ColourButton*>(c))
            b->setColour(value.toUInt());
        break;
    case FieldKind::Volume:
        if (auto* e = qobject_cast<QLineEdit*>(c)) {
            // The hint goes first: setText raises textChanged, and a listener calling controlValue
            // at that moment reads the hint, which must already hold the new value.
            e->setToolTip(value);
            e->setText(volumePercentText(volumeOfField(value)));
        }
        break;
    case FieldKind::Encoding:
        if (auto* b = qobject_cast<QComboBox*>(c)) {
            const int item = characterSetItem(number);
            // An encoding that is not in the table leaves the selection alone.
            if (item >= 0)
                b->setCurrentIndex(item);
        }
        break;
    case FieldKind::Font:
        if (auto* b = qobject_cast<FontButton*>(c)) {
            // The field text is applied on top of the current font, which is then set as a whole
            // so that the signal goes out once.
            queue::OverlayFont f = b->overlayFont();
            applyFontFieldText(f, value);
            b->setOverlayFont(f);
        }
        break;
    }
}

void onControlChanged(QWidget* c, FieldKind kind, std::function<void()> changed) {
    // Takes no arguments, so it can be connected to each of these signals whatever they carry.
    auto run = [changed] { changed(); };
    // The order matters where one class derives from another: a ChoiceGroup is also a QGroupBox
    // and must be tested first, or it would be connected to toggled and its index changes missed.
    // TimeEdit falls under QLineEdit and so reports each text change, not just the finished time.
    if (auto* b = qobject_cast<QCheckBox*>(c))
        QObject::connect(b, &QCheckBox::toggled, c, run);
    else if (auto* s = qobject_cast<QSpinBox*>(c))
        QObject::connect(s, &QSpinBox::valueChanged, c, run);
    else if (auto* s = qobject_cast<QAbstractSlider*>(c))
        QObject::connect(s, &QAbstractSlider::valueChanged, c, run);
    else if (auto* b = qobject_cast<QComboBox*>(c))
        QObject::connect(b, &QComboBox::currentIndexChanged, c, run);
    else if (auto* g = qobject_cast<ChoiceGroup*>(c))
        QObject::connect(g, &ChoiceGroup::currentIndexChanged, c, run);
    else if (auto* b = qobject_cast<ColourButton*>(c))
        QObject::connect(b, &ColourButton::colourChanged, c, run);
    else if (auto* b = qobject_cast<FontButton*>(c))
        QObject::connect(b, &FontButton::overlayFontChanged, c, run);
    else if (auto* g = qobject_cast<QGroupBox*>(c))
        QObject::connect(g, &QGroupBox::toggled, c, run);
    else if (auto* e = qobject_cast<QLineEdit*>(c))
        QObject::connect(e, &QLineEdit::textChanged, c, run);
    (void)kind;
}

} // namespace options
