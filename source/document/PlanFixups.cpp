// Repairs every floor reader runs on what it read.
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"

namespace {

// A CAD detail was filed under a number that names another slot (shown with
// internal errors on).
constexpr long long kMisfiledDetail = 314001558;

} // namespace

void plan::fixLegacyCabinets(int32_t)
{
    // Every cabinet knows the slot it stands in.
    for (int32_t i = 0; i < mCabinets.size(); ++i) {
        cabinet* object = mCabinets.getAt(i);
        if (object != nullptr && object->getSequenceNumber() != i) {
            object->setSequenceNumber(i);
        }
    }
}

void plan::checkDetailNumbers()
{
    std::vector<int32_t> misfiled;
    for (int32_t i = 0; i < mCadDetails.size(); ++i) {
        cadDetail* detail = mCadDetails.getAt(i);
        if (detail == nullptr) {
            continue;
        }
        // A detail that came without a number is known by its slot.
        if (detail->getNumber() < 0) {
            detail->setNumber(i);
        }
        if (mCadDetails.getAt(detail->getNumber()) != detail) {
            misfiled.push_back(i);
        }
    }
    for (const int32_t slot : misfiled) {
        cadDetail* detail = mCadDetails.getAt(slot);
        mCadDetails.setAt(slot, nullptr);
        delete detail;
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kMisfiledDetail);
    }
}
