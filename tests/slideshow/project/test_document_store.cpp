// The documents through the window's storyboard: a show saved as ".pad" and ".padx" and
// reopened (the ".padx" moved and its media deleted) gives the same items; a missing picture
// is reported and the others keep their order; a failed copy fails the save and keeps the show
// modified; the automatic save written at a render's start restores at the next start.
#include "platform/skin/message_box.h"
#include "slideshow/project/document_store.h"
#include "slideshow/project/document_types.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/session.h"
#include "slideshow/render/output/output_options.h"
#include "slideshow/render/output/profile_table.h"
#include "slideshow/storyboard/storyboard.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

using namespace project;

namespace {

// Answers the storyboard's file dialogs from two strings, so no window waits for a user. An empty
// string plays the cancelled dialog: an empty `open` gives an empty list, and an empty `saveAs` is
// returned as it is. The template choice is always declined.
struct Dialogs : StoryboardDialogs {
    QString saveAs;
    QString open;
    QStringList openFiles(QWidget*, const QString&, const QString&, const QString&, bool) override {
        return open.isEmpty() ? QStringList{} : QStringList{open};
    }
    QString saveFile(QWidget*, const QString&, const QString&, const QString&,
                     const QString&) override {
        return saveAs;
    }
    std::optional<TemplateChoice> chooseTemplate(QWidget*, const std::vector<TemplateEntry>&, int,
                                                 bool, const QString&) override {
        return std::nullopt;
    }
};

// One running program in a folder of its own: paths, settings, store and window, wired as far as
// these tests need. The order of the members matters. `dir` comes first because `root` is built
// from its path, and being first it is also destroyed last, after the store and the window that
// work in that folder.
struct Harness {
    QTemporaryDir dir;
    AppPaths paths;
    Settings settings;
    // Messages for the launcher go to an empty function, so nothing leaves the test process.
    LauncherLink launcher{"", [](const ipc::Target&, const ipc::Message&) {}};
    NullEncoderService encoder;
    Dialogs dialogs;
    // The texts of the message boxes in the order they came up. It fills only while the
    // constructor's responder is installed; a test that installs its own has to append here itself
    // if it wants to count them.
    QStringList boxes;
    std::unique_ptr<DocumentStore> store;
    std::unique_ptr<MainWindow> window;

    QString root;

    // With a `folder` the program's files live there and outlast this Harness, so a second one
    // built on the same folder finds what the first left. Without it they live in `dir` and go
    // with it. `outputPath` is taken exactly as given, even without a closing separator; the cache
    // test depends on that.
    explicit Harness(const QString& outputPath = {}, const QString& folder = {})
        : root(folder.isEmpty() ? dir.path() : folder) {
        paths.programDir = root + "/program/";
        paths.dataDir = root + "/data/";
        paths.userTempFolder = root + "/private/";
        QDir().mkpath(paths.programDir);
        QDir().mkpath(paths.tempDir());
        QDir().mkpath(root + "/media");
        settings.outputPath = outputPath.isEmpty() ? dir.path() + "/out/" : outputPath;
        // The responder is one for the whole process and not one per Harness: the Harness built
        // last receives the boxes. It is set before the store and the window exist, so a box
        // raised while they are built is caught too. The answer is No unless a test replaces the
        // responder.
        skin::setMessageResponder([this](const skin::MessageRequest& request) {
            boxes << request.text;
            return skin::Button::No;
        });
        store = std::make_unique<DocumentStore>(paths);
        window =
            std::make_unique<MainWindow>(paths, settings, launcher,
                                         MainWindow::Services{store.get(), nullptr, &encoder,
                                                              nullptr, nullptr, &dialogs, nullptr});
        // The store and the window need each other. The store is built first because the window
        // takes its pointer among the services, and it learns of the window only here, once that
        // exists.
        store->attach(*window, &dialogs, {}, {});
    }
    // The window goes first, while the store and the dialogs it points to still live. The
    // responder is emptied next because it captured `this`, or a lambda of the test, and would
    // otherwise outlast what it refers to.
    ~Harness() {
        window.reset();
        skin::setMessageResponder({});
    }
    storyboard::Storyboard& board() { return window->storyboard(); }

    // Writes a plain 64x48 picture into the media folder and returns its full path. The format is
    // named, so the name's extension plays no part. An existing file of the same name is
    // overwritten, which is how two shows made in the same folder come to have equal items.
    QString picture(const QString& name, QColor colour) {
        QImage image(64, 48, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = root + "/media/" + name;
        image.save(path, "PNG");
        return path;
    }

    // Three decorated pictures and a music file, as the reader would have made them.
    void makeShow() {
        // The restore calls have a fixed order: begin, append the items, hand over the picture
        // files, end. The file list holds one entry per picture item in item order, and the music
        // item is appended without an entry in it.
        board().beginRestore();
        QStringList files;
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue, Qt::yellow};
        for (int i = 0; i < 3; ++i) {
            storyboard::MyRec rec;
            rec.ValueType = storyboard::MyValueType::vtNone;
            rec.OriginalImageFileName = picture(QString("写真%1.png").arg(i), colours[i]);
            rec.ImageFileName = rec.OriginalImageFileName;
            rec.Text = QFileInfo(rec.OriginalImageFileName).fileName();
            rec.ImageIndex = 4;
            // The delay and the transition differ from item to item, 3000000, 3000001, 3000002 and
            // 10, 11, 12, so items that changed places or took each other's values show up in the
            // comparison.
            rec.PictureDelay = 3'000'000 + i;
            rec.TransitionDelay = 1'000'000;
            rec.TransitionID = 10 + i;
            rec.ImageSizeW = 64;
            rec.ImageSizeH = 48;
            rec.Volume = 100;
            rec.Volume0 = 50;
            rec.VideoShowLogo = true;
            rec.CutImageMode = -1;
            rec.PinYinFontName = "Tahoma";
            rec.PinYinFontStyle = 1;
            rec.PinYinFontSize = 14;
            rec.VideoAudioChannels = 2;
            rec.VideoAddEffect = 151;
            rec.AddTexts = "|%|1&Caption|&|10&10&Tahoma&40&3&65280&65535&1&0&100&0&0&0&0&4&50";
            files << rec.OriginalImageFileName;
            board().appendRestoredItem(rec);
        }
        storyboard::MyRec music;
        music.ValueType = storyboard::MyValueType::vtButton;
        music.OriginalImageFileName = root + "/media/song.mp3";
        // The music file needs to exist, as a complete document takes a copy of it. Its content is
        // no real song; the duration is set by hand below.
        QFile song(music.OriginalImageFileName);
        QVERIFY(song.open(QIODevice::WriteOnly));
        song.write("ID3 not really a song");
        song.close();
        music.ImageFileName = music.OriginalImageFileName;
        music.MusicDuration = 61'000'000;
        music.LrcFrameWidth = "640";
        music.TransitionID = 1; // the file reads a transition 0 as 1
        music.PictureDelay = 3'000'000;
        music.TransitionDelay = 1'000'000;
        board().appendRestoredItem(music);
        board().restorePictures(files);
        board().endRestore();
        // The thumbnails load while the event loop runs, so this spins the loop until the board is
        // done. A test that went on earlier would save or count a board still being filled.
        QTRY_VERIFY(!board().board().loading());
        // The header gets values that differ from those of a fresh show: 6000000 against the
        // default length of 5000000. A reopen that left the header alone would therefore be
        // noticed.
        store->show().Header.Add = true;
        store->show().Header.Texts =
            "|%|1&Title|&|10&10&Tahoma&40&3&65280&65535&1&0&100&0&0&0&0&4&50";
        store->show().Header.DurationUs = 6'000'000;
    }

    // The items as a text per item that leaves out what a reopen renews (ids, and the folder
    // of a complete document's copies).
    QStringList items(bool namesOnly) {
        // Pictures come first and music after them, so the four entries of makeShow are three
        // pictures and the song. With `namesOnly` the first picture begins
        // "写真0.png|写真0.png|3000000|10|64|"; without it the first part is the full path. Two shows
        // compare equal only if count, order and all eight values agree.
        QStringList out;
        for (auto* list : {&board().pictures(), &board().music()}) {
            for (int i = 0; i < list->count(); ++i) {
                const storyboard::MyRec& r = list->at(i);
                const QString file = namesOnly ? QFileInfo(r.OriginalImageFileName).fileName()
                                               : r.OriginalImageFileName;
                out << QString("%1|%2|%3|%4|%5|%6|%7|%8")
                           .arg(file, r.Text)
                           .arg(r.PictureDelay)
                           .arg(r.TransitionID)
                           .arg(r.ImageSizeW)
                           .arg(r.MusicDuration)
                           .arg(r.AddTexts)
                           .arg(int(r.ValueType));
            }
        }
        return out;
    }
};

} // namespace

// The class has no fields: a test builds its own Harness or temporary folders, so the slots can
// run alone or in another order. A slot ending in `_data` fills a table for the slot of the same
// name, which then runs once for each row.
class DocumentStoreTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void savedShowReopensTheSame_data();
    void savedShowReopensTheSame();
    void windowsHeaderTravelsThroughTheDocument();
    void missingPictureIsReportedAndTheOthersKeepTheirOrder();
    void failedCopyFailsTheSave();
    void cancelledSaveStopsTheOpen();
    void automaticSaveRestoresAtTheNextStart();
    void documentTypesAreRegisteredOnce();
    void lettingTheDocumentGoResetsItsShowParts();
    void clearCacheTouchesOnlyItsOwnTemp();
    void crashRestoresTheLastAutomaticSave_data();
    void crashRestoresTheLastAutomaticSave();
    void closeDuringAnAutomaticSaveLeavesNoFiles();
    void completeDocumentNeedsRoomToOpen_data();
    void completeDocumentNeedsRoomToOpen();
    void secondInstanceDocumentAsksFirst();
    void longNamedPictureTwiceIsStoredOnce();
    void emptyingTheListsAsksToSaveFirst_data();
    void emptyingTheListsAsksToSaveFirst();
    void profileTravelsThroughTheDocument();
    void restoreShowsProgressAndCancels();
    void newerListFileChangesNothing();
};

void DocumentStoreTest::savedShowReopensTheSame_data() {
    QTest::addColumn<bool>("complete");
    QTest::newRow("pad") << false;
    QTest::newRow("padx") << true;
}

// Saves the show, empties both the lists and the show's settings, and opens the document again.
// Whatever is there afterwards has come from the document.
void DocumentStoreTest::savedShowReopensTheSame() {
    QFETCH(bool, complete);
    Harness h;
    h.makeShow();
    // A complete document's pictures come back under the private temporary folder, so for ".padx"
    // only the file names can be compared. For ".pad" the full paths have to match.
    const QStringList before = h.items(complete);
    QCOMPARE(before.size(), 4);
    QDir().mkpath(h.dir.path() + "/docs");
    h.dialogs.saveAs = h.dir.path() + (complete ? "/docs/show.padx" : "/docs/show.pad");
    SessionState& session = h.window->session();
    // Set by hand so that the check after the save proves the save cleared it; a flag that was
    // false all along would prove nothing.
    session.documentModified = true;
    const core::Status saved = h.store->saveDocumentAs(complete);
    QVERIFY2(saved.ok(), qPrintable(saved.errorText()));
    QCOMPARE(session.currentDocument, h.dialogs.saveAs);
    QVERIFY(!session.documentModified);
    QVERIFY(h.boxes.isEmpty());

    // The argument false empties the lists without asking. With true the clear asks first, as
    // emptyingTheListsAsksToSaveFirst shows.
    h.board().clearAllLists(false);
    h.store->show() = storyboard::ShowSettings{};
    QString document = h.dialogs.saveAs;
    if (complete) {
        // On another computer: the document moved, the media gone.
        QDir().mkpath(h.dir.path() + "/elsewhere");
        document = h.dir.path() + "/elsewhere/show.padx";
        QVERIFY(QFile::rename(h.dialogs.saveAs, document));
        QVERIFY(QDir(h.dir.path() + "/media").removeRecursively());
    }
    QVERIFY(h.store->openDocument(document));
    QCOMPARE(h.items(complete), before);
    QVERIFY2(h.boxes.isEmpty(), qPrintable(h.boxes.join('\n')));
    QCOMPARE(h.store->show().Header.DurationUs, 6'000'000);
    QVERIFY(h.store->show().Header.Add);
    // Thumbnails came back for every picture.
    QCOMPARE(h.board().board().count(), 3);
    // The first picture has to point into the folder the document was unpacked to. Its old path is
    // gone, as the media folder was deleted above.
    if (complete)
        QVERIFY(h.board().pictures().at(0).OriginalImageFileName.startsWith(h.paths.userTempFolder +
                                                                            "TlTmp1/"));

    // Opening it again gives the same lists.
    QVERIFY(h.store->openDocument(document));
    QCOMPARE(h.items(complete), before);
}

// The header the more-settings window edits lives in the main window's record: a save stores
// it, letting the document go clears it there, and the reopen puts it back there.
void DocumentStoreTest::windowsHeaderTravelsThroughTheDocument() {
    Harness h;
    h.makeShow();
    // A reference into the window's own record, not a copy. The checks after letDocumentGo
    // therefore see what the store did to that record, and the assignments here are what the save
    // has to pick up.
    storyboard::ShowSettings& show = h.window->showSettings();
    const QString title = h.picture("title.png", Qt::magenta);
    // Starts from a fresh part, so nothing of the header that makeShow set can satisfy the checks
    // at the end.
    show.Header = storyboard::ShowPart{};
    show.Header.Add = true;
    show.Header.File = title;
    show.Header.DurationUs = 4'500'000;
    show.Header.Mute = true;
    const QString texts = "|%|1&Opening|&|10&10&Tahoma&40&3&65280&65535&1&0&100&0&0&0&0&4&50";
    show.Header.Texts = texts;
    show.ShowLogoInHeader = false;
    h.dialogs.saveAs = h.dir.path() + "/header.pad";
    const core::Status saved = h.store->saveDocumentAs(false);
    QVERIFY2(saved.ok(), qPrintable(saved.errorText()));

    h.board().clearAllLists(false);
    h.store->letDocumentGo();
    // Turned to the opposite of what was saved. Without this the false expected at the end could
    // simply be the value left over from before.
    show.ShowLogoInHeader = true;
    QVERIFY(!show.Header.Add);
    QVERIFY(show.Header.File.isEmpty());

    QVERIFY(h.store->openDocument(h.dialogs.saveAs));
    QVERIFY2(h.boxes.isEmpty(), qPrintable(h.boxes.join('\n')));
    const storyboard::ShowSettings& back = h.window->showSettings();
    QVERIFY(back.Header.Add);
    QCOMPARE(back.Header.File, title);
    QCOMPARE(back.Header.DurationUs, 4'500'000);
    QVERIFY(back.Header.Mute);
    QCOMPARE(back.Header.Texts, texts);
    // The test never sets this value. It is expected to follow from the header's length: a header
    // of 4500000 gives a shift of -4500000.
    QCOMPARE(back.HeaderMusicShift, -4'500'000);
    QVERIFY(!back.ShowLogoInHeader);
}

void DocumentStoreTest::missingPictureIsReportedAndTheOthersKeepTheirOrder() {
    Harness h;
    h.makeShow();
    h.dialogs.saveAs = h.dir.path() + "/show.pad";
    QVERIFY(h.store->saveDocumentAs(false).ok());
    // The path is read before the file is deleted, because the reopened list no longer has this
    // item: of pictures 0, 1 and 2 it keeps 0 and 2, and index 1 then means picture 2.
    const QString second = h.board().pictures().at(1).OriginalImageFileName;
    QVERIFY(QFile::remove(second));
    QVERIFY(h.store->openDocument(h.dialogs.saveAs));
    QCOMPARE(h.board().pictures().count(), 2);
    QCOMPARE(h.board().board().count(), 2);
    QCOMPARE(QFileInfo(h.board().pictures().at(1).OriginalImageFileName).fileName(),
             QString("写真2.png"));
    QCOMPARE(h.boxes.size(), 1);
    QVERIFY(h.boxes.first().contains(second));
    // A missing file never became an item: the show is the document's.
    QVERIFY(!h.window->session().documentModified);

    // A picture that is there but does not load: its item is dropped with the warning, and
    // the show, no longer the document's, stays modified.
    const QString third = h.board().pictures().at(1).OriginalImageFileName;
    // Truncating keeps the file in place but leaves it without a picture. It is found when the
    // document is read and fails only when it is loaded, which is a different path from the
    // missing file above.
    QFile broken(third);
    QVERIFY(broken.open(QIODevice::WriteOnly | QIODevice::Truncate));
    broken.write("not a picture");
    broken.close();
    // Emptied so that the count below belongs to the second open alone.
    h.boxes.clear();
    QVERIFY(h.store->openDocument(h.dialogs.saveAs));
    // Of the three saved pictures, number 1 is still missing and number 2 no longer loads, so only
    // number 0 is left. List and thumbnails have to lose the dropped item together.
    QCOMPARE(h.board().pictures().count(), 1);
    QCOMPARE(h.board().board().count(), 1);
    QCOMPARE(h.boxes.size(), 2); // the missing file, then the one that did not load
    QVERIFY(h.window->session().documentModified);
}

void DocumentStoreTest::failedCopyFailsTheSave() {
    Harness h;
    h.makeShow();
    // A picture that is there but cannot be read (also for root).
    h.board().pictures().at(1).OriginalImageFileName = "/proc/self/mem";
    h.dialogs.saveAs = h.dir.path() + "/show.padx";
    SessionState& session = h.window->session();
    session.documentModified = true;
    const core::Status saved = h.store->saveDocumentAs(true);
    QVERIFY(!saved.ok());
    // The message names the file that could not be read, not the document that was being written.
    QCOMPARE(saved.errorText(), QString("Save file Error: /proc/self/mem"));
    // A failed save leaves no document behind and does not take over the new name either: the
    // session stays modified and, as before the save, without a current document.
    QVERIFY(!QFile::exists(h.dialogs.saveAs));
    QVERIFY(session.documentModified);
    QVERIFY(session.currentDocument.isEmpty());
}

void DocumentStoreTest::cancelledSaveStopsTheOpen() {
    Harness h;
    h.makeShow();
    h.dialogs.saveAs = h.dir.path() + "/first.pad";
    QVERIFY(h.store->saveDocumentAs(false).ok());
    h.window->session().documentModified = true;
    // The question is answered Yes, the save's name dialog is cancelled: nothing is opened.
    skin::setMessageResponder([](const skin::MessageRequest&) { return skin::Button::Yes; });
    // The cleared name makes the save dialog answer as if cancelled, and the cleared current
    // document makes the save ask for a name at all. With only one of the two the save would not
    // be stopped at the dialog.
    h.dialogs.saveAs.clear();
    h.window->session().currentDocument.clear();
    h.dialogs.open = h.dir.path() + "/first.pad";
    h.store->openDocumentCommand();
    QCOMPARE(h.board().pictures().count(), 3);
    // The document offered for opening also holds three pictures, so the count alone does not tell
    // the two cases apart. The flag does: a clean open would have reset it.
    QVERIFY(h.window->session().documentModified);
}

void DocumentStoreTest::automaticSaveRestoresAtTheNextStart() {
    Harness h;
    h.makeShow();
    const QStringList before = h.items(false);
    h.window->session().currentDocument = h.dir.path() + "/mine.pad";
    h.store->autoSave();
    // autoSave leaves the writing to the background. Without this wait the file might not be there
    // yet when it is checked and copied.
    h.store->waitForBackgroundSave();
    QVERIFY(QFile::exists(h.paths.lastPad()));
    QVERIFY(QDir(h.paths.tempDir() + "TlTmp2").entryList(QDir::Files).isEmpty());

    // The next start.
    Harness next;
    QDir().mkpath(next.paths.tempDir());
    QVERIFY(QFile::copy(h.paths.lastPad(), next.paths.lastPad()));
    const StartupFacts facts =
        gatherStartupFacts(next.paths, true, QString(), h.dir.path() + "/mine.pad");
    const StartupPlan plan = decideStartup(facts);
    QCOMPARE(int(plan.action), int(StartupAction::RestoreLastPad));
    runStartup(plan, facts, next.paths, *next.store, next.window->session());
    QCOMPARE(next.items(false), before);
    // The restored show counts as modified, since the user's own document never received it. The
    // current document is the name given to the startup facts, not the path of the automatic save,
    // so a later save goes to the user's file.
    QVERIFY(next.window->session().documentModified);
    QCOMPARE(next.window->session().currentDocument, h.dir.path() + "/mine.pad");
    QCOMPARE(next.store->show().Header.DurationUs, 6'000'000);
}

void DocumentStoreTest::documentTypesAreRegisteredOnce() {
    QTemporaryDir home;
    QStringList runs;
    // The runner notes the command lines instead of starting the tools, so the test needs neither
    // of them installed and can check which were called and in what order.
    const ToolRunner run = [&](const QString& program, const QStringList& arguments) {
        runs << program + " " + arguments.join(' ');
    };
    // The space in the path is there on purpose: the desktop entry must put the program in quotes,
    // or the part after the space would be read as an argument.
    const QString program = "/opt/my programs/fotavia";
    // The result is the number of files written: the desktop entry, the type description and one
    // icon for each of the two types make 4.
    QCOMPARE(registerDocumentTypes(home.path(), program, run), 4);
    QCOMPARE(runs, (QStringList{"update-mime-database " + home.path() + "/mime",
                                "update-desktop-database " + home.path() + "/applications"}));
    QFile desktop(home.path() + "/applications/fotavia.desktop");
    QVERIFY(desktop.open(QIODevice::ReadOnly));
    const QString entry = QString::fromUtf8(desktop.readAll());
    desktop.close();
    QVERIFY(entry.contains("Exec=\"/opt/my programs/fotavia\" %f\n"));
    QVERIFY(entry.contains("MimeType=application/x-fotavia-pad;application/x-fotavia-padx;"));
    QFile mime(home.path() + "/mime/packages/fotavia-documents.xml");
    QVERIFY(mime.open(QIODevice::ReadOnly));
    const QString xml = QString::fromUtf8(mime.readAll());
    // The doubled backslashes look for the escapes spelled out as text in the XML, not for the
    // four raw bytes.
    for (const char* part : {"<glob pattern=\"*.pad\"/>", "<glob pattern=\"*.padx\"/>",
                             "スライドショーの設定ドキュメント",
                             "スライドショーの完全なドキュメント", "\\xd0\\xcf\\x11\\xe0"})
        QVERIFY2(xml.contains(QString::fromUtf8(part)), part);
    for (const char* icon : {"application-x-fotavia-pad.png", "application-x-fotavia-padx.png"})
        QVERIFY(!QImage(home.path() + "/icons/hicolor/48x48/mimetypes/" + icon).isNull());

    // A second start writes nothing; an altered file is written again.
    runs.clear();
    QCOMPARE(registerDocumentTypes(home.path(), program, run), 0);
    QVERIFY(runs.isEmpty());
    // The added line makes the file on disk differ from what would be written. Only that file is
    // written again, hence 1, and only the tool for desktop entries runs, as the type description
    // did not change.
    QVERIFY(desktop.open(QIODevice::WriteOnly | QIODevice::Append));
    desktop.write("NoDisplay=true\n");
    desktop.close();
    QCOMPARE(registerDocumentTypes(home.path(), program, run), 1);
    QCOMPARE(runs, QStringList{"update-desktop-database " + home.path() + "/applications"});
}

void DocumentStoreTest::lettingTheDocumentGoResetsItsShowParts() {
    Harness h;
    h.makeShow();
    h.window->session().currentDocument = h.dir.path() + "/show.pad";
    h.window->session().documentModified = false;
    h.store->show().Header.DurationUs = 7'000'000;
    h.store->show().Trailer.DurationUs = 8'000'000;
    h.store->show().CustomWidth = 1920;
    // Emptying the lists is enough here: the store lets the document go as part of it, without a
    // call to letDocumentGo.
    h.board().clearAllLists(false);
    QVERIFY(h.window->session().currentDocument.isEmpty());
    QVERIFY(!h.store->show().Header.Add);
    QCOMPARE(h.store->show().Header.DurationUs, 5'000'000);
    QCOMPARE(h.store->show().Trailer.DurationUs, 5'000'000);
    QCOMPARE(h.store->show().CustomWidth, 1920); // not a part of the document
}

void DocumentStoreTest::clearCacheTouchesOnlyItsOwnTemp() {
    QTemporaryDir root;
    // Joined without a separator, this text plus "temp" names a neighbouring folder: ".../out"
    // gives ".../outtemp" instead of ".../out/temp". The file c.tmp lies there and has to survive.
    const QString out = root.path() + "/out"; // the output text without its separator
    for (const QString& file :
         {out + "/temp/a.tmp", out + "/temp/sub/b.tmp", out + "temp/c.tmp", out + "/keep.mp4"}) {
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    Harness h(out);
    // The Harness answers No, which would end the command at its question. Yes lets it run, and
    // the boxes are still collected for the count.
    skin::setMessageResponder([&h](const skin::MessageRequest& request) {
        h.boxes << request.text;
        return skin::Button::Yes;
    });
    h.window->runCommand(Command::ClearCache);
    QCOMPARE(h.boxes.size(), 2); // the question and the notice, both with a text
    QVERIFY(!h.boxes[0].isEmpty() && !h.boxes[1].isEmpty());
    QVERIFY(!QFile::exists(out + "/temp/a.tmp"));
    // Only files lying directly in the temporary folder are deleted; the clear does not go down
    // into subfolders.
    QVERIFY(QFile::exists(out + "/temp/sub/b.tmp"));
    QVERIFY(QFile::exists(out + "temp/c.tmp"));
    QVERIFY(QFile::exists(out + "/keep.mp4"));
}

void DocumentStoreTest::crashRestoresTheLastAutomaticSave_data() {
    QTest::addColumn<QString>("mode");
    QTest::newRow("killed after the save") << "after";
    QTest::newRow("killed while the second save writes") << "during";
    QTest::newRow("a complete document killed after the save") << "padx";
}

void DocumentStoreTest::crashRestoresTheLastAutomaticSave() {
    // The crash has to happen in another process, since it ends the process it happens in. A show
    // made here gives the expected items, the child works in the same folder and dies, and a new
    // Harness on that folder then starts from whatever is on the disk.
    QFETCH(QString, mode);
    QTemporaryDir folder;
    QString padx;
    QStringList expected;
    {
        // The same show, made here, gives the items the restore must bring back.
        Harness reference(QString(), folder.path());
        reference.makeShow();
        expected = reference.items(mode == "padx");
        if (mode == "padx") {
            padx = folder.path() + "/show.padx";
            reference.dialogs.saveAs = padx;
            QVERIFY(reference.store->saveDocumentAs(true).ok());
        }
    }
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedChannels);
    // The child gets the folder, the row's mode and the complete document's path, which is empty
    // for the other two rows. CRASH_CHILD comes from the build and names the program to start.
    child.start(CRASH_CHILD, {folder.path(), mode, padx});
    QVERIFY(child.waitForFinished(60000));
    // An ordinary exit would mean the child ended by itself, and the rest of the test would then
    // not be about a crash.
    QCOMPARE(child.exitStatus(), QProcess::CrashExit);

    Harness next(QString(), folder.path());
    SettingsPaths settingsPaths;
    settingsPaths.settingsFile = next.paths.settingsFile();
    settingsPaths.programDir = next.paths.programDir;
    const Settings settings = readSettings(settingsPaths, [](const QString&) { return true; });
    // This is read from the settings file in the shared folder, so it shows that the child's
    // abnormal end can be recognised from the disk alone.
    QVERIFY(settings.nonNormalExit);
    const StartupFacts facts =
        gatherStartupFacts(next.paths, true, QString(), settings.lastFileName);
    const StartupPlan plan = decideStartup(facts);
    QCOMPARE(int(plan.action), int(StartupAction::RestoreLastPad));
    runStartup(plan, facts, next.paths, *next.store, next.window->session());
    // In the "during" row this is the main check: a save broken off halfway must not cost the show
    // that was stored before it.
    QCOMPARE(next.items(mode == "padx"), expected);
    QVERIFY(next.window->session().documentModified);
    QCOMPARE(next.window->session().currentDocument,
             mode == "padx" ? padx : folder.path() + "/mine.pad");
    QCOMPARE(next.store->show().Header.DurationUs, 6'000'000);
    QVERIFY(next.store->show().Header.Add);
}

void DocumentStoreTest::closeDuringAnAutomaticSaveLeavesNoFiles() {
    Harness h;
    h.makeShow();
    // Atomic, because the hook counts while the save is being written in the background and the
    // test reads the count from its own thread.
    std::atomic<int> chunks{0};
    h.store->setAutoSaveHook([&chunks] {
        ++chunks;
        // The pause stretches the writing, so that the close below begins while the save is still
        // under way and not after it.
        QThread::msleep(200);
    });
    h.store->autoSave();
    QTRY_VERIFY(chunks > 0); // the writer is inside the document
    // Only the store is given to the sequence; the other three services are null, so this close
    // deals with the documents' files alone.
    CloseSequence close(h.window->session(), h.paths,
                        CloseSequence::Services{h.store.get(), nullptr, nullptr, nullptr});
    close.finish();
    QVERIFY(!QFile::exists(h.paths.lastPad()));
    // Hidden files are listed too, so an unfinished part file cannot escape the check through a
    // leading dot.
    QVERIFY(QDir(h.paths.tempDir()).entryList({"*.part"}, QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(!QFile::exists(h.paths.userTempFolder + "TlTmp1"));
}

void DocumentStoreTest::completeDocumentNeedsRoomToOpen_data() {
    QTest::addColumn<qint64>("freeMiB");
    QTest::addColumn<QString>("message");
    // The two rows stand on either side of the limit. The document has 1000 MiB and 50 MiB more
    // are required: 1049 free is refused for lack of room, while 1050 passes that check and fails
    // later, because the file holds no document.
    QTest::newRow("1049 MiB free") << qint64(1049) << "ディスクの空き容量が足りません";
    QTest::newRow("1050 MiB free") << qint64(1050) << "ファイルを開くときにエラーが発生しました！";
}

void DocumentStoreTest::completeDocumentNeedsRoomToOpen() {
    QFETCH(qint64, freeMiB);
    QFETCH(QString, message);
    Harness h;
    h.makeShow();
    // 1000 MiB of nothing: the room is checked before a byte is read.
    const QString document = h.dir.path() + "/big.padx";
    QFile big(document);
    QVERIFY(big.open(QIODevice::WriteOnly));
    QVERIFY(big.resize(1000LL * 1024 * 1024));
    big.close();
    QStringList asked;
    // Replaces the question to the real disk, so the result does not depend on the machine. The
    // folder asked about is noted as well: it has to be the one the document is unpacked to, not
    // the one it lies in.
    h.store->setFreeSpaceQuery([&](const QString& folder) {
        asked << folder;
        return freeMiB * 1024 * 1024;
    });
    QVERIFY(!h.store->openDocument(document));
    QCOMPARE(asked, QStringList{h.paths.userTempFolder + "TlTmp1/"});
    QCOMPARE(h.boxes.size(), 1);
    QVERIFY2(h.boxes.first().contains(message), qPrintable(h.boxes.first()));
    QCOMPARE(h.board().pictures().count(), 3); // nothing changed
}

void DocumentStoreTest::secondInstanceDocumentAsksFirst() {
    Harness h;
    h.makeShow();
    h.dialogs.saveAs = h.dir.path() + "/first.pad";
    QVERIFY(h.store->saveDocumentAs(false).ok());
    // The save has just cleared the flag. Set again, it makes the hand-over ask about the open
    // show before anything is replaced, and the answer Cancel has to stop it there.
    h.window->session().documentModified = true;
    skin::setMessageResponder([&h](const skin::MessageRequest& request) {
        h.boxes << request.text;
        return skin::Button::Cancel;
    });
    const HandOver handOver =
        openFromSecondInstance(h.dialogs.saveAs, h.window->session(), *h.store);
    QVERIFY(!handOver.opened);
    QCOMPARE(h.boxes.size(), 1);
    QVERIFY(h.boxes.first().contains("first.pad"));
    QVERIFY(h.window->session().documentModified);
}

void DocumentStoreTest::longNamedPictureTwiceIsStoredOnce() {
    Harness h;
    const QString name = QString(56, u'長') + ".png"; // 60 characters
    const QString path = h.picture(name, Qt::magenta);
    h.board().beginRestore();
    // Two items use the same file, and its path also goes to restorePictures twice, once per item.
    // The document should nevertheless hold a single copy that both items share.
    for (int i = 0; i < 2; ++i) {
        storyboard::MyRec rec;
        rec.OriginalImageFileName = path;
        rec.ImageFileName = path;
        rec.Text = name;
        rec.TransitionID = 1;
        rec.CutImageMode = -1;
        h.board().appendRestoredItem(rec);
    }
    h.board().restorePictures({path, path});
    h.board().endRestore();
    QTRY_VERIFY(!h.board().board().loading());
    h.dialogs.saveAs = h.dir.path() + "/long.padx";
    QVERIFY(h.store->saveDocumentAs(true).ok());
    h.board().clearAllLists(false);
    // With the original gone the picture can only come from the document.
    QVERIFY(QFile::remove(path));
    QVERIFY(h.store->openDocument(h.dialogs.saveAs));
    QCOMPARE(h.board().pictures().count(), 2);
    const QString first = h.board().pictures().at(0).OriginalImageFileName;
    QCOMPARE(h.board().pictures().at(1).OriginalImageFileName, first);
    // The stored name is shortened from 60 characters to at most 31, yet it keeps its extension.
    QVERIFY(QFileInfo(first).fileName().size() <= 31);
    QVERIFY(first.endsWith(".png"));
    QCOMPARE(h.board().pictures().at(0).Text, name); // the item keeps the user's name
    // A second copy of the picture would make this three files.
    QCOMPARE(QDir(QFileInfo(first).absolutePath()).entryList(QDir::Files).size(), 2);
}

// Supplies main() with the application object the widgets need. The slots are found through the
// class's meta-object, so the tests defined below this line run as well. As the class is declared
// in a source file, its generated code is included at the very end.
QTEST_MAIN(DocumentStoreTest)
// Removing the last items of an open, modified document asks first whether to save it: Cancel
// and a failed save keep the lists and the document; No and a good save empty the lists and
// let the document go.
void DocumentStoreTest::emptyingTheListsAsksToSaveFirst_data() {
    // The button travels through the table as a number and is turned back into a skin::Button in
    // the responder.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<bool>("cleared");
    QTest::newRow("cancel") << int(skin::Button::Cancel) << false << false;
    QTest::newRow("yes, the save fails") << int(skin::Button::Yes) << true << false;
    QTest::newRow("yes") << int(skin::Button::Yes) << false << true;
    QTest::newRow("no") << int(skin::Button::No) << false << true;
}

void DocumentStoreTest::emptyingTheListsAsksToSaveFirst() {
    QFETCH(int, answer);
    QFETCH(bool, saveFails);
    QFETCH(bool, cleared);
    Harness h;
    h.makeShow();
    h.dialogs.saveAs = h.dir.path() + "/show.pad";
    QVERIFY(h.store->saveDocumentAs(false).ok());
    SessionState& session = h.window->session();
    // Only the current document's path is changed. The file saved above stays where it is, and its
    // bytes are still read through the dialog's name.
    if (saveFails) {
        // The document's folder has become a file: the save cannot be written.
        session.currentDocument = h.dir.path() + "/blocked/show.pad";
        QFile blocker(h.dir.path() + "/blocked");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    const QString document = session.currentDocument;
    const QByteArray savedBytes = [&] {
        QFile f(h.dialogs.saveAs);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The value differs from both the saved 6000000 and the default 5000000. It shows whether the
    // show was kept or reset, and it makes a new save differ from the old bytes, which is how the
    // last check tells Yes from No.
    h.store->show().Header.DurationUs = 7'000'000; // a change since the save
    session.documentModified = true;
    QStringList asked;
    // Two different questions arrive here. The first is the clear's own and gets Yes; the one
    // whose text asks about saving gets the row's answer. That order is why the document's name is
    // looked for in the second text.
    skin::setMessageResponder([&](const skin::MessageRequest& request) {
        asked << request.text;
        if (request.text.contains("保存しますか"))
            return skin::Button(answer);
        return skin::Button::Yes; // the clear's own confirmation
    });
    const bool done = h.board().clearAllLists(true);
    QCOMPARE(done, cleared);
    QVERIFY(asked.size() >= 2);
    QVERIFY(asked[1].contains(QFileInfo(document).fileName()));
    if (!cleared) {
        // Everything has to be kept together: pictures, music, the document's name, the modified
        // flag and the unsaved header value. Losing one of them would leave a show that no longer
        // matches its document.
        QCOMPARE(h.board().pictures().count(), 3);
        QCOMPARE(h.board().music().count(), 1);
        QCOMPARE(session.currentDocument, document);
        QVERIFY(session.documentModified);
        QCOMPARE(h.store->show().Header.DurationUs, 7'000'000);
        if (saveFails)
            QVERIFY(asked.last().contains(QString::fromUtf8(fixed::kSaveError)));
        return;
    }
    QCOMPARE(h.board().pictures().count(), 0);
    QCOMPARE(h.board().music().count(), 0);
    QVERIFY(session.currentDocument.isEmpty());
    QCOMPARE(h.store->show().Header.DurationUs, storyboard::kDefaultPartDurationUs);
    QFile f(h.dialogs.saveAs);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Yes wrote the change before the lists went; No left the document as it was.
    QCOMPARE(f.readAll() == savedBytes, answer == int(skin::Button::No));
}

// The chosen profile is stored by its identifier with its text: reopening selects the row again
// and gives it the stored text, even one the encoder refuses (the run that uses it refuses it).
void DocumentStoreTest::profileTravelsThroughTheDocument() {
    QTemporaryDir dir;
    const QString root = dir.path();
    QDir().mkpath(root + "/program");
    // Each row's text differs, and the identifiers 3, 7 and 11 are unlike the row numbers 0, 1 and
    // 2, so an identifier taken for a row number cannot pass unnoticed.
    const QStringList texts{"A||mp4&mp4@1280*720&MPEG4&29.97&AAC&5+&&&",
                            "B||avi&avi@640*480&MPEG4&25&MP3&0+&&&",
                            "C||avi&avi@1920*1080&MPEG4&25&MP3&3+&&&"};
    QVERIFY(output::writeProfileList(root + "/program/" + output::kProfileListFileName,
                                     {"3", "7", "11"}, texts)
                .ok());
    // Built only after the list is written, because the window already has its profile table when
    // the constructor returns.
    Harness h({}, root);
    output::ProfileTable* table = h.window->profileTable();
    QVERIFY(table);
    QCOMPARE(table->count(), 3);
    h.makeShow();
    const QString custom = "Mine||avi&avi@1920*1080&MPEG4&25&MP3&3+&&&";
    table->setCurrent(2, custom);
    h.window->selectProfile(2);
    h.dialogs.saveAs = root + "/show.pad";
    QVERIFY(h.store->saveDocumentAs(false).ok());

    // Undoes both halves of the choice, the row's text and the selected row, so the reopen has to
    // bring back each of them.
    table->restoreShipped(2);
    h.window->selectProfile(0);
    QVERIFY(h.store->openDocument(h.dialogs.saveAs));
    QCOMPARE(h.window->selectedProfile(), 2);
    QCOMPARE(table->current(2), custom);
    auto* combo = h.window->findChild<QComboBox*>("cbxProfile");
    // The box shows the part of the text before "||", so the row that took the custom text is now
    // called Mine.
    QCOMPARE(combo->itemText(2), QString("Mine"));
    QCOMPARE(h.window->profile(), custom);

    // A list file naming an unknown profile with a text the encoder refuses: the row chosen
    // stays, and keeps that text.
    const QString refused = "Odd||zzz&zzz@1280*720&NOCODEC&25&NOCODEC&1+&&&";
    const QString list = root + "/odd.lif";
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // Identifier 99 belongs to none of the three rows 3, 7 and 11. Row 1, selected just before the
    // list is read, therefore stays selected and takes the text.
    file.write(QString("[0]\n3=Pictrues1\n5=%1\n10=64\n11=48\n[Options]\n0=99\n1=%2\n")
                   .arg(h.board().pictures().at(0).OriginalImageFileName, refused)
                   .toUtf8());
    file.close();
    h.board().clearAllLists(false);
    h.window->selectProfile(1);
    QVERIFY(h.store->loadPictureList(list));
    QCOMPARE(h.window->selectedProfile(), 1);
    QCOMPARE(table->current(1), refused);
    // Confirms that the text really is one the encoder refuses, so the check above does show a
    // refused text being kept.
    QVERIFY(!output::checkedOutputOptions(refused, output::engineSupport()).ok());
    // A text without "||" gives the row its shipped text back.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Identifier 7 is that of row 1, so this time the row is found, but "broken" has no "||". The
    // path is read from the lists while they are still filled, which is why the clear comes only
    // after the write.
    file.write(QString("[0]\n3=Pictrues1\n5=%1\n[Options]\n0=7\n1=broken\n")
                   .arg(h.board().pictures().at(0).OriginalImageFileName)
                   .toUtf8());
    file.close();
    h.board().clearAllLists(false);
    QVERIFY(h.store->loadPictureList(list));
    QCOMPARE(table->current(1), texts[1]);
}

// Reading a list shows its progress with Cancel; a cancel keeps the items read so far, with
// a thumbnail each (cell n is item n), and applies no show-wide values.
void DocumentStoreTest::restoreShowsProgressAndCancels() {
    Harness h;
    h.makeShow();
    // Saved as 9000000 and then reset below. If the cancelled open applied the document's show
    // values, this number would come back instead of the default.
    h.store->show().Header.DurationUs = 9'000'000;
    h.dialogs.saveAs = h.dir.path() + "/show.pad";
    QVERIFY(h.store->saveDocumentAs(false).ok());
    h.board().clearAllLists(false);
    h.store->show() = storyboard::ShowSettings{};
    storyboard::AddProgress& progress = h.board().progress();
    QList<int> positions;
    int maximum = 0;
    // The function refers to local variables and runs inside openDocument, on each change of the
    // progress. It is disconnected right after the open, because the Harness, declared first,
    // outlives those variables and could still signal.
    QMetaObject::Connection watch =
        connect(&progress, &storyboard::AddProgress::changed, this, [&] {
            if (!progress.visible())
                return;
            // Only the first maximum is kept. A list read later reports its own, which would
            // overwrite the 3 of the pictures.
            if (maximum == 0)
                maximum = progress.maximum(); // the picture list's, read first
            positions << progress.position();
            // The user presses Cancel once two pictures are in.
            if (progress.position() == 2)
                progress.cancel();
        });
    // A cancelled read still counts as an opened document: the call returns true with the two
    // pictures read until then.
    QVERIFY(h.store->openDocument(h.dialogs.saveAs));
    disconnect(watch);
    QCOMPARE(maximum, 3);
    QVERIFY(positions.contains(1));
    QVERIFY(!progress.visible());
    QCOMPARE(h.board().pictures().count(), 2);
    QCOMPARE(h.board().board().count(), 2);
    QCOMPARE(QFileInfo(h.board().pictures().at(1).OriginalImageFileName).fileName(),
             QString("写真1.png"));
    QCOMPARE(h.store->show().Header.DurationUs, storyboard::kDefaultPartDurationUs);
}

// A list file of a newer version is refused with its message: the lists and the file stay as
// they were.
void DocumentStoreTest::newerListFileChangesNothing() {
    Harness h;
    h.makeShow();
    const QStringList before = h.items(false);
    const QString list = h.dir.path() + "/newer.lif";
    // Apart from the version entry this is a list of one picture with the same keys as the lists
    // profileTravelsThroughTheDocument loads, so the refusal can only come from the version.
    const QByteArray bytes = QString("[Ver]\nv=201\n[0]\n3=Pictrues1\n5=%1\n")
                                 .arg(h.board().pictures().at(0).OriginalImageFileName)
                                 .toUtf8();
    QFile file(list);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    QVERIFY(!h.store->loadPictureList(list));
    // Compared with full paths, so even an item replaced by one of the same name from another
    // folder would be noticed.
    QCOMPARE(h.items(false), before);
    QCOMPARE(h.boxes.size(), 1);
    QVERIFY(h.boxes.first().contains("開くことできません"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), bytes);
}

#include "test_document_store.moc"
