// A door in 3D: its threshold, its leaves laid out by the door's kind
// (hinged, double, sliding, pocket, bifold, garage sections), closed or
// swung open, each a slab or a frame of stiles and rails round glass or a
// panel, and the handles, locks and hinges of each leaf.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"
#include "foundation/Units.h"
#include "openings/OpeningFaceBuilder.h"
#include "openings/OpeningTrim3D.h"
#include "openings/door.h"
#include "view3d/plan3D.h"
#include "wall/Wall.h"

namespace {

using opening3d::FaceTags;
using opening3d::LocalFrame;

// The leaf styles, as the leaf builder tells them apart.
constexpr int16_t kLeafSlab = 1;
constexpr int16_t kLeafLibrary = 2;
constexpr int16_t kLeafGlass = 10;
constexpr int16_t kLeafPanel = 11;
constexpr int16_t kLeafLouvered = 12;
constexpr int16_t kLeafUnset = 255;

// The hardware of a door is measured in sixteenths of a nominal inch.
double hardwareStep()
{
    return gRoundUnitsPerInch / 16.0;
}

// The line (start, d, length) is one face of the leaf in plan, and n is the direction in which the
// leaf's thickness grows from that line. Both directions are expected as unit vectors, since the
// lengths laid along them later are in model units.
door::LeafLine makeLeafLine(const Location2& start, double dx, double dy, double length, double nx, double ny)
{
    door::LeafLine line;
    line.start = start;
    line.dx = dx;
    line.dy = dy;
    line.length = length;
    line.nx = nx;
    line.ny = ny;
    return line;
}

// The distance is in model units only while (dx, dy) is a unit vector; a negative distance goes
// backward.
Location2 alongBy(const Location2& p, double dx, double dy, double distance)
{
    return Location2(p.x + dx * distance, p.y + dy * distance);
}

// Maps the frame's a axis along the leaf from its start and its q axis through the thickness, so a
// depth of 0 is the leaf's line and a depth of the thickness is its far face.
LocalFrame leafFrame(const door::LeafLine& leaf)
{
    LocalFrame frame;
    frame.ox = leaf.start.x;
    frame.oy = leaf.start.y;
    frame.ax = leaf.dx;
    frame.ay = leaf.dy;
    frame.qx = leaf.nx;
    frame.qy = leaf.ny;
    return frame;
}

// A shape turned about an axis from a point along a horizontal direction
// out: the profile's pairs (distance out, radius) swept through `steps`
// equal steps (sample angles at the half steps), with a cap over the last
// pair.
void addLatheShape(plan3D& model, const Location3& at, double outX, double outY,
                   const std::vector<std::array<double, 2>>& profile, int steps, bool turnBack, const FaceTags& tags)
{
    // One pair spans no surface, and fewer than three steps close no ring.
    if (profile.size() < 2 || steps < 3) {
        return;
    }
    // e1 is the outward direction turned a quarter in plan; with the vertical it spans the plane
    // across the axis in which the radius turns.
    const double e1x = -outY;
    const double e1y = outX;
    // Turning back visits the same corners in the opposite order, because the half step angles lie
    // symmetrically about zero.
    const double turn = (turnBack ? -2.0 : 2.0) * std::numbers::pi / steps;
    const auto point = [&](double distance, double radius, double angle) {
        return Location3(at.x + outX * distance + e1x * radius * std::cos(angle),
                         at.y + outY * distance + e1y * radius * std::cos(angle), at.z + radius * std::sin(angle));
    };
    for (int k = 0; k < steps; ++k) {
        // Corners lie at the half steps, so the flats look along whole steps: with 8 steps the
        // corners are at 22.5, 67.5 degrees and so on, and the flats face 45, 90 and on round, one
        // of them straight up.
        const double a0 = (k + 0.5) * turn;
        const double a1 = (k + 1.5) * turn;
        const double mid = (k + 1.0) * turn;
        for (size_t i = 0; i + 1 < profile.size(); ++i) {
            const double d0 = profile[i][0];
            const double r0 = profile[i][1];
            const double d1 = profile[i + 1][0];
            const double r1 = profile[i + 1][1];
            // Out of the shape: along the axis where the radius shrinks,
            // away from it where the profile runs along.
            const double axial = r0 - r1;
            // The pair (axial, radial) is the profile's direction turned a quarter. From (4, 22)
            // to (6, 8) it is (14, 2), facing mostly outward; from (21, 8) to (23, 17) it is (-9,
            // 2), facing back toward the door. The normal is passed on without being scaled to
            // unit length.
            const double radial = d1 - d0;
            const double nx = outX * axial + (e1x * std::cos(mid)) * radial;
            const double ny = outY * axial + (e1y * std::cos(mid)) * radial;
            const double nz = std::sin(mid) * radial;
            opening3d::addQuadFacing(model, {point(d0, r0, a0), point(d1, r1, a0), point(d1, r1, a1),
                                             point(d0, r0, a1)},
                                     nx, ny, nz, opening3d::kCodeHardware, tags);
        }
    }
    std::vector<Location3> cap;
    cap.reserve(size_t(steps));
    for (int k = 0; k < steps; ++k) {
        // The cap takes the same half step angles as the sides, so its corners meet those of the
        // last ring. The first ring gets no cap: the profiles used here start at distance 0, on
        // the leaf's face.
        cap.push_back(point(profile.back()[0], profile.back()[1], (k + 0.5) * turn));
    }
    opening3d::addPolygonFacing(model, cap.data(), int32_t(cap.size()), outX, outY, 0.0, opening3d::kCodeHardware,
                                tags);
}

// A straight prism: the polygon (plan points at `z0`) raised to `z1`, its
// sides, bottom and top looking out.
void addUprightPrism(plan3D& model, const std::vector<Location2>& outline, double z0, double z1, int32_t code,
                     const FaceTags& tags)
{
    // The outline needs at least three corners, and z1 must lie above z0; otherwise nothing is
    // added.
    const size_t n = outline.size();
    if (n < 3 || z1 <= z0) {
        return;
    }
    // The mean of the corners serves as an inside point. The direction from it to the middle of an
    // edge is not exactly that edge's normal, but it lies on the outer side as long as the outline
    // is convex, as the hinge knuckles and the grip's bars are.
    double cx = 0.0;
    double cy = 0.0;
    for (const Location2& p : outline) {
        cx += p.x / double(n);
        cy += p.y / double(n);
    }
    std::vector<Location3> bottom;
    std::vector<Location3> top;
    for (size_t i = 0; i < n; ++i) {
        const Location2& a = outline[i];
        // The last corner joins back to the first, so the outline must not repeat its first point
        // at the end.
        const Location2& b = outline[(i + 1) % n];
        bottom.emplace_back(a, z0);
        top.emplace_back(a, z1);
        const double mx = (a.x + b.x) / 2.0 - cx;
        const double my = (a.y + b.y) / 2.0 - cy;
        opening3d::addQuadFacing(model, {Location3(a, z0), Location3(b, z0), Location3(b, z1), Location3(a, z1)}, mx,
                                 my, 0.0, code, tags);
    }
    opening3d::addPolygonFacing(model, bottom.data(), int32_t(n), 0.0, 0.0, -1.0, code, tags);
    opening3d::addPolygonFacing(model, top.data(), int32_t(n), 0.0, 0.0, 1.0, code, tags);
}

} // namespace

// Answers a length in model units: n is 0 for the handle's distance from the free edge, 1 for the
// handle's height, 2 for the lock's height and 3 for the hinges' distance from the leaf's bottom
// and top.
double door::getHardwarePosition(int n) const
{
    // The sentinel is cast to the width of the stored value, so that the two compare equal even if
    // the constant is negative.
    const uint16_t value = getHandlePosition(n);
    if (value != static_cast<uint16_t>(kFromDefault)) {
        return value * gFineIncrement;
    }
    // The built-in values are nominal inches, while a stored value counts fine increments; each is
    // scaled by its own unit. An unset position outside the table answers 0.
    static constexpr std::array<double, dHandPosCount> kBuiltIn{2.75, 36.0, 42.0, 11.0};
    return n >= 0 && n < dHandPosCount ? kBuiltIn[size_t(n)] * gRoundUnitsPerInch : 0.0;
}

int16_t door::build3DFaces(plan3D* model)
{
    // A library symbol builds the door itself, unit by unit.
    if (getSymbolPtr() != nullptr || getOpeningSymbol() != nullptr) {
        // The result counts leaves built here, so 0 also stands for a door whose faces come from
        // elsewhere.
        return 0;
    }
    return buildLeaves3D(model);
}

// Works in plan from the jamb line on the swing side's face: each kind turns into leaf lines that
// buildLeaf raises between the opening's bottom and top. Answers the number of leaves built, a
// garage door's sections counted singly; the threshold and the casing are not counted.
int16_t door::buildLeaves3D(plan3D* model)
{
    Wall* wall = getWall();
    if (wall == nullptr || getWidth() <= 0.0) {
        return 0;
    }
    double floorZ = 0.0;
    double ceiling = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    getRoomHeightLimits(floorZ, ceiling, bottom, top);
    const double nominal = gRoundUnitsPerInch;
    const double width = getWidth();
    const double thickness = mThickness * gFineIncrement;
    double halfDepth = wall->getMainLayerThickness(wall->getCurrentPart()) / 2.0;
    // Written as a negation so that a main layer thickness that is not a number also falls back to
    // the whole wall, as zero and negative ones do.
    if (!(halfDepth > 0.0)) {
        halfDepth = wall->getThickness() / 2.0;
    }
    const int16_t wallIndex = getIndexInWall();
    // Both sides are reduced to 0 or 1, since they serve below as end numbers and are compared
    // with each other.
    const int16_t hinge = getHingeSide() != 0 ? int16_t(1) : int16_t(0);
    const int16_t swing = mSwingSide == 1 ? int16_t(1) : int16_t(0);
    const bool closed = (mFlags & kFlagDrawnClosed) != 0;

    // The jamb ends on the swing side's face; q into the wall from there,
    // a from the hinge end toward the other end.
    const LocalFrame face = opening3d::openingSideFrame(*this, swing);
    // End 0 lies half the width back along the face's axis from the opening's middle, end 1 half
    // the width forward.
    const auto endPoint = [&face, width](int16_t end) {
        const double u = end == 0 ? -width / 2.0 : width / 2.0;
        return Location2(face.ox + face.ax * u, face.oy + face.ay * u);
    };
    const double qx = face.qx;
    const double qy = face.qy;
    // The axis is turned round for hinge end 1, so that a runs from the hinge end into the opening
    // in either case and the layouts below need no second form.
    const double ax = hinge == 1 ? -face.ax : face.ax;
    const double ay = hinge == 1 ? -face.ay : face.ay;
    const Location2 hingeEnd = endPoint(hinge);
    const Location2 otherEnd = endPoint(static_cast<int16_t>(1 - hinge));

    // Comes before the choice by kind, so that a doorway and an open garage door, which get no
    // leaves, still have their threshold.
    addThresholdFace(model, floorZ, wallIndex);
    // In an open railing the door stands between posts of its own, which
    // its wall builds with the door.
    if (model != nullptr && wall->isRailing() && !wall->isSolidRailing()) {
        opening3d::buildCasing3D(*model, *this, 0, wallIndex);
        opening3d::buildCasing3D(*model, *this, 1, wallIndex);
    }

    int16_t built = 0;
    // The style 0 passed here leaves the choice to the door's own parameters.
    const auto leafAt = [&](const LeafLine& line, uint32_t flags, double from, double to) {
        built = static_cast<int16_t>(built + buildLeaf(model, line, flags, from, to, wallIndex, 0));
    };
    switch (getDoorKind(true)) {
    case kKindHinged:
    case kKindDoubleHinged: {
        const bool twoLeaves = isDouble();
        const double length = twoLeaves ? width / 2.0 : width;
        // The end whose leaf stays shut while the other swings, or -1 for none. Which end a flag
        // means depends on the swing side: kFlagFixedLeaf0 holds end 1 with swing 0 and end 0 with
        // swing 1, and kFlagFixedLeaf1 the opposite. With both flags set the first one counts.
        int16_t heldEnd = -1;
        if (twoLeaves) {
            if ((mFlags & kFlagFixedLeaf0) != 0) {
                heldEnd = swing == 0 ? 1 : 0;
            } else if ((mFlags & kFlagFixedLeaf1) != 0) {
                heldEnd = swing == 1 ? 1 : 0;
            }
        }
        const Vector2 swung = getSwingDirection();
        // A leaf standing in the wall has its thickness into the wall; a
        // swung one on its side toward the jamb it closes against.
        const auto hingedLeaf = [&](const Location2& pivot, const Location2& shut, bool held, double dx, double dy,
                                    uint32_t flags) {
            // A shut leaf runs from its pivot toward where its free edge rests. The division is
            // sound because the width was found positive above, which keeps the two points apart.
            if (closed || held) {
                const double cx = shut.x - pivot.x;
                const double cy = shut.y - pivot.y;
                const double along = std::hypot(cx, cy);
                leafAt(makeLeafLine(pivot, cx / along, cy / along, length, qx, qy), flags, bottom, top);
                return;
            }
            // The perpendicular is turned until it points toward the shut position. With the pivot
            // at (0, 0), the shut end at (1, 0) and the leaf swung to (0, 1), it starts as (-1, 0)
            // and becomes (1, 0), so the thickness lies over the opening and not over the wall
            // beside it.
            double nx = -dy;
            double ny = dx;
            if (nx * (shut.x - pivot.x) + ny * (shut.y - pivot.y) < 0.0) {
                nx = -nx;
                ny = -ny;
            }
            leafAt(makeLeafLine(pivot, dx, dy, length, nx, ny), flags, bottom, top);
        };
        // Each of two leaves shuts at the middle of the opening, a single one at the far jamb.
        const Location2 firstShut = twoLeaves ? alongBy(hingeEnd, ax, ay, length) : otherEnd;
        hingedLeaf(hingeEnd, firstShut, heldEnd == mHingeSide, swung.dx, swung.dy,
                   hinge == swing ? kLeafReversed : 0u);
        if (twoLeaves) {
            // The second leaf's swing is the first's mirrored about the
            // wall's normal.
            const double dot = swung.dx * ax + swung.dy * ay;
            const double mx = swung.dx - 2.0 * dot * ax;
            const double my = swung.dy - 2.0 * dot * ay;
            hingedLeaf(otherEnd, alongBy(otherEnd, -ax, -ay, length), heldEnd == 1 - mHingeSide, mx, my,
                       hinge != swing ? kLeafReversed : 0u);
        }
        break;
    }
    case kKindSliding: {
        const LeafParameters parameters = getLeafParameters();
        double overlap = 2.0 * nominal;
        // Styles above 9 have stiles, and the overlap is held to their width so that one leaf does
        // not reach over its neighbour's glass or panel.
        if (parameters.style > 9) {
            overlap = std::min(overlap, parameters.railWidth * gFineIncrement);
        }
        // kFlagDouble wins over kFlagSingle when both are set; with neither the door has two
        // leaves.
        const int count = (mFlags & kFlagDouble) != 0 ? 4 : (mFlags & kFlagSingle) != 0 ? 3 : 2;
        // The leaves together cover the width plus each overlap once more. Four leaves have two
        // overlaps, as the middle pair meets edge to edge. For a width of 72 and an overlap of 2,
        // two leaves are 37 wide (37 + 37 - 2 = 72) and four are 19 (4 * 19 - 4 = 72).
        const double leafWidth =
            count == 4 ? (width + 2.0 * overlap) / 4.0 : (width + (count - 1) * overlap) / double(count);
        const Location2 p0 = alongBy(hingeEnd, qx, qy, halfDepth);
        // The leaves run in two tracks: the first begins at the wall's middle and goes deeper, the
        // second lies one thickness nearer the swing side. They touch at the middle plane without
        // cutting into each other, even where they overlap.
        Location2 p1 = alongBy(alongBy(p0, ax, ay, leafWidth - overlap), qx, qy, -thickness);
        std::vector<Location2> starts{p0, p1};
        if (count == 3) {
            starts.push_back(alongBy(p0, ax, ay, 2.0 * (leafWidth - overlap)));
        } else if (count == 4) {
            // With leaves 19 wide and an overlap of 2, the four start at 0, 17, 36 and 53; the
            // third follows the second in its track and the fourth ends at 72.
            starts.push_back(alongBy(p1, ax, ay, leafWidth));
            starts.push_back(alongBy(p0, ax, ay, 3.0 * leafWidth - 2.0 * overlap));
        }
        if (!closed) {
            // Open, the second leaf slides back over the first (and the
            // third of four over the fourth).
            starts[1] = alongBy(starts[1], ax, ay, -0.8 * leafWidth);
            // Four fifths of a leaf's width leaves part of the moved leaf showing beyond the one
            // it covers: a second leaf of 37 that starts at 35 moves to 5.4.
            if (count == 4) {
                starts[2] = alongBy(starts[2], ax, ay, 0.8 * leafWidth);
            }
        }
        for (size_t i = 0; i < starts.size(); ++i) {
            // The leaves that slide carry the hardware: the second, and the third of four. The
            // others stand still in both states.
            const bool handled = i == 1 || (count == 4 && i == 2);
            uint32_t flags = handled ? 0u : kLeafNoHardware;
            if (i >= 2) {
                flags |= kLeafReversed;
            }
            leafAt(makeLeafLine(starts[i], ax, ay, leafWidth, qx, qy), flags, bottom, top);
        }
        break;
    }
    case kKindPocket: {
        const bool twoLeaves = isDouble();
        // An open pocket leaf shows just one nominal inch at its jamb, the rest being inside the
        // wall. That stub is short enough for buildLeaf to make it a plain slab.
        const double length = closed ? (twoLeaves ? width / 2.0 : width) : nominal;
        // Half a thickness short of the wall's middle, so that the leaf is centred in the main
        // layer.
        const double depth = halfDepth - thickness / 2.0;
        leafAt(makeLeafLine(alongBy(hingeEnd, qx, qy, depth), ax, ay, length, qx, qy),
               kLeafNoHardware | (hinge == swing ? kLeafReversed : 0u), bottom, top);
        if (twoLeaves) {
            leafAt(makeLeafLine(alongBy(otherEnd, qx, qy, depth), -ax, -ay, length, qx, qy),
                   kLeafNoHardware | (hinge != swing ? kLeafReversed : 0u), bottom, top);
        }
        break;
    }
    case kKindBifold: {
        const int panels = isDouble() ? 4 : 2;
        const double length = width / panels;
        // The line lies half a thickness beyond the wall's middle and the normal points back
        // toward the swing side, which centres the panels while their line side faces away from
        // the swing. The panels are laid flat in the opening whether the door is closed or not.
        Location2 start = alongBy(hingeEnd, qx, qy, halfDepth + thickness / 2.0);
        bool reversed = hinge != swing;
        for (int i = 0; i < panels; ++i) {
            // Panels 0 and 3 stand at the jambs and get no hardware; panel 1, and panel 2 of four,
            // carry it.
            uint32_t flags = (i == 0 || i == 3) ? kLeafNoHardware : 0u;
            if (reversed) {
                flags |= kLeafReversed;
            }
            leafAt(makeLeafLine(start, ax, ay, length, -qx, -qy), flags, bottom, top);
            start = alongBy(start, ax, ay, length);
            // Neighbouring panels fold opposite ways, so the flag alternates along the row.
            reversed = !reversed;
        }
        break;
    }
    case kKindGarage: {
        // An open garage door has no sections in the opening, just its threshold.
        if (!closed) {
            break;
        }
        // A count below 1 means the usual four sections.
        const int sections = mGarageSections < 1 ? 4 : mGarageSections;
        const LeafLine line = makeLeafLine(alongBy(hingeEnd, qx, qy, nominal / 2.0), ax, ay, width, qx, qy);
        const int16_t style = getLeafParameters().style;
        const double band = (top - bottom) / sections;
        for (int i = 0; i < sections; ++i) {
            const double from = bottom + i * band;
            // Each section but the last reaches a sixteenth of a nominal inch into the next, to
            // make up for the clearance buildLeaf takes off. The last ends at top itself, free of
            // the rounding of the summed bands.
            const double to = i + 1 < sections ? from + band + nominal / 16.0 : top;
            // A glass door has glass in its third section only.
            int16_t sectionStyle = style;
            // Sections count from the bottom, so the glass is in i == 2 and a door of one or two
            // sections has panels throughout.
            if (style == kLeafGlass) {
                sectionStyle = i == 2 ? kLeafGlass : kLeafPanel;
            }
            const uint32_t flags = kLeafSection | (i > 0 ? kLeafNoHardware : 0u);
            built = static_cast<int16_t>(built + buildLeaf(model, line, flags, from, to, wallIndex, sectionStyle));
        }
        break;
    }
    default:
        // A doorway is its threshold.
        break;
    }
    return built;
}

// Answers 1 when the leaf's body was added and 0 otherwise, so that callers can sum the results.
// The leaf's line gives its place in plan, bottom and top its height before the clearances are
// taken off.
int16_t door::buildLeaf(plan3D* model, const LeafLine& leaf, uint32_t leafFlags, double bottom, double top,
                        int16_t wallIndex, int16_t leafStyle)
{
    Wall* wall = getWall();
    if (model == nullptr || wall == nullptr || leaf.length <= 0.0 || top <= bottom) {
        return 0;
    }
    const LeafParameters parameters = getLeafParameters();
    // The style is settled in three steps: the caller's, unless it is 0, then the door's
    // parameters, then the door's default when those defer to it.
    int16_t style = leafStyle != 0 ? leafStyle : parameters.style;
    if (style == kFromDefault) {
        style = getDoorStyle(true);
    }
    const double foot = static_cast<double>(gUnitsPerFoot);
    // A leaf under half a foot is built as a slab whatever its style, as stiles on both sides
    // would leave little or no room between them.
    const bool narrow = leaf.length < foot / 2.0;
    // Returning here also skips the hardware below, as it does for the other styles that are not
    // generated.
    if (style == kLeafLibrary && mDoorSymbol != nullptr && leaf.length > 0.3 * foot && !narrow) {
        // A library leaf brings its own faces.
        return 0;
    }
    const bool generated = style == 0 || style == kLeafSlab || style == kLeafGlass || style == kLeafPanel ||
                           style == kLeafLouvered || style == kLeafUnset || narrow;
    if (!generated) {
        return 0;
    }
    const FaceTags tags{wall->getPlanIndex(), wallIndex, this};
    // The hardware goes on before the body and uses the full leaf line and height, not the outline
    // drawn in by the clearance.
    if ((leafFlags & kLeafNoHardware) == 0) {
        addHardware(*model, leaf, bottom, top, leafFlags, tags.wallId, wallIndex);
    }
    uint32_t sweep = 0;
    if (narrow || style == 0 || style == kLeafSlab || style == kLeafUnset) {
        sweep = opening3d::kFrameSlab;
    } else if (style == kLeafGlass) {
        sweep = opening3d::kFrameGlass;
    } else if (style == kLeafPanel) {
        sweep = opening3d::kFramePanel;
    }
    // The swing side counts the wall's faces as its surface offsets do.
    if (getExteriorFace() != mSwingSide) {
        sweep |= opening3d::kFrameGlassOtherWay;
    }
    // The leaf stands a sixteenth clear of its opening all round.
    const double clear = 0.0625;
    // The foot gets twice the clearance of the other edges, 0.125 against 0.0625, above the
    // opening's bottom.
    const opening3d::Rect outline{clear, leaf.length - clear, bottom + 2.0 * clear, top - clear};
    const double rail = parameters.railWidth * gFineIncrement;
    const double bottomRail = parameters.bottomRail * gFineIncrement;
    // The body reaches from the leaf's line through the door's thickness along the normal.
    // addHardware offsets its far side by the same thickness, so the two must change together or
    // the handles would float or sink in.
    opening3d::addRectangularFrame(model, leafFrame(leaf), outline, 0.0, mThickness * gFineIncrement, rail,
                                   bottomRail, rail, sweep, opening3d::kCodeLeaf, opening3d::kCodeInner, tags,
                                   nullptr);
    return 1;
}

void door::addHardware(plan3D& model, const LeafLine& leaf, double bottom, double top, uint32_t leafFlags,
                       int32_t wallId, int16_t wallIndex)
{
    (void)leafFlags;
    const double thickness = mThickness * gFineIncrement;
    const double nominal = gRoundUnitsPerInch;
    // The handle side's faces: the leaf's line side and its far side.
    const bool facingIsSwing = getExteriorFace() == mSwingSide;
    // Handle parts are numbered 0 and 1, lock parts 2 and 3. When the exterior face is the swing
    // side, the leaf's line side takes parts 1 and 3 and its far side 0 and 2; otherwise it is the
    // reverse.
    int32_t frontHandle = facingIsSwing ? 1 : 0;
    int32_t backHandle = facingIsSwing ? 0 : 1;
    const int32_t frontLock = facingIsSwing ? 3 : 2;
    const int32_t backLock = facingIsSwing ? 2 : 3;
    // Without a handle style of its own for the exterior, both sides take part 0. The locks keep
    // their separate styles.
    if ((mFlags & kFlagOwnExteriorHandle) == 0) {
        frontHandle = 0;
        backHandle = 0;
    }
    // The handle stands in from the free edge of the leaf.
    const double handleIn = getHardwarePosition(0);
    // The line starts at the pivot, so the free edge is at the full length: with the built-in 2.75
    // inches, a 36 inch leaf has its handle 33.25 inches from the hinges.
    const Location2 at = alongBy(leaf.start, leaf.dx, leaf.dy, leaf.length - handleIn);
    const Location2 back = alongBy(at, leaf.nx, leaf.ny, thickness);
    const double handleHeight = bottom + getHardwarePosition(1);
    const double lockHeight = bottom + getHardwarePosition(2);
    const FaceTags tags{wallId, wallIndex, this};
    const auto handle = [&](int32_t part, const Location2& point, double sign, bool flip) {
        const int32_t style = getHandleStyle(part, true);
        addGeneratedHandle(model, point, sign * leaf.nx, sign * leaf.ny, handleHeight, style, wallId, flip,
                           wallIndex);
    };
    // The two handles look opposite ways, which would also reverse the arm of a lever. Flipping
    // one of them makes both arms point the same way along the leaf, as both then work out to
    // (-ny, nx).
    handle(frontHandle, at, -1.0, true);
    handle(backHandle, back, 1.0, false);
    addGeneratedLock(model, at, -leaf.nx, -leaf.ny, lockHeight, getHandleStyle(frontLock, true), wallId, wallIndex);
    addGeneratedLock(model, back, leaf.nx, leaf.ny, lockHeight, getHandleStyle(backLock, true), wallId, wallIndex);

    // Hinges at the pivot edge: two, and a third between them on a door
    // that faces a side of its wall.
    const int32_t hingeStyle = getHandleStyle(dHinge, true);
    // Both hinge styles get the same knuckles; other values add none.
    if (hingeStyle != 1 && hingeStyle != 2) {
        return;
    }
    // The outer hinges stand equally far from the two ends: on an 80 inch leaf the built-in 11
    // inches puts them at 11 and 69, and the middle one at 40.
    const double lower = bottom + getHardwarePosition(3);
    const double upper = bottom + (top - bottom) - getHardwarePosition(3);
    std::vector<double> heights;
    if (getFacingSide() < 2) {
        heights.push_back((lower + upper) / 2.0);
    }
    heights.push_back(lower);
    heights.push_back(upper);
    const double radius = nominal / 4.0;
    const double height = 4.0 * nominal;
    for (const double centre : heights) {
        // A half disc about the leaf's hinge edge, its flat side across
        // the leaf, bulging away from the leaf, raised over the height.
        std::vector<Location2> knuckle;
        // Seven points run from one end of the flat side round to the other; addUprightPrism
        // closes the flat side itself. At 90 degrees the point lies a full radius beyond the pivot
        // edge, at half the leaf's thickness.
        for (int degrees = 180; degrees >= 0; degrees -= 30) {
            const double angle = degrees * std::numbers::pi / 180.0;
            const double across = radius * std::cos(angle);
            const double away = radius * std::sin(angle);
            knuckle.emplace_back(leaf.start.x + leaf.nx * (across + thickness / 2.0) - leaf.dx * away,
                                 leaf.start.y + leaf.ny * (across + thickness / 2.0) - leaf.dy * away);
        }
        addUprightPrism(model, knuckle, centre - height / 2.0, centre + height / 2.0, opening3d::kCodeHardware, tags);
    }
}

// Builds one side's handle at a point on the leaf's face, with out pointing away from the leaf and
// height as its centre. Styles other than 1 to 4 add nothing.
void door::addGeneratedHandle(plan3D& model, const Location2& at, double outX, double outY, double height,
                              int32_t style, int32_t wallId, bool flip, int16_t wallIndex)
{
    const FaceTags tags{wallId, wallIndex, this};
    const double step = hardwareStep();
    const double nominal = gRoundUnitsPerInch;
    const Location3 base(at, height);
    // Takes the profile by value, so the pairs in sixteenths can be scaled in place and handed
    // back as model units.
    const auto scaled = [step](std::vector<std::array<double, 2>> profile) {
        for (auto& point : profile) {
            point = {point[0] * step, point[1] * step};
        }
        return profile;
    };
    switch (style) {
    case 1: // knob
        // In sixteenths of an inch: a rose of radius 22 and depth 4, a neck of radius 8, then a
        // knob of radius 17 that narrows to 12 at its end, 36 (2.25 inches) from the leaf.
        addLatheShape(model, base, outX, outY, scaled({{0, 22}, {4, 22}, {6, 8}, {21, 8}, {23, 17}, {34, 17}, {36, 12}}),
                      12, false, tags);
        break;
    case 2: { // lever: an octagonal rose and neck, and a flat arm
        addLatheShape(model, base, outX, outY, scaled({{0, 22}, {4, 22}, {7, 6}, {28, 6}, {28, 8}, {34, 8}}), 8,
                      flip, tags);
        const double sx = flip ? outY : -outY;
        const double sy = flip ? -outX : outX;
        const double out0 = 28.0 * step;
        const double out1 = 34.0 * step;
        const double half = 8.0 * step;
        const double reach = 4.0 * nominal;
        const double wide = nominal / 8.0;
        const auto p = [&](double out, double along, double up) {
            return Location3(at.x + outX * out + sx * along, at.y + outY * out + sy * along, height + up);
        };
        // The arm is a flat plate without thickness, set midway through the hub's end, 31
        // sixteenths out. It widens from half an inch either side of its middle line to five
        // eighths at its 4 inch reach.
        const double mid = (out0 + out1) / 2.0;
        const std::array<Location3, 4> arm{p(mid, 0.0, -half), p(mid, reach, -half - wide), p(mid, reach, half + wide),
                                           p(mid, 0.0, half)};
        opening3d::addQuadFacing(model, arm, outX, outY, 0.0, opening3d::kCodeHardware, tags);
        // The same corners are added again facing the leaf, so that the arm has a face toward
        // either side.
        opening3d::addQuadFacing(model, arm, -outX, -outY, 0.0, opening3d::kCodeHardware, tags);
        break;
    }
    case 3:
    case 4: { // pull plate, with a grip for style 3
        const double ax = -outY;
        const double ay = outX;
        const auto p = [&](double out, double across, double up) {
            return Location3(at.x + outX * out + ax * across, at.y + outY * out + ay * across, height + up);
        };
        // The plate's front stands 0.12 inch off the leaf. It measures 2.5 by 11 inches against
        // 3.5 by 12 at the leaf, and the bevels close the difference.
        const double b = 0.12 * nominal;
        const std::array<Location3, 4> inner{p(0, -1.75 * nominal, -6 * nominal), p(0, 1.75 * nominal, -6 * nominal),
                                             p(0, 1.75 * nominal, 6 * nominal), p(0, -1.75 * nominal, 6 * nominal)};
        const std::array<Location3, 4> outer{p(b, -1.25 * nominal, -5.5 * nominal), p(b, 1.25 * nominal, -5.5 * nominal),
                                             p(b, 1.25 * nominal, 5.5 * nominal), p(b, -1.25 * nominal, 5.5 * nominal)};
        opening3d::addQuadFacing(model, outer, outX, outY, 0.0, opening3d::kCodeHardware, tags);
        // These follow the order of the corners: edge 0 is the bottom, 1 the side toward +a, 2 the
        // top and 3 the side toward -a. Reordering the corners above means reordering these too.
        const std::array<std::array<double, 3>, 4> bevelOut{
            {{0.0, 0.0, -1.0}, {ax, ay, 0.0}, {0.0, 0.0, 1.0}, {-ax, -ay, 0.0}}};
        for (size_t i = 0; i < 4; ++i) {
            const size_t j = (i + 1) % 4;
            opening3d::addQuadFacing(model, {inner[i], inner[j], outer[j], outer[i]}, bevelOut[i][0] + outX * 0.1,
                                     bevelOut[i][1] + outY * 0.1, bevelOut[i][2], opening3d::kCodeHardware, tags);
        }
        if (style == 3) {
            // The grip: a bar standing off the plate on two legs.
            const double r = 0.4;
            const double up = 2.625 * nominal;
            // A bar is square in plan or drawn out along the outward direction, 2r wide across the
            // plate; z0 and z1 are measured from the handle's height.
            const auto bar = [&](double out0, double out1, double z0, double z1) {
                std::vector<Location2> square{Location2(at.x + outX * out0 + ax * r, at.y + outY * out0 + ay * r),
                                              Location2(at.x + outX * out1 + ax * r, at.y + outY * out1 + ay * r),
                                              Location2(at.x + outX * out1 - ax * r, at.y + outY * out1 - ay * r),
                                              Location2(at.x + outX * out0 - ax * r, at.y + outY * out0 - ay * r)};
                addUprightPrism(model, square, height + z0, height + z1, opening3d::kCodeHardware, tags);
            };
            bar(b, 1.62 * nominal + r, up - r, up + r);
            bar(b, 1.62 * nominal + r, -up - r, -up + r);
            // The upright part stops at the inner faces of the two legs, which run out to its far
            // side, so the three bars meet without overlapping.
            bar(1.62 * nominal - r, 1.62 * nominal + r, -up + r, up - r);
        }
        break;
    }
    default:
        break;
    }
}

void door::addGeneratedLock(plan3D& model, const Location2& at, double outX, double outY, double height,
                            int32_t style, int32_t wallId, int16_t wallIndex)
{
    // Style 1 is the one lock shape generated; others add nothing.
    if (style != 1) {
        return;
    }
    const double step = hardwareStep();
    // A ten-sided cylinder, 1 inch in radius at the leaf and seven eighths at its face, three
    // eighths out. This profile is scaled where it is written, as addLatheShape expects model
    // units.
    addLatheShape(model, Location3(at, height), outX, outY, {{0.0, 16.0 * step}, {6.0 * step, 14.0 * step}}, 10,
                  false, FaceTags{wallId, wallIndex, this});
}
