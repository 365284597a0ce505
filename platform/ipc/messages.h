#pragma once
// The suite's window messages: their numbers, their shape, and the window classes that name the
// programs' message endpoints. One table, written once; every sender and receiver uses it.

#include <QRect>
#include <QString>

#include <array>
#include <cstdint>

namespace ipc {

// One message between the suite's main windows. wParam and lParam keep the meaning the message
// number gives them; text carries a path or other text (UTF-8 on the wire, at most
// kMaxTextBytes bytes once encoded).
struct Message {
    quint32 number = 0;
    qint64 wParam = 0;
    qint64 lParam = 0;
    QString text;

    friend bool operator==(const Message&, const Message&) = default;
};

inline constexpr qsizetype kMaxTextBytes = 64 * 1024;

// Message numbers.
// 2052 to a running Fotavia or Transvia from its second instance: come to the front (1, 1).
inline constexpr quint32 kMsgBringToFront = 2052;
// 2053 to a running Fotavia from its second instance: open the document whose full path is the
// message text (wParam 0, lParam 0).
inline constexpr quint32 kMsgOpenDocument = 2053;
// 2152 to the launcher from its second instance: come to the front (1, 1).
inline constexpr quint32 kMsgLauncherToFront = 2152;
// 2153 to the launcher from a program it started, at that program's first activation: hide
// (1, 1).
inline constexpr quint32 kMsgLauncherHide = 2153;
// 2154 to the launcher from a program it started, when its main window closes: move to
// (wParam = left, lParam = top), negatives taken as 0; stay hidden.
inline constexpr quint32 kMsgLauncherMove = 2154;
// 2155 to the launcher from Transvia before it starts an update installer: end (1, 1).
inline constexpr quint32 kMsgLauncherClose = 2155;
// 2160 to the launcher from a program it started: the launcher answers with its window's frame
// rectangle in screen pixels, packed by packRect() (wParam 0, lParam 0). Fotavia and Transvia
// place their main window over the launcher with it.
inline constexpr quint32 kMsgWindowRectQuery = 2160;

struct MessageInfo {
    quint32 number;
    const char* name;
};

inline constexpr std::array<MessageInfo, 7> kMessages{{
    {kMsgBringToFront, "bring to front"},
    {kMsgOpenDocument, "open document"},
    {kMsgLauncherToFront, "launcher to front"},
    {kMsgLauncherHide, "hide launcher"},
    {kMsgLauncherMove, "move launcher"},
    {kMsgLauncherClose, "close launcher"},
    {kMsgWindowRectQuery, "window rectangle query"},
}};

// Window classes of the programs' main windows; each names that program's single-instance lock
// and its message endpoint.
inline constexpr const char* kFotaviaWindowClass = "Brenvik_KardMivo_JPN_Class";
inline constexpr const char* kTransviaWindowClass = "Brenvik_Kard_Class";
inline constexpr const char* kPortelloWindowClass = "Portello_Kard_Class";

// A rectangle in one 64-bit message result: left and top as signed 16-bit values, width and
// height as unsigned 16-bit values (left in the lowest bits). Values outside those ranges are
// clamped. A null rectangle packs to 0.
qint64 packRect(const QRect& rect);
QRect unpackRect(qint64 packed);

} // namespace ipc
