/*
 * Presents a DVD title's cells as one seekable byte stream with a continuous clock, and turns an
 * input name into that stream plus the settings the media engine needs. The resolver parses the
 * name, opens the disc, gets a plan from it and hands both to TitleSource::open, which works out
 * the cell offsets and time limits up front. Reading goes through fill, which loads sectors of one
 * cell, shifts their times and, in the first and last cell, trims packets outside the limits.
 * Packs are altered in place and keep their size, so byte positions still match the disc's
 * sectors.
 */
#include "platform/dvd/title_source.h"

#include "platform/dvd/dvd_input_name.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dvd {
namespace {

constexpr int64_t kWrap = int64_t(1) << 33;
constexpr int kReadSectors = 64;

uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

int64_t wrap(int64_t t) {
    // The remainder keeps the sign of its left side, so a negative sum needs one more period: -1
    // becomes 2^33 - 1.
    t %= kWrap;
    return t < 0 ? t + kWrap : t;
}

// The 33 bits lie as 3, 8, 7, 8 and 7 bits over five bytes, with a marker bit of 1 closing the
// first, third and fifth. The upper four bits of the first byte tell a PTS from a DTS and are
// kept.
void shiftTimestamp(uint8_t* p, int64_t offset) {
    int64_t t = int64_t(p[0] >> 1 & 7) << 30 | int64_t(p[1]) << 22 | int64_t(p[2] >> 1) << 15 |
                int64_t(p[3]) << 7 | int64_t(p[4] >> 1);
    t = wrap(t + offset);
    p[0] = uint8_t((p[0] & 0xF0) | (t >> 29 & 0x0E) | 1);
    p[1] = uint8_t(t >> 22);
    p[2] = uint8_t((t >> 14 & 0xFE) | 1);
    p[3] = uint8_t(t >> 7);
    p[4] = uint8_t((t << 1 & 0xFE) | 1);
}

// The first kept packet of an AC3 or DTS stream begins with the tail of a frame whose start was
// dropped; the packet's PTS belongs to the first frame that starts in it, which the header's
// pointer names. The tail is cut off (the bytes before the PES packet become a padding packet,
// or stuffing of its header when too few for one), so that the demuxer's first frame is the
// one the PTS times. pos: the PES packet; header: its header's length.
void cutFrameTail(uint8_t* p, int pos, int header) {
    const int length = (p[pos + 4] << 8) | p[pos + 5];
    const int sub = pos + header; // substream id, frame count, first-frame pointer (2 bytes)
    if (pos + 6 + length > kSectorBytes || sub + 4 > pos + 6 + length)
        return;
    // The pointer counts from its own last byte: 1 means a frame starts right after it and nothing
    // needs cutting, 101 means 100 bytes of tail.
    const int tail = ((p[sub + 2] << 8) | p[sub + 3]) - 1;
    const int payload = pos + 6 + length - (sub + 4);
    if (p[sub + 1] == 0 || tail <= 0 || tail >= payload)
        return;
    // A padding packet needs 6 bytes for its own header. A tail of 100 moves the PES header and
    // the 4 substream bytes up by 100, leaves a padding packet of length 94 in the gap and
    // shortens the PES length by 100. Source and target may overlap, hence memmove.
    if (tail >= 6) {
        std::memmove(p + pos + tail, p + pos, size_t(header + 4));
        const uint8_t padding[6] = {0, 0, 1, 0xBE, uint8_t((tail - 6) >> 8), uint8_t(tail - 6)};
        std::memcpy(p + pos, padding, sizeof padding);
        std::memset(p + pos + 6, 0xFF, size_t(tail - 6));
        pos += tail;
        p[pos + 4] = uint8_t((length - tail) >> 8);
        p[pos + 5] = uint8_t(length - tail);
    } else if (p[pos + 8] + tail <= 255) {
        // For 1 to 5 bytes the PES header grows instead. The PES length stays the same, because
        // the cut bytes now count as header bytes; the header length is a single byte, hence the
        // limit of 255.
        std::memmove(p + sub + tail, p + sub, 4);
        std::memset(p + sub, 0xFF, size_t(tail));
        p[pos + 8] = uint8_t(p[pos + 8] + tail);
    } else {
        return;
    }
    // The substream header has moved in both cases; its pointer must now say that a frame starts
    // directly behind it.
    const int moved = pos + 9 + p[pos + 8];
    p[moved + 2] = 0;
    p[moved + 3] = 1;
}

} // namespace

quint32 paletteRgb(uint32_t ycrcb) {
    const double y = double(ycrcb >> 16 & 0xff);
    const double cr = double(ycrcb >> 8 & 0xff) - 128.0;
    const double cb = double(ycrcb & 0xff) - 128.0;
    // Strong colours leave the 8-bit range: 0x00EBF080 gives red 235 + 1.402 * 112 = 392.
    // Unclamped, such a value would spill into bits outside its channel.
    auto clamp = [](double v) { return quint32(std::clamp(int(std::lround(v)), 0, 255)); };
    return clamp(y + 1.402 * cr) << 16 | clamp(y - 0.344136 * cb - 0.714136 * cr) << 8 |
           clamp(y + 1.772 * cb);
}

void shiftPackTimes(uint8_t* p, int64_t offset) {
    if (offset == 0 || p[0] != 0 || p[1] != 0 || p[2] != 1 || p[3] != 0xBA || (p[4] & 0xC0) != 0x40)
        return;
    // The SCR base is stored as 3, 2, 8, 5, 2, 8 and 5 bits around marker bits, which 0x44 and 4
    // put back below. The low two bits of byte 8 belong to the 27 MHz extension, which a shift by
    // whole 90 kHz ticks does not change.
    int64_t scr = int64_t(p[4] >> 3 & 7) << 30 | int64_t(p[4] & 3) << 28 | int64_t(p[5]) << 20 |
                  int64_t(p[6] >> 3) << 15 | int64_t(p[6] & 3) << 13 | int64_t(p[7]) << 5 |
                  int64_t(p[8] >> 3);
    scr = wrap(scr + offset);
    p[4] = uint8_t(0x44 | (scr >> 27 & 0x38) | (scr >> 28 & 3));
    p[5] = uint8_t(scr >> 20);
    p[6] = uint8_t((scr >> 12 & 0xF8) | 4 | (scr >> 13 & 3));
    p[7] = uint8_t(scr >> 5);
    p[8] = uint8_t((scr << 3 & 0xF8) | 4 | (p[8] & 3));
    // Byte 13 gives up to 7 stuffing bytes after the 14-byte pack header. From there each packet's
    // length leads to the next, until the sector ends or no start code follows.
    int pos = 14 + (p[13] & 7);
    while (pos + 9 <= kSectorBytes && p[pos] == 0 && p[pos + 1] == 0 && p[pos + 2] == 1) {
        const int id = p[pos + 3];
        const int length = (p[pos + 4] << 8) | p[pos + 5];
        // Other packets are stepped over, so the times inside a navigation pack's own packets stay
        // on the cell's clock.
        const bool timed = id == 0xBD || (id >= 0xC0 && id <= 0xEF);
        if (timed && (p[pos + 6] & 0xC0) == 0x80) {
            const int flags = p[pos + 7] >> 6;
            if (flags >= 2 && pos + 14 <= kSectorBytes)
                shiftTimestamp(p + pos + 9, offset);
            if (flags == 3 && pos + 19 <= kSectorBytes)
                shiftTimestamp(p + pos + 14, offset);
        }
        pos += 6 + length;
    }
}

void trimPack(uint8_t* p, int64_t startPts, int64_t endPts, uint64_t& dropping) {
    if (be32(p) != 0x000001BA || (p[4] & 0xC0) != 0x40)
        return;
    int pos = 14 + (p[13] & 7);
    while (pos + 9 <= kSectorBytes && p[pos] == 0 && p[pos + 1] == 0 && p[pos + 2] == 1) {
        const int id = p[pos + 3];
        const int length = (p[pos + 4] << 8) | p[pos + 5];
        const int header = 9 + p[pos + 8];
        // Video gets no key and is therefore never dropped.
        int key = -1;
        if (id == 0xBD && pos + header < kSectorBytes)
            key = p[pos + header] & 0x1f; // AC3, DTS, LPCM and subpicture substreams
        else if (id >= 0xC0 && id <= 0xDF)
            key = 32 + (id & 0x1f);
        if (key >= 0 && (p[pos + 6] & 0xC0) == 0x80) {
            const uint64_t bit = uint64_t(1) << key;
            if (p[pos + 7] >> 6 >= 2) {
                const uint8_t* t = p + pos + 9;
                const int64_t pts = int64_t(t[0] >> 1 & 7) << 30 | int64_t(t[1]) << 22 |
                                    int64_t(t[2] >> 1) << 15 | int64_t(t[3]) << 7 |
                                    int64_t(t[4] >> 1);
                // A limit of -1 is switched off. With a start of 90000, a packet timed 88000 sets
                // its bit, a following one without a PTS is dropped with it, and one timed 91000
                // clears the bit and is kept.
                const bool out =
                    (startPts >= 0 && pts < startPts) || (endPts >= 0 && pts >= endPts);
                // Has to be worked out before the bit is cleared, or no packet would count as the
                // first one kept.
                const bool first = !out && (dropping & bit) && startPts >= 0 && pts >= startPts;
                dropping = out ? dropping | bit : dropping & ~bit;
                if (first && id == 0xBD && (p[pos + header] & 0xF0) == 0x80)
                    cutFrameTail(p, pos, header);
            }
            if (dropping & bit)
                p[pos + 3] = 0xBE; // a padding packet: its bytes are skipped
        }
        // The length was read before any cut, so this steps over both the padding packet and the
        // shortened packet that cutFrameTail may have made of this one.
        pos += 6 + length;
    }
}

int64_t TitleSource::lastPictureEnd(const CellRange& cell, int64_t vobuStart) {
    const int count =
        int(std::min<int64_t>(int64_t(cell.lastSector) - cell.lastVobuSector + 1, kMaxVobuSectors));
    if (count <= 0)
        return -1;
    std::vector<uint8_t> sectors(size_t(count) * kSectorBytes);
    const int n = m_disc->readSectors(m_plan.titleSet, cell.lastVobuSector, count, sectors.data());
    // The video payloads are joined before counting, because a start code or a coding extension
    // may be split between two packets.
    std::vector<uint8_t> es;
    for (int i = 0; i < n; ++i) {
        const uint8_t* p = sectors.data() + size_t(i) * kSectorBytes;
        if (be32(p) != 0x000001BA || (p[4] & 0xC0) != 0x40)
            continue;
        int pos = 14 + (p[13] & 7);
        while (pos + 9 <= kSectorBytes && p[pos] == 0 && p[pos + 1] == 0 && p[pos + 2] == 1) {
            const int end = std::min(kSectorBytes, pos + 6 + ((p[pos + 4] << 8) | p[pos + 5]));
            const int payload = pos + 9 + p[pos + 8];
            if (p[pos + 3] == 0xE0 && (p[pos + 6] & 0xC0) == 0x80 && payload < end)
                es.insert(es.end(), p + payload, p + end);
            pos = end;
        }
    }
    const int64_t fields = displayFields(es);
    if (fields <= 0)
        return -1;
    const int64_t framePeriod = m_plan.height == 576 ? 3600 : 3003;
    // Multiplying before halving keeps the odd 3003 exact for whole frames: 30 fields give 45045
    // ticks, about half a second.
    return vobuStart + fields * framePeriod / 2;
}

// A picture's fields are added when the next picture starts or the data ends, since the coding
// extension that corrects the first guess of 2 follows the picture header. Film with a repeated
// field in every other frame counts 3 + 2 + 3 + 2 = 10 fields for four frames.
int64_t displayFields(const std::vector<uint8_t>& es) {
    int64_t fields = 0;
    int last = 0; // the fields of the last picture, until its coding extension says more
    bool progressiveSequence = false;
    for (size_t i = 0; i + 8 < es.size(); ++i) {
        if (es[i] != 0 || es[i + 1] != 0 || es[i + 2] != 1)
            continue;
        const uint8_t code = es[i + 3];
        if (code == 0x00) {
            fields += last;
            last = 2;
        } else if (code == 0xB5 && es[i + 4] >> 4 == 1) {
            progressiveSequence = es[i + 5] >> 3 & 1;
        } else if (code == 0xB5 && es[i + 4] >> 4 == 8 && last > 0) {
            const bool frame = (es[i + 6] & 3) == 3;
            const bool topFirst = es[i + 7] >> 7 & 1;
            const bool repeat = es[i + 7] >> 1 & 1;
            last = !frame ? 1 : !repeat ? 2 : progressiveSequence ? (topFirst ? 6 : 4) : 3;
        }
    }
    return fields + last;
}

bool navPackTimes(const uint8_t* p, int64_t& start, int64_t& end) {
    // Pack header (14 bytes), system header (24), then the PCI packet at 0x26.
    if (be32(p) != 0x000001BA || be32(p + 0x26) != 0x000001BF || p[0x2C] != 0)
        return false;
    // 0x2D is where the PCI data begins, after the start code, the length and the substream byte.
    start = be32(p + 0x2D + 12);
    end = be32(p + 0x2D + 16);
    return true;
}

TitleSource::TitleSource(std::unique_ptr<Disc> disc, TitlePlan plan)
    : m_disc(std::move(disc)), m_plan(std::move(plan)) {}

core::Result<std::shared_ptr<TitleSource>> TitleSource::open(std::unique_ptr<Disc> disc,
                                                             TitlePlan plan) {
    std::shared_ptr<TitleSource> s(new TitleSource(std::move(disc), std::move(plan)));
    const int cells = int(s->m_plan.cells.size());
    s->m_offsets.assign(size_t(cells), 0);
    s->m_cellStart.assign(size_t(cells), 0);
    uint8_t sector[kSectorBytes];
    int64_t endOut = -1;    // where the previous cell's last VOBU ends on the output time line
    int64_t lastStart = -1; // the previous cell's last VOBU start (its own clock)
    for (int k = 0; k < cells; ++k) {
        const CellRange& c = s->m_plan.cells[k];
        s->m_cellStart[size_t(k)] = s->m_totalSectors;
        s->m_totalSectors += int64_t(c.lastSector) - c.firstSector + 1;
        int64_t start = 0, end = 0;
        if (s->m_disc->readSectors(s->m_plan.titleSet, c.firstSector, 1, sector) != 1)
            return core::fail(QStringLiteral("cannot read the DVD title's sectors"));
        const bool nav = navPackTimes(sector, start, end);
        if (k > 0) {
            const int64_t before = s->m_offsets[size_t(k - 1)];
            int64_t join = endOut;
            // A cell that restarts the clock (the next VOB file) follows the previous cell's
            // last picture: its last VOBU may end where its sound ends, after the pictures.
            if (nav && endOut >= 0 && start + before != endOut && lastStart >= 0) {
                const int64_t pictures = s->lastPictureEnd(s->m_plan.cells[k - 1], lastStart);
                if (pictures >= 0)
                    join = pictures + before;
            }
            // join is on the output time line, start on the cell's own clock. If the previous
            // pictures end at 897000 and this cell starts at 30000, the offset is 867000. Without
            // a navigation pack or a known join, the previous offset carries on.
            s->m_offsets[size_t(k)] = nav && join >= 0 ? join - start : before;
        } else if (nav && !s->m_plan.titleStart) {
            // Stays -1 for a plan that begins at the title's start, so no packet is trimmed for
            // being early.
            s->m_startPts = start;
        }
        int64_t lastEnd = 0;
        lastStart = -1;
        if (s->m_disc->readSectors(s->m_plan.titleSet, c.lastVobuSector, 1, sector) == 1 &&
            navPackTimes(sector, lastStart, lastEnd)) {
            endOut = lastEnd + s->m_offsets[size_t(k)];
        } else {
            lastStart = -1;
            // When the last VOBU's times cannot be read, the cell's duration gives its end;
            // without a start time either, the end is unknown.
            endOut = nav ? start + c.duration90k + s->m_offsets[size_t(k)] : -1;
        }
    }
    s->m_endPts = endOut;
    s->m_buffer.resize(size_t(kReadSectors) * kSectorBytes);
    return s;
}

int64_t TitleSource::size() const {
    return m_totalSectors * kSectorBytes;
}

int64_t TitleSource::seek(int64_t position) {
    if (position < 0 || position > size())
        return -1;
    m_position = position;
    return m_position;
}

bool TitleSource::fill() {
    const int64_t sector = m_position / kSectorBytes;
    if (sector >= m_bufferSector && sector < m_bufferSector + m_bufferCount)
        return true;
    // The cell holding the sector, and how much of it is left.
    const auto it = std::upper_bound(m_cellStart.begin(), m_cellStart.end(), sector);
    // The cell before the first one that starts after the sector holds it: with starts 0, 100 and
    // 250, sector 100 gives cell 1. This needs a position before the end, which read ensures.
    const int k = int(it - m_cellStart.begin()) - 1;
    const CellRange& c = m_plan.cells[k];
    const int64_t inCell = sector - m_cellStart[size_t(k)];
    const int64_t left = int64_t(c.lastSector) - c.firstSector + 1 - inCell;
    // One load never crosses into the next cell, which has its own offset and its own place on the
    // disc.
    const int count = int(std::min<int64_t>(left, kReadSectors));
    const int n = m_disc->readSectors(m_plan.titleSet, uint32_t(c.firstSector + inCell), count,
                                      m_buffer.data());
    if (n <= 0)
        return false;
    // Reading from the start: a later chapter's streams begin dropped, until a packet of each
    // is timed at or after the start (what comes before it continues earlier sound).
    if (sector == 0)
        m_dropping = m_startPts >= 0 ? ~uint64_t(0) : 0;
    const bool edge = k == 0 || k + 1 == int(m_plan.cells.size());
    for (int i = 0; i < n; ++i) {
        uint8_t* pack = m_buffer.data() + size_t(i) * kSectorBytes;
        // Shifting comes before trimming, because the limits are on the output time line.
        shiftPackTimes(pack, m_offsets[size_t(k)]);
        if (edge)
            trimPack(pack, k == 0 ? m_startPts : -1,
                     k + 1 == int(m_plan.cells.size()) ? m_endPts : -1, m_dropping);
    }
    m_bufferSector = sector;
    m_bufferCount = n;
    return true;
}

int TitleSource::read(uint8_t* data, int size) {
    int done = 0;
    while (done < size && m_position < this->size()) {
        // Bytes already copied are reported first; -1 is returned only when this call has
        // delivered nothing. At the end of the stream the result is 0.
        if (!fill())
            return done > 0 ? done : -1;
        const int64_t offset = m_position - m_bufferSector * kSectorBytes;
        const int64_t available = int64_t(m_bufferCount) * kSectorBytes - offset;
        const int chunk = int(std::min<int64_t>(available, size - done));
        std::memcpy(data + done, m_buffer.data() + offset, size_t(chunk));
        done += chunk;
        m_position += chunk;
    }
    return done;
}

std::optional<core::Result<media::ResolvedInput>> InputResolver::resolve(const QString& name) {
    // An empty result says the name is not a DVD input; one that is but cannot be parsed or opened
    // gives an error instead.
    if (!isInputName(name))
        return std::nullopt;
    const auto parts = parseInputName(name);
    if (!parts)
        return core::Result<media::ResolvedInput>(
            core::fail(QStringLiteral("not a valid DVD input name")));
    auto disc = Disc::open(parts->source);
    if (!disc)
        return core::Result<media::ResolvedInput>(disc.error());
    auto plan = disc.value()->plan(parts->title - 1, parts->fromChapter - 1, parts->toChapter - 1);
    if (!plan)
        return core::Result<media::ResolvedInput>(plan.error());
    // The plan has to be made before this, as the disc moves into the source and then lives as
    // long as the stream does.
    auto source = TitleSource::open(std::move(disc.value()), std::move(plan.value()));
    if (!source)
        return core::Result<media::ResolvedInput>(source.error());
    media::ResolvedInput r;
    r.bytes = source.value();
    r.format = QStringLiteral("mpeg");
    r.durationUs = int64_t(source.value()->plan().lengthSec * 1e6);
    r.formatName = QStringLiteral("dvd");
    r.audioStreamId = parts->audioId;
    r.deinterlace = parts->deinterlace;
    r.noVideo = parts->disableVideo;
    r.audioChannels = parts->audioChannels;
    if (parts->subtitleId > 0) {
        r.subtitleStreamId = parts->subtitleId;
        for (uint32_t c : source.value()->plan().palette)
            r.subtitlePalette << paletteRgb(c);
    }
    return core::Result<media::ResolvedInput>(std::move(r));
}

} // namespace dvd
