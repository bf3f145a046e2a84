// The room dialog: gathering the room's heights and structure
// between its neighbours, the type rules, the height rules, and what OK and
// Cancel do to the room.
#include "dialogs/RoomDialog.h"

#include <algorithm>
#include <climits>

#include "dialogs/DeckPanel.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/edit.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "platform/platForm.h"
#include "rooms/RoomFoundation.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shell/StringTable.h"
#include "shell/TovelView.h"
#include "text/textObj.h"
#include "wall/foundation.h"

namespace {

constexpr const char* kRoomDialogSource = "roomDlg";
// "Room Specification,General,Moldings,Structure".
constexpr int kRoomTitleList = 2024;
constexpr int kRoomTitleCount = 4;
constexpr int32_t kSecondSaveError = 314008765;
// The height labels of a room on a foundation room and of a foundation room,
// the normal texts first and then those measured from the stem wall top.
constexpr int kOnFoundationLabels = 2017;
constexpr int kAboveFoundationLabels = 2018;

// Flag bits of a room's parameters the dialog reads and writes.
constexpr uint32_t kNoFloor = roomParam::kFloorFromBelow;
// Set means the room has no ceiling: the constructor turns mCeilingOver on only while this bit and
// kNoRoof are both clear, whatever the roomParam name suggests.
constexpr uint32_t kNoCeiling = roomParam::kCeilingPresent;
constexpr uint32_t kNoRoof = roomParam::kSuppressRoof;
// Goes on the upper room of a foundation pair. applyStructure sets it together with kNoFloor on
// that room and kNoCeiling on the lower one.
constexpr uint32_t kFloorFromFoundation = roomParam::kFloorSupplied;
// Kept on the lower room of a pair when there is one, otherwise on the edited room itself.
constexpr uint32_t kSlabOmitted = 0x40;
constexpr uint32_t kNearFoundation = 0x100;
constexpr uint32_t kSlabFoundation = roomParam::kMonolithicSlab;
constexpr uint32_t kSoffitCeiling = 0x800;

// A stored height with this value follows the floor's default. It has to be tested for before any
// arithmetic, which is why gatherHeights fills mDefaults first and converts afterwards.
constexpr int32_t kUnsetHeight = roomParam::kUnset;
// The layer of room fills.
constexpr int32_t kRoomDialogFillLayer = -50;

// Room types with rules of their own.
constexpr int32_t kCourt = 2;
constexpr int32_t kBalcony = 6;
constexpr int32_t kStorage = 23;
constexpr int32_t kUtility = 25;
constexpr int32_t kGarage = 26;

bool hasNoRoof(int32_t type)
{
    return type == kCourt || type == RoomType::kDeck || type == kBalcony;
}

// A foundation room shorter than six feet keeps no slab.
int32_t slabHeightLimit()
{
    return 72 * gStepsPerInch;
}

} // namespace

// The order is deliberate list order, not numeric: 2 to 7 come after 27. The vector is a
// function-local static, so the returned reference stays valid after the call.
const std::vector<int32_t>& roomDialogTypeCodes()
{
    static const std::vector<int32_t> codes = {255, 8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
                                               21,  22, 23, 24, 25, 26, 27, 2,  3,  4,  6,  7,  28};
    return codes;
}

int32_t RoomDialog::heightItem(Height which)
{
    // Indexed directly by the enumerator, so the entries must stay in the order of Height; a value
    // outside the enumeration would read past the table.
    static constexpr int32_t kItems[kHeightCount] = {101, 102, 112, 109, 110, 111, 116, 117};
    return kItems[which];
}

int32_t RoomDialog::defaultItem(Height which)
{
    // Same indexing as heightItem. The last two entries are 0 because those heights have no
    // default item, so a caller must not treat the result as a control number without checking it.
    static constexpr int32_t kItems[kHeightCount] = {1159, 1160, 1161, 1162, 1163, 1164, 0, 0};
    return kItems[which];
}

RoomDialog::RoomDialog(room& edited, std::vector<lobject*> objects, TovelView* view, coreWindow* owner,
                       const Location2& location)
    : attributesDlg(objects, false, view, owner, kHasFillStylePanel | kHasMaterialPanel, -1, -1), mRoom(edited),
      mLocation(location)
{
    loadStringList(kRoomTitleList, kRoomTitleCount, ',', mTitles);
    // Must come before gatherHeights, which may adjust the ceiling height in the room and in the
    // saved copy together. Saved later, the copy would be missing at that point.
    saveRoomState();
    mPlan = mRoom.getFloorPlanPtr();
    mFloorIndex = mPlan != nullptr ? mPlan->getFloorNumber() : 0;
    Document* document = mPlan != nullptr ? mPlan->getDocument() : nullptr;
    if (document != nullptr) {
        document->updateFloorElevations();
        mFloorAbove = document->getFloorPlan(mFloorIndex + 1);
        // The lowest floor, number 0, has no floor below, so mFloorBelow and mRoomBelow stay null
        // there and the later code tests for that.
        if (mFloorIndex > 0) {
            mFloorBelow = document->getFloorPlan(mFloorIndex - 1);
        }
    }
    if (mFloorAbove != nullptr) {
        // The picked location goes into the search, so where several rooms lie over this one, the
        // place the user picked helps decide which of them is edited along with it.
        mRoomAbove = mRoom.findRoomOnAdjacentFloor(1, &mLocation, nullptr);
    }
    if (mFloorBelow != nullptr) {
        int16_t foundationBelow = 0;
        mRoomBelow = mRoom.findRoomOnAdjacentFloor(2, &mLocation, &foundationBelow);
        mBelowIsFoundation = mRoomBelow != nullptr && foundationBelow != 0;
    }
    // A room with a neighbour below and none above is not tested for foundation walls. With
    // nothing below, or with a room above, the walls decide.
    if (mRoomBelow == nullptr || mRoomAbove != nullptr) {
        mIsFoundationRoom = roomHasFoundationWall(mRoom);
    }
    gatherHeights();

    const uint32_t flags = mRoom.getRoomPar() != nullptr ? mRoom.getRoomPar()->getFlags() : 0;
    mRoofOver = (flags & kNoRoof) == 0;
    mFloorUnder = (flags & kNoFloor) == 0;
    // A room without a roof has no ceiling either, so one of the two bits is enough to turn this
    // off. applyStructure relies on that and writes just kNoRoof when both are off.
    mCeilingOver = (flags & (kNoCeiling | kNoRoof)) == 0;
    mSoffitSurface = (flags & kSoffitCeiling) != 0;
    // A slab foundation makes sense only at the bottom, so the flag is ignored when a room lies
    // below.
    mSlabFoundation = (flags & kSlabFoundation) != 0 && mRoomBelow == nullptr;
    mFloorFromFoundation = (flags & kFloorFromFoundation) != 0;
    mName = mRoom.getName();
    mUseTypeName = mRoom.usesDefaultName();

    // Built for exterior rooms too, although it is not inserted there: setCurrentPage uses mDeck
    // without a null test. mGeneral and mStructure stay null for an exterior room, hence the tests
    // on them elsewhere.
    mDeck = std::make_shared<DeckPanel>(this, objects);
    if (mRoom.getRoomType() != RoomType::kExterior) {
        mGeneral = std::make_shared<RoomGeneralPanel>(*this);
        mStructure = std::make_shared<RoomStructurePanel>(*this);
        insertPanels({mGeneral, mStructure, mDeck});
    }
    updateSlabState();
}

RoomDialog::~RoomDialog() = default;

// The reference level that a floor's stored room heights are measured from. A missing plan,
// missing defaults or an unset height all give 0, so callers can pass a null floor.
int32_t RoomDialog::floorBase(const plan* floor) const
{
    const roomParam* defaults = floor != nullptr ? floor->getRoomParam() : nullptr;
    return defaults != nullptr && defaults->getFloorHeight() != kUnsetHeight ? defaults->getFloorHeight() : 0;
}

void RoomDialog::saveRoomState()
{
    // A second save is refused rather than repeated: it would record an already edited state as
    // the one to restore and append the materials to the list twice.
    if (mStateSaved) {
        reportInternalError(kRoomDialogSource, __LINE__, kSecondSaveError);
        return;
    }
    mStateSaved = true;
    for (int32_t part = 0; part < mRoom.numMaterialParts(); ++part) {
        mSavedMaterials.push_back(mRoom.getMaterialNumber(part));
    }
    mSavedRoomType = mRoom.getRoomType();
    if (mRoom.getRoomPar() == nullptr) {
        // Without parameters mSavedRoomParam stays empty, and restoreRoomState then leaves the
        // room's parameters as they are.
        getMessagingSystem().assertionFailed(kRoomDialogSource, __LINE__, -1, "theRoom->roomPar != NULL");
    } else {
        mSavedRoomParam = std::make_unique<roomParam>(*mRoom.getRoomPar());
    }
    mSavedName = mRoom.getName();
    mSavedUseTypeName = mRoom.usesDefaultName();
}

void RoomDialog::restoreRoomState()
{
    for (size_t part = 0; part < mSavedMaterials.size(); ++part) {
        mRoom.setMaterialNumber(int32_t(part), mSavedMaterials[part]);
    }
    mRoom.setRoomType(static_cast<int16_t>(mSavedRoomType));
    if (mSavedRoomParam) {
        // The room gets a fresh copy and the saved one stays here. A pointer obtained from
        // getRoomPar before this call must not be used after it.
        mRoom.setRoomPar(std::make_unique<roomParam>(*mSavedRoomParam));
    }
    mRoom.setUsesDefaultName(mSavedUseTypeName);
    mRoom.setName(mSavedName);
}

// --- Heights ----------------------------------------------------------------------

void RoomDialog::gatherHeights()
{
    // The heights are worked out in one frame: kA and kE are levels, while kB and kC are measured
    // up from this room's floor. With a base of 100, a stored floor of 10 and a stored ceiling of
    // 1000, kA becomes 110 and kB 1000 + 100 - 110 = 990. applyGeneral reverses this.
    const roomParam* defaults = mPlan != nullptr ? mPlan->getRoomParam() : nullptr;
    const auto orZero = [](int32_t value) { return value == kUnsetHeight ? 0 : value; };
    mBase = floorBase(mPlan);
    mDefaultCeiling = defaults != nullptr ? orZero(defaults->getCeilingHeight()) : 0;
    mDefaultStemWall = defaults != nullptr ? orZero(defaults->getStemWallHeight()) : 0;
    if (const foundation* found = findDefaultFoundation(mPlan)) {
        mDefaultSlab = found->getSlabThickness();
    }
    const roomParam* below = mFloorBelow != nullptr ? mFloorBelow->getRoomParam() : nullptr;
    // Without a floor below, this floor's own default ceiling stands in for the one below.
    mDefaultFloorBelowCeiling = below != nullptr ? orZero(below->getCeilingHeight()) : mDefaultCeiling;
    const int32_t belowStem = below != nullptr ? orZero(below->getStemWallHeight()) : 0;
    if (mFloorAbove != nullptr) {
        mDefaultE = floorBase(mFloorAbove);
    }
    if (mFloorBelow != nullptr) {
        // The default stem wall must cover the room below and its slab. With a ceiling of 960, a
        // slab of 40 and a stored stem wall of 900, the result is 1000.
        mDefaultStemWall = std::max(belowStem, mDefaultSlab + mDefaultFloorBelowCeiling);
    } else if (mFloorIndex == 0) {
        mDefaultStemWall = std::max(mDefaultStemWall, mDefaultCeiling + mDefaultSlab);
    }

    const roomParam* par = mRoom.getRoomPar();
    if (par == nullptr) {
        return;
    }
    int32_t& a = mHeights[kA];
    int32_t& b = mHeights[kB];
    int32_t& c = mHeights[kC];
    int32_t& d = mHeights[kD];
    int32_t& e = mHeights[kE];
    int32_t& f = mHeights[kF];
    int32_t& g = mHeights[kG];
    a = par->getFloorHeight();
    b = par->getCeilingHeight();
    d = par->getStemWallHeight();
    c = par->getAltCeilingHeight();
    e = mRoomAbove != nullptr && mRoomAbove->getRoomPar() != nullptr ? mRoomAbove->getRoomPar()->getFloorHeight()
                                                                     : kUnsetHeight;
    f = mRoomBelow != nullptr && mRoomBelow->getRoomPar() != nullptr ? mRoomBelow->getRoomPar()->getCeilingHeight()
                                                                     : kUnsetHeight;
    // kG is the thickness of the platform between the two rooms of the pair. For a foundation room
    // it belongs to the room above; otherwise it is this room's own, or 0 when the room has no
    // floor.
    if (mIsFoundationRoom && mRoomAbove != nullptr) {
        g = mRoomAbove->getStructureValue(nullptr, 2);
    } else {
        g = (par->getFlags() & kNoFloor) != 0 ? 0 : mRoom.getStructureValue(mPlan, 2);
    }
    // Has to run before the unset values are replaced below, because afterwards a default can no
    // longer be told from an entered height. kG and kH are left out: they are measured, not stored
    // in the parameters.
    for (const Height h : {kA, kB, kC, kD, kE, kF}) {
        mDefaults[h] = mHeights[h] == kUnsetHeight;
    }
    a = mDefaults[kA] ? mBase : a + mBase;
    if (mDefaults[kB]) {
        b = mDefaultCeiling;
    }
    if (mDefaults[kD]) {
        d = mDefaultStemWall;
    }
    if (mDefaults[kF]) {
        f = mDefaultFloorBelowCeiling;
    }
    e = mDefaults[kE] ? mDefaultE : e + mDefaultE;
    // Needs the final level in a, so it follows the conversion of kA. From here on b is the
    // distance from this room's floor to its ceiling.
    b = b + mBase - a;
    if (mRoomAbove != nullptr) {
        const roomParam* above = mRoomAbove->getRoomPar();
        const bool aboveHasFloor = above != nullptr && (above->getFlags() & kNoFloor) == 0;
        // The space between this floor and the underside of the platform above. With e at 1200, a
        // platform of 120 and a at 0 the target is 1080; if the room above has no floor, nothing
        // is taken off and it is 1200.
        const int32_t target = e - (aboveHasFloor ? mRoomAbove->getStructureValue(nullptr, 2) : 0) - a;
        if (b != target) {
            // The ceiling meets the underside of the floor above at once,
            // in the copy Cancel restores as well.
            b = target;
            mDefaults[kB] = false;
            mRoom.getRoomPar()->setCeilingHeight(a + target - mBase);
            if (mSavedRoomParam) {
                mSavedRoomParam->setCeilingHeight(a + target - mBase);
            }
        }
    }
    mDefaultLowered = b;
    // A lowered ceiling that is at its default coincides with the ceiling, so it takes b after b
    // has been fitted to the floor above.
    c = mDefaults[kC] ? b : c + mBase - a;
    if (mRoomBelow != nullptr) {
        const int32_t baseBelow = floorBase(mFloorBelow);
        // Taken from the geometry and not from the lower room's stored ceiling: the underside of
        // this floor, less the base below, less the lower room's own floor offset. This keeps the
        // pair consistent even if the stored ceiling differs.
        f = a - g - baseBelow;
        const int32_t belowOwnFloor =
            mRoomBelow->getRoomPar() != nullptr ? mRoomBelow->getRoomPar()->getFloorHeight() : kUnsetHeight;
        if (belowOwnFloor != kUnsetHeight) {
            f -= belowOwnFloor;
        }
        if (mBelowIsFoundation) {
            // Over a foundation, kF stands for how deep the lower floor lies, so its default flag
            // follows the lower room's floor height instead of its ceiling height. applyGeneral
            // writes it back to that floor height.
            mDefaults[kF] = belowOwnFloor == kUnsetHeight;
            const int32_t stem =
                mRoomBelow->getRoomPar() != nullptr ? mRoomBelow->getRoomPar()->getStemWallHeight() : kUnsetHeight;
            mDefaults[kD] = stem == kUnsetHeight;
            // The stored stem wall value is a level and the dialog shows a distance down from the
            // underside of this floor. With a at 1200, g at 120 and a stored 80, d is 1000;
            // applyGeneral gets 80 back as a - g - d.
            d = stem == kUnsetHeight ? belowStem : a - g - stem;
        }
    } else if (mIsFoundationRoom) {
        const int32_t stem = par->getStemWallHeight();
        // The same conversion for the foundation room itself, measured down from its ceiling level
        // a + b.
        d = stem == kUnsetHeight ? mDefaultStemWall : b - stem + a;
    }
    if (isAboveFoundation() || mIsFoundationRoom) {
        // The stem wall may not end above the slab, so it is at least the foundation room's height
        // plus the default slab.
        d = std::max(d, (mIsFoundationRoom ? b : f) + mDefaultSlab);
    }
    // The slab of the foundation room: its own floor platform.
    if (mIsFoundationRoom) {
        mHeights[kH] = mRoom.getStructureValue(mPlan, 2);
    } else if (isAboveFoundation()) {
        mHeights[kH] = mRoomBelow->getStructureValue(nullptr, 2);
    } else {
        mHeights[kH] = mDefaultSlab;
    }
}

// Answers in the same frame as mHeights, using the current values. The defaults therefore move
// during editing: when the floor rises by 50, the default for kB falls by 50, since the default
// ceiling level stays put.
int32_t RoomDialog::heightDefault(Height which) const
{
    const int32_t a = mHeights[kA];
    switch (which) {
    case kA:
        return mBase;
    case kB:
        return mDefaultCeiling + mBase - a;
    case kC:
        return mHeights[kB];
    case kD:
        if (mFloorBelow != nullptr) {
            const roomParam* below = mFloorBelow->getRoomParam();
            const int32_t stem = below != nullptr && below->getStemWallHeight() != kUnsetHeight ? below->getStemWallHeight() : 0;
            return std::max(mHeights[kH] + mHeights[kF], stem);
        }
        return mDefaultStemWall;
    case kE:
        return mDefaultE;
    case kF: {
        if (mRoomBelow == nullptr) {
            return mDefaultFloorBelowCeiling;
        }
        const int32_t baseBelow = floorBase(mFloorBelow);
        if (mBelowIsFoundation) {
            // The lower room's height when its floor lies exactly at the base of its plan, which
            // is the case applyGeneral stores as unset.
            return a - mHeights[kG] - baseBelow;
        }
        int32_t value = mDefaultFloorBelowCeiling;
        const roomParam* below = mRoomBelow->getRoomPar();
        if (below != nullptr && below->getFloorHeight() != kUnsetHeight) {
            value += baseBelow - below->getFloorHeight();
        }
        if (mHeights[kG] == 0) {
            value += mRoom.getStructureValue(mPlan, 2);
        }
        return value;
    }
    // The remaining heights have no default of their own and return their current value, so
    // entering that default changes nothing.
    default:
        return mHeights[which];
    }
}

// Stores one height and shifts those tied to it so that the levels the user did not touch stay
// where they are. Afterwards the stem wall minimum and the slab state are worked out again, since
// either may depend on what moved.
void RoomDialog::enterHeight(Height which, int32_t value)
{
    int32_t* h = mHeights.data();
    bool* dflt = mDefaults.data();
    // Must be taken before the new value is stored; the linked heights below are shifted by this
    // difference.
    const int32_t delta = value - h[which];
    h[which] = value;
    // A ceiling that moved drags a lowered ceiling under it along, or the
    // lowered ceiling meets it again.
    const auto followCeiling = [&](int32_t moved) {
        // Expects kB to have been changed already. With both at 1000 and the lowered ceiling at
        // its default, a ceiling of 1100 takes it to 1100, and a ceiling of 900 pulls it down to
        // 900. A lowered ceiling that was entered stays put while it still fits.
        if (h[kB] < h[kC]) {
            h[kC] = h[kB];
            dflt[kC] = true;
        } else if (dflt[kC]) {
            h[kC] += moved;
        }
    };
    switch (which) {
    case kA:
        dflt[kA] = h[kA] == heightDefault(kA);
        // Moves the floor between fixed levels. Raised by 50, the room below gains 50 and this
        // room's two ceilings lose 50, so they remain at the same level. Over a foundation the
        // stem wall gains 50 too, which keeps its foot in place.
        h[kF] += delta;
        h[kB] -= delta;
        h[kC] -= delta;
        if (isAboveFoundation()) {
            h[kD] += delta;
        } else {
            dflt[kF] = dflt[kA];
        }
        break;
    case kB:
        dflt[kB] = h[kB] == heightDefault(kB);
        followCeiling(delta);
        // In a foundation room the ceiling is held by the floor above, so extra height pushes this
        // floor down. In other rooms the floor above goes up instead.
        if (mIsFoundationRoom) {
            h[kA] -= delta;
            dflt[kA] = false;
        } else {
            h[kE] += delta;
            dflt[kE] = dflt[kB];
        }
        break;
    case kC:
        mDefaultLowered = h[kB];
        dflt[kC] = h[kC] == h[kB];
        break;
    case kD:
        dflt[kD] = h[kD] == heightDefault(kD);
        break;
    case kE:
        dflt[kE] = h[kE] == heightDefault(kE);
        // The floor above carries this room's ceiling with it, so kB grows by the same amount and
        // shares its default state.
        h[kB] += delta;
        dflt[kB] = dflt[kE];
        followCeiling(delta);
        break;
    case kF:
        dflt[kF] = h[kF] == heightDefault(kF);
        // A higher ceiling below lifts this floor while this room's ceilings keep their level.
        // Over a foundation nothing here moves: the extra height goes downwards, into the lower
        // room's floor.
        if (!mBelowIsFoundation) {
            h[kA] += delta;
            h[kB] -= delta;
            h[kC] -= delta;
            dflt[kA] = dflt[kF];
        }
        break;
    default:
        break;
    }
    stemWallConstraint();
    updateSlabState();
    if (mGeneral != nullptr && mGeneral->isInitialised()) {
        mGeneral->showValues();
    }
}

void RoomDialog::setHeightDefault(Height which, bool on)
{
    // Turning a default off keeps the present height and just marks it as entered; applyGeneral
    // then stores the number instead of the unset value.
    if (!on) {
        mDefaults[which] = false;
        return;
    }
    enterHeight(which, heightDefault(which));
    // Set again after enterHeight, which works out default flags by comparison and may have
    // cleared this one. The page is then shown once more, because enterHeight displayed it before
    // the flag was final.
    mDefaults[which] = true;
    if (mGeneral != nullptr && mGeneral->isInitialised()) {
        mGeneral->showValues();
    }
}

void RoomDialog::stemWallConstraint()
{
    int32_t reference = 0;
    if (isAboveFoundation() && mFloorBelow != nullptr) {
        // Raises a stem wall that is too short and leaves a longer one alone. With a slab of 40
        // and a room height of 960, an entry of 900 becomes 1000, while 1100 stays.
        mHeights[kD] = std::max(mHeights[kD], mHeights[kH] + mHeights[kF]);
        const roomParam* below = mFloorBelow->getRoomParam();
        reference = below != nullptr && below->getStemWallHeight() != kUnsetHeight ? below->getStemWallHeight() : 0;
    } else if (mIsFoundationRoom) {
        mHeights[kD] = std::max(mHeights[kD], mHeights[kH] + mHeights[kB]);
        reference = mDefaultStemWall;
    }
    // Compared after the raise, so it overrides the flag that enterHeight set from the value as
    // typed.
    mDefaults[kD] = mHeights[kD] == reference;
}

void RoomDialog::updateSlabState()
{
    if (!mIsFoundationRoom && !isAboveFoundation()) {
        return;
    }
    const int32_t height = mIsFoundationRoom ? mHeights[kB] : mHeights[kF];
    const bool openBelow = mRoomAbove != nullptr && mRoomAbove->getRoomType() == RoomType::kOpenBelow;
    // The slab is left out only if three things hold: the foundation room is under 72 inches, the
    // floor does not come from the foundation, and the room above is not open below. At 60 inches
    // it is dropped, at exactly 72 it is kept.
    mSlabOmitted = !(mFloorFromFoundation || height >= slabHeightLimit() || openBelow);
    // mSlabOmitted is already up to date here, so the call is useful before the General page is
    // shown; the rest just adjusts its controls.
    if (mGeneral == nullptr || !mGeneral->isInitialised()) {
        return;
    }
    mGeneral->setItemEnabled(heightItem(kH), !mSlabOmitted);
    mGeneral->setItemEnabled(167, !mSlabOmitted);
    // The height labels: measured from the stem wall top while the floor
    // comes from the foundation room below.
    const int page = mGeneral->getPage();
    // Selects the half of the label list: with four texts the indices are 0 and 1 or 2 and 3, with
    // six they are 0 to 2 or 3 to 5. The string lists must supply the full number, as the texts
    // are indexed without a check.
    const size_t half = mFloorFromFoundation ? 1 : 0;
    if (mIsFoundationRoom) {
        std::vector<std::string> texts;
        loadStringList(kAboveFoundationLabels, 4, ',', texts);
        setItemString(152, texts[half * 2], page);
        setItemString(160, texts[half * 2 + 1], page);
    } else {
        std::vector<std::string> texts;
        loadStringList(kOnFoundationLabels, 6, ',', texts);
        setItemString(151, texts[half * 3], page);
        setItemString(152, texts[half * 3 + 1], page);
        setItemString(161, texts[half * 3 + 2], page);
    }
    setItemEnabled(RoomGeneralPanel::kStemLabel, mFloorFromFoundation, page);
}

RoomSectionValues RoomDialog::sectionValues() const
{
    RoomSectionValues v;
    v.b = mHeights[kB];
    v.c = mHeights[kC];
    v.d = mHeights[kD];
    v.f = mHeights[kF];
    v.g = mHeights[kG];
    v.h = mHeights[kH];
    v.roomAbove = mRoomAbove != nullptr;
    const roomParam* above = mRoomAbove != nullptr ? mRoomAbove->getRoomPar() : nullptr;
    // A room above without parameters counts as having a floor, which differs from gatherHeights,
    // where it contributes no platform.
    v.aboveHasFloor = above == nullptr || (above->getFlags() & kNoFloor) == 0;
    v.aboveInserted = mFloorAbove != nullptr && (mFloorAbove->getPlanFlags() & 0x1) != 0;
    v.foundationRoom = mIsFoundationRoom;
    v.aboveFoundation = isAboveFoundation();
    v.ceilingOver = mCeilingOver;
    v.roofOver = mRoofOver;
    v.slabOmitted = mSlabOmitted;
    if (mRoomBelow != nullptr) {
        const roomParam* below = mRoomBelow->getRoomPar();
        v.belowPlatform = below != nullptr && (below->getFlags() & kNoFloor) != 0
                              ? 0
                              : mRoomBelow->getStructureValue(nullptr, 2);
    }
    v.displayScale = gLengthSubdivisions;
    v.unitFactor = gRoundUnitsPerInch;
    // Uses displayScale, so it has to follow that assignment; with a scale of 16 it comes to 128.
    v.footingHeight = 8 * v.displayScale;
    return v;
}

// --- Type and structure -----------------------------------------------------------

int32_t RoomDialog::getChosenType() const
{
    return mRoom.getRoomType();
}

void RoomDialog::chooseRoomType(int32_t type)
{
    const int32_t old = mRoom.getRoomType();
    // Choosing the present type again leaves the flags and the structure choices alone, so
    // settings made on the Structure page survive.
    if (type != old) {
        if (roomParam* par = mRoom.getRoomPar()) {
            // The structure bits are dropped first, so nothing chosen for the old type carries
            // over, and then the new type's own bits are added. The member fields below are set to
            // match, because applyStructure later writes the flags from them.
            uint32_t flags = par->getFlags() & ~(kNoFloor | kNoCeiling | kNoRoof | kSoffitCeiling);
            if (hasNoRoof(type)) {
                flags |= kNoRoof;
            }
            if (type == RoomType::kAttic) {
                flags |= kNoCeiling;
            }
            par->setFlags(flags);
        }
        // A deck's framing goes when OK takes the room off the decks (see
        // doModal): Cancel could not bring it back.
        mRoom.setRoomType(static_cast<int16_t>(type));
        mCeilingOver = type != RoomType::kAttic && !hasNoRoof(type);
        mRoofOver = !hasNoRoof(type);
        // Only the field changes here; the matching kNoFloor bit is written by applyStructure.
        mFloorUnder = type != RoomType::kOpenBelow;
        mSoffitSurface = false;
        if (mStructure != nullptr && mStructure->isInitialised()) {
            mStructure->refresh();
        }
    }
    if (mDeck != nullptr) {
        mDeck->enable(type == RoomType::kDeck);
    }
}

// Returns 0 when no floor platform lies at the room's label point, 1 for a platform whose lowest
// flag bit is clear and 2 for one with it set. setCeilingOver treats the last two differently.
int32_t RoomDialog::platformKindAtRoom() const
{
    if (mPlan == nullptr) {
        return 0;
    }
    platForm* platform = findPlatformAt(mPlan, mRoom.getLabelPoint(), 0, false, false);
    if (platform == nullptr || platform->getPlatKind() != platForm::kFloor) {
        return 0;
    }
    return (platform->getPlatFlags() & 0x1) != 0 ? 2 : 1;
}

void RoomDialog::setCeilingOver(bool on)
{
    if (on) {
        mCeilingOver = true;
        // A ceiling cannot be on without a roof, so turning it on brings the roof back. The
        // warnings that follow do not undo the choice.
        mRoofOver = true;
        const roomParam* above = mRoomAbove != nullptr ? mRoomAbove->getRoomPar() : nullptr;
        if (above != nullptr && (above->getFlags() & kFloorFromFoundation) != 0) {
            getMessagingSystem().report(kRoomDialogSource, __LINE__, kWarning, kCeilingOverFoundationFloorMessage);
        } else if (platformKindAtRoom() == 2) {
            getMessagingSystem().report(kRoomDialogSource, __LINE__, kWarning, kCeilingFloorMismatchMessage);
        }
    } else if (platformKindAtRoom() == 1 && !mCeilingWarned) {
        // A floor platform lies over the room: the first clear is refused
        // with a warning, the second one goes through.
        mCeilingWarned = true;
        mCeilingOver = true;
        getMessagingSystem().report(kRoomDialogSource, __LINE__, kWarning, kCeilingNeededMessage);
    } else {
        mCeilingOver = false;
    }
    // Redraws the page from the fields, which also puts the check mark back after a refused clear.
    if (mStructure != nullptr && mStructure->isInitialised()) {
        mStructure->refresh();
    }
}

void RoomDialog::setRoofOver(bool on)
{
    mRoofOver = on;
    // Removing the roof takes the ceiling and the soffit surface with it. Turning the roof on
    // again does not bring them back; they have to be chosen anew.
    if (!on) {
        mCeilingOver = false;
        mSoffitSurface = false;
    }
    if (mStructure != nullptr && mStructure->isInitialised()) {
        mStructure->refresh();
    }
}

// --- Pages and OK -----------------------------------------------------------------

std::string RoomDialog::getPageTitle(int title) const
{
    if (title == 0) {
        return mTitles.empty() ? std::string() : mTitles[0];
    }
    return attributesDlg::getPageTitle(title);
}

void RoomDialog::setCurrentPage(int page)
{
    attributesDlg::setCurrentPage(page);
    // The deck page edits only a deck room's values.
    mDeck->enable(mRoom.getRoomType() == RoomType::kDeck);
    // Follows the base class call, so a General page initialised by the switch gets its labels and
    // enabled states at once.
    updateSlabState();
}

lobject* RoomDialog::getMaterialObject()
{
    return &mRoom;
}

void RoomDialog::applyPage(int page)
{
    attributesDlg::applyPage(page);
    // An exterior room has none of this dialog's own pages, so the base class has done all there
    // is to do.
    if (mGeneral == nullptr) {
        return;
    }
    const dialogPanel* panel = page >= 0 && size_t(page) < getPanels().size() ? getPanels()[size_t(page)].get()
                                                                              : nullptr;
    // Applying one of these pages writes the structure flags straight away. The heights wait for
    // applyGeneral, which doModal calls after OK.
    if (panel == mGeneral.get() || panel == mStructure.get() || panel == mDeck.get()) {
        if (mRoom.getRoomType() != RoomType::kExterior) {
            applyStructure();
        }
    }
    markDocumentChanged();
}

void RoomGeneralPanel::apply()
{
    // Copies the controls into the dialog's fields and goes no further; applyGeneral passes them
    // on to the room.
    mDialog.mName = mDialog.getItemText(kNameItem, getPage());
    mDialog.mUseTypeName = mDialog.isItemChecked(kUseTypeItem, getPage());
}

// Nothing to collect: applyStructure writes the flags from the dialog's own fields, not from this
// page's controls.
void RoomStructurePanel::apply() {}

void RoomDialog::applyGeneral()
{
    mRoom.setUsesDefaultName(mUseTypeName);
    mRoom.setName(mUseTypeName ? std::string() : mName);
    if (mUseTypeName && mRoom.getRoomType() == RoomType::kUnspecified) {
        // An unspecified room named by its type shows no label.
        mRoom.setRoomText(nullptr, false);
    }
    roomParam* par = mRoom.getRoomPar();
    if (par == nullptr) {
        return;
    }
    const int32_t a = mHeights[kA];
    // The reverse of gatherHeights. With a base of 100, kA at 110 and kB at 990, the floor is
    // stored as 10 and the ceiling as 990 + 110 - 100 = 1000. Heights at their default are stored
    // as unset, so they keep following the plan.
    par->setFloorHeight(mDefaults[kA] ? kUnsetHeight : a - mBase);
    par->setCeilingHeight(mDefaults[kB] ? kUnsetHeight : mHeights[kB] + a - mBase);
    par->setAltCeilingHeight(mDefaults[kC] ? kUnsetHeight : mHeights[kC] + a - mBase);
    const int32_t g = mHeights[kG];
    const int32_t d = mHeights[kD];
    if (mIsFoundationRoom) {
        par->setStemWallHeight(mDefaults[kD] ? kUnsetHeight : a + mHeights[kB] - d);
    } else if (isAboveFoundation() && mRoomBelow->getRoomPar() != nullptr) {
        // The stem wall shown for a room over a foundation belongs to the room below, so it is
        // stored there and not in the edited room.
        mRoomBelow->getRoomPar()->setStemWallHeight(mDefaults[kD] ? kUnsetHeight : a - g - d);
    }
    if (mRoomAbove != nullptr && mRoomAbove->getRoomPar() != nullptr) {
        mRoomAbove->getRoomPar()->setFloorHeight(mDefaults[kE] ? kUnsetHeight : mHeights[kE] - floorBase(mFloorAbove));
        mRoomAbove->update();
    }
    if (mRoomBelow != nullptr && mRoomBelow->getRoomPar() != nullptr) {
        roomParam* below = mRoomBelow->getRoomPar();
        const int32_t baseBelow = floorBase(mFloorBelow);
        if (!mBelowIsFoundation) {
            const int32_t ownFloor = below->getFloorHeight();
            below->setCeilingHeight(mDefaults[kF] ? kUnsetHeight
                                                  : mHeights[kF] + (ownFloor != kUnsetHeight ? ownFloor : 0));
        } else {
            below->setCeilingHeight(mDefaults[kA] ? kUnsetHeight : a - g - baseBelow);
            // The level of the lower room's floor. With a at 1200, g at 120 and kF at 1000 it is
            // 80; over a base of 0 that is stored as 80, and a level equal to the base is stored
            // as unset.
            const int32_t floorAt = a - g - mHeights[kF];
            below->setFloorHeight(floorAt == baseBelow ? kUnsetHeight : floorAt - baseBelow);
        }
        mRoomBelow->update();
    }
}

void RoomDialog::applyStructure()
{
    roomParam* r = mRoom.getRoomPar();
    if (r == nullptr) {
        return;
    }
    // The bits are cleared and rebuilt from the fields, so the method can run several times, once
    // per applied page and again after OK, with the same result.
    uint32_t flags = r->getFlags() & ~(kNoCeiling | kNoRoof | kSoffitCeiling);
    if (!mRoofOver) {
        flags |= kNoRoof;
    } else if (!mCeilingOver) {
        flags |= kNoCeiling;
    }
    if (mSoffitSurface) {
        flags |= kSoffitCeiling;
    }
    r->setFlags(flags);
    // The lower and upper rooms of the pair whose floor and slab are shared.
    roomParam* lower = nullptr;
    roomParam* upper = r;
    if (mIsFoundationRoom) {
        lower = r;
        // Without a usable room above, upper and lower are the same record. The test upper !=
        // lower further down keeps such a room from being given both halves of the shared setting.
        upper = mRoomAbove != nullptr && mRoomAbove->getRoomPar() != nullptr ? mRoomAbove->getRoomPar() : r;
    } else if (mRoomBelow != nullptr) {
        lower = mRoomBelow->getRoomPar();
    }
    upper->setFlags(upper->getFlags() & ~(kNoFloor | kFloorFromFoundation | kNearFoundation));
    if (lower != nullptr && (mIsFoundationRoom || isAboveFoundation())) {
        lower->setFlags(lower->getFlags() & ~kNoFloor);
    }
    const int32_t type = mRoom.getRoomType();
    // Types for which the user's choice of no floor counts. For the others mFloorUnder is ignored,
    // except that a room open below is without a floor in any case.
    const bool floorByChoice = type == kCourt || type == kStorage || type == kUtility || type == kGarage;
    if (type == RoomType::kOpenBelow || (floorByChoice && !mFloorUnder)) {
        r->setFlags(r->getFlags() | kNoFloor);
    }
    upper->setFlags(upper->getFlags() & ~kSlabFoundation);
    roomParam* slabRecord = lower != nullptr ? lower : r;
    slabRecord->setFlags(slabRecord->getFlags() & ~kSlabOmitted);
    // A slab foundation takes precedence over a floor supplied from the foundation if both fields
    // are set, since the second is examined only when the first is off.
    if (mSlabFoundation) {
        upper->setFlags(upper->getFlags() | kSlabFoundation);
    } else if (mFloorFromFoundation) {
        if (lower != nullptr && upper != lower) {
            // The two rooms share one surface: the upper one gives up its own floor, the lower one
            // gives up its ceiling and keeps its slab.
            upper->setFlags(upper->getFlags() | kNoFloor | kFloorFromFoundation);
            lower->setFlags((lower->getFlags() & ~(kNoFloor | kSlabOmitted)) | kNoCeiling);
            const room* upperRoom = mIsFoundationRoom ? mRoomAbove : &mRoom;
            const room* lowerRoom = mIsFoundationRoom ? &mRoom : mRoomBelow;
            // Marks floors less than one inch apart, which includes an upper floor at or below the
            // lower one.
            if (upperRoom != nullptr && lowerRoom != nullptr &&
                upperRoom->getFloorHeight(true) - lowerRoom->getFloorHeight(true) < gStepsPerInch) {
                upper->setFlags(upper->getFlags() | kNearFoundation);
            }
        }
    } else if (lower != nullptr) {
        // Gives the lower neighbour its ceiling back when the floor is no longer shared. If the
        // lower room is the edited one, its ceiling bit was already set from mCeilingOver and must
        // not be overwritten.
        if (lower != r && type != RoomType::kOpenBelow) {
            lower->setFlags(lower->getFlags() & ~kNoCeiling);
        }
        lower->setFlags(mSlabOmitted ? lower->getFlags() | kSlabOmitted : lower->getFlags() & ~kSlabOmitted);
    }
}

void RoomDialog::refitCeilings()
{
    const int32_t before = mRoom.getCeilingHeight(0);
    // The user is told only when the fit raised the ceiling; a lowered one goes through silently.
    // The document's rooms are invalidated either way.
    if (mPlan != nullptr && mRoom.fitCeilingToFloorAbove(0) != 0) {
        const int32_t after = mRoom.getCeilingHeight(0);
        if (after > before) {
            // A ceiling raised past six feet makes the room tall enough for a slab, so the
            // omission is withdrawn.
            if (after > slabHeightLimit() && mRoom.getRoomPar() != nullptr) {
                roomParam* par = mRoom.getRoomPar();
                par->setFlags(par->getFlags() & ~kSlabOmitted);
            }
            getMessagingSystem().report(kRoomDialogSource, __LINE__, kWarning, kCeilingRaisedMessage, nullptr, {},
                                        {std::string(formatLength(before)), std::string(formatLength(after))});
        }
        if (Document* document = mPlan != nullptr ? mPlan->getDocument() : nullptr) {
            document->invalidateRooms();
        }
    }
    // The room below is fitted as well, because this room's floor may have moved. A raise there is
    // not reported.
    if (mRoomBelow != nullptr) {
        const int32_t belowBefore = mRoomBelow->getCeilingHeight(0);
        if (mRoomBelow->fitCeilingToFloorAbove(1) != 0) {
            const int32_t belowAfter = mRoomBelow->getCeilingHeight(0);
            if (belowAfter > belowBefore && belowAfter > slabHeightLimit() && mRoomBelow->getRoomPar() != nullptr) {
                roomParam* par = mRoomBelow->getRoomPar();
                par->setFlags(par->getFlags() & ~kSlabOmitted);
            }
            if (Document* document = mPlan != nullptr ? mPlan->getDocument() : nullptr) {
                document->invalidateRooms();
            }
        }
    }
}

int RoomDialog::doModal()
{
    // Kept for the comparison after OK. They are copied as values because the room is edited, and
    // its parameters may be replaced, while the dialog runs.
    const roomParam* par = mRoom.getRoomPar();
    const uint32_t flags = par != nullptr ? par->getFlags() : 0;
    const int32_t floorHeight = par != nullptr ? par->getFloorHeight() : 0;
    const int32_t ceilingHeight = par != nullptr ? par->getCeilingHeight() : 0;
    const int32_t stemHeight = par != nullptr ? par->getStemWallHeight() : 0;
    const int32_t typeBefore = mSavedRoomType;
    const fillStyle fillBefore = mRoom.getFill();
    const int result = attributesDlg::doModal();
    // Zero or less means the dialog was not accepted. Type changes go into the room as soon as
    // they are chosen, so they have to be taken back here.
    if (result <= 0) {
        restoreRoomState();
        return result;
    }
    // The framing built under a deck goes with its deck type.
    if (typeBefore == RoomType::kDeck && mRoom.getRoomType() != RoomType::kDeck) {
        mRoom.removeDeckFraming(mRoom.getLabelPoint());
        // No longer a deck, the room is no framed one either.
        mRoom.setDeckFramed(false);
    }
    // The General page's values reach the rooms only when the page was
    // shown.
    if (mGeneral != nullptr && mGeneral->isInitialised()) {
        applyGeneral();
        applyStructure();
    }
    Document* document = mPlan != nullptr ? mPlan->getDocument() : nullptr;
    // Fetched again rather than reusing the earlier pointer, which need not be valid after the
    // dialog has run.
    par = mRoom.getRoomPar();
    const bool heightsChanged = par != nullptr && (par->getFloorHeight() != floorHeight ||
                                                   par->getCeilingHeight() != ceilingHeight ||
                                                   par->getStemWallHeight() != stemHeight);
    const uint32_t flagsNow = par != nullptr ? par->getFlags() : 0;
    if (document != nullptr && (heightsChanged || flagsNow != flags || mRoom.getRoomType() != typeBefore)) {
        document->invalidateRooms();
    }
    // The exclusive or leaves the bits that differ, so the fascia is rebuilt only if the roof or
    // soffit setting changed; a new ceiling or floor bit alone does not trigger it.
    if (document != nullptr && ((flagsNow ^ flags) & (kNoRoof | kSoffitCeiling)) != 0) {
        document->invalidateFascia();
    }
    // Runs after the heights and flags are stored, since the fit compares the ceilings with the
    // floors as they now stand.
    refitCeilings();
    if (TovelView* view = getViewPtr()) {
        // The room's fill and, after a new type, its label show on their
        // layers.
        if (!(mRoom.getFill() == fillBefore)) {
            view->ensureLayerUsable(kRoomDialogFillLayer);
        }
        if (mRoom.getRoomType() != typeBefore) {
            if (textObj* label = mRoom.getLabel()) {
                view->ensureLayerUsable(label->getEffectiveLayerId());
            }
        }
        view->invalidateWindow(true);
    }
    markDocumentChanged();
    return result;
}

// The dialog holds a reference to the room and runs to its end inside this call, so the room must
// exist until it returns. A result above 0 means the changes were kept.
int openRoomDialog(room& edited, std::vector<lobject*> objects, TovelView* view, coreWindow* owner,
                   const Location2& location)
{
    RoomDialog dialog(edited, std::move(objects), view, owner, location);
    return dialog.doModal();
}

int32_t room::openDialog(edit& context)
{
    // No dialog opens while updates are suppressed; the 0 returned reads like a cancelled dialog,
    // with nothing changed.
    if (context.isSuppressUpdates()) {
        return 0;
    }
    return openRoomDialog(*this, getDialogSelection(context), &context.getView(), nullptr, context.getPickPoint());
}
