// Running a child process that traces the steps of an operation and can be
// ended at any one of them, as a kill would end it.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace testing_support {

// A step the child reached: its name and its running number within it.
struct TracedStep {
    std::string name;
    unsigned index = 0;
};

// The steps a child appended to its trace file ("<name> <index>" a line).
std::vector<TracedStep> readTrace(const std::string& path);

// `s` in double quotes, for a command line.
std::string quoted(const std::string& s);

// Runs the command line and waits up to a minute. The exit code; 1000 when
// it could not start, 1001 when it had not ended (it is ended then).
DWORD runAndWait(std::string commandLine);

}  // namespace testing_support
