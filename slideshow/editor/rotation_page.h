#pragma once
// The rotation page: the rotation switch with its three choices, the two flip boxes and the
// filter list. It edits the turn, flips and filter of the EditorState it is given and tells
// the window after each change; the rules are RotationChoice's.
//
// Main thread only. The state and the host outlive the page.

#include "slideshow/editor/editor_host.h"
#include "slideshow/editor/editor_state.h"
#include "slideshow/editor/rotation_rules.h"

#include <QWidget>

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace editor {

class RotationPage : public QWidget {
    Q_OBJECT
public:
    RotationPage(EditorHost& host, EditorState& state, QWidget* parent = nullptr);

    // Shows the state's turn, flips and filter; emits nothing.
    void load();

    QCheckBox* rotationSwitch() const { return m_switch; }
    // The choice for 90, 180 or 270 degrees.
    QRadioButton* choice(int degrees) const;
    QCheckBox* flipBox(bool vertical) const { return vertical ? m_flipVertical : m_flipHorizontal; }
    QComboBox* filterList() const { return m_filter; }

Q_SIGNALS:
    // A control changed the state: recompose the preview, enable Apply. turned: the angle
    // changed, so the frame's width and height may have changed places.
    void changed(bool turned);

private:
    void switchClicked();
    void choiceClicked();
    void otherChanged();
    void showChoice();

    EditorHost& m_host;
    EditorState& m_state;
    RotationChoice m_choice;
    bool m_loading = false;
    QCheckBox* m_switch = nullptr;
    QRadioButton* m_turn90 = nullptr;
    QRadioButton* m_turn180 = nullptr;
    QRadioButton* m_turn270 = nullptr;
    QCheckBox* m_flipHorizontal = nullptr;
    QCheckBox* m_flipVertical = nullptr;
    QComboBox* m_filter = nullptr;
};

} // namespace editor
