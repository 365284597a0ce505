#pragma once
// Answers every skinned message box while it lives and records what was asked; header only,
// for tests that link platform_skin.

#include "platform/skin/message_box.h"

#include <QList>

namespace testsupport {

struct MessageAnswers {
    QList<skin::MessageRequest> asked;
    skin::Button answer;
    explicit MessageAnswers(skin::Button a = skin::Button::Ok) : answer(a) {
        skin::setMessageResponder([this](const skin::MessageRequest& r) {
            asked << r;
            return answer;
        });
    }
    ~MessageAnswers() { skin::setMessageResponder({}); }
    MessageAnswers(const MessageAnswers&) = delete;
    MessageAnswers& operator=(const MessageAnswers&) = delete;
};

} // namespace testsupport
