// Starting another program.
#pragma once

#include <string>

namespace process {

// Starts `application` (a full path; the empty text lets the system search
// for the first word of the command line) with `commandLine`, shown
// normally, in the caller's folder and environment, inheriting no handles.
// With `wait` it returns when the program has ended; without, once the
// program is ready for input or after one second. True when the program was
// started. Owns no handle afterwards.
bool runProgram(const std::string& application, const std::string& commandLine, bool wait);

}  // namespace process
