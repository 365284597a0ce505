#pragma once
// Fotavia's program body: one instance per user, the hand-over of a second start to the first,
// the main window's creation and the event loop.

#include <QString>
#include <QStringList>

namespace project {

// What a start with these arguments (argv[1..]) does when another instance runs: bring it to
// the front (2052) and, when there is an argument, hand it the path (2053, the path made
// absolute against this process's working folder). Returns the exit code: 0.
int handOverToFirstInstance(const QStringList& arguments);

// The document path of the first argument: empty when there is none or it is the launcher's
// id; absolute otherwise.
QString documentArgument(const QStringList& arguments);

// The whole program; returns the exit code.
int runFotavia(int argc, char** argv);

} // namespace project
