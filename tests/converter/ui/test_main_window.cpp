// The main window over a prepared program state: size, title, profile choosers, the queue's
// columns, hidden add entries, enable rules, drops, removing and what closing stores.

#include "converter/queue/profile_list.h"
#include "converter/queue/queue_model.h"
#include "converter/ui/add_dialogs.h"
#include "converter/ui/main_window.h"
#include "converter/ui/small_windows.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/suite_options.h"
#include "platform/skin/message_box.h"
#include "platform/skin/picture_button.h"
#include "platform/sys/shell.h"
#include "texts/texts.h"
#include "window_state.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMenuBar>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

using namespace queue;

namespace {

using windowtest::stateIn;

// A file task of the queue with its audio tracks and its profile's place.
QueueNode* addFileTask(MainWindow& w, const QString& name, const QStringList& audio, int group,
                       int profile) {
    // The record is filled by hand and appended to the model, so nothing is probed and the paths
    // need not exist. The caller must call updateEnables() itself when a check depends on the
    // buttons.
    MyRec rec;
    rec.ImageIndex = kNodeFile;
    rec.Caption = name;
    rec.InputFileName = "/videos/" + name + ".mp4";
    rec.OutputFileName = w.outputFolder() + name + ".avi";
    rec.checkType = CheckType::CheckBox;
    rec.checkState = CheckState::Checked;
    rec.AudioList = audio;
    // With two tracks or more the second is chosen, so a chooser that merely fell back to its
    // first item is noticed. One track or none gives index 0.
    rec.AudioIndex = audio.size() > 1 ? 1 : 0;
    rec.OutFileSet = std::make_unique<OutFileSet>();
    // The profile is stored twice, as its text and as its place in the two choosers. Both must
    // name the same cell, or the window would show another profile than the task has.
    rec.OutFileSet->ProfileStr = w.state().profiles.cell(group, profile);
    rec.OutFileSet->cbxProfile1ItemIndex = group;
    rec.OutFileSet->cbxProfile2ItemIndex = profile;
    // The queue takes over the record and owns the node; the returned pointer serves until that
    // node is removed.
    return w.tasks().append(std::move(rec));
}

// The interface texts of the shipped Japanese language file for one case.
struct JapaneseTexts {
    // The texts belong to the whole process, not to a window, so the object must be created before
    // the window whose captions it should change.
    JapaneseTexts() {
        texts::readLanguageFile(QStringLiteral(SUITE_SOURCE_DIR "/resources/Languages/jpn.lang"),
                                texts::Variant::Transvia);
    }
    // Undoing the choice in the destructor covers a failed check too, which returns from the case
    // early and would otherwise leave Japanese texts to the next one.
    ~JapaneseTexts() { texts::readLanguageFile(QString(), texts::Variant::Transvia); }
};

// Files that the decoder cannot open: an add batch lists each one it tried, in order.
QStringList makeTree(const QString& root) {
    QStringList files;
    // The order is that of the folder walk, from the folder's own file down to the deepest.
    // addFolderEntries() relies on it: the first one or all three entries are the list it expects.
    for (const QString& rel : {QString("a.mp4"), QString("sub/b.mp4"), QString("sub/deep/c.mp4")}) {
        const QString path = root + '/' + rel;
        // Creates the parent folders as needed, the root among them. Each file is closed at the
        // end of its turn, before the window reads it.
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        (void)f.open(QIODevice::WriteOnly);
        f.write("this is not a movie\n");
        files << path;
    }
    return files;
}

// The error list of each add batch, gathered from the add-files window.
struct BatchLists {
    // One inner list for each batch, so the outer size also tells how many batches ran.
    QList<QStringList> lists;
    BatchLists() {
        // The observer holds a pointer to this object. The object must be alive before an action
        // is triggered, because the batch runs inside trigger(), and its destructor takes the
        // observer out again.
        setModalObserver([this](QDialog& d) {
            if (auto* add = qobject_cast<AddFileWindow*>(&d))
                lists << add->errorLines();
            // Accepting each dialog, also one that is no add window, ends its modal loop at once.
            d.accept();
        });
    }
    ~BatchLists() { setModalObserver({}); }
};

} // namespace

// Each case builds a window over a state from stateIn() in its own temporary folder, changes the
// queue or triggers an entry, and then reads the widgets, the model or the options file. Most
// tasks are put into the model directly, without media files. Dialogs, message boxes and the
// desktop's opener are replaced for the whole process, so a case that replaces one puts it back at
// its end or through a helper's destructor.
class TestMainWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The prepared state starts the choosers at group 1 and profile 2, counted from zero. The
    // profile string begins with its group's caption and "||", which ties the chooser's place to
    // the text.
    void layoutAndProfiles() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        QCOMPARE(w.centralWidget()->size(), QSize(786, 456));
        QVERIFY(!w.state().profiles.isEmpty());
        QCOMPARE(w.profileGroupIndex(), 1);
        QCOMPARE(w.profileIndex(), 2);
        QVERIFY(w.currentProfile().startsWith(w.state().profiles.groups[1].caption + "||"));
        auto* groups = w.findChildren<QComboBox*>().value(0);
        QCOMPARE(groups->count(), int(w.state().profiles.groups.size()));
        QVERIFY(!groups->itemIcon(0).isNull());
        // Runs only when the variable is set; its value is the file the picture is saved to.
        if (qEnvironmentVariableIsSet("TRANSVIA_SCREENSHOT")) {
            texts::readLanguageFile(
                QStringLiteral(SUITE_SOURCE_DIR "/resources/Languages/jpn.lang"),
                texts::Variant::Transvia);
            // The first window was built with the former texts, so a second one is made after the
            // language is read.
            MainWindow shown(stateIn(dir));
            shown.grab().save(qEnvironmentVariable("TRANSVIA_SCREENSHOT"));
            texts::readLanguageFile(QString(), texts::Variant::Transvia);
        }
    }

    // The desktop appends the program's name to a title that does not end with it: the title is
    // the program's name, so the caption reads the name once.
    void titleReadsOnce() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        const QString name = QString::fromUtf8(kApplicationTitle);
        QCOMPARE(w.windowTitle(), QString::fromUtf8(kWindowCaption));
        // Both checks are needed: a title with the name twice would pass this one, and a title
        // with the name in its middle would pass the count.
        QVERIFY(w.windowTitle().endsWith(QGuiApplication::applicationDisplayName()));
        QCOMPARE(w.windowTitle().count(name), 1);
    }

    // With the Japanese texts and the window's fonts every header reads whole in its column,
    // and so do the longest texts of the time, progress and size columns; the columns together
    // fit the queue beside its vertical scroll bar, with no horizontal scrolling.
    void queueColumnsFitTheirTexts() {
        // Declared before the window, so the texts are in place when the window reads them and are
        // put back only after it is gone.
        JapaneseTexts japanese;
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        // Enough tasks for the vertical scroll bar, which takes its width off the columns.
        for (int i = 0; i < 20; ++i)
            addFileTask(w, QString("clip%1").arg(i), {"aac, 2ch [x1]"}, 0, 0);
        w.show();
        // The columns and scroll bars get their real sizes only once the window is laid out on
        // screen, so it must be exposed before anything is measured.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeView* view = w.queueView();
        QHeaderView* header = view->header();
        const QFontMetrics headerFont(header->font());
        // The style draws the margin on both sides of a caption, hence twice.
        const int headerMargin = 2 * view->style()->pixelMetric(QStyle::PM_HeaderMargin);
        int total = 0;
        for (int c = 0; c < kQueueColumnCount; ++c) {
            const QString caption =
                w.model()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            QVERIFY(!caption.trimmed().isEmpty());
            QVERIFY2(headerFont.horizontalAdvance(caption) + headerMargin <= header->sectionSize(c),
                     qPrintable(caption));
            total += header->sectionSize(c);
        }
        QVERIFY(view->verticalScrollBar()->isVisible());
        // A maximum of 0 means there is nothing to scroll to. The sum of the widths is compared
        // with the viewport as well, which is already narrower by the vertical scroll bar.
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        QVERIFY(total <= view->viewport()->width());
        const QFontMetrics cell(view->font());
        // One long text for each column whose content changes during a run. The loop below asks
        // for 4 pixels beside each, measured in the queue's own font.
        const struct {
            QueueColumn column;
            QString text;
        } cells[] = {
            {QueueColumn::Duration, "9:59:59"},
            {QueueColumn::Progress, texts::tx("Main", "initializing")},
            {QueueColumn::Elapsed, "9:59:59 / 9:59:59"},
            {QueueColumn::Size, "9999.99MB"},
        };
        for (const auto& c : cells)
            QVERIFY2(cell.horizontalAdvance(c.text) + 4 <= header->sectionSize(int(c.column)),
                     qPrintable(c.text));
    }

    // Removing the focused task moves the focus to the task in its place: the audio chooser
    // and the profile choosers show that task's values, not the removed one's.
    void removingShowsTheNextTasksChoices() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        // The two tasks differ in every value that is checked: tracks, track index 1 against 0,
        // group 0 against 2, profile 3 against 1. A chooser left on the removed task's values
        // therefore shows.
        QueueNode* first = addFileTask(w, "first", {"aac, 2ch [x1]", "mp3, 2ch [x2]"}, 0, 3);
        addFileTask(w, "second", {"ac3, 6ch [x1]"}, 2, 1);
        auto* audio = w.findChildren<QComboBox*>().value(2);
        w.selectNode(first);
        QCOMPARE(audio->currentText(), QString("mp3, 2ch [x2]"));
        QCOMPARE(w.profileGroupIndex(), 0);
        QCOMPARE(w.profileIndex(), 3);
        // The node behind first is gone after this call, so the pointer must not be used again.
        w.removeSelected();
        QCOMPARE(w.tasks().topLevelCount(), 1);
        QCOMPARE(w.selectedNodes().size(), size_t(1));
        QCOMPARE(audio->itemText(0), QString("ac3, 6ch [x1]"));
        QCOMPARE(audio->currentIndex(), 0);
        QCOMPARE(w.profileGroupIndex(), 2);
        QCOMPARE(w.profileIndex(), 1);
        // Removing the last task leaves no focus, and the audio chooser is emptied.
        w.removeSelected();
        QCOMPARE(audio->count(), 0);
    }

    void addEntriesHiddenDvdEntriesShown() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        QMenu* file = w.menuBar()->actions().value(0)->menu();
        const QList<QAction*> entries = file->actions();
        // Hidden entries still hold their places in the menu's action list. Other cases count on
        // that when they take entry 0, 1 or 2 by number and trigger it.
        QVERIFY(!entries[0]->isVisible() && !entries[1]->isVisible() && !entries[2]->isVisible());
        QVERIFY(entries[3]->isVisible());
    }

    // The folder entries: the first adds the folder alone, the second walks its sub-folders
    // (the folder's own files first, then each sub-folder depth first); each dialog is
    // titled for its entry, starts in the folder chosen last and stores the new one.
    void addFolderEntries_data() {
        // The entry is the action's place in the File menu; files is how many paths of makeTree()
        // the batch must try.
        QTest::addColumn<int>("entry");
        QTest::addColumn<int>("files");
        QTest::newRow("folder alone") << 1 << 1;
        QTest::newRow("with sub-folders") << 2 << 3;
    }
    void addFolderEntries() {
        QFETCH(int, entry);
        QFETCH(int, files);
        QTemporaryDir dir;
        const QStringList tree = makeTree(dir.filePath("tree"));
        ProgramState st = stateIn(dir);
        ini::IniFile options(st.OptionsFile);
        // Stored before the window exists, as the folder chosen last in an earlier session.
        QVERIFY(ini::writeOptionString(options, ini::kLastOpenDir, "/media/last/").ok());
        MainWindow w(std::move(st));
        QMenu* file = w.menuBar()->actions().value(0)->menu();
        QAction* action = file->actions()[entry];
        // The numbers in the text keys run against the menu's order: entry 2, with sub-folders,
        // uses "AddFolder1", and entry 1, the folder alone, "AddFolder2".
        const bool sub = entry == 2;
        QCOMPARE(action->text(),
                 texts::tx("Main", sub ? "Menu_File_AddFolder1" : "Menu_File_AddFolder2"));
        QList<FolderRequest> asked;
        setAddDialogsForTesting({}, [&](const FolderRequest& r) {
            asked << r;
            return dir.filePath("tree");
        });
        BatchLists batches;
        action->trigger();
        // The replaced dialog refers to locals of this case and is taken out before the checks,
        // since a failing check returns at once.
        setAddDialogsForTesting({}, {});
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, texts::tx("Main", sub ? "SelectDirectoryDialogTitle1"
                                                       : "SelectDirectoryDialogTitle"));
        QCOMPARE(asked[0].folder, QString("/media/last/"));
        // One batch is expected, with the first files paths of the tree: just a.mp4 for the folder
        // alone, all three with sub-folders.
        QCOMPARE(batches.lists, QList<QStringList>{tree.mid(0, files)});
        QCOMPARE(ini::readOptionString(options, ini::kLastOpenDir), dir.filePath("tree"));
    }

    // The add-files dialog starts in the folder and with the filter chosen last and offers the
    // four filters; the folder of the chosen files is stored, the filter it ended with is
    // stored also when it was cancelled.
    void addFilesDialog_data() {
        QTest::addColumn<bool>("confirmed");
        QTest::newRow("files chosen") << true;
        QTest::newRow("cancelled") << false;
    }
    void addFilesDialog() {
        QFETCH(bool, confirmed);
        QTemporaryDir dir;
        const QStringList tree = makeTree(dir.filePath("tree"));
        ProgramState st = stateIn(dir);
        ini::IniFile options(st.OptionsFile);
        QVERIFY(ini::writeOptionString(options, ini::kLastOpenPath, "/media/last/").ok());
        QVERIFY(ini::writeOptionInt(options, ini::kOpenDialogFilterIndex, 3).ok());
        MainWindow w(std::move(st));
        QList<OpenFilesRequest> asked;
        setAddDialogsForTesting(
            [&](const OpenFilesRequest& r) {
                asked << r;
                OpenFilesAnswer a;
                // The dialog opens with filter 3 and ends with 4, so the stored number shows
                // whether the change was kept. It is set in both rows, as cancelling must keep it
                // too.
                a.filterIndex = 4;
                // The file from the sub-folder comes first on purpose. The stored folder is then
                // "tree/sub", that of the first file, and the batch must keep this order without
                // sorting.
                if (confirmed)
                    a.files = {tree[1], tree[0]};
                return a;
            },
            {});
        BatchLists batches;
        // The add-files entry is hidden in the menu but can still be triggered.
        w.menuBar()->actions().value(0)->menu()->actions()[0]->trigger();
        setAddDialogsForTesting({}, {});
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].title, texts::tx("Main", "AddDialogTitle"));
        QCOMPARE(asked[0].folder, QString("/media/last/"));
        QCOMPARE(asked[0].filterIndex, 3);
        QCOMPARE(asked[0].filters.size(), 4);
        QCOMPARE(asked[0].filters[0].caption, texts::tx("Main", "AllFiles"));
        QCOMPARE(asked[0].filters[0].patterns, QStringList{"*.*"});
        // Filter 1 is filters 2 and 3 joined in that order: 35 + 22 = 57 patterns.
        QCOMPARE(asked[0].filters[1].patterns.size(), 57);
        QCOMPARE(asked[0].filters[2].patterns.size(), 35);
        QCOMPARE(asked[0].filters[3].patterns.size(), 22);
        QCOMPARE(asked[0].filters[1].patterns,
                 asked[0].filters[2].patterns + asked[0].filters[3].patterns);
        QVERIFY(asked[0].filters[2].patterns.contains("*.M2TS"));
        QVERIFY(asked[0].filters[3].patterns.contains("*.AIFF"));
        QCOMPARE(ini::readOptionInt(options, ini::kOpenDialogFilterIndex), 4);
        if (confirmed) {
            // The folder of chosen files is stored with a slash at its end, while
            // addFolderEntries() expects the chosen folder without one.
            QCOMPARE(ini::readOptionString(options, ini::kLastOpenPath),
                     dir.filePath("tree/sub") + '/');
            QCOMPARE(batches.lists, QList<QStringList>{(QStringList{tree[1], tree[0]})});
        } else {
            // After cancelling, the folder stays as it was stored and no batch starts, though the
            // filter number above has changed.
            QCOMPARE(ini::readOptionString(options, ini::kLastOpenPath), QString("/media/last/"));
            QVERIFY(batches.lists.isEmpty());
        }
    }

    // The add and merge buttons light with their arrows: hover on one half shows hover on
    // both, pressing presses that half only, the release or the pointer leaving either half
    // returns both to normal.
    void splitButtonsLightTogether_data() {
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("arrow");
        QTest::addColumn<bool>("overArrow");
        // The number of the main button's normal picture: 0 for add and 3 for merge. The arrows
        // start at 0 in both pairs.
        QTest::addColumn<int>("mainTag");
        QTest::newRow("add") << "btnAdd"
                             << "btnAddDown" << false << 0;
        QTest::newRow("add, over the arrow") << "btnAdd"
                                             << "btnAddDown" << true << 0;
        QTest::newRow("merge") << "btnMerge"
                               << "btnMergeDown" << false << 3;
        QTest::newRow("merge, over the arrow") << "btnMerge"
                                               << "btnMergeDown" << true << 3;
    }
    void splitButtonsLightTogether() {
        QFETCH(QString, main);
        QFETCH(QString, arrow);
        QFETCH(bool, overArrow);
        QFETCH(int, mainTag);
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        // The merge button's click on an empty queue says why it cannot merge.
        skin::setMessageResponder([](const skin::MessageRequest&) { return skin::Button::Ok; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* m = w.findChild<skin::PictureButton*>(main);
        auto* a = w.findChild<skin::PictureButton*>(arrow);
        QVERIFY(m && a);
        // The merge button is disabled while the queue has too few files, as mergeCommands()
        // shows, and a disabled button would not react to the mouse. Both halves are enabled by
        // hand.
        m->setEnabled(true);
        a->setEnabled(true);
        // The row decides which half the pointer is on; the other half must follow without a mouse
        // event of its own.
        skin::PictureButton* over = overArrow ? a : m;
        skin::PictureButton* other = overArrow ? m : a;
        QTest::mouseMove(over, QPoint(4, 4));
        // The picture shown is the button's tag plus its state: 0 normal, 1 hover, 2 pressed. For
        // merge, with tag 3, hover is 4 and pressed is 5.
        QCOMPARE(m->shownIndex(), mainTag + 1);
        QCOMPARE(a->shownIndex(), 1);
        QTest::mousePress(over, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(over->shownIndex(), over->tag() + 2);
        QCOMPARE(other->shownIndex(), other->tag() + 1);
        // The add button's click opens its menu; it is closed again at once.
        QTest::mouseRelease(over, Qt::LeftButton, {}, QPoint(4, 4));
        // Not every click opens a menu, so the popup is closed only if there is one. Left open, it
        // would take the mouse events that follow.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QCOMPARE(m->shownIndex(), mainTag);
        QCOMPARE(a->shownIndex(), 0);
        // Another point than before, so that the pointer really moves and the hover starts again
        // after the release.
        QTest::mouseMove(over, QPoint(5, 5));
        QCOMPARE(other->shownIndex(), other->tag() + 1);
        // The leave event goes to the half under the pointer alone, yet both must return to
        // normal.
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(over, &leave);
        QCOMPARE(m->shownIndex(), mainTag);
        QCOMPARE(a->shownIndex(), 0);
        skin::setMessageResponder({});
    }

    // The merge button merges the selected files (with one selected it says why not); the
    // queue menu's Merge entry merges all files. Both need two item lines.
    void mergeCommands() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        QList<skin::MessageRequest> boxes;
        skin::setMessageResponder([&](const skin::MessageRequest& r) {
            boxes << r;
            return skin::Button::Ok;
        });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto* merge = w.findChild<skin::PictureButton*>("btnMerge");
        QueueNode* a = addFileTask(w, "a", {}, 0, 0);
        // addFileTask() writes to the model directly, so the enable rules are run by hand. One
        // file is not enough to merge.
        w.updateEnables();
        QVERIFY(!merge->isEnabled());
        addFileTask(w, "b", {}, 0, 0);
        QueueNode* c = addFileTask(w, "c", {}, 0, 0);
        w.updateEnables();
        QVERIFY(merge->isEnabled());
        w.selectNode(a);
        // The button is enabled because the queue holds enough files, but one file is selected, so
        // the click is answered by a box and the queue stays at three.
        QTest::mouseClick(merge, Qt::LeftButton, {}, QPoint(4, 4));
        QCOMPARE(boxes.size(), 1);
        QCOMPARE(boxes[0].text, texts::tx("Dialog", "MergeMore1"));
        QCOMPARE(w.tasks().topLevelCount(), 3);

        // Select without Clear adds the row of c to the selection that already holds a, which
        // makes the two files the button needs.
        w.queueView()->selectionModel()->select(
            w.model()->indexOf(c), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        QTest::mouseClick(merge, Qt::LeftButton, {}, QPoint(4, 4));
        // The three files stay in the queue and the group comes after them. The group becomes the
        // selection, and the two merged files lose their check marks.
        QCOMPARE(w.tasks().topLevelCount(), 4);
        QueueNode* group = w.tasks().topLevel(3);
        QCOMPARE(group->rec.ImageIndex, int(kNodeMergeGroup));
        QCOMPARE(group->rec.Caption, texts::tx("Main", "MergeTitle") + "1");
        QCOMPARE(group->children.size(), size_t(2));
        QCOMPARE(w.selectedNodes(), std::vector<QueueNode*>{group});
        QVERIFY(!a->isChecked() && !c->isChecked());

        QAction* mergeAll = nullptr;
        for (QAction* act : w.findChildren<QAction*>())
            if (act->text() == texts::tx("Main", "MergeAll"))
                mergeAll = act;
        QVERIFY(mergeAll && mergeAll->isEnabled());
        mergeAll->trigger();
        QCOMPARE(w.tasks().topLevelCount(), 5);
        QCOMPARE(w.tasks().topLevel(4)->rec.Caption, texts::tx("Main", "MergeTitle") + "2");
        // The group takes a, b and c although a and c are no longer checked, and the first group
        // is not among its members.
        QCOMPARE(w.tasks().topLevel(4)->children.size(), size_t(3));
        QCOMPARE(boxes.size(), 1);
        skin::setMessageResponder({});
    }

    void enableRules() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        QMenu* file = w.menuBar()->actions().value(0)->menu();
        QMenu* edit = w.menuBar()->actions().value(1)->menu();
        // The entries are taken by place: 0 is Edit and 2 is Clear.
        QAction* editEntry = edit->actions()[0];
        QAction* clearEntry = edit->actions()[2];
        QVERIFY(!editEntry->isEnabled());
        QVERIFY(!clearEntry->isEnabled());
        MyRec rec;
        rec.ImageIndex = kNodeFile;
        rec.Caption = "clip";
        rec.checkType = CheckType::CheckBox;
        rec.checkState = CheckState::Checked;
        // Edit needs a focused task and Clear a filled queue, so the new node is both added and
        // selected before the rules run.
        w.selectNode(w.tasks().append(std::move(rec)));
        w.updateEnables();
        QVERIFY(editEntry->isEnabled());
        QVERIFY(clearEntry->isEnabled());
        // The flag is set directly, without starting a run; the buttons change only when
        // updateEnables() is called.
        w.state().Converting = true;
        w.updateEnables();
        QVERIFY(!editEntry->isEnabled());
        QVERIFY(!clearEntry->isEnabled());
        QVERIFY(!file->actions()[0]->isEnabled()); // no adding during a run
        w.state().Converting = false;
    }

    // The subtitle menu and the crop-and-pad entry act on the focused file task.
    void subtitleAndCropPadOfTheFocusedTask() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        MyRec rec;
        rec.ImageIndex = kNodeFile;
        rec.Caption = "clip";
        rec.checkType = CheckType::CheckBox;
        rec.checkState = CheckState::Checked;
        rec.AudioList = {"aac, 2ch [x1]"};
        rec.OutFileSet = std::make_unique<OutFileSet>();
        // A value to be lost: choosing a subtitle must empty the extra options as well as set the
        // file.
        rec.OutFileSet->MyExtOptions = "-an";
        QueueNode* n = w.tasks().append(std::move(rec));
        w.selectNode(n);
        // The case makes no such file; the path is taken as given. The queue's column shows only
        // its last part, "clip.srt".
        QVERIFY(w.selectSubtitle("/videos/clip.srt"));
        QVERIFY(n->rec.OutFileSet->SubtitleEnabled);
        QCOMPARE(n->rec.OutFileSet->SubtitleFile, QString("/videos/clip.srt"));
        QVERIFY(n->rec.OutFileSet->MyExtOptions.isEmpty());
        QCOMPARE(w.tasks().columnText(*n, int(QueueColumn::Subtitle)), QString("clip.srt"));
        w.deleteSubtitle();
        QVERIFY(!n->rec.OutFileSet->SubtitleEnabled);
        QVERIFY(n->rec.OutFileSet->SubtitleFile.isEmpty());
        w.setCropPad(2);
        QCOMPARE(int(n->rec.OutFileSet->AutoPadBlackBarOrCropLeftRight), 2);
        w.state().Converting = true;
        // During a run the choice is refused with false, where the same call succeeded above.
        QVERIFY(!w.selectSubtitle("/videos/other.srt"));
        w.state().Converting = false;
    }

    void dropsReportLocalFiles() {
        QTemporaryDir dir;
        MainWindow w(stateIn(dir));
        QSignalSpy dropped(&w, &MainWindow::filesDropped);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile("/videos/a.mp4"), QUrl("https://example.com/b.mp4")});
        // A mixed drop is accepted for its local file, and the signal carries that path alone. The
        // drop with only a remote address is refused and emits nothing, so the count stays at 1.
        QVERIFY(w.takeDrop(data));
        QMimeData remote;
        remote.setUrls({QUrl("https://example.com/b.mp4")});
        QVERIFY(!w.takeDrop(remote));
        QCOMPARE(dropped.count(), 1);
        QCOMPARE(dropped.at(0).at(0).toStringList(), QStringList{"/videos/a.mp4"});
    }

    void closeWithoutProfilesKeepsTheStoredChoice() {
        QTemporaryDir dir;
        // Closing writes to the suite's data folder, so the variable points it at the temporary
        // one and is removed at the end.
        qputenv("SUITE_DATA_DIR", dir.path().toUtf8());
        ProgramState st = stateIn(dir);
        st.profiles = ProfileList{};
        ini::IniFile options(st.OptionsFile);
        // A choice from an earlier session. Without profiles the window's group index is -1, which
        // must not replace it.
        QVERIFY(ini::writeOptionInt(options, ini::kProfile1, 3).ok());
        {
            // The inner block destroys the window before the file is read, so whatever it writes
            // on the way out is included.
            MainWindow w(std::move(st));
            QCOMPARE(w.profileGroupIndex(), -1);
            w.close();
        }
        QCOMPARE(ini::readOptionInt(options, ini::kProfile1), 3);
        QVERIFY(!options.hasKey("Options_DVD", "profile2"));
        qunsetenv("SUITE_DATA_DIR");
    }

    void closeStoresChoicesAndCleansUp() {
        QTemporaryDir dir;
        ProgramState st = stateIn(dir);
        // Copied before the state is moved into the window, as the path is needed for the checks
        // afterwards.
        const QString temp = st.TempDir;
        // The unnamed QFile creates an empty file and closes it at the end of the statement; it
        // stands for a script left over from a run.
        QFile(temp + "x.avs").open(QIODevice::WriteOnly);
        qputenv("SUITE_DATA_DIR", dir.path().toUtf8());
        st.logFile = temp + "~Tl.tmp";
        {
            QFile log(st.logFile);
            QVERIFY(log.open(QIODevice::WriteOnly));
            log.write("[Log]\nID=x\n");
        }
        {
            MainWindow w(std::move(st));
            auto* groups = w.findChildren<QComboBox*>().value(0);
            // Changing the index is enough for the group chooser; unlike the audio chooser it
            // needs no activated() from the case.
            groups->setCurrentIndex(2);
            w.close();
        }
        const ini::IniFile options(dir.filePath("Options.bvs"));
        // kProfile1 holds the group, which the case changed to 2, and kProfile2 the profile within
        // the group.
        QCOMPARE(ini::readOptionInt(options, ini::kProfile1), 2);
        QCOMPARE(ini::readOptionInt(options, ini::kProfile2), 2);
        QVERIFY(!QFile::exists(temp + "x.avs"));
        QVERIFY(!QFile::exists(temp + "~Tl.tmp"));
        // The log is written as plain "[Log]" text and stored in the data folder in another form,
        // which begins with "LOG10". The temporary one is removed, as checked above.
        QFile stored(dir.filePath("Converter.Log"));
        QVERIFY(stored.open(QIODevice::ReadOnly));
        QVERIFY(stored.readAll().startsWith("LOG10"));
        qunsetenv("SUITE_DATA_DIR");
    }

    // "Hide own subtitle" pressed in one session is the program's choice in the next.
    void hideOwnSubtitleOutlivesTheSession() {
        QTemporaryDir dir;
        // Kept so that the real folder can be put back at the end, since later cases run in the
        // same process.
        const QByteArray home = qgetenv("HOME");
        qputenv("HOME", dir.path().toUtf8()); // the default output folders go here
        {
            MainWindow w(stateIn(dir));
            QVERIFY(!w.hidesOwnSubtitles());
            QAction* hide = nullptr;
            for (QAction* a : w.findChildren<QAction*>())
                if (a->text() == texts::text(u"Main", u"DisableIntSub"))
                    hide = a;
            QVERIFY(hide);
            // The entry switches the setting and stores it at once or when the window goes; the
            // inner block ends the first window before the second state is read.
            hide->trigger();
            QVERIFY(w.hidesOwnSubtitles());
        }
        ProgramState next = stateIn(dir);
        // The settings are read afresh from the options file in the same folder, so the choice can
        // reach the second window only by way of that file.
        next.settings = readConverterSettings(next.OptionsFile, "OutPut", "Snapshot");
        MainWindow w(std::move(next));
        QVERIFY(w.hidesOwnSubtitles());
        qputenv("HOME", home);
    }

    // Help content opens the page shipped in the program folder; only a missing page gives the
    // "help not found" warning, a desktop that cannot show it does not.
    void helpContent_data() {
        QTest::addColumn<bool>("shipped");
        QTest::addColumn<bool>("desktopOpens");
        QTest::newRow("shipped page") << true << true;
        QTest::newRow("shipped page, desktop refuses") << true << false;
        QTest::newRow("no page") << false << true;
    }
    void helpContent() {
        QFETCH(bool, shipped);
        QFETCH(bool, desktopOpens);
        QTemporaryDir dir;
        ProgramState st = stateIn(dir);
        // The temporary folder holds no help page, so pointing the program folder at it makes the
        // page missing.
        if (!shipped)
            st.AppDir = dir.path() + '/';
        // Built after the folder may have been replaced and before the state is moved into the
        // window.
        const QString page = st.AppDir + "converter/help/index.html";
        QList<QUrl> opened;
        sys::setUrlOpenerForTesting([&](const QUrl& url) {
            opened << url;
            // The row decides whether the desktop reports success; the address is noted either
            // way.
            return desktopOpens;
        });
        QList<skin::MessageRequest> boxes;
        skin::setMessageResponder([&](const skin::MessageRequest& r) {
            boxes << r;
            return skin::Button::Ok;
        });
        MainWindow w(std::move(st));
        // Help is the fourth menu of the bar and its content entry the first action.
        QMenu* help = w.menuBar()->actions().value(3)->menu();
        help->actions().value(0)->trigger();
        // Both replacements refer to locals, so they are taken out before the checks, which may
        // return early.
        sys::setUrlOpenerForTesting({});
        skin::setMessageResponder({});
        if (shipped) {
            // Both rows with a shipped page end here: the page is asked for once and no box comes,
            // even when the desktop refuses.
            QCOMPARE(opened, QList<QUrl>{QUrl::fromLocalFile(page)});
            QVERIFY(boxes.isEmpty());
        } else {
            QVERIFY(opened.isEmpty());
            QCOMPARE(boxes.size(), 1);
            QCOMPARE(boxes[0].text, texts::tx("Dialog", "NotFindHelpFile"));
            QCOMPARE(boxes[0].caption, texts::tx("Dialog", "CaptionError"));
        }
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
