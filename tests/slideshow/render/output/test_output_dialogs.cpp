// The output settings, format and program options dialogs, offscreen, in a temporary program
// folder holding our profile list.

#include "platform/ini/ini_file.h"
#include "platform/skin/message_box.h"
#include "slideshow/render/dialogs/format_dialog.h"
#include "slideshow/render/dialogs/options_dialog.h"
#include "slideshow/render/dialogs/select_dialog.h"
#include "slideshow/render/output/profile_scramble.h"
#include "slideshow/render/output/profile_string.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

using namespace dialogs;
using storyboard::MyRec;

namespace {

// Record times are in microseconds; this is one second.
constexpr qint64 kS = 1000000;

// Replaces the surrounding program. Questions are answered from fields the test sets beforehand
// (chosen, optical), and commands are appended or counted, so a test can check both that a call
// happened and how often.
struct RecordingHost : OutputHost {
    QList<int> selected;
    QList<int> pages;
    QList<bool> timer;
    int modified = 0;
    QString chosen;
    bool optical = false;
    // Starts as true so that a test can see the dialog switch it off while open and on again when
    // closed.
    bool acceptDocuments = true;
    QStringList shownFolders;
    QString chooseFolder(QWidget*, const QString&, const QString&) override { return chosen; }
    bool isOpticalFolder(const QString&) override { return optical; }
    void showOutputFolder(const QString& f) override { shownFolders << f; }
    void selectProfile(int index) override { selected << index; }
    void openMoreSettings(int page) override { pages << page; }
    void setUpdateTimerEnabled(bool on) override { timer << on; }
    void setDocumentModified() override { ++modified; }
    void setAcceptDocuments(bool on) override { acceptDocuments = on; }
};

// Reads give back the caller's default, so a dialog opens normally. Each write is counted before
// it fails, which lets a test tell "tried three times, reported once" from "gave up after the
// first".
struct FailingStore : OptionStore {
    int writes = 0;
    QString readOption(const QString&, const QString& d) const override { return d; }
    core::Status writeOption(const QString&, const QString&) override {
        ++writes;
        return core::fail(QStringLiteral("disk full"));
    }
    core::Status writeProfile(int, const QString&) override {
        ++writes;
        return core::fail(QStringLiteral("disk full"));
    }
};

// Finds a control by its object name. A missing or differently typed control aborts the test
// program with the name in the message, so callers may use the result without a null check.
template <typename T> T* child(QWidget* w, const char* name) {
    T* c = w->findChild<T*>(QLatin1String(name));
    if (!c)
        qFatal("no control %s", name);
    return c;
}

} // namespace

// Test functions share the members below: init() rebuilds them before each function and data row,
// makeSelect() adds the records and the dialog, and cleanup() takes the dialog down. A test that
// needs another starting state changes m_state between init() and building its dialog.
class TestOutputDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void selectDialogShowsTotalsAndProfiles();
    void selectDialogProposesFreeNames_data();
    void selectDialogProposesFreeNames();
    void selectDialogOkAndProfileChange();
    void selectDialogNameFieldFocus();
    void selectDialogFolderGoneUsesDefault();
    void selectDialogOpensFormatDialog();
    void selectDialogWithoutMusic();
    void decorationBoxesOpenMoreSettings();
    void formatSettingsRules_data();
    void formatSettingsRules();
    void formatSettingsCustomAndCodecRule();
    void formatLabelsOfProfiles();
    void formatDialogEditsProfile();
    void formatDialogLabelsHaveOneColon_data();
    void formatDialogLabelsHaveOneColon();
    void failedWritesReportedOnce();
    void browseForFolder_data();
    void browseForFolder();
    void optionsDialog_data();
    void optionsDialog();

private:
    SelectDialog* makeSelect(int musicSeconds, int pictureCount = 3);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_out;
    QString m_settings;
    output::ProfileTable m_table;
    output::PicPram m_pram;
    output::RenderTotals m_totals;
    std::vector<MyRec> m_pictures;
    std::vector<MyRec> m_music;
    // Holds a pointer to m_table, so edits made through a dialog show up in the table the tests
    // read.
    OutputState m_state;
    std::unique_ptr<IniOptionStore> m_store;
    RecordingHost m_host;
    // Message requests in the order they came, each answered with Ok by the responder that init()
    // installs.
    QList<skin::MessageRequest> m_boxes;
    // Declared last and so destroyed first, while the state, store and host it was built with
    // still exist.
    std::unique_ptr<SelectDialog> m_select;
};

// Qt Test calls this before each test function and again for each data row, so no folder, setting
// or recorded call carries over from one case to the next.
void TestOutputDialogs::init() {
    m_dir = std::make_unique<QTemporaryDir>();
    const QString program = m_dir->filePath("program/");
    QVERIFY(QDir().mkpath(program));
    QVERIFY(QFile::copy(SUITE_SOURCE_DIR "/resources/Fotavia.bvm", program + "Fotavia.bvm"));
    m_out = m_dir->filePath("out/");
    QVERIFY(QDir().mkpath(m_out));
    // Just a path at this point: the settings file doesn't exist until something is written, so
    // tests can check for keys that must not appear.
    m_settings = m_dir->filePath("Settings.bvx");
    m_table = output::ProfileTable::fromListFile(program + "Fotavia.bvm");
    // The tests use fixed row numbers such as 0, 1 and 13 and loop over 15 rows, so a changed list
    // should fail here first.
    QCOMPARE(m_table.count(), 15);

    m_state = OutputState{};
    m_state.programDir = program;
    m_state.outputPath = m_out;
    m_state.myDoc = m_out;
    m_state.profiles = &m_table;
    // The index and the profile text describe the same row and have to be set together; tests that
    // start from row 0 change both.
    m_state.profileIndex = 1;
    m_state.profile = m_table.current(1);
    m_state.picFirstIndex = 2;
    m_state.musicFirstIndex = 1;
    m_store = std::make_unique<IniOptionStore>(m_settings);
    m_host = RecordingHost{};
    m_boxes.clear();
    // Message boxes are answered without being shown; otherwise a click that raises one would wait
    // for a user. The function captures this object, which is why cleanup() removes it.
    skin::setMessageResponder([this](const skin::MessageRequest& r) {
        m_boxes << r;
        return skin::Button::Ok;
    });
}

// Runs after failed tests too. The dialog goes first, while the store it was given is still there;
// the next init() replaces that store.
void TestOutputDialogs::cleanup() {
    m_select.reset();
    skin::setMessageResponder({});
}

// Builds and shows the dialog with pictures of 3 s plus a 1 s transition, so the default three
// last 12 s. Zero music seconds means no song at all, not a song of length zero. The result
// belongs to m_select and dies with the next call or with cleanup().
SelectDialog* TestOutputDialogs::makeSelect(int musicSeconds, int pictureCount) {
    m_pictures.clear();
    for (int i = 0; i < pictureCount; ++i) {
        MyRec r;
        r.ImageFileName = QStringLiteral("/p/%1.jpg").arg(i);
        r.PictureDelay = 3 * kS;
        r.TransitionDelay = kS;
        r.ImageSizeW = 640;
        r.ImageSizeH = 480;
        m_pictures.push_back(r);
    }
    m_music.clear();
    if (musicSeconds > 0) {
        MyRec m;
        m.ImageFileName = QStringLiteral("/m/song.mp3");
        m.MusicDuration = musicSeconds * kS;
        m_music.push_back(m);
    }
    // Pointers are taken only after the record vectors are complete, because a later push_back
    // could move the records and leave the pointers dangling.
    std::vector<MyRec*> pics;
    for (MyRec& r : m_pictures)
        pics.push_back(&r);
    std::vector<MyRec*> songs;
    for (MyRec& r : m_music)
        songs.push_back(&r);
    // Both calls fill the same totals, which prepare() then needs, so they have to come before the
    // dialog is built.
    const int picCount = output::getPictruePara(pics, m_pram, m_totals);
    const int musicCount = output::getMusicPara(songs, m_pram, m_totals);
    m_select = std::make_unique<SelectDialog>(m_state, *m_store, m_host, TextLookup{}, picCount,
                                              musicCount);
    m_select->prepare(m_totals);
    m_select->show();
    return m_select.get();
}

// The pictures last 3 * (3 + 1) = 12 s against 5 s of music. Since the pictures are longer, the
// group for that case is visible and the one for longer music is hidden.
void TestOutputDialogs::selectDialogShowsTotalsAndProfiles() {
    SelectDialog* d = makeSelect(5);
    QVERIFY(!m_host.acceptDocuments);
    const QString images = child<QLabel>(d, "lblImageTotal")->text();
    QVERIFY2(images.contains(QString::fromUtf8("12.0 秒")) && images.contains("( 3 files )"),
             qPrintable(images));
    const QString songs = child<QLabel>(d, "lblMusicTotal")->text();
    QVERIFY2(songs.contains(QString::fromUtf8("5.0 秒")) && songs.contains("( 1 files )"),
             qPrintable(songs));
    QVERIFY(child<QGroupBox>(d, "gbPicFirst")->isVisible());
    QVERIFY(!child<QGroupBox>(d, "gbMusicFirst")->isVisible());
    QVERIFY(child<QRadioButton>(d, "RadioButton3")->isChecked());

    auto* combo = child<QComboBox>(d, "cbxProfile");
    QCOMPARE(combo->count(), 15);
    QCOMPARE(combo->currentIndex(), 1);
    for (int i = 0; i < 15; ++i) {
        // The expected texts are derived from the table row, so the check covers the title and
        // caption roles of the whole list without repeating the list here.
        const QString text = m_table.current(i);
        const QString title = output::profileTitle(text);
        QCOMPARE(combo->itemData(i, kTitleRole).toString(), title);
        QCOMPARE(combo->itemData(i, kCaptionRole).toString(),
                 profileCaption(title, "Resolution:", output::profileFrameSizeText(text)));
    }
    QCOMPARE(child<QLineEdit>(d, "edtOutputFile")->text(), QStringLiteral("My Video Album.mp4"));
    // Cancelling yields result 0 and must give document dropping back to the host, which was
    // switched off while the dialog was open.
    m_select->reject();
    QCOMPARE(d->result(), 0);
    QVERIFY(m_host.acceptDocuments);
}

void TestOutputDialogs::selectDialogProposesFreeNames_data() {
    QTest::addColumn<QString>("document");
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("free") << "" << QStringList{} << "My Video Album.mp4";
    QTest::newRow("taken") << "" << QStringList{"My Video Album.mp4"} << "My Video Album1.mp4";
    QTest::newRow("two taken") << "" << QStringList{"My Video Album.mp4", "My Video Album1.mp4"}
                               << "My Video Album2.mp4";
    // The document's base name replaces the default name, and the extension comes from the
    // profile.
    QTest::newRow("document") << "/docs/Trip.pad" << QStringList{"My Video Album.mp4"}
                              << "Trip.mp4";
    // When the document's name is taken, the proposal isn't Trip1 but the default name with a
    // number. The number is there even though the plain default name is free.
    QTest::newRow("document taken")
        << "/docs/Trip.pad" << QStringList{"Trip.mp4"} << "My Video Album1.mp4";
}

void TestOutputDialogs::selectDialogProposesFreeNames() {
    QFETCH(QString, document);
    QFETCH(QStringList, existing);
    // Empty files are enough, since the proposal depends on whether a name exists. Each one is
    // closed when its QFile goes out of scope.
    for (const QString& name : existing) {
        QFile f(m_out + name);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Must be set before the dialog is built, because the name is proposed while it is being
    // prepared.
    m_state.currentDocument = document;
    SelectDialog* d = makeSelect(5);
    QTEST(child<QLineEdit>(d, "edtOutputFile")->text(), "proposed");
    QTEST(m_state.outputFileName, "proposed");
}

void TestOutputDialogs::selectDialogOkAndProfileChange() {
    SelectDialog* d = makeSelect(5);
    auto* combo = child<QComboBox>(d, "cbxProfile");
    // Changing the row programmatically emits the same signal as a user's choice. The file
    // extension, the state, the host and the frame width must all follow.
    combo->setCurrentIndex(13); // avi
    auto* name = child<QLineEdit>(d, "edtOutputFile");
    QCOMPARE(name->text(), QStringLiteral("My Video Album.avi"));
    QCOMPARE(m_state.profileIndex, 13);
    QCOMPARE(m_state.profile, m_table.current(13));
    QCOMPARE(m_host.selected, QList<int>{13});
    QCOMPARE(m_state.frameWidthText, QStringLiteral("1280"));

    // An existing name: the box, and the dialog stays open.
    QFile taken(m_out + "Taken.avi");
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    name->setText(QStringLiteral("Taken.avi"));
    child<QPushButton>(d, "btnOK")->click();
    // The name is checked when OK is clicked: one box appears, and tag 0 shows that no choice was
    // accepted.
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes[0].text.contains("Taken.avi"));
    QVERIFY(d->isVisible());
    QCOMPARE(d->tag(), 0);

    // Illegal characters restore the previous name.
    name->setText(QStringLiteral("a:b"));
    child<QPushButton>(d, "btnOK")->click();
    QCOMPARE(m_boxes.size(), 2);
    // What comes back is the last name that was good, not "Taken.avi", which had been refused
    // before.
    QCOMPARE(name->text(), QStringLiteral("My Video Album.avi"));
    QVERIFY(d->isVisible());

    name->setText(QStringLiteral("Holiday.avi"));
    child<QPushButton>(d, "btnOK")->click();
    // Still two boxes: the accepted name raised none.
    QCOMPARE(m_boxes.size(), 2);
    QVERIFY(!d->isVisible());
    // The result tells the caller which picture option was chosen, counted from one: picFirstIndex
    // 2 gives 3.
    QCOMPARE(d->tag(), m_state.picFirstIndex + 1);
    QCOMPARE(d->result(), m_state.picFirstIndex + 1);
    QCOMPARE(m_state.outputFileName, QStringLiteral("Holiday.avi"));
    // The default of -1 makes a missing key fail the check instead of passing for a real index.
    QCOMPARE(ini::IniFile(m_settings).readInt("options", "ProfileIndex", -1), 13);
}

void TestOutputDialogs::selectDialogNameFieldFocus() {
    SelectDialog* d = makeSelect(5);
    d->activateWindow();
    // Focus events need an active window, which some platforms don't grant; the test is then
    // skipped instead of failing for an unrelated reason.
    if (!QTest::qWaitForWindowActive(d))
        QSKIP("no active window on this platform");
    QFile taken(m_out + "Taken.mp4");
    QVERIFY(taken.open(QIODevice::WriteOnly));
    taken.close();
    auto* name = child<QLineEdit>(d, "edtOutputFile");
    name->setFocus();
    QTRY_VERIFY(name->hasFocus());
    QCOMPARE(name->text(), QStringLiteral("My Video Album")); // the bare name while editing
    name->setText(QStringLiteral("Taken"));
    QTest::keyClick(name, Qt::Key_Return); // Enter leaves the field, never presses OK
    // The extension is put back before the check, so the typed "Taken" collides with the existing
    // Taken.mp4.
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes[0].text.contains("Taken.mp4"));
    QTRY_VERIFY(name->hasFocus()); // kept, the typed text selected
    QCOMPARE(name->text(), QStringLiteral("Taken"));
    QVERIFY(d->isVisible());
    // Leaving for Cancel: no box, a fresh free name instead.
    child<QPushButton>(d, "btnCancel")->setFocus();
    // The count is unchanged: leaving for Cancel must not trap the user in a field with a refused
    // name.
    QCOMPARE(m_boxes.size(), 1);
    QCOMPARE(name->text(), QStringLiteral("My Video Album.mp4"));
}

// The output folder doesn't exist, so the dialog falls back to the document folder, in the field
// as well as in the state. The fallback isn't written to the settings, so the user's stored folder
// isn't overwritten because it was missing once.
void TestOutputDialogs::selectDialogFolderGoneUsesDefault() {
    const QString gone = m_dir->filePath("gone/");
    m_state.outputPath = gone;
    m_state.myDoc = m_dir->filePath("docs/");
    // The fallback has to exist, or the dialog would have two missing folders to deal with.
    QVERIFY(QDir().mkpath(m_state.myDoc));
    SelectDialog* d = makeSelect(5);
    QCOMPARE(child<QLineEdit>(d, "edtOutput")->text(), m_state.myDoc);
    QCOMPARE(m_state.outputPath, m_state.myDoc);
    QVERIFY(!ini::IniFile(m_settings).hasKey("Options", "OPP"));
}

void TestOutputDialogs::selectDialogOpensFormatDialog() {
    SelectDialog* d = makeSelect(5);
    bool seen = false;
    // The settings button opens a modal dialog and its click returns only when that closes. The
    // callback therefore has to be queued first; it then runs inside the modal dialog's event loop
    // and operates it from there.
    QTimer::singleShot(0, this, [&] {
        auto* format = qobject_cast<FormatDialog*>(QApplication::activeModalWidget());
        if (!format)
            return;
        seen = true;
        QVERIFY(format->findChild<QLabel*>("spSkinShadowLabel4")->isHidden());
        auto* sizes = child<QComboBox>(format, "cboFrameSize");
        sizes->setCurrentIndex(sizes->findText("1440*810 (16:9)"));
        child<QPushButton>(format, "btnOK")->click();
    });
    child<QPushButton>(d, "btnSettings")->click();
    // Without this flag the test could not tell a callback that found no format dialog from one
    // that did its work.
    QVERIFY(seen);
    auto* combo = child<QComboBox>(d, "cbxProfile");
    // Accepting the inner dialog must refresh the open outer one: the caption of row 1, the size
    // in the state and the table text are checked separately.
    QCOMPARE(combo->itemData(1, kCaptionRole).toString(),
             profileCaption(QString::fromUtf8("高清H264"), "Resolution:", "1440*810"));
    QCOMPARE(m_state.frameSizeText, QStringLiteral("1440*810"));
    // Takes the part after the first @ and cuts it at the next &, which leaves the frame size
    // field of the profile text.
    QCOMPARE(m_table.current(1).section(u'@', 1).section(u'&', 0, 0), QStringLiteral("1440*810"));
}

// With neither pictures nor music there is no length to fit, so both groups are hidden and their
// buttons disabled.
void TestOutputDialogs::selectDialogWithoutMusic() {
    SelectDialog* d = makeSelect(0, 0);
    QVERIFY(!child<QGroupBox>(d, "gbPicFirst")->isVisible());
    QVERIFY(!child<QGroupBox>(d, "gbMusicFirst")->isVisible());
    QVERIFY(!child<QRadioButton>(d, "RadioButton3")->isEnabled());
    QVERIFY(!child<QRadioButton>(d, "RadioButton7")->isEnabled());
    QCOMPARE(child<QLabel>(d, "lblMusicTotal")->text(), QStringLiteral("No music has been added"));
    child<QPushButton>(d, "btnOK")->click();
    // A fixed result for this case; the rule of option index plus one would have given 3.
    QCOMPARE(d->tag(), 5);
}

void TestOutputDialogs::decorationBoxesOpenMoreSettings() {
    // Set before the dialog is built, which is when the box takes over the setting.
    m_state.addTrailer = true;
    // 20 s of music exceed the 12 s of pictures, so this time the group for longer music is the
    // visible one.
    SelectDialog* d = makeSelect(20);
    QVERIFY(child<QGroupBox>(d, "gbMusicFirst")->isVisible());
    QVERIFY(child<QRadioButton>(d, "RadioButton6")->isChecked());
    auto* trailer = child<QCheckBox>(d, "chkAddTrailer");
    QVERIFY(trailer->isChecked());
    // A real mouse click is sent because the point is how the box reacts to it: the click opens a
    // settings page instead of changing the check mark.
    QTest::mouseClick(trailer, Qt::LeftButton);
    QCOMPARE(m_host.pages, QList<int>{1});
    QVERIFY(trailer->isChecked()); // mirrors the setting, never toggled by the click
    QVERIFY(d->isVisible());
    QVERIFY(child<QCheckBox>(d, "chbAddLogo")->isHidden());
}

// Columns hold what the lists show after a profile is read, then the text written back on
// acceptance. Fields after the plus sign are the profile's own lists for size, video codec, rate
// and audio codec, parted by |. An empty list means the standard one, which has 36 sizes.
void TestOutputDialogs::formatSettingsRules_data() {
    QTest::addColumn<QString>("profile");
    QTest::addColumn<int>("sizeCount");
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("video");
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("audio");
    QTest::addColumn<int>("quality");
    QTest::addColumn<QString>("accepted");
    // A round trip without changes. Quality 5 in the text corresponds to item 2 of the quality
    // list.
    QTest::newRow("standard lists")
        << "A||mp4&mp4@1280*720&MPEG4&29.97&AAC&5+&&&" << 36 << "1280*720(16:9)"
        << "MPEG4"
        << "29.97"
        << "AAC" << 2 << "A||mp4&mp4@1280*720&MPEG4&29.97&AAC&5+&&&";
    // The text ends its fields at MP3, so quality falls to item 0 and is written out as an
    // explicit 0.
    QTest::newRow("no quality field writes 0")
        << "B||avi&avi@640*480&MPEG4&25&MP3+&&&" << 36 << "640*480(4:3)"
        << "MPEG4"
        << "25"
        << "MP3" << 0 << "B||avi&avi@640*480&MPEG4&25&MP3&0+&&&";
    // 1234*568 is not in the standard list. The last item is chosen instead, and accepting writes
    // that size, so the profile changes although the user touched nothing.
    QTest::newRow("size of no item: the last")
        << "C||avi&avi@1234*568&MPEG4&25&MP3&3+&&&" << 36 << "1920*1080(16:9)"
        << "MPEG4"
        << "25"
        << "MP3" << 1 << "C||avi&avi@1920*1080&MPEG4&25&MP3&3+&&&";
    // The profile's own sizes replace the 36 standard ones. The aspect ratio is added for display
    // and doesn't get into the accepted text.
    QTest::newRow("own lists, untouched after +")
        << "D||ipod&mp4@960*640&H264&30&AAC&8+640*426|960*640&H264|MPEG4&25|30&AAC" << 2
        << "960*640 (3:2)"
        << "H264"
        << "30"
        << "AAC" << 3 << "D||ipod&mp4@960*640&H264&30&AAC&8+640*426|960*640&H264|MPEG4&25|30&AAC";
    // WMV2 isn't among the profile's own codecs, so its first one, FLV, is taken. The rate list is
    // empty, hence the standard one applies; it doesn't offer 24 and the choice ends up at 25.
    QTest::newRow("value not offered: first own entry, else the choice kept")
        << "E||flv&flv@640*360&WMV2&24&AAC&0+&FLV|H264&&MP3" << 36 << "640*360(16:9)"
        << "FLV"
        << "25"
        << "MP3" << 0 << "E||flv&flv@640*360&FLV&25&MP3&0+&FLV|H264&&MP3";
}

void TestOutputDialogs::formatSettingsRules() {
    QFETCH(QString, profile);
    FormatSettings f;
    f.setParams(profile);
    QTEST(int(f.frameSizes.items.size()), "sizeCount");
    QTEST(f.frameSizes.chosenText(), "size");
    QTEST(f.videoCodecs.chosenText(), "video");
    QTEST(f.frameRates.chosenText(), "rate");
    QTEST(f.audioCodecs.chosenText(), "audio");
    QTEST(f.qualityItem, "quality");
    // The profile is passed in again because the accepted text keeps its title, container and own
    // lists and replaces just the chosen fields.
    QTEST(f.acceptedProfile(profile), "accepted");
}

void TestOutputDialogs::formatSettingsCustomAndCodecRule() {
    FormatSettings f;
    f.setParams("X||mp4&mp4@640*480&H264&25&AAC&0+640*480|Custom...&H264|MPEG4&&");
    // The ratio is added to real sizes, while the entry for a custom size stays as it is.
    QCOMPARE(f.frameSizes.items, QStringList({"640*480 (4:3)", "Custom..."}));
    f.frameSizes.chosen = 1;
    QVERIFY(f.customSizeChosen());
    f.customWidth = 1000;
    f.customHeight = 562;
    // With the custom entry chosen, the size comes from the two numbers and not from the list
    // text.
    QCOMPARE(f.sizeText(), QStringLiteral("1000*562"));
    // Rows 2 to 6: the second codec ties the first size and locks the size list.
    f.chooseVideoCodec(1, 3);
    // The custom size chosen above is given up: index 1 went back to 0.
    QCOMPARE(f.frameSizes.chosen, 0);
    QVERIFY(!f.frameSizeEnabled);
    // Going back to the first codec unlocks the size list again.
    f.chooseVideoCodec(0, 3);
    QVERIFY(f.frameSizeEnabled);
    f.frameSizes.chosen = 1;
    // Row 0 lies outside the range of the rule, so the same codec change leaves the chosen size
    // alone and the list enabled.
    f.chooseVideoCodec(1, 0);
    QCOMPARE(f.frameSizes.chosen, 1);
    QVERIFY(f.frameSizeEnabled);
}

void TestOutputDialogs::formatLabelsOfProfiles() {
    // A label that already ends in a colon gets no second one; the next check shows that a label
    // without one gets it added.
    QCOMPARE(profileCaption("MP4", "Resolution:", "1280*720"),
             QStringLiteral("MP4\n\rResolution: 1280*720"));
    QCOMPARE(profileCaption("MP4", QString::fromUtf8("解像度"), "1280*720"),
             QString::fromUtf8("MP4\n\r解像度: 1280*720"));
    const FormatLabels hd = formatLabels(m_table.current(1));
    QCOMPARE(hd.format, QString::fromUtf8("出力形式: 高清H264"));
    QCOMPARE(hd.resolution, QString::fromUtf8("出力解像度: 1920*1080 (16:9)"));
    // A size that isn't a pair of numbers is shown without an aspect ratio.
    QCOMPARE(formatLabels("f||mp4&mp4@Auto&H264&25&AAC+").resolution,
             QString::fromUtf8("出力解像度: Auto"));
}

void TestOutputDialogs::formatDialogEditsProfile() {
    m_state.profileIndex = 0;
    m_state.profile = m_table.current(0);
    FormatDialog d(m_state, *m_store, m_host, TextLookup{}, designedProfileEntries().mid(0, 15));
    auto* sizes = child<QComboBox>(&d, "cboFrameSize");
    QCOMPARE(sizes->count(), 36);
    QCOMPARE(sizes->currentText(), QStringLiteral("1280*720(16:9)"));
    QCOMPARE(child<QComboBox>(&d, "cboVEncoder")->currentText(), QStringLiteral("MPEG4"));
    QCOMPARE(child<QComboBox>(&d, "cboFrameRate")->currentText(), QStringLiteral("25"));
    // Item 2 is the quality that the text stores as 5, as the expected text below shows.
    child<QComboBox>(&d, "cmbVClass")->setCurrentIndex(2);
    child<QComboBox>(&d, "cboVEncoder")->setCurrentIndex(1); // H264
    sizes->setCurrentIndex(sizes->findText("960*720(4:3)"));
    child<QPushButton>(&d, "btnOK")->click();
    QCOMPARE(d.result(), 1);
    // Compared with the shipped text, size, codec and quality differ; the lists after the plus
    // sign are carried over unchanged.
    const QString edited = "MP4||mp4&mp4@960*720&H264&25&AAC&5+&MPEG4|H264&&AAC|MP3";
    QCOMPARE(m_state.profile, edited);
    QCOMPARE(m_table.current(0), edited);
    // The edit must not reach the shipped text, since Defaults restores the row from it.
    QCOMPARE(m_table.shipped(0),
             QString("MP4||mp4&mp4@1280*720&MPEG4&25&AAC&0+&MPEG4|H264&&AAC|MP3"));
    const QString stored = ini::IniFile(m_settings).readString("Profile", "0");
    // The stored value isn't compared directly: customProfileText() turns it back into a profile
    // text first.
    QCOMPARE(output::customProfileText(stored).value(), edited);
    QCOMPARE(m_host.modified, 1);

    // Defaults brings the shipped text back.
    FormatDialog again(m_state, *m_store, m_host, TextLookup{},
                       designedProfileEntries().mid(0, 15));
    QCOMPARE(child<QComboBox>(&again, "cboFrameSize")->currentText(),
             QStringLiteral("960*720(4:3)"));
    // The button restores the table at once, without OK. The object name is spelled this way in
    // the dialog, and the lookup needs the exact spelling.
    child<QPushButton>(&again, "btnDefualt")->click();
    QCOMPARE(m_table.current(0), m_table.shipped(0));
    QCOMPARE(child<QComboBox>(&again, "cboFrameSize")->currentText(),
             QStringLiteral("1280*720(16:9)"));
}

// Each expected text ends in exactly one full-width colon. The quality label has no entry in the
// language table and shows the dialog's own text.
void TestOutputDialogs::formatDialogLabelsHaveOneColon_data() {
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("shown");
    QTest::newRow("resolution") << "Label5" << QStringLiteral("解像度：");
    QTest::newRow("frame rate") << "Label4" << QStringLiteral("フレームレート：");
    QTest::newRow("video encoder") << "Label1" << QStringLiteral("ビデオエンコーダー：");
    QTest::newRow("audio encoder") << "Label2" << QStringLiteral("オーディオエンコーダー：");
    QTest::newRow("quality, a fixed text") << "lblLevel" << QStringLiteral("画質：");
}

void TestOutputDialogs::formatDialogLabelsHaveOneColon() {
    QFETCH(QString, label);
    QFETCH(QString, shown);
    // The language file's texts end in a full-width colon of their own.
    const QHash<QString, QString> language{
        {"Resolution", QStringLiteral("解像度：")},
        {"FrameRate", QStringLiteral("フレームレート：")},
        {"VideoEncoder", QStringLiteral("ビデオエンコーダー：")},
        {"AudioEncoder", QStringLiteral("オーディオエンコーダー：")}};
    // Answers for the section "Main" and gives an empty string otherwise, which stands for "no
    // translation". It refers to the table above, so the table has to outlive the dialog.
    const TextLookup lookup = [&](QStringView section, QStringView key) {
        return section == u"Main" ? language.value(key.toString()) : QString();
    };
    m_state.profileIndex = 0;
    m_state.profile = m_table.current(0);
    FormatDialog d(m_state, *m_store, m_host, lookup, designedProfileEntries().mid(0, 15));
    QCOMPARE(child<QLabel>(&d, qPrintable(label))->text(), shown);
}

void TestOutputDialogs::failedWritesReportedOnce() {
    FailingStore failing;
    m_state.profileIndex = 0;
    m_state.profile = m_table.current(0);
    FormatDialog d(m_state, failing, m_host, TextLookup{}, designedProfileEntries().mid(0, 15));
    child<QPushButton>(&d, "btnOK")->click();
    // The first failure doesn't stop the remaining writes: three are tried, and their errors end
    // up in a single box.
    QCOMPARE(failing.writes, 3);
    QCOMPARE(m_boxes.size(), 1);
    QVERIFY(m_boxes[0].text.contains("disk full"));
}

void TestOutputDialogs::browseForFolder_data() {
    QTest::addColumn<QString>("chosen"); // below the temporary folder; empty: cancelled
    QTest::addColumn<bool>("optical");
    QTest::addColumn<QString>("box"); // expected warning text, empty: none
    QTest::addColumn<bool>("taken");
    QTest::newRow("cancelled") << "" << false << "" << false;
    QTest::newRow("existing") << "new" << false << "" << true;
    QTest::newRow("missing") << "missing" << false << "re-select" << false;
    // The folder exists, yet it is refused because it lies on an optical disc.
    QTest::newRow("optical") << "new" << true << "CD-ROM" << false;
}

void TestOutputDialogs::browseForFolder() {
    QVERIFY(QDir().mkpath(m_dir->filePath("new")));
    QFETCH(QString, chosen);
    QFETCH(bool, optical);
    // Cancelling is an empty answer. Joining an empty name to the temporary folder would give that
    // folder itself, which is a valid choice.
    m_host.chosen = chosen.isEmpty() ? QString() : m_dir->filePath(chosen);
    m_host.optical = optical;
    OptionsDialog d(m_state, *m_store, m_host, TextLookup{});
    child<QPushButton>(&d, "btnBrowseOutput")->click();
    QFETCH(QString, box);
    QCOMPARE(m_boxes.size(), box.isEmpty() ? 0 : 1);
    if (!box.isEmpty())
        QVERIFY(m_boxes[0].text.contains(box));
    QFETCH(bool, taken);
    // An accepted folder gets a trailing slash, so the expected path differs from the "new" that
    // the host returned.
    const QString folder = m_dir->filePath("new/");
    QCOMPARE(child<QLineEdit>(&d, "edtOutput")->text(), taken ? folder : m_out);
    QCOMPARE(m_state.outputPath, taken ? folder : m_out);
    // The folder is stored as soon as it is chosen, without OK. In the refused and cancelled cases
    // the key must stay unwritten.
    QCOMPARE(ini::IniFile(m_settings).readString("Options", "OPP"), taken ? folder : QString());
    QCOMPARE(m_host.shownFolders, taken ? QStringList{folder} : QStringList{});
}

void TestOutputDialogs::optionsDialog_data() {
    QTest::addColumn<bool>("tensile");
    QTest::addColumn<int>("tensileId");
    QTest::newRow("stretch") << true << 100;
    QTest::newRow("keep size") << false << 101;
}

void TestOutputDialogs::optionsDialog() {
    // Puts a known value in the file first, so that the check below can tell "left alone" from
    // "written with the new choice".
    QVERIFY(ini::IniFile(m_settings).writeString("options", "AfterDone", "1").ok());
    m_state.afterDoneIndex = 1;
    OptionsDialog d(m_state, *m_store, m_host, TextLookup{});
    QCOMPARE(child<QLineEdit>(&d, "edtOutput")->text(), m_out);
    QVERIFY(child<QCheckBox>(&d, "chbAutoCutImage")->isHidden());
    child<QComboBox>(&d, "cbAfterDone")->setCurrentIndex(3); // Shutdown
    child<QComboBox>(&d, "cbPicFirst")->setCurrentIndex(3);
    child<QComboBox>(&d, "cbMusicFirst")->setCurrentIndex(2);
    QFETCH(bool, tensile);
    child<QCheckBox>(&d, "chkTensile")->setChecked(tensile);
    child<QCheckBox>(&d, "chkSaveLoadList")->setChecked(false);
    child<QCheckBox>(&d, "chbAutoUpdate")->setChecked(true);
    child<QPushButton>(&d, "btnOK")->click();

    const ini::IniFile file(m_settings); // read back from the file, as the next start does
    // The after-done choice applies to the running program only: the state has 3 while the file
    // keeps the 1 written above.
    QCOMPARE(file.readInt("options", "AfterDone", -1), 1);
    QTEST(file.readInt("options", "TensileID", -1), "tensileId");
    QCOMPARE(file.readInt("options", "PicFirst", -1), 3);
    QCOMPARE(file.readInt("options", "MusicFirst", -1), 2);
    QCOMPARE(file.readInt("options", "AutoUpdate", -1), 1);
    // This setting too changes in the state but isn't written to the file.
    QVERIFY(!file.hasKey("options", "AutoSaveLoadList"));
    QCOMPARE(m_state.afterDoneIndex, 3);
    QTEST(m_state.tensileId, "tensileId");
    QVERIFY(!m_state.autoSaveLoadList);
    // The box for this option is hidden, so pressing OK must leave its value as it was.
    QVERIFY(m_state.autoCutImage);
    QCOMPARE(m_host.timer, QList<bool>{true});

    // A new dialog shows the stored values again.
    OptionsDialog reopened(m_state, *m_store, m_host, TextLookup{});
    // The choices survive into a second dialog built on the same state and store.
    QCOMPARE(child<QComboBox>(&reopened, "cbPicFirst")->currentIndex(), 3);
    QCOMPARE(child<QCheckBox>(&reopened, "chkTensile")->isChecked(), tensile);
}

QTEST_MAIN(TestOutputDialogs)
#include "test_output_dialogs.moc"
