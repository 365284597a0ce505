/*
 * Lets the user pick a transition preset and reports the choice, leaving it to the caller to apply
 * it. The list rows and the stored entries share one index, so the current row is all that is
 * needed to find the chosen tag. Construction fills the list, selects the current preset and loads
 * its animation; after that a change of row swaps the animation. Once the dialog has closed, the
 * caller can pass the old and new tags to the free outcome function, which needs no widgets.
 */
#include "slideshow/storyboard/template_chooser.h"

#include "slideshow/storyboard/scene_preview.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMovie>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace storyboard {

ChooserOutcome chooserOutcome(bool accepted, int oldId, int chosenId, bool applyTimes) {
    ChooserOutcome o;
    o.templateId = oldId;
    if (!accepted)
        return o;
    o.documentModified = true;
    o.templateId = chosenId;
    // Choosing the old preset again applies it only if its times are wanted: old 5, chosen 5 and
    // applyTimes false give false, yet the document still counts as modified.
    o.applyPreset = chosenId != oldId || applyTimes;
    o.clearDecorationTemplate = true;
    return o;
}

QString presetPreviewPath(const QString& programFolder, int tag) {
    return QDir(programFolder).filePath(QStringLiteral("Template/T%1.gif").arg(tag));
}

TemplateChooser::TemplateChooser(const QList<ChooserEntry>& entries, int currentTag,
                                 bool applyTimes, const QString& programFolder, QWidget* parent)
    : QDialog(parent), m_entries(entries), m_programFolder(programFolder), m_list(new QListWidget),
      m_preview(new QLabel), m_applyTimes(new QCheckBox(QStringLiteral(
                                 "写真の表示時間と切替効果の表示時間をスライドショーに適用する"))) {
    setWindowTitle(QStringLiteral("テンプレートの設定"));
    auto* tabs = new QTabWidget;
    auto* transitions = new QWidget;
    auto* row = new QHBoxLayout(transitions);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("テンプレートメニュー：")));
    left->addWidget(m_list);
    row->addLayout(left);
    auto* group = new QGroupBox(QStringLiteral("プレビュー"));
    auto* groupLayout = new QVBoxLayout(group);
    m_preview->setMinimumSize(320, 180);
    m_preview->setAlignment(Qt::AlignCenter);
    groupLayout->addWidget(m_preview);
    row->addWidget(group, 1);
    // The scene page comes first and stays hidden: no scene templates are shipped.
    m_scenes = new ScenePreview;
    tabs->insertTab(0, m_scenes, QStringLiteral("テーマ"));
    tabs->setTabVisible(0, false);
    tabs->addTab(transitions, QStringLiteral("切替効果"));
    tabs->setCurrentWidget(transitions);
    connect(m_scenes, &ScenePreview::homePageRequested, this, &TemplateChooser::homePageRequested);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    auto* column = new QVBoxLayout(this);
    column->addWidget(tabs);
    column->addWidget(m_applyTimes);
    column->addWidget(buttons);
    // The buttons are disabled before the dialog closes, so a second click cannot send another
    // answer. Nothing here enables them again, so one dialog object serves one answer.
    connect(buttons, &QDialogButtonBox::accepted, this, [this, buttons] {
        buttons->setEnabled(false);
        accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, [this, buttons] {
        buttons->setEnabled(false);
        reject();
    });

    m_applyTimes->setChecked(applyTimes);
    for (const ChooserEntry& e : m_entries) {
        m_list->addItem(e.caption);
        if (e.tag == currentTag)
            m_list->setCurrentRow(m_list->count() - 1);
    }
    // Connected only after the list is filled, so selecting the initial row above does not start a
    // movie; the direct call below loads the first one exactly once.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < m_entries.size())
            showPreview(m_entries[row].tag);
    });
    showPreview(currentTag);
}

int TemplateChooser::chosenTag() const {
    const int row = m_list->currentRow();
    // Without a current row, for instance when currentTag matched no entry, the result is 0. That
    // is a valid preset tag, not an error mark.
    return row >= 0 && row < m_entries.size() ? m_entries[row].tag : 0;
}

bool TemplateChooser::applyTimes() const {
    return m_applyTimes->isChecked();
}

void TemplateChooser::showPreview(int tag) {
    m_previewFile = presetPreviewPath(m_programFolder, tag);
    // The label does not own the movie, so it is detached first and never left showing a deleted
    // object.
    if (m_movie) {
        m_preview->setMovie(nullptr);
        delete m_movie;
        m_movie = nullptr;
    }
    m_movie = new QMovie(m_previewFile, QByteArray(), this);
    // A missing or unreadable file just leaves the label blank. The invalid movie stays in
    // m_movie, and the next call or the dialog's destruction frees it.
    if (!m_movie->isValid()) {
        m_preview->setText(QString());
        return;
    }
    m_preview->setMovie(m_movie);
    m_movie->start();
}

} // namespace storyboard
