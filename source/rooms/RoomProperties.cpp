// What a room answers besides its storage: its material parts kept in its
// parameters, their names and numbers, its generic properties (what the
// multi-object property editor shows and sets) and the texts of its label
// fields.
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/AreaFormat.h"
#include "foundation/GenProp.h"
#include "foundation/NameLists.h"
#include "foundation/SplitText.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "materials/materialTable.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shape/moldingObject.h"
#include "shell/StringTable.h"

namespace {

// Valid property indices run from 0 to 37. The getter, the setter and applyGenericProperties share
// this numbering, so a new property needs a case in both switches and a larger count.
constexpr int32_t kRoomPropertyCount = 38;
constexpr int kRoomPropertyStrings = 2650;
constexpr int kRoomMaterialPartStrings = 2618;
constexpr int kExteriorWallsPartString = 2632;
constexpr int kMoldingKindStrings = 2643;
constexpr int kDefaultProfileString = 2833;
// Parts 0 to 3 are the ones a room lists by name. materialField knows ten, and the further six are
// reached through property indices and label field codes.
constexpr int32_t kPublicMaterialParts = 4;
constexpr int32_t kIntMax = 2147483647;

// The field of the parameters that keeps a material part; null for a part
// past the ten.
int16_t* materialField(roomParam& par, int32_t part)
{
    // Parts 1 and 4 to 7 are cells of the first floor row, and parts 2, 8 and 9 are cells of the
    // ceiling list. Part 6, for example, is floor cell 6 - 3 = 3, and part 9 is ceiling cell 9 - 7
    // = 2. The pointer leads into the record itself, so writing through it changes the room.
    auto& floor = par.getFloorMaterials()[0];
    switch (part) {
    case 0:
        return &par.getExtraMaterials()[0];
    case 1:
        return &floor[0];
    case 2:
        return &par.getCeilingMaterials()[0];
    case 3:
        return &par.getWallMaterials()[0];
    case 4:
    case 5:
    case 6:
    case 7:
        return &floor[size_t(part - 3)];
    case 8:
    case 9:
        return &par.getCeilingMaterials()[size_t(part - 7)];
    default:
        return nullptr;
    }
}

// Reporting does not replace leaving the method: the callers return by themselves straight after
// it.
void reportRoomCheck(int line, const char* expression)
{
    getMessagingSystem().assertionFailed("Room", line, -1, expression);
}

// Throws when the room has no floor plan or the plan has no general info, so callers can use the
// result and its getGenInfo() without testing them again.
const plan& requirePlan(const room& r, const char* expression)
{
    const plan* floor = r.getFloorPlanPtr();
    if (floor == nullptr || floor->getGenInfo() == nullptr) {
        VIX_THROW(kVixRequiredConditionFailed, expression);
    }
    return *floor;
}

// The name of a material of the plan's table; empty for a number it does not hold.
std::string materialNameOf(const plan& floor, int16_t number)
{
    const matDesc* material = floor.getGenInfo()->getMaterialTable().getPtr(number);
    return material != nullptr ? material->getName() : std::string();
}

// The plan-level room record's int16 value of a structure thickness: the
// thickness the floor's defaults give when a room leaves it unset.
// The thickness a room of the floor takes where it leaves its own unset: of
// the floor structure alone, the subfloor or the ceiling platform; none on
// the foundation, whose rooms keep what they are given.
int32_t floorDefaultThickness(const plan* floor, int16_t (roomParam::*get)() const)
{
    if (floor == nullptr || floor->getFloorNumber() < 1) {
        return roomParam::kUnset16;
    }
    // The getter passed in serves only as a key that tells which thickness is meant; it is
    // compared here and not called.
    if (get == &roomParam::getCeilingPlatformThickness) {
        return getRoomStructureValue(nullptr, floor, 1);
    }
    // Structure value 2 includes the subfloor, so the structure alone is the difference. With 14
    // for value 2 and 1 for value 3, the structure's default is 13. Property 2 is read with the
    // same subtraction, which lets the setter compare like with like.
    const int32_t subfloor = getRoomStructureValue(nullptr, floor, 3);
    return get == &roomParam::getSubfloorThickness ? subfloor : getRoomStructureValue(nullptr, floor, 2) - subfloor;
}

// An unset or missing default counts as 0, because the result is subtracted from absolute heights
// to get the value a room stores.
int32_t planFloorHeight(const plan* floor)
{
    const roomParam* defaults = floor != nullptr ? floor->getRoomParam() : nullptr;
    return defaults != nullptr && defaults->getFloorHeight() != roomParam::kUnset ? defaults->getFloorHeight() : 0;
}

// Unlike the floor height, an unset default is passed on as it is. The result is only compared
// with a room's height, and nothing is added to it or taken from it.
int32_t planCeilingHeight(const plan* floor)
{
    const roomParam* defaults = floor != nullptr ? floor->getRoomParam() : nullptr;
    return defaults != nullptr ? defaults->getCeilingHeight() : roomParam::kUnset;
}

} // namespace

// --- Material parts ------------------------------------------------------------------

int16_t room::getMaterialNumber(int32_t part) const
{
    // Gives the number as the room stores it, markers included. The overload that takes the plan's
    // info is the one used where a material is to be named.
    int16_t* field = mRoomPar != nullptr ? materialField(*mRoomPar, part) : nullptr;
    return field != nullptr ? *field : roomParam::kUnsetMaterial;
}

void room::setMaterialNumber(int32_t part, int16_t number)
{
    // A room without parameters or a part outside 0 to 9 leaves everything as it was, without a
    // report.
    if (int16_t* field = mRoomPar != nullptr ? materialField(*mRoomPar, part) : nullptr) {
        *field = number;
    }
}

int32_t room::numMaterialParts() const
{
    // An exterior room has the single part 0; the count has to agree with the number of names
    // getMaterialPartName loads for each type.
    return mRoomType == RoomType::kExterior ? 1 : kPublicMaterialParts;
}

std::string room::getMaterialPartName(int32_t part) const
{
    std::vector<std::string> names;
    if (mRoomType == RoomType::kExterior) {
        loadStringList(kExteriorWallsPartString, 1, ',', names);
    } else {
        loadStringList(kRoomMaterialPartStrings, kPublicMaterialParts, ',', names);
    }
    return part >= 0 && size_t(part) < names.size() ? names[size_t(part)] : std::string();
}

void room::collectMaterialIds(std::set<int16_t>& ids) const
{
    // A room without a plan passes null defaults on. The numbers are added to what the set already
    // holds, so one set can gather several rooms, and a material used twice is kept once.
    const genPlanInfo* defaults = mPlan != nullptr ? mPlan->getGenInfo() : nullptr;
    for (int32_t part = 0; part < kPublicMaterialParts; ++part) {
        ids.insert(getMaterialNumber(defaults, part, true, false));
    }
}

std::string room::getMaterialName(int32_t part) const
{
    const plan& floor = requirePlan(*this, "getBasePlanPtrAs<plan>()");
    return materialNameOf(floor, getMaterialNumber(floor.getGenInfo(), part, true, false));
}

// --- Moldings --------------------------------------------------------------------------

int32_t room::getMoldingHeight(int kind) const
{
    int32_t h = mRoomPar != nullptr ? mRoomPar->getMoldingHeight(kind) : roomParam::kUnset16;
    // An unset height falls back to the floor's default, and to 0 without one. The floor's own
    // default may be unset or negative too, which is why the lower limit is applied after the
    // fallback.
    if (h == roomParam::kUnset16) {
        const roomParam* defaults = mPlan != nullptr ? mPlan->getRoomParam() : nullptr;
        h = defaults != nullptr ? defaults->getMoldingHeight(kind) : 0;
    }
    return h < 0 ? 0 : h;
}

int32_t room::getMoldingElevation(int kind) const
{
    int32_t e = mRoomPar != nullptr ? mRoomPar->getMoldingElevation(kind) : roomParam::kUnset16;
    if (e == roomParam::kUnset16) {
        const roomParam* defaults = mPlan != nullptr ? mPlan->getRoomParam() : nullptr;
        e = defaults != nullptr ? defaults->getMoldingElevation(kind) : 0;
    }
    if (e < 0) {
        e = 0;
    }
    // The elevation is measured from the room's floor, so it is limited by the distance from floor
    // to ceiling. In a room 96 high, an elevation of 120 comes out as 96.
    const int32_t roomHeight = getCeilingHeight(1) - getFloorHeight(true);
    return e > roomHeight ? roomHeight : e;
}

int32_t room::numMaterialChildren() const
{
    // The three molding slots count even when they are empty, so a wall covering's index does not
    // shift when a molding is added or removed.
    return int32_t(mWallCoverings.size()) + (mRoomPar != nullptr ? 3 : 0);
}

const lobject* room::getMaterialChild(int32_t index) const
{
    if (index < 0 || index >= numMaterialChildren()) {
        reportRoomCheck(__LINE__, "false");
        return nullptr;
    }
    if (mRoomPar != nullptr) {
        if (index < 3) {
            // Null is a regular answer for a slot whose molding is absent or has no profile
            // source; callers have to expect it for an index within range. Only an index out of
            // range is reported.
            const moldingObject* molding = mRoomPar->getMolding(index);
            return molding != nullptr && molding->getProfileSource() != nullptr ? molding : nullptr;
        }
        // Past the moldings the index is counted from the first wall covering: with parameters,
        // index 4 is covering 1; without them, it is covering 4.
        index -= 3;
    }
    return &mWallCoverings[size_t(index)];
}

lobject* room::getMaterialChild(int32_t index)
{
    // The const version is called through std::as_const, since a plain call would come back to
    // this method without end. Removing const is allowed because the room was reached as a
    // non-const object.
    return const_cast<lobject*>(std::as_const(*this).getMaterialChild(index));
}

std::string room::getMaterialChildName(const std::string& text, int32_t index) const
{
    if (index < 0 || index >= numMaterialChildren()) {
        return "";
    }
    if (mRoomPar != nullptr) {
        if (index < 3) {
            // The kind names are loaded on the first call and kept while the program runs.
            static const std::vector<std::string> kinds = splitText(loadResourceString(2643), ',');
            const std::string kind = size_t(index) < kinds.size() ? kinds[size_t(index)] : std::string();
            return kind + " (" + text + ")";
        }
        index -= 3;
    }
    // Coverings are numbered from 1 for display: with parameters, index 3 is covering 0 and its
    // name ends in 1.
    return mWallCoverings[size_t(index)].getTypeName() + " " + std::to_string(index + 1);
}

moldingObject* room::getMolding(int kind) const
{
    moldingObject* own = mRoomPar != nullptr ? mRoomPar->getMolding(kind) : nullptr;
    // A molding without a profile source does not count as the room's own, and the floor's molding
    // stands in for it. If the floor has none either, the incomplete one is still returned, so a
    // result other than null may lack a profile.
    if (own != nullptr && own->getProfileSource() != nullptr) {
        return own;
    }
    if (mPlan == nullptr) {
        reportRoomCheck(__LINE__, "getBasePlanPtrAs<plan>() != NULL");
        return own;
    }
    const roomParam* defaults = mPlan->getRoomParam();
    moldingObject* planMolding = defaults != nullptr ? defaults->getMolding(kind) : nullptr;
    return planMolding != nullptr ? planMolding : own;
}

// --- Generic properties --------------------------------------------------------------

GenPropList* room::getGenericPropertyList(edit& controller)
{
    return buildGenPropList(&controller, kRoomPropertyStrings, kRoomPropertyCount, nullptr);
}

void room::getGenericPropertyValue(int32_t index, GenProp& value) const
{
    value = GenProp();
    if (index < 0 || index >= kRoomPropertyCount) {
        reportRoomCheck(__LINE__, "false");
        return;
    }
    const roomParam* par = mRoomPar.get();
    // Without parameters the value stays as a fresh GenProp, with no number and no tag.
    if (par == nullptr) {
        return;
    }
    // For a room open to below, the floor materials and the molding of kind 0 read as -1, meaning
    // no value. The setter skips -1 for these, so copying from such a room leaves the target's own
    // values alone.
    const bool openBelow = mRoomType == RoomType::kOpenBelow;
    const auto flag = [par](uint32_t bit) { return (par->getFlags() & bit) != 0 ? 1 : 0; };
    int32_t number = 0;
    switch (index) {
    case 0:
        number = mRoomType;
        break;
    case 1:
        number = getFloorHeight(true);
        break;
    case 2:
        number = getStructureValue(mPlan, 2) - getStructureValue(mPlan, 3);
        break;
    case 3:
        number = getStructureValue(mPlan, 3);
        break;
    case 4:
        number = getCeilingHeight(1);
        break;
    case 5:
        number = getCeilingHeight(2);
        break;
    case 6:
        number = getStructureValue(mPlan, 1);
        break;
    case 7: {
        // The stored height is replaced by the floor's default when unset; without a default the
        // unset value itself is shown.
        number = par->getStemWallHeight();
        const roomParam* defaults = mPlan != nullptr ? mPlan->getRoomParam() : nullptr;
        if (number == roomParam::kUnset && defaults != nullptr) {
            number = defaults->getStemWallHeight();
        }
        break;
    }
    case 8:
        number = flag(roomParam::kCeilingPresent);
        break;
    case 9:
        number = flag(roomParam::kSuppressRoof);
        break;
    case 10:
        // Either bit is enough to read as 1, while the setter sets or clears the two together.
        number = flag(roomParam::kFloorFromBelow | roomParam::kFloorSupplied);
        break;
    case 11:
        number = flag(roomParam::kMonolithicSlab);
        break;
    case 12:
    case 13:
    case 14:
    case 15:
        // Index 12 is part 1, and 13, 14 and 15 are parts 4, 5 and 6: the first floor cell and the
        // three after it.
        number = openBelow ? -1 : getMaterialNumber(index == 12 ? 1 : index - 9);
        break;
    case 16:
        number = openBelow ? -1 : getMaterialNumber(7);
        break;
    case 17:
        // Cell 5 of the first floor row has no part number in materialField, so it is read
        // directly here and written directly in the setter.
        number = openBelow ? -1 : par->getFloorMaterials()[0][5];
        break;
    case 18:
    case 19:
    case 20:
    case 21:
        number = par->getCeilingMaterials()[size_t(index - 18)];
        break;
    case 22:
        number = getMaterialNumber(0);
        break;
    case 23:
        number = getMaterialNumber(3);
        break;
    case 24:
        number = mFill.getPattern();
        break;
    case 25:
        value.setColor(mFill.getStoredColor().colour);
        break;
    case 26:
        number = mFill.getSpacing();
        break;
    case 27:
        number = mFill.getAngle();
        break;
    case 28:
    case 30:
    case 32:
        // Heights sit on the even indices and elevations on the odd ones, in pairs for each kind:
        // index 30 gives (30 - 28) / 2 = 1, and index 33 below gives (33 - 29) / 2 = 2.
        number = openBelow && index == 28 ? -1 : par->getMoldingHeight((index - 28) / 2);
        break;
    case 29:
    case 31:
    case 33:
        number = openBelow && index == 29 ? -1 : par->getMoldingElevation((index - 29) / 2);
        break;
    case 34:
    case 35:
    case 36: {
        // The molding itself stands for its geometry.
        const moldingObject* molding = par->getMolding(index - 34);
        if (openBelow && index == 34) {
            number = -1;
            break;
        }
        // The value gets a clone of its own, so it does not depend on the room's molding staying
        // alive. The case returns at once, because the common ending would put a number over the
        // object.
        value.setLObject(molding != nullptr ? std::unique_ptr<lobject>(molding->clone()) : nullptr);
        value.setTag(mSignedArea < 0.0 ? 1 : 0);
        return;
    }
    case 37:
        number = mRoofGroup;
        break;
    default:
        break;
    }
    // The colour is already in the value, and setLong would replace it.
    if (index != 25) {
        value.setLong(number);
    }
    value.setTag(mSignedArea < 0.0 ? 1 : 0);
}

void room::setGenericPropertyValue(int32_t index, const GenProp& value)
{
    if (index < 0 || index >= kRoomPropertyCount) {
        reportRoomCheck(__LINE__, "false");
        return;
    }
    roomParam* par = mRoomPar.get();
    // Exterior rooms take no property at all, not even the fill or the roof group, though the
    // getter does answer for them.
    if (mRoomType == RoomType::kExterior || par == nullptr) {
        return;
    }
    const bool openBelow = mRoomType == RoomType::kOpenBelow;
    // A value of another type reads as 0 here; the colour and the moldings are taken from the
    // value itself in their own cases.
    const int32_t v = value.getType() == gpLONG || value.getType() == gpLONGLOC ? value.getLong() : 0;
    const auto setFlag = [par](uint32_t bit, bool on) {
        par->setFlags(on ? (par->getFlags() | bit) : (par->getFlags() & ~bit));
    };
    // A thickness equal to the floor's default is kept as "default".
    const auto thickness = [this](int32_t given, int16_t (roomParam::*get)() const) {
        // With a default of 13, a given 13 is stored as unset and 12 as 12. The room then follows
        // later changes of the floor's default until it is given a thickness that differs.
        const int32_t def = floorDefaultThickness(mPlan, get);
        return given == def ? roomParam::kUnset16 : static_cast<int16_t>(given);
    };
    switch (index) {
    case 0:
        setRoomTypeChecked(v);
        break;
    case 1: {
        // Heights come in absolute and are stored relative to the floor's own height. With the
        // floor at 20, a given 20 leaves 0 and is stored as kIntMax, while 50 is stored as 30.
        const int32_t raw = v - planFloorHeight(mPlan);
        par->setFloorHeight(raw == 0 ? kIntMax : raw);
        break;
    }
    case 2:
        par->setFloorStructureThickness(thickness(v, &roomParam::getFloorStructureThickness));
        break;
    case 3:
        par->setSubfloorThickness(thickness(v, &roomParam::getSubfloorThickness));
        break;
    case 4: {
        if (value.getType() != gpLONGLOC) {
            reportRoomCheck(__LINE__, "prop.getType() == gpLONGLOC");
            return;
        }
        const Location2 at = value.getLocation();
        // Where a room is found on the adjacent floor at this point, the ceiling height is left
        // unchanged. The lookup needs a place, which is why a plain number is refused above.
        if (findRoomOnAdjacentFloor(1, &at, nullptr) != nullptr) {
            return;
        }
        const int32_t raw = v - planFloorHeight(mPlan);
        // The floor's default ceiling height is relative as well, so the comparison is made after
        // the subtraction. With the floor at 20 and a default of 100, a given 120 counts as the
        // default.
        par->setCeilingHeight(raw == planCeilingHeight(mPlan) ? kIntMax : raw);
        break;
    }
    case 5: {
        const int32_t raw = v - planFloorHeight(mPlan);
        // Only a height below the floor's default ceiling is kept; one level with it or above it
        // is stored as kIntMax.
        par->setAltCeilingHeight(raw < planCeilingHeight(mPlan) ? raw : kIntMax);
        break;
    }
    case 6:
        par->setCeilingPlatformThickness(thickness(v, &roomParam::getCeilingPlatformThickness));
        break;
    case 7: {
        const roomParam* defaults = mPlan != nullptr ? mPlan->getRoomParam() : nullptr;
        par->setStemWallHeight(defaults != nullptr && v == defaults->getStemWallHeight() ? kIntMax : v);
        break;
    }
    case 8:
        setFlag(roomParam::kCeilingPresent, v != 0);
        break;
    case 9:
        setFlag(roomParam::kSuppressRoof, v != 0);
        break;
    case 10: {
        if (value.getType() != gpLONGLOC) {
            reportRoomCheck(__LINE__, "prop.getType() == gpLONGLOC");
            return;
        }
        if (v == 0) {
            setFlag(roomParam::kFloorFromBelow | roomParam::kFloorSupplied, false);
            break;
        }
        const Location2 at = value.getLocation();
        // The room below has to exist and have parameters before any flag changes, so a failed
        // lookup leaves both rooms as they were.
        room* below = findRoomOnAdjacentFloor(0, &at, nullptr);
        if (below == nullptr || below->getRoomPar() == nullptr) {
            return;
        }
        setFlag(roomParam::kFloorFromBelow | roomParam::kFloorSupplied, true);
        // A floor taken from below and a monolithic slab exclude each other: turning one on turns
        // the other off, here and in case 11.
        setFlag(roomParam::kMonolithicSlab, false);
        roomParam* under = below->getRoomPar();
        // This changes a second room: the one below gets its ceiling flag set and two other bits
        // cleared. Turning the property off again does not undo that.
        under->setFlags((under->getFlags() & ~uint32_t(0x41)) | roomParam::kCeilingPresent);
        break;
    }
    case 11:
        // Only 1 and 0 act; another number leaves the flags alone. Switching the slab off does not
        // bring back a floor from below.
        if (v == 1) {
            setFlag(roomParam::kMonolithicSlab, true);
            setFlag(roomParam::kFloorFromBelow | roomParam::kFloorSupplied, false);
        } else if (v == 0) {
            setFlag(roomParam::kMonolithicSlab, false);
        }
        break;
    case 12:
    case 13:
    case 14:
    case 15:
        if (v != -1) {
            setMaterialNumber(index == 12 ? 1 : index - 9, static_cast<int16_t>(v));
        }
        break;
    case 16:
        if (v != -1 && !openBelow) {
            setMaterialNumber(7, static_cast<int16_t>(v));
        }
        break;
    case 17:
        if (v != -1 && !openBelow) {
            par->getFloorMaterials()[0][5] = static_cast<int16_t>(v);
        }
        break;
    case 18:
    case 19:
    case 20:
    case 21:
        par->getCeilingMaterials()[size_t(index - 18)] = static_cast<int16_t>(v);
        break;
    case 22:
        setMaterialNumber(0, static_cast<int16_t>(v));
        break;
    case 23:
        setMaterialNumber(3, static_cast<int16_t>(v));
        break;
    case 24:
        mFill.setPattern(static_cast<int16_t>(v));
        break;
    case 25:
        // The type is checked first because the colour does not come through v, and a value of
        // another type leaves the fill as it is.
        if (value.getType() == gpCOLOR) {
            mFill.setColor(byLayerColor(value.getColor()));
        }
        break;
    case 26:
        mFill.setSpacing(static_cast<int16_t>(v));
        break;
    case 27:
        mFill.setAngle(static_cast<int16_t>(v));
        break;
    case 28:
    case 30:
    case 32:
        if (v != -1) {
            par->setMoldingHeight((index - 28) / 2, static_cast<int16_t>(v));
        }
        break;
    case 29:
    case 31:
    case 33:
        if (v != -1) {
            par->setMoldingElevation((index - 29) / 2, static_cast<int16_t>(v));
        }
        break;
    case 34:
    case 35:
    case 36: {
        const int kind = index - 34;
        if (value.getType() != gpLOBJECT) {
            break;
        }
        // setMolding stores a copy, so the value keeps its object. An object that is null or no
        // molding gives null in the cast and empties the slot.
        par->setMolding(kind, dynamic_cast<const moldingObject*>(value.getLObject()));
        int32_t height = par->getMoldingHeight(kind);
        if (height == roomParam::kUnset16) {
            const roomParam* defaults = mPlan != nullptr ? mPlan->getRoomParam() : nullptr;
            height = defaults != nullptr ? defaults->getMoldingHeight(kind) : 0;
        }
        // A molding whose height comes out as 0, by itself or through the floor's default, gets
        // four inches. At height 0 the label fields would treat it as absent.
        if (height == 0) {
            par->setMoldingHeight(kind, static_cast<int16_t>(4 * gStepsPerInch));
        }
        break;
    }
    case 37:
        mRoofGroup = static_cast<int16_t>(v);
        break;
    default:
        break;
    }
}

bool room::applyGenericProperties(const GenPropList& changes, const lobject* source,
                                  const Location2* contextPoint)
{
    const auto* from = dynamic_cast<const room*>(source);
    if (from == nullptr) {
        return false;
    }
    // Indices are applied in rising order, and this room is read afresh on each turn, so a
    // comparison sees what earlier properties changed. The room type comes first, and the molding
    // heights come before the moldings, whose setter looks at the height.
    for (size_t i = 0; i < changes.size() && i < size_t(kRoomPropertyCount); ++i) {
        if (!changes.getEntry(i).checked) {
            continue;
        }
        GenProp mine;
        GenProp theirs;
        getGenericPropertyValue(static_cast<int32_t>(i), mine);
        from->getGenericPropertyValue(static_cast<int32_t>(i), theirs);
        // The flag of a negative area says nothing about the value itself.
        theirs.setTag(mine.getTag());
        // Equal values are skipped because setting is not free of side effects: property 10, for
        // example, also alters the room below.
        if (!mine.differs(theirs)) {
            continue;
        }
        // The setter accepts these two only with a location, which the getter does not supply. The
        // context point is used if there is one, else this room's label point.
        if ((i == 4 || i == 10) && theirs.getType() == gpLONG) {
            theirs.setLongLocation(theirs.getLong(), contextPoint != nullptr ? *contextPoint : getLabelPoint());
        }
        setGenericPropertyValue(static_cast<int32_t>(i), theirs);
    }
    return true;
}

// --- Label fields ----------------------------------------------------------------------

namespace {

// The sorted names of a molding's materials: its own for a molding with a
// profile of its own, else the room's molding material.
void addMoldingMaterialNames(const room& r, const plan& floor, const moldingObject& molding, bool ownProfile,
                             std::set<std::string>& names)
{
    std::set<int16_t> ids;
    // The material has to follow the same choice as the profile name, so ownProfile must come from
    // profileNameOrDefault for the same molding.
    if (ownProfile) {
        ids.insert(molding.getMaterialNumber(0));
    } else {
        ids.insert(r.getMaterialNumber(floor.getGenInfo(), 3, true, false));
    }
    for (const int16_t id : ids) {
        const std::string name = materialNameOf(floor, id);
        if (!name.empty()) {
            names.insert(name);
        }
    }
}

std::string profileNameOrDefault(const moldingObject& molding, bool& ownProfile)
{
    // A profile named like the default shows the general default text instead of its name, and its
    // materials are then taken from the room.
    ownProfile = molding.getProfileName() != molding.getDefaultProfileName();
    return ownProfile ? molding.getProfileName() : loadResourceString(kDefaultProfileString);
}

std::string areaField(double number, int16_t code, std::map<int16_t, double>* totals)
{
    const std::string text = formatAreaNumber(number);
    if (totals != nullptr) {
        // The total adds the number as printed, not the exact area, so it agrees with the figures
        // on the labels. In metric the printed number is multiplied by 100 first: 12.5 adds 1250.
        double read = std::atof(text.c_str());
        if (gUseMetric != 0) {
            read *= 100.0;
        }
        (*totals)[code] += read;
    }
    return text;
}

} // namespace

std::string room::getFloorNumberText() const
{
    return mPlan != nullptr ? std::to_string(mPlan->getFloorNumber()) : std::string();
}

std::string room::getLabelFieldText(uint8_t code, std::map<int16_t, double>* totals)
{
    // Indexed by code - 33: code 34 gives part 7 and code 38 gives part 2. The order of the
    // entries has to match the field codes 33 to 40.
    static constexpr int32_t kMaterialFieldParts[] = {1, 7, 4, 5, 6, 2, 8, 9};
    switch (code) {
    case 2:
        return getFloorNumberText();
    case 27: {
        std::string name = getLabelName();
        std::string text;
        for (size_t i = 0; i < name.size(); ++i) {
            // Line breaks are dropped with nothing put in their place: "Guest", a carriage return
            // with line feed and "Bath" become "GuestBath". A carriage return without a line feed
            // after it is kept.
            if (name[i] == '\r' && i + 1 < name.size() && name[i + 1] == '\n') {
                ++i;
            } else if (name[i] != '\n') {
                text += name[i];
            }
        }
        return text;
    }
    case 28:
        return getTypeName();
    case 29:
        return areaField(getStandardAreaNumber(), code, totals);
    case 30:
        return areaField(getInteriorAreaNumber(), code, totals);
    case 31:
        return getDimensionsText();
    case 32:
    case 41: {
        const plan& floor = requirePlan(*this, "rm.getBasePlanPtrAs<plan>()");
        // Each side's numbers are gathered apart (the collectors start from
        // an empty set) and joined, so that every side's materials are named.
        std::set<int16_t> numbers;
        std::set<int16_t> ofSide;
        for (const auto& link : mWallSides) {
            if (code == 32) {
                collectWallSurfaceMaterials(*link, ofSide);
            } else {
                collectWallCoveringMaterials(*link, ofSide);
            }
            numbers.insert(ofSide.begin(), ofSide.end());
        }
        std::set<std::string> names;
        for (const int16_t number : numbers) {
            const std::string name = materialNameOf(floor, number);
            if (!name.empty()) {
                names.insert(name);
            }
        }
        return joinSortedNames(names);
    }
    case 33:
    case 34:
    case 35:
    case 36:
    case 37:
    case 38:
    case 39:
    case 40:
        return getMaterialName(kMaterialFieldParts[code - 33]);
    case 42:
    case 43:
    case 44:
    case 45:
    case 46:
    case 47: {
        // Two codes belong to each kind, the even one for the profile's name and the odd one for
        // its materials. Code 45 gives kind 3 / 2 = 1 and, being odd, the materials.
        const int kind = (code - 42) / 2;
        // The height includes the floor's default. This test comes before requirePlan, so a room
        // with no molding to show gives an empty text even without a plan, where requirePlan would
        // throw.
        if (getMoldingHeight(kind) <= 0 || !isLivingSpace()) {
            return std::string();
        }
        const plan& floor = requirePlan(*this, "rm.getBasePlanPtrAs<plan>()");
        const moldingObject* molding = getMolding(kind);
        if (molding == nullptr) {
            return std::string();
        }
        bool ownProfile = false;
        const std::string name = profileNameOrDefault(*molding, ownProfile);
        if ((code - 42) % 2 == 0) {
            return name;
        }
        std::set<std::string> names;
        addMoldingMaterialNames(*this, floor, *molding, ownProfile, names);
        return joinSortedNames(names);
    }
    case 58:
        return getHeightText();
    case 59:
        return getAltHeightText();
    default:
        return std::string();
    }
}
