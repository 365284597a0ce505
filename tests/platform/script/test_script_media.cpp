// The reader over real media: a generated clip with a same-name subtitle, read through the
// converter's single-file script form, gives frames with the text burnt in its colour in the
// bottom band during its time only, through the renderer and through the encoder's resolver.
#include "platform/script/clip_renderer.h"
#include "platform/script/ffms_opener.h"
#include "platform/script/script_input.h"
#include "platform/script/script_reader.h"
#include "tests/platform/media/media_test_util.h"
#include "tests/platform/script/script_test_media.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

using namespace script;

namespace {

// The writers' single-file script with an .srt subtitle (as in their golden table).
QByteArray singleFileScript(const QString& clip, const QString& folder, const QString& srt) {
    const QString text = QStringLiteral(
        "try{SetMemoryMax(48)\r\n"
        "SetWorkingDir(\"/opt/transvia/Plugins/\")\r\n"
        "import(\"DPF.pat\")\r\n"
        "LoadPlugin(\"/opt/transvia/Plugins/VSFilter.dll\")\r\n"
        "files = \"%1\"\r\n"
        "ffindexfile = \"%2/clip.mkv.ffindex\"\r\n"
        "clip=DirectShowSource(files,fps=25.000,convertfps=true,timeout = 30000)\r\n"
        "clip=(Height(clip)>0&&Width(clip)>0)? clip:Eval(\"\"\"\r\n"
        "LoadPlugin(\"/opt/transvia/Plugins/ffms2.dll\")\r\n"
        "FFIndex(files,cachefile =ffindexfile)\r\n"
        "A = FFAudioSource(files,cachefile =ffindexfile,track=-1)\r\n"
        "V = FFVideoSource(files,cachefile =ffindexfile)\r\n"
        "clip=AudioDub(V, A)\r\n"
        "return clip\r\n"
        "\"\"\")\r\n"
        "clip=TextSub(clip,\"%3\")\r\n"
        "return clip\r\n"
        "}Catch(err_msg){Blackness.Subtitle(\"failed\",text_color=$FF0000,size=23, x=5, "
        "y=280).FlipVertical()}\r\n");
    return text.arg(clip, folder, srt).toUtf8();
}

bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Pixels of the red text (V high, U low) in rows [fromRow, toRow) of a picture.
int redPixels(const Picture& p, int fromRow, int toRow) {
    int n = 0;
    for (int y = fromRow; y < toRow; y += 2)
        for (int x = 0; x < p.width; x += 2) {
            const size_t c = size_t(y / 2) * size_t(p.width / 2) + size_t(x / 2);
            if (p.v[c] > 190 && p.u[c] < 120)
                ++n;
        }
    return n;
}

// A script of the writers' golden table (kept as a fuzz seed) with its input and temporary
// folder moved to real ones.
QByteArray seedScript(const char* seed, const QString& clip, const QString& folder) {
    QFile f(QStringLiteral(SUITE_TEST_SOURCE_DIR "/seeds/") + QLatin1String(seed));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll())
        .replace(QStringLiteral("/media/clip.mp4"), clip)
        .replace(QStringLiteral("/tmp/tv/"), folder + u'/')
        .toUtf8();
}

// A golden seed script read over real files through `opener`; the clip, or null with `why`
// set when the script was refused or its try block caught a failure.
ClipPtr loadSeed(const char* seed, const QString& clip, const QString& folder, FfmsOpener& opener,
                 std::string* why) {
    const auto result = loadScript(seedScript(seed, clip, folder).toStdString(), opener);
    if (const auto* e = std::get_if<LoadError>(&result)) {
        *why = e->text();
        return nullptr;
    }
    const LoadedScript& s = std::get<LoadedScript>(result);
    *why = s.caughtMessage;
    return s.caught ? nullptr : s.clip;
}

// Rows of a picture whose every sampled pixel is black.
int blackRows(const Picture& p) {
    int rows = 0;
    for (int y = 0; y < p.height; ++y) {
        bool black = true;
        for (int x = 0; x < p.width && black; x += 8)
            black = p.y[size_t(y) * size_t(p.width) + size_t(x)] < 24;
        rows += black;
    }
    return rows;
}

} // namespace

class TestScriptMedia : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_clip = m_dir.filePath(QStringLiteral("clip.mkv"));
        QVERIFY(
            testsupport::ffmpeg({"-f", "lavfi", "-i", "color=c=0x808080:s=320x240:r=25:d=4", "-f",
                                 "lavfi", "-i", "sine=f=440:d=4:sample_rate=48000", "-ac", "2",
                                 "-c:v", "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", m_clip}));
        m_srt = m_dir.filePath(QStringLiteral("1.srt"));
        QVERIFY(writeFile(m_srt, "1\r\n00:00:01,000 --> 00:00:02,000\r\nWWWWWW\r\n\r\n"));
        QVERIFY(writeFile(
            m_srt + ".style",
            "[Script Info]\r\nScriptType: v4.00+\r\nPlayResX: 320\r\nPlayResY: 240\r\n"
            "[V4+ Styles]\r\nFormat: Name, Fontname, Fontsize, PrimaryColour, SecondaryColour, "
            "OutlineColour, BackColour, Bold, Italic, Underline, StrikeOut, ScaleX, ScaleY, "
            "Spacing, Angle, BorderStyle, Outline, Shadow, Alignment, MarginL, MarginR, "
            "MarginV, Encoding\r\nStyle: Default,Tahoma,40,&H000000FF,&H0000ffff,&H00000000,"
            "&H00000000,1,0,0,0,100,100,0,0,1,2,0,2,20,20,20,1\r\n"));
        m_script = m_dir.filePath(QStringLiteral("~temp1.avs"));
        QVERIFY(writeFile(m_script, singleFileScript(m_clip, m_dir.path(), m_srt)));
    }

    // The renderer: the text in the bottom band during 1 s to 2 s only.
    void rendererBurnsTheTextDuringItsTime() {
        QFile f(m_script);
        QVERIFY(f.open(QIODevice::ReadOnly));
        FfmsOpener opener;
        const auto result = loadScript(f.readAll().toStdString(), opener);
        QVERIFY(std::holds_alternative<LoadedScript>(result));
        const LoadedScript& s = std::get<LoadedScript>(result);
        QVERIFY2(!s.caught, s.caughtMessage.c_str());
        QCOMPARE(s.clip->video.width, 320);
        QCOMPARE(s.clip->video.frames, int64_t(100));
        QCOMPARE(s.clip->audio.channels, 2);
        ClipRenderer renderer(s.clip, opener);
        QVERIFY2(renderer.error().empty(), renderer.error().c_str());
        const Picture during = renderer.frame(37);
        QVERIFY2(redPixels(during, 160, 240) > 50,
                 qPrintable(QString::number(redPixels(during, 160, 240))));
        QCOMPARE(redPixels(during, 0, 120), 0);
        QCOMPARE(redPixels(renderer.frame(12), 0, 240), 0);
        QCOMPARE(redPixels(renderer.frame(75), 0, 240), 0);
        // The tone comes through.
        const std::vector<float> tone = renderer.samples(48000, 4800);
        float peak = 0;
        for (float v : tone)
            peak = std::max(peak, std::abs(v));
        QVERIFY(peak > 0.05f);
    }

    void textColours_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("colour");
        QTest::newRow("srt in the style's colour")
            << "red.srt" << QByteArray("1\n00:00:00,000 --> 00:00:03,000\nWWWW\n") << "red";
        QTest::newRow("srt font tag")
            << "tag.srt"
            << QByteArray("1\n00:00:00,000 --> 00:00:03,000\n<font color=\"#00FF00\">WWWW</font>\n")
            << "green";
        QTest::newRow("ass as it is")
            << "own.ass"
            << QByteArray("[Script Info]\nScriptType: v4.00+\nPlayResX: 320\nPlayResY: 240\n\n"
                          "[V4+ Styles]\nFormat: Name, Fontname, Fontsize, PrimaryColour, "
                          "SecondaryColour, OutlineColour, BackColour, Bold, Italic, Underline, "
                          "StrikeOut, ScaleX, ScaleY, Spacing, Angle, BorderStyle, Outline, "
                          "Shadow, Alignment, MarginL, MarginR, MarginV, Encoding\nStyle: "
                          "Default,Arial,40,&H00FF0000,&H00FF0000,&H00000000,&H00000000,1,0,0,0,"
                          "100,100,0,0,1,2,0,2,20,20,20,1\n\n[Events]\nFormat: Layer, Start, "
                          "End, Style, Name, MarginL, MarginR, MarginV, Effect, Text\nDialogue: "
                          "0,0:00:00.00,0:00:03.00,Default,,0,0,0,,WWWW\n")
            << "blue";
    }
    // Text cues in the style's colour, the cue's own font colour, or an .ass file's style.
    void textColours() {
        QFETCH(QString, file);
        QFETCH(QByteArray, text);
        QFETCH(QString, colour);
        const QString path = m_dir.filePath(file);
        QVERIFY(writeFile(path, text));
        if (path.endsWith(QLatin1String(".srt")))
            QVERIFY(QFile::copy(m_srt + ".style", path + ".style") ||
                    QFile::exists(path + ".style"));
        FfmsOpener opener;
        const QString script =
            QStringLiteral("LoadPlugin(\"ffms2.dll\")\nLoadPlugin(\"VSFilter.dll\")\n"
                           "return TextSub(FFVideoSource(\"%1\"), \"%2\")\n")
                .arg(m_clip, path);
        const auto result = loadScript(script.toStdString(), opener);
        QVERIFY(std::holds_alternative<LoadedScript>(result));
        ClipRenderer renderer(std::get<LoadedScript>(result).clip, opener);
        QVERIFY2(renderer.error().empty(), renderer.error().c_str());
        const Picture p = renderer.frame(25);
        int red = 0, green = 0, blue = 0;
        for (size_t c = 0; c < p.u.size(); ++c) {
            red += p.v[c] > 190 && p.u[c] < 120;
            green += p.u[c] < 100 && p.v[c] < 100;
            blue += p.u[c] > 190 && p.v[c] < 150;
        }
        const QString counts =
            QStringLiteral("red %1, green %2, blue %3").arg(red).arg(green).arg(blue);
        const int wanted = colour == "red" ? red : (colour == "green" ? green : blue);
        QVERIFY2(wanted > 30 && red + green + blue - wanted < 5, qPrintable(counts));
    }

    // The 6-channel form: the DirectShow sound with the down-mix function gives stereo, each
    // side the channels' levels times the function's coefficients times 2.
    void sixChannelsMixDownByTheCoefficients() {
        const QString clip = m_dir.filePath(QStringLiteral("six.mkv"));
        QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "color=c=gray:s=320x240:r=25:d=1", "-f",
                                     "lavfi", "-i",
                                     "aevalsrc=0.1|0.2|0.3|0.4|0.5|0.6:d=1:s=48000:c=5.1", "-c:v",
                                     "libx264", "-c:a", "pcm_s16le", clip}));
        FfmsOpener opener;
        std::string why;
        const ClipPtr root =
            loadSeed("02_6_channels_default_track.avs", clip, m_dir.path(), opener, &why);
        QVERIFY2(root, why.c_str());
        QCOMPARE(root->audio.channels, 2);
        ClipRenderer renderer(root, opener);
        const std::vector<float> mixed = renderer.samples(24000, 100);
        QCOMPARE(mixed.size(), size_t(200));
        // FL .1, FR .2, C .3, LFE .4, SL .5, SR .6
        const double left = ((0.1 + 0.5) * 0.2929 + (0.4 + 0.3) * 0.2071) * 2;
        const double right = ((0.2 + 0.6) * 0.2929 + (0.4 + 0.3) * 0.2071) * 2;
        QVERIFY2(std::abs(mixed[0] - left) < 0.002, qPrintable(QString::number(mixed[0])));
        QVERIFY2(std::abs(mixed[1] - right) < 0.002, qPrintable(QString::number(mixed[1])));
    }

    // Black bars of 1920 × 1080 into 720 × 576: bands of 228 rows above and below.
    void blackBarsAreAddedAboveAndBelow() {
        const QString clip = m_dir.filePath(QStringLiteral("wide.mkv"));
        QVERIFY(testsupport::ffmpeg({"-f", "lavfi", "-i", "color=c=0x808080:s=1920x1080:r=25:d=1",
                                     "-c:v", "libx264", "-preset", "ultrafast", clip}));
        FfmsOpener opener;
        std::string why;
        const ClipPtr root = loadSeed("19_preview_black_bars_1920x1080_into_720x576.avs", clip,
                                      m_dir.path(), opener, &why);
        QVERIFY2(root, why.c_str());
        ClipRenderer renderer(root, opener);
        const Picture p = renderer.frame(10);
        QCOMPARE(p.height, 1536);
        QVERIFY2(std::abs(blackRows(p) - 2 * 228) <= 2, qPrintable(QString::number(blackRows(p))));
        QVERIFY(p.y[size_t(227) * 1920] < 24 && p.y[size_t(230) * 1920] > 100);
    }

    // Side cropping of 1920 × 800 into 1280 × 720 removes the 248 marked columns each side.
    void sideCroppingRemovesTheMarkedEdges() {
        const QString clip = m_dir.filePath(QStringLiteral("scope.mkv"));
        QVERIFY(testsupport::ffmpeg(
            {"-f", "lavfi", "-i",
             "color=c=0x808080:s=1920x800:r=25:d=1,drawbox=x=0:y=0:w=248:h=800:color=red:t=fill,"
             "drawbox=x=1672:y=0:w=248:h=800:color=red:t=fill",
             "-c:v", "libx264", "-preset", "ultrafast", "-pix_fmt", "yuv420p", clip}));
        FfmsOpener opener;
        std::string why;
        const ClipPtr root =
            loadSeed("20_preview_side_crop_1920x800_into_1280x720_with_a_subtitle.avs", clip,
                     m_dir.path(), opener, &why);
        QVERIFY2(root, why.c_str());
        ClipRenderer renderer(root, opener);
        const Picture p = renderer.frame(5); // before the subtitle's time
        QCOMPARE(p.width, 1424);
        QCOMPARE(p.height, 800);
        QCOMPARE(redPixels(p, 0, 800), 0);
        // The picture before the side crop had them.
        const ClipNode* node = root.get();
        while (node && !(node->kind == NodeKind::Crop && node->ints.at(0) == 248))
            node = node->inputs.empty() ? nullptr : node->inputs[0].get();
        QVERIFY(node);
        QVERIFY(redPixels(ClipRenderer(node->inputs.at(0), opener).frame(5), 0, 800) > 1000);
    }

    // Joined parts keep their sound under their own picture: a part without sound is silent
    // for its length, one at another rate is converted to the first part's rate.
    void joinedPartsAlignTheirSound() {
        const QString silent = m_dir.filePath(QStringLiteral("silent.mkv"));
        const QString slower = m_dir.filePath(QStringLiteral("slower.mkv"));
        QVERIFY(testsupport::makeClip(silent, 1.0, 320, 240, false));
        QVERIFY(scripttest::makeGreyClip(slower, 1, 44100));
        FfmsOpener opener;
        const QString script =
            QStringLiteral("LoadPlugin(\"ffms2.dll\")\n"
                           "a = AudioDub(FFVideoSource(\"%1\"), FFAudioSource(\"%1\")).Trim(0,24)\n"
                           "b = FFVideoSource(\"%2\")\n"
                           "c = AudioDub(FFVideoSource(\"%3\"), FFAudioSource(\"%3\"))\n"
                           "return a + b + c\n")
                .arg(m_clip, silent, slower);
        const auto result = loadScript(script.toStdString(), opener);
        QVERIFY(std::holds_alternative<LoadedScript>(result));
        const ClipPtr root = std::get<LoadedScript>(result).clip;
        QCOMPARE(root->video.frames, int64_t(75));
        QCOMPARE(root->audio.sampleRate, 48000);
        QCOMPARE(root->audio.samples, int64_t(144000));
        ClipRenderer renderer(root, opener);
        const auto peak = [&](int64_t from) {
            float p = 0;
            for (float v : renderer.samples(from, 9600))
                p = std::max(p, std::abs(v));
            return p;
        };
        QVERIFY(peak(19200) > 0.05f);
        QCOMPARE(peak(52800), 0.0f);
        QVERIFY(peak(110400) > 0.05f);
    }

    // A join of three files holds the pictures of the playing part and of the next one only
    // (the next opened ahead, the one played closed after) and the sound of the part whose
    // sound plays; the parts keep their lengths and colours, also when a part is read again
    // after it was closed.
    void joinOpensEachPartOnlyWhileItPlays() {
        const char* colours[] = {"0xC03020", "0x20A040", "0x3040C0"};
        QStringList files;
        for (int i = 0; i < 3; ++i) {
            files << m_dir.filePath(QStringLiteral("part%1.mkv").arg(i));
            QVERIFY(testsupport::ffmpeg(
                {"-f", "lavfi", "-i",
                 QStringLiteral("color=c=%1:s=160x120:r=25:d=1").arg(QLatin1String(colours[i])),
                 "-f", "lavfi", "-i", "sine=f=440:d=1:sample_rate=48000", "-ac", "2", "-c:v",
                 "libx264", "-pix_fmt", "yuv420p", "-c:a", "aac", files.last()}));
        }
        // Each part's colour read on its own, as the reference.
        std::vector<Picture> alone;
        for (const QString& file : files) {
            FfmsOpener opener;
            const auto result = loadScript(
                QStringLiteral("LoadPlugin(\"ffms2.dll\")\nreturn FFVideoSource(\"%1\")\n")
                    .arg(file)
                    .toStdString(),
                opener);
            QVERIFY(std::holds_alternative<LoadedScript>(result));
            ClipRenderer renderer(std::get<LoadedScript>(result).clip, opener);
            alone.push_back(renderer.frame(12));
        }
        FfmsOpener opener;
        QString script = QStringLiteral("LoadPlugin(\"ffms2.dll\")\n");
        for (int i = 0; i < 3; ++i)
            script +=
                QStringLiteral("c%1 = AudioDub(FFVideoSource(\"%2\"), FFAudioSource(\"%2\"))\n")
                    .arg(i)
                    .arg(files[i]);
        script += QStringLiteral("return c0 + c1.Trim(0,14) + c2\n");
        const auto result = loadScript(script.toStdString(), opener);
        QVERIFY(std::holds_alternative<LoadedScript>(result));
        const ClipPtr root = std::get<LoadedScript>(result).clip;
        QCOMPARE(root->video.frames, int64_t(25 + 15 + 25));
        // The first two parts' pictures and the first part's sound.
        QCOMPARE(opener.openStreams(), 3);
        ClipRenderer renderer(root, opener);
        const auto sameColour = [](const Picture& a, const Picture& b) {
            const size_t centre = size_t(b.height / 4) * size_t(b.width / 2) + size_t(b.width / 4);
            return a.width == b.width && std::abs(a.y[a.y.size() / 2] - b.y[b.y.size() / 2]) <= 2 &&
                   std::abs(a.u[centre] - b.u[centre]) <= 2 &&
                   std::abs(a.v[centre] - b.v[centre]) <= 2;
        };
        const int64_t firsts[] = {0, 25, 40};
        for (int part = 0; part < 3; ++part) {
            const int64_t frame = firsts[part] + 5;
            QVERIFY2(sameColour(renderer.frame(frame), alone[size_t(part)]),
                     qPrintable(QStringLiteral("part %1").arg(part)));
            renderer.samples(scaleRounded(frame, 48000, 25), 1024);
            // The pictures of the playing part and of the next; the playing part's sound.
            QCOMPARE(opener.openStreams(), (part < 2 ? 2 : 1) + 1);
        }
        QVERIFY(sameColour(renderer.frame(3), alone[0]));  // opened again after it was closed
        QVERIFY(sameColour(renderer.frame(30), alone[1])); // opened ahead of its turn
        QCOMPARE(opener.openStreams(), 2 + 1);
    }

    // The named index file is kept and used again for the same file; a different file under
    // that name is indexed anew (the old index does not belong to it).
    void indexFilesAreHintsCheckedAgainstTheFile() {
        const QString clip = m_dir.filePath(QStringLiteral("indexed.mkv"));
        const QString cache = QString::fromStdString(
            FfmsOpener::indexFileFor(clip.toStdString(), (clip + ".ffindex").toStdString()));
        QVERIFY(cache.startsWith(clip + u'.') && cache.endsWith(QLatin1String(".ffindex")));
        QVERIFY(FfmsOpener::indexFileFor("/a/x.mkv", "/t/x.mkv.ffindex") !=
                FfmsOpener::indexFileFor("/b/x.mkv", "/t/x.mkv.ffindex"));
        QVERIFY(testsupport::makeClip(clip, 1.0));
        SourceRequest request;
        request.kind = SourceKind::Index;
        request.path = clip.toStdString();
        request.cacheFile = (clip + ".ffindex").toStdString();
        QVERIFY(FfmsOpener().open(request).ok);
        QVERIFY(QFile::exists(cache));
        const QByteArray first = [&] {
            QFile f(cache);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        {
            QFile stamp(cache);
            QVERIFY(stamp.open(QIODevice::ReadWrite));
            QVERIFY(stamp.setFileTime(QDateTime::fromSecsSinceEpoch(1000000),
                                      QFileDevice::FileModificationTime));
        }
        QVERIFY(FfmsOpener().open(request).ok);
        QCOMPARE(QFileInfo(cache).lastModified().toSecsSinceEpoch(), qint64(1000000)); // reused
        QFile::remove(clip);
        QVERIFY(testsupport::makeClip(clip, 2.0, 160, 120));
        QVERIFY(FfmsOpener().open(request).ok);
        QVERIFY(QFileInfo(cache).lastModified().toSecsSinceEpoch() > 1000000); // rebuilt
        QFile f(cache);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll() != first);
    }

    // The encoder reads "~temp1.avs" through the resolver and writes the burnt-in text.
    void encoderConvertsTheScript() {
        auto resolver = std::make_shared<ScriptInputResolver>(m_dir.path());
        auto enc = media::createEncoder(resolver);
        const QString out = m_dir.filePath(QStringLiteral("out.mp4"));
        const auto st = enc->prepare(mediatest::fileJob(
            m_script, QString(), out, QStringLiteral("-c:v libx264 -preset veryfast -c:a aac")));
        QVERIFY2(st.ok(), qPrintable(st.errorText()));
        const auto r = mediatest::runToEnd(*enc);
        QVERIFY2(r.info.state == media::FinishState::Done, qPrintable(r.info.errorText));
        const QJsonObject probe = testsupport::probe(out);
        const QJsonObject v = mediatest::streamOf(probe, "video");
        QCOMPARE(v.value("width").toInt(), 320);
        QVERIFY(std::abs(mediatest::number(v, "duration") - 4.0) < 0.08);
        const QJsonObject audio = mediatest::streamOf(probe, "audio");
        QCOMPARE(audio.value("channels").toInt(), 2);
        QVERIFY2(std::abs(mediatest::number(audio, "duration") - 4.0) < 0.06,
                 qPrintable(audio.value("duration").toString()));
        const QByteArray during = mediatest::rgbFrameAt(out, 1.5, 320, 240);
        QCOMPARE(during.size(), 320 * 240 * 3);
        QVERIFY(scripttest::redPixels(during, 320, 160, 240) > 50);
        QCOMPARE(scripttest::redPixels(during, 320, 0, 120), 0);
        QCOMPARE(scripttest::redPixels(mediatest::rgbFrameAt(out, 0.5, 320, 240), 320, 0, 240), 0);
    }

    // Only the run's own scripts in the private folder are read as scripts.
    void onlyRunScriptsAreResolved() {
        ScriptInputResolver resolver(m_dir.path());
        const QString own = m_dir.filePath(QStringLiteral("mine.avs"));
        QVERIFY(writeFile(own, singleFileScript(m_clip, m_dir.path(), m_srt)));
        QVERIFY(!resolver.resolve(own).has_value());
        QVERIFY(!resolver.resolve(QStringLiteral("/elsewhere/~temp1.avs")).has_value());
        QVERIFY(!resolver.resolve(m_clip).has_value());
        QVERIFY(resolver.resolve(m_script).has_value());
    }

    // Stop-all stops the indexing of a script's input; the next run indexes again.
    void stoppedIndexingFailsTheScript() {
        const QString clip = m_dir.filePath(QStringLiteral("fresh.mkv"));
        QVERIFY(scripttest::makeGreyClip(clip, 1));
        const QString script = m_dir.filePath(QStringLiteral("~temp7.avs"));
        QVERIFY(writeFile(script, singleFileScript(clip, m_dir.path(), m_srt)));
        ScriptInputResolver resolver(m_dir.path());
        resolver.stopIndexing();
        const auto stopped = resolver.resolve(script);
        QVERIFY(stopped.has_value() && !stopped->ok());
        QVERIFY2(stopped->errorText().contains(QStringLiteral("indexing was stopped")),
                 qPrintable(stopped->errorText()));
        resolver.allowIndexing();
        const auto again = resolver.resolve(script);
        QVERIFY(again.has_value());
        QVERIFY2(again->ok(), qPrintable(again->errorText()));
    }

    // A script whose input vanished fails with the reason its try block caught.
    void vanishedInputFailsWithTheCaughtReason() {
        const QString script = m_dir.filePath(QStringLiteral("~temp2.avs"));
        QVERIFY(writeFile(script, singleFileScript(m_dir.filePath(QStringLiteral("gone.mkv")),
                                                   m_dir.path(), m_srt)));
        ScriptInputResolver resolver(m_dir.path());
        const auto answer = resolver.resolve(script);
        QVERIFY(answer.has_value());
        QVERIFY(!answer->ok());
        QVERIFY2(answer->errorText().startsWith(QStringLiteral("line 10: ffindex: cannot open")),
                 qPrintable(answer->errorText()));
        QVERIFY(answer->errorText().contains(QStringLiteral("gone.mkv")));
    }

private:
    QTemporaryDir m_dir;
    QString m_clip;
    QString m_srt;
    QString m_script;
};

QTEST_GUILESS_MAIN(TestScriptMedia)
#include "test_script_media.moc"
