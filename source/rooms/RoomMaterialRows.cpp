// What rooms give the materials list: the wall surfaces around them, with
// the attic walls above them, and their insulation rows.
#include "rooms/RoomMaterialRows.h"

#include <algorithm>
#include <cmath>

#include "cad/LineInsideArea.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kInsulationCategory = 10;
constexpr double kInLineTolerance = 0.0001;

} // namespace

void room::refreshArea()
{
    if (!mAreaFlag) {
        return;
    }
    double twice = 0.0;
    const size_t n = mOutline.size();
    for (size_t i = 0, j = n == 0 ? 0 : n - 1; i < n; j = i++) {
        twice += mOutline[j].x * mOutline[i].y - mOutline[i].x * mOutline[j].y;
    }
    const double area = std::fabs(twice) / 2.0 / gAreaFactor;
    mStoredArea = gUseMetric != 0 ? area / 10.0 : area;
}

std::unique_ptr<room> room::outlineWithoutRailings() const
{
    const auto isRailing = [](const std::unique_ptr<RoomWallSide>& link) {
        return link->wall != nullptr && link->wall->isRailing();
    };
    const auto railings = std::count_if(mWallSides.begin(), mWallSides.end(), isRailing);
    if (railings == 0 || mWallSides.size() - static_cast<size_t>(railings) < 3) {
        return nullptr;
    }
    auto without = std::make_unique<room>();
    for (const auto& link : mWallSides) {
        if (!isRailing(link)) {
            without->addWallSide(link->wall, link->side, link->startVertex, link->endVertex);
        }
    }
    without->mWallMaterial = mWallMaterial;
    without->mRoomType = mRoomType;
    without->mRoomTypeGroup = mRoomTypeGroup;
    return without;
}

void room::addMaterialListItems(matList& list)
{
    list.addRoomRows(*this);
}

int32_t roomWallSidePieces(const polyLineS* area, const RoomWallSide& side,
                           std::vector<std::pair<double, double>>& pieces)
{
    pieces.clear();
    double span[2] = {0.0, 0.0};
    if (side.getSpan(span)) {
        return 0;
    }
    const auto keep = [&pieces](double from, double to) {
        if (to - from >= 2.0 * gRoundUnitsPerInch && pieces.size() < static_cast<size_t>(kMaxWallSidePieces)) {
            pieces.emplace_back(from, to);
        }
    };
    if (area == nullptr) {
        keep(span[0], span[1]);
        return static_cast<int32_t>(pieces.size());
    }
    const double run = span[1] - span[0];
    for (const auto& [from, to] :
         insideStretches(*area, side.wall->getPointAlong(span[0]), side.wall->getPointAlong(span[1]))) {
        keep(span[0] + from * run, span[0] + to * run);
    }
    return static_cast<int32_t>(pieces.size());
}

double atticWallAreaAbove(const RoomWallSide& side, double from, double to, Wall*& above)
{
    above = nullptr;
    if (side.wall == nullptr || side.wall->getFloor() == nullptr) {
        return 0.0;
    }
    plan* floor = side.wall->getFloor();
    Document* document = floor->getDocument();
    plan* upper = document != nullptr ? document->getFloorPlan(floor->getFloorNumber() + 1) : nullptr;
    if (upper == nullptr) {
        return 0.0;
    }
    const Location2 start = side.wall->getPointAlong(from);
    const Location2 end = side.wall->getPointAlong(to);
    above = upper->findNearestWall(side.wall->getPointAlong((from + to) / 2.0), plan::WallFilter(), false);
    if (above == nullptr || !above->isAtticWall() || std::fabs(above->getSignedDistance(start)) > kInLineTolerance ||
        std::fabs(above->getSignedDistance(end)) > kInLineTolerance) {
        return 0.0;
    }
    const double a = above->getDistanceAlong(start);
    const double b = above->getDistanceAlong(end);
    return above->getSideAreaBetween(0, 0, std::min(a, b), std::max(a, b));
}

void addInsulationRows(matList& list, int32_t itemBase, double area, double width, double sheetWidth,
                       double secondWidth, double length)
{
    const double s = gFineIncrement;
    const bool bySheet = !(sheetWidth < 1.0);
    if (!(width > 0.0)) {
        return;
    }
    const int32_t amount = bySheet ? roundAmount(std::trunc(area / (s * width * s * sheetWidth)))
                                   : roundAmount(area / (width * s));
    if (amount <= 0) {
        return;
    }
    const auto steps = [](double value) { return std::string(formatLength(static_cast<int>(std::lround(value)))); };
    if (bySheet) {
        addGatheredRow(list, kInsulationCategory, 10 * itemBase, 0, amount,
                       {steps(length), steps(width), steps(secondWidth != 0.0 ? secondWidth : sheetWidth)});
    } else {
        addGatheredRow(list, kInsulationCategory, 10 * itemBase, 11, amount, {steps(length), steps(width)});
    }
}
