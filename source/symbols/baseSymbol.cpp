#include "symbols/baseSymbol.h"

#include <memory>

#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "materials/matRecord.h"

void baseSymbol::fillMaterialRow(matRecord& row)
{
    int32_t category = 0;
    fillPrimaryRow(row, category);
    fillRowTexts(row, false);
    genPlanInfo* defaults = nullptr;
    getPlanInfo(defaults);
    if (defaults == nullptr) {
        return;
    }
    const int16_t number = numMaterialParts() == 0 ? getDefaultMaterialNumber(0) : getMaterialNumber(0);
    row.addMaterialName(defaults->getDefaultMatDesc(number));
}

std::vector<int32_t> getLoadedSymbolGeometryIndices()
{
    std::vector<int32_t> indices;
    for (const baseSymbol* symbol : getLoadedSymbols()) {
        if (symbol != nullptr) {
            indices.push_back(symbol->getGeometryIndex());
        }
    }
    return indices;
}

lobject* baseSymbol::clone() const
{
    auto* copy = new baseSymbol(nullptr);
    copy->mSymbolName = mSymbolName;
    if (mCadBlock) {
        copy->mCadBlock.reset(mCadBlock->clone());
    }
    if (mGeometry) {
        copy->mGeometry.reset(mGeometry->clone());
    }
    copy->mBlockIndex = mBlockIndex;
    copy->mGeometryIndex = mGeometryIndex;
    copy->mSymbolFlags = mSymbolFlags;
    copy->mSymbolKind = mSymbolKind;
    copy->mLibrarySymbol = mLibrarySymbol;
    copy->mScales = mScales;
    copy->mMaterialPartIndex = mMaterialPartIndex;
    return copy;
}

bool baseSymbol::isSameSymbol(const baseSymbol& other) const
{
    return mSymbolName == other.mSymbolName && mSymbolFlags == other.mSymbolFlags &&
           mSymbolKind == other.mSymbolKind && mScales == other.mScales;
}

bool baseSymbol::canStoreUntagged(const baseIOStream& stream)
{
    return !stream.isFileStream() || stream.isCompactObjects();
}

baseSymbol* baseSymbol::readUntagged(baseIOStream& stream)
{
    auto symbol = std::make_unique<baseSymbol>(stream.getDocument());
    symbol->read(stream);
    return symbol.release();
}

baseSymbol* baseSymbol::readOptionalUntagged(baseIOStream& stream)
{
    return stream.readUInt8() != 0 ? readUntagged(stream) : nullptr;
}

void baseSymbol::writeOptionalUntagged(baseIOStream& stream, baseSymbol* symbol)
{
    const bool stored = symbol != nullptr && canStoreUntagged(stream);
    stream.writeUInt8(stored ? 1 : 0);
    if (stored) {
        symbol->writeUntagged(stream);
    }
}
