#pragma once
// The commands of Fotavia's main window, typed. One table holds, per command, the object names
// of its tool button and its menu entry (the skin and the tests find the controls by them), the
// interface texts they show, whether a run locks them and, for a command that does nothing yet,
// why. The window connects its controls from this table and runs every command through one
// switch over Command, so a command without a handler does not compile (and the every-command
// test sees a row without an effect).
//
// The presets of the template menu are not commands here: their table is the storyboard's
// (storyboard::kPresetMenu).

#include <array>

namespace project {

enum class Command {
    AddPictures,
    AddMusic,
    AddVideos,
    RemoveMenu,
    Options,
    Template,
    Share,
    StartPreview,
    StartConvert,
    OutputSettings,
    OutputOpen,
    OpenDocument,
    SaveDocument,
    SaveCompleteDocument,
    OpenFileLocation,
    OpenOutputFolder,
    ClearCache,
    Exit,
    RemoveSelectedPictures,
    RemoveSelectedMusic,
    ClearAll,
    ClearAllPictures,
    ClearAllMusic,
    AddLyricsFile,
    LyricsMaker,
    Pause,
    Resume,
    HelpContents,
    Tutorial,
    HomePage,
    CheckForUpdates,
    About,
    HiddenHelpEntry,
    // The slide preview's picture buttons, on the focused picture item.
    TurnRight,
    TurnLeft,
    TurnHalf,
    FlipHorizontal,
    FlipVertical,
    AddCaption,
    AddBorder,
};

// An interface text: section and key of the language table, or with section null a fixed text
// (UTF-8) in key. Both null: the window composes the text itself.
struct TextRef {
    const char* section = nullptr;
    const char* key = nullptr;
};

struct CommandRow {
    Command command;
    const char* button;    // object name of the tool button; null when there is none
    const char* menuEntry; // object name of the menu entry; null when there is none
    TextRef menuText;      // the menu entry's text
    TextRef buttonCaption; // the tool button's caption
    TextRef buttonHint;    // the tool button's hint, "title@body"; null key: no tool tip
    bool lockedByRun;      // off while a video is being made
    const char* inert;     // null when the command has a handler; else why it does nothing
};

extern const std::array<CommandRow, 40> kCommands;

// The row of command (every Command has exactly one row).
const CommandRow& commandRow(Command command);

} // namespace project
