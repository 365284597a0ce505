// The per-file options window offscreen: every control follows the task it is filled from,
// Finish and Cancel write what they should, the pages and buttons by node kind and page, Save
// as default and the subtitle save into the settings file, the picture and subtitle choices,
// and the preview on clips made at test time (plays at once, live brightness, mirror and
// negative, rotation and the external decoder reopening, dragging the text rectangle), and the
// main window's edit command opening it.

#include "converter/options/edit_command.h"
#include "converter/options/option_controls.h"
#include "converter/options/option_window.h"
#include "converter/queue/queue_model.h"
#include "converter/ui/main_window.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/suite_options.h"
#include "platform/media/resolver_chain.h"
#include "platform/preview/player_view.h"
#include "platform/script/script_input.h"
#include "test_support.h"
#include "texts/texts.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace options;

namespace {

// A value of each kind that differs between the two variants of a task.
QString variantValue(const OptionField& f, int variant) {
    const bool b = variant == 1;
    switch (f.kind) {
    case FieldKind::Check:
        return b ? "1" : "0";
    case FieldKind::Text:
        return QString(b ? "b-" : "a-") + f.control;
    case FieldKind::Number:
        return b ? "22" : "11";
    case FieldKind::Index:
        return b ? "2" : "1";
    case FieldKind::Time:
        return b ? "2500000" : "1000000";
    case FieldKind::Colour:
        return b ? QString::number(0x445566) : QString::number(0x112233);
    case FieldKind::Volume:
        return b ? "384" : "300";
    case FieldKind::Encoding:
        return b ? "134" : "128";
    case FieldKind::Font:
        return b ? "DejaVu Sans|30|65280|[fsItalic]" : "DejaVu Serif|20|255|[fsBold]";
    }
    return {};
}

queue::OutFileSet variantTask(int variant, const QString& file = QString()) {
    queue::OutFileSet t;
    for (const OptionField& f : optionFields())
        f.set(t, variantValue(f, variant));
    t.FileName = file;
    t.ProfileStr = variant ? "profile-b" : "profile-a";
    t.MyExtOptions = variant ? " -map 0:v -map 0:a:1" : "";
    return t;
}

struct Folder {
    QTemporaryDir dir;
    queue::TaskDefaults defaults;
    QStringList errors;
    QString chosen;
    QString path(const QString& name) const { return dir.filePath(name); }
    OptionWindowContext context() {
        OptionWindowContext c;
        c.defaults = &defaults;
        c.optionsFile = path("Options.bvs");
        c.programFolder = testsupport::distDir() + '/';
        c.tempFolder = path("Temp/");
        QDir().mkpath(c.tempFolder);
        QFile::setPermissions(c.tempFolder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        auto resolvers = std::make_shared<media::InputResolverChain>();
        resolvers->add(std::make_shared<script::ScriptInputResolver>(c.tempFolder));
        c.resolver = resolvers;
        c.showError = [this](const QString& t) { errors << t; };
        c.chooseFile = [this](const QString&, const QString&) { return chosen; };
        return c;
    }
};

// Shows the window on task and waits until its preview plays.
bool showPlaying(OptionWindow& w, queue::OutFileSet& task, EditRequest request = {}) {
    w.prepare(request, task);
    w.show();
    return QTest::qWaitFor([&] { return !w.player().currentFrame().isNull(); }, 20000);
}

double meanGreen(const QImage& f) {
    double sum = 0;
    for (int y = 0; y < f.height(); y += 4)
        for (int x = 0; x < f.width(); x += 4)
            sum += qGreen(f.pixel(x, y));
    return sum / ((f.height() + 3) / 4 * ((f.width() + 3) / 4));
}

void sendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton, held,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace

class TestOptionWindow : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // One window for the run: editing task A and then task B shows B's value in every control
    // of the table, nothing left from A.
    void everyControlFollowsTheTask() {
        Folder f;
        OptionWindow w(f.context());
        queue::OutFileSet a = variantTask(0), b = variantTask(1);
        w.initOptions(a);
        w.initOptions(b);
        for (const OptionField& row : optionFields()) {
            QWidget* c = w.control(row.control);
            QVERIFY2(c, row.control);
            QCOMPARE(controlValue(c, row.kind), row.get(b));
        }
        // The volume edit shows the percentage of its value.
        QCOMPARE(qobject_cast<QLineEdit*>(w.control("edtAudioVolume"))->text(), QString("150%"));
    }

    // Every row of the text table finds its control, and the texts reach them.
    void everyTextFindsItsControl() {
        Folder f;
        OptionWindow w(f.context());
        QCOMPARE(w.textRowsWithoutControl(), QStringList());
        QCOMPARE(w.windowTitle(), texts::tx("OutputSettings", "Title"));
        QCOMPARE(w.findChild<QLabel*>("lblCropLeft")->text(), texts::tx("OutputSettings", "Left"));
        QCOMPARE(qobject_cast<QComboBox*>(w.control("cmbRotate"))->itemText(1),
                 texts::tx("OutputSettings", "Rotate1"));
        QCOMPARE(w.findChild<QPushButton*>("btnStop")->toolTip(), texts::tx("Hint", "StopPreHint"));
    }

    // Cancel keeps only the fields written at once; Finish writes the rest, carrying the
    // profile and stream choice through.
    void cancelKeepsOnlyTheAtOnceFields() {
        Folder f;
        OptionWindow w(f.context());
        queue::OutFileSet a = variantTask(0);
        const queue::OutFileSet before = a, b = variantTask(1);
        w.initOptions(a);
        for (const OptionField& row : optionFields())
            setControlValue(w.control(row.control), row.kind, row.get(b));
        w.cancelButton()->click();
        for (const OptionField& row : optionFields())
            QVERIFY2(row.get(a) == (row.atOnce ? row.get(b) : row.get(before)), row.control);
        w.saveOptions();
        for (const OptionField& row : optionFields())
            QVERIFY2(row.get(a) == row.get(b), row.control);
        QCOMPARE(a.ProfileStr, before.ProfileStr);
        QCOMPARE(a.MyExtOptions, before.MyExtOptions);
    }

    void pagesByNodeKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<bool>("crop");
        QTest::newRow("DVD title") << 1 << false << true;
        QTest::newRow("DVD chapter") << 2 << false << true;
        QTest::newRow("merge group") << 3 << true << false;
        QTest::newRow("file") << 4 << true << true;
    }
    void pagesByNodeKind() {
        QFETCH(int, kind);
        QFETCH(bool, subtitle);
        QFETCH(bool, crop);
        Folder f;
        OptionWindow w(f.context());
        queue::OutFileSet t = variantTask(0, f.path("missing.mp4"));
        EditRequest r;
        r.nodeKind = kind;
        w.prepare(r, t);
        w.show();
        QCOMPARE(w.pageVisible(OptionPage::Subtitle), subtitle);
        QCOMPARE(w.pageVisible(OptionPage::Others), subtitle);
        QCOMPARE(w.pageVisible(OptionPage::Crop), crop);
        w.showPage(OptionPage::Others);
        QCOMPARE(w.control("cboAutoPadBlackBarOrCropLeftRight")->isVisible(), crop && subtitle);
        // The page buttons are hidden on Trim and Subtitle.
        w.showPage(OptionPage::Trim);
        QVERIFY(!w.saveDefaultButton()->isVisible() && !w.applyAllButton()->isVisible());
        w.showPage(OptionPage::Filter);
        QVERIFY(w.saveDefaultButton()->isVisible() && w.applyAllButton()->isVisible());
        w.reject();
    }

    // Save as default on Filter changes only that page's defaults in memory and writes every
    // key; the text page writes the style set of key 510 and a 40-minute end unchanged.
    void saveAsDefault() {
        Folder f;
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        w.initOptions(t);
        setControlValue(w.control("trbBrightness"), FieldKind::Number, "35");
        setControlValue(w.control("chkNegate"), FieldKind::Check, "1");
        setControlValue(w.control("chkCrop"), FieldKind::Check, "1"); // another page's
        const queue::TaskDefaults before = f.defaults;
        w.showPage(OptionPage::Filter);
        w.saveAsDefault();
        queue::TaskDefaults expected = before;
        expected.trbBrightnessPosition = 35;
        expected.chkNegateChecked = true;
        QCOMPARE(f.defaults, expected);
        const ini::IniFile file(f.path("Options.bvs"));
        const QStringList keys = file.keys(queue::kDefaultsSection);
        QCOMPARE(keys.size(), 51); // every key but 314
        QCOMPARE(file.readString(queue::kDefaultsSection, "310"), QString("35"));

        queue::OverlayFont font;
        font.bold = font.italic = true;
        setControlValue(w.control("btnAddTextFont"), FieldKind::Font, fontFieldText(font));
        const int64_t fortyMinutes = int64_t(40) * 60 * 1000000;
        setControlValue(w.control("edtAddTextEndTime"), FieldKind::Time,
                        QString::number(fortyMinutes));
        w.showPage(OptionPage::AddText);
        w.saveAsDefault();
        QCOMPARE(file.readString(queue::kDefaultsSection, "510"), QString("[fsBold,fsItalic]"));
        queue::TaskDefaults back;
        queue::readTaskDefaults(file.load(), back);
        QCOMPARE(back.AddTextEndTimeValue, fortyMinutes);
        font.bold = font.italic = false;
        setControlValue(w.control("btnAddTextFont"), FieldKind::Font, fontFieldText(font));
        w.saveAsDefault();
        QCOMPARE(file.readString(queue::kDefaultsSection, "510"), QString("[]"));
    }

    // The subtitle page's own save: AUTO stores 100.
    void subtitleDefaults() {
        Folder f;
        OptionWindow w(f.context());
        queue::OutFileSet t = variantTask(0);
        w.initOptions(t);
        qobject_cast<QComboBox*>(w.control("cbxEncoding"))->setCurrentIndex(0);
        QCOMPARE(t.SubtitleEncoding, quint8(100)); // written at once
        w.subtitleSaveButton()->click();
        const ini::IniFile file(f.path("Options.bvs"));
        QCOMPARE(file.readString("Options_DVD", "SubtitleEncoding"), QString("100"));
        QCOMPARE(file.readString("Options_DVD", "SubTitleFontSize"), QString("11"));
        QCOMPARE(f.defaults.SubtitleEncoding, quint8(100));
    }

    // Typing a volume: "150%" gives 384 in the track bar and the hint, letters give 256.
    void volumeEdit() {
        Folder f;
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        w.initOptions(t);
        setControlValue(w.control("chkAudioVolume"), FieldKind::Check, "1");
        auto* edit = qobject_cast<QLineEdit*>(w.control("edtAudioVolume"));
        auto* bar = w.findChild<QSlider*>("tbAudioVolume");
        edit->selectAll();
        QTest::keyClicks(edit, "150%");
        QCOMPARE(bar->value(), 384);
        QCOMPARE(edit->toolTip(), QString("384"));
        edit->selectAll();
        QTest::keyClicks(edit, "abc");
        QCOMPARE(bar->value(), 256);
        w.saveOptions();
        QCOMPARE(t.edtAudioVolumeText, QString("256"));
    }

    // A picture that loads goes to the task with its name at once and survives Cancel; one
    // that does not load changes neither and shows the error.
    void choosingAPicture() {
        Folder f;
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        w.initOptions(t);
        QImage logo(24, 12, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(f.path("logo.png")));
        QFile bad(f.path("bad.png"));
        QVERIFY(bad.open(QIODevice::WriteOnly) && bad.write("not a picture") > 0);
        bad.close();
        setControlValue(w.control("chkAddImage"), FieldKind::Check, "1");
        f.chosen = f.path("logo.png");
        w.imageBrowseButton()->click();
        w.cancelButton()->click();
        QCOMPARE(t.edtImageFileText, f.path("logo.png"));
        QCOMPARE(t.AddBitmap.size(), QSize(24, 12));
        w.initOptions(t);
        QVERIFY(!w.choosePicture(f.path("bad.png")));
        QCOMPARE(f.errors.size(), 1);
        QCOMPARE(t.edtImageFileText, f.path("logo.png"));
        QCOMPARE(t.AddBitmap.size(), QSize(24, 12));
        QCOMPARE(controlValue(w.control("edtImageFile"), FieldKind::Text), f.path("logo.png"));
        // TIFF pictures come through Qt's image plug-ins.
        QImage wide(30, 10, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        QVERIFY(wide.save(f.path("logo.tif")));
        QVERIFY(w.choosePicture(f.path("logo.tif")));
        QCOMPARE(t.AddBitmap.size(), QSize(30, 10));
        QCOMPARE(t.edtImageFileText, f.path("logo.tif"));
    }

    // ".ass" and ".sub" files keep the style controls off; ".srt" turns them on. A merge group
    // refuses subtitles and clips with their texts.
    void subtitleRulesAndMergeRefusals() {
        Folder f;
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        w.initOptions(t);
        setControlValue(w.control("chkEnableSubtitle"), FieldKind::Check, "1");
        w.chooseSubtitle(f.path("film.ass"));
        QCOMPARE(t.SubtitleFile, f.path("film.ass"));
        QVERIFY(!w.control("EdtSubtitleFontSize")->isEnabled());
        QVERIFY(!w.control("cbxEncoding")->isEnabled());
        w.chooseSubtitle(f.path("film.srt"));
        QVERIFY(w.control("EdtSubtitleFontSize")->isEnabled());
        QVERIFY(w.control("btnOutlineColour")->isEnabled());

        queue::OutFileSet group = queue::OutFileSet::create(f.defaults);
        EditRequest r;
        r.nodeKind = 3;
        w.prepare(r, group);
        setControlValue(w.control("chkEnableSubtitle"), FieldKind::Check, "1");
        QCOMPARE(controlValue(w.control("chkEnableSubtitle"), FieldKind::Check), QString("0"));
        w.startEdit()->setText("00:00:01.000");
        w.endEdit()->setText("00:00:02.000");
        QVERIFY(w.addClipButton()->isEnabled());
        w.addClipButton()->click();
        QCOMPARE(w.clipList().count(), 0);
        QCOMPARE(f.errors, (QStringList{texts::tx("OutputSettings", "AddSubInfo"),
                                        texts::tx("OutputSettings", "CutInfo")}));
    }

    // A task whose input cannot be shown: no preview, Finish, Save as default and Apply to All
    // stay off; Cancel and Escape still close the window.
    void unusableInputStillCloses() {
        Folder f;
        OptionWindow w(f.context());
        QFile text(f.path("clip.mp4"));
        QVERIFY(text.open(QIODevice::WriteOnly) && text.write("just text\n") > 0);
        text.close();
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        t.FileName = f.path("clip.mp4");
        w.prepare({}, t);
        w.show();
        QTest::qWait(900);
        QVERIFY(!w.player().isOpen());
        QVERIFY(!w.finishButton()->isEnabled());
        QVERIFY(!w.saveDefaultButton()->isEnabled());
        QVERIFY(!w.applyAllButton()->isEnabled());
        QVERIFY(w.cancelButton()->isEnabled());
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        w.show();
        QTest::qWait(600);
        w.cancelButton()->click();
        QVERIFY(!w.isVisible());
    }

    // A 2-s video-only clip plays at once, with its position label and slider; a 0.5-s one
    // gets a slider maximum of 1.
    void previewPlaysAtOnce_data() {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<QString>("labelEnd");
        QTest::addColumn<int>("maximum");
        QTest::newRow("2 s") << 2.0 << "/00:02.000" << 2;
        QTest::newRow("0.5 s") << 0.5 << "/00:00." << 1;
    }
    void previewPlaysAtOnce() {
        QFETCH(double, seconds);
        QFETCH(QString, labelEnd);
        QFETCH(int, maximum);
        Folder f;
        const QString clip = f.path("clip.mp4");
        QVERIFY(testsupport::makeClip(clip, seconds, 320, 240, false));
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        t.FileName = clip;
        QVERIFY(showPlaying(w, t));
        QVERIFY2(
            QTest::qWaitFor([&] { return w.positionLabel()->text().contains(labelEnd); }, 10000),
            qPrintable(w.positionLabel()->text()));
        QCOMPARE(w.positionSlider()->maximum(), maximum);
        QVERIFY(w.finishButton()->isEnabled());
        QCOMPARE(w.previewOpens(), 1);
        w.reject();
    }

    // Brightness changes the picture without reopening; mirror and negative act on the hooked
    // frames; a quarter turn and the external decoder reopen the preview.
    void previewFollowsThePictureOptions() {
        Folder f;
        const QString clip = f.path("half.mp4");
        // Left half white, right half black, still, video only.
        QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i",
                                     "color=black:s=320x240:r=25:d=30,"
                                     "drawbox=x=0:y=0:w=160:h=240:color=white:t=fill",
                                     "-pix_fmt", "yuv420p", "-c:v", "libx264", clip}));
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        t.FileName = clip;
        // The probe's facts, as the queue has them (the preview script reads them).
        t.IFP_VideoFrameRate = 25;
        t.IFP_IOFileDuration = 30000000;
        t.IFP_VideoWidth = 320;
        t.IFP_VideoHeight = 240;
        QVERIFY(showPlaying(w, t));
        QCOMPARE(w.previewOpens(), 1);
        auto leftGreen = [&] { return qGreen(w.player().currentFrame().pixel(40, 120)); };
        auto rightGreen = [&] { return qGreen(w.player().currentFrame().pixel(280, 120)); };
        QVERIFY(leftGreen() > 200 && rightGreen() < 40);

        // The crop view lightens the picture around the kept area.
        setControlValue(w.control("edtCropRight"), FieldKind::Number, "80");
        setControlValue(w.control("chkCrop"), FieldKind::Check, "1");
        QVERIFY(QTest::qWaitFor([&] { return w.cropRect()->isVisible(); }, 5000));
        QVERIFY(QTest::qWaitFor(
            [&] { return qGreen(w.player().currentFrame().pixel(300, 120)) > 60; }, 10000));
        QVERIFY(qGreen(w.player().currentFrame().pixel(200, 120)) < 40); // kept
        setControlValue(w.control("chkCrop"), FieldKind::Check, "0");
        QVERIFY(QTest::qWaitFor(
            [&] { return qGreen(w.player().currentFrame().pixel(300, 120)) < 40; }, 10000));

        // Brightness, live.
        const double before = meanGreen(w.player().currentFrame());
        setControlValue(w.control("trbBrightness"), FieldKind::Number, "-60");
        QVERIFY(QTest::qWaitFor([&] { return meanGreen(w.player().currentFrame()) < before - 40; },
                                10000));
        QCOMPARE(w.previewOpens(), 1);
        setControlValue(w.control("trbBrightness"), FieldKind::Number, "0");
        QVERIFY(QTest::qWaitFor([&] { return meanGreen(w.player().currentFrame()) > before - 10; },
                                10000));
        // Paused, the still picture takes a new value too.
        w.playButton()->click();
        QCOMPARE(w.player().state(), media::PlayState::Pause);
        QTest::qWait(300);
        setControlValue(w.control("trbBrightness"), FieldKind::Number, "-60");
        QVERIFY(QTest::qWaitFor([&] { return meanGreen(w.player().currentFrame()) < before - 40; },
                                10000));
        QCOMPARE(w.player().state(), media::PlayState::Pause);
        setControlValue(w.control("trbBrightness"), FieldKind::Number, "0");
        w.playButton()->click();

        // Mirror: white moves right; negative on top: it is black again, the right white.
        setControlValue(w.control("chkHoriFlip"), FieldKind::Check, "1");
        QVERIFY(QTest::qWaitFor([&] { return leftGreen() < 40 && rightGreen() > 200; }, 10000));
        setControlValue(w.control("chkNegate"), FieldKind::Check, "1");
        QVERIFY(QTest::qWaitFor([&] { return leftGreen() > 200 && rightGreen() < 40; }, 10000));
        QCOMPARE(w.previewOpens(), 1);

        // A quarter turn reopens with the transpose filter.
        auto* rotate = qobject_cast<QComboBox*>(w.control("cmbRotate"));
        rotate->setCurrentIndex(1);
        Q_EMIT rotate->activated(1);
        QCOMPARE(w.previewOpens(), 2);
        QCOMPARE(w.videoFilters(), QString("transpose=1"));
        QVERIFY(QTest::qWaitFor([&] { return w.player().currentFrame().size() == QSize(240, 320); },
                                10000));

        // The external decoder reads the input through a preview script.
        auto* external = qobject_cast<QCheckBox*>(w.control("chbUseExternaDecoder"));
        external->click();
        QCOMPARE(w.previewOpens(), 3);
        QVERIFY2(QRegularExpression("/~temp\\d+\\.avs$").match(w.previewFile()).hasMatch(),
                 qPrintable(w.previewFile()));
        QVERIFY(w.player().isOpen());
        QVERIFY(QTest::qWaitFor([&] { return w.screen()->shownTimeUs() > 500000; }, 15000));

        // Finish writes the values back.
        w.finishButton()->click();
        QVERIFY(!w.isVisible());
        QVERIFY(t.chkHoriFlipChecked && t.chkNegateChecked && t.chbUseExternaDecoderChecked);
        QCOMPARE(t.RotateDegree, 1);
        QVERIFY(!w.player().isOpen());
        // The preview's script is its own: the task's script switch is left to the run.
        QVERIFY(!t.toAVSFile);
    }

    // On a 1280 x 720 clip, dragging the text rectangle by (100, 50) stores the move in frame
    // pixels of the player's display rectangle.
    void draggingTheTextRectangle() {
        Folder f;
        const QString clip = f.path("wide.mp4");
        QVERIFY(testsupport::makeClip(clip, 2.0, 1280, 720, false));
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        t.FileName = clip;
        t.IFP_VideoWidth = 1280;
        t.IFP_VideoHeight = 720;
        t.chkAddTextChecked = true;
        t.edtAddTextText = "Hello";
        t.sEdAddTextLeftValue = 0;
        t.sEdAddTextTopValue = 0;
        QVERIFY(showPlaying(w, t));
        w.showPage(OptionPage::AddText);
        QVERIFY(QTest::qWaitFor([&] { return w.textRect()->isVisible(); }, 10000));
        const QRect display = w.player().displayRect();
        QCOMPARE(w.textRect()->pos(), display.topLeft());
        QWidget* r = w.textRect();
        sendMouse(r, QEvent::MouseButtonPress, QPoint(2, 2), Qt::LeftButton);
        sendMouse(r, QEvent::MouseMove, QPoint(102, 52), Qt::LeftButton);
        sendMouse(r, QEvent::MouseButtonRelease, QPoint(102, 52), Qt::NoButton);
        QCOMPARE(controlValue(w.control("sEdAddTextLeft"), FieldKind::Number).toInt(),
                 qRound(100.0 * 1280 / display.width()));
        QCOMPARE(controlValue(w.control("sEdAddTextTop"), FieldKind::Number).toInt(),
                 qRound(50.0 * 720 / display.height()));
        w.reject();
    }

    // The typed trim times: an end before the start becomes one second after it; a start of
    // 2.9 s puts the start marker at second 2; a drag to the track's left end gives time 0.
    void trimTimes() {
        Folder f;
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        w.initOptions(t);
        // The markers carry the program's pictures at their sizes.
        for (const auto& [which, size] :
             {std::pair{TrimMarker::Thumb, QSize(9, 17)}, std::pair{TrimMarker::Start, QSize(9, 8)},
              std::pair{TrimMarker::End, QSize(9, 8)}})
            QCOMPARE(qobject_cast<QLabel*>(w.marker(which))->pixmap().size(), size);
        w.endEdit()->setText("00:00:20.000");
        Q_EMIT w.endEdit()->timeLeft();
        w.startEdit()->setText("00:00:10.000");
        w.startEdit()->setModified(true);
        Q_EMIT w.startEdit()->timeLeft();
        w.endEdit()->setText("00:00:05.000");
        Q_EMIT w.endEdit()->timeLeft();
        QCOMPARE(w.endEdit()->text(), QString("00:00:11.000"));
        w.saveOptions();
        QCOMPARE(t.trcPreviewSelStart, int64_t(10000000));
        QCOMPARE(t.trcPreviewSelEnd, int64_t(11000000));
        QCOMPARE(t.StartPositionFrames, int64_t(10000000));
        w.startEdit()->setText("00:00:02.900");
        Q_EMIT w.startEdit()->timeLeft();
        QCOMPARE(w.marker(TrimMarker::Start)->x(), startLeftFor(2000000, 1));
        w.dragMarker(TrimMarker::End, 2);
        QCOMPARE(w.marker(TrimMarker::End)->x(), w.marker(TrimMarker::Start)->x() + 9);
        w.dragMarker(TrimMarker::Start, 1);
        QCOMPARE(w.marker(TrimMarker::Start)->x(), kStartHomeLeft);
        // The same with the mouse on the end marker: taken and moved past the track's end.
        QWidget* end = w.marker(TrimMarker::End);
        sendMouse(end, QEvent::MouseButtonPress, QPoint(4, 4), Qt::LeftButton);
        sendMouse(end, QEvent::MouseMove, QPoint(600, 4), Qt::LeftButton);
        sendMouse(end, QEvent::MouseButtonRelease, QPoint(600, 4), Qt::NoButton);
        QCOMPARE(end->x(), kEndHomeLeft);
        QCOMPARE(w.startEdit()->text(), QString("00:00:00.000"));
        // Two clips make "Merge all clips" available.
        w.startEdit()->setText("00:00:01.000");
        w.endEdit()->setText("00:00:03.000");
        w.addClipButton()->click();
        w.addClipButton()->click();
        QCOMPARE(w.clips(),
                 (QStringList{"00:00:01.000-00:00:03.000", "00:00:01.000-00:00:03.000"}));
        auto* merge = w.findChild<QCheckBox*>("chbMergeOneFile");
        QVERIFY(merge->isEnabled());
        merge->setChecked(true);
        QVERIFY(w.mergeClips());
    }

    // What the window publishes reaches the hooks: the kept channel, and the overlays drawn
    // only strictly inside their time windows.
    void hooksFollowTheWindow() {
        Folder f;
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        w.initOptions(t);
        setControlValue(w.control("rgAudioFilter"), FieldKind::Index, "2");
        const media::PlayerHooks hooks = w.hookState().hooks(nullptr);
        int16_t samples[] = {500, 600};
        hooks.video.audio(samples, 1, 2, 44100, 0);
        QCOMPARE(samples[0], int16_t(0));
        QCOMPARE(samples[1], int16_t(600));

        QImage logo(8, 8, QImage::Format_ARGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(f.path("logo.png")));
        setControlValue(w.control("chkAddImage"), FieldKind::Check, "1");
        QVERIFY(w.choosePicture(f.path("logo.png")));
        setControlValue(w.control("sEdAddImageLeft"), FieldKind::Number, "4");
        setControlValue(w.control("sEdAddImageTop"), FieldKind::Number, "2");
        setControlValue(w.control("btnTransparentColor"), FieldKind::Colour, "0");
        setControlValue(w.control("edtAddImgStartTime"), FieldKind::Time, "1000000");
        setControlValue(w.control("edtAddImgEndTime"), FieldKind::Time, "2000000");
        setControlValue(w.control("chkAddTxt"), FieldKind::Check, "1");
        setControlValue(w.control("edtAddText"), FieldKind::Text, "W");
        setControlValue(w.control("sEdAddTextLeft"), FieldKind::Number, "40");
        setControlValue(w.control("sEdAddTextTop"), FieldKind::Number, "0");
        setControlValue(w.control("edtAddTextStartTime"), FieldKind::Time, "500000");
        setControlValue(w.control("edtAddTextEndTime"), FieldKind::Time, "1500000");
        auto drawn = [&](int64_t timeUs) {
            QImage frame(80, 40, QImage::Format_ARGB32_Premultiplied);
            frame.fill(Qt::black);
            if (hooks.video.inputFrameWanted(timeUs))
                hooks.video.inputFrame(frame, timeUs);
            const bool picture = frame.pixel(6, 4) == qRgb(255, 0, 0);
            bool text = false;
            for (int y = 0; y < 40 && !text; ++y)
                for (int x = 40; x < 80 && !text; ++x)
                    text = qGreen(frame.pixel(x, y)) > 128;
            return std::pair{picture, text};
        };
        QCOMPARE(drawn(500000), std::pair(false, false));
        QCOMPARE(drawn(1000000), std::pair(false, true));
        QCOMPARE(drawn(1200000), std::pair(true, true));
        QCOMPARE(drawn(1500000), std::pair(true, false));
        QCOMPARE(drawn(2000000), std::pair(false, false));
    }

    // "Select Subtitle" opens the subtitle page 500 ms after showing, without reopening the
    // preview; choosing the same file again does not reopen it either, another one does.
    void subtitlePageAndReopens() {
        Folder f;
        const QString clip = f.path("clip.mp4");
        QVERIFY(testsupport::makeClip(clip, 5.0, 320, 240));
        QFile srt(f.path("clip.srt"));
        QVERIFY(srt.open(QIODevice::WriteOnly) &&
                srt.write("1\n00:00:00,000 --> 00:00:04,000\nHello\n\n") > 0);
        srt.close();
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        t.FileName = clip;
        t.IFP_VideoFrameRate = 25;
        t.IFP_IOFileDuration = 5000000;
        t.IFP_VideoWidth = 320;
        t.IFP_VideoHeight = 240;
        t.SubtitleEnabled = true;
        t.SubtitleFile = f.path("clip.srt");
        EditRequest r;
        r.subtitleTag = true;
        // The preview reads the input through a script that burns the subtitles in.
        QVERIFY(showPlaying(w, t, r));
        QVERIFY(w.previewFile().endsWith(".avs"));
        QVERIFY(QTest::qWaitFor([&] { return w.currentPage() == OptionPage::Subtitle; }, 3000));
        QTest::qWait(200);
        QCOMPARE(w.previewOpens(), 1);
        w.chooseSubtitle(f.path("clip.srt"));
        QCOMPARE(w.previewOpens(), 1);
        QVERIFY(QFile::copy(f.path("clip.srt"), f.path("other.srt")));
        w.chooseSubtitle(f.path("other.srt"));
        QCOMPARE(w.previewOpens(), 2);
        QCOMPARE(t.SubtitleFile, f.path("other.srt"));
        w.reject();
    }

    // Every button of the window does what it says: play and pause, stop, reset of the
    // picture values, the clip buttons, Save as default, Apply to All.
    void buttonsDoWhatTheySay() {
        Folder f;
        const QString clip = f.path("clip.mp4");
        QVERIFY(testsupport::makeClip(clip, 10.0, 320, 240, false));
        OptionWindowContext ctx = f.context();
        queue::OutFileSet* appliedWith = nullptr;
        ctx.applyToAll = [&](queue::OutFileSet& edited) { appliedWith = &edited; };
        OptionWindow w(std::move(ctx));
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        t.FileName = clip;
        QVERIFY(showPlaying(w, t));
        QVERIFY(QTest::qWaitFor([&] { return w.finishButton()->isEnabled(); }, 5000));

        w.playButton()->click();
        QCOMPARE(w.player().state(), media::PlayState::Pause);
        w.playButton()->click();
        QVERIFY(w.player().state() == media::PlayState::Resume ||
                w.player().state() == media::PlayState::Play);
        w.findChild<QPushButton*>("btnStop")->click();
        QVERIFY(!w.player().isOpen());
        w.playButton()->click();
        QVERIFY(w.player().isOpen());
        // Going into a trim time edit pauses the preview.
        QFocusEvent focus(QEvent::FocusIn);
        QApplication::sendEvent(w.startEdit(), &focus);
        QCOMPARE(w.player().state(), media::PlayState::Pause);

        setControlValue(w.control("trbContrast"), FieldKind::Number, "40");
        setControlValue(w.control("chkVertFlip"), FieldKind::Check, "1");
        w.findChild<QPushButton*>("btnReSet")->click();
        QCOMPARE(controlValue(w.control("trbContrast"), FieldKind::Number), QString("0"));
        QCOMPARE(controlValue(w.control("chkVertFlip"), FieldKind::Check), QString("0"));
        QCOMPARE(w.player().adjustments().contrast(), 0);

        w.startEdit()->setText("00:00:01.000");
        w.endEdit()->setText("00:00:02.000");
        w.addClipButton()->click();
        w.endEdit()->setText("00:00:04.000");
        w.findChild<QPushButton*>("btnModifyClip")->click();
        QCOMPARE(w.clips(), QStringList{"00:00:01.000-00:00:04.000"});
        w.findChild<QPushButton*>("btnDeleteClip")->click();
        QVERIFY(w.clips().isEmpty());

        w.showPage(OptionPage::Norm);
        setControlValue(w.control("grpAspectRatio"), FieldKind::Index, "2");
        QCOMPARE(w.player().aspectRatio(), double(16.0f / 9.0f));
        w.saveDefaultButton()->click();
        QCOMPARE(f.defaults.grpAspectRatioItemIndex, 2);
        QCOMPARE(ini::IniFile(f.path("Options.bvs")).readString(queue::kDefaultsSection, "102"),
                 QString("2"));
        w.applyAllButton()->click();
        QCOMPARE(appliedWith, &t);
        QCOMPARE(t.grpAspectRatioItemIndex, 2); // saved before it was applied
        w.reject();
    }

    // The main window's edit command opens the window on the focused task; Finish keeps the
    // edit. The same window serves the next edit.
    void editCommandOpensTheWindow() {
        Folder f;
        queue::ProgramState st;
        st.AppDir = testsupport::distDir() + '/';
        st.TempDir = f.path("Temp/");
        QDir().mkpath(st.TempDir);
        st.OptionsFile = f.path("Options.bvs");
        (void)ini::ensureOptionsFile(st.OptionsFile);
        st.settings.outputFolder = f.dir.path() + '/';
        queue::MainWindow main(std::move(st));
        attachOptionWindow(main);
        queue::MyRec rec;
        rec.ImageIndex = queue::kNodeFile;
        rec.Caption = "clip";
        rec.InputFileName = f.path("clip.mp4");
        rec.OutputFileName = f.path("clip.mp4");
        rec.checkType = queue::CheckType::CheckBox;
        rec.OutFileSet = std::make_unique<queue::OutFileSet>();
        rec.OutFileSet->FileName = rec.InputFileName;
        queue::QueueNode* node = main.tasks().append(std::move(rec));
        main.model()->refresh(node);
        main.updateEnables();
        main.selectNode(node);
        int opened = 0;
        auto answer = [&] {
            auto* timer = new QTimer;
            QObject::connect(timer, &QTimer::timeout, [&, timer] {
                auto* w = qobject_cast<OptionWindow*>(QApplication::activeModalWidget());
                if (!w)
                    return;
                timer->stop();
                timer->deleteLater();
                ++opened;
                setControlValue(w->control("chkNegate"), FieldKind::Check, "1");
                w->saveOptions();
                w->accept();
            });
            timer->start(5);
        };
        answer();
        main.editSelected();
        QCOMPARE(opened, 1);
        QVERIFY(node->rec.OutFileSet->chkNegateChecked);
        OptionWindow* first = optionWindowOf(main);
        QVERIFY(first);
        answer();
        main.editSelected();
        QCOMPARE(opened, 2);
        QCOMPARE(optionWindowOf(main), first);

        // "Select Subtitle" opens the same window on its subtitle page after 500 ms.
        bool onSubtitlePage = false;
        auto* timer = new QTimer;
        QObject::connect(timer, &QTimer::timeout, [&, timer] {
            auto* w = qobject_cast<OptionWindow*>(QApplication::activeModalWidget());
            if (!w || w->currentPage() != OptionPage::Subtitle)
                return;
            timer->stop();
            timer->deleteLater();
            onSubtitlePage = true;
            w->reject();
        });
        timer->start(20);
        QVERIFY(main.selectSubtitle(f.path("clip.srt")));
        QVERIFY(onSubtitlePage);
        QCOMPARE(node->rec.OutFileSet->SubtitleFile, f.path("clip.srt"));
    }

    // The crop rectangle's grips: the right edge dragged far left stops at the minimum width,
    // and the spins follow the rectangle in frame pixels while the mouse crops.
    void draggingTheCropRectangle() {
        Folder f;
        const QString clip = f.path("clip.mp4");
        QVERIFY(testsupport::makeClip(clip, 20.0, 640, 360, false));
        OptionWindow w(f.context());
        queue::OutFileSet t = queue::OutFileSet::create(f.defaults);
        t.FileName = clip;
        t.chkCropChecked = true;
        QVERIFY(showPlaying(w, t));
        QVERIFY(QTest::qWaitFor([&] { return w.cropRect()->isVisible(); }, 10000));
        const QRect display = w.player().displayRect();
        QCOMPARE(w.cropRect()->geometry(), display);
        QWidget* r = w.cropRect();
        const QPoint rightEdge(r->width() - 2, r->height() / 2);
        sendMouse(r, QEvent::MouseButtonPress, rightEdge, Qt::LeftButton);
        sendMouse(r, QEvent::MouseMove, QPoint(-400, r->height() / 2), Qt::LeftButton);
        QCOMPARE(r->width(), kMinCropSize);
        QCOMPARE(r->x(), display.x());
        // The frame hook reports the kept area; the right spin takes the rest of the width.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return controlValue(w.control("edtCropRight"), FieldKind::Number).toInt() > 500;
            },
            10000));
        sendMouse(r, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::NoButton);
        // The inside grip moves it, held within the picture.
        sendMouse(r, QEvent::MouseButtonPress, QPoint(15, 15), Qt::LeftButton);
        sendMouse(r, QEvent::MouseMove, QPoint(5000, 15), Qt::LeftButton);
        QCOMPARE(r->geometry().right(), display.right());
        sendMouse(r, QEvent::MouseButtonRelease, QPoint(0, 0), Qt::NoButton);
        w.reject();
    }
};

QTEST_MAIN(TestOptionWindow)
#include "test_option_window.moc"
