// The hardware on a cabinet's fronts in 3D: where the handles of doors and
// drawers go, the built-in knob and bar pulls, library handles and hinges,
// and the built-in hinge plates of doors.
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "cabinets/cabinet.h"
#include "foundation/Units.h"
#include "foundation/Vector3.h"
#include "shape/Extrusion.h"
#include "symbols/baseSymbol.h"
#include "view3d/Face.h"
#include "view3d/plan3D.h"

namespace {

// These three are slots, the argument of getResolvedPullKind and getPullSymbol. The four values
// after them are kinds, the answer for a handle slot, so a 1 means the drawer slot in one place
// and a knob in the other.
constexpr int kHardwareDoorHandle = 0;
constexpr int kHardwareDrawerHandle = 1;
constexpr int kHardwareHinge = 2;
constexpr int kHardwareKnob = 1;
constexpr int kHardwareHorizontalBar = 2;
constexpr int kHardwareVerticalBar = 3;
constexpr int kHardwareLibrary = 4;
// The hinge kind that takes the cabinet's hinge symbol.
constexpr int kHardwareHingeSymbolKind = 2;
// Bar pull: legs this far apart, standing this far out, of this radius.
constexpr double kBarPullSpread = 3.0;
constexpr double kBarPullRadius = 0.18;
// Eight corners, with the first repeated to close the octagon: point 8 lies at 8.5 eighths of a
// turn, the same place as point 0 at half an eighth.
constexpr int kBarPullSectionPoints = 9;
// Knob profile, sixteenths: distance along the axis and radius.
constexpr std::array<std::pair<double, double>, 5> kKnobProfile{{{0, 3}, {8, 3}, {10, 8}, {12, 8}, {14, 5}}};
// Hinge leaf outline, inches: across and up.
constexpr std::array<std::pair<double, double>, 7> kHingeOutline{
    {{0, 1.425}, {0.275, 1.425}, {0.55, 1.15}, {0.55, -1.15}, {0.275, -1.425}, {0, -1.425}, {0, 1.425}}};
constexpr double kHingePlate = 0.08;
constexpr int32_t kHardwareMaterialSlot = 6;
constexpr double kHardwarePi = 3.141592653589793;

double hardwareInch() { return gRoundUnitsPerInch; }

// A left door has its hinges at the leaf's start and its pull near the far end; a right door has
// them the other way round.
bool isLeftDoorKind(int16_t kind) { return kind == 8 || kind == 16; }
bool isRightDoorKind(int16_t kind) { return kind == 9 || kind == 17; }

Location2 hardwareAlong(const Location2& p, const Vector2& unit, double distance)
{
    return Location2(p.x + unit.dx * distance, p.y + unit.dy * distance);
}

// The points are taken by value, so reversing them leaves the caller's list as it was. Reversing
// turns the face to the other side, which mirrored shapes need.
void addHardwareFace(cabinet& box, plan3D& model, std::vector<Location3> points, bool reversed, int32_t& count)
{
    if (reversed) {
        std::reverse(points.begin(), points.end());
    }
    const int32_t planIndex = box.getSequenceNumber() >= 0 ? box.getSequenceNumber() : -100;
    model.addPolygonFace(points.data(), nullptr, static_cast<int32_t>(points.size()), false, planIndex,
                         cabinet::kSurfaceHardware, 0, &box, false);
    ++count;
}

// A U-shaped bar swept along the handle line: its two legs stand out of the
// front from half the spread either side of the line's start (across the
// front for a horizontal pull, up and down for a vertical one), joined by
// the bar at the line's length out. Its ends lie on the front face.
int32_t buildCabinetBarPull(cabinet& box, plan3D& model, const pvector& line, double z, bool vertical)
{
    const double inch = hardwareInch();
    const Vector2 d = line.getDirection(STARTV);
    const Location3 start(line.getStart().x, line.getStart().y, z);
    const Location3 axis(d.dx * line.getLength(), d.dy * line.getLength(), 0.0);
    const Location3 up(0.0, 0.0, 1.0);
    // The up vector turned a quarter about the axis: across the front.
    const Location3 across(d.dy, -d.dx, 0.0);
    const Location3 o = vertical ? up : across;
    const double half = kBarPullSpread / 2.0 * inch;
    // The path runs from the front out along one leg, across, and back along the other. For a
    // horizontal pull the legs start 1.5 inches either side of the spot; for a vertical one, 1.5
    // inches above and below it. The sweep points at this array, so it must outlive the call to
    // build.
    Location3 path[4];
    path[0] = Location3(start.x + o.x * half, start.y + o.y * half, start.z + o.z * half);
    path[1] = Location3(path[0].x + axis.x, path[0].y + axis.y, path[0].z + axis.z);
    path[3] = Location3(start.x - o.x * half, start.y - o.y * half, start.z - o.z * half);
    path[2] = Location3(path[3].x + axis.x, path[3].y + axis.y, path[3].z + axis.z);
    double section[2 * kBarPullSectionPoints];
    for (int k = 0; k < kBarPullSectionPoints; ++k) {
        const double angle = (k + 0.5) * kHardwarePi / 4.0;
        section[2 * k] = -std::sin(angle) * kBarPullRadius * inch;
        section[2 * k + 1] = std::cos(angle) * kBarPullRadius * inch;
    }
    const size_t before = model.getFaces().size();
    Extrusion sweep;
    sweep.l3 = path;
    sweep.pathCount = 4;
    sweep.outVectors = {Vector3::fromLocation3(across), Vector3::fromLocation3(across)};
    sweep.upVectors = {Vector3::fromLocation3(up), Vector3::fromLocation3(Location3(0.0, 0.0, -1.0))};
    // The sizes count doubles, not points: nine points of two coordinates make 18.
    sweep.setProfile(section, 2 * kBarPullSectionPoints, 2 * kBarPullSectionPoints, false);
    sweep.faceType = cabinet::kSurfaceHardware;
    sweep.faceId = box.getSequenceNumber() >= 0 ? box.getSequenceNumber() : -100;
    sweep.faceOwner = &box;
    sweep.faceMaterial = box.getMaterialNumber(kHardwareMaterialSlot, true);
    sweep.build(&model);
    return static_cast<int32_t>(model.getFaces().size() - before);
}

} // namespace

// Gives the places for pulls on a leaf, none for cabinet kinds above kWall. Drawer kinds 4 to 6
// get one or two, single doors one. Other kinds get none, so door kinds such as 10 must have gone
// through getHandleKind first. The points lie on the line passed in, which the caller has already
// moved to the front face.
std::vector<cabinet::HandleSpot> cabinet::getHandleSpots(const pvector& leaf, int16_t kind, double top,
                                                           double bottom) const
{
    std::vector<HandleSpot> spots;
    if (getKind() > kWall) {
        return spots;
    }
    const Vector2 d = leaf.getDirection(STARTV);
    const double length = leaf.getLength();
    if (kind >= 4 && kind <= 6) {
        const double down = getPullPosition(5, true) * gFineIncrement;
        const double in = getPullPosition(4, true) * gFineIncrement;
        // Zero means centred, for the height as for the distance from the ends. On a 30 inch
        // drawer a distance of 5 inches gives pulls at 5 and 25; zero gives a single pull at 15.
        const double z = down != 0.0 ? top - down : (top + bottom) / 2.0;
        if (in != 0.0) {
            spots.push_back({hardwareAlong(leaf.getStart(), d, in), z});
            spots.push_back({hardwareAlong(leaf.getStart(), d, length - in), z});
        } else {
            spots.push_back({hardwareAlong(leaf.getStart(), d, length / 2.0), z});
        }
        return spots;
    }
    if (!isLeftDoorKind(kind) && !isRightDoorKind(kind)) {
        return spots;
    }
    const double edge = getPullPosition(0, true) * gFineIncrement;
    const double u = getPullPosition(1, true) * gFineIncrement;
    // The pull sits near the edge away from the hinges. With an edge distance of 2 inches, an 18
    // inch left door has it at 16 along the leaf and a right door at 2.
    const double at = isLeftDoorKind(kind) ? length - edge : edge;
    const double floorElevation = getFloorElevation();
    const double inch = hardwareInch();
    // Without a rule of its own, the cabinet kind has its pulls measured down from the top of the
    // door; wall cabinets measure up from the bottom.
    double z = top - u;
    if (getKind() == kWall) {
        z = bottom + u;
    } else if (getKind() == kFullHeight) {
        const double doorTop = top - floorElevation;
        const double cabinetTop = floorElevation + getTopHeight() * gFineIncrement;
        // In a full-height cabinet a low door is measured from its top, other doors aim at 36
        // inches above the floor. With u at 3 inches in an 84 inch cabinet, a door from 4 to 50
        // has its pull at 47, and one from 4 to 84 at 36.
        if (doorTop <= 51.0 * inch && top < cabinetTop - 3.0 * inch) {
            z = top - u;
        } else if (doorTop < 39.0 * inch) {
            z = top - u;
        } else {
            z = floorElevation + 36.0 * inch;
        }
        // A door that starts above 36 inches is measured from its bottom instead: from 54 to 84
        // with u at 3 the pull goes to 57. If the door is too short for u at both ends, the middle
        // is used: from 4 to 8 that is 6.
        z = std::max(z, bottom + u);
        if (z > top - u) {
            z = (top + bottom) / 2.0;
        }
    }
    spots.push_back({hardwareAlong(leaf.getStart(), d, at), z});
    return spots;
}

std::vector<double> cabinet::getHingeElevations(double top, double bottom) const
{
    const double h = top - bottom;
    // Limiting the distance to a third of the height keeps the outer hinges at least a third apart
    // on a short door. At 9 inches high, a setting of 4 inches becomes 3.
    const double n = std::min(getPullPosition(2, true) * gFineIncrement, h / 3.0);
    std::vector<double> elevations{bottom + n, top - n};
    if (getHingeCount(h) == 3) {
        // The middle hinge goes between the two others, so the list stays in rising order.
        elevations.insert(elevations.begin() + 1, (bottom + top) / 2.0);
    }
    return elevations;
}

int32_t cabinet::buildFrontHandle(plan3D& model, const pvector& leaf, int16_t kind, double top, double bottom)
{
    if (getKind() > kWall) {
        return 0;
    }
    const ScopedPlan3DFaceBuild handles(model);
    // Out onto the front face: the leaf's thickness and a sixteenth, or
    // nothing more for inset doors.
    const double thickness = getDoorThickness(true) * gFineIncrement;
    const double out = hasOption(kDoorsInset) && kind != 7 ? 0.0 : thickness + gFineIncrement;
    const Vector2 d = leaf.getDirection(STARTV);
    const Vector2 outward(d.dy, -d.dx, 1.0);
    pvector front(hardwareAlong(leaf.getStart(), outward, out), leaf.getVector());
    const bool drawer = kind >= 4 && kind <= 6;
    int32_t count = 0;
    for (const HandleSpot& spot : getHandleSpots(front, kind, top, bottom)) {
        // The line points straight out of the front. Its length of one inch is how far a bar pull
        // stands out; the knob takes its depth from its own profile.
        const pvector line(spot.point, Vector2(outward.dx, outward.dy, hardwareInch()));
        count += buildHandle(model, line, spot.z, drawer ? kHardwareDrawerHandle : kHardwareDoorHandle,
                             isLeftDoorKind(kind));
    }
    return count;
}

// The hardware argument is a slot, and the kind found in it selects the shape. A library kind
// without a symbol, or a kind not handled here, adds nothing and returns 0. leftDoor matters for
// library handles alone, since the built-in shapes are the same on either side.
int32_t cabinet::buildHandle(plan3D& model, const pvector& line, double z, int hardware, bool leftDoor)
{
    const ScopedPlan3DFaceBuild handleFaces(model);
    int32_t count = 0;
    const int16_t handle = getResolvedPullKind(hardware, true);
    if (handle == kHardwareHorizontalBar || handle == kHardwareVerticalBar) {
        return buildCabinetBarPull(*this, model, line, z, handle == kHardwareVerticalBar);
    }
    if (handle == kHardwareLibrary) {
        baseSymbol* symbol = getPullSymbol(hardware);
        if (symbol == nullptr) {
            return count;
        }
        const size_t before = model.getFaces().size();
        placeHardwareAlong(model, *symbol, line, z, leftDoor, kSurfaceHardware);
        return static_cast<int32_t>(model.getFaces().size() - before);
    }
    if (handle != kHardwareKnob) {
        return count;
    }
    const Vector2 axis = line.getDirection(STARTV);
    const Location2 s = line.getStart();
    // The up vector turned about the horizontal axis by the angle.
    auto ringPoint = [&](double along, double radius, double angle) {
        const double across = std::sin(angle) * radius;
        const double up = std::cos(angle) * radius;
        return Location3(s.x + axis.dx * along - axis.dy * across, s.y + axis.dy * along + axis.dx * across, z + up);
    };
    const double step = gFineIncrement;
    // Nine rings cover eight facets: the last repeats the first, so k + 1 needs no wrapping round.
    // Starting half a facet off vertical puts a flat facet at the top. Eight facets of four strips
    // and the tip make 33 faces.
    std::array<std::array<Location3, 5>, 9> rings;
    for (int k = 0; k < 9; ++k) {
        const double angle = (k + 0.5) * kHardwarePi / 4.0;
        for (size_t p = 0; p < kKnobProfile.size(); ++p) {
            rings[size_t(k)][p] = ringPoint(kKnobProfile[p].first * step, kKnobProfile[p].second * step, angle);
        }
    }
    for (int k = 0; k + 1 < 9; ++k) {
        for (size_t p = 0; p + 1 < kKnobProfile.size(); ++p) {
            addHardwareFace(*this, model,
                            {rings[size_t(k)][p], rings[size_t(k)][p + 1], rings[size_t(k + 1)][p + 1],
                             rings[size_t(k + 1)][p]},
                            false, count);
        }
    }
    std::vector<Location3> tip;
    // The ninth ring is left out here, as it would repeat the first corner of the tip.
    for (int k = 0; k < 8; ++k) {
        tip.push_back(rings[size_t(k)][4]);
    }
    addHardwareFace(*this, model, tip, true, count);
    return count;
}

int32_t cabinet::buildDoorHinges(plan3D& model, const pvector& leaf, int16_t kind, double top, double bottom)
{
    if ((!isLeftDoorKind(kind) && !isRightDoorKind(kind)) || getKind() > kWall ||
        getResolvedPullKind(kHardwareHinge, true) == 0) {
        return 0;
    }
    const ScopedPlan3DFaceBuild hinges(model);
    // Reversing a right door's leaf makes the line start at the hinged edge for both hands, so the
    // code below can place its hinges from the start.
    const pvector line = isRightDoorKind(kind) ? leaf.getReversed() : leaf;
    const bool reversed = isLeftDoorKind(kind);
    const Vector2 d = line.getDirection(STARTV);
    const Vector2 outward(d.dy, -d.dx, 1.0);
    const double inch = hardwareInch();
    int32_t count = 0;
    // If the symbol is missing, the pointer stays null and the built-in plates are made instead.
    baseSymbol* symbol = getResolvedPullKind(kHardwareHinge, true) == kHardwareHingeSymbolKind
                             ? getPullSymbol(kHardwareHinge)
                             : nullptr;
    for (const double z : getHingeElevations(top, bottom)) {
        if (symbol != nullptr) {
            // The symbol's middle at the hinge's height.
            const size_t before = model.getFaces().size();
            placeHardwareAlong(model, *symbol, line, z - symbol->getDimension(2) * symbol->getScale(2) / 2.0, false,
                               kSurfaceHardware);
            count += static_cast<int32_t>(model.getFaces().size() - before);
            continue;
        }
        std::vector<Location3> back;
        std::vector<Location3> front;
        for (const auto& [across, up] : kHingeOutline) {
            // The minus sign puts the plate beside the leaf, not on it. For a left door from 0 to
            // 18 inches it spans 0 to -0.55, for a right door 18 to 18.55.
            const Location2 p = hardwareAlong(line.getStart(), d, -across * inch);
            const Location2 q = hardwareAlong(p, outward, kHingePlate * inch);
            back.emplace_back(p.x, p.y, z + up * inch);
            front.emplace_back(q.x, q.y, z + up * inch);
        }
        // The outline repeats its first point at the end, so seven points give six edge faces
        // without wrapping round. The repeat is then dropped to leave a six-sided front, seven
        // faces for each plate.
        for (size_t i = 0; i + 1 < back.size(); ++i) {
            addHardwareFace(*this, model, {back[i], back[i + 1], front[i + 1], front[i]}, reversed, count);
        }
        front.pop_back();
        addHardwareFace(*this, model, front, reversed, count);
    }
    return count;
}
