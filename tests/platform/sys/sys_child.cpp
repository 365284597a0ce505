// Helper for test_sys. Modes:
//   report OUT ARGS...          write the argument list and the open descriptors to OUT
//   exit CODE                   end with that exit status
//   sleep MS                    sleep, then end with 0
//   spawn-then-exit CHILD OUT   start CHILD "outlive OUT <our pid>", print its pid, end
//   spawn-then-wait CHILD OUT   the same, then sleep until killed
//   outlive OUT PARENT          wait (up to 10 s) until PARENT is no longer our parent, then
//                               write "alive" to OUT
#include "platform/sys/process.h"
#include "platform/sys/version_record.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include <dirent.h>
#include <unistd.h>

SUITE_VERSION_RECORD(3, 14, 159, 2653);

namespace {

int report(int argc, char** argv) {
    // The descriptors first, before this program opens anything of its own.
    std::string fds;
    DIR* dir = opendir("/proc/self/fd");
    if (!dir)
        return 2;
    const int own = dirfd(dir);
    while (dirent* e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        if (std::atoi(e->d_name) == own)
            continue;
        fds += std::string("fd:") + e->d_name + '\0';
    }
    closedir(dir);
    std::ofstream out(argv[2], std::ios::binary);
    out << fds;
    // One argument per line would break on arguments with line breaks: NUL-separate them.
    for (int i = 3; i < argc; ++i)
        out << "arg:" << argv[i] << '\0';
    out << "sid:" << getsid(0) << '\0' << "pid:" << getpid() << '\0';
    char cwd[4096];
    if (getcwd(cwd, sizeof(cwd)))
        out << "cwd:" << cwd << '\0';
    return out ? 0 : 3;
}

int spawn(char** argv, bool wait) {
    auto pid = sys::startProgram(
        QString::fromLocal8Bit(argv[2]),
        {QStringLiteral("outlive"), QString::fromLocal8Bit(argv[3]), QString::number(getpid())});
    if (!pid) {
        std::fprintf(stderr, "%s\n", qPrintable(pid.errorText()));
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(*pid));
    std::fflush(stdout);
    if (wait)
        for (;;)
            pause();
    return 0;
}

int outlive(char** argv) {
    const pid_t parent = static_cast<pid_t>(std::atoll(argv[3]));
    for (int i = 0; i < 500 && getppid() == parent; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    if (getppid() == parent)
        return 1;
    std::ofstream(argv[2]) << "alive";
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2)
        return 64;
    const std::string mode = argv[1];
    if (mode == "report" && argc >= 3)
        return report(argc, argv);
    if (mode == "exit" && argc == 3)
        return std::atoi(argv[2]);
    if (mode == "sleep" && argc == 3) {
        std::this_thread::sleep_for(std::chrono::milliseconds(std::atoi(argv[2])));
        return 0;
    }
    if ((mode == "spawn-then-exit" || mode == "spawn-then-wait") && argc == 4)
        return spawn(argv, mode == "spawn-then-wait");
    if (mode == "outlive" && argc == 4)
        return outlive(argv);
    return 64;
}
