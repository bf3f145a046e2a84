// The framing of the small walls of bay and bow windows: each side wall of a
// bay and each section of a bow is framed like a wall part of its own into
// the framing detail of the wall that holds the window, laid out above the
// host's framing, and its headers and sills are mitred where the walls of
// the window meet.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "error/MessagingSystem.h"
#include "openings/bayWindow.h"
#include "openings/bowWindow.h"
#include "platform/frameBox.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/WallFramingBumpOuts.h"
#include "wall/WallHeightSegment.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr double kHalfTurnRadians = 3.14159265358979323846;
// Half turns (of a bay's side walls) above this are steep: their outlines
// reach a core width further instead of being mitred.
constexpr double kSteepSideDegrees = 44.0;
// Below this the ends at the host wall take the offset of the full turn.
constexpr double kHostOffsetDegrees = 23.0;
// Half the turn of side walls square to the host, and a little over for
// the rounding of an angle read back.
constexpr double kSquareHalfTurnDegrees = 45.0 + 1e-6;

// The top of a small wall: its height at the start and its rise per unit
// of length.
void smallWallTop(const Wall& wall, double& start, double& rise)
{
    const double length = wall.getLength();
    bool failed = false;
    start = wall.getHeightAt(framingPointAlong(wall, 0.0), WallHeightSegment::kTop, 2, failed);
    const double end = wall.getHeightAt(framingPointAlong(wall, length), WallHeightSegment::kTop, 2, failed);
    rise = length > 0.0 ? (end - start) / length : 0.0;
}

// What one small wall of a window is framed with.
struct SmallWallLayout {
    Wall* wall = nullptr;
    int32_t index = 0;
    // Detail x of the framed stretch's two ends, in the wall's own detail.
    double x1 = 0.0;
    double x2 = 0.0;
    double bottom = 0.0;
    // The end offsets of the outline's two ends and whether the ends carry
    // the side wall mark.
    double startOffset = 0.0;
    double endOffset = 0.0;
    bool markEnds = true;
    // Whether the wall is framed as from its end (the end side wall of a
    // bay, which runs from the front back to the host: so both side walls
    // round their units' places from the host alike).
    bool fromEnd = false;
    // The framed stretch along the wall (model units).
    double u1 = 0.0;
    double u2 = 0.0;
    // Where the wall's framing goes in the host's detail.
    double shiftX = 0.0;
    double shiftY = 0.0;
};

// Frames one small wall into the host's detail; its members are left in the
// collector, moved into place.
void frameSmallWall(cadDetail& detail, const WallFramingInfo& host, const wallFrameSpec& spec, Wall& hostWall,
                    const SmallWallLayout& layout, FramingCollector& collector)
{
    Wall& wall = *layout.wall;
    WallFramingInfo info;
    info.fwall = &wall;
    info.hostWall = &hostWall;
    info.part = host.part;
    info.options = host.options;
    info.memberType = spec.memberType;
    info.collector = &collector;
    const WallFramingAxis axis = wallFramingAxisOf(wall);
    const double length = wall.getLength();
    // A wall framed from its end counts its divisions from a point before
    // its start, so that its end falls on one: the members stand where they
    // would, their places rounded as from that end.
    if (layout.fromEnd) {
        info.fromEnd = true;
        info.endDivisions = static_cast<int32_t>(std::ceil(length * framingDivisions() - 1e-9));
        info.alongShift = framingFromDivisions(info.endDivisions) - length;
    }
    info.originX = axis.origin - info.alongShift * axis.sign;
    info.direction = axis.sign;
    // The stud grid still starts at the wall's start.
    info.layoutOrigin = info.alongShift;
    smallWallTop(wall, info.topAtStart, info.topRise);
    info.topAtStart -= info.topRise * info.alongShift;
    const double topStart = info.topAtStart;
    const double topEnd = info.topAtStart + info.topRise * length;
    double left = layout.x1;
    double right = layout.x2;
    double leftTop = topStart;
    double rightTop = topEnd;
    double leftOffset = layout.startOffset;
    double rightOffset = layout.endOffset;
    if (left > right) {
        std::swap(left, right);
        std::swap(leftTop, rightTop);
        std::swap(leftOffset, rightOffset);
    }
    if (right - left <= framingTolerance()) {
        return;
    }
    // The framed stretch along the wall, as the openings' edges run: their
    // trimmers fit between its ends and their rough edges.
    info.framedStart = framingToDivisions(std::min(info.alongX(left), info.alongX(right)));
    info.framedEnd = framingToDivisions(std::max(info.alongX(left), info.alongX(right)));
    const uint16_t mark = layout.markEnds ? FramingEdge::kBaySideWall : 0;
    FramingLoop loop;
    loop.push_back({Location2(left, layout.bottom), Location2(left, leftTop),
                    static_cast<uint16_t>(FramingEdge::kFirstStep | mark), leftOffset, 0});
    loop.push_back({Location2(left, leftTop), Location2(right, rightTop), FramingEdge::kNotchEdge, 0.0, 0});
    loop.push_back({Location2(right, rightTop), Location2(right, layout.bottom),
                    static_cast<uint16_t>(FramingEdge::kSecondStep | mark), rightOffset, 0});
    loop.push_back({Location2(right, layout.bottom), Location2(left, layout.bottom), 0, 0.0, 0});
    if (framingLoopArea(loop) <= 0.0) {
        return;
    }
    std::vector<FramingPanel> panels;
    panels.emplace_back().loops.push_back(std::move(loop));
    cutRoughOpenings(wall, panels, info, spec);
    picture& drawing = detail.getPicture();
    const Vector2 shift(layout.shiftX, layout.shiftY);
    for (size_t i = 0; i < panels.size(); ++i) {
        std::unique_ptr<polyLineS2> shown = makePanelPolyLine(panels[i]);
        polyLineS2* kept = shown.get();
        drawing.addObject(shown.release(), static_cast<int32_t>(drawing.getObjectList().size()), 1);
        const bool framed = frameFramingPanel(panels[i], drawing, spec, info, i + 1 == panels.size());
        // The panel framed in the small wall's own elevation is shown where
        // the layout puts it: made again there, as the host's panels are
        // made where they stand, so that a save writes what a reopened
        // plan writes again.
        const int32_t at = drawing.removeObject(kept, 1);
        delete kept;
        if (framed) {
            for (FramingLoop& loop : panels[i].loops) {
                for (FramingEdge& edge : loop) {
                    edge.a = Location2(edge.a.x + shift.dx, edge.a.y + shift.dy);
                    edge.b = Location2(edge.b.x + shift.dx, edge.b.y + shift.dy);
                }
            }
            drawing.addObject(makePanelPolyLine(panels[i]).release(), at, 1);
        }
        for (OpeningFramingRecord& record : info.openings) {
            record.flags() &= static_cast<uint16_t>(~(OpeningOutlineRecord::kLeftFramed | OpeningOutlineRecord::kRightFramed));
        }
    }
    clearOpeningRecords(info);
    // The members go where the layout puts them, to whole divisions, and
    // keep the way back to the small wall's own elevation.
    const int32_t dx = framingToDivisions(layout.shiftX);
    const int32_t dy = framingToDivisions(layout.shiftY);
    for (frameBox* member : collector.members0) {
        member->move(Location3(framingFromDivisions(dx), framingFromDivisions(dy), 0.0));
        member->setGroupShift(static_cast<int16_t>(-dx), static_cast<int16_t>(-dy));
    }
}

// The side offsets of the host wall's core, by side code (0 and 1; the
// codes of a pony wall's lower part read its sides 0 and 1 too).
double hostCoreOffset(const Wall& host, int side)
{
    return host.getLayerLineOffset(static_cast<int16_t>(side & 1), 0, 0);
}

// The line from the start of the small wall's reference line and the mitre
// direction at a joint of two small walls running a then b.
Vector2 mitreDirection(const Vector2& a, const Vector2& b)
{
    Vector2 d(b.dx - a.dx, b.dy - a.dy);
    const double length = std::hypot(d.dx, d.dy);
    if (length < 1e-12) {
        return Vector2(-a.dy, a.dx);
    }
    return Vector2(d.dx / length, d.dy / length);
}

Vector2 smallWallDirection(const Wall& wall)
{
    const Vector2 v = wall.getDirection();
    const double length = std::hypot(v.dx, v.dy);
    return length > 0.0 ? Vector2(v.dx / length, v.dy / length) : Vector2(1.0, 0.0);
}

// The sense of the mitres where two small walls of a window meet: the
// window's walls run the other way round on the other side of its host.
double jointSign(const BumpOutWindow& window)
{
    return window.getOutFace() == 1 ? -1.0 : 1.0;
}

// Half the depth a member takes across its wall.
double halfDepthOf(const frameBox& member, const Wall& host)
{
    const FramingRoleFlags roles = framingRolesOf(member);
    if (roles.has(FramingRole::onFirstFace) || roles.has(FramingRole::onSecondFace)) {
        return member.getDepth() / 2.0;
    }
    return host.getMainLayerThickness(1) / 2.0;
}

bool isHeaderOrSill(const frameBox& member)
{
    return member.getKind(frameBox::Kind::isHeader) || framingRolesOf(member).has(FramingRole::roughSill);
}

// Moves the member's end along its axis to where its plan line crosses the
// boundary through point along direction; false when they do not cross.
bool fitMemberEndTo(frameBox& member, Wall& host, const Location2& point, const Vector2& direction, int end)
{
    pvector line;
    if (!memberPlanLine(member, line, &host)) {
        return false;
    }
    const pvector boundary(point, Location2(point.x + direction.dx, point.y + direction.dy));
    bool parallel = false;
    const Location2 at = line.intersect(boundary, parallel, 1e-9);
    if (parallel) {
        return false;
    }
    const Location2 a = line.getStart();
    const Location2 b = line.getEndPoint(ENDV);
    const double length = line.getLength();
    if (length <= 0.0) {
        return false;
    }
    const double ux = (b.x - a.x) / length;
    const double uy = (b.y - a.y) / length;
    const double along = (at.x - a.x) * ux + (at.y - a.y) * uy;
    const pvector axis = member.getAxis();
    const Location2 p0 = axis.getStart();
    const Location2 p1 = axis.getEndPoint(ENDV);
    const double axisLength = axis.getLength();
    if (axisLength <= 0.0) {
        return false;
    }
    const double ax = (p1.x - p0.x) / axisLength;
    const double ay = (p1.y - p0.y) / axisLength;
    Location2 start = p0;
    Location2 finish = p1;
    if (end == 0) {
        // along is measured from the start: beyond it is negative.
        start = Location2(p0.x + ax * along, p0.y + ay * along);
    } else {
        const double beyond = along - length;
        finish = Location2(p1.x + ax * beyond, p1.y + ay * beyond);
    }
    member.setAxis(pvector(start, finish));
    return true;
}

// The member's end at the small wall's end (0 its start, 1 its end), and
// whether the member runs the way the wall does (sense 1) or against it
// (-1, as in a mirrored elevation); -1 for a member in no wall.
int memberEndAt(const frameBox& member, Wall& host, const Wall& wall, int wallEnd, double& sense)
{
    pvector line;
    if (!memberPlanLine(member, line, &host)) {
        return -1;
    }
    const Vector2 u = smallWallDirection(wall);
    const Location2 a = line.getStart();
    const Location2 b = line.getEndPoint(ENDV);
    sense = (b.x - a.x) * u.dx + (b.y - a.y) * u.dy < 0.0 ? -1.0 : 1.0;
    return sense > 0.0 ? wallEnd : 1 - wallEnd;
}

} // namespace

int32_t bumpOutIndex(const opening& window)
{
    const Wall* wall = window.getWall();
    if (wall != nullptr) {
        int32_t n = 0;
        for (const lobject* object : wall->getOpeningList()) {
            if (object->which() == bayWindow::kTypeNumber || object->which() == bowWindow::kTypeNumber) {
                ++n;
                if (object == &window) {
                    return n;
                }
            }
        }
    }
    reportInternalError(__FILE_NAME__, __LINE__, 314000449);
    return -1;
}

bool memberPlanLine(const frameBox& member, pvector& line, Wall* host)
{
    frameBox::WallPlacement record;
    // A member in no framing detail stands in no wall.
    if (member.getPicture() == nullptr) {
        return false;
    }
    if (host == nullptr) {
        if (member.getWallPlacement(record) == 0) {
            return false;
        }
    } else if (member.getWallPlacement(frameBox::WallFaceLines(*host), record) == 0) {
        return false;
    }
    if (record.wall == nullptr) {
        return false;
    }
    const Wall& wall = *record.wall;
    const double middle = (record.face0 + record.face1) / 2.0;
    const std::unique_ptr<Line> offset = wall.makeOffsetLine(middle);
    const pvector placed = member.getAxis();
    const double shiftX = member.getGroupShiftX() * framingFromDivisions(1.0);
    const double x0 = placed.getStart().x + shiftX;
    const double x1 = placed.getEndPoint(ENDV).x + shiftX;
    const double a0 = (x0 - record.origin) * record.sign;
    const double a1 = (x1 - record.origin) * record.sign;
    line = pvector(offset->pointAtDistance2(a0, STARTV), offset->pointAtDistance2(a1, STARTV));
    return true;
}

void mitreBayWindowPlates(const bayWindow* bay, const std::vector<frameBox*>& members, int side)
{
    if (bay == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "bay != NULL");
        return;
    }
    const Wall* own = bay->getSideWall(side);
    Wall* host = bay->getWall();
    if (own == nullptr || host == nullptr) {
        return;
    }
    // The chain runs from the start side wall over the front wall to the
    // end side wall: the corners are those of the front wall's two ends.
    const Wall* first = bay->getSideWall(bayWindow::STARTV);
    const Wall* front = bay->getSideWall(bayWindow::CENTRAL);
    const Wall* last = bay->getSideWall(bayWindow::ENDV);
    if (first == nullptr || front == nullptr || last == nullptr) {
        return;
    }
    const Vector2 corner[2] = {mitreDirection(smallWallDirection(*first), smallWallDirection(*front)), mitreDirection(smallWallDirection(*front), smallWallDirection(*last))};
    const Location2 cornerPoint[2] = {front->getEndPoint(0), front->getEndPoint(1)};
    const double k = bay->getMitreFactor();
    for (frameBox* member : members) {
        if (member == nullptr || !isHeaderOrSill(*member)) {
            continue;
        }
        for (int wallEnd = 0; wallEnd < 2; ++wallEnd) {
            if (side != bayWindow::CENTRAL && wallEnd == side) {
                continue;
            }
            const int c = side == bayWindow::CENTRAL ? wallEnd : side;
            double sense = 1.0;
            const int end = memberEndAt(*member, *host, *own, wallEnd, sense);
            if (end < 0 || !fitMemberEndTo(*member, *host, cornerPoint[c], corner[c], end)) {
                continue;
            }
            const int32_t b = static_cast<int32_t>(std::lround(k * halfDepthOf(*member, *host) * framingDivisions()));
            int32_t m = b;
            if (side == bayWindow::ENDV) {
                m = -b;
            } else if (side == bayWindow::CENTRAL) {
                m = wallEnd == 1 ? b : -b;
            }
            if (jointSign(*bay) * sense < 0.0) {
                m = -m;
            }
            member->setWallEndShift(static_cast<int16_t>(end), static_cast<int16_t>(m));
        }
    }
}

void mitreBowWindowPlates(const std::vector<frameBox*>& members, const bowWindow* bow, int segment)
{
    if (bow == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "bow != NULL");
        return;
    }
    const Wall* own = bow->getSection(segment);
    Wall* host = bow->getWall();
    if (own == nullptr || host == nullptr) {
        return;
    }
    const Location2 centre = bow->getArcCenter();
    const Location2 ends[2] = {own->getEndPoint(0), own->getEndPoint(1)};
    const double t = std::tan(bow->getSectionAngle() / 2.0);
    const int count = bow->getSectionCount();
    for (frameBox* member : members) {
        if (member == nullptr || !isHeaderOrSill(*member)) {
            continue;
        }
        for (int j = 0; j < 2; ++j) {
            if ((segment == 0 && j == 0) || (segment == count - 1 && j == 1)) {
                continue;
            }
            const Vector2 radial(ends[j].x - centre.x, ends[j].y - centre.y);
            double sense = 1.0;
            const int end = memberEndAt(*member, *host, *own, j, sense);
            if (end < 0 || !fitMemberEndTo(*member, *host, ends[j], radial, end)) {
                continue;
            }
            int32_t m = static_cast<int32_t>(std::lround(halfDepthOf(*member, *host) * t * framingDivisions()));
            if (j == 0) {
                m = -m;
            }
            if (jointSign(*bow) * sense < 0.0) {
                m = -m;
            }
            member->setWallEndShift(static_cast<int16_t>(end), static_cast<int16_t>(m));
        }
    }
}

namespace {

// What the small walls of one window are framed with: the host's detail,
// context and core, the window's bottom and the height its walls are laid
// out above the host's framing, and the collector of their members.
struct WindowFraming {
    cadDetail& detail;
    WallFramingInfo& host;
    const wallFrameSpec& spec;
    Wall& hostWall;
    double off0 = 0.0;
    double off1 = 0.0;
    double bottom = 0.0;
    double raise = 0.0;
    FramingCollector collector;

    double coreWidth() const { return off1 - off0; }
    // A layout of small wall k, its axis read: the wall's detail origin and
    // sign go to x1 and x2 until the stretch is set.
    SmallWallLayout layoutOf(Wall& wall, int k, double& origin, double& sign) const
    {
        const WallFramingAxis axis = wallFramingAxisOf(wall);
        origin = axis.origin;
        sign = axis.sign;
        SmallWallLayout layout;
        layout.wall = &wall;
        layout.index = k;
        layout.bottom = bottom;
        layout.shiftY = raise;
        return layout;
    }
    // The end offsets as the small wall runs (the plates turn them for a
    // mirrored elevation); then the wall framed and its members handed to
    // the mitre step.
    template <class Mitre>
    void frame(SmallWallLayout& layout, double first, double third, const Mitre& mitre)
    {
        layout.startOffset = first;
        layout.endOffset = third;
        collector.ownerId1 = layout.index;
        frameSmallWall(detail, host, spec, hostWall, layout, collector);
        mitre(collector.members0);
        collector.members0.clear();
        collector.members1.clear();
    }
};

// The offset of an end of a small wall at the host: the full turn's, for
// a window whose half turn is small.
double hostEndOffset(double mitreFactor, double coreWidth)
{
    const double halfTurn = std::atan(mitreFactor) * 180.0 / kHalfTurnRadians;
    return halfTurn < kHostOffsetDegrees ? std::tan(2.0 * std::atan(mitreFactor)) * coreWidth / 2.0 : 0.0;
}

void frameBayWalls(WindowFraming& framing, bayWindow& bay, double p)
{
    Wall* walls[3] = {bay.getSideWall(0), bay.getSideWall(1), bay.getSideWall(2)};
    if (walls[0] == nullptr || walls[1] == nullptr || walls[2] == nullptr) {
        return;
    }
    const WallFramingInfo& host = framing.host;
    const int c = host.part;
    const double W = framing.coreWidth();
    const double t = bay.getMitreFactor();
    // Side walls near square butt their plates on the front wall's; past
    // square (a bay read from a file) the front's corners are sharp, which
    // butted plates leave open: they are mitred there as at a flatter bay.
    const double halfTurn = std::atan(t) * 180.0 / kHalfTurnRadians;
    const bool steep = halfTurn > kSteepSideDegrees && halfTurn <= kSquareHalfTurnDegrees;
    const double R = walls[0]->getLength() + walls[2]->getLength() / 2.0 + framingModule();
    const double xs = host.detailX(p - R);
    const double xe = host.detailX(p + R);
    // The ends at the front wall are mitred towards the side the bay stands
    // out on, those at the host cut along it, the other way.
    const double middle = jointSign(bay) * t * W / 2.0;
    const double atHost = -jointSign(bay) * hostEndOffset(t, W);
    for (int k = 0; k < 3; ++k) {
        Wall& wall = *walls[k];
        const int a = k == 1 ? (c ^ 1) : c;
        const double sigma = (a & 1) == 0 ? -1.0 : 1.0;
        const double offA = (a & 1) == 0 ? framing.off0 : framing.off1;
        const double offB = (a & 1) == 0 ? framing.off1 : framing.off0;
        double xk = 0.0;
        double dk = 1.0;
        SmallWallLayout layout = framing.layoutOf(wall, k, xk, dk);
        const double Lk = wall.getLength();
        layout.shiftX = k == 0 ? xs - xk : (k == 1 ? (xe - xk) - Lk * dk : 0.0);
        layout.u1 = k == 2 ? t * sigma * offA : -t * sigma * offB;
        layout.u2 = Lk - t * sigma * offA;
        const double s = host.direction >= 0.0 ? dk : -1.0;
        layout.x1 = xk + s * layout.u1;
        layout.x2 = xk + dk * layout.u2;
        layout.markEnds = !steep;
        layout.fromEnd = k == bayWindow::ENDV;
        double first = 0.0;
        double third = 0.0;
        if (steep) {
            if (k == 0 || k == 2) {
                layout.x1 -= dk * W;
            }
            if (k == 1 || k == 2) {
                layout.x2 += dk * W;
            }
        } else if (k == 0) {
            first = atHost;
            third = middle;
        } else if (k == 1) {
            first = -middle;
            third = -atHost;
        } else {
            first = -middle;
            third = middle;
        }
        framing.frame(layout, first, third,
                      [&bay, k](const std::vector<frameBox*>& members) { mitreBayWindowPlates(&bay, members, k); });
    }
}

void frameBowWalls(WindowFraming& framing, bowWindow& bow, double p)
{
    const int n = bow.getSectionCount();
    if (n < 1 || bow.getSection(0) == nullptr) {
        return;
    }
    const WallFramingInfo& host = framing.host;
    const double W = framing.coreWidth();
    const double half = std::tan(bow.getSectionAngle() / 2.0);
    const double L = bow.getSection(0)->getLength();
    const double module = framingModule();
    const double R = n * L / 2.0 + (n - 1) * module / 2.0;
    // The joints between sections are mitred towards the side the bow
    // stands out on, the ends at the host cut along it, the other way.
    const double joint = jointSign(bow) * half * W / 2.0;
    const double atHost = -jointSign(bow) * hostEndOffset(bow.getMitreFactor(), W);
    double xs = host.detailX(p - R);
    for (int k = 0; k < n; ++k) {
        Wall* section = bow.getSection(k);
        if (section != nullptr) {
            double xk = 0.0;
            double dk = 1.0;
            SmallWallLayout layout = framing.layoutOf(*section, k, xk, dk);
            layout.shiftX = xs - xk;
            layout.u1 = half * framing.off1;
            layout.u2 = section->getLength() - half * framing.off1;
            layout.x1 = xk + dk * layout.u1;
            layout.x2 = xk + dk * layout.u2;
            framing.frame(layout, k == 0 ? atHost : -joint, k == n - 1 ? -atHost : joint,
                          [&bow, k](const std::vector<frameBox*>& members) { mitreBowWindowPlates(members, &bow, k); });
        }
        xs += (L + module) * host.direction;
    }
}

} // namespace

void frameBumpOutWindows(cadDetail& detail, WallFramingInfo& host, const wallFrameSpec& spec, Wall& hostWall)
{
    // The opening list may not change while its windows are framed.
    std::vector<opening*> windows;
    for (lobject* object : hostWall.getOpeningList()) {
        if (object->which() == bayWindow::kTypeNumber || object->which() == bowWindow::kTypeNumber) {
            windows.push_back(static_cast<opening*>(object));
        }
    }
    for (opening* window : windows) {
        const int32_t index = bumpOutIndex(*window);
        if (index < 0) {
            continue;
        }
        double floor = 0.0;
        double ceiling = 0.0;
        double bottom = 0.0;
        double top = 0.0;
        window->getRoomHeightLimits(floor, ceiling, bottom, top);
        WindowFraming framing{detail, host, spec, hostWall};
        framing.off0 = hostCoreOffset(hostWall, 0);
        framing.off1 = hostCoreOffset(hostWall, 1);
        framing.bottom = bottom;
        framing.raise = ceiling - floor + framingModule();
        framing.collector.ownerId0 = index;
        if (auto* bay = dynamic_cast<bayWindow*>(window)) {
            frameBayWalls(framing, *bay, window->getPositionAlong());
        } else if (auto* bow = dynamic_cast<bowWindow*>(window)) {
            frameBowWalls(framing, *bow, window->getPositionAlong());
        }
    }
}
