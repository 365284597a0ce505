// The decoration pages mounted in the editor window: rotation and filters, added pictures,
// borders. Each page edits the window's EditorState; the window recomposes the preview and
// enables Apply when a page says it changed something.

#include "slideshow/editor/edit_window.h"

#include "platform/skin/message_box.h"

#include "slideshow/editor/apply_all_button.h"
#include "slideshow/editor/border_page.h"
#include "slideshow/editor/picture_page.h"
#include "slideshow/editor/rotation_page.h"
#include "slideshow/editor/thumbnail_strip.h"

#include <QTabWidget>

namespace editor {

void EditWindow::buildDecorationPages() {
    m_rotationPage = new RotationPage(m_host, m_state, this);
    connect(m_rotationPage, &RotationPage::changed, this, [this](bool turned) {
        if (turned) {
            // A quarter turn swaps W and H: the preview's box and the position limits follow.
            layoutPreview();
            updatePreview();
            setPositionLimits();
            m_picturePage->frameChanged();
        } else {
            updatePreview();
        }
        markChanged();
    });
    m_picturePage = new PicturePage(
        m_host, m_state, [this] { return m_frame; }, this);
    connect(m_picturePage, &PicturePage::selectionChanged, this, &EditWindow::selectPicture);
    connect(m_picturePage, &PicturePage::changed, this, [this] {
        updatePreview();
        markChanged();
    });
    m_borderPage = new BorderPage(m_host, m_state, this);
    connect(m_borderPage, &BorderPage::changed, this, [this] {
        updatePreview();
        markChanged();
    });
    m_applyAll = new ApplyAllButton(
        m_host,
        [this] {
            for (unsigned bit = kPageTransition; bit <= kPageCrop; bit <<= 1)
                if (m_pages->currentWidget() == page(static_cast<Page>(bit)))
                    return bit;
            return 0u;
        },
        this);
    connect(m_applyAll, &ApplyAllButton::ticksChanged, this, &EditWindow::markChanged);

    // The strip of every item, in slide and timed-caption modes; a click moves the editor.
    m_strip = new ThumbnailStrip(m_host, m_rules.setMode, this);
    m_strip->setVisible(m_rules.navigation && m_rules.pages != kPageTransition);
    m_strip->reload();
    m_strip->setSelected(m_index);
    connect(m_strip, &ThumbnailStrip::itemClicked, this, [this](int index) {
        const int before = skipToImage(index);
        m_strip->repaintItem(before);
    });
}

void EditWindow::copyToAll(int sourceIndex) {
    m_strip->repaintItem(sourceIndex); // its thumbnail or mark may have changed
    const unsigned ticks = m_applyAll->ticks();
    const storyboard::MyRec* written = m_host.recordAt(sourceIndex);
    if (!copyRequested(ticks) || !written)
        return;
    const storyboard::MyRec source = *written; // the records may move while the hosts bake
    QStringList problems;
    std::vector<QSize> sizes;
    for (int i = 0; i < m_host.itemCount(); ++i)
        if (const storyboard::MyRec* rec = m_host.recordAt(i))
            sizes.emplace_back(rec->ImageSizeW, rec->ImageSizeH);
    if (sizeWarningNeeded(ticks, m_state.addTexts, m_state.addImages, sizes))
        skin::messageBox(this, skin::MessageKind::Information,
                         tx("Dialog", "ApplyToAll",
                            "When adding text or image to all files, they perhaps appear on "
                            "different positions, since they have different sizes.")
                             .replace(QLatin1String("%s"), QStringLiteral("\n\n")),
                         windowTitle(), skin::Button::Ok);
    for (int i = 0; i < m_host.itemCount(); ++i) {
        storyboard::MyRec* rec = m_host.recordAt(i);
        if (!rec || !receivesCopy(*rec, source.Id))
            continue;
        const bool bake = copyTicked(source, *rec, ticks, m_rules.setMode);
        if (bake || m_rules.setMode == 1)
            for (const QString& text : m_host.recordCopied(i, m_kind))
                if (!problems.contains(text))
                    problems << text;
    }
    // Each problem once, after the run, instead of a box per item in the middle of it.
    for (const QString& text : problems)
        skin::messageBox(this, skin::MessageKind::Error, text, m_host.messageCaption(),
                         skin::Button::Ok);
    m_host.setDocumentModified();
    m_applyAll->clearTicks();
    m_strip->reload();
}

void EditWindow::loadDecorationPages() {
    m_rotationPage->load();
    m_picturePage->load();
    m_borderPage->load();
    m_selection.pictureIndex = -1;
    m_selection.pictureFrameShown = false;
}

} // namespace editor
