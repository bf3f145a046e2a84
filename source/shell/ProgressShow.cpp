#include "shell/ProgressShow.h"

#include <utility>

namespace {

// Constant-initialised, so the installer may run before or after any other
// static initialiser of the library.
constinit ProgressShowMaker gProgressShowMaker = nullptr;

} // namespace

ProgressShowMaker setProgressShowMaker(ProgressShowMaker maker)
{
    return std::exchange(gProgressShowMaker, maker);
}

std::unique_ptr<ProgressShow> makeProgressShow(int16_t stringId, double total, int32_t delayMs)
{
    return gProgressShowMaker != nullptr ? gProgressShowMaker(stringId, total, delayMs) : nullptr;
}
