#pragma once
// A test main that runs every test of a class twice: once under the C locale and once with a
// locale whose decimal separator is a comma (German), so that parsers and formatters that
// leak the locale fail. Also sets the C library's numeric locale when the system has one.

#include <QCoreApplication>
#include <QLocale>
#include <QtTest>

#include <clocale>

namespace testsupport {

// Switches Qt's default locale (and, when installed, the C numeric locale) to German.
inline void useCommaLocale() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE"}) {
        if (std::setlocale(LC_NUMERIC, name))
            break;
    }
}

inline void useCLocale() {
    QLocale::setDefault(QLocale::c());
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace testsupport

#define SUITE_TEST_MAIN_WITH_COMMA_LOCALE(TestClass, ApplicationClass)                             \
    int main(int argc, char** argv) {                                                              \
        ApplicationClass app(argc, argv);                                                          \
        TestClass test;                                                                            \
        testsupport::useCLocale();                                                                 \
        int failed = QTest::qExec(&test, argc, argv);                                              \
        testsupport::useCommaLocale();                                                             \
        failed += QTest::qExec(&test, argc, argv);                                                 \
        testsupport::useCLocale();                                                                 \
        return failed;                                                                             \
    }
