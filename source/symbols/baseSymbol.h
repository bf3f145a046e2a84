#pragma once
// Library symbols: the CAD block and the 3D geometry of an object from a
// library, and where the document's symbol store keeps them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "symbols/LoadedSymbols.h"
#include "model/PendingObject.h"

class matRecord;
class FaceObject;
class plan3D;
class segment3;
class sym3DDxf;
class transform3;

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

    // The scale of an axis (0 width, 1 depth, 2 height); 1 for a new
    // symbol, and for an axis out of range.
    double getScale(int axis) const { return axis >= 0 && axis < 3 ? mScales[size_t(axis)] : 1.0; }
    void setScale(int axis, double factor)
    {
        if (axis >= 0 && axis < 3) {
            mScales[size_t(axis)] = factor;
        }
    }
    // Bit 0 of the flags: the symbol is drawn mirrored. Symbols of kinds 14
    // and 19 are never mirrored.
    static constexpr uint32_t kMirrored = 0x1;
    bool canMirror() const { return mSymbolKind != 14 && mSymbolKind != 19; }
    void toggleMirrored() { mSymbolFlags ^= kMirrored; }
    // The same name, flags, kind and scales.
    bool isSameSymbol(const baseSymbol& other) const;

    // The symbol's own data, stored by its owner without a type tag. Its data
    // cannot be stored yet: where records carry lengths (files), data left
    // in the owner's record is refused like any record of a kind that cannot
    // be read, so owners store no untagged symbol there.
    static bool canStoreUntagged(const baseIOStream& stream);
    // A new symbol for the stream's document, reading its own data.
    static baseSymbol* readUntagged(baseIOStream& stream);
    void writeUntagged(baseIOStream& stream) { write(stream); }
    // A presence byte and, when set, the symbol's own data; a symbol that
    // cannot be stored on the stream is written as absent.
    static baseSymbol* readOptionalUntagged(baseIOStream& stream);
    static void writeOptionalUntagged(baseIOStream& stream, baseSymbol* symbol);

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

    // --- The 3D mesh as swept and placed shapes use it --------------------------------
    // The symbol's mesh (its 3D geometry when that is a mesh); null for none.
    const sym3DDxf* getMesh3D() const;
    int32_t getMeshFaceCount() const;
    // The size along an axis (0 width, 1 depth, 2 height): the size given,
    // else the mesh's extent along the axis times the axis scale; 0 without
    // either, and for an axis out of range.
    double getDimension(int axis) const;
    void setDimension(int axis, double size);
    // Adds the mesh's faces, mapped by the transform and cut by the planes
    // (normal as the offset, a point as the start; the part on the normal's
    // side stays), to the model with the given face attributes. Answers the
    // number of faces added.
    int32_t addMeshFaces(plan3D& model, int32_t faceId, int32_t faceType, const transform3& placement,
                         int32_t faceSubtype, uint8_t faceAttribute, FaceObject* owner,
                         const std::vector<segment3>& clipPlanes) const;

private:
    std::array<double, 3> mDimensions{0.0, 0.0, 0.0};

public:
    // --- The owner's material the symbol takes ----------------------------------
    // The material part of its owner that the symbol shows; -1 for none.
    // Symbols of kinds 0, 1, 2, 5, 14 to 18, 21 and 22 take one.
    int32_t getMaterialPartIndex() const { return mMaterialPartIndex; }
    void setMaterialPartIndex(int32_t index) { mMaterialPartIndex = index; }
    static bool takesOwnerMaterial(int32_t symbolKind)
    {
        return (symbolKind >= 0 && symbolKind <= 2) || symbolKind == 5 || (symbolKind >= 14 && symbolKind <= 18) ||
               symbolKind == 21 || symbolKind == 22;
    }

private:
    int32_t mMaterialPartIndex = -1;

private:
    std::string mSymbolName;
    std::unique_ptr<lobject> mCadBlock;
    std::unique_ptr<lobject> mGeometry;
    int32_t mBlockIndex = -1;
    int32_t mGeometryIndex = -1;
    uint32_t mSymbolFlags = 0;
    int32_t mSymbolKind = 0;
    bool mLibrarySymbol = false;
    std::array<double, 3> mScales{1.0, 1.0, 1.0};
};

// The 3D geometry indices of the library symbols loaded now, in the order
// they were made (-1 for a symbol without geometry).
std::vector<int32_t> getLoadedSymbolGeometryIndices();
