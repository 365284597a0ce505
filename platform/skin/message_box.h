#pragma once
// Skinned message boxes. Every box the programs show goes through messageBox(), so tests can
// answer them through a responder instead of a modal window.

#include <QFlags>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace skin {

enum class MessageKind { Information, Warning, Error, Confirmation };

enum class Button {
    None = 0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Abort = 0x10,
    Retry = 0x20,
    Ignore = 0x40,
    YesToAll = 0x80, // yes, and the same answer for the questions of the same kind that follow
};
Q_DECLARE_FLAGS(Buttons, Button)
Q_DECLARE_OPERATORS_FOR_FLAGS(Buttons)

struct MessageRequest {
    MessageKind kind = MessageKind::Information;
    QString text;
    QString caption;
    Buttons buttons = Button::Ok;
};

// Shows a modal box and returns the button pressed; closing the box answers Cancel when it has
// one, else No, else the first button.
Button messageBox(QWidget* parent, MessageKind kind, const QString& text, const QString& caption,
                  Buttons buttons = Button::Ok);

// Captions of the buttons, e.g. the Japanese ones a program sets at start; a button without a
// caption of its own shows its English word.
void setButtonCaption(Button button, const QString& caption);
QString buttonCaption(Button button);
// The Japanese captions the programs give the skin at start.
void useJapaneseButtonCaptions();

// Tests: while a responder is set no box is shown; the responder answers every request.
using MessageResponder = std::function<Button(const MessageRequest&)>;
void setMessageResponder(MessageResponder responder);

} // namespace skin
