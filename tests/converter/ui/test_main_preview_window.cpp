// The main window's preview on real inputs made at test time, offscreen with the dummy sound
// driver: a clip plays, pauses, resumes and stands paused at its start after the end; removing
// or clearing the playing entry stops the player first; merge groups; a DVD title plays
// through its input name and its deinterlace box reopens it paused where it stood; snapshots
// and their folder.

#include "converter/queue/queue_model.h"
#include "converter/ui/main_window.h"
#include "platform/dvd/dvd_plugin.h"
#include "platform/ini/ini_file.h"
#include "platform/skin/message_box.h"
#include "platform/sys/disk_space.h"
#include "platform/sys/shell.h"
#include "test_support.h"
#include "texts/texts.h"
#include "window_state.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

using namespace queue;
using media::PlayState;

namespace {

using windowtest::stateIn;

// Finds a push button by its object name and returns null when there is none. Most callers click
// the result directly, so renaming a button in the window breaks these cases.
QPushButton* button(MainWindow& w, const char* name) {
    return w.findChild<QPushButton*>(QLatin1String(name));
}

// Returns the first node whose input name equals the path exactly, or null. mergeGroups() calls it
// before it adds members with the same input names, so it still finds the queue's own entries.
QueueNode* nodeOfInput(MainWindow& w, const QString& input) {
    for (QueueNode* n : w.tasks().nodes())
        if (n->rec.InputFileName == input)
            return n;
    return nullptr;
}

// Runs the event loop while it waits, so the player's queued signals are handled. It returns true
// as soon as the state is reached and false after 20 seconds.
bool waitForState(MainWindow& w, PlayState s) {
    return QTest::qWaitFor([&] { return w.previewPlayer().state() == s; }, 20000);
}

} // namespace

// Two short clips and a disc are made once; each case then opens its own window, adds an input and
// drives the preview by clicking the real buttons. What the player does is read from
// previewPlayer(): its state, position and current frame. Playback runs in real time, so the cases
// poll with long limits and do not expect a state at a fixed moment.
class TestMainPreviewWindow : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Two seconds long; m_clip2 lasts one second. mergeGroups() relies on the sum of the two.
    QString m_clip;
    QString m_clip2;
    QList<skin::MessageRequest> m_boxes;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_clip = m_dir.filePath("clip.mp4");
        m_clip2 = m_dir.filePath("second.mp4");
        QVERIFY(testsupport::makeClip(m_clip, 2.0));
        QVERIFY(testsupport::makeClip(m_clip2, 1.0));
        QVERIFY(testsupport::makeDvdFixture(m_dir.path()));
        skin::setMessageResponder([this](const skin::MessageRequest& r) {
            m_boxes << r;
            return skin::Button::Ok;
        });
    }
    // The responder from initTestCase() stays in place, so clearing the list is enough for a case
    // to count its own boxes.
    void init() { m_boxes.clear(); }

    // One window goes through the whole course, since each step starts from the state the step
    // before left: playing, muted and unmuted, paused, resumed, ended, stopped.
    void clipPlaysPausesResumesAndEndsPausedAtTheStart() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        w.addPaths({m_clip});
        QPushButton* play = button(w, "btnPlay");
        QPushButton* stop = button(w, "btnStopPlay");
        auto* slider = w.findChild<QSlider*>(QStringLiteral("previewSlider"));
        QVERIFY(play && stop && slider);
        QCOMPARE(slider->maximum(), 190);
        QVERIFY(play->isEnabled());
        QVERIFY(!stop->isEnabled());
        QStringList labelsAtEnd;
        auto* label = w.findChild<QLabel*>(QStringLiteral("previewLabel"));
        QVERIFY(label);
        // The player goes on from End to Pause, so polling could miss the end. Connected before
        // the first click, the slot notes the label and the slider at the moment End is reported.
        connect(&w.previewPlayer(), &media::Player::stateChanged, this, [&](PlayState s) {
            if (s == PlayState::End)
                labelsAtEnd << label->text() << QString::number(slider->value());
        });
        play->click();
        QVERIFY(w.previewPlayer().isOpen());
        QVERIFY(stop->isEnabled());
        // A position beyond 0.3 s shows that playback advances, not merely that the file opened.
        QTRY_VERIFY_WITH_TIMEOUT(w.previewPlayer().positionUs() > 300000, 20000);
        QTRY_VERIFY(slider->value() > 0);
        QVERIFY(label->text().endsWith(" / 00:02"));

        // The audio chooser's last item mutes the preview, a track plays its stream.
        auto* audio = w.findChildren<QComboBox*>().value(2);
        // Two items for one sound track: the track and the item that mutes.
        QVERIFY(audio && audio->count() == 2);
        // Setting the index alone does not count as a user's choice in Qt, so activated() is
        // emitted by hand, here and for the way back.
        audio->setCurrentIndex(1);
        Q_EMIT audio->activated(1);
        QVERIFY(w.previewPlayer().isMuted());
        audio->setCurrentIndex(0);
        Q_EMIT audio->activated(0);
        QVERIFY(!w.previewPlayer().isMuted());
        // The chooser and the file number their streams differently: item 0 of the chooser is
        // stream 1 of the file.
        QCOMPARE(w.previewPlayer().audioStreamIndex(), 1);

        play->click();
        QCOMPARE(w.previewPlayer().state(), PlayState::Pause);
        const int64_t held = w.previewPlayer().positionUs();
        // A player that ran on would move about 300000 microseconds in this time, far above the
        // 50000 allowed below.
        QTest::qWait(300);
        QVERIFY(std::abs(w.previewPlayer().positionUs() - held) < 50000);
        // Resumed: the player stands in Play again.
        play->click();
        QCOMPARE(w.previewPlayer().state(), PlayState::Play);
        // Resuming goes on from the held position; a restart from the beginning would fall below
        // it.
        QVERIFY(w.previewPlayer().positionUs() >= held);

        QTRY_VERIFY_WITH_TIMEOUT(!labelsAtEnd.isEmpty(), 20000);
        // The slot adds two strings for each End. Exactly two entries mean that the end came once,
        // with the label and the slider already reset.
        QCOMPARE(labelsAtEnd, (QStringList{"00:00 / 00:00", "0"}));
        // After the end the file stays open and paused near its start, so Play can begin again;
        // closing it is left to the Stop button below.
        QVERIFY(waitForState(w, PlayState::Pause));
        QTRY_VERIFY(w.previewPlayer().positionUs() < 100000);
        QCOMPARE(slider->value(), 0);
        QVERIFY(play->isEnabled());

        stop->click();
        QVERIFY(!w.previewPlayer().isOpen());
        QCOMPARE(label->text(), QStringLiteral("00:00 / 00:00"));
        QVERIFY(!stop->isEnabled());
    }

    // The player lets go of the entry before its node goes.
    void removeAndClearStopThePlayerFirst_data() {
        QTest::addColumn<bool>("clear");
        QTest::newRow("remove") << false;
        QTest::newRow("clear") << true;
    }
    void removeAndClearStopThePlayerFirst() {
        QFETCH(bool, clear);
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        w.addPaths({m_clip});
        // It starts false and turns true only if the entry is still in the queue when Stop is
        // reported. A missing signal fails the case just as a late one does.
        bool stoppedWithNode = false;
        connect(&w.previewPlayer(), &media::Player::stateChanged, this, [&](PlayState s) {
            if (s == PlayState::Stop)
                stoppedWithNode = w.tasks().topLevelCount() == 1;
        });
        button(w, "btnPlay")->click();
        // The player must be really running, or there would be nothing to stop before the node
        // goes.
        QTRY_VERIFY_WITH_TIMEOUT(w.previewPlayer().positionUs() > 100000, 20000);
        if (clear)
            w.clearQueue();
        else
            w.removeSelected();
        QVERIFY(w.tasks().isEmpty());
        QVERIFY(stoppedWithNode);
        QVERIFY(!w.previewPlayer().isOpen());
        QVERIFY(!button(w, "btnPlay")->isEnabled());
    }

    // The group is built by hand and not by the merge command, so that MergeHasDVDs can be set on
    // plain clips and cleared again, which shows both answers of the Play button.
    void mergeGroups() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        w.addPaths({m_clip, m_clip2});
        QueueNode* a = nodeOfInput(w, m_clip);
        QueueNode* b = nodeOfInput(w, m_clip2);
        QVERIFY(a && b);
        MyRec g;
        g.ImageIndex = kNodeMergeGroup;
        g.Id = QStringLiteral("MergeGroup");
        g.FileType = kFileTypeVideo;
        g.Caption = QStringLiteral("Merge clips - clip");
        // Each record owns its output settings through a unique_ptr, so the group and its members
        // get copies, not the pointer of the entry they come from.
        g.OutFileSet = std::make_unique<OutFileSet>(*a->rec.OutFileSet);
        g.MergeHasDVDs = true;
        // The record is moved into the queue. From here on the group is changed through the
        // returned node, as g no longer holds its contents.
        QueueNode* group = w.tasks().append(std::move(g));
        for (QueueNode* m : {a, b}) {
            MyRec r;
            r.ImageIndex = kNodeFile;
            r.Merged = true;
            // The members are further nodes beside the two entries they come from; the added "m"
            // keeps their ids apart.
            r.Id = m->rec.Id + QStringLiteral("m");
            r.FileType = kFileTypeVideo;
            r.InputFileName = m->rec.InputFileName;
            r.OutFileSet = std::make_unique<OutFileSet>(*m->rec.OutFileSet);
            w.tasks().append(std::move(r), group);
        }
        w.selectNode(group);
        button(w, "btnPlay")->click();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, texts::tx("Dialog", "MergeHasDVDPlayInfo"));
        QVERIFY(!w.previewPlayer().isOpen());

        // With the flag cleared, the same click plays the group. The box count stays at 1, the one
        // from the refusal above; a second box would have its text printed.
        group->rec.MergeHasDVDs = false;
        button(w, "btnPlay")->click();
        QVERIFY2(m_boxes.size() == 1, qPrintable(m_boxes.value(1).text));
        // Playing the group writes a temporary script that joins the members and stores its name
        // in the group's output settings; the player opens that script.
        const QString script = group->rec.OutFileSet->FileName;
        QVERIFY2(QFileInfo(script).fileName().startsWith("~temp") && script.endsWith(".avs"),
                 qPrintable(script));
        QVERIFY(QFile::exists(script));
        QVERIFY(w.previewPlayer().isOpen());
        // The clips last 2.0 s and 1.0 s, 3.0 s together. A limit of 2.8 s leaves room for
        // rounding, while the first clip alone stays well below it.
        QVERIFY(w.previewPlayer().durationUs() > 2800000);
        QTRY_VERIFY_WITH_TIMEOUT(w.previewPlayer().positionUs() > 100000, 20000);
    }

    // A DVD title plays through its input name; unticking its deinterlace box changes the name
    // and reopens the paused preview paused at the same position. A chapter's snapshot is
    // named after its caption.
    void dvdTitleDeinterlaceAndChapterSnapshot() {
        QTemporaryDir dir;
        ProgramState st = stateIn(dir);
        st.settings.snapshotFolder = dir.path() + '/';
        // The value 1 gives a .jpg file here; snapshotsAndTheirFolder() sets 3 and gets .png.
        st.settings.ImageFormats = 1;
        MainWindow w(std::move(st));
        // No init() of this class loads the DVD layer, so the case does it before it adds the
        // disc.
        QVERIFY(dvd::initialize(dvd::buildInitText()));
        w.addDvdSource(m_dir.filePath("disc/"));
        QCOMPARE(w.tasks().topLevelCount(), 1);
        QueueNode* title1 = w.tasks().topLevel(0)->children[0].get();
        w.selectNode(title1);
        button(w, "btnPlay")->click();
        QVERIFY2(w.previewPlayer().isOpen(), qPrintable(w.previewPlayer().lastError()));
        // The preview must stand well past the start: at 1.5 s a reopening at 0 cannot fall within
        // the 0.2 s allowed below.
        QTRY_VERIFY_WITH_TIMEOUT(w.previewPlayer().positionUs() > 1500000, 20000);
        button(w, "btnPlay")->click();
        QCOMPARE(w.previewPlayer().state(), PlayState::Pause);
        const int64_t at = w.previewPlayer().positionUs();

        auto* box = w.findChild<QCheckBox*>(QStringLiteral("chkDeinterlace"));
        QVERIFY(box && box->isChecked());
        box->click();
        QVERIFY(title1->rec.InputFileName.contains(",Deinterlace=0,"));
        // The name in the output settings must follow the input name; one changed without the
        // other would leave the node with two different sources.
        QCOMPARE(title1->rec.OutFileSet->FileName, title1->rec.InputFileName);
        QVERIFY(w.previewPlayer().isOpen());
        QCOMPARE(w.previewPlayer().state(), PlayState::Pause);
        // The reopened player may still be seeking when click() returns, so the position is
        // polled. Being open and paused is checked at once.
        QTRY_VERIFY(std::abs(w.previewPlayer().positionUs() - at) < 200000);

        QueueNode* chapter = title1->children[0].get();
        // Moving the selection to another entry closes the preview, so the chapter needs its own
        // click on Play.
        w.selectNode(chapter);
        QVERIFY(!w.previewPlayer().isOpen());
        button(w, "btnPlay")->click();
        // A snapshot takes the decoded picture, and an open player may not have one yet.
        QTRY_VERIFY_WITH_TIMEOUT(!w.previewPlayer().currentFrame().isNull(), 20000);
        button(w, "btnSnapShot")->click();
        const QString shot = dir.filePath("Title1_Chapter1.jpg");
        QVERIFY(QFile::exists(shot));
        QCOMPARE(QImageReader(shot).size(), w.previewPlayer().currentFrame().size());
    }

    void snapshotsAndTheirFolder() {
        QTemporaryDir dir;
        // The folder setting ends with a slash and the folder exists before the window is built; a
        // missing folder is the last step of this case.
        ProgramState st = stateIn(dir);
        const QString shots = dir.filePath("shots/");
        QVERIFY(QDir().mkpath(shots));
        st.settings.snapshotFolder = shots;
        st.settings.ImageFormats = 3;
        MainWindow w(std::move(st));
        w.addPaths({m_clip});
        button(w, "btnPlay")->click();
        QTRY_VERIFY_WITH_TIMEOUT(!w.previewPlayer().currentFrame().isNull(), 20000);
        QPushButton* snap = button(w, "btnSnapShot");
        QVERIFY(snap->isEnabled());
        // Two snapshots of one clip: the first takes "clip.png", the second finds that name used
        // and becomes "clip_1.png".
        snap->click();
        snap->click();
        QCOMPARE(QDir(shots).entryList(QDir::Files), (QStringList{"clip.png", "clip_1.png"}));
        // A broken link in the folder takes its name: the snapshot is never written through it.
        const QString elsewhere = dir.filePath("elsewhere.png");
        // QFile::exists() follows links and calls a broken one missing. A name chosen by that test
        // alone would be clip_2.png, and writing to it would create elsewhere.png.
        QVERIFY(QFile::link(elsewhere, shots + "clip_2.png"));
        snap->click();
        QVERIFY(!QFile::exists(elsewhere));
        QVERIFY(QFile::exists(shots + "clip_3.png"));
        QCOMPARE(QImageReader(shots + "clip.png").size(), QSize(320, 240));
        QVERIFY(m_boxes.isEmpty());

        // A folder on an optical disc is refused and the old one stays.
        const QString disc = dir.filePath("disc");
        QVERIFY(QDir().mkpath(disc));
        // A mount table of one line: device, mount point, file system, options and two numbers.
        // The path is made canonical because the temporary folder may itself be reached through a
        // link.
        const QString table = dir.filePath("mounts");
        QFile f(table);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(("/dev/sr0 " + QDir(disc).canonicalPath() + " iso9660 ro 0 0\n").toUtf8());
        f.close();
        auto* menu = w.findChild<QMenu*>(QStringLiteral("pupmenuSnapshop"));
        QVERIFY(menu && menu->actions().size() == 2);
        // The folder button opens that menu under itself.
        button(w, "btnSnapshotFolder")->click();
        QTRY_VERIFY(menu->isVisible());
        menu->hide();
        QList<QUrl> opened;
        // The opener keeps the address and reports success, so no file manager starts during the
        // run.
        sys::setUrlOpenerForTesting([&](const QUrl& u) {
            opened << u;
            return true;
        });
        menu->actions()[0]->trigger();
        sys::setUrlOpenerForTesting({});
        QCOMPARE(opened.size(), 1);
        QCOMPARE(QDir(opened[0].toLocalFile()), QDir(shots));

        QStringList asked;
        // The dialog answers with the same folder both times it is asked. Only the mount table
        // differs, so the refusal comes from the file system named there and not from the path.
        MainWindow::setSnapshotFolderDialogForTesting([&](const QString& title, const QString& at) {
            asked << title << at;
            return disc;
        });
        sys::setMountTableForTesting(table);
        menu->actions()[1]->trigger();
        sys::setMountTableForTesting({});
        QCOMPARE(asked, (QStringList{texts::tx("Main", "SelectSnapShotDialogTitle"), shots}));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, QStringLiteral("Output folder cannot be located in CD-ROM."));
        QCOMPARE(w.state().settings.snapshotFolder, shots);
        // With the made-up mount table gone, the same folder is an ordinary one and is accepted.
        menu->actions()[1]->trigger();
        MainWindow::setSnapshotFolderDialogForTesting({});
        // In memory the folder carries a slash at its end, as snapshot names are appended to it;
        // in the options file it is stored without one.
        QCOMPARE(w.state().settings.snapshotFolder, disc + '/');
        QCOMPARE(ini::IniFile(w.state().OptionsFile).readString("Options", "ImgOPP"), disc);

        // A missing folder: the error box and the settings window on its second page.
        QVERIFY(QDir(disc).removeRecursively());
        // The box of the refused folder is dropped first, so the count below belongs to the
        // missing folder.
        m_boxes.clear();
        QSignalSpy pages(&w, &MainWindow::optionsRequested);
        snap->click();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, texts::tx("Dialog", "InvalidSnapshotDir"));
        QCOMPARE(pages.size(), 1);
        // The page number counts from zero, so 1 is the second page.
        QCOMPARE(pages[0][0].toInt(), 1);
    }
};

QTEST_MAIN(TestMainPreviewWindow)
#include "test_main_preview_window.moc"
