/*
 * Holds the built-in interface texts as one compile-time table and answers lookups on it for two
 * builds. The table stays private to this file, and other code reaches it through the functions at
 * the end, which read the same rows and change nothing, so they need no set-up and no order of
 * calls. The difference between the builds lives in the rows themselves, as a flag and an optional
 * second default. One visibility test decides which rows a build has, and both counting and
 * searching go through it. A found row is then turned into display text, whose placeholders are
 * still unfilled at that point.
 */
#include "texts/text_keys.h"

#include <array>

namespace texts {

namespace {

// Gives the fourth initializer of a row a readable name where a bare true would say nothing. Rows
// are filled by position, so a row that stops after its English text keeps the member's default of
// false and belongs to both builds. A row with a fifth value must write the fourth one too:
// {"Main", "DisableIntSub", ...} spells out false before "&Hide own subtitle", because without it
// that string would fall on the flag's position. No row here sets both the flag and a second
// default, which would be pointless, as the second default is read for Transvia alone.
constexpr bool kPortelloOnly = true;

// Reading order: section by section, key by key. Texts whose blanks matter keep them
// (" Cannot find...", "Task "); "&" marks an accelerator and "&&" a literal "&" for the
// menus and labels that show them; "%s", "%d", "%0:s"... are filled by formatText().
constexpr TextKey kRows[] = {
    // Main: main window menus, labels, queue columns, dialog titles and filters, DVD menus.
    {"Main", "Menu_File", "&File"},
    {"Main", "Menu_File_AddFiles", "&Add File(s)..."},
    {"Main", "Menu_File_AddFolder1", "Add Folder (&Include Subfolders)..."},
    {"Main", "Menu_File_AddFolder2", "Add F&older..."},
    {"Main", "SelectDVDD", "&Select DVD Device (%s)"},
    {"Main", "SelectDVDF", "Se&lect DVD Folder"},
    {"Main", "SelectDVDI", "Select &ISO File"},
    {"Main", "NoDVD", "No DVD Device found"},
    {"Main", "Menu_File_Exit", "E&xit"},
    {"Main", "Menu_Edit", "&Edit"},
    {"Main", "Menu_Edit_Edit", "&Edit..."},
    {"Main", "Menu_Edit_Remove", "&Remove"},
    {"Main", "Menu_Edit_Clear", "&Clear"},
    {"Main", "Menu_Actions", "&Actions"},
    {"Main", "Menu_Actions_Start", "&Start"},
    {"Main", "Main_btnStop", "Stop"},
    {"Main", "Menu_Actions_StopAll", "Stop &All"},
    {"Main", "Menu_Actions_StopSel", "Stop S&elected"},
    {"Main", "Menu_Actions_Pause", "&Pause"},
    {"Main", "Menu_Actions_Resume", "&Resume"},
    {"Main", "Menu_Help", "&Help"},
    {"Main", "Menu_Help_Content", "Help &Content"},
    {"Main", "Menu_Help_Support", "&Support"},
    {"Main", "Menu_Help_Updates", "Check for &Updates"},
    {"Main", "Menu_Help_Page", "&Product Page"},
    {"Main", "Menu_Help_About", "&About"},
    {"Main", "Profile", "Profile :"},
    {"Main", "Output", "Output :"},
    {"Main", "Settings", "Settings"},
    {"Main", "Open", "Open"},
    {"Main", "Audio", "Audio :"},
    {"Main", "Subtitle", "Subtitle :"},
    {"Main", "Deinterlace", "Deinterlace"},
    {"Main", "NoAudio", "No Audio"},
    {"Main", "KeepOriginal", "Keep the original"},
    {"Main", "NoSubtitle", "No Subtitle"},
    {"Main", "DisableAudio", "Disable audio"},
    {"Main", "DisableSubtitle", "Disable subtitle"},
    {"Main", "Merge", "Merge"},
    {"Main", "MergeSel", "Merge &Selected Files"},
    {"Main", "MergeAll", "Merge &All Files"},
    {"Main", "AddSubtitle", "Add Subtitle"},
    {"Main", "SeletePluginSubtitle", "&Add subtitle file", false, "&Selete plug-in subtitle file"},
    {"Main", "DeletePluginSubtitle", "&Remove subtitle", false, "&Delete plug-in subtitle"},
    {"Main", "DisableIntSub", "&No subtitles", false, "&Hide own subtitle"},
    {"Main", "RealtimePreview", "Realtime Preview"},
    {"Main", "EnableRealtimePreview", "Enable Realtime Preview"},
    {"Main", "Preview", "Preview"},
    {"Main", "Open_output_folder", "&Open Output Folder"},
    {"Main", "Open_Imageoutput_folder", "Open &Snapshot Folder"},
    {"Main", "Selete_Imageoutput_folder", "Select Snapshot &Folder..."},
    {"Main", "OutPutDir", "OutPut"},
    {"Main", "SnapshotDir", "Snapshot"},
    {"Main", "ConInit", "Initializing conversion..."},
    {"Main", "AddDialogTitle", "Add file(s)"},
    {"Main", "OpenDialogTitle", "Open file"},
    {"Main", "SelectDirectoryDialogTitle", "Select folder(not include subdirectories)"},
    {"Main", "SelectDirectoryDialogTitle1", "Select folder(include subdirectories)"},
    {"Main", "SelectOutputDialogTitle", "Select output folder"},
    {"Main", "SelectSnapShotDialogTitle", "Select snapshot folder"},
    {"Main", "ListTitle0", "Input File"},
    {"Main", "ListTitle1", "Duration"},
    {"Main", "ListTitle2", "Output Format"},
    {"Main", "ListTitle3", "Output File"},
    {"Main", "ListTitle4", "Progress"},
    {"Main", "ListTitle5", "Time Elapsed / Remaining"},
    {"Main", "ListTitle6", "File Size"},
    {"Main", "ListTitle7", "Subtitle"},
    {"Main", "Waitting", "Waitting..."},
    {"Main", "Ready", "Ready"},
    {"Main", "initializing", "initializing..."},
    {"Main", "DVDTitle", "Title"},
    {"Main", "DVDChapter", "Chapter"},
    {"Main", "MergeTitle", "Merge"},
    {"Main", "AllFiles", "All Files"},
    {"Main", "VideoAudioFiles", "Video/Audio Files"},
    {"Main", "VideoFiles", "Video Files"},
    {"Main", "AudioFiles", "Audio Files"},
    {"Main", "CropAndPad", "Video Crop && Pad"},
    {"Main", "Userdefined", "User defined"},

    // Dialog: message texts of the main window, the settings and the profile windows.
    {"Dialog", "LoadLibErr", " Cannot find files, Load library error!"},
    {"Dialog", "OpenDefaultFileErr",
     "Open the default file error! you need to reinstall the software. "},
    {"Dialog", "BeforeExit",
     "List conversion tasks not completed, are you sure you want to terminate the conversion "
     "task and exit the program ? "},
    {"Dialog", "BeforeExit0",
     "Some of the tasks in the list are not completed. Are you sure you want to close it ? ",
     kPortelloOnly},
    {"Dialog", "BeforeStop",
     "The files converted in the list are not completed. Are you sure to stop the conversion ? "},
    {"Dialog", "StopSelect", "The video conversion is not complete, are you sure to stop ?"},
    {"Dialog", "Exit", "Exit"},
    {"Dialog", "Stop", "Stop"},
    {"Dialog", "CaptionError", "Error"},
    {"Dialog", "UnknownFile", "is not %s Video file. "},
    {"Dialog", "InvalidDir",
     " Video/Audio Output folder is invalid! you need to selete a valid Directory. "},
    {"Dialog", "InvalidSnapshotDir",
     "Snapshot output folder is invalid! you need to selete a valid Directory. "},
    {"Dialog", "FilInList", " : The file has been in the list or existed, can not be renamed. "},
    {"Dialog", "ErrorInput", "File name contains invalid characters, please try again."},
    {"Dialog", "NotFindHelpFile", " Can not find help content, try reinstalling the software. "},
    {"Dialog", "Update", "Update"},
    {"Dialog", "NewVer", "Find new version of %s. Would you like to download now? "},
    {"Dialog", "LasterVer", "Your current software is the latest version. "},
    {"Dialog", "NetworkErr",
     "Network connectivity errors, may be the computer is not connected to the Internet,%sor "
     "the current server busy, please try again later."},
    {"Dialog", "InputWrong", "Input format is wrong !"},
    {"Dialog", "DeleteProfileCaption", "Delete Profile"},
    {"Dialog", "DeleteProfile", "Are you sure to delete this profile ?"},
    {"Dialog", "SaveProfileCaption", "Save Profile"},
    {"Dialog", "SaveProfile", "The profile \" %s \" is Existing , do you want to overwrite it ?"},
    {"Dialog", "SaveProfile1", "The profile \" %s \" is Existing."},
    {"Dialog", "Finished", "All files conversion are completed."},
    {"Dialog", "ReConConfirmatiom",
     "You will overwrite the output files, if you start conversion again.%sAre you sure?"},
    {"Dialog", "OutputDisksizeConfirm",
     "There is not enough space on the output directory hard disk  partition,please change the "
     "output directory%0:sto the hard disk partition  having more disk space , or reduce the "
     "conversion task number . %0:sAre you sure to start the conversion?"},
    {"Dialog", "Thread",
     "Regarding the way of the drive reads data,We do not recommend more than one thread,it "
     "affect the conversion speed.%sAre you sure to change the settings?"},
    {"Dialog", "DVDCount",
     "Compared with single threading, multi-threading conversion will affect the conversion "
     "speed,%sDo you want to change to single-threaded conversion ?"},
    {"Dialog", "AutoOpt",
     "Some parameters of the output format are higher than the input file of %s, the settings "
     "will not increase the output video quality,%1:s%1:sbut will increase the  output file "
     "size and conversion time. Our software can adjust these parameters to optimal values. "
     "%1:s%1:sAgreed to adjust, select \"Yes\", select \"No\" to use the current parameters."},
    {"Dialog", "MergeLess2", "The files you want to merge are less than two!"},
    {"Dialog", "MergeMore1",
     "Press the \"Ctrl\" key and click the left mouse button to select two or more files ,and "
     "then merge them."},
    {"Dialog", "CannotMerge", "Some of the files can not be merged, please select again."},
    {"Dialog", "ValidDVD", "No DVD title(s) found. Maybe not a valid DVD."},
    {"Dialog", "MergeHasDVDInfo",
     "The video trimming and add subtitle settings are invalid when the files to be merged "
     "includes DVD Videos."},
    {"Dialog", "MergeHasDVDEditInfo",
     "It cannot be edited when the files to be merged includes DVD video."},
    {"Dialog", "MergeHasDVDPlayInfo",
     "It cannot be previewed when the files to be merged includes DVD video."},
    {"Dialog", "KeepMulAudio",
     "Keepping multiple audio in the output video, you can not add external subtitles !"},
    {"Dialog", "KeepMulAudio1",
     "Has been added plug-in subtitles , video can not maintain a multi-track output , "
     "deselect the plug-in subtitles and try again ."},
    {"Dialog", "NotSupMulAudio",
     "Currently selected output audio format does not support multiple audio !"},
    {"Dialog", "CanNotDisAudio",
     "When audio is output formatting, disable the audio feature is not available!"},
    {"Dialog", "CannotMerge1",
     "The file %s does not contain audio, and program can not merge the file without audio "
     "with the files containing audio. Please remove it from the list and try agian.",
     kPortelloOnly},
    {"Dialog", "CannotMerge2",
     "The file %s contains audio, and program can not merge the file containing audio with the "
     "files without audio. Please remove it from the list and try agian.",
     kPortelloOnly},
    {"Dialog", "AppAllFinished", "Operation completed!", kPortelloOnly},

    // Hint: hints of the main window and the options window.
    {"Hint", "AddFilesHint", "Add files to the list"},
    {"Hint", "EditHint", "Edit the settings of the selected file"},
    {"Hint", "OptionsHint", "Options"},
    {"Hint", "ProfileHint", "Select the output format"},
    {"Hint", "ClearHint", "Clear the list"},
    {"Hint", "RemoveHint", "Remove the selected files from the list"},
    {"Hint", "MergeHint", "Merge the selected files into one file"},
    {"Hint", "UpHint", "Move up"},
    {"Hint", "DownHint", "Move down"},
    {"Hint", "RenameHint", "Rename the output file"},
    {"Hint", "OutputHint", "Select the output folder"},
    {"Hint", "OpenHint", "Open the output folder"},
    {"Hint", "PlayHint", "Play the selected file in the list"},
    {"Hint", "PausePreHint", "Pause"},
    {"Hint", "StopPreHint", "Stop"},
    {"Hint", "SnapShotHint", "Take a snapshot"},
    {"Hint", "OpenSnapShoHint", "Snapshot folder"},
    {"Hint", "StartHint", "Start conversion"},
    {"Hint", "StopHint", "Stop conversion"},
    {"Hint", "PauseHint", "Pause current task"},
    {"Hint", "ResumeHint", "Resume current task"},
    {"Hint", "List1", "Click to modify the output file name"},
    {"Hint", "List2", "Drag and drop you can adjust the file order"},
    {"Hint", "List3", "Press \"Ctrl\" key down for multiple selections"},

    // Settings: output settings window, profile texts of the options and information windows.
    {"Settings", "Title", "Profile Settings"},
    {"Settings", "Profile", "Profile:"},
    {"Settings", "Video", "Video"},
    {"Settings", "Resolution", "Resolution:"},
    {"Settings", "FrameRate", "FrameRate:"},
    {"Settings", "Encoder", "Encoder:"},
    {"Settings", "BitRate", "BitRate:"},
    {"Settings", "Audio", "Audio"},
    {"Settings", "SampleRate", "SampleRate:"},
    {"Settings", "Channel", "Channel(s):"},
    {"Settings", "Channel1", "1 - Mono"},
    {"Settings", "Channel2", "2 - Stereo"},
    {"Settings", "Default", "Default"},
    {"Settings", "Applytoall", "Apply to all"},
    {"Settings", "OK", "OK"},
    {"Settings", "Cancel", "Cancel"},
    {"Settings", "SaveAs", "Save As..."},
    {"Settings", "Menu_Delete", "&Delete"},
    {"Settings", "Menu_Modify", "&Modify"},

    // Options: main settings window and the after-done menu of the main window.
    {"Options", "Title", "Options"},
    {"Options", "Priority", "  Priority in converting background   "},
    {"Options", "Lower", "in Lower priority"},
    {"Options", "Normal", "in Normal priority"},
    {"Options", "Highter", "in Highter priority"},
    {"Options", "Processes", "Maximum Simultaneous Running Processes : "},
    {"Options", "General", "General"},
    {"Options", "ShowRunningMode", "Show running mode"},
    {"Options", "ShowRealtimePreview", "Show real-time preview while converting"},
    {"Options", "AfterConDone", "Post Task Actions"},
    {"Options", "Recommended", "(Recommended)"},
    {"Options", "NoAction", "No Action"},
    {"Options", "OpenFolder", "Open Output Folder"},
    {"Options", "Exit", "Exit"},
    {"Options", "Shutdown", "Shutdown"},
    {"Options", "Hibernate", "Hibernate"},
    {"Options", "Standby", "Standby"},
    {"Options", "Output", "Output"},
    {"Options", "OutputAVFolder", "Video/Audio output folder :"},
    {"Options", "SnapshotFolder", "Snapshot output folder :"},
    {"Options", "SnapshotFormats", "  Snapshot Image Formats  "},
    {"Options", "CheckNewVer", "Check for new version automatically"},
    {"Options", "OK", "OK"},
    {"Options", "Cancel", "Cancel"},
    {"Options", "AutoOpt",
     "When the output parameter is higher than the input parameters, whether to optimize it?",
     false, "Automatically optimize,When Output format parameters are higher than input format's."},
    {"Options", "AutoOpt0", "Always ask", kPortelloOnly},
    {"Options", "AutoOpt1", "Always allow", kPortelloOnly},
    {"Options", "AutoOpt2", "Do not allow", kPortelloOnly},
    {"Options", "AutoLoadSubtitle", "Automatically load the subtitle file of the same name"},
    {"Options", "MTE", "Enable multi-threaded encoding"},

    // OutputSettings: per-file options window and the crop-and-pad menu of the main window.
    {"OutputSettings", "Title", "Output Settings"},
    {"OutputSettings", "SaveAsDefault", "Save as Default"},
    {"OutputSettings", "DefaultHint", "Use the current settings as the default for new files"},
    {"OutputSettings", "Inputfile", "Input file: "},
    {"OutputSettings", "Profile", "Profile"},
    {"OutputSettings", "Settings", "Settings"},
    {"OutputSettings", "Output", "Output"},
    {"OutputSettings", "Back", "< &Back"},
    {"OutputSettings", "Next", "&Next >"},
    {"OutputSettings", "Finish", "&Finish"},
    {"OutputSettings", "Cancel", "Cancel"},
    {"OutputSettings", "Trim", "Trim"},
    {"OutputSettings", "Trimclip", "Trim Clips"},
    {"OutputSettings", "StartTime", "Start Time :"},
    {"OutputSettings", "EndTime", "End Time :"},
    {"OutputSettings", "EnableTrim", "Enable trimming"},
    {"OutputSettings", "Clip", "Clip"},
    {"OutputSettings", "MergeClips", "Merge clips"},
    {"OutputSettings", "MergeAllClips", "Merge all clips into one file"},
    {"OutputSettings", "AddClip", "Add Clip"},
    {"OutputSettings", "ModifyClip", "Modify Clip"},
    {"OutputSettings", "DeleteClip", "Delete Clip"},
    {"OutputSettings", "PTS", "PTS : "},
    {"OutputSettings", "Norm", "Norm"},
    {"OutputSettings", "VideoNorm", "Video Norm"},
    {"OutputSettings", "VideoAspectRatio", "Video Aspect Ratio"},
    {"OutputSettings", "AdjustAudioVolume", "Audio Volume"},
    {"OutputSettings", "EnabledAdjustAudioVolume", "Adjust audio volume"},
    {"OutputSettings", "Original", "Original"},
    {"OutputSettings", "CropPad", "Crop && Pad"},
    {"OutputSettings", "EnableCrop", "Enable crop"},
    {"OutputSettings", "Pad", "Pad"},
    {"OutputSettings", "EnablePad", "Enable pad"},
    {"OutputSettings", "Top", "Top :"},
    {"OutputSettings", "DisplayTime", "Display Time Range: "},
    {"OutputSettings", "TransparentColor", "Transparent Color :"},
    {"OutputSettings", "AlphaBlendValue", "Alpha Blend Value :"},
    {"OutputSettings", "AlphaBendDescription", "( 0-255)"},
    {"OutputSettings", "Bottom", "Bottom :"},
    {"OutputSettings", "Left", "Left :"},
    {"OutputSettings", "Right", "Right :"},
    {"OutputSettings", "CropAddBar", "Keep the aspect ratio with black bars after cropping"},
    {"OutputSettings", "Filter", "Filter"},
    {"OutputSettings", "VideoFilter", "Video Filter"},
    {"OutputSettings", "VerticallyFlip", "Vertical Flip"},
    {"OutputSettings", "HorizontallyFlip", "Horizontal Flip"},
    {"OutputSettings", "Negate", "Negative"},
    {"OutputSettings", "Scale", "Scale"},
    {"OutputSettings", "Rotate", "Rotate"},
    {"OutputSettings", "Rotate1", "90° clockwise"},
    {"OutputSettings", "Rotate2", "90° counterclockwise"},
    {"OutputSettings", "Brightness", "Brightness :"},
    {"OutputSettings", "Contrast", "Contrast :"},
    {"OutputSettings", "Saturation", "Saturation :"},
    {"OutputSettings", "Reset", "Reset"},
    {"OutputSettings", "AudioFilter", "Audio Filter"},
    {"OutputSettings", "Default", "Default"},
    {"OutputSettings", "Lchannel", "Left channel"},
    {"OutputSettings", "Rchannel", "Right channel"},
    {"OutputSettings", "Audio", "Audio"},
    {"OutputSettings", "AddTextImage", "Add Text/Image"},
    {"OutputSettings", "WaterMark", "Watermark"},
    {"OutputSettings", "EnableWaterMark", "Enable watermark"},
    {"OutputSettings", "ImageFile", "Image File: "},
    {"OutputSettings", "Image", "Image"},
    {"OutputSettings", "EnableImage", "Add Image"},
    {"OutputSettings", "Text", "Text"},
    {"OutputSettings", "EnableText", "Add Text"},
    {"OutputSettings", "EnableSubtitle", "Enable subtitle"},
    {"OutputSettings", "SubtitleFile", "Subtitle File :"},
    {"OutputSettings", "SubtitleFontSize", "Font Size :"},
    {"OutputSettings", "PrimaryColor", "Primary Color :"},
    {"OutputSettings", "OutlineColor", "Outline Color :"},
    {"OutputSettings", "MarginV", "Vertical Margin :"},
    {"OutputSettings", "Encoding", "Encoding :"},
    {"OutputSettings", "Subtitle", "Subtitle"},
    {"OutputSettings", "OpenSubtitleFile", "Open Subtitle file"},
    {"OutputSettings", "Other", "Other"},
    {"OutputSettings", "CopyTimestamp", "Copy timestamps"},
    {"OutputSettings", "ConvertToRGB32", "Convert to RGB32"},
    {"OutputSettings", "CBR", "Constant bit rate (CBR)"},
    {"OutputSettings", "UseExtCodec", "Use the external decoder"},
    {"OutputSettings", "AspChanged", "When the ratio of the output video resolution changes :"},
    {"OutputSettings", "AspChanged1", "No Action"},
    {"OutputSettings", "AspChanged2", "Top and bottom padding in black"},
    {"OutputSettings", "AspChanged3", "Crop the left and right sides of the screen"},
    {"OutputSettings", "FileInfo", "File Information"},
    {"OutputSettings", "InputFileInfo", "Input File Information"},
    {"OutputSettings", "SetFont", "Font"},
    {"OutputSettings", "CutInfo",
     "Trimming settings are not available now. Please trim each file individually firstly, and "
     "then merge them."},
    {"OutputSettings", "AddSubInfo",
     "Adding subtitles is not available now. Please add subtitle to each file firstly, and then "
     "merge them."},

    // AddFile: add-files progress window and its messages.
    {"AddFile", "Title", "Add File(s) to list"},
    {"AddFile", "OK", "OK"},
    {"AddFile", "File", "File : "},
    {"AddFile", "ErrFiles", "Unknown format , failed to load file(s): "},
    {"AddFile", "Error", "Failed to convert file(s): "},
    {"AddFile", "Caption", "Error:"},

    // RunningMode: read, shown by no window.
    {"RunningMode", "Title", "Running Mode"},
    {"RunningMode", "Label", "The conversion keeps running in the background."},
    {"RunningMode", "NextTime", "Do not show this message again"},
    {"RunningMode", "OK", "OK"},

    // Saveas: the "save profile as" window.
    {"Saveas", "WinTitle", "Save Profile As"},
    {"Saveas", "Title", "Title: "},
    {"Saveas", "Caption", "Caption: "},
    {"Saveas", "OK", "OK"},
    {"Saveas", "Cancel", "Cancel"},

    // Finished: list of files that stopped abnormally.
    {"Finished", "Caption", "Conversion complete"},
    {"Finished", "Title", "The following file conversion process is stopped abnormally:"},
    {"Finished", "OK", "OK"},
    {"Finished", "UserStop", "Users to stop conversion."},

    // Update: update download window.
    {"Update", "Caption", "Update"},
    {"Update", "Finished", "The update has been downloaded."},
    {"Update", "Resume", "[Resume]"},
    {"Update", "downloading", "The update files are downloading from the server, please wait ..."},
    {"Update", "Succeed",
     "The update has been downloaded to %s. %sIt is the maker's installer for Windows, which "
     "this program does not run."},
    {"Update", "Verified", "Its SHA-256 digest matches the one the server named. "},
    {"Update", "SizeChecked",
     "The server named no digest: only its size and byte ranges were checked. "},
    {"Update", "Failed", "The update could not be downloaded (%s)."},
    {"Update", "Confirmation", "Automatic update has not been completed, are sure you to cancel?"},
    {"Update", "HomePageDownload",
     "Automatic update has been terminated, you need to manually download and install the "
     "update. %sNow open our website?"},

    // FileInfo: file information window and its menu entries.
    {"FileInfo", "Caption", "File infomation"},
    {"FileInfo", "General", "General"},
    {"FileInfo", "FileName", "File Name :"},
    {"FileInfo", "Type", "Type"},
    {"FileInfo", "Video", "Video"},
    {"FileInfo", "Audio", "Audio"},
    {"FileInfo", "Image", "Image"},
    {"FileInfo", "FileSize", "File Size :"},
    {"FileInfo", "Duration", "Duration :"},
    {"FileInfo", "Format", "Format :"},

    // Progress: the progress window of a conversion run.
    {kProgressSection, "Title", "Being converted . . ."},
    {kProgressSection, "Task", "Task "},
    {kProgressSection, "Product", "Product Recommendation"},
    {kProgressSection, "Stop", "&Stop"},
    {kProgressSection, "Min", "&Minimize"},
};

} // namespace

// Hands out the table unfiltered, so the view also contains the rows that Transvia's build lacks.
// Code that walks it on behalf of one build has to ask hasKey() about each row, as keyCount() and
// findTextKey() do. Going by the size of the span instead gives Portello's number of keys, which
// is seven too many for Transvia.
std::span<const TextKey> textKeys() {
    // The span takes its length from the array, so a new row is included without a second place to
    // edit. Nothing is copied: the span refers to the table itself, which has static storage
    // duration, so the view and pointers to its rows stay valid until the program ends. Callers
    // see the rows in the order they are written above, which makes moving a row a visible change.
    return kRows;
}

// Decides whether a row exists in a build, and is the one place where this file reads the flag for
// that purpose. A change to the rule here therefore reaches the count and the search together. It
// looks at the row alone and does not check that the row comes from the table, so a TextKey built
// elsewhere is judged the same way.
bool hasKey(const TextKey& row, Variant variant) {
    // Portello passes at once, whatever the flag says; for Transvia the flag decides. The row
    // "AutoOpt0" in "Options" is flagged, so Transvia gets false || !true, which is false, while
    // its neighbour "AutoOpt" is not flagged and gives false || !false, which is true. A further
    // value added to Variant would be handled like Transvia, since Portello alone is named here.
    return variant == Variant::Portello || !row.portelloOnly;
}

// Picks one of the row's two texts and decodes it into a new QString, so the result does not
// depend on the row afterwards. It does not ask hasKey(): for a flagged row and Transvia it still
// returns the common English text, so whether the build has the row must be settled beforehand.
// Placeholders come back untouched for formatText(). The order of "%s" in a text is part of its
// contract with the caller: in "Update"/"Succeed" the first takes argument 0 and the second
// argument 1, so swapping them in a rewording needs indexes.
QString englishDefault(const TextKey& row, Variant variant) {
    // Both conditions are needed. Most rows leave the second default null, which means that the
    // builds share one text, so Transvia falls through to the common one for them. For
    // "DeletePluginSubtitle" the pointer is set, and Transvia gets "&Delete plug-in subtitle"
    // where Portello gets "&Remove subtitle". The test is for a null pointer and not for an empty
    // string, so a row giving "" here would yield an empty text and not the common one.
    if (variant == Variant::Transvia && row.transviaDefault)
        return QString::fromUtf8(row.transviaDefault);
    // Reached for Portello with every row, and for Transvia with rows that have no text of their
    // own. Decoding as UTF-8 matters for texts outside ASCII: the degree sign in "90° clockwise"
    // takes two bytes, which a Latin-1 reading would show as two characters. The pointer has no
    // default in TextKey and each row of the table sets it, so no fallback follows.
    return QString::fromUtf8(row.englishDefault);
}

// Counts by walking the table on each call, so the result follows the rows and their flags without
// a stored number that could go stale. The work grows with the table, so a caller that needs the
// figure repeatedly can keep it; the table is constant, and the answer for a build cannot change
// while the program runs.
int keyCount(Variant variant) {
    int n = 0;
    // Adds 1 for a row the build has and 0 for one it lacks. Portello's result is thus the number
    // of rows. Transvia's is lower by the seven flagged ones: "BeforeExit0", "CannotMerge1",
    // "CannotMerge2" and "AppAllFinished" in "Dialog", and "AutoOpt0" to "AutoOpt2" in "Options".
    // A row that merely has a different default for Transvia still counts as one.
    for (const TextKey& row : kRows)
        n += hasKey(row, variant) ? 1 : 0;
    return n;
}

// Searches from the top and stops at the first match, so if two rows of a section had keys
// differing in case alone, the later one could not be found. The result points into the table: the
// caller must not delete it and may keep it as long as the program runs. To show the text, pass
// the row to englishDefault() with the same variant, since the search itself does not choose
// between the two defaults.
const TextKey* findTextKey(QStringView section, QStringView key, Variant variant) {
    for (const TextKey& row : kRows) {
        // The build test comes first, so a row the build lacks is passed over even if its names
        // match. The section has to match as well as the key, because keys repeat across sections:
        // "Title", for one, stands in "Settings", "Options" and others. Both comparisons cover the
        // whole string, and 0 means equal. Asking for "dialog" and "STOP" passes over "StopSelect"
        // and ends at "Stop" in "Dialog". Names are read as Latin-1, which agrees with their
        // encoding only while they stay ASCII. Blanks around a name are not trimmed and prevent a
        // match.
        if (hasKey(row, variant) &&
            section.compare(QLatin1String(row.section), Qt::CaseInsensitive) == 0 &&
            key.compare(QLatin1String(row.key), Qt::CaseInsensitive) == 0)
            return &row;
    }
    // Reached when no row matched, which covers an unknown name and also a row that exists for the
    // other build alone; the caller cannot tell the two apart. "Options"/"AutoOpt1" gives a row
    // for Portello and ends here for Transvia. An empty section or key ends here too, since no row
    // has an empty name. The result must be checked before it is dereferenced, as hasKey() and
    // englishDefault() take a reference and cannot accept null.
    return nullptr;
}

} // namespace texts
