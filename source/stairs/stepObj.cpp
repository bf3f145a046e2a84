#include "stairs/stepObj.h"

#include "error/MessagingSystem.h"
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
    mLine = length < 0.0 ? pvector(start, Vector2(-v.dx, -v.dy, -length)) : pvector(start, Vector2(v.dx, v.dy, length));
}

bool stepObj::reverseLine()
{
    return mLine.reverse();
}

double stepObj::sideOf(const Location2& point) const
{
    const Vector2& v = mLine.getVector();
    const Location2& s = mLine.getStart();
    return (point.x - s.x) * v.dy - (point.y - s.y) * v.dx;
}
