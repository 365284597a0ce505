/*
 * Picks the built-in message for a problem kind and fills in the file name; a kind without a
 * message gives back the bare name.
 */
#include "slideshow/render/slide/draw_problem.h"

namespace slide {

QString defaultMessage(ProblemKind kind, const QString& fileShown) {
    switch (kind) {
    case ProblemKind::MissingFile:
        return QStringLiteral("ファイルを開くことに失敗しました。%1ファイルが見つかりませんでした。"
                              "ファイルが移動、削除、または名前変更される可能性があります。")
            .arg(fileShown);
    case ProblemKind::UnreadableFile:
        return QStringLiteral("%1ファイルの読込中にエラーが発生しました。ファイルが破損しているか"
                              "対応していない可能性があります。")
            .arg(fileShown);
    case ProblemKind::ZeroSize:
        return QStringLiteral(
                   "Error: Height or Width is equal to 0 ! You have to add it again.(%1)")
            .arg(fileShown);
    case ProblemKind::WriteFailed:
        return QStringLiteral("%1ファイルの書き込みに失敗しました。").arg(fileShown);
    // With no default label, a compiler that checks enum switches can point out a kind added
    // without a case.
    case ProblemKind::BadEntry:
        break;
    }
    return fileShown;
}

} // namespace slide
