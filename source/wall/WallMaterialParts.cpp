// How a wall names its material parts and material children, which
// materials it shows, and which parts its railing symbols take over.
#include <algorithm>
#include <set>

#include "error/MessagingSystem.h"
#include "document/WallType.h"
#include "shell/StringTable.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"
#include "wall/foundation.h"

namespace {

// The names of a solid wall's surfaces (parts 1 and 2), of a railing's four
// parts, and of the railing symbols (baluster, newel, panel; a fence's
// newel is a post and its panel the fence).
constexpr int kWallSurfaceNames = 2522;
constexpr int kRailingPartNames = 2620;
constexpr int kRailingSymbolNames = 2645;
constexpr int kCoveringTypeName = 8794;
// A symbol that names a material part the wall does not have.
constexpr int kBadSymbolMaterialPart = 314007932;

} // namespace

// Appends in the order baluster, newel, panel and skips links with no target, so a position in the
// result does not tell which symbol it is: with only a newel and a panel set, the newel comes
// first.
void Wall::getSymbolTargets(std::vector<lobject*>& targets) const
{
    targets.clear();
    for (const SymbolLink* link : {&mBalusterSymbol, &mNewelSymbol, &mPanelSymbol}) {
        if (link->getTarget() != nullptr) {
            targets.push_back(link->getTarget());
        }
    }
}

// Adds to the ids already in the set, and materials shared by several parts appear once. A solid
// wall contributes only parts 1 and 2.
void Wall::collectMaterialIds(std::set<int16_t>& ids) const
{
    if (isRailing()) {
        ids.insert(getMaterialNumber(0));
        // A symbol brings its own materials in place of its part's.
        if (mNewelSymbol.getTarget() == nullptr) {
            ids.insert(getMaterialNumber(1));
        }
        if (mBalusterSymbol.getTarget() == nullptr) {
            ids.insert(getMaterialNumber(2));
        }
        // Parts 0 and 3 count even when a panel symbol is set; only the newel and baluster symbols
        // displace a part.
        ids.insert(getMaterialNumber(3));
        return;
    }
    ids.insert(getMaterialNumber(1));
    ids.insert(getMaterialNumber(2));
}

void Wall::addMaterialListItems(std::vector<std::string>& items) const
{
    // The list may already hold entries, so this wall's parts are addressed relative to its old
    // size.
    const size_t first = items.size();
    if (isRailing()) {
        const std::vector<std::string> names = loadCommaFields(kRailingPartNames, 4);
        items.insert(items.end(), names.begin(), names.end());
        if (mNewelSymbol.getTarget() != nullptr) {
            // The name is blanked rather than erased, so the names after it keep the positions
            // that match their part numbers.
            items[first + 1].clear();
        }
        if (mBalusterSymbol.getTarget() != nullptr) {
            items[first + 2].clear();
        }
        return;
    }
    // An empty entry takes position 0, so the two surface names land on 1 and 2, the part numbers
    // collectMaterialIds uses for a solid wall.
    items.emplace_back();
    const std::vector<std::string> names = loadCommaFields(kWallSurfaceNames, 2);
    items.insert(items.end(), names.begin(), names.end());
}

// The label is both input and output: a railing symbol's name is put before the text passed in,
// while a covering replaces that text. An index out of range, or a symbol index on a wall that is
// no railing, leaves it as it was.
void Wall::getPartLabel(std::string& label, int32_t index) const
{
    if (index < 0 || index >= numMaterialChildren()) {
        return;
    }
    // Symbols come first among the children, then coverings: with 3 symbols, index 3 is covering 1
    // and index 4 is covering 2.
    if (index >= numSymbols()) {
        // Coverings are numbered from 1.
        label = loadResourceString(kCoveringTypeName) + " " + std::to_string(index - numSymbols() + 1);
        return;
    }
    if (!isRailing()) {
        return;
    }
    const std::vector<std::string> names = loadCommaFields(kRailingSymbolNames, 5);
    std::string name = names[size_t(index)];
    // Either bit of the mask is enough to switch to the post and fence names; index 0 keeps its
    // name regardless.
    if ((mRailingFlags & 0x6000) != 0 && index == 1) {
        name = names[3];
    } else if ((mRailingFlags & 0x6000) != 0 && index == 2) {
        name = names[4];
    }
    label = name + " (" + label + ")";
}

// Sets the bit in the entry of each part whose material a symbol takes from this wall, leaving the
// entry's other bits alone. The length bounds the part index, so it must not exceed the array's
// size.
void Wall::readShortArray(int16_t* useArray, int32_t length, int16_t bit)
{
    std::vector<lobject*> targets;
    getSymbolTargets(targets);
    for (lobject* target : targets) {
        auto* symbol = dynamic_cast<baseSymbol*>(target);
        if (symbol == nullptr || !baseSymbol::takesOwnerMaterial(symbol->getSymbolKind())) {
            continue;
        }
        const int32_t part = symbol->getMaterialPartIndex();
        if (part >= 0 && part < length) {
            if (useArray == nullptr) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "useArray != NULL");
                continue;
            }
            useArray[part] = static_cast<int16_t>(useArray[part] | bit);
        } else if ((getRailingBits() & 0x2) != 0) {
            // An index outside the array is reported and reset only under this railing bit;
            // otherwise the symbol is passed over unchanged.
            reportInternalError(__FILE_NAME__, __LINE__, kBadSymbolMaterialPart);
            symbol->setMaterialPartIndex(-1);
        }
    }
}

// Appends each material once in first-met order: main part, lower part, then footing. Ids the
// caller already had in the list count as met.
void Wall::collectWallTypeMaterialIds(std::vector<int16_t>& ids) const
{
    std::vector<const WallPart*> parts{&mMainPart};
    if (mLowerPart.getWallTypeIndex() > 0) {
        parts.push_back(&mLowerPart);
    }
    if (isFoundationWall() && getBasePlanPtr() != nullptr) {
        const foundation* settings = findDefaultFoundation(getBasePlanPtr());
        // A foundation wall without settings still counts its footing; only the pier kind leaves
        // it out.
        if (settings == nullptr || settings->getKind() != foundation::kPiers) {
            parts.push_back(&mFootingPart);
        }
    }
    for (const WallPart* part : parts) {
        const WallType& type = part->getWallType();
        for (int32_t i = 0; i < type.getLineCount(); ++i) {
            const int16_t material = type.getLine(i).wloMaterialID;
            if (std::find(ids.begin(), ids.end(), material) == ids.end()) {
                ids.push_back(material);
            }
        }
    }
}
