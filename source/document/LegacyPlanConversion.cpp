// Moving the per-floor settings of old bodies into the document defaults.
#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>
#include <typeinfo>
#include <vector>

#include "dimensions/DimensionDefaults.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/genPlanInfo.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "cabinets/cabinet.h"
#include "cabinets/defCabData.h"
#include "electrical/ElectricalDefaultInfo.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "roof/roofParms.h"
#include "terrain/Road.h"
#include "view3d/camera.h"
#include "view3d/plight.h"
#include "wall/Wall.h"
#include "wall/foundation.h"
#include "wall/ponyWallDefaults.h"

namespace {

// A replaced old default went (shown with internal errors on).
constexpr long long kLegacyDefaultReplaced = 314007701;

// Default-object slots the old records fill.
constexpr int kDefaultElectrical = 24;
// Slots 24 to 26 are filled from members of the floor's legacy info. getDefaultObjectKind does not
// return them, so no object on the floor's list of old defaults can claim them.
constexpr int kDefaultCabinetSettings = 25;
constexpr int kDefaultFoundation = 26;

// Either bit is enough: the mask is 0x6000, and flags of 0x2000 or 0x4000 alone make a wall kind
// 15.
constexpr uint32_t kWallKind15Bits = (1u << 13) | (1u << 14);
constexpr uint32_t kWallKind23Bit = 1u << 17;
constexpr uint32_t kRoadFirstFlag = 1u << 1;
constexpr uint32_t kRoadSecondFlag = 1u << 4;

bool isKind15Wall(const Wall& wall)
{
    return (wall.getRailingFlags() & kWallKind15Bits) != 0;
}

// Unlike the kind 15 test, this one also needs isRailing(), so the bit alone does not make kind
// 23.
bool isKind23Wall(const Wall& wall)
{
    return wall.isRailing() && (wall.getRailingFlags() & kWallKind23Bit) != 0;
}

// Replaces the element equal to old by replacement in place.
void replaceInList(std::vector<lobject*>& list, const lobject* old, lobject* replacement)
{
    // addLegacyDefaultObject passes an element it has just found, so the throw below guards
    // against other use. Replacing in place keeps the list order, which decides what
    // getLegacyDefaultObject finds first.
    const auto at = std::find(list.begin(), list.end(), old);
    if (at == list.end()) {
        throw std::domain_error("Value not found in list.");
    }
    *at = replacement;
}

} // namespace

// Gives the default slot an object belongs to, 0 when it has none. Adding, comparing and looking
// up old defaults all rely on these numbers, and convertLegacyInfo asks for 1 to 16, 23 and 30, so
// a number changed here must be changed there too.
int plan::getDefaultObjectKind(const lobject& object)
{
    using TerrainSpace::Road;
    using TerrainSpace::RoadMarking;
    static constexpr int kCabinetKinds[] = {5, 6, 7, 8, 37, 9};
    if (const auto* wall = dynamic_cast<const Wall*>(&object)) {
        // Kind 15 is tested first, so a railing with bits 13 and 17 both set is 15, not 23.
        return isKind15Wall(*wall) ? 15 : isKind23Wall(*wall) ? 23 : 4;
    }
    if (const auto* opening = dynamic_cast<const door*>(&object)) {
        return opening->getDoorKind() < 2 ? 1 : 2;
    }
    if (dynamic_cast<const nwindow*>(&object) != nullptr) {
        return 3;
    }
    if (const auto* box = dynamic_cast<const cabinet*>(&object)) {
        // The cabinet's kind is the index into the table: kind 0 gives slot 5, kind 4 gives 37,
        // and 6 or more gives 0 instead of reading past the end.
        return box->getKind() < std::size(kCabinetKinds) ? kCabinetKinds[box->getKind()] : 0;
    }
    if (dynamic_cast<const camera*>(&object) != nullptr) {
        return 30;
    }
    if (dynamic_cast<const plight*>(&object) != nullptr) {
        return 10;
    }
    if (dynamic_cast<const ponyWallDefaults*>(&object) != nullptr) {
        return 16;
    }
    if (const auto* road = dynamic_cast<const Road*>(&object)) {
        const uint32_t flags = road->getRoadFlags();
        // The first flag wins when both are set: flags of 18 give 12, 16 gives 13 and 1 gives 11.
        return (flags & kRoadFirstFlag) != 0 ? 12 : (flags & kRoadSecondFlag) != 0 ? 13 : 11;
    }
    if (dynamic_cast<const RoadMarking*>(&object) != nullptr) {
        return 14;
    }
    return 0;
}

namespace {

// Whether two old defaults stand for the same default.
bool isSameLegacyDefault(const lobject& a, const lobject& b)
{
    // The types must match exactly, which also makes the static_cast to Wall below valid.
    if (typeid(a) != typeid(b)) {
        return false;
    }
    if (const auto* wall = dynamic_cast<const Wall*>(&a)) {
        const auto& other = static_cast<const Wall&>(b);
        return isKind15Wall(*wall) == isKind15Wall(other) && isKind23Wall(*wall) == isKind23Wall(other);
    }
    if (dynamic_cast<const door*>(&a) != nullptr || dynamic_cast<const cabinet*>(&a) != nullptr ||
        dynamic_cast<const TerrainSpace::Road*>(&a) != nullptr) {
        // Doors of kind 0 and 1 share slot 1 and so count as the same default, while a door of
        // kind 2 is held beside them.
        return plan::getDefaultObjectKind(a) == plan::getDefaultObjectKind(b);
    }
    // These types have one slot each, so equal types are enough. An object of another type, such
    // as a camera, matches nothing and is added beside those held.
    return dynamic_cast<const nwindow*>(&a) != nullptr || dynamic_cast<const plight*>(&a) != nullptr ||
           dynamic_cast<const ponyWallDefaults*>(&a) != nullptr ||
           dynamic_cast<const TerrainSpace::RoadMarking*>(&a) != nullptr;
}

} // namespace

// Takes ownership of the object, which may be discarded before the call returns. Without
// registerKind, a later default replaces an equal earlier one. With it the kind is closed: a slot
// 4 wall that arrives after a registered slot 4 wall is discarded.
void plan::addLegacyDefaultObject(lobject* object, bool registerKind)
{
    if (object == nullptr) {
        return;
    }
    const int kind = getDefaultObjectKind(*object);
    if (mLegacyDefaultKinds.count(kind) != 0) {
        discardObject(object);
        return;
    }
    const auto same = std::find_if(mLegacyDefaultObjects.begin(), mLegacyDefaultObjects.end(),
                                   [object](const lobject* held) { return held != nullptr && isSameLegacyDefault(*held, *object); });
    // The kind is registered only after the check above, or the object would be turned away by its
    // own entry.
    if (registerKind) {
        mLegacyDefaultKinds.insert(kind);
    }
    if (same == mLegacyDefaultObjects.end()) {
        mLegacyDefaultObjects.push_back(object);
        return;
    }
    lobject* replaced = *same;
    // The list gets the new object before the old one is discarded, so it is not left pointing at
    // a discarded object.
    replaceInList(mLegacyDefaultObjects, replaced, object);
    discardObject(replaced);
    reportInternalErrorCode(__FILE_NAME__, __LINE__, kLegacyDefaultReplaced);
}

lobject* plan::getLegacyDefaultObject(int kind) const
{
    if (mDocument == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getDocPtr() != NULL");
        return nullptr;
    }
    // Whichever floor is asked, the list searched below is that of floor 1.
    const plan* first = mDocument->getFloorPlan(1);
    if (first == nullptr) {
        return nullptr;
    }
    if (kind >= 17 && kind <= 22) {
        genPlanInfo* info = getGenInfo();
        if (info == nullptr) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gp != NULL");
            return nullptr;
        }
        return info->getDefaultObject(kind);
    }
    // The first object of the kind is returned and stays on the list; a caller that hands it on
    // must take it off.
    for (lobject* object : first->mLegacyDefaultObjects) {
        if (object != nullptr && getDefaultObjectKind(*object) == kind) {
            return object;
        }
    }
    return nullptr;
}

void plan::convertLegacyInfo(int32_t version)
{
    genPlanInfo* info = getGenInfo();
    if (info == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
        return;
    }
    // Floors other than the first only gave very old files their own
    // foundation defaults; the first floor's settings speak for the document.
    if (mFloorNumber != 1) {
        // The test for an empty slot keeps a foundation that floor 1 or an earlier floor has
        // already given.
        if (mLegacyInfo && version < kVersionLegacyPlanFoundationPerFloor && mLegacyInfo->lpiFoundation &&
            info->getDefaultObject(kDefaultFoundation) == nullptr) {
            info->setDefaultObject(kDefaultFoundation, mLegacyInfo->lpiFoundation.release());
        }
        return;
    }
    // Without legacy info, the floor's old default objects and pending roof settings also stay
    // where they are.
    if (!mLegacyInfo) {
        return;
    }
    legacyPlanInfo& legacy = *mLegacyInfo;
    info->setLegacyPlanBytes(legacy.lpiPlanByte1, legacy.lpiPlanByte2);
    if (mPendingRoofParms && mDocument != nullptr) {
        mDocument->setRoofParms(std::move(mPendingRoofParms));
    }
    // The old defaults become the document's; the ones taken leave the
    // floor's list.
    std::vector<lobject*> taken;
    for (int kind = 1; kind <= 16; ++kind) {
        if (lobject* object = getLegacyDefaultObject(kind); object != nullptr && object != info->getDefaultObject(kind)) {
            info->setDefaultObject(kind, object);
            taken.push_back(object);
        }
    }
    // Slots 17 to 22 are left out because getLegacyDefaultObject answers those from the document
    // defaults themselves.
    for (const int kind : {23, 30}) {
        if (lobject* object = getLegacyDefaultObject(kind)) {
            info->setDefaultObject(kind, object);
            taken.push_back(object);
        }
    }
    // Taken objects now belong to the document defaults. They must leave the list here, or the
    // loop at the end would delete them.
    std::erase_if(mLegacyDefaultObjects, [&taken](const lobject* object) {
        return std::find(taken.begin(), taken.end(), object) != taken.end();
    });
    // The default walls of older files still lack the options later ones
    // set on them.
    if (version < kVersionDefaultsWallFixes) {
        // This comes after the transfer so that the walls just moved into the defaults are fixed
        // as well.
        info->fixLegacyDefaultWalls();
    }
    // Only bodies that still carried the electrical, cabinet and foundation
    // defaults give them: the record of a newer body holds blank ones, which
    // must not replace the document's own.
    if (version < kVersionBodyLegacyTablesGone) {
        if (legacy.lpiServiceMap) {
            // release() passes ownership to the defaults and leaves the legacy info without the
            // object; when there is none, the slot is left alone.
            info->setDefaultObject(kDefaultElectrical, legacy.takeServiceMap().release());
        }
        if (legacy.lpiFoundation) {
            info->setDefaultObject(kDefaultFoundation, legacy.lpiFoundation.release());
        }
        if (legacy.lpiCabinetDefaults) {
            info->setDefaultObject(kDefaultCabinetSettings, legacy.lpiCabinetDefaults.release());
        }
    }
    if (version < kVersionBodySettingsGone) {
        genPlanInfo::LegacySettings settings{};
        settings.countSetting = legacy.lpiCountSetting;
        settings.autoDimensionRoomArea = legacy.lpiAutoDimensionRoomArea;
        settings.arrowScrollDistance = legacy.lpiArrowScrollDistance;
        settings.defaultLengthA = legacy.lpiDefaultLengthA;
        settings.defaultLengthB = legacy.lpiDefaultLengthB;
        settings.defaultLengthC = legacy.lpiDefaultLengthC;
        settings.defaultLengthD = legacy.lpiDefaultLengthD;
        settings.defaultLengthE = legacy.lpiDefaultLengthE;
        settings.planByteSetting = legacy.lpiPlanByteSetting;
        settings.openingSetting = legacy.lpiOpeningSetting;
        settings.openingFlags = legacy.lpiOpeningFlags;
        settings.creatorProduct = legacy.lpiCreatorProduct;
        settings.creatorVersion = legacy.lpiCreatorVersion;
        info->takeLegacySettings(settings);
        std::array<uint32_t, 4> words{};
        for (size_t n = 0; n < 128; ++n) {
            if (legacy.lpiFlags.test(n)) {
                // Packs the 128 flags into four words, lowest bit first: flag 37 becomes bit 5 of
                // word 1.
                words[n / 32] |= 1u << (n % 32);
            }
        }
        info->setDisplayOptions(words);
        info->fixDisplayOptions(version);
    }
    if (version < kVersionBodyHeaderGone) {
        info->assign(legacy.lpiHeader);
        info->setPickDistance(legacy.lpiPickDistance);
        info->setDimensionLength(legacy.lpiDimensionLength);
    }
    if (version < kVersionBodyHeaderGone) {
        // Such plans kept their dimension number settings as display options
        // (later ones convert them as their plan defaults are read).
        const std::array<uint32_t, 4> options = info->getDisplayOptions();
        // Reads the first two option words back from the defaults, so this must stay after the
        // step that stores and fixes the display options.
        info->getDimensionDefaults().setFromLegacyFlags(options[0], options[1]);
    }
    // The old default objects the defaults did not take go.
    std::vector<lobject*> objects;
    // The swap empties the floor's list before the deletes, so the member holds no dangling
    // pointers. What remains is, for example, an object of kind 0 or a second one of a kind
    // already taken.
    objects.swap(mLegacyDefaultObjects);
    for (lobject* object : objects) {
        delete object;
    }
}
