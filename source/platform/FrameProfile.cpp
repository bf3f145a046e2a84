#include "platform/FrameProfile.h"

#include "cad/BoxInterface.h"
#include "cad/polyLine.h"
#include "foundation/Units.h"

namespace {

// The sheet steel of light-gauge members and the lips of their C sections,
// in inches; metric plans scale them by their rounded inch so that a metric
// section is as thick as an imperial one.
constexpr double kSheetInches = 0.054;
constexpr double kLipInches = 0.5;

constexpr int16_t kCChannelType = 8;
constexpr int16_t kUChannelType = 9;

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
