// The main window's DVD entries on a disc made at test time: the folder, image and drive
// entries add the source's titles; sources without titles, a refused DVD layer and a
// scrambled copy answer with their boxes and add nothing.

#include "converter/queue/dvd_titles.h"
#include "converter/queue/profile_list.h"
#include "converter/ui/add_dialogs.h"
#include "converter/ui/main_window.h"
#include "converter/ui/small_windows.h"
#include "platform/dvd/dvd_plugin.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/suite_options.h"
#include "platform/skin/message_box.h"
#include "test_support.h"
#include "texts/texts.h"
#include "window_state.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace queue;

namespace {

using windowtest::stateIn;

// The File menu's drive, folder and image entries (after the three hidden add entries).
QList<QAction*> dvdEntries(MainWindow& w) {
    // The File menu stands first in the menu bar, and mid(3, 3) takes its actions 3 to 5. In the
    // returned list [0] is the drive entry, [1] the folder entry and [2] the image entry; an entry
    // added above them shifts all three.
    return w.menuBar()->actions().value(0)->menu()->actions().mid(3, 3);
}

} // namespace

// The cases share one disc fixture in m_dir, as the folder "disc" and the image "disc.iso", while
// each builds its own window over its own temporary settings folder. Message boxes are answered at
// once and gathered in m_boxes, and the add dialogs are replaced by functions that name the
// fixture, so a menu entry runs from trigger to filled queue without a user. init() and cleanup()
// put the DVD layer, the boxes and the dialogs back between cases.
class TestDvdCommands : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;
    // Filled by the responder and emptied by init(), so a size of 1 counts the boxes of the
    // running case alone.
    QList<skin::MessageRequest> m_boxes;

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QVERIFY(testsupport::makeDvdFixture(m_dir.path()));
        // The responder stays for the whole run. Answering Ok at once keeps a box from waiting for
        // a click that no one makes.
        skin::setMessageResponder([this](const skin::MessageRequest& r) {
            m_boxes << r;
            return skin::Button::Ok;
        });
    }
    void init() {
        m_boxes.clear();
        // Repeated before each case because layerRefused() initializes the layer with a wrong
        // text, and scrambledCopy() after it needs a layer that reads discs again.
        QVERIFY(dvd::initialize(dvd::buildInitText()));
    }
    // The replaced dialogs hold references to a case's local lists. Qt Test runs cleanup() also
    // after a failed check has left the case early, so no such reference outlives its case.
    void cleanup() { setAddDialogsForTesting({}, {}); }

    void folderEntry() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        const QList<QAction*> entries = dvdEntries(w);
        QCOMPARE(entries[1]->text(), texts::tx("Main", "SelectDVDF"));
        QVERIFY(entries[1]->isEnabled());
        QList<FolderRequest> asked;
        // The second function stands for the folder dialog, the first for the file dialog. It
        // records what the window asked for and answers with the fixture's folder.
        setAddDialogsForTesting({}, [&](const FolderRequest& r) {
            asked << r;
            return m_dir.filePath("disc");
        });
        entries[1]->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, texts::tx("Main", "SelectDVDF"));
        QVERIFY(m_boxes.isEmpty());
        QCOMPARE(w.tasks().topLevelCount(), 1);
        QueueNode* disc = w.tasks().topLevel(0);
        // The caption shows the folder as it was chosen, without a slash at its end. The input
        // name of a title, checked below, carries the slash: "opendvd:", the folder, "/|Title=1,".
        QCOMPARE(disc->rec.Caption, QStringLiteral("DVD  ( %1 )").arg(m_dir.filePath("disc")));
        QCOMPARE(int(disc->children.size()), 3);
        QVERIFY(disc->children[0]->rec.InputFileName.startsWith(
            "opendvd:" + m_dir.filePath("disc") + "/|Title=1,"));
    }

    // A title's choosers show its streams; choosing changes its input name, and the
    // deinterlace box changes the focused chapter alone.
    void choosers() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        w.addDvdSource(m_dir.filePath("disc/"));
        QueueNode* title1 = w.tasks().topLevel(0)->children[0].get();
        w.selectNode(title1);
        // The choosers are found by their place among the window's combo boxes: 2 is audio, 3 is
        // subtitle. A box created ahead of them shifts the numbers; value() gives null past the
        // end, which the next check catches.
        const QList<QComboBox*> boxes = w.findChildren<QComboBox*>();
        QComboBox* audio = boxes.value(2);
        QComboBox* subtitle = boxes.value(3);
        QVERIFY(audio && subtitle);
        QStringList items;
        for (int i = 0; i < audio->count(); ++i)
            items << audio->itemText(i);
        // The streams come first and the item that disables audio last, so two streams make three
        // items.
        QCOMPARE(items, (QStringList{"en AC3 2ch[x80]", "ja AC3 6ch[x81]", "Disable audio"}));
        QCOMPARE(subtitle->itemText(0), QStringLiteral("en[x20]"));
        QVERIFY(audio->isEnabled());
        // setCurrentIndex() does not emit activated(), which Qt keeps for a choice by the user, so
        // the signal is emitted by hand after it.
        audio->setCurrentIndex(1);
        Q_EMIT audio->activated(1);
        // Item 1 is the stream marked x81, and the input name carries its id in decimal: 0x81 = 8
        // * 16 + 1 = 129.
        QVERIFY(title1->rec.InputFileName.contains(",AudioID=129,"));
        subtitle->setCurrentIndex(1);
        Q_EMIT subtitle->activated(1);
        // The item after "en[x20]" is written as id 0, not as a stream's number.
        QVERIFY(title1->rec.InputFileName.contains(",SubtitleID=0,"));

        QueueNode* chapter = title1->children[1].get();
        w.selectNode(chapter);
        // The title was set to audio item 1 above, yet its chapter still shows item 0: each node
        // keeps its own choice, and the choosers are refilled when the focus moves.
        QCOMPARE(audio->currentIndex(), 0);
        auto* deinterlace = w.findChild<QCheckBox*>(QStringLiteral("chkDeinterlace"));
        QVERIFY(deinterlace && deinterlace->isEnabled() && deinterlace->isChecked());
        // click() toggles the box and emits its signals as a user's click does, so nothing is
        // emitted by hand here.
        deinterlace->click();
        QVERIFY(chapter->rec.InputFileName.contains(",Deinterlace=0,"));
        QVERIFY(!chapter->rec.LItem->Param.Deinterlace);
        QVERIFY(title1->rec.LItem->Param.Deinterlace);
    }

    // File information: nothing for no selection or a disc, a window for a file and for a
    // DVD title; afterwards the entry stands as the enable rules set it.
    void fileInformation() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        QAction* info = nullptr;
        QAction* edit = nullptr;
        // Both entries are looked up by their text, not by place. If one is missing its pointer
        // stays null and the check below ends the case.
        for (QAction* a : w.menuBar()->actions().value(0)->menu()->actions())
            if (a->text() == texts::tx("FileInfo", "Caption"))
                info = a;
        for (QAction* a : w.menuBar()->actions().value(1)->menu()->actions())
            if (a->text() == texts::tx("Main", "Menu_Edit_Edit"))
                edit = a;
        QVERIFY(info && edit);
        QList<QStringList> shown;
        // A title's information comes as a modal dialog, which the observer reads: the wildcard
        // with the recursive flag yields the rows of the tree at every depth. A file's information
        // is a window of its own and is read through fileInformationWindow() further down.
        setModalObserver([&](QDialog& d) {
            QStringList lines;
            for (QTreeWidgetItem* item : d.findChild<QTreeWidget*>()->findItems(
                     "*", Qt::MatchWildcard | Qt::MatchRecursive))
                lines << item->text(0);
            shown << lines;
        });
        info->trigger();
        QVERIFY(shown.isEmpty() && !w.fileInformationWindow());

        w.addDvdSource(m_dir.filePath("disc/"));
        w.selectNode(w.tasks().topLevel(0));
        info->trigger();
        QVERIFY(shown.isEmpty() && !w.fileInformationWindow());
        // The entry is compared with Edit, not with a fixed value, because the enable rules treat
        // the two alike: asking for information must not leave it in a state of its own.
        QCOMPARE(info->isEnabled(), edit->isEnabled());

        w.selectNode(w.tasks().topLevel(0)->children[0].get());
        info->trigger();
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown[0].contains("FrameRate: 29.970 fps"), qPrintable(shown[0].join('|')));
        // The SAR shown here is the ratio of the stored frame, 720 : 480 = 3 : 2. It is not the
        // shape of a pixel, which for a 16 : 9 picture of this size would be 32 : 27.
        QVERIFY(shown[0].contains("Resolution: 720 x 480 ( SAR 3 : 2 , DAR 16 : 9 )"));
        QVERIFY(info->isEnabled());
        QCOMPARE(info->isEnabled(), edit->isEnabled());
        setModalObserver({});

        const QString mp3 = dir.filePath("a.mp3");
        QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "sine=duration=1", mp3}));
        w.addPaths({mp3});
        QueueNode* file = nullptr;
        // The disc added earlier is a top-level node too, so the new file is told apart by its
        // ImageIndex.
        for (int i = 0; i < w.tasks().topLevelCount(); ++i)
            if (w.tasks().topLevel(i)->rec.ImageIndex == kNodeFile)
                file = w.tasks().topLevel(i);
        QVERIFY(file);
        w.selectNode(file);
        info->trigger();
        QVERIFY(w.fileInformationWindow());
        QVERIFY(w.fileInformationWindow()->isVisible());
        QCOMPARE(w.fileInformationWindow()->size(), QSize(490, 411));
        // Qt::MatchRecursive alone asks for an exact match at any depth, so a row must read
        // "Encoder: MP3" in full.
        QVERIFY(!w.fileInformationWindow()
                     ->findChild<QTreeWidget*>()
                     ->findItems("Encoder: MP3", Qt::MatchRecursive)
                     .isEmpty());
        QCOMPARE(info->isEnabled(), edit->isEnabled());
        w.fileInformationWindow()->close();
    }

    // The image entry asks through the file dialog, so here the first function is replaced and the
    // second left empty.
    void imageEntry() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        QList<OpenFilesRequest> asked;
        setAddDialogsForTesting(
            [&](const OpenFilesRequest& r) {
                asked << r;
                OpenFilesAnswer a;
                a.files = {m_dir.filePath("disc.iso")};
                return a;
            },
            {});
        dvdEntries(w)[2]->trigger();
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, texts::tx("Main", "SelectDVDI"));
        QCOMPARE(asked[0].filters.value(0).patterns, QStringList{"*.iso"});
        QCOMPARE(w.tasks().topLevelCount(), 1);
        QCOMPARE(w.tasks().topLevel(0)->children[0]->rec.Caption, QStringLiteral("Title1"));
    }

    // The drive entry opens the source it was made for; several drives make a sub-menu.
    void driveEntry() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        const QList<QAction*> entries = dvdEntries(w);
        // The list of drives is handed in, so the case does not depend on the machine's hardware.
        // An empty list turns the entry into a disabled notice.
        w.setDvdDrives({});
        QCOMPARE(entries[0]->text(), QStringLiteral("No DVD Device found"));
        QVERIFY(!entries[0]->isEnabled());
        // With one drive the entry itself opens it and names it in brackets. The fixture folder
        // takes the drive's place.
        w.setDvdDrives({m_dir.filePath("disc/")});
        QVERIFY(entries[0]->isEnabled());
        QCOMPARE(entries[0]->text(),
                 QStringLiteral("&Select DVD Device (%1)").arg(m_dir.filePath("disc/")));
        entries[0]->trigger();
        QCOMPARE(w.tasks().topLevelCount(), 1);
        // With two drives the same action gets a sub-menu, in the order of the list. The first is
        // checked by its text alone; the second is the fixture's image, so it can be opened
        // without a drive.
        w.setDvdDrives({"/dev/sr0", m_dir.filePath("disc.iso")});
        QVERIFY(entries[0]->menu());
        const QList<QAction*> drives = entries[0]->menu()->actions();
        QCOMPARE(drives.size(), 2);
        QCOMPARE(drives[0]->text(), QStringLiteral("/dev/sr0"));
        drives[1]->trigger();
        // One disc came from the single-drive entry above and one from the sub-menu.
        QCOMPARE(w.tasks().topLevelCount(), 2);
    }

    // The folder exists but is empty, so the disc reader finds no titles: one error box comes, and
    // no disc node stays behind in the queue.
    void refusals() {
        QDir().mkpath(m_dir.filePath("plain"));
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        w.addDvdSource(m_dir.filePath("plain/"));
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, QStringLiteral("No DVD title(s) found. Maybe not a valid DVD."));
        QCOMPARE(m_boxes[0].caption, texts::tx("Dialog", "CaptionError"));
        QVERIFY(w.tasks().isEmpty());
    }

    void layerRefused() {
        // The wrong text goes to the layer here and, through dvdInitText, into the window's state,
        // so the layer is refused whichever of the two the window turns to.
        QVERIFY(!dvd::initialize("wrong"));
        QTemporaryDir dir;
        ProgramState st = stateIn(dir);
        st.dvdInitText = QStringLiteral("wrong");
        MainWindow w(std::move(st));
        setAddDialogsForTesting({}, [&](const FolderRequest&) { return m_dir.filePath("disc"); });
        // The folder chosen is the good fixture, which folderEntry() adds without a box. The box
        // here can therefore only come from the refused layer.
        dvdEntries(w)[1]->trigger();
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, QStringLiteral("DVD plug-in library is not loaded.(001)"));
        QVERIFY(w.tasks().isEmpty());
    }

    // A copy whose video packs carry the scrambling bits: every title is an invalid line and
    // the copy-protection box comes once.
    void scrambledCopy() {
        const QString copy = m_dir.filePath("scrambled/");
        QDir().mkpath(copy + "VIDEO_TS");
        const QDir from(m_dir.filePath("disc/VIDEO_TS"));
        // The whole folder is copied, but only the .VOB files are changed. The other files keep
        // their bytes, so the titles are still listed and fail on their video data.
        for (const QString& f : from.entryList(QDir::Files)) {
            QFile in(from.filePath(f));
            QVERIFY(in.open(QIODevice::ReadOnly));
            QByteArray bytes = in.readAll();
            if (f.endsWith(".VOB")) {
                // A VOB is a row of packs of 2048 bytes. The bound leaves a shorter rest at the
                // end untouched, so the offsets used below stay inside the buffer.
                for (qsizetype at = 0; at + 2048 <= bytes.size(); at += 2048) {
                    auto* p = reinterpret_cast<uint8_t*>(bytes.data() + at);
                    // An MPEG-2 pack header takes 14 bytes plus the stuffing counted in the low
                    // three bits of byte 13. With no stuffing the next packet starts at 14, with
                    // the most at 21.
                    const int pes = 14 + (p[13] & 7);
                    // Byte 3 of a packet is its stream id, and 0xE0 to 0xEF are video. Packs that
                    // begin with another packet, such as sound, are left alone. Setting 0x10 in
                    // byte 6 turns the two scrambling bits from 00 to 01.
                    if (p[pes + 3] >= 0xE0 && p[pes + 3] <= 0xEF)
                        p[pes + 6] |= 0x10;
                }
            }
            // The file closes at the end of each turn, so its bytes are on disk before
            // addDvdSource() reads the folder.
            QFile out(copy + "VIDEO_TS/" + f);
            QVERIFY(out.open(QIODevice::WriteOnly));
            out.write(bytes);
        }
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        w.addDvdSource(copy);
        // Three titles fail but one box comes. Unlike in refusals(), the disc stays in the queue,
        // with a line for each invalid title.
        QCOMPARE(m_boxes.size(), 1);
        QCOMPARE(m_boxes[0].text, dvdCopyProtectedText());
        QCOMPARE(w.tasks().topLevelCount(), 1);
        QStringList lines;
        for (const auto& c : w.tasks().topLevel(0)->children)
            lines << c->rec.Caption;
        QCOMPARE(lines, (QStringList{"Title #1 is invalid", "Title #2 is invalid",
                                     "Title #3 is invalid"}));
    }
};

QTEST_MAIN(TestDvdCommands)
#include "test_dvd_commands.moc"
