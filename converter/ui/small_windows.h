#pragma once
// Three small windows of the converter: the about window, the add-files window (progress of a
// batch, then the list of files that could not be added or prepared) and the finished list
// (tasks that stopped abnormally, one line each).
//
// Modal showings go through showModal(), so tests can look at a window instead of waiting on
// it (setModalObserver), as message boxes go through their responder.
//
// Main thread only.

#include <QDialog>
#include <QStringList>

#include <functional>

class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

namespace queue {

// Shows the window modally, or hands it to the observer when one is set (no window appears;
// the observer may read and close it). Returns the dialog's result.
int showModal(QDialog& dialog);
using ModalObserver = std::function<void(QDialog& dialog)>;
void setModalObserver(ModalObserver observer);

// The about window: the picture with the maker's notice and the version; a click anywhere
// closes it.
class WelcomeWindow : public QDialog {
    Q_OBJECT
public:
    WelcomeWindow(const QString& appDir, QWidget* parent = nullptr);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// The add-files window. In progress mode it shows the file being added and counts the files;
// it cannot be closed. In error mode it lists the files that failed and waits for OK.
class AddFileWindow : public QDialog {
    Q_OBJECT
public:
    explicit AddFileWindow(QWidget* parent = nullptr);

    void setMaximum(int maximum);
    int maximum() const;
    void setCurrentFile(const QString& file);
    void step();
    int value() const;

    void addErrorLines(const QStringList& lines);
    QStringList errorLines() const;
    bool hasErrors() const;
    // Error view: the list and OK shown, the bar hidden, the label at the top with the heading
    // (AddFile/ErrFiles after a batch, AddFile/Error for a run) and, for a run, the caption
    // AddFile/Caption. Closing is allowed from then on.
    void showErrorView(const QString& heading, const QString& caption = {});
    bool canClose() const { return m_canClose; }
    QString heading() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLabel* m_label = nullptr;
    QProgressBar* m_gauge = nullptr;
    QListWidget* m_errors = nullptr;
    QPushButton* m_ok = nullptr;
    bool m_canClose = false;
};

// The finished list: "N. name -- reason" per task that stopped abnormally.
class FinishedWindow : public QDialog {
    Q_OBJECT
public:
    explicit FinishedWindow(QWidget* parent = nullptr);
    void setLines(const QStringList& lines);
    QStringList lines() const;

private:
    QLabel* m_label = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
};

} // namespace queue
