// What a cabinet's plan label says and whether it shows, and the length a
// soffit keeps of its own.
#include <climits>
#include <string>

#include "cabinets/cabinet.h"
#include "symbols/baseSymbol.h"

namespace {

// The appliance kind (undercounter) whose name describes the cabinet.
constexpr int32_t kNamedApplianceKind = 14;
// Label modes: the automatic description, the materials-list text, the
// user's own text.
constexpr int32_t kLabelDescription = 0;
constexpr int32_t kLabelListText = 1;
constexpr int32_t kLabelOwnText = 2;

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
        appliance != nullptr && appliance->getSymbolKind() == kNamedApplianceKind) {
        return appliance->getSymbolName();
    }
    return getLabelCode();
}
