// The option texts of a task, compared as golden text (golden/options.txt: one case per line,
// name, input options, output options and output file separated by tabs). After a deliberate
// change, SUITE_UPDATE_GOLDEN=1 rewrites the file (never in CI); review the diff before keeping
// it.

#include "converter/queue/encoder_options.h"
#include "golden.h"
#include "option_cases.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>
#include <QTest>

using namespace queue;

namespace {

// The source folder is compiled in, so a refresh rewrites the file in the source tree whatever
// folder the test is started from.
const QString kGoldenPath = QStringLiteral(SUITE_TEST_SOURCE_DIR "/golden/options.txt");

// Fixed values keep the golden text the same on each machine. The thread count shows up in the
// options as "-threads 4".
OptionContext testContext() {
    OptionContext ctx;
    ctx.outputFolder = "/out/";
    ctx.cpuThreadsCount = 4;
    return ctx;
}

// Each call starts from a new probed clip and applies one case's changes to it, so no case
// inherits fields from the one before.
OutFileSet probedWith(const std::function<void(OutFileSet&)>& setUp) {
    OutFileSet t = optioncases::probedClip();
    setUp(t);
    return t;
}

} // namespace

class TestEncoderOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void golden() {
        QStringList lines;
        for (const optioncases::OptionCase& c : optioncases::optionCases()) {
            const OutFileSet t = probedWith(c.setUp);
            const auto in = setInputOptions(t);
            // A refused case ends the test here, before the golden file could be rewritten with an
            // incomplete set of lines.
            QVERIFY2(in.ok(), qPrintable(in.errorText()));
            const auto out = setOutputOptions(t, testContext());
            QVERIFY2(out.ok(), qPrintable(out.errorText()));
            lines << QStringList{QString::fromLatin1(c.name), in->Options, out->options.Options,
                                 out->options.FileName}
                         .join(u'\t');
        }
        if (testsupport::updatingGoldens()) {
            QVERIFY(testsupport::writeGolden(kGoldenPath, (lines.join(u'\n') + u'\n').toUtf8()));
            // Skipping, instead of passing, keeps a run that rewrote the file from looking like a
            // successful comparison.
            QSKIP("golden texts rewritten");
        }
        QFile f(kGoldenPath);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The file ends in a line break, which would give an empty last part. Dropping empty parts
        // makes the number of lines equal the number of cases.
        const QStringList expected =
            QString::fromUtf8(f.readAll()).split(u'\n', Qt::SkipEmptyParts);
        // The sizes are compared first, which keeps the index below in range and catches a case
        // that was added or removed without a refresh.
        QCOMPARE(lines.size(), expected.size());
        for (int i = 0; i < lines.size(); ++i)
            QCOMPARE(lines[i], expected[i]);
    }

    // The tokens are the text split as the engine splits it: no user value adds a token.
    void tokensMatchText() {
        for (const optioncases::OptionCase& c : optioncases::optionCases()) {
            const auto out = setOutputOptions(probedWith(c.setUp), testContext());
            QVERIFY(out.ok());
            QString text = out->options.Options;
            // remove() changes the string in place, hence the copy in text. Quotes go before the
            // split, so a quoted value with a blank would give two parts here and no longer match
            // a token that holds it whole.
            QStringList split = text.remove(u'"').split(u' ', Qt::SkipEmptyParts);
            QCOMPARE(out->options.tokens, split);
        }
    }

    // Each row has one bad value and four good ones, so a refusal can be traced to the field the
    // row is named after.
    void refusesValuesThatWouldAddOptions_data() {
        QTest::addColumn<QString>("volume");
        QTest::addColumn<QString>("videoEncoder");
        QTest::addColumn<QString>("formats");
        QTest::addColumn<QString>("aspect");
        QTest::addColumn<QString>("fileFormats");
        const QString ok = "H264";
        // Split at the blank, this volume would become the value 256 and a separate option -y.
        QTest::newRow("volume with option") << "256 -y" << ok << "MP4"
                                            << "1.333"
                                            << "mp4";
        QTest::newRow("volume not integer") << "2.5" << ok << "MP4"
                                            << "1.333"
                                            << "mp4";
        QTest::newRow("encoder with blank") << "256"
                                            << "libx264 -f"
                                            << "MP4"
                                            << "1.333"
                                            << "mp4";
        QTest::newRow("encoder with quote") << "256"
                                            << "a\"b"
                                            << "MP4"
                                            << "1.333"
                                            << "mp4";
        // There is no blank or quote in this value. It must be refused because its leading dash
        // would make it an option by itself.
        QTest::newRow("encoder as option") << "256"
                                           << "-y"
                                           << "MP4"
                                           << "1.333"
                                           << "mp4";
        QTest::newRow("kind with path") << "256" << ok << "../../x"
                                        << "1.333"
                                        << "mp4";
        QTest::newRow("aspect with option") << "256" << ok << "MP4"
                                            << "4:3 -an"
                                            << "mp4";
        QTest::newRow("container with blank") << "256" << ok << "MP4"
                                              << "1.333"
                                              << "mp4 -y";
    }
    void refusesValuesThatWouldAddOptions() {
        QFETCH(QString, volume);
        QFETCH(QString, videoEncoder);
        QFETCH(QString, formats);
        QFETCH(QString, aspect);
        QFETCH(QString, fileFormats);
        OutFileSet t = optioncases::probedClip();
        t.chkAudioVolumeChecked = true;
        t.edtAudioVolumeText = volume;
        t.ChangeToDisplayAspectRatio = aspect;
        t.ProfileStr = optioncases::profile(fileFormats, formats, "320*240", videoEncoder, "25",
                                            "600", "44100", "AAC", "2", "128");
        const auto out = setOutputOptions(t, testContext());
        QVERIFY(!out.ok());
        // The wording is checked too, so that a failure for some unrelated reason does not count
        // as a refusal of the value.
        QVERIFY(out.errorText().contains("is not valid"));
    }

    // The builder's own items are not user values: the audio-track choice is appended as is.
    void extraOptionsAppended() {
        OutFileSet t = optioncases::probedClip();
        t.ProfileStr = optioncases::profile("mp4", "MP4", "320*240", "H264", "25", "600", "44100",
                                            "AAC", "2", "128");
        t.MyExtOptions = " -map 0:v -map 0:a:1";
        const auto out = setOutputOptions(t, testContext());
        QVERIFY(out.ok());
        // The two blanks are intended: one separates the items and the other is the first
        // character of MyExtOptions. Splitting the text skips empty parts, so the extra blank adds
        // no token.
        QVERIFY(out->options.Options.contains("-threads 4  -map 0:v -map 0:a:1 -aspect"));
    }

    void outputNameAndTaskChanges() {
        OutFileSet t = optioncases::probedClip();
        t.ProfileStr = optioncases::profile("mp4", "MP4", "320*240", "H264", "25", "600", "44100",
                                            "AAC", "2", "128");
        // The folder of the old name is replaced by the one in the context, and just the file name
        // is kept.
        t.OutputFileName = "/elsewhere/holiday.mp4";
        t.AutoPadBlackBarOrCropLeftRight = 1;
        t.IFP_VideoHeight = 180;
        t.edtPadTopText = "8";
        // The builder leaves the task as it is and reports what should change; applyTaskChanges
        // writes it. The pad text is therefore still 8 after this call.
        auto out = setOutputOptions(t, testContext());
        QVERIFY(out.ok());
        QCOMPARE(out->options.FileName, QString("/out/holiday.mp4"));
        QVERIFY(out->changes.resetPadTopBottom);
        // The bars of 30 come on top of the pad text 8, on both sides.
        QVERIFY(out->options.Options.contains("pad=320:256:0:38:black"));
        applyTaskChanges(t, out->changes);
        QCOMPARE(t.OutputFileName, QString("/out/holiday.mp4"));
        // The pad text is already part of the options and is set back to "0" in the task, so it
        // does not stay there beside the automatic bars.
        QCOMPARE(t.edtPadTopText, QString("0"));
    }

    void overlayWithoutPictureIsSwitchedOff() {
        OutFileSet t = optioncases::probedClip();
        t.ProfileStr = optioncases::profile("mp4", "MP4", "320*240", "H264", "25", "600", "44100",
                                            "AAC", "2", "128");
        t.chkAddImageChecked = true;
        // A file name is set but no bitmap. The bitmap decides: without it the overlay is off, and
        // applying the changes clears both the tick and the name.
        t.edtImageFileText = "/pictures/logo.png";
        auto out = setOutputOptions(t, testContext());
        QVERIFY(out.ok());
        QVERIFY(!out->options.AddImgEnabled);
        QVERIFY(!out->options.VideoInputHook);
        applyTaskChanges(t, out->changes);
        QVERIFY(!t.chkAddImageChecked);
        QVERIFY(t.edtImageFileText.isEmpty());

        t.chkAddImageChecked = true;
        // The name is still empty from the step above, and the overlay works all the same. The
        // picture comes in without an alpha channel and must be handed on as ARGB32.
        t.AddBitmap = QImage(8, 8, QImage::Format_RGB32);
        t.AddBitmap.fill(Qt::blue);
        t.edtAlphaBlendValue = 128;
        out = setOutputOptions(t, testContext());
        QVERIFY(out->options.AddImgEnabled);
        QCOMPARE(out->options.AlphaBlendValue, 128);
        QCOMPARE(out->options.FBitmapImg.format(), QImage::Format_ARGB32);
        QVERIFY(out->options.VideoInputHook);
    }

    void prepareOutput() {
        QTemporaryDir dir;
        const QString a = dir.filePath("a.mp4");
        // Opening for writing creates an empty file, which is closed again as soon as the
        // temporary object goes.
        QFile(a).open(QIODevice::WriteOnly);
        QFile(dir.filePath("a_1.mp4")).open(QIODevice::WriteOnly);
        // With overwriting off, a.mp4 and a_1.mp4 are both taken, so the next free number is 2 and
        // the existing file stays. A failure would give an empty string and so a mismatch.
        QCOMPARE(prepareOutputFile(a, ".mp4", false).valueOr({}), dir.filePath("a_2.mp4"));
        QVERIFY(QFile::exists(a));
        // With overwriting on, the name stays and the old file is already gone when the call
        // returns. That also frees the name for the link made below.
        QCOMPARE(prepareOutputFile(a, ".mp4", true).valueOr({}), a);
        QVERIFY(!QFile::exists(a));
        // A link is removed, never what it points to.
        const QString target = dir.filePath("kept.mp4");
        QFile(target).open(QIODevice::WriteOnly);
        QVERIFY(QFile::link(target, a));
        QCOMPARE(prepareOutputFile(a, ".mp4", true).valueOr({}), a);
        QVERIFY(QFile::exists(target));
        // A folder in the way is refused, not deleted.
        QVERIFY(QDir().mkdir(dir.filePath("b.mp4")));
        QVERIFY(!prepareOutputFile(dir.filePath("b.mp4"), ".mp4", true).ok());
        QVERIFY(QFileInfo(dir.filePath("b.mp4")).isDir());
        // A name that is free comes back unchanged, without a number.
        QCOMPARE(prepareOutputFile(dir.filePath("c.mp4"), ".mp4", false).valueOr({}),
                 dir.filePath("c.mp4"));
    }
};

QTEST_APPLESS_MAIN(TestEncoderOptions)
#include "test_encoder_options.moc"
