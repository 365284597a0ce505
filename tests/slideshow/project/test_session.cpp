// Start-up decisions, documents from a second instance, placement over the launcher and the
// close sequence, driven with a scripted message box and recording stand-ins.

#include "platform/ini/ini_file.h"
#include "platform/skin/message_box.h"
#include "slideshow/project/launcher_link.h"
#include "slideshow/project/session.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>

using namespace project;

namespace {

// Stands in for the document commands. Opens, saves and list loads append a line to calls, so one
// comparison checks both which commands ran and in what order. The two flags decide whether opens
// and saves succeed; list loads succeed regardless.
struct RecordingDocuments : DocumentService {
    QStringList calls;
    bool saveResult = true;
    bool openResult = true;
    bool openDocument(const QString& path) override {
        calls << "open " + path;
        return openResult;
    }
    core::Status saveCompleteDocument() override {
        calls << "save complete";
        return saved();
    }
    core::Status saveSettingsDocument() override {
        calls << "save settings";
        return saved();
    }
    // Shared by both saves, so saveResult = false fails either kind with the text "disk full",
    // which closeSequence() then expects in the last box.
    core::Status saved() const {
        if (saveResult)
            return {};
        return core::fail("disk full");
    }
    bool loadPictureList(const QString& path) override {
        // Only the file name is recorded, so the expected rows need no knowledge of the temporary
        // folder. openDocument() keeps the whole path, which is why its rows use placeholders.
        calls << "pictures " + QFileInfo(path).fileName();
        return true;
    }
    bool loadMusicList(const QString& path) override {
        calls << "music " + QFileInfo(path).fileName();
        return true;
    }
    int progressPercent() const override { return 0; }
};

struct FakeStoryboard : StoryboardService {
    int pictures = 0;
    int music = 0;
    int pictureCount() const override { return pictures; }
    int musicCount() const override { return music; }
    QString selectedFile() const override { return {}; }
};

// stopAndWait() only counts and leaves converting as it was, so a test can require an exact number
// of stops.
struct FakeEncoder : EncoderService {
    bool converting = false;
    int stops = 0;
    bool isConverting() const override { return converting; }
    void stopAndWait() override { ++stops; }
};

struct FakeProfiles : ProfileService {
    int index = -1;
    int selectedIndex() const override { return index; }
};

// Creates missing parent folders first, so callers can name nested paths directly. A failed
// QVERIFY in here marks the test as failed but returns only from this helper; the calling test
// carries on.
void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// A separate folder tree for one test, deleted with its contents when dir is destroyed. The folder
// paths end in a slash because file names are appended to them directly.
struct Folders {
    QTemporaryDir dir;
    AppPaths paths;
    Folders() {
        paths.programDir = dir.path() + "/prog/";
        paths.dataDir = dir.path() + "/data/";
        paths.userTempFolder = dir.path() + "/private/";
        QDir().mkpath(paths.tempDir());
        QDir().mkpath(paths.userTempFolder);
    }
};

// Answers the boxes in order and records their texts.
struct ScriptedBoxes {
    QList<skin::Button> answers;
    QStringList asked;
    ScriptedBoxes(QList<skin::Button> a) : answers(std::move(a)) {
        // The responder keeps a pointer to this object, so the object must stay in place while
        // boxes can appear. The destructor takes the responder out again for the same reason.
        skin::setMessageResponder([this](const skin::MessageRequest& r) {
            asked << r.text;
            // A box beyond the script gets Cancel and is still recorded, so an unexpected question
            // shows up as a wrong count and does not wait for a click.
            return answers.isEmpty() ? skin::Button::Cancel : answers.takeFirst();
        });
    }
    ~ScriptedBoxes() { skin::setMessageResponder({}); }
};

} // namespace

class SessionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void startupTable_data();
    void startupTable();
    void secondInstance_data();
    void secondInstance();
    void placement_data();
    void placement();
    void launcherMessages();
    void closeSequence_data();
    void closeSequence();
    void closeRefusedWhileSaving();
    void finishCleansUp();
    void privateWorkFolderIsOurs();
};

// $DOC and $PAD stand for paths that exist only once the test has made its temporary folder;
// startupTable() fills them in. In these rows the welcome is wanted exactly when no automatic save
// was found, whether or not a document opens.
void SessionTest::startupTable_data() {
    QTest::addColumn<QString>("saved"); // which of p(ad), i(mages), m(usic) exist
    QTest::addColumn<bool>("autoLoad");
    QTest::addColumn<QString>("argument"); // "doc": an existing document, "gone": missing
    QTest::addColumn<bool>("openWorks");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<QString>("current");
    QTest::addColumn<bool>("modified");
    QTest::addColumn<bool>("welcome");
    QTest::addColumn<bool>("savedRemain");

    QTest::newRow("nothing") << "" << true << "" << true << QStringList{} << "" << false << true
                             << false;
    QTest::newRow("argument opened") << "" << true << "doc" << true << QStringList{"open $DOC"}
                                     << "$DOC" << false << true << false;
    // An open that failed leaves no document a later save would write over.
    QTest::newRow("argument fails to open")
        << "" << true << "doc" << false << QStringList{"open $DOC"} << "" << false << true << false;
    QTest::newRow("missing argument ignored")
        << "" << true << "gone" << true << QStringList{} << "" << false << true << false;
    // The saved pad wins over both saved lists and over the argument. The current document becomes
    // the name that was open before, not the path of the pad, and it counts as modified, so a
    // later close asks about it.
    QTest::newRow("last pad restored, argument not opened")
        << "pim" << true << "doc" << true << QStringList{"open $PAD"} << "/docs/was open.padx"
        << true << false << true;
    // The failed open leaves no current document, but the modified flag is still set and the pad
    // stays on disk.
    QTest::newRow("last pad fails to open")
        << "p" << true << "" << false << QStringList{"open $PAD"} << "" << true << false << true;
    // With no pad, the two lists are loaded one by one, pictures before music. No document name is
    // restored with them.
    QTest::newRow("lists restored") << "im" << true << "" << true
                                    << QStringList{"pictures lastimage.lif", "music lastMusic.lif"}
                                    << "" << true << false << true;
    // One saved list is enough to count as a restore, so the existing document in the argument is
    // not opened.
    QTest::newRow("music list alone")
        << "m" << true << "doc" << true << QStringList{"music lastMusic.lif"} << "" << true << false
        << true;
    // With automatic loading off, the three saved files are removed unread. The argument is not
    // opened and no welcome is planned in that start either.
    QTest::newRow("auto load off deletes")
        << "pim" << false << "doc" << true << QStringList{} << "" << false << false << false;
}

void SessionTest::startupTable() {
    QFETCH(QString, saved);
    QFETCH(bool, autoLoad);
    QFETCH(QString, argument);
    QFETCH(bool, openWorks);
    QFETCH(QStringList, calls);
    QFETCH(QString, current);
    QFETCH(bool, modified);
    QFETCH(bool, welcome);
    QFETCH(bool, savedRemain);
    Folders f;
    // The space and the non-ASCII letters check that the path reaches the open command unchanged.
    // The file exists in each row; the argument column decides whether it is passed.
    const QString doc = f.dir.path() + "/my docs/旅行 2024.padx";
    touch(doc);
    if (saved.contains('p'))
        touch(f.paths.lastPad());
    if (saved.contains('i'))
        touch(f.paths.lastImageList());
    if (saved.contains('m'))
        touch(f.paths.lastMusicList());
    const QString arg = argument == "doc"    ? doc
                        : argument == "gone" ? f.dir.path() + "/gone.padx"
                                             : QString();
    // The order matters: the facts are gathered from the folders after the files above were made,
    // the plan is decided from those facts alone, and runStartup() then carries it out and changes
    // documents, state and disk.
    const StartupFacts facts = gatherStartupFacts(f.paths, autoLoad, arg, "/docs/was open.padx");
    const StartupPlan plan = decideStartup(facts);
    RecordingDocuments documents;
    documents.openResult = openWorks;
    SessionState state;
    runStartup(plan, facts, f.paths, documents, state);

    // QFETCH made a local copy of the list, so replacing the placeholders in place does not alter
    // the table.
    for (QString& c : calls)
        c.replace("$DOC", doc).replace("$PAD", f.paths.lastPad());
    QCOMPARE(documents.calls, calls);
    QCOMPARE(state.currentDocument, QString(current).replace("$DOC", doc));
    QCOMPARE(state.documentModified, modified);
    // The welcome is read from the plan, which was fixed before an open was tried. That is why
    // "argument opened" and "argument fails to open" expect the same value.
    QCOMPARE(plan.startWelcome, welcome);
    const bool anyLeft = QFile::exists(f.paths.lastPad()) ||
                         QFile::exists(f.paths.lastImageList()) ||
                         QFile::exists(f.paths.lastMusicList());
    QCOMPARE(anyLeft, savedRemain);
}

// Opening and coming to the front are separate results. A failed open still brings the window
// forward, while a missing file does neither.
void SessionTest::secondInstance_data() {
    QTest::addColumn<bool>("accept");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<bool>("openWorks");
    QTest::addColumn<bool>("asked"); // the open command ran
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("front");
    QTest::newRow("opens") << true << true << true << true << true << true;
    QTest::newRow("open fails") << true << true << false << true << false << true;
    QTest::newRow("missing ignored") << true << false << true << false << false << false;
    // While documents are not accepted, an existing file is not passed to the open command, but
    // the window still comes to the front.
    QTest::newRow("preview open") << false << true << true << false << false << true;
}

void SessionTest::secondInstance() {
    QFETCH(bool, accept);
    QFETCH(bool, exists);
    QFETCH(bool, openWorks);
    QFETCH(bool, asked);
    QFETCH(bool, opened);
    QFETCH(bool, front);
    QTemporaryDir dir;
    const QString path = dir.path() + "/夏 休み/album one.padx";
    if (exists)
        touch(path);
    SessionState state;
    state.acceptDocuments = accept;
    RecordingDocuments documents;
    documents.openResult = openWorks;
    const HandOver handOver = openFromSecondInstance(path, state, documents);
    QCOMPARE(handOver.bringToFront, front);
    QCOMPARE(handOver.opened, opened);
    QCOMPARE(documents.calls, asked ? QStringList{"open " + path} : QStringList{});
    QCOMPARE(state.currentDocument, opened ? path : QString());
    // The flag must be down after the call on each path, including a failed open and a refused
    // document.
    QVERIFY(!state.openFromInstance);
}

// The rows work out for a window of 743 by 578. Centred: (800-743)/2 = 28 and (600-578)/2 = 11 are
// added to the launcher corner 100,100, which gives 128,111; taking them off again leads back to
// 100,100.
void SessionTest::placement_data() {
    QTest::addColumn<QRect>("launcher");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QPoint>("back");
    QTest::newRow("centred") << QRect(100, 100, 800, 600) << QPoint(128, 111) << QPoint(100, 100);
    // An empty rectangle has size 0 at 0,0, so the spaces are -743/2 = -371 and -578/2 = -289. The
    // position is clipped to 0,0, and subtracting the negative spaces gives 371,289.
    QTest::newRow("no launcher") << QRect() << QPoint(0, 0) << QPoint(371, 289);
    // The spaces are (600-743)/2 = -71 and (400-578)/2 = -89, so 10-71 and 10-89 are clipped to 0.
    // The way back uses the unclipped spaces and gives 71,89, not the launcher's old corner 10,10.
    QTest::newRow("launcher smaller, clipped at 0")
        << QRect(10, 10, 600, 400) << QPoint(0, 0) << QPoint(71, 89);
    // Both differences are 1, and 1/2 is 0 in integer division, so the window sits exactly on the
    // launcher's corner.
    QTest::newRow("odd difference truncates")
        << QRect(0, 0, 744, 579) << QPoint(0, 0) << QPoint(0, 0);
}

void SessionTest::placement() {
    QFETCH(QRect, launcher);
    QFETCH(QPoint, position);
    QFETCH(QPoint, back);
    const Placement p = placeOverLauncher(launcher, QSize(kMainWindowWidth, kMainWindowHeight));
    QCOMPARE(p.position, position);
    // The placement carries the spaces along, so the return position follows from where the window
    // is now, not from a remembered launcher rectangle.
    QCOMPARE(launcherReturnPosition(p.position, p), back);
}

void SessionTest::launcherMessages() {
    QList<ipc::Message> sent;
    const auto record = [&](const ipc::Target&, const ipc::Message& m) { sent << m; };
    // An ordinary start passes a document path in the same argument. It must not be taken for a
    // launcher, and both sends then do nothing.
    LauncherLink none("/home/user/album.padx", record);
    QVERIFY(!none.hasLauncher());
    none.sendHideOnce();
    none.sendMove(QPoint(5, 5));
    QVERIFY(sent.isEmpty());

    LauncherLink link("4242", record);
    QVERIFY(link.hasLauncher());
    link.sendHideOnce();
    // The second hide sends nothing, so with the move below the total is two messages.
    link.sendHideOnce();
    link.sendMove(QPoint(300, 200));
    QCOMPARE(sent.size(), 2);
    // The outer parentheses keep the commas inside the braces from being read as separate macro
    // arguments.
    QCOMPARE(sent[0], (ipc::Message{ipc::kMsgLauncherHide, 1, 1, {}}));
    // No placement asked for: spaces 0, the window's own position goes back.
    QCOMPARE(sent[1], (ipc::Message{ipc::kMsgLauncherMove, 300, 200, {}}));
}

// prompts counts error boxes as well as questions. In the failing padx save, the question takes
// the only scripted Yes and the "disk full" box gets the default Cancel, which makes two.
void SessionTest::closeSequence_data() {
    QTest::addColumn<QString>("document"); // empty: none
    QTest::addColumn<bool>("modified");
    QTest::addColumn<int>("pictures");
    QTest::addColumn<bool>("converting");
    QTest::addColumn<QList<skin::Button>>("answers");
    QTest::addColumn<bool>("saveWorks");
    QTest::addColumn<int>("prompts");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("closes");
    using B = skin::Button;
    QTest::newRow("empty closes") << "" << false << 0 << false << QList<B>{} << true << 0
                                  << QStringList{} << true;
    // A running conversion is asked about even when there is nothing to save. No keeps the window
    // open, and Yes in the next row closes it without a save question.
    QTest::newRow("making, no refuses")
        << "" << false << 0 << true << QList<B>{B::No} << true << 1 << QStringList{} << false;
    QTest::newRow("making, yes closes")
        << "" << false << 0 << true << QList<B>{B::Yes} << true << 1 << QStringList{} << true;
    // The upper-case extension must still be recognised as padx, which is saved complete; a pad
    // document saves only its settings.
    QTest::newRow("padx modified, yes saves complete")
        << "/d/a.PADX" << true << 3 << false << QList<B>{B::Yes} << true << 1
        << QStringList{"save complete"} << true;
    // The save's error is shown; the next close asks again.
    QTest::newRow("padx save fails, stays") << "/d/a.padx" << true << 3 << false << QList<B>{B::Yes}
                                            << false << 2 << QStringList{"save complete"} << false;
    QTest::newRow("pad modified, yes saves settings")
        << "/d/a.pad" << true << 3 << false << QList<B>{B::Yes} << true << 1
        << QStringList{"save settings"} << true;
    QTest::newRow("modified, no closes") << "/d/a.pad" << true << 3 << false << QList<B>{B::No}
                                         << true << 1 << QStringList{} << true;
    QTest::newRow("modified, cancel stays")
        << "/d/a.pad" << true << 3 << false << QList<B>{B::Cancel} << true << 1 << QStringList{}
        << false;
    // With a named, unmodified document, the three pictures do not cause a question. Pictures
    // matter by themselves only when there is no document, as in the next two rows.
    QTest::newRow("document unmodified closes")
        << "/d/a.pad" << false << 3 << false << QList<B>{} << true << 0 << QStringList{} << true;
    QTest::newRow("items without document, yes saves settings")
        << "" << false << 2 << false << QList<B>{B::Yes} << true << 1
        << QStringList{"save settings"} << true;
    QTest::newRow("items without document, cancel stays")
        << "" << false << 2 << false << QList<B>{B::Cancel} << true << 1 << QStringList{} << false;
}

void SessionTest::closeSequence() {
    QFETCH(QString, document);
    QFETCH(bool, modified);
    QFETCH(int, pictures);
    QFETCH(bool, converting);
    QFETCH(QList<skin::Button>, answers);
    QFETCH(bool, saveWorks);
    QFETCH(int, prompts);
    QFETCH(QStringList, calls);
    QFETCH(bool, closes);
    Folders f;
    touch(f.paths.lastPad());
    touch(f.paths.lastImageList());
    SessionState state;
    state.currentDocument = document;
    state.documentModified = modified;
    RecordingDocuments documents;
    documents.saveResult = saveWorks;
    FakeStoryboard board;
    board.pictures = pictures;
    FakeEncoder encoder;
    encoder.converting = converting;
    FakeProfiles profiles;
    CloseSequence close(state, f.paths, {&documents, &board, &encoder, &profiles});
    QWidget window;
    close.setWindow(&window);
    ScriptedBoxes boxes(answers);

    QCOMPARE(close.queryClose(), closes);
    QCOMPARE(boxes.asked.size(), prompts);
    QCOMPARE(documents.calls, calls);
    // Whatever the outcome, the window must be usable again and closingSave must be down. A flag
    // left up would make later closes be refused, as closeRefusedWhileSaving() shows.
    QVERIFY(window.isEnabled());
    QVERIFY(!state.closingSave);
    // The question opens with the bare file name and a space, without the folder: "a.pad " for
    // /d/a.pad.
    if (!document.isEmpty() && modified)
        QVERIFY(boxes.asked.first().startsWith(QFileInfo(document).fileName() + " "));
    if (!saveWorks)
        QCOMPARE(boxes.asked.last(), QString("disk full"));
    // This holds for accepted closes too: queryClose() only decides, and removing the automatic
    // save is left to finish().
    QVERIFY(!close.running());
    // A refused close leaves the automatic save for the next start.
    QVERIFY(QFile::exists(f.paths.lastPad()));
    QVERIFY(QFile::exists(f.paths.lastImageList()));
}

void SessionTest::closeRefusedWhileSaving() {
    Folders f;
    SessionState state;
    // Puts the state in the middle of a save. The refusal must come without a box, and the other
    // three services are null here.
    state.closingSave = true;
    RecordingDocuments documents;
    CloseSequence close(state, f.paths, {&documents, nullptr, nullptr, nullptr});
    ScriptedBoxes boxes({});
    QVERIFY(!close.queryClose());
    QVERIFY(boxes.asked.isEmpty());
}

void SessionTest::finishCleansUp() {
    Folders f;
    // A mix of files that must go and files that must stay. b.PNG checks that the extension is
    // matched whatever its case, and .y is a dot file, which a plain directory listing leaves out
    // and which would keep TlTmp1 from being removed.
    for (const QString& p :
         {f.paths.lastPad(), f.paths.lastImageList(), f.paths.lastMusicList(),
          f.paths.tempDir() + "a.jpg", f.paths.tempDir() + "b.PNG", f.paths.tempDir() + "keep.lif",
          f.paths.userTempFolder + "TlTmp1/x", f.paths.userTempFolder + "TlTmp1/.y"})
        touch(p);
    // In the shared temp folder only an empty TlTmp folder is removed. TlTmp3 holds a file and
    // stays, while TlTmp1 in the private folder goes with its contents.
    QDir().mkpath(f.paths.tempDir() + "TlTmp2");
    QDir().mkpath(f.paths.tempDir() + "TlTmp3");
    touch(f.paths.tempDir() + "TlTmp3/z");
    ini::IniFile settings(f.paths.settingsFile());
    QVERIFY(settings.writeString("Options", "NonNormalExit", "1").ok());
    QVERIFY(settings.writeString("Options", "LastFileName", "/d/x.padx").ok());
    SessionState state;
    RecordingDocuments documents;
    FakeEncoder encoder;
    FakeProfiles profiles;
    profiles.index = 4;
    CloseSequence close(state, f.paths, {&documents, nullptr, &encoder, &profiles});
    close.finish();
    QCOMPARE(settings.readString("options", "NonNormalExit"), QString("0"));
    // The key must remain with an empty value. The fallback "unset" below tells an empty value
    // from an absent key.
    QVERIFY(settings.hasKey("options", "LastFileName"));
    QCOMPARE(settings.readString("options", "LastFileName", "unset"), QString());
    QCOMPARE(settings.readInt("options", "ProfileIndex", -1), 4);
    // The encoder is stopped once even though it reports no conversion.
    QCOMPARE(encoder.stops, 1);
    QVERIFY(!QFile::exists(f.paths.lastPad()));
    QVERIFY(!QFile::exists(f.paths.lastImageList()));
    QVERIFY(!QFile::exists(f.paths.tempDir() + "a.jpg"));
    QVERIFY(!QFile::exists(f.paths.tempDir() + "b.PNG"));
    QVERIFY(QFile::exists(f.paths.tempDir() + "keep.lif"));
    QVERIFY(!QFileInfo::exists(f.paths.userTempFolder + "TlTmp1"));
    QVERIFY(!QFileInfo::exists(f.paths.tempDir() + "TlTmp2"));
    QVERIFY(QFileInfo::exists(f.paths.tempDir() + "TlTmp3/z"));
}

void SessionTest::privateWorkFolderIsOurs() {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/UserTemp/";
    const core::Result<QString> made = privateWorkFolder(folder);
    QVERIFY(made.ok());
    QCOMPARE(*made, folder);
    // The mask leaves the owner's rights out of the comparison, and an empty set means that none
    // of the four listed rights is granted.
    QCOMPARE(QFileInfo(*made).permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
             QFile::Permissions());
    // valueOr("") turns a refusal into an empty string, so a failed second call shows as a plain
    // mismatch.
    QCOMPARE(privateWorkFolder(folder).valueOr(""), folder); // the same folder again, kept
    // A folder of that name that others can enter, or a link, is refused: no other folder is
    // taken in its place, since restored sessions name this one.
    QVERIFY(QFile::setPermissions(made->chopped(1), QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ExeOwner | QFile::ReadOther |
                                                        QFile::ExeOther));
    QVERIFY(!privateWorkFolder(folder).ok());
    // The folder has to go first, because QFile::link() does not replace something that already
    // has the name. chopped(1) drops the final slash, so the path names the entry itself.
    QVERIFY(QDir(made->chopped(1)).removeRecursively());
    // The link leads to the test's own temporary directory, which QTemporaryDir creates for the
    // owner alone, so the refusal has to come from its being a link and not from the target's
    // rights.
    QVERIFY(QFile::link(dir.path(), made->chopped(1)));
    QVERIFY(!privateWorkFolder(folder).ok());
}

// closeSequence() creates a QWidget, which needs a QApplication and not just a core application.
QTEST_MAIN(SessionTest)
#include "test_session.moc"
