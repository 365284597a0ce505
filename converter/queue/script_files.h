#pragma once
// Saving an encoder script: the links, subtitle copies and style files its plan names, then the
// script itself under a fresh "~temp" + n + ".avs" name in the private temporary folder.
// Called by the run's preparation (one at a time) and by the windows outside a run.

#include "converter/queue/encoder_script.h"
#include "platform/core/result.h"

#include <QString>

namespace queue {

// The style file's encoding text of a subtitle copy: its own number, or getEncoding() of the
// file's bytes when it is 100.
QString styleEncodingText(const SubtitleCopy& copy, const QByteArray& fileBytes);

// Makes the plan's files and saves the script; returns the script's path. An encoder script
// takes the next counter value whose file does not exist yet (counters.avsFileCount grows), a
// preview script the smallest free number from 0. The name is created exclusively, so two
// writers never share one. Fails, naming the file, when the folder cannot be made private, a
// link or copy cannot be made, or a file cannot be written.
core::Result<QString> saveScript(const ScriptPlan& plan, const ScriptEnv& env,
                                 ScriptCounters& counters);

} // namespace queue
