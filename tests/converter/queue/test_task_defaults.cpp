// Task records: defaults read from and written to the settings file's defaults section, task
// creation, the partial copy and the node record rule.

#include "converter/queue/my_rec.h"
#include "converter/queue/out_file_set.h"
#include "platform/ini/ini_document.h"

#include <QLocale>
#include <QTest>

using namespace queue;

namespace {

// Turns short settings texts into documents and checks what the readers, the writer and the record
// builders make of them. The path under test runs from settings text through readTaskDefaults or
// readSubtitleDefaults into a TaskDefaults, and from there through OutFileSet::create into a new
// task. A reader changes an existing TaskDefaults in place, so a key that is absent or unusable
// leaves the value already there. The later slots work on finished records: setOutFileSet copies
// part of one task into another, and makeQueueNode derives a queue node from a template and shared
// counters.
ini::IniDocument docOf(const QString& text) {
    return ini::IniDocument::fromText(text, ini::Encoding::Utf16Le);
}

} // namespace

// Qt Test runs the private slots, and a slot whose name ends in _data supplies the rows for the
// slot without that ending. Each slot builds its own records; the default locale is the one thing
// changed outside them.
class TestTaskDefaults : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void builtInDefaultsWithoutSection() {
        TaskDefaults d;
        // The document has a section, but not the defaults section, so no key is found and the
        // values built into TaskDefaults must come through to the new task.
        readTaskDefaults(docOf("[Options]\r\n"), d);
        const OutFileSet t = OutFileSet::create(d);
        QVERIFY(t.chkCropAddBarChecked);
        QCOMPARE(t.edtAudioVolumeText, QString("256"));
        QCOMPARE(t.edtScaleText, QString("320:240"));
        QCOMPARE(t.edtRotateText, QString("90"));
        QCOMPARE(t.edtSetPTSText, QString("0.5*PTS"));
        QCOMPARE(t.sEdAddImageLeftValue, 10);
        QCOMPARE(t.sEdAddTextTopValue, 10);
        QCOMPARE(t.btnTransparentColorColorValue, quint32(0xFFFFFF));
        QCOMPARE(t.edtAlphaBlendValue, 255);
        QCOMPARE(t.TextFontDalog, OverlayFont{});
        QCOMPARE(t.TextFontDalog.name, QString("Tahoma"));
        QVERIFY(t.TextFontDalog.bold);
        // The indexes start at -1, not 0, because 0 is a real choice: the first item.
        QCOMPARE(t.cbxProfile1ItemIndex, -1);
        QCOMPARE(t.cbxProfile2ItemIndex, -1);
        QCOMPARE(t.IFP_AudioTrackIndex, -1);
        QCOMPARE(t.SubtitleFontSize, 26);
        QCOMPARE(t.SubtitleEncoding, quint8(100));
    }

    void readKeys_data() {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<int>("which");
        QTest::addColumn<qint64>("expected");
        // which: 0 grpNorm, 1 crop-bar flag, 2 image start time, 3 text end time,
        // 4 channels, 5 brightness
        QTest::newRow("integer") << "101=1" << 0 << qint64(1);
        // Text that is not a whole number must not be read up to its first bad character or turned
        // into some other value; the field stays at 0.
        QTest::newRow("not a number keeps default") << "101=x1" << 0 << qint64(0);
        // This flag is true by default, so a result of 0 shows that the key was really read.
        QTest::newRow("bool zero") << "211=0" << 1 << qint64(0);
        // Any nonzero integer counts as true: 7 is stored as true and comes out as 1 in the
        // comparison.
        QTest::newRow("bool other integer") << "211=7" << 1 << qint64(1);
        QTest::newRow("time 32-bit") << "407=2147483647" << 2 << qint64(2147483647);
        QTest::newRow("time negative") << "407=-5" << 2 << qint64(-5);
        // 7200000000 is above 4294967295, the largest unsigned 32-bit number, so the value must be
        // parsed and stored in 64 bits.
        QTest::newRow("time 64-bit") << "506=7200000000" << 3 << qint64(7200000000);
        QTest::newRow("byte in range") << "313=2" << 4 << qint64(2);
        // 300 does not fit in a byte. Cut down to 8 bits it would become 44, so the range has to
        // be checked before the value is narrowed.
        QTest::newRow("byte out of range keeps") << "313=300" << 4 << qint64(0);
        QTest::newRow("negative slider") << "310=-40" << 5 << qint64(-40);
        QTest::newRow("decimal text is not an integer") << "310=1.5" << 5 << qint64(0);
    }
    void readKeys() {
        QFETCH(QString, lines);
        QFETCH(int, which);
        QFETCH(qint64, expected);
        TaskDefaults d;
        readTaskDefaults(docOf("[EditDefaultValue_DVD]\r\n" + lines + "\r\n"), d);
        // Fields of different types are widened to qint64 so that one column can hold the expected
        // value; the order here must match the numbers used in the which column.
        const qint64 values[] = {d.grpNormItemIndex,     d.chkCropAddBarChecked,
                                 d.AddImgStartTimeValue, d.AddTextEndTimeValue,
                                 d.AudioFilterChennls,   d.trbBrightnessPosition};
        QCOMPARE(values[which], expected);
    }

    void fontStyle_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::newRow("italic,bold") << "510=[fsItalic,fsBold]" << true << true << false;
        // The order of the names inside the brackets does not matter: this row and the one above
        // give the same style.
        QTest::newRow("bold,italic") << "510=[fsBold,fsItalic]" << true << true << false;
        // An empty set is a value of its own and clears the built-in bold, whereas a missing key
        // 510, as in the next row, leaves bold on.
        QTest::newRow("none") << "510=[]" << false << false << false;
        QTest::newRow("missing key") << "509=12" << true << false << false;
        QTest::newRow("underline only") << "510=[fsUnderline]" << false << false << true;
    }
    void fontStyle() {
        QFETCH(QString, line);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        TaskDefaults d;
        readTaskDefaults(docOf("[EditDefaultValue_DVD]\r\n" + line + "\r\n"), d);
        QCOMPARE(d.TextFont.bold, bold);
        QCOMPARE(d.TextFont.italic, italic);
        QCOMPARE(d.TextFont.underline, underline);
    }

    // Every written key reads back, under a decimal-comma locale as well, and key 314 is not
    // written.
    void writeReadRoundTrip_data() {
        QTest::addColumn<QString>("locale");
        QTest::newRow("C") << "C";
        QTest::newRow("German") << "de_DE";
    }
    void writeReadRoundTrip() {
        QFETCH(QString, locale);
        // Set before writing and reading, so that a number formatted or parsed by the default
        // locale would show up, for example as grouped digits in 5000000000.
        QLocale::setDefault(QLocale(locale));
        TaskDefaults d;
        d.grpNormItemIndex = 1;
        d.chkCropAddBarChecked = false;
        d.edtAudioVolumeText = "512";
        d.edtImageFileText = QString::fromUtf8("/tmp/写真 1.png");
        d.trbContrastPosition = -55;
        d.AudioFilterChennls = 2;
        // Given a value other than its default on purpose: only then does reading back 0 show that
        // the field was left out.
        d.RotateDegree = 2;
        d.btnTransparentColorColorValue = 0x00FF00FF;
        d.AddImgEndTimeValue = 5000000000;
        d.AddTextStartTimeValue = -1;
        // The four flags are bold, italic, underline and strikeout, so this font must be written
        // under key 510 as [fsItalic,fsStrikeOut].
        d.TextFont = {"DejaVu Sans", 12, 0x0000FF, false, true, false, true};
        d.AutoPadBlackBarOrCropLeftRight = 2;
        d.EnabledCBR = true;
        ini::IniDocument doc = docOf("[Options]\r\n");
        writeTaskDefaults(doc, d);
        QVERIFY(!doc.value(QString(kDefaultsSection), u"314").has_value());
        QCOMPARE(*doc.value(QString(kDefaultsSection), u"510"), QString("[fsItalic,fsStrikeOut]"));
        QCOMPARE(*doc.value(QString(kDefaultsSection), u"408"), QString("5000000000"));
        // Goes through the encoded bytes and not just the document in memory. parse is told no
        // encoding, so it has to work that out itself, and the Japanese file name must survive.
        const ini::IniDocument back = ini::IniDocument::parse(doc.encode());
        TaskDefaults r;
        readTaskDefaults(back, r);
        d.RotateDegree = 0; // never written
        QCOMPARE(r, d);
        // The default locale belongs to the whole process, so it is put back for the slots that
        // follow.
        QLocale::setDefault(QLocale::c());
    }

    void subtitleDefaults() {
        TaskDefaults d;
        // The subtitle values come from another section and use named keys instead of numbers. The
        // margin abc is not a number, so the built-in 20 stays.
        readSubtitleDefaults(docOf("[Options_DVD]\r\nSubTitleFontSize=30\r\nSubtitleEncoding="
                                   "128\r\nSubTitleColorValue=255\r\nSubTitleMarginV=abc\r\n"),
                             d);
        QCOMPARE(d.SubtitleFontSize, 30);
        QCOMPARE(d.SubtitleEncoding, quint8(128));
        QCOMPARE(d.btnPrimaryColourValue, quint32(255));
        QCOMPARE(d.SubMarginV, 20);
        QCOMPARE(OutFileSet::create(d).SubtitleFontSize, 30);
    }

    void copyKeepsDocumentedFields() {
        OutFileSet b = OutFileSet::create(TaskDefaults{});
        b.FileName = "/in/b.mkv";
        b.ProfileStr = "profile-b";
        b.IFP_VideoWidth = 720;
        b.IFP_IsMKVVideo = true;
        b.IFP_IOFileDuration = 99;
        b.AVSFile.SubTitleCount = 3;
        b.AddBitmap = QImage(4, 4, QImage::Format_ARGB32);
        b.AddBitmap.fill(Qt::red);
        // From here to IFP_AudioCount both records get different values, so a field that was
        // copied by mistake cannot pass unnoticed.
        b.IFP_Rotation = 90;
        b.IFP_Format = "RGB";
        b.IFP_VideoWidth_Original = 1440;
        b.toAVSFileName = "b.avs";
        b.ChangeToDisplayAspectRatio = "1.333";
        b.IFP_AudioCount = 2;
        b.TextFontDalog.size = 40;

        OutFileSet a = OutFileSet::create(TaskDefaults{});
        a.IFP_Rotation = 270;
        a.IFP_Format = "YUV";
        a.IFP_VideoWidth_Original = -1;
        a.toAVSFileName = "a.avs";
        a.ChangeToDisplayAspectRatio = "1.778";
        a.IFP_AudioCount = 1;
        a.setOutFileSet(b);

        QCOMPARE(a.FileName, b.FileName);
        QCOMPARE(a.ProfileStr, b.ProfileStr);
        QCOMPARE(a.IFP_VideoWidth, 720);
        QVERIFY(a.IFP_IsMKVVideo);
        QCOMPARE(a.IFP_IOFileDuration, qint64(99));
        QCOMPARE(a.AVSFile, b.AVSFile);
        QCOMPARE(a.TextFontDalog.size, 40);
        QCOMPARE(a.AddBitmap, b.AddBitmap);
        // QImage shares its pixels on plain assignment, which would make both pointers equal.
        // Different pointers show that the pixels were duplicated.
        QVERIFY(a.AddBitmap.constBits() != b.AddBitmap.constBits()); // a copy of its own
        QCOMPARE(a.IFP_Rotation, 270);
        QCOMPARE(a.IFP_Format, QString("YUV"));
        QCOMPARE(a.IFP_VideoWidth_Original, -1);
        QCOMPARE(a.toAVSFileName, QString("a.avs"));
        QCOMPARE(a.ChangeToDisplayAspectRatio, QString("1.778"));
        QCOMPARE(a.IFP_AudioCount, quint8(1));
    }

    void nodeRecord_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("merged");
        QTest::addColumn<bool>("checkBox");
        QTest::addColumn<bool>("ticked");
        QTest::newRow("disc") << 0 << false << false << false;
        QTest::newRow("title") << 1 << false << true << true;
        QTest::newRow("title merged") << 1 << true << false << false;
        // A chapter gets a check box but starts unticked, unlike a title, group or file.
        QTest::newRow("chapter") << 2 << false << true << false;
        QTest::newRow("chapter merged") << 2 << true << false << false;
        QTest::newRow("group") << 3 << false << true << true;
        QTest::newRow("file") << 4 << false << true << true;
        QTest::newRow("file merged") << 4 << true << false << false;
        // A kind outside the known ones gets neither box nor tick.
        QTest::newRow("other") << 7 << false << false << false;
    }
    void nodeRecord() {
        QFETCH(int, kind);
        QFETCH(bool, merged);
        QFETCH(bool, checkBox);
        QFETCH(bool, ticked);
        MyRec templ;
        templ.ImageIndex = kind;
        templ.Merged = merged;
        NodeCounters counters;
        const MyRec r = makeQueueNode(templ, counters);
        QCOMPARE(r.checkType == CheckType::CheckBox, checkBox);
        QCOMPARE(r.checkState == CheckState::Checked, ticked);
    }

    void nodeNumbersNeverReused() {
        NodeCounters counters;
        // The template carries leftovers of a run, progress 50 and task index 3. The new node must
        // keep the caption but start with both at -1.
        MyRec templ;
        templ.ImageIndex = kNodeFile;
        templ.Caption = "clip";
        templ.Progress = 50;
        templ.TaskIndex = 3;
        const MyRec first = makeQueueNode(templ, counters);
        QCOMPARE(first.Id, QString("NodeID1"));
        QCOMPARE(first.TaskID, 1);
        QCOMPARE(first.Caption, QString("clip"));
        QCOMPARE(first.Progress, -1.0);
        QCOMPARE(first.TaskIndex, -1);
        QCOMPARE(first.elespTime, QString("00:00 / 00:00"));
        QVERIFY(first.MergedUseInCore);
        // The same template with the same counters gives a new number, so numbering depends on the
        // counters and not on the template's content.
        const MyRec second = makeQueueNode(templ, counters);
        QCOMPARE(second.Id, QString("NodeID2"));
        QCOMPARE(second.TaskID, 2);
    }
};

// Runs the slots without creating any application object, so nothing tested here may depend on
// one.
QTEST_APPLESS_MAIN(TestTaskDefaults)
#include "test_task_defaults.moc"
