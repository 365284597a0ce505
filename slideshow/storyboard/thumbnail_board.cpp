/*
 * Keeps the list of slide cells and fills in their thumbnails from background threads. A batch
 * first gets empty cells and is then split into lanes; each lane works through its chunks one
 * after another, with a new thread per chunk. Workers touch no cell: they send each result through
 * a queued signal, and the board stores it in its own thread. When a thread ends, the lane takes
 * its next chunk, and the last lane to run out closes the batch. A generation number marks each
 * batch, so results still queued after a cancel are dropped. The grid functions are plain
 * arithmetic shared by layout and drag and drop.
 */
#include "slideshow/storyboard/thumbnail_board.h"

#include "platform/files/time_text.h"
#include "platform/media/decoder.h"
#include "platform/mediainfo/media_facts.h"
#include "slideshow/storyboard/item_factory.h"
#include "slideshow/storyboard/upright_reader.h"

#include <QFont>
#include <QImageReader>
#include <QPainter>
#include <QPoint>

#include <algorithm>

namespace storyboard {

namespace {

// Long side of the reduced picture a thumbnail is cut from.
constexpr int kReducedSide = 192;

QString sizeTextOf(const QSize& size) {
    return QStringLiteral("%1*%2").arg(size.width()).arg(size.height());
}

// Sizes up to 191 on both sides stay as they are; larger ones get a long side of 192. So 4000 x
// 3000 becomes 192 x 144, and 5000 x 10 becomes 192 x 1, because the short side is kept from
// rounding to 0.
QSize reducedSize(const QSize& size) {
    if (size.width() <= kReducedSide - 1 && size.height() <= kReducedSide - 1)
        return size;
    if (size.width() >= size.height())
        return {kReducedSide,
                std::max(1, qRound(double(size.height()) * kReducedSide / size.width()))};
    return {std::max(1, qRound(double(size.width()) * kReducedSide / size.height())), kReducedSide};
}

// The largest centred square of image drawn onto a background-filled 96 x 96 picture.
QImage squareThumbnail(const QImage& image, QColor background) {
    QImage out(kThumbSize, kThumbSize, QImage::Format_ARGB32_Premultiplied);
    // The background shows through wherever the picture is transparent.
    out.fill(background);
    QPainter p(&out);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // For 192 x 144 the side is 144 and the square starts at x 24, y 0, so 24 columns are cut off
    // on the left and on the right.
    const int side = std::min(image.width(), image.height());
    const QRect square((image.width() - side) / 2, (image.height() - side) / 2, side, side);
    p.drawImage(QRect(0, 0, kThumbSize, kThumbSize), image, square);
    p.end();
    return out;
}

void drawFrame(QImage& image) {
    QPainter p(&image);
    p.setPen(QColor(0, 0, 0, 200));
    // A one pixel pen draws the right and bottom lines at x + width and y + height, so 95 puts
    // them on the last pixels of the 96 pixel picture.
    p.drawRect(0, 0, kThumbSize - 1, kThumbSize - 1);
}

} // namespace

// Deals chunks out to lanes in turn. With three lanes and a chunk size of 3, ten files give lane 0
// the files 0-2 and 9, lane 1 the files 3-5 and lane 2 the files 6-8. No more than kMaxLanes files
// means one lane per file.
LanePlan planLanes(int fileCount) {
    LanePlan plan;
    if (fileCount <= 0)
        return plan;
    if (fileCount > kMaxLanes) {
        plan.lanes = kMaxLanes;
        plan.chunkSize = std::min(fileCount / kMaxLanes, kMaxChunk);
    } else {
        plan.lanes = fileCount;
        plan.chunkSize = 1;
    }
    plan.chunks.resize(static_cast<std::size_t>(plan.lanes));
    for (int lane = 0; lane < plan.lanes; ++lane) {
        // First chunks need no clamping, as lanes times chunkSize never exceeds fileCount; only
        // later ones can be cut short, which nextChunk() does.
        std::pair<int, int> chunk{plan.chunkSize * lane, plan.chunkSize * (lane + 1) - 1};
        int index = lane;
        while (chunk.first >= 0) {
            plan.chunks[static_cast<std::size_t>(lane)].push_back(chunk);
            chunk = nextChunk(index, plan.lanes, plan.chunkSize, fileCount);
            index += plan.lanes;
        }
    }
    return plan;
}

// chunkIndex counts chunks over the whole batch, so adding the lane count stays in the same lane.
// The range is inclusive, and {-1, -1} says that the lane is done.
std::pair<int, int> nextChunk(int chunkIndex, int lanes, int chunkSize, int fileCount) {
    const int next = chunkIndex + lanes;
    if (next * chunkSize >= fileCount)
        return {-1, -1};
    return {next * chunkSize, std::min((next + 1) * chunkSize, fileCount) - 1};
}

int cellsPerRow(int panelWidth) {
    // Only whole cells count, but a panel too narrow for one still gets a column, which keeps the
    // grid arithmetic away from a division by zero.
    return std::max(1, (panelWidth - kCellMargin) / kCellPitch);
}

QPoint cellOrigin(int cell, int perRow) {
    perRow = std::max(1, perRow);
    return {(cell % perRow) * kCellPitch + kCellMargin, (cell / perRow) * kCellPitch + kCellMargin};
}

int panelHeight(int count, int perRow, int minHeight) {
    perRow = std::max(1, perRow);
    // Rounds up, so a partly filled last row counts: 7 cells at 3 per row need 3 rows.
    const int rows = (count + perRow - 1) / perRow;
    return std::max(rows * kCellPitch + kCellMargin, minHeight);
}

// Turns a drop point into the index the dragged cell will have after the move, which is what
// moveCell() expects. It first works out a gap between the cells as they stand now, then corrects
// it for the dragged cell leaving its old place.
int getNewLocationIndex(int x, int y, int perRow, int count, int selectedId) {
    if (count <= 0)
        return -1;
    perRow = std::max(1, perRow);
    const int col = x < 3 ? 0 : (x - 2) / kCellPitch;
    const int row = y < 3 ? 0 : (y - 2) / kCellPitch;
    // A point beyond the last cell counts as a point on the last cell.
    const int k = std::min(col + perRow * row, count - 1);
    int slot;
    if (x < 2 && y < 2) {
        slot = 0;
    } else if (y < 2) {
        slot = k + 1;
    } else {
        // The upper half of a cell means the gap right after it, the lower half the same gap one
        // row further down. In the left margin both shift to the gap before the cell.
        const int middle = cellOrigin(k, perRow).y() + kCellPitch / 2;
        if (y < middle)
            slot = x < 2 ? k : k + 1;
        else
            slot = x < 2 ? k + perRow : k + perRow + 1;
    }
    // Taking the dragged cell out moves later gaps down by one. With 4 per row and 10 cells, a
    // drop on the upper half of cell 5 gives gap 6: dragged cell 2 ends at 5, dragged cell 8 at 6.
    if (selectedId < slot)
        --slot;
    return std::clamp(slot, 0, count - 1);
}

core::Result<Thumbnail> makePictureThumbnail(const QString& path) {
    QImageReader reader(path);
    // Asked for before decoding because the caption shows the full size, while the picture itself
    // is read at the reduced size.
    const QSize full = uprightSize(reader);
    if (!reader.canRead() || !full.isValid() || full.isEmpty())
        return core::Result<Thumbnail>::fail(reader.errorString());
    prepareUpright(reader, reducedSize(full));
    QImage image = reader.read();
    if (image.isNull())
        return core::Result<Thumbnail>::fail(reader.errorString());
    Thumbnail t;
    t.sizeText = sizeTextOf(full);
    t.image = squareThumbnail(image, QColor::fromRgb(kBoardColour));
    drawFrame(t.image);
    return t;
}

core::Result<Thumbnail> makeClipThumbnail(const QString& path) {
    mediainfo::MediaFacts facts;
    std::int64_t durationUs = 0;
    // A failure here is tolerated and leaves the duration at 0, since it is only drawn as text. A
    // decoder failure below rejects the clip. The factor takes milliseconds to microseconds, so
    // 5000 becomes 5000000.
    if (facts.open(path).ok())
        durationUs =
            facts.getInt(mediainfo::StreamKind::Video, 0, QStringLiteral("Duration"), 0) * 1000;
    media::Decoder decoder;
    if (!decoder.open(path).ok())
        return core::Result<Thumbnail>::fail(decoder.lastError());
    if (decoder.firstVideoStream() < 0)
        return core::Result<Thumbnail>::fail(QStringLiteral("no video stream"));
    const media::Rational rate = decoder.videoFrameRate();
    core::Result<QImage> frame = decoder.thumbnail(kReducedSide, kReducedSide);
    if (!frame.ok())
        return core::Result<Thumbnail>::fail(frame.errorText());
    Thumbnail t;
    // Taken from the stream because the decoded frame is already reduced; the caption is to show
    // the clip's real size.
    for (const media::StreamFacts& s : decoder.streams())
        if (s.index == decoder.firstVideoStream())
            t.sizeText = sizeTextOf(QSize(s.width, s.height));
    // For example 30000/1001 gives about 29.97; a zero denominator gives 0.0 instead of a division
    // by zero.
    t.frameRate = rate.den != 0 ? double(rate.num) / rate.den : 0.0;
    t.image = squareThumbnail(frame.value(), Qt::white);
    {
        // This painter lives in its own block so that it has ended before drawFrame() opens
        // another on the same image; only one painter may be active on an image at a time.
        QPainter p(&t.image);
        // The bar covers rows 76 to 95, the bottom of the 96 pixel picture, and the text starts at
        // x 30. These numbers are fixed, so a change of kThumbSize has to be carried over here.
        p.fillRect(QRect(0, 76, 96, 20), QColor(40, 40, 40, 220));
        QFont font(QStringLiteral("Sans Serif"));
        font.setPointSize(10);
        font.setBold(true);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QRect(30, 78, 66, 18), Qt::AlignLeft | Qt::AlignVCenter,
                   files::formatDuration(files::DurationStyle::Clock, durationUs));
    }
    drawFrame(t.image);
    return t;
}

// ---- loader thread ----

LoadImageThread::LoadImageThread(QStringList files, int firstFile, OpenMode mode, QObject* parent)
    : QThread(parent), m_files(std::move(files)), m_firstFile(firstFile), m_mode(mode) {}

// A QThread must not be destroyed while it runs. The stop flag is read only between files, so the
// wait can last as long as the file in progress.
LoadImageThread::~LoadImageThread() {
    requestStop();
    wait();
}

// Sends one signal for each file it reaches, including skipped and failed ones with ok false, so
// that the receiver can count files and mark their cells as loaded. The index sent is relative to
// the batch, not to the board.
void LoadImageThread::run() {
    for (int i = 0; i < m_files.size() && !m_stop.load(); ++i) {
        const QString& path = m_files[i];
        Thumbnail thumb;
        bool ok = false;
        const bool picture = isPictureFile(path);
        if (!picture) {
            if (m_mode != OpenMode::SkipClips) {
                core::Result<Thumbnail> made = makeClipThumbnail(path);
                if (made.ok()) {
                    thumb = std::move(made.value());
                    ok = true;
                }
            }
        } else if (m_mode != OpenMode::SkipPictures) {
            core::Result<Thumbnail> made = makePictureThumbnail(path);
            if (made.ok()) {
                thumb = std::move(made.value());
                ok = true;
            }
        }
        Q_EMIT thumbnailReady(m_firstFile + i, thumb, ok, !picture);
    }
}

// ---- board ----

ThumbnailBoard::ThumbnailBoard(QObject* parent) : QObject(parent) {
    // Queued signals copy their arguments through the meta-type system, which has to know
    // Thumbnail before a loader sends one.
    qRegisterMetaType<storyboard::Thumbnail>();
}

ThumbnailBoard::~ThumbnailBoard() {
    cancelLoaders();
}

QStringList ThumbnailBoard::paths() const {
    QStringList out;
    for (const BoardCell& c : m_cells)
        out << c.path;
    return out;
}

// Returns the index at which the batch's cells start. An empty list or a batch still running adds
// nothing and returns the current count. Pictures arrive later, so the cells are still empty on
// return.
int ThumbnailBoard::showImage(const QStringList& files, OpenMode mode, bool isVideo,
                              bool restoreMode) {
    const int first = count();
    if (files.isEmpty())
        return first;
    // A second batch while one runs would break the cell numbering of the first.
    if (m_runningLanes > 0)
        return first;
    // The batch fields below must be set before startChunk(), which reads the generation, the file
    // list and the mode.
    ++m_generation;
    m_batch = files;
    m_batchFirst = first;
    m_batchVideo = isVideo;
    m_restoreMode = restoreMode;
    m_mode = mode;
    for (const QString& path : files) {
        BoardCell c;
        c.path = path;
        m_cells.push_back(std::move(c));
    }
    Q_EMIT cellsChanged();
    m_plan = planLanes(static_cast<int>(files.size()));
    m_laneLog.assign(static_cast<std::size_t>(m_plan.lanes), {});
    m_runningLanes += m_plan.lanes;
    for (int lane = 0; lane < m_plan.lanes; ++lane)
        startChunk(lane, lane);
    return first;
}

// Uses the same numbering as nextChunk(): with chunk size 3 and ten files, chunk 3 starts at 9 and
// is cut to the single file 9.
void ThumbnailBoard::startChunk(int lane, int chunkIndex) {
    const int n = static_cast<int>(m_batch.size());
    const int from = chunkIndex * m_plan.chunkSize;
    const int to = std::min((chunkIndex + 1) * m_plan.chunkSize, n) - 1;
    auto thread = std::make_unique<LoadImageThread>(m_batch.mid(from, to - from + 1), from, m_mode);
    // Copied into both handlers so that each result carries the generation it was started under,
    // even if the member has moved on by the time it is delivered.
    const quint64 generation = m_generation;
    connect(
        thread.get(), &LoadImageThread::thumbnailReady, this,
        [this, generation](int fileIndex, const Thumbnail& thumb, bool ok, bool notPicture) {
            // The cell is found by position, so the result reaches the right one only while the
            // cells keep the places showImage() gave them.
            onThumbnail(generation, m_batchFirst + fileIndex, fileIndex, thumb, ok, notPicture);
        },
        Qt::QueuedConnection);
    // The worker's results and its finished signal queue up for this object in order, so a chunk's
    // thumbnails are stored before its lane moves on.
    connect(
        thread.get(), &QThread::finished, this,
        [this, generation, lane, chunkIndex] { onLaneFinished(generation, lane, chunkIndex); },
        Qt::QueuedConnection);
    thread->start();
    m_threads.push_back(std::move(thread));
}

void ThumbnailBoard::onThumbnail(quint64 generation, int cellIndex, int fileIndex,
                                 const Thumbnail& thumb, bool ok, bool notPicture) {
    // Drops results of a cancelled batch, and those whose cell is no longer there.
    if (generation != m_generation || cellIndex < 0 || cellIndex >= count())
        return;
    if (fileIndex < m_batch.size()) {
        // Lane bookkeeping for tests: which lane holds this file is known from the plan.
        for (int lane = 0; lane < m_plan.lanes; ++lane)
            for (const auto& chunk : m_plan.chunks[static_cast<std::size_t>(lane)])
                if (fileIndex >= chunk.first && fileIndex <= chunk.second)
                    m_laneLog[static_cast<std::size_t>(lane)].push_back(fileIndex);
    }
    BoardCell& c = cell(cellIndex);
    // Set on failure too: it means that the file was handled. A failed cell is known by its null
    // thumbnail, which badCells() looks for.
    c.loaded = true;
    if (ok) {
        c.thumbnail = thumb.image;
        c.sizeText = thumb.sizeText;
        c.frameRate = thumb.frameRate;
    }
    if (notPicture && m_restoreMode)
        m_notPictureSeen = true;
    Q_EMIT fileLoaded();
    Q_EMIT cellLoaded(cellIndex);
}

void ThumbnailBoard::onLaneFinished(quint64 generation, int lane, int chunkIndex) {
    // The finished thread is destroyed here, on the main thread, once it has ended.
    std::erase_if(m_threads,
                  [](const std::unique_ptr<LoadImageThread>& t) { return t->isFinished(); });
    if (generation != m_generation)
        return;
    // The lane goes on with its own next chunk and still counts as running, so m_runningLanes
    // drops only when a lane has nothing left.
    const int next = chunkIndex + m_plan.lanes;
    if (next * m_plan.chunkSize < static_cast<int>(m_batch.size())) {
        startChunk(lane, next);
        return;
    }
    if (--m_runningLanes > 0)
        return;
    m_runningLanes = 0;
    if (m_restoreMode) {
        // Cleared before the signal, so a slot already finds the board out of restore mode.
        m_restoreMode = false;
        Q_EMIT restoreLoaded();
    } else {
        Q_EMIT batchLoaded(m_batchFirst, m_batchVideo);
    }
    m_batchVideo = false;
}

// Every thread is told to stop before the first wait, so they wind down side by side and not one
// after another. Results already queued are disarmed by the new generation. The cells stay, some
// perhaps without a picture, and no end-of-batch signal is sent.
void ThumbnailBoard::cancelLoaders() {
    for (auto& t : m_threads)
        t->requestStop();
    for (auto& t : m_threads)
        t->wait();
    m_threads.clear();
    ++m_generation;
    m_runningLanes = 0;
    m_restoreMode = false;
}

// insertedId is the final position, counted after the cell has been taken out: moving 0 to 2 in A
// B C D gives B C A D.
void ThumbnailBoard::moveCell(int selectedId, int insertedId) {
    if (selectedId < 0 || selectedId >= count() || insertedId < 0 || insertedId >= count() ||
        selectedId == insertedId)
        return;
    BoardCell moved = std::move(m_cells[static_cast<std::size_t>(selectedId)]);
    m_cells.erase(m_cells.begin() + selectedId);
    m_cells.insert(m_cells.begin() + insertedId, std::move(moved));
    Q_EMIT cellsChanged();
}

void ThumbnailBoard::removeCell(int index) {
    if (index < 0 || index >= count())
        return;
    m_cells.erase(m_cells.begin() + index);
    // The anchor is an index, so one that now lies past the last cell is dropped before a shift
    // selection can start from it.
    if (m_anchor >= count())
        m_anchor = -1;
    Q_EMIT cellsChanged();
}

// Keeps the cells before index, so 0 empties the board. An index equal to the count changes
// nothing and sends no signal. Unlike clear(), it does not stop the loaders.
void ThumbnailBoard::truncate(int index) {
    if (index < 0 || index >= count())
        return;
    m_cells.erase(m_cells.begin() + index, m_cells.end());
    if (m_anchor >= count())
        m_anchor = -1;
    Q_EMIT cellsChanged();
}

void ThumbnailBoard::clear() {
    // Loaders go first, so no late result of the old batch can land in cells added afterwards.
    cancelLoaders();
    m_cells.clear();
    m_anchor = -1;
    Q_EMIT cellsChanged();
}

// Listed from the highest index down, so a caller can remove them in this order without shifting
// the ones still to come. Cells still waiting for their picture are null as well, so the answer is
// meaningful only after loading has ended.
std::vector<int> ThumbnailBoard::badCells() const {
    std::vector<int> out;
    for (int i = count() - 1; i >= 0; --i)
        if (cell(i).thumbnail.isNull())
            out.push_back(i);
    return out;
}

// The path changes only once the new picture has loaded; on failure the cell keeps both its old
// file and its old thumbnail.
bool ThumbnailBoard::replaceFile(int index, const QString& path) {
    if (!loadCellPicture(index, path))
        return false;
    cell(index).path = path;
    Q_EMIT cellsChanged();
    return true;
}

// Redraws the cell from a picture that may differ from its own file, so path is left alone.
bool ThumbnailBoard::reloadThumbnail(int index, const QString& picture) {
    if (!loadCellPicture(index, picture))
        return false;
    Q_EMIT cellsChanged();
    return true;
}

void ThumbnailBoard::setThumbnail(int index, const Thumbnail& thumbnail) {
    if (index < 0 || index >= count())
        return;
    BoardCell& c = cell(index);
    c.thumbnail = thumbnail.image;
    c.sizeText = thumbnail.sizeText;
    Q_EMIT cellsChanged();
}

// Decodes in the calling thread and touches the cell only on success. It sends no signal, so that
// callers can finish their own changes first.
bool ThumbnailBoard::loadCellPicture(int index, const QString& picture) {
    if (index < 0 || index >= count())
        return false;
    core::Result<Thumbnail> made = makePictureThumbnail(picture);
    if (!made.ok())
        return false;
    BoardCell& c = cell(index);
    c.thumbnail = made->image;
    c.sizeText = made->sizeText;
    return true;
}

std::vector<int> ThumbnailBoard::highlighted() const {
    std::vector<int> out;
    for (int i = 0; i < count(); ++i)
        if (cell(i).highlighted)
            out.push_back(i);
    return out;
}

void ThumbnailBoard::clearHighlights() {
    for (BoardCell& c : m_cells)
        c.highlighted = false;
}

void ThumbnailBoard::setHighlighted(int index, bool on) {
    if (index >= 0 && index < count())
        cell(index).highlighted = on;
}

// Without ctrl the cell is switched on, with ctrl it is toggled. Highlights elsewhere are not
// cleared here; clearHighlights() does that. With ctrl, insertedId must be an existing cell, since
// its present state is read first.
void ThumbnailBoard::releaseSelection(int selectedId, int insertedId, bool shift, bool ctrl) {
    if (!ctrl)
        setHighlighted(insertedId, true);
    else
        setHighlighted(insertedId, !cell(insertedId).highlighted);
    // With the anchor at 2 and selectedId 5, cells 2 to 5 are highlighted. Order does not matter,
    // so 5 and 2 give the same range.
    if (shift && m_anchor >= 0) {
        const int lo = std::min(m_anchor, selectedId);
        const int hi = std::max(m_anchor, selectedId);
        for (int i = lo; i <= hi && i < count(); ++i)
            setHighlighted(i, true);
    }
    // Shift leaves the anchor in place, so several shift clicks in a row all span from the same
    // cell.
    if (!shift)
        m_anchor = insertedId;
    Q_EMIT cellsChanged();
}

} // namespace storyboard
