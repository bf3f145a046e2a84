#include "foundation/OsVersion.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstring>
#include <thread>

namespace {

std::atomic<int> gProcessErrorMode{0};

constexpr std::size_t kMaxErrorTextLength = 2048;

// strerror_r comes in two forms: the GNU one answers the text, the XSI one
// fills the buffer and answers a status. These overloads take either.
[[maybe_unused]] const char* errorTextOf(const char* text, const char* /*buffer*/)
{
    return text;
}

[[maybe_unused]] const char* errorTextOf(int status, const char* buffer)
{
    return status == 0 ? buffer : "";
}

} // namespace

int getOsVersionCode()
{
    return kOsVersionOther;
}

void pauseOnXp()
{
    const int code = getOsVersionCode();
    if (code == kOsVersionWindowsXp || code == kOsVersionWindowsXp64) {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
}

int getProcessErrorMode()
{
    return gProcessErrorMode.load();
}

int setProcessErrorMode(int mode)
{
    return gProcessErrorMode.exchange(mode);
}

ErrorModeGuard::ErrorModeGuard(int mode) : mPreviousMode(setProcessErrorMode(mode))
{
}

ErrorModeGuard::~ErrorModeGuard()
{
    setProcessErrorMode(mPreviousMode);
}

ScopedCLocale::ScopedCLocale(int category, const std::string& localeName) : mCategory(category)
{
    // The answer of setlocale points into the library's own storage, which
    // the next call may overwrite: keep a copy.
    const char* current = std::setlocale(category, nullptr);
    if (current == nullptr) {
        return;
    }
    mPreviousLocale = current;
    mRestore = true;
    std::setlocale(category, localeName.c_str());
}

ScopedCLocale::~ScopedCLocale()
{
    if (mRestore) {
        std::setlocale(mCategory, mPreviousLocale.c_str());
    }
}

std::string getLastErrorText()
{
    const int error = errno;
    char buffer[kMaxErrorTextLength + 1] = {};
    std::string text = errorTextOf(strerror_r(error, buffer, sizeof buffer), buffer);
    if (text.size() > kMaxErrorTextLength) {
        text.resize(kMaxErrorTextLength);
    }
    return text;
}
