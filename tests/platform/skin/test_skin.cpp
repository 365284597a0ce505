#include "platform/skin/message_box.h"
#include "platform/skin/picture_button.h"

#include <QSignalSpy>
#include <QTest>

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
