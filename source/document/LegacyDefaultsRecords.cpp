// The CAD blocks, 3D symbol meshes and layer sets of the oldest designs'
// floors.
#include "document/LegacyDefaultsRecords.h"

#include <memory>
#include <vector>

#include "cad/CadRecordFile.h"
#include "cad/cadBlock.h"
#include "cad/polyLine.h"
#include "dimensions/dimenArc.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/LegacyPlanFile.h"
#include "document/LegacyRoomAndDimensionRecords.h"
#include "document/SparsePtrArray.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/baseIOStream.h"
#include "document/FileVersions.h"
#include "document/ValueGuard.h"
#include "document/plan.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "model/LegacyLayerRecords.h"
#include "model/layerGroup.h"
#include "symbols/sym3DDxf.h"
#include "text/TextObjLegacy.h"
#include "text/textObj.h"

namespace {

// A mesh without a number of its own.
constexpr long long kMeshWithoutNumber = 314002999;
constexpr long long kNoDefaultsToKeepIt = 314002998;

// "The file contains damaged or unexpected data ..."
constexpr int kDamagedLayerRecord = 272030113;

// The record that ends the contents of an old block.
constexpr int16_t kEndOfBlockRecordType = 217;

bool isLayerRecord(int16_t type)
{
    return type == kLayerSetRecord || type == kLayerNamesRecord || type == kActiveLayerSetRecord;
}

Document* recordFileDocument(pictIO& file, plan& floor)
{
    return file.getDocument() != nullptr ? file.getDocument() : floor.getDocument();
}

} // namespace

bool readLegacyCadBlockContents(pictIO& file, cadBlock& block)
{
    // The contents belong to the block alone: no floor or document of the
    // file takes them.
    Document* const document = file.getDocument();
    basePlan* const floor = file.getPlan();
    managedDocument* const identities = file.getManagedDocument();
    file.setDocument(nullptr);
    file.setPlan(nullptr);
    file.setManagedDocument(&block.getContentsManager());
    const ValueGuard context([&file, document, floor, identities] {
        file.setDocument(document);
        file.setPlan(floor);
        file.setManagedDocument(identities);
    });
    const int32_t version = file.getVersion();
    // Texts go after the drawing objects, in the order they came.
    std::vector<std::unique_ptr<CADObject>> texts;
    bool found = false;
    int16_t type = nextRecordType(file, &found);
    for (; found; type = nextRecordType(file, &found)) {
        if (type == textObj::kType || type == kLegacyTextWithArrowRecord) {
            std::unique_ptr<lobject> text(createLegacyTextRecord(file, type, nullptr));
            if (auto* cad = dynamic_cast<CADObject*>(text.get())) {
                text.release();
                cad->setPictureIndex(-1);
                texts.emplace_back(cad);
            }
        } else if (type == dimenArc::kType) {
            auto arc = std::make_unique<dimenArc>();
            if (file.readObject(*arc)) {
                SparsePtrArray<lobject*>& objects = block.getObjectList();
                objects.setAt(objects.getFirstFree(), arc.release());
            }
        } else {
            break;
        }
    }
    for (; found && type == kLegacyDimensionRecord; type = nextRecordType(file, &found)) {
        auto line = std::make_unique<dimenLine>(nullptr, nullptr);
        if (file.readObject(*line)) {
            SparsePtrArray<dimenLine*>& lines = block.getDimensionList();
            lines.setAt(lines.getFirstFree(), line.release());
        }
    }
    // The drawing objects run to the end-of-block record; a file that ends
    // before it is cut.
    bool whole = found;
    if (found && type != kEndOfBlockRecordType) {
        file.pushBackRecord();
        lobject* read = nullptr;
        while (true) {
            const int16_t next = nextRecordType(file, &found);
            if (!found || next == kEndOfBlockRecordType) {
                whole = found;
                break;
            }
            file.pushBackRecord();
            if (!readCadRecord(file, read, nullptr)) {
                // A record of another kind ends the contents; it is the next
                // reader's.
                file.pushBackRecord();
                break;
            }
            std::unique_ptr<lobject> object(read);
            auto* cad = dynamic_cast<CADObject*>(object.get());
            if (cad == nullptr) {
                continue;
            }
            // Loops inside another loop are held by that loop, not by the
            // block's list.
            if (auto* loop = dynamic_cast<polyLineS*>(cad); loop != nullptr && loop->isContained()) {
                object.release();
                continue;
            }
            object.release();
            cad->setPictureIndex(-1);
            block.addContentObject(cad);
        }
    }
    for (std::unique_ptr<CADObject>& text : texts) {
        block.addContentObject(text.release());
    }
    block.registerContents();
    block.repairDimensionMarks(version);
    return whole;
}

cadBlock* readLegacyCadBlockRecord(pictIO& file, plan& floor, int16_t type)
{
    Document* document = recordFileDocument(file, floor);
    genPlanInfo* defaults = document != nullptr ? document->getGenInfo() : nullptr;
    const int32_t fileVersion = file.getVersion();
    // A block of the newer kind starts with its version and reads itself at
    // it; the oldest kind keeps its version after its box part, and is read
    // at that version from the start.
    int32_t blockVersion = fileVersion;
    bool readable = true;
    if (type == kOldestCadBlockRecord) {
        const uint8_t* record = file.getBuffer();
        const auto length = static_cast<uint16_t>(record[0] | (record[1] << 8));
        blockVersion = length >= kOldestCadBlockVersionAt + 2
                           ? static_cast<int16_t>(record[kOldestCadBlockVersionAt] | (record[kOldestCadBlockVersionAt + 1] << 8))
                           : 0;
        // No block is newer than the file that holds it.
        readable = blockVersion >= kVersionOldestPlanFile && blockVersion <= fileVersion;
        if (!readable) {
            getMessagingSystem().report(__FILE_NAME__, __LINE__, kError, kDamagedLayerRecord);
        }
    }
    auto block = std::make_unique<cadBlock>(document);
    if (readable) {
        file.setVersion(blockVersion);
        readable = file.readObject(*block);
        file.setVersion(fileVersion);
    }
    // Up to 484 the block's contents follow it; a damaged block's are still
    // taken, so that they do not end up on the floor.
    if (fileVersion <= kLastVersionOfCadBlockContentRecords && !readLegacyCadBlockContents(file, *block)) {
        readable = false;
    }
    if (!readable) {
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
