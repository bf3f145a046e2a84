// What stairs and landings add to the materials list: the railing length,
// balusters and newels of a flight, its railing panel symbols and its
// stringers, and a landing's framing, edge and floor.
#include <array>
#include <cmath>
#include <string>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "materials/matDesc.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "stairs/landing.h"
#include "stairs/stairRunIterator.h"
#include "stairs/stairSection.h"
#include "stairs/stairSpec.h"
#include "stairs/stepObj.h"
#include "symbols/baseSymbol.h"

namespace {

constexpr int32_t kStairTrimCategory = 16;
constexpr int32_t kStairDecksCategory = 25;
constexpr int32_t kFlooringCategory = 11;
// Catalogue items of the stair rows.
constexpr int32_t kPanelSymbolItem = 186; // 187 for side 1
constexpr int32_t kLandingFramingItem = 226;
constexpr int32_t kLandingEdgeItem = 236;
constexpr int32_t kLandingFloorItem = 246;
constexpr int32_t kStringerItem = 266;
constexpr int32_t kTreadItem = 206;
constexpr int32_t kRiserItem = 216;
constexpr int32_t kRunnerItem = 217;
constexpr int8_t kStairRowEach = 0;
constexpr int8_t kStairRowSquare = 5;
constexpr int8_t kStairRowRunning = 11;
// Rail length per tread run along an open side or a wall's handrail.
constexpr double kRailPerTread = 1.35;
// The gap between balusters, in nominal inches.
constexpr double kBalusterGap = 4.5;
// A library symbol stands in for the railing panels.
constexpr int16_t kPanelsFromSymbol = 1;

int32_t stairRowsCategory(const railingSpec& spec)
{
    return spec.exterior ? kStairDecksCategory : kStairTrimCategory;
}

bool joinedThroughLink(const stairSection& section, int side)
{
    const uint32_t bit = side == 0 ? stairSection::kPrevLinkValid : stairSection::kNextLinkValid;
    return (section.fields().linkFlags & bit) != 0;
}

} // namespace

railingSpec railingSpec::fromStairSection(const stairSection& section)
{
    railingSpec spec;
    spec.exterior = section.hasOptionBit(stairSection::kFlagExteriorMaterials);
    spec.deck = spec.exterior;
    spec.clearHeight = section.fields().railingHeight;
    spec.railingHeight = section.fields().railingHeight;
    spec.balusterWidth = section.fields().balusterWidth;
    // With newel posts the rails meeting at a landing stop at a newel
    // instead.
    if (!section.hasOptionBit(stairSection::kFlagBottomNewels)) {
        spec.flags |= kJointFlag;
    }
    return spec;
}

void stairSection::countRailingParts(double& railLength, int32_t& balusters, int32_t& newels,
                                     std::array<int32_t, 2>& openTreads) const
{
    railLength = 0.0;
    balusters = 0;
    newels = 0;
    openTreads = {0, 0};
    const double spacing = mFields.balusterWidth * gFineIncrement + kBalusterGap * gRoundUnitsPerInch;
    const double perTread = mFields.treadWidth * kRailPerTread;
    for (int32_t i = 0; i + 1 < getStepCount(); ++i) {
        const stepObj* step = getStep(i);
        const stepObj* next = getStep(i + 1);
        if (step == nullptr || next == nullptr) {
            break;
        }
        for (const int side : {0, 1}) {
            const bool railed = hasOptionBit(kFlagRailing0 + side) && !joinedThroughLink(*this, side);
            if (step->getSideLink(side) < 0) {
                if (railed) {
                    const int16_t end = side == 0 ? STARTV : ENDV;
                    const double t = next->getLine().getEndPoint(end).distanceTo(step->getLine().getEndPoint(end));
                    if (spacing > 0.0 && t > 0.0) {
                        const int32_t u = int32_t(std::floor(t / spacing)) + 1;
                        balusters += std::max(0, u - step->countRailPosts(i, t / u, side));
                    }
                    railLength += perTread;
                    if (i == 0 && hasOptionBit(kFlagBottomNewels) && getStartLink() < 0) {
                        ++newels;
                    }
                }
                ++openTreads[size_t(side)];
            } else if (railed && hasOptionBit(kFlagHandrail0 + side)) {
                railLength += perTread;
            }
        }
    }
}

void stepObj::addMaterialRows(matList& list, bool exterior) const
{
    const stairSection* section = getSection();
    if (section == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "stp != NULL && stp->secPtr != NULL");
        return;
    }
    const StairSectionFields& f = section->fields();
    const int32_t category = exterior ? kStairDecksCategory : kStairTrimCategory;
    // Fine units: the tread reaches past each open end by the nosing, and
    // forward by it over the riser.
    int32_t treadLength = int32_t(std::lround(getLength() / gFineIncrement));
    for (const int side : {0, 1}) {
        if (getSideLink(side) < 0) {
            treadLength += f.nosing;
        }
    }
    const int32_t treadDepth = int32_t(std::lround(f.treadWidth / gFineIncrement + f.nosing));
    const std::string length = formatLength(treadLength);
    addGatheredRow(list, category, kTreadItem, kStairRowEach, 1,
                   {length, std::string(formatLength(treadDepth)), std::string(formatLength(f.treadThickness))});
    if (section->hasOptionBit(stairSection::kFlagOpenRisers)) {
        return;
    }
    const int32_t riser = int32_t(std::lround(f.riserHeight / gFineIncrement));
    addGatheredRow(list, category, kRiserItem, kStairRowEach, 1, {length, std::string(formatLength(riser))});
    if (f.runnerWidth > 0) {
        const double runner = double(riser + f.nosing + treadDepth) * gFineIncrement;
        addGatheredRow(list, category, kRunnerItem, kStairRowRunning, int32_t(std::ceil(runner - 1e-9)),
                       {std::string(formatLength(f.runnerWidth))});
    }
}

void stairSection::addMaterialRows(matList& list, const railingSpec& spec)
{
    if (hasOptionBit(kFlagUpdatePending)) {
        buildSteps();
        setOptionBit(kFlagUpdatePending, false);
    }
    // The steps' own rows come first; a missing step ends the rows there.
    const bool exterior = hasOptionBit(kFlagExteriorMaterials);
    for (int32_t i = 0; i < mFields.numTreads; ++i) {
        const stepObj* step = getStep(i);
        if (step == nullptr) {
            return;
        }
        step->addMaterialRows(list, exterior);
    }
    double railLength = 0.0;
    int32_t balusters = 0;
    int32_t newels = 0;
    std::array<int32_t, 2> openTreads{};
    countRailingParts(railLength, balusters, newels, openTreads);
    list.addRailingLengthRow(spec, railLength);
    list.addBalusterAndNewelRows(spec, balusters, newels);

    const int32_t category = stairRowsCategory(spec);
    if (mFields.panelType == kPanelsFromSymbol) {
        auto* panels = dynamic_cast<baseSymbol*>(mPanelSymbol.getTarget());
        for (const int side : {0, 1}) {
            if (panels == nullptr || openTreads[size_t(side)] <= 0) {
                continue;
            }
            panels->addManualRowsTo(list, openTreads[size_t(side)]);
            const matEntryTexts texts = readGatheredEntry(category, kPanelSymbolItem + side);
            matRecord row;
            panels->fillMaterialRow(row);
            row.setItemNumber(kPanelSymbolItem + side);
            row.setDescription(panels->getSymbolName() + " " + texts.description);
            row.setUnitType(kStairRowEach);
            int32_t ioCount = 0;
            list.addRecord(row, category, ioCount, openTreads[size_t(side)], false, false, false);
        }
    }
    const int32_t stringers = hasOptionBit(kFlagExteriorMaterials) ? 3 : 2;
    addGatheredRow(list, category, kStringerItem, kStairRowEach, stringers, {FormatArgument(int(mFields.numTreads))});
}

void stairSection::addMaterialListItems(matList& list)
{
    addMaterialRows(list, railingSpec::fromStairSection(*this));
}

void addLandingMaterialRows(matList& list, landing& stop, bool exterior)
{
    const int32_t category = exterior ? kStairDecksCategory : kStairTrimCategory;
    const double area = std::fabs(stop.getSignedArea());
    double perimeter = 0.0;
    for (int32_t i = 0; i < stop.numEdges(); ++i) {
        if (!stop.isEdgeSlotEmpty(i)) {
            perimeter += stop.getLine(i).getLength();
        }
    }
    const bool metric = gUseMetric != 0;
    addGatheredRow(list, category, kLandingFramingItem, kStairRowEach,
                   roundAmount(area / (metric ? 45.0 : 16.0) + perimeter / 2.0));
    addGatheredRow(list, category, kLandingEdgeItem, kStairRowRunning, roundAmount(perimeter));
    auto* owner = dynamic_cast<plan*>(stop.getPicture() != nullptr ? stop.getPicture()->getOwner() : nullptr);
    if (owner == nullptr) {
        return;
    }
    matRecord row;
    const matEntryTexts texts = readGatheredEntry(kFlooringCategory, kLandingFloorItem);
    row.setItemNumber(kLandingFloorItem);
    row.setDescription(texts.description);
    if (genPlanInfo* info = owner->getGenInfo()) {
        if (const matDesc* material = info->getMatDesc(static_cast<const lobject&>(stop).getMaterialNumber(0))) {
            row.addMaterialName(material);
        }
    }
    row.setSizeText("");
    row.setUnitType(kStairRowSquare);
    int32_t ioCount = 0;
    list.addRecord(row, kFlooringCategory, ioCount, roundAmount(area / (metric ? 100.0 : 144.0)), false, false,
                   false);
}

void landing::addMaterialListItems(matList& list)
{
    // The staircase's exterior setting: that of the first section met.
    bool exterior = false;
    stairRunIterator walk(this, stairRunIterator::kAllLandings);
    while (polyLineS* member = walk.next()) {
        if (const auto* section = dynamic_cast<const stairSection*>(member)) {
            exterior = section->hasOptionBit(stairSection::kFlagExteriorMaterials);
            break;
        }
    }
    addLandingMaterialRows(list, *this, exterior);
    buildLandingRunner(nullptr, &list, *this);
    buildRailings(nullptr, nullptr, &list);
}
