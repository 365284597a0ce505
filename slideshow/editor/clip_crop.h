#pragma once
// The crop rules of a clip's settings window: the kept rectangle for each crop mode, the
// limits of the four edits, and how an edited value pulls the others along. Pure functions;
// all values in pixels of the clip's picture before it is turned (the crop is taken first,
// the turn after it), so every clamp is against W x H whatever the turn.

namespace editor {

enum ClipCropMode { kNoCrop = 0, kOutputAspectCrop = 1, kFreeCrop = 2 };
// The clip's turn as its list stores it: 0 none, 1 quarter right, 2 quarter left, 3 half.
inline bool clipQuarterTurn(int rotateMode) {
    return rotateMode == 1 || rotateMode == 2;
}

struct ClipCrop {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const ClipCrop&, const ClipCrop&) = default;
};

// Upper limits of the edits: X up to W - 100 and Y up to H - 100, never below 0; width up to
// W, height up to H.
struct ClipCropLimits {
    int maxX = 0;
    int maxY = 0;
    int maxWidth = 0;
    int maxHeight = 0;
};
ClipCropLimits clipCropLimits(int w, int h);

// Rounding of the crop rules: halves away from zero.
int cropRound(double value);

// The rectangle a crop mode starts with. No crop and free crop: the whole picture. Output
// aspect (rRate = output width / height): the largest centred rectangle whose turned picture
// has the output's aspect; the whole picture when W, H or rRate is not above 0 or the
// picture already has that aspect within 0.01.
ClipCrop cropForMode(int mode, int rotateMode, int w, int h, double rRate);

enum class CropEdit { X, Y, Width, Height };
// The rectangle after the user set edited to the value it holds in crop: kept inside W x H
// (a moved corner shortens the size, a grown size moves the corner back), and in output-aspect
// mode the other size follows the aspect (height = width / rRate unturned, width * rRate
// turned) and is clamped again without losing the aspect.
ClipCrop followCropEdit(ClipCrop crop, CropEdit edited, int mode, int rotateMode, int w, int h,
                        double rRate);

} // namespace editor
