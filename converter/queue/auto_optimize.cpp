/*
 * Lowers the profile values of queued tasks that ask for more than their input holds.
 * optimizeCases finds the excess, autoOptimizeTask decides by setting or by question whether to
 * act, and optimizedProfile rewrites the string. The list pass carries one OptimizeState through
 * the tasks, so a Yes to All silences the questions for the rest, and it counts the script tasks
 * that share the memory.
 */
#include "converter/queue/auto_optimize.h"

#include "converter/queue/encoder_script.h"
#include "converter/queue/my_rec.h"
#include "converter/queue/profile.h"
#include "converter/queue/program_state.h"
#include "platform/ini/suite_options.h"
#include "texts/text_format.h"
#include "texts/texts.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace queue {

namespace {

// The empty test is needed because every string contains the empty one: a profile without a format
// would otherwise count as a device profile.
bool isDeviceProfile(const QString& fileFormats) {
    return !fileFormats.isEmpty() &&
           QStringLiteral("vcd.pvcd.nvcd.svcd.dvd.pdvd.ndvd.fix").contains(fileFormats);
}

// "W*H" of a frame size; zeros when it does not read.
std::pair<int64_t, int64_t> sizeOf(const QString& resolution) {
    const qsizetype star = resolution.indexOf(u'*');
    if (star < 0)
        return {integerOr(resolution, 0), 0};
    return {integerOr(resolution.left(star), 0), integerOr(resolution.mid(star + 1), 0)};
}

} // namespace

OptimizeCases optimizeCases(const OutFileSet& task, bool inputExists) {
    OptimizeCases c;
    const OutputProfileOptions p = parseProfileString(task.ProfileStr);
    if (p.V_Encoder.isEmpty() || isDeviceProfile(p.FileFormats))
        return c;
    // The profile's rate is in thousands, the input's is not: 2000 against 1500000 compares
    // 2000000 with 1500000. Widening before the product keeps it from overflowing an int.
    c.bitRate = int64_t(p.V_BitRate) * 1000 > task.IFP_VideoBitRate;
    // Compared in whole thousandths, so 29.97 against 29.97003 is 29970 on both sides and no case.
    c.frameRate = inputExists && !p.V_FrameRate.isEmpty() &&
                  roundHalfEven(numberOr(p.V_FrameRate, 0) * 1000) >
                      roundHalfEven(task.IFP_VideoFrameRate * 1000);
    c.audio = p.A_BitRate * 1000 > task.IFP_AudioBitRate;
    if (!p.V_Resolution.isEmpty()) {
        const auto [w, h] = sizeOf(p.V_Resolution);
        c.size = w > task.IFP_VideoWidth || h > task.IFP_VideoHeight;
    }
    return c;
}

QString optimizedProfile(const QString& profile, const OutFileSet& task, const OptimizeCases& c) {
    ProfileFields f = ProfileFields::parse(profile);
    const OutputProfileOptions p = parseProfileString(profile);
    if (c.bitRate) {
        // Goes to the next multiple of 8 above the input, even from an exact one: 1504 gives (188
        // + 1) * 8 = 1512. The profile's own rate then caps it.
        const int64_t rate = (roundHalfEven(task.IFP_VideoBitRate / 1000.0) / 8 + 1) * 8;
        f.V_BitRate = QString::number(std::min<int64_t>(rate, p.V_BitRate));
    }
    if (c.frameRate)
        f.V_FrameRate = QString::asprintf("%.3f", task.IFP_VideoFrameRate);
    if (c.audio) {
        const int64_t inputK = roundHalfEven(task.IFP_AudioBitRate / 1000.0);
        // Rounds down to a multiple of 32: 130 gives 128. Below 32 that leaves 0, so an input of 4
        // to 31 gets 64 and a smaller one 4.
        int64_t k = inputK / 32 * 32;
        if (k <= 0)
            k = inputK / 4 * 4 > 0 ? 64 : 4;
        // Never above the profile's own rate.
        if (double(k) < p.A_BitRate)
            f.A_BitRate = QString::number(k);
    }
    if (c.size && task.IFP_VideoWidth > 0 && task.IFP_VideoHeight > 0)
        f.Resolution = QStringLiteral("Original");
    return f.toString();
}

bool autoOptimizeTask(OutFileSet& task, OptimizeState& state, bool inputExists,
                      const OptimizeQuestion& ask) {
    const OptimizeCases c = optimizeCases(task, inputExists);
    if (!c.any())
        return false;
    if (!state.autoOpt) {
        // Without a question callback the answer is No, so the task stays as it is unless autoOpt
        // was already on.
        const OptimizeAnswer answer = ask ? ask(task) : OptimizeAnswer::No;
        if (answer == OptimizeAnswer::No)
            return false;
        if (answer == OptimizeAnswer::YesToAll) {
            state.autoOpt = true;
            state.autoOptTurnedOn = true;
        }
    }
    const QString changed = optimizedProfile(task.ProfileStr, task, c);
    // A case can apply and still change nothing: a profile rate of 1500 with an input of 1496
    // gives 1504, capped to 1500, and the result is false.
    const bool differs = changed != task.ProfileStr;
    task.ProfileStr = changed;
    return differs;
}

QString optimizeQuestionText(const OutFileSet& task) {
    const QString caption =
        task.IFP_Caption.isEmpty() ? QFileInfo(task.FileName).fileName() : task.IFP_Caption;
    return texts::formatText(
        texts::text(u"Dialog", u"AutoOpt"),
        {QStringLiteral(" \" ") + caption + QStringLiteral(" \" "), QStringLiteral("\n")});
}

bool isFileScriptTask(const OutFileSet& task) {
    return needsEncoderScript(task, kNodeFile, false);
}

int autoOptimizeList(const std::vector<OutFileSet*>& checkedTasks, int availableMiB,
                     OptimizeState& state, const std::function<bool(const QString&)>& fileExists,
                     const OptimizeQuestion& ask,
                     const std::function<bool(const OutFileSet&)>& isScript) {
    int scripts = 0;
    for (OutFileSet* task : checkedTasks) {
        if (!task)
            continue;
        // Lowering comes first, so isScript judges the task with its final profile.
        autoOptimizeTask(*task, state, fileExists && fileExists(task->FileName), ask);
        if (isScript && isScript(*task))
            ++scripts;
    }
    const int n = std::max(scripts, 1);
    // With 256 MiB and 3 scripts, 128 / 3 = 42 is rounded down to 40. With 100 MiB and 4 scripts
    // the share is 12, below the floor, so each gets 16.
    const int a = (availableMiB / 2) / n;
    int memory = (a / 4) * 4;
    if (a / 4 < 4)
        memory = 16;
    return std::min(memory, 64);
}

int getMemorySize() {
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return 256;
    while (!f.atEnd()) {
        const QByteArray line = f.readLine();
        if (line.startsWith("MemAvailable:")) {
            bool ok = false;
            const qint64 kib = line.mid(13).trimmed().split(' ').value(0).toLongLong(&ok);
            if (ok && kib > 0)
                return int(std::min<qint64>(kib / 1024, 1 << 30));
        }
    }
    return 256;
}

int autoOptimizeRun(const std::vector<OutFileSet*>& checkedTasks, bool& autoOpt,
                    const QString& optionsFile, const OptimizeQuestion& ask, int availableMiB,
                    const IsScriptTask& isScript) {
    OptimizeState state;
    state.autoOpt = autoOpt;
    const int memory = autoOptimizeList(
        checkedTasks, availableMiB, state, [](const QString& f) { return QFileInfo::exists(f); },
        ask, isScript);
    // The write's result is dropped: if storing fails, the caller's autoOpt is on all the same.
    if (state.autoOptTurnedOn) {
        autoOpt = true;
        ini::IniFile options(optionsFile);
        (void)ini::writeOptionBool(options, ini::kAutoOpt, true);
    }
    return memory;
}

} // namespace queue
