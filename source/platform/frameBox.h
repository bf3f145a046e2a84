#pragma once
// Framing members and blocking runs.
#include <cstdint>

#include "foundation/pvector.h"
#include "model/CADObject.h"
#include "model/PendingObject.h"

class picture;

// A framing member: a beam, joist or post laid along a line, with its width
// across the line, its depth and the elevation of its top at both ends.
// Its stored form comes with the framing model; until then it stores
// nothing of its own.
class frameBox : public PendingObject<frameBox, "frameBox", 68, 68, CADObject> {
public:
    virtual bool isRoofTruss() const { return false; }
    virtual bool isWallFraming() const { return false; }

    // The two kind bytes: the first marks beams, the second posts.
    uint8_t getBeamKind() const { return mBeamKind; }
    void setBeamKind(uint8_t kind) { mBeamKind = kind; }
    uint8_t getPostKind() const { return mPostKind; }
    void setPostKind(uint8_t kind) { mPostKind = kind; }
    bool isPost() const { return mPostKind != 0; }

    const pvector& getLine() const { return mLine; }
    void setLine(const pvector& line) { mLine = line; }
    double getWidth() const { return mWidth; }
    void setWidth(double width) { mWidth = width; }
    double getDepth() const { return mDepth; }
    void setDepth(double depth) { mDepth = depth; }
    // The elevation of the member's top at its start and at its end.
    double getTopElevation(int16_t end) const { return end == ENDV ? mEndTop : mStartTop; }
    void setTopElevations(double start, double end)
    {
        mStartTop = start;
        mEndTop = end;
    }
    // A post's height from its top down to what it stands on.
    double getHeight() const { return mHeight; }
    void setHeight(double height) { mHeight = height; }

    // The post settings taken from the roof defaults, as they stand.
    struct PostSettings {
        int16_t material = 0;
        int16_t style = 0;
        double length = 0.0;
        int16_t valueA = 0;
        int16_t valueB = 0;
        double secondLength = 0.0;
    };
    const PostSettings& getPostSettings() const { return mPostSettings; }
    void setPostSettings(const PostSettings& settings) { mPostSettings = settings; }

    Location2 getPosition() const override { return mLine.getStart(); }

    // --- Line queries -------------------------------------------------------
    // The perpendicular distance of a point from the line, positive to the
    // left of the member's direction.
    double signedDistance(const Location2& point) const;
    // Minus the distance of the projection from the nearer end while it lies
    // on the member, the distance beyond that end otherwise; nearEnd names
    // that end.
    double signedEndDistance(const Location2& point, int16_t& nearEnd) const
    {
        return mLine.offsetBeyondNearestEnd(point, nearEnd);
    }
    // The unit normal, the direction turned a quarter turn counter-clockwise.
    Vector2 getNormal() const;

private:
    uint8_t mBeamKind = 0;
    uint8_t mPostKind = 0;
    pvector mLine;
    double mWidth = 0.0;
    double mDepth = 0.0;
    double mStartTop = 0.0;
    double mEndTop = 0.0;
    double mHeight = 0.0;
    PostSettings mPostSettings;
};

// A blocking run.
class frameBlocking : public PendingObject<frameBlocking, "frameBlocking", 68, 249, frameBox> {
};

// Among the framing members of the picture of the kind the flag selects
// (posts with it, beams without), the one whose line is nearest the point:
// only members whose perpendicular distance is below maxDistance plus half
// their width and onto which the point projects count; the first of equal
// distances wins. Null when none counts.
frameBox* findNearestFramingMember(const Location2& point, double maxDistance, picture& frames, bool postKind);
