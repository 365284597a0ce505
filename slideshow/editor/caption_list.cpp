/*
 * Turns a stored caption string into rows and back through the decoration parser and writer.
 */
#include "slideshow/editor/caption_list.h"

namespace editor {

void CaptionList::load(const QString& text) {
    reset(decoration::parseCaptions(text));
}

QString CaptionList::text() const {
    return decoration::writeCaptions(entries());
}

} // namespace editor
