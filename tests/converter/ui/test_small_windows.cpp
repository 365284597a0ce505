// The run's small windows: the add-files window that cannot be closed while it counts, the
// finished list's lines, and the progress window's preview pages (named in the order they were
// made, one per task, gone when their task ends; the gauge follows the page shown).

#include "converter/queue/conversion_runner.h"
#include "converter/ui/progress_window.h"
#include "converter/ui/small_windows.h"
#include "platform/skin/message_box.h"

#include <QLabel>
#include <QProgressBar>
#include <QTabWidget>
#include <QTest>

using namespace queue;

namespace {

QImage frame(QColor c) {
    QImage f(320, 240, QImage::Format_ARGB32_Premultiplied);
    f.fill(c);
    return f;
}

} // namespace

class TestSmallWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void addFileWindowClosesOnlyInErrorView() {
        AddFileWindow w;
        w.setMaximum(3);
        w.show();
        w.step();
        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        w.addErrorLines({"/videos/broken.mp4"});
        w.showErrorView("Unknown format , failed to load file(s): ");
        QVERIFY(w.canClose());
        QCOMPARE(w.errorLines(), QStringList{"/videos/broken.mp4"});
        QVERIFY(w.close());
    }

    void aboutWindowClosesOnAClick() {
        WelcomeWindow w(QString(SUITE_SOURCE_DIR "/resources/"));
        QCOMPARE(w.size(), QSize(469, 250));
        w.show();
        QVERIFY(w.isVisible());
        auto* version = w.findChild<QLabel*>("Label2");
        QVERIFY(version);
        QCOMPARE(version->text(), QString("Version: 2.60.125"));
        QTest::mouseClick(version, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    void finishedLines() {
        QCOMPARE(finishedLine(0, "clip", "Users to stop conversion."),
                 QString("1. clip -- Users to stop conversion."));
        FinishedWindow w;
        w.setLines({finishedLine(0, "a", "x"), finishedLine(1, "b", "y")});
        QCOMPARE(w.lines(), (QStringList{"1. a -- x", "2. b -- y"}));
    }

    void previewPagesFollowTheirTasks() {
        QWidget main;
        main.resize(786, 456);
        main.show();
        QMap<QString, double> progress{{"/out/a.avi", 40.0}, {"/out/b.avi", 75.0}};
        QList<int> stopped;
        ProgressWindow::Callbacks cb;
        cb.taskProgress = [&](const QString& file, QString* text) {
            *text = QString("Progress : %1").arg(progress.value(file));
            return progress.value(file);
        };
        cb.taskIdOf = [](const QString& file) { return file.endsWith("a.avi") ? 1 : 2; };
        cb.stopTask = [&](int id, const QString&) { stopped << id; };
        ProgressWindow w(&main, QString(), 1, true, cb);
        QVERIFY(!w.isVisible());
        auto a = w.previewSink(1, "/out/a.avi");
        auto b = w.previewSink(2, "/out/b.avi");
        // No frame yet: no page, the main window stays usable.
        w.refresh();
        QCOMPARE(w.pageCount(), 0);
        QVERIFY(main.isEnabled());
        QVERIFY(a(frame(Qt::red), 0, 0));
        QTRY_COMPARE(w.pageCount(), 1);
        QVERIFY(b(frame(Qt::blue), 0, 0));
        QTRY_COMPARE(w.pageCount(), 2);
        w.refresh();
        QCOMPARE(w.pages()->tabText(0), QString("Task  1"));
        QCOMPARE(w.pages()->tabText(1), QString("Task  2"));
        QVERIFY(w.isVisible());
        QVERIFY(!main.isEnabled());
        // The page shown last decides the gauge.
        QCOMPARE(w.currentProgressFile(), QString("/out/b.avi"));
        QCOMPARE(w.gauge()->value(), 75);
        w.pages()->setCurrentIndex(0);
        QCOMPARE(w.gauge()->value(), 40);
        // Closing a page asks, stops that task only, and leaves the page to the task's end.
        skin::setMessageResponder([](const skin::MessageRequest&) { return skin::Button::Yes; });
        Q_EMIT w.pages()->tabCloseRequested(1);
        skin::setMessageResponder({});
        QCOMPARE(stopped, QList<int>{2});
        QCOMPARE(w.pageCount(), 2);
        w.taskEnded(2);
        QTRY_COMPARE(w.pageCount(), 1);
        QVERIFY(!b(frame(Qt::blue), 1, 100000));
        w.taskEnded(1);
        QTRY_COMPARE(w.pageCount(), 0);
        w.refresh();
        QVERIFY(!w.isVisible());
        QVERIFY(main.isEnabled());
        // A later page gets the next number: numbers are not reused.
        auto c = w.previewSink(3, "/out/c.avi");
        QVERIFY(c(frame(Qt::green), 0, 0));
        QTRY_COMPARE(w.pageCount(), 1);
        w.refresh();
        QCOMPARE(w.pages()->tabText(0), QString("Task  3"));
    }
};

QTEST_MAIN(TestSmallWindows)
#include "test_small_windows.moc"
