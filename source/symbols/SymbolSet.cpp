#include "symbols/SymbolSet.h"

#include "cad/cadBlock.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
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

int32_t SymbolSet::addMesh(sym3DDxf* mesh)
{
    return mMeshes.setAt(mMeshes.size(), mesh);
}

int32_t SymbolSet::addBlock(cadBlock* block)
{
    return mBlocks.setAt(mBlocks.size(), block);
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
        throw baseIOStream::exception(baseIOStream::kBadData, "symbol sets of this version are not read");
    }
    mBlocks.read(stream);
    mMeshes.read(stream);
}
