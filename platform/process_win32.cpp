// The running program on Windows (Win32).
#include "platform/process.h"

#include <windows.h>
// after windows.h
#include <shellapi.h>

#include <filesystem>

#include "platform/files.h"

namespace platform {

DateTime localDateTime() {
    SYSTEMTIME local{};
    ::GetLocalTime(&local);
    return {local.wYear, local.wMonth, local.wDay, local.wHour, local.wMinute, local.wSecond};
}

long currentProcessId() {
    return static_cast<long>(::GetCurrentProcessId());
}

std::vector<std::string> utf8Arguments(int, char**) {
    int count = 0;
    wchar_t** wide = ::CommandLineToArgvW(::GetCommandLineW(), &count);
    std::vector<std::string> args;
    // The first entry of the parsed command line is the program name, so i starts at 1; argv is
    // ignored, and a failed parse yields no arguments.
    for (int i = 1; wide && i < count; ++i) args.push_back(utf8Of(fs::path(wide[i])));
    ::LocalFree(wide);
    return args;
}

bool processIsAlive(long pid) {
    if (pid <= 0) return false;
    // A failed open that reports access denied means the process exists but cannot be queried, so
    // it counts as alive; any other failure gives false.
    HANDLE process = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(pid));
    if (!process) return ::GetLastError() == ERROR_ACCESS_DENIED;  // another user's process
    DWORD code = 0;
    // An ended process still answers the query with its exit code, so only the STILL_ACTIVE code
    // counts as running.
    const bool running = ::GetExitCodeProcess(process, &code) && code == STILL_ACTIVE;
    ::CloseHandle(process);
    return running;
}

void useUtf8Console() {
    ::SetConsoleOutputCP(CP_UTF8);
}

}  // namespace platform
