#include "platform/frameBox.h"

#include <cmath>

#include "cad/picture.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "shell/StringTable.h"

namespace {

constexpr int kFramingMaterialNames = 2080;
constexpr int16_t kFramingMaterialCount = 10;

} // namespace

int16_t frameBox::getSectionAndLength(int16_t& width, int16_t& depth, int16_t& length) const
{
    const double run = mLine.getLength();
    const double rise = std::fabs(mEndTop - mStartTop);
    double along = run;
    if (rise > 0.5 && run > 0.0) {
        along = std::sqrt(rise * rise + run * run) + mDepth * rise / run;
    }
    width = toShort(mWidth * gLengthSubdivisions);
    depth = toShort(mDepth * gLengthSubdivisions);
    length = toShort(along * gLengthSubdivisions);
    return length;
}

std::string framingMaterialName(int16_t material)
{
    if (material < 0 || material >= kFramingMaterialCount) {
        return "unknown";
    }
    return getStringListItem(kFramingMaterialNames, static_cast<size_t>(material), ',');
}

double frameBox::signedDistance(const Location2& point) const
{
    const Location2& start = mLine.getStart();
    const Vector2& v = mLine.getVector();
    return v.dx * (point.y - start.y) - v.dy * (point.x - start.x);
}

Vector2 frameBox::getNormal() const
{
    const Vector2& v = mLine.getVector();
    return Vector2(-v.dy, v.dx, 1.0);
}

frameBox* findNearestFramingMember(const Location2& point, double maxDistance, picture& frames, bool postKind)
{
    frameBox* best = nullptr;
    double bestDistance = 32766.0;
    SparsePtrArray<lobject*>& objects = frames.getObjectList();
    for (int32_t i = 0; i < objects.size(); ++i) {
        auto* member = dynamic_cast<frameBox*>(objects.getAt(i));
        if (member == nullptr || (postKind ? member->getPostKind() : member->getBeamKind()) == 0) {
            continue;
        }
        const double d = std::fabs(member->signedDistance(point));
        if (d >= maxDistance + member->getWidth() * 0.5) {
            continue;
        }
        int16_t nearEnd = 0;
        if (member->signedEndDistance(point, nearEnd) > 0.0) {
            continue;
        }
        if (d < bestDistance) {
            bestDistance = d;
            best = member;
        }
    }
    return best;
}
