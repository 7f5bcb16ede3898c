// The running program on Linux (POSIX).
#include "platform/process.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

namespace platform {

// tm_year counts from 1900 and tm_mon from 0, so both are shifted below to give the calendar year
// and a month from 1 to 12.
DateTime localDateTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec};
}

long currentProcessId() {
    return static_cast<long>(::getpid());
}

std::vector<std::string> utf8Arguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

bool processIsAlive(long pid) {
    if (pid <= 0) return false;
    // Signal 0 sends nothing and only checks the pid; EPERM means the process exists under another
    // user, so it still counts as alive.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

void useUtf8Console() {}

}  // namespace platform
