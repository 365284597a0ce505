#include "platform/skin/message_box.h"
#include "platform/skin/picture_button.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace skin;

class TestSkin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void responderAnswersAndSeesRequest() {
        MessageRequest seen;
        setMessageResponder([&](const MessageRequest& r) {
            seen = r;
            return Button::No;
        });
        QCOMPARE(messageBox(nullptr, MessageKind::Confirmation, QStringLiteral("Stop?"),
                            QStringLiteral("Title"), Button::Yes | Button::No),
                 Button::No);
        QCOMPARE(seen.text, QStringLiteral("Stop?"));
        QCOMPARE(seen.caption, QStringLiteral("Title"));
        QVERIFY(seen.buttons.testFlag(Button::Yes));
        QCOMPARE(seen.kind, MessageKind::Confirmation);
        setMessageResponder({});
    }

    // The responder sees the Yes-to-All button and may press it.
    void responderAnswersYesToAll() {
        setMessageResponder([](const MessageRequest& r) {
            return r.buttons.testFlag(Button::YesToAll) ? Button::YesToAll : Button::No;
        });
        QCOMPARE(messageBox(nullptr, MessageKind::Confirmation, QStringLiteral("Lower?"),
                            QStringLiteral("Title"), Button::Yes | Button::No | Button::YesToAll),
                 Button::YesToAll);
        setMessageResponder({});
    }

    // The real box shows Yes to All with its Japanese caption, and pressing it answers so.
    void realBoxPressesYesToAll() {
        useJapaneseButtonCaptions();
        QStringList shown;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            for (QAbstractButton* b : box->buttons())
                shown << b->text();
            for (QAbstractButton* b : box->buttons())
                if (b->text() == QStringLiteral("すべてはい(&A)"))
                    b->click();
        });
        const Button answer =
            messageBox(nullptr, MessageKind::Confirmation, QStringLiteral("Lower?"),
                       QStringLiteral("Title"), Button::Yes | Button::No | Button::YesToAll);
        QCOMPARE(answer, Button::YesToAll);
        shown.sort();
        QStringList expected{"いいえ(&N)", "すべてはい(&A)", "はい(&Y)"};
        expected.sort();
        QCOMPARE(shown, expected);
        for (Button b : {Button::Ok, Button::Cancel, Button::Yes, Button::No, Button::Abort,
                         Button::Retry, Button::Ignore, Button::YesToAll})
            setButtonCaption(b, QString());
    }

    void buttonCaptionsFallBackToEnglish() {
        QCOMPARE(buttonCaption(Button::Retry), QStringLiteral("&Retry"));
        setButtonCaption(Button::Yes, QStringLiteral("はい(&Y)"));
        QCOMPARE(buttonCaption(Button::Yes), QStringLiteral("はい(&Y)"));
        setButtonCaption(Button::Yes, QString());
        QCOMPARE(buttonCaption(Button::Yes), QStringLiteral("&Yes"));
    }

    void pictureButtonFollowsPointer() {
        PictureButton b;
        b.resize(40, 20);
        QVector<QPixmap> pics(9, QPixmap(40, 20));
        b.setPictures(pics);
        b.setTag(6);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        QSignalSpy clicks(&b, &PictureButton::clicked);
        QCOMPARE(b.shownIndex(), 6);
        QTest::mouseMove(&b, QPoint(5, 5));
        QCOMPARE(b.shownIndex(), 7);
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(b.shownIndex(), 8);
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QCOMPARE(b.shownIndex(), 6);
        QCOMPARE(clicks.count(), 1);
        // A release outside the button is no click.
        QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(60, 5));
        QCOMPARE(clicks.count(), 1);
    }
};

QTEST_MAIN(TestSkin)
#include "test_skin.moc"
