#pragma once
// Framing members and blocking runs.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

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
    // The member's kind flags. Beams and posts are marked by their kind
    // bytes (getBeamKind, getPostKind).
    static constexpr uint32_t kFloorMember = 0x0001;
    static constexpr uint32_t kCeilingMember = 0x0002;
    static constexpr uint32_t kRoofMember = 0x0004;
    static constexpr uint32_t kTruss = 0x0008;
    static constexpr uint32_t kBlocking = 0x0010;
    static constexpr uint32_t kRimJoist = 0x0020;
    static constexpr uint32_t kSillPlate = 0x0040;
    static constexpr uint32_t kRidge = 0x0080;
    static constexpr uint32_t kPlank = 0x0100;
    static constexpr uint32_t kWallFraming = 0x0200;
    // The three kinds of wall framing.
    static constexpr uint32_t kWallFramingFirst = 0x0400;
    static constexpr uint32_t kWallFramingSecond = 0x0800;
    static constexpr uint32_t kWallFramingThird = 0x1000;

    // Framing material numbers (framingMaterialName).
    static constexpr int16_t kConcrete = 7;

    uint32_t getMemberFlags() const { return mMemberFlags; }
    void setMemberFlags(uint32_t flags) { mMemberFlags = flags; }
    bool hasMemberFlag(uint32_t flag) const { return (mMemberFlags & flag) != 0; }
    virtual bool isRoofTruss() const { return hasMemberFlag(kTruss); }
    virtual bool isWallFraming() const { return hasMemberFlag(kWallFraming); }
    bool isBeam() const { return mBeamKind != 0; }
    // A floor member laid as a deck plank.
    bool isDeckPlank() const { return hasMemberFlag(kFloorMember) && hasMemberFlag(kPlank); }

    // The framing material number (7 solid concrete).
    int16_t getFramingMaterial() const { return mFramingMaterial; }
    void setFramingMaterial(int16_t material) { mFramingMaterial = material; }
    // The index of the platform the member carries, among the platforms of
    // its floor; -1 for none.
    int16_t getPlatformIndex() const { return mPlatformIndex; }
    void setPlatformIndex(int16_t index) { mPlatformIndex = index; }
    // The number of the truss detail a truss is built to.
    int16_t getTrussSpecNumber() const { return mTrussSpecNumber; }
    void setTrussSpecNumber(int16_t number) { mTrussSpecNumber = number; }

    // The reinforcement of a concrete member: its bars (size number, lap in
    // plan units, count) and its ties (size number, hook in plan units,
    // count).
    struct Reinforcement {
        int16_t barSize = 0;
        double barLap = 0.0;
        int16_t barCount = 0;
        int16_t tieSize = 0;
        double tieHook = 0.0;
        int16_t tieCount = 0;
    };
    const Reinforcement& getReinforcement() const { return mReinforcement; }
    void setReinforcement(const Reinforcement& reinforcement) { mReinforcement = reinforcement; }

    // The length of the member's box along its line, in plan units.
    double getBoxLength() const { return mLine.getLength(); }
    // The two section sizes (width, depth) and the length, in integer length
    // steps; a member whose ends lie more than half a unit apart in height
    // runs along its slope, lengthened by the depth's share of the slope.
    // Answers the length.
    int16_t getSectionAndLength(int16_t& width, int16_t& depth, int16_t& length) const;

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
    uint32_t mMemberFlags = 0;
    int16_t mFramingMaterial = 0;
    int16_t mPlatformIndex = -1;
    int16_t mTrussSpecNumber = 0;
    Reinforcement mReinforcement;
};

// A blocking run: a member with the blocks set along it.
class frameBlocking : public PendingObject<frameBlocking, "frameBlocking", 68, 249, frameBox> {
public:
    // A block: its position along the member (of its middle) and its width,
    // in plan units.
    struct Block {
        double position = 0.0;
        double width = 0.0;
    };
    const std::vector<Block>& getBlocks() const { return mBlocks; }
    void setBlocks(std::vector<Block> blocks) { mBlocks = std::move(blocks); }

private:
    std::vector<Block> mBlocks;
};

// The name of a framing material number ("Lumber", "I-Joist" ...);
// "unknown" for numbers past the last.
std::string framingMaterialName(int16_t material);

// Among the framing members of the picture of the kind the flag selects
// (posts with it, beams without), the one whose line is nearest the point:
// only members whose perpendicular distance is below maxDistance plus half
// their width and onto which the point projects count; the first of equal
// distances wins. Null when none counts.
frameBox* findNearestFramingMember(const Location2& point, double maxDistance, picture& frames, bool postKind);
