/*
 * Moves the option values between the running state and the dialog, and writes them to the store
 * on OK. applyOptions first writes the stored options and then the state.
 */
#include "slideshow/render/dialogs/options_rules.h"

namespace dialogs {

namespace {
QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

OptionsValues OptionsValues::fromState(const OutputState& state) {
    OptionsValues v;
    v.afterDone = state.afterDoneIndex;
    v.picFirst = state.picFirstIndex;
    v.musicFirst = state.musicFirstIndex;
    v.outputFolder = state.outputPath;
    v.saveLoadList = state.autoSaveLoadList;
    v.tensile = state.stretchSmallPictures;
    v.autoAddLrc = state.autoAddLrc;
    v.lrcBig2Gb = state.lrcBig2Gb;
    v.autoUpdate = state.autoUpdateChecked;
    // autoCutImage is not copied and keeps its default, true.
    return v;
}

void applyOptions(const OptionsValues& v, OutputState& state, ReportingStore& store,
                  OutputHost& host) {
    // Items 0 to 2 are written; choosing 3, for example, leaves the stored action alone and
    // changes only the state below.
    if (v.afterDone < kFirstUnstoredAfterDone)
        store.writeOption(QStringLiteral("AfterDone"), QString::number(v.afterDone));
    store.writeOption(QStringLiteral("PicFirst"), QString::number(v.picFirst));
    store.writeOption(QStringLiteral("MusicFirst"), QString::number(v.musicFirst));
    store.writeOption(QStringLiteral("AutoUpdate"), flag(v.autoUpdate));
    if (v.saveLoadList)
        store.writeOption(QStringLiteral("AutoSaveLoadList"), QStringLiteral("1"));
    // Stored as a number and not as a flag: a ticked box gives "100", a clear one "101". The state
    // gets both the flag and this number, so the two agree.
    const int tensile = v.tensile ? kTensileStretch : kTensileKeep;
    store.writeOption(QStringLiteral("TensileID"), QString::number(tensile));
    store.writeOption(QStringLiteral("AutoAddLRC"), flag(v.autoAddLrc));
    store.writeOption(QStringLiteral("LRCBig2GB"), flag(v.lrcBig2Gb));

    state.afterDoneIndex = v.afterDone;
    state.picFirstIndex = v.picFirst;
    state.musicFirstIndex = v.musicFirst;
    state.autoUpdateChecked = v.autoUpdate;
    host.setUpdateTimerEnabled(v.autoUpdate);
    // The folder and autoCutImage go only to the state; this function does not write them to the
    // store.
    state.outputPath = v.outputFolder;
    state.autoSaveLoadList = v.saveLoadList;
    state.stretchSmallPictures = v.tensile;
    state.tensileId = tensile;
    state.autoAddLrc = v.autoAddLrc;
    state.lrcBig2Gb = v.lrcBig2Gb;
    state.autoCutImage = v.autoCutImage;
}

} // namespace dialogs
