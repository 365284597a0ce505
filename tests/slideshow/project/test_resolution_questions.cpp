// The start's output-size questions: lyrics laid out for another frame width, a watermark or
// timed captions placed at another size; nothing stored asks nothing.
#include "slideshow/project/resolution_questions.h"

#include <QtTest>

using namespace project;

// Each row of questions_data() fills one ResolutionFacts for a fixed 1280x720 frame, and
// questions() compares the returned list by count, order and opening words. The remainder of each
// wording can change without breaking a row.
class ResolutionQuestionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void questions_data();
    void questions();
};

void ResolutionQuestionsTest::questions_data() {
    QTest::addColumn<QString>("lrcWidth");       // a music item's lyrics width; empty: no lyrics
    QTest::addColumn<QString>("logoSize");       // LogoFrameSize
    QTest::addColumn<bool>("watermark");         // watermark texts set
    QTest::addColumn<QString>("textSize");       // TextFrameSize
    QTest::addColumn<bool>("captioned");         // a picture has timed captions
    QTest::addColumn<QStringList>("beginnings"); // the questions asked, by their first words
    const QString lyrics = "映像出力の解像度を変更しました、歌詞";
    const QString logo = "映像出力の解像度を変更しました、透かし";
    const QString texts = "出力ビデオ解像度を640*480から1280*720に";
    // Watermark and captions are both present here, yet an empty stored size gives nothing to
    // compare with the frame, so no question follows.
    QTest::newRow("nothing stored") << ""
                                    << "" << true << "" << true << QStringList{};
    QTest::newRow("same sizes") << "1280"
                                << "1280*720" << true << "1280*720" << true << QStringList{};
    QTest::newRow("lyrics of another width") << "640"
                                             << "" << false << "" << false << QStringList{lyrics};
    QTest::newRow("watermark at another size")
        << ""
        << "640*480" << true << "" << false << QStringList{logo};
    // A differing size alone is not enough: without watermark texts, 640*480 against 1280*720 asks
    // nothing. The caption row below checks the same rule.
    QTest::newRow("a size without a watermark")
        << ""
        << "640*480" << false << "" << false << QStringList{};
    QTest::newRow("captions at another size")
        << ""
        << "" << false << "640*480" << true << QStringList{texts};
    QTest::newRow("a caption size without captions")
        << ""
        << "" << false << "640*480" << false << QStringList{};
    QTest::newRow("all three, in order")
        << "640"
        << "640*480" << true << "640*480" << true << QStringList{lyrics, logo, texts};
}

void ResolutionQuestionsTest::questions() {
    QFETCH(QString, lrcWidth);
    QFETCH(QString, logoSize);
    QFETCH(bool, watermark);
    QFETCH(QString, textSize);
    QFETCH(bool, captioned);
    QFETCH(QStringList, beginnings);
    ResolutionFacts facts;
    facts.frame = QSize(1280, 720);
    facts.frameWidthText = "1280";
    storyboard::MyRec song;
    // An empty width leaves both lyrics fields unset, so the song has no lyrics at all, not lyrics
    // of an unknown width.
    if (!lrcWidth.isEmpty()) {
        song.LrcFileName = "/m/song.lrc";
        song.LrcFrameWidth = lrcWidth;
    }
    facts.music = {song};
    storyboard::MyRec picture;
    if (captioned)
        picture.VideoAddTexts = "|%|1&Hello|&|1&2&Tahoma&40";
    // The captioned record stands second, behind an empty one, so a check of the first picture
    // alone would miss it.
    facts.pictures = {storyboard::MyRec{}, picture};
    facts.logoFrameSize = logoSize;
    facts.hasWatermark = watermark;
    facts.textFrameSize = textSize;
    const QStringList asked = resolutionQuestions(facts);
    // The counts must match before the loop, which uses positions in asked to index beginnings.
    // QCOMPARE leaves the function on a mismatch.
    QCOMPARE(asked.size(), beginnings.size());
    for (int i = 0; i < asked.size(); ++i) {
        QVERIFY2(asked[i].startsWith(beginnings[i]), qPrintable(asked[i]));
        // A remaining percent sign would mean that a placeholder such as %1 was not filled in.
        QVERIFY(!asked[i].contains('%'));
    }
}

QTEST_GUILESS_MAIN(ResolutionQuestionsTest)
#include "test_resolution_questions.moc"
