// Edits made in the per-file options window, offscreen on clips made at test time, and then
// converted by the real conversion runner: the clips Finish puts back into the queue (joined
// into one task), the overlays at the place and in the time windows the preview draws them,
// and a crop that survives a look through the external decoder that was cancelled.

#include "converter/options/edit_command.h"
#include "converter/options/option_controls.h"
#include "converter/options/option_window.h"
#include "converter/queue/add_files.h"
#include "converter/queue/conversion_runner.h"
#include "converter/queue/queue_model.h"
#include "converter/ui/main_window.h"
#include "platform/ini/suite_options.h"
#include "platform/media/resolver_chain.h"
#include "platform/script/script_input.h"
#include "test_support.h"
#include "tests/converter/queue/option_cases.h"
#include "tests/platform/media/media_test_util.h"
#include "texts/text_format.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>

using namespace options;

namespace {

std::shared_ptr<media::InputResolverChain> scriptResolvers(const QString& tempFolder) {
    auto resolvers = std::make_shared<media::InputResolverChain>();
    resolvers->add(std::make_shared<script::ScriptInputResolver>(tempFolder));
    return resolvers;
}

// A folder for one test: its input clips, its private temporary folder and its outputs.
struct Folder {
    QTemporaryDir dir;
    queue::TaskDefaults defaults;
    QString path(const QString& name) const { return dir.filePath(name); }
    QString temp() const { return dir.filePath(QStringLiteral("Temp/")); }
    QString out() const { return dir.path() + u'/'; }
    Folder() { QDir().mkpath(temp()); }

    OptionWindowContext context() {
        OptionWindowContext c;
        c.defaults = &defaults;
        c.programFolder = testsupport::distDir() + u'/';
        c.tempFolder = temp();
        c.resolver = scriptResolvers(temp());
        return c;
    }

    // Probes input into queue as the add command does, converting with profile into out().
    queue::QueueNode* add(queue::TaskQueue& queue, queue::NodeCounters& counters,
                          const QString& input, const QString& profile) {
        queue::AddContext ctx;
        ctx.defaults = defaults;
        ctx.profile = profile;
        ctx.outputFolder = out();
        ctx.options.outputFolder = out();
        ctx.counters = &counters;
        return queue::addFileToList(queue, input, ctx).node;
    }

    // Converts the ticked tasks of queue; empty when every one was done, else what failed.
    QString convert(queue::TaskQueue& queue) {
        auto resolvers = scriptResolvers(temp());
        queue::ConversionRunner runner(queue, [&] { return media::createEncoder(resolvers); });
        QSignalSpy finished(&runner, &queue::ConversionRunner::runFinished);
        queue::ConversionRunner::StartOptions options;
        options.options.outputFolder = out();
        options.scripts.programFolder = testsupport::distDir() + u'/';
        options.scripts.tempFolder = temp();
        options.scripts.memoryMaxMiB = 48;
        options.indexFile = script::prepareIndexFile;
        if (!runner.start(options))
            return QStringLiteral("nothing started");
        if (!finished.wait(180000))
            return QStringLiteral("no end");
        return (runner.prepareErrors() + runner.finishedLines()).join(u'\n');
    }
};

// A 320 × 240 clip, 25 frames a second, of `seconds`, drawn by the lavfi source `source`.
bool makeVideo(const QString& path, const QString& source) {
    return testsupport::ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                                source, QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
                                QStringLiteral("-c:v"), QStringLiteral("mpeg4"),
                                QStringLiteral("-q:v"), QStringLiteral("2"), path});
}

// Runs `act` on the options window once it is shown modally and its preview is ready.
void whenWindowReady(const std::function<void(OptionWindow&)>& act) {
    auto* timer = new QTimer;
    QObject::connect(timer, &QTimer::timeout, [act, timer] {
        auto* w = qobject_cast<OptionWindow*>(QApplication::activeModalWidget());
        if (!w || !w->finishButton()->isEnabled())
            return;
        timer->stop();
        timer->deleteLater();
        act(*w);
    });
    timer->start(20);
}

// Where the red picture and the bright text stand in an RGB frame: their bounding boxes
// (null when absent).
struct Marks {
    QRect picture;
    QRect text;
};
Marks marksOf(const std::function<QRgb(int x, int y)>& pixel, int w, int h) {
    Marks m;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const QRgb p = pixel(x, y);
            if (qRed(p) > 160 && qGreen(p) < 90 && qBlue(p) < 90)
                m.picture |= QRect(x, y, 1, 1);
            else if (qRed(p) > 160 && qGreen(p) > 160 && qBlue(p) > 160)
                m.text |= QRect(x, y, 1, 1);
        }
    return m;
}
Marks marksOf(const QImage& frame) {
    return marksOf([&](int x, int y) { return frame.pixel(x, y); }, frame.width(), frame.height());
}
Marks marksOfRgb24(const QByteArray& rgb, int w, int h) {
    if (rgb.size() < w * h * 3)
        return {};
    return marksOf(
        [&](int x, int y) {
            const auto* p = reinterpret_cast<const uchar*>(rgb.constData()) + (y * w + x) * 3;
            return qRgb(p[0], p[1], p[2]);
        },
        w, h);
}

// Two boxes of the same place, give or take what the encoder blurs at their edges.
bool samePlace(const QRect& a, const QRect& b) {
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    const int d = 3;
    return std::abs(a.left() - b.left()) <= d && std::abs(a.top() - b.top()) <= d &&
           std::abs(a.right() - b.right()) <= d && std::abs(a.bottom() - b.bottom()) <= d;
}

QString boxText(const QRect& r) {
    return r.isNull()
               ? QStringLiteral("none")
               : QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

class TestOptionEditsConvert : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<media::FinishInfo>(); }

    // Through the main window's edit command: two clips with "Merge all clips" become a
    // ticked "Merge clips - ‹name›" task with the two as its children, and its conversion
    // lasts their sum. A segment takes no clips. Editing the task again shows the clips with
    // the box ticked; Finish with no clips makes it a plain task again.
    void finishPutsTheClipsIntoTheQueue() {
        Folder f;
        const QString clip = f.path("long.mp4");
        QVERIFY(testsupport::makeClip(clip, 4.0, 320, 240, false));
        queue::ProgramState st;
        st.AppDir = testsupport::distDir() + u'/';
        st.TempDir = f.temp();
        st.OptionsFile = f.path("Options.bvs");
        (void)ini::ensureOptionsFile(st.OptionsFile);
        st.settings.outputFolder = f.out();
        queue::MainWindow main(std::move(st));
        attachOptionWindow(main);
        queue::QueueNode* node =
            f.add(main.tasks(), main.state().counters, clip, optioncases::mpeg4AviProfile());
        QVERIFY(node);
        main.model()->refresh(node);
        main.updateEnables();
        main.selectNode(node);

        bool edited = false;
        whenWindowReady([&](OptionWindow& w) {
            w.startEdit()->setText("00:00:00.400");
            w.endEdit()->setText("00:00:01.400");
            w.addClipButton()->click();
            w.startEdit()->setText("00:00:02.000");
            w.endEdit()->setText("00:00:03.000");
            w.addClipButton()->click();
            qobject_cast<QCheckBox*>(w.control("chbMergeOneFile"))->setChecked(true);
            edited = true;
            w.finishButton()->click();
        });
        main.editSelected();
        QVERIFY(edited);
        QCOMPARE(node->rec.ImageIndex, queue::kNodeTrimmed);
        QCOMPARE(node->rec.Caption, QString("Merge clips - long.mp4"));
        QCOMPARE(node->rec.checkType, queue::CheckType::CheckBox);
        QCOMPARE(node->rec.checkState, queue::CheckState::Checked);
        QCOMPARE(node->children.size(), size_t(2));
        QCOMPARE(main.tasks().checkedTasks().size(), size_t(1));
        QCOMPARE(main.selectedNodes(), std::vector<queue::QueueNode*>{node});

        // A segment trims by its own times: clips given to it change nothing in the queue.
        queue::QueueNode* segment = node->children.front().get();
        main.selectNode(segment);
        whenWindowReady([](OptionWindow& w) {
            w.startEdit()->setText("00:00:00.000");
            w.endEdit()->setText("00:00:00.800");
            w.addClipButton()->click();
            w.finishButton()->click();
        });
        main.editSelected();
        QVERIFY(segment->children.empty());
        QCOMPARE(node->children.size(), size_t(2));
        QCOMPARE(node->children.front().get(), segment);
        main.selectNode(node);

        const QString errors = f.convert(main.tasks());
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        // 2 s of clips (50 frames), within one frame: a clip ends before its end time.
        const QJsonObject video =
            mediatest::streamOf(testsupport::probe(node->rec.OutputFileName), "video");
        const double length = mediatest::number(video, "duration");
        QVERIFY2(std::abs(length - 2.0) <= 0.04 + 0.001, qPrintable(QString::number(length)));
        // The finished task's size column reads the output's size.
        QCOMPARE(node->rec.OutputSize,
                 texts::formatText(
                     u"%.2fMB", {double(QFileInfo(node->rec.OutputFileName).size()) / 1048576.0}));

        // The same task again: its clips and the tick come back; no clips undo the trimming.
        QStringList shown;
        bool ticked = false;
        whenWindowReady([&](OptionWindow& w) {
            shown = w.clips();
            ticked = w.mergeClips();
            auto* list = w.findChild<QListWidget*>("lbClipList");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(0)).center());
            w.findChild<QPushButton*>("btnDeleteClip")->click();
            w.findChild<QPushButton*>("btnDeleteClip")->click();
            w.finishButton()->click();
        });
        main.editSelected();
        QCOMPARE(shown, (QStringList{"00:00:00.400-00:00:01.400", "00:00:02.000-00:00:03.000"}));
        QVERIFY(ticked);
        QCOMPARE(node->rec.ImageIndex, queue::kNodeFile);
        QVERIFY(node->children.empty());
        QCOMPARE(node->rec.checkState, queue::CheckState::Checked);
    }

    // Text and picture set in the window: the preview's video hook draws them only strictly
    // inside their time windows, the paused preview shows them so, and the converted output
    // shows them at the same times at the same place.
    void overlaysAsThePreviewDrawsThem() {
        Folder f;
        const QString clip = f.path("black.mkv");
        QVERIFY(makeVideo(clip, "color=c=black:size=320x240:rate=25:duration=3"));
        QImage logo(40, 30, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(f.path("logo.png")));
        queue::TaskQueue queue;
        queue::NodeCounters counters;
        queue::QueueNode* node = f.add(queue, counters, clip, optioncases::mpeg4AviProfile());
        QVERIFY(node);
        queue::OutFileSet& t = *node->rec.OutFileSet;

        OptionWindow w(f.context());
        EditRequest request;
        request.opFileName = clip;
        w.prepare(request, t);
        QVERIFY(w.choosePicture(f.path("logo.png")));
        // The red picture at (30, 150) from 0.5 s to 2.5 s, the white text at (180, 30) from
        // 1 s to 2 s.
        const struct {
            const char* control;
            FieldKind kind;
            const char* value;
        } edits[] = {
            {"chkAddImage", FieldKind::Check, "1"},
            {"sEdAddImageLeft", FieldKind::Number, "30"},
            {"sEdAddImageTop", FieldKind::Number, "150"},
            {"btnTransparentColor", FieldKind::Colour, "0"},
            {"edtAddImgStartTime", FieldKind::Time, "500000"},
            {"edtAddImgEndTime", FieldKind::Time, "2500000"},
            {"chkAddTxt", FieldKind::Check, "1"},
            {"edtAddText", FieldKind::Text, "WWW"},
            {"sEdAddTextLeft", FieldKind::Number, "180"},
            {"sEdAddTextTop", FieldKind::Number, "30"},
            {"edtAddTextStartTime", FieldKind::Time, "1000000"},
            {"edtAddTextEndTime", FieldKind::Time, "2000000"},
        };
        for (const auto& e : edits)
            setControlValue(w.control(e.control), e.kind, QString::fromLatin1(e.value));
        const media::PlayerHooks hooks = w.hookState().hooks(nullptr);
        auto previewed = [&](double seconds) {
            const auto us = int64_t(seconds * 1e6);
            QImage frame(320, 240, QImage::Format_ARGB32_Premultiplied);
            frame.fill(Qt::black);
            if (hooks.video.inputFrameWanted(us))
                hooks.video.inputFrame(frame, us);
            return marksOf(frame);
        };
        // The window edges themselves stay clear.
        QVERIFY(previewed(0.5).picture.isNull());
        QVERIFY(!previewed(0.52).picture.isNull());
        QVERIFY(previewed(1.0).text.isNull());
        QVERIFY(!previewed(1.04).text.isNull());
        QVERIFY(previewed(2.0).text.isNull());
        QVERIFY(previewed(2.5).picture.isNull());
        // The preview itself as it plays: one shown picture from the inside of each stretch
        // between the edges (before both, the picture alone, both, the picture alone, neither).
        const double edges[] = {0.0, 0.5, 1.0, 2.0, 2.5, 3.0};
        std::vector<std::pair<double, Marks>> shown(5, {-1.0, Marks()});
        QObject::connect(&w.player(), &media::Player::positionChanged, &w, [&](int64_t us) {
            const double at = double(us) / 1e6;
            for (size_t i = 0; i < shown.size(); ++i)
                if (shown[i].first < 0 && at > edges[i] + 0.1 && at < edges[i + 1] - 0.1)
                    shown[i] = {at, marksOf(w.player().currentFrame())};
        });
        w.show();
        QVERIFY(QTest::qWaitFor(
            [&] {
                return std::all_of(shown.begin(), shown.end(),
                                   [](const auto& s) { return s.first >= 0; });
            },
            20000));
        for (const auto& [at, marks] : shown)
            QVERIFY2(
                samePlace(marks.picture, previewed(at).picture) &&
                    samePlace(marks.text, previewed(at).text),
                qPrintable(QStringLiteral("%1 s: shown %2 %3, drawn %4 %5")
                               .arg(at)
                               .arg(boxText(marks.picture), boxText(marks.text),
                                    boxText(previewed(at).picture), boxText(previewed(at).text))));
        QVERIFY(!shown[2].second.picture.isNull() && !shown[2].second.text.isNull());
        QVERIFY(QTest::qWaitFor([&] { return w.finishButton()->isEnabled(); }, 20000));
        w.finishButton()->click();
        QCOMPARE(t.edtAddTextText, QString("WWW"));

        const QString errors = f.convert(queue);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        for (const auto& [at, marks] : shown) {
            const Marks out = marksOfRgb24(
                mediatest::rgbFrameAt(node->rec.OutputFileName, at, 320, 240), 320, 240);
            QVERIFY2(samePlace(out.picture, marks.picture),
                     qPrintable(QStringLiteral("%1 s: picture %2, previewed %3")
                                    .arg(at)
                                    .arg(boxText(out.picture), boxText(marks.picture))));
            QVERIFY2(samePlace(out.text, marks.text),
                     qPrintable(QStringLiteral("%1 s: text %2, previewed %3")
                                    .arg(at)
                                    .arg(boxText(out.text), boxText(marks.text))));
        }
    }

    // A task cropping the white 8-row band off the top of its clip: ticking the external
    // decoder reopens the preview through a script; after Cancel the task converts without
    // the band.
    void cropSurvivesACancelledExternalDecoder() {
        Folder f;
        const QString clip = f.path("band.mkv");
        QVERIFY(makeVideo(clip, "color=c=black:size=320x240:rate=25:duration=2,"
                                "drawbox=x=0:y=0:w=320:h=8:color=white:t=fill"));
        queue::TaskQueue queue;
        queue::NodeCounters counters;
        queue::QueueNode* node = f.add(queue, counters, clip, optioncases::mpeg4AviProfile());
        QVERIFY(node);
        queue::OutFileSet& t = *node->rec.OutFileSet;
        t.chkCropChecked = true;
        t.edtCropTopText = QStringLiteral("8");
        // As an earlier look through a script may leave the task: marked as read through one.
        t.toAVSFile = true;

        OptionWindow w(f.context());
        EditRequest request;
        request.opFileName = clip;
        w.prepare(request, t);
        w.show();
        QVERIFY(QTest::qWaitFor([&] { return !w.player().currentFrame().isNull(); }, 20000));
        const int opens = w.previewOpens();
        w.showPage(OptionPage::Others);
        qobject_cast<QCheckBox*>(w.control("chbUseExternaDecoder"))->click();
        QVERIFY(QTest::qWaitFor([&] { return w.previewOpens() > opens; }, 10000));
        QVERIFY2(QFileInfo(w.previewFile()).fileName().startsWith("~temp") &&
                     w.previewFile().endsWith(".avs"),
                 qPrintable(w.previewFile()));
        w.cancelButton()->click();
        QVERIFY(!t.chbUseExternaDecoderChecked);
        QVERIFY(t.chkCropChecked);

        const QString errors = f.convert(queue);
        QVERIFY2(errors.isEmpty(), qPrintable(errors));
        const QJsonObject video =
            mediatest::streamOf(testsupport::probe(node->rec.OutputFileName), "video");
        QCOMPARE(video.value("height").toInt(), 240); // cropped, then scaled to the profile's
        const QByteArray rgb = mediatest::rgbFrameAt(node->rec.OutputFileName, 1.0, 320, 240);
        QCOMPARE(rgb.size(), 320 * 240 * 3);
        int bright = 0;
        for (int i = 0; i < 320 * 6 * 3; ++i)
            bright += uchar(rgb[i]) > 128;
        QCOMPARE(bright, 0);
    }
};

QTEST_MAIN(TestOptionEditsConvert)
#include "test_option_edits_convert.moc"
