// The script reader over the converter's own scripts: every golden script loads into a clip
// graph opening only the files it names; the graph's facts follow the functions' rules; crafted
// scripts are refused before anything is opened; a failing source is reported as caught.
#include "fake_opener.h"
#include "platform/script/script_reader.h"
#include "platform/script/subtitle_track.h"

#include <QFile>
#include <QTest>

using namespace script;

namespace {

// The scripts of the writers' golden table, by case name (texts up to the first "---" line).
QList<QPair<QString, QByteArray>> goldenScripts() {
    // An unreadable file gives an empty list, not an error, so callers have to check the list
    // themselves before relying on it.
    QFile file(QStringLiteral(SUITE_SOURCE_DIR "/tests/converter/queue/golden/scripts.txt"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QList<QPair<QString, QByteArray>> out;
    bool inScript = false;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // A header line starts a new case and its name is what follows the four marker characters.
        // Lines ahead of the first header are dropped, because inScript is still false there.
        if (line.startsWith("=== ")) {
            out.append({QString::fromUtf8(line.mid(4)), {}});
            inScript = true;
        } else if (line.startsWith("--- ")) {
            // The result that follows a script in the table is skipped until the next header. The
            // marker includes a space, so a bare "---" line would be taken as script text.
            inScript = false;
        } else if (inScript && !out.isEmpty()) {
            // split() removed the line feed; the scripts are given back with CRLF ends, so the
            // reader is tested on that line form.
            out.last().second += line + "\r\n";
        }
    }
    return out;
}

// For scripts that must load. A LoadError ends the whole test program through qFatal, since a
// QVERIFY cannot return from a function that has a result. A failure caught by the script's own
// try block still counts as loaded, so callers check `caught` themselves.
LoadedScript loaded(const std::variant<LoadedScript, LoadError>& r) {
    if (const auto* e = std::get_if<LoadError>(&r))
        qFatal("script not loaded: %s", e->text().c_str());
    return std::get<LoadedScript>(r);
}

// "W x H, frames @ num/den, channels ch rate Hz, ratio" of a clip.
QString facts(const ClipPtr& c) {
    // The sample count stands between the rate and the ratio. A clip without sound reads "0ch 0Hz
    // 0", and one without a ratio tag ends in "ratio " with the trailing space, which the expected
    // texts must keep.
    return QStringLiteral("%1x%2, %3 @ %4/%5, %6ch %7Hz %8, ratio %9")
        .arg(c->video.width)
        .arg(c->video.height)
        .arg(c->video.frames)
        .arg(c->video.rate.num)
        .arg(c->video.rate.den)
        .arg(c->audio.channels)
        .arg(c->audio.sampleRate)
        .arg(c->audio.samples)
        .arg(QString::fromStdString(c->displayRatio));
}

const char* kHeader = "LoadPlugin(\"/p/ffms2.dll\")\nimport(\"DPF.pat\")\n"
                      "V = FFVideoSource(\"/m/a.mp4\")\nA = FFAudioSource(\"/m/a.mp4\",track=-1)\n";

} // namespace

// Each test makes its own FakeOpener, which records the requests the reader makes and can be told
// to fail, so no media is needed and no state passes from one test to the next.
class TestScriptReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void goldenScriptsLoad_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("directShowFails");
        const auto scripts = goldenScripts();
        // Without this minimum, a missing or wrongly split golden file would leave few or no rows
        // and the test would pass having checked next to nothing.
        QVERIFY(scripts.size() >= 15);
        for (const auto& [name, text] : scripts) {
            QTest::addRow("%s", qPrintable(name)) << text << false;
            // The same text again with DirectShow failing, so that the script's other branch is
            // run too.
            QTest::addRow("%s, fallback", qPrintable(name)) << text << true;
        }
    }
    // Both the DirectShow path and its FFMS2 fallback load; every path asked for is one the
    // script names between quotes (or through its `files` variable).
    void goldenScriptsLoad() {
        QFETCH(QByteArray, text);
        QFETCH(bool, directShowFails);
        FakeOpener opener;
        opener.directShowFails = directShowFails;
        const LoadedScript s = loaded(loadScript(text.toStdString(), opener));
        QVERIFY2(!s.caught, s.caughtMessage.c_str());
        QVERIFY(s.clip->video.hasVideo());
        QVERIFY(s.memoryMaxMiB > 0);
        QVERIFY(!opener.requests.empty());
        // The closing quote is part of the search, so a path that is only the beginning of a named
        // one does not pass.
        for (const SourceRequest& r : opener.requests)
            QVERIFY2(text.contains("\"" + QByteArray::fromStdString(r.path) + "\""),
                     r.path.c_str());
        if (text.contains("A=MiltChannels(A)") && !text.contains("clip1"))
            QCOMPARE(s.clip->audio.channels, 2); // 6 channels mixed down
    }

    // An unreadable DirectShow source is an empty clip: the FFMS2 lines run, in order, then
    // the subtitle; nothing else is opened.
    void fallbackOpensTheNamedFilesInOrder() {
        const auto scripts = goldenScripts();
        QVERIFY(!scripts.isEmpty());
        // DirectShow fails only for its own kind: the same path opens through FFMS2.
        FakeOpener ds;
        ds.directShowFails = true;
        const LoadedScript s = loaded(loadScript(scripts.first().second.toStdString(), ds));
        QVERIFY(!s.caught);
        // One entry per request, as kind and path. The failed DirectShow attempt is logged as
        // well, and the subtitle comes last because it is laid over the finished clip.
        const std::vector<std::string> expected = {"ds /media/clip.mp4", "index /media/clip.mp4",
                                                   "audio /media/clip.mp4", "video /media/clip.mp4",
                                                   "sub /tmp/tv/1.srt"};
        QCOMPARE(ds.log(), expected);
        // Request 1 is the index and request 2 the sound, by the order checked above; that
        // comparison has to come first for these positions to mean anything.
        QCOMPARE(ds.requests[1].cacheFile, std::string("/tmp/tv/clip.mp4.ffindex"));
        QCOMPARE(ds.requests[2].track, -1);
        // 1000 frames at 25 per second last 40 s, and 40 × 48000 gives the 1920000 samples.
        QCOMPARE(facts(s.clip), QStringLiteral("1920x1080, 1000 @ 25/1, 6ch 48000Hz 1920000, "
                                               "ratio "));
    }

    void clipFacts_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        // Negative sizes count back from the right and bottom edges: 1920 - 10 - 30 = 1880 and
        // 1080 - 20 - 40 = 1020.
        QTest::newRow("crop sizes from the far edge")
            << QByteArray("return V.Crop(10,20,-30,-40)")
            << "1880x1020, 1000 @ 25/1, 0ch 0Hz 0, ratio ";
        // Only the borders change the size, 1080 + 4 + 6 = 1090; the ratio is a tag on the clip.
        QTest::newRow("borders and tag")
            << QByteArray("return V.AddBorders(0,4,0,6).DisplayRatio(1.778)")
            << "1920x1090, 1000 @ 25/1, 0ch 0Hz 0, ratio 1.778";
        // The length in seconds is kept: 40 s × 30000/1001 = 1198.8, rounded to 1199 frames. The
        // sound is left as it was.
        QTest::newRow("changefps 29.970 is 30000/1001")
            << QByteArray("return AudioDub(V, A).changefps(29.970)")
            << "1920x1080, 1199 @ 30000/1001, 6ch 48000Hz 1920000, ratio ";
        // 40 s × 24000/1001 = 959.04, which gives 959. Together with the row above this tells
        // rounding to the nearest from rounding up or down.
        QTest::newRow("changefps 23.976 is 24000/1001")
            << QByteArray("return V.changefps(23.976)")
            << "1920x1080, 959 @ 24000/1001, 0ch 0Hz 0, ratio ";
        // Frames 10 to 19 are ten frames, or 0.4 s, and the sound is cut with them: 0.4 × 48000 =
        // 19200.
        QTest::newRow("trim inclusive") << QByteArray("return AudioDub(V, A).Trim(10,19)")
                                        << "1920x1080, 10 @ 25/1, 6ch 48000Hz 19200, ratio ";
        // An end of 0 means the last frame, so frames 900 to 999 remain.
        QTest::newRow("trim 0 is to the end")
            << QByteArray("return Trim(V,900,0)") << "1920x1080, 100 @ 25/1, 0ch 0Hz 0, ratio ";
        // 25 + 50 frames are 3 s, so 144000 samples, although the second part has no sound of its
        // own.
        QTest::newRow("splice sums, sound covers the picture")
            << QByteArray("c = AudioDub(V, A)\nreturn c.Trim(0,24) + V.Trim(0,49)")
            << "1920x1080, 75 @ 25/1, 6ch 48000Hz 144000, ratio ";
        // A single channel serves as both left and right, so the merge has two. The body also
        // calls a function after a dot both with and without parentheses.
        QTest::newRow("right channel of one channel")
            << QByteArray(
                   "m = GetChannel(A, 3)\nreturn AudioDub(V, mergechannels(m.getleftchannel, "
                   "m.getrightchannel()))")
            << "1920x1080, 1000 @ 25/1, 2ch 48000Hz 1920000, ratio ";
        // The sample count follows the rate: 1920000 × 44100 / 48000 = 1764000.
        QTest::newRow("resize and resample")
            << QByteArray("return AudioDub(V, A).lanczosresize(640,360).ResampleAudio(44100)")
            << "640x360, 1000 @ 25/1, 6ch 44100Hz 1764000, ratio ";
        // 1920 % 7 is 2 and 3 > 4 is false, so n is 2. The width stays 1920 as 1920 % 4 is 0, and
        // the height becomes 1080 / 2 = 540.
        QTest::newRow("case-insensitive names, ?: && || and arithmetic")
            << QByteArray("CLIP = v\nn = (Width(clip) % 7 == 2 || false) && !(3 > 4) ? 2 : 1\n"
                          "return clip.crop(0,0,Width(clip)-(Width(clip)%4)*n,Height(CLIP)/n)")
            << "1920x540, 1000 @ 25/1, 0ch 0Hz 0, ratio ";
        // Half runs twice, 1920 to 960 to 480 and 1080 to 540 to 270. Its parameter A hides the
        // script's sound clip of that name, and the Eval text sees the script's V and Half.
        QTest::newRow("a function of the script, Eval returns its value")
            << QByteArray("function Half(clip A)\n{return A.lanczosresize(Width(A)/2, "
                          "Height(A)/2)}\nreturn Eval(\"\"\"\nx = Half(V)\nreturn Half(x)\n\"\"\")")
            << "480x270, 1000 @ 25/1, 0ch 0Hz 0, ratio ";
    }
    void clipFacts() {
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        FakeOpener opener;
        const LoadedScript s =
            loaded(loadScript(std::string(kHeader) + body.toStdString(), opener));
        QCOMPARE(facts(s.clip), expected);
    }

    void refused_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("line");
        QTest::newRow("unknown function")
            << QByteArray("V = FFVideoSource(\"/m/a.mp4\")\nreturn V.Sharpen(1.0)")
            << "there is no function named \"sharpen\"" << 2;
        QTest::newRow("other plug-in") << QByteArray("x = 1\nLoadPlugin(\"/p/evil.dll\")")
                                       << "LoadPlugin of \"/p/evil.dll\" is not allowed" << 2;
        // Even an allowed plug-in is refused when named by a variable, since the check before the
        // run can judge only a literal name.
        QTest::newRow("plug-in named by a variable")
            << QByteArray("p = \"/p/ffms2.dll\"\nLoadPlugin(p)")
            << "loadplugin takes one quoted file name" << 2;
        QTest::newRow("other import") << QByteArray("import(\"/home/u/other.avsi\")")
                                      << "import of \"/home/u/other.avsi\" is not allowed" << 1;
        QTest::newRow("unbalanced quote") << QByteArray("V = FFVideoSource(\"/m/a.mp4)\nreturn V")
                                          << "a quoted text is not closed on its line" << 1;
        // Reported at the line where the quotes open, not at the end of the text.
        QTest::newRow("unclosed triple quote")
            << QByteArray("c = Eval(\"\"\"\nreturn 1\n") << "three quotes is never closed" << 1;
        // 10 << 20 is 10485760 bytes, far over the limit of 65536 for one line.
        QTest::newRow("10 MB line")
            << QByteArray("x = 1\ny = \"") + QByteArray(10 << 20, 'a') + "\""
            << "line 2 is longer than 65536 bytes" << 2;
        QTest::newRow("Eval of a computed text")
            << QByteArray("t = \"1\"\nc = Eval(t)") << "Eval takes one quoted text" << 2;
        // Lines inside the Eval text are numbered as lines of the whole script, hence 3.
        QTest::newRow("unknown function inside Eval")
            << QByteArray("c = Eval(\"\"\"\nx = 1\nWriteFile(x)\"\"\")")
            << "there is no function named \"writefile\"" << 3;
        QTest::newRow("try without catch")
            << QByteArray("try{x = 1\n}\nreturn x") << "\"try\" without \"catch\"" << 3;
        QTest::newRow("block never closed")
            << QByteArray("function F(clip A)\n{return A\n") << "never closed" << 3;
        QTest::newRow("deep nesting") << QByteArray(300, '(') << "nested too deeply" << 1;
        QTest::newRow("stray character")
            << QByteArray("x = 1 # note") << "unexpected character" << 1;
    }
    // Refused before anything runs: the opener is never asked.
    void refused() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        QFETCH(int, line);
        FakeOpener opener;
        const auto result = loadScript(text.toStdString(), opener);
        QVERIFY(std::holds_alternative<LoadError>(result));
        const LoadError& e = std::get<LoadError>(result);
        // Tells a script turned down by the checks from one that failed while running;
        // runtimeFaults expects the opposite value.
        QVERIFY(e.refused);
        QVERIFY2(QString::fromStdString(e.message).contains(message), e.message.c_str());
        QCOMPARE(e.line, line);
        QVERIFY(opener.requests.empty());
    }

    // A source that vanished after the script was written: the try block's failure is
    // reported with its line and reason, and the result is the catch's message clip.
    void failingSourceIsCaught() {
        const auto scripts = goldenScripts();
        QVERIFY(!scripts.isEmpty());
        FakeOpener opener;
        // Both DirectShow and FFMS2 fail for this path. The first gives an empty clip and lets the
        // script go on; the index request then raises the error that the try block catches.
        opener.failing = {"/media/clip.mp4"};
        const LoadedScript s = loaded(loadScript(scripts.first().second.toStdString(), opener));
        QVERIFY(s.caught);
        QCOMPARE(s.caughtMessage,
                 std::string("line 10: ffindex: cannot open \"/media/clip.mp4\": no such file"));
        // The graph is held from its last call inwards: the flip is the root, its input is the
        // subtitle, and the subtitle's first number is the text colour.
        QCOMPARE(s.clip->kind, NodeKind::FlipVertical);
        QCOMPARE(s.clip->inputs.at(0)->kind, NodeKind::Subtitle);
        QCOMPARE(s.clip->inputs.at(0)->ints.at(0), int64_t(0xFF0000));
        QCOMPARE(opener.log().size(), size_t(2)); // DirectShow, then the index; nothing more
    }

    void subtitleCodePages_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QString>("expected");
        const QString japanese = QStringLiteral("\u65e5\u672c\u8a9e");
        const QString chinese = QStringLiteral("\u4e2d\u6587");
        QTest::newRow("Shift-JIS, 128")
            << QByteArray("\x93\xFA\x96\x7B\x8C\xEA") << 128 << japanese;
        // Charset 1 names no code page: the bytes are tried as UTF-8 first, and these are not
        // valid UTF-8, so they are read as Shift-JIS.
        QTest::newRow("Shift-JIS, 1 (not UTF-8)")
            << QByteArray("\x93\xFA\x96\x7B\x8C\xEA") << 1 << japanese;
        QTest::newRow("UTF-8, 1") << japanese.toUtf8() << 1 << japanese;
        // The mark wins over the style's charset and is not part of the text returned.
        QTest::newRow("byte-order mark, 128")
            << "\xEF\xBB\xBF" + japanese.toUtf8() << 128 << japanese;
        QTest::newRow("Big5, 136") << QByteArray("\xA4\xA4\xA4\xE5") << 136 << chinese;
        QTest::newRow("GBK, 134") << QByteArray("\xD6\xD0\xCE\xC4") << 134 << chinese;
    }
    // The style's Encoding decides how the cues' bytes are read.
    void subtitleCodePages() {
        QFETCH(QByteArray, bytes);
        QFETCH(int, charset);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(subtitleBytesAsUtf8(bytes.toStdString(), charset)),
                 expected);
    }

    void runtimeFaults_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("source before its plug-in")
            << QByteArray("return FFVideoSource(\"/m/a.mp4\")")
            << "line 1: ffvideosource: needs LoadPlugin of ffms2.dll first";
        // 1900 + 40 = 1940 reaches past the width of 1920. The reader learns the width only from
        // the opened source, so this cannot be refused beforehand.
        QTest::newRow("crop outside the picture")
            << QByteArray(kHeader) + "return V.Crop(1900,0,40,0)"
            << "line 5: crop: the area lies outside the picture";
        QTest::newRow("joined pictures differ")
            << QByteArray(kHeader) + "return V + V.lanczosresize(640,360)"
            << "line 5: joined clips differ in frame size, pixel format or rate (1920x1080 and "
               "640x360)";
        // Each call of F makes another, so only the reader's depth limit ends it; the line is that
        // of the inner call.
        QTest::newRow("runaway recursion")
            << QByteArray("function F(clip A)\n{return F(A)}\nreturn F(Blackness)")
            << "line 2: calls nested too deeply";
        // This fault belongs to no single line, so the text has no line prefix.
        QTest::newRow("no clip returned") << QByteArray("x = 1") << "the script returns no clip";
        QTest::newRow("unknown variable") << QByteArray("return clip")
                                          << "line 1: there is no "
                                             "variable named \"clip\"";
    }
    void runtimeFaults() {
        QFETCH(QByteArray, text);
        QFETCH(QString, message);
        FakeOpener opener;
        const auto result = loadScript(text.toStdString(), opener);
        // These scripts have no try block, so the fault comes back as a LoadError; inside one it
        // would give a LoadedScript with `caught` set, as in failingSourceIsCaught.
        QVERIFY(std::holds_alternative<LoadError>(result));
        QCOMPARE(QString::fromStdString(std::get<LoadError>(result).text()), message);
        QVERIFY(!std::get<LoadError>(result).refused);
    }
};

// Runs without a GUI application, so the test needs no display.
QTEST_GUILESS_MAIN(TestScriptReader)
#include "test_script_reader.moc"
