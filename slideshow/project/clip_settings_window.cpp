/*
 * Copies a clip record into the clip window's values, runs the window and, when it is confirmed,
 * copies the editable values back.
 */
#include "slideshow/project/clip_settings_window.h"

#include "slideshow/editor/video_item_window.h"

#include <cmath>

namespace project {

void ClipSettingsWindow::exec(ClipSettingsRecord& record) {
    editor::ClipValues v;
    v.hasAudio = record.audioEnabled;
    v.keepAudio = record.audioChecked;
    v.volume = record.volume;
    v.volume0 = record.volume0;
    v.needConvert = record.needConvert;
    v.variableFrameRate = record.variableFrameRate;
    v.rotateMode = record.rotateMode;
    v.cutMode = record.cutMode;
    // The record's cut is in floating point and the window's in whole numbers: 10.6 goes in as 11,
    // and after OK whole numbers come back.
    v.crop = {static_cast<int>(std::lround(record.cut.x())),
              static_cast<int>(std::lround(record.cut.y())),
              static_cast<int>(std::lround(record.cut.width())),
              static_cast<int>(std::lround(record.cut.height()))};
    v.showEdge = record.showEdge;
    v.showLogo = record.showLogo;
    v.addEffect = record.addEffect;
    v.w = record.display.width();
    v.h = record.display.height();
    v.rRate = record.rRate;

    editor::VideoItemWindow window(v, m_parent);
    const bool confirmed =
        m_run ? m_run(window) : window.exec() == static_cast<int>(QDialog::Accepted);
    // The tag is written either way, so one from an earlier run does not linger. On cancel the
    // other fields stay as they were.
    record.tag = confirmed ? 1 : 0;
    if (!confirmed)
        return;
    const editor::ClipValues out = window.values();
    // hasAudio, variableFrameRate, w, h and rRate only go in; the record keeps its own.
    record.audioChecked = out.keepAudio;
    record.volume = out.volume;
    record.volume0 = out.volume0;
    record.needConvert = out.needConvert;
    record.rotateMode = out.rotateMode;
    record.cutMode = out.cutMode;
    record.cut = QRectF(out.crop.x, out.crop.y, out.crop.width, out.crop.height);
    record.showEdge = out.showEdge;
    record.showLogo = out.showLogo;
    record.addEffect = out.addEffect;
}

} // namespace project
