// What a cabinet's plan label says and whether it shows, and the length a
// soffit keeps of its own.
#include <climits>
#include <string>

#include "cabinets/cabinet.h"
#include "shell/StringTable.h"
#include "symbols/baseSymbol.h"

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
