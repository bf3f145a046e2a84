#pragma once
// The cabinets of a floor by where they stand, for work that asks each of
// many rooms for its cabinets while the floor's cabinets stay as they are
// (a materials list's pass over the floor). While a lookup is kept, a room
// of its floor looks only at the cabinets of the cells its box covers,
// rather than at every cabinet of the floor; it meets them in the floor's
// list order all the same.
#include <cstdint>
#include <vector>

class cabinet;
class plan;

class RoomCabinetLookup {
public:
    // Keeps a lookup of the floor's cabinets as they stand, until it goes.
    explicit RoomCabinetLookup(plan& floor);
    ~RoomCabinetLookup();
    RoomCabinetLookup(const RoomCabinetLookup&) = delete;
    RoomCabinetLookup& operator=(const RoomCabinetLookup&) = delete;

    // The kept lookup of the floor, or null.
    static const RoomCabinetLookup* of(const plan& floor);
    // The cabinets whose places may lie in the box (left, top, right,
    // bottom), with their list slots, in list order.
    void cabinetsIn(const double box[4], std::vector<cabinet*>& out) const;

private:
    struct Placed {
        int32_t slot;
        cabinet* cab;
    };
    plan& mFloor;
    const RoomCabinetLookup* mOuter = nullptr;
    // The length of the floor's cabinet list when the lookup was made: a
    // list grown or shrunk since is looked at whole.
    int32_t mListSize = 0;
    // Cabinets whose places have no position in the plane (any box may
    // hold them as far as the cells tell).
    std::vector<Placed> mAnywhere;
    double mLeft = 0.0;
    double mBottom = 0.0;
    double mCell = 1.0;
    int32_t mColumns = 0;
    int32_t mRows = 0;
    std::vector<std::vector<Placed>> mCells;
};
