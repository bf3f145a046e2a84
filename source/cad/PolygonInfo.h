#pragma once
// The settings of a regular polygon: how its size is given, the size, the
// number of sides, its centre and angular range, and what is built from it
// (a plain polygon, a ring of walls round a room, or a ring of railings round
// a deck). The deck settings are kept as a preference.
#include <cstdint>
#include <vector>

#include "foundation/Location2.h"

class TovelView;
class baseIOStream;
class genPlanInfo;
class plan;

class PolygonInfo {
public:
    // What the size means.
    static constexpr int32_t kRadiusToVertex = 0;
    static constexpr int32_t kRadiusToSide = 1;
    static constexpr int32_t kSideLength = 2;
    // What is built.
    static constexpr int32_t kRegularPolygon = 0;
    static constexpr int32_t kRoom = 1;
    static constexpr int32_t kDeck = 2;

    explicit PolygonInfo(int32_t kind = kRegularPolygon);
    virtual ~PolygonInfo() = default;

    int32_t getMode() const { return mMode; }
    void setMode(int32_t mode) { mMode = mode; }
    // A negative size is not stored.
    double getRadius() const { return mRadius; }
    void setRadius(double value);
    double getSideLength() const { return mSideLength; }
    void setSideLength(double value);
    int32_t getSideCount() const { return mSideCount; }
    void setSideCount(int32_t count) { mSideCount = count; }
    const Location2& getCentre() const { return mCentre; }
    void setCentre(const Location2& centre) { mCentre = centre; }
    double getStartAngle() const { return mStartAngle; }
    double getEndAngle() const { return mEndAngle; }
    void setAngles(double start, double end)
    {
        mStartAngle = start;
        mEndAngle = end;
    }
    bool isStandardOrientation() const { return mStandardOrientation; }
    void setStandardOrientation(bool on) { mStandardOrientation = on; }
    int32_t getKind() const { return mKind; }
    bool getIncludeRailing() const { return mIncludeRailing; }
    void setIncludeRailing(bool on) { mIncludeRailing = on; }

    // Rooms and decks are rings of walls.
    bool isWallKind() const { return mKind == kRoom || mKind == kDeck; }
    // Above this many sides the dialog asks before it takes them.
    int32_t getSideCountWarningLimit() const { return isWallKind() ? 256 : 16384; }

    // The polygon's vertices from the start angle round to the end, the
    // first again at the end; none for no sides or no size. With standard
    // orientation an even polygon has a side at the bottom and an odd one a
    // vertex straight above the centre.
    void buildPoints(std::vector<Location2>& points) const;
    // The walls (or the deck's railings) round the polygon on the floor,
    // their reference lines on the polygon; answers how many were made.
    // Nothing is built when the view refuses the walls' layer. A deck of
    // fewer railings than sides is placed again in the view.
    virtual int32_t buildWalls(plan& floor, TovelView* view);
    // How far inside the polygon the walls' reference line runs for the
    // plan's wall reference setting, for walls of the thickness.
    static double referenceLineOffset(genPlanInfo& info, double thickness);

    // The stored record: mode, radius, side length, sides, centre (older
    // streams than 300 have 4 bytes before it), start and end angle, the
    // orientation byte, the kind and the railing byte.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

private:
    // The size taken in so that the sides move inward by the offset.
    void moveSizeInward(double offset);

    int32_t mMode = kSideLength;
    double mRadius;
    double mSideLength;
    int32_t mSideCount;
    Location2 mCentre;
    double mStartAngle = 0.0;
    double mEndAngle;
    bool mStandardOrientation = true;
    int32_t mKind;
    bool mIncludeRailing = true;
};
