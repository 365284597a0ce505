#pragma once
// The remembered choice prompt: two or three choices with a "do not show again" box, whose
// answer can be stored in the settings file so that later calls return it without asking.
//
// Main thread only.

#include <QDialog>
#include <QString>

#include <functional>

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace project {

struct SelectRequest {
    QString caption;
    QString description;
    QString item1;
    QString item2;
    QString item3;
    QString section; // where a remembered answer is stored
    QString key;
    int defaultIndex = 0; // preselected choice, 0-based
    int itemCount = 3;    // 2 or 3
};

struct SelectAnswer {
    int index = -1; // 0-based choice, -1 when cancelled
    bool dontShowAgain = false;
};

// Asks the user (modal window), or, while set, the test chooser.
using SelectChooser = std::function<SelectAnswer(const SelectRequest&)>;
void setSelectChooserForTesting(SelectChooser chooser);

// Returns the 0-based choice or -1 when cancelled (ShowSelectDialog). A stored value of
// 100 + n for a choice n the prompt has returns n without asking; any other stored value (below
// 100, or a choice the prompt does not offer) asks. When the user ticks "do not show again" and
// chooses, 100 + choice is stored under section/key of settingsFile.
int showSelectDialog(QWidget* parent, const QString& settingsFile, const SelectRequest& request);

// The prompt window: caption, description, the choices as radio buttons, the check box and
// OK / cancel.
class SelectDialog : public QDialog {
    Q_OBJECT
public:
    SelectDialog(const SelectRequest& request, QWidget* parent = nullptr);

    SelectAnswer answer() const;

private:
    QLabel* m_description = nullptr;
    QButtonGroup* m_choices = nullptr;
    QCheckBox* m_dontShowAgain = nullptr;
};

} // namespace project
