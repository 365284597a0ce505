// The main window's hand-off to the slide editor, offscreen, in a temporary program folder with
// a 1280 x 1000 JPEG, a 400 x 300 PNG and a clip record: the transition button's page, a
// caption added by a double click and OK (record and baked picture), reopening, OK without a
// change, navigation to the next picture and to the clip; the copy to all slides baking on
// the pool.

#include "message_answers.h"
#include "slideshow/editor/apply_all_button.h"
#include "slideshow/editor/copy_run.h"
#include "slideshow/editor/edit_window.h"
#include "slideshow/editor/rotation_page.h"
#include "slideshow/editor/video_item_window.h"
#include "slideshow/project/main_window.h"
#include "slideshow/project/main_window_parts.h"
#include "slideshow/project/more_settings_window.h"
#include "slideshow/project/render_link.h"
#include "slideshow/project/ui_texts.h"
#include "slideshow/render/slide/captions.h"
#include "slideshow/render/slide/slide_picture.h"
#include "slideshow/storyboard/image_list_board.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"
#include "slideshow/storyboard/thumbnail_board.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace project;
using storyboard::MyRec;

namespace {

struct Dialogs : StoryboardDialogs {
    QStringList files;
    QStringList openFiles(QWidget*, const QString&, const QString&, const QString&, bool) override {
        return files;
    }
    std::optional<TemplateChoice> chooseTemplate(QWidget*, const std::vector<TemplateEntry>&, int,
                                                 bool, const QString&) override {
        return std::nullopt;
    }
};

constexpr QRgb kPlain = qRgb(60, 120, 180);

// The visible top-level window of type W (a modal one opened by the code under test).
template <typename W> W* shownWindow() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* found = qobject_cast<W*>(w); found && found->isVisible())
            return found;
    return nullptr;
}

struct Harness {
    QTemporaryDir dir;
    AppPaths paths;
    Settings settings;
    LauncherLink launcher{"", [](const ipc::Target&, const ipc::Message&) {}};
    // Documents that open (and record the opening).
    struct Docs : NullDocumentService {
        QStringList opened;
        bool openDocument(const QString& path) override {
            opened << path;
            return true;
        }
    } documents;
    NullEncoderService encoder;
    // One profile: MP4 at 1280 x 720 (size: its frame-size text).
    struct Profiles : ProfileTableService {
        QString size = "1280*720";
        int rowCount() const override { return 1; }
        QString caption(int) const override { return "HD"; }
        QString profileString(int) const override {
            return "HD||MP4&mp4@" + size + "&h264&30&aac+" + size + "&h264&30&aac";
        }
    } profiles;
    Dialogs dialogs;
    std::unique_ptr<MainWindow> window;
    QString jpeg;
    QString png;

    // templateName: the decoration template the window starts with (a file of "Gjmb/Opt/").
    explicit Harness(const QString& templateName = {}) {
        paths.programDir = QStringLiteral(SUITE_DIST_DIR "/");
        settings.profileIndex = 0;
        settings.curTemplate = templateName;
        paths.dataDir = dir.path() + "/data/";
        paths.userTempFolder = dir.path() + "/private/";
        QDir().mkpath(paths.tempDir());
        window = std::make_unique<MainWindow>(
            paths, settings, launcher,
            MainWindow::Services{&documents, nullptr, &encoder, nullptr, &profiles, &dialogs});
        QImage big(1280, 1000, QImage::Format_RGB32);
        big.fill(kPlain);
        jpeg = dir.path() + "/big.jpg";
        big.save(jpeg, "JPEG", 95);
        QImage small(400, 300, QImage::Format_RGB32);
        small.fill(qRgb(200, 80, 40));
        png = dir.path() + "/small.png";
        small.save(png);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    storyboard::Storyboard& board() { return window->storyboard(); }
    MyRec& rec(int i) { return board().pictures().at(i); }
    bool addPictures() {
        dialogs.files = {jpeg, png};
        QSignalSpy added(&board(), &storyboard::Storyboard::batchAdded);
        window->button(Command::AddPictures)->click();
        if (!added.wait(20000) && added.isEmpty())
            return false;
        MyRec clip;
        clip.Text = "clip.mp4";
        clip.Id = "Pictrues";
        clip.isVideo = true;
        clip.OriginalImageFileName = dir.path() + "/clip.mp4";
        clip.ImageFileName = clip.OriginalImageFileName;
        clip.PictureDelay = 2000000;
        clip.CutImageMode = 0;
        board().addNodeToList(clip, 0);
        return board().pictures().count() == 3;
    }
    // The board's own ways in: a double click on the cell (page 0), or the transition button
    // of its hover bar (page 2).
    editor::EditWindow* open(int index, int page) {
        storyboard::ImageListBoard* view = window->imageBoard();
        auto* canvas = reinterpret_cast<QWidget*>(view->canvas());
        const QPoint origin = storyboard::cellOrigin(index, view->cellsPerRow());
        if (page == 0) {
            QTest::mouseDClick(canvas, Qt::LeftButton, {}, origin + QPoint(40, 50));
        } else {
            // Moves to where the pointer already is are dropped: come in from outside the cell.
            QTest::mouseMove(canvas, QPoint(1, 1));
            QTest::mouseMove(canvas, origin + QPoint(40, 50));
            const QPoint button =
                storyboard::hoverButtonRect(origin, storyboard::HoverButton::Transition).center();
            QTest::mouseMove(canvas, button);
            // A press alone: the board is disabled before any release could reach it.
            QMouseEvent press(QEvent::MouseButtonPress, QPointF(button),
                              canvas->mapToGlobal(QPointF(button)), Qt::LeftButton, Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(canvas, &press);
        }
        return window->slideEditor();
    }
    // Opens the more-settings window on page; press presses the button there that opens the
    // editor modally, edit acts in that editor; then the more-settings window is confirmed.
    // Returns once both have closed: false when the editor was never seen.
    bool throughMoreSettings(int page, const std::function<void(MoreSettingsWindow&)>& press,
                             const std::function<void(editor::EditWindow&)>& edit) {
        bool seen = false;
        QTimer::singleShot(0, [&] {
            auto* more = shownWindow<MoreSettingsWindow>();
            if (!more)
                return;
            QTimer::singleShot(0, [&] {
                if (auto* e = shownWindow<editor::EditWindow>()) {
                    seen = true;
                    edit(*e);
                }
            });
            press(*more);
            more->okButton()->click();
        });
        window->openMoreSettings(page);
        return seen;
    }
    QStringList tempFiles() const {
        return QDir(paths.tempDir()).entryList(QDir::Files | QDir::NoDotAndDotDot);
    }
};

int maxChannelDifference(QRgb a, QRgb b) {
    return std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                     std::abs(qBlue(a) - qBlue(b))});
}

} // namespace

class EditorHandoffTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void transitionButton();
    void captionThroughDoubleClick();
    void navigation();
    void timedCaptionsFromTheBoardMenu();
    void handOverWaitsForTheEditor();
    void closeWaitsForTheEditor();
    void languageFileTexts();
    void pageRequests();
    void previewPanelButtons();
    void headerEditButtonOpensTheEditor();
    void albumFrameButtonOpensTheEditor();
    void timedCaptionsOnTheTemplate();
    void unreadablePicture();
    void automaticCutting();
    void badFrameSizeText();
    void applyToAllOnWorkers();
};

void EditorHandoffTest::transitionButton() {
    Harness h;
    QVERIFY(h.addPictures());
    const MyRec before = h.rec(0);
    editor::EditWindow* e = h.open(0, 2);
    QVERIFY(e);
    QVERIFY(!h.window->isEnabled()); // main window and board wait for the editor
    QCOMPARE(e->windowTitle(), QStringLiteral("Transition effects"));
    QCOMPARE(e->pages()->count(), 1);
    QCOMPARE(e->pages()->currentWidget(), e->page(editor::kPageTransition));
    QVERIFY(e->transitionList()->itemText(4).startsWith("005 - "));
    e->transitionList()->setCurrentIndex(4);
    e->displayList()->setCurrentIndex(12);
    e->pictureDelay()->setValue(3.0);
    e->transitionDelay()->setValue(1.4);
    e->okButton()->click();
    QVERIFY(h.window->isEnabled());
    QVERIFY(!h.window->slideEditor());

    MyRec expected = before;
    expected.TransitionID = 5;
    expected.PushPullLen = 1;
    expected.LenDirection = 2;
    expected.PictureDelay = 3000000;
    expected.TransitionDelay = 1400000;
    QCOMPARE(h.rec(0), expected);
    QCOMPARE(h.tempFiles(), QStringList());
}

void EditorHandoffTest::captionThroughDoubleClick() {
    Harness h;
    QVERIFY(h.addPictures());
    editor::EditWindow* e = h.open(0, 0);
    QVERIFY(e);
    QCOMPARE(e->frameSize(), QSize(1280, 1000));
    h.window->session().documentModified = false; // adding the pictures set it
    e->captionEdit()->setText(QString::fromUtf8("テスト"));
    e->addCaptionButton()->click();
    QVERIFY(h.window->session().documentModified);
    const QString family = e->fontList()->currentText();
    e->okButton()->click();

    const MyRec& rec = h.rec(0);
    QCOMPARE(rec.AddTexts, QString::fromUtf8("|%|1&テスト|&|74&60&") + family +
                               "&80&12&16777215&12810270&1&0&100&0&0&0&16777215&0&50");
    const QString baked = QDir(h.paths.tempDir()).filePath(rec.Id + ".jpg");
    QCOMPARE(QFileInfo(rec.ImageFileName).absoluteFilePath(), QFileInfo(baked).absoluteFilePath());
    QVERIFY(rec.beEdited);

    // The baked picture is what the bake makes of the written record...
    QTemporaryDir other;
    const slide::BakeOutcome again = slide::showPreviewPic(decorationOf(rec), other.path());
    const QImage mine(baked);
    const QImage theirs(again.imageFileName);
    QCOMPARE(mine.size(), QSize(1280, 1000));
    QCOMPARE(theirs.size(), mine.size());
    // ...and differs from the plain picture only inside the caption's box.
    draw::Bitmap probe(1280, 1000);
    probe.fill(0);
    const slide::CaptionReport where = slide::drawAddTexts(probe, rec.AddTexts, {});
    QCOMPARE(where.drawn.size(), std::size_t(1));
    const QRect box = where.drawn[0].boundsRect.adjusted(-12, -12, 12, 12);
    int changedInside = 0;
    for (int y = 0; y < mine.height(); y += 4) {
        for (int x = 0; x < mine.width(); x += 4) {
            QVERIFY(maxChannelDifference(mine.pixel(x, y), theirs.pixel(x, y)) <= 8);
            const int fromPlain = maxChannelDifference(mine.pixel(x, y), kPlain);
            if (box.contains(x, y))
                changedInside += fromPlain > 40 ? 1 : 0;
            else if (fromPlain > 12)
                QFAIL(qPrintable(QString("changed outside the caption at %1,%2").arg(x).arg(y)));
        }
    }
    QVERIFY(changedInside > 20);

    // Reopening shows the same values; OK without a change leaves record and file alone.
    const MyRec written = rec;
    const QByteArray bytes = [&] {
        QFile f(baked);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    const QDateTime time = QFileInfo(baked).lastModified();
    e = h.open(0, 0);
    QVERIFY(e);
    QCOMPARE(e->captions().text(), written.AddTexts);
    QCOMPARE(e->captions().count(), 1);
    e->okButton()->click();
    QCOMPARE(h.rec(0), written);
    QFile f(baked);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), bytes);
    QCOMPARE(QFileInfo(baked).lastModified(), time);
}

void EditorHandoffTest::navigation() {
    Harness h;
    QVERIFY(h.addPictures());
    const MyRec first = h.rec(0);
    const MyRec clip = h.rec(2);
    editor::EditWindow* e = h.open(0, 0);
    QVERIFY(e);
    e->captionEdit()->setText("first");
    e->addCaptionButton()->click();
    {
        testsupport::MessageAnswers no(skin::Button::No);
        QCOMPARE(e->skipToImage(1), 0);
        QCOMPARE(no.asked.size(), 1);
        QCOMPARE(no.asked[0].text,
                 QStringLiteral("Do you want to save the changes have been made ?"));
    }
    QCOMPARE(h.rec(0), first);
    QCOMPARE(e->frameSize(), QSize(400, 300)); // item 1's picture is the working picture
    e->captionEdit()->setText("second");
    e->addCaptionButton()->click();
    {
        testsupport::MessageAnswers yes(skin::Button::Yes);
        e->skipToImage(2);
        QCOMPARE(yes.asked.size(), 2);
        QCOMPARE(yes.asked[1].text, QString::fromUtf8("   ビデオの編集に対応しません！  "));
    }
    // Yes applied item 1: its own picture was baked, item 0 kept its file.
    QCOMPARE(QImage(h.rec(1).ImageFileName).size(), QSize(400, 300));
    QVERIFY(h.rec(1).AddTexts.contains("second"));
    QCOMPARE(h.rec(0), first);
    e->okButton()->click();
    QCOMPARE(h.rec(2), clip);
    QVERIFY(h.window->isEnabled());
}

// The board menu's entry opens the timed captions of the picture cell on the output frame; OK
// shows the first caption's text in the cell's mark, and deleting it hides the mark.
void EditorHandoffTest::timedCaptionsFromTheBoardMenu() {
    Harness h;
    QVERIFY(h.addPictures());
    storyboard::ImageListBoard* view = h.window->imageBoard();
    auto* canvas = reinterpret_cast<QWidget*>(view->canvas());
    const QPoint at = storyboard::cellOrigin(0, view->cellsPerRow()) + QPoint(40, 50);
    auto menuEntry = [&]() -> QAction* {
        QTest::mouseClick(canvas, Qt::LeftButton, {}, at);
        QTest::mouseClick(canvas, Qt::RightButton, {}, at);
        QAction* entry = h.window->findChild<QAction*>("popupMenuDescription");
        if (entry)
            if (auto* menu = qobject_cast<QMenu*>(entry->parent()))
                menu->hide();
        return entry;
    };
    QAction* entry = menuEntry();
    QVERIFY(entry);
    QCOMPARE(entry->text(), QString::fromUtf8("画像に説明文を追加"));
    entry->trigger();
    editor::EditWindow* e = h.window->slideEditor();
    QVERIFY(e);
    QCOMPARE(e->pages()->count(), 1);
    QCOMPARE(e->pages()->currentWidget(), e->page(editor::kPageCaptions));
    QCOMPARE(e->frameSize(), QSize(1280, 720));
    QCOMPARE(e->resolutionLabel()->text(), QString::fromUtf8("現在の出力解像度：1280 x 720"));
    e->captionEdit()->setText(QString::fromUtf8("説明"));
    e->addCaptionButton()->click();
    e->okButton()->click();
    QVERIFY(h.rec(0).VideoAddTexts.endsWith("@16@17"));
    QCOMPARE(h.rec(0).AddTexts, QString());
    QVERIFY(h.board().board().cell(0).markVisible);
    QCOMPARE(h.board().board().cell(0).markText, QString::fromUtf8("説明"));
    QTRY_VERIFY(!h.window->slideEditor());

    entry = menuEntry();
    QVERIFY(entry);
    QCOMPARE(entry->text(), QString::fromUtf8("画像の説明文を編集"));
    entry->trigger();
    e = h.window->slideEditor();
    QVERIFY(e);
    QCOMPARE(e->captions().count(), 1);
    e->captionRows()->setCurrentRow(0);
    e->deleteCaptionButton()->click();
    e->okButton()->click();
    QCOMPARE(h.rec(0).VideoAddTexts, QString());
    QVERIFY(!h.board().board().cell(0).markVisible);
}

// A document handed over by a second instance while the editor is open is opened after Cancel.
void EditorHandoffTest::handOverWaitsForTheEditor() {
    Harness h;
    QVERIFY(h.addPictures());
    const QString doc = h.dir.path() + "/album.padx";
    QFile file(doc);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.close();
    editor::EditWindow* e = h.open(0, 0);
    QVERIFY(e);
    QCOMPARE(h.window->handleMessage({ipc::kMsgOpenDocument, 0, 0, doc}), qint64(1));
    QTest::qWait(50);
    QCOMPARE(h.documents.opened, QStringList());
    e->cancelButton()->click();
    QTRY_COMPARE(h.documents.opened, QStringList{doc});
    QTRY_VERIFY(!h.window->slideEditor());
}

// Closing the main window while the editor is open waits for the editor, then closes.
void EditorHandoffTest::closeWaitsForTheEditor() {
    Harness h;
    QVERIFY(h.addPictures());
    editor::EditWindow* e = h.open(0, 0);
    QVERIFY(e);
    QSignalSpy closing(h.window.get(), &MainWindow::closing);
    QVERIFY(!h.window->close());
    QVERIFY(closing.isEmpty());
    QVERIFY(h.window->slideEditor());
    testsupport::MessageAnswers answers(skin::Button::No); // the close sequence's questions
    e->cancelButton()->click();
    QTRY_COMPARE(closing.size(), 1);
}

// The editor takes the program's interface texts: a language file with only Editfrm/Display5
// changes that item alone; every other item keeps its built-in English text.
void EditorHandoffTest::languageFileTexts() {
    Harness h;
    QVERIFY(h.addPictures());
    editor::EditWindow* e = h.open(0, 0);
    QVERIFY(e);
    QStringList english;
    for (int i = 0; i < e->displayList()->count(); ++i)
        english << e->displayList()->itemText(i);
    QCOMPARE(english.size(), 27);
    QCOMPARE(english.count(QString()), 0);
    e->cancelButton()->click();
    QTRY_VERIFY(!h.window->slideEditor());

    const QString file = h.dir.filePath("only-display5.lang");
    QFile lang(file);
    QVERIFY(lang.open(QIODevice::WriteOnly));
    lang.write("[Editfrm]\nDisplay5=Five\n");
    lang.close();
    loadUiTexts(file);
    e = h.open(0, 0);
    QVERIFY(e);
    for (int i = 0; i < 27; ++i)
        QCOMPARE(e->displayList()->itemText(i), i == 5 ? QStringLiteral("Five") : english[i]);
    QCOMPARE(e->applyButton()->text(), QStringLiteral("Apply(&A)"));
    e->cancelButton()->click();
    loadUiTexts(h.dir.filePath("none.lang")); // back to the built-in texts
}

void EditorHandoffTest::pageRequests() {
    Harness h;
    QVERIFY(h.addPictures());
    for (const auto& [request, expected] :
         {std::pair{3, editor::kPageCaptions}, std::pair{4, editor::kPageBorder}}) {
        h.window->editImages(0, request);
        editor::EditWindow* e = h.window->slideEditor();
        QVERIFY(e);
        QCOMPARE(e->pages()->currentWidget(), e->page(expected));
        e->cancelButton()->click();
        QTRY_VERIFY(!h.window->slideEditor());
    }
    // A clip opens its own settings window, not the slide editor; Cancel there closes it.
    bool clipWindowSeen = false;
    QTimer answer;
    QObject::connect(&answer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* clip = qobject_cast<editor::VideoItemWindow*>(w); clip && clip->isVisible()) {
                clipWindowSeen = true;
                clip->reject();
            }
    });
    answer.start(20);
    h.window->editImages(2, 0);
    answer.stop();
    QVERIFY(clipWindowSeen);
    QVERIFY(!h.window->slideEditor());
    QVERIFY(h.window->isEnabled());
}

// A click on one cell shows its picture in the slide preview with the seven buttons; the turn
// and flip buttons change the item, add border opens the editor on the border page with the
// cell selected; two cells selected hide the preview.
void EditorHandoffTest::previewPanelButtons() {
    Harness h;
    QVERIFY(h.addPictures());
    storyboard::ImageListBoard* view = h.window->imageBoard();
    auto* canvas = reinterpret_cast<QWidget*>(view->canvas());
    const auto click = [&](int index, Qt::KeyboardModifiers modifiers = {}) {
        QTest::mouseClick(canvas, Qt::LeftButton, modifiers,
                          storyboard::cellOrigin(index, view->cellsPerRow()) + QPoint(40, 50));
    };
    auto* preview = h.window->findChild<QWidget*>("ImagePreview");
    auto* shown = h.window->findChild<QLabel*>("PicShow");
    QVERIFY(!preview->isVisible());
    click(1);
    QCOMPARE(h.window->focusedPicture(), 1);
    QTRY_VERIFY(preview->isVisible());
    // The 400 x 300 picture, reduced into the preview.
    QCOMPARE(shown->pixmap().size(), QSize(96, 72));
    for (Command command : kPreviewCommands)
        QVERIFY(h.window->button(command)->isEnabled());

    h.window->session().documentModified = false;
    h.window->button(Command::TurnRight)->click();
    QCOMPARE(h.rec(1).Rotate, 90);
    QVERIFY(h.window->session().documentModified);
    QCOMPARE(shown->pixmap().size(), QSize(54, 72)); // the turned picture
    h.window->button(Command::TurnHalf)->click();
    h.window->button(Command::TurnLeft)->click();
    QCOMPARE(h.rec(1).Rotate, 180);
    QToolButton* flip = h.window->button(Command::FlipHorizontal);
    flip->click();
    QVERIFY(h.rec(1).FlipHorizontal);
    QVERIFY(flip->isChecked());
    flip->click();
    QVERIFY(!h.rec(1).FlipHorizontal);
    h.window->button(Command::FlipVertical)->click();
    QVERIFY(h.rec(1).FlipVertical);
    QVERIFY(!h.rec(0).FlipVertical && h.rec(0).Rotate == 0);

    h.window->button(Command::AddBorder)->click();
    editor::EditWindow* e = h.window->slideEditor();
    QVERIFY(e);
    QCOMPARE(e->pages()->currentWidget(), e->page(editor::kPageBorder));
    QVERIFY(!h.window->isEnabled());
    QCOMPARE(h.board().board().highlighted(), std::vector<int>{1});
    e->cancelButton()->click();
    QTRY_VERIFY(!h.window->slideEditor());
    QVERIFY(h.window->isEnabled());
    QVERIFY(preview->isVisible());
    h.window->button(Command::AddCaption)->click();
    e = h.window->slideEditor();
    QVERIFY(e);
    QCOMPARE(e->pages()->currentWidget(), e->page(editor::kPageCaptions));
    e->cancelButton()->click();
    QTRY_VERIFY(!h.window->slideEditor());

    // Two cells: nothing to edit, the preview goes.
    click(0, Qt::ControlModifier);
    QCOMPARE(h.board().board().highlighted().size(), std::size_t(2));
    QCOMPARE(h.window->focusedPicture(), -1);
    QVERIFY(!preview->isVisible());
    QVERIFY(!h.window->button(Command::TurnRight)->isEnabled());
}

// The more-settings window's header Edit button opens the real editor in its header mode,
// modally; a caption added there and OK reach the show's header record and its preview.
void EditorHandoffTest::headerEditButtonOpensTheEditor() {
    Harness h;
    storyboard::ShowSettings& show = h.window->showSettings();
    show.Header.Add = true;
    show.Header.File = h.png;
    QString written;
    h.window->session().documentModified = false;
    const bool seen = h.throughMoreSettings(
        0,
        [](MoreSettingsWindow& more) {
            QVERIFY(more.headerControls().edit->isEnabled());
            more.headerControls().edit->click(); // returns once the editor has closed
            QVERIFY(!more.headerControls().preview->pixmap().isNull());
        },
        [&](editor::EditWindow& e) {
            QVERIFY(e.rules().headerTrailer);
            QVERIFY(e.isModal());
            QCOMPARE(e.windowTitle(), QString::fromUtf8("オープニング画像を編集"));
            QCOMPARE(e.pages()->currentWidget(), e.page(editor::kPageCaptions));
            QVERIFY(e.pages()->indexOf(e.page(editor::kPageTransition)) < 0);
            e.captionEdit()->setText(QString::fromUtf8("はじめに"));
            e.addCaptionButton()->click();
            written = e.captions().text();
            e.okButton()->click();
        });
    QVERIFY(seen);
    QVERIFY2(written.startsWith(QString::fromUtf8("|%|1&はじめに|&|")), qPrintable(written));
    QVERIFY2(written.endsWith("@16@177"), qPrintable(written)); // enters, never leaves
    QCOMPARE(show.Header.Texts, written);
    QCOMPARE(show.Header.File, h.png);
    QVERIFY(!show.Header.Bitmap.isNull());
    QVERIFY(h.window->session().documentModified);
}

// The more-settings window's album-frame button opens the editor modally on its one page with
// the show's album frame as the border; the border chosen there and OK become the show's album
// frame.
void EditorHandoffTest::albumFrameButtonOpensTheEditor() {
    Harness h;
    QVERIFY(h.addPictures());
    storyboard::ShowSettings& show = h.window->showSettings();
    show.VideoFrameFile = h.png;
    show.AddVideoFrame = true;
    const MyRec first = h.rec(0);
    h.window->session().documentModified = false;
    const bool seen = h.throughMoreSettings(
        2, [](MoreSettingsWindow& more) { more.albumFrameButton()->click(); },
        [&](editor::EditWindow& e) {
            QCOMPARE(e.windowModality(), Qt::ApplicationModal);
            QCOMPARE(e.windowTitle(), QString::fromUtf8("フレームを設定"));
            QCOMPARE(e.pages()->count(), 1);
            QCOMPARE(e.pages()->tabText(0), QStringLiteral("Album frame"));
            QCOMPARE(e.state().edgeFileName, h.png);
            e.setBorderFile(h.jpeg);
            e.okButton()->click();
        });
    QVERIFY(seen);
    QCOMPARE(show.VideoFrameFile, h.jpeg);
    QVERIFY(show.AddVideoFrame);
    QCOMPARE(h.rec(0), first); // the album frame belongs to the show
    QVERIFY(h.window->session().documentModified);
}

// With a decoration template on, timed captions are placed on the slide as the output shows
// it: the picture inside the template's slot, the template's own pictures around it.
void EditorHandoffTest::timedCaptionsOnTheTemplate() {
    Harness h(QStringLiteral("Classic.zvt"));
    QVERIFY(h.addPictures());
    h.window->editImages(editor::kTimedCaptionOffset, 0);
    editor::EditWindow* e = h.window->slideEditor();
    QVERIFY(e);
    QCOMPARE(e->frameSize(), QSize(1280, 720));
    const QImage shown = e->preview()->pixmap().toImage();
    // The template's slot is 960 x 540 at (160, 90) of 1920 x 1080: the middle holds the
    // picture; above the slot, where the picture alone would reach, the template shows.
    QVERIFY(maxChannelDifference(shown.pixel(shown.width() / 2, shown.height() / 2), kPlain) <= 12);
    QVERIFY(maxChannelDifference(shown.pixel(shown.width() / 2, 4), kPlain) > 12);
    e->cancelButton()->click();
    QTRY_VERIFY(!h.window->slideEditor());

    // Without the template the picture fills the frame.
    Harness plain;
    QVERIFY(plain.addPictures());
    plain.window->editImages(editor::kTimedCaptionOffset, 0);
    e = plain.window->slideEditor();
    QVERIFY(e);
    const QImage whole = e->preview()->pixmap().toImage();
    QVERIFY(maxChannelDifference(whole.pixel(whole.width() / 2, whole.height() / 2), kPlain) <= 12);
    QVERIFY(maxChannelDifference(whole.pixel(whole.width() / 2, 4), kPlain) <= 12);
    e->cancelButton()->click();
}

// A slide whose file went bad is edited on black: the editor opens and works, and its OK
// writes the caption without a crash.
void EditorHandoffTest::unreadablePicture() {
    Harness h;
    QVERIFY(h.addPictures());
    const QString broken = h.dir.filePath("broken.jpg");
    QFile file(broken);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("not a picture at all");
    file.close();
    h.rec(1).OriginalImageFileName = h.rec(1).ImageFileName = broken;
    testsupport::MessageAnswers boxes;
    editor::EditWindow* e = h.open(1, 0);
    QVERIFY(e);
    const QImage shown = e->preview()->pixmap().toImage();
    QVERIFY(!shown.isNull());
    QCOMPARE(shown.pixel(shown.width() / 2, shown.height() / 2), qRgb(0, 0, 0));
    e->captionEdit()->setText("still here");
    e->addCaptionButton()->click();
    e->okButton()->click();
    QVERIFY(h.rec(1).AddTexts.contains("still here"));
    QVERIFY(h.window->isEnabled());
}

// With the automatic cutting on, the output cuts pictures to its frame: timed captions are
// placed on the picture filling the frame, and the slide editor shades what the cut takes away.
void EditorHandoffTest::automaticCutting() {
    for (const bool cut : {true, false}) {
        Harness h;
        QVERIFY(h.addPictures());
        h.window->render().outputState().autoCutImage = cut;
        h.window->editImages(editor::kTimedCaptionOffset, 0);
        editor::EditWindow* e = h.window->slideEditor();
        QVERIFY(e);
        const QImage shown = e->preview()->pixmap().toImage();
        // 1280 x 1000 on 1280 x 720: cut, it fills the frame; whole, it leaves bars at the sides.
        const int fromPlain = maxChannelDifference(shown.pixel(2, shown.height() / 2), kPlain);
        QVERIFY2(cut ? fromPlain <= 12 : fromPlain > 40, qPrintable(QString::number(fromPlain)));
        e->cancelButton()->click();
        QTRY_VERIFY(!h.window->slideEditor());

        e = h.open(0, 0);
        QVERIFY(e);
        // The slide is the whole 1280 x 1000 picture: a 16:9 output drops bands at top and bottom.
        for (QLabel* band : e->shadingBands())
            QCOMPARE(band->isVisible(), cut);
        if (cut)
            QVERIFY(e->shadingBands()[0]->width() > e->shadingBands()[0]->height());
        e->cancelButton()->click();
        QTRY_VERIFY(!h.window->slideEditor());
    }
}

// A profile whose size text is no "W*H" gives no output frame: the timed captions open on the
// picture itself, without shading, and OK writes them.
void EditorHandoffTest::badFrameSizeText() {
    for (const char* size : {"1280x720", "*", "1280*0", "99999999999*720"}) {
        Harness h;
        h.profiles.size = QString::fromLatin1(size);
        h.window->fillProfiles();
        QVERIFY(h.addPictures());
        h.window->render().outputState().autoCutImage = true;
        h.window->editImages(editor::kTimedCaptionOffset + 1, 0);
        editor::EditWindow* e = h.window->slideEditor();
        QVERIFY2(e, size);
        QVERIFY(!e->frameSize().isEmpty());
        e->captionEdit()->setText("odd size");
        e->addCaptionButton()->click();
        e->okButton()->click();
        QVERIFY2(h.rec(1).VideoAddTexts.contains("odd size"), size);
    }
}

// Copy to all slides over six pictures, one file deleted and named by two of them:
// the bakes run on the pool while the wait panel shows, and a close waits for them; each
// baked file is, byte for byte, the serial bake of its record; the working picture stays the
// edited item's; the deleted file is told once, after the run; a transition preset afterwards
// keeps every copied duration.
void EditorHandoffTest::applyToAllOnWorkers() {
    Harness h;
    QStringList files;
    for (int i = 0; i < 6; ++i) {
        QImage picture(320 + 40 * i, 240, QImage::Format_RGB32);
        picture.fill(QColor::fromHsv(60 * i, 200, 220));
        files << h.dir.filePath(QStringLiteral("s%1.jpg").arg(i));
        QVERIFY(picture.save(files.back(), "JPEG", 90));
    }
    h.dialogs.files = files;
    QSignalSpy added(&h.board(), &storyboard::Storyboard::batchAdded);
    h.window->button(Command::AddPictures)->click();
    QVERIFY(added.wait(20000) || !added.isEmpty());
    QCOMPARE(h.board().pictures().count(), 6);
    h.rec(5).OriginalImageFileName = h.rec(5).ImageFileName = files[4];

    editor::EditWindow* e = h.open(0, 0);
    QVERIFY(e);
    const QString key = h.window->workingPicture().key;
    e->captionEdit()->setText("all");
    e->addCaptionButton()->click();
    e->rotationPage()->flipBox(false)->click();
    e->pictureDelay()->setValue(7.0);
    editor::ApplyAllButton* all = e->applyAllButton();
    for (editor::ApplyItem item :
         {editor::kApplyCaptions, editor::kApplyFlipHorizontal, editor::kApplyPictureDelay})
        all->action(item)->trigger();
    QVERIFY(QFile::remove(files[4]));

    testsupport::MessageAnswers boxes;
    QStringList keys; // PreviewPicId as each bake is stored
    e->okButton()->click();
    QVERIFY(e->copyRunning());
    connect(e->copyRun(), &editor::CopyRun::advanced, this,
            [&] { keys << h.window->workingPicture().key; });
    QCOMPARE(e->copyRun()->workers(), std::min(processorCount(), 4));
    QVERIFY(e->waitPanel()->isVisible());
    QVERIFY(!e->okButton()->isEnabled());
    QCOMPARE(h.window->taskbarProgress().state(), sys::TaskbarState::Normal);
    e->close(); // waits for the bakes too
    QVERIFY(e->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(!h.window->slideEditor(), 20000);

    QStringList errors;
    for (const skin::MessageRequest& asked : boxes.asked)
        if (asked.kind == skin::MessageKind::Error)
            errors << asked.text;
    QCOMPARE(errors, QStringList{slide::defaultMessage(slide::ProblemKind::MissingFile,
                                                       QStringLiteral("s4.jpg"))});
    QCOMPARE(keys, QStringList(5, key));
    QCOMPARE(h.window->taskbarProgress().state(), sys::TaskbarState::None);
    QCOMPARE(h.window->workingPicture().key, h.rec(0).Id); // the focused item, once closed
    QTemporaryDir serial;
    for (int i = 1; i < 6; ++i) {
        const MyRec& rec = h.rec(i);
        QVERIFY(rec.FlipHorizontal);
        QVERIFY(rec.AddTexts.contains("all"));
        const slide::BakeOutcome one = slide::showPreviewPic(decorationOf(rec), serial.path());
        QCOMPARE(rec.beEdited, one.baked);
        QCOMPARE(rec.beEdited, i < 4); // a missing picture stays on its own name
        if (one.baked) {
            QVERIFY(rec.ImageFileName.startsWith(h.paths.tempDir()));
            QFile parallel(rec.ImageFileName);
            QFile alone(one.imageFileName);
            QVERIFY(parallel.open(QIODevice::ReadOnly) && alone.open(QIODevice::ReadOnly));
            QVERIFY2(parallel.readAll() == alone.readAll(), qPrintable(rec.Id));
        } else {
            QCOMPARE(rec.ImageFileName, one.imageFileName);
            continue;
        }
        // The cell shows the bake and still names the user's file.
        const storyboard::BoardCell& cell = h.board().board().cell(i);
        QCOMPARE(cell.thumbnail, storyboard::makePictureThumbnail(rec.ImageFileName)->image);
        QCOMPARE(cell.path, files[i]);
    }

    // Reopening item 3 shows item 3's picture, not the last one baked.
    e = h.open(3, 0);
    QVERIFY(e);
    QCOMPARE(e->frameSize(), QSize(320 + 40 * 3, 240));
    e->cancelButton()->click();
    QTRY_VERIFY(!h.window->slideEditor());

    QMenu* presets = h.window->findChild<QMenu*>("menuTemplate");
    QVERIFY(presets);
    presets->actions().back()->trigger();
    for (int i = 0; i < 6; ++i)
        QCOMPARE(h.rec(i).PictureDelay, std::int64_t(7000000));
}

QTEST_MAIN(EditorHandoffTest)
#include "test_editor_handoff.moc"
