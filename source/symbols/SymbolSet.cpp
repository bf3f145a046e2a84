#include "symbols/SymbolSet.h"

#include "cad/cadBlock.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/legacy_objList.h"
#include "symbols/sym3DDxf.h"

SymbolSet::SymbolSet(const SymbolSet& other)
{
    for (int32_t i = 0; i < other.mBlocks.size(); ++i) {
        if (const cadBlock* block = other.mBlocks.getAt(i)) {
            mBlocks.setAt(i, new cadBlock(*block));
        }
    }
    for (int32_t i = 0; i < other.mMeshes.size(); ++i) {
        if (const sym3DDxf* mesh = other.mMeshes.getAt(i)) {
            mMeshes.setAt(i, static_cast<sym3DDxf*>(mesh->clone()));
        }
    }
}

SymbolSet::~SymbolSet()
{
    clear();
}

void SymbolSet::clear()
{
    mBlocks.deleteAll();
    mMeshes.deleteAll();
}

bool SymbolSet::isEmpty() const
{
    for (int32_t i = 0; i < mBlocks.size(); ++i) {
        if (mBlocks.getAt(i) != nullptr) {
            return false;
        }
    }
    for (int32_t i = 0; i < mMeshes.size(); ++i) {
        if (mMeshes.getAt(i) != nullptr) {
            return false;
        }
    }
    return true;
}

namespace {

template <class T>
int32_t firstFreeSlot(const SparsePtrArray<T*>& array)
{
    int32_t index = 0;
    while (index < array.size() && array.getAt(index) != nullptr) {
        ++index;
    }
    return index;
}

// Moves the objects of an old indexed list into the array at their slots.
template <class T>
void takeLegacyList(baseIOStream& stream, SparsePtrArray<T*>& array)
{
    legacy_objList<T> list;
    list.read(stream);
    for (int32_t i = 0; i < list.getFilledSlotRange(); ++i) {
        if (T* object = list.takeAt(i)) {
            array.setAt(i, object);
        }
    }
}

} // namespace

int32_t SymbolSet::addMesh(sym3DDxf* mesh, bool& added)
{
    added = false;
    for (int32_t i = 0; i < mMeshes.size(); ++i) {
        if (const sym3DDxf* held = mMeshes.getAt(i); held != nullptr && mesh != nullptr && held->isSameAs(*mesh)) {
            return i;
        }
    }
    added = true;
    return mMeshes.setAt(firstFreeSlot(mMeshes), mesh);
}

int32_t SymbolSet::addBlock(cadBlock* block)
{
    return mBlocks.setAt(firstFreeSlot(mBlocks), block);
}

void SymbolSet::write(baseIOStream& stream) const
{
    mBlocks.write(stream);
    mMeshes.write(stream);
}

void SymbolSet::read(baseIOStream& stream)
{
    clear();
    if (stream.getVersion() < kVersionSymbolSetSparse) {
        takeLegacyList(stream, mBlocks);
        takeLegacyList(stream, mMeshes);
        return;
    }
    mBlocks.read(stream);
    mMeshes.read(stream);
}

int32_t SymbolSetStore::offerBlock(lobject* block, bool& kept)
{
    auto* asBlock = dynamic_cast<cadBlock*>(block);
    kept = asBlock != nullptr;
    return asBlock != nullptr ? mSet.addBlock(asBlock) : -1;
}

int32_t SymbolSetStore::offerGeometry(lobject* geometry, bool& kept)
{
    auto* mesh = dynamic_cast<sym3DDxf*>(geometry);
    kept = false;
    return mesh != nullptr ? mSet.addMesh(mesh, kept) : -1;
}
