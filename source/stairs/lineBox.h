#pragma once
// The edge record of a stair path: every edge of a flight's running line
// carries one. It keeps the edge's share of the treads, the walls the band's
// sides were fitted to and, when built, a cached outline of the band around
// the edge.
#include <array>
#include <cstdint>
#include <memory>

#include "model/utility.h"

class polyLineS;
class pvector;

class lineBox : public utility {
public:
    static constexpr int16_t kRecordType = 225;
    // Band sides: 0 and 1 the two sides, 2 and 3 the end and start caps.
    static constexpr int kSides = 4;

    lineBox();
    lineBox(const lineBox& other);
    lineBox& operator=(const lineBox& other);
    ~lineBox() override;

    VISITABLE_AS(lineBox, utility)
    int16_t which() const override { return 0; }
    int16_t getRecordType() const override { return kRecordType; }
    int16_t getUtilityType() const override { return kLineBox; }
    lobject* clone() const override { return new lineBox(*this); }
    void copyFrom(const utility& record) override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // A record never draws itself: its path draws the band.
    void drawObject(drawingContext& context) override;
    void scale(const Location2& centre, double sx, double sy) override;
    void mirror(const pvector& axis);
    int32_t numEdges() const override { return kSides; }

    // An edge read shorter than 0.01 model units becomes 10 unit steps long,
    // in its own direction (along x when it has none). True when it changed.
    static bool lengthenShortEdge(Line& edge);

    int16_t getNumTreads() const { return mNumTreads; }
    void setNumTreads(int16_t count) { mNumTreads = count; }
    int32_t getSideWall(int side) const { return side >= 0 && side < kSides ? mSideWall[size_t(side)] : -1; }
    void setSideWall(int side, int32_t wall)
    {
        if (side >= 0 && side < kSides) {
            mSideWall[size_t(side)] = wall;
        }
    }
    int16_t getReservedShort() const { return mReservedShort; }
    void setReservedShort(int16_t value) { mReservedShort = value; }
    int32_t getReserved(int i) const { return i == 0 || i == 1 ? mReserved[size_t(i)] : 0; }
    void setReserved(int i, int32_t value)
    {
        if (i == 0 || i == 1) {
            mReserved[size_t(i)] = value;
        }
    }

    // A new closed outline of the band around the owning edge widened by
    // extra, as the owning path builds it; null without an owning path.
    std::unique_ptr<polyLineS> makeOutline(double extra) const;
    // The cached outline of the band around the edge (null when none).
    polyLineS* getOutline() const { return mOutline.get(); }
    void setOutline(std::unique_ptr<polyLineS> outline);

private:
    int16_t mReservedShort = 0;
    std::array<int32_t, 2> mReserved{0, 0};
    int16_t mNumTreads = 0;
    std::unique_ptr<polyLineS> mOutline;
    std::array<int32_t, kSides> mSideWall{-1, -1, -1, -1};
};
