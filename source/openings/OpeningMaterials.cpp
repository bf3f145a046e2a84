// The rows a door, window or mulled unit adds to the materials list: the
// row of the unit itself, the exterior door jamb, the casings of each side
// of the wall (exterior casing in the exterior trim, interior casing in the
// interior trim), the header over the rough opening and the corner trim of
// a corner window. Openings that share their casings count one set of
// casings for the whole run, measured from its first to its last opening,
// and a mullion row for the joints between them.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "error/MessagingSystem.h"
#include "foundation/LengthFormatting.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "openings/CasingOutline.h"
#include "openings/door.h"
#include "openings/mullOpening.h"
#include "openings/opening.h"
#include "shell/StringTable.h"
#include "wall/Wall.h"

namespace {

// Categories of the list.
constexpr int32_t kFramingRows = 6;
constexpr int32_t kExteriorTrimRows = 8;
constexpr int32_t kWindowRows = 13;
constexpr int32_t kDoorRows = 14;
constexpr int32_t kInteriorTrimRows = 16;
// Unit types of rows: each; a length in plan units (inches or
// centimetres, as every casing, trim and header length here is measured),
// which the list shows in feet or metres.
constexpr int8_t kRowEachUnit = 0;
constexpr int8_t kRowPlanLengthUnit = 11;
// Entries of the data file.
constexpr int32_t kDoorJambItem = 70;
constexpr int32_t kCornerTrimItem = 62;
constexpr int32_t kCornerFramingItem = 26;
constexpr int32_t kHeaderItem = 7;
constexpr int32_t kWindowCasingItem = 160;
constexpr int32_t kDoorCasingItem = 170;
constexpr int32_t kWideDoorCasingItem = 180;
constexpr int32_t kDoorBrickMouldItem = 190;
constexpr int32_t kWideDoorBrickMouldItem = 200;
constexpr int32_t kInteriorCasingItem = 10;
constexpr int32_t kMullionItem = 60;
// Internal errors.
constexpr long long kOwnRowsKindAtBase = 314007987;
constexpr long long kExteriorCasingOfOtherKind = 314007986;
constexpr long long kRunNeighbourMissing = 314003910;
// State flags of shared casings and the mate bit of the second flags.
constexpr uint32_t kRowSharesAtJamb0 = 0x1;
constexpr uint32_t kRowSharesAtJamb1 = 0x2;
constexpr uint32_t kRowMateBit = 0x8;
constexpr int32_t kFullCopyMate = 2;
// Kinds: doors, windows, mulled units; hatches, platform openings.
constexpr int16_t kRowDoorKind = 9;
constexpr int16_t kRowWindowKind = 10;
constexpr int16_t kRowUnitKind = 55;
constexpr int16_t kRowHatchKind = 28;
constexpr int16_t kRowPlatformOpeningKind = 54;
// Third-option bits that take the sill off a side.
constexpr uint8_t kRowNoInteriorSill = 1;
constexpr uint8_t kRowNoExteriorSill = 32;
// The door kind whose casings and brick mould take the wide items.
constexpr int16_t kWideDoorKind = 6;

int32_t fineUnits(double length)
{
    return static_cast<int32_t>(std::lround(length / gFineIncrement));
}

// A door, or a mulled unit that holds one.
bool isDoorLike(const opening& object)
{
    if (object.which() == kRowDoorKind) {
        return true;
    }
    const auto* unit = dynamic_cast<const mullOpening*>(&object);
    return unit != nullptr && (unit->getUnitFlags() & mullOpening::kHoldsDoor) != 0;
}

int16_t doorKindOf(const opening& object)
{
    const auto* asDoor = dynamic_cast<const door*>(&object);
    return asDoor != nullptr ? asDoor->getDoorKind() : int16_t(-1);
}

} // namespace

int32_t opening::nominalCasingWidth(int32_t fineWidth, bool metric)
{
    if (metric) {
        return fineWidth;
    }
    const auto inches = static_cast<int32_t>(std::lround((fineWidth + 1) / 16.0));
    return inches == 5 ? 6 : inches;
}

int32_t opening::getJambDepthSize() const
{
    const bool metric = gUseMetric != 0;
    if (const Wall* wall = getWall()) {
        const auto depth = static_cast<int32_t>(std::lround(wall->getThickness()));
        return metric ? depth * 10 : depth;
    }
    return metric ? 100 : 4;
}

bool opening::isExteriorSideOf(int16_t side) const
{
    return getSide() <= 1 && side == getSide();
}

bool opening::sideHasSill(int16_t side) const
{
    // Windows and units of windows; a unit that holds a door stands on the
    // floor as a door does.
    const auto* unit = dynamic_cast<const mullOpening*>(this);
    const bool windowUnit = unit != nullptr && (unit->getUnitFlags() & mullOpening::kHoldsDoor) == 0;
    if (which() != kRowWindowKind && !windowUnit) {
        return false;
    }
    const uint8_t bit = isExteriorSideOf(side) ? kRowNoExteriorSill : kRowNoInteriorSill;
    return (getThirdOptions() & bit) == 0;
}

double opening::getCasingLengthAllowance(int16_t side) const
{
    if (getCasingWidthLength(side) <= 0.0) {
        return 0.0;
    }
    // Mitred corners: each corner of the casing takes its width twice over.
    const double casing = getSideSize(side, 0) * gFineIncrement;
    return (which() == kRowDoorKind ? 4.0 : 8.0) * casing;
}

void opening::addMaterialListItems(matList& list)
{
    const int16_t kind = which();
    if (kind == kRowHatchKind || kind == kRowPlatformOpeningKind) {
        reportInternalError(__FILE_NAME__, __LINE__, kOwnRowsKindAtBase);
        return;
    }
    if (kind != kRowDoorKind && kind != kRowWindowKind && kind != kRowUnitKind) {
        return;
    }
    // A mate counts only when it copies its opening whole.
    if ((getFlags2() & kRowMateBit) != 0 && getMateKind() != kFullCopyMate) {
        return;
    }
    const uint32_t flags = getStateFlags();
    if ((flags & kRowSharesAtJamb0) != 0) {
        // The first opening of the run counted its casings.
        addSymbolMaterials(list);
        return;
    }
    if ((flags & kRowSharesAtJamb1) != 0 && getParentO() == nullptr) {
        std::vector<opening*> run{this};
        double largestGap = 0.0;
        for (opening* at = this; at != nullptr && (at->getStateFlags() & kRowSharesAtJamb1) != 0;) {
            opening* next = at->getNeighbour(1);
            if (next == nullptr) {
                reportInternalError(__FILE_NAME__, __LINE__, kRunNeighbourMissing);
                break;
            }
            const double gap = std::fabs(getPositionAlong() - next->getPositionAlong()) -
                               (next->getWidth() + getWidth()) / 2.0;
            largestGap = std::max(largestGap, gap);
            run.push_back(next);
            at = next;
        }
        addSymbolMaterials(list);
        if (run.size() >= 2) {
            addRunRows(list, run, largestGap);
        } else {
            addOpeningRows(list, false);
        }
        return;
    }
    addSymbolMaterials(list);
    addOpeningRows(list, false);
}

void opening::addSymbolMaterials(matList& list)
{
    const int16_t kind = which();
    const bool doors = kind == kRowDoorKind || (kind == kRowUnitKind && (getStateFlags() & 0x40000000) != 0);
    matRecord row;
    row.setDescription(loadResourceString(getTypeNameStringId()));
    const int32_t height = getTopHeight() - getBottomHeight();
    row.setSizeText(std::string(formatLength(fineUnits(getWidth()))) + "x" + formatLength(height));
    row.setUnitType(kRowEachUnit);
    int32_t count = 0;
    list.addRecord(row, doors ? kDoorRows : kWindowRows, count, 1, false, false, false);
}

void mullOpening::addSymbolMaterials(matList& list)
{
    for (opening* part : getParts()) {
        if (part != nullptr) {
            part->addSymbolMaterials(list);
        }
    }
}

void opening::addOpeningRows(matList& list, bool skipHeader)
{
    const bool metric = gUseMetric != 0;
    // An exterior door, or a unit that holds one, stands in a jamb.
    const auto* unit = dynamic_cast<const mullOpening*>(this);
    const bool unitOfDoors = unit != nullptr && (unit->getUnitFlags() & mullOpening::kHoldsDoor) != 0;
    if ((unitOfDoors || (which() == kRowDoorKind && doorKindOf(*this) != kWideDoorKind)) && getSide() <= 1) {
        const double width = metric ? getWidth() / gFineIncrement : getWidth();
        addGatheredRow(list, kExteriorTrimRows, kDoorJambItem, kRowEachUnit, 1,
                       {FormatArgument(static_cast<long long>(getJambDepthSize())), FormatArgument(static_cast<long long>(std::lround(width)))});
    }
    addOutlineRows(list, skipHeader);
    // The corner of a corner window is listed once, by the window of the
    // lower-numbered wall.
    const Wall* cornerWall = getCornerWall();
    if (cornerWall != nullptr && getWall() != nullptr && cornerWall->getPlanIndex() > getWall()->getPlanIndex()) {
        const int32_t height = roundAmount((getTopHeight() - getBottomHeight()) * gFineIncrement);
        addGatheredRow(list, kExteriorTrimRows, kCornerTrimItem, kRowPlanLengthUnit, height);
        addGatheredRow(list, kFramingRows, kCornerFramingItem, kRowPlanLengthUnit, height);
    }
}

void opening::addSideCasingRows(matList& list, int16_t side, double jambLength, double headLength)
{
    if (getCasingWidthLength(side) <= 0.0) {
        return;
    }
    if (isExteriorSideOf(side)) {
        addExteriorCasingRows(list, jambLength, headLength, 0.0);
        return;
    }
    const bool metric = gUseMetric != 0;
    const int32_t nominal = nominalCasingWidth(getSideSize(side, 0), metric);
    // Openings in interior walls are cased on both faces.
    const int32_t faces = getSide() >= 2 ? 2 : 1;
    addGatheredRow(list, kInteriorTrimRows, kInteriorCasingItem, kRowPlanLengthUnit,
                   faces * roundAmount(jambLength + headLength), {FormatArgument(static_cast<long long>(nominal))});
}

void opening::addOutlineRows(matList& list, bool skipHeader)
{
    const auto* unit = dynamic_cast<const mullOpening*>(this);
    const double width = getWidth();
    const double height = (getTopHeight() - getBottomHeight()) * gFineIncrement;
    if (!(width > 0.0) || !(height > 0.0)) {
        return;
    }
    // The rectangle of the opening: bottom, jambs and top; a unit is
    // measured round the outside of its members as it is cased, its lowest
    // bottom edge taken as the bottom and the run over its members' heads
    // as the top.
    double bottom = width;
    double top = width;
    double total = bottom + 2.0 * height + top;
    size_t headFrom = 0;
    size_t headTo = 0;
    if (const std::vector<Location2> around = opening3d::unitCasingPath(*this, 0, 0, &headFrom, &headTo);
        around.size() >= 3) {
        total = 0.0;
        top = 0.0;
        for (size_t i = 0; i < around.size(); ++i) {
            const Location2& from = around[i];
            const Location2& to = around[(i + 1) % around.size()];
            const double length = std::hypot(to.x - from.x, to.y - from.y);
            total += length;
            if (i >= headFrom && i < headTo) {
                top += length;
            }
        }
        bottom = std::hypot(around.front().x - around.back().x, around.front().y - around.back().y);
    }
    const std::vector<int16_t> sides = getSide() >= 2 ? std::vector<int16_t>{0} : std::vector<int16_t>{0, 1};
    for (const int16_t side : sides) {
        double jamb = getCasingLengthAllowance(side) + total;
        // A sill takes the casing's place under a window; a door's bottom
        // stands on the floor and is never cased.
        if (sideHasSill(side) || isDoorLike(*this)) {
            jamb -= bottom;
        }
        double head = 0.0;
        if (getLintelMode(side) != 0) {
            jamb -= top;
            head = top;
        }
        addSideCasingRows(list, side, jamb, head);
    }
    // A bay, bow or bump-out unit lists one header over its whole width
    // for the windows of its small walls.
    const Wall* wall = getWall();
    const bool inUnit = wall != nullptr && dynamic_cast<const opening*>(wall->getOwner()) != nullptr;
    if (skipHeader || inUnit) {
        return;
    }
    // A unit has a header over each rough opening its framing leaves but
    // those under another opening of the unit.
    const std::vector<mullOpening::FramedHole> holes =
        unit != nullptr ? unit->getFramedHoles() : std::vector<mullOpening::FramedHole>{};
    if (holes.empty()) {
        addHeaderRow(list, width);
    }
    for (const mullOpening::FramedHole& hole : holes) {
        if (!hole.meets[mullOpening::FramedHole::kHead]) {
            addHeaderRow(list, hole.framedWidth());
        }
    }
}

void opening::addHeaderRow(matList& list, double width)
{
    addGatheredRow(list, kFramingRows, kHeaderItem, kRowPlanLengthUnit, roundAmount(width + 5.0 * gRoundUnitsPerInch));
}

void opening::addExteriorCasingRows(matList& list, double jambLength, double headLength, double profileSize)
{
    const int16_t kind = which();
    if (kind != kRowDoorKind && kind != kRowWindowKind && kind != kRowUnitKind) {
        reportInternalError(__FILE_NAME__, __LINE__, kExteriorCasingOfOtherKind);
        return;
    }
    if (getSide() > 1) {
        return;
    }
    const bool metric = gUseMetric != 0;
    const int16_t side = getSide();
    const int32_t casing = getSideSize(side, 0);
    const int32_t nominal = nominalCasingWidth(casing, metric);
    const int32_t profile = fineUnits(profileSize) != 0 ? 1 : 0;
    std::vector<FormatArgument> size{FormatArgument(static_cast<long long>(nominal))};
    if (profile != 0) {
        size.emplace_back(std::string(formatLength(fineUnits(profileSize))));
    }
    const bool wideDoor = kind == kRowDoorKind && doorKindOf(*this) == kWideDoorKind;
    if ((getStateFlags() & kExteriorCasingSuppressed) == 0) {
        const int32_t base =
            kind == kRowDoorKind ? (wideDoor ? kWideDoorCasingItem : kDoorCasingItem) : kWindowCasingItem;
        if (jambLength > 0.1) {
            addGatheredRow(list, kExteriorTrimRows, base + profile, kRowPlanLengthUnit, roundAmount(jambLength), size);
        }
        if (headLength > 0.1) {
            addGatheredRow(list, kExteriorTrimRows, base + 3 + profile, kRowPlanLengthUnit,
                           roundAmount(casing * gFineIncrement * 2.0 + headLength), size);
        }
    }
    if (kind == kRowDoorKind) {
        std::vector<FormatArgument> depth{FormatArgument(static_cast<long long>(getJambDepthSize()))};
        if (profile != 0) {
            depth.emplace_back(std::string(formatLength(fineUnits(profileSize))));
        }
        addGatheredRow(list, kExteriorTrimRows, (wideDoor ? kWideDoorBrickMouldItem : kDoorBrickMouldItem) + profile,
                       kRowPlanLengthUnit, roundAmount(jambLength), depth);
    }
}

void opening::addRunRows(matList& list, const std::vector<opening*>& run, double largestGap)
{
    if (run.empty()) {
        return;
    }
    const opening& first = *run.front();
    const opening& last = *run.back();
    // The last door of the run speaks for it, else the first opening.
    opening* speaker = run.front();
    for (opening* member : run) {
        if (member->which() == kRowDoorKind) {
            speaker = member;
        }
    }
    const double length = std::fabs(last.getPositionAlong() - first.getPositionAlong()) +
                          (last.getWidth() + first.getWidth()) / 2.0;
    const double height = (first.getTopHeight() - first.getBottomHeight()) * gFineIncrement;
    if (first.getBottomHeight() == 0 && first.getSide() <= 1) {
        const bool metric = gUseMetric != 0;
        const double width = metric ? length / gFineIncrement : length;
        addGatheredRow(list, kExteriorTrimRows, kDoorJambItem, kRowEachUnit, 1,
                       {FormatArgument(static_cast<long long>(first.getJambDepthSize())), FormatArgument(static_cast<long long>(std::lround(width)))});
    }
    const double around = 2.0 * height + length;
    const std::vector<int16_t> sides =
        speaker->getSide() >= 2 ? std::vector<int16_t>{0} : std::vector<int16_t>{0, 1};
    for (const int16_t side : sides) {
        double jamb = around + speaker->getCasingLengthAllowance(side);
        if (!speaker->sideHasSill(side) && !isDoorLike(*speaker)) {
            jamb += length;
        }
        double head = 0.0;
        if (speaker->getLintelMode(side) != 0) {
            jamb -= length;
            head = length;
        }
        speaker->addSideCasingRows(list, side, jamb, head);
    }
    if (run.size() > 1) {
        const bool metric = gUseMetric != 0;
        const int32_t gap = metric ? fineUnits(largestGap) : roundAmount(largestGap);
        addGatheredRow(list, kInteriorTrimRows, kMullionItem, kRowPlanLengthUnit,
                       roundAmount(height * static_cast<double>(run.size() - 1)), {FormatArgument(static_cast<long long>(gap))});
    }
}
