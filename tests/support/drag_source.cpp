// A test-support program for the screen scripts: a small window titled "drag source" whose
// press starts a drag of the files named on its command line (as "text/uri-list"), the way a
// file manager offers them. A script presses it with xdotool, moves the pointer onto the target
// window and releases there.
//
// Under X the drop's data travels through the XdndSelection after the drop: the target asks for
// it only once it reads the drop, so this program keeps serving the selection for a while after
// QDrag::exec returns (exec returns as soon as the drop is sent). It prints the drag's result
// ("dropped" or "cancelled") and quits by itself after that time; the script may end it sooner.
//
// Usage: drag-source [--at X,Y] FILE...   (the window's top-left corner, default 0,0)

#include <QApplication>
#include <QDrag>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QTimer>
#include <QUrl>

#include <cstdio>

namespace {

// How long the selection stays served after the drop was sent, in milliseconds.
constexpr int kServeAfterDropMs = 10000;

class DragSource final : public QLabel {
public:
    explicit DragSource(QList<QUrl> urls) : m_urls(std::move(urls)) {
        setWindowTitle(QStringLiteral("drag source"));
        setText(QStringLiteral("drag me"));
        setAlignment(Qt::AlignCenter);
        setFixedSize(160, 80);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() != Qt::LeftButton || m_started)
            return;
        m_started = true;
        auto* data = new QMimeData;
        data->setUrls(m_urls);
        auto* drag = new QDrag(this);
        drag->setMimeData(data);
        const Qt::DropAction done = drag->exec(Qt::CopyAction | Qt::MoveAction, Qt::CopyAction);
        std::printf("%s\n", done == Qt::IgnoreAction ? "cancelled" : "dropped");
        std::fflush(stdout);
        QTimer::singleShot(kServeAfterDropMs, qApp, &QCoreApplication::quit);
    }

private:
    QList<QUrl> m_urls;
    bool m_started = false;
};

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = QCoreApplication::arguments().mid(1);
    QPoint at(0, 0);
    if (args.size() >= 2 && args.first() == QLatin1String("--at")) {
        const QStringList xy = args.at(1).split(u',');
        if (xy.size() == 2)
            at = QPoint(xy.at(0).toInt(), xy.at(1).toInt());
        args = args.mid(2);
    }
    if (args.isEmpty()) {
        std::fprintf(stderr, "usage: drag-source [--at X,Y] FILE...\n");
        return 2;
    }
    QList<QUrl> urls;
    for (const QString& file : args)
        urls << QUrl::fromLocalFile(file);
    DragSource source(urls);
    source.move(at);
    source.show();
    return app.exec();
}
