#include "rooms/RoomCabinetLookup.h"

#include <algorithm>
#include <cmath>

#include "cabinets/cabinet.h"
#include "document/plan.h"
#include "rooms/room.h"

namespace {

// The kept lookup (the GUI thread's only); an inner one hides an outer one
// of the same floor until it goes.
const RoomCabinetLookup* gKeptCabinetLookup = nullptr;

// Fewest cells along a side and most, whatever the spread of the cabinets.
constexpr double kMostCabinetCellsAcross = 1024.0;

// The cell along one side of a coordinate, held to the grid; a coordinate
// past either edge (or none) falls in the edge's cell.
int32_t cabinetCellAlong(double coordinate, double start, double cell, int32_t count)
{
    const double k = std::floor((coordinate - start) / cell);
    if (!(k > 0.0)) {
        return 0;
    }
    return k >= double(count - 1) ? count - 1 : int32_t(k);
}

} // namespace

Location2 room::cabinetPlace(const cabinet& cab)
{
    if (cab.getLibrarySymbol() != nullptr) {
        return cab.getPosition();
    }
    return cab.getDepthLine().getEndPoint(ENDV);
}

RoomCabinetLookup::RoomCabinetLookup(plan& floor) : mFloor(floor), mOuter(gKeptCabinetLookup)
{
    SparsePtrArray<cabinet*>& cabinets = floor.getCabinets();
    mListSize = cabinets.size();
    std::vector<Placed> placed;
    std::vector<Location2> places;
    double right = 0.0;
    double top = 0.0;
    for (int32_t i = 0; i < cabinets.size(); ++i) {
        cabinet* cab = cabinets.getAt(i);
        if (cab == nullptr) {
            continue;
        }
        const Location2 p = room::cabinetPlace(*cab);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            mAnywhere.push_back(Placed{i, cab});
            continue;
        }
        if (placed.empty()) {
            mLeft = right = p.x;
            mBottom = top = p.y;
        }
        mLeft = std::min(mLeft, p.x);
        mBottom = std::min(mBottom, p.y);
        right = std::max(right, p.x);
        top = std::max(top, p.y);
        placed.push_back(Placed{i, cab});
        places.push_back(p);
    }
    // Cells of about one cabinet each, about square, no more than the cap
    // across either side.
    const double width = right - mLeft;
    const double height = top - mBottom;
    const double longest = std::max(width, height);
    const double count = std::max(double(placed.size()), 1.0);
    mCell = std::max({std::sqrt(std::max(width, longest / kMostCabinetCellsAcross) *
                                std::max(height, longest / kMostCabinetCellsAcross) / count),
                      longest / kMostCabinetCellsAcross, 1.0e-6});
    mColumns = int32_t(std::clamp(std::floor(width / mCell) + 1.0, 1.0, kMostCabinetCellsAcross));
    mRows = int32_t(std::clamp(std::floor(height / mCell) + 1.0, 1.0, kMostCabinetCellsAcross));
    mCells.resize(size_t(mColumns) * size_t(mRows));
    for (size_t k = 0; k < placed.size(); ++k) {
        const int32_t c = cabinetCellAlong(places[k].x, mLeft, mCell, mColumns);
        const int32_t r = cabinetCellAlong(places[k].y, mBottom, mCell, mRows);
        mCells[size_t(r) * size_t(mColumns) + size_t(c)].push_back(placed[k]);
    }
    gKeptCabinetLookup = this;
}

RoomCabinetLookup::~RoomCabinetLookup()
{
    gKeptCabinetLookup = mOuter;
}

const RoomCabinetLookup* RoomCabinetLookup::of(const plan& floor)
{
    for (const RoomCabinetLookup* kept = gKeptCabinetLookup; kept != nullptr; kept = kept->mOuter) {
        if (&kept->mFloor == &floor) {
            return kept->mListSize == kept->mFloor.getCabinets().size() ? kept : nullptr;
        }
    }
    return nullptr;
}

void RoomCabinetLookup::cabinetsIn(const double box[4], std::vector<cabinet*>& out) const
{
    // The cells the box covers: a place on the box's edge falls in a cell
    // the box covers, as the cells count down the same way.
    const int32_t c0 = cabinetCellAlong(box[0], mLeft, mCell, mColumns);
    const int32_t c1 = cabinetCellAlong(box[2], mLeft, mCell, mColumns);
    const int32_t r0 = cabinetCellAlong(box[3], mBottom, mCell, mRows);
    const int32_t r1 = cabinetCellAlong(box[1], mBottom, mCell, mRows);
    SparsePtrArray<cabinet*>& cabinets = mFloor.getCabinets();
    std::vector<Placed> found(mAnywhere);
    for (int32_t r = std::min(r0, r1); r <= std::max(r0, r1); ++r) {
        for (int32_t c = std::min(c0, c1); c <= std::max(c0, c1); ++c) {
            const std::vector<Placed>& cell = mCells[size_t(r) * size_t(mColumns) + size_t(c)];
            found.insert(found.end(), cell.begin(), cell.end());
        }
    }
    std::sort(found.begin(), found.end(), [](const Placed& a, const Placed& b) { return a.slot < b.slot; });
    for (const Placed& each : found) {
        // A slot that holds another cabinet since is passed over.
        if (cabinets.getAt(each.slot) == each.cab) {
            out.push_back(each.cab);
        }
    }
}
