#pragma once
// Automatic roof framing: the members that fill each roof plane (joint
// members along ridges, hips and valleys, common rafters at the rafter
// spacing, trimmers and headers round holes, fascia, lookouts and blocking),
// the spans a line across a plane is cut into, and the finishing of each
// floor's members.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/pvector.h"

class Document;
class Line;
class Roof;
class Wall;
class frameBox;
class lobject;
class plan;
class polyLineS;
class roofParms;
struct RoofEdgeRef;

namespace roof_framing {

// The (width, depth) pairs of a plane's framing sizes.
constexpr int32_t kRafterSize = 0;
constexpr int32_t kRidgeSize = 1;
constexpr int32_t kLookoutSize = 2;
constexpr int32_t kGableFasciaSize = 3;
constexpr int32_t kEaveFasciaSize = 4;
constexpr int32_t kBlockingSize = 7;
// The plane's four framing option bytes: keep the default material (the
// first two together), no blocking over walls, eave fascia, soffit cuts.
constexpr int32_t kNoBlockingOption = 1;
constexpr int32_t kEaveFasciaOption = 2;
constexpr int32_t kSoffitCutOption = 3;
// Plane flag bits read by framing.
constexpr uint32_t kExcludedFromFraming = 0x1;
constexpr uint32_t kFrameSquareToPlane = 0x800;
constexpr uint32_t kTiltUpperHeaders = 0x1000;
// The roof defaults' flag bit that frames every peaked opening up to the
// plane's edge.
constexpr uint32_t kFrameOpeningsToEdge = 0x20000;
// Member roles that pick the lumber kind.
constexpr int32_t kRoleCommon = 0;
constexpr int32_t kRoleRidge = 1;
constexpr int32_t kRoleFascia = 2;
constexpr int32_t kRoleLookout = 3;

using Size = std::pair<double, double>;
Size memberSize(const Roof& plane, int32_t pair);

// How far the point lies to the left of the line from the start along the
// unit direction (negative: to its right).
inline double sideways(const Vector2& direction, const Location2& start, const Location2& point)
{
    return direction.dx * (point.y - start.y) - direction.dy * (point.x - start.x);
}

// The unit scale of built-in lengths (1 imperial, 2.5 metric).
double unitScale();

// --- Members ---------------------------------------------------------------------
// A roof member on the line, of the size, in the plan's objects, linked to
// the plane, its end heights on the plane's reference surface.
frameBox* newRoofMember(const pvector& line, const Size& size, plan& where, Roof& plane);
void initRoofMember(frameBox& member, const pvector& line, const Size& size, plan& where, Roof& plane);
// The same as a blocking row.
frameBox* newRoofBlocking(const pvector& line, const Size& size, plan& where, Roof& plane);
int16_t roofMemberLumberKind(const roofParms* defaults, int32_t role);
// The roof member and ridge member the floor's object at the index is, or
// that of the floor below; see the .cpp for what fails.
frameBox* findEdgeMember(int32_t index, Document& document, int32_t floor);
// The framing member the object is, or null: what dynamic_cast<frameBox*>
// answers, without the cost of a cast to each object of a large floor.
frameBox* asFramingMember(lobject* object);
// Whether the member was made by roof framing (deleted by the next rebuild
// unless kept).
bool isRoofMember(const frameBox& member);
// A rafter laid by the layout at the spacing.
bool isCommonRafter(const frameBox& member);
// The plane the member belongs to.
Roof* memberPlane(const frameBox& member);

// --- Spans -----------------------------------------------------------------------
struct Crossing {
    double position = 0.0;
    const Line* edge = nullptr;
    const Roof* loop = nullptr;
};
// The line crossed with the plane's outline and holes, each entry pulled back
// by the clearance of what it meets; even entries enter, odd ones leave.
int32_t clipFramingLine(const Roof& plane, const pvector& line, std::vector<Crossing>& crossings);
// The member of the plane parallel to the line and overlapping it by more
// than a unit that lies nearest across; distance takes the signed distance,
// 32766 for none.
frameBox* findNearestParallelMember(const pvector& line, const Roof& plane, plan& where, double& distance,
                                    const std::function<bool(const frameBox&)>& accept = {});
// The same among the plane's roof members, as planeMembers gives them (a
// caller that adds members to the plane adds them at the end).
frameBox* findNearestParallelMember(const pvector& line, const std::vector<frameBox*>& members, double& distance,
                                    const std::function<bool(const frameBox&)>& accept = {});
// The roof members of the plane, in the floor's list order.
std::vector<frameBox*> planeMembers(const Roof& plane, plan& where);
// The next rafter grid position from a towards b; steps takes how many grid
// steps then remain to b.
double snapToRafterGrid(double a, double b, double spacing, double width, int32_t& steps);
// A hole that frames its opening up to the plane's edge has no upper
// headers: the clearance of lines crossing it then divides.
void setNoUpperHeaders(const Roof& hole, bool on);
bool hasNoUpperHeaders(const Roof& hole);

// --- Layout --------------------------------------------------------------------------
// Forgets the floor whose framing reference markers were collected.
void resetFramingReferenceCache();
// The rafter spacing of the document in model units.
double rafterSpacing(const Document* document);
// Mode 0 works out the sides, mode 1 places the common rafters.
void layoutRoofPlaneRafters(Roof& plane, plan& where, int32_t mode);
// Rafters at start, start +- spacing ... toward end (frame: origin and
// direction of the layout); answers the last position.
double placeRafterRun(Roof& plane, plan& where, const pvector& frame, double start, double end, double spacing);

// --- Joints --------------------------------------------------------------------------
// One member along the edge and every edge of the group lying on its line;
// answers the 3D length of the edges newly marked framed.
double frameRoofJoint(Roof& plane, int32_t edge, const RoofEdgeRef* group, int32_t count, int32_t existing,
                      plan& where);
void fitRidgeEnd(frameBox& ridge, int16_t end);
void moveMemberEndTo(const Location2& point, frameBox& member);

// --- Openings, fascia and blocking ------------------------------------------------------
void frameRoofOpenings(Roof& plane, plan& where);
// Doubled members from the peak of the hole's top (its run of edges from
// first to last) out to the plane's edge where the plane ends within two
// rafter widths above the opening; 1 when it made them (the opening then
// gets no upper headers), else 0.
int32_t frameOpeningToEdge(Roof& hole, plan& where, double lMin, double lMax, double mMax, int32_t first,
                           int32_t last);
void frameEaveAndGable(plan& where, Roof& plane);
// The wall under the line that carries the plane; distance takes the signed
// distance from the wall's line to the line's middle, 50 units for none.
Wall* findWallUnderLine(Document& document, const Roof& plane, const pvector& line, double& distance);
void frameBlockingOverWalls(Roof& plane, plan& where);

// --- The floor's finish -----------------------------------------------------------------
void finishFloorRoofFraming(plan& where);
// The member's horizontal side normal at the end, tilted with a plane that
// frames square to itself.
std::array<double, 3> memberSideNormal(const frameBox& member, int16_t end);
// The bevel of a's end where it is mitred to b's end: 30000 times the
// sine-like share of the mitre's axis along a.
void setMitreBevel(frameBox& a, int16_t endA, const frameBox& b, int16_t endB);
void setMemberEndHeights(frameBox& member);

// --- Side outlines ------------------------------------------------------------------
// The vertical plane through a member's 3D centre line: its origin the top
// of end 0, x along the line to end 1, y square to it upward in the plane,
// the normal to the member's right.
struct MemberSideFrame {
    std::array<double, 3> origin{};
    std::array<double, 3> x{};
    std::array<double, 3> y{};
    std::array<double, 3> normal{};
    // The 3D and the plan length of the centre line.
    double length = 0.0;
    double planLength = 0.0;
    // Where a 3D point lies in the frame.
    std::array<double, 2> toFrame(const std::array<double, 3>& point) const;
};
MemberSideFrame memberSidePlane(const frameBox& member);
// The member seen from its side in that frame: closed, clockwise, from the
// end cuts over its depth below the top; null for a member of no length.
std::shared_ptr<polyLineS> memberSideOutline(const frameBox& member);
// A plumb sawn member on a plane that asks for soffit cuts loses what lies
// under the surface of each soffit of its plane it passes over; the rest is
// kept as its cut outline. Whether a cut was made.
bool cutMemberAtSoffits(frameBox& member);

// --- The whole rebuild ------------------------------------------------------------------
bool planHasUnframedRoofPlane(plan& where);
// Deletes the roof members of every floor that are not kept.
void deleteRoofMembers(Document& document);

} // namespace roof_framing
