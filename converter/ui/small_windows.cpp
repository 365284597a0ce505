/*
 * Builds three dialogs in code, with every child at fixed coordinates, and offers one way to run a
 * dialog modally. showModal() either runs the dialog's event loop or passes the dialog to an
 * installed observer, so a caller gets a result both ways. The add-files dialog has two states: it
 * starts as a progress display that refuses to close while error lines gather in a hidden list,
 * and showErrorView() then swaps the bar for that list and permits closing. The other two dialogs
 * can be closed from the start.
 */
#include "converter/ui/small_windows.h"

#include "texts/texts.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>

namespace queue {

namespace {

using texts::tx;

// The static is made on first use and stays empty until setModalObserver() fills it. It is
// returned by reference so that the setter can assign to it.
ModalObserver& observer() {
    static ModalObserver o;
    return o;
}

// The notice of the about window.
constexpr const char* kNotice = "Copyright (C) Brenvik Software. All rights reserved.";

} // namespace

int showModal(QDialog& dialog) {
    if (observer()) {
        // exec() is skipped here, so the result is whatever the observer set through accept(),
        // reject() or done(). A new dialog that it leaves alone reports 0, which is
        // QDialog::Rejected.
        observer()(dialog);
        return dialog.result();
    }
    // A window shown before keeps its old place in the stacking order when it is shown again;
    // it must come up in front of the window that opened it.
    QTimer::singleShot(0, &dialog, [&dialog] {
        // The zero timer fires from the event loop that exec() starts, when the window is already
        // shown. The dialog is also the timer's context, so nothing runs if it is destroyed first.
        dialog.raise();
        dialog.activateWindow();
    });
    return dialog.exec();
}

void setModalObserver(ModalObserver o) {
    // Passing an empty function brings real modal showing back.
    observer() = std::move(o);
}

// ---------------------------------------------------------------------------------------------

WelcomeWindow::WelcomeWindow(const QString& appDir, QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(469, 250);
    auto* image = new QLabel(this);
    image->setGeometry(0, 0, 469, 250);
    image->setAlignment(Qt::AlignCenter);
    // The folder and the file name are joined without a separator, so appDir must end with one.
    QPixmap picture(appDir + QStringLiteral("converter/QDimage.png"));
    if (picture.isNull()) {
        // Without the picture the window keeps its size and shows a plain background.
        picture = QPixmap(469, 250);
        // The painter lives only in this block, so it has finished with the pixmap before the
        // label takes it.
        QPainter p(&picture);
        QLinearGradient g(0, 0, 0, 250);
        g.setColorAt(0, QColor(40, 90, 160));
        g.setColorAt(1, QColor(10, 30, 70));
        p.fillRect(picture.rect(), g);
    }
    image->setPixmap(picture);
    QFont bold(QStringLiteral("Tahoma"), 9);
    bold.setBold(true);
    auto label = [&](const QString& text, int x, int y, const QColor& colour) {
        auto* l = new QLabel(text, this);
        l->setFont(bold);
        l->setAttribute(Qt::WA_TranslucentBackground);
        QPalette pal = l->palette();
        pal.setColor(QPalette::WindowText, colour);
        l->setPalette(pal);
        // Must come after setFont(), because the size is worked out from the text in the current
        // font.
        l->adjustSize();
        l->move(x, y);
        l->installEventFilter(this);
        return l;
    };
    // The white line lies one pixel left of and above the black one, as its shadow.
    label(QString::fromLatin1(kNotice), 20, 231, Qt::black)->setObjectName("Label1");
    // Made after the black label because later siblings are stacked on top of earlier ones.
    label(QString::fromLatin1(kNotice), 19, 230, Qt::white)->setObjectName("Label3");
    label(QStringLiteral("Version: 2.60.125"), 250, 150, Qt::white)->setObjectName("Label2");
    image->installEventFilter(this);
}

void WelcomeWindow::mousePressEvent(QMouseEvent*) {
    accept();
}

bool WelcomeWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        accept();
        // Consuming the press keeps it from travelling on to mousePressEvent(), which would accept
        // a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------------------------

AddFileWindow::AddFileWindow(QWidget* parent) : QDialog(parent) {
    setWindowFlags(Qt::Dialog | Qt::WindowStaysOnTopHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setObjectName(QStringLiteral("frmAddFile"));
    resize(434, 168);
    m_label = new QLabel(this);
    m_label->setGeometry(17, 30, 400, 40);
    m_label->setWordWrap(true);
    m_gauge = new QProgressBar(this);
    m_gauge->setGeometry(17, 84, 400, 22);
    m_gauge->setRange(0, 1);
    m_gauge->setValue(0);
    m_gauge->setFormat(QStringLiteral("%p%"));
    m_errors = new QListWidget(this);
    // The list covers the area of the bar, so only one of the two may be visible at a time.
    m_errors->setGeometry(17, 24, 400, 100);
    m_errors->hide();
    m_ok = new QPushButton(this);
    m_ok->setGeometry(177, 132, 80, 28);
    m_ok->hide();
    connect(m_ok, &QPushButton::clicked, this, [this] {
        // After OK, hasErrors() is false and errorLines() is empty, so a caller that needs the
        // lines must read them earlier.
        m_errors->clear();
        accept();
    });
    // UpdateLanguage
    setWindowTitle(tx("AddFile", "Title"));
    m_ok->setText(tx("AddFile", "OK"));
    m_label->setText(tx("AddFile", "File"));
}

void AddFileWindow::setMaximum(int maximum) {
    // A range of 0 to 0 would turn QProgressBar into a busy indicator. An empty batch therefore
    // counts as 0 of 1.
    m_gauge->setMaximum(std::max(1, maximum));
}
int AddFileWindow::maximum() const {
    return m_gauge->maximum();
}
void AddFileWindow::setCurrentFile(const QString& file) {
    m_label->setText(tx("AddFile", "File") + file);
}
void AddFileWindow::step() {
    // Extra steps leave the bar full: with a maximum of 3, a fourth call sets min(3, 4) = 3.
    m_gauge->setValue(std::min(m_gauge->maximum(), m_gauge->value() + 1));
}
int AddFileWindow::value() const {
    return m_gauge->value();
}

// Each text is split at its line breaks, so "a\nb" adds two rows, and an empty text adds one blank
// row. The row count that showErrorView() tests can thus exceed the number of texts passed in.
void AddFileWindow::addErrorLines(const QStringList& lines) {
    for (const QString& l : lines)
        for (const QString& part : l.split(u'\n'))
            m_errors->addItem(part);
}

QStringList AddFileWindow::errorLines() const {
    QStringList out;
    for (int i = 0; i < m_errors->count(); ++i)
        out << m_errors->item(i)->text();
    return out;
}

bool AddFileWindow::hasErrors() const {
    return m_errors->count() > 0;
}

QString AddFileWindow::heading() const {
    return m_label->text();
}

void AddFileWindow::showErrorView(const QString& heading, const QString& caption) {
    m_gauge->hide();
    m_errors->show();
    m_ok->show();
    m_label->setGeometry(17, 2, 400, 20);
    m_label->setText(heading);
    if (!caption.isEmpty())
        setWindowTitle(caption);
    // Up to five rows keep the small layout. From six on, the list ends at 24 + 232 = 256 and the
    // button runs from 264 to 292, inside the new height of 300.
    if (m_errors->count() > 5) {
        resize(width(), 300);
        m_errors->setGeometry(17, 24, 400, 232);
        m_ok->move(177, 264);
    }
    // From here closeEvent() and the Escape key are handled as in a plain QDialog; nothing sets
    // the flag back.
    m_canClose = true;
}

// An ignored close event leaves the window open, so the title bar's close button has no effect
// during progress.
void AddFileWindow::closeEvent(QCloseEvent* event) {
    if (!m_canClose)
        event->ignore();
    else
        QDialog::closeEvent(event);
}

void AddFileWindow::keyPressEvent(QKeyEvent* event) {
    // Escape would close the window while it counts.
    if (event->key() == Qt::Key_Escape && !m_canClose)
        return;
    QDialog::keyPressEvent(event);
}

// ---------------------------------------------------------------------------------------------

FinishedWindow::FinishedWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmFinished"));
    resize(431, 181);
    m_label = new QLabel(this);
    m_label->setGeometry(12, 6, 410, 20);
    m_list = new QListWidget(this);
    m_list->setGeometry(12, 28, 407, 110);
    m_ok = new QPushButton(this);
    m_ok->setGeometry(176, 145, 80, 28);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    setWindowTitle(tx("Finished", "Caption"));
    m_label->setText(tx("Finished", "Title"));
    m_ok->setText(tx("Finished", "OK"));
}

// Replaces the earlier lines, unlike AddFileWindow::addErrorLines(), which appends.
void FinishedWindow::setLines(const QStringList& lines) {
    m_list->clear();
    m_list->addItems(lines);
}

QStringList FinishedWindow::lines() const {
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

} // namespace queue
