/*
 * Reads a decoration template and turns it into the state the show uses. The reading step fills in
 * defaults, resolves picture names to folders and settles the mode by which files really exist;
 * the loading step calls it, checks the result again and scales it. The edge picture decides
 * whether a template is active at all: without it both steps fall back to no template. Every way
 * of being off ends in one reset block, so an inactive template has the whole output frame as its
 * slot.
 */
#include "slideshow/storyboard/template.h"

#include "platform/ini/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace storyboard {

namespace {

QString folderOf(const QString& programFolder, const char* sub) {
    return QDir(programFolder).filePath(QStringLiteral("Gjmb/") + QLatin1String(sub));
}

// A name from the file joined to its folder; an empty name yields the folder, never a file.
// Template files come from outside the program: a name is a bare file name, so one with a
// folder part (or "..") could reach any file and is taken as no file at all.
QString joined(const QString& folder, const QString& name) {
    // For the folder ".../wt", "a.png" gives ".../wt/a.png", while "../a.png" gives ".../wt/",
    // which isFile() then refuses.
    const bool bare = !name.isEmpty() && !name.contains(QLatin1Char('/')) &&
                      !name.contains(QLatin1Char('\\')) && name != QLatin1String("..") &&
                      name != QLatin1String(".");
    return bare ? QDir(folder).filePath(name) : folder + QLatin1Char('/');
}

bool isFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

std::int32_t truncated(double v) {
    return static_cast<std::int32_t>(v);
}

} // namespace

Ttemplate getTemplate(const QString& programFolder, const QString& templateFile, int frameW,
                      int frameH) {
    const ini::IniFile file(templateFile);
    const QString opt = QStringLiteral("Opt");
    const QString fileSection = QStringLiteral("File");
    const auto num = [&](const QString& section, const char* key, int def) {
        return file.readInt(section, QString::fromLatin1(key), def);
    };
    const auto str = [&](const char* key) {
        return file.readString(fileSection, QString::fromLatin1(key));
    };
    Ttemplate t;
    t.ScreenW = num(opt, "ScreenW", 1920);
    t.ScreenH = num(opt, "ScreenH", 1080);
    // Kept as a local int because the checks on the video and on the edge picture may still change
    // it; it is stored in t only after both.
    int bgMode = num(fileSection, "BgMode", 0);
    t.bgFile1 = joined(folderOf(programFolder, "dtsp"), str("BgFile1"));
    if (bgMode == 0) {
        t.bgFile1.clear();
    } else if (!(bgMode == 2 && isFile(t.bgFile1))) {
        t.bgFile1.clear();
        bgMode = 1;
    }
    t.bgFile2 = joined(folderOf(programFolder, "jttp"), str("BgFile2"));
    if (!isFile(t.bgFile2))
        t.bgFile2.clear();
    t.EdgeFile = joined(folderOf(programFolder, "wt"), str("EdgeFile"));
    t.EdgeMode = static_cast<std::uint8_t>(num(opt, "EdgeMode", 1));
    if (isFile(t.EdgeFile)) {
        if (t.EdgeMode == 1) {
            t.EdgeX = num(opt, "EdgeX", 160);
            t.EdgeY = num(opt, "EdgeY", 90);
        } else {
            // Any EdgeMode but 1 is normalised to 0. The size read below is then only provisional,
            // since setCurTemplate() replaces it with the output frame.
            t.EdgeX = t.EdgeY = 0;
            t.EdgeMode = 0;
        }
        t.EdgeW = num(opt, "EdgeW", 1600);
        t.EdgeH = num(opt, "EdgeH", 900);
    } else {
        // No edge picture switches the template off whatever the backgrounds are. bgFile1 and
        // bgFile2 may stay filled, so the mode has to be tested, not the names.
        bgMode = 0;
        t.EdgeFile.clear();
    }
    // Not checked for existence, unlike the other names: an empty or refused name leaves the
    // folder path with its final slash here.
    t.FgFile = joined(folderOf(programFolder, "qjdh"), str("FgFile"));
    t.fgX = num(opt, "fX", 0);
    t.fgY = num(opt, "fY", 0);
    t.fgW = num(opt, "fW", 1280);
    t.fgH = num(opt, "fH", 720);
    t.BgMode = static_cast<std::uint8_t>(bgMode);
    if (t.BgMode != 0) {
        t.X1 = num(opt, "X1", 160);
        t.Y1 = num(opt, "Y1", 90);
        t.W1 = num(opt, "W1", 960);
        t.H1 = num(opt, "H1", 540);
        t.Rotate = num(opt, "R", 0);
        t.ShapeMode = static_cast<std::uint8_t>(num(opt, "Shape", 0));
    } else {
        // This slot is already in output pixels, whereas the one read above is in design pixels
        // and still needs scaling.
        t.X1 = t.Y1 = 0;
        t.W1 = frameW;
        t.H1 = frameH;
        t.Rotate = 0;
        t.ShapeMode = 0;
    }
    return t;
}

TemplateState setCurTemplate(const QString& programFolder, const QString& fileName, int screenW,
                             int screenH) {
    TemplateState s;
    s.CurTemplate = getTemplate(
        programFolder, QDir(folderOf(programFolder, "Opt")).filePath(fileName), screenW, screenH);
    Ttemplate& t = s.CurTemplate;
    // TemplateMode may be lowered below while CurTemplate.BgMode keeps its value, so TemplateMode
    // is the one that tells whether a template is active.
    s.TemplateMode = t.BgMode;
    // Scaling divides by these sizes: a zero side means there is nothing to scale into.
    if (t.ScreenW <= 0 || t.ScreenH <= 0 || screenW <= 0 || screenH <= 0)
        s.TemplateMode = 0;
    if (s.TemplateMode != 0) {
        if (s.TemplateMode == 2) {
            s.BGVideoFile = t.bgFile1;
        } else {
            s.BGVideoFile.clear();
            s.TemplateMode = 1;
        }
        // getTemplate() has already tested this file, so the else branch is taken only if the file
        // disappears in between. The reset below then also undoes the background set just after
        // this.
        if (isFile(t.EdgeFile)) {
            s.TemplateEdgeFile = t.EdgeFile;
            s.TemplateEdgeOn = true;
        } else {
            s.TemplateMode = 0;
        }
        if (isFile(t.bgFile2)) {
            s.TemplateBGFile = t.bgFile2;
            s.TemplateBGOn = true;
        }
    }
    if (s.TemplateMode == 0) {
        s.TemplateBGOn = false;
        s.TemplateBGFile.clear();
        s.BGVideoFile.clear();
        s.TemplateEdgeFile.clear();
        s.TemplateEdgeOn = false;
        s.FFrameWidth = t.W1 = t.EdgeW = screenW;
        s.FFrameHeight = t.H1 = t.EdgeH = screenH;
        t.X1 = t.Y1 = t.EdgeX = t.EdgeY = 0;
        return s;
    }
    // Design pixels per output pixel, separately for each axis. A 1920 x 1080 design on a 1280 x
    // 720 frame gives 1.5 for both: X1 160 becomes 106 and W1 960 becomes 640. Different ratios
    // stretch the slot. The return above keeps zero sizes out of these divisions.
    const double a = double(t.ScreenW) / screenW;
    const double b = double(t.ScreenH) / screenH;
    s.FFrameWidth = t.W1 = truncated(t.W1 / a);
    s.FFrameHeight = t.H1 = truncated(t.H1 / b);
    t.X1 = truncated(t.X1 / a);
    t.Y1 = truncated(t.Y1 / b);
    if (t.EdgeMode == 1) {
        t.EdgeX = truncated(t.EdgeX / a);
        t.EdgeY = truncated(t.EdgeY / b);
        t.EdgeW = truncated(t.EdgeW / a);
        t.EdgeH = truncated(t.EdgeH / b);
    } else {
        t.EdgeX = t.EdgeY = 0;
        t.EdgeW = screenW;
        t.EdgeH = screenH;
    }
    return s;
}

} // namespace storyboard
