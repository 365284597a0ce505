#pragma once
// What the slide drawing reports instead of showing message boxes: the drawing runs on the
// main thread and on the render thread alike, so it never talks to the user itself. Callers
// on the main thread show the matching interface text; the render thread queues the problem
// to the main thread and carries on.

#include <QMetaType>
#include <QString>

#include <vector>

namespace slide {

enum class ProblemKind {
    MissingFile, // "ファイルを開くことに失敗しました。%s..." with the file name
    UnreadableFile, // "%sファイルの読込中にエラーが発生しました。..." with the file name
    BadEntry,    // a decoration entry whose required numbers are missing (logged only)
    ZeroSize,    // the decorated picture came out 0 pixels wide or high
    WriteFailed, // the baked picture could not be written
};

// Error codes of core::Error for the loaders.
inline constexpr int kErrorMissingFile = 1;
inline constexpr int kErrorUnreadableFile = 2;

struct DrawProblem {
    ProblemKind kind;
    QString file;   // the file concerned, as stored
    QString detail; // for the log
};

using DrawProblems = std::vector<DrawProblem>;

// The built-in Japanese message for a problem (the default of its interface text), with
// fileShown put in for %s.
QString defaultMessage(ProblemKind kind, const QString& fileShown);

} // namespace slide

Q_DECLARE_METATYPE(slide::DrawProblem)
