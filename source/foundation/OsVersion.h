#pragma once
// Operating-system state the rest of the program switches on: the version
// class, a short pause one old system needs, the process error mode, the C
// library's locale, and the text of the last system error.
#include <string>

// Version classes. Work-arounds elsewhere compare with these; anything that
// is not one of the listed old Windows releases is kOsVersionOther.
constexpr int kOsVersionWindows95 = 0;
constexpr int kOsVersionWindows98 = 1;
constexpr int kOsVersionWindowsMe = 2;
constexpr int kOsVersionWindowsNt4 = 3;
constexpr int kOsVersionWindows2000 = 4;
constexpr int kOsVersionWindowsXp = 5;
constexpr int kOsVersionServer2003 = 6;
constexpr int kOsVersionWindowsXp64 = 7;
constexpr int kOsVersionNt6 = 8;
constexpr int kOsVersionOther = 9;

// The version class of the running system. None of the listed releases runs
// this build, so the answer is always kOsVersionOther and the version-specific
// branches of the callers stay inactive.
int getOsVersionCode();

// Sleeps 500 ms on the two XP classes, returns at once on every other system.
void pauseOnXp();

// Process error mode: a process-wide flag word of our own. Code that probes
// files or folders which may be on absent media sets kSemFailCriticalErrors
// for the duration of the probe.
constexpr int kSemFailCriticalErrors = 0x0001;

int getProcessErrorMode();
// Sets the mode and answers the one that was in force before.
int setProcessErrorMode(int mode);

// Sets the process error mode for its lifetime and puts the previous mode
// back when it ends, also when an exception leaves the scope.
class ErrorModeGuard {
public:
    explicit ErrorModeGuard(int mode);
    ~ErrorModeGuard();
    ErrorModeGuard(const ErrorModeGuard&) = delete;
    ErrorModeGuard& operator=(const ErrorModeGuard&) = delete;

private:
    int mPreviousMode;
};

// Switches one category of the C library's locale (LC_ALL, LC_NUMERIC ...)
// for its lifetime; an empty name means the user's default locale. The kept
// locale is set back when the guard ends. A name the system does not know
// leaves the locale as it was.
class ScopedCLocale {
public:
    ScopedCLocale(int category, const std::string& localeName);
    ~ScopedCLocale();
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    int mCategory;
    std::string mPreviousLocale;
    bool mRestore = false;
};

// The system's text for the calling thread's last error (errno), at most
// 2,048 characters.
std::string getLastErrorText();
