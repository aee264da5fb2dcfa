#pragma once
// Ending the process is an exception that unwinds to the backend's main, so
// that tests can run the program logic in-process and see the exit code.
namespace kf {

struct ProgramExit {
    int code;
};

[[noreturn]] inline void endProgram(int code) { throw ProgramExit{code}; }

}  // namespace kf
