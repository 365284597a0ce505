#pragma once
// The program state of a main window under test: a temporary data folder, the shipped
// resources and profiles, and the output folder in the temporary folder.

#include "converter/queue/profile_list.h"
#include "converter/queue/program_state.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/suite_options.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace windowtest {

inline queue::ProgramState stateIn(const QTemporaryDir& dir) {
    queue::ProgramState st;
    st.AppDir = QStringLiteral(SUITE_SOURCE_DIR "/resources/");
    st.TempDir = dir.filePath("Temp/");
    QDir().mkpath(st.TempDir);
    st.OptionsFile = dir.filePath("Options.bvs");
    (void)ini::ensureOptionsFile(st.OptionsFile);
    st.settings.outputFolder = dir.path() + '/';
    st.settings.profile1 = 1;
    st.settings.profile2 = 2;
    QFile list(st.AppDir + "Velprof.bvq");
    if (list.open(QIODevice::ReadOnly))
        st.profiles = queue::loadProfileList(ini::IniDocument::parse(list.readAll())).list;
    return st;
}

} // namespace windowtest
