/*
 * Holds the table that ties each command to its controls, their texts, the run lock and, where it
 * does nothing, the reason. Small constexpr helpers build the text references, so that a row reads
 * as section and key. commandRow() looks a command up by its position: the enumerator's value is
 * the row's index. Adding or moving a command therefore means changing the enumeration and the
 * rows alike, and the array size along with their number.
 */
#include "slideshow/project/command.h"

#include "slideshow/project/ui_texts.h"

namespace project {

namespace {

// Shared by OutputSettings and OutputOpen, which have a button name and a caption but no handler.
// Being non-null is what marks a row as inert; the words give the reason.
constexpr const char* kOutputInDialog = "hidden: the output dialog holds the output settings";

// Both pointers are null. As a caption or menu text it stands for a text the window composes or a
// control the row lacks; as a hint it means no tool tip.
constexpr TextRef kNone{};
// The helper names the section of the language table, not the column it is used in: StartPreview
// takes its button hint from this section with "SPHint".
constexpr TextRef menu(const char* key) {
    return {"Menu", key};
}
// Used outside the button columns too: AddLyricsFile shows the "LRCSet" text of this section in
// its menu entry.
constexpr TextRef toolBar(const char* key) {
    return {"ToolBar", key};
}
// Serves the captions of OutputSettings and OutputOpen, whose keys are under "Main".
constexpr TextRef mainText(const char* key) {
    return {"Main", key};
}
// A null section marks key as the text itself, so it must not be looked up in the language table.
// The pointer is stored without a copy, so the text must last as long as the table: a constant
// does, a temporary buffer would not.
constexpr TextRef fixedText(const char* text) {
    return {nullptr, text};
}

} // namespace

// Rows in Command order (commandRow() relies on it; a test checks it).
const std::array<CommandRow, 40> kCommands{{
    {Command::AddPictures, "btnAddImageFile", "menuAddImageFile", menu("AddImageFile"),
     toolBar("AddImageFile"), toolBar("AddImageFileHint"), true, nullptr},
    {Command::AddMusic, "btnAddAudioFile", "menuAddAudioFile", menu("AddAudioFile"),
     toolBar("AddAudioFile"), toolBar("AddAudioFileHint"), true, nullptr},
    {Command::AddVideos, "btnAddVideoFiles", nullptr, kNone, toolBar("AddVideoFile"),
     toolBar("AddVideoFileHint"), true, "hidden: the slideshow takes no video clips"},
    {Command::RemoveMenu, "btnRemoveSelected", nullptr, kNone, toolBar("RemoveSelected"),
     toolBar("RemoveSelectedHint"), true, nullptr},
    {Command::Options, "btnOptions", nullptr, kNone, toolBar("Options"), toolBar("OptionsHint"),
     false, nullptr},
    // The template button's texts are composed from fixed texts by the window.
    {Command::Template, "btnTemplate", nullptr, kNone, kNone, kNone, true, nullptr},
    {Command::Share, "btnShare", nullptr, kNone, kNone, kNone, false,
     "the share dialog shows nothing in this program"},
    {Command::StartPreview, "btnStartPreview", "menuStartPreview", menu("StartPreview"),
     toolBar("StartPreview"), menu("SPHint"), true, nullptr},
    {Command::StartConvert, "btnStartConvert", "menuStartConverter", menu("StartConverter"),
     toolBar("StartConvert"), menu("SCHint1"), false, nullptr},
    {Command::OutputSettings, "btnSettings", nullptr, kNone, mainText("Settings"), kNone, false,
     kOutputInDialog},
    {Command::OutputOpen, "btnOpen", nullptr, kNone, mainText("OPen"), kNone, false,
     kOutputInDialog},
    {Command::OpenDocument, nullptr, "menuOpenDoc", fixedText(fixed::kOpenDocument), kNone, kNone,
     true, nullptr},
    {Command::SaveDocument, nullptr, "menuSaveDoc", fixedText(fixed::kSaveSettingsDocument), kNone,
     kNone, false, nullptr},
    {Command::SaveCompleteDocument, nullptr, "menuSaveDoc1",
     fixedText(fixed::kSaveCompleteDocument), kNone, kNone, false, nullptr},
    {Command::OpenFileLocation, nullptr, "menuOpenFileLocation", menu("OpenFileLocation"), kNone,
     kNone, false, nullptr},
    {Command::OpenOutputFolder, nullptr, "menuOpenOutputFolder", menu("OpenOutputFolder"), kNone,
     kNone, false, nullptr},
    {Command::ClearCache, nullptr, "MenuClearCache", fixedText(fixed::kClearCache), kNone, kNone,
     false, nullptr},
    {Command::Exit, nullptr, "menuExit", menu("Exit"), kNone, kNone, false, nullptr},
    {Command::RemoveSelectedPictures, nullptr, "menuRemoveSelectedImage",
     menu("RemoveSelectedImage"), kNone, kNone, true, nullptr},
    {Command::RemoveSelectedMusic, nullptr, "menuRemoveSelectedAudio", menu("RemoveSelectedAudio"),
     kNone, kNone, true, nullptr},
    {Command::ClearAll, nullptr, "menuClearAll", menu("ClearAll"), kNone, kNone, true, nullptr},
    {Command::ClearAllPictures, nullptr, "menuClearAllImages", menu("ClearAllImages"), kNone, kNone,
     true, nullptr},
    {Command::ClearAllMusic, nullptr, "menuClearAllAudios", menu("ClearAllAudios"), kNone, kNone,
     true, nullptr},
    {Command::AddLyricsFile, nullptr, "menuAddLRCFile", toolBar("LRCSet"), kNone, kNone, true,
     "hidden: lyrics settings are not built yet"},
    {Command::LyricsMaker, nullptr, "popmenuLyricsMaker", TextRef{"LRC", "Make"}, kNone, kNone,
     false, nullptr},
    {Command::Pause, nullptr, "menuPause", menu("Pause"), kNone, kNone, false, nullptr},
    {Command::Resume, nullptr, "menuResume", menu("Resume"), kNone, kNone, false, nullptr},
    {Command::HelpContents, nullptr, "menuHelpContent", menu("HelpContent"), kNone, kNone, false,
     nullptr},
    {Command::Tutorial, nullptr, "MenuEaseHelp", fixedText(fixed::kOpenTutorial), kNone, kNone,
     false, nullptr},
    {Command::HomePage, nullptr, "menuHomepage", menu("Homepage"), kNone, kNone, false, nullptr},
    {Command::CheckForUpdates, nullptr, "menuCheckforupdates", menu("Checkforupdates"), kNone,
     kNone, false, nullptr},
    {Command::About, nullptr, "menuAbout", menu("About"), kNone, kNone, false, nullptr},
    {Command::HiddenHelpEntry, nullptr, "menuBarN6", kNone, kNone, kNone, false,
     "hidden: an entry without a command"},
    // The preview buttons' hints are the slide editor's texts (the window sets them).
    {Command::TurnRight, "btnTurnRigth90", nullptr, kNone, kNone, kNone, true, nullptr},
    {Command::TurnLeft, "btnTurnRigth270", nullptr, kNone, kNone, kNone, true, nullptr},
    {Command::TurnHalf, "btnTurnRigth180", nullptr, kNone, kNone, kNone, true, nullptr},
    {Command::FlipHorizontal, "btnHoriFlip", nullptr, kNone, kNone, kNone, true, nullptr},
    {Command::FlipVertical, "btnVertFlip", nullptr, kNone, kNone, kNone, true, nullptr},
    {Command::AddCaption, "btnAddText", nullptr, kNone, kNone, kNone, true, nullptr},
    {Command::AddBorder, "btnAddEdge", nullptr, kNone, kNone, kNone, true, nullptr},
}};

// Indexes the table directly, without a search or a range check. Command::Exit has the value 17
// and so gives kCommands[17], the "menuExit" row. A row out of place would hand out another
// command's controls, and a value past the last row would read beyond the array.
const CommandRow& commandRow(Command command) {
    return kCommands[std::size_t(command)];
}

} // namespace project
