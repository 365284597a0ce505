// The editor window's life: building the pages for the mode, loading a record, navigation,
// OK, apply and Cancel.

#include "slideshow/editor/edit_window.h"

#include "platform/skin/message_box.h"
#include "slideshow/editor/apply_all_button.h"
#include "slideshow/editor/border_page.h"
#include "slideshow/editor/picture_page.h"
#include "slideshow/editor/rotation_page.h"
#include "slideshow/editor/thumbnail_strip.h"
#include "slideshow/render/transitions/transition_player.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace editor {

namespace {

constexpr const char* kClipSlide = "   ビデオの編集に対応しません！  ";
constexpr const char* kClipCaptions = "   動画に文字を入れることができません！  ";
constexpr int kPageCount = 6;

// Turns a page's bit into its index in m_pageWidgets, for example 4 into 2. A value that matches
// none of the single bits gives slot 0.
int pageSlot(Page which) {
    for (int i = 0; i < kPageCount; ++i)
        if (which == (1u << i))
            return i;
    return 0;
}

} // namespace

// m_rules is set in the initialiser list because buildWindow() already reads it to decide which
// buttons are visible.
EditWindow::EditWindow(EditorHost& host, EditorKind kind, int index, bool transitionOnly,
                       QWidget* parent)
    : QWidget(parent, Qt::Window), m_host(host), m_kind(kind),
      m_rules(modeRules(kind, transitionOnly)), m_index(index), m_facts(host.showFacts()) {
    // Closing only hides the window. The object stays alive until its owner deletes it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    buildWindow();
    applyTexts();
    resize(kWidth, 640);
    setMinimumSize(kMinWidth, kMinHeight);
    if (m_rules.modal)
        setWindowModality(Qt::ApplicationModal);

    // m_haveLoad becomes true half a second after the event loop gets to run, not when loadItem()
    // returns.
    m_timerLoaded = new QTimer(this);
    m_timerLoaded->setSingleShot(true);
    m_timerLoaded->setInterval(500);
    connect(m_timerLoaded, &QTimer::timeout, this, [this] { m_haveLoad = true; });
    // Raising the window is put off until the event loop has run for 100 ms, since the window has
    // not been shown yet while it is being constructed.
    m_timerBringToFront = new QTimer(this);
    m_timerBringToFront->setSingleShot(true);
    m_timerBringToFront->setInterval(100);
    connect(m_timerBringToFront, &QTimer::timeout, this, [this] {
        raise();
        activateWindow();
    });
    m_timerLoaded->start();
    m_timerBringToFront->start();

    setPagesForMode();
    loadItem();
}

EditWindow::~EditWindow() = default;

QString EditWindow::tx(const char* section, const char* key, const char* english) const {
    return m_host.text(section, key, english);
}

QWidget* EditWindow::page(Page which) const {
    return m_pageWidgets[pageSlot(which)];
}

// The Apply button's enabled state doubles as the record of unsaved edits. markChanged() turns it
// on, and okClick() and skipToImage() read it to decide whether there is something to write.
bool EditWindow::applyEnabled() const {
    return m_apply->isEnabled();
}

void EditWindow::buildWindow() {
    auto* sides = new QHBoxLayout(this); // the editor, and the strip at its right edge
    auto* outer = new QVBoxLayout;
    sides->addLayout(outer, 1);
    // The preview area has no layout of its own here, so its children are not placed
    // automatically. Siblings created later lie above earlier ones, which makes the order of
    // creation below the stacking order.
    m_previewArea = new QWidget(this);
    m_previewArea->setObjectName("PanelPreview");
    m_previewArea->setMinimumHeight(200);
    m_previewArea->setStyleSheet("background: black");
    m_preview = new QLabel(m_previewArea);
    m_preview->setObjectName("ImagePreview");
    m_preview->installEventFilter(this);
    // With tracking on, moves arrive even while no button is held.
    m_preview->setMouseTracking(true);
    m_captionOverlay = new QLabel(m_previewArea);
    m_captionOverlay->setObjectName("Image1");
    m_captionOverlay->setAttribute(Qt::WA_TranslucentBackground);
    m_captionOverlay->setStyleSheet("background: transparent");
    m_captionOverlay->installEventFilter(this);
    m_captionOverlay->setMouseTracking(true);
    m_captionOverlay->hide();
    m_pictureOverlay = new QLabel(m_previewArea);
    m_pictureOverlay->setObjectName("Image2");
    m_pictureOverlay->setAttribute(Qt::WA_TranslucentBackground);
    m_pictureOverlay->setStyleSheet("background: transparent");
    m_pictureOverlay->setScaledContents(true);
    // The press that started the drag keeps the mouse on the preview.
    m_pictureOverlay->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pictureOverlay->hide();
    m_player = new transitions::TransitionPlayer(m_previewArea);
    m_player->setObjectName("PicShow");
    m_player->hide();
    m_clipNote = new QLabel(m_previewArea);
    m_clipNote->hide();
    // The loop variable is a reference to the pointer, so each new label is stored in m_shading
    // itself. The bands ignore the mouse, leaving it to the widgets beneath.
    for (QLabel*& band : m_shading) {
        band = new QLabel(m_previewArea);
        band->setObjectName("ImageShade");
        band->setStyleSheet("background: rgba(0, 0, 0, 128)");
        band->setAttribute(Qt::WA_TransparentForMouseEvents);
        band->hide();
    }
    buildHandles();
    outer->addWidget(m_previewArea, 3);
    m_resolution = new QLabel(this);
    m_resolution->setObjectName("lblResolution");
    m_resolution->setAlignment(Qt::AlignCenter);
    outer->addWidget(m_resolution);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName("PageControl1");
    outer->addWidget(m_pages, 2);
    // Every page exists; the mode decides which are shown. The crop page stays empty: clips
    // are cropped in their own window.
    m_pageWidgets[pageSlot(kPageTransition)] = buildTransitionPage();
    // The rotation, picture and border page pointers are stored in their slots just below and then
    // used without a check, so they must be set by the time this call returns.
    buildDecorationPages();
    m_pageWidgets[pageSlot(kPageRotation)] = m_rotationPage;
    m_pageWidgets[pageSlot(kPageCaptions)] = buildCaptionPage();
    m_pageWidgets[pageSlot(kPagePictures)] = m_picturePage;
    m_pageWidgets[pageSlot(kPageBorder)] = m_borderPage;
    m_pageWidgets[pageSlot(kPageCrop)] = new QWidget(this);
    // The names are in slot order. Index i here is the same page as bit i of m_rules.pages, so a
    // new page has to be added to both in the same place.
    const char* names[kPageCount] = {"tabTransition", "tabRotate", "tabAddText",
                                     "tabAddImage",   "tabEdge",   "tabCut"};
    for (int i = 0; i < kPageCount; ++i)
        m_pageWidgets[i]->setObjectName(QString::fromLatin1(names[i]));

    auto* buttons = new QHBoxLayout;
    m_previous = new QPushButton(this);
    m_previous->setObjectName("btnPre");
    m_next = new QPushButton(this);
    m_next->setObjectName("btnNext");
    m_previous->hide(); // the window has them, but they stay hidden
    m_next->hide();
    m_apply = new QPushButton(this);
    m_apply->setObjectName("btnApplication");
    m_ok = new QPushButton(this);
    m_ok->setObjectName("btnOk");
    m_cancel = new QPushButton(this);
    m_cancel->setObjectName("btnCancel");
    buttons->addWidget(m_previous);
    buttons->addWidget(m_next);
    buttons->addStretch();
    // m_applyAll, like m_strip below, is not created in this method's own lines. The page builders
    // called above must have set it already.
    buttons->addWidget(m_applyAll);
    m_applyAll->setVisible(m_rules.navigation);
    buttons->addWidget(m_apply);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    outer->addLayout(buttons);
    sides->addWidget(m_strip);
    // Nothing has been edited yet, so there is nothing to apply.
    m_apply->setEnabled(false);
    m_apply->setVisible(m_rules.navigation);

    connect(m_pages, &QTabWidget::currentChanged, this, [this] {
        // Filling the controls can switch tabs. While m_loading is set, the preview waits for
        // loadItem() to draw it once at the end.
        if (!m_loading)
            updatePreview();
    });
    connect(m_ok, &QPushButton::clicked, this, &EditWindow::okClick);
    connect(m_cancel, &QPushButton::clicked, this, &EditWindow::cancelClick);
    // Writes the edits but keeps the window open, then disables the button because the record and
    // the controls agree again.
    connect(m_apply, &QPushButton::clicked, this, [this] {
        applicationToCur();
        m_apply->setEnabled(false);
    });
    connect(m_previous, &QPushButton::clicked, this, [this] { moveBy(-1); });
    connect(m_next, &QPushButton::clicked, this, [this] { moveBy(1); });
}

void EditWindow::setPagesForMode() {
    // Removes the tabs but keeps the page widgets, so the method can run again for each item. On a
    // clip it stops here, which leaves the user no page to edit.
    m_pages->clear();
    if (m_onClip)
        return;
    for (int i = 0; i < kPageCount; ++i) {
        // With pages equal to 5, for instance, slots 0 and 2 get tabs. The others are hidden
        // explicitly, as they are still children of the window and could appear outside the tabs.
        if (m_rules.pages & (1u << i))
            m_pages->addTab(m_pageWidgets[i], m_pageWidgets[i]->windowTitle());
        else
            m_pageWidgets[i]->hide();
    }
    m_pages->setCurrentWidget(page(static_cast<Page>(m_rules.activePage)));
    m_resolution->setVisible(m_rules.showsResolution);
}

// A page the mode does not show is ignored, and the current tab stays.
void EditWindow::activatePage(Page which) {
    if (m_pages->indexOf(page(which)) >= 0)
        m_pages->setCurrentWidget(page(which));
}

void EditWindow::loadItem() {
    // Filling the controls sends the same signals as user edits. The flag makes markChanged()
    // ignore them, so loading an item does not count as changing it.
    m_loading = true;
    const storyboard::MyRec* rec = m_host.recordAt(m_index);
    // Without a record, the state and m_onClip keep their earlier values, while the frame size and
    // the controls are refreshed all the same.
    if (rec) {
        m_state.load(*rec, m_rules, m_facts);
        m_onClip = rec->isVideo;
    }
    // The frame follows the host's working picture, so skipToImage() has to load that picture
    // before it calls loadItem().
    const draw::Bitmap& picture = m_host.workingPicture();
    m_frame = QSize(picture.width(), picture.height());
    m_fitted = {}; // the working picture may be another one now
    m_resolution->setText(QString::fromUtf8("現在の出力解像度") + QString::fromUtf8("：") +
                          QStringLiteral("%1 x %2").arg(m_frame.width()).arg(m_frame.height()));
    setPositionLimits();
    loadTransitionControls();
    loadCaptionControls();
    loadDecorationPages();
    // Cleared before the final layout and drawing, so that changes from here on count as edits
    // again.
    m_loading = false;
    layoutPreview();
    updatePreview();
}

void EditWindow::markChanged() {
    // Edits are ignored during loading and on a clip, so neither enables Apply nor marks the
    // document as modified.
    if (m_loading || m_onClip)
        return;
    m_apply->setEnabled(true);
    m_host.setDocumentModified();
}

void EditWindow::applicationToCur() {
    if (m_onClip)
        return;
    // The controls and caption rows are first gathered into m_state, because applyTo() writes the
    // record from the state and not from the widgets.
    readTransitionControls();
    m_state.addTexts = m_captions.text();
    // OK finds its item again by Id: the list may have changed since the item was loaded.
    const int index = m_host.indexOfId(m_state.id);
    storyboard::MyRec* rec = m_host.recordAt(index);
    // When the item is gone or applyTo() returns false, the host is not told of a write and
    // nothing is copied to other slides.
    if (!rec || !m_state.applyTo(*rec, m_rules))
        return;
    // The item may have moved in the list, so previous and next must count from its present place.
    m_index = index;
    if (m_rules.setMode == 2)
        m_host.albumFrameChosen(m_state.edgeFileName);
    m_host.recordWritten(index, m_kind);
    copyToAll(index);
}

void EditWindow::notSameSizeHint() {
    std::vector<QSize> sizes;
    // Indexes without a record are left out. needsSizeHint() then decides from the sizes, the
    // captions and the added pictures whether the hint is worth showing.
    for (int i = 0; i < m_host.itemCount(); ++i)
        if (const storyboard::MyRec* rec = m_host.recordAt(i))
            sizes.emplace_back(rec->ImageSizeW, rec->ImageSizeH);
    if (!needsSizeHint(sizes, m_captions.text(), m_state.addImages))
        return;
    QString text = tx("Dialog", "ApplyToAll",
                      "When adding text or image to all files, they perhaps appear on different "
                      "positions, since they have different sizes.");
    // A translated text may contain %s as a mark for a paragraph break, so it is replaced here and
    // not filled with a value.
    text.replace(QStringLiteral("%s"), QStringLiteral("\n\r\n\r"));
    skin::messageBox(this, skin::MessageKind::Information, text, windowTitle(), skin::Button::Ok);
}

void EditWindow::setBorderFile(const QString& file) {
    // Choosing the border already in the state does not enable Apply or mark the document as
    // modified.
    if (m_onClip || file == m_state.edgeFileName)
        return;
    m_state.edgeFileName = file;
    updatePreview();
    markChanged();
}

void EditWindow::okClick() {
    // With no unsaved edits, OK simply closes. Otherwise both buttons are disabled before writing,
    // so that a second click cannot start the same write again.
    if (m_apply->isEnabled() && !m_onClip) {
        m_ok->setEnabled(false);
        m_apply->setEnabled(false);
        applicationToCur();
    }
    close();
}

// Closes without writing or asking. Whatever Apply wrote earlier stays in the record.
void EditWindow::cancelClick() {
    close();
}

void EditWindow::closeEvent(QCloseEvent* event) {
    if (copyRunning()) {
        // The bakes of a copy still run: the window closes when the last is stored.
        m_closeWhenCopied = true;
        event->ignore();
        return;
    }
    m_player->stop();
    event->accept();
    // The window can receive more than one close event, since closing does not delete it. The flag
    // makes sure that the host and the listeners are told once.
    if (!m_closing) {
        m_closing = true;
        m_host.editorClosed();
        Q_EMIT closed();
    }
}

// Moves the editor to another item and returns the index it was on before, also when the target is
// out of range or a clip.
int EditWindow::skipToImage(int index) {
    const int before = m_index;
    if (index < 0 || index >= m_host.itemCount())
        return before;
    if (m_apply->isEnabled()) {
        const skin::Button answer = skin::messageBox(
            this, skin::MessageKind::Confirmation,
            tx("Dialog", "SaveChanged", "Do you want to save the changes have been made ?"),
            m_host.messageCaption(), skin::Button::Yes | skin::Button::No);
        if (answer == skin::Button::Yes)
            applicationToCur();
    }
    // After a No, the edits are dropped here; after a Yes, they have already been written.
    m_apply->setEnabled(false);
    m_host.focusItem(index);
    const storyboard::MyRec* rec = m_host.recordAt(index);
    // Set after the possible save, because applicationToCur() may itself move m_index. It also
    // moves onto a clip, so that previous and next continue from there.
    m_index = index;
    if (rec && rec->isVideo) {
        // The previous picture stays; nothing is edited until a picture item is chosen.
        m_onClip = true;
        setPagesForMode();
        // setPagesForMode() returns early on a clip, before it reaches the resolution label, so
        // the label is hidden here.
        m_resolution->hide();
        skin::messageBox(this, skin::MessageKind::Information,
                         QString::fromUtf8(m_rules.setMode == 1 ? kClipCaptions : kClipSlide),
                         m_host.messageCaption(), skin::Button::Ok);
        return before;
    }
    // Must be cleared before setPagesForMode(), which would otherwise leave the tabs empty.
    m_onClip = false;
    m_host.loadWorkingPicture(index, m_kind);
    setPagesForMode();
    // The old selection refers to the previous item's entries and would point at the wrong ones in
    // the new item.
    m_selection = EditorSelection{};
    loadItem();
    m_apply->setEnabled(false);
    return before;
}

void EditWindow::moveBy(int step) {
    const int count = m_host.itemCount();
    for (int i = 1; i <= count; ++i) {
        // Wraps at both ends. The extra count handles a negative remainder: with 5 items, index 0
        // and step -1, -1 % 5 is -1, and adding 5 gives item 4. With no items the loop never runs,
        // so there is no division by zero.
        const int candidate = ((m_index + step * i) % count + count) % count;
        const storyboard::MyRec* rec = m_host.recordAt(candidate);
        // Clips are passed over. The last candidate is the current item itself, so a lone picture
        // is loaded again, and a list of clips only changes nothing.
        if (rec && !rec->isVideo) {
            skipToImage(candidate);
            m_strip->setSelected(m_index); // the strip follows previous and next
            return;
        }
    }
}

} // namespace editor
