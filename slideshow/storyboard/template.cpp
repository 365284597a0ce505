#include "slideshow/storyboard/template.h"

#include "platform/ini/ini_file.h"
#include "slideshow/storyboard/storyboard_list.h"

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
            t.EdgeX = t.EdgeY = 0;
            t.EdgeMode = 0;
        }
        t.EdgeW = num(opt, "EdgeW", 1600);
        t.EdgeH = num(opt, "EdgeH", 900);
    } else {
        bgMode = 0;
        t.EdgeFile.clear();
    }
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

PresetTimes applyTransitionPreset(StoryboardList& pictures, int tag, bool applyTimes,
                                  draw::Random& random) {
    const auto panZoomA = [&](MyRec& r) {
        r.PushPullLen = static_cast<std::uint8_t>(1 + random.nextBelow(3));
        r.LenDirection = static_cast<std::uint8_t>(r.PushPullLen == 3 ? 1 + random.nextBelow(8)
                                                                      : random.nextBelow(9));
    };
    const auto still = [](MyRec& r) { r.PushPullLen = 0; };
    PresetTimes times;
    int walked = 0;
    for (int i = 0; i < pictures.count(); ++i) {
        MyRec& r = pictures.at(i);
        if (r.isVideo)
            continue;
        const int cycle = walked++;
        const auto pick = [&](std::initializer_list<int> numbers) {
            return *(numbers.begin() + random.nextBelow(static_cast<int>(numbers.size())));
        };
        const auto cycled = [&](std::initializer_list<int> numbers) {
            return *(numbers.begin() + cycle % static_cast<int>(numbers.size()));
        };
        times = {};
        switch (tag) {
        case 1:
            panZoomA(r);
            r.TransitionID = 119;
            times = {5000000, 1600000};
            break;
        case 2:
            still(r);
            r.TransitionID = pick({129, 130, 133, 134});
            break;
        case 3:
            still(r);
            r.TransitionID = pick({124, 125, 126, 127});
            break;
        case 4:
            r.PushPullLen = static_cast<std::uint8_t>(1 + random.nextBelow(2));
            r.LenDirection = static_cast<std::uint8_t>(random.nextBelow(4));
            r.TransitionID = 168;
            times = {3000000, 2600000};
            break;
        case 5:
            still(r);
            r.TransitionID = pick({135, 136, 132, 131});
            break;
        case 6:
            still(r);
            r.TransitionID = pick({149, 164, 153, 143, 118});
            break;
        case 7:
        case 8:
            panZoomA(r);
            r.TransitionID = tag == 7 ? 151 : 172;
            times = {5000000, 1000000};
            break;
        case 9:
            still(r);
            r.TransitionID = cycled({144, 145});
            break;
        case 10:
            still(r);
            r.TransitionID = cycled({139, 140, 141, 142});
            break;
        case 11:
            still(r);
            r.TransitionID = cycled({170, 137, 171, 138});
            break;
        case 12:
            still(r);
            r.TransitionID = pick({14, 15});
            break;
        default: // 0 and 13 share one handler
            if (tag == 13) {
                panZoomA(r);
            } else {
                r.PushPullLen = 0;
                r.LenDirection = 0;
            }
            r.TransitionID = 1 + random.nextBelow(177);
            times = {r.PushPullLen != 0 ? 5000000 : 3000000, 1000000};
            break;
        }
        if (applyTimes)
            r.TransitionDelay = times.transitionDelayUs;
    }
    if (walked == 0) {
        // No picture item: the preset's own numbers.
        if (tag == 1)
            times = {5000000, 1600000};
        else if (tag == 4)
            times = {3000000, 2600000};
        else if (tag == 7 || tag == 8 || tag == 13)
            times = {5000000, 1000000};
    }
    return times;
}

std::vector<int> presetPreviewTransitions(int tag) {
    switch (tag) {
    case 1:
        return {119};
    case 2:
        return {129, 130, 133, 134};
    case 3:
        return {124, 125, 126, 127};
    case 4:
        return {168};
    case 5:
        return {135, 136, 132, 131};
    case 6:
        return {149, 164, 153, 143, 118};
    case 7:
        return {151};
    case 8:
        return {172};
    case 9:
        return {144, 145};
    case 10:
        return {139, 140, 141, 142};
    case 11:
        return {170, 137, 171, 138};
    case 12:
        return {14, 15};
    default: // 0 and 13 draw from the whole table
        return {3, 57, 101, 160};
    }
}

} // namespace storyboard
