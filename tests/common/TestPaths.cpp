/*
 * Hands out two checkout folders from macros the build defines.
 */
#include "common/TestPaths.h"

namespace testing_support {

const char* testSourceFolder()
{
    return OLVARO_CHECKOUT_TESTS_DIR;
}

const char* sourceDataFolder()
{
    return OLVARO_CHECKOUT_DATA_DIR;
}

} // namespace testing_support
