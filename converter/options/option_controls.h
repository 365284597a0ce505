#pragma once
// The per-file options window's own controls (a choice group, colour and font buttons, the
// time edit) and the one binding between a control and the control-to-field table's text
// form, which filling, saving and the at-once writes all go through.
//
// Main thread only.

#include "converter/options/option_fields.h"
#include "converter/queue/out_file_set.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <functional>
#include <optional>

class QButtonGroup;
class QLabel;

namespace options {

// A group of radio buttons, one per item, with an item index (-1 none).
class ChoiceGroup : public QGroupBox {
    Q_OBJECT
public:
    ChoiceGroup(const QString& title, const QStringList& items, int columns = 1,
                QWidget* parent = nullptr);
    int currentIndex() const;
    void setCurrentIndex(int index);
    void setItemText(int index, const QString& text);

Q_SIGNALS:
    // The user or the program chose another item.
    void currentIndexChanged(int index);

private:
    QButtonGroup* m_group;
};

// A button that shows and holds a colour (0x00BBGGRR); a click asks for another (through
// chooser, a colour dialog unless replaced).
class ColourButton : public QPushButton {
    Q_OBJECT
public:
    explicit ColourButton(quint32 colour = 0xFFFFFF, QWidget* parent = nullptr);
    quint32 colour() const { return m_colour; }
    void setColour(quint32 colour);
    std::function<std::optional<quint32>(quint32 current)> chooser;

Q_SIGNALS:
    void colourChanged(quint32 colour);

private:
    quint32 m_colour;
};

// The added text's font button: holds the overlay font; a click runs the font dialog.
class FontButton : public QPushButton {
    Q_OBJECT
public:
    explicit FontButton(QWidget* parent = nullptr);
    const queue::OverlayFont& overlayFont() const { return m_font; }
    void setOverlayFont(const queue::OverlayFont& font);
    QString dialogTitle;

Q_SIGNALS:
    void overlayFontChanged();

private:
    queue::OverlayFont m_font;
};

// A time edit: "HH:MM:SS.mmm" under the mask of the window's time edits; leaving it after a
// change rewrites the text canonically and reports timeLeft; Enter moves the focus on.
class TimeEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TimeEdit(QWidget* parent = nullptr);
    int64_t timeUs() const;
    void setTimeUs(int64_t us);

Q_SIGNALS:
    void timeLeft();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

// A label named name whose text the window's text table gives.
QLabel* captionLabel(const char* name, QWidget* parent);

// The control's value in the table's text form, and the control set from one (signals run).
QString controlValue(const QWidget* control, FieldKind kind);
void setControlValue(QWidget* control, FieldKind kind, const QString& value);
// Calls changed after every change of the control's value, by the user or the program.
void onControlChanged(QWidget* control, FieldKind kind, std::function<void()> changed);

} // namespace options
