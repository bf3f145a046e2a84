// What a cabinet's plan label says and whether it shows, and the length a
// soffit keeps of its own.
#include <climits>
#include <string>

#include "cabinets/cabinet.h"
#include "cabinets/ArchitecturalBlock.h"
#include "document/basePlan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "shell/StringTable.h"
#include "symbols/baseSymbol.h"
#include "text/schedule.h"

namespace {

// The appliance kind (undercounter) whose name describes the cabinet.
constexpr int32_t kNamedApplianceKind = 14;
// Label modes: the automatic description, the materials-list text, the
// user's own text.
constexpr int32_t kLabelDescription = 0;
constexpr int32_t kLabelListText = 1;
constexpr int32_t kLabelOwnText = 2;
// Texts of the finish codes: unfinished, finished, paneled, a face of
// items, and any other code.
constexpr int kFinishUnfinishedText = 8887;
constexpr int kFinishFinishedText = 8888;
constexpr int kFinishPaneledText = 8889;
constexpr int kFinishFaceText = 8890;
constexpr int kFinishUnknownText = 8891;

// Schedule column codes a cabinet answers itself.
constexpr int32_t kColumnFloor = 2;
constexpr int32_t kCabinetColumnSize = 5;
constexpr int32_t kColumnDrawerStyle = 18;
constexpr int32_t kColumnDoorStyle = 19;
constexpr int32_t kColumnEndPanelStyle = 20;
constexpr int32_t kColumnLeftFinish = 80;
constexpr int32_t kColumnRightFinish = 81;
constexpr int32_t kColumnBackFinish = 82;
// A size column other than the whole size was asked of a cabinet.
constexpr long long kCabinetSizeColumn = 314002298;
// The style value of a door, drawer or end panel taken from the library.
constexpr int32_t kScheduleLibraryFrontStyle = 2;

} // namespace

int32_t cabinet::getSoffitLength() const
{
    if (mKind != kSoffit || mBacksplashThickness == INT_MAX) {
        return 0;
    }
    return mBacksplashThickness;
}

void cabinet::setSoffitLength(int32_t length)
{
    if (mKind == kSoffit) {
        mBacksplashThickness = length;
    }
}

bool cabinet::showsLabel() const
{
    // A block that lends its layer to its members labels them as a whole.
    if (const auto* block = dynamic_cast<const ArchitecturalBlock*>(mBlockComponent.getOwner());
        block != nullptr && block->getUseBlockLayer()) {
        return false;
    }
    if (dynamic_cast<const ArchitecturalBlock*>(this) != nullptr) {
        return true;
    }
    return mKind == kBase || mKind == kFullHeight || mKind == kWall || getScheduleId() != -1;
}

std::string cabinet::getLabel() const
{
    switch (getMode()) {
    case kLabelDescription:
        return getLabelDescription();
    case kLabelListText:
        return getListDescription();
    case kLabelOwnText:
        return getText();
    default:
        return {};
    }
}

std::string cabinet::getLabelDescription() const
{
    if (const baseSymbol* appliance = getFrontApplianceSymbol().first;
        appliance != nullptr && appliance->getSubtype() == kNamedApplianceKind) {
        return appliance->getSymbolName();
    }
    return getLabelCode();
}

std::string cabinet::getFinishText(int16_t code)
{
    switch (code) {
    case 1:
        return loadResourceString(kFinishUnfinishedText);
    case 2:
        return loadResourceString(kFinishFinishedText);
    case 4:
        return loadResourceString(kFinishPaneledText);
    case 6:
    case 7:
        return loadResourceString(kFinishFaceText);
    default:
        return loadResourceString(kFinishUnknownText);
    }
}

std::string cabinet::getSideFinishText(int side) const
{
    return getFinishText(getSideFinish(side));
}

std::string cabinet::getScheduleColumnText(const schedule& table, int32_t column) const
{
    // Sizes are shown as the materials list gives them: inch marks on
    // imperial plans, bare numbers on metric ones.
    const auto sizeText = [this] { return getSizeText(gUseMetric == 0); };
    // A library front names its symbol; a built-in style has no name of its
    // own and gives the general text.
    const auto frontText = [this, &table, column](int32_t style, int32_t slot) {
        const baseSymbol* symbol = style == kScheduleLibraryFrontStyle ? getSymbol(slot) : nullptr;
        return symbol != nullptr ? symbol->getSymbolName() : lobject::getScheduleColumnText(table, column);
    };
    switch (const int32_t code = table.getColumnCode(column)) {
    case kColumnFloor: {
        const basePlan* floor = getBasePlanPtr();
        return floor != nullptr ? std::to_string(floor->getFloorNumber()) : std::string();
    }
    case kCabinetColumnSize:
        return sizeText();
    case 3:
    case 4:
    case 6:
    case 7:
    case 8:
        reportInternalError(__FILE_NAME__, __LINE__, kCabinetSizeColumn, code);
        return sizeText();
    case kColumnDrawerStyle:
        return frontText(getResolvedDrawerStyle(true), 2);
    case kColumnDoorStyle:
        return frontText(getResolvedDoorStyle(true), 1);
    case kColumnEndPanelStyle:
        return frontText(getResolvedEndPanelStyle(true), 3);
    case kColumnLeftFinish:
        return getSideFinishText(1);
    case kColumnRightFinish:
        return getSideFinishText(0);
    case kColumnBackFinish:
        return getSideFinishText(2);
    default:
        return lobject::getScheduleColumnText(table, column);
    }
}
