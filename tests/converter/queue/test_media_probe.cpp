// Probing clips generated here through MediaInfo and the media engine's decoder: every fact
// the converter keeps, the format flags and the audio track texts.

#include "converter/queue/add_files.h"
#include "converter/queue/media_probe.h"
#include "option_cases.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace queue;

namespace {

// Returns one lavfi input, so each use adds an input to the ffmpeg command, numbered in the order
// the lists are joined. Two seconds at 25 frames a second give 50 frames; the 25.0 and 2000000 us
// checks in probeTable rest on these values.
QStringList videoSource(int w = 320, int h = 240) {
    return {"-f", "lavfi", "-i",
            QStringLiteral("testsrc=size=%1x%2:rate=25:duration=2").arg(w).arg(h)};
}
// The sine source is mono by itself, so aformat sets the wanted layout before the encoder sees it.
// The duration matches videoSource, which keeps the joined clips about two seconds long.
QStringList toneSource(int channels = 2, int rate = 44100) {
    // A count other than 1 or 6 falls through to stereo, so a new layout needs its own branch
    // here; asking for 4 channels would quietly give 2.
    const char* layout = channels == 1 ? "mono" : channels == 6 ? "5.1" : "stereo";
    return {"-f", "lavfi", "-i",
            QStringLiteral("sine=frequency=440:sample_rate=%1:duration=2,"
                           "aformat=channel_layouts=%2")
                .arg(rate)
                .arg(QLatin1String(layout))};
}

} // namespace

// The clips are encoded once by initTestCase and then read by every test, so a test must not
// change or remove them. Each test probes into its own OutFileSet, so no probed value carries over
// from one row to the next.
class TestMediaProbe : public QObject {
    Q_OBJECT
private:
    // Holds the generated clips and the output folder of addedFileType. The directory and its
    // contents are deleted when the test object is destroyed.
    QTemporaryDir m_dir;
    // Joins the name to the temporary directory without checking that the file exists, which is
    // why missingFile can use it for a clip that was not made.
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    // Qt Test runs this once before the test functions, and a failed QVERIFY here keeps them from
    // running. The order matters: h264.mp4, hevc.mov, sub.srt and camera.m2ts must be complete
    // before the later steps that read them.
    void initTestCase() {
        using testsupport::ffmpeg;
        // The test source produces RGB, which libx264 would otherwise encode as 4:4:4. This is an
        // output option, so it has to be joined after all the inputs.
        const QStringList yuv{"-pix_fmt", "yuv420p"};
        QVERIFY(
            ffmpeg(videoSource() + toneSource() + yuv +
                   QStringList{"-c:v", "libx264", "-c:a", "aac", "-shortest", path("h264.mp4")}));
        // The muxer is named outright so that the result is a program stream, which the "mpeg"
        // flag of the table depends on. Size and sample rate differ from h264.mp4, so values left
        // at a default would show up.
        QVERIFY(ffmpeg(videoSource(720, 576) + toneSource(2, 48000) + yuv +
                       QStringList{"-c:v", "mpeg2video", "-c:a", "mp2", "-f", "mpeg", "-shortest",
                                   path("mpeg2.mpg")}));
        // One subtitle cue from 0 to 1.5 seconds, ended by the blank line. The file is closed
        // before ffmpeg starts, because buffered text would not yet be visible to another process.
        QFile srt(path("sub.srt"));
        QVERIFY(srt.open(QIODevice::WriteOnly));
        srt.write("1\n00:00:00,000 --> 00:00:01,500\nHello\n\n");
        srt.close();
        // Inputs count as 0 video, 1 stereo tone, 2 mono tone and 3 subtitles. The maps are needed
        // because ffmpeg by default picks one stream of each type and would drop the second tone.
        // In the output the tones are streams 1 and 2, hence "[x1]" and "[x2]" in the expected
        // texts, while "s:a:0" and "s:a:1" count audio streams alone.
        QVERIFY(ffmpeg(videoSource() + toneSource() + toneSource(1) +
                       QStringList{"-i",
                                   path("sub.srt"),
                                   "-map",
                                   "0:v",
                                   "-map",
                                   "1:a",
                                   "-map",
                                   "2:a",
                                   "-map",
                                   "3:s",
                                   "-pix_fmt",
                                   "yuv420p",
                                   "-c:v",
                                   "libx264",
                                   "-c:a",
                                   "aac",
                                   "-c:s",
                                   "srt",
                                   "-metadata:s:a:0",
                                   "language=eng",
                                   "-metadata:s:a:1",
                                   "language=jpn",
                                   "-metadata:s:a:1",
                                   "title=Commentary",
                                   "-shortest",
                                   path("two_tracks.mkv")}));
        // The rotation goes in on a stream copy (an encode would turn the picture instead).
        // FFmpeg 5.1 writes "rotate=N" as a display matrix that turns the picture N degrees
        // counter-clockwise (ffprobe's "rotation" N), so the clockwise turn that shows it
        // upright, the probe's rotation, is 360 - N.
        for (const char* degrees : {"90", "180", "270"})
            QVERIFY(ffmpeg(
                {"-i", path("h264.mp4"), "-c", "copy", "-metadata:s:v:0",
                 QStringLiteral("rotate=%1").arg(QLatin1String(degrees)),
                 m_dir.filePath(QStringLiteral("rotated%1.mp4").arg(QLatin1String(degrees)))}));
        // A phone's HEVC clip in a MOV, held upside down.
        QVERIFY(ffmpeg(videoSource() + QStringList{"-pix_fmt", "yuv420p", "-c:v", "libx265",
                                                   "-x265-params", "log-level=error", "-tag:v",
                                                   "hvc1", path("hevc.mov")}));
        // A half turn is the same in both directions (360 - 180 = 180), so this clip cannot show a
        // mix-up of clockwise and counter-clockwise; the 90 and 270 clips do that.
        QVERIFY(ffmpeg({"-i", path("hevc.mov"), "-c", "copy", "-metadata:s:v:0", "rotate=180",
                        path("hevc180.mov")}));
        // Still pictures of an odd size (made even by the probe).
        for (const char* name : {"picture.png", "picture.jpg", "picture.bmp"})
            QVERIFY(ffmpeg({"-f", "lavfi", "-i", "testsrc=size=301x200:rate=1", "-frames:v", "1",
                            path(name)}));
        QVERIFY(ffmpeg(toneSource() + QStringList{"-c:a", "libmp3lame", path("tone.mp3")}));
        // Six channels at 48000 Hz check that the channel count is carried through rather than
        // left at the default of 2.
        QVERIFY(ffmpeg(
            videoSource() + toneSource(6, 48000) + yuv +
            QStringList{"-c:v", "libx264", "-c:a", "ac3", "-shortest", path("surround.mkv")}));
        QVERIFY(ffmpeg(
            videoSource() + toneSource() + yuv +
            QStringList{"-c:v", "mpeg4", "-c:a", "libmp3lame", "-shortest", path("clip.avi")}));
        // A camcorder stream: H.264 in a transport stream not named ".ts", and the same named
        // ".ts".
        QVERIFY(ffmpeg(videoSource() + toneSource(2, 48000) + yuv +
                       QStringList{"-c:v", "libx264", "-c:a", "ac3", "-f", "mpegts", "-shortest",
                                   path("camera.m2ts")}));
        // A byte-for-byte copy leaves the file name as the one difference between the two probes.
        // QFile::copy refuses to overwrite, which is no obstacle in a fresh directory.
        QVERIFY(QFile::copy(path("camera.m2ts"), path("stream.ts")));
        QFile corrupt(path("corrupt.mp4"));
        QVERIFY(corrupt.open(QIODevice::WriteOnly));
        QByteArray junk(4096, '\0');
        // Fills the file with a repeatable pattern instead of random bytes, so each run probes the
        // same content. The factor is odd, so 256 steps in a row give 256 different bytes: 0, 239,
        // 222 and so on.
        for (int i = 0; i < junk.size(); ++i)
            junk[i] = char((i * 7919) & 0xFF);
        // The QFile goes out of scope right after this, and its destructor flushes and closes the
        // file before any test probes it.
        corrupt.write(junk);
    }

    // The values of a row must follow the order of these columns, and the names and types must
    // match the QFETCH lines in probeTable. An empty flag means that none of the four format flags
    // may be set.
    void probeTable_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("frameRate");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("audioCount");
        QTest::addColumn<int>("firstVideo");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<QStringList>("tracks");
        QTest::newRow("h264 aac mp4") << "h264.mp4" << 320 << 240 << 25.0 << 44100 << 2 << 1 << 0
                                      << 0 << "" << QStringList{"aac, 2ch [x1]"};
        QTest::newRow("mpeg2 ps") << "mpeg2.mpg" << 720 << 576 << 25.0 << 48000 << 2 << 1 << 0 << 0
                                  << "mpeg" << QStringList{"mp2, 2ch [x1]"};
        // Sample rate and channels describe the first audio track; the second is mono and shows up
        // as "1ch" in its track text. Its title is joined to the language with a dash.
        QTest::newRow("two tracks mkv")
            << "two_tracks.mkv" << 320 << 240 << 25.0 << 44100 << 2 << 2 << 0 << 0 << "mkv"
            << QStringList{"English, aac, 2ch [x1]", "Japanese - Commentary, aac, 1ch [x2]"};
        // Expected turns are 270 for 90, 180 for 180 and 90 for 270. Width and height stay 320 and
        // 240, since the probe reports the stored size and does not swap the sides for a quarter
        // turn.
        for (int degrees : {90, 180, 270})
            QTest::addRow("rotated %d", degrees)
                << QStringLiteral("rotated%1.mp4").arg(degrees) << 320 << 240 << 25.0 << 44100 << 2
                << 1 << 0 << (360 - degrees) << "" << QStringList{"aac, 2ch [x1]"};
        // Without a video stream the index is -1, while size and frame rate keep the defaults
        // 640x480 and 25. The tone is stream 0 here, hence "[x0]".
        QTest::newRow("audio only") << "tone.mp3" << 640 << 480 << 25.0 << 44100 << 2 << 1 << -1
                                    << 0 << "" << QStringList{"mp3, 2ch [x0]"};
        QTest::newRow("avi") << "clip.avi" << 320 << 240 << 25.0 << 44100 << 2 << 1 << 0 << 0
                             << "avi" << QStringList{"mp3, 2ch [x1]"};
        QTest::newRow("5.1") << "surround.mkv" << 320 << 240 << 25.0 << 48000 << 6 << 1 << 0 << 0
                             << "mkv" << QStringList{"ac3, 6ch [x1]"};
    }
    void probeTable() {
        QFETCH(QString, file);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(double, frameRate);
        QFETCH(int, sampleRate);
        QFETCH(int, channels);
        QFETCH(int, audioCount);
        QFETCH(int, firstVideo);
        QFETCH(int, rotation);
        QFETCH(QString, flag);
        QFETCH(QStringList, tracks);
        OutFileSet t = OutFileSet::create(TaskDefaults{});
        const auto probed = probeMediaFile(m_dir.filePath(file), t);
        // On failure this leaves the function, so the uses of probed-> further down are reached
        // with a result present.
        QVERIFY2(probed.ok(), qPrintable(probed.errorText()));
        QCOMPARE(t.IFP_VideoWidth, width);
        QCOMPARE(t.IFP_VideoHeight, height);
        QCOMPARE(t.IFP_VideoFrameRate, frameRate);
        QCOMPARE(t.IFP_AudioSampleRate, sampleRate);
        QCOMPARE(int(t.IFP_InputChannels), channels);
        QCOMPARE(int(t.IFP_AudioCount), audioCount);
        QCOMPARE(t.IFP_FirstVideoStreamIndex, firstVideo);
        QCOMPARE(t.IFP_Rotation, rotation);
        // Codec frames and padding keep a clip from being exactly two seconds long, so the check
        // allows just under 120 ms either way, which is three video frames at 25 a second.
        QVERIFY2(qAbs(t.IFP_IOFileDuration - 2000000) < 120000,
                 qPrintable(QString::number(t.IFP_IOFileDuration)));
        QVERIFY(qAbs(probed->lengthUs - 2000000) < 120000);
        // The rates depend on the encoder, so just their presence is checked. The row without
        // video passes too, because the video bit rate then has a default above zero.
        QVERIFY(t.IFP_VideoBitRate > 0);
        QVERIFY(t.IFP_AudioBitRate > 0);
        QCOMPARE(t.IFP_Caption, file);
        // Comparing all four flags in each row also proves that the others stay off: for "mkv" the
        // MPEG, AVI and MTS flags must be false.
        QCOMPARE(t.IFP_IsMPEGVideo, flag == "mpeg");
        QCOMPARE(t.IFP_IsMKVVideo, flag == "mkv");
        QCOMPARE(t.IFP_IsAVIVideo, flag == "avi");
        QCOMPARE(t.IFP_IsMTSVideo, flag == "mts");
        QVERIFY(!t.IFP_IsAsfWVP2Video && !t.IFP_ACodecIswmalossless && !t.IFP_IsTSVideo);
        QCOMPARE(t.AVSFile.SubTitleCount, file == "two_tracks.mkv" ? 1 : 0);
        QCOMPARE(probed->audioList, tracks);
        // The output aspect starts out equal to the source's. The row without a video stream is
        // left out, as it has no picture whose shape could be reported.
        if (firstVideo >= 0) {
            QCOMPARE(t.IFP_DisplayAspectRatio.isEmpty(), false);
            QCOMPARE(t.ChangeToDisplayAspectRatio, t.IFP_DisplayAspectRatio);
        }
    }

    // H.264 in a transport stream marks a camcorder stream unless the file is named ".ts".
    void transportStreams_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("camcorder");
        QTest::newRow("m2ts") << "camera.m2ts" << true;
        QTest::newRow("ts") << "stream.ts" << false;
    }
    void transportStreams() {
        QFETCH(QString, file);
        QFETCH(bool, camcorder);
        OutFileSet t = OutFileSet::create(TaskDefaults{});
        const auto probed = probeMediaFile(m_dir.filePath(file), t);
        QVERIFY2(probed.ok(), qPrintable(probed.errorText()));
        QCOMPARE(t.IFP_IsMTSVideo, camcorder);
        QCOMPARE(t.IFP_FirstVideoStreamIndex, 0);
        QCOMPARE(t.IFP_VideoWidth, 320);
        QVERIFY(!t.IFP_IsMPEGVideo && !t.IFP_IsMKVVideo && !t.IFP_IsAVIVideo);
        // The first tone is stream 1 under both names, so the file name changes the camcorder flag
        // and leaves the track text alone.
        QCOMPARE(probed->audioList, QStringList{"ac3, 2ch [x1]"});
    }

    // The upside-down phone clip: HEVC in a MOV without sound.
    void rotatedHevcMov() {
        OutFileSet t = OutFileSet::create(TaskDefaults{});
        const auto probed = probeMediaFile(path("hevc180.mov"), t);
        QVERIFY2(probed.ok(), qPrintable(probed.errorText()));
        QCOMPARE(t.IFP_Rotation, 180);
        QCOMPARE(t.IFP_VideoWidth, 320);
        QCOMPARE(t.IFP_VideoHeight, 240);
        // An index of -1 means that the file has no audio stream; 0 would be a valid stream
        // number.
        QCOMPARE(t.IFP_FirstAudioStreamIndex, -1);
    }

    // A picture: its own size (not the library's 640x480 for a file without video), no
    // duration rather than the library's unreadable 1 us, and a still-picture demuxer.
    void stillPictures_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("png") << "picture.png";
        QTest::newRow("jpeg") << "picture.jpg";
        QTest::newRow("bmp") << "picture.bmp";
    }
    void stillPictures() {
        QFETCH(QString, file);
        OutFileSet t = OutFileSet::create(TaskDefaults{});
        const auto probed = probeMediaFile(m_dir.filePath(file), t);
        QVERIFY2(probed.ok(), qPrintable(probed.errorText()));
        // The picture is 301 pixels wide and the probe rounds an odd side down, giving 300. The
        // height of 200 is already even and stays.
        QCOMPARE(t.IFP_VideoWidth, 300);
        QCOMPARE(t.IFP_VideoHeight, 200);
        // Zero is checked exactly, in the task and in the returned length. The value 1, which
        // stands for an unreadable duration, must not reach a caller as if it were a length.
        QVERIFY2(t.IFP_IOFileDuration == 0, qPrintable(QString::number(t.IFP_IOFileDuration)));
        QCOMPARE(probed->lengthUs, qint64(0));
        QVERIFY2(isStillPictureFormat(probed->formatName), qPrintable(probed->formatName));
        QVERIFY(probed->audioList.isEmpty());
    }

    // Added to the queue, a picture is a still-picture task (FileType 2) of no length; a clip
    // is a video task.
    void addedFileType_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("fileType");
        QTest::newRow("png") << "picture.png" << 2;
        QTest::newRow("jpeg") << "picture.jpg" << 2;
        QTest::newRow("clip") << "h264.mp4" << 1;
    }
    void addedFileType() {
        QFETCH(QString, file);
        QFETCH(int, fileType);
        // Runs again for each row; mkpath also succeeds when the folder is already there.
        QDir().mkpath(path("out"));
        TaskQueue queue;
        AddContext ctx;
        // The joined path has no separator at its end, so one is added here, and the options get
        // the same text.
        ctx.outputFolder = path("out") + '/';
        ctx.options.outputFolder = ctx.outputFolder;
        ctx.profile = optioncases::profile("mp4", "MP4", "Original", "H264", "25", "800", "44100",
                                           "aac", "2", "128");
        const AddOutcome added = addFileToList(queue, m_dir.filePath(file), ctx);
        // The node is null when the file was not added, so this check has to come before the
        // record is read; the message then gives the reason.
        QVERIFY2(added.node, qPrintable(added.message));
        QCOMPARE(int(added.node->rec.FileType), fileType);
        if (fileType == 2) {
            QCOMPARE(added.node->rec.Length, 0.0);
            // Shows that the queued task carries the size found by the probe, already made even,
            // and not a default.
            QCOMPARE(added.node->rec.OutFileSet->IFP_VideoWidth, 300);
        }
    }

    // Here the library step has run and filled in its defaults before the decoder rejected the
    // file. A caller must go by ok(), because the values left in the task look like those of a
    // usable 640x480 clip.
    void corruptFile() {
        OutFileSet t = OutFileSet::create(TaskDefaults{});
        const auto probed = probeMediaFile(path("corrupt.mp4"), t);
        QVERIFY(!probed.ok());
        QVERIFY(probed.errorText().contains("corrupt.mp4"));
        QCOMPARE(t.IFP_VideoWidth, 640);
        QCOMPARE(t.IFP_VideoHeight, 480);
        QCOMPARE(t.IFP_VideoFrameRate, 25.0);
        QCOMPARE(t.IFP_VideoBitRate, 1000000);
        QCOMPARE(t.IFP_AudioSampleRate, 44100);
        QCOMPARE(int(t.IFP_InputChannels), 2);
        QCOMPARE(t.IFP_AudioBitRate, 128000.0);
        // One microsecond marks a duration that could not be read, which keeps it apart from the 0
        // of a still picture.
        QCOMPARE(t.IFP_IOFileDuration, qint64(1));
    }

    // Unlike the corrupt file, a missing one leaves the task without even the defaults, so the
    // width is 0 and not 640.
    void missingFile() {
        OutFileSet t = OutFileSet::create(TaskDefaults{});
        QVERIFY(!probeMediaFile(path("missing.mp4"), t).ok());
        QCOMPARE(t.IFP_VideoWidth, 0); // the library's step did nothing
    }
};

// Creates a QCoreApplication but no GUI application, so the test can run on a machine without a
// display.
QTEST_GUILESS_MAIN(TestMediaProbe)
#include "test_media_probe.moc"
