#pragma once
// Cabinets and other box-shaped objects.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "foundation/pvector.h"
#include "model/DistributedObjectChild.h"
#include "model/PendingObject.h"

class cabinet : public PendingObject<cabinet, "cabinet", 15>, public DistributedObjectChild {
public:
    cabinet();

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
    // Whether a counter top may sit on the cabinet: base cabinets.
    virtual bool takesCounterTop() const { return mKind == 0; }
    // The cabinet's plan box, corner by corner.
    std::vector<Location2> getFootprint() const;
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
};
