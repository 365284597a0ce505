#pragma once
// DVD input names: "opendvd:" + source + "|" + "Title=…,FromChapter=…,ToChapter=…,AudioID=…,
// SubtitleID=…,AudioChannels=…,Deinterlace=…,DisableVideo=0". The source is a device, a
// folder (with its trailing separator) or an image file and may itself hold "|", "," or "=":
// the pairs are only ever read and replaced after the last "|".

#include "platform/dvd/dvd_records.h"

#include <QString>

#include <optional>

namespace dvd {

inline constexpr char kInputPrefix[] = "opendvd:";

// The name's parts; title and chapters 1-based as written (ToChapter past the last chapter
// means to the end), stream ids raw.
struct InputName {
    QString source;
    int title = 1;
    int fromChapter = 1;
    int toChapter = 1;
    int audioId = 0;
    int subtitleId = 0;
    int audioChannels = 2;
    bool deinterlace = true;
    bool disableVideo = false;
};

bool isInputName(const QString& name);
// From a record's choices (title and chapters 0-based, so each is written plus one).
QString buildInputName(const QString& source, const DvdParam& param);
QString buildInputName(const InputName& parts);
// Nothing when the name is not a DVD input name or a pair's value is not a number; pairs that
// are missing keep their defaults.
std::optional<InputName> parseInputName(const QString& name);
// The name with the pair key ("AudioID", "SubtitleID", "Deinterlace", …) set to value; a name
// without that pair after its last "|" comes back unchanged.
QString replacePair(const QString& name, const QString& key, int value);

} // namespace dvd
