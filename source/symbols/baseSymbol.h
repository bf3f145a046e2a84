#pragma once
// Library symbols: the CAD block and the 3D geometry of an object from a
// library, and where the document's symbol store keeps them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "symbols/LoadedSymbols.h"
#include "model/PendingObject.h"

class matRecord;

class baseSymbol : public PendingObject<baseSymbol, "baseSymbol", 114> {
public:
    // A symbol tells the application it was made, and that it went away.
    explicit baseSymbol(Document*) { registerLoadedSymbol(this); }
    ~baseSymbol() override { forgetSymbol(this); }
    // A new symbol with the same settings, block and geometry (cloned).
    lobject* clone() const override;

    // The symbol's CAD block and 3D geometry; null for none.
    lobject* getCadBlock() const { return mCadBlock.get(); }
    void setCadBlock(std::unique_ptr<lobject> block) { mCadBlock = std::move(block); }
    lobject* getGeometry3D() const { return mGeometry.get(); }
    void setGeometry3D(std::unique_ptr<lobject> geometry) { mGeometry = std::move(geometry); }

    // The indices of the block and the geometry in the symbol store; -1 for none.
    int32_t getBlockIndex() const { return mBlockIndex; }
    int32_t getGeometryIndex() const { return mGeometryIndex; }
    void setStoreIndices(int32_t block, int32_t geometry)
    {
        mBlockIndex = block;
        mGeometryIndex = geometry;
    }

    // The symbol's option flags (0x10 wall-hung, 0x200 and 0x40000 drawn
    // over other cabinets).
    uint32_t getSymbolFlags() const { return mSymbolFlags; }
    void setSymbolFlags(uint32_t flags) { mSymbolFlags = flags; }
    // The kind of object the symbol makes (kinds of 100 and above are
    // appliances and fixtures rather than cabinets).
    int32_t getSymbolKind() const { return mSymbolKind; }
    void setSymbolKind(int32_t kind) { mSymbolKind = kind; }

    // Whether the symbol came from a library.
    bool hasLibrarySymbol() const override { return mLibrarySymbol; }
    void setLibrarySymbol(bool librarySymbol) override { mLibrarySymbol = librarySymbol; }

    // The symbol's name, which starts the texts of rows made of it.
    const std::string& getSymbolName() const { return mSymbolName; }
    void setSymbolName(const std::string& name) { mSymbolName = name; }
    // Fills the row as the symbol's primary row: entry, size and texts, and
    // the name of its first material (the plan default of its default
    // material when it has none of its own).
    void fillMaterialRow(matRecord& row);

private:
    std::string mSymbolName;
    std::unique_ptr<lobject> mCadBlock;
    std::unique_ptr<lobject> mGeometry;
    int32_t mBlockIndex = -1;
    int32_t mGeometryIndex = -1;
    uint32_t mSymbolFlags = 0;
    int32_t mSymbolKind = 0;
    bool mLibrarySymbol = false;
};

// The 3D geometry indices of the library symbols loaded now, in the order
// they were made (-1 for a symbol without geometry).
std::vector<int32_t> getLoadedSymbolGeometryIndices();
