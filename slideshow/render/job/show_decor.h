#pragma once
// The show-wide decorations of one render at its output frame size: the decoration template
// reloaded for that size, the template's slot, background and edge (or, without a template,
// the user's background picture and colour and the album frame), and the header and trailer
// (a picture one composed with its captions, added pictures and border; a video one by file).
//
// A pure step of the render start: show-wide settings in, the composer's configuration out.
// Files that are gone or cannot be read are returned as problems; the decoration they belong
// to is then left out (a picture header that exists but cannot be read stays, black).
//
// Any thread with a QGuiApplication (captions need fonts); the render start calls it on the
// main thread.

#include "slideshow/render/job/frame_composer.h"
#include "slideshow/render/slide/draw_problem.h"
#include "slideshow/storyboard/show_settings.h"
#include "slideshow/storyboard/template.h"

#include <QSize>
#include <QString>

#include <cstdint>

namespace job {

// What the render start reads of the main window's show-wide state.
struct ShowDecorInput {
    storyboard::ShowSettings show;
    QString programFolder; // the template folders ("Gjmb/") lie under it
    QString templateName;  // CurTemplateName: a file of "Gjmb/Opt/"
};

struct ShowDecor {
    ComposerConfig decor;            // frame, colour, background, slot, edge, header, trailer
    int64_t headerDurationUs = -1;   // -1: no header
    int64_t trailerDurationUs = -1;  // -1: no trailer
    bool musicThroughHeader = false; // the music starts with a picture header
    storyboard::TemplateState templ;
    slide::DrawProblems problems;
    bool templateOn() const { return templ.TemplateMode != 0; }
};

// Composes the decorations for an output frame of frame.
ShowDecor composeShowDecor(const ShowDecorInput& input, QSize frame);

} // namespace job
