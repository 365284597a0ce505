// The safe formatter for language-file texts: the specifiers the texts use, argument indexes,
// missing and unfit arguments, malformed specifiers kept as text, locale independence.

#include "texts/text_format.h"

#include <QLocale>
#include <QTest>

#include <clocale>
#include <vector>

using texts::FormatArg;

// Registers the vector as a meta-type, which is how the data table stores it and QFETCH gets it
// back.
Q_DECLARE_METATYPE(std::vector<FormatArg>)

class TestTextFormat : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void format_data();
    void format();
    void ignoresLocale();
};

void TestTextFormat::format_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<std::vector<FormatArg>>("args");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("complete");

    using A = std::vector<FormatArg>;
    const QString name = QStringLiteral("Zelvaマルチメディア変換");
    QTest::newRow("%s") << "Find new version of %s. Would you like to download now? " << A{name}
                        << "Find new version of " + name + ". Would you like to download now? "
                        << true;
    QTest::newRow("%d") << "Version: %d.%d.%d.%d" << A{1, 2, 3, 40} << "Version: 1.2.3.40" << true;
    // Indexes count from 0 and an argument may be used twice: %1 is the line break, %0 is "X".
    QTest::newRow("indexed reuse") << "a%1:s%1:sb %0:s" << A{"X", "\n"} << "a\n\nb X" << true;
    // A plain specifier takes the argument after the last one used: %1:s is "b", so %s is argument
    // 2, "c".
    QTest::newRow("index then next") << "%1:s %s %0:s" << A{"a", "b", "c"} << "b c a" << true;
    QTest::newRow("percent") << "%.0f%%" << A{50.4} << "50%" << true;
    QTest::newRow("%.2f") << " : %.2f" << A{12.346} << " : 12.35" << true;
    QTest::newRow("%f default precision") << "%f" << A{2.0} << "2.00" << true;
    QTest::newRow("%f takes an integer") << "%.1f" << A{3} << "3.0" << true;
    QTest::newRow("%.3f fps") << "%s %.3f fps" << A{"FrameRate:", 29.97} << "FrameRate: 29.970 fps"
                              << true;
    QTest::newRow("%.1d") << "%d.%.1d" << A{3, 5} << "3.5" << true;
    // For integers the precision is a minimum number of digits, filled with zeros: 45 at .3
    // becomes 045.
    QTest::newRow("%.2d time") << "%.2d:%.2d:%.2d.%.3d" << A{1, 2, 3, 45} << "01:02:03.045" << true;
    // The sign is not counted as a digit, so -5 at .3 has three digits after the minus.
    QTest::newRow("%.2d negative") << "%.3d" << A{-5} << "-005" << true;
    QTest::newRow("%3d") << "[%3d KB/s]" << A{7} << "[  7 KB/s]" << true;
    QTest::newRow("left aligned") << "[%-4s]" << A{"ab"} << "[ab  ]" << true;
    QTest::newRow("%x") << "%s[x%x]" << A{"jpn", 0x1a} << "jpn[x1A]" << true;
    // A negative value that fits 32 bits prints as 8 hex digits, not 16.
    QTest::newRow("%x negative") << "%x" << A{-1} << "FFFFFFFF" << true;
    QTest::newRow("%2:.2d") << "%0:s %2:.2d %1:d" << A{"a", 7, 8} << "a 08 7" << true;
    QTest::newRow("upper-case type") << "%S and %1:S" << A{"x", "y"} << "x and y" << true;
    QTest::newRow("string precision") << "%.3s" << A{"abcdef"} << "abc" << true;
    // 2 to the 40th does not fit 32 bits, so this fails if the value is narrowed on the way.
    QTest::newRow("large integer") << "%d" << A{qint64(1) << 40} << "1099511627776" << true;
    QTest::newRow("no specifiers") << "plain & text" << A{} << "plain & text" << true;

    // Faults: kept as text, never a crash, and reported.
    QTest::newRow("missing argument") << "of %s and %s" << A{"a"} << "of a and %s" << false;
    QTest::newRow("missing indexed argument") << "%0:s%5:s" << A{"a"} << "a%5:s" << false;
    QTest::newRow("no arguments at all") << "%s %d %.2f" << A{} << "%s %d %.2f" << false;
    // Text is not converted, even when it looks like a number. The one conversion accepted is an
    // integer for %f.
    QTest::newRow("text for %d") << "%d" << A{"12"} << "%d" << false;
    QTest::newRow("number for %s") << "%s" << A{12} << "%s" << false;
    QTest::newRow("unknown type") << "%n %p %e %u" << A{1, 2, 3, 4} << "%n %p %e %u" << false;
    QTest::newRow("printf attack") << "%n%n%n%s%s%s%s%s%s" << A{} << "%n%n%n%s%s%s%s%s%s" << false;
    QTest::newRow("trailing percent") << "100%" << A{} << "100%" << false;
    // The blank after "%" ends the parse, only the "%" is kept as text, and scanning resumes
    // behind it. So %s is still filled, yet the result counts as incomplete.
    QTest::newRow("percent blank") << "50% off %s" << A{"x"} << "50% off x" << false;
    QTest::newRow("star width") << "%*d" << A{3, 4} << "%*d" << false;
    QTest::newRow("huge width") << "%999999999d" << A{1} << "%999999999d" << false;
    // 256 has three digits and passes the digit limit, then fails the width limit. The row above
    // already stops at its fourth digit.
    QTest::newRow("width over 255") << "%256d" << A{1} << "%256d" << false;
    // An empty argument is not a missing one: it is filled and padded to the largest width
    // allowed.
    QTest::newRow("width 255") << "%255s" << A{""} << QString(255, u' ') << true;
    QTest::newRow("precision without digits") << "%.s" << A{"x"} << "%.s" << false;
    // The index is read, but the pattern ends before a type letter.
    QTest::newRow("index without type") << "%1:" << A{"a", "b"} << "%1:" << false;
}

void TestTextFormat::format() {
    QFETCH(QString, pattern);
    QFETCH(std::vector<FormatArg>, args);
    QFETCH(QString, expected);
    QFETCH(bool, complete);
    // Both text and completeness are compared, since a pattern kept as text could otherwise pass
    // for a good result.
    const texts::FormatOutcome outcome = texts::formatTextChecked(pattern, args);
    QCOMPARE(outcome.text, expected);
    QCOMPARE(outcome.complete(), complete);
}

void TestTextFormat::ignoresLocale() {
    // A default-constructed QLocale holds the current default, which is put back at the end.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    // If the locale is not installed the call changes nothing, and just the QLocale default is
    // German.
    std::setlocale(LC_ALL, "de_DE.UTF-8"); // when installed
    // German rules would write 1.234,50 and might group the integer.
    QCOMPARE(texts::formatText(u"%.2f MB, %d", {1234.5, 1234567}),
             QStringLiteral("1234.50 MB, 1234567"));
    std::setlocale(LC_ALL, "C.UTF-8");
    QLocale::setDefault(saved);
}

QTEST_GUILESS_MAIN(TestTextFormat)
#include "test_text_format.moc"
