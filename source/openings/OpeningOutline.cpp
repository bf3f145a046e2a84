// The closed outline of an opening in plan (with the casings on the faces
// that show trim), the hole it cuts through its wall, and the mate that
// stands for it in the other wall of a double wall.
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "cad/Line.h"
#include "cad/PolygonBoolean.h"
#include "cad/polyLine.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "document/Document.h"
#include "document/SparsePtrArray.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "foundation/pvector.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

// The plan option that leaves the casings out of the openings' extents.
constexpr int kCasingsIgnoredOption = 55;
// The state flags that draw a face's casing run instead of its plain edge.
constexpr uint32_t kCasingRunFlags = 0x4000 | 0x8000;

void appendSegment(polyLineS2& outline, const Location2& from, const Location2& to)
{
    outline.appendEdge(new Line(pvector(from, to)));
}

Vector2 unitBetween(const Location2& from, const Location2& to)
{
    const double dx = to.x - from.x;
    const double dy = to.y - from.y;
    const double length = std::hypot(dx, dy);
    return length > 0.0 ? Vector2(dx / length, dy / length, 1.0) : Vector2(0.0, 0.0, 0.0);
}

Location2 outlineStep(Location2 at, const Vector2& direction, double distance)
{
    at += direction * distance;
    return at;
}

void replaceHolder(polyLine*& holder, std::unique_ptr<polyLineS2> outline)
{
    delete holder;
    holder = outline.release();
}

} // namespace

double opening::getHoleClearance() const
{
    const plan* floor = mWall != nullptr ? mWall->getFloor() : nullptr;
    const genPlanInfo* info = floor != nullptr ? floor->getGenInfo() : nullptr;
    return info != nullptr ? info->getOpeningClearance() * floor->getFineIncrement() / 2.0 : 0.0;
}

bool opening::showsCasingInOutline(int16_t face) const
{
    const Document* document = getWall() != nullptr ? getWall()->getDocument() : nullptr;
    if (document != nullptr && document->hasDisplayOption(kCasingsIgnoredOption)) {
        return false;
    }
    if (mMateKind == 0 && (mFlags2 & kMadeAsMate) != 0) {
        // A plain mate leaves the face its wall gives as its side plain, and
        // takes the other face's decision from its mate.
        const int32_t command = which() == 9 ? 335 : 341;
        if (mWall != nullptr && mWall->getSideAt(mPositionAlong, command) == face) {
            return false;
        }
        if (const opening* mate = getOpeningMate()) {
            return mate->hasTrimOnFace(face);
        }
    }
    return hasTrimOnFace(face);
}

polyLine* opening::getOutlinePolyLine(polyLine*& holder, int32_t mode)
{
    auto outline = std::make_unique<polyLineS2>();
    outline->setClosed(false);
    std::array<Location2, 4> corners;
    if (!getPlanCorners(corners)) {
        replaceHolder(holder, std::move(outline));
        return holder;
    }
    const double standOut = gRoundUnitsPerInch;
    // Face 0 runs from corner 0 to corner 1, face 1 from corner 2 to corner
    // 3; each face's outward direction points away from the other face.
    const auto faceEdge = [&](int16_t face) {
        const Location2& from = corners[face == 0 ? 0 : 2];
        const Location2& to = corners[face == 0 ? 1 : 3];
        const bool casing = showsCasingInOutline(face) && (getStateFlags() & kCasingRunFlags) != 0;
        if (!casing) {
            appendSegment(*outline, from, to);
            return;
        }
        // The casing stands a nominal inch out of the face and reaches its
        // width beyond each jamb: face 0 takes the exterior casing width,
        // face 1 the interior one.
        const double reach = getSizeLength(face == 0 ? 1 : 0);
        const Vector2 along = unitBetween(from, to);
        const Vector2 outward = unitBetween(corners[face == 0 ? 3 : 1], from);
        const Location2 backAtFrom = outlineStep(from, along, -reach);
        const Location2 backAtTo = outlineStep(to, along, reach);
        appendSegment(*outline, from, backAtFrom);
        appendSegment(*outline, backAtFrom, outlineStep(backAtFrom, outward, standOut));
        appendSegment(*outline, outlineStep(backAtFrom, outward, standOut), outlineStep(backAtTo, outward, standOut));
        appendSegment(*outline, outlineStep(backAtTo, outward, standOut), backAtTo);
        appendSegment(*outline, backAtTo, to);
    };
    faceEdge(0);
    if (mode != 0) {
        appendSegment(*outline, corners[1], corners[2]);
    }
    faceEdge(1);
    if (mode != 1) {
        appendSegment(*outline, corners[3], corners[0]);
    }
    outline->setClosed(mode == -1);

    if (mode == -1 && (mFlags2 & kMadeItsMate) != 0) {
        if (opening* mate = getOpeningMate()) {
            polyLine* mateHolder = nullptr;
            mate->getOutlinePolyLine(mateHolder, -1);
            std::shared_ptr<polyLineS> mine(outline.release());
            std::shared_ptr<polyLineS> theirs(static_cast<polyLineS*>(mateHolder));
            PolyLineSPtrList united;
            if (unitePolyLines({mine, theirs}, united) && united.size() == 1 &&
                dynamic_cast<polyLineS2*>(united.front().get()) != nullptr) {
                outline.reset(new polyLineS2(*static_cast<polyLineS2*>(united.front().get())));
            } else {
                outline.reset(new polyLineS2(*static_cast<polyLineS2*>(mine.get())));
            }
        }
    }
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floor, ceiling, bottom, top);
    outline->setElevation(top);
    outline->setThickness(top - bottom);
    replaceHolder(holder, std::move(outline));
    return holder;
}

polyLine* opening::getHolePolyLine(polyLine*& holder, int32_t mode)
{
    auto hole = std::make_unique<polyLineS2>();
    hole->setClosed(false);
    std::array<Location2, 4> corners;
    if (!getPlanCorners(corners)) {
        replaceHolder(holder, std::move(hole));
        return holder;
    }
    // Each jamb goes out along its face by half the plan's hole clearance.
    const double g = getHoleClearance();
    const Vector2 along0 = unitBetween(corners[0], corners[1]);
    const Vector2 along1 = unitBetween(corners[3], corners[2]);
    corners[0] = outlineStep(corners[0], along0, -g);
    corners[1] = outlineStep(corners[1], along0, g);
    corners[2] = outlineStep(corners[2], along1, g);
    corners[3] = outlineStep(corners[3], along1, -g);
    appendSegment(*hole, corners[0], corners[1]);
    if (mode != 0) {
        appendSegment(*hole, corners[1], corners[2]);
    }
    appendSegment(*hole, corners[2], corners[3]);
    if (mode != 1) {
        appendSegment(*hole, corners[3], corners[0]);
    }
    hole->setClosed(mode == -1);
    double floor = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floor, ceiling, bottom, top);
    hole->setElevation(top + g);
    hole->setThickness(top - bottom + 2.0 * g);
    replaceHolder(holder, std::move(hole));
    return holder;
}

// --- The mate in the other wall of a double wall -----------------------------------

opening* opening::getOpeningMate() const
{
    if (!hasMate() || mWall == nullptr) {
        return nullptr;
    }
    // The two ends of a mate link share one number; the other end is the
    // opening of the same floor that names it and was made the other way.
    const uint32_t wanted = (mFlags2 & kMadeItsMate) != 0 ? kMadeAsMate : kMadeItsMate;
    const auto matches = [&](const lobject* object) -> opening* {
        auto* other = dynamic_cast<opening*>(const_cast<lobject*>(object));
        if (other == nullptr || other == this || !(other->getMateReference() == getMateReference()) ||
            (other->getFlags2() & wanted) == 0) {
            return nullptr;
        }
        return other;
    };
    plan* floor = mWall->getFloor();
    if (floor == nullptr) {
        for (const lobject* object : mWall->getOpeningList()) {
            if (opening* found = matches(object)) {
                return found;
            }
        }
        return nullptr;
    }
    SparsePtrArray<Wall*>& walls = floor->getWalls();
    for (int32_t i = 0; i < walls.size(); ++i) {
        const Wall* wall = walls.getAt(i);
        if (wall == nullptr) {
            continue;
        }
        for (const lobject* object : wall->getOpeningList()) {
            if (opening* found = matches(object)) {
                return found;
            }
        }
    }
    return nullptr;
}

namespace {

// A number no mate link of the floor uses yet.
uint32_t freshMateNumber(const Wall& wall)
{
    uint32_t highest = 0;
    const auto note = [&](const Wall& each) {
        for (const lobject* object : each.getOpeningList()) {
            const auto* other = dynamic_cast<const opening*>(object);
            if (other != nullptr && other->hasMate()) {
                highest = std::max(highest, other->getMateReference().target);
            }
        }
    };
    plan* floor = wall.getFloor();
    if (floor == nullptr) {
        note(wall);
    } else {
        SparsePtrArray<Wall*>& walls = floor->getWalls();
        for (int32_t i = 0; i < walls.size(); ++i) {
            if (const Wall* each = walls.getAt(i)) {
                note(*each);
            }
        }
    }
    return highest + 1;
}

} // namespace

opening* opening::makeMate()
{
    if ((mFlags2 & kEditCopy) != 0 || mWall == nullptr) {
        return nullptr;
    }
    Wall* paired = mWall->getPairedWall(*this);
    if (paired == nullptr) {
        return nullptr;
    }
    if (opening* existing = getOpeningMate()) {
        return existing;
    }
    // The opening must lie wholly inside the stretch of its wall the other
    // openings and the wall's ends leave free.
    double spanStart = 0.0;
    double spanEnd = 0.0;
    mWall->findFreeSpan(this, mPositionAlong, spanStart, spanEnd, 0, nullptr, mTopHeight, mBottomHeight, false,
                        false);
    constexpr double kSlack = 1e-9;
    if (mPositionAlong - mWidth / 2.0 < spanStart - kSlack || mPositionAlong + mWidth / 2.0 > spanEnd + kSlack) {
        return nullptr;
    }
    Document* document = mWall->getDocument();
    std::unique_ptr<opening> mate;
    // A door, fireplace, bay or bow window is matched by a door; the rest
    // by a window.
    const int16_t kind = which();
    const bool doorMate = kind == 9 || kind == 11 || kind == 12 || kind == 13;
    if (doorMate) {
        mate = std::make_unique<door>(document);
    } else {
        mate = std::make_unique<nwindow>(document);
    }
    const uint32_t number = freshMateNumber(*mWall);
    setFlags2(getFlags2() | kMadeItsMate);
    mate->setFlags2(mate->getFlags2() | kMadeAsMate);
    setMateReference(MateReference{number, number});
    mate->setMateReference(MateReference{number, number});
    opening* made = mate.release();
    updateMate(*made, *paired);
    // The mate of a door or window faces neither side; that of a
    // fireplace, bay or bow window faces as this wall does there.
    made->setExteriorSide(kind == 11 || kind == 12 || kind == 13 ? mWall->getSideAt(mPositionAlong, 335) : int16_t{4});
    paired->addOpening(made, 0, true);
    paired->update(Wall::kUpdateFromHosted);
    return made;
}

void opening::updateMate(opening& mate, Wall& paired) const
{
    const Location2 centre = mWall->getPointAlong(mPositionAlong);
    const double along = paired.getDistanceAlong(centre);
    mate.setPositionAlong(along);
    mate.setPosition(paired.getPointAlong(along));
    double width = mWidth;
    int32_t top = mTopHeight;
    int32_t bottom = mBottomHeight;
    if (mMateKind == 1) {
        // A rough hole reaches beyond the casing at the sides and the top
        // (and, under a window, the bottom).
        width += 2.0 * mMateCasing[0] * gFineIncrement;
        top += mMateCasing[1];
        if (which() != 9) {
            bottom -= mMateCasing[1];
        }
    }
    mate.setWidth(width);
    mate.setTopHeight(top);
    mate.setBottomHeight(bottom);
    mate.mRoughOpening = mRoughOpening;
    if (mMateKind == 2) {
        copyFullMateSettings(mate);
    } else if (auto* leaf = dynamic_cast<door*>(&mate)) {
        leaf->setDoorStyle(0);
    }
    mate.setArchType(mArchType);
    mate.setArchHeight(mArchHeight);
    if (mMateKind == 1 && mArchType == 2 && mArchHeight > 0) {
        // The round arch of a rough hole grows about the same centre by the
        // casing at its sides.
        const double half = mWidth / 2.0;
        const double casing = mMateCasing[0] * gFineIncrement;
        const double rise = mArchHeight * gFineIncrement;
        const double radius = casing + (rise * rise + half * half) / (2.0 * rise);
        const double reach = half + casing;
        if (radius > reach) {
            const double grown = radius - std::sqrt(radius * radius - reach * reach);
            mate.setArchHeight(static_cast<int16_t>(std::lround(grown / gFineIncrement)));
        }
    }
    mate.setArchRadius(mWidth > 0.0 ? static_cast<int16_t>(std::rint(mArchRadius * width / mWidth)) : mArchRadius);
    // A full copy in a wall that runs the other way is this opening seen
    // from the other end.
    if (mMateKind == 2 && !mWall->isSameDirectionAsWall(paired, 0.0001)) {
        mate.mirrorOpening();
    }
    copySettingsTo(mate);
}

void opening::copySettingsTo(opening& mate) const
{
    constexpr uint32_t kMateFlagMask = 0x860E0F;
    constexpr uint8_t kNoSills = 0x21;
    mate.setMateKind(mMateKind);
    mate.setStateFlags(kMateFlagMask, false);
    mate.setStateFlags(getStateFlags() & kMateFlagMask, true);
    const uint32_t casings = kInteriorCasingSuppressed | kExteriorCasingSuppressed;
    if (mMateKind == 2) {
        mate.setStateFlags(casings | kLabelSuppressedFlag, false);
        mate.setStateFlags(getStateFlags() & (casings | kLabelSuppressedFlag), true);
        mate.setThirdOptions(static_cast<uint8_t>((mate.getThirdOptions() & ~kNoSills) | (mThirdOptions & kNoSills)));
        const auto* own = dynamic_cast<const door*>(this);
        if (auto* leaf = dynamic_cast<door*>(&mate); leaf != nullptr && own != nullptr) {
            leaf->setDoorFlags(own->getDoorFlags());
        }
    } else {
        // A plain or rough mate shows neither casing, sill nor label.
        mate.setStateFlags(casings | kLabelSuppressedFlag, true);
        mate.setThirdOptions(static_cast<uint8_t>(mate.getThirdOptions() | kNoSills));
    }
}

void opening::mirrorOpening()
{
    // Each pair of jamb flags changes places.
    const uint32_t flags = getStateFlags();
    const auto swapped = [flags](uint32_t first, uint32_t second) {
        return ((flags & first) != 0 ? second : 0u) | ((flags & second) != 0 ? first : 0u);
    };
    const uint32_t pairs = 0x1 | 0x2 | 0x4 | 0x8 | kHalfArchLeft | kHalfArchRight;
    const uint32_t mirrored = swapped(0x1, 0x2) | swapped(0x4, 0x8) | swapped(kHalfArchLeft, kHalfArchRight);
    setStateFlags(pairs, false);
    setStateFlags(mirrored, true);
}

bool opening::isManagedObject() const
{
    return (mFlags2 & kMadeAsMate) == 0 || getOpeningMate() == nullptr;
}

bool opening::deleteMadeMate()
{
    if ((mFlags2 & kMadeItsMate) == 0) {
        return false;
    }
    opening* mate = getOpeningMate();
    if (mate == nullptr) {
        return false;
    }
    Wall* wall = mate->getWall();
    mate->setOpeningWall(nullptr);
    delete mate;
    if (wall != nullptr) {
        wall->update(Wall::kUpdateFromHosted);
    }
    return true;
}

// --- Bounds --------------------------------------------------------------------------

double opening::getSideTrim() const
{
    return getCasingWidthLength(5);
}

double opening::getTopTrim() const
{
    return getCasingWidthLength(5);
}

double opening::getBottomTrim() const
{
    return 0.0;
}

void opening::addToBounds(TovelView* view, BoundingBox& box) const
{
    const double unit = gRoundUnitsPerInch;
    const double height = (mTopHeight - mBottomHeight) * gFineIncrement;
    if (mWall == nullptr) {
        box.extendPoint(Location3(-mWidth / 2.0, -height / 2.0, 0.0));
        box.extendPoint(Location3(mWidth / 2.0, height / 2.0, 0.0));
        return;
    }
    const int part = mWall->getCurrentPart();
    double depth = std::fabs(mWall->getSurfaceOffset(1, part) - mWall->getSurfaceOffset(0, part)) / 2.0;
    if (hasUnitTrimDefaults()) {
        depth += unit;
    }
    // The exterior face's side of the wall line, a nominal inch out.
    double across = (mWall->getSurfaceOffset(0, part) + mWall->getSurfaceOffset(1, part)) / 2.0 + mDepth;
    if (mSide == 0 || mSide == 1) {
        const int16_t face = getExteriorFace();
        across += mWall->getSurfaceOffset(face, part) >= mWall->getSurfaceOffset(int16_t(1 - face), part) ? unit : -unit;
    }
    double half = mWidth / 2.0 + getSideTrim();
    if ((getStateFlags() & 0xF) != 0) {
        half += getSizeLength(0);
    }
    for (const double along : {mPositionAlong - half, mPositionAlong + half}) {
        const Location2 at = mWall->getPointAlong(along);
        const Vector2 normal = mWall->getRightNormalAt(at);
        for (const double offset : {across - depth, across + depth}) {
            box.extendXY(Location2(at.x + normal.dx * offset, at.y + normal.dy * offset));
        }
    }
    if (box.kind == BoundingBox::kAllAxes) {
        double floor = 0.0;
        double ceiling = 0.0;
        double bottom = 0.0;
        double top = 0.0;
        getRoomHeightLimits(floor, ceiling, bottom, top);
        double low = floor - getBottomTrim() - unit;
        double high = top + getTopTrim();
        if (!mHeadPoints.empty()) {
            high += 3.0 * unit;
        }
        if (mSillSlope != 0) {
            low -= 3.0 * unit;
        }
        box.minZ = std::min(box.minZ, low);
        box.maxZ = std::max(box.maxZ, high);
    }
    if ((mFlags2 & kMadeItsMate) != 0) {
        if (const opening* mate = getOpeningMate()) {
            mate->addToBounds(view, box);
        }
    }
}

// --- Doors ---------------------------------------------------------------------------

double door::getSideTrim() const
{
    return getSideTrimExtent();
}

double door::getTopTrim() const
{
    return getTopTrimExtent();
}

void door::addToBounds(TovelView* view, BoundingBox& box) const
{
    opening::addToBounds(view, box);
    const Wall* wall = getWall();
    if (wall == nullptr || !(isHinged() || mDoorType == kKindBifold || mDoorType == kKindGarage)) {
        return;
    }
    // The leaves sweep the rectangle across the wall beside the trim, and
    // reach the swing radius out of it: a hinged leaf to its arc's far end
    // (the arc itself stays inside that), a bifold or garage door square out
    // of the wall from both ends of its extent.
    double half = getExtentAlongWall() / 2.0 + getSideTrimExtent();
    if ((getStateFlags() & 0xF) != 0) {
        half += getSizeLength(0);
    }
    const double centre = getExtentCentre();
    const double across = (wall->getThickness() + getDepthOffset() * gFineIncrement) / 2.0;
    for (const double along : {centre - half, centre + half}) {
        const Location2 at = wall->getPointAlong(along);
        const Vector2 left = wall->getLeftNormalAt(at);
        for (const double offset : {-across, across}) {
            box.extendXY(Location2(at.x + left.dx * offset, at.y + left.dy * offset));
        }
    }
    const std::vector<pvector> arcs = getSwingArcs();
    for (const pvector& arc : arcs) {
        box.extendXY(arc.getEndPoint(0));
        box.extendXY(arc.getEndPoint(1));
    }
    if (!arcs.empty()) {
        return;
    }
    const double radius = getSwingRadius();
    const Vector2 out = getSwingOutDirection();
    const double width = getExtentAlongWall();
    for (const double along : {centre - width / 2.0, centre + width / 2.0}) {
        const Location2 at = wall->getPointAlong(along);
        box.extendXY(Location2(at.x + out.dx * radius, at.y + out.dy * radius));
    }
}

double door::getCasingTrimExtent() const
{
    // A suppressed casing still counts while its trim bit is clear.
    const uint8_t trim = getThirdOptions();
    const bool interior = (getStateFlags() & kInteriorCasingSuppressed) == 0 || (trim & 0x1) == 0;
    const bool exterior = (getStateFlags() & kExteriorCasingSuppressed) == 0 || (trim & 0x20) == 0;
    return std::max(interior ? getSizeLength(0) : 0.0, exterior ? getSizeLength(1) : 0.0);
}

polyLine* door::getOutlinePolyLine(polyLine*& holder, int32_t mode)
{
    opening::getOutlinePolyLine(holder, mode);
    const Wall* wall = getWall();
    if (mode != -1 || mDoorType != kKindPocket || wall == nullptr || holder == nullptr) {
        return holder;
    }
    // The leaf's travel: a strip as thick as the leaf along the middle of
    // the wall, through the opening and into the pocket.
    double before = 0.0;
    double after = 0.0;
    getTravelExtents(before, after);
    const int part = wall->getCurrentPart();
    const double middle = (wall->getSurfaceOffset(0, part) + wall->getSurfaceOffset(1, part)) / 2.0;
    const double half = mThickness * gFineIncrement / 2.0;
    const double from = getPositionAlong() - getWidth() / 2.0 - before;
    const double to = getPositionAlong() + getWidth() / 2.0 + after;
    const auto at = [&](double along, double offset) {
        const Location2 point = wall->getPointAlong(along);
        const Vector2 normal = wall->getRightNormalAt(point);
        return Location2(point.x + normal.dx * offset, point.y + normal.dy * offset);
    };
    auto strip = std::make_shared<polyLineS2>();
    appendSegment(*strip, at(from, middle - half), at(to, middle - half));
    appendSegment(*strip, at(to, middle - half), at(to, middle + half));
    appendSegment(*strip, at(to, middle + half), at(from, middle + half));
    appendSegment(*strip, at(from, middle + half), at(from, middle - half));
    strip->setClosed(true);
    auto* own = static_cast<polyLineS2*>(holder);
    const double elevation = own->getElevation();
    const double thickness = own->getThickness();
    std::shared_ptr<polyLineS> base(new polyLineS2(*own));
    PolyLineSPtrList united;
    if (unitePolyLines({base, strip}, united) && !united.empty() &&
        dynamic_cast<polyLineS2*>(united.front().get()) != nullptr) {
        auto outline = std::make_unique<polyLineS2>(*static_cast<polyLineS2*>(united.front().get()));
        outline->setElevation(elevation);
        outline->setThickness(thickness);
        replaceHolder(holder, std::move(outline));
    }
    return holder;
}
