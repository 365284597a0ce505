/*
 * Builds a modal QMessageBox from a set of button flags, with one table giving each flag its
 * standard button and its English word. Captions and the responder live in function-local statics,
 * so what one caller sets holds for every later box in the process. messageBox() asks the
 * responder first and creates widgets only when none is set. While it adds the buttons it records
 * which flag each stands for, and that record turns the click back into an answer.
 */
#include "platform/skin/message_box.h"

#include <QAbstractButton>
#include <QHash>
#include <QMessageBox>
#include <QPushButton>

#include <array>

namespace skin {
namespace {

struct ButtonInfo {
    Button button;
    QMessageBox::StandardButton standard;
    const char* english;
};

// In the order the box shows them.
constexpr std::array<ButtonInfo, 8> kButtons{{
    {Button::Ok, QMessageBox::Ok, "OK"},
    {Button::Cancel, QMessageBox::Cancel, "Cancel"},
    {Button::Yes, QMessageBox::Yes, "&Yes"},
    {Button::YesToAll, QMessageBox::YesToAll, "Yes to &All"},
    {Button::No, QMessageBox::No, "&No"},
    {Button::Abort, QMessageBox::Abort, "&Abort"},
    {Button::Retry, QMessageBox::Retry, "&Retry"},
    {Button::Ignore, QMessageBox::Ignore, "&Ignore"},
}};

// Keyed by the flag's number; a second caption for the same button replaces the first.
QHash<int, QString>& captions() {
    static QHash<int, QString> table;
    return table;
}

MessageResponder& responder() {
    static MessageResponder r;
    return r;
}

// Yes with No gives No; Abort, Retry and Ignore together give Abort, the first of them in
// kButtons. The last return serves a set that holds none of the table's flags.
Button closeAnswer(Buttons buttons) {
    if (buttons & Button::Cancel)
        return Button::Cancel;
    if (buttons & Button::No)
        return Button::No;
    for (const auto& info : kButtons)
        if (buttons & info.button)
            return info.button;
    return Button::Ok;
}

QMessageBox::Icon iconOf(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

} // namespace

void setButtonCaption(Button button, const QString& caption) {
    captions().insert(static_cast<int>(button), caption);
}

QString buttonCaption(Button button) {
    auto it = captions().constFind(static_cast<int>(button));
    // An empty caption counts as none, so storing an empty string brings the English word back.
    if (it != captions().constEnd() && !it->isEmpty())
        return *it;
    for (const auto& info : kButtons)
        if (info.button == button)
            return QString::fromLatin1(info.english);
    return {};
}

void useJapaneseButtonCaptions() {
    setButtonCaption(Button::Ok, QStringLiteral("&OK"));
    setButtonCaption(Button::Cancel, QStringLiteral("キャンセル(&C)"));
    setButtonCaption(Button::Yes, QStringLiteral("はい(&Y)"));
    setButtonCaption(Button::No, QStringLiteral("いいえ(&N)"));
    setButtonCaption(Button::Abort, QStringLiteral("中止(&A)"));
    setButtonCaption(Button::Retry, QStringLiteral("再試行(&R)"));
    setButtonCaption(Button::Ignore, QStringLiteral("無視(&I)"));
    setButtonCaption(Button::YesToAll, QStringLiteral("すべてはい(&A)"));
}

void setMessageResponder(MessageResponder r) {
    responder() = std::move(r);
}

Button messageBox(QWidget* parent, MessageKind kind, const QString& text, const QString& caption,
                  Buttons buttons) {
    // Done before the responder is asked, so neither it nor the box meets an empty set.
    if (buttons == Buttons())
        buttons = Button::Ok;
    if (responder())
        return responder()(MessageRequest{kind, text, caption, buttons});

    QMessageBox box(iconOf(kind), caption, text, QMessageBox::NoButton, parent);
    QHash<QAbstractButton*, Button> made;
    for (const auto& info : kButtons) {
        if (!(buttons & info.button))
            continue;
        QAbstractButton* b = box.addButton(info.standard);
        // Replaces the text Qt gave the standard button; the button keeps its standard role.
        b->setText(buttonCaption(info.button));
        made.insert(b, info.button);
    }
    box.exec();
    QAbstractButton* clicked = box.clickedButton();
    // The fallback covers a null pointer as well as a button that was not added here.
    return made.value(clicked, closeAnswer(buttons));
}

} // namespace skin
