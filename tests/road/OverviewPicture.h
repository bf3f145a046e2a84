#pragma once
// The picture of a 3D overview as the road tests look at it: the window's
// sky round the house, the house's outline as the walls project seen from
// where the overview looks, and whether the house lies wholly inside the
// window.
#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/Location2.h"
#include "road/PlanSteps.h"
#include "road/RoadSession.h"

namespace road {

// The 3D background (sky) colour of a new plan.
constexpr uint32_t kOverviewSky = 0xC0FFFF;

inline bool isSky(uint32_t pixel)
{
    return (pixel & 0xFFFFFF) == kOverviewSky;
}

// The box of the sky's pixels below the menu bar and above the status bar:
// the 3D window's picture, when the sky shows along its edges.
inline Box skyBox(const Screenshot& shot)
{
    Box box{shot.width, shot.height, -1, -1};
    for (int y = 60; y < shot.height - 30; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            if (isSky(shot.at(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// The box of the pixels inside the picture that are not sky; empty when
// there are none.
inline Box nonSkyBox(const Screenshot& shot, const Box& picture)
{
    Box box{picture.right + 1, picture.bottom + 1, picture.left - 1, picture.top - 1};
    for (int y = picture.top; y <= picture.bottom; ++y) {
        for (int x = picture.left; x <= picture.right; ++x) {
            if (!isSky(shot.at(x, y))) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x);
                box.bottom = std::max(box.bottom, y);
            }
        }
    }
    return box;
}

// Whether the house's box lies inside the picture with sky all round it.
inline bool liesInside(const Box& house, const Box& picture, int margin)
{
    return !house.empty() && house.left >= picture.left + margin && house.top >= picture.top + margin &&
           house.right <= picture.right - margin && house.bottom <= picture.bottom - margin;
}

// Whether the house's box spans more than half the picture one way or the
// other: fitted to the window.
inline bool fillsOneWay(const Box& house, const Box& picture)
{
    return !house.empty() && (house.right - house.left > (picture.right - picture.left) / 2 ||
                              house.bottom - house.top > (picture.bottom - picture.top) / 2);
}

// Whether the screenshot shows the whole house with sky all round it.
inline bool showsWholeHouse(const Screenshot& shot)
{
    const Box picture = skyBox(shot);
    return liesInside(nonSkyBox(shot, picture), picture, 3);
}

// Whether the screenshot shows the whole house fitted to the window: sky
// all round it, and it fills the window one way.
inline bool showsWholeHouseFitted(const Screenshot& shot)
{
    const Box picture = skyBox(shot);
    const Box house = nonSkyBox(shot, picture);
    return liesInside(house, picture, 3) && fillsOneWay(house, picture);
}

// A wall as the saved plan holds it: its centre line, thickness and the
// heights of its base and top.
struct WallBody {
    Location2 start;
    Location2 end;
    double thickness = 0;
    double bottom = 0;
    double top = 0;
};

// A rectangular slab (a floor or ceiling platform's box) as a body: a body
// reaches half its thickness past its ends, so it runs along the longer side.
inline WallBody slabBody(double x0, double y0, double x1, double y1, double bottom, double top)
{
    if (x1 - x0 >= y1 - y0) {
        const double h = (y1 - y0) / 2;
        return {{x0 + h, y0 + h}, {x1 - h, y0 + h}, y1 - y0, bottom, top};
    }
    const double h = (x1 - x0) / 2;
    return {{x0 + h, y0 + h}, {x0 + h, y1 - h}, x1 - x0, bottom, top};
}

// The box of a corner list as a slab body from bottom to top.
inline WallBody slabBodyOver(const std::vector<Location2>& corners, double bottom, double top)
{
    double x0 = corners.front().x, x1 = x0, y0 = corners.front().y, y1 = y0;
    for (const Location2& corner : corners) {
        x0 = std::min(x0, corner.x);
        x1 = std::max(x1, corner.x);
        y0 = std::min(y0, corner.y);
        y1 = std::max(y1, corner.y);
    }
    return slabBody(x0, y0, x1, y1, bottom, top);
}

// How the picture compares with the house's outline seen along a direction
// in a parallel view: the outline (the hull of the walls' corners,
// projected) is scaled and placed onto the box of the picture's house, and
// the picture sampled on a grid well inside and well outside it.
struct OutlineComparison {
    int insideSamples = 0;
    int skyInside = 0;
    int outsideSamples = 0;
    int houseOutside = 0;
    // The picture's scale across over its scale down: 1 for an undistorted
    // picture.
    double aspectRatio = 0;
};

namespace outline_detail {

struct Point {
    double x;
    double y;
};

inline double cross(const Point& o, const Point& a, const Point& b)
{
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// The convex hull, counter-clockwise in (x, y).
inline std::vector<Point> hull(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<Point> h(2 * points.size());
    size_t k = 0;
    for (size_t i = 0; i < points.size(); ++i) {
        while (k >= 2 && cross(h[k - 2], h[k - 1], points[i]) <= 0) {
            --k;
        }
        h[k++] = points[i];
    }
    for (size_t i = points.size() - 1, t = k + 1; i > 0; --i) {
        while (k >= t && cross(h[k - 2], h[k - 1], points[i - 1]) <= 0) {
            --k;
        }
        h[k++] = points[i - 1];
    }
    h.resize(k > 1 ? k - 1 : k);
    return h;
}

// Distance of a point from a convex polygon's edges: positive inside,
// negative outside.
inline double signedDistance(const std::vector<Point>& polygon, const Point& p)
{
    double inside = 1e300;
    bool outside = false;
    double outsideDistance = 1e300;
    for (size_t i = 0; i < polygon.size(); ++i) {
        const Point& a = polygon[i];
        const Point& b = polygon[(i + 1) % polygon.size()];
        const double length = std::hypot(b.x - a.x, b.y - a.y);
        const double side = cross(a, b, p) / length;
        inside = std::min(inside, side);
        outside = outside || side < 0;
        // Distance to the edge as a segment.
        const double t = std::clamp(((p.x - a.x) * (b.x - a.x) + (p.y - a.y) * (b.y - a.y)) / (length * length), 0.0, 1.0);
        outsideDistance = std::min(outsideDistance, std::hypot(a.x + t * (b.x - a.x) - p.x, a.y + t * (b.y - a.y) - p.y));
    }
    return outside ? -outsideDistance : inside;
}

} // namespace outline_detail

// The outline of the walls as a view looking along the heading (degrees
// from the x axis) and down by the pitch (degrees) projects them, scaled
// and placed onto the box of the picture's house (its pixels that are not
// sky): where a point of the model lies in the picture, and how far inside
// the outline (pixels).
class FittedOutline {
public:
    FittedOutline(const Box& house, const std::vector<WallBody>& walls, double headingDegrees, double pitchDegrees)
        : mHouse(house)
    {
        constexpr double kDegree = 3.14159265358979323846 / 180.0;
        const double h = headingDegrees * kDegree;
        const double p = pitchDegrees * kDegree;
        const double vx = std::cos(h) * std::cos(p), vy = std::sin(h) * std::cos(p), vz = -std::sin(p);
        // Right: the view direction across the vertical; up: right across
        // the view direction. Screen y runs down.
        mRx = vy;
        mRy = -vx;
        const double rl = std::hypot(mRx, mRy);
        mRx /= rl;
        mRy /= rl;
        mUx = mRy * vz;
        mUy = -mRx * vz;
        mUz = mRx * vy - mRy * vx;
        std::vector<outline_detail::Point> corners;
        for (const WallBody& wall : walls) {
            forEachCorner(wall, [&](double x, double y) {
                for (const double z : {wall.bottom, wall.top}) {
                    corners.push_back(project(x, y, z));
                }
            });
        }
        if (corners.size() < 3 || house.empty()) {
            return;
        }
        mOutline = outline_detail::hull(corners);
        double maxX = -1e300, maxY = -1e300;
        for (const outline_detail::Point& c : mOutline) {
            mMinX = std::min(mMinX, c.x);
            maxX = std::max(maxX, c.x);
            mMinY = std::min(mMinY, c.y);
            maxY = std::max(maxY, c.y);
        }
        const double scaleX = (house.right - house.left + 1) / (maxX - mMinX);
        const double scaleY = (house.bottom - house.top + 1) / (maxY - mMinY);
        mAspectRatio = scaleX / scaleY;
        mScale = (scaleX + scaleY) / 2;
    }

    bool valid() const { return !mOutline.empty(); }
    // The picture's scale across over its scale down.
    double aspectRatio() const { return mAspectRatio; }

    // The corners of a body in plan: a body reaches half its thickness
    // past its ends and to either side of its line.
    template <class Visit>
    static void forEachCorner(const WallBody& wall, Visit&& visit)
    {
        const double dx = wall.end.x - wall.start.x, dy = wall.end.y - wall.start.y;
        const double length = std::hypot(dx, dy);
        if (length <= 0) {
            return;
        }
        const double ax = dx / length * wall.thickness / 2, ay = dy / length * wall.thickness / 2;
        for (const double along : {-1.0, 1.0}) {
            for (const double across : {-1.0, 1.0}) {
                const Location2& end = along < 0 ? wall.start : wall.end;
                visit(end.x + along * ax - across * ay, end.y + along * ay + across * ax);
            }
        }
    }

    // The pixel a model point shows at, and how far (pixels) inside the
    // outline it lies (negative outside).
    void place(double x, double y, double z, int& px, int& py, double& inside) const
    {
        const outline_detail::Point at = project(x, y, z);
        px = static_cast<int>(std::floor(mHouse.left + (at.x - mMinX) * mScale));
        py = static_cast<int>(std::floor(mHouse.top + (at.y - mMinY) * mScale));
        inside = outline_detail::signedDistance(mOutline, at) * mScale;
    }
    // How far (pixels) inside the outline the centre of a pixel lies.
    double insideAt(int x, int y) const
    {
        const outline_detail::Point at{mMinX + (x + 0.5 - mHouse.left) / mScale,
                                       mMinY + (y + 0.5 - mHouse.top) / mScale};
        return outline_detail::signedDistance(mOutline, at) * mScale;
    }

private:
    outline_detail::Point project(double x, double y, double z) const
    {
        return {x * mRx + y * mRy, -(x * mUx + y * mUy + z * mUz)};
    }

    Box mHouse;
    double mRx = 0, mRy = 0, mUx = 0, mUy = 0, mUz = 0;
    std::vector<outline_detail::Point> mOutline;
    double mMinX = 1e300, mMinY = 1e300;
    double mScale = 1;
    double mAspectRatio = 0;
};

// The comparison of the picture with the outline: the picture sampled on a
// grid well inside and well outside it. Samples nearer the outline than
// the tolerance (pixels) are left out.
inline OutlineComparison compareWithOutline(const Screenshot& shot, const Box& picture, const Box& house,
                                            const std::vector<WallBody>& walls, double headingDegrees,
                                            double pitchDegrees, double tolerance)
{
    OutlineComparison result;
    const FittedOutline fitted(house, walls, headingDegrees, pitchDegrees);
    if (!fitted.valid()) {
        return result;
    }
    result.aspectRatio = fitted.aspectRatio();
    for (int y = picture.top + 2; y <= picture.bottom - 2; y += 5) {
        for (int x = picture.left + 2; x <= picture.right - 2; x += 5) {
            const double distance = fitted.insideAt(x, y);
            const bool sky = isSky(shot.at(x, y));
            if (distance > tolerance) {
                ++result.insideSamples;
                result.skyInside += sky ? 1 : 0;
            } else if (distance < -tolerance) {
                ++result.outsideSamples;
                result.houseOutside += sky ? 0 : 1;
            }
        }
    }
    return result;
}

// The points sampled along the vertical edges where the walls' bodies turn
// (each wall's four corners, placed by the fitted outline), from a tenth of the way up to a tenth below
// the top, that lie further inside the outline than the tolerance; and how
// many of them show the sky: walls that close at their corners leave none.
struct CornerEdgeSamples {
    int samples = 0;
    int sky = 0;
};

inline CornerEdgeSamples skyAlongCornerEdges(const Screenshot& shot, const FittedOutline& fitted,
                                             const std::vector<WallBody>& walls, double tolerance)
{
    CornerEdgeSamples result;
    if (!fitted.valid()) {
        return result;
    }
    constexpr int kSteps = 24;
    for (const WallBody& wall : walls) {
        FittedOutline::forEachCorner(wall, [&](double x, double y) {
            for (int i = 0; i <= kSteps; ++i) {
                const double z = wall.bottom + (wall.top - wall.bottom) * (0.1 + 0.8 * i / kSteps);
                int px = 0, py = 0;
                double inside = 0;
                fitted.place(x, y, z, px, py, inside);
                if (inside <= tolerance || px < 0 || py < 0 || px >= shot.width || py >= shot.height) {
                    continue;
                }
                ++result.samples;
                result.sky += isSky(shot.at(px, py)) ? 1 : 0;
            }
        });
    }
    return result;
}

// 3D > Create Camera View > Full Overview of the plan titled title, the
// pointer off the window: the picture once the house lies inside the window
// with sky all round it, kept as the artifact named; empty when the window
// did not open or the house never came inside (failure says which).
inline std::optional<Screenshot> openFullOverview(RoadSession& session, const std::string& frame,
                                                  const std::string& title, const std::string& artifact,
                                                  std::string& failure)
{
    using namespace std::chrono_literals;
    chooseCreateCameraView(session, "o");
    const std::string overview = title + ": Orthographic Full Overview";
    if (session.waitForNameHolding(frame, overview, 15s).find(overview) == std::string::npos) {
        failure = "no Full Overview; the frame shows " + session.windowName(frame);
        return std::nullopt;
    }
    session.moveOffWindow();
    session.settle();
    const auto inside = session.screenshotWhen([](const Screenshot& s) {
        const Box picture = skyBox(s);
        return liesInside(nonSkyBox(s, picture), picture, 3);
    });
    const auto seen = inside.has_value() ? inside : session.screenshot();
    if (seen.has_value()) {
        seen->savePng(artifactFolder() / artifact);
    }
    if (!inside.has_value()) {
        failure = "the house does not lie inside the overview's window";
    }
    return inside;
}

} // namespace road
