#pragma once
// The storyboard's dialogs as the program shows them: Qt's file dialogs and the template
// chooser. Main thread only.

#include "slideshow/project/services.h"

#include <functional>
#include <initializer_list>

namespace project {

class QtStoryboardDialogs : public StoryboardDialogs {
public:
    QStringList openFiles(QWidget* parent, const QString& title, const QString& folder,
                          const QString& filter, bool multiple) override;
    std::optional<TemplateChoice> chooseTemplate(QWidget* parent,
                                                 const std::vector<TemplateEntry>& entries,
                                                 int currentTag, bool applyTimes,
                                                 const QString& programFolder) override;
    // What the template chooser's scene page asks for when a preview video is missing.
    void setHomePageCommand(std::function<void()> command) { m_homePage = std::move(command); }

private:
    std::function<void()> m_homePage;
};

// A Qt name-filter pattern list of the extensions, each in lower and upper case.
QString patterns(std::initializer_list<const char*> extensions);
// The patterns of the video files the program takes.
QString videoPatterns();
// The name filters of the add-pictures dialog, from the interface texts.
QString pictureFilter();
// The name filters of the add-music dialog, from the interface texts.
QString musicFilter();

} // namespace project
