/*
 * Keeps a step's line in place while its stair is moved, scaled, mirrored or transformed, and
 * tells on which side of the line a point lies. The methods that change the geometry replace the
 * line alone: elevation, side links and section pointer stay as they were until the section sets
 * them again or rebuilds its steps.
 */
#include "stairs/stepObj.h"

#include "error/MessagingSystem.h"
#include "foundation/transform.h"
#include "stairs/stairSection.h"

stepObj::stepObj(const pvector& line, double elevation, stairSection* section)
    : mLine(line), mElevation(elevation), mSection(section)
{
    if (section == nullptr || section->which() != stairSection::kWhich) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                             "secPtr != NULL && secPtr->which() == STAIRSECTION");
    }
}

stepObj::stepObj(const stepObj& other)
    : CADObject(other), mLine(other.mLine), mElevation(other.mElevation), mSideLink(other.mSideLink),
      mSection(other.mSection)
{
}

stepObj::~stepObj() = default;

void stepObj::move(const Location3& offset)
{
    const Location2 start = mLine.getStart();
    mLine = pvector(Location2(start.x + offset.x, start.y + offset.y), mLine.getVector());
}

void stepObj::scale(const Location2& centre, double sx, double sy)
{
    auto scaled = [&](const Location2& p) {
        return Location2(centre.x + (p.x - centre.x) * sx, centre.y + (p.y - centre.y) * sy);
    };
    const Location2 start = scaled(mLine.getStart());
    if (sy != 0.0) {
        mLine = pvector(start, scaled(mLine.getEndPoint(ENDV)));
        return;
    }
    const Vector2& v = mLine.getVector();
    const double length = v.length * sx;
    // A negative factor turns the direction round so that the length stays positive: length 4 with
    // sx -0.5 becomes 2 the other way.
    mLine = length < 0.0 ? pvector(start, Vector2(-v.dx, -v.dy, -length)) : pvector(start, Vector2(v.dx, v.dy, length));
}

void stepObj::drawObject(drawingContext&)
{
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "false");
}

void stepObj::transform(const ::transform& matrix)
{
    mLine = matrix.mapSegment(mLine);
}

void stepObj::mirror(const pvector& axis)
{
    const Location2& a = axis.getStart();
    const Vector2 u = axis.getDirection(STARTV);
    auto reflect = [&](const Location2& p) {
        // The axis direction is a unit vector, so t is the distance along the axis to the foot of
        // the perpendicular. About the x axis, (3,2) has its foot at (3,0) and lands on (3,-2).
        const double t = (p.x - a.x) * u.dx + (p.y - a.y) * u.dy;
        const Location2 foot(a.x + u.dx * t, a.y + u.dy * t);
        return Location2(2.0 * foot.x - p.x, 2.0 * foot.y - p.y);
    };
    mLine = pvector(reflect(mLine.getStart()), reflect(mLine.getEndPoint(ENDV)));
}

bool stepObj::reverseLine()
{
    return mLine.reverse();
}

double stepObj::sideOf(const Location2& point) const
{
    const Vector2& v = mLine.getVector();
    const Location2& s = mLine.getStart();
    // With a unit direction this is the signed distance from the line: for a line along +x from
    // the origin, (2,-3) gives 3.
    return (point.x - s.x) * v.dy - (point.y - s.y) * v.dx;
}
