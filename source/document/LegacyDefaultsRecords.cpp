// The CAD blocks, 3D symbol meshes and layer sets of the oldest designs'
// floors.
#include "document/LegacyDefaultsRecords.h"

#include <memory>

#include "cad/cadBlock.h"
#include "document/Document.h"
#include "document/LegacyPlanFile.h"
#include "document/SparsePtrArray.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "model/LegacyLayerRecords.h"
#include "model/layerGroup.h"
#include "symbols/sym3DDxf.h"

namespace {

// A mesh without a number of its own.
constexpr long long kMeshWithoutNumber = 314002999;
constexpr long long kNoDefaultsToKeepIt = 314002998;

// "The file contains damaged or unexpected data ..."
constexpr int kDamagedLayerRecord = 272030113;

bool isLayerRecord(int16_t type)
{
    return type == kLayerSetRecord || type == kLayerNamesRecord || type == kActiveLayerSetRecord;
}

Document* recordFileDocument(pictIO& file, plan& floor)
{
    return file.getDocument() != nullptr ? file.getDocument() : floor.getDocument();
}

} // namespace

cadBlock* readLegacyCadBlockRecord(pictIO& file, plan& floor)
{
    Document* document = recordFileDocument(file, floor);
    genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
    // The record starts with the block's version: the block reads itself at
    // it.
    auto block = std::make_unique<cadBlock>(document);
    if (!file.readObject(*block)) {
        return nullptr;
    }
    if (defaults == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoDefaultsToKeepIt);
        return nullptr;
    }
    // Block copies name their block by its number: it keeps the one it was
    // stored with. Two blocks that claim one number, or a number no list can
    // have, come of damage: the block takes the first free number instead,
    // so that no block is lost or overwritten.
    SparsePtrArray<cadBlock*>& blocks = defaults->getCadBlocks();
    const int32_t stored = block->getPictureIndex();
    const bool free = stored >= 0 && stored < SparsePtrArray<cadBlock*>::kMaxSlots && blocks.getAt(stored) == nullptr;
    const int32_t at = free ? stored : blocks.getFirstFree();
    cadBlock* kept = block.release();
    blocks.setAt(at, kept);
    kept->setPictureIndex(at);
    return kept;
}

bool readLegacySymbolMeshRecord(pictIO& file, plan& floor)
{
    sym3DDxf mesh;
    if (!file.readObject(mesh)) {
        return false;
    }
    if (mesh.mTableIndex < 0) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kMeshWithoutNumber);
        return false;
    }
    Document* document = recordFileDocument(file, floor);
    genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
    if (defaults == nullptr) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kNoDefaultsToKeepIt);
        return false;
    }
    defaults->setSymbolDxf(mesh, mesh.mTableIndex);
    return true;
}

int32_t readLegacyLayerRecords(pictIO& file, plan& floor, int16_t type)
{
    Document* document = recordFileDocument(file, floor);
    genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
    // Without defaults the run is still taken, into a group of its own, so
    // that its records are not met as objects of the floor.
    MainLayerGroup spare(nullptr, false);
    layerGroup& group = defaults != nullptr ? static_cast<layerGroup&>(defaults->getLayerGroup()) : spare;
    // A run that starts with a layer set reads that record as its first.
    if (type == kLayerSetRecord) {
        file.pushBackRecord();
    }
    int32_t read = 0;
    bool damageTold = false;
    for (;;) {
        bool found = false;
        const int16_t next = nextRecordType(file, &found);
        if (!isLayerRecord(next)) {
            if (found) {
                file.pushBackRecord();
            }
            break;
        }
        pictIOStreamIn record(file, file.getVersion());
        const uint64_t toldBefore = getMessagingSystem().recordCount();
        try {
            group.readLegacyRecord(record, next);
            ++read;
        } catch (const baseIOStream::exception& error) {
            if (error.getCode() == baseIOStream::kCancelled) {
                throw;
            }
            // The record's own bytes end it: the records after it are read.
            // The layers read before the damage stay; the damage is told
            // once, unless the layer reader has told it already.
            if (!damageTold && getMessagingSystem().recordCount() == toldBefore) {
                getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kDamagedLayerRecord);
            }
            damageTold = true;
        }
    }
    group.endLegacyRecords();
    return read;
}
