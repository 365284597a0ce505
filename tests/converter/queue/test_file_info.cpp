// The file-information contents: which entries show a window, the tree of generated media
// files from the media-information library, and the tree of a DVD title from the decoder.

#include "converter/queue/dvd_titles.h"
#include "converter/queue/file_info.h"
#include "option_cases.h"
#include "platform/dvd/dvd_plugin.h"
#include "test_support.h"

#include <QTemporaryDir>
#include <QTest>

using namespace queue;

namespace {

// Searches the top level only and returns the first match. The pointer points into the caller's
// tree, so it must not outlive that tree.
const InfoLine* section(const InfoTree& tree, const QString& title) {
    for (const InfoLine& l : tree)
        if (l.text == title)
            return &l;
    return nullptr;
}

// A null line gives an empty list, so a section that is absent fails the caller's check instead of
// crashing the test.
QStringList childTexts(const InfoLine* l) {
    QStringList out;
    if (l)
        for (const InfoLine& c : l->children)
            out << c.text;
    return out;
}

bool hasPrefix(const QStringList& lines, const QString& prefix) {
    for (const QString& l : lines)
        if (l.startsWith(prefix))
            return true;
    return false;
}

} // namespace

// The tests generate their media into one temporary folder that lives as long as the test object,
// so each output file needs its own name.
class TestFileInfo : public QObject {
    Q_OBJECT
    QTemporaryDir m_dir;

    // The output path is appended last, where ffmpeg expects it. A failed run returns an empty
    // string, which then shows up as a failing tree check in the calling test.
    QString make(const char* name, const QStringList& args) {
        const QString path = m_dir.filePath(QLatin1String(name));
        return testsupport::ffmpeg(args + QStringList{path}) ? path : QString();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void kinds() {
        QCOMPARE(fileInfoKindFor(nullptr), FileInfoKind::None);
        QueueNode node;
        const std::pair<int, FileInfoKind> cases[] = {{kNodeDvdDisc, FileInfoKind::None},
                                                      {kNodeMergeGroup, FileInfoKind::None},
                                                      {kNodeFile, FileInfoKind::File},
                                                      {kNodeDvdTitle, FileInfoKind::Dvd},
                                                      {kNodeDvdChapter, FileInfoKind::Dvd}};
        for (const auto& [kind, expected] : cases) {
            // One node serves all cases, since only ImageIndex changes between them.
            node.rec.ImageIndex = kind;
            QCOMPARE(fileInfoKindFor(&node), expected);
        }
    }

    void picture() {
        const QString png =
            make("p.png", {"-f", "lavfi", "-i", "color=c=red:size=64x48", "-frames:v", "1"});
        const auto tree = fileInfoTree(png);
        QVERIFY(tree);
        const QStringList general = childTexts(section(*tree, "General"));
        // Checked before the two negative checks below, which would also pass on an empty list if
        // the section were absent.
        QVERIFY2(general.contains("Type Image"), qPrintable(general.join('|')));
        QVERIFY(!hasPrefix(general, "Duration :"));
        QVERIFY(!hasPrefix(general, "BitRate:"));
        QVERIFY(general.contains("File Name : " + png));
        QVERIFY(!fileInfoTree(m_dir.filePath("missing.mp4")));
    }

    void codecTexts() {
        // The explicit "-f vob" overrides the container that ffmpeg would choose from the .mpg
        // ending.
        const QString ps = make("ps.mpg", {"-f", "lavfi", "-i", "testsrc=size=320x240:duration=1",
                                           "-c:v", "mpeg2video", "-f", "vob"});
        auto tree = fileInfoTree(ps);
        QVERIFY(tree);
        QVERIFY2(childTexts(section(*tree, "Video")).contains("Encoder: MPEG-2 Video"),
                 qPrintable(childTexts(section(*tree, "Video")).join('|')));
        const QString mp3 = make("a.mp3", {"-f", "lavfi", "-i", "sine=duration=1"});
        tree = fileInfoTree(mp3);
        QVERIFY(tree);
        const QStringList audio = childTexts(section(*tree, "Audio"));
        QVERIFY2(audio.contains("Encoder: MP3"), qPrintable(audio.join('|')));
        const QStringList general = childTexts(section(*tree, "General"));
        QVERIFY(general.contains("Type Audio"));
        // Only the start of the text is compared, so whatever follows the whole second may vary.
        QVERIFY2(hasPrefix(general, "Duration : 00:00:01"), qPrintable(general.join('|')));
    }

    void twoAudioStreams() {
        // Both maps are needed: without them ffmpeg would pick a single audio stream out of the
        // two inputs.
        const QString mka =
            make("two.mka", {"-f", "lavfi", "-i", "sine=duration=1", "-f", "lavfi", "-i",
                             "sine=frequency=880:duration=1", "-map", "0", "-map", "1"});
        const auto tree = fileInfoTree(mka);
        QVERIFY(tree);
        QVERIFY(section(*tree, "Audio 1") && section(*tree, "Audio 2"));
        // With two streams the titles are numbered, and no unnumbered section stands beside them.
        QVERIFY(!section(*tree, "Audio"));
    }

    void dvdTitle() {
        // The disc has to exist and the decoder has to be initialized before the titles are added
        // to the queue below.
        QVERIFY(testsupport::makeDvdFixture(m_dir.path()));
        QVERIFY(dvd::initialize(dvd::buildInitText()));
        TaskQueue queue;
        AddContext ctx;
        ctx.outputFolder = m_dir.path() + u'/';
        ctx.options.outputFolder = ctx.outputFolder;
        ctx.profile = optioncases::profile("mp4", "MP4", "320*240", "H264", "29.97", "800", "44100",
                                           "aac", "2", "128");
        QVERIFY(addDvdTitlesToList(queue, m_dir.filePath("disc/"), ctx).disc);
        // The first title is the first child of the disc's node. The reference points into the
        // queue, which therefore has to stay alive while it is used.
        const MyRec& title1 = queue.topLevel(0)->children[0]->rec;
        const auto tree = dvdInfoTree(title1);
        QVERIFY(tree);
        const QStringList video = childTexts(section(*tree, "Video"));
        QVERIFY2(video.contains("Resolution: 720 x 480 ( SAR 3 : 2 , DAR 16 : 9 )"),
                 qPrintable(video.join('|')));
        QVERIFY(video.contains("FrameRate: 29.970 fps"));
        const QStringList general = childTexts(section(*tree, "General"));
        QVERIFY(general.contains("File Name : Title1"));
        QVERIFY(general.contains("Type Video"));
        QVERIFY(section(*tree, "Audio 1") && section(*tree, "Audio 2"));
        // Only the input name is filled in, and it points to a folder this test does not create,
        // so no tree may come back.
        MyRec broken;
        broken.InputFileName = "opendvd:" + m_dir.filePath("none/") + "|Title=1";
        QVERIFY(!dvdInfoTree(broken));
    }
};

// The guiless main creates only a core application, so these tests need no display.
QTEST_GUILESS_MAIN(TestFileInfo)
#include "test_file_info.moc"
