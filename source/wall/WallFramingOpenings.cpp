// The framing around an opening: headers over its head, a rough sill with
// cripples below it, jack studs under the header's ends and king studs
// beside them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "cad/picture.h"
#include "foundation/pvector.h"
#include "openings/opening.h"
#include "platform/frameBox.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallHeightSegment.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr double kFramingPi = 3.141592653589793;
constexpr int16_t kFireplaceOpeningType = 13;


int16_t minutesOfDegrees(double degrees)
{
    return static_cast<int16_t>(std::lround(degrees * 60.0));
}

// The angle of a line (not a direction) against the x axis, in degrees in
// (-90, 90].
double lineAngle(double dx, double dy)
{
    double a = std::atan2(dy, dx) * 180.0 / kFramingPi;
    while (a > 90.0) {
        a -= 180.0;
    }
    while (a <= -90.0) {
        a += 180.0;
    }
    return a;
}

struct PanelEdgesAtOpening {
    FramingEdge* left = nullptr;
    FramingEdge* right = nullptr;
    FramingEdge* sill = nullptr;
    bool sillExact = false;
    FramingEdge* head = nullptr;
};

double sillOverlapAlong(const FramingEdge& edge, double x0, double x1)
{
    const double lo = std::max(std::min(edge.a.x, edge.b.x), std::min(x0, x1));
    const double hi = std::min(std::max(edge.a.x, edge.b.x), std::max(x0, x1));
    return std::max(0.0, hi - lo);
}

PanelEdgesAtOpening findPanelEdgesAtOpening(double x0, double x1, double headY, FramingPanel& panel, double b0,
                                            double b1)
{
    PanelEdgesAtOpening found;
    const double T = framingTolerance();
    const double m = (b0 + b1) / 2.0;
    const double sillLength = std::hypot(x1 - x0, b1 - b0);
    const double sdx = (x1 - x0) / sillLength;
    const double sdy = (b1 - b0) / sillLength;
    double bestLeft = std::numeric_limits<double>::max();
    double bestRight = std::numeric_limits<double>::max();
    double bestExact = 0.0;
    double bestHead = 0.0;
    double bestFallback = 0.0;
    FramingEdge* fallback = nullptr;
    for (FramingLoop& loop : panel.loops) {
        for (FramingEdge& edge : loop) {
            const double dx = edge.dx();
            const double dy = edge.dy();
            if (dy > 0.95 && edge.a.y < headY && edge.b.y > m && x0 - edge.a.x + 2.0 * T >= 0.0) {
                if (x0 - edge.a.x < bestLeft) {
                    bestLeft = x0 - edge.a.x;
                    found.left = &edge;
                }
                continue;
            }
            if (dy < -0.95 && edge.a.y > m && edge.b.y < headY && edge.a.x - x1 > -2.0 * T) {
                if (edge.a.x - x1 < bestRight) {
                    bestRight = edge.a.x - x1;
                    found.right = &edge;
                }
                continue;
            }
            if (std::fabs(dx * sdy - dy * sdx) > 0.0001) {
                continue;
            }
            const double overlap = sillOverlapAlong(edge, x0, x1);
            if (overlap <= 0.8 * edge.length() || overlap <= 0.1 * sillLength) {
                continue;
            }
            // Distance of the edge from the sill line and from the head line.
            const double toSill = (edge.a.x - x0) * sdy - (edge.a.y - b0) * sdx;
            if (std::fabs(toSill) < T && dx > 0.0) {
                if (overlap > bestExact) {
                    bestExact = overlap;
                    found.sill = &edge;
                    found.sillExact = true;
                }
            } else if (std::fabs(edge.a.y - headY) < T && dx < 0.0) {
                if (overlap > bestHead) {
                    bestHead = overlap;
                    found.head = &edge;
                }
            } else if (edge.a.y < m && dx > 0.0 && overlap > bestFallback) {
                bestFallback = overlap;
                fallback = &edge;
            }
        }
    }
    if (!found.sillExact) {
        found.sill = fallback;
    }
    return found;
}

// The end cut angles of a head polyline: at its first end, between each two
// segments (half the turn, a mitre) and at its last end, in minutes.
std::vector<int16_t> headCutAngles(const std::vector<Location2>& head)
{
    std::vector<int16_t> angles(head.size(), 0);
    if (head.size() < 2) {
        return angles;
    }
    const size_t last = head.size() - 1;
    angles[0] = minutesOfDegrees(-lineAngle(head[1].x - head[0].x, head[1].y - head[0].y));
    for (size_t i = 1; i < last; ++i) {
        const double before = std::atan2(head[i].y - head[i - 1].y, head[i].x - head[i - 1].x);
        const double after = std::atan2(head[i + 1].y - head[i].y, head[i + 1].x - head[i].x);
        double turn = (after - before) * 180.0 / kFramingPi;
        while (turn > 180.0) {
            turn -= 360.0;
        }
        while (turn <= -180.0) {
            turn += 360.0;
        }
        angles[i] = static_cast<int16_t>(std::lround(30.0 * turn));
    }
    angles[last] = minutesOfDegrees(lineAngle(head[last].x - head[last - 1].x, head[last].y - head[last - 1].y));
    return angles;
}

int32_t pictureSlotOf(picture& where, const lobject* object)
{
    auto& objects = where.getObjectList();
    for (int32_t i = objects.size() - 1; i >= 0; --i) {
        if (objects.getAt(i) == object) {
            return i;
        }
    }
    return -1;
}

// Moves the member's end onto the edge's line and cuts it along the edge.
void setEndAngleToEdge(frameBox& member, int16_t end, const Location2& edgeA, const Location2& edgeB)
{
    const pvector& axis = member.getAxis();
    const pvector edge(edgeA, edgeB);
    bool parallel = false;
    const Location2 at = axis.intersect(edge, parallel, 1e-9);
    if (parallel) {
        return;
    }
    const Location2 other = axis.getEndPoint(end == 0 ? ENDV : STARTV);
    member.setAxis(end == 0 ? pvector(at, other) : pvector(other, at));
    const Vector2 d = member.getAxis().getDirection(STARTV);
    const Vector2 e = edge.getDirection(STARTV);
    // The edge's normal turned away from the member.
    double nx = -e.dy;
    double ny = e.dx;
    const double outX = end == 0 ? -d.dx : d.dx;
    const double outY = end == 0 ? -d.dy : d.dy;
    if (nx * outX + ny * outY < 0.0) {
        nx = -nx;
        ny = -ny;
    }
    const double angle = std::atan2(outX * ny - outY * nx, outX * nx + outY * ny);
    member.setEndCutAngle(end, static_cast<int16_t>(std::lround(angle * 180.0 / kFramingPi * 60.0)));
}

} // namespace

uint16_t frameOpening(picture& where, OpeningFramingRecord& record, FramingPanel& zone, const wallFrameSpec& spec,
                      WallFramingInfo& info)
{
    Wall* wall = info.fwall;
    const opening* source = record.source();
    if (wall == nullptr) {
        return 0;
    }
    FramingRoleFlags base;
    base.set(FramingRole::mirrored, info.direction < 0.0);
    base.set(FramingRole::curved, wall->isCurved());
    const bool useWallTypeMaterial = (spec.options & wallFrameSpec::kWallTypeMaterial) != 0;
    const double T = framingTolerance();
    const double w = framingFromDivisions(spec.studThickness);
    const double hw = w / 2.0;
    const double H = framingFromDivisions(record.headerAllowance);
    const double S = framingFromDivisions(record.sideAllowance);

    const RoughOpeningProfile header = roughOpeningProfile(info, record, H / 2.0, S);
    const RoughOpeningProfile studs = roughOpeningProfile(info, record, 0.0, S);
    if (studs.head.size() < 2) {
        return 0;
    }
    const std::vector<int16_t> cuts = headCutAngles(header.head);
    const double x0 = studs.head.front().x;
    const double x1 = studs.head.back().x;
    const double firstHead = studs.head.front().y;
    const double lastHead = studs.head.back().y;
    const double b = studs.bottom;

    bool failed = false;
    const double along = source != nullptr ? source->getPositionAlong() : info.alongX((x0 + x1) / 2.0);
    const double wallTop = wall->getHeightAt(wall->getReferenceLine().getPointAlong(along, STARTV), WallHeightSegment::kTop, 2, failed);
    if (wallTop < b) {
        return 0;
    }
    const double average = (firstHead + lastHead) / 2.0;
    bool wantHeader = average < wallTop + T ||
                      (average > wallTop + 12.0 * T && source != nullptr && source->which() == kFireplaceOpeningType);
    int reuse = 0;
    const uint16_t flags = record.flags();
    if ((flags & (OpeningOutlineRecord::kLeftFramed | OpeningOutlineRecord::kRightFramed)) != 0 ||
        (flags & (OpeningOutlineRecord::kFromFloorAbove | OpeningOutlineRecord::kFromFloorBelow)) != 0) {
        wantHeader = false;
        reuse = (flags & (OpeningOutlineRecord::kFromFloorAbove | OpeningOutlineRecord::kFromFloorBelow)) != 0 ? 2 : 1;
    }
    PanelEdgesAtOpening edges = findPanelEdgesAtOpening(x0, x1, firstHead, zone, studs.bottomLeft, studs.bottomRight);

    // Headers, one member or plies across the wall over each head segment.
    if (wantHeader && record.headerAllowance > framingDivisionsPerInch()) {
        const double core = info.hostWall != nullptr ? info.hostWall->getMainLayerThickness(1) : wall->getThickness();
        const auto tc = static_cast<int32_t>(std::lround(core * framingDivisions()));
        const int32_t ply = std::max<int32_t>(spec.headerPlyThickness, 1);
        frameBox* first = nullptr;
        for (size_t i = 0; i + 1 < header.head.size(); ++i) {
            const pvector axis(header.head[i], header.head[i + 1]);
            const int16_t startCut = cuts[i];
            const int16_t endCut = static_cast<int16_t>(-cuts[i + 1]);
            auto make = [&](const FramingRoleFlags& roles, double depth) {
                frameBox* member = makeWallFramingMember(axis, H, where, roles, useWallTypeMaterial, info);
                member->setKind(frameBox::Kind::isHeader, true);
                member->setDepth(depth);
                member->setEndCutAngle(0, startCut);
                member->setEndCutAngle(1, endCut);
                if (first == nullptr) {
                    first = member;
                }
            };
            // A core no more than 5 divisions thicker than a ply takes one
            // member as deep as the core.
            if (tc - ply <= 5) {
                make(base, 0.0);
            } else {
                const int32_t count = std::min<int32_t>(spec.headerPlyCount, (tc + spec.headerPlyCount) / ply);
                const int16_t exterior = wall->getExteriorSide(along, 0);
                bool onFirst = exterior != 1;
                for (int32_t k = 0; k < count; ++k) {
                    FramingRoleFlags roles = base;
                    roles.set(onFirst ? FramingRole::onFirstFace : FramingRole::onSecondFace);
                    make(roles, framingFromDivisions(ply));
                    onFirst = !onFirst;
                }
            }
        }
        if (first != nullptr) {
            record.memberIndex = pictureSlotOf(where, first);
        }
    }

    // The rough sill and the cripples below it.
    if ((flags & OpeningOutlineRecord::kOnFloor) == 0 && reuse == 0) {
        if (edges.sill != nullptr) {
            const double t = framingFromDivisions(spec.sillMemberThickness);
            const double dx = edges.sill->dx();
            FramingRoleFlags roles = base;
            roles.set(FramingRole::roughSill);
            const int count = std::min<int>(std::max<int>(spec.sillMemberCount, 1), 2);
            for (int k = 0; k < count; ++k) {
                const double lift = (t / 2.0 + k * t) / dx;
                pvector axis(Location2(edges.sill->a.x, edges.sill->a.y + lift), Location2(edges.sill->b.x, edges.sill->b.y + lift));
                axis.extendBy(STARTV, -S / dx);
                axis.extendBy(ENDV, -S / dx);
                frameBox* sill = makeWallFramingMember(axis, t, where, roles, useWallTypeMaterial, info);
                const int16_t cut = minutesOfDegrees(-lineAngle(axis.getVector().dx, axis.getVector().dy));
                sill->setEndCutAngle(0, cut);
                sill->setEndCutAngle(1, cut);
            }
        }
        FramingRoleFlags roles = base;
        roles.set(FramingRole::curved, false).set(FramingRole::cripple);
        placeVerticalMember(zone, info, spec, x0 + S + hw, studs.bottomLeft - 2.0 * T, studs.bottomLeft, w, where, roles,
                            0.0, 0, kOpeningMember, false);
        placeVerticalMember(zone, info, spec, x1 - S - hw, studs.bottomRight - 2.0 * T, studs.bottomRight, w, where,
                            roles, 0.0, 0, kOpeningMember, false);
    }

    FramingRoleFlags studRoles = base;
    studRoles.set(FramingRole::curved, false);
    // Jack studs, from the outside in, under the header zone.
    if (edges.sillExact && reuse == 0) {
        int count = record.sideAllowance / std::max<int>(spec.studThickness, 1);
        double width = w;
        if ((flags & OpeningOutlineRecord::kThinJack) != 0) {
            count = 1;
            width = framingFromDivisions(spec.thinJackThickness);
        }
        if ((flags & OpeningOutlineRecord::kNoJacks) != 0) {
            count = 0;
        }
        const FramingEdge saved = *edges.sill;
        edges.sill->a = Location2(x0, firstHead);
        edges.sill->b = Location2(x1, lastHead);
        for (int k = 0; k < count; ++k) {
            frameBox* left = placeVerticalMember(zone, info, spec, x0 + width / 2.0 + k * w, b, firstHead, width, where,
                                                 studRoles.with(FramingRole::jackStud), 0.0, 0, kOpeningMember, false);
            frameBox* right = placeVerticalMember(zone, info, spec, x1 - width / 2.0 - k * w, b, lastHead, width, where,
                                                  studRoles.with(FramingRole::jackStud), 0.0, 0, kOpeningMember, false);
            if (studs.head.size() > 2) {
                if (left != nullptr) {
                    setEndAngleToEdge(*left, 1, studs.head[0], studs.head[1]);
                }
                if (right != nullptr) {
                    setEndAngleToEdge(*right, 1, studs.head[studs.head.size() - 2], studs.head.back());
                }
            }
        }
        *edges.sill = saved;
    }

    // King studs beside the jacks.
    placeVerticalMember(zone, info, spec, x0 - hw, b, firstHead, w, where, studRoles, 0.0, 0, kOpeningMember, false);
    placeVerticalMember(zone, info, spec, x1 + hw, b, lastHead, w, where, studRoles, 0.0, 0, kOpeningMember, false);
    return OpeningOutlineRecord::kLeftFramed | OpeningOutlineRecord::kRightFramed;
}
