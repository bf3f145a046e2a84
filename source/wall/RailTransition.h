#pragma once
// Where a sloped stair rail meets a level railing, or the rails of two
// stair sections continue across a landing, the rail bends: a railing
// transition is that bend as a short 3D polyline, kept by the stair section
// it belongs to, one for each end and side.
#include <cstdint>
#include <vector>

#include "foundation/Location3.h"
#include "foundation/Vector3.h"

class pvector;
class pvector3;
class stairSection;
struct RailingSpec;

class RailTransition {
public:
    // Flag bits: a gooseneck; made across a landing between two stair
    // sections; made at a landing corner; asked for by the stair itself;
    // reaching a door's jamb.
    static constexpr uint16_t kGooseneck = 0x1;
    static constexpr uint16_t kAcrossLanding = 0x2;
    static constexpr uint16_t kLandingCorner = 0x4;
    static constexpr uint16_t kStairOwn = 0x8;
    // Made where the stair ends at a door, from its rail to the door's jamb.
    static constexpr uint16_t kDoorEnd = 0x10;

    // Copies the points and takes the place of the transition the stair
    // section held for that end and side, which is deleted. Without a stair
    // section it is reported and kept nowhere.
    RailTransition(stairSection* section, int16_t end, int16_t side, const Location3* points, int32_t count);
    // Leaves the stair section's table when it still holds this transition.
    ~RailTransition();
    RailTransition(const RailTransition&) = delete;
    RailTransition& operator=(const RailTransition&) = delete;

    const std::vector<Location3>& getPoints() const { return mPoints; }
    int16_t getEnd() const { return mEnd; }
    int16_t getSide() const { return mSide; }
    stairSection* getStairSection() const { return mSection; }
    const Vector3& getDirection() const { return mDirection; }
    void setDirection(const Vector3& direction) { mDirection = direction; }
    double getHeight() const { return mHeight; }
    void setHeight(double height) { mHeight = height; }
    uint16_t getFlags() const { return mFlags; }
    void setFlags(uint16_t flags) { mFlags = flags; }

    // The slot of an end and side in a stair section's table.
    static int tableIndex(int16_t end, int16_t side) { return side + 2 * end; }

private:
    std::vector<Location3> mPoints;
    int16_t mEnd = 0;
    int16_t mSide = 0;
    Vector3 mDirection;
    double mHeight = 0.0;
    uint16_t mFlags = 0;
    stairSection* mSection = nullptr;
};

// The kinds of stair end: a gooseneck (1), an easing (2), both (3).
constexpr int16_t kRailEndGooseneck = 1;
constexpr int16_t kRailEndEasing = 2;
constexpr int16_t kRailEndRounded = 3;
// The points of the bend between a stair rail R (a frame up the stair from
// its lower end) at one stair end (0 foot, 1 top) and a level railing line
// whose end lineEnd lies there; baseHeight is the level's height in
// divisions. Answers the point count (0 for none) and sets the level rail's
// height and the result code: 2 for a gooseneck, 1 where the rail steps
// down to the level one, -1 when a gooseneck does not fit. A rail that
// hardly rises gives no points.
int32_t buildStairEndPoints(const RailingSpec& spec, const pvector& railLine, int16_t lineEnd, const pvector3& rail,
                            int16_t end, int16_t kind, int32_t baseHeight, std::vector<Location3>& points,
                            double& height, int32_t& resultCode);
// The step from the level rail at height y up onto the stair rail at the
// point P, with the miter term t: 4 points, or 7 rounded; appended.
int32_t buildStepPoints(const RailingSpec& spec, const pvector3& rail, double y, double miter, bool rounded,
                        const Location2& point, std::vector<Location3>& points);
// The easing from the stair rail of slope angle a into the level rail at
// height y ending at P: 5 points, or 8 rounded; appended.
int32_t buildEasingPoints(const Location2& point, double y, double slopeAngle, bool rounded, const pvector3& rail,
                          const RailingSpec& spec, std::vector<Location3>& points);
// The miter term of the rail's slope and the height the level rail takes
// over the point where it meets the stair rail.
void railHeightOffset(const RailingSpec& spec, const pvector3& rail, const Location2& point, double& height,
                      double& miter);
