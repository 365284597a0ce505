#pragma once
// The template chooser's scene page: the scene templates (".zvt" files) in a list, and the
// preview video of the one clicked (the same path with ".avp") playing in a loop in the page's
// video panel. A template whose video is missing stops the player, says the installation is
// broken and asks for the home page. Timer1 keeps the chooser in front while the page shows.
//
// Main thread only; the video plays on the media player's threads.

#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <cstdint>
#include <memory>

class QLabel;
class QListWidget;

namespace media {
class Player;
}
namespace preview {
class PlayerView;
}

namespace storyboard {

class ScenePreview : public QWidget {
    Q_OBJECT
public:
    // The preview loops this long before the video's end.
    static constexpr int64_t kLoopBeforeEndUs = 500000;

    explicit ScenePreview(QWidget* parent = nullptr);
    ~ScenePreview() override;

    // The scene templates and their descriptions, in list order.
    void setTemplates(const QStringList& files, const QStringList& descriptions);
    // PlayTemplateVideo: plays file's preview video (".zvt" → ".avp") in the panel, looping.
    void playTemplateVideo(const QString& file);

    media::Player& player() { return *m_player; }
    preview::PlayerView* videoPanel() const { return m_panel; }
    QTimer* timer1() { return &m_timer1; }
    QLabel* description() const { return m_description; }
    QListWidget* list() const { return m_list; }

Q_SIGNALS:
    // The preview video was missing: the main window's home-page command is wanted.
    void homePageRequested();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QListWidget* m_list = nullptr;
    preview::PlayerView* m_panel = nullptr;
    QLabel* m_description = nullptr;
    QStringList m_files;
    QStringList m_descriptions;
    int64_t m_loopAtUs = 0; // fDuration: where the loop turns back; 0 when unknown
    QTimer m_timer1;
    // Goes before the panel it draws into.
    std::unique_ptr<media::Player> m_player;
};

} // namespace storyboard
