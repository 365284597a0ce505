#include "converter/queue/crop_pad.h"

#include "converter/queue/profile.h"

namespace queue {

namespace {

// A crop or pad text as a number; anything else, and anything beyond a million, is 0.
int numberOrZero(const QString& text) {
    const int64_t v = integerOr(text, 0);
    return v >= -1000000 && v <= 1000000 ? int(v) : 0;
}

int even(int x) {
    return x / 2 * 2;
}

QString aspectOf(int outW, int outH) {
    return QString::asprintf("%.3f", double(outW) / outH);
}

} // namespace

CropPad cropPad(const OutFileSet& task, int outW, int outH) {
    CropPad result;
    int CL = numberOrZero(task.edtCropLeftText), CR = numberOrZero(task.edtCropRightText);
    int CT = numberOrZero(task.edtCropTopText), CB = numberOrZero(task.edtCropBottomText);
    int PL = numberOrZero(task.edtPadLeftText), PR = numberOrZero(task.edtPadRightText);
    int PT = numberOrZero(task.edtPadTopText), PB = numberOrZero(task.edtPadBottomText);
    const int W = task.IFP_VideoWidth, H = task.IFP_VideoHeight;
    const bool hasVideo = task.IFP_FirstVideoStreamIndex >= 0;
    const int mode = task.AutoPadBlackBarOrCropLeftRight;
    // A crop keeps the picture's size: half of what is cut on each side comes back as bars.
    if (task.chkCropChecked && !task.toAVSFile && hasVideo) {
        PT = PB = (CT + CB) / 2;
        PL = PR = (CL + CR) / 2;
    }
    if (mode == kAutoFitBlackBars && !task.hasAutoPadBlackBar && hasVideo && outW > 0 &&
        outW <= W) {
        const int d = int(roundHalfEven(double(W) * outH / outW) - H) / 2;
        if (d > 0) {
            PT = PB = even(PT + d);
            result.aspect = aspectOf(outW, outH);
            result.resetPadTopBottom = true;
        }
    }
    if (mode == kAutoFitCropSides && !task.hasAutoCropLeftRight && hasVideo && outH > 0 &&
        outH <= H - CT - CB) {
        const int e = int((W - CL - CR) - roundHalfEven(double(H) * outW / outH)) / 2;
        if (e >= 0) {
            CL = even(CL + e);
            CR = even(e + CR);
            PL = PR = 0;
        } else {
            PL = PR = -e;
        }
        result.aspect = aspectOf(outW, outH);
    }
    const bool anyCrop = CT > 0 || CB > 0 || CL > 0 || CR > 0;
    const bool cropOn = (task.chkCropChecked || mode == kAutoFitCropSides) && anyCrop;
    if (cropOn && !task.toAVSFile && hasVideo)
        result.crop = CropPad::Area{W - CL - CR, H - CT - CB, CL, CT};
    if ((task.chkCropChecked || mode == kAutoFitBlackBars) && !task.hasAutoPadBlackBar &&
        hasVideo && task.chkCropAddBarChecked) {
        // The bars go around what the crop leaves.
        const int W0 = cropOn ? W - CL - CR : W, H0 = cropOn ? H - CT - CB : H;
        PT = even(PT);
        PB = even(PB);
        PL = even(PL);
        PR = even(PR);
        if (PT > 0 || PB > 0 || PL > 0 || PR > 0)
            result.pad = CropPad::Area{W0 + PL + PR, H0 + PT + PB, PL, PT};
    }
    return result;
}

QStringList cropPadFilters(const CropPad& cropPad) {
    QStringList filters;
    if (const auto& c = cropPad.crop)
        filters << QString::asprintf("crop=%d:%d:%d:%d", c->width, c->height, c->left, c->top);
    if (const auto& p = cropPad.pad)
        filters << QString::asprintf("pad=%d:%d:%d:%d:black", p->width, p->height, p->left, p->top);
    return filters;
}

} // namespace queue
