#pragma once
// One opened DVD source (a device, a folder holding VIDEO_TS, or an ISO image) over
// libdvdread: its titles as DvdTitle records and the sectors of a title's chapters.
// libdvdread's messages go to the suite's log. One object is used by one thread at a time;
// every opened title source has its own Disc, so reads never share a libdvdread handle.

#include "platform/core/result.h"
#include "platform/dvd/dvd_records.h"

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <memory>

namespace dvd {

constexpr int kSectorBytes = 2048;

// One cell of a title's chosen chapters (first angle only), in its title set's VOB sectors.
struct CellRange {
    uint32_t firstSector = 0;
    uint32_t lastSector = 0; // inclusive
    uint32_t lastVobuSector = 0;
    int64_t duration90k = 0; // playback time from the IFO, 90 kHz ticks
};

// What a title source reads: the cells of chapters from..to in playing order.
struct TitlePlan {
    int titleSet = 0; // VTS number, 1..99
    QList<CellRange> cells;
    std::array<uint32_t, 16> palette{}; // the PGC's subpicture colours, 0x00YYCrCb
    double lengthSec = 0;               // of the chosen chapters
    bool wide = false;                  // 16:9
    int height = 0;
    // The first cell starts the title: the sound multiplexed ahead of its first picture is
    // the title's own, not the end of an earlier chapter's.
    bool titleStart = false;
};

class Disc {
public:
    ~Disc();
    Disc(const Disc&) = delete;
    Disc& operator=(const Disc&) = delete;

    // Opens the source and reads its title table; fails when there is no readable one.
    static core::Result<std::unique_ptr<Disc>> open(const QString& path);

    int titleCount() const;
    // Fills title (cleared first) for title index 0..titleCount()-1. False when the title's
    // IFO (and its backup) cannot be read, or its video sectors are scrambled; then the
    // record stays cleared and, for scrambling, scrambledSeen() turns true.
    bool readTitle(int index, DvdTitle& title);
    bool scrambledSeen() const;

    // The cells of chapters fromChapter..toChapter (0-based, toChapter clamped to the last)
    // of title index.
    core::Result<TitlePlan> plan(int index, int fromChapter, int toChapter);
    // Reads count sectors from the title set's VOBs at sector; returns the sectors read or -1.
    int readSectors(int titleSet, uint32_t sector, int count, uint8_t* data);

private:
    Disc();
    struct Impl;
    std::unique_ptr<Impl> d;
};

// True when a 2048-byte pack is an MPEG video pack whose PES header marks it scrambled.
bool isScrambledVideoPack(const uint8_t* pack);

} // namespace dvd
