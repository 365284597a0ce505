#pragma once
// The clip settings window (TfrmEditVideo): how one clip of the storyboard plays in the show:
// its own sound and the volumes, conversion beforehand, turn, crop, album frame, watermark
// and transition. Modal; it edits a ClipValues and nothing else, the opener copies the clip's
// fields in before and out after OK. The crop rules are clip_crop's.
//
// Main thread only.

#include "slideshow/editor/clip_crop.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QSpinBox;

namespace editor {

struct ClipValues {
    bool hasAudio = false;
    bool keepAudio = false;
    int volume = 100; // the clip's sound, percent
    int volume0 = 50; // the music while the clip plays, percent
    bool needConvert = false;
    bool variableFrameRate = false;
    int rotateMode = 0; // 0 none, 1 quarter right, 2 quarter left, 3 half
    int cutMode = 0;    // ClipCropMode
    ClipCrop crop;
    bool showEdge = false;
    bool showLogo = false;
    bool addEffect = false; // VideoAddEffect 151 when set, 177 when not
    int w = 0;              // the clip's picture as shown
    int h = 0;
    double rRate = 0.0; // output frame width / height; 0 when unknown
};

class VideoItemWindow : public QDialog {
    Q_OBJECT
public:
    explicit VideoItemWindow(const ClipValues& values, QWidget* parent = nullptr);

    // What the controls hold (after OK, what the opener writes back).
    ClipValues values() const;

    // The warning shown when conversion is switched off for a variable-rate clip whose sound
    // plays.
    static QString variableRateWarning();

    // Controls, for the tests that press them.
    QCheckBox* keepAudioBox() const { return m_keepAudio; }
    QSpinBox* volumeEdit(bool music) const { return music ? m_volume0 : m_volume; }
    QCheckBox* convertBox() const { return m_convert; }
    QComboBox* rotateList() const { return m_rotate; }
    QComboBox* cropModeList() const { return m_cutMode; }
    QSpinBox* cropEdit(CropEdit which) const;
    QCheckBox* edgeBox() const { return m_showEdge; }
    QCheckBox* logoBox() const { return m_showLogo; }
    QCheckBox* effectBox() const { return m_addEffect; }
    QGroupBox* cropGroup() const { return m_cropGroup; }

private:
    void audioClicked();
    void convertClicked();
    void rotateChanged();
    void cropModeChanged();
    void cropEdited(CropEdit which);
    void showCrop(const ClipCrop& crop);

    ClipValues m_values;
    bool m_writing = false; // the window writes the edits itself: no handler follows
    QCheckBox* m_keepAudio = nullptr;
    QSpinBox* m_volume = nullptr;
    QSpinBox* m_volume0 = nullptr;
    QLabel* m_volumeLabel = nullptr;
    QLabel* m_volume0Label = nullptr;
    QLabel* m_soundNote = nullptr;
    QCheckBox* m_convert = nullptr;
    QComboBox* m_rotate = nullptr;
    QComboBox* m_cutMode = nullptr;
    QGroupBox* m_cropGroup = nullptr;
    QSpinBox* m_x = nullptr;
    QSpinBox* m_y = nullptr;
    QSpinBox* m_width = nullptr;
    QSpinBox* m_height = nullptr;
    QCheckBox* m_showEdge = nullptr;
    QCheckBox* m_showLogo = nullptr;
    QCheckBox* m_addEffect = nullptr;
};

// The historic name of the window.
using TfrmEditVideo = VideoItemWindow;

} // namespace editor
