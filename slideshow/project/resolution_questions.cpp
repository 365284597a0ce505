#include "slideshow/project/resolution_questions.h"

#include "slideshow/render/output/lyrics_logo.h"
#include "slideshow/render/output/profile_string.h"

#include <algorithm>

namespace project {

namespace {

const QString kBreak = QStringLiteral("\n\r\n\r");

// A stored size differs from the frame; a text that names no size differs unless it is the
// frame's own text.
bool differs(const QString& stored, QSize frame) {
    const QSize size = output::readFrameSize(stored, 10);
    if (size.isValid() && !size.isEmpty())
        return size != frame;
    return stored != QStringLiteral("%1*%2").arg(frame.width()).arg(frame.height());
}

} // namespace

QStringList resolutionQuestions(const ResolutionFacts& facts) {
    QStringList out;
    std::vector<storyboard::MyRec*> music;
    for (const storyboard::MyRec& rec : facts.music)
        music.push_back(const_cast<storyboard::MyRec*>(&rec));
    if (output::neetToResetLrc(music, facts.frameWidthText))
        out << QStringLiteral("映像出力の解像度を変更しました、歌詞も変更した解像度に適合するように"
                              "変更しなければなりません。%1続行しますか？")
                   .arg(kBreak);
    if (facts.hasWatermark && !facts.logoFrameSize.isEmpty() &&
        differs(facts.logoFrameSize, facts.frame))
        out << QStringLiteral("映像出力の解像度を変更しました、透かしも変更した解像度に適合するよう"
                              "に変更しなければなりません。%1続行しますか？")
                   .arg(kBreak);
    const bool captioned =
        std::any_of(facts.pictures.begin(), facts.pictures.end(),
                    [](const storyboard::MyRec& r) { return !r.VideoAddTexts.isEmpty(); });
    if (captioned && !facts.textFrameSize.isEmpty() && differs(facts.textFrameSize, facts.frame))
        out << QStringLiteral("出力ビデオ解像度を%1から%2に変更しましたため、画像に入れた文字が正し"
                              "く表示されない可能性があります。変更後の解像度に合わせるにはリセッ"
                              "トする必要があります。続きますか？")
                   .arg(facts.textFrameSize,
                        QStringLiteral("%1*%2").arg(facts.frame.width()).arg(facts.frame.height()));
    return out;
}

} // namespace project
