#pragma once
// Cabinets and other box-shaped objects.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/pvector.h"
#include "model/DistributedObjectChild.h"
#include "model/PendingObject.h"

class Wall;

class cabinet : public PendingObject<cabinet, "cabinet", 15>, public DistributedObjectChild {
public:
    cabinet();
    cabinet(const cabinet&) = delete;
    cabinet& operator=(const cabinet&) = delete;
    // Leaves the side lists of the walls it stands against.
    ~cabinet() override;

    // The cabinet's sides: seen from in front of it, 0 the right side, 1
    // the left, 2 the back and 3 the front.
    static constexpr int16_t ALLSIDES = 4;

    lobject* getObject() override { return this; }

    bool canAddToLibrary() const override { return true; }
    bool isSolid() const override { return true; }
    // Cabinets push cabinets and walls and are pushed by them.
    bool isSameType(const lobject& other) const override;
    bool bumpsIntoWalls() const override { return true; }
    bool bumpsIntoCabinets() const override { return true; }
    // The plan box, from the bottom to the top height.
    std::unique_ptr<polyLineS2> makeBumpOutline(int32_t edge) const override;
    // Moves the plan box; its position is the middle of its back.
    void move(const Location3& offset) override;
    Location2 getPosition() const override;
    // The side handles edit on the cabinet's faces: handle 0 on face 1,
    // 1 on face 0, 2 on face 2, 3 and 21 on face 3.
    std::shared_ptr<FindInfoData> getHandleSurfaceParams(int32_t handleKind, const TovelView& view) const override;

    // The plan box: the depth line runs from the middle of the back towards
    // the front over the depth (model units); the width (integer length
    // steps) is split equally on both sides of it. Top and bottom are heights
    // above the floor in integer length steps. Kinds: 0 base, 1 full height,
    // 2 wall, 3 shelf, 4 soffit, 5 partition. The sequence number identifies
    // the cabinet in its plan (-1 none).
    const pvector& getDepthLine() const { return mDepthLine; }
    void setDepthLine(const pvector& line) { mDepthLine = line; }
    int32_t getWidth() const { return mWidth; }
    void setWidth(int32_t width) { mWidth = width; }
    int32_t getTopHeight() const { return mTopHeight; }
    void setTopHeight(int32_t height) { mTopHeight = height; }
    int32_t getBottomHeight() const { return mBottomHeight; }
    void setBottomHeight(int32_t height) { mBottomHeight = height; }
    uint8_t getKind() const { return mKind; }
    void setKind(uint8_t kind) { mKind = kind; }
    int32_t getSequenceNumber() const { return mSequenceNumber; }
    void setSequenceNumber(int32_t number) { mSequenceNumber = number; }
    // The number the cabinet has in schedules (-1 none). Two groups are
    // numbered apart: plain cabinets are in the first.
    int32_t getScheduleNumber() const { return mScheduleNumber; }
    void setScheduleNumber(int32_t number) { mScheduleNumber = number; }
    virtual bool isInFirstScheduleGroup() const { return true; }
    virtual bool isInSecondScheduleGroup() const { return false; }
    // The option bits of the cabinet; bits 1 and 2 of old default cabinets
    // meant what later versions store elsewhere, and are cleared on reading.
    uint8_t getOptionByte() const { return mOptionByte; }
    void setOptionByte(uint8_t options) { mOptionByte = options; }
    // A marker old default cabinets kept: files up to 674 wrote -1 where
    // later ones write 0.
    int32_t getLegacyMarker() const { return mLegacyMarker; }
    void setLegacyMarker(int32_t marker) { mLegacyMarker = marker; }

    // Whether deleting the objects of the kinds of the bit set takes this
    // cabinet: bits 0, 1 and 2 take the base, full height and wall cabinets,
    // bit 3 every other kind.
    virtual bool isDeletedWithKinds(int32_t kinds) const
    {
        const int32_t bit = mKind <= 2 ? (1 << mKind) : 0x8;
        return (kinds & bit) != 0;
    }

    // A cabinet drawn before the others of its floor (under them).
    virtual bool drawsFirst() const { return false; }
    // A cabinet that clicks on the floor never pick.
    virtual bool isExcludedFromHitTest() const { return false; }
    // The library symbol the cabinet is drawn by; null for none.
    baseSymbol* getLibrarySymbol() const { return mLibrarySymbol; }
    void setLibrarySymbol(baseSymbol* symbol) { mLibrarySymbol = symbol; }

    // The elevation of the floor under the cabinet (model units); 0 while the
    // cabinet stands in no floor plan.
    double getFloorElevation() const;
    // The cabinet's flag word: kCustomCounterTop marks a cabinet a custom
    // counter top sits on.
    static constexpr uint16_t kCustomCounterTop = 0x80;
    uint16_t getCabinetFlags() const { return mCabinetFlags; }
    void setCabinetFlags(uint16_t flags) { mCabinetFlags = flags; }
    // The thickness of the cabinet's own counter top (integer length steps).
    int32_t getCounterTopThickness() const { return mCounterTopThickness; }
    void setCounterTopThickness(int32_t thickness) { mCounterTopThickness = thickness; }
    // The material of the cabinet's counter top; 0x8000 while it is unset.
    int16_t getCounterTopMaterial() const { return mCounterTopMaterial; }
    void setCounterTopMaterial(int16_t number) { mCounterTopMaterial = number; }
    // Whether a counter top may sit on the cabinet: base cabinets.
    virtual bool takesCounterTop() const { return mKind == 0; }
    // The cabinet's plan box, corner by corner.
    std::vector<Location2> getFootprint() const;

    // --- Standing against walls ------------------------------------------------
    // The unit direction from the back towards the front.
    Vector2 getFrontDirection() const { return mDepthLine.getDirection(STARTV); }
    // The two ends of a side's line, in the order that runs along a wall the
    // side stands against with the cabinet on the wall's right (side 0: back
    // to front; 1: front to back; 2: left to right; 3: right to left, as seen
    // from the front); reversed swaps them. Any other side gives the back.
    void getSideEndPoints(int16_t side, bool reversed, Location2& first, Location2& second) const;
    // The first end of the side's line (getSideEndPoints, not reversed).
    Location2 getSidePoint(int16_t side) const;
    // How far the plan box reaches along a direction.
    double getExtentAlong(const Vector2& direction) const;
    // How the cabinet stands on the line, which runs along a wall with the
    // room on its right: the side against it (0 to 3, as for the sides of
    // the cabinet), or 4 for none. It fits when that side's point lies no
    // farther than the tolerance into the room, less than 1 into the wall,
    // and the cabinet reaches onto the line; range receives where it starts
    // and ends along the line.
    int16_t fitToWallLine(const pvector& line, double tolerance, double range[2]) const;
    // The wall (or other object) next to a side 0 to 3; null for none or for
    // any other side.
    lobject* getNearWall(int16_t side) const;
    // Sets the object next to a side 0 to 3 (others are ignored); changing
    // between none and one runs the cabinet's update.
    void setNearWall(int16_t side, lobject* wall);
    // Which side of its near wall a side 0 to 3 faces; a side out of range
    // is a failed check and changes nothing.
    void setFacingSide(int16_t wallSide, int16_t side);
    int16_t getFacingSide(int16_t side) const;
    // Appends the outline at a height (integer length steps) as consecutive
    // point pairs, one side each, clockwise from the right side; answers how
    // many points were added (at most 12).
    int32_t getCrossSection(int32_t height, std::vector<Location2>& points, std::span<lobject* const> planObjects) const;

private:
    pvector mDepthLine;
    int32_t mWidth = 0;
    int32_t mTopHeight = 0;
    int32_t mBottomHeight = 0;
    uint8_t mKind = 0;
    int32_t mSequenceNumber = -1;
    int32_t mScheduleNumber = -1;
    uint8_t mOptionByte = 0;
    int32_t mLegacyMarker = 0;
    baseSymbol* mLibrarySymbol = nullptr;
    uint16_t mCabinetFlags = 0;
    int32_t mCounterTopThickness = 0;
    int16_t mCounterTopMaterial = static_cast<int16_t>(0x8000);
    std::array<lobject*, ALLSIDES> mNearWalls{};
    std::array<int16_t, ALLSIDES> mFacingSides{};
};

class plan;

// The cabinet of the plan whose plan box holds the point, with the point's
// distances to the box's edges across its width (distances[0]) and along
// its depth (distances[1]): both negative inside. Null when no cabinet
// holds the point strictly inside.
cabinet* findCabinetAt(plan& floor, const Location2& point, double distances[2]);
