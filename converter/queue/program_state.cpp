#include "converter/queue/program_state.h"

#include "converter/queue/converter_log.h"
#include "converter/queue/temp_folder.h"
#include "platform/files/file_helpers.h"
#include "platform/ini/ini_file.h"
#include "platform/ini/suite_options.h"
#include "platform/ipc/single_instance.h"
#include "platform/sys/disk_space.h"
#include "platform/sys/paths.h"
#include "texts/text_format.h"
#include "texts/texts.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QThread>

namespace queue {

namespace {

QString withSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

} // namespace

int getCPUCount() {
    const int n = QThread::idealThreadCount();
    return n < 1 ? 1 : n;
}

qint64 getDiskFreeSize(const QString& folder) {
    return sys::freeDiskMB(folder);
}

ConverterSettings readConverterSettings(const QString& optionsFile, const QString& outPutDirText,
                                        const QString& snapshotDirText) {
    const ini::IniFile file(optionsFile);
    ConverterSettings s;
    s.ThreadCount = ini::readOptionInt(file, ini::kThreadCount);
    s.ThreadPriority = ini::readOptionInt(file, ini::kThreadPriority);
    s.ShowRTPreview = ini::readOptionBool(file, ini::kShowRTPreview);
    s.AfterConversionDoneMode = ini::readOptionInt(file, ini::kAfterDone);
    s.ImageFormats = ini::readOptionInt(file, ini::kImageFormats);
    s.AutoCheckNewVer = false;
    s.AutoOpt = ini::readOptionBool(file, ini::kAutoOpt);
    s.AutoLoadSubtitle = ini::readOptionBool(file, ini::kAutoLoadSubtitle);
    s.MultiThreadingEncoding = ini::readOptionBool(file, ini::kMTE);
    s.HideOwnSubtitle = ini::readOptionBool(file, ini::kHideOwnSubtitle);
    s.profile1 = ini::readOptionInt(file, ini::kProfile1);
    s.profile2 = ini::readOptionInt(file, ini::kProfile2);
    // The default folders are created whatever the keys hold.
    const QString defaultVideo = withSlash(ini::defaultVideoFolder(outPutDirText));
    const QString defaultSnapshot = withSlash(ini::defaultSnapshotFolder(snapshotDirText));
    QDir().mkpath(defaultVideo);
    QDir().mkpath(defaultSnapshot);
    QString video = ini::readOptionString(file, ini::kVideoOPP);
    QString snapshot = ini::readOptionString(file, ini::kImgOPP);
    s.outputFolder = withSlash(video.isEmpty() ? defaultVideo : video);
    s.snapshotFolder = withSlash(snapshot.isEmpty() ? defaultSnapshot : snapshot);
    return s;
}

void setHideOwnSubtitle(ProgramState& state, bool hide) {
    state.settings.HideOwnSubtitle = hide;
    if (state.OptionsFile.isEmpty())
        return;
    ini::IniFile options(state.OptionsFile);
    (void)ini::writeOptionBool(options, ini::kHideOwnSubtitle, hide);
}

core::Result<ProgramState> startProgramState(const QStringList& arguments, QStringList* warnings) {
    auto warn = [&](const QString& text) {
        if (warnings && !text.isEmpty())
            *warnings << text;
    };
    ProgramState st;
    st.LauncherWnd = ipc::Target::fromCommandLine(arguments.value(1));
    st.AppDir = sys::appDir();
    st.WinBit = QSysInfo::buildCpuArchitecture().contains(QLatin1String("64"))
                    ? QStringLiteral("64 bit")
                    : QStringLiteral("32 bit");
    st.OSVersion = QSysInfo::prettyProductName();

    auto temp = converterTempDir();
    if (!temp.ok())
        return temp.error();
    st.TempDir = *temp;

    st.OptionsFile = sys::dataPath(QString(ini::kOptionsFileName));
    const ini::IniFile options(st.OptionsFile);
    st.serviceAddress = ini::readServiceAddress(options);
    st.productPageAddress = ini::readProductPageAddress(options);
    st.installPageAddress = ini::readInstallPageAddress(options);
    st.referrerAddress = ini::readReferrerAddress(options);
    st.UpdateUrlFormat = st.serviceAddress +
                         QStringLiteral("/update/index.php?id=50&aid=0&machine=%s&m1=%s&m2=%s&sn="
                                        "%s&ver=%d&os=%s&tid=%d");
    st.AdClickUrlFormat =
        st.serviceAddress +
        QStringLiteral("/myad/index.php?soid=50&aid=0&machine=%s&m1=%s&m2=%s&sn=%s&ver=%d&os=%s");

    // The task defaults, then the settings file (created first when missing).
    readTaskDefaults(options.load(), st.defaults);
    st.CPUThreadsCount = getCPUCount();
    if (auto created = ini::ensureOptionsFile(st.OptionsFile); !created.ok())
        warn(created.errorText());
    st.EnableThreadMode = true;
    st.settings = readConverterSettings(st.OptionsFile, texts::text(u"Main", u"OutPutDir"),
                                        texts::text(u"Main", u"SnapshotDir"));
    readSubtitleDefaults(options.load(), st.defaults);

    // The run's log: a fresh "~Tl.tmp" in the private temporary folder, opened with an ID line.
    st.logFile = st.TempDir + QStringLiteral("~Tl.tmp");
    QFile::remove(st.logFile);
    ini::IniFile log(st.logFile, ini::Encoding::Utf8);
    const QString id = QStringLiteral(" %1 - %2 - %3 ,Version: %4 ,WinOS: %5 ( %6 )")
                           .arg(st.MachineId, st.MachineM1, st.MachineM2)
                           .arg(kBuildNumber)
                           .arg(st.OSVersion, st.WinBit);
    if (auto written = log.writeString(QStringLiteral("Log"), QStringLiteral("ID"), id);
        !written.ok())
        warn(written.errorText());

    // The profile list: the copy the settings window wrote, else the shipped one; a missing
    // file leaves both lists empty.
    const QString listName = QString::fromLatin1(kProfileListFileName);
    QFile list(profileListReadPath(st.AppDir + listName, sys::dataPath(listName)));
    if (list.open(QIODevice::ReadOnly)) {
        ProfileLoad load = loadProfileList(ini::IniDocument::parse(list.readAll()));
        st.profiles = std::move(load.list);
        warn(load.error);
    } else {
        warn(QStringLiteral("The profile list %1 cannot be read").arg(list.fileName()));
    }

    deleteTempFiles(st.TempDir);
    return st;
}

QString promotionClickAddress(const ProgramState& state) {
    return texts::formatText(state.AdClickUrlFormat,
                             {state.MachineId, state.MachineM1, state.MachineM2, QString(),
                              kBuildNumber, state.OSVersion});
}

void finishProgramState(ProgramState& state, int profileGroup, int profileIndex) {
    // The logger lets go of the file before it is copied.
    stopRunLog();
    if (!state.logFile.isEmpty() && QFile::exists(state.logFile))
        (void)copyLogScrambled(state.logFile,
                               sys::dataPath(QString::fromLatin1(kConverterLogName)));
    state.logFile.clear();
    if (profileGroup >= 0 && profileIndex >= 0 && !state.OptionsFile.isEmpty()) {
        ini::IniFile options(state.OptionsFile);
        (void)ini::writeOptionInt(options, ini::kProfile1, profileGroup);
        (void)ini::writeOptionInt(options, ini::kProfile2, profileIndex);
    }
    if (!state.TempDir.isEmpty())
        deleteTempFiles(state.TempDir);
}

QString exceptionMessageText(const QString& message, bool fromMediaEngine) {
    QString text = message;
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    return text + (fromMediaEngine ? QStringLiteral("(FF)") : QStringLiteral("(001)"));
}

bool isReloadStart(const QStringList& arguments) {
    return arguments.size() > 2 && arguments.at(2) == QLatin1String("/ReLoad");
}

bool waitForOldInstance(const QString& windowClass, int pollMs, int settleMs, int limitMs) {
    QElapsedTimer clock;
    clock.start();
    bool gone = true;
    while (ipc::SingleInstance::isHeldByOther(windowClass)) {
        if (clock.elapsed() >= limitMs) {
            gone = false;
            break;
        }
        QThread::msleep(static_cast<unsigned long>(pollMs));
    }
    QThread::msleep(static_cast<unsigned long>(settleMs));
    return gone;
}

} // namespace queue
