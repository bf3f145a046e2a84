// Rows counted per area and the rows of the roof parameters: fastening of
// floor, wall and roof sheathing, the concrete of slabs and the roof's edge
// rows.
#include <cmath>
#include <cstdio>
#include <string>

#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "materials/matGatheredRow.h"
#include "materials/matList.h"
#include "wall/wallFrameSpec.h"

namespace {

constexpr int32_t kFoundationCategory = 3;
constexpr int32_t kRoofingCategory = 9;

// An area in counted units as size texts show it: a whole number, or in
// metric units hundredths shown with two decimals.
std::string areaNumberText(double value)
{
    char text[64];
    if (gUseMetric != 0) {
        std::snprintf(text, sizeof(text), "%.2f", value / 100.0);
    } else {
        std::snprintf(text, sizeof(text), "%.0f", value);
    }
    return text;
}

} // namespace

void matList::addAreaSpecRows(const basePlan& floorPlan, int32_t kind, double area)
{
    const genPlanInfo* settings = floorPlan.getGenInfo();
    if (settings == nullptr) {
        getMessagingSystem().assertionFailed("MatLoad", 491, -1, "gen != NULL");
        return;
    }
    const wallFrameSpec* table = settings->getWallFrameSpec();
    if (table == nullptr) {
        getMessagingSystem().assertionFailed("MatLoad", 492, -1, "gen->wallSpec != NULL");
        return;
    }
    int hardwareClass = 0;
    switch (kind) {
    case 5: hardwareClass = 9; break;
    case 7: hardwareClass = 10; break;
    case 9: hardwareClass = 12; break;
    default: return;
    }
    const wallFrameSpec::HardwareEntry e = table->getHardwareEntry(hardwareClass);
    const double a = area / gAreaFactor;
    // Full sheets of 4 x 8 feet (or their metric size).
    const double sheets = gUseMetric != 0 ? a * 100.0 / 28800.0 : a * 0.03125;
    for (int item = 0; item < 2; ++item) {
        const int32_t amount = roundAmount(e[static_cast<size_t>(item)] * sheets);
        if (amount > 0) {
            addGatheredRow(*this, kind, 25 + item, 0, amount);
        }
    }
    if (e[6] != 0) {
        addGatheredRow(*this, kind, 27, 5, roundAmount(a));
    }
}

void matList::addSlabVolumeRow(double area, double volume)
{
    const double counted = area / gAreaFactor;
    if (!(counted > 4.0)) {
        return;
    }
    addGatheredRow(*this, kFoundationCategory, 80, 8, roundAmount(volume / gAreaDivisor), {areaNumberText(counted)});
}

void matList::addRoofParmRow(int32_t itemNumber, int32_t variant, double amount)
{
    matEntryTexts texts = readGatheredEntry(kRoofingCategory, itemNumber + variant);
    matRecord row;
    row.setItemNumber(itemNumber);
    row.setItemVariant(variant);
    row.setDescription(texts.description);
    row.setSizeText(texts.pattern);
    row.setUnitType(11);
    int32_t ioCount = 0;
    addRecord(row, kRoofingCategory, ioCount, roundAmount(amount), false, false, false);
}
