/*
 * Reads a DVD's title structure through libdvdread and turns it into title records and lists of
 * sector ranges. Opening a disc loads the disc-wide title table; title sets and their VOB files
 * are opened on first use and kept until the disc closes. Describing a title and planning its
 * reading both go through the same checked lookup from title index to program chain (PGC), and
 * both count first-angle cells only, so their times agree. The sectors in a plan are then read
 * from the VOBs of the title set it names.
 */
#include "platform/dvd/dvd_disc.h"

#include "platform/media/logger.h"

extern "C" {
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <dvdread/ifo_types.h>
}

#include <QFile>
#include <QHash>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace dvd {

const char* streamTypeName(uint32_t code) {
    switch (code) {
    case kStreamMpeg1:
        return "MPEG-1";
    case kStreamMpeg2:
        return "MPEG-2";
    case kStreamMpa:
        return "MPA";
    case kStreamAc3:
        return "AC3";
    case kStreamDts:
        return "DTS";
    case kStreamLpcm:
        return "LPCM";
    case kStreamSub:
        return "SUB";
    default:
        return "Unknown";
    }
}

namespace {

void logLine(void*, dvd_logger_level_t level, const char* format, va_list args) {
    // Longer messages are cut to 511 characters; vsnprintf ends the text with a zero in either
    // case.
    char text[512];
    std::vsnprintf(text, sizeof text, format, args);
    const media::LogLevel ours = level == DVD_LOGGER_LEVEL_ERROR  ? media::LogLevel::Error
                                 : level == DVD_LOGGER_LEVEL_WARN ? media::LogLevel::Warning
                                                                  : media::LogLevel::Debug;
    media::Logger::instance().write(ours,
                                    QStringLiteral("dvdread: ") + QString::fromLocal8Bit(text));
}

const dvd_logger_cb kLogger{logLine};

int bcd(uint8_t v) {
    // Each half byte is one decimal digit: 0x59 gives 5 * 10 + 9 = 59.
    return (v >> 4) * 10 + (v & 0x0f);
}

// A BCD playback time as 90 kHz ticks; the frame field's rate bits say 25 or 29.97.
int64_t ticks(const dvd_time_t& t) {
    const int64_t seconds = bcd(t.hour) * 3600 + bcd(t.minute) * 60 + bcd(t.second);
    // The low six bits are the BCD frame count, the top two the rate. One frame is 90000 / 25 =
    // 3600 ticks, or 3003 at 29.97. For 1 min 2 s and a frame byte of 0x52, that is 12 frames at
    // 25: 62 * 90000 + 12 * 3600 = 5623200.
    const int frames = bcd(t.frame_u & 0x3f);
    const bool ntsc = ((t.frame_u >> 6) & 3) == 3;
    return seconds * 90000 + (ntsc ? frames * 3003 : frames * 3600);
}

// The code packs two letters, high byte first: 0x656E gives "en". Anything but two lower-case
// letters leaves the field all zero.
void copyLanguage(char* out, uint16_t code) {
    std::memset(out, 0, kNameSize);
    const char a = char(code >> 8), b = char(code & 0xff);
    if (a >= 'a' && a <= 'z' && b >= 'a' && b <= 'z') {
        out[0] = a;
        out[1] = b;
    }
}

uint32_t audioType(int format) {
    switch (format) {
    case 0:
        return kStreamAc3;
    case 2:
    case 3:
        return kStreamMpa;
    case 4:
        return kStreamLpcm;
    case 6:
        return kStreamDts;
    default:
        // An unknown format still yields a stream record; audioId() then gives it the id 0.
        return 0;
    }
}

// The PS id FFmpeg's demuxer gives the n-th physical stream of that type; 0 for unknown.
uint32_t audioId(uint32_t type, int n) {
    // n comes from a three-bit field, 0..7, so the AC3 ids 0x80..0x87 end just before the DTS ids
    // begin at 0x88.
    switch (type) {
    case kStreamAc3:
        return 0x80 + uint32_t(n);
    case kStreamDts:
        return 0x88 + uint32_t(n);
    case kStreamLpcm:
        return 0xA0 + uint32_t(n);
    case kStreamMpa:
        return 0x1C0 + uint32_t(n);
    default:
        return 0;
    }
}

struct IfoDeleter {
    void operator()(ifo_handle_t* h) const {
        if (h)
            ifoClose(h);
    }
};
using IfoPtr = std::unique_ptr<ifo_handle_t, IfoDeleter>;

struct FileDeleter {
    void operator()(dvd_file_t* f) const {
        if (f)
            DVDCloseFile(f);
    }
};
using FilePtr = std::unique_ptr<dvd_file_t, FileDeleter>;

// Cells of other angles than the first are skipped everywhere.
bool firstAngle(const cell_playback_t& cell) {
    // An angle block holds one cell per angle in a row, and its first cell belongs to the first
    // angle. Cells outside such blocks count for all angles.
    return cell.block_type != BLOCK_TYPE_ANGLE_BLOCK || cell.block_mode == BLOCK_MODE_FIRST_CELL;
}

// The playback time of cells first..end-1 (1-based), first angle only.
int64_t cellTicks(const pgc_t* pgc, int first, int end) {
    int64_t sum = 0;
    // end may lie past the table, so the cell count bounds the loop too; an empty range gives 0.
    for (int cell = first; cell < end && cell <= pgc->nr_of_cells; ++cell) {
        const cell_playback_t& c = pgc->cell_playback[cell - 1];
        if (firstAngle(c))
            sum += ticks(c.playback_time);
    }
    return sum;
}

} // namespace

bool isScrambledVideoPack(const uint8_t* p) {
    // Needs the pack start code 00 00 01 BA and the bits 01 that mark an MPEG-2 pack header; other
    // sectors count as not scrambled.
    if (p[0] != 0 || p[1] != 0 || p[2] != 1 || p[3] != 0xBA || (p[4] & 0xC0) != 0x40)
        return false;
    // The header is 14 bytes plus 0 to 7 stuffing bytes, whose number is in the low three bits of
    // byte 13.
    int pos = 14 + (p[13] & 7);
    // Requiring nine bytes keeps the reads below inside the sector, also after a packet length
    // that points past its end.
    while (pos + 9 <= kSectorBytes && p[pos] == 0 && p[pos + 1] == 0 && p[pos + 2] == 1) {
        const int id = p[pos + 3];
        const int length = (p[pos + 4] << 8) | p[pos + 5];
        // The first video packet decides. The two bits under 0x30 are its scrambling control, zero
        // for plain data; other packets are skipped by their length.
        if (id >= 0xE0 && id <= 0xEF)
            return (p[pos + 6] & 0x30) != 0;
        pos += 6 + length;
    }
    return false;
}

// Owns the reader and what was opened through it. The hashes are keyed by title set number and
// hold shared_ptr because QHash needs values it can copy.
struct Disc::Impl {
    dvd_reader_t* reader = nullptr;
    IfoPtr vmg;
    QHash<int, std::shared_ptr<ifo_handle_t>> vts;
    QHash<int, std::shared_ptr<dvd_file_t>> vobs;
    bool scrambled = false;

    ~Impl() {
        // Files and IFO handles belong to the reader and must close before it. Members are
        // destroyed only after this body, which would be too late, so they are emptied by hand.
        vobs.clear();
        vts.clear();
        vmg.reset();
        if (reader)
            DVDClose(reader);
    }

    ifo_handle_t* titleSet(int n) {
        auto it = vts.find(n);
        if (it != vts.end())
            return it->get();
        ifo_handle_t* h = ifoOpen(reader, n);
        // A set that lacks one of these tables counts as unreadable, so users of a returned handle
        // need not test them again.
        if (h && (!h->vtsi_mat || !h->vts_pgcit || !h->vts_ptt_srpt)) {
            ifoClose(h);
            h = nullptr;
        }
        // A failure is stored as null too, so a bad set is tried only once. shared_ptr runs its
        // deleter even for null, which is why the deleter tests the pointer.
        std::shared_ptr<ifo_handle_t> held(h, IfoDeleter{});
        vts.insert(n, held);
        return h;
    }
    dvd_file_t* titleVobs(int n) {
        auto it = vobs.find(n);
        if (it != vobs.end())
            return it->get();
        // As with the IFOs, a file that fails to open is remembered as null.
        std::shared_ptr<dvd_file_t> f(DVDOpenFile(reader, n, DVD_READ_TITLE_VOBS), FileDeleter{});
        vobs.insert(n, f);
        return f.get();
    }
    // The title's set, its PGC and the title table entry; null when unreadable.
    pgc_t* titlePgc(int index, ifo_handle_t** setOut, title_info_t** infoOut) {
        if (!vmg || index < 0 || index >= vmg->tt_srpt->nr_of_srpts)
            return nullptr;
        // The title table names the title set and the title's number within it, and that title's
        // first chapter names the PGC. These numbers count from 1 and the arrays from 0, so each
        // is checked against its table before 1 is taken off.
        title_info_t* info = &vmg->tt_srpt->title[index];
        ifo_handle_t* set = titleSet(info->title_set_nr);
        if (!set || info->vts_ttn < 1 || info->vts_ttn > set->vts_ptt_srpt->nr_of_srpts)
            return nullptr;
        const ttu_t& ttu = set->vts_ptt_srpt->title[info->vts_ttn - 1];
        if (ttu.nr_of_ptts < 1)
            return nullptr;
        const int pgcn = ttu.ptt[0].pgcn;
        if (pgcn < 1 || pgcn > set->vts_pgcit->nr_of_pgci_srp)
            return nullptr;
        pgc_t* pgc = set->vts_pgcit->pgci_srp[pgcn - 1].pgc;
        if (!pgc || !pgc->program_map || !pgc->cell_playback || pgc->nr_of_cells < 1)
            return nullptr;
        *setOut = set;
        *infoOut = info;
        return pgc;
    }
    // Cell numbers (1-based, half-open) of chapter c (0-based) of the title.
    static std::pair<int, int> chapterCells(const ttu_t& ttu, const pgc_t* pgc, int c) {
        // With 10 cells and programs that start at cells 1, 4 and 9, one per chapter, the first
        // chapter is {1, 4} and the last {9, 11}. A chapter with no later valid program after it
        // runs to the last cell.
        const int pgn = ttu.ptt[c].pgn;
        const int first = pgn >= 1 && pgn <= pgc->nr_of_programs ? pgc->program_map[pgn - 1] : 1;
        const int nextPgn = c + 1 < ttu.nr_of_ptts ? ttu.ptt[c + 1].pgn : 0;
        const int end = nextPgn > pgn && nextPgn <= pgc->nr_of_programs
                            ? pgc->program_map[nextPgn - 1]
                            : pgc->nr_of_cells + 1;
        // An end before the start becomes an empty range.
        return {first, std::max(first, end)};
    }
};

Disc::Disc() : d(std::make_unique<Impl>()) {}
Disc::~Disc() = default;

core::Result<std::unique_ptr<Disc>> Disc::open(const QString& path) {
    // The constructor is private, so make_unique cannot be used here.
    std::unique_ptr<Disc> disc(new Disc);
    const QByteArray local = QFile::encodeName(path);
    disc->d->reader = DVDOpen2(nullptr, &kLogger, local.constData());
    if (!disc->d->reader)
        return core::fail(QStringLiteral("cannot open the DVD source %1").arg(path));
    // IFO 0 describes the whole disc. The other methods rely on its title table being there, so a
    // disc without one is never handed out; the early return closes what was opened.
    disc->d->vmg.reset(ifoOpen(disc->d->reader, 0));
    if (!disc->d->vmg || !disc->d->vmg->tt_srpt || disc->d->vmg->tt_srpt->nr_of_srpts < 1)
        return core::fail(QStringLiteral("no DVD titles in %1").arg(path));
    return disc;
}

int Disc::titleCount() const {
    return d->vmg->tt_srpt->nr_of_srpts;
}

bool Disc::scrambledSeen() const {
    return d->scrambled;
}

bool Disc::readTitle(int index, DvdTitle& title) {
    title = DvdTitle{};
    ifo_handle_t* set = nullptr;
    title_info_t* info = nullptr;
    pgc_t* pgc = d->titlePgc(index, &set, &info);
    if (!pgc)
        return false;

    // Scrambled content shows in the PES headers of the first video packs.
    uint8_t pack[kSectorBytes * 16];
    const int read = readSectors(info->title_set_nr, pgc->cell_playback[0].first_sector, 16, pack);
    // A failed read returns -1, so the loop does not run and the title is described from its IFO
    // alone.
    for (int i = 0; i < read; ++i) {
        if (isScrambledVideoPack(pack + i * kSectorBytes)) {
            // Nothing has been filled in yet, so the record stays cleared; the flag stays set for
            // the life of the Disc.
            d->scrambled = true;
            return false;
        }
    }

    const vtsi_mat_t& mat = *set->vtsi_mat;
    const video_attr_t& va = mat.vts_video_attr;
    const bool wide = va.display_aspect_ratio == 3;
    title.Video.Type_ = va.mpeg_version == 0 ? kStreamMpeg1 : kStreamMpeg2;
    title.Video.ID = 0x1E0;
    title.Video.Norm = va.video_format == 0 ? kNormNtsc : kNormPal;
    title.Video.Aspect = wide ? kAspectHdtv : kAspectTv;
    static constexpr int kWidths[4] = {720, 704, 352, 352};
    title.Video.Width = kWidths[va.picture_size & 3];
    const int lines = title.Video.Norm == kNormNtsc ? 480 : 576;
    // Only the last picture size has half the lines: 352 x 240 for NTSC, 352 x 288 for PAL.
    title.Video.Height = (va.picture_size & 3) == 3 ? lines / 2 : lines;

    for (int i = 0; i < 8 && title.AudioCount < kMaxAudios; ++i) {
        // The top bit marks the stream as present and bits 8 to 10 give its physical number:
        // 0x8200 with AC3 gives id 0x82. The attributes go by the logical number i instead.
        const uint16_t control = pgc->audio_control[i];
        if (!(control & 0x8000) || i >= mat.nr_of_vts_audio_streams)
            continue;
        const audio_attr_t& aa = mat.vts_audio_attr[i];
        DvdAudio& a = title.Audios[title.AudioCount++];
        a.Type_ = audioType(aa.audio_format);
        a.ID = audioId(a.Type_, (control >> 8) & 7);
        // The disc stores the channel count less one.
        a.Channels = aa.channels + 1;
        copyLanguage(a.Language, aa.lang_code);
    }
    for (int i = 0; i < 32 && title.SubtitleCount < kMaxSubtitles; ++i) {
        const uint32_t control = pgc->subp_control[i];
        if (!(control & 0x80000000u) || i >= mat.nr_of_vts_subp_streams)
            continue;
        DvdSubtitle& s = title.Subtitles[title.SubtitleCount++];
        s.Type_ = kStreamSub;
        // A subtitle can have separate streams for 4:3 and wide display. A control of 0x81020000
        // gives 0x21 for a 4:3 title and 0x22 for a wide one; the mask drops the presence bit.
        s.ID = 0x20 + ((wide ? control >> 16 : control >> 24) & 0x1f);
        copyLanguage(s.Language, mat.vts_subp_attr[i].lang_code);
    }

    const ttu_t& ttu = set->vts_ptt_srpt->title[info->vts_ttn - 1];
    title.ChapterCount = std::min<int>(ttu.nr_of_ptts, kMaxChapters);
    for (int c = 0; c < title.ChapterCount; ++c) {
        const auto [first, end] = Impl::chapterCells(ttu, pgc, c);
        title.Chapters[c] = double(cellTicks(pgc, first, end)) / 90000.0;
    }
    // The cells' own times: the PGC's total is rounded by some authoring tools, and the cells
    // are what a conversion reads, so title and chapters agree.
    const int64_t total = cellTicks(pgc, 1, pgc->nr_of_cells + 1);
    // The PGC's total serves only when the cells add up to nothing.
    title.Length = double(total > 0 ? total : ticks(pgc->playback_time)) / 90000.0;
    title.IsValid = 1;
    return true;
}

core::Result<TitlePlan> Disc::plan(int index, int fromChapter, int toChapter) {
    ifo_handle_t* set = nullptr;
    title_info_t* info = nullptr;
    pgc_t* pgc = d->titlePgc(index, &set, &info);
    if (!pgc)
        return core::fail(QStringLiteral("DVD title %1 cannot be read").arg(index + 1));
    const ttu_t& ttu = set->vts_ptt_srpt->title[info->vts_ttn - 1];
    const int last = ttu.nr_of_ptts - 1;
    if (fromChapter < 0 || fromChapter > last)
        return core::fail(
            QStringLiteral("DVD title %1 has no chapter %2").arg(index + 1).arg(fromChapter + 1));
    // A last chapter that is too high becomes the title's last, and one before fromChapter becomes
    // fromChapter: with chapters 0..11, 2 to 99 reads 2..11 and 2 to 0 reads chapter 2 alone.
    toChapter = std::clamp(toChapter, fromChapter, last);
    TitlePlan plan;
    plan.titleSet = info->title_set_nr;
    plan.wide = set->vtsi_mat->vts_video_attr.display_aspect_ratio == 3;
    plan.height = set->vtsi_mat->vts_video_attr.video_format == 0 ? 480 : 576;
    for (size_t i = 0; i < plan.palette.size(); ++i)
        plan.palette[i] = pgc->palette[i];
    // The range runs from the first chapter's first cell to the last chapter's end, so the cells
    // between come along in table order.
    const int firstCell = Impl::chapterCells(ttu, pgc, fromChapter).first;
    const int endCell = Impl::chapterCells(ttu, pgc, toChapter).second;
    plan.titleStart = firstCell == 1;
    int64_t total = 0;
    for (int cell = firstCell; cell < endCell && cell <= pgc->nr_of_cells; ++cell) {
        const cell_playback_t& c = pgc->cell_playback[cell - 1];
        if (!firstAngle(c))
            continue;
        // These sectors count within the VOBs of plan.titleSet, the numbering readSectors() takes.
        plan.cells << CellRange{c.first_sector, c.last_sector, c.last_vobu_start_sector,
                                ticks(c.playback_time)};
        total += ticks(c.playback_time);
    }
    if (plan.cells.isEmpty())
        return core::fail(QStringLiteral("DVD title %1 has no cells").arg(index + 1));
    plan.lengthSec = double(total) / 90000.0;
    return plan;
}

int Disc::readSectors(int titleSet, uint32_t sector, int count, uint8_t* data) {
    dvd_file_t* file = d->titleVobs(titleSet);
    if (!file)
        return -1;
    // data must have room for count * 2048 bytes. Fewer sectors than asked may come back, so
    // callers go by the returned number.
    const ssize_t n = DVDReadBlocks(file, int(sector), size_t(count), data);
    return n < 0 ? -1 : int(n);
}

} // namespace dvd
