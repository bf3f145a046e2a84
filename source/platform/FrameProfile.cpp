#include "platform/FrameProfile.h"

#include <array>
#include <cmath>
#include <cstdlib>

#include <Geom_Plane.hxx>
#include <gp_Ax3.hxx>

#include "cad/BoxInterface.h"
#include "cad/PolyLineSolidBuilder.h"
#include "cad/polyLine.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "platform/frameBox.h"
#include "shape/Surface.h"
#include "shape/OrientedBox3.h"

namespace {

// The sheet steel of light-gauge members and the lips of their C sections,
// in inches; metric plans scale them by their rounded inch so that a metric
// section is as thick as an imperial one.
constexpr double kSheetInches = 0.054;
constexpr double kLipInches = 0.5;

constexpr int16_t kCChannelType = 8;
constexpr int16_t kUChannelType = 9;

// Members narrower than single-precision epsilon (2^-23) have no solid.
constexpr double kNarrowestSolid = 1.0 / 8388608.0;
// A cut of half a turn, in minutes of arc, leaves the end square.
constexpr int kHalfTurnMinutes = 180 * 60;
constexpr double kProfileMinutesToRadians = 3.141592653589793 / (180.0 * 60.0);

bool isFiniteProfileCorner(const Location3& p)
{
    return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
}

gp_Pnt profilePoint(const Location3& p)
{
    return {p.x, p.y, p.z};
}

gp_Dir profileDirection(const Location3& v)
{
    return {v.x, v.y, v.z};
}

} // namespace

double FrameProfile::sheetThickness()
{
    return kSheetInches * gRoundUnitsPerInch;
}

double FrameProfile::lipLength()
{
    return kLipInches * gRoundUnitsPerInch;
}

void BoxProfile::outline(std::vector<Location2>& points, double w, double d) const
{
    points.insert(points.end(), {{0.0, 0.0}, {0.0, d}, {w, d}, {w, 0.0}});
}

void UChannelProfile::outline(std::vector<Location2>& points, double w, double d) const
{
    const double t = sheetThickness();
    points.insert(points.end(),
                  {{0.0, 0.0}, {0.0, d}, {w, d}, {w, d - t}, {t, d - t}, {t, t}, {w, t}, {w, 0.0}});
}

void CChannelProfile::outline(std::vector<Location2>& points, double w, double d) const
{
    // The outer faces lie one sheet inside the depth; the lips run from
    // those faces the lip length inward.
    const double t = sheetThickness();
    const double lip = t + lipLength();
    points.insert(points.end(), {{0.0, t},
                                 {0.0, d - t},
                                 {w, d - t},
                                 {w, d - lip},
                                 {w - t, d - lip},
                                 {w - t, d - 2.0 * t},
                                 {t, d - 2.0 * t},
                                 {t, 2.0 * t},
                                 {w - t, 2.0 * t},
                                 {w - t, lip},
                                 {w, lip},
                                 {w, t}});
}

const FrameProfile& FrameProfile::forMemberType(int16_t memberType)
{
    static const BoxProfile box;
    static const UChannelProfile uChannel;
    static const CChannelProfile cChannel;
    if (memberType == kUChannelType) {
        return uChannel;
    }
    if (memberType == kCChannelType) {
        return cChannel;
    }
    return box;
}

void FrameProfile::makeCrossSection(const BoxInterface& box, polyLine& polyline) const
{
    const std::array<Location2, 4> c = box.getCorners();
    const Location2 origin = c[2];
    // Unit directions of the two sides and their lengths.
    const Vector2 xAxis(origin, c[1]);
    const Vector2 yAxis(origin, c[3]);
    std::vector<Location2> local;
    outline(local, xAxis.length, yAxis.length);
    std::vector<Location2> placed;
    placed.reserve(local.size());
    for (const Location2& p : local) {
        placed.emplace_back(origin.x + xAxis.dx * p.x + yAxis.dx * p.y, origin.y + xAxis.dy * p.x + yAxis.dy * p.y);
    }
    polyline.setFromPoints(placed, false, true);
    polyline.setFillStyleNumber(1);
}

TopoDS_Shape FrameProfile::buildSolid(const frameBox& member)
{
    // Written so that a width that is no number builds nothing either.
    if (!(member.getWidth() >= kNarrowestSolid)) {
        return {};
    }
    OrientedBox3 frame;
    member.getAxes(frame);
    const Location3& origin = frame.origin;
    const Location3& x = frame.x;
    const Location3& y = frame.y;
    const Location3& z = frame.z;
    const double width = x.magnitude();
    const double depth = z.magnitude();
    const double length = y.magnitude();
    if (!isFiniteProfileCorner(origin) || !std::isfinite(width + depth + length) || !(width > 0.0) || !(depth > 0.0) ||
        !(length > 0.0)) {
        return {};
    }
    const Location3 across = x.scaled(1.0 / width);
    const Location3 up = z.scaled(1.0 / depth);
    // Both sections look back along the axis.
    const Location3 normal = y.scaled(-1.0 / length);
    std::vector<Location2> section;
    forMemberType(member.getMemberType()).outline(section, width, depth);

    std::array<std::vector<Location2>, 2> polygons;
    std::array<Handle(Geom_Surface), 2> planes;
    for (int16_t end = 0; end < 2; ++end) {
        const Location3 corner = end == 0 ? origin : origin + y;
        const int minutes = member.getEndCutAngle(end);
        if (minutes == 0 || std::abs(minutes) == kHalfTurnMinutes) {
            polygons[size_t(end)] = section;
            planes[size_t(end)] = new Geom_Plane(gp_Ax3(profilePoint(corner), profileDirection(normal),
                                                        profileDirection(across)));
            continue;
        }
        // The end's normal turned about the depth by the cut, as the plan
        // outline turns the end's line; kept on the side the section looks
        // to, so that the two sections run the same way round.
        const double angle = minutes * kProfileMinutesToRadians;
        Location3 cutNormal = normal.scaled(std::cos(angle)) + up.cross(normal).scaled(std::sin(angle));
        if (cutNormal.dot(normal) < 0.0) {
            cutNormal = cutNormal.scaled(-1.0);
        }
        // The cut plane's first axis is the section's, carried along the
        // axis onto it.
        const double facing = cutNormal.dot(normal);
        if (!(std::fabs(facing) > 1e-9)) {
            return {};
        }
        const Location3 u = (across + normal.scaled(-across.dot(cutNormal) / facing)).normalized();
        const Location3 v = cutNormal.cross(u);
        const Location3 topCentre = corner + z + x.scaled(0.5);
        const Surface cut(topCentre, u, v);
        std::vector<Location2>& polygon = polygons[size_t(end)];
        for (const Location2& p : section) {
            const Location3 onSection = corner + across.scaled(p.x) + up.scaled(p.y);
            if (const std::optional<Location2> hit = cut.intersectRay(onSection, normal)) {
                polygon.push_back(*hit);
            }
        }
        planes[size_t(end)] =
            new Geom_Plane(gp_Ax3(profilePoint(topCentre), profileDirection(cutNormal), profileDirection(u)));
    }
    if (polygons[0].size() < 3 || polygons[0].size() != polygons[1].size()) {
        return {};
    }
    return PolyLineSolidBuilder(polygons[0], polygons[1], planes[0], planes[1]).getShape();
}

TopoDS_Shape FrameProfile::buildSolidBetween(int16_t memberType, double width, double depth,
                                             const std::array<EndSection, 2>& ends)
{
    if (!(width >= kNarrowestSolid) || !(depth > 0.0) || !std::isfinite(width + depth)) {
        return {};
    }
    std::vector<Location2> section;
    forMemberType(memberType).outline(section, width, depth);
    // The way from end 0 to end 1: each end's plane looks away from the
    // other end, as the sections of buildSolid do.
    const Location3 along = ends[1].corner.difference(ends[0].corner);
    std::array<std::vector<Location2>, 2> polygons;
    std::array<Handle(Geom_Surface), 2> planes;
    for (size_t end = 0; end < 2; ++end) {
        const EndSection& at = ends[end];
        Location3 normal = at.across.cross(at.through);
        const double area = normal.magnitude();
        const double acrossLength = at.across.magnitude();
        if (!isFiniteProfileCorner(at.corner) || !std::isfinite(area) || !(area > 0.0) || !(acrossLength > 0.0)) {
            return {};
        }
        normal = normal.scaled(1.0 / area);
        const double outward = end == 0 ? -1.0 : 1.0;
        if (normal.dot(along) * outward < 0.0) {
            normal = normal.scaled(-1.0);
        }
        const Location3 u = at.across.scaled(1.0 / acrossLength);
        const Location3 v = normal.cross(u);
        for (const Location2& p : section) {
            const Location3 offset = at.across.scaled(p.x / width) + at.through.scaled(p.y / depth);
            polygons[end].emplace_back(offset.dot(u), offset.dot(v));
        }
        planes[end] = new Geom_Plane(gp_Ax3(profilePoint(at.corner), profileDirection(normal), profileDirection(u)));
    }
    return PolyLineSolidBuilder(polygons[0], polygons[1], planes[0], planes[1]).getShape();
}
