#pragma once
// The launcher's home window: three large picture buttons that start Transvia, Orlenta and
// Fotavia, and a home-page button. It hides while a started program runs and comes back where
// that program's window closed. The rules live in LauncherController; this class draws and
// starts processes.

#include "launcher/home_layout.h"
#include "launcher/launcher_controller.h"

#include <QPixmap>
#include <QWidget>

#include <memory>

class QLabel;

namespace skin {
class PictureButton;
}

namespace launcher {

class HomeWindow : public QWidget, public HomeActions {
    Q_OBJECT
public:
    // appDir: the program folder (with a trailing '/'): pictures, the started programs and the
    // language file are found there. optionsFile: the shared "Options.bvs".
    HomeWindow(const QString& appDir, const QString& optionsFile, QWidget* parent = nullptr);
    ~HomeWindow() override;

    LauncherController& controller() { return m_controller; }
    const HomeLayout& layout() const { return m_layout; }
    // The id children get on their command line.
    static qint64 windowId();

    // HomeActions
    void bringToFront() override;
    void hideHome() override;
    void moveHome(int left, int top) override;
    void closeHome() override;
    void showHomeAgain() override;

    // Starts a program of the program folder with the launcher's command line; false when it
    // could not be started (a missing program does nothing else).
    bool startSuiteProgram(const QString& fileName);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setFixedCaptions();
    void loadHomeImages();
    QPixmap picture(const QString& name) const;
    void btnHomeClick();

    QString m_appDir;
    QString m_optionsFile;
    LauncherController m_controller;
    HomeLayout m_layout;

    QLabel* m_imageLoge = nullptr;
    QLabel* m_bevelImage = nullptr;
    QLabel* m_btnBGImage[3] = {};
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    skin::PictureButton* m_btnHome = nullptr;
    skin::PictureButton* m_btnVideoConverter = nullptr;
    skin::PictureButton* m_btnDVDConverter = nullptr;
    skin::PictureButton* m_btnMTVConverter = nullptr;
};

// The version label's text for a program file: "Version: a.b.c.d", 0.0.0.0 without a record.
QString versionLabelText(const QString& programPath);

} // namespace launcher
