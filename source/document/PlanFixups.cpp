// Repairs every floor reader runs on what it read.
#include <algorithm>
#include <cmath>
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/cadDetail.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "roof/roofParms.h"
#include "wall/Wall.h"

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
// The default cabinets of kinds 0, 1, 2, 3 and 5.
constexpr int kDefaultCabinetKinds[] = {5, 6, 7, 8, 9};
// A wall was left with a single vertex.
constexpr int kDegenerateWall = 272030113;
// The roof defaults' materials: the one old files kept for both, and the
// two that follow it now.
constexpr int32_t kRoofOldMaterial = 5;
constexpr int32_t kRoofMaterialA = 9;
constexpr int32_t kRoofMaterialB = 10;
// The wall heights whose difference leaves the room an opening may fill.
constexpr int32_t kWallTopHeight = WallHeightSegment::kTop;
constexpr int32_t kWallBaseHeight = WallHeightSegment::kBase;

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
    // Old default cabinets wrote -1 where later ones write 0.
    if (info != nullptr && mFloorNumber == 1 && version < kVersionCabinetMarker) {
        for (const int kind : kDefaultCabinetKinds) {
            auto* defaults = dynamic_cast<cabinet*>(info->getDefaultObject(kind));
            if (defaults != nullptr && defaults->getLegacyMarker() == -1) {
                defaults->setLegacyMarker(0);
            }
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
    // The contacts were saved as list numbers: each cabinet stands against
    // the walls and cabinets they name again, and the walls list it. Without
    // this a plan opened and saved again would lose every contact.
    for (int32_t i = 0; i < mCabinets.size(); ++i) {
        if (cabinet* object = mCabinets.getAt(i)) {
            object->linkAgainstObjects();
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
        dropDetailLinkIndex();
        mCadDetails.setAt(slot, nullptr);
        delete detail;
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kMisfiledDetail);
    }
}

void plan::fixLegacyRoofDefaults(int32_t version)
{
    genPlanInfo* info = getGenInfo();
    if (version >= kVersionRoofDefaultMaterials || mDocument == nullptr || !mDocument->hasRoofParms()) {
        return;
    }
    roofParms& roof = mDocument->getRoofParms();
    roof.setMaterialNumber(kRoofMaterialA, roof.getMaterialNumber(info, kRoofOldMaterial, false));
    roof.setMaterialNumber(kRoofMaterialB, roof.getMaterialNumber(info, kRoofOldMaterial, true));
}

void plan::convertLegacyDefaultObjects(int32_t version)
{
    genPlanInfo* info = getGenInfo();
    if (version >= kVersionOpeningsCurrent || info == nullptr) {
        return;
    }
    const auto update = [&](opening& object) {
        if (version < kVersionOpeningFloorUpdate) {
            object.updateOldForFloor(*this);
        }
        object.updateOldForDefaults(*info);
    };
    if (mFloorNumber == 1) {
        // The default window, then the two default doors; each door gives
        // its material to the default material of its kind.
        struct DefaultOpening {
            int kind;
            int material; // -1: none
        };
        for (const DefaultOpening entry : {DefaultOpening{3, -1}, DefaultOpening{1, 5}, DefaultOpening{2, 36}}) {
            auto* object = dynamic_cast<opening*>(info->getDefaultObject(entry.kind));
            if (object == nullptr) {
                continue;
            }
            update(*object);
            if (entry.material >= 0) {
                info->setDefaultMaterialNumber(entry.material, object->getMaterialNumber(0));
            }
        }
    }
    auto walls = mWalls.objects();
    while (Wall* wall = walls.next()) {
        for (lobject* attached : wall->getOpeningList()) {
            if (auto* object = dynamic_cast<opening*>(attached)) {
                update(*object);
            }
        }
    }
}

void plan::adjustEarlyWalls()
{
    const double unitsPerLength = gLengthSubdivisions;
    auto walls = mWalls.objects();
    while (Wall* wall = walls.next()) {
        if (!wall->isFoundationWall()) {
            continue;
        }
        for (lobject* attached : wall->getOpeningList()) {
            auto* object = dynamic_cast<opening*>(attached);
            if (object == nullptr) {
                continue;
            }
            const Location2 at = wall->getPointAlong(object->getPositionAlong());
            bool failed = false;
            const double top = wall->getHeightAt(at, kWallTopHeight, 0, failed);
            const double base = wall->getHeightAt(at, kWallBaseHeight, 0, failed);
            if (failed) {
                continue;
            }
            const double free = top - base;
            if (free < object->getTopHeight() / unitsPerLength) {
                const auto lowered = static_cast<int32_t>(std::lround(free * unitsPerLength));
                object->setTopHeight(std::max(lowered, object->getBottomHeight()));
            }
        }
    }
}

void plan::removeDegenerateWalls()
{
    for (int32_t i = 0; i < mWalls.size(); ++i) {
        Wall* wall = mWalls.getAt(i);
        if (wall == nullptr || wall->getVertices().size() != 1) {
            continue;
        }
        getMessagingSystem().assertionFailedMessage(__FILE_NAME__, __LINE__, kDegenerateWall);
        mWalls.setAt(i, nullptr);
        delete wall;
    }
}
