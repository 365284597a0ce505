#pragma once
// The progress of adding files (the gauge, its label and Cancel) as a plain object; the
// progress panel of the main window only shows it. Main thread only.

#include <QObject>
#include <QString>
#include <QWidget>

class QLabel;
class QProgressBar;
class QPushButton;

namespace storyboard {

class AddProgress : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Starts a run: position 0 of maximum, not cancelled, shown.
    void start(int maximum, const QString& label);
    void advance(int steps = 1);
    void setLabel(const QString& label);
    void finish();

    // Cancel: the running batch stops before its next file.
    void cancel() { m_cancelled = true; }
    void resetCancel() { m_cancelled = false; }
    bool cancelled() const { return m_cancelled; }

    bool visible() const { return m_visible; }
    int maximum() const { return m_maximum; }
    int position() const { return m_position; }
    QString label() const { return m_label; }

Q_SIGNALS:
    void changed();

private:
    bool m_visible = false;
    bool m_cancelled = false;
    int m_maximum = 0;
    int m_position = 0;
    QString m_label;
};

// The progress panel: a label, the gauge and the cancel button bound to an AddProgress.
class AddProgressPanel : public QWidget {
    Q_OBJECT
public:
    AddProgressPanel(AddProgress* progress, const QString& cancelCaption,
                     QWidget* parent = nullptr);

private:
    void refresh();
    AddProgress* m_progress;
    QLabel* m_label;
    QProgressBar* m_gauge;
    QPushButton* m_cancel;
};

} // namespace storyboard
