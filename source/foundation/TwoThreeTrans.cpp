/*
 * Holds a view's transforms without owning them and checks on construction that each has the right
 * dimension; a failed check is reported and the call then goes on.
 */
#include "foundation/TwoThreeTrans.h"

#include "error/MessagingSystem.h"
#include "foundation/devTrans.h"
#include "foundation/devTrans3.h"

namespace {
void checkInTwoThreeTrans(bool condition, int line, const char* expression)
{
    if (!condition && getMessagingSystem().assertionFailed("TwoThreeTrans", line, -1, expression)) {
        host::breakIntoDebugger();
    }
}
} // namespace

TwoThreeTrans::TwoThreeTrans(genTrans* defaultTrans, devTrans* trans2d, devTrans3* trans3d)
    : defTrans(defaultTrans), t2d(trans2d), t3d(trans3d)
{
    // A missing 2D transform fails its checkInTwoThreeTrans; a missing 3D one is allowed.
    checkInTwoThreeTrans(t2d != nullptr && t2d->is2D(), __LINE__, "t2d->is2D()");
    if (t3d != nullptr) {
        checkInTwoThreeTrans(!t3d->is2D(), __LINE__, "!t3d->is2D()");
    }
}

bool TwoThreeTrans::is2D() const
{
    checkInTwoThreeTrans(defTrans != nullptr, __LINE__, "defTrans != NULL");
    // Tested again because the check above only reports and lets a null pointer through.
    return defTrans != nullptr && defTrans->is2D();
}
