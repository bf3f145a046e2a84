#pragma once
// The part every fireplace carries, in a wall or standing free: a masonry
// body with a firebox mouth in its front and a hearth slab before it, in
// whole plan length units; its record, its plan outline and its extent.
#include <array>
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Vector2.h"

class BoundingBox;
class FaceObject;
class baseIOStream;
class drawingContext;
class genPlanInfo;
class plan3D;

// Where a fireplace stands: the middle of its back line and the unit
// direction from its back to its front.
struct FireplaceFrame {
    Location2 origin;
    Vector2 direction{0.0, -1.0, 1.0};
    double length = 0.0;
};

class firePlace {
public:
    // The material number that stands for the plan default.
    static constexpr int16_t kDefaultMaterial = static_cast<int16_t>(0x8000);
    // "Fireplace": the name of the one material part.
    static constexpr int32_t kPartName = 2616;
    // The plan default material a fireplace takes.
    static constexpr int kDefaultMaterialKind = 18;

    // Eleven int16 sizes, the no-firebox byte (an int16 whose bit 0 it is,
    // up to version 1200) and the material (255 for the plan default before
    // version 200).
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    // The stored number, or with resolve the plan default's when it stands
    // for that; the plan information must be given then.
    int16_t getMaterialNumber(const genPlanInfo* info, bool resolve) const;
    static int16_t getDefaultMaterialNumber(const genPlanInfo* info);
    void setMaterialNumber(int16_t number) { mMaterialNumber = number; }

    // A new body width: the firebox keeps its side margins (at least 12
    // wide) and the hearth its overhang. Below 12 the width is taken as it
    // is and w becomes 0; otherwise the width is at least 24 and w becomes
    // the width taken.
    void setWidth(double& w);
    // Every length between imperial and metric whole units, as a cabinet's
    // are converted.
    void convertUnits(bool toMetric);
    // The shallowest body: the firebox and 1 more (2 in metric plans).
    int16_t minimumDepth() const;
    int16_t getTotalDepth() const { return int16_t(mBackDepth + mFireboxDepth); }

    // Takes the distance from the point to the body and hearth into best
    // when it is smaller.
    void getDistance(const FireplaceFrame& frame, const Location2& point, double& best) const;
    // The body and the hearth from z0 up to 10 above the body; with
    // clearance, 12 more on every side.
    void addBounds(const FireplaceFrame& frame, BoundingBox& box, double z0, bool clearance) const;
    // The plan outline as lines through points: the body with its firebox
    // notch (or a plain rectangle), then, when there is a hearth, its three
    // front lines. A firebox wider than the body is narrowed to half the
    // body first; a body narrower than 12 has no outline.
    std::vector<std::vector<Location2>> getOutline(const FireplaceFrame& frame);
    // The outline's lines, in the context's current pen.
    void drawOutline(drawingContext& context, const FireplaceFrame& frame);
    // How far the clearance kept free around a fireplace reaches beyond its
    // body and hearth on every side.
    static constexpr double kClearance = 12.0;
    // The plan flag that shows fireplace clearances (and counts them in the
    // fireplaces' extents).
    static constexpr int16_t kShowClearancesFlag = 0x2;
    // The corners of the clearance rectangle, in order round it: the back
    // corners kClearance behind the back, then the front ones kClearance
    // before the hearth, each kClearance beyond the body's sides.
    std::array<Location2, 4> getClearanceCorners(const FireplaceFrame& frame) const;
    // The clearance rectangle as four lines on its own layer, when the
    // context shows that layer.
    void drawClearance(drawingContext& context, const FireplaceFrame& frame) const;
    // The layer clearance outlines are drawn on.
    static constexpr int32_t kClearanceLayer = -33;
    // The clearance kept round a fireplace set in a retaining wall, out
    // kClearance beyond its back, sides and hearth, as six lines: on the
    // back's side of the wall from the wall's face (projection beyond the
    // back) round the back, on the front's side from the other face
    // (thickness further) round the front. The wall itself stays open.
    std::array<std::array<Location2, 2>, 6> getWallClearanceLines(const FireplaceFrame& frame, double projection,
                                                                  double thickness) const;
    // Those lines on the clearance layer, when the context shows it.
    void drawWallClearance(drawingContext& context, const FireplaceFrame& frame, double projection,
                           double thickness) const;

    // The scene faces of an in-wall and of a free-standing fireplace.
    static constexpr int32_t kInWallFaceKind = 38;
    static constexpr int32_t kStandingFaceKind = 39;
    // The 3D faces standing on z0: the front with the firebox mouth left
    // open, the firebox's sides, back and floor, the body's other sides,
    // top and bottom, and the hearth slab. Answers how many were made.
    int32_t build3D(plan3D& model, const FireplaceFrame& frame, double z0, int32_t kind, int32_t objectNumber,
                    FaceObject* owner) const;

    int16_t mFireboxWidth = 24;
    int16_t mFireboxDepth = 18;
    // The masonry behind the firebox.
    int16_t mBackDepth = 13;
    int16_t mHearthWidth = 48;
    // How far the hearth reaches in front; 0 for none.
    int16_t mHearthDepth = 20;
    int16_t mWidth = 48;
    // The firebox's shift from the middle; positive to the right.
    int16_t mFireboxOffset = 0;
    int16_t mHeight = 48;
    // The hearth's height and the firebox floor's.
    int16_t mHearthHeight = 1;
    int16_t mFireboxHeight = 25;
    // Set: a plain masonry box without a firebox.
    uint8_t mNoFirebox = 0;
    int16_t mMaterialNumber = kDefaultMaterial;
    // The wall side of a fireplace in a wall (0 to 4).
    int16_t mSide = 0;
};
