// Repairs every floor reader runs on what it read.
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"

namespace {

// A CAD detail was filed under a number that names another slot (shown with
// internal errors on).
constexpr long long kMisfiledDetail = 314001558;
// The slots of the default base, full height and wall cabinets among the
// default objects.
constexpr int kDefaultBaseCabinet = 5;
constexpr int kDefaultWallCabinet = 7;
// The cabinet material part, and the default materials it came from.
constexpr int32_t kCabinetSidePart = 2;
constexpr int kOldCabinetMaterial = 10;
constexpr int kCabinetSideMaterial = 11;

} // namespace

void plan::fixLegacyCabinets(int32_t version)
{
    genPlanInfo* info = getGenInfo();
    // Old first floors: unless a default cabinet leaves its side material
    // unset, the side material default follows the old cabinet material.
    if (info != nullptr && mFloorNumber == 1 && version < kVersionCabinetSideMaterial) {
        bool anyUnset = false;
        for (int kind = kDefaultBaseCabinet; kind <= kDefaultWallCabinet; ++kind) {
            const lobject* defaults = info->getDefaultObject(kind);
            anyUnset = anyUnset || (defaults != nullptr && defaults->getMaterialNumber(kCabinetSidePart) == genPlanInfo::kNoMaterial);
        }
        if (!anyUnset) {
            info->setDefaultMaterialNumber(kCabinetSideMaterial, info->getDefaultMaterialNumber(kOldCabinetMaterial));
        }
    }
    // Old default base cabinets kept option bits that later versions store
    // elsewhere.
    if (version < kVersionCabinetOptionBit2) {
        auto* defaults = info != nullptr ? dynamic_cast<cabinet*>(info->getDefaultObject(kDefaultBaseCabinet)) : nullptr;
        if (defaults != nullptr) {
            uint8_t cleared = 0x4;
            if (version < kVersionCabinetOptionBit1) {
                cleared |= 0x2;
            }
            defaults->setOptionByte(static_cast<uint8_t>(defaults->getOptionByte() & ~cleared));
        }
    }
    // Every cabinet knows the slot it stands in; when one had to learn it,
    // every cabinet of the floor brings itself up to date.
    bool renumbered = false;
    for (int32_t i = 0; i < mCabinets.size(); ++i) {
        cabinet* object = mCabinets.getAt(i);
        if (object != nullptr && object->getSequenceNumber() != i) {
            object->setSequenceNumber(i);
            renumbered = true;
        }
    }
    if (renumbered) {
        updateCabinets();
    }
}

void plan::updateCabinets()
{
    for (int32_t i = 0; i < mCabinets.size(); ++i) {
        if (cabinet* object = mCabinets.getAt(i)) {
            object->update();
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
