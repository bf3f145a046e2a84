// What lies along a wall when its line is shortened, lengthened or cut: the
// openings and electrical objects keep their places in the plan (or go when
// the wall no longer holds them), and the height profile follows the new
// ends.
#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "cabinets/cabinet.h"
#include "cad/ArcGeometry.h"
#include "cad/Line.h"
#include "dimensions/dimenLine.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "electrical/Electrical.h"
#include "foundation/Units.h"
#include "openings/opening.h"
#include "wall/Wall.h"

namespace {

constexpr double kAttachmentEpsilon = 1.1920928955078125e-7; // 2^-23

// A wall line as the cabinets beside it keep their places on it: a distance
// along it from its start, an offset across it (positive on its right) and
// the angle of its tangent there. On a curved line the distance is round the
// arc and the offset along the radius, so that a cabinet stays against the
// curved face.
class SideCabinetFrame {
public:
    explicit SideCabinetFrame(const Line& line) : mLine(line), mBox(line.getBox()), mArc(Wall::arcOfPlaces(line)) {}

    double length() const { return mArc != nullptr ? mLine.getLength() : mBox.getLength(); }

    double along(const Location2& p) const { return Wall::placeFromEnd(mLine, STARTV, p); }

    double across(const Location2& p) const
    {
        if (mArc != nullptr) {
            return mArc->signedOffset(p);
        }
        const Location2 start = mBox.getStart();
        const Vector2& d = mBox.getVector();
        return (p.x - start.x) * d.dy - (p.y - start.y) * d.dx;
    }

    double tangentAngle(double at) const
    {
        if (mArc != nullptr) {
            // The right normal turned a quarter to the left runs along the line.
            const Vector2 n = mLine.getRightNormal(mArc->pointAtDistance(at, STARTV));
            return Vector2(-n.dy, n.dx, 1.0).getAngleDegrees();
        }
        const Vector2& d = mBox.getVector();
        return Vector2(d.dx, d.dy, 1.0).getAngleDegrees();
    }

    Location2 placeAt(double at, double offset) const
    {
        if (mArc != nullptr) {
            const Location2 base = mArc->pointAtDistance(at, STARTV);
            const Vector2 n = mLine.getRightNormal(base);
            return Location2(base.x + n.dx * offset, base.y + n.dy * offset);
        }
        const Location2 base = mBox.getPointAlong(at, STARTV);
        const Vector2& d = mBox.getVector();
        return Location2(base.x + d.dy * offset, base.y - d.dx * offset);
    }

private:
    const Line& mLine;
    const pvector& mBox;
    const ArcGeometry* mArc;
};

} // namespace

void Wall::shiftAttachments(const Line& oldLine, const Line& newLine, double shift)
{
    // Places along the wall are read round a curved wall's arc, so its
    // lengths are the arcs', not the chords'.
    const double oldLength = oldLine.getLength();
    const double newLength = newLine.getLength();
    const double cutAtEnd = oldLength - newLength - shift;
    const double half = mMainPart.getThickness() / 2.0;

    // Openings follow the start; one that no longer fits goes.
    std::vector<lobject*> kept;
    std::vector<lobject*> leaving;
    for (lobject* object : mOpenings) {
        auto* placed = dynamic_cast<opening*>(object);
        if (placed == nullptr) {
            kept.push_back(object);
            continue;
        }
        const double at = placed->getPositionAlong() - shift;
        const bool pastStart = shift > 0.0 && at - placed->getWidth() / 2.0 < -kAttachmentEpsilon;
        const bool pastEnd = cutAtEnd > 0.0 && at + placed->getWidth() / 2.0 > newLength + kAttachmentEpsilon;
        if (pastStart || pastEnd) {
            leaving.push_back(object);
            continue;
        }
        placed->setPositionAlong(at);
        kept.push_back(object);
    }
    mOpenings.swap(kept);
    for (lobject* object : leaving) {
        if (auto* placed = dynamic_cast<opening*>(object)) {
            placed->setWall(nullptr);
        }
        delete object;
    }

    // Electrical objects keep half the thickness from either end.
    std::vector<lobject*> mounted;
    std::vector<lobject*> unmounted;
    for (lobject* object : mMounted) {
        auto* fixture = dynamic_cast<Electrical*>(object);
        if (fixture == nullptr) {
            mounted.push_back(object);
            continue;
        }
        Location2 position = fixture->getStoredPosition();
        const double at = position.x - shift;
        if (at < half || at + half > newLength) {
            unmounted.push_back(object);
            continue;
        }
        position.x = at;
        fixture->setStoredPosition(position);
        mounted.push_back(object);
    }
    mMounted.swap(mounted);
    for (lobject* object : unmounted) {
        delete object;
    }

    // Height segments shift with the start and are held to the new ends.
    const double full = 2.0 * half;
    std::map<int32_t, size_t> firstOfKind;
    std::map<int32_t, size_t> lastOfKind;
    std::vector<WallHeightSegment> segments;
    segments.reserve(mHeightSegments.size());
    for (WallHeightSegment segment : mHeightSegments) {
        segment.setPosition(0, segment.getPosition(0) - shift);
        segment.setPosition(1, segment.getPosition(1) - shift);
        if (segment.getPosition(1) < -1.0) {
            continue;
        }
        if (segment.getPosition(0) < -full) {
            segment.moveEnd(0, -full);
        }
        if (segment.getPosition(0) > newLength + 1.0) {
            continue;
        } else if (segment.getPosition(1) > newLength + full) {
            segment.moveEnd(1, newLength + full);
        }
        firstOfKind.emplace(segment.getKind(), segments.size());
        lastOfKind[segment.getKind()] = segments.size();
        segments.push_back(segment);
    }
    const double tolerance = gRoundUnitsPerInch;
    if (std::fabs(shift) < tolerance) {
        for (const auto& [kind, index] : firstOfKind) {
            if (segments[index].getPosition(0) > 0.0) {
                segments[index].moveEnd(0, -full);
            }
        }
    }
    if (std::fabs(cutAtEnd) < tolerance) {
        for (const auto& [kind, index] : lastOfKind) {
            if (segments[index].getPosition(1) < newLength) {
                segments[index].moveEnd(1, newLength + full);
            }
        }
    }
    mHeightSegments.swap(segments);
}

void Wall::moveSideCabinets(const Line& oldLine, const Line& newLine, double shift)
{
    const SideCabinetFrame before(oldLine);
    const SideCabinetFrame after(newLine);
    const double newLength = after.length();
    std::vector<cabinet*> moved;
    for (int16_t side = 0; side < 2; ++side) {
        const std::vector<cabinet*> standing = mSideCabinets[size_t(side)];
        for (cabinet* cab : standing) {
            if (cab == nullptr) {
                continue;
            }
            const Location2 p = cab->getInsertPoint();
            const double d = before.along(p);
            // Signed distance from the old line, positive toward its right.
            const double o = before.across(p);
            const double turn = cab->getDirectionAngle() - before.tangentAngle(d);
            const double along = d - shift;
            if (along < 0.0 || along > newLength) {
                cab->detachFromWall(*this);
                continue;
            }
            const Location2 target = after.placeAt(along, o);
            const double angle = after.tangentAngle(along) + turn;
            if (target.isClose(p, 10.0) && nearlyEqual(angle, cab->getDirectionAngle(), 10.0)) {
                continue;
            }
            cab->placeAt(target, angle, cab->canRotate());
            moved.push_back(cab);
        }
    }
    for (cabinet* cab : moved) {
        cab->update(0);
    }
}

void Wall::takeOverDimensions(Wall* absorbed, std::vector<lobject*>* toDelete)
{
    VIX_ASSERT(absorbed && absorbed->getFloor());
    plan* floor = getFloor();
    if (floor == nullptr || absorbed == nullptr) {
        return;
    }
    std::vector<lobject*> leaving;
    for (lobject* object : floor->getDimensionList()) {
        auto* dimension = dynamic_cast<dimenLine*>(object);
        if (dimension == nullptr) {
            continue;
        }
        std::vector<size_t> mine;
        std::vector<dimenMark>& marks = dimension->getMarks();
        for (size_t i = 0; i < marks.size(); ++i) {
            if (marks[i].object == absorbed) {
                marks[i].object = this;
            }
            if (marks[i].object == this && mine.size() < 10) {
                mine.push_back(i);
            }
        }
        if (mine.size() < 2) {
            continue;
        }
        // A mark's place on the wall is its distance along the line.
        const double first = getDistanceAlong(marks[mine[0]].point);
        const double second = getDistanceAlong(marks[mine[1]].point);
        if (std::fabs(first - second) > 0.5) {
            continue;
        }
        if (marks.size() < 3) {
            leaving.push_back(dimension);
        } else {
            marks.erase(marks.begin() + std::ptrdiff_t(mine[1]));
        }
    }
    std::vector<lobject*>& dimensions = floor->getDimensionList();
    for (lobject* dimension : leaving) {
        if (toDelete != nullptr) {
            std::erase(*toDelete, dimension);
        }
        std::erase(dimensions, dimension);
        delete dimension;
    }
}
