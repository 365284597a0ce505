#include "slideshow/project/select_prompt.h"

#include "platform/ini/ini_file.h"
#include "slideshow/project/settings.h"
#include "slideshow/project/ui_texts.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace project {

namespace {

SelectChooser& testChooser() {
    static SelectChooser chooser;
    return chooser;
}

} // namespace

void setSelectChooserForTesting(SelectChooser chooser) {
    testChooser() = std::move(chooser);
}

SelectDialog::SelectDialog(const SelectRequest& request, QWidget* parent) : QDialog(parent) {
    setWindowTitle(request.caption);
    auto* layout = new QVBoxLayout(this);
    m_description = new QLabel(request.description, this);
    m_description->setWordWrap(true);
    layout->addWidget(m_description);
    auto* group = new QGroupBox(this);
    auto* groupLayout = new QVBoxLayout(group);
    m_choices = new QButtonGroup(this);
    const int count = request.itemCount == 2 ? 2 : 3;
    const QString items[3] = {request.item1, request.item2, request.item3};
    for (int i = 0; i < count; ++i) {
        auto* button = new QRadioButton(items[i], group);
        m_choices->addButton(button, i);
        groupLayout->addWidget(button);
    }
    if (QAbstractButton* preselected = m_choices->button(request.defaultIndex))
        preselected->setChecked(true);
    layout->addWidget(group);
    m_dontShowAgain = new QCheckBox(QString::fromUtf8(fixed::kDontShowAgain), this);
    layout->addWidget(m_dontShowAgain);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok =
        buttons->addButton(QString::fromUtf8(fixed::kOk), QDialogButtonBox::AcceptRole);
    buttons->addButton(QString::fromUtf8(fixed::kCancel), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    // Two choices make a narrower window, as the three-choice one was laid out for longer text.
    setMinimumWidth(count == 2 ? 340 : 360);
}

SelectAnswer SelectDialog::answer() const {
    SelectAnswer result;
    if (this->result() != QDialog::Accepted)
        return result;
    result.index = m_choices->checkedId();
    result.dontShowAgain = m_dontShowAgain->isChecked();
    return result;
}

int showSelectDialog(QWidget* parent, const QString& settingsFile, const SelectRequest& request) {
    const int count = request.itemCount == 2 ? 2 : 3;
    ini::IniFile file(settingsFile);
    if (file.hasKey(request.section, request.key)) {
        const int stored = file.readInt(request.section, request.key, request.defaultIndex);
        const int remembered = stored - kRememberedAnswerBase;
        if (remembered >= 0 && remembered < count)
            return remembered;
    }
    SelectAnswer answer;
    if (testChooser()) {
        answer = testChooser()(request);
    } else {
        SelectDialog dialog(request, parent);
        dialog.exec();
        answer = dialog.answer();
    }
    if (answer.index < 0 || answer.index >= count)
        return -1;
    if (answer.dontShowAgain)
        (void)file.writeInt(request.section, request.key, answer.index + kRememberedAnswerBase);
    return answer.index;
}

} // namespace project
