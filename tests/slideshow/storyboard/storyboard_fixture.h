#pragma once
// Shared pieces of the storyboard tests: a host that records what the storyboard asks of the
// main window, a message responder that answers and records boxes, and generated pictures.

#include "platform/skin/message_box.h"
#include "slideshow/storyboard/storyboard.h"

#include <QColor>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <functional>

namespace sbtest {

class RecordingHost : public storyboard::StoryboardHost {
public:
    void setDocumentModified() override { ++modified; }
    bool askSaveDocument() override {
        ++askSave;
        return true;
    }
    void processEvents() override {
        QCoreApplication::processEvents();
        if (onProcessEvents)
            onProcessEvents();
    }
    void log(const QString& line) override { logLines << line; }
    void markRenderTableEnd(int column) override { endColumns << column; }
    void statusChanged(const storyboard::StatusTexts& texts, const storyboard::PictureTotals&,
                       const storyboard::MusicTotals&) override {
        status = texts;
    }
    int modified = 0;
    int askSave = 0;
    QStringList logLines;
    QList<int> endColumns;
    storyboard::StatusTexts status;
    std::function<void()> onProcessEvents;
};

// Answers every box with `answer` and keeps the requests.
struct Boxes {
    explicit Boxes(skin::Button answer = skin::Button::Ok) : answer(answer) {
        skin::setMessageResponder([this](const skin::MessageRequest& r) {
            requests << r;
            return this->answer;
        });
    }
    ~Boxes() { skin::setMessageResponder({}); }
    skin::Button answer;
    QList<skin::MessageRequest> requests;
};

// A picture of the given size with a diagonal so that thumbnails are not flat.
inline QString makePicture(const QDir& dir, const QString& name, int w, int h,
                           QColor colour = Qt::darkCyan) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    QPainter p(&image);
    p.setPen(QPen(Qt::yellow, 5));
    p.drawLine(0, 0, w, h);
    p.end();
    const QString path = dir.filePath(name);
    image.save(path);
    return path;
}

inline QString writeFile(const QDir& dir, const QString& name, const QByteArray& bytes) {
    const QString path = dir.filePath(name);
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
    return path;
}

} // namespace sbtest
