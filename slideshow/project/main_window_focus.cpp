// The main window's slide preview: the focus change loads the focused picture item into the
// working picture (keyed by the item's Id) and shows it with its seven picture buttons; the
// turn and flip buttons change the item, add caption and add border open the slide editor on
// it.

#include "slideshow/project/main_window.h"

#include "slideshow/storyboard/storyboard.h"
#include "slideshow/storyboard/storyboard_list.h"

#include <QLabel>
#include <QToolButton>
#include <QTransform>

namespace project {

int MainWindow::focusedPicture() const {
    if (m_editingLocked || (m_services.encoder && m_services.encoder->isConverting()))
        return -1;
    const std::vector<int> cells = m_storyboard->board().highlighted();
    if (cells.size() != 1)
        return -1;
    const int index = cells.front();
    const storyboard::StoryboardList& pictures = m_storyboard->pictures();
    if (index >= pictures.count() || pictures.at(index).isVideo)
        return -1;
    return index;
}

void MainWindow::focusChanged() {
    // While an editor borrows the working picture (or it is being reloaded) it stays as it is.
    if (m_working.locked || editorOpen())
        return;
    const int index = focusedPicture();
    for (Command command : kPreviewCommands)
        setCommandEnabled(command, index >= 0);
    if (index < 0) {
        m_imagePreview->hide();
        m_previewPicture->clear();
        m_working.key.clear();
        return;
    }
    const storyboard::MyRec& rec = m_storyboard->pictures().at(index);
    if (m_working.key != rec.Id) {
        m_working.locked = true;
        // The item's own picture, reduced and cropped, as the editor is lent it.
        m_working.picture = loadWorkingPicture(rec, kSlideMode, QSize());
        m_working.key = rec.Id;
        m_working.locked = false;
    }
    // The turn and the flips are shown, not loaded: the picture stays what the editor is lent
    // (the editor turns it itself).
    QImage shown = m_working.picture.image();
    if (rec.Rotate % 360 != 0)
        shown = shown.transformed(QTransform().rotate(rec.Rotate));
    shown = shown.mirrored(rec.FlipHorizontal, rec.FlipVertical)
                .scaled(kPreviewPictureSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    m_previewPicture->setPixmap(QPixmap::fromImage(shown));
    button(Command::FlipHorizontal)->setChecked(rec.FlipHorizontal);
    button(Command::FlipVertical)->setChecked(rec.FlipVertical);
    m_imagePreview->show();
}

void MainWindow::previewButtonClick(Command command) {
    const int index = focusedPicture();
    if (index < 0)
        return;
    const storyboard::MyRec& rec = m_storyboard->pictures().at(index);
    switch (command) {
    case Command::AddCaption:
        editImages(index, kCaptionPageRequest);
        return;
    case Command::AddBorder:
        editImages(index, kBorderPageRequest);
        return;
    case Command::TurnRight:
        m_storyboard->flipOrRotate(index, 2, true);
        break;
    case Command::TurnLeft:
        m_storyboard->flipOrRotate(index, 3, true);
        break;
    case Command::TurnHalf:
        m_storyboard->flipOrRotate(index, 4, true);
        break;
    // The flip buttons toggle: each press turns the item's flip over.
    case Command::FlipHorizontal:
        m_storyboard->flipOrRotate(index, 0, !rec.FlipHorizontal);
        break;
    case Command::FlipVertical:
        m_storyboard->flipOrRotate(index, 1, !rec.FlipVertical);
        break;
    default:
        return;
    }
    // The turn is part of the loaded picture: load it again.
    m_working.key.clear();
    focusChanged();
}

} // namespace project
