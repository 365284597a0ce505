/*
 * Maps between the effect number a caption stores and the row the editor's list shows, and
 * supplies the text of a row. One constant table serves both lists, so a position means the same
 * number in either, and the list argument just selects the text column and the default number.
 * Nothing here changes at run time.
 */
#include "slideshow/decoration/effect_list.h"

namespace decoration {

namespace {

// The order of the rows is the list order, so moving a row moves its position in both lists. The
// row count must equal kEffectListSize: missing rows would be filled with number 0 and null texts.
constexpr std::array<EffectListRow, kEffectListSize> kRows{{
    {52, "中央から展開", "中央へ縮小"},
    {169, "溶解", "溶解"},
    {98, "交差", "交差"},
    {119, "フェードイン", "フェードアウト"},
    {1, "右から展開", "右へ縮小"},
    {2, "左から展開", "左へ縮小"},
    {18, "下から展開", "下へ縮小"},
    {19, "上から展開", "上へ縮小"},
    {35, "右下から展開", "右下へ縮小"},
    {36, "右上から展開", "右上へ縮小"},
    {37, "左上から展開", "左上へ縮小"},
    {38, "左下から展開", "左下へ縮小"},
    {3, "右からフライ", "右へフライ"},
    {4, "左からフライ", "左へフライ"},
    {20, "下からフライ", "下へフライ"},
    {21, "上からフライ", "上へフライ"},
    {5, "右へ展開", "左へ隠す"},
    {6, "左へ展開", "右へ隠す"},
    {22, "下へ展開", "上へ隠す"},
    {23, "上へ展開", "下へ隠す"},
    {7, "右から引く", "右へ引く"},
    {8, "左から引く", "左へ引く"},
    {24, "下から引く", "下へ引く"},
    {25, "上から引く", "上へ引く"},
    {9, "中央へ引く", "両端へ引く"},
    {10, "旋转显现", "回転"},
    {11, "両端へ展開", "中央へ縮小"},
    {12, "中央へ展開", "両端へ縮小"},
    {14, "右へ巻く", "左へ巻く"},
    {15, "左へ巻く", "右へ巻く"},
    {16, "右から引く", "右へ引く"},
    {17, "左から引く", "左へ引く"},
    {33, "下から引く", "下へ引く"},
    {34, "上から引く", "上へ引く"},
    {47, "右下からフライ", "右下へフライ"},
    {48, "右上からフライ", "右上へフライ"},
    {49, "左上からフライ", "左上へフライ"},
    {50, "左下からフライ", "左下へフライ"},
    {51, "正面からフライ", "前方へフライ"},
    {65, "左へ波", "右へ波"},
    {66, "右へ波", "左へ波"},
    {76, "上へ波", "下へ波"},
    {77, "下へ波", "上へ波"},
    {120, "左上から回転", "左上へ回転"},
    {121, "左下から回転", "左下へ回転"},
    {122, "右上から回転", "右上へ回転へ回転"},
    {123, "右下から回転", "右下へ回転"},
    {124, "左へ斑点", "右へ斑点"},
    {125, "右へ斑点", "左へ斑点"},
    {126, "上へ斑点", "下へ斑点"},
    {127, "下へ斑点", "上へ斑点"},
    {128, "ランダム格子", "ランダム格子"},
    {137, "垂直ブラインド", "垂直ブラインド"},
    {138, "平行ブラインド", "平行ブラインド"},
    {139, "右へブラインド", "左へブラインド"},
    {140, "左へブラインド", "右へブラインド"},
    {170, "ランダム水平バー", "ランダム水平バー"},
    {171, "ランダム垂直バー", "ランダム垂直バー"},
    {177, "静的表示", "静的表示"},
}};

int defaultNumber(EffectList list) {
    return list == EffectList::Enter ? kDefaultEnterEffect : kDefaultExitEffect;
}

} // namespace

const std::array<EffectListRow, kEffectListSize>& effectListRows() {
    return kRows;
}

// Undoes effectPosition() for listed numbers: 52 is at position 0, and position 0 gives 52.
int effectNumberAt(int position, EffectList list) {
    if (position < 0 || position >= kEffectListSize)
        return defaultNumber(list);
    return kRows[static_cast<size_t>(position)].number;
}

int effectPosition(int number, EffectList list) {
    for (int i = 0; i < kEffectListSize; ++i) {
        if (kRows[static_cast<size_t>(i)].number == number)
            return i;
    }
    // An unlisted number such as 13 ends up here and gets the default's row: 30 for enter, 31 for
    // exit.
    const int fallback = defaultNumber(list);
    for (int i = 0; i < kEffectListSize; ++i) {
        if (kRows[static_cast<size_t>(i)].number == fallback)
            return i;
    }
    // Reached just when the default number has no row; 16 and 17 both have one.
    return -1;
}

QString effectText(int position, EffectList list) {
    if (position < 0 || position >= kEffectListSize)
        return {};
    const EffectListRow& row = kRows[static_cast<size_t>(position)];
    return QString::fromUtf8(list == EffectList::Enter ? row.enterText : row.exitText);
}

} // namespace decoration
