// What a door says of itself in its plan label and in schedules: its
// qualified type, hand, side of the house, sizes, thickness and hardware.
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "foundation/Drafting.h"
#include "foundation/LengthFormatting.h"
#include "foundation/Units.h"
#include "openings/door.h"
#include "shell/StringTable.h"
#include "symbols/baseSymbol.h"
#include "text/objectLabel.h"

namespace {

constexpr int kExteriorPrefixText = 8047;
constexpr int kRoundTopText = 8078;
constexpr int kArchedTopText = 8079;
constexpr int kDoubleText = 8097;
constexpr int kTripleText = 8098;
constexpr int kQuadText = 8099;
constexpr int kTwoDoorText = 8105;
constexpr int kFourDoorText = 8106;
constexpr int kYesText = 8989;

// A text style less this is the size style of the label.
constexpr int16_t kSizeStyleBase = 29;
// The flag-word bit of a door made from its plan's default door.
constexpr uint32_t kCopiedFromDefault = 0x40;

// An index outside the list gives an empty string, so callers may pass a computed or stored index
// unchecked.
std::string nameAt(const std::vector<std::string>& names, int32_t index)
{
    return index >= 0 && static_cast<size_t>(index) < names.size() ? names[static_cast<size_t>(index)]
                                                                     : std::string();
}

int32_t fineUnitsOfDoorLength(double modelLength)
{
    return static_cast<int32_t>(std::lround(modelLength / gFineIncrement));
}

} // namespace

std::string door::getQualifierText() const
{
    const bool twoLeaves = isDouble();
    switch (getDoorKind(true)) {
    case kKindSliding:
        // Sliding doors take their word from the flag bits, not from isDouble(); with both bits
        // set the triple text wins.
        if ((mFlags & kFlagSingle) != 0) {
            return loadResourceString(kTripleText);
        }
        return (mFlags & kFlagDouble) != 0 ? loadResourceString(kQuadText) : std::string();
    case kKindBifold:
        return loadResourceString(twoLeaves ? kFourDoorText : kTwoDoorText);
    case kKindHinged:
    case kKindDoubleHinged:
    case kKindPocket:
        return twoLeaves ? loadResourceString(kDoubleText) : std::string();
    default:
        return {};
    }
}

std::string door::getTypeNameText() const
{
    // The data file names the types in the order doorway, hinged, sliding,
    // pocket, bifold, garage: a double hinged door shares the hinged name.
    if (mDoorType < kKindDoorway || mDoorType > kKindGarage) {
        return {};
    }
    // Kinds past the double hinged one shift down by one, because that kind has no name of its
    // own: a later kind of value n reads name n - 1.
    const int32_t index = mDoorType <= kKindHinged ? mDoorType : mDoorType == kKindDoubleHinged ? 1 : mDoorType - 1;
    return nameAt(getTypeNames(), index);
}

std::string door::getHandText() const
{
    if (isDouble()) {
        return {};
    }
    // The hand depends on whether the two sides agree, not on their values. Sides 0 and 0 give L,
    // and followWallReversal turns both to 1 and 1, still L; followWallMirror turns only the
    // swing, 0 and 1, which gives R.
    return mHingeSide == mSwingSide ? "L" : "R";
}

std::string door::getInOutText() const
{
    if (mDoorType == kKindGarage) {
        return {};
    }
    if (!isOnInteriorWall()) {
        return "EX";
    }
    // On an interior wall only hinged and sliding doors get a word; the empty text of the others
    // makes the label line add no space either.
    return isHinged() || mDoorType == kKindSliding ? "IN" : std::string();
}

std::string door::getSizeLabelText(int style) const
{
    // A style outside 1 to 3 falls back to 1, so a label style below the size styles still gives a
    // size.
    const int mode = style >= 1 && style <= 3 ? style : 1;
    return formatSizeLabel(getWidth(), (getTopHeight() - getBottomHeight()) * gFineIncrement, mode);
}

std::string door::getScheduleSizeText() const
{
    const auto [panels, panelWidth] = getPanelCountAndWidth();
    std::string text;
    if (panels > 1) {
        text = "(" + std::to_string(panels) + ") ";
    }
    // The panel width is a model length and must be turned into fine units first; the heights and
    // the thickness are in fine units already.
    text += formatLength(fineUnitsOfDoorLength(panelWidth));
    text += "x";
    text += formatLength(getTopHeight() - getBottomHeight());
    text += "x";
    text += formatLength(mThickness);
    // In inch plans the closing mark is added only when the text does not end with one, so it is
    // not doubled.
    if (gUseMetric == 0 && (text.empty() || text.back() != '"')) {
        text += "\" ";
    }
    return text;
}

std::string door::getHardwareText(int part) const
{
    if (part < 0 || part >= dHandleCount || mHandleStyle[static_cast<size_t>(part)] == 0) {
        return {};
    }
    // The exterior handle is the interior one unless it has its own style.
    const int named = part == 1 && (mFlags & kFlagOwnExteriorHandle) == 0 ? 0 : part;
    const int32_t style = getHandleStyle(named, true);
    std::string name;
    // A library style takes its name from the handle's symbol; when there is no symbol the name
    // stays empty and the text ends after the colon.
    if (style == libraryStyleOfHardware(named)) {
        const baseSymbol* symbol = getHandleSymbol(named);
        if (symbol != nullptr) {
            name = symbol->getSymbolName();
        }
    } else {
        name = nameAt(getHandleStyleNames(hardwareNameTable(named)), style);
    }
    // The side names hold the hardware parts from entry 2 on, so part 0 reads entry 2. The heading
    // uses part and not named: an exterior handle that borrows the interior style keeps its own
    // heading.
    std::string text = nameAt(getSideNames(), part + 2) + ": " + name;
    if (part == dHinge) {
        text += isOnInteriorWall() ? " (2)" : " (3)";
    }
    return text;
}

std::string door::getLabelLineText(int16_t kind) const
{
    // Hand and side are added only when the label has kOwnTexts set, each with its own leading
    // space, so an empty one leaves no gap.
    const auto withAdditions = [this](std::string text) {
        if ((getLabelSettings().getFlags() & objectLabel::kOwnTexts) == 0) {
            return text;
        }
        const std::string hand = getHandText();
        if (!hand.empty()) {
            text += " " + hand;
        }
        const std::string side = getInOutText();
        if (!side.empty()) {
            text += " " + side;
        }
        return text;
    };
    switch (kind) {
    case 3:
        // Label style 31 less the base 29 is size mode 2; a result outside 1 to 3 is handled by
        // getSizeLabelText.
        return withAdditions(getSizeLabelText(getLabelSettings().getStyle() - kSizeStyleBase));
    case 5:
        return withAdditions(getScheduleSizeText());
    case 7:
        if (mDoorType == kKindDoorway) {
            return {};
        }
        return std::string(formatLength(mThickness)) + (gUseMetric != 0 ? "" : "\"");
    case 8:
        return {};
    case 20:
        return getHardwareText(dHinge);
    case 21:
    case 22:
    case 23:
    case 24:
        // Kinds 21 to 24 are hardware parts 0 to 3; a part without a style gives an empty line.
        return getHardwareText(kind - 21);
    case 84: {
        const std::string qualifier = getQualifierText();
        return qualifier.empty() ? getTypeNameText() : qualifier + " " + getTypeNameText();
    }
    case 85:
        return (getFlags2() & kCopiedFromDefault) != 0 ? loadResourceString(kYesText) : std::string();
    default:
        return opening::getLabelLineText(kind);
    }
}

std::string door::getMaterialRowText() const
{
    std::string text;
    if (!isOnInteriorWall() && mDoorType != kKindGarage) {
        text = loadResourceString(kExteriorPrefixText);
    }
    const std::string qualifier = getQualifierText();
    if (!qualifier.empty()) {
        text += qualifier + " ";
    }
    text += getTypeNameText();
    // A door with a symbol ends with the symbol's name; the top shape and the style are not added.
    if (mDoorSymbol != nullptr) {
        return text + " " + mDoorSymbol->getSymbolName();
    }
    if (getArchType() == 1) {
        text += loadResourceString(kRoundTopText);
    } else if (getArchHeight() >= 1) {
        text += loadResourceString(kArchedTopText);
    }
    // A style left to the default door is named by the default's style.
    const int16_t style = getDoorStyle(true);
    if (style > 1) {
        // The data file names the styles in the order of the style choices.
        static constexpr int16_t kStyleOrder[] = {kFromDefault, 1, 10, 11, 12, 2};
        // The position in the table is the index of the name: style 11 stands at position 3 and
        // reads name 3, style 2 reads name 5. A style missing from the table adds nothing.
        for (size_t i = 0; i < std::size(kStyleOrder); ++i) {
            if (kStyleOrder[i] == style) {
                text += "-" + nameAt(getStyleNames(), static_cast<int32_t>(i));
            }
        }
    }
    return text;
}

std::string door::getAutomaticLabelText(const objectLabel&) const
{
    return getLabelLineText(3);
}
