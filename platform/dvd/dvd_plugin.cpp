/*
 * Keeps one DVD source open between calls for the whole process. A matching initialisation text
 * must come first; then counting titles opens the source, and title reads and the scrambled check
 * use that same disc. A disc is held only while the layer is ready.
 */
#include "platform/dvd/dvd_plugin.h"

#include "platform/dvd/dvd_disc.h"

extern "C" {
#include <dvdread/version.h>
}

#include <memory>

#ifndef SUITE_DVD_INIT_TEXT
#error "SUITE_DVD_INIT_TEXT is set by platform/dvd/CMakeLists.txt"
#endif

namespace dvd {
namespace {

struct State {
    bool ready = false;
    std::unique_ptr<Disc> disc;
};

State& state() {
    static State s;
    return s;
}

core::Error notLoaded() {
    return core::fail(QStringLiteral("DVD plug-in library is not loaded."));
}

} // namespace

QString buildInitText() {
    return QStringLiteral(SUITE_DVD_INIT_TEXT);
}

bool initialize(const QString& text) {
    state().ready = text == buildInitText();
    if (!state().ready)
        state().disc.reset();
    return state().ready;
}

bool isReady() {
    return state().ready;
}

core::Result<int> enumTitles(const QString& path) {
    if (!state().ready)
        return notLoaded();
    // The old disc is released before the new one is opened, so a failed open leaves no source
    // behind and later title reads return false.
    state().disc.reset();
    auto disc = Disc::open(path);
    if (!disc)
        return 0;
    state().disc = std::move(disc.value());
    return state().disc->titleCount();
}

core::Result<bool> readTitle(int index, DvdTitle& title) {
    if (!state().ready)
        return notLoaded();
    title = DvdTitle{};
    return state().disc && state().disc->readTitle(index, title);
}

bool lastSourceScrambled() {
    return state().disc && state().disc->scrambledSeen();
}

int libraryVersion() {
    return DVDREAD_VERSION;
}

} // namespace dvd
