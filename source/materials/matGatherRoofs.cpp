// The rows gathered from the roofs and the floors of a document: roof
// coverings, sheathing and roof edges, and the insulation and area rows of
// each floor.
#include <cmath>
#include <string>
#include <vector>

#include "cad/polyLine.h"
#include "document/Document.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "materials/matDesc.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "materials/matLumberSize.h"
#include "roof/Roof.h"
#include "roof/RoofAreas.h"
#include "roof/roofParms.h"
#include "rooms/RoomMaterialRows.h"

namespace {

constexpr int32_t kGeneralCategory = 0;
constexpr int32_t kRoofCategory = 9;
// Area rows of a floor are left out up to this many counted units.
constexpr int32_t kSmallestFloorArea = 4;

// Gives zeros for an index outside the table, negative ones included, so a floor without an entry
// counts as no area and no length.
template <class Table>
auto valueAt(const Table& table, int32_t index) -> typename Table::value_type
{
    return index >= 0 && static_cast<size_t>(index) < table.size() ? table[static_cast<size_t>(index)]
                                                                   : typename Table::value_type{};
}

Document* documentOf(const matList& list, const basePlan* plan)
{
    // The list's own document comes first; the plan's is used only when the list has none. The
    // result can be null, which both callers check.
    return list.getDocument() != nullptr ? list.getDocument() : plan != nullptr ? plan->getDocument() : nullptr;
}

// The size of a roof edge row from the two framing sizes (base units) of
// its kind: metric sizes as they are, imperial ones as nominal lumber sizes
// in the other order.
std::string edgeSize(const std::string& pattern, double first, double second)
{
    const int32_t a = toShort(second * gLengthSubdivisions);
    const int32_t b = toShort(first * gLengthSubdivisions);
    if (gUseMetric != 0) {
        return fillGatheredPattern(pattern, {a, b});
    }
    return fillGatheredPattern(pattern, {nominalLumberSize(b), nominalLumberSize(a)});
}

} // namespace

void matList::addRoofRows(const basePlan* plan)
{
    Document* document = documentOf(*this, plan);
    if (document == nullptr) {
        return;
    }
    RoofEdgeTotals edges;
    std::vector<double> areas;
    std::vector<int16_t> materials;
    // Fills areas and materials side by side, one slot per row below, and the edge lengths used
    // further down.
    const int32_t slots = roofAreasByMaterial(*this, *document, edges, areas, materials);
    const genPlanInfo* gen = plan != nullptr ? plan->getGenInfo() : nullptr;
    double total = 0.0;
    for (int32_t i = 0; i < slots; ++i) {
        matEntryTexts texts = readGatheredEntry(kRoofCategory, 100);
        // Without plan settings, or for a material they do not know, the row keeps the description
        // of entry 100.
        const matDesc* material = gen != nullptr ? gen->getDefaultMatDesc(materials[size_t(i)]) : nullptr;
        if (material != nullptr) {
            texts.description = material->getName();
        }
        addGatheredRow(*this, kRoofCategory, 100, texts, 5, roundAmount(areas[size_t(i)] / gAreaFactor), {});
        total += areas[size_t(i)];
    }
    // Counts sheets of 48 by 96 inches over the whole roof area: with gRoundUnitsPerInch at 1, a
    // total of 46080 gives 46080 / 4608 = 10.
    addGatheredRow(*this, kRoofCategory, 120, 0,
                   roundAmount(total / (48.0 * 96.0 * gRoundUnitsPerInch * gRoundUnitsPerInch)));
    if (plan != nullptr) {
        addAreaSpecRows(*plan, kRoofCategory, total);
    }

    const auto& framing = document->getRoofParms().getMaterialListValues().edgeFraming;
    for (int kind = 0; kind < 2; ++kind) {
        const int32_t item = kind == 0 ? 190 : 200;
        matEntryTexts texts = readGatheredEntry(kRoofCategory, item);
        // Sizes 0 and 1 belong to the first kind, 2 and 3 to the second. The pattern is filled
        // here, so the row is added without arguments.
        texts.pattern = edgeSize(texts.pattern, framing[size_t(2 * kind)], framing[size_t(2 * kind + 1)]);
        addGatheredRow(*this, kRoofCategory, item, texts, 11, static_cast<int32_t>(std::trunc(edges.rowLength(kind))),
                       {});
    }

    RoofPlaneIterator planes(*document, -1);
    while (Roof* plane = planes.next()) {
        // A plane is judged by its position alone, so a list limited to an area takes it whole or
        // not at all.
        if (plane->isClosed() && plane->isListed() && isInsideArea(plane->getPosition())) {
            plane->addMaterials(*this);
        }
    }
}

// Picks one floor's figures out of tables computed over the whole document. Without a document
// nothing is added.
void matList::addFloorGeneralRows(const basePlan* plan, int16_t floor)
{
    Document* document = documentOf(*this, plan);
    if (document == nullptr) {
        return;
    }
    std::vector<double> first;
    std::vector<double> second;
    double total = 0.0;
    floorAreaTable(*document, first, total);
    secondFloorAreaTable(*document, second);
    const roofParms::MaterialListValues& values = document->getRoofParms().getMaterialListValues();
    const double pieceLength = 12.0 * gStepsPerInch;
    const double sheetWidth = 48.0 * gStepsPerInch;
    // The insulation rows are asked for whatever the size. The area row needs a rounded amount
    // above 4, so 4 is left out and 5 is listed.
    const auto addArea = [&](int32_t insulationBase, int32_t item, double area, double length) {
        addInsulationRows(*this, insulationBase, area, length, sheetWidth, 0.0, pieceLength);
        const int32_t amount = roundAmount(area / gAreaFactor);
        if (amount > kSmallestFloorArea) {
            matEntryTexts texts = readGatheredEntry(kGeneralCategory, item);
            texts.pattern.clear();
            addGatheredRow(*this, kGeneralCategory, item, texts, 5, amount, {});
        }
    };
    addArea(14, 540, valueAt(first, floor), valueAt(values.floorLengths, floor)[0]);
    // The length for the second table sits one floor lower: floor 2 pairs second[2] with
    // floorLengths[1][1]. Floor 0 has no floor below it to take a length from.
    if (floor != 0) {
        addArea(18, 740, valueAt(second, floor), valueAt(values.floorLengths, floor - 1)[1]);
    }
    // The total covers the whole document, so it goes with floor 1 alone and is not repeated for
    // the other floors.
    if (floor == 1) {
        addArea(16, 640, total, values.totalLength);
    }
}
