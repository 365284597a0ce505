/*
 * Shows two lists of border thumbnails and keeps the editor state's border path in step with what
 * the user picks, imports or deletes. load() reads the folders on its first call and then marks
 * the stored border, while later calls only mark it again. Clicks, imports and deletions write
 * m_state.edgeFileName and then emit changed(), so a listener reads the new path from the state.
 * Row 0 of a filled list is the no-border choice, which is why searches start at row 1 and a count
 * above 1 means that real borders are present.
 */
#include "slideshow/editor/border_page.h"

#include "platform/skin/message_box.h"
#include "slideshow/render/slide/draw_problem.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace editor {

namespace {

constexpr const char* kImportTitle = "フレーム追加...";
constexpr const char* kAlreadyImported = "このフレームはすでに追加されています！";
constexpr const char* kDeleteQuestion = "フレーム %1 を削除しますか？";
constexpr const char* kQuestionCaption = "Brenvikスライドショー作成";
// Holds an item's border path. The caption alone is not enough to set the state, and row 0 stores
// an empty path here.
constexpr int kPathRole = Qt::UserRole + 1;

// Without wrapping, the thumbnails form a single row that scrolls sideways. Static movement keeps
// the user from dragging them out of order.
QListWidget* makeGallery(QWidget* parent, const char* name) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QString::fromLatin1(name));
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setWrapping(false);
    list->setIconSize(QSize(kBorderThumbWidth, kBorderThumbHeight));
    list->setMovement(QListView::Static);
    return list;
}

} // namespace

BorderPage::BorderPage(EditorHost& host, EditorState& state, QWidget* parent)
    : QWidget(parent), m_host(host), m_state(state) {
    setObjectName(QStringLiteral("tabAddEdge"));
    setWindowTitle(m_host.text("Editfrm", "AddEdge", "Border"));
    // This is the default picker. setOpenBorders() replaces it, and importClick() reaches the
    // dialog only through this member.
    m_openBorders = [](QWidget* parent, const QString& folder) {
        return QFileDialog::getOpenFileNames(parent, QString::fromUtf8(kImportTitle), folder,
                                             QStringLiteral("Portable Network Graphics (*.png)"));
    };
    auto* outer = new QVBoxLayout(this);
    m_galleries = new QTabWidget(this);
    m_shipped = makeGallery(m_galleries, "spSkinHorzListBox1");
    m_imported = makeGallery(m_galleries, "spSkinHorzListBox3");
    // An item view receives its mouse presses on the viewport, so a filter on the list itself
    // would miss the right click.
    m_imported->viewport()->installEventFilter(this);
    outer->addWidget(m_galleries);
    m_import = new QPushButton(m_host.text("Editfrm", "MoreBorder", "More borders..."), this);
    m_import->setObjectName(QStringLiteral("btnMoreBorder"));
    outer->addWidget(m_import, 0, Qt::AlignLeft);

    m_menu = new QMenu(this);
    m_importAction = m_menu->addAction(m_host.text("Editfrm", "InportBorder", "Import border"));
    m_importAction->setObjectName(QStringLiteral("menuInportBorder"));
    m_deleteAction = m_menu->addAction(m_host.text("Editfrm", "DeleteBorder", "Delete border"));
    m_deleteAction->setObjectName(QStringLiteral("menuDeleteBorder"));

    // itemClicked comes from user clicks only. The setCurrentRow() calls elsewhere in this class
    // therefore select a row without writing the state or emitting changed().
    connect(m_shipped, &QListWidget::itemClicked, this, [this] { itemClicked(m_shipped); });
    connect(m_imported, &QListWidget::itemClicked, this, [this] { itemClicked(m_imported); });
    connect(m_import, &QPushButton::clicked, this, &BorderPage::importClick);
    connect(m_importAction, &QAction::triggered, this, &BorderPage::importClick);
    connect(m_deleteAction, &QAction::triggered, this, &BorderPage::deleteClick);
}

// Returns an empty string when the host has no data folder. load() then shows no imported borders
// and importClick() does nothing. The two parts are joined as they are, with no separator added.
QString BorderPage::importedFolder() const {
    const QString data = m_host.dataFolder();
    return data.isEmpty() ? QString() : data + QString::fromLatin1(kImportedRimFolder);
}

// Passing the list to the item's constructor appends the row and makes the list its owner.
void BorderPage::appendItem(QListWidget* list, const BorderItem& item) {
    auto* row = new QListWidgetItem(QPixmap::fromImage(item.thumbnail), item.caption, list);
    row->setData(kPathRole, item.path);
}

void BorderPage::fill(QListWidget* list, const std::vector<BorderItem>& items) {
    list->clear();
    // A new QImage has undefined pixels, so it must be filled before use. Its full thumbnail size
    // keeps the no-border row as large as the others.
    QImage none(kBorderThumbWidth, kBorderThumbHeight, QImage::Format_ARGB32);
    none.fill(Qt::transparent);
    appendItem(list, {QString::fromUtf8(kNoBorderCaption), QString(), none});
    for (const BorderItem& item : items)
        appendItem(list, item);
}

void BorderPage::load() {
    // The folders are read once. Borders imported or deleted later are kept up to date row by row
    // in importClick() and deleteClick().
    if (!m_filled) {
        m_filled = true;
        const QString program = m_host.programFolder();
        fill(m_shipped, program.isEmpty()
                            ? std::vector<BorderItem>{}
                            : readBorderGallery(program + QString::fromLatin1(kRimFolder)));
        fill(m_imported, importedFolder().isEmpty() ? std::vector<BorderItem>{}
                                                    : readBorderGallery(importedFolder()));
        showPages();
        // The shipped gallery is the starting tab, but selectBorder() below may still switch to
        // the imported one.
        if (m_shipped->count() > 1)
            m_galleries->setCurrentWidget(m_shipped);
    }
    selectBorder();
}

void BorderPage::showPages() {
    // A gallery shows only while it holds a border file.
    const QWidget* current = m_galleries->currentWidget();
    // clear() removes the tabs without deleting the galleries, so they can be added again. The
    // current one has to be remembered before this, because clearing loses it.
    m_galleries->clear();
    if (m_shipped->count() > 1)
        m_galleries->addTab(m_shipped, m_host.text("Editfrm", "Decorative", "Decorative"));
    if (m_imported->count() > 1)
        m_galleries->addTab(m_imported, m_host.text("Editfrm", "Imported", "Imported"));
    // The earlier tab may be gone: after the last imported border is deleted, that list's count is
    // 1, indexOf() gives -1 and the tab widget's own choice stands.
    if (current && m_galleries->indexOf(const_cast<QWidget*>(current)) >= 0)
        m_galleries->setCurrentWidget(const_cast<QWidget*>(current));
}

void BorderPage::selectBorder() {
    // A border found in no gallery (a stored rim1 border, say) selects nothing and stays.
    for (QListWidget* list : {m_shipped, m_imported}) {
        // Both galleries are cleared, even when the border is empty, so that no old selection
        // stays in the list that does not hold it.
        list->clearSelection();
        list->setCurrentItem(nullptr);
        if (m_state.edgeFileName.isEmpty())
            continue;
        // Paths are compared without regard to case. The search does not stop at a match, so the
        // last matching row wins.
        for (int i = 1; i < list->count(); ++i)
            if (list->item(i)->data(kPathRole).toString().compare(m_state.edgeFileName,
                                                                  Qt::CaseInsensitive) == 0) {
                list->setCurrentRow(i);
                m_galleries->setCurrentWidget(list);
            }
    }
}

void BorderPage::itemClicked(QListWidget* list) {
    const int row = list->currentRow();
    if (row < 0)
        return;
    // Row 0 stores an empty path, which means no border.
    m_state.edgeFileName = row == 0 ? QString() : list->item(row)->data(kPathRole).toString();
    Q_EMIT changed();
}

bool BorderPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_imported->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            // A right click selects the item under it and opens the gallery's menu.
            if (QListWidgetItem* item = m_imported->itemAt(mouse->position().toPoint()))
                m_imported->setCurrentItem(item);
            // Neither row 0 nor an empty selection (-1) can be deleted. A right click on empty
            // space keeps the current row, and the menu then applies to that row.
            m_deleteAction->setEnabled(m_imported->currentRow() > 0);
            m_menu->popup(mouse->globalPosition().toPoint());
            // The press is consumed, so the list does not handle it as well. Opening the menu
            // leaves the slide's border unchanged.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void BorderPage::importClick() {
    const QString folder = importedFolder();
    if (folder.isEmpty())
        return;
    const QStringList chosen = m_openBorders(this, QDir::homePath());
    if (chosen.isEmpty())
        return;
    // One import can give several outcomes at once: unreadable files, failed copies, new borders
    // and a border that was there before. Each is dealt with in turn below.
    const BorderImport result = importBorders(chosen, folder, m_copy);
    for (const QString& source : result.unreadable)
        skin::messageBox(
            this, skin::MessageKind::Error,
            slide::defaultMessage(slide::ProblemKind::UnreadableFile, QFileInfo(source).fileName()),
            m_host.messageCaption(), skin::Button::Ok);
    for (const QString& error : result.copyErrors)
        skin::messageBox(this, skin::MessageKind::Error, error, m_host.messageCaption(),
                         skin::Button::Ok);
    for (const QString& path : result.added) {
        appendItem(m_imported, {QFileInfo(path).completeBaseName(), path, borderThumbnail(path)});
        // Each new row becomes current, so after several files the last one added is the choice.
        m_imported->setCurrentRow(m_imported->count() - 1);
    }
    if (!result.alreadyThere.isEmpty()) {
        // The existing border is found by its caption, and its row replaces any row added just now
        // as the current one.
        for (int i = 1; i < m_imported->count(); ++i)
            if (m_imported->item(i)->text().compare(result.alreadyThere, Qt::CaseInsensitive) == 0)
                m_imported->setCurrentRow(i);
        skin::messageBox(this, skin::MessageKind::Information, QString::fromUtf8(kAlreadyImported),
                         m_host.messageCaption(), skin::Button::Ok);
    }
    // This has to follow the appends: the first import raises the count from 1 to 2, and only then
    // does the gallery get a tab that can be made current.
    showPages();
    if (m_imported->count() > 1)
        m_galleries->setCurrentWidget(m_imported);
    // The border imported (or found imported before) becomes the slide's border.
    const int row = m_imported->currentRow();
    // A row may still be current from before. Without the check on the results, an import in which
    // every file failed would assign that old row to the slide.
    if (row > 0 && (!result.added.isEmpty() || !result.alreadyThere.isEmpty())) {
        m_state.edgeFileName = m_imported->item(row)->data(kPathRole).toString();
        Q_EMIT changed();
    }
}

void BorderPage::deleteClick() {
    const int row = m_imported->currentRow();
    if (row <= 0)
        return;
    // Caption and path are copied now because the item is deleted before the path is last used.
    const QString caption = m_imported->item(row)->text();
    const QString path = m_imported->item(row)->data(kPathRole).toString();
    const skin::Button answer = skin::messageBox(
        this, skin::MessageKind::Confirmation, QString::fromUtf8(kDeleteQuestion).arg(caption),
        QString::fromUtf8(kQuestionCaption), skin::Button::Yes | skin::Button::No);
    if (answer != skin::Button::Yes)
        return;
    deleteImportedBorder(importedFolder(), caption);
    // takeItem() hands ownership to the caller, so the row must be deleted here.
    delete m_imported->takeItem(row);
    // Removing a row can make a neighbour current. Clearing it keeps the next delete from hitting
    // a border the user never chose.
    m_imported->clearSelection();
    m_imported->setCurrentItem(nullptr);
    const QString kept = borderAfterDelete(m_state.edgeFileName, path);
    // Compared before the state is overwritten, so changed() is emitted only when the deletion
    // altered the slide's border.
    const bool cleared = kept != m_state.edgeFileName;
    m_state.edgeFileName = kept;
    showPages();
    if (cleared)
        Q_EMIT changed();
}

} // namespace editor
