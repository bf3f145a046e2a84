// A wall's settings as other subsystems change them: materials, railing
// sizes and defaults, its footing sizes, the checks of its openings, the
// height at which a new pony wall splits, its terrain companion and its
// railing symbols when it moves to another document.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/Line.h"
#include "cad/cirArc.h"
#include "document/Document.h"
#include "document/WallType.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "openings/opening.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "shape/moldingObject.h"
#include "symbols/baseSymbol.h"
#include "terrain/RetainingWallParts.h"
#include "terrain/Terrain.h"
#include "wall/Wall.h"
#include "wall/foundation.h"
#include "wall/ponyWallDefaults.h"

namespace {

// Resolves, repairs and changes settings of a wall. A material slot holds its own number or the
// unset mark 0x8000, which sends the lookup on to the railing defaults, the wall type or the plan.
// Heights come from the segments in mHeightSegments, and two bits of mWallFlags tell whether top
// and bottom are automatic. Many methods reach defaults, terrain or document through mPlan, which
// may be null, so they test it first. The last methods work out points beside the wall's line,
// straight or curved.
constexpr uint16_t kUnsetMaterial = 0x8000;
constexpr int32_t kWallMaterialCount = 4; // wNUMWALLMAT
constexpr int kPonyDefaultsSlot = 16;

} // namespace

// --- Materials ------------------------------------------------------------------------

void Wall::setMaterialNumberChecked(int32_t which, int16_t number)
{
    if (which < 0 || which >= kWallMaterialCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "which < wNUMWALLMAT");
        return;
    }
    setWallMaterial(which, static_cast<uint16_t>(number));
    if (isRailing() && which == 0) {
        // The rail takes the railing's own material, defaults resolved.
        const int16_t resolved = getMaterialNumber(mPlan != nullptr ? mPlan->getGenInfo() : nullptr, 0, true);
        for (int32_t i = 0; i < mMouldings->size(); ++i) {
            if (lobject* moulding = mMouldings->getAt(i)) {
                moulding->setMaterialNumber(0, resolved);
            }
        }
    }
}

// The wall's own number wins. When it is unset, the caller gets either the mark itself (useDefault
// false) or the result of getDefaultMaterialNumber.
int16_t Wall::getMaterialNumber(const genPlanInfo* planInfo, int32_t which, bool useDefault) const
{
    const uint16_t own = getWallMaterial(which);
    if (own != kUnsetMaterial) {
        return static_cast<int16_t>(own);
    }
    if (!useDefault) {
        return static_cast<int16_t>(kUnsetMaterial);
    }
    // A missing plan info is reported but does not stop the lookup, which then ends in the unset
    // mark.
    if (planInfo == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "gInfo != NULL");
    }
    return getDefaultMaterialNumber(planInfo, which);
}

// Railings have their own chain of defaults. Other walls take slots 1 and 2 from their wall type's
// lines, and whatever finds no number there falls through to the plan's default 0.
int16_t Wall::getDefaultMaterialNumber(const genPlanInfo* planInfo, int32_t which) const
{
    if (isRailing()) {
        return getRailingDefaultMaterial(planInfo, which);
    }
    if (getWallTypeIndex() > 0 && planInfo != nullptr) {
        if (which == 1 || which == 2) {
            const WallType& type = mMainPart.getWallType();
            // Slot 1 reads the first line and slot 2 the last but one, so a type of 4 lines gives
            // 0 and 2. A type with a single line gives -1 for slot 2, which the range test below
            // turns away.
            const int32_t layer = which == 1 ? 0 : type.getLineCount() - 2;
            if (layer >= 0 && layer < type.getLineCount()) {
                const int16_t number = type.getLine(layer).wloMaterialID;
                if (static_cast<uint16_t>(number) != kUnsetMaterial) {
                    return number;
                }
            }
        } else {
            reportInternalError(__FILE_NAME__, __LINE__, 314007958);
        }
    }
    return planInfo != nullptr ? planInfo->getDefaultMaterialNumber(0) : static_cast<int16_t>(kUnsetMaterial);
}

// Picks the defaults object that getRailingDefaultMaterial asks for. Either bit of 0x6000 is
// enough for 15 and takes precedence over 0x20000.
int32_t Wall::getRailingDefaultKind() const
{
    if ((mRailingFlags & 0x6000) != 0) {
        return 15;
    }
    return (mRailingFlags & 0x20000) != 0 ? 23 : 4;
}

int16_t Wall::getRailingDefaultMaterial(const genPlanInfo* planInfo, int32_t which) const
{
    if (planInfo == nullptr) {
        return static_cast<int16_t>(kUnsetMaterial);
    }
    // A wall that is itself the defaults object is passed over, so that its own number is not
    // handed back as its default. The plan's numbers below then decide, as they do when the
    // defaults object has the slot unset.
    if (const auto* defaults = dynamic_cast<const Wall*>(planInfo->getDefaultObject(getRailingDefaultKind()));
        defaults != nullptr && defaults != this) {
        const uint16_t number = defaults->getWallMaterial(which);
        if (number != kUnsetMaterial) {
            return static_cast<int16_t>(number);
        }
    }
    switch (which) {
    case 0:
    case 1:
        return planInfo->getDefaultMaterialNumber(19);
    case 2:
        return planInfo->getDefaultMaterialNumber(20);
    case 3:
        return planInfo->getDefaultMaterialNumber(0);
    default:
        return static_cast<int16_t>(kUnsetMaterial);
    }
}

// The count covers the same order that getMaterialChild uses: symbols first, then coverings. With
// 2 symbols and 3 coverings, index 2 is the first covering. Change the two methods together.
int32_t Wall::numMaterialChildren() const
{
    return numSymbols() + static_cast<int32_t>(mCoverings.size());
}

lobject* Wall::getMaterialChild(int32_t index) const
{
    if (index >= 0 && index < numSymbols()) {
        return getSymbol(index);
    }
    const int32_t covering = index - numSymbols();
    if (covering >= 0 && covering < static_cast<int32_t>(mCoverings.size())) {
        // The pointer leads to an element held in the wall's own list, so the caller must not
        // delete it.
        return const_cast<Wallcovering*>(&mCoverings[size_t(covering)]);
    }
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
    return nullptr;
}

// --- Railing sizes and footing ------------------------------------------------------------

void Wall::setThickness(double thickness)
{
    // The old thickness has to be read before it is overwritten, because the newel factor below
    // compares against it.
    const double before = mMainPart.getThickness();
    mMainPart.setOwnThickness(thickness);
    if (!isRailing()) {
        return;
    }
    const double after = mMainPart.getThickness();
    setRailWidth(after);
    // A member much wider than the railing was stays wider than it.
    const double factor = before * 1.25 < mNewelWidth * gFineIncrement ? 1.5 : 1.0;
    // The newel width is stored as a short in fine increments, hence the scaling. Going from
    // thickness 4 to 6, a newel of 5.5 exceeds 4 * 1.25 and becomes 9, while one of 4.5 becomes 6.
    mNewelWidth = toShort(after * gLengthSubdivisions * factor);
}

// Copies the footing width and height of the plan's default foundation, converting them from fine
// increments. Without a plan or a default foundation the present sizes stay.
void Wall::resetFootingFromFoundation()
{
    const foundation* settings = mPlan != nullptr ? findDefaultFoundation(mPlan) : nullptr;
    if (settings == nullptr) {
        return;
    }
    mFootingPart.setOwnThickness(settings->getFootingWidth() * gFineIncrement);
    mFootingHeight = settings->getFootingHeight() * gFineIncrement;
}

void Wall::setAutoFootingBottom(bool on)
{
    const bool wasOn = mAutoFootingBottom != 0;
    mAutoFootingBottom = on ? 1 : 0;
    // Just the change from off to on works the footing out again; switching off leaves it as it
    // stands.
    if (on && !wasOn) {
        refreshFooting();
    }
}

// --- Openings and heights -------------------------------------------------------------------

void Wall::checkOpenings()
{
    const double length = getLength();
    // The limit leaves room for a thickness at either end plus a tenth: length 100 and thickness 5
    // give 121. Positions from -60.5 to 110 are then accepted, and one outside them goes to the
    // middle, 50.
    const double limit = (2.0 * getThickness() + length) * 1.1;
    for (lobject* hosted : mOpenings) {
        auto* placed = dynamic_cast<opening*>(hosted);
        if (placed == nullptr || !placed->isPlaced()) {
            continue;
        }
        auto report = [&](int code) { getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, code); };
        const double along = placed->getPositionAlong();
        if (along > length * 1.1 || along < -limit / 2.0) {
            placed->setPositionAlong(length / 2.0);
            report(272032199);
        }
        if (placed->getWidth() > limit) {
            placed->setWidth(limit);
            report(272032200);
        }
        if (placed->getWidth() < 0.0) {
            placed->setWidth(12.0);
            report(272032200);
        }
        const int32_t clearance = placed->getCustomClearance();
        if (clearance < 0 || clearance * gFineIncrement > limit) {
            placed->setCustomClearance(0);
            report(272032201);
        }
        if (placed->getSecondCustomSize() < 0.0) {
            placed->setSecondCustomSize(0.0);
            report(272032201);
        }
    }
}

// Suggests the height at which to split the wall, from its highest top and lowest base. It answers
// 0 when there is no floor or when the wall already has a split segment.
double Wall::getDefaultSplitHeight() const
{
    plan* floor = getFloor();
    if (floor == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getBasePlanPtrAs<plan>() != NULL");
        return 0.0;
    }
    // The extreme values mark "nothing found yet", so any real height replaces them. If one is
    // still there after both searches, it becomes 0 before it can reach the arithmetic.
    double top = -std::numeric_limits<double>::max();
    double bottom = std::numeric_limits<double>::max();
    if (!mHeightSegments.empty()) {
        for (const WallHeightSegment& segment : mHeightSegments) {
            if (segment.getKind() == WallHeightSegment::kPonySplit) {
                return 0.0;
            }
            if (segment.getKind() == WallHeightSegment::kTop) {
                top = std::max({top, segment.getHeight(0), segment.getHeight(1)});
            } else if (segment.getKind() == WallHeightSegment::kBase) {
                bottom = std::min({bottom, segment.getHeight(0), segment.getHeight(1)});
            }
        }
    }
    // The heights at the two ends widen the range (or, without segments,
    // give it).
    for (int16_t end = 0; end < 2; ++end) {
        bool failed = false;
        const double endTop = getHeightAt(getEndPoint(end), WallHeightSegment::kTop, 0, failed);
        if (!failed) {
            top = std::max(top, endTop);
        }
        // The flag is shared by both lookups, so a failed top must not make the base look failed
        // too.
        failed = false;
        const double endBottom = getHeightAt(getEndPoint(end), WallHeightSegment::kBase, 0, failed);
        if (!failed) {
            bottom = std::min(bottom, endBottom);
        }
    }
    if (top == -std::numeric_limits<double>::max()) {
        top = 0.0;
    }
    if (bottom == std::numeric_limits<double>::max()) {
        bottom = 0.0;
    }
    if (!isFoundationWall()) {
        // The room on side 1 at the middle of the wall gives the floor to measure from, replacing
        // the lowest base found so far.
        const RoomWallSide* link = findRoomWallSide(1, getLength() / 2.0, false);
        if (link != nullptr && link->roomPtr != nullptr && link->roomPtr->hasFloorAndCeiling()) {
            bottom = link->roomPtr->getFloorHeight();
        }
    }
    const auto* defaults = dynamic_cast<const ponyWallDefaults*>(floor->getDefaultObject(kPonyDefaultsSlot));
    const double split = defaults != nullptr ? defaults->getLength() * gFineIncrement : 0.0;
    // The default counts from the bottom and must fall inside the wall. With bottom 10 and top
    // 106, a default of 36 gives 46, but one of 120 is too high and the middle, 58, is taken.
    if (split > 0.0 && split < top - bottom) {
        return bottom + split;
    }
    return (top + bottom) / 2.0;
}

// --- Automatic heights and the height profile ---------------------------------------

namespace {

// A set bit means the height is fixed, so a wall with neither bit set is automatic at both top and
// bottom.
constexpr uint32_t kTopHeightFixed = 0x100;
constexpr uint32_t kBottomHeightFixed = 0x200;

} // namespace

// A retaining wall answers false whatever its bit says.
bool Wall::isTopHeightAuto() const
{
    return !isRetainingWall() && (mWallFlags & kTopHeightFixed) == 0;
}

bool Wall::isBottomHeightAuto() const
{
    return !isRetainingWall() && (mWallFlags & kBottomHeightFixed) == 0;
}

void Wall::setTopHeightAuto(bool on)
{
    setHeightAutoBit(kTopHeightFixed, on);
}

void Wall::setBottomHeightAuto(bool on)
{
    setHeightAutoBit(kBottomHeightFixed, on);
}

void Wall::setHeightAutoBit(uint32_t bit, bool on)
{
    // Read from the bit and not from isTopHeightAuto or isBottomHeightAuto, which answer false for
    // a retaining wall. Through them, fixing such a wall's height would look like no change and be
    // skipped.
    const bool wasOn = (mWallFlags & bit) == 0;
    if (wasOn == on) {
        return;
    }
    // Fixing a height keeps its present value, so nobody has to be told.
    if (!on) {
        mWallFlags |= bit;
        return;
    }
    mWallFlags &= ~bit;
    if (mPlan == nullptr) {
        return;
    }
    // A retaining wall's heights follow the terrain, which is told to take
    // them again; any other wall has the rooms rebuilt.
    if (isRetainingWall()) {
        if (TerrainSpace::Terrain* terrain = mPlan->getTerrain()) {
            terrain->noteWallChanged(*this);
        }
        return;
    }
    if (Document* document = mPlan->getDocument()) {
        document->invalidateRooms();
    }
}

// --- The terrain companion and other documents ---------------------------------------

TerrainSpace::RetainingWall* Wall::getRetainingWallObject()
{
    if (!isRetainingWall()) {
        return nullptr;
    }
    return &TerrainSpace::getRetainingWall(*this);
}

void Wall::transferToPlan(basePlan& from, basePlan& to)
{
    // The base class moves the wall first. Its railing symbols follow when the plans differ and
    // the target has a document; a link with no symbol behind it is skipped.
    lobject::transferToPlan(from, to);
    Document* target = to.getDocument();
    if (&from == &to || target == nullptr) {
        return;
    }
    for (SymbolLink* link : {&mBalusterSymbol, &mNewelSymbol, &mPanelSymbol}) {
        if (auto* symbol = dynamic_cast<baseSymbol*>(link->getTarget())) {
            symbol->transferToDocument(*target);
        }
    }
}

// Throws away the whole height profile, tops and bases included, and leaves one split segment from
// 0 to the present length. After this getDefaultSplitHeight answers 0.
void Wall::setUniformHeight(double height)
{
    WallHeightSegment uniform(WallHeightSegment::kPonySplit, height, height);
    uniform.setPosition(0, 0.0);
    uniform.setPosition(1, getLength());
    mHeightSegments.assign(1, uniform);
}

// --- Points along the wall -----------------------------------------------------------------

Location2 Wall::getOpeningLinePoint(const Location2& point, double acrossOffset, double alongOffset, uint32_t flags,
                                    double secondOffset) const
{
    const Vector2 normal = getRightNormalAt(point);
    // The wall's direction at the point: a quarter turn back from the right
    // normal (the chord's direction would do for a straight wall only).
    const Vector2 along(-normal.dy, normal.dx);
    const auto* arc = dynamic_cast<const cirArc*>(mRefLine.get());
    if (arc != nullptr && (flags & kOpeningPointAlongArc) != 0) {
        // Back along the arc itself, then across at the place reached.
        const Location2 centre = arc->getCenter();
        const double radius = arc->getRadius();
        // Arc length over radius gives the turn in radians: 50 back on radius 100 is 0.5. Going
        // back raises the angle on a clockwise arc and lowers it on the other kind. A zero radius
        // gives no turn.
        const double turn = radius > 0.0 ? alongOffset / radius : 0.0;
        const double angle =
            std::atan2(point.y - centre.y, point.x - centre.x) + (arc->isClockwise() ? turn : -turn);
        const Location2 onArc(centre.x + radius * std::cos(angle), centre.y + radius * std::sin(angle));
        const Vector2 there = getRightNormalAt(onArc);
        return Location2(onArc.x + there.dx * acrossOffset, onArc.y + there.dy * acrossOffset);
    }
    // With the chord flag just secondOffset is stepped here and corrected for the curve; the
    // remainder is added at the end.
    const double back = (flags & kOpeningPointChord) != 0 ? secondOffset : alongOffset;
    Location2 result(point.x + normal.dx * acrossOffset - along.dx * back,
                     point.y + normal.dy * acrossOffset - along.dy * back);
    if (arc != nullptr) {
        const bool counter = !arc->isClockwise();
        bool correct = true;
        if ((flags & kOpeningPointLayerTest) != 0) {
            // Only points across the middle of the main layer land on the
            // arc through them.
            const double middle = (getLayerLineOffset(0, 0, 1) + getLayerLineOffset(1, 0, 1)) / 2.0;
            const int outcome = middle < acrossOffset ? 1 : 0;
            // The right side is the outer side of a counterclockwise arc and the inner side of a
            // clockwise one. The test therefore passes for points on the outer side of the middle
            // in both cases.
            correct = outcome == (counter ? 1 : 0);
        }
        if (correct) {
            // The right normal points away from the centre on a counterclockwise arc, so the
            // offset adds to the radius there and takes from it on a clockwise one.
            const double m = counter ? arc->getRadius() + acrossOffset : arc->getRadius() - acrossOffset;
            // How far a tangent step leaves the arc: with m 100 and 10 back, 100 - sqrt(9900) is
            // about 0.5. The lower bound keeps the root real when the step is longer than m.
            const double pull = m - std::sqrt(std::max(m * m - back * back, 0.0001));
            // Toward the centre along the radius through the given point, so
            // that the moved point lies on the arc of radius m.
            const Vector2 inward(arc->getCenter().x - point.x, arc->getCenter().y - point.y);
            result.x += inward.dx * pull;
            result.y += inward.dy * pull;
        }
    }
    // The remainder runs straight on, without a curve correction. With alongOffset 30 and
    // secondOffset 10, the first 10 are corrected above and 20 are added here, so a straight wall
    // still moves 30 in all.
    if ((flags & kOpeningPointChord) != 0) {
        result.x -= along.dx * (alongOffset - secondOffset);
        result.y -= along.dy * (alongOffset - secondOffset);
    }
    return result;
}

// The end index is ignored; the point alone decides the normal.
Vector2 Wall::getEndNormal(int16_t, const Location2& point) const
{
    return getRightNormalAt(point);
}
