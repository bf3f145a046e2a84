#pragma once
// The symbol data of a library element: the 2D blocks and 3D meshes that the
// symbols of the element's object share by index.
#include <cstdint>
#include <memory>

#include "document/SparsePtrArray.h"
#include "symbols/SymbolStore.h"

class baseIOStream;
class cadBlock;
class sym3DDxf;

class SymbolSet {
public:
    SymbolSet() = default;
    SymbolSet(const SymbolSet& other);
    SymbolSet& operator=(const SymbolSet&) = delete;
    ~SymbolSet();

    bool isEmpty() const;
    // The index of the first mesh equal to it (added false; the caller
    // keeps the mesh), else the mesh is taken into the first free slot
    // (added true).
    int32_t addMesh(sym3DDxf* mesh, bool& added);
    int32_t addMesh(sym3DDxf* mesh)
    {
        bool added = false;
        return addMesh(mesh, added);
    }
    // Takes the block into the first free slot.
    int32_t addBlock(cadBlock* block);
    const SparsePtrArray<cadBlock*>& getBlocks() const { return mBlocks; }
    const SparsePtrArray<sym3DDxf*>& getMeshes() const { return mMeshes; }

    // The block array, then the mesh array, each slot by slot.
    void write(baseIOStream& stream) const;
    // Replaces both arrays; throws the stream's error for data it cannot
    // read. Streams before the sparse form hold each array as an old
    // indexed list, whose objects keep their slots.
    void read(baseIOStream& stream);

private:
    void clear();

    SparsePtrArray<cadBlock*> mBlocks;
    SparsePtrArray<sym3DDxf*> mMeshes;
};

// A symbol set as the store the objects' symbols offer their blocks and
// meshes to: every block is taken into a slot of its own; a mesh equal to
// one held answers that one's index and is not taken.
class SymbolSetStore : public SymbolStore {
public:
    explicit SymbolSetStore(SymbolSet& set) : mSet(set) {}
    int32_t offerBlock(lobject* block, bool& kept) override;
    int32_t offerGeometry(lobject* geometry, bool& kept) override;

private:
    SymbolSet& mSet;
};
