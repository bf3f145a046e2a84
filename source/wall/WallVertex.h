#pragma once
// The shared end point record of joined walls.
#include <cstdint>

#include "foundation/Location2.h"
#include "model/lobject.h"

class WallVertex : public lobject {
public:
    WallVertex() = default;
    explicit WallVertex(const Location2& location) : mLocation(location) {}

    VISITABLE_AS(WallVertex, lobject)

    int16_t which() const override { return 4; }
    int16_t getRecordType() const override { return 4; }

    // Where the point lies in the plan.
    const Location2& getLocation() const { return mLocation; }
    void setLocation(const Location2& location) { mLocation = location; }
    // The vertex's place in the floor's vertex table while the floor is read
    // or written (walls name their vertices by it); -1 for none.
    int32_t getTableIndex() const { return mTableIndex; }
    void setTableIndex(int32_t index) { mTableIndex = index; }

    // The point (two doubles) and the table index (2 bytes before version
    // 900).
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    Location2 mLocation;
    int32_t mTableIndex = -1;
};
