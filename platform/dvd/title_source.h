#pragma once
// The "opendvd:" input: a DVD title's chosen chapters as one MPEG program stream for the
// media engine's demuxer. Used on the engine's thread that reads the input.

#include "platform/core/result.h"
#include "platform/dvd/dvd_disc.h"
#include "platform/media/encoder.h"

#include <QList>

#include <memory>
#include <vector>

namespace dvd {

// Reads the cells of a plan one after another. Cells that restart the clock (a title made of
// several VOB files) are moved on the time line as they are read: every SCR, PTS and DTS of a
// cell gets the cell's offset, so that its first picture follows the previous cell's last one
// (whose VOBU may end later, where its sound ends).
// Positions are bytes of the cells laid end to end; seeking works at any position.
class TitleSource final : public media::ByteSource {
public:
    // The disc is owned by the source: one libdvdread handle per opened input.
    static core::Result<std::shared_ptr<TitleSource>> open(std::unique_ptr<Disc> disc,
                                                           TitlePlan plan);

    int read(uint8_t* data, int size) override;
    int64_t seek(int64_t position) override;
    int64_t size() const override;

    const TitlePlan& plan() const { return m_plan; }
    // The offset added to cell k's times, 90 kHz ticks.
    int64_t cellOffset(int k) const { return m_offsets[size_t(k)]; }

private:
    TitleSource(std::unique_ptr<Disc> disc, TitlePlan plan);
    bool fill();
    // Where the pictures of cell's last VOBU (which starts at vobuStart) end, on the cell's
    // own clock; -1 when it holds none that can be read.
    int64_t lastPictureEnd(const CellRange& cell, int64_t vobuStart);
    static constexpr int kMaxVobuSectors = 2048;

    std::unique_ptr<Disc> m_disc;
    TitlePlan m_plan;
    std::vector<int64_t> m_offsets;   // per cell
    std::vector<int64_t> m_cellStart; // first sector of each cell in the joined stream
    int64_t m_totalSectors = 0;
    int64_t m_position = 0;        // bytes
    std::vector<uint8_t> m_buffer; // sectors from m_bufferSector on
    int64_t m_bufferSector = -1;
    int m_bufferCount = 0;
    int64_t m_startPts = -1; // the first cell's first VOBU start, after its offset
    int64_t m_endPts = -1;   // the last cell's last VOBU end, after its offset
    uint64_t m_dropping = 0;
};

// A palette entry of a title (0x00YYCrCb, studio range) as 0xRRGGBB.
quint32 paletteRgb(uint32_t ycrcb);

// Adds offset (90 kHz ticks, modulo 2^33) to the SCR and to every PES PTS and DTS of a pack.
void shiftPackTimes(uint8_t* pack, int64_t offset);

// Sound and subpicture packets are multiplexed ahead of the picture they go with, so a cell's
// first packs carry sound of the cell before it and its last packs miss their own. Packets
// (other than video) whose PTS lies outside [startPts, endPts) become padding, and so do the
// PTS-less packets that continue them; dropping holds that state per stream (bit n for
// stream key n: 0..31 private substreams 0x80..0x9F and 0x20..0x3F folded, 32..63 MPEG audio).
// The first packet of an AC3 or DTS stream kept after dropping loses the tail of the frame
// that began in the packets dropped before it: the frame its PTS times comes first.
void trimPack(uint8_t* pack, int64_t startPts, int64_t endPts, uint64_t& dropping);
// The display time of the pictures of an MPEG video elementary stream, in fields: two for a
// frame picture, three with its first field repeated (in a progressive sequence the frame is
// shown twice, or three times with the top field first: four or six), one for a field picture.
int64_t displayFields(const std::vector<uint8_t>& videoStream);
// The start and end presentation times of a navigation pack's VOBU, or false when the sector
// is not a navigation pack.
bool navPackTimes(const uint8_t* pack, int64_t& start, int64_t& end);

// Resolves "opendvd:" names for the media engine (encoder, decoder, players); other names are
// not its business.
class InputResolver final : public media::InputResolver {
public:
    std::optional<core::Result<media::ResolvedInput>> resolve(const QString& name) override;
};

} // namespace dvd
