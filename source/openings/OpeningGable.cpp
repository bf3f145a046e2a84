// The gable marker line over an opening: the next roof build puts a gable
// over a door or window that has one.
#include <cmath>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/plan.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

// How far out from the wall the marker stands, how near a line must pass
// to be the marker, and how far it reaches beyond the opening's jambs, in
// nominal inches.
constexpr double kGableOut = 12.0;
constexpr double kGableNear = 10.0;
constexpr double kGableBeyondJambs = 12.0;

} // namespace

namespace {

// Where the marker over the opening stands: the point out from the wall at
// the opening on its outside; false for an opening that takes no marker.
bool gableReference(const opening& hole, plan*& floor, Location2& reference, Vector2& along)
{
    const int32_t kind = hole.which();
    const int16_t outside = hole.getOutsideSide();
    const Wall* wall = hole.getWall();
    if ((kind != 9 && kind != 10 && kind != 55) || outside < 0 || wall == nullptr || wall->getPlan() == nullptr) {
        return false;
    }
    floor = wall->getPlan()->getPlanPtr();
    if (floor == nullptr) {
        return false;
    }
    const double inch = gRoundUnitsPerInch;
    const Location2 centre = wall->getPointAlong(hole.getPositionAlong());
    Vector2 out = wall->getRightNormalAt(centre);
    // The outside face lies on the side its surface offset gives; the side
    // code counts the faces the other way round.
    if (wall->getSurfaceOffset(hole.getExteriorFace(), wall->getCurrentPart()) < 0.0) {
        out = Vector2(-out.dx, -out.dy, 1.0);
    }
    reference = Location2(centre.x + out.dx * kGableOut * inch, centre.y + out.dy * kGableOut * inch);
    along = wall->getTangentAt(centre);
    return true;
}

int32_t gableLineAt(const picture& cad, const Location2& reference)
{
    const SparsePtrArray<lobject*>& objects = cad.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        const auto* line = dynamic_cast<const Line*>(objects.getAt(i));
        if (line == nullptr || !line->isGableLine()) {
            continue;
        }
        const pvector& segment = line->getPvector();
        if (segment.isWithinSpan(reference) &&
            segment.projectPoint(reference).distanceTo(reference) <= kGableNear * gRoundUnitsPerInch) {
            return i;
        }
    }
    return -1;
}

} // namespace

int32_t opening::findGableLine() const
{
    plan* floor = nullptr;
    Location2 reference;
    Vector2 along;
    if (!gableReference(*this, floor, reference, along)) {
        return -1;
    }
    return gableLineAt(floor->getPicture(), reference);
}

bool opening::canMakeGable() const
{
    plan* floor = nullptr;
    Location2 reference;
    Vector2 along;
    return gableReference(*this, floor, reference, along) && gableLineAt(floor->getPicture(), reference) < 0;
}

bool opening::hasGable() const
{
    return findGableLine() >= 0;
}

bool opening::setGableOverOpening(int mode)
{
    plan* floor = nullptr;
    Location2 reference;
    Vector2 along;
    if (!gableReference(*this, floor, reference, along)) {
        return false;
    }
    picture& cad = floor->getPicture();
    const int32_t found = gableLineAt(cad, reference);
    if (mode == 0) {
        return found >= 0;
    }
    if (found >= 0) {
        cad.deleteObjectAt(found);
    }
    mGableLine.value = -1;
    if (mode == 2) {
        const double half = mWidth / 2.0 + kGableBeyondJambs * gRoundUnitsPerInch;
        auto* line = new Line(pvector(Location2(reference.x - along.dx * half, reference.y - along.dy * half),
                                      Location2(reference.x + along.dx * half, reference.y + along.dy * half)));
        line->setFlags(static_cast<uint8_t>(line->getFlags() | CADObject::kGableLine));
        line->initForPlan(floor, floor);
        mGableLine.value = cad.addObject(line, -1, 0);
    }
    return true;
}
