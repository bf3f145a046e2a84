#pragma once
// What the railing builder reads: the railing's description, one section
// along a path with its ends, and the helpers of its rails and balusters.
// Lengths stored as integers are fine units (sixteenths of an inch, or
// millimetres in metric documents).
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "foundation/Location2.h"
#include "foundation/Location3.h"

class FaceObject;
class Wall;
class baseSymbol;
class drawingContext;
class lobject;
class plan3D;

// One rail: its width (0 for none), depth, and the height of its top above
// the railing's base.
struct RailEntry {
    int16_t width = 0;
    int16_t depth = 0;
    int16_t height = 0;
};

struct RailingSpec {
    // Flag bits.
    static constexpr uint32_t kNewelsAtEnds = 1u << 0;
    static constexpr uint32_t kSquareNewels = 1u << 1;
    static constexpr uint32_t kPostsToRail = 1u << 5;
    static constexpr uint32_t kSolid = 1u << 6;
    static constexpr uint32_t kPostsToCeiling = 1u << 7;
    static constexpr uint32_t kBalusters = 1u << 8;
    static constexpr uint32_t kOverheadBeam = 1u << 11;
    static constexpr uint32_t kBeamToEnd = 1u << 12;
    static constexpr uint32_t kExterior = 1u << 13;
    static constexpr uint32_t kPanels = 1u << 15;
    static constexpr uint32_t kFollowsTerrain = 1u << 16;
    static constexpr uint32_t kOnTerrain = 1u << 17;
    // Rail entries.
    static constexpr int kTopRail = 0;
    static constexpr int kBottomRail = 1;
    static constexpr int kOverheadBeamRail = 4;

    // Types 1 and 2 have round newels of at least 14 sides; type 2 uses the
    // newel symbol. Baluster style 2 uses the baluster symbol, style 1 has
    // eight-sided balusters.
    int16_t type = 0;
    int16_t balusterStyle = 0;
    uint32_t flags = 0;
    int16_t newelSides = 4;
    int16_t newelHeight = 0;
    int16_t newelSpacing = 0;
    int16_t railWidth = 0;
    int16_t balusterSpacing = 0;
    int16_t balusterSize = 0;
    int16_t postOffset = 0;
    std::array<RailEntry, 5> rails{};
    baseSymbol* balusterSymbol = nullptr;
    baseSymbol* newelSymbol = nullptr;
    baseSymbol* panelSymbol = nullptr;
    int32_t materialIndex = 0;
    // The profile source of the wall's first railing part (a profile
    // polyline), which shapes the top rail; null for a plain rectangle.
    const lobject* topRailMoulding = nullptr;
    // The railing part runs on the left side: its profile is mirrored.
    bool mouldingMirrored = false;

    // The caller's railing option value (0 for stairs).
    int16_t styleValue = 0;
    // Whether the stair section the record was made from has its option 24.
    uint8_t hasOption24 = 0;

    bool has(uint32_t bit) const { return (flags & bit) != 0; }

    // --- The record from a railing's style (source/wall/RailingSpecBuild.cpp) ---
    // Every member zero, the material unset.
    void clear();
    // The record a railing's kind word gives (its railing bits), with half
    // the rail width (length units), the railing height (divisions; 36 in
    // when not above 0) and the caller's option value. The rails are the
    // top rail, the bottom rail and two further rails, as width, size and
    // height above the railing's base; the post record (the fifth) is
    // used with the posts-to-a-beam style.
    void build(uint32_t style, double halfThickness, int32_t height, int16_t value);
    // A railing wall's record: cleared, built from its kind word with half
    // its rail width, its railing height and its railing option value, then
    // completed by the wall (Wall::completeRailingSpec).
    void fromWall(const Wall& wall);
    // Open with a middle rail: a kept shoe moves to the third entry and
    // lifts the middle by its height; the second entry becomes a rail of the
    // top rail's size whose top stands at half the railing height (divisions)
    // so measured, and the fourth entry is cleared.
    void addMiddleRail(int32_t railingHeight, bool keepShoe);
    // Posts and newels along a length (length units) with the end codes of
    // its two ends; the balusters beyond the newels' spacing.
    int32_t countEndPosts(double length, const int16_t endCodes[2]) const;
    int32_t countNewels(double length, const int16_t endCodes[2]) const;
    int32_t countSpacingDifference(double length) const;
};

// The outline a landing's railing ends against (a stair's edge): bit 0 of
// its flags clear keeps a short railing's newels; its first two points give
// the line the rails are trimmed to.
struct RailingEndOutline {
    uint32_t flags = 0;
    std::vector<Location3> points;
};

// Internal error: a rail or skirt path of more points than a section takes.
constexpr long long kRailingPathTooLong = 314000528;
constexpr int32_t kMaxRailingPathPoints = 48;

// End codes of a section end: 0 free, 1 to 4 joined to another wall, 5
// continues past an opening edge, 6 ends at an opening edge; 0, 1, 2 and 6
// carry an end newel.
bool railingEndHasNewel(int16_t code);

// End-flag bits of a section.
constexpr uint16_t kRailingStartMeets = 0x1;
constexpr uint16_t kRailingEndMeets = 0x2;
constexpr uint16_t kRailingStartRecord = 0x4;
constexpr uint16_t kRailingEndRecord = 0x8;
constexpr uint16_t kRailingPostOffset = 0x100;

// One section of a railing along a path.
struct RailingSection {
    std::vector<Location2> path;
    uint16_t endFlags = 0;
    // Unit directions of what each end meets.
    std::array<Location2, 2> endDirections{};
    std::array<Location2, 2> endObjects{};
    // Fine units.
    int32_t baseOffset = 0;
    int32_t topHeight = 0;
    std::array<int16_t, 2> codes{0, 0};
    const RailingSpec* spec = nullptr;
    // 1 for a railing wall, 0 for a stair landing's railing.
    int32_t wallFlag = 1;
    std::array<const RailingEndOutline*, 2> outlines{nullptr, nullptr};
    // Who the faces belong to.
    FaceObject* owner = nullptr;
    int32_t objectNumber = -1;
    // The terrain's elevation under a plan point (model units); none gives 0.
    std::function<double(const Location2&)> terrain;
    // Where an overhead beam that runs on past a far end of code 6 ends
    // (a railing wall's far join point); unset, the far end object.
    bool hasBeamFarPoint = false;
    Location2 beamFarPoint;
};

// The running distance at every point (0 at the first).
std::vector<double> polylineRunLengths(const std::vector<Location2>& points);
// The point at a distance along the points and the unit direction of its
// segment.
Location2 polylinePointAt(const std::vector<Location2>& points, const std::vector<double>& runs, double distance,
                          Location2* direction);
// The slope line through the two outline points nearest the end point: 1
// with a sloped line (point and rise per unit along direction), 0 with a
// single height, -1 for an empty outline.
int32_t railingEndSlope(const RailingEndOutline* outline, const Location2& endPoint, Location2& linePoint,
                        Location2& lineDirection, double& baseHeight, double& slope);

// The top rail's cross-section from a moulding's profile source: turned a
// quarter turn, scaled to the rail's width and depth (model units), centred
// across the rail with its bottom at 0, mirrored for the left side, closed
// and wound as the plain rectangle is; x, y pairs, at most 400 coordinates.
// Empty when the source gives no profile.
constexpr int32_t kMaxRailProfileCoordinates = 400;
std::vector<double> railProfileFromMoulding(const lobject* source, double width, double depth, bool mirrored);

// The members of a section, and their parts (open for tests).
void buildRailingSectionFaces(plan3D* model, drawingContext* context, RailingSection& section);
void buildRails(plan3D* model, drawingContext* context, RailingSection& section);
// False when the path is refused (more than 48 points).
bool buildRail(plan3D* model, RailingSection& section, int entry, int32_t kind);
bool buildTerrainSkirt(plan3D* model, RailingSection& section, int32_t kind);
