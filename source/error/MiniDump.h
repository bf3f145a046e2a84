#pragma once
// Dumps of the process state, attached to error reports, and the crash
// handler that leaves one when the program dies of a fatal signal.
//
// A dump is a text file of our own, in lines:
//   OLVARO-DUMP 1
//   program: <title> <version>.<build>
//   pid: <process id>
//   reason: requested | signal <number> (<name>)
//   fault-address: 0x<hex>            (signals only)
//   registers:                         (when a machine context is known)
//    <name> 0x<hex>                    one line per register
//   backtrace:
//    <one frame per line, innermost first, as the C library names it>
//   modules:
//    <the executable mappings of the process: range, rights, offset, device,
//     inode, path, as the system lists them>
//   end
// Dumps hold a copy of what the process was doing: they go into the private
// dump folder (mode 0700) as new files of mode 0600 that are never opened over
// an existing name, and only the newest kMaxKeptDumps are kept.
#include <string>

class MiniDumpWriter {
public:
    MiniDumpWriter();
    ~MiniDumpWriter();
    MiniDumpWriter(const MiniDumpWriter&) = delete;
    MiniDumpWriter& operator=(const MiniDumpWriter&) = delete;

    // Writes a dump for a fault context (a ucontext_t of a signal handler),
    // or of the caller's state when the context is null; answers the dump
    // file's path, empty when none could be written.
    std::string write(void* context);

    const std::string& getDumpPath() const { return mDumpPath; }

private:
    std::string mDumpPath;
};

constexpr int kMaxKeptDumps = 8;

// Dumps of the current state come at most once in this time (1000 ms at
// start); a request sooner after the last one writes none. Dumps of a fault
// context always come.
void setMinimumDumpInterval(int milliseconds);

// The private folder of the dumps (ends in '/'), created with mode 0700 when
// missing; empty when no safe folder can be had.
std::string getDumpFolder();
// Puts the dumps elsewhere (tests); an empty path goes back to the folder
// below the user's private temporary folder.
void setDumpFolder(const std::string& folder);

// Fatal signals (segmentation fault, bus error, arithmetic fault, illegal
// instruction, abort) write a dump into the dump folder and then end the
// program by the same signal. Safe to call more than once.
void installCrashHandler();
