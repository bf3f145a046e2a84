// What rooms give the materials list: the wall surfaces around them, with
// the attic walls above them, their insulation rows, and the envelope of
// the building by compass direction.
#include "rooms/RoomMaterialRows.h"

#include <algorithm>
#include <cmath>

#include "cad/LineInsideArea.h"
#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/plan.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "rooms/RoomAllFloorsKeys.h"
#include "rooms/RoomWallSide.h"
#include "rooms/room.h"
#include "rooms/roomParam.h"
#include "shape/moldingObject.h"
#include "wall/Wallcovering.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "shell/StringTable.h"
#include "wall/Wall.h"

namespace {

constexpr int32_t kInsulationCategory = 10;
// How far either end of a piece may lie from the line of the attic wall above and still count as
// in line with it.
constexpr double kInLineTolerance = 0.0001;

} // namespace

// Sums the cross products of neighbouring outline points, which gives twice the signed area; the
// absolute value makes the winding irrelevant. A 4 by 3 rectangle sums to 24 and so gives 12
// before the unit factor. Without the area flag the stored value is left alone.
void room::refreshArea()
{
    if (!mAreaFlag) {
        return;
    }
    double twice = 0.0;
    const size_t n = mOutline.size();
    // j trails i by one and starts at the last point, so the closing edge is counted too; an empty
    // outline gives an area of 0.
    for (size_t i = 0, j = n == 0 ? 0 : n - 1; i < n; j = i++) {
        twice += mOutline[j].x * mOutline[i].y - mOutline[i].x * mOutline[j].y;
    }
    const double area = std::fabs(twice) / 2.0 / gAreaFactor;
    mStoredArea = gUseMetric != 0 ? area / 10.0 : area;
}

// The answer is a new room owned by the caller, or null when there is no railing to leave out or
// too few links would remain.
std::unique_ptr<room> room::outlineWithoutRailings() const
{
    const auto isRailing = [](const std::unique_ptr<RoomWallSide>& link) {
        return link->wall != nullptr && link->wall->isRailing();
    };
    const auto railings = std::count_if(mWallSides.begin(), mWallSides.end(), isRailing);
    // Fewer than three links cannot close an outline: five links with two railings still give a
    // room, four with two do not.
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

namespace {

constexpr int32_t kWallboardCategory = 12;
constexpr int32_t kFloorCategory = 11;
constexpr int32_t kDeckCategory = 25;
constexpr int32_t kTrimCategory = 16;
constexpr int8_t kTrimLengthUnit = 11;
constexpr int32_t kWallboardItem = 10;
constexpr int32_t kGarageWallboardItem = 30;
constexpr int32_t kCabinetWallboardItem = 50;
// Item of the first molding kind; the next two kinds follow in steps of 10, at 120 and 130.
constexpr int32_t kTrimItem = 110;

// Pieces of two and of four feet a length is cut into, a part piece
// counting as one.
int32_t twoFootPieces(double length)
{
    // A remainder under one inch is dropped: 24 inches give 1 piece and 25 inches give 2.
    return static_cast<int32_t>(std::floor((length + 23.0 * gRoundUnitsPerInch) / (24.0 * gRoundUnitsPerInch)));
}

int32_t fourFootPieces(double length)
{
    // Here a remainder under five inches is dropped: 52 inches give 1 piece and 53 inches give 2.
    return static_cast<int32_t>(std::floor((length + 43.0 * gRoundUnitsPerInch) / (48.0 * gRoundUnitsPerInch)));
}

// The surface row of a layer's material over an area; layers that stand for
// the one under them, or have no material, add nothing.
void addLayerRow(matList& list, const plan& floor, int32_t category, int16_t number, double area)
{
    if (number == roomParam::kUnsetMaterial || number == roomParam::kNextLayerMaterial || !(area > 0.0)) {
        return;
    }
    const genPlanInfo* info = floor.getGenInfo();
    list.addSurfaceRow(category, number, info != nullptr ? info->getDefaultMatDesc(number) : nullptr, area, 0.0, 0.0,
                       "");
}

} // namespace

int16_t room::getFloorMaterialNumber(int32_t index) const
{
    // Maps the layer order from top to bottom onto the room's part numbers: covering, three
    // underlayments, subfloor. Other indexes answer the unset material.
    static constexpr int32_t kParts[] = {1, 4, 5, 6, 7};
    if (mPlan == nullptr) {
        getMessagingSystem().assertionFailed("Room", __LINE__, -1, "getFloorPlanPtr() != NULL");
        return roomParam::kUnsetMaterial;
    }
    return index >= 0 && index < 5 ? getMaterialNumber(mPlan->getGenInfo(), kParts[index], true) : roomParam::kUnsetMaterial;
}

int16_t room::getCeilingMaterialNumber(int32_t index) const
{
    // Covering first, then its two underlayments, as part numbers.
    static constexpr int32_t kParts[] = {2, 8, 9};
    if (mPlan == nullptr) {
        getMessagingSystem().assertionFailed("Room", __LINE__, -1, "getFloorPlanPtr() != NULL");
        return roomParam::kUnsetMaterial;
    }
    return index >= 0 && index < 3 ? getMaterialNumber(mPlan->getGenInfo(), kParts[index], true) : roomParam::kUnsetMaterial;
}

// Outside rooms above floor 0 list the envelope first, and attics and the exterior room go no
// further than that. For the others the wall sides are measured piece by piece into lengths and
// sheet counts, from which the trim and wallboard rows are made; ceiling and floor layers follow
// by area, each under its own conditions.
void room::addMaterialListItems(matList& list)
{
    if (mPlan == nullptr) {
        getMessagingSystem().assertionFailed("Room", __LINE__, -1, "getFloorPlanPtr() != NULL");
        return;
    }
    refreshArea();
    const int16_t group = getRoomTypeGroup(true);
    const int16_t floorNumber = mPlan->getFloorNumber();
    const bool lowLevel = floorNumber == 0 && (mRoomType == RoomType::kUnspecified || group == 7);
    if ((group == 0 || group == 1 || group == 9) && floorNumber > 0) {
        addEnvelopeItems(list);
        if (mRoomType == RoomType::kExterior) {
            return;
        }
    }
    if (group == 9) {
        return;
    }
    const bool garage = group == 1;
    // The wall height less a sixteenth, in whole model units, and the
    // courses of two-foot sheets it takes.
    const int32_t heightUnits = getCeilingHeight(0) - getFloorHeight(false);
    const double c = std::round(heightUnits / double(gLengthSubdivisions) - 1.0);
    // Taking one unit off keeps an exact multiple from starting another course: a height of 96
    // inches gives 4 courses, one unit more gives 5.
    const int32_t courses = static_cast<int32_t>(std::floor((c - 1.0) / (24.0 * gRoundUnitsPerInch) + 1.0));
    int32_t behindCabinets = 0;
    int32_t sheetPieces = 0;
    int32_t garagePieces = 0;
    double all = 0.0;
    double walls = 0.0;
    std::vector<std::pair<double, double>> pieces;
    for (const auto& link : mWallSides) {
        Wall* wall = link->wall;
        if (wall == nullptr || (lowLevel && wall->isFoundationWall() && wall->getWallTypeIndex() <= 0)) {
            continue;
        }
        roomWallSidePieces(list.getAreaPolyline(), *link, pieces);
        const bool typed = wall->getWallTypeIndex() > 0;
        const bool rail = wall->isRailing();
        const bool railSub = rail && (wall->getStateFlags() & 0x4) != 0;
        for (const auto& [from, to] : pieces) {
            double l = std::round(to - from);
            if (garage) {
                // In a garage the piece is split: the part within the opposite overlap goes on as
                // ordinary wall, the rest becomes garage wallboard. With l = 100 and an overlap of
                // 60, 40 go to the garage count and l becomes 60. The minimum keeps the rest from
                // falling below zero.
                const double o = std::min(std::round(link->getOppositeOverlap()), l);
                if (!typed) {
                    garagePieces += fourFootPieces(l - o);
                }
                l = o;
            }
            // Railings count only when their state flag 0x4 is set.
            if (wall->isInvisible() || (rail && !railSub)) {
                continue;
            }
            // Two totals are kept because the first molding kind also runs along the flagged
            // railings, while the other kinds follow full walls only.
            all += l;
            if (!rail) {
                walls += l;
            }
            const int32_t r = twoFootPieces(l);
            // A 110 inch stretch gives r = 5. With 4 courses a wall needs 20 pieces, halved to 10
            // below and listed as (10 + 3) / 4 = 3. A railing ignores the courses and takes 5 + 2
            // = 7.
            const int32_t n = rail ? r + (r - 1) / 2 : r * courses;
            // Walls with a wall type add no sheets here, though their length still counts for the
            // trim and their coverings are still listed.
            if (!typed) {
                sheetPieces += (n + 1) / 2;
            }
            Wallcovering::addRoomSideRows(list, *link, l);
        }
    }
    behindCabinets = std::max(behindCabinets, 0);
    sheetPieces = std::max(sheetPieces, 0);
    garagePieces = std::max(garagePieces, 0);

    if (group != 0 && group != 1 && group != 2 && group != 9) {
        for (int kind = 0; kind < 3; ++kind) {
            int32_t h = getMoldingHeight(kind);
            if (h <= 0) {
                continue;
            }
            if (gUseMetric == 0) {
                // Rounds to sixteenths of the stored height with a remainder of 7 or more going
                // up: 22 gives 1, 23 gives 2. A result of 5 is listed as 6, so heights from 71 to
                // 102 all show 6.
                h = (h + 9) / 16;
                if (h == 5) {
                    h = 6;
                }
            }
            const int32_t item = kTrimItem + 10 * kind;
            matEntryTexts texts = readGatheredEntry(kTrimCategory, item);
            const moldingObject* molding = getMolding(kind);
            if (molding != nullptr && !molding->getProfileName().empty()) {
                texts.description += ": " + molding->getProfileName();
            }
            addGatheredRow(list, kTrimCategory, item, texts, kTrimLengthUnit,
                           static_cast<int32_t>(std::lround(kind == 0 ? all : walls)), {FormatArgument(static_cast<long long>(h))});
        }
    }
    // The floor's platforms list the surfaces of the rooms they carry and
    // cover: with any of them the room lists no floor or ceiling layer of
    // its own, or they would count twice.
    bool platformsOnFloor = false;
    // The platform list can hold empty entries, and these do not count.
    for (int32_t i = 0; i < mPlan->getPlatforms().size(); ++i) {
        platformsOnFloor = platformsOnFloor || mPlan->getPlatforms().getAt(i) != nullptr;
    }
    addGatheredRow(list, kWallboardCategory, kCabinetWallboardItem, 0, (behindCabinets + 3) / 4);
    if (group != 0) {
        addGatheredRow(list, kWallboardCategory, kWallboardItem, 0, (sheetPieces + 3) / 4);
        // A low-level room under 72 inches high lists no ceiling layers, but its wallboard is
        // still listed.
        if (!platformsOnFloor && !(lowLevel && heightUnits < 72 * gStepsPerInch)) {
            const double area = getSurfaceOutlineArea(1, list.getAreaPolyline());
            for (int32_t i = 0; i < 3; ++i) {
                addLayerRow(list, *mPlan, kWallboardCategory, getCeilingMaterialNumber(i), area);
            }
        }
    }
    if (garage && garagePieces > 0) {
        // The four-foot pieces are multiplied by the courses only here, then divided by four
        // rounding up: 3 pieces at 4 courses give 15 / 4 = 3.
        addGatheredRow(list, kWallboardCategory, kGarageWallboardItem, 0, (garagePieces * courses + 3) / 4);
    }
    const bool deck = mRoomType == RoomType::kDeck;
    if ((deck && mDeckLevelFlag != 0) || mRoomType == RoomType::kExterior || group == 2 || platformsOnFloor) {
        return;
    }
    bool lowered = false;
    if (getSurfaceBuildMode(lowered) == 0) {
        return;
    }
    const double floorArea = getSurfaceOutlineArea(2, list.getAreaPolyline());
    if (floorArea > 0.0) {
        // Stops at four layers, so the subfloor, index 4, is not listed by this loop.
        for (int32_t i = 0; i < 4; ++i) {
            addLayerRow(list, *mPlan, deck ? kDeckCategory : kFloorCategory, getFloorMaterialNumber(i), floorArea);
        }
    }
}

// The output vector is cleared first, so one buffer can serve many sides. When an area is given
// the side must have a wall, because the wall's points are read.
int32_t roomWallSidePieces(const polyLineS* area, const RoomWallSide& side,
                           std::vector<std::pair<double, double>>& pieces, double shortest)
{
    pieces.clear();
    double span[2] = {0.0, 0.0};
    // A true answer from getSpan means there is no span to use, and the side yields no pieces.
    if (side.getSpan(span)) {
        return 0;
    }
    // Any negative value asks for the default; 0 is a real limit that keeps even the shortest
    // stretches.
    if (shortest < 0.0) {
        shortest = 2.0 * gRoundUnitsPerInch;
    }
    const auto keep = [&pieces, shortest](double from, double to) {
        // Once the limit is reached, further stretches are dropped without notice.
        if (to - from >= shortest && pieces.size() < static_cast<size_t>(kMaxWallSidePieces)) {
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
        // The stretches come as fractions of the span and are scaled back to places along the
        // wall: with a span of 100 to 300, the fractions 0.25 to 0.5 become 150 to 200.
        keep(span[0] + from * run, span[0] + to * run);
    }
    return static_cast<int32_t>(pieces.size());
}

double atticWallAreaAbove(const RoomWallSide& side, double from, double to, Wall*& above)
{
    // Cleared before the early returns, so a missing wall, floor or document leaves no stale
    // pointer with the caller.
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
    // A wall that fails these tests still stays in above; a result of 0 therefore does not mean
    // that above is null.
    if (above == nullptr || !above->isAtticWall() || std::fabs(above->getSignedDistance(start)) > kInLineTolerance ||
        std::fabs(above->getSignedDistance(end)) > kInLineTolerance) {
        return 0.0;
    }
    const double a = above->getDistanceAlong(start);
    const double b = above->getDistanceAlong(end);
    // The wall above may run the opposite way, so its two distances are put in rising order first.
    return above->getSideAreaBetween(0, 0, std::min(a, b), std::max(a, b));
}

void addInsulationRows(matList& list, int32_t itemBase, double area, double width, double sheetWidth,
                       double secondWidth, double length)
{
    // Turns widths given in length steps into the units of the area.
    const double s = gFineIncrement;
    // A sheet width under 1 means none was given, which also keeps the division below away from
    // zero.
    const bool bySheet = !(sheetWidth < 1.0);
    if (!(width > 0.0)) {
        return;
    }
    // Sheets are truncated before rounding, so a part sheet is not counted: an area of 100 with
    // scaled widths of 4 and 8 gives 3.125, hence 3. As a run, the same area at width 4 gives 25.
    const int32_t amount = bySheet ? roundAmount(std::trunc(area / (s * width * s * sheetWidth)))
                                   : roundAmount(area / (width * s));
    if (amount <= 0) {
        return;
    }
    const auto steps = [](double value) { return std::string(formatLength(static_cast<int>(std::lround(value)))); };
    if (bySheet) {
        // The second width only changes the size shown in the row; the count above is still worked
        // out with the sheet width.
        addGatheredRow(list, kInsulationCategory, 10 * itemBase, 0, amount,
                       {steps(length), steps(width), steps(secondWidth != 0.0 ? secondWidth : sheetWidth)});
    } else {
        addGatheredRow(list, kInsulationCategory, 10 * itemBase, 11, amount, {steps(length), steps(width)});
    }
}

namespace {

// At most this many stretches across a wall side are looked at.
constexpr int16_t kEnvelopeCoverCapacity = 40;
constexpr int32_t kEnvelopeCategory = 0;
constexpr int8_t kEnvelopeAreaUnit = 5;
constexpr int32_t kEnvelopeWallItem = 140;
constexpr int32_t kEnvelopeWindowItem = 340;
constexpr int32_t kEnvelopeDoorItem = 440;
// The direction number is added to this, so the four names must stay consecutive and in the order
// North, East, South, West.
constexpr int kFirstCompassNameString = 10580;

// Rooms on the outside of the envelope: outdoor rooms and the exterior
// room, garages, attics.
bool isOutsideGroup(int16_t group)
{
    return group == 0 || group == 1 || group == 9;
}

// Adds the areas of the wall's openings whose places lie strictly between
// from and to: doors to doors, windows and the windows of mulled units to
// windows.
void addEnvelopeOpenings(const Wall& wall, double from, double to, double& doors, double& windows)
{
    for (const lobject* object : wall.getOpeningList()) {
        const auto* hole = dynamic_cast<const opening*>(object);
        // The opening's place alone decides: its whole face area counts even where it reaches past
        // the stretch, and one placed exactly on either limit is left out.
        if (hole == nullptr || !(hole->getPositionAlong() > from && hole->getPositionAlong() < to)) {
            continue;
        }
        switch (hole->which()) {
        case 9:
            doors += hole->getFaceArea();
            break;
        case 10:
            windows += hole->getFaceArea();
            break;
        case 55: {
            const auto* unit = dynamic_cast<const mullOpening*>(hole);
            if (unit == nullptr) {
                VIX_THROW(kVixNullPointer, "pMullOpen");
            }
            // A mulled unit can hold both kinds, so it adds to both totals.
            unit->sumOpeningAreas(doors, windows);
            break;
        }
        default:
            break;
        }
    }
}

// One area row of the envelope in the general category, named by its entry
// and the direction; nothing unless the area, in whole area units, is above
// the least that is listed.
void addEnvelopeAreaRow(matList& list, int32_t item, double area, int32_t least, const std::string& suffix)
{
    const int32_t amount = roundAmount(area / gAreaFactor);
    // The least amount itself is not listed: with a limit of 4 the first wall row appears at 5.
    if (amount <= least) {
        return;
    }
    matEntryTexts texts = readGatheredEntry(kEnvelopeCategory, item);
    texts.description += suffix;
    texts.pattern.clear();
    addGatheredRow(list, kEnvelopeCategory, item, texts, kEnvelopeAreaUnit, amount, {});
}

// The rows of one compass direction: the net wall area (more than 4 area
// units), the windows' and the doors' (more than 1).
void addEnvelopeDirectionItems(matList& list, double netThin, double netThick, double windowsThin,
                               double windowsThick, double doorsThin, double doorsThick, int direction)
{
    const std::string suffix = " - " + loadResourceString(kFirstCompassNameString + direction);
    // Thin and thick walls are tallied apart but share one row per direction, and the limit
    // applies to their sum.
    addEnvelopeAreaRow(list, kEnvelopeWallItem, netThin + netThick, 4, suffix);
    addEnvelopeAreaRow(list, kEnvelopeWindowItem, windowsThin + windowsThick, 1, suffix);
    addEnvelopeAreaRow(list, kEnvelopeDoorItem, doorsThin + doorsThick, 1, suffix);
}

} // namespace

// Takes each visible full wall of the room, cuts its side to the list's area, and counts only the
// stretches that face a room inside the envelope. Wall areas are tallied gross, with the openings
// kept apart for the caller to subtract.
void room::tallyEnvelope(EnvelopeTally& tally, const polyLineS* area) const
{
    tally = EnvelopeTally{};
    std::vector<std::pair<double, double>> inside;
    OppositeCoverEntry across[kEnvelopeCoverCapacity];
    for (const auto& link : mWallSides) {
        const Wall* wall = link->wall;
        if (wall == nullptr || wall->isInvisible() || wall->isBeam() || wall->isRailing()) {
            continue;
        }
        const bool thin = wall->getMainLayerThickness(1) < 4.5 * gRoundUnitsPerInch;
        const int16_t direction = wall->getCompassDirection(link->side);
        // Both lists measure from the wall's start, whichever side the
        // link is on.
        roomWallSidePieces(area, *link, inside, 0.0);
        const int16_t count = link->getOppositeCover(across, kEnvelopeCoverCapacity);
        for (int16_t k = 0; k < count; ++k) {
            const RoomWallSide* facing = across[k].link;
            // Stretches facing nothing, or another outside room, do not bound the building's
            // inside and are passed over.
            if (facing == nullptr || facing->roomPtr == nullptr ||
                isOutsideGroup(facing->roomPtr->getRoomTypeGroup(true))) {
                continue;
            }
            for (const auto& [start, end] : inside) {
                // Overlap of the two stretches: 0 to 120 inside the area and 100 to 240 across the
                // wall leave 100 to 120.
                const double from = std::max(start, across[k].from);
                const double to = std::min(end, across[k].to);
                if (to - from < gRoundUnitsPerInch) {
                    continue;
                }
                (thin ? tally.thinWalls : tally.thickWalls)[size_t(direction)] +=
                    wall->getSideAreaBetween(link->side, 0, from, to);
                // Uses the same limits as the wall area just added, so that each opening is taken
                // off a stretch that was counted.
                addEnvelopeOpenings(*wall, from, to, (thin ? tally.thinDoors : tally.thickDoors)[size_t(direction)],
                                    (thin ? tally.thinWindows : tally.thickWindows)[size_t(direction)]);
            }
        }
    }
}

void room::addEnvelopeItems(matList& list) const
{
    EnvelopeTally tally;
    tallyEnvelope(tally, list.getAreaPolyline());
    for (size_t d = 0; d < 4; ++d) {
        // Openings come off the gross wall area here: 200 of thin wall with 30 of windows and 20
        // of doors lists 150 net.
        addEnvelopeDirectionItems(list, tally.thinWalls[d] - tally.thinWindows[d] - tally.thinDoors[d],
                                  tally.thickWalls[d] - tally.thickWindows[d] - tally.thickDoors[d],
                                  tally.thinWindows[d], tally.thickWindows[d], tally.thinDoors[d],
                                  tally.thickDoors[d], static_cast<int>(d));
    }
}
