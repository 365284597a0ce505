#pragma once
// The storyboard's dialogs as the program shows them: Qt's file dialogs and the template
// chooser. Main thread only.

#include "slideshow/project/services.h"

namespace project {

class QtStoryboardDialogs : public StoryboardDialogs {
public:
    QStringList openFiles(QWidget* parent, const QString& title, const QString& folder,
                          const QString& filter, bool multiple) override;
    std::optional<TemplateChoice> chooseTemplate(QWidget* parent,
                                                 const std::vector<TemplateEntry>& entries,
                                                 int currentTag, bool applyTimes,
                                                 const QString& programFolder) override;
};

// The name filters of the add-pictures dialog, from the interface texts.
QString pictureFilter();
// The name filters of the add-music dialog, from the interface texts.
QString musicFilter();

} // namespace project
