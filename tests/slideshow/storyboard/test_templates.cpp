// Decoration templates (reading, fallbacks, scaling) and the transition presets.

#include "slideshow/storyboard/storyboard_list.h"
#include "slideshow/storyboard/template.h"
#include "slideshow/storyboard/template_chooser.h"
#include "test_support.h"

#include "storyboard_fixture.h"
#include <QImageReader>
#include <QListWidget>
#include <QMovie>

#include <QTemporaryDir>
#include <QtTest>

using namespace storyboard;

// Checks template reading, the transition presets and the preset chooser through their public
// results. The data-driven tests pair a _data() slot, which fills rows, with a test slot of the
// same name that QtTest runs once per row. Template rows build a throwaway program folder on disk,
// so each row decides which files exist; the shipped templates are read from the source tree
// instead. Preset tests work on in-memory lists with seeded random generators, which keeps their
// results repeatable.
class TestTemplates : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void setCurTemplate_data() {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QStringList>("present"); // files under Gjmb/
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QRect>("slot");
        QTest::addColumn<QRect>("edge");
        QTest::addColumn<bool>("video");
        QTest::addColumn<bool>("background");
        const QStringList all{"wt/edge.png", "jttp/bg.png", "dtsp/bg.mp4"};
        // The baseline design: a 1920x1080 screen, with %1 left open for the background mode. Rows
        // vary it by replacing one setting, so a failing row points at that setting. The bare file
        // names are looked up in separate folders: bg.mp4 in dtsp, bg.png in jttp and edge.png in
        // wt.
        const QString full = "[Opt]\nScreenW=1920\nScreenH=1080\nEdgeMode=1\nEdgeX=160\n"
                             "EdgeY=90\nEdgeW=1600\nEdgeH=900\nX1=160\nY1=90\nW1=960\nH1=540\n"
                             "R=5\nShape=2\n[File]\nBgMode=%1\nBgFile1=bg.mp4\nBgFile2=bg.png\n"
                             "EdgeFile=edge.png\n";
        // Both axes scale by 2/3 and fractions are cut off, not rounded: X1 160 gives 106.67,
        // stored as 106, and EdgeW 1600 gives 1066.67, stored as 1066.
        QTest::newRow("scaled 1920x1080 onto 1280x720")
            << full.arg(1) << all << QSize(1280, 720) << 1 << QRect(106, 60, 640, 360)
            << QRect(106, 60, 1066, 600) << false << true;
        // Mode 2 still reports the background picture beside the video, so both flags are true.
        QTest::newRow("background video present")
            << full.arg(2) << all << QSize(1920, 1080) << 2 << QRect(160, 90, 960, 540)
            << QRect(160, 90, 1600, 900) << true << true;
        QTest::newRow("background video missing: picture mode")
            << full.arg(2) << QStringList{"wt/edge.png", "jttp/bg.png"} << QSize(1920, 1080) << 1
            << QRect(160, 90, 960, 540) << QRect(160, 90, 1600, 900) << false << true;
        QTest::newRow("unknown mode: picture mode")
            << full.arg(7) << all << QSize(1920, 1080) << 1 << QRect(160, 90, 960, 540)
            << QRect(160, 90, 1600, 900) << false << true;
        // The edge picture is what makes a template: without it mode, background and video are all
        // dropped, although both background files exist.
        QTest::newRow("edge missing: no template, whole frame")
            << full.arg(2) << QStringList{"jttp/bg.png", "dtsp/bg.mp4"} << QSize(1280, 720) << 0
            << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720) << false << false;
        // Unlike the edge, the background picture is optional; the mode stays 1 and only the
        // background flag turns off.
        QTest::newRow("background picture missing: still a template")
            << full.arg(1) << QStringList{"wt/edge.png"} << QSize(1920, 1080) << 1
            << QRect(160, 90, 960, 540) << QRect(160, 90, 1600, 900) << false << false;
        // The EdgeX to EdgeH values are ignored here, while the picture slot is still scaled by
        // 2/3 as usual.
        QTest::newRow("edge mode 0: edge covers the frame")
            << QString(full.arg(1)).replace("EdgeMode=1", "EdgeMode=0") << all << QSize(1280, 720)
            << 1 << QRect(106, 60, 640, 360) << QRect(0, 0, 1280, 720) << false << true;
        // A design width of 0 gives no scale factor (1280/0), so the result falls back to the
        // whole output frame.
        QTest::newRow("zero design width: no template")
            << QString(full.arg(1)).replace("ScreenW=1920", "ScreenW=0") << all << QSize(1280, 720)
            << 0 << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720) << false << false;
        // The fallback copies the output size as it is, so a width of 0 is expected back in both
        // rectangles.
        QTest::newRow("zero output frame: no template")
            << full.arg(1) << all << QSize(0, 720) << 0 << QRect(0, 0, 0, 720)
            << QRect(0, 0, 0, 720) << false << false;
        // The path would lead to a picture that exists, so this row fails if the name is merely
        // joined to its folder. Only the background is lost; the template itself stays.
        QTest::newRow("names with a folder part are no files")
            << QString(full.arg(1)).replace("BgFile2=bg.png", "BgFile2=../jttp/bg.png") << all
            << QSize(1920, 1080) << 1 << QRect(160, 90, 960, 540) << QRect(160, 90, 1600, 900)
            << false << false;
        QTest::newRow("edge outside its folder: no template")
            << QString(full.arg(1)).replace("EdgeFile=edge.png", "EdgeFile=../wt/edge.png") << all
            << QSize(1280, 720) << 0 << QRect(0, 0, 1280, 720) << QRect(0, 0, 1280, 720) << false
            << false;
        QTest::newRow("defaults of an empty file: no template")
            << QString() << all << QSize(1280, 720) << 0 << QRect(0, 0, 1280, 720)
            << QRect(0, 0, 1280, 720) << false << false;
    }
    void setCurTemplate() {
        QFETCH(QString, ini);
        QFETCH(QStringList, present);
        QFETCH(QSize, frame);
        QFETCH(int, mode);
        QFETCH(QRect, slot);
        QFETCH(QRect, edge);
        QFETCH(bool, video);
        QFETCH(bool, background);
        QTemporaryDir program;
        QDir dir(program.path());
        // The folders are made even when a row leaves them empty, so a missing file is the only
        // difference between rows.
        for (const char* sub : {"Gjmb/Opt", "Gjmb/wt", "Gjmb/jttp", "Gjmb/dtsp", "Gjmb/qjdh"})
            dir.mkpath(sub);
        // The content is a single "x", not a real picture or video. The rows that expect a
        // template therefore also require that files are judged by presence, without decoding
        // them.
        for (const QString& f : present)
            sbtest::writeFile(dir, "Gjmb/" + f, "x");
        // A null ini writes no t.zvt at all, whereas an empty but non-null string would write an
        // empty file.
        if (!ini.isNull())
            sbtest::writeFile(dir, "Gjmb/Opt/t.zvt", ini.toUtf8());
        const TemplateState s =
            storyboard::setCurTemplate(program.path(), "t.zvt", frame.width(), frame.height());
        QCOMPARE(int(s.TemplateMode), mode);
        const Ttemplate& t = s.CurTemplate;
        QCOMPARE(QRect(t.X1, t.Y1, t.W1, t.H1), slot);
        // The frame size must equal the slot size in mode 0 too, where the slot is the whole
        // output frame.
        QCOMPARE(QSize(s.FFrameWidth, s.FFrameHeight), slot.size());
        QCOMPARE(QRect(t.EdgeX, t.EdgeY, t.EdgeW, t.EdgeH), edge);
        QCOMPARE(!s.BGVideoFile.isEmpty(), video);
        QCOMPARE(s.TemplateBGOn, background);
        QCOMPARE(!s.TemplateBGFile.isEmpty(), background);
        QCOMPARE(s.TemplateEdgeOn, mode != 0);
        if (mode != 0)
            QCOMPARE(s.TemplateEdgeFile, dir.filePath("Gjmb/wt/edge.png"));
    }

    // The shipped templates read as templates with their own pictures.
    void shippedTemplates() {
        const QString program = QStringLiteral(SUITE_SOURCE_DIR "/resources");
        const QStringList names =
            QDir(program + "/Gjmb/Opt").entryList({"*.zvt"}, QDir::Files, QDir::Name);
        QVERIFY(names.contains("F.zvt"));
        // With F.zvt skipped below, this leaves at least two templates for the loop to check
        // fully.
        QVERIFY(names.size() >= 3);
        for (const QString& name : names) {
            const TemplateState s = storyboard::setCurTemplate(program, name, 1280, 720);
            // F.zvt is the one shipped file expected to give no template, so the checks on edge
            // and frame don't apply to it.
            if (name == "F.zvt") {
                QCOMPARE(int(s.TemplateMode), 0);
                continue;
            }
            QVERIFY2(s.TemplateMode == 1, qPrintable(name));
            QVERIFY(s.TemplateEdgeOn);
            // A QImage that fails to load has width 0, so this proves that the edge picture can be
            // decoded, not just found.
            QVERIFY(QImage(s.TemplateEdgeFile).width() > 0);
            QVERIFY(s.FFrameWidth > 0 && s.FFrameWidth <= 1280);
        }
    }

    // Presets change only transition and pan-and-zoom without durations; cycles go item by
    // item over the pictures; clips are left alone.
    void presets_data() {
        QTest::addColumn<int>("tag");
        QTest::addColumn<QList<int>>("cycle"); // expected transitions item by item, or empty
        QTest::addColumn<QList<int>>("oneOf");
        // A cycle has four entries, one for each picture in the list that presets() builds. A row
        // with both lists empty accepts any ID from 1 to 177.
        QTest::newRow("9 cycles 144, 145") << 9 << QList<int>{144, 145, 144, 145} << QList<int>{};
        QTest::newRow("10 cycles") << 10 << QList<int>{139, 140, 141, 142} << QList<int>{};
        QTest::newRow("11 cycles") << 11 << QList<int>{170, 137, 171, 138} << QList<int>{};
        QTest::newRow("1 fixed 119") << 1 << QList<int>{119, 119, 119, 119} << QList<int>{};
        QTest::newRow("2 one of") << 2 << QList<int>{} << QList<int>{129, 130, 133, 134};
        QTest::newRow("12 one of") << 12 << QList<int>{} << QList<int>{14, 15};
        QTest::newRow("0 any") << 0 << QList<int>{} << QList<int>{};
    }
    void presets() {
        QFETCH(int, tag);
        QFETCH(QList<int>, cycle);
        QFETCH(QList<int>, oneOf);
        // The list becomes picture, clip, picture, picture, picture. The clip at index 1 shows
        // whether cycles count pictures or positions: for tag 9 the second picture must get 145,
        // but counting by position would give it 144.
        StoryboardList list(ListKind::Pictures);
        MyRec clip;
        clip.isVideo = true;
        // Distinct values in the clip make the whole-record comparison below notice a change to
        // its transition or times.
        clip.TransitionID = 77;
        clip.PictureDelay = 4200000;
        clip.TransitionDelay = 0;
        MyRec pic;
        pic.PictureDelay = 4000000;
        pic.TransitionDelay = 500000;
        // A non-zero start value separates presets that leave the field alone (still 6) from
        // preset 0, which resets it to 0.
        pic.LenDirection = 6;
        list.append(pic);
        list.append(clip);
        for (int i = 0; i < 3; ++i)
            list.append(pic);
        draw::Random random(42);
        applyTransitionPreset(list, tag, false, random);
        QCOMPARE(list.at(1), clip);
        // Counts pictures only, so it indexes cycle correctly after the clip is skipped.
        int p = 0;
        for (int i = 0; i < list.count(); ++i) {
            if (i == 1)
                continue;
            const MyRec& r = list.at(i);
            QCOMPARE(r.PictureDelay, qint64(4000000));
            QCOMPARE(r.TransitionDelay, qint64(500000));
            if (!cycle.isEmpty())
                QCOMPARE(r.TransitionID, cycle[p]);
            else if (!oneOf.isEmpty())
                QVERIFY(oneOf.contains(r.TransitionID));
            else
                QVERIFY(r.TransitionID >= 1 && r.TransitionID <= 177);
            if (tag == 9 || tag == 2 || tag == 12) {
                QCOMPARE(r.PushPullLen, 0);
                QCOMPARE(r.LenDirection, 6); // left as it was
            }
            if (tag == 0) {
                QCOMPARE(r.PushPullLen, 0);
                QCOMPARE(r.LenDirection, 0);
            }
            if (tag == 1)
                QVERIFY(r.PushPullLen >= 1 && r.PushPullLen <= 3);
            ++p;
        }

        // The same seed gives the same storyboard.
        StoryboardList again(ListKind::Pictures);
        for (int i = 0; i < 5; ++i)
            again.append(i == 1 ? clip : pic);
        // A fresh generator is needed because the first one has already been handed to a preset
        // run and may have moved on.
        draw::Random same(42);
        applyTransitionPreset(again, tag, false, same);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(again.at(i), list.at(i));
    }

    void presetTimes() {
        StoryboardList list(ListKind::Pictures);
        MyRec pic;
        pic.PictureDelay = 4000000;
        pic.TransitionDelay = 500000;
        list.append(pic);
        draw::Random random(1);
        // With times on, the transition time is both returned and written into the record, but the
        // picture time is only returned: the record keeps 4000000 while the result says 3000000. A
        // caller that wants the new picture time must apply it itself.
        const PresetTimes t = applyTransitionPreset(list, 4, true, random);
        QCOMPARE(t.pictureDelayUs, qint64(3000000));
        QCOMPARE(t.transitionDelayUs, qint64(2600000));
        QCOMPARE(list.at(0).TransitionDelay, qint64(2600000));
        QCOMPARE(list.at(0).PictureDelay, qint64(4000000));
        QCOMPARE(list.at(0).TransitionID, 168);
        const PresetTimes t13 = applyTransitionPreset(list, 13, true, random);
        QCOMPARE(t13.pictureDelayUs, qint64(5000000));
        StoryboardList empty(ListKind::Pictures);
        // An empty list still yields the preset's times, so they come from the preset and not from
        // the records.
        QCOMPARE(applyTransitionPreset(empty, 1, true, random).transitionDelayUs, qint64(1600000));
    }

    void chooserOutcome_data() {
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("chosen");
        QTest::addColumn<bool>("applyTimes");
        QTest::addColumn<bool>("apply");
        QTest::addColumn<bool>("modified");
        // Another preset and times are both chosen here, to show that cancelling overrides them.
        QTest::newRow("cancel") << false << 5 << true << false << false;
        QTest::newRow("same preset, no times: only modified")
            << true << 3 << false << false << true;
        QTest::newRow("same preset with times") << true << 3 << true << true << true;
        QTest::newRow("other preset") << true << 7 << false << true << true;
    }
    void chooserOutcome() {
        QFETCH(bool, accepted);
        QFETCH(int, chosen);
        QFETCH(bool, applyTimes);
        QFETCH(bool, apply);
        QFETCH(bool, modified);
        // The 3 is the current preset, so rows choosing 3 keep it and the others switch.
        const ChooserOutcome o = storyboard::chooserOutcome(accepted, 3, chosen, applyTimes);
        QCOMPARE(o.applyPreset, apply);
        QCOMPARE(o.documentModified, modified);
        // The decoration template is cleared on every accepted row, even when the same preset is
        // kept and nothing is reapplied.
        QCOMPARE(o.clearDecorationTemplate, accepted);
        // After a cancel the current ID 3 is returned, not the 5 that was selected.
        QCOMPARE(o.templateId, accepted ? chosen : 3);
    }

    // The chooser lists the presets in menu order and plays the preview GIFs made at build
    // time from the transition table.
    void chooserPreviews() {
        QList<ChooserEntry> entries;
        for (const PresetMenuEntry& e : kPresetMenu)
            entries << ChooserEntry{QStringLiteral("preset %1").arg(e.tag), e.tag};
        const QString program = testsupport::distDir();
        TemplateChooser chooser(entries, 4, false, program);
        QCOMPARE(chooser.list()->count(), 14);
        // Menu order differs from tag order: tag 4 sits in row 3 and tag 13 in row 1. The chosen
        // tag must therefore come from the entry, not from the row number.
        QCOMPARE(chooser.list()->currentRow(), 3);
        QCOMPARE(chooser.chosenTag(), 4);
        QCOMPARE(chooser.previewFile(), program + "/Template/T4.gif");
        chooser.list()->setCurrentRow(1);
        QCOMPARE(chooser.chosenTag(), 13);
        QCOMPARE(chooser.previewFile(), program + "/Template/T13.gif");
#ifndef STORYBOARD_HAS_PREVIEWS
        // QSKIP leaves the test here, so the GIF checks below run only in builds with previews.
        // The checks above compare path strings and need no files.
        QSKIP("the preset previews are made only when the render folder is built");
#endif
        // Tags 0 to 13 match the 14 list entries counted above.
        for (int tag = 0; tag < 14; ++tag) {
            const QString gif = presetPreviewPath(program, tag);
            QMovie movie(gif);
            QVERIFY2(movie.isValid(), qPrintable(gif));
            QImageReader reader(gif);
            QVERIFY(reader.imageCount() >= 20);
            QVERIFY(reader.supportsAnimation());
            QCOMPARE(reader.size(), QSize(192, 108));
        }
        QVERIFY(!chooser.applyTimes());
    }
};

QTEST_MAIN(TestTemplates)
#include "test_templates.moc"
