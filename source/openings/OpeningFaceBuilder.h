#pragma once
// The small face builders the 3D bodies of doors and windows share: a
// frame laid out along an opening, boxes and quads in it whose faces look
// outward, and rectangular frames of members (sashes, frames, leaves) with
// their glass or panel.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"

class Face;
class FaceObject;
class opening;
class plan3D;

namespace opening3d {

// Part codes of the faces of openings: the owner's material lookup turns
// each into one of its materials.
inline constexpr int32_t kCodeFrame = ')';
inline constexpr int32_t kCodeInteriorSash = 'k';
inline constexpr int32_t kCodeWindowGlass = 'n';
inline constexpr int32_t kCodeDoorGlass = 'o';
inline constexpr int32_t kCodeGlassPanel = '#';
inline constexpr int32_t kCodeLeaf = '*';
inline constexpr int32_t kCodeInner = 'U';
inline constexpr int32_t kCodeShutter = 'T';
inline constexpr int32_t kCodeHardware = '2';

// What every face of an opening carries: its wall's identity, the
// opening's index in its wall's opening list and the owner of the faces.
struct FaceTags {
    int32_t wallId = -1;
    int32_t wallIndex = -1;
    FaceObject* owner = nullptr;
};

// A local frame: u along a horizontal direction from an origin, d along a
// second horizontal direction (into the wall from the face the opening is
// built from), z the height itself.
struct LocalFrame {
    double ox = 0.0;
    double oy = 0.0;
    double ax = 1.0;
    double ay = 0.0;
    double qx = 0.0;
    double qy = 1.0;

    Location3 at(double u, double d, double z) const
    {
        return Location3(ox + ax * u + qx * d, oy + ay * u + qy * d, z);
    }
};

// A face over four points turned so that its normal points along the
// given direction; null when the points make no face.
Face* addQuadFacing(plan3D& model, const std::array<Location3, 4>& quad, double nx, double ny, double nz,
                    int32_t code, const FaceTags& tags);
// Any polygon, turned the same way; edge i (from point i to the next)
// drawn as edgeDrawn[i] says (every edge without it).
Face* addPolygonFacing(plan3D& model, const Location3* points, int32_t count, double nx, double ny, double nz,
                       int32_t code, const FaceTags& tags, const uint8_t* edgeDrawn = nullptr);

// The frame of an opening seen from one side of its wall (0 or 1): the
// origin on that side's surface at the opening's middle, u along the wall,
// d into the wall from that surface. The identity frame without a wall.
LocalFrame openingSideFrame(const opening& hole, int16_t side);

// A box of the frame: [u0, u1] along, [d0, d1] across, [z0, z1] up, its
// six faces looking out. The face at d1 (the far side) takes backCode, the
// others code. Nothing for an empty box.
void addBox(plan3D& model, const LocalFrame& frame, double u0, double u1, double d0, double d1, double z0,
            double z1, int32_t code, int32_t backCode, const FaceTags& tags);

// A rectangle of the frame's (u, z) plane.
struct Rect {
    double u0 = 0.0;
    double u1 = 0.0;
    double z0 = 0.0;
    double z1 = 0.0;
    bool isEmpty() const { return u1 <= u0 || z1 <= z0; }
};

// Flags of a rectangular frame.
inline constexpr uint32_t kFrameGlass = 0x10;      // the glass inside the members
inline constexpr uint32_t kFramePanel = 0x20;      // a solid panel inside (with glass: a glass panel)
inline constexpr uint32_t kFrameInnerPart = 0x100; // the far side takes the interior code
inline constexpr uint32_t kFrameGlassOtherWay = 0x1000;
inline constexpr uint32_t kFrameSlab = 0x8000; // one solid slab over the whole rectangle

// The members of a frame round a rectangle, from d0 to d0 + depth: sides
// `side` wide, the bottom `bottom` and the top `top` high (a top below 0
// has no member), then what the flags put inside. Answers false and builds
// nothing when the side width is none or the rectangle is empty; the
// rectangle inside the members goes to `inner` when given.
bool addRectangularFrame(plan3D* model, const LocalFrame& frame, const Rect& outline, double d0, double depth,
                         double side, double bottom, double top, uint32_t flags, int32_t exteriorCode,
                         int32_t interiorCode, const FaceTags& tags, Rect* inner);

// A closed outline of an opening's elevation laid on a frame: point (x, y)
// of it stands at u = along * x, z = base + y (along -1 where x runs
// against the frame's u).
struct ShapedPlacement {
    LocalFrame frame;
    double along = 1.0;
    double base = 0.0;

    Location3 at(const Location2& p, double d) const { return frame.at(along * p.x, d, base + p.y); }
};

// The widths of the members of a frame round a shaped outline: the edges
// along its lowest level run take bottom, those along its highest level run
// top, every other edge side.
std::vector<double> shapedMemberWidths(const std::vector<Location2>& outline, double side, double bottom, double top);

// The members of a frame round a closed outline running clockwise (y up),
// each edge's member as wide as its width, from d0 to d0 + depth, then the
// glass or panel the flags put inside (as addRectangularFrame). The outline
// inside the members goes to inner when given (empty when the members
// leave no opening: the frame is then one slab). False when the outline
// makes no frame.
bool addShapedFrame(plan3D* model, const ShapedPlacement& place, const std::vector<Location2>& outline,
                    const std::vector<double>& widths, double d0, double depth, uint32_t flags,
                    int32_t exteriorCode, int32_t interiorCode, const FaceTags& tags, std::vector<Location2>* inner);

// The glass outline of one pane as a sash or leaf leaves it, and what the
// bars that divide it into lites take: counts of vertical (across) and
// horizontal (down) bars, the pattern (0 a plain grid, 2 only the first and
// last bar each way, 3 one bar near the top with the vertical bars above
// it), the bar width in fine units, the arch lites mode (-1 none allowed, 0
// no arch, 1 a segmental arch, 2 a round arch, both with rays count ray
// bars; a round arch with the ray flag also rings that carry the vertical
// bars on round it, ringCount of them from ringStart out by ringStep) and
// what every face carries. The outline runs from the bottom of its first
// side up (point 0), along the top (points 1 to count - 2) and down to the
// last point; the pane stands upright.
struct GlassPane {
    static constexpr int kMaxPoints = 100;
    std::array<Location3, kMaxPoints> points{};
    int16_t count = 0;
    int16_t across = 0;
    int16_t down = 0;
    int16_t pattern = 0;
    int16_t muntinWidth = 0;
    int16_t archMode = 0;
    int16_t rays = 0;
    int16_t rayFlag = 0;
    int16_t ringCount = 0;
    double ringStart = 0.0;
    double ringStep = 0.0;
    int32_t exteriorCode = kCodeFrame;
    int32_t interiorCode = 0;
    FaceTags tags;
    // The side the bars' exterior faces look to.
    double nx = 0.0;
    double ny = -1.0;
    double nz = 0.0;
    // A rectangle of the frame as the pane's outline, its exterior toward
    // the face the frame is built from.
    void setRectangle(const LocalFrame& frame, const Rect& rect, double d);
    // A shaped outline (x, y of the placement) at depth d as the pane's,
    // from the bottom of its side at the frame's lower u round; false (and
    // nothing set) for more points than the pane holds.
    bool setShape(const ShapedPlacement& place, const std::vector<Location2>& outline, double d);
};

// The bars of a pane without muntins of its own: each a quadrilateral in
// the glass's plane, made twice (exterior code, then turned with the
// interior code) and moved half a nominal inch off the glass each way.
// Answers the number of bars. A shaped or arched pane's bars are cut to
// its outline, and an arched pane's rays added.
int32_t addGeneratedLites(plan3D& model, const GlassPane& pane);

// The ray bars of an arched pane (arch lites mode 1 or 2): from the middle
// of its spring line out to the arch, spread evenly over the arch's span
// (a half turn for a round arch) from its first spring point on, each cut
// to the outline; under a round arch the pane's rings about the middle of
// the spring line, each a chain of bar pieces over the half turn, with the
// rays starting outside the first ring. Answers the number of rays and
// ring pieces.
int32_t addArchLites(plan3D& model, const GlassPane& pane);

} // namespace opening3d
