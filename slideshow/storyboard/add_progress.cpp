/*
 * Holds the state of a run of file adding, and a panel that mirrors it. Changes to position, label
 * or visibility emit changed(), and the panel then reads everything afresh in refresh(). cancel()
 * emits nothing: it sets a flag for the adding code to poll, which start() clears.
 */
#include "slideshow/storyboard/add_progress.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace storyboard {

void AddProgress::start(int maximum, const QString& label) {
    m_visible = true;
    m_cancelled = false;
    m_maximum = maximum;
    m_position = 0;
    m_label = label;
    Q_EMIT changed();
}

void AddProgress::advance(int steps) {
    m_position += steps;
    Q_EMIT changed();
}

void AddProgress::setLabel(const QString& label) {
    m_label = label;
    Q_EMIT changed();
}

void AddProgress::finish() {
    m_visible = false;
    m_label.clear();
    Q_EMIT changed();
}

AddProgressPanel::AddProgressPanel(AddProgress* progress, const QString& cancelCaption,
                                   QWidget* parent)
    : QWidget(parent), m_progress(progress), m_label(new QLabel(this)),
      m_gauge(new QProgressBar(this)), m_cancel(new QPushButton(cancelCaption, this)) {
    auto* column = new QVBoxLayout(this);
    column->addWidget(m_label);
    auto* row = new QHBoxLayout;
    row->addWidget(m_gauge, 1);
    row->addWidget(m_cancel);
    column->addLayout(row);
    connect(m_cancel, &QPushButton::clicked, m_progress, &AddProgress::cancel);
    connect(m_progress, &AddProgress::changed, this, &AddProgressPanel::refresh);
    refresh();
}

void AddProgressPanel::refresh() {
    setVisible(m_progress->visible());
    m_label->setText(m_progress->label());
    // A QProgressBar with a range of 0 to 0 shows a busy animation, hence at least 1. It also
    // ignores a value above its maximum, so the maximum is set first and position 12 of 10 is
    // shown as 10.
    m_gauge->setMaximum(std::max(1, m_progress->maximum()));
    m_gauge->setValue(std::min(m_progress->position(), m_gauge->maximum()));
}

} // namespace storyboard
