// The settings windows offscreen: the main window's settings and options commands open them and
// their effects reach the main window, the tasks and the files; the user profile commands with
// their refusals; the preferences window's values, folders (an optical disc faked in the mount
// table) and closing checks.

#include "converter/options/main_settings_window.h"
#include "converter/options/profile_settings_window.h"
#include "converter/options/settings_commands.h"
#include "converter/queue/profile.h"
#include "converter/queue/profile_list.h"
#include "converter/ui/add_dialogs.h"
#include "converter/ui/main_window.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/suite_options.h"
#include "platform/skin/message_box.h"
#include "platform/skin/picture_button.h"
#include "platform/sys/disk_space.h"
#include "texts/texts.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

using namespace options;

namespace {

QByteArray readBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A read-only program folder with the shipped profile list, and the data folder the programs
// write into.
struct Program {
    QTemporaryDir program, data;
    QString list;
    QByteArray shipped;
    Program() {
        qputenv("SUITE_DATA_DIR", data.path().toUtf8());
        list = program.filePath("Velprof.bvq");
        QFile::copy(QStringLiteral(SUITE_SOURCE_DIR "/resources/Velprof.bvq"), list);
        QFile(list).setPermissions(QFile::ReadOwner);
        QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner);
        shipped = readBytes(list);
    }
    ~Program() {
        QFile::setPermissions(program.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile(list).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        qunsetenv("SUITE_DATA_DIR");
    }
    QString written() const { return data.filePath("Velprof.bvq"); }
    queue::ProfileList load(const QString& path) const {
        return queue::loadProfileList(ini::IniDocument::parse(readBytes(path))).list;
    }
    queue::ProgramState state() const {
        queue::ProgramState st;
        st.AppDir = program.path() + '/';
        st.TempDir = data.filePath("Temp/");
        QDir().mkpath(st.TempDir);
        st.OptionsFile = data.filePath("Options.bvs");
        (void)ini::ensureOptionsFile(st.OptionsFile);
        st.settings.outputFolder = data.path() + '/';
        st.settings.snapshotFolder = data.path() + '/';
        st.profiles = load(list);
        return st;
    }
};

// Message boxes answered at once; their texts are kept.
struct Boxes {
    QStringList texts;
    skin::Button answer = skin::Button::Yes;
    Boxes() {
        skin::setMessageResponder([this](const skin::MessageRequest& r) {
            texts << r.text;
            return r.buttons.testFlag(answer) ? answer : skin::Button::Ok;
        });
    }
    ~Boxes() { skin::setMessageResponder({}); }
};

// Runs handle on the next modal dialog of type T once it is shown.
template <typename T> void onModal(std::function<void(T&)> handle) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [timer, handle] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            handle(*d);
        }
    });
    timer->start(5);
}

// Types titles into the title dialog one after the other, pressing OK after each; cancels
// when it is still open after the last.
void answerTitles(const QStringList& titles) {
    onModal<UserDefinedDialog>([titles](UserDefinedDialog& d) {
        for (const QString& t : titles) {
            d.titleEdit()->setText(t);
            d.okButton()->click();
            if (!d.isVisible())
                return;
        }
        d.reject();
    });
}

queue::QueueNode* addTask(queue::MainWindow& w, const QString& name, int group, int profile) {
    queue::MyRec rec;
    rec.ImageIndex = queue::kNodeFile;
    rec.Caption = name;
    rec.InputFileName = "/videos/" + name + ".mp4";
    rec.OutputFileName = w.outputFolder() + name + ".mp4";
    rec.InputLength = 8000000;
    rec.checkType = queue::CheckType::CheckBox;
    rec.checkState = queue::CheckState::Checked;
    rec.OutFileSet = std::make_unique<queue::OutFileSet>();
    rec.OutFileSet->ProfileStr = w.state().profiles.cell(group, profile);
    rec.OutFileSet->cbxProfile1ItemIndex = group;
    rec.OutFileSet->cbxProfile2ItemIndex = profile;
    return w.tasks().append(std::move(rec));
}

// A window over the program's list, with no task.
struct Settings {
    queue::ProfileList list;
    ProfileListFile file;
    QList<std::pair<int, int>> shown; // what the main window was told to show
    std::unique_ptr<ProfileSettingsWindow> window;
    Settings(const Program& p, int group = 0, int profile = 0)
        : list(p.load(p.list)), file(ProfileListFile::ofProgram(p.program.path() + '/')) {
        ProfileSettingsContext ctx;
        ctx.profiles = &list;
        ctx.file = &file;
        ctx.group = group;
        ctx.profile = profile;
        ctx.userCaption = QStringLiteral("User defined");
        ctx.profilesChanged = [this](int g, int r) { shown << std::pair{g, r}; };
        window = std::make_unique<ProfileSettingsWindow>(std::move(ctx));
    }
};

} // namespace

class TestSettingsWindows : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The settings button opens the window on the main window's profile; a changed audio bit
    // rate reaches the focused task and the table; OK on a built-in profile writes no file.
    void settingsButtonEditsTheFocusedTask() {
        Program p;
        Boxes boxes;
        queue::MainWindow w(p.state());
        attachSettingsWindows(w);
        queue::QueueNode* task = addTask(w, "clip", 0, 0);
        w.updateEnables();
        w.selectNode(task);
        QVERIFY(w.editCommandEnabled());
        QString chosen;
        bool opened = false;
        onModal<ProfileSettingsWindow>([&](ProfileSettingsWindow& s) {
            opened = true;
            QCOMPARE(s.groupIndex(), w.profileGroupIndex());
            QCOMPARE(s.profileIndex(), w.profileIndex());
            QVERIFY(s.applyToAllButton()->isEnabled());
            QComboBox* abr = s.audioBitRateBox();
            abr->setCurrentIndex(abr->count() - 1);
            chosen = abr->currentText();
            s.findChild<QPushButton*>("btnOK")->click();
        });
        w.findChild<QPushButton*>("btnSettings")->click();
        QVERIFY(opened);
        const queue::OutputProfileOptions o =
            queue::parseProfileString(task->rec.OutFileSet->ProfileStr);
        QCOMPARE(o.A_BitRate, chosen.toDouble());
        QCOMPARE(w.state().profiles.cell(0, 0), task->rec.OutFileSet->ProfileStr);
        QVERIFY(!QFile::exists(p.written()));
        QCOMPARE(readBytes(p.list), p.shipped);
        QVERIFY(boxes.texts.isEmpty());
    }

    // With no task focused, OK changes only the table; Cancel keeps the main window's choice.
    void withoutATaskOnlyTheTableChanges() {
        Program p;
        Boxes boxes;
        queue::MainWindow w(p.state());
        attachSettingsWindows(w);
        const QString before = w.state().profiles.cell(0, 0);
        w.showProfileChoice(0, 0);
        onModal<ProfileSettingsWindow>([&](ProfileSettingsWindow& s) {
            QVERIFY(!s.applyToAllButton()->isEnabled());
            QComboBox* abr = s.audioBitRateBox();
            QVERIFY(abr->count() > 1);
            abr->setCurrentIndex((abr->currentIndex() + 1) % abr->count());
            s.findChild<QPushButton*>("btnOK")->click();
        });
        w.findChild<QPushButton*>("btnSettings")->click();
        const QString after = w.state().profiles.cell(0, 0);
        QVERIFY(after != before);
        QVERIFY(w.tasks().isEmpty());
        QVERIFY(!QFile::exists(p.written()));

        onModal<ProfileSettingsWindow>([&](ProfileSettingsWindow& s) {
            s.groupBox()->setCurrentIndex(1);
            s.groupBox()->activated(1);
            s.findChild<QPushButton*>("btnCancel")->click();
        });
        w.findChild<QPushButton*>("btnSettings")->click();
        QCOMPARE(w.profileGroupIndex(), 0);
    }

    // Save as, with refused titles; a typed size in the user profile joins its list; Save as
    // copies the stored profile, not unsaved boxes; renaming to its own title is refused;
    // deleting the only user profile removes the group. Every change survives a reload of the
    // data folder's list, and the shipped one stays as it was.
    void userProfiles() {
        Program p;
        Boxes boxes;
        Settings s(p);
        const int groups = int(s.list.groups.size());
        const QString source = s.list.cell(0, 0);
        // Unsaved box values are not part of a copy.
        s.window->audioBitRateBox()->setCurrentIndex(0);
        answerTitles({"a||b", "x=y", "[s]", " Mine", "Mine"});
        s.window->saveAsCommand();
        QCOMPARE(boxes.texts, QStringList(4, "Input format is wrong !"));
        QCOMPARE(int(s.list.groups.size()), groups + 1);
        QCOMPARE(s.window->groupIndex(), groups);
        QCOMPARE(s.shown.last(), (std::pair{groups, 0}));
        const QString mine = s.list.cell(groups, 0);
        QCOMPARE(mine, "User defined||Mine||" + retitledStoredValue(source, "Mine"));
        QVERIFY(mine.startsWith("User defined||Mine||Mine||"));
        QVERIFY(s.window->deleteAction()->isEnabled());
        QVERIFY(s.window->resolutionBox()->isEditable());

        // A typed size: refused shapes, then one that is kept in the size list.
        for (const char* bad : {"1280*", "12*34*56", "1280"}) {
            boxes.texts.clear();
            s.window->resolutionBox()->setEditText(bad);
            s.window->okCommand();
            QCOMPARE(boxes.texts, QStringList{"Input format is wrong !"});
            QVERIFY(!s.window->accepted());
            // Leaving the box says so at once; its own list opening is not leaving it.
            boxes.texts.clear();
            for (Qt::FocusReason reason : {Qt::PopupFocusReason, Qt::TabFocusReason}) {
                QFocusEvent out(QEvent::FocusOut, reason);
                QApplication::sendEvent(s.window->resolutionBox()->lineEdit(), &out);
            }
            QCOMPARE(boxes.texts, QStringList{"Input format is wrong !"});
        }
        boxes.texts.clear();
        s.window->resolutionBox()->setEditText("1280*720");
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(s.window->resolutionBox()->lineEdit(), &out);
        QVERIFY(boxes.texts.isEmpty());
        // Typing takes only digits and "*".
        s.window->resolutionBox()->lineEdit()->clear();
        QTest::keyClicks(s.window->resolutionBox()->lineEdit(), "1a0x0*5-00");
        QCOMPARE(s.window->resolutionBox()->currentText(), QString("100*500"));
        s.window->resolutionBox()->setEditText("1000*500");
        s.window->okCommand();
        QVERIFY(s.window->accepted());
        const queue::ProfileList back = p.load(p.written());
        QCOMPARE(back.groups.back().profiles, s.list.groups.back().profiles);
        QVERIFY(profileValuesOf(back.cell(groups, 0), "Original").resolutions.contains("1000*500"));

        // Renaming to its own title.
        boxes.texts.clear();
        answerTitles({"Mine"});
        s.window->modifyCommand();
        QCOMPARE(boxes.texts, QStringList{"The profile \" Mine \" is Existing."});
        answerTitles({"Yours"});
        s.window->modifyCommand();
        QCOMPARE(s.list.groups.back().keys, QStringList{"Yours"});
        QCOMPARE(p.load(p.written()).groups.back().keys, QStringList{"Yours"});

        // Deleting the only user profile.
        boxes.answer = skin::Button::Yes;
        s.window->deleteCommand();
        QCOMPARE(int(s.list.groups.size()), groups);
        QCOMPARE(s.window->groupBox()->count(), groups);
        QCOMPARE(s.shown.last().first, groups - 1);
        QCOMPARE(int(p.load(p.written()).groups.size()), groups);
        QCOMPARE(readBytes(p.list), p.shipped);
    }

    // Apply to All from the window reaches every task of the main window's queue.
    void applyToAllFromTheWindow() {
        Program p;
        Boxes boxes;
        queue::MainWindow w(p.state());
        attachSettingsWindows(w);
        queue::QueueNode* a = addTask(w, "a", 0, 0);
        queue::QueueNode* b = addTask(w, "b", 0, 0);
        w.updateEnables();
        w.selectNode(a);
        const int group = int(w.state().profiles.groups.size()) - 1;
        onModal<ProfileSettingsWindow>([&](ProfileSettingsWindow& s) {
            s.groupBox()->setCurrentIndex(group);
            s.groupBox()->activated(group);
            s.applyToAllButton()->click();
            s.reject();
        });
        w.findChild<QPushButton*>("btnSettings")->click();
        for (queue::QueueNode* n : {a, b}) {
            QCOMPARE(n->rec.OutFileSet->ProfileStr, w.state().profiles.cell(group, 0));
            QCOMPARE(n->rec.OutFileSet->cbxProfile1ItemIndex, group);
        }
    }

    // The options button opens the preferences on their first page; OK reaches the main
    // window's fields, its after-done menu and the settings file.
    void optionsButtonStoresPreferences() {
        Program p;
        Boxes boxes;
        queue::MainWindow w(p.state());
        attachSettingsWindows(w);
        bool opened = false;
        onModal<MainSettingsWindow>([&](MainSettingsWindow& s) {
            opened = true;
            QCOMPARE(s.pages()->currentIndex(), 0);
            s.threadCountBox()->setCurrentIndex(2);
            s.priorityGroup()->button(0)->click();
            s.afterDoneBox()->setCurrentIndex(4);
            s.realtimePreviewBox()->setChecked(false);
            s.autoOptBox()->setChecked(true);
            s.imageFormatGroup()->button(3)->click();
            s.findChild<QPushButton*>("btnOK")->click();
        });
        auto* options = w.findChild<skin::PictureButton*>("btnOptions");
        QVERIFY(options);
        Q_EMIT options->clicked();
        QVERIFY(opened);
        const queue::ConverterSettings& st = w.state().settings;
        QCOMPARE(st.ThreadCount, 3);
        QCOMPARE(st.ThreadPriority, 2);
        QCOMPARE(st.AfterConversionDoneMode, 4);
        QVERIFY(!st.ShowRTPreview);
        QVERIFY(!w.showsRealtimePreview());
        QCOMPARE(st.ImageFormats, 3);
        ini::IniFile file(w.state().OptionsFile);
        QCOMPARE(file.readInt("Options_DVD", "ThreadCount", 0), 3);
        QCOMPARE(file.readInt("Options_DVD", "ThreadPriority", 0), 2);
        QCOMPARE(file.readInt("Options_DVD", "AfterDone", 0), 4);
        QCOMPARE(file.readBool("Options_DVD", "AutoOpt", false), true);
        QCOMPARE(file.readBool("Options_DVD", "ShowRTPreview", true), false);
        QCOMPARE(file.readInt("Options_DVD", "ImageFormats", 0), 3);
    }

    void priorities_data() {
        QTest::addColumn<int>("item");
        QTest::addColumn<int>("afterDone");
        for (int i = 0; i < 6; ++i)
            QTest::addRow("item%d-done%d", i % 3, i) << i % 3 << i;
    }
    void priorities() {
        QFETCH(int, item);
        QFETCH(int, afterDone);
        QTemporaryDir dir;
        queue::ConverterSettings settings;
        settings.outputFolder = settings.snapshotFolder = dir.path() + '/';
        int told = -1;
        MainSettingsContext ctx;
        ctx.settings = &settings;
        ctx.optionsFile = dir.filePath("Options.bvs");
        ctx.setAfterDone = [&](int mode) { told = mode; };
        MainSettingsWindow s(ctx);
        s.priorityGroup()->button(item)->click();
        s.afterDoneBox()->setCurrentIndex(afterDone);
        s.okCommand();
        QCOMPARE(settings.ThreadPriority, item + 2);
        QCOMPARE(told, afterDone);
    }

    // Folders on an optical disc are refused and the old folder stays; a folder chosen
    // elsewhere is shown and stored at once.
    void foldersOnADiscAreRefused() {
        Program p;
        Boxes boxes;
        QTemporaryDir mounts;
        QDir().mkpath(mounts.filePath("disc/VIDEO_TS"));
        QDir().mkpath(mounts.filePath("disk"));
        const QString table = mounts.filePath("mounts");
        QFile f(table);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("/dev/sda1 / ext4 rw,relatime 0 0\n");
        f.write(("/dev/sr0 " + QDir(mounts.filePath("disc")).canonicalPath() +
                 " iso9660 ro,nosuid 0 0\n")
                    .toUtf8());
        f.close();
        sys::setMountTableForTesting(table);
        QString answer;
        queue::setAddDialogsForTesting({}, [&](const queue::FolderRequest&) { return answer; });

        queue::MainWindow w(p.state());
        const QString before = w.outputFolder();
        MainSettingsContext ctx;
        ctx.settings = &w.state().settings;
        ctx.optionsFile = w.state().OptionsFile;
        ctx.outputFolder = [&] { return w.outputFolder(); };
        ctx.setOutputFolder = [&](const QString& folder) { w.setOutputFolder(folder); };
        MainSettingsWindow s(ctx);
        answer = mounts.filePath("disc/VIDEO_TS");
        s.chooseOutputFolder();
        s.chooseSnapshotFolder();
        QCOMPARE(boxes.texts, QStringList(2, "Output folder cannot be located in CD-ROM."));
        QCOMPARE(s.outputFolderEdit()->text(), before);
        QCOMPARE(w.outputFolder(), before);
        QCOMPARE(s.snapshotFolderEdit()->text(), p.data.path() + '/');

        answer = mounts.filePath("disk");
        s.chooseOutputFolder();
        s.chooseSnapshotFolder();
        QCOMPARE(w.outputFolder(), answer + '/');
        QCOMPARE(w.state().settings.snapshotFolder, answer + '/');
        ini::IniFile file(w.state().OptionsFile);
        QCOMPARE(file.readString("Options", "VideoOPP"), answer + '/');
        QCOMPARE(file.readString("Options", "ImgOPP"), answer + '/');
        queue::setAddDialogsForTesting({}, {});
        sys::setMountTableForTesting({});
    }

    // Closing with a folder that is gone is refused, Cancel too; an invalid output folder
    // opens the window on the output page.
    void closingNeedsFolders() {
        Program p;
        Boxes boxes;
        QTemporaryDir out;
        queue::MainWindow w(p.state());
        attachSettingsWindows(w);
        w.setOutputFolder(out.path() + "/gone/");
        int page = -1;
        bool refused = false;
        onModal<MainSettingsWindow>([&](MainSettingsWindow& s) {
            page = s.pages()->currentIndex();
            boxes.texts.clear();
            s.findChild<QPushButton*>("btnCancel")->click();
            refused = s.isVisible();
            s.outputFolderEdit()->setText(out.path() + '/');
            s.findChild<QPushButton*>("btnCancel")->click();
        });
        QVERIFY(!w.pathExists());
        QCOMPARE(page, 1);
        QVERIFY(refused);
        QCOMPARE(boxes.texts.value(0), texts::tx("Dialog", "InvalidDir"));
        QCOMPARE(w.outputFolder(), out.path() + '/');
    }
};

QTEST_MAIN(TestSettingsWindows)
#include "test_settings_windows.moc"
