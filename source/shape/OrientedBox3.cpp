#include "shape/OrientedBox3.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "document/baseIOStream.h"
#include "draw/drawingContext.h"
#include "foundation/BoundingBox.h"
#include "foundation/transform3.h"

namespace {

constexpr std::pair<int32_t, HandleSide> kSideCodes[] = {
    {0, HandleSide::Right}, {1, HandleSide::Left}, {2, HandleSide::Back},
    {3, HandleSide::Front}, {7, HandleSide::Top},  {8, HandleSide::Bottom}};

// A plan is seen from straight above: an edge is flat when it has no length
// or runs within a few degrees of the line of sight.
bool isFlat(const Location3& edge)
{
    const double length = edge.magnitude();
    return length == 0.0 || std::abs(edge.z) / length > 0.99;
}

} // namespace

Location3 readLocation3(baseIOStream& stream)
{
    const double x = stream.readDouble();
    const double y = stream.readDouble();
    const double z = stream.readDouble();
    return Location3(x, y, z);
}

void writeLocation3(baseIOStream& stream, const Location3& p)
{
    stream.writeDouble(p.x);
    stream.writeDouble(p.y);
    stream.writeDouble(p.z);
}

HandleSide boxSideHandle(int32_t code)
{
    for (const auto& [known, side] : kSideCodes) {
        if (known == code) {
            return side;
        }
    }
    return HandleSide::None;
}

int32_t boxSideCode(HandleSide side)
{
    for (const auto& [code, known] : kSideCodes) {
        if (known == side) {
            return code;
        }
    }
    return kBoxSideNone;
}

HandleSide adjacentBoxSide(HandleSide side, int32_t edge)
{
    using S = HandleSide;
    if (edge < 0 || edge > 3) {
        return S::Right;
    }
    // Across the left, top, right and bottom edge of each side.
    switch (side) {
    case S::Right: {
        constexpr S across[] = {S::Back, S::Top, S::Front, S::Bottom};
        return across[edge];
    }
    case S::Left: {
        constexpr S across[] = {S::Front, S::Top, S::Back, S::Bottom};
        return across[edge];
    }
    case S::Front: {
        constexpr S across[] = {S::Right, S::Top, S::Left, S::Bottom};
        return across[edge];
    }
    case S::Back: {
        constexpr S across[] = {S::Left, S::Top, S::Right, S::Bottom};
        return across[edge];
    }
    case S::Bottom: {
        constexpr S across[] = {S::Right, S::Back, S::Left, S::Front};
        return across[edge];
    }
    default: {
        constexpr S across[] = {S::Right, S::Back, S::Left, S::Front};
        return across[edge];
    }
    }
}

void OrientedBox3::read(baseIOStream& stream)
{
    origin = readLocation3(stream);
    x = readLocation3(stream);
    y = readLocation3(stream);
    z = readLocation3(stream);
}

void OrientedBox3::write(baseIOStream& stream) const
{
    writeLocation3(stream, origin);
    writeLocation3(stream, x);
    writeLocation3(stream, y);
    writeLocation3(stream, z);
}

void OrientedBox3::addCornersTo(BoundingBox& box) const
{
    box.extendPoint(origin);
    box.extendPoint(origin + x);
    box.extendPoint(origin + y);
    box.extendPoint(origin + x + y);
    box.extendPoint(origin + z);
    box.extendPoint(origin + x + z);
    box.extendPoint(origin + y + z);
    box.extendPoint(origin + x + y + z);
}

bool OrientedBox3::setFromBounds(const BoundingBox& box)
{
    if (!box.isValid()) {
        return false;
    }
    origin = Location3(box.minX, box.minY, box.minZ);
    x = Location3(box.maxX - box.minX, 0.0, 0.0);
    y = Location3(0.0, box.maxY - box.minY, 0.0);
    z = Location3(0.0, 0.0, box.maxZ - box.minZ);
    return true;
}

void OrientedBox3::transform(const transform3& t)
{
    origin = t.transformPoint(origin);
    x = t.transformVector(x);
    y = t.transformVector(y);
    z = t.transformVector(z);
}

void OrientedBox3::scaleAbout(const Location3& centre, const Location3& factors)
{
    origin = origin.difference(centre).multiplyComponents(factors) + centre;
    x = x.multiplyComponents(factors);
    y = y.multiplyComponents(factors);
    z = z.multiplyComponents(factors);
}

void OrientedBox3::mirror(const Location3& normal, const Location3& point)
{
    if (!(normal.magnitude() > 0.0)) {
        return;
    }
    origin = point + origin.difference(point).reflectInPlane(normal);
    const Location3 mirroredX = x.reflectInPlane(normal);
    x = y.reflectInPlane(normal);
    y = mirroredX;
    z = z.reflectInPlane(normal);
}

void OrientedBox3::draw(drawingContext& context) const
{
    const bool fx = isFlat(x);
    const bool fy = isFlat(y);
    const bool fz = isFlat(z);
    const Location3 o = origin;
    const Location3 ox = o + x;
    const Location3 oy = o + y;
    const Location3 oxy = ox + y;
    const Location3 oz = o + z;
    const Location3 oxz = ox + z;
    const Location3 oyz = oy + z;
    const Location3 oxyz = oxy + z;
    // The bottom, the top, then the four upright edges, each with whether
    // it would lie on another one on the screen.
    const struct {
        const Location3& from;
        const Location3& to;
        bool skipped;
    } edges[] = {
        {o, ox, false},   {ox, oxy, fx},        {oxy, oy, fy},         {oy, o, false},
        {oz, oxz, fz},    {oxz, oxyz, fx || fz}, {oxyz, oyz, fy || fz}, {oyz, oz, fz},
        {o, oz, false},   {ox, oxz, fx},        {oxy, oxyz, fx || fy}, {oy, oyz, fy},
    };
    for (const auto& edge : edges) {
        if (!edge.skipped) {
            context.drawLine(Location2(edge.from.x, edge.from.y), Location2(edge.to.x, edge.to.y));
        }
    }
}

void OrientedBox3::extendToInclude(const Location3& point)
{
    for (Location3* edge : {&x, &y, &z}) {
        const double length = edge->magnitude();
        const Location3 unit = edge->normalized();
        const double h = point.difference(origin).dot(unit);
        const double lo = std::min(0.0, h);
        const double hi = std::max(length, h);
        if (lo < 0.0) {
            origin = origin + unit.scaled(lo);
        }
        *edge = unit.scaled(hi - lo);
    }
}

void OrientedBox3::addExtentTo(OrientedBox3& accumulator, bool initialise) const
{
    if (initialise) {
        accumulator.origin = getCenter();
    }
    for (const Location3& corner : {origin, origin + x, origin + y, origin + z, origin + x + y, origin + x + z,
                                    origin + y + z, origin + x + y + z}) {
        accumulator.extendToInclude(corner);
    }
}

void OrientedBox3::getAngles(double& azimuth, double& elevation, double& roll) const
{
    const Location3 ux = x.normalized();
    const Location3 uy = y.normalized();
    azimuth = std::atan2(ux.y, ux.x);
    elevation = M_PI / 2.0 - std::acos(std::clamp(ux.z, -1.0, 1.0));
    const Location3 level = Location3(-ux.y, ux.x, 0.0).normalized();
    const double c = std::clamp(level.dot(uy), -1.0, 1.0);
    roll = std::acos(c);
    if (y.z < 0.0) {
        roll = -roll;
    }
}

int32_t OrientedBox3::sideCodeOf(const Location3& direction) const
{
    static const double t = 1.0 / std::sqrt(3.0);
    const double dx = direction.dot(x.normalized());
    if (dx > t) {
        return 1;
    }
    if (dx < -t) {
        return 0;
    }
    const double dy = direction.dot(y.normalized());
    if (dy > t) {
        return 2;
    }
    if (dy < -t) {
        return 3;
    }
    const double dz = direction.dot(z.normalized());
    if (dz > t) {
        return 7;
    }
    if (dz < -t) {
        return 8;
    }
    return kBoxSideNone;
}

pvector OrientedBox3::getSideEdge(HandleSide side, int32_t index) const
{
    double p = 1.0;
    double q = 1.0;
    switch (side) {
    case HandleSide::Right:
    case HandleSide::Left:
        p = y.magnitude();
        q = z.magnitude();
        break;
    case HandleSide::Back:
    case HandleSide::Front:
        p = x.magnitude();
        q = z.magnitude();
        break;
    case HandleSide::Top:
    case HandleSide::Bottom:
        p = x.magnitude();
        q = y.magnitude();
        break;
    case HandleSide::None:
        break;
    }
    switch (index) {
    case 1:
        return pvector(Location2(0.0, q), Vector2(1.0, 0.0, p));
    case 2:
        return pvector(Location2(p, q), Vector2(0.0, -1.0, q));
    case 3:
        return pvector(Location2(p, 0.0), Vector2(-1.0, 0.0, p));
    default:
        return pvector(Location2(0.0, 0.0), Vector2(0.0, 1.0, q));
    }
}

bool OrientedBox3::getSideFace(HandleSide side, Location3& corner, Location3& first, Location3& second) const
{
    switch (side) {
    case HandleSide::Right:
        corner = origin + y, first = y.negated(), second = z;
        return true;
    case HandleSide::Left:
        corner = origin + x, first = y, second = z;
        return true;
    case HandleSide::Front:
        corner = origin, first = x, second = z;
        return true;
    case HandleSide::Back:
        corner = origin + x + y, first = x.negated(), second = z;
        return true;
    case HandleSide::Top:
        corner = origin + z, first = x, second = y;
        return true;
    case HandleSide::Bottom:
        corner = origin + x, first = x.negated(), second = y;
        return true;
    case HandleSide::None:
        break;
    }
    return false;
}

// The turn that takes the ground axes to a width edge of the azimuth and
// elevation, its depth edge rolled about it: first about z by the azimuth,
// then about the turned -y by the elevation, then about the turned x by the
// roll (right-handed each).
transform3 turnOfAngles(double azimuth, double elevation, double roll)
{
    const Location3 origin(0.0, 0.0, 0.0);
    const transform3 first = makeRotationAbout3(origin, Location3(0.0, 0.0, 1.0), azimuth);
    const transform3 second =
        makeRotationAbout3(origin, first.transformVector(Location3(0.0, -1.0, 0.0)), elevation);
    const Location3 width = second.transformVector(first.transformVector(Location3(1.0, 0.0, 0.0)));
    const transform3 third = makeRotationAbout3(origin, width, roll);
    return third * second * first;
}

OrientedBox3 OrientedBox3::turnedTo(double azimuth, double elevation, double roll) const
{
    const transform3 turn = turnOfAngles(azimuth, elevation, roll);
    OrientedBox3 turned = *this;
    turned.x = turn.transformVector(Location3(x.magnitude(), 0.0, 0.0));
    turned.y = turn.transformVector(Location3(0.0, y.magnitude(), 0.0));
    turned.z = turn.transformVector(Location3(0.0, 0.0, z.magnitude()));
    return turned;
}
