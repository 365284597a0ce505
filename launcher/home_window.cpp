#include "launcher/home_window.h"

#include "launcher/home_settings.h"
#include "platform/ipc/message_server.h"
#include "platform/skin/picture_button.h"
#include "platform/sys/process.h"
#include "platform/sys/shell.h"
#include "platform/sys/version_record.h"

#include <QFileInfo>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QTimer>

namespace launcher {
namespace {

// The maker's fixed notice at the foot of the window.
const char* const kNotice = "Copyright (C) Brenvik Inc.";

QLabel* pictureLabel(QWidget* parent, const QPixmap& pixmap, const char* name) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(pixmap);
    label->resize(pixmap.isNull() ? QSize(0, 0) : pixmap.size());
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return label;
}

QLabel* footLabel(QWidget* parent, const char* name, QPoint at) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(11);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    label->move(at);
    return label;
}

} // namespace

QString versionLabelText(const QString& programPath) {
    quint16 major = 0, minor = 0, release = 0, build = 0;
    if (!sys::readVersionRecord(programPath, major, minor, release, build))
        major = minor = release = build = 0;
    return QStringLiteral("Version: %1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

HomeWindow::HomeWindow(const QString& appDir, const QString& optionsFile, QWidget* parent)
    : QWidget(parent), m_appDir(appDir), m_optionsFile(optionsFile), m_controller(*this) {
    setObjectName(QStringLiteral("frmHome"));
    setWindowFlags(Qt::Window | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(kHomeClientSize);

    setFixedCaptions();
    m_label2 = footLabel(this, "Label2", QPoint(647, 431));
    m_label2->setText(versionLabelText(m_appDir + QStringLiteral("transvia")));
    m_label2->adjustSize();
    setWindowTitle(QStringLiteral("Zelvaマルチメディア変換"));
    loadHomeImages();
    readHomeLanguage(m_appDir);
}

HomeWindow::~HomeWindow() = default;

qint64 HomeWindow::windowId() {
    return ipc::MessageServer::id();
}

void HomeWindow::setFixedCaptions() {
    m_label1 = footLabel(this, "Label1", QPoint(439, 431));
    m_label1->setText(QString::fromLatin1(kNotice));
    m_label1->adjustSize();
}

QPixmap HomeWindow::picture(const QString& name) const {
    return QPixmap(m_appDir + QStringLiteral("launcher/") + name + QStringLiteral(".png"));
}

void HomeWindow::loadHomeImages() {
    m_imageLoge = pictureLabel(this, picture(QStringLiteral("Logoimage")), "ImageLoge");
    m_bevelImage = pictureLabel(this, picture(QStringLiteral("BevelImage")), "BevelImage");

    std::array<QSize, 3> bgSizes;
    for (int i = 0; i < 3; ++i) {
        const QByteArray name = "BtnBGImage" + QByteArray::number(i + 1);
        m_btnBGImage[i] =
            pictureLabel(this, picture(QStringLiteral("Bg%1image").arg(i + 1)), name.constData());
        bgSizes[i] = m_btnBGImage[i]->size();
    }
    m_layout = computeHomeLayout(bgSizes);

    // The home button's list holds its pictures at positions 6 to 8, matching its tag 6.
    QVector<QPixmap> small(9);
    for (int i = 0; i < 3; ++i)
        small[6 + i] = picture(QStringLiteral("Homeimage%1").arg(i + 1));
    m_btnHome = new skin::PictureButton(this);
    m_btnHome->setObjectName(QStringLiteral("btnHome"));
    m_btnHome->setPictures(small);
    m_btnHome->setTag(6);
    m_btnHome->setGeometry(QRect(m_layout.homeButton, kHomeButtonSize));
    connect(m_btnHome, &skin::PictureButton::clicked, this, &HomeWindow::btnHomeClick);

    QVector<QPixmap> large;
    for (const char* base : {"Videoimage", "DVDimage", "MTVimage"})
        for (int i = 1; i <= 3; ++i)
            large.append(picture(QString::fromLatin1(base) + QString::number(i)));

    struct Large {
        skin::PictureButton** button;
        const char* name;
        int tag;
        const char* program;
    };
    const Large buttons[3] = {
        {&m_btnVideoConverter, "btnVideoConverter", 0, "transvia"},
        {&m_btnDVDConverter, "btnDVDConverter", 3, "orlenta"},
        {&m_btnMTVConverter, "btnMTVConverter", 6, "fotavia"},
    };
    for (int i = 0; i < 3; ++i) {
        auto* b = new skin::PictureButton(this);
        b->setObjectName(QString::fromLatin1(buttons[i].name));
        b->setPictures(large);
        b->setTag(buttons[i].tag);
        b->setGeometry(QRect(m_layout.buttons[i], kLargeButtonSize));
        const QString program = QString::fromLatin1(buttons[i].program);
        connect(b, &skin::PictureButton::clicked, this,
                [this, program] { startSuiteProgram(program); });
        *buttons[i].button = b;
    }

    m_imageLoge->move(m_layout.logo);
    m_bevelImage->move(m_layout.bevel);
    for (int i = 0; i < 3; ++i)
        m_btnBGImage[i]->move(m_layout.backgrounds[i]);
    for (QLabel* bg : m_btnBGImage)
        bg->lower();

    ensureOptionsFile(m_optionsFile);
}

bool HomeWindow::startSuiteProgram(const QString& fileName) {
    const QString path = m_appDir + fileName;
    if (!QFileInfo(path).isExecutable())
        return false;
    auto pid = sys::startProgram(path, childArguments(windowId()), m_appDir);
    if (!pid.ok())
        return false;
    m_controller.addChild(*pid);
    auto* watcher = new sys::ProcessWatcher(*pid, this);
    connect(watcher, &sys::ProcessWatcher::finished, this, [this, watcher](qint64 child, int) {
        m_controller.childEnded(child);
        watcher->deleteLater();
    });
    watcher->start();
    return true;
}

void HomeWindow::btnHomeClick() {
    // Only an http or https address is opened; openUrl refuses anything else.
    (void)sys::openUrl(productPageAddress(m_optionsFile));
}

void HomeWindow::bringToFront() {
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

void HomeWindow::hideHome() {
    hide();
}

void HomeWindow::moveHome(int left, int top) {
    move(left, top);
}

void HomeWindow::closeHome() {
    // Let the reply to the message go out first.
    QTimer::singleShot(0, this, [this] { close(); });
}

void HomeWindow::showHomeAgain() {
    show();
    raise();
    activateWindow();
}

void HomeWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0.0, QColor(22, 44, 88));
    g.setColorAt(0.22, QColor(14, 30, 66));
    g.setColorAt(1.0, QColor(6, 14, 34));
    p.fillRect(rect(), g);
    p.fillRect(QRect(0, height() - 34, width(), 34), QColor(0, 0, 0, 90));
}

} // namespace launcher
