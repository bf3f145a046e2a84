// The areas of a wall's sides: the outline of one side in elevation (its
// side profile, from the side's length and the tops and bottoms of its
// height segments), the area under it between two places, the lengths of
// its level stretches grouped by height, and the area of its openings.
#include <algorithm>
#include <cmath>
#include <vector>

#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "openings/platOpen.h"
#include "rooms/room.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallHeightPass.h"
#include "wall/WallHeightSegment.h"

namespace {

// A point of a side profile: its place along the side, the top and bottom
// just before and just after it, and what made it.
struct WallProfilePoint {
    double x = 0.0;
    double topBefore = 0.0;
    double topAfter = 0.0;
    double bottomBefore = 0.0;
    double bottomAfter = 0.0;
    uint8_t code = 0;
};

constexpr uint8_t kProfileStart = 1;
constexpr uint8_t kProfileEnd = 2;
constexpr uint8_t kProfileTop = 11;
constexpr uint8_t kProfileBottom = 12;
constexpr size_t kProfileCapacity = 240;
constexpr size_t kProfileReportAt = 239;

// A straight stretch of a side's top or bottom.
struct SideSegment {
    bool top = true;
    double start = 0.0;
    double end = 0.0;
    double startHeight = 0.0;
    double endHeight = 0.0;

    double heightAt(double x) const
    {
        const double span = end - start;
        return span > 0.001 ? startHeight + (endHeight - startHeight) * (x - start) / span : startHeight;
    }
    // Moves one end along the stretch's line.
    void clipStart(double x)
    {
        startHeight = heightAt(x);
        start = x;
    }
    void clipEnd(double x)
    {
        endHeight = heightAt(x);
        end = x;
    }
};

double& topOrBottom(WallProfilePoint& p, bool top, bool after)
{
    if (top) {
        return after ? p.topAfter : p.topBefore;
    }
    return after ? p.bottomAfter : p.bottomBefore;
}

// The length of a side of a part: its outermost layer line, round its own
// radius on a curved wall (shorter on the inner side, longer on the outer).
double sideLineLength(const Wall& wall, int16_t side, int32_t part)
{
    if (!wall.isCurved()) {
        return wall.getLength();
    }
    return wall.getLength() * sideLineScale(wall, side, part);
}

// A place along the wall (as the callers' stretches and windows are) as a
// distance along the side line; unchanged on a straight wall.
double sideLinePlaceOf(const Wall& wall, int16_t side, int32_t part, double position)
{
    if (!wall.isCurved()) {
        return position;
    }
    return position * sideLineScale(wall, side, part);
}

// The tops and bottoms that bound a side of a part along its side line.
std::vector<SideSegment> sideSegmentsOf(const Wall& wall, int16_t side, int32_t part)
{
    std::vector<WallHeightSegment> collected;
    collectSideSegments(wall, sideLineLength(wall, side, part), 0.0, side, collected, part, false);
    std::vector<SideSegment> segments;
    for (const WallHeightSegment& s : collected) {
        segments.push_back({s.getKind() == WallHeightSegment::kTop, s.getPosition(0), s.getPosition(1), s.getHeight(0),
                            s.getHeight(1)});
    }
    return segments;
}

// Fills the values of one code (tops or bottoms) at every point that is not
// of that code, from the straight lines through that code's points.
void fillProfileValues(std::vector<WallProfilePoint>& points, bool top, double roomValue)
{
    const uint8_t code = top ? kProfileTop : kProfileBottom;
    std::vector<size_t> own;
    for (size_t i = 0; i < points.size(); ++i) {
        if (points[i].code == code) {
            own.push_back(i);
        }
    }
    for (size_t i = 0; i < points.size(); ++i) {
        WallProfilePoint& p = points[i];
        if (p.code == code) {
            continue;
        }
        double value = roomValue;
        if (own.size() == 1) {
            value = topOrBottom(points[own[0]], top, true);
        } else if (own.size() > 1) {
            // The pair around the point, or the nearest pair at either end.
            size_t k = 0;
            while (k + 2 < own.size() && points[own[k + 1]].x <= p.x) {
                ++k;
            }
            WallProfilePoint& a = points[own[k]];
            WallProfilePoint& b = points[own[k + 1]];
            const double ya = topOrBottom(a, top, true);
            const double yb = topOrBottom(b, top, false);
            const double dx = b.x - a.x;
            const double slope = dx < 0.01 ? 0.0 : (yb - ya) / dx;
            value = ya + slope * (p.x - a.x);
        }
        topOrBottom(p, top, false) = value;
        topOrBottom(p, top, true) = value;
    }
}

// The profile of a stretch of length `length` of a side with its segments
// (already placed on the stretch); the room heights stand in for a missing
// top or bottom.
std::vector<WallProfilePoint> buildSideProfile(const std::vector<SideSegment>& segments, double length, bool curved,
                                               double roomTop, double roomBottom)
{
    const double tolerance = gRoundUnitsPerInch;
    std::vector<WallProfilePoint> points;
    if (length < 0.0) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, 272000436);
    }
    points.push_back({0.0, 0, 0, 0, 0, kProfileStart});
    if (length > 0.2 * tolerance) {
        points.push_back({length, 0, 0, 0, 0, kProfileEnd});
    }
    bool reported = false;
    auto add = [&](const WallProfilePoint& p) {
        if (points.size() >= kProfileCapacity) {
            return;
        }
        points.push_back(p);
        if (points.size() >= kProfileReportAt && !reported) {
            reported = true;
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, 272000351);
        }
    };
    if (!curved) {
        for (const bool top : {true, false}) {
            const uint8_t code = top ? kProfileTop : kProfileBottom;
            const SideSegment* previous = nullptr;
            SideSegment last;
            for (const SideSegment& original : segments) {
                if (original.top != top) {
                    continue;
                }
                SideSegment s = original;
                if (std::min(s.end, length) - std::max(s.start, 0.0) < 0.1 * tolerance) {
                    continue;
                }
                if (s.start < 0.0) {
                    s.clipStart(0.0);
                }
                WallProfilePoint p{s.start, 0, 0, 0, 0, code};
                topOrBottom(p, top, true) = s.startHeight;
                topOrBottom(p, top, false) = s.startHeight;
                if (previous != nullptr) {
                    const double gap = s.start - last.end;
                    if (gap > tolerance) {
                        // Across the gap the lower height holds; the step
                        // stands at the higher segment's end that faces it.
                        WallProfilePoint bridge{last.end, 0, 0, 0, 0, code};
                        topOrBottom(bridge, top, false) = last.endHeight;
                        if (last.endHeight > s.startHeight) {
                            topOrBottom(bridge, top, true) = s.startHeight;
                        } else {
                            topOrBottom(bridge, top, true) = last.endHeight;
                            topOrBottom(p, top, false) = last.endHeight;
                        }
                        add(bridge);
                    } else {
                        topOrBottom(p, top, false) = last.endHeight;
                    }
                }
                add(p);
                previous = &original;
                last = s;
            }
            if (previous != nullptr) {
                SideSegment s = last;
                if (s.end - length >= 0.1 * tolerance) {
                    s.clipEnd(length);
                }
                WallProfilePoint closing{s.end, 0, 0, 0, 0, code};
                topOrBottom(closing, top, true) = s.endHeight;
                topOrBottom(closing, top, false) = s.endHeight;
                add(closing);
            }
        }
    }
    // In place along the side; points at one place keep their order.
    std::stable_sort(points.begin(), points.end(),
                     [](const WallProfilePoint& a, const WallProfilePoint& b) { return a.x < b.x; });
    fillProfileValues(points, true, roomTop);
    fillProfileValues(points, false, roomBottom);

    // A segment point next to another point hands its values to it.
    for (size_t i = 0; i < points.size();) {
        const uint8_t code = points[i].code;
        if (code != kProfileTop && code != kProfileBottom) {
            ++i;
            continue;
        }
        size_t other = points.size();
        if (i + 1 < points.size() && points[i + 1].x - points[i].x <= 0.1 * tolerance) {
            other = i + 1;
        } else if (i > 0 && points[i].x - points[i - 1].x <= 0.1 * tolerance) {
            other = i - 1;
        }
        if (other == points.size()) {
            ++i;
            continue;
        }
        const bool top = code == kProfileTop;
        topOrBottom(points[other], top, false) = topOrBottom(points[i], top, false);
        topOrBottom(points[other], top, true) = topOrBottom(points[i], top, true);
        points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
    }
    // A segment point without a step on the line between its neighbours
    // adds nothing.
    for (size_t i = 1; i + 1 < points.size();) {
        WallProfilePoint& p = points[i];
        const bool segmentPoint = p.code == kProfileTop || p.code == kProfileBottom;
        const bool noStep = std::fabs(p.topBefore - p.topAfter) <= 0.1 && std::fabs(p.bottomBefore - p.bottomAfter) <= 0.1;
        const WallProfilePoint& a = points[i - 1];
        const WallProfilePoint& b = points[i + 1];
        const double dx = b.x - a.x;
        auto onLine = [&](double ya, double yb, double y) {
            const double expected = dx > 0.0 ? ya + (yb - ya) * (p.x - a.x) / dx : ya;
            return std::fabs(expected - y) <= 0.05;
        };
        if (segmentPoint && noStep && onLine(a.topAfter, b.topBefore, p.topAfter) &&
            onLine(a.bottomAfter, b.bottomBefore, p.bottomAfter)) {
            points.erase(points.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    return points;
}

double spanArea(double width, double topA, double topB, double bottomA, double bottomB)
{
    return width * ((topA + topB) / 2.0 - (bottomA + bottomB) / 2.0);
}

double profileArea(const std::vector<WallProfilePoint>& points)
{
    double area = 0.0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const WallProfilePoint& a = points[i];
        const WallProfilePoint& b = points[i + 1];
        area += spanArea(b.x - a.x, a.topAfter, b.topBefore, a.bottomAfter, b.bottomBefore);
    }
    return area;
}

// The plan's room heights that stand in for a missing top and bottom.
void roomHeights(const Wall& wall, double& top, double& bottom)
{
    const plan* floor = wall.getFloor();
    top = floor != nullptr ? getRoomCeilingLevel(nullptr, floor, 1) : 0.0;
    bottom = floor != nullptr ? getRoomFloorLevel(nullptr, floor, true) : 0.0;
}

} // namespace

double Wall::getSideAreaBetween(int16_t side, int32_t part, double from, double to) const
{
    if (from > to) {
        std::swap(from, to);
    }
    from = sideLinePlaceOf(*this, side, part, from);
    to = sideLinePlaceOf(*this, side, part, to);
    const double tolerance = gRoundUnitsPerInch;
    const double full = sideLineLength(*this, side, part);
    const double end = full - to > tolerance ? to : full;
    const double start = from > tolerance ? from : 0.0;
    const double length = end - start;
    std::vector<SideSegment> segments;
    for (SideSegment s : sideSegmentsOf(*this, side, part)) {
        s.start -= start;
        s.end -= start;
        if (s.end <= 0.0 || s.start >= length) {
            continue;
        }
        if (s.start < 0.0) {
            s.clipStart(0.0);
        }
        if (s.end > length) {
            s.clipEnd(length);
        }
        segments.push_back(s);
    }
    double roomTop = 0.0;
    double roomBottom = 0.0;
    roomHeights(*this, roomTop, roomBottom);
    double area = profileArea(buildSideProfile(segments, length, isCurved(), roomTop, roomBottom));
    if (isRailing()) {
        area -= getOpeningsArea(true);
    }
    return std::max(area, 0.0);
}

double Wall::getSideArea(HeightGroup* groups, double& remainder, int16_t side, int32_t part,
                         const double* window) const
{
    double roomTop = 0.0;
    double roomBottom = 0.0;
    roomHeights(*this, roomTop, roomBottom);
    const std::vector<WallProfilePoint> points = buildSideProfile(
        sideSegmentsOf(*this, side, part), sideLineLength(*this, side, part), isCurved(), roomTop, roomBottom);
    if (groups != nullptr) {
        std::fill(groups, groups + kHeightGroupCount, HeightGroup{});
    }
    remainder = 0.0;
    double total = 0.0;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        const WallProfilePoint& a = points[i];
        const WallProfilePoint& b = points[i + 1];
        double xa = a.x;
        double xb = b.x;
        double topA = a.topAfter;
        double topB = b.topBefore;
        double bottomA = a.bottomAfter;
        double bottomB = b.bottomBefore;
        if (xb - xa < 0.1) {
            continue;
        }
        if (window != nullptr) {
            const double from = sideLinePlaceOf(*this, side, part, window[0]);
            const double to = sideLinePlaceOf(*this, side, part, window[1]);
            if (xb < from + 0.1 || xa > to - 0.1) {
                continue;
            }
            // Cut to the window, the ends moving along the span's slopes.
            const double width = xb - xa;
            const double topSlope = (topB - topA) / width;
            const double bottomSlope = (bottomB - bottomA) / width;
            const double cutA = std::max(xa, from);
            const double cutB = std::min(xb, to);
            const double newTopA = topA + topSlope * (cutA - xa);
            const double newBottomA = bottomA + bottomSlope * (cutA - xa);
            topB = topA + topSlope * (cutB - xa);
            bottomB = bottomA + bottomSlope * (cutB - xa);
            topA = newTopA;
            bottomA = newBottomA;
            xa = cutA;
            xb = cutB;
            if (xb - xa < 0.1) {
                continue;
            }
        }
        const double width = xb - xa;
        const double height = topA - bottomA;
        bool grouped = false;
        if (groups != nullptr && std::fabs(height - (topB - bottomB)) < 0.2) {
            for (size_t g = 0; g < kHeightGroupCount; ++g) {
                HeightGroup& group = groups[g];
                if (group.length == 0 || std::fabs(group.height - height) < 0.2) {
                    group.length += static_cast<int32_t>(std::lround(width * gLengthSubdivisions));
                    group.height = height;
                    grouped = true;
                    break;
                }
            }
        }
        const double area = spanArea(width, topA, topB, bottomA, bottomB);
        total += area;
        if (!grouped) {
            remainder += area;
        }
    }
    return total;
}

double Wall::getOpeningsArea(bool platformOnly) const
{
    double area = 0.0;
    for (const lobject* object : mOpenings) {
        const auto* hole = dynamic_cast<const opening*>(object);
        if (hole == nullptr) {
            continue;
        }
        const int16_t kind = hole->which();
        if (kind == 11 || kind == 12 || kind == 14 || kind == 28) {
            continue;
        }
        if (platformOnly) {
            const auto* gap = dynamic_cast<const platOpen*>(hole);
            if (gap == nullptr || gap->hasAnyFlagByte()) {
                continue;
            }
        }
        // A mulled unit takes the wall its openings and mullions cut away,
        // as it stands in 3D.
        if (const auto* unit = dynamic_cast<const mullOpening*>(hole)) {
            area += unit->getCutArea(getLength());
            continue;
        }
        area += (hole->getTopHeight() - hole->getBottomHeight()) * gFineIncrement *
                std::min(hole->getWidth(), getLength());
    }
    return area;
}
