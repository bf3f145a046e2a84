// Electrical items in plan: the symbol or its fallback square, the label,
// the pick distance, the item's schedule category and cells, and its
// materials-list row.
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "document/basePlan.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "electrical/Electrical.h"
#include "foundation/BoundingBox.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "foundation/WindUtilState.h"
#include "foundation/drawTextAlongLine.h"
#include "foundation/pvector.h"
#include "materials/matList.h"
#include "materials/matRecord.h"
#include "model/FindInfo.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "model/privilegedObject.h"
#include "symbols/baseSymbol.h"
#include "text/schedule.h"

namespace {

// The symbol flag that tells a symbol it draws for an electrical item.
constexpr uint32_t kDrawnForElectrical = 0x20000;
// The size of the square drawn for an item without a symbol.
constexpr double kFallbackSize = 6.0;
// The pick radius of the symbol about its centre, and the reach within
// which the label counts as hit.
constexpr double kSymbolPickRadius = 4.5;
constexpr double kLabelPickReach = 5.0;
// The longest row name, in bytes.
constexpr size_t kMaxRowName = 255;

// The symbol flags of the schedule categories, tried in this order; an item
// with none of them is of the last category.
constexpr uint32_t kOutletSymbol = 0x40;
constexpr int kOutletsBit = 0;
constexpr int kSwitchesBit = 1;
constexpr int kLightsBit = 2;
constexpr int kOtherItemsBit = 3;
// The columns whose cells an item fills itself.
constexpr int32_t kFloorColumn = 2;
constexpr int32_t kItemSizeColumn = 5;
constexpr int32_t kServiceColumn = 25;
// Width, depth and height, one after the other.
constexpr int32_t kAllThreeSizes = 7;

bool isLayerEditableIn(const layerSet* layers, LayerID id)
{
    if (layers == nullptr) {
        return false;
    }
    const std::shared_ptr<const layerSpec> spec = layers->getLayerConst(id);
    return spec != nullptr && spec->isDisplayed() && !spec->isLocked();
}

// The length of the longest start of the text within the bytes that ends
// between two UTF-8 characters.
size_t cutBetweenCharacters(const std::string& text, size_t bytes)
{
    if (text.size() <= bytes) {
        return text.size();
    }
    size_t end = bytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    return end;
}

} // namespace

void Electrical::drawObject(drawingContext& context)
{
    const LayerID layer = getEffectiveLayerId();
    if (context.isLayerDisplayed(layer)) {
        const drawingContext::layerSelector selected(context, layer);
        const PlacementFrame frame = getPlacementFrame();
        const Location2 facing(frame.facing.dx, frame.facing.dy);
        if (baseSymbol* symbol = getSymbol(); symbol != nullptr) {
            symbol->setFlags(kDrawnForElectrical);
            symbol->drawAt(context, frame.anchor, facing, static_cast<int16_t>(layer.value()));
        } else {
            const double size = kFallbackSize * gRoundUnitsPerInch;
            baseSymbol::drawFallbackOutline(context, frame.anchor, facing, size, size);
        }
    }
    // The label shows in floor plans only.
    if (dynamic_cast<plan*>(mPlan) == nullptr || !isLabelDisplayed(context)) {
        return;
    }
    const std::string text = getLabel();
    if (text.empty()) {
        return;
    }
    const bool transparent = context.isTransparentBackground();
    context.setTransparentBackground(true);
    {
        const drawingContext::layerSelector labels(context, getLabelLayer());
        const rgbColor colour = context.isSingleColorMode() ? WindUtilState::getMovingColor() : context.getColor();
        // Along the wall for a wall item: across the way the item faces.
        const PlacementFrame frame = getPlacementFrame();
        drawTextAlongLine(context, pvector(getLabelPosition(), frame.across), 0.0, 0.0, text,
                          standardLabelTextHeight(), colour);
    }
    context.setTransparentBackground(transparent);
}

void Electrical::addToBounds(TovelView*, BoundingBox& box) const
{
    const PlacementFrame frame = getPlacementFrame();
    double width = kFallbackSize * gRoundUnitsPerInch;
    double depth = width;
    if (const baseSymbol* symbol = getSymbol(); symbol != nullptr) {
        width = std::max(symbol->getDimension(0) * symbol->getScale(0), 0.0);
        depth = std::max(symbol->getDimension(1) * symbol->getScale(1), 0.0);
    }
    const double reach = std::max(std::hypot(width, depth) / 2.0, kSymbolPickRadius * gRoundUnitsPerInch);
    box.extendCircle(frame.centre, reach);
    if (isShown() && !getLabel().empty()) {
        box.extendXY(getLabelPosition());
    }
}

bool Electrical::isLabelDisplayed(const drawingContext& context) const
{
    if (!lobject::isLabelDisplayed(context)) {
        return false;
    }
    // An item listed in a schedule shows its label as the schedule says.
    return getScheduleId() >= 0 || isShown();
}

std::string Electrical::getLabel() const
{
    if (!isShown()) {
        return std::string();
    }
    switch (getMode()) {
    case 0:
        return getTypeName();
    case 1:
        return makeRowName(getTypeName());
    case 2:
        return getText();
    default:
        return std::string();
    }
}

Location2 Electrical::getLabelPosition() const
{
    const Location2 anchor = getPlacementFrame().anchor;
    return Location2(anchor.x + mLabelOffset.x, anchor.y + mLabelOffset.y);
}

void Electrical::setLabelPosition(const Location2& position)
{
    const Location2 anchor = getPlacementFrame().anchor;
    mLabelOffset = Location2(position.x - anchor.x, position.y - anchor.y);
}

void Electrical::findHit(FindInfo& info, FindInfoResult& result)
{
    const PlacementFrame frame = getPlacementFrame();
    double distance = std::max(0.0, info.mPoint.distanceTo(frame.centre) - kSymbolPickRadius * gRoundUnitsPerInch);
    if (isLayerEditableIn(info.mLayerSet, getLabelLayer())) {
        double label = info.mPoint.distanceTo(getLabelPosition());
        if (label < kLabelPickReach * gRoundUnitsPerInch) {
            label = std::min(label, info.getToleranceBelow(1));
        }
        distance = std::min(distance, label);
    }
    result.mDistance = distance;
    result.mPart = 0;
}

std::string Electrical::makeRowName(const std::string& symbolName)
{
    std::string name;
    name.reserve(symbolName.size());
    for (size_t i = 0; i < symbolName.size(); ++i) {
        const char c = symbolName[i];
        if (c != '@') {
            name.push_back(c);
        } else if (i == 0) {
            continue;
        } else if (!name.empty() && name.back() == '-' && symbolName[i - 1] == '-') {
            name.pop_back();
        } else {
            name.push_back(' ');
        }
    }
    name.resize(cutBetweenCharacters(name, kMaxRowName));
    return name;
}

void Electrical::addMaterialListItems(matList& list)
{
    matRecord row;
    // Where the item is mounted: measured from the room's floor (on a
    // wall), from the floor or a counter, or down from the ceiling.
    int16_t mountCode = -1;
    getCenterElevation(mountCode);
    static constexpr int kServiceOfMount[] = {baseSymbol::kWallService, baseSymbol::kCeilingService,
                                              baseSymbol::kFloorService};
    if (mountCode >= 0 && mountCode <= 2) {
        row.setSizeText(baseSymbol::serviceText(kServiceOfMount[mountCode]));
    }
    if (baseSymbol* symbol = getSymbol(); symbol != nullptr) {
        symbol->fillMaterialRow(row);
    }
    row.setCategory(static_cast<uint16_t>(kMaterialCategory));
    row.setDescription(makeRowName(getTypeName()));
    int32_t count = 0;
    list.addRecord(row, kMaterialCategory, count, 1, false, false, false);
}

// --- Schedules ---------------------------------------------------------------------------

int Electrical::scheduleCategoryBit() const
{
    const uint32_t flags = getSymbolFlags();
    if ((flags & kOutletSymbol) != 0) {
        return kOutletsBit;
    }
    if ((flags & kSwitchSymbol) != 0) {
        return kSwitchesBit;
    }
    if ((flags & kFixtureSymbol) != 0) {
        return kLightsBit;
    }
    return kOtherItemsBit;
}

bool Electrical::isScheduledBy(uint32_t includeMask) const
{
    return (includeMask & (1u << unsigned(scheduleCategoryBit()))) != 0;
}

std::string Electrical::getScheduleColumnText(const schedule& table, int32_t column) const
{
    switch (table.getColumnCode(column)) {
    case kFloorColumn: {
        const basePlan* floor = getBasePlanPtr();
        return floor != nullptr ? std::to_string(floor->getFloorNumber()) : std::string();
    }
    case kItemSizeColumn: {
        const sizeFormat format(kAllThreeSizes, 0, std::string(),
                                gUseMetric != 0 ? currentDisplayUnitName() : std::string("\""));
        return format.makeText(this);
    }
    case kServiceColumn: {
        const baseSymbol* symbol = getSymbol();
        return symbol != nullptr ? symbol->getServiceText() : std::string();
    }
    default:
        return lobject::getScheduleColumnText(table, column);
    }
}

double Electrical::materialWidth() const
{
    const baseSymbol* symbol = getSymbol();
    return symbol != nullptr ? symbol->getDimension(0) * symbol->getScale(0) : 0.0;
}

double Electrical::materialDepth() const
{
    const baseSymbol* symbol = getSymbol();
    return symbol != nullptr ? symbol->getDimension(1) * symbol->getScale(1) : 0.0;
}

double Electrical::materialHeight() const
{
    const baseSymbol* symbol = getSymbol();
    return symbol != nullptr ? symbol->getDimension(2) * symbol->getScale(2) : 0.0;
}
