/*
 * Keeps two parallel structures in step, the picture list and the thumbnail board, where cell n
 * belongs to item n, and beside them an independent music list. Adding pictures runs in two
 * phases: the board loads the thumbnails, then its batchLoaded signal starts the making of items,
 * with m_opening raised throughout to block other changes. Removals take item and cell together,
 * and clears empty both. Changes end by telling the host what it has to refresh: the modified
 * flag, the commands that depend on the lists, and the totals.
 */
#include "slideshow/storyboard/storyboard.h"

#include "slideshow/decoration/decoration_string.h"
#include "slideshow/storyboard/item_factory.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace storyboard {

void StoryboardHost::processEvents() {
    QCoreApplication::processEvents();
}

// A null host is replaced by the built-in one whose methods do nothing, so m_host is used
// everywhere without a check. Each loaded file moves the gauge one step; the end of the batch
// leads to addImagesToList.
Storyboard::Storyboard(StoryboardHost* host, QObject* parent)
    : QObject(parent), m_host(host ? host : &m_nullHost),
      m_random(static_cast<std::uint32_t>(QDateTime::currentMSecsSinceEpoch())) {
    connect(&m_board, &ThumbnailBoard::fileLoaded, &m_progress, [this] { m_progress.advance(); });
    connect(&m_board, &ThumbnailBoard::batchLoaded, this, [this](int first, bool isVideo) {
        addImagesToList(first, isVideo);
        m_host->setStatusText(QStringLiteral("ファイル読み込みが完了しました。"));
    });
}

// Loaders are stopped while all members still exist; m_progress, which their signals advance, is
// destroyed before m_board.
Storyboard::~Storyboard() {
    m_board.cancelLoaders();
}

QString Storyboard::text(const char* section, const char* key, const char* english) const {
    return m_host->text(QString::fromLatin1(section), QString::fromLatin1(key),
                        QString::fromUtf8(english));
}

// Callers go on only when the result equals Yes, so every other answer leaves the lists as they
// are.
skin::Button Storyboard::ask(const QString& question) const {
    return skin::messageBox(m_host->dialogParent(), skin::MessageKind::Confirmation, question,
                            m_host->messageCaption(), skin::Button::Yes | skin::Button::No);
}

void Storyboard::inform(skin::MessageKind kind, const QString& message) const {
    skin::messageBox(m_host->dialogParent(), kind, message, m_host->messageCaption(),
                     skin::Button::Ok);
}

// Passes m_opening on, so callers must set or lower it before this call for the host to see the
// right state.
void Storyboard::notifyLists() {
    m_host->listsChanged(!m_pictures.isEmpty(), !m_music.isEmpty(), m_opening);
    Q_EMIT itemsChanged();
}

// Copies chosen fields only; what is not named here keeps the default of MyRec or gets its value
// from the preset. A new field that has to survive adding must be listed here.
int Storyboard::addNodeToList(const MyRec& d, int preset) {
    MyRec rec;
    rec.ValueType = MyValueType::vtNone;
    rec.Text = d.Text;
    rec.ImageIndex = d.ImageIndex;
    rec.OriginalImageFileName = d.OriginalImageFileName;
    rec.ImageFileName = d.ImageFileName;
    rec.TextTransitionMode = d.TextTransitionMode;
    rec.ImageSizeW = d.ImageSizeW;
    rec.ImageSizeH = d.ImageSizeH;
    rec.ImageFormat = d.ImageFormat;
    rec.isVideo = d.isVideo;
    rec.VideoBufferFileName = d.VideoBufferFileName;
    rec.isVariableFrameRate = d.isVariableFrameRate;
    rec.NeedConvert = d.NeedConvert;
    rec.hasConverted = d.hasConverted;
    rec.hasConvertedFileName = d.hasConvertedFileName;
    rec.CutImageMode = d.CutImageMode;
    rec.CutX = d.CutX;
    rec.CutY = d.CutY;
    rec.CutWidth = d.CutWidth;
    rec.CutHeight = d.CutHeight;
    // Counted up before use, so the first item gets number 1. The counter is not lowered on
    // removal, so a number is not given out twice.
    ++m_picIdCount;
    rec.Id = d.Id + QString::number(m_picIdCount);
    rec.TaskID = m_picIdCount;
    applyAddPreset(rec, preset, m_random);
    rec.VideoShowEdge = false;
    rec.VideoShowLogo = true;
    rec.AudioPaused = false;
    rec.CutRotateMode = 0;
    // Runs after applyAddPreset, so a clip keeps its own delays from d whatever the preset has
    // written.
    if (rec.isVideo) {
        rec.VideoFrameRate = d.VideoFrameRate;
        rec.PictureDelay = d.PictureDelay;
        rec.TransitionDelay = d.TransitionDelay;
        rec.hasAudio = d.hasAudio;
        rec.keepAudio = d.keepAudio;
        rec.Volume = d.Volume;
        rec.Volume0 = d.Volume0;
        rec.AspectRatio = d.AspectRatio;
        rec.ReadVideoFrameRate = d.ReadVideoFrameRate;
        rec.VideoAudioDuration = d.VideoAudioDuration;
        rec.VideoAudioChannels = d.VideoAudioChannels;
        rec.VideoRotateNeeded = d.VideoRotateNeeded;
        rec.VideoRotateMode = rec.VideoRotateNeeded ? 1 : 0;
        rec.VideoAddEffect = kClipEffectShown;
    }
    return m_pictures.append(rec);
}

// Music has its own Id counter, and its delays are the fixed defaults rather than values from d.
// No preset is applied.
int Storyboard::addMusicNodeToList(const MyRec& d) {
    MyRec rec;
    rec.ValueType = MyValueType::vtButton;
    rec.Text = d.Text;
    rec.ImageIndex = d.ImageIndex;
    rec.OriginalImageFileName = d.OriginalImageFileName;
    rec.ImageFileName = d.ImageFileName;
    rec.MusicDuration = d.MusicDuration;
    rec.MusicFormat = d.MusicFormat;
    rec.LrcFileName = d.LrcFileName;
    rec.LrcFileNameText = d.LrcFileNameText;
    rec.LrcTextProperty = d.LrcTextProperty;
    rec.LrcFrameWidth = d.LrcFrameWidth;
    ++m_musicIdCount;
    rec.Id = d.Id + QString::number(m_musicIdCount);
    rec.PictureDelay = kDefaultPictureDelayUs;
    rec.TransitionDelay = kDefaultTransitionDelayUs;
    return m_music.append(rec);
}

// m_opening goes up before the loaders start and stays up until addImagesToList ends or the lists
// are cleared, which refuses a second batch in between.
void Storyboard::addPictureFiles(const QStringList& files, bool isVideo) {
    if (files.isEmpty() || m_opening || m_board.loading() || m_host->isConverting())
        return;
    m_opening = true;
    notifyLists();
    // Every file counts twice, once when its thumbnail is loaded and once when its item is made: 5
    // files give a gauge of 10 steps.
    m_progress.start(2 * static_cast<int>(files.size()),
                     QStringLiteral("画像ファイルを読み込んでいます、しばらくお待ちください..."));
    m_host->setStatusText(
        QStringLiteral("ファイルを読み込んでいます(全部 %1 個)...").arg(files.size()));
    m_board.showImage(files, OpenMode::All, isVideo);
}

void Storyboard::addImagesToList(int firstIndex, bool isVideo) {
    m_opening = true;
    m_progress.resetCancel();
    m_progress.setLabel(QString());
    const QString addCaption = text("Main", "AddCapton", "Add File");
    m_host->itemsProgress(m_progress.position(), m_progress.maximum());
    // The board's count is read again on each pass because processEvents may run a command that
    // shrinks it.
    for (int i = firstIndex; i < m_board.count() && !m_progress.cancelled(); ++i) {
        m_host->processEvents();
        // The events may have emptied the board or the list (cell n must stay item n).
        if (m_progress.cancelled() || i >= m_board.count() || m_pictures.count() != i)
            break;
        // The reference is taken only after the window events have run, as they could remove the
        // cell it points to.
        const BoardCell& cell = m_board.cell(i);
        m_progress.setLabel(addCaption + QStringLiteral(" : ") + QFileInfo(cell.path).fileName());
        NewPictureItem item{cell.path, cell.sizeText, isVideo, cell.frameRate};
        const MyRec rec = makePictureRecord(item, m_videoBufferFolder);
        m_progress.advance();
        m_host->itemsProgress(m_progress.position(), m_progress.maximum());
        addNodeToList(rec, m_templatePreset);
        m_host->setDocumentModified();
    }
    m_progress.finish();
    m_host->itemsProgressEnded();
    // Lowered before notifyLists so that the host enables the add commands again. This tail also
    // runs after a cancel, and batchAdded comes last, when lists, board and totals agree.
    m_opening = false;
    clearBadImageVideo();
    notifyLists();
    updateStatus();
    Q_EMIT batchAdded();
}

// Stops at the first file that fails: if the third of five has no audio, two are added, the last
// two are not tried, and the result is 2.
int Storyboard::addMusicFiles(const QStringList& files) {
    int added = 0;
    for (const QString& path : files) {
        core::Result<MusicProbe> probe = probeMusicFile(path);
        if (!probe.ok()) {
            if (probe.error().code == kMusicNoAudio) {
                inform(skin::MessageKind::Error,
                       text("Dialog", "NotAudio", "No audio stream in the input file !"));
            } else {
                m_host->log(probe.errorText());
                inform(skin::MessageKind::Error, text("Dialog", "Error", "Error") +
                                                     QStringLiteral(" : ") + probe.errorText());
            }
            break;
        }
        addMusicNodeToList(makeMusicRecord(path, probe.value()));
        ++added;
    }
    if (added > 0)
        m_host->setDocumentModified();
    notifyLists();
    updateStatus();
    return added;
}

// After a cancel with 3 items made for 10 cells, cells 3 to 9 are cut off here before unreadable
// files are looked for.
void Storyboard::clearBadImageVideo() {
    // Cell n must stay item n: cells beyond the last item go first.
    m_board.truncate(m_pictures.count());
    // The indexes are fetched once and each removal moves later cells down, so the loop relies on
    // getting them from the highest to the lowest.
    for (int index : m_board.badCells())
        removeCellAndItem(index);
}

// Music entries stay available while pictures load, because the batch touches only the board and
// the picture list.
RemoveMenuState Storyboard::removeMenuState() const {
    RemoveMenuState s;
    const bool busy = m_opening || m_board.loading();
    s.removeSelectedAudio = !m_music.isEmpty();
    s.removeSelectedImages = m_board.count() > 0 && !busy;
    s.clearAllImages = s.removeSelectedImages;
    s.clearAllAudios = !m_music.isEmpty();
    s.clearAll = (!m_pictures.isEmpty() || !m_music.isEmpty()) && !busy;
    return s;
}

QString Storyboard::selectedPictureFile() const {
    const std::vector<int> selected = m_board.highlighted();
    return selected.empty() ? QString() : m_board.cell(selected.front()).path;
}

void Storyboard::restorePictures(const QStringList& files) {
    m_board.showImage(files, OpenMode::SkipClips, false, true);
}

void Storyboard::beginRestore() {
    m_opening = true;
    notifyLists();
}

// Music also uses up a picture number. With m_picIdCount 4 and m_musicIdCount 1, a restored music
// item becomes "Musics2" with TaskID 5, and the next picture "Pictrues6" with TaskID 6.
int Storyboard::appendRestoredItem(const MyRec& rec) {
    MyRec item = rec;
    if (item.ValueType == MyValueType::vtButton) {
        ++m_musicIdCount;
        item.Id = QStringLiteral("Musics") + QString::number(m_musicIdCount);
    } else {
        item.ValueType = MyValueType::vtNone;
        item.Id = QStringLiteral("Pictrues") + QString::number(m_picIdCount + 1);
    }
    ++m_picIdCount;
    item.TaskID = m_picIdCount;
    return item.ValueType == MyValueType::vtButton ? m_music.append(item) : m_pictures.append(item);
}

void Storyboard::endRestore() {
    m_opening = false;
    // An edited picture's decorated preview is rebuilt from its restored fields.
    for (int i = 0; i < m_pictures.count(); ++i) {
        const MyRec& rec = m_pictures.at(i);
        if (rec.beEdited && !rec.isVideo)
            m_host->showPreviewPic(i);
    }
    updateDescription();
    notifyLists();
    updateStatus();
}

// Differs from clearBadImageVideo in warning about each lost item. The item goes before its cell,
// and a cell that has no item is dropped without a box.
void Storyboard::autoDeleteBadItem() {
    for (int index : m_board.badCells()) {
        if (index < m_pictures.count())
            removeImageFromList(index, true);
        m_board.removeCell(index);
    }
    updateDescription();
}

// The one step that keeps cell n with item n on removal. A cell past the last item has nothing in
// the list, so only the cell goes. Callers with several indexes must work from the highest down.
void Storyboard::removeCellAndItem(int index) {
    if (index < m_pictures.count())
        removeImageFromList(index, false);
    m_board.removeCell(index);
}

// Leaves the board alone; the caller has to remove the cell at the same index. An index outside
// the list is ignored.
void Storyboard::removeImageFromList(int index, bool showErrMsg) {
    if (index < 0 || index >= m_pictures.count())
        return;
    // Must come before removeAt, as it reads the item's text. The last two values go in with one
    // arg call, so a "%3" inside a file name is not replaced.
    if (showErrMsg) {
        // The number shown counts from 1, as the user counts the files.
        inform(skin::MessageKind::Warning,
               QStringLiteral("ドキュメントを開く時に、第%1 個ファイル“%2”を追加することができませ"
                              "んでした。ドキュメントの保存時に異常が発生した可能性があります。%3"
                              "ファイルを改めて追加する必要があります。")
                   .arg(index + 1)
                   .arg(m_pictures.at(index).Text, QStringLiteral("\r\n")));
    }
    m_pictures.removeAt(index);
    m_host->setDocumentModified();
    updateStatus();
}

bool Storyboard::removeSelectedImages() {
    if (m_host->isConverting() || m_opening || m_board.loading())
        return false;
    const std::vector<int> selected = m_board.highlighted();
    if (selected.empty()) {
        inform(skin::MessageKind::Information,
               text("Dialog", "RemovedFiles",
                    "Select one or more files in the list and then remove them."));
        return false;
    }
    if (ask(QStringLiteral("選択した画像を削除してもよろしいですか？")) != skin::Button::Yes)
        return false;
    // Asked beforehand only if the removal would empty the whole show, while the items still exist
    // to be saved. False stops the command with nothing removed.
    if (int(selected.size()) >= m_pictures.count() && m_music.isEmpty() &&
        !m_host->askSaveDocument())
        return false;
    // Walks backwards so that indexes still to come stay valid: with 1 and 3 selected, 3 goes
    // first and item 1 does not move. This relies on highlighted() being in ascending order.
    for (auto it = selected.rbegin(); it != selected.rend(); ++it)
        removeCellAndItem(*it);
    updateDescription();
    notifyLists();
    // With both lists empty this call lets the open document go. The removal is done, so the
    // result no longer matters.
    if (m_pictures.isEmpty() && m_music.isEmpty())
        m_host->askSaveDocument();
    updateStatus();
    return true;
}

// Does not look at m_opening, since a picture batch leaves the music list alone. Each row may
// appear only once: a repeated one would delete the item that moved into its place.
bool Storyboard::removeSelectedAudio(const std::vector<int>& rows) {
    if (m_host->isConverting())
        return false;
    if (rows.empty()) {
        inform(skin::MessageKind::Information,
               text("Dialog", "RemovedFiles",
                    "Select one or more files in the list and then remove them."));
        return false;
    }
    if (ask(QStringLiteral("選択した音楽を削除してもよろしいですか？")) != skin::Button::Yes)
        return false;
    if (int(rows.size()) >= m_music.count() && m_pictures.isEmpty() && !m_host->askSaveDocument())
        return false;
    std::vector<int> sorted = rows;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    for (int row : sorted)
        m_music.removeAt(row);
    m_host->setDocumentModified();
    notifyLists();
    if (m_pictures.isEmpty() && m_music.isEmpty())
        m_host->askSaveDocument();
    updateStatus();
    return true;
}

// The row is checked before the question because the question shows the file name read from that
// row.
bool Storyboard::deleteMusicByIcon(int row) {
    if (m_host->isConverting() || row < 0 || row >= m_music.count())
        return false;
    const QString name = QFileInfo(m_music.at(row).ImageFileName).fileName();
    if (ask(QStringLiteral("%1 音楽ファイルを削除してもよろしいですか？").arg(name)) !=
        skin::Button::Yes)
        return false;
    m_music.removeAt(row);
    m_host->setDocumentModified();
    notifyLists();
    updateStatus();
    return true;
}

// The modified flag and the totals are handled by removeImageFromList, so here only the marks and
// the commands are refreshed.
bool Storyboard::removeCellAsked(int index) {
    if (m_host->isConverting() || m_opening || m_board.loading() || index < 0 ||
        index >= m_board.count())
        return false;
    if (ask(QStringLiteral("この画像を削除してもよろしいですか？")) != skin::Button::Yes)
        return false;
    removeCellAndItem(index);
    updateDescription();
    notifyLists();
    return true;
}

// The save question comes before the clear, and only when there is no music that would keep the
// show alive. After the clear the same condition lets the document go.
bool Storyboard::clearAllImages() {
    if (m_host->isConverting() || m_opening || m_board.loading())
        return false;
    if (ask(QStringLiteral("リストにある画像をすべて削除してもよろしいですか？")) !=
        skin::Button::Yes)
        return false;
    if (m_music.isEmpty() && !m_host->askSaveDocument())
        return false;
    m_board.clear();
    m_pictures.clear();
    m_host->setDocumentModified();
    m_host->markRenderTableEnd(0);
    notifyLists();
    if (m_music.isEmpty())
        m_host->askSaveDocument();
    updateStatus();
    return true;
}

bool Storyboard::clearAllAudios() {
    if (m_host->isConverting())
        return false;
    if (ask(QStringLiteral("リストにある音楽をすべて削除してもよろしいですか？")) !=
        skin::Button::Yes)
        return false;
    if (m_pictures.isEmpty() && !m_host->askSaveDocument())
        return false;
    m_music.clear();
    m_host->setDocumentModified();
    m_host->markRenderTableEnd(8);
    notifyLists();
    if (m_pictures.isEmpty())
        m_host->askSaveDocument();
    updateStatus();
    return true;
}

// With asked false this goes ahead even during a batch or while a video is being made. It may run
// from the events inside addImagesToList, whose loop then finds the counts changed and stops.
bool Storyboard::clearAllLists(bool asked) {
    if (asked && (m_host->isConverting() || m_opening))
        return false;
    if (asked && ask(QStringLiteral("リストにある画像や音楽をすべて削除してもよろしいですか？")) !=
                     skin::Button::Yes)
        return false;
    // The program's own clear (before an open) has asked already.
    if (asked && !m_host->askSaveDocument())
        return false;
    m_board.clear();
    m_pictures.clear();
    m_music.clear();
    // Closes the gauge of a batch cut short by this clear, before m_opening is lowered.
    if (m_opening)
        m_progress.finish();
    m_opening = false;
    m_host->setDocumentModified();
    m_host->markRenderTableEnd(0);
    m_host->markRenderTableEnd(8);
    notifyLists();
    m_host->askSaveDocument();
    updateStatus();
    return true;
}

// The same pair of indexes goes to the list and to the board; moving only one of them would put
// thumbnails on the wrong items.
void Storyboard::changeListItem(int selectedId, int insertedId) {
    if (m_host->isConverting())
        return;
    if (selectedId < 0 || insertedId < 0 || selectedId >= m_pictures.count() ||
        insertedId >= m_pictures.count() || selectedId == insertedId)
        return;
    m_pictures.changeListItem(selectedId, insertedId);
    m_board.moveCell(selectedId, insertedId);
    updateDescription();
    m_host->setDocumentModified();
}

bool Storyboard::replaceItemFile(int index, const QString& path) {
    if (index < 0 || index >= m_pictures.count() || m_pictures.at(index).isVideo)
        return false;
    // The board tries the new file first, so on failure the item still names its old file.
    if (!m_board.replaceFile(index, path)) {
        inform(skin::MessageKind::Error,
               QStringLiteral("%1ファイルの読込中にエラーが発生しました。ファイルが破損しているか"
                              "対応していない可能性があります。")
                   .arg(path));
        return false;
    }
    MyRec& rec = m_pictures.at(index);
    rec.OriginalImageFileName = path;
    rec.ImageFileName = path;
    // Width and height are taken over separately; a part that could not be read from the size text
    // leaves the old value in place.
    const SizeWH size = parseSizeText(m_board.cell(index).sizeText, 10);
    if (size.widthRead)
        rec.ImageSizeW = size.width;
    if (size.heightRead)
        rec.ImageSizeH = size.height;
    if (rec.beEdited)
        m_host->showPreviewPic(index);
    m_host->setDocumentModified();
    Q_EMIT itemsChanged();
    return true;
}

// Flips take the button's state, while turns add to the current angle. A left turn adds 270
// instead of subtracting 90, which keeps the angle from going negative: 0 becomes 270, and 90
// becomes 360 % 360 = 0. An unknown tag returns before the preview and the modified flag are
// touched.
void Storyboard::flipOrRotate(int index, int tag, bool down) {
    if (index < 0 || index >= m_pictures.count())
        return;
    MyRec& rec = m_pictures.at(index);
    switch (tag) {
    case 0:
        rec.FlipHorizontal = down;
        break;
    case 1:
        rec.FlipVertical = down;
        break;
    case 2:
        rec.Rotate = (rec.Rotate + 90) % 360;
        break;
    case 3:
        rec.Rotate = (rec.Rotate + 270) % 360;
        break;
    case 4:
        rec.Rotate = (rec.Rotate + 180) % 360;
        break;
    default:
        return;
    }
    m_host->showPreviewPic(index);
    m_host->setDocumentModified();
}

// Stops at the shorter of the two lists, because cells can outnumber items while a batch is under
// way.
void Storyboard::updateDescription() {
    const int n = std::min(m_pictures.count(), m_board.count());
    for (int i = 0; i < n; ++i) {
        BoardCell& cell = m_board.cell(i);
        const MyRec& rec = m_pictures.at(i);
        // Cleared first, so a mark disappears once its text is deleted or disabled. Clips get no
        // mark.
        cell.markVisible = false;
        cell.markText.clear();
        if (rec.isVideo || !decoration::hasEnabledEntry(rec.VideoAddTexts))
            continue;
        // The first caption that is both enabled and valid supplies the mark; if the first is
        // disabled and the second is usable, the second one's text shows.
        for (const decoration::CaptionEntry& e : decoration::parseCaptions(rec.VideoAddTexts)) {
            if (e.enabled && e.valid) {
                cell.markVisible = true;
                cell.markText = e.text;
                break;
            }
        }
    }
    Q_EMIT m_board.cellsChanged();
}

void Storyboard::updateStatus() {
    const PictureTotals p = pictureTotals(m_pictures);
    const MusicTotals m = musicTotals(m_music);
    m_host->statusChanged(statusTexts(p, m), p, m);
}

// Tests the raw string only, so disabled captions and those of clips count here, although
// updateDescription shows no mark for them.
bool Storyboard::checkDescription() const {
    for (int i = 0; i < m_pictures.count(); ++i)
        if (!m_pictures.at(i).VideoAddTexts.isEmpty())
            return true;
    return false;
}

} // namespace storyboard
