// The decoration pages mounted in the editor window: rotation and filters, added pictures,
// borders. Each page edits the window's EditorState; the window recomposes the preview and
// enables Apply when a page says it changed something.

#include "slideshow/editor/edit_window.h"

#include "platform/skin/message_box.h"
#include "platform/sys/taskbar_progress.h"

#include "slideshow/editor/apply_all_button.h"
#include "slideshow/editor/border_page.h"
#include "slideshow/editor/picture_page.h"
#include "slideshow/editor/rotation_page.h"
#include "slideshow/editor/thumbnail_strip.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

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

    // The wait panel over the editor while a copy's bakes run.
    m_waitPanel = new QFrame(this);
    m_waitPanel->setObjectName("spSkinPanel1");
    m_waitPanel->setFrameShape(QFrame::Box);
    m_waitPanel->setAutoFillBackground(true);
    auto* wait = new QVBoxLayout(m_waitPanel);
    wait->addWidget(
        new QLabel(m_host.text("Editfrm", "Waitting", "Is applied to all files , please wait ..."),
                   m_waitPanel));
    m_gauge = new QProgressBar(m_waitPanel);
    m_gauge->setObjectName("Gauge1");
    m_gauge->setMinimumWidth(300);
    wait->addWidget(m_gauge);
    m_waitPanel->hide();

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
    if (!copyRequested(ticks) || !written || copyRunning())
        return;
    const storyboard::MyRec source = *written; // the records may move while the hosts bake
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
    // The fields are copied here, at once; only the bakes wait for the pool, each from a
    // snapshot of its record taken now.
    QStringList problems;
    std::vector<CopyWork> works;
    for (int i = 0; i < m_host.itemCount(); ++i) {
        storyboard::MyRec* rec = m_host.recordAt(i);
        if (!rec || !receivesCopy(*rec, source.Id))
            continue;
        if (copyTicked(source, *rec, ticks, m_rules.setMode)) {
            if (CopyWork work = m_host.copyWork(i, m_kind))
                works.push_back(std::move(work));
        } else if (m_rules.setMode == 1)
            for (const QString& text : m_host.recordCopied(i, m_kind))
                if (!problems.contains(text))
                    problems << text;
    }
    m_host.setDocumentModified();
    if (works.empty()) {
        copyDone(problems);
        return;
    }
    if (!m_copyRun) {
        m_copyRun = new CopyRun(m_host.copyWorkers(), this);
        connect(m_copyRun, &CopyRun::advanced, this, [this](int index, int stored, int) {
            m_gauge->setValue(stored);
            m_strip->repaintItem(index);
            if (sys::TaskbarProgress* bar = m_host.taskbar())
                bar->setPercent(100.0 * stored / std::max(1, m_gauge->maximum()));
        });
        connect(m_copyRun, &CopyRun::finished, this, &EditWindow::copyDone);
    }
    showCopyWait(true);
    m_copyRun->start(std::move(works));
}

bool EditWindow::copyRunning() const {
    return m_copyRun && m_copyRun->running();
}

void EditWindow::showCopyWait(bool on) {
    if (on) {
        // The editor is disabled for the whole run; what was enabled before comes back.
        m_disabledForCopy.clear();
        for (QWidget* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            if (child != m_waitPanel && child->isEnabled()) {
                child->setEnabled(false);
                m_disabledForCopy << child;
            }
        m_gauge->setRange(0, std::max(1, m_host.itemCount() - 1));
        m_gauge->setValue(0);
        m_waitPanel->adjustSize();
        m_waitPanel->move((width() - m_waitPanel->width()) / 2,
                          (height() - m_waitPanel->height()) / 2);
        m_waitPanel->raise();
        m_waitPanel->show();
        if (sys::TaskbarProgress* bar = m_host.taskbar()) {
            bar->setState(sys::TaskbarState::Normal);
            bar->setPercent(0);
        }
        return;
    }
    m_waitPanel->hide();
    for (const QPointer<QWidget>& child : std::as_const(m_disabledForCopy))
        if (child)
            child->setEnabled(true);
    m_disabledForCopy.clear();
    if (sys::TaskbarProgress* bar = m_host.taskbar())
        bar->setState(sys::TaskbarState::None);
}

void EditWindow::copyDone(const QStringList& problems) {
    if (!m_waitPanel->isHidden()) {
        showCopyWait(false);
        m_ok->setEnabled(true);
        m_cancel->setEnabled(true);
        m_apply->setEnabled(false);
    }
    // Each problem once, after the run, instead of a box per item in the middle of it.
    for (const QString& text : problems)
        skin::messageBox(this, skin::MessageKind::Error, text, m_host.messageCaption(),
                         skin::Button::Ok);
    m_applyAll->clearTicks();
    m_strip->reload();
    if (std::exchange(m_closeWhenCopied, false))
        close();
}

void EditWindow::loadDecorationPages() {
    m_rotationPage->load();
    m_picturePage->load();
    m_borderPage->load();
    m_selection.pictureIndex = -1;
    m_selection.pictureFrameShown = false;
}

} // namespace editor
