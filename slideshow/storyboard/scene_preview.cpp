/*
 * Turns a row change in the template list into a running preview: the row picks a file, the file
 * name gives the video's name, and the player opens it in the panel. The loop is made here, not in
 * the player: opening a file fixes a turning point, and each position report past it seeks back to
 * the start. List rows, files and descriptions share one index, so they are replaced together.
 */
#include "slideshow/storyboard/scene_preview.h"

#include "platform/media/player.h"
#include "platform/preview/player_view.h"
#include "platform/skin/message_box.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace storyboard {

namespace {

const char* kMissingVideo = "エラーが発生しました！再度インストールしてからお試しください。";

} // namespace

ScenePreview::ScenePreview(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TabSheetScene"));
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("spSkinOfficeListBox1"));
    m_panel = new preview::PlayerView(this);
    m_panel->setObjectName(QStringLiteral("PanelVideoPlay"));
    m_panel->setMinimumSize(320, 180);
    m_description = new QLabel(this);
    m_description->setObjectName(QStringLiteral("lblDescription"));
    m_description->setWordWrap(true);
    auto* row = new QHBoxLayout(this);
    row->addWidget(m_list);
    auto* right = new QVBoxLayout;
    right->addWidget(m_panel, 1);
    right->addWidget(m_description);
    row->addLayout(right, 1);

    m_player = std::make_unique<media::Player>();
    // A 10 second video turns back at 9,500,000 µs. One of half a second or less gives 0, which
    // switches the loop off and lets it play out once.
    connect(m_player.get(), &media::Player::fileOpened, this, [this](const media::OpenInfo& info) {
        m_loopAtUs = std::max<int64_t>(0, info.durationUs - kLoopBeforeEndUs);
    });
    connect(m_player.get(), &media::Player::positionChanged, this, [this](int64_t positionUs) {
        if (m_loopAtUs > 0 && positionUs > m_loopAtUs)
            m_player->seek(0);
    });
    // Clearing the list reports row -1, which must not reach m_files.
    connect(m_list, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && row < m_files.size())
            playTemplateVideo(m_files[row]);
    });
    m_timer1.setInterval(1000);
    connect(&m_timer1, &QTimer::timeout, this, [this] {
        window()->raise();
        window()->activateWindow();
    });
}

ScenePreview::~ScenePreview() {
    // The player stops and joins its threads while the panel is still whole.
    m_player.reset();
}

void ScenePreview::setTemplates(const QStringList& files, const QStringList& descriptions) {
    m_files = files;
    m_descriptions = descriptions;
    m_list->clear();
    for (const QString& file : files)
        m_list->addItem(QFileInfo(file).completeBaseName());
}

void ScenePreview::playTemplateVideo(const QString& file) {
    // A file that is not in the list still plays, with an empty description. A description list
    // shorter than the file list also gives empty text.
    const int row = int(m_files.indexOf(file));
    m_description->setText(row >= 0 ? m_descriptions.value(row) : QString());
    // "A.zvt" and "A.ZVT" both become "A.avp"; a name without that ending just gets ".avp" added.
    QString video = file;
    if (video.endsWith(QLatin1String(".zvt"), Qt::CaseInsensitive))
        video.chop(4);
    video += QStringLiteral(".avp");
    if (!QFileInfo(video).isFile()) {
        // The timer rests while the box is open, since its tick would raise and activate the
        // chooser's window every second.
        m_player->stop();
        m_timer1.stop();
        skin::messageBox(this, skin::MessageKind::Error, QString::fromUtf8(kMissingVideo),
                         window()->windowTitle());
        Q_EMIT homePageRequested();
        m_timer1.start();
        return;
    }
    // Reset before opening, so that positions of the new video are not measured against the
    // previous video's turning point.
    m_loopAtUs = 0;
    if (!m_player->open(media::PlayerInput::file(video), m_panel).ok())
        m_description->setText(m_player->lastError());
}

void ScenePreview::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    m_timer1.start();
}

void ScenePreview::hideEvent(QHideEvent* event) {
    m_timer1.stop();
    QWidget::hideEvent(event);
}

} // namespace storyboard
