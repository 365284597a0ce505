// The thumbnail board: lane plans, the loaders on generated pictures, drop slots, geometry,
// selection, the restore mode and a drag on the painted board.

#include "slideshow/storyboard/image_list_board.h"
#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/thumbnail_board.h"
#include "storyboard_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace storyboard;

using Chunks = QList<QPair<int, int>>;

namespace {

// Checks the thumbnail board from the planning of its loaders up to a drag with the mouse. Lane
// plans, drop slots and cell geometry are plain functions, compared with fixed numbers. The
// loading slots generate pictures in a temporary folder, start a batch, wait in the event loop
// until it ends and only then read the cells. The restore and drag slots drive a whole Storyboard
// with a recording host, because there the item list and the board have to stay in step. Two
// helpers serve them: one turns a plan into comparable lists, the other delivers mouse events
// directly to a widget.
QList<Chunks> toLists(const LanePlan& plan) {
    QList<Chunks> out;
    for (const auto& lane : plan.chunks) {
        Chunks c;
        for (const auto& [a, b] : lane)
            c << qMakePair(a, b);
        out << c;
    }
    return out;
}

// sendEvent runs the handler before it returns, so results can be checked on the next line. As in
// real Qt events, button is the one that changed and buttons are those still held: a move passes
// NoButton with LeftButton held, a release passes LeftButton with none held.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button,
               Qt::MouseButtons buttons, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, buttons, mods);
    QApplication::sendEvent(w, &e);
}

} // namespace

// The slots share only the temporary folder; each uses its own file names there, so none
// overwrites the pictures of another.
class TestBoard : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_tmp;
    // Returns the paths in the order of their numbers. The hue advances by 37 degrees per picture
    // (0, 37, 74), so neighbours differ in colour, and the default size is what later shows up as
    // "48*36".
    QStringList makePictures(const QString& stem, int n, int w = 48, int h = 36) {
        QStringList files;
        for (int i = 0; i < n; ++i)
            files << sbtest::makePicture(QDir(m_tmp.path()),
                                         QStringLiteral("%1%2.png").arg(stem).arg(i), w, h,
                                         QColor::fromHsv((i * 37) % 360, 200, 200));
        return files;
    }

private Q_SLOTS:
    // A pair holds the first and last file of a chunk, both included. Chunks are dealt to the
    // lanes in turn: ten files make five chunks of two, and the fifth, files 8 and 9, comes round
    // to lane 0 again.
    void lanePlans_data() {
        QTest::addColumn<int>("files");
        QTest::addColumn<QList<Chunks>>("lanes");
        // With fewer files than the four possible lanes, only as many lanes are planned as there
        // are files, so none is empty.
        QTest::newRow("3: three lanes of one") << 3 << QList<Chunks>{{{0, 0}}, {{1, 1}}, {{2, 2}}};
        QTest::newRow("5: lane 0 also loads file 4")
            << 5 << QList<Chunks>{{{0, 0}, {4, 4}}, {{1, 1}}, {{2, 2}}, {{3, 3}}};
        QTest::newRow("10: only lane 0 loads a second chunk")
            << 10 << QList<Chunks>{{{0, 1}, {8, 9}}, {{2, 3}}, {{4, 5}}, {{6, 7}}};
        // Forty files make ten chunks of four. Two full rounds use eight of them, and the
        // remaining two go to lanes 0 and 1.
        QTest::newRow("40: chunks of 4, lanes 0-1 three, 2-3 two")
            << 40
            << QList<Chunks>{{{0, 3}, {16, 19}, {32, 35}},
                             {{4, 7}, {20, 23}, {36, 39}},
                             {{8, 11}, {24, 27}},
                             {{12, 15}, {28, 31}}};
        QTest::newRow("0: nothing") << 0 << QList<Chunks>{};
    }
    void lanePlans() {
        QFETCH(int, files);
        QFETCH(QList<Chunks>, lanes);
        QCOMPARE(toLists(planLanes(files)), lanes);
    }

    // Whatever the batch size, each file is loaded exactly once, by at most four lanes.
    void everyFileOnce() {
        // The range runs from batches smaller than the lane count to many rounds: four lanes of
        // four files cover at most 16 per round, so 130 files need at least nine.
        for (int n = 1; n <= 130; ++n) {
            const LanePlan plan = planLanes(n);
            QVERIFY(plan.lanes <= 4 && plan.chunkSize <= 4 && plan.chunkSize >= 1);
            std::vector<int> seen(static_cast<std::size_t>(n), 0);
            for (const auto& lane : plan.chunks)
                for (const auto& [a, b] : lane)
                    for (int i = a; i <= b; ++i)
                        ++seen[static_cast<std::size_t>(i)];
            // The count shows both kinds of error: 0 is a file that no chunk covers, 2 a file that
            // two chunks share.
            for (int i = 0; i < n; ++i)
                QVERIFY2(seen[static_cast<std::size_t>(i)] == 1,
                         qPrintable(QStringLiteral("n=%1 file %2").arg(n).arg(i)));
        }
    }

    // The real loaders follow the plan: the lanes of a batch of 10 load what the plan says.
    void loadersFollowPlan() {
        ThumbnailBoard board;
        // The spy has to exist before the batch starts, or a signal could be missed. It also keeps
        // every emission, which is why the second batch is read from position 1.
        QSignalSpy done(&board, &ThumbnailBoard::batchLoaded);
        const QStringList files = makePictures("lane", 10);
        // showImage returns the index of the batch's first cell while loading still runs;
        // batchLoaded later carries the same index.
        QCOMPARE(board.showImage(files, OpenMode::All), 0);
        QVERIFY(board.loading());
        QVERIFY(done.wait(20000));
        QVERIFY(!board.loading());
        QCOMPARE(done.at(0).at(0).toInt(), 0);
        // Only which files a lane took matters here, so the logs are sorted to keep their order
        // out of the comparison.
        auto sorted = [](std::vector<int> v) {
            std::sort(v.begin(), v.end());
            return QList<int>(v.begin(), v.end());
        };
        QCOMPARE(sorted(board.laneLog()[0]), (QList<int>{0, 1, 8, 9}));
        QCOMPARE(sorted(board.laneLog()[3]), (QList<int>{6, 7}));
        // Cell i must belong to file i, whichever lane loaded it.
        for (int i = 0; i < 10; ++i) {
            QVERIFY(board.cell(i).loaded);
            QCOMPARE(board.cell(i).sizeText, QStringLiteral("48*36"));
            QCOMPARE(board.cell(i).path, files[i]);
        }
        // A second batch numbers its cells after the first.
        QCOMPARE(board.showImage(files.mid(0, 2), OpenMode::All), 10);
        QVERIFY(done.wait(20000));
        QCOMPARE(done.at(1).at(0).toInt(), 10);
        QCOMPARE(board.count(), 12);
    }

    // A 4000 x 3000 picture: its full size in the size text, a 96 x 96 thumbnail of the
    // centred square (the diagonal of the fixture runs through the thumbnail's centre).
    void largePicture() {
        // Left half red, right half blue: the centred square puts the border in the middle.
        QImage big(4000, 3000, QImage::Format_RGB32);
        big.fill(Qt::blue);
        // The temporary painter is destroyed at the end of this statement, so painting has
        // finished before the image is saved.
        QPainter(&big).fillRect(0, 0, 2000, 3000, Qt::red);
        const QString path = QDir(m_tmp.path()).filePath("big.jpg");
        QVERIFY(big.save(path));
        core::Result<Thumbnail> t = makePictureThumbnail(path);
        QVERIFY(t.ok());
        QCOMPARE(t->sizeText, QStringLiteral("4000*3000"));
        QCOMPARE(t->image.size(), QSize(96, 96));
        // The centred square spans x = 500 to 3500, so the colour border at 2000 lands at (2000 -
        // 500) * 96 / 3000 = 48. The samples lie eight pixels to either side, and the limit of 200
        // leaves room for JPEG loss and scaling.
        QVERIFY(t->image.pixelColor(40, 48).red() > 200);
        QVERIFY(t->image.pixelColor(56, 48).blue() > 200);
        const QColor corner = t->image.pixelColor(0, 0);
        QVERIFY(corner.alpha() == 255 && corner.red() < 90); // the dark frame line
        QVERIFY(
            !makePictureThumbnail(sbtest::writeFile(QDir(m_tmp.path()), "no.png", "png?")).ok());
    }

    // topLeft is the corner of the dragged cell and slot the index it ends up with once it has
    // left its old place. At (150, 0) the gap before cell 2 is meant: cell 5 lands on 2, but cell
    // 0 lands on 1, because its removal moves the others down by one.
    void dropSlot_data() {
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<int>("selected");
        QTest::addColumn<int>("slot");
        // Four cells per row, ten cells.
        QTest::newRow("top-left corner") << QPoint(0, 0) << 5 << 0;
        QTest::newRow("top edge right of cell 1") << QPoint(150, 0) << 5 << 2;
        QTest::newRow("top edge, dragged cell before the slot") << QPoint(150, 0) << 0 << 1;
        QTest::newRow("unmoved cell stays") << QPoint(104, 104) << 5 << 5;
        QTest::newRow("upper half of cell 5") << QPoint(110, 120) << 9 << 6;
        // The second row starts at y = 104, so 160 is past its middle and the drop counts for the
        // row below. Cell 9 already sits there in column 1 and keeps its place.
        QTest::newRow("lower half: next row") << QPoint(110, 160) << 9 << 9;
        QTest::newRow("left edge, upper half") << QPoint(0, 110) << 9 << 4;
        QTest::newRow("left edge, lower half") << QPoint(0, 160) << 9 << 8;
        // No cell lies that far down, so the drop goes to the end: index 9, the last of ten.
        QTest::newRow("beyond the last cell") << QPoint(350, 350) << 0 << 9;
        QTest::newRow("after cell 3, dragged from 1") << QPoint(304, 4) << 1 << 3;
    }
    void dropSlot() {
        QFETCH(QPoint, topLeft);
        QFETCH(int, selected);
        QFETCH(int, slot);
        QCOMPARE(getNewLocationIndex(topLeft.x(), topLeft.y(), 4, 10, selected), slot);
    }

    // Cells repeat every 100 pixels after a margin of 4, so four need 4 + 400 = 404 and a width of
    // 403 holds three. Cell 5 of four per row is column 1, row 1, hence (104, 104).
    void geometry() {
        QCOMPARE(cellsPerRow(430), 4);
        QCOMPARE(cellsPerRow(404), 4);
        QCOMPARE(cellsPerRow(403), 3);
        // Narrower than one cell: still one per row (no division by zero).
        QCOMPARE(cellsPerRow(50), 1);
        QCOMPARE(cellsPerRow(0), 1);
        QCOMPARE(cellOrigin(5, 4), QPoint(104, 104));
        QCOMPARE(cellOrigin(3, 1), QPoint(4, 304));
        // Five cells fill two rows, 4 + 2 * 100 = 204. The last argument is a lower limit, which
        // decides the height of an empty board below.
        QCOMPARE(panelHeight(5, 4, 10), 204);
        QCOMPARE(panelHeight(0, 4, 300), 300);
        QCOMPARE(getNewLocationIndex(50, 250, 0, 3, 0), 2);
    }

    void selection() {
        ThumbnailBoard board;
        board.showImage(makePictures("sel", 8), OpenMode::All);
        QTRY_VERIFY(!board.loading());
        // Plain click on 2 sets the anchor; Shift+click on 5 highlights 2..5.
        board.clearHighlights();
        board.setHighlighted(2, true);
        // The last two arguments are the Shift and Ctrl states at release. A plain release moves
        // the anchor; the Shift release below leaves it at 2 as the fixed end of the range.
        board.releaseSelection(2, 2, false, false);
        QCOMPARE(board.anchor(), 2);
        board.releaseSelection(5, 5, true, false);
        QCOMPARE(board.highlighted(), (std::vector<int>{2, 3, 4, 5}));
        QCOMPARE(board.anchor(), 2);
        // Ctrl toggles one cell.
        board.releaseSelection(3, 3, false, true);
        QCOMPARE(board.highlighted(), (std::vector<int>{2, 4, 5}));
        board.releaseSelection(7, 7, false, true);
        QCOMPARE(board.highlighted(), (std::vector<int>{2, 4, 5, 7}));
    }

    // Restore: thumbnails only, the not-a-picture flag for a clip, and the bad cell removed
    // with its item and the warning.
    void restoreMode() {
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        QStringList files = makePictures("restore", 2);
        // The clip goes between the two pictures, so removing it also has to close a gap in both
        // the board and the list.
        files.insert(1, sbtest::writeFile(QDir(m_tmp.path()), "clip.mp4", "not a picture"));
        QSignalSpy restored(&sb.board(), &ThumbnailBoard::restoreLoaded);
        sb.restorePictures(files);
        QVERIFY(sb.board().loading());
        // A restore loads thumbnails only, so the records are added by hand, one per file and in
        // the same order; the later removal takes the cell and its item together.
        for (const QString& f : files) {
            MyRec r;
            r.Id = QStringLiteral("Pictrues");
            r.Text = QFileInfo(f).fileName();
            r.ImageFileName = r.OriginalImageFileName = f;
            sb.addNodeToList(r, 0);
        }
        QVERIFY(restored.wait(20000));
        QVERIFY(!sb.board().loading());
        QVERIFY(sb.board().notPictureSeen());
        QCOMPARE(sb.pictures().count(), 3); // the restore made no items itself
        // The responder must be in place before the removal, which raises a message box; it
        // answers at once, and no real box waits for a click.
        sbtest::Boxes boxes;
        sb.autoDeleteBadItem();
        QCOMPARE(sb.board().count(), 2);
        QCOMPARE(sb.pictures().count(), 2);
        QCOMPARE(boxes.requests.size(), 1);
        QVERIFY(boxes.requests[0].text.contains(QStringLiteral("第2 個ファイル“clip.mp4”")));
        QCOMPARE(sb.board().paths(), (QStringList{files[0], files[2]}));
    }

    // Dragging the third cell onto the first on the painted board: list and board follow.
    void dragOnBoard() {
        sbtest::RecordingHost host;
        Storyboard sb(&host);
        const QStringList files = makePictures("drag", 6);
        sb.addPictureFiles(files);
        QTRY_VERIFY(!sb.opening() && !sb.board().loading());
        ImageListBoard view(&sb);
        view.resize(440, 300);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        QWidget* canvas = reinterpret_cast<QWidget*>(view.canvas());
        // The coordinates below come from the view's own row length, so it is first compared with
        // the shared function at the real viewport width.
        QCOMPARE(view.cellsPerRow(), cellsPerRow(view.viewport()->width()));
        const QPoint start = cellOrigin(2, view.cellsPerRow()) + QPoint(40, 60);
        sendMouse(canvas, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
        // start minus the cell origin is the grab point (40, 60) inside the cell. Releasing at
        // (40, 70) therefore puts the cell's corner at (0, 10): left edge, upper half of the first
        // row, slot 0.
        const QPoint end = start - cellOrigin(2, view.cellsPerRow()) + QPoint(0, 10);
        sendMouse(canvas, QEvent::MouseMove, (start + end) / 2, Qt::NoButton, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseMove, end, Qt::NoButton, Qt::LeftButton);
        // The target slot is already known during the drag, before the button is released.
        QCOMPARE(view.canvas()->insertedId(), 0);
        sendMouse(canvas, QEvent::MouseButtonRelease, end, Qt::LeftButton, Qt::NoButton);
        const QStringList expect{files[2], files[0], files[1], files[3], files[4], files[5]};
        QCOMPARE(sb.board().paths(), expect);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(sb.pictures().at(i).ImageFileName, expect[i]);
        QCOMPARE(sb.board().highlighted(), std::vector<int>{0});

        // A click without moving changes nothing.
        const QPoint at = cellOrigin(4, view.cellsPerRow()) + QPoint(30, 50);
        sendMouse(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
        sendMouse(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
        QCOMPARE(sb.board().paths(), expect);
        // The hint counts from 1 and names drag2.png, so the cell's data moved along with its
        // picture.
        QCOMPARE(view.canvas()->cellHint(0),
                 QStringLiteral("順  番：1\nファイル名：drag2.png\n解像度：48*36"));
    }
};

QTEST_MAIN(TestBoard)
#include "test_board.moc"
