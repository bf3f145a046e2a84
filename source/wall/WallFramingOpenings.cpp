// The framing around an opening: headers over its head, a rough sill with
// cripples below it, jack studs under the header's ends and king studs
// beside them.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "cad/picture.h"
#include "error/MessagingSystem.h"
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
    // The loop of the exact sill edge and its place there.
    const FramingLoop* sillLoop = nullptr;
    size_t sillIndex = 0;
};

// "The sill edge runs against the head."
constexpr long long kSillAgainstHead = 314005149;

double sillOverlapAlong(const FramingEdge& edge, double x0, double x1)
{
    const double lo = std::max(std::min(edge.a.x, edge.b.x), std::min(x0, x1));
    const double hi = std::min(std::max(edge.a.x, edge.b.x), std::max(x0, x1));
    return std::max(0.0, hi - lo);
}

PanelEdgesAtOpening findPanelEdgesAtOpening(double x0, double x1, double headY, FramingPanel& panel, double b0,
                                            double b1, const FramingZoneIndex& index)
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
    // The nearest side edges: rising on the left, falling on the right.
    auto isLeftSide = [&](const FramingEdge& edge, double dy) {
        return dy > 0.95 && edge.a.y < headY && edge.b.y > m && x0 - edge.a.x + 2.0 * T >= 0.0;
    };
    auto isRightSide = [&](const FramingEdge& edge, double dy) {
        return dy < -0.95 && edge.a.y > m && edge.b.y < headY && edge.a.x - x1 > -2.0 * T;
    };
    // The sill and head edges: parallel to the sill line and lying along it.
    auto meetAlong = [&](FramingLoop& loop, size_t at, double dx, double dy) {
        FramingEdge& edge = loop[at];
        if (std::fabs(dx * sdy - dy * sdx) > 0.0001) {
            return;
        }
        const double overlap = sillOverlapAlong(edge, x0, x1);
        if (overlap <= 0.8 * edge.length() || overlap <= 0.1 * sillLength) {
            return;
        }
        // Distance of the edge from the sill line and from the head line.
        const double toSill = (edge.a.x - x0) * sdy - (edge.a.y - b0) * sdx;
        if (std::fabs(toSill) < T && dx > 0.0) {
            if (overlap > bestExact) {
                bestExact = overlap;
                found.sill = &edge;
                found.sillExact = true;
                found.sillLoop = &loop;
                found.sillIndex = at;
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
    };
    if (index.covers(panel) && index.moved.empty() && std::isfinite(x0) && std::isfinite(x1)) {
        // Only the side edges nearest the opening and the edges overlapping
        // it are looked at; ties go to the first in loop order, as a walk
        // over the loops takes them.
        auto edgeAt = [&](uint32_t i) -> FramingEdge& {
            return panel.loops[index.places[i].first][index.places[i].second];
        };
        const auto leftEnd = std::partition_point(index.rising.begin(), index.rising.end(), [&](uint32_t i) {
            return x0 - index.edges[i]->a.x + 2.0 * T >= 0.0;
        });
        uint32_t leftAt = 0;
        for (auto it = leftEnd; it != index.rising.begin();) {
            --it;
            const FramingEdge& edge = *index.edges[*it];
            const double gap = x0 - edge.a.x;
            if (found.left != nullptr && gap > bestLeft) {
                break;
            }
            if (isLeftSide(edge, edge.dy()) && (gap < bestLeft || *it < leftAt)) {
                bestLeft = gap;
                leftAt = *it;
                found.left = &edgeAt(*it);
            }
        }
        const auto rightStart = std::partition_point(index.falling.begin(), index.falling.end(), [&](uint32_t i) {
            return !(index.edges[i]->a.x - x1 > -2.0 * T);
        });
        uint32_t rightAt = 0;
        for (auto it = rightStart; it != index.falling.end(); ++it) {
            const FramingEdge& edge = *index.edges[*it];
            const double gap = edge.a.x - x1;
            if (found.right != nullptr && gap > bestRight) {
                break;
            }
            if (isRightSide(edge, edge.dy()) && (gap < bestRight || *it < rightAt)) {
                bestRight = gap;
                rightAt = *it;
                found.right = &edgeAt(*it);
            }
        }
        std::vector<uint32_t> across;
        index.edgesAcross(x0, x1, across);
        for (const uint32_t i : across) {
            FramingEdge& edge = edgeAt(i);
            const double dx = edge.dx();
            const double dy = edge.dy();
            if (!isLeftSide(edge, dy) && !isRightSide(edge, dy)) {
                meetAlong(panel.loops[index.places[i].first], index.places[i].second, dx, dy);
            }
        }
    } else {
        for (FramingLoop& loop : panel.loops) {
            for (size_t at = 0; at < loop.size(); ++at) {
                FramingEdge& edge = loop[at];
                const double dx = edge.dx();
                const double dy = edge.dy();
                if (isLeftSide(edge, dy)) {
                    if (x0 - edge.a.x < bestLeft) {
                        bestLeft = x0 - edge.a.x;
                        found.left = &edge;
                    }
                    continue;
                }
                if (isRightSide(edge, dy)) {
                    if (edge.a.x - x1 < bestRight) {
                        bestRight = edge.a.x - x1;
                        found.right = &edge;
                    }
                    continue;
                }
                meetAlong(loop, at, dx, dy);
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

// Fits the member's end against the other member: the end moves onto the
// other's face that looks towards it and is cut along that face.
void fitEndToMember(frameBox& member, int16_t end, const frameBox& other)
{
    const pvector& axis = other.getAxis();
    const Vector2 d = axis.getDirection(STARTV);
    const Location2 tip = member.getAxis().getEndPoint(end == 0 ? STARTV : ENDV);
    const Location2 a = axis.getStart();
    // The face on the side of the member's end.
    const double side = (tip.x - a.x) * -d.dy + (tip.y - a.y) * d.dx < 0.0 ? -1.0 : 1.0;
    const double half = other.getWidth() / 2.0 * side;
    const Location2 faceA(a.x - d.dy * half, a.y + d.dx * half);
    const Location2 faceB(faceA.x + d.dx, faceA.y + d.dy);
    setEndAngleToEdge(member, end, faceA, faceB);
}

// The bottom plate the king stud stands on: the first plate whose axis lies
// within twice its width (and a tolerance) below the stud's foot, the foot
// over it.
frameBox* bottomPlateUnder(const frameBox& king, picture& where)
{
    const double T = framingTolerance();
    const Location2 foot = king.getAxis().getStart();
    for (frameBox* plate : framingMembersOf(where)) {
        if (!framingRolesOf(*plate).has(FramingRole::plate)) {
            continue;
        }
        const pvector& axis = plate->getAxis();
        const Vector2 d = axis.getDirection(STARTV);
        if (std::fabs(d.dy) > 0.01) {
            continue;
        }
        const double below = foot.y - axis.getStart().y;
        const double reach = king.getWidth() / 2.0 + T;
        const bool under = foot.x > std::min(axis.getStart().x, axis.getEndPoint(ENDV).x) - reach &&
                           foot.x < std::max(axis.getStart().x, axis.getEndPoint(ENDV).x) + reach;
        if (under && below > 0.0 && below < 2.0 * plate->getWidth() + T) {
            return plate;
        }
    }
    return nullptr;
}

} // namespace

bool joinHeaderAndSill(frameBox& member, picture& where, WallFramingInfo& info)
{
    const double T = framingTolerance();
    const bool memberIsHeader = member.getKind(frameBox::Kind::isHeader);
    const bool memberIsSill = framingRolesOf(member).has(FramingRole::roughSill);
    if (!memberIsHeader && !memberIsSill) {
        return false;
    }
    const Vector2 d = member.getAxis().getDirection(STARTV);
    // The pair of the member and another: which is the header and which the
    // sill, or false when the two do not make one.
    auto pairWith = [&member, memberIsHeader, memberIsSill](frameBox* other, frameBox*& header, frameBox*& sill) {
        if (other == &member) {
            return false;
        }
        if (memberIsHeader && framingRolesOf(*other).has(FramingRole::roughSill)) {
            header = &member;
            sill = other;
            return true;
        }
        if (other->getKind(frameBox::Kind::isHeader) && memberIsSill) {
            header = other;
            sill = &member;
            return true;
        }
        return false;
    };
    // A sill the pair takes has a stretch along the header no farther from
    // it than the two half widths and two tolerances (its start lies so near
    // the header's line, and it runs parallel to the header to within
    // 1/10000 of its length): the two are that near along x.
    auto nearAlongX = [T](const frameBox& header, const frameBox& sill) {
        const pvector& h = header.getAxis();
        const pvector& s = sill.getAxis();
        const Location2 h1 = h.getEndPoint(ENDV);
        const Location2 s1 = s.getEndPoint(ENDV);
        const double reach = (header.getWidth() + sill.getWidth()) / 2.0 + 2.0 * T +
                             0.0001 * (std::fabs(s1.x - s.getStart().x) + std::fabs(s1.y - s.getStart().y)) + 1e-6;
        return !(std::min(s.getStart().x, s1.x) > std::max(h.getStart().x, h1.x) + reach ||
                 std::min(h.getStart().x, h1.x) > std::max(s.getStart().x, s1.x) + reach);
    };
    // Those two tests, the cheap ones, are asked first of every header and
    // sill noted that lies near enough along x; of those that pass, the ones
    // the picture holds are taken in its order.
    const std::vector<frameBox*>& asked =
        info.headerSillSpans.nearby(member, info.notedHeadersAndSills(where), info.headerSillCandidates);
    std::vector<frameBox*>& near = info.headerSillsNear;
    near.clear();
    for (frameBox* other : asked) {
        frameBox* header = nullptr;
        frameBox* sill = nullptr;
        if (pairWith(other, header, sill) && nearAlongX(*header, *sill)) {
            near.push_back(other);
        }
    }
    keepHeadersAndSillsHeldBy(where, near);
    for (frameBox* other : near) {
        frameBox* header = nullptr;
        frameBox* sill = nullptr;
        pairWith(other, header, sill);
        const Vector2 e = other->getAxis().getDirection(STARTV);
        if (std::fabs(d.dx * e.dy - d.dy * e.dx) > 0.0001) {
            continue;
        }
        const pvector headerAxis = header->getAxis();
        const pvector sillAxis = sill->getAxis();
        const Vector2 hd = headerAxis.getDirection(STARTV);
        const Vector2 sd = sillAxis.getDirection(STARTV);
        if (hd.dx * sd.dx + hd.dy * sd.dy <= 0.0) {
            continue;
        }
        // Up in the elevation: the header's normal that points up.
        double nx = -hd.dy;
        double ny = hd.dx;
        if (ny < 0.0) {
            nx = -nx;
            ny = -ny;
        }
        const Location2 h0 = headerAxis.getStart();
        const Location2 s0 = sillAxis.getStart();
        const Location2 s1 = sillAxis.getEndPoint(ENDV);
        const double hw = header->getWidth();
        const double sw = sill->getWidth();
        const double rise = (s0.x - h0.x) * nx + (s0.y - h0.y) * ny;
        if (rise >= (hw + sw) / 2.0 + 2.0 * T || rise < -std::fabs(hw - sw) / 2.0) {
            continue;
        }
        const double headerLength = headerAxis.getLength();
        const double sillLength = sillAxis.getLength();
        const double a0 = (s0.x - h0.x) * hd.dx + (s0.y - h0.y) * hd.dy;
        const double a1 = (s1.x - h0.x) * hd.dx + (s1.y - h0.y) * hd.dy;
        const double covered = std::min(a1, headerLength) - std::max(a0, 0.0);
        if (covered <= 0.3 * sillLength || covered <= 0.3 * headerLength) {
            continue;
        }
        // What of the sill sticks out beyond the header stays.
        if (covered > 0.95 * sillLength) {
            deleteFramingMember(sill, where, info);
        } else {
            const double beforeStart = -a0;
            const double afterEnd = a1 - headerLength;
            const bool keepStart = beforeStart > T;
            const bool keepEnd = afterEnd > T;
            const Location2 startCut(s0.x + sd.dx * beforeStart, s0.y + sd.dy * beforeStart);
            const Location2 endCut(s1.x - sd.dx * afterEnd, s1.y - sd.dy * afterEnd);
            if (keepStart && keepEnd) {
                info.moveHeaderOrSill(sill, pvector(s0, startCut), sw);
                copyFramingMember(*sill, pvector(endCut, s1), where, info);
            } else if (keepStart) {
                info.moveHeaderOrSill(sill, pvector(s0, startCut), sw);
            } else if (keepEnd) {
                info.moveHeaderOrSill(sill, pvector(endCut, s1), sw);
            } else {
                deleteFramingMember(sill, where, info);
            }
        }
        // The header grows up to the sill's upper face.
        const double lower = -hw / 2.0;
        const double upper = rise + sw / 2.0;
        const double centre = (lower + upper) / 2.0;
        const Location2 start(h0.x + nx * centre, h0.y + ny * centre);
        const Location2 h1 = headerAxis.getEndPoint(ENDV);
        info.moveHeaderOrSill(header, pvector(start, Location2(h1.x + nx * centre, h1.y + ny * centre)), upper - lower);
        header->setRaisedHeader(true);
        // The other plies of the same header take the same start and width.
        for (frameBox* ply : info.headersAndSillsIn(where)) {
            if (ply == header || !ply->getKind(frameBox::Kind::isHeader)) {
                continue;
            }
            const pvector plyAxis = ply->getAxis();
            const Location2 p0 = plyAxis.getStart();
            const double offset = (p0.x - h0.x) * hd.dy - (p0.y - h0.y) * hd.dx;
            const Vector2 pd = plyAxis.getDirection(STARTV);
            if (std::fabs(offset) >= 0.1 * T || std::fabs(pd.dx * hd.dy - pd.dy * hd.dx) > 0.0001) {
                continue;
            }
            const double b0 = (p0.x - h0.x) * hd.dx + (p0.y - h0.y) * hd.dy;
            const Location2 p1 = plyAxis.getEndPoint(ENDV);
            const double b1 = (p1.x - h0.x) * hd.dx + (p1.y - h0.y) * hd.dy;
            const double overlap = std::min(std::max(b0, b1), headerLength) - std::max(std::min(b0, b1), 0.0);
            if (overlap <= 0.99 * plyAxis.getLength()) {
                continue;
            }
            info.moveHeaderOrSill(ply, pvector(start, Location2(start.x + p1.x - p0.x, start.y + p1.y - p0.y)), upper - lower);
        }
        return true;
    }
    return false;
}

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
    const bool useWallTypeMaterial = spec.hasOption(wallFrameSpec::kWallTypeMaterial);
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
    // A side meeting the next opening of its unit has no trimmers and no
    // allowance for them: the rough opening runs on into that opening's.
    const std::array<bool, 2> meets{meetsNeighbourAt(info, record, 0), meetsNeighbourAt(info, record, 1)};
    const double leftS = meets[0] ? 0.0 : S;
    const double rightS = meets[1] ? 0.0 : S;

    bool failed = false;
    const double along = source != nullptr ? source->getPositionAlong() : info.alongX((x0 + x1) / 2.0);
    const double wallTop = wall->getHeightAt(framingPointAlong(*wall, along), WallHeightSegment::kTop, 2, failed);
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
    PanelEdgesAtOpening edges =
        findPanelEdgesAtOpening(x0, x1, firstHead, zone, studs.bottomLeft, studs.bottomRight, info.zoneEdges);
    const double core = info.hostWall != nullptr ? info.hostWall->getMainLayerThickness(1) : wall->getThickness();

    // A side without a side edge of its own, where the sill edge turns
    // straight up (at its start) or down (at its end) into the panel's end:
    // the opening reaches past that end, and its header and sill run to the
    // end and are mitred to it instead of standing out of the wall.
    struct PanelEnd {
        bool reached = false;
        Location2 point;
        double offset = 0.0;
    };
    std::array<PanelEnd, 2> panelEnds{};
    if (edges.sillExact && edges.sillLoop != nullptr && header.head.size() == 2) {
        const FramingLoop& loop = *edges.sillLoop;
        const size_t n = loop.size();
        if ((edges.sill->dx() > 0.0) != (header.head.back().x > header.head.front().x)) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kSillAgainstHead);
        }
        const FramingEdge& before = loop[(edges.sillIndex + n - 1) % n];
        const FramingEdge& after = loop[(edges.sillIndex + 1) % n];
        if (edges.left == nullptr && before.dy() > 0.9) {
            panelEnds[0] = {true, edges.sill->a, before.endOffset};
        }
        if (edges.right == nullptr && after.dy() < -0.9) {
            panelEnds[1] = {true, edges.sill->b, after.endOffset};
        }
    }

    // Headers, one member or plies across the wall over each head segment.
    frameBox* first = nullptr;
    frameBox* firstSill = nullptr;
    if (wantHeader && record.headerAllowance > framingDivisionsPerInch()) {
        const auto tc = static_cast<int32_t>(std::lround(core * framingDivisions()));
        const int32_t ply = std::max<int32_t>(spec.headerPlyThickness, 1);
        for (size_t i = 0; i + 1 < header.head.size(); ++i) {
            const pvector axis(header.head[i], header.head[i + 1]);
            const int16_t startCut = cuts[i];
            const int16_t endCut = static_cast<int16_t>(-cuts[i + 1]);
            auto make = [&](const FramingRoleFlags& roles, double depth) {
                pvector placed = axis;
                const Location2 h0 = axis.getStart();
                const Location2 h1 = axis.getEndPoint(ENDV);
                std::array<int16_t, 2> mitres{};
                for (int end = 0; end < 2; ++end) {
                    const PanelEnd& reached = panelEnds[static_cast<size_t>(end)];
                    if (!reached.reached || std::fabs(h1.x - h0.x) < 1e-9) {
                        continue;
                    }
                    // The end moves along the header to the panel's end; a
                    // ply on a face of an angled end moves on by its share
                    // of the slope across the wall.
                    const double f = (reached.point.x - h0.x) / (h1.x - h0.x);
                    Location2 moved(h0.x + (h1.x - h0.x) * f, h0.y + (h1.y - h0.y) * f);
                    const double slope = core > 0.0 ? 2.0 * reached.offset / core * info.direction : 0.0;
                    const double ply = framingFromDivisions(spec.headerPlyThickness);
                    if (roles.has(FramingRole::onFirstFace) || roles.has(FramingRole::onSecondFace)) {
                        const double side = roles.has(FramingRole::onFirstFace) ? 1.0 : -1.0;
                        moved.x += side * (core - ply) / 2.0 * slope;
                    }
                    placed = end == 0 ? pvector(moved, placed.getEndPoint(ENDV)) : pvector(placed.getStart(), moved);
                    mitres[static_cast<size_t>(end)] = static_cast<int16_t>(
                        std::lround(reached.offset * framingDivisions() * info.direction * (core > 0.0 ? ply / core : 0.0)));
                }
                frameBox* member = makeWallFramingMember(placed, H, where, roles, useWallTypeMaterial, info);
                member->setKind(frameBox::Kind::isHeader, true);
                info.noteHeaderOrSill(member, where);
                member->setDepth(depth);
                member->setEndCutAngle(0, startCut);
                member->setEndCutAngle(1, endCut);
                for (int end = 0; end < 2; ++end) {
                    if (panelEnds[static_cast<size_t>(end)].reached) {
                        member->setWallEndShift(static_cast<int16_t>(end), mitres[static_cast<size_t>(end)]);
                    }
                }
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
    if ((flags & (OpeningOutlineRecord::kOnFloor | OpeningOutlineRecord::kMeetsAtBottom)) == 0 && reuse == 0) {
        if (edges.sill != nullptr) {
            const double t = framingFromDivisions(spec.sillThickness);
            const double dx = edges.sill->dx();
            FramingRoleFlags roles = base;
            roles.set(FramingRole::roughSill);
            const int count = std::min<int>(std::max<int>(spec.sillCount, 1), 2);
            for (int k = 0; k < count; ++k) {
                const double lift = (t / 2.0 + k * t) / dx;
                pvector axis(Location2(edges.sill->a.x, edges.sill->a.y + lift), Location2(edges.sill->b.x, edges.sill->b.y + lift));
                // A sill reaching the panel's end runs to it.
                if (!panelEnds[0].reached) {
                    axis.extendBy(STARTV, -leftS / dx);
                }
                if (!panelEnds[1].reached) {
                    axis.extendBy(ENDV, -rightS / dx);
                }
                frameBox* sill = makeWallFramingMember(axis, t, where, roles, useWallTypeMaterial, info);
                for (int end = 0; end < 2; ++end) {
                    if (panelEnds[static_cast<size_t>(end)].reached) {
                        sill->setWallEndShift(static_cast<int16_t>(end),
                                              static_cast<int16_t>(std::lround(panelEnds[static_cast<size_t>(end)].offset *
                                                                               framingDivisions() * info.direction)));
                    }
                }
                if (firstSill == nullptr) {
                    firstSill = sill;
                }
                const int16_t cut = minutesOfDegrees(-lineAngle(axis.getVector().dx, axis.getVector().dy));
                sill->setEndCutAngle(0, cut);
                sill->setEndCutAngle(1, cut);
            }
        }
        FramingRoleFlags roles = base;
        roles.set(FramingRole::curved, false).set(FramingRole::cripple);
        placeVerticalMember(zone, info, spec, x0 + leftS + hw, studs.bottomLeft - 2.0 * T, studs.bottomLeft, w, where,
                            roles, 0.0, 0, kOpeningMember, false);
        placeVerticalMember(zone, info, spec, x1 - rightS - hw, studs.bottomRight - 2.0 * T, studs.bottomRight, w, where,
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
            width = framingFromDivisions(spec.fillerThickness);
        }
        if ((flags & OpeningOutlineRecord::kNoJacks) != 0) {
            count = 0;
        }
        const FramingEdge saved = *edges.sill;
        info.zoneEdges.markMoved(edges.sill);
        edges.sill->a = Location2(x0, firstHead);
        edges.sill->b = Location2(x1, lastHead);
        // Under a head that meets the unit's opening above, the wall above
        // that opening's bottom is not the jacks' to fill.
        const double reach = (flags & OpeningOutlineRecord::kMeetsAtHead) != 0 ? T : 0.0;
        for (int k = 0; k < count; ++k) {
            const FramingRoleFlags jack = studRoles.with(FramingRole::jackStud);
            frameBox* left = meets[0] ? nullptr
                                      : placeVerticalMember(zone, info, spec, x0 + width / 2.0 + k * w, b,
                                                            firstHead - reach, width, where, jack, 0.0, 0,
                                                            kOpeningMember, false);
            frameBox* right = meets[1] ? nullptr
                                       : placeVerticalMember(zone, info, spec, x1 - width / 2.0 - k * w, b,
                                                             lastHead - reach, width, where, jack, 0.0, 0,
                                                             kOpeningMember, false);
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
        info.zoneEdges.markRestored(edges.sill);
    }

    // A sill of this opening on a header below it, or this header under the
    // sill of an opening above, become one raised header.
    if (firstSill != nullptr && joinHeaderAndSill(*firstSill, where, info)) {
        firstSill = nullptr;
    }
    if (first != nullptr) {
        joinHeaderAndSill(*first, where, info);
    }

    // The header a panel before this one made, when the record still has it.
    frameBox* reused = nullptr;
    if (reuse != 0 && record.memberIndex >= 0 && record.memberIndex < where.getObjectList().size()) {
        reused = dynamic_cast<frameBox*>(where.getObjectList().getAt(record.memberIndex));
        if (reused != nullptr && !reused->getKind(frameBox::Kind::isHeader)) {
            reused = nullptr;
        }
    }
    // The wall's height at the opening, against which the opening's span is
    // measured.
    const Location2 at = framingPointAlong(*wall, along);
    bool bottomFailed = false;
    const double wallBottom = wall->getHeightAt(at, WallHeightSegment::kBase, 2, bottomFailed);
    const double wallHeight = wallTop - (bottomFailed ? 0.0 : wallBottom);

    uint16_t result = 0;
    // King studs beside the jacks, the left side then the right side.
    for (int side = 0; side < 2; ++side) {
        const uint16_t bit = side == 0 ? OpeningOutlineRecord::kLeftFramed : OpeningOutlineRecord::kRightFramed;
        if (meets[static_cast<size_t>(side)]) {
            // The unit's next opening goes on there: nothing to frame.
            result |= bit;
            continue;
        }
        const double kingX = side == 0 ? x0 - hw : x1 + hw;
        const double headY = side == 0 ? firstHead : lastHead;
        frameBox* king = placeVerticalMember(zone, info, spec, kingX, b, headY, w, where, studRoles, 0.0, 0,
                                             kOpeningMember, false);
        // The side is done unless its king could not stand in this panel and
        // the opening spans the wall's whole height: then the panel on the
        // other side of the opening frames that side.
        bool done = true;
        if (source == nullptr || source->getFramingSideQuery(static_cast<int16_t>(side)) == 0) {
            const double span = source != nullptr ? framingFromDivisions(source->getFramingSpanQuery())
                                                  : framingFromDivisions(record.headY[0] - record.bottom);
            done = king != nullptr || span < wallHeight - T;
        }
        if (done) {
            result |= bit;
        }

        // A header made from an earlier panel: jacks, copies of the king
        // stud, stand under it on the side this panel holds.
        const FramingEdge* sideEdge = side == 0 ? edges.left : edges.right;
        if (reuse == 1 && sideEdge == nullptr && king != nullptr) {
            const int count = record.sideAllowance / std::max<int>(spec.studThickness, 1);
            const double towards = side == 0 ? 1.0 : -1.0;
            const Location2& segA = side == 0 ? studs.head[0] : studs.head[studs.head.size() - 2];
            const Location2& segB = side == 0 ? studs.head[1] : studs.head.back();
            frameBox* last = nullptr;
            for (int k = 1; k <= count; ++k) {
                const pvector& kingAxis = king->getAxis();
                const double shift = towards * k * w;
                const pvector axis(Location2(kingAxis.getStart().x + shift, kingAxis.getStart().y),
                                   Location2(kingAxis.getEndPoint(ENDV).x + shift, kingAxis.getEndPoint(ENDV).y));
                frameBox* copy = copyFramingMember(*king, pvector(Location2(axis.getStart().x, axis.getStart().y),
                                                                  axis.getEndPoint(ENDV)), where, info);
                copy->setWallRole(static_cast<size_t>(FramingRole::jackStud), true);
                setEndAngleToEdge(*copy, 1, segA, segB);
                if (reused != nullptr) {
                    fitEndToMember(*copy, 1, *reused);
                }
                last = copy;
            }
            if (last != nullptr && ((flags & OpeningOutlineRecord::kOnFloor) != 0 || edges.sill == nullptr)) {
                frameBox* plate = bottomPlateUnder(*king, where);
                if (plate == nullptr) {
                    framingReports().emplace_back("fboxT != NULL");
                    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "fboxT != NULL");
                } else {
                    // Its end towards the opening runs on under the copies.
                    const pvector plateAxis = plate->getAxis();
                    const double toStart = std::fabs(plateAxis.getStart().x - king->getAxis().getStart().x);
                    const double toEnd = std::fabs(plateAxis.getEndPoint(ENDV).x - king->getAxis().getStart().x);
                    pvector grown = plateAxis;
                    grown.extendBy(toStart < toEnd ? STARTV : ENDV, 2.0 * hw * count);
                    plate->setAxis(grown);
                }
            }
        }
    }
    return result;
}
