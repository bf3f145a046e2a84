// The rows that walls add through the list: the layers of surface
// materials, the concrete and forms of foundation walls, and the rails,
// balusters and posts of railing walls.
#include <string>

#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "shell/StringTable.h"
#include "stairs/stairSpec.h"

namespace {

constexpr int32_t kWallRowsFoundationCategory = 3;
constexpr int32_t kWallRowsTrimCategory = 16;
constexpr int32_t kWallRowsDecksCategory = 25;
// The forms of a foundation wall: the entry after this one by the wall's
// thickness kind (1 thin, 2 thick).
constexpr int32_t kFoundationWallFormsEntry = 10;
// Railing entries of the trim (or deck) group.
constexpr int32_t kHandrailEntry = 121;
constexpr int32_t kBottomRailEntry = 151;
constexpr int32_t kPostEntry = 181;
constexpr int32_t kBalusterEntry = 182;
constexpr int8_t kEachUnit = 0;
constexpr int8_t kSquareUnit = 5;
constexpr int8_t kRunningUnit = 11;
constexpr int kUnknownMaterialText = 8884;

int32_t railingCategory(const railingSpec& spec)
{
    return spec.deck ? kWallRowsDecksCategory : kWallRowsTrimCategory;
}

// The railing's height as the rows name it: its clear height.
std::string railingHeightText(const railingSpec& spec)
{
    return formatLength(spec.clearHeight);
}

} // namespace

int matList::addMaterialRow(int32_t category, int32_t count, const matDesc* material, double area,
                            int32_t thicknessSteps, double thickness)
{
    if (material == nullptr) {
        // A layer whose material the plan does not hold (a wall type without
        // layer materials): counted by area under the unknown material.
        matRecord row;
        row.setItemNumber(0);
        row.setDescription(loadResourceString(kUnknownMaterialText));
        row.setUnitType(kSquareUnit);
        int32_t ioCount = 0;
        return addRecord(row, category, ioCount, roundAmount(area * count / gAreaFactor), false, false, false);
    }
    return addSurfaceRow(category, material->getNumber(), material, area * count, thicknessSteps, thickness, "");
}

void matList::addFoundationWallRows(const foundation& footing, double length, double area, const basePlan&,
                                    double footingWidth, double footingHeight, int32_t thickness)
{
    addFootingRow(footing, length, footingWidth, footingHeight);
    // Forms on both faces of the wall.
    const int32_t forms = roundAmount(2.0 * area / gAreaFactor);
    if (forms > 0) {
        addGatheredRow(*this, kWallRowsFoundationCategory, kFoundationWallFormsEntry + thickness, kSquareUnit, forms);
    }
}

void matList::addRailingRun(double start, double end, const railingSpec& spec)
{
    const int32_t length = roundAmount(end - start);
    if (length <= 0) {
        return;
    }
    addRailingLengthRow(spec, end - start);
    if ((spec.railingFlags & railingSpec::kSolid) == 0) {
        addGatheredRow(*this, railingCategory(spec), kBottomRailEntry, kRunningUnit, length, {railingHeightText(spec)});
    }
}

void matList::addRailingLengthRow(const railingSpec& spec, double length)
{
    const int32_t amount = roundAmount(length);
    if (amount > 0) {
        addGatheredRow(*this, railingCategory(spec), kHandrailEntry, kRunningUnit, amount, {railingHeightText(spec)});
    }
}

void matList::addBalusterAndNewelRows(const railingSpec& spec, int32_t balusters, int32_t newels)
{
    addRailingCounts(spec, balusters, newels, 0);
}

void matList::addRailingCounts(const railingSpec& spec, int32_t balusters, int32_t newels, int32_t endPosts)
{
    const int32_t category = railingCategory(spec);
    const std::string height = railingHeightText(spec);
    // A solid railing has no balusters, whatever its spacing counts.
    if (balusters > 0 && (spec.railingFlags & railingSpec::kSolid) == 0) {
        addGatheredRow(*this, category, kBalusterEntry, kEachUnit, balusters, {height});
    }
    if (newels + endPosts > 0) {
        addGatheredRow(*this, category, kPostEntry, kEachUnit, newels + endPosts, {height});
    }
}
