#pragma once
// The thumbnail board's model: one cell per picture-list item (cell n is item n) with its
// path, size text "W*H" and 96 x 96 thumbnail, the highlight and range anchor, the geometry,
// and the loader lanes that fill new cells on worker threads.
//
// Threads: the board lives on the main thread. Loader threads (LoadImageThread) only read
// their own files and hand each thumbnail back through a queued signal; chaining the chunks
// of a lane and counting the running lanes happens in their end notifications on the main
// thread, so no lock is needed.

#include "platform/core/result.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <utility>
#include <vector>

namespace storyboard {

inline constexpr int kThumbSize = 96;  // thumbnail side, pixels
inline constexpr int kCellPitch = 100; // cell spacing, pixels
inline constexpr int kCellMargin = 4;  // thumbnail offset inside the panel
inline constexpr int kMaxLanes = 4;
inline constexpr int kMaxChunk = 4;
// Panel colour of the board (also the blank thumbnail), as 0xRRGGBB.
inline constexpr unsigned kBoardColour = 0xF7F7F7;

// Which files of a batch the loaders read.
enum class OpenMode : unsigned char { All = 0, SkipClips = 1, SkipPictures = 2 };

// The loader lanes of a batch of n files: lane c loads the chunks c, c + lanes, c + 2 lanes,
// ... while the chunk starts inside the batch; chunks are [k * chunk, min((k + 1) * chunk, n)).
struct LanePlan {
    int lanes = 0;
    int chunkSize = 0;
    // Per lane, its chunks in loading order as first and last file index (inclusive).
    std::vector<std::vector<std::pair<int, int>>> chunks;
};
LanePlan planLanes(int fileCount);
// The chunk a lane loads after the chunk numbered chunkIndex; {-1, -1} when the lane ends.
std::pair<int, int> nextChunk(int chunkIndex, int lanes, int chunkSize, int fileCount);

// Cells per row of a panel of the given width: (width - 4) div 100, at least one.
int cellsPerRow(int panelWidth);
// Top-left corner of a cell's thumbnail in panel coordinates.
QPoint cellOrigin(int cell, int perRow);
// Panel height for count cells: rows * 100 + 4, at least minHeight.
int panelHeight(int count, int perRow, int minHeight);
// The drop slot for a dragged cell whose top-left corner is at (x, y) in panel coordinates.
// selectedId is the dragged cell; the result lies in 0 .. count - 1.
int getNewLocationIndex(int x, int y, int perRow, int count, int selectedId);

// A thumbnail made by the loaders.
struct Thumbnail {
    QImage image;     // 96 x 96, Format_ARGB32_Premultiplied
    QString sizeText; // "W*H" of the full picture or frame
    double frameRate = 0.0;
};
// A picture's thumbnail, decoded at reduced size: reduced so that its long side is 192 when a
// side exceeds 191 pixels, the largest centred square scaled onto 96 x 96, a dark 1-pixel
// frame. Fails for a file that is not a readable picture.
core::Result<Thumbnail> makePictureThumbnail(const QString& path);
// A clip's thumbnail: its first frame the same way on white, a marker strip and the duration.
core::Result<Thumbnail> makeClipThumbnail(const QString& path);

struct BoardCell {
    QString path;
    QString sizeText;
    QImage thumbnail; // null while loading or when the file could not be read
    double frameRate = 0.0;
    bool highlighted = false;
    bool loaded = false; // the loaders are done with this cell
    // Description mark: shown for a picture whose timed texts hold an enabled caption.
    bool markVisible = false;
    QString markText;
};

class LoadImageThread;

class ThumbnailBoard : public QObject {
    Q_OBJECT
public:
    explicit ThumbnailBoard(QObject* parent = nullptr);
    ~ThumbnailBoard() override;

    int count() const { return static_cast<int>(m_cells.size()); }
    const BoardCell& cell(int index) const { return m_cells[static_cast<std::size_t>(index)]; }
    BoardCell& cell(int index) { return m_cells[static_cast<std::size_t>(index)]; }
    QStringList paths() const;

    // ShowImage: appends one cell per file and starts the loaders. When the last lane ends,
    // batchLoaded(first cell, isVideo) is emitted, unless restoreMode is set: then only
    // thumbnails are made, loading() drops and restoreLoaded() is emitted. Returns the first
    // new cell index (count() when files is empty).
    int showImage(const QStringList& files, OpenMode mode, bool isVideo = false,
                  bool restoreMode = false);
    // A batch is being loaded (the loading flag a restore waits for).
    bool loading() const { return m_runningLanes > 0; }
    // A restore met a file that is not a picture; cleared by the reader.
    bool notPictureSeen() const { return m_notPictureSeen; }
    void clearNotPictureSeen() { m_notPictureSeen = false; }
    // Stops and forgets every loader; results still in flight are dropped.
    void cancelLoaders();

    // Cell moves and removals; the caller moves or removes the list item alongside.
    void moveCell(int selectedId, int insertedId);
    void removeCell(int index);
    // Drops every cell from index on.
    void truncate(int index);
    void clear(); // btnClearImageClick
    // Cells whose thumbnail is missing, from the last down.
    std::vector<int> badCells() const;
    // Replaces the file of a cell after its thumbnail was made; false when the file is no
    // readable picture (the cell is left unchanged).
    bool replaceFile(int index, const QString& path);
    // Remakes a cell's thumbnail and size text from picture (the item's baked picture) while
    // the cell keeps naming the user's own file; false when picture is no readable picture
    // (the cell is left unchanged).
    bool reloadThumbnail(int index, const QString& picture);
    // Stores a thumbnail made elsewhere (a worker's, from the item's baked picture) in cell
    // index, which keeps its path; ignored outside the board.
    void setThumbnail(int index, const Thumbnail& thumbnail);

    // Highlight and range selection.
    std::vector<int> highlighted() const;
    void clearHighlights();
    void setHighlighted(int index, bool on);
    int anchor() const { return m_anchor; }
    void setAnchor(int anchor) { m_anchor = anchor; }
    // The selection rules on release of the left button over cell selectedId after a drag that
    // ends at insertedId (equal when the pointer did not move).
    void releaseSelection(int selectedId, int insertedId, bool shift, bool ctrl);

    // Lanes started by the last batch (tests and the benchmark read it).
    const LanePlan& lastPlan() const { return m_plan; }
    // Files each lane loaded in the last batch, in loading order (tests).
    const std::vector<std::vector<int>>& laneLog() const { return m_laneLog; }

Q_SIGNALS:
    void cellsChanged();
    void cellLoaded(int index);
    void batchLoaded(int firstIndex, bool isVideo);
    void restoreLoaded();
    // The gauge advances by one per loaded file.
    void fileLoaded();

private:
    void startChunk(int lane, int chunkIndex);
    // The thumbnail and size text of cell index from picture; no signal.
    bool loadCellPicture(int index, const QString& picture);
    void onThumbnail(quint64 generation, int cell, int fileIndex, const Thumbnail& thumb, bool ok,
                     bool notPicture);
    void onLaneFinished(quint64 generation, int lane, int chunkIndex);

    std::vector<BoardCell> m_cells;
    int m_anchor = -1;
    // The batch being loaded.
    quint64 m_generation = 0;
    QStringList m_batch;
    int m_batchFirst = 0;
    bool m_batchVideo = false;
    bool m_restoreMode = false;
    OpenMode m_mode = OpenMode::All;
    int m_runningLanes = 0;
    bool m_notPictureSeen = false;
    LanePlan m_plan;
    std::vector<std::vector<int>> m_laneLog;
    std::vector<std::unique_ptr<LoadImageThread>> m_threads;
};

// TLoadImage: loads files [fromId, toId] of a batch on its own thread. Never touches widgets
// or the board; results go out through its signals, queued to the board.
class LoadImageThread : public QThread {
    Q_OBJECT
public:
    LoadImageThread(QStringList files, int firstFile, OpenMode mode, QObject* parent = nullptr);
    ~LoadImageThread() override;
    void requestStop() { m_stop.store(true); }

Q_SIGNALS:
    void thumbnailReady(int fileIndex, const storyboard::Thumbnail& thumbnail, bool ok,
                        bool notPicture);

protected:
    void run() override;

private:
    QStringList m_files; // the chunk's paths
    int m_firstFile;     // batch index of m_files[0]
    OpenMode m_mode;
    std::atomic<bool> m_stop{false};
};

} // namespace storyboard

Q_DECLARE_METATYPE(storyboard::Thumbnail)
