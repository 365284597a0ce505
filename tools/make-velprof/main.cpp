// Writes the shipped profile list file from the table in shipped_profiles.cpp:
//   make_velprof <path of Velprof.bvq>

#include "converter/queue/shipped_profiles.h"
#include "platform/ini/ini_document.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_velprof <Velprof.bvq>\n");
        return 2;
    }
    ini::IniDocument doc = ini::IniDocument::fromText(QString(), ini::Encoding::Utf16Le);
    queue::writeProfileList(doc, queue::shippedProfiles());
    QFile f(QString::fromLocal8Bit(argv[1]));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(doc.encode()) < 0) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
