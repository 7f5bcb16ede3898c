// The running program: its process id and whether another process still runs, its arguments, its
// console, and the local time.
#pragma once

#include <string>
#include <vector>

namespace platform {

long currentProcessId();
bool processIsAlive(long pid);

// The program's arguments after its name, in UTF-8. Windows hands main() its arguments in the ANSI code
// page, which cannot hold every file name: there they are read from the UTF-16 command line.
std::vector<std::string> utf8Arguments(int argc, char** argv);

// From here on, what the program prints to its console is read as UTF-8 (on Windows the console's code
// page is set so; elsewhere the console already takes UTF-8).
void useUtf8Console();

struct DateTime {
    int year, month, day, hour, minute, second;
};
DateTime localDateTime();

}  // namespace platform
