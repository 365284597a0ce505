#include "platform/skin/message_box.h"
#include "platform/skin/picture_button.h"
#include "platform/skin/qt_translation.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTranslator>
#include <QWindow>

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

    // Qt's standard buttons speak Japanese once the translation is in, English again without it.
    void qtTextsInJapanese() {
        const QString file =
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_ja.qm");
        if (!QFileInfo::exists(file))
            QSKIP("Qt's Japanese translation is not installed");
        QTranslator* translator = useJapaneseQtTexts(*qApp);
        QVERIFY(translator);
        QCOMPARE(translator->parent(), qApp);
        {
            QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
            QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("キャンセル"));
        }
        delete translator;
        QDialogButtonBox box(QDialogButtonBox::Cancel);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Cancel"));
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

    // A button that stays pressed keeps its pressed picture after its click, also while a
    // window its click opened blocks it; it lifts when the pointer leaves it, or when that
    // window goes and the pointer is no longer over it.
    void stayingPressedButton() {
        PictureButton b;
        b.resize(40, 20);
        b.setPictures(QVector<QPixmap>(9, QPixmap(40, 20)));
        b.setTag(6);
        b.setStaysPressed(true);
        b.show();
        QVERIFY(QTest::qWaitForWindowExposed(&b));
        auto clickAndBlock = [&](QPoint pointerAfter) {
            QTest::mouseMove(&b, QPoint(5, 5));
            QTest::mousePress(&b, Qt::LeftButton, {}, QPoint(5, 5));
            QTest::mouseRelease(&b, Qt::LeftButton, {}, QPoint(5, 5));
            QCOMPARE(b.shownIndex(), 8);
            QEvent blocked(QEvent::WindowBlocked);
            QApplication::sendEvent(&b, &blocked);
            QCOMPARE(b.shownIndex(), 8);
            QCursor::setPos(b.mapToGlobal(pointerAfter));
            QEvent unblocked(QEvent::WindowUnblocked);
            QApplication::sendEvent(&b, &unblocked);
        };
        clickAndBlock(QPoint(200, 200));
        QCOMPARE(b.shownIndex(), 6);
        clickAndBlock(QPoint(5, 5));
        QCOMPARE(b.shownIndex(), 8);
        QTest::mouseMove(&b, QPoint(6, 6));
        QCOMPARE(b.shownIndex(), 8);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(&b, &leave);
        QCOMPARE(b.shownIndex(), 6);
    }

    // The pointer rests on the button when its click takes the pointer away from the window: a
    // modal dialog run inside the click or just after it (the pointer moves into the dialog and
    // closes it there, beside the button), or the window hidden while another program's window
    // covers it and shown again. No leave event reaches a blocked or hidden window, yet the
    // button is idle (its normal picture) once the window is back, and stays so when the
    // pointer moves on. Events go through the window system layer, so modal blocking applies
    // as on a desktop.
    void pictureButtonIdleAfterItsWindowWasTaken_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("dialog run inside the click") << 0;
        QTest::newRow("dialog opened after the click returns") << 1;
        QTest::newRow("window hidden and shown again") << 2;
    }
    void pictureButtonIdleAfterItsWindowWasTaken() {
        QFETCH(int, mode);
        QWidget top;
        top.resize(200, 100);
        auto* b = new PictureButton(&top);
        b->setGeometry(10, 10, 40, 20);
        QVector<QPixmap> pics;
        for (const QColor& c : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
            QPixmap p(40, 20);
            p.fill(c);
            pics << p;
        }
        b->setPictures(pics);
        b->setTag(0);
        top.show();
        QVERIFY(QTest::qWaitForWindowExposed(&top));
        QWindow* window = top.windowHandle();
        const QPoint onButton(30, 20);
        bool taken = false;
        auto takeWindow = [&] {
            if (mode == 2) {
                top.hide();
                top.show();
            } else {
                QDialog dialog(&top);
                dialog.resize(60, 40);
                QTimer::singleShot(0, &dialog, [&] {
                    QTest::mouseMove(dialog.windowHandle(), QPoint(5, 5));
                    dialog.accept();
                });
                dialog.exec();
            }
            taken = true;
        };
        connect(b, &PictureButton::clicked, this, [&] {
            // The hand moves on the button a little once the click is in.
            QTest::mouseMove(window, onButton + QPoint(1, 0));
            if (mode == 1)
                QTimer::singleShot(0, this, takeWindow);
            else
                takeWindow();
        });
        QTest::mouseMove(window, onButton);
        QCOMPARE(b->shownIndex(), 1);
        QTest::mouseClick(window, Qt::LeftButton, {}, onButton);
        QTRY_VERIFY(taken);
        QCOMPARE(b->shownIndex(), 0);
        QCOMPARE(b->grab().toImage().pixelColor(20, 10), QColor(Qt::red));
        QTest::mouseMove(window, QPoint(150, 80));
        QCOMPARE(b->shownIndex(), 0);
    }
};

QTEST_MAIN(TestSkin)
#include "test_skin.moc"
