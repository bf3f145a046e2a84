/*
 * Keeps up to ten muntin instances in fixed slots and saves and loads them with two ratios. A slot
 * may also own the block its instance shows; the instance then holds a plain pointer to that block
 * and carries block id -1. Copying and loading fill slots through setBlock, and deleteBlock takes
 * them apart in the order that the pointer needs. The flags decide whether blocks travel in the
 * record, and write recomputes that bit from the slots each time.
 */
#include "openings/muntinData.h"

#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "foundation/pvector.h"
#include "model/TaggedObjectStream.h"

namespace {

// A slot that holds an instance already was given another.
constexpr long long kMuntinSlotTaken = 314007807;
// The least bytes an area takes in the record: its index and a tagged
// object's marker and type.
constexpr uint64_t kLeastAreaBytes = 4 + 2 + 2;

} // namespace

muntinData::muntinData() = default;

muntinData::muntinData(const muntinData& other)
    : TypedObject<muntinData, "muntinData", 96, 236>(other), mMuntinFlags(other.mMuntinFlags),
      mXRatio(other.mXRatio), mYRatio(other.mYRatio)
{
    for (int32_t i = 0; i < kMaxMuntinBlock; ++i) {
        const Slot& from = other.mBlocks[size_t(i)];
        cadBlock* shown = from.instance != nullptr ? from.instance->getBlock() : nullptr;
        // An instance that shows no block is dropped here, so a copy can count fewer blocks than
        // its source.
        if (shown == nullptr) {
            continue;
        }
        auto instance = std::unique_ptr<cadBlockInst>(static_cast<cadBlockInst*>(from.instance->clone()));
        auto block = std::unique_ptr<cadBlock>(static_cast<cadBlock*>(shown->clone()));
        instance->setBlockId(-1);
        setBlock(i, std::move(instance), std::move(block));
    }
}

muntinData::~muntinData()
{
    // Slot members would be destroyed in reverse order, the block before the instance pointing at
    // it. Emptying through deleteBlock detaches the instance first.
    for (int32_t i = 0; i < kMaxMuntinBlock; ++i) {
        deleteBlock(i);
    }
}

void muntinData::setXRatio(float ratio)
{
    if (ratio == 0.0F) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "xratio != 0.0");
    }
    mXRatio = ratio;
}

void muntinData::setYRatio(float ratio)
{
    if (ratio == 0.0F) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "yratio != 0.0");
    }
    mYRatio = ratio;
}

bool muntinData::validIndex(int32_t index) const
{
    if (index >= 0 && index < kMaxMuntinBlock) {
        return true;
    }
    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "index >= 0 && index < MaxMuntinBlock");
    return false;
}

cadBlockInst* muntinData::getBlock(int32_t index) const
{
    return validIndex(index) ? mBlocks[size_t(index)].instance.get() : nullptr;
}

cadBlock* muntinData::getOwnBlock(int32_t index) const
{
    return validIndex(index) ? mBlocks[size_t(index)].ownBlock.get() : nullptr;
}

void muntinData::setBlock(int32_t index, std::unique_ptr<cadBlockInst> instance, std::unique_ptr<cadBlock> ownBlock)
{
    if (!validIndex(index)) {
        return;
    }
    Slot& slot = mBlocks[size_t(index)];
    if (instance != nullptr && slot.instance != nullptr) {
        reportInternalError(__FILE_NAME__, __LINE__, kMuntinSlotTaken);
    }
    // The instance gets the raw pointer while the slot takes ownership below; moving the
    // unique_ptr leaves the block's address unchanged, so the pointer stays good.
    if (instance != nullptr && ownBlock != nullptr) {
        instance->setCachedBlock(ownBlock.get(), false);
    }
    slot.instance = std::move(instance);
    slot.ownBlock = std::move(ownBlock);
}

void muntinData::deleteBlock(int32_t index)
{
    if (!validIndex(index)) {
        return;
    }
    Slot& slot = mBlocks[size_t(index)];
    // Only an instance showing the slot's own block is detached, before that block is freed.
    if (slot.instance != nullptr && slot.ownBlock != nullptr) {
        slot.instance->detachBlock();
    }
    slot.instance.reset();
    slot.ownBlock.reset();
}

int32_t muntinData::countBlocks() const
{
    int32_t count = 0;
    for (const Slot& slot : mBlocks) {
        count += slot.instance != nullptr ? 1 : 0;
    }
    return count;
}

void muntinData::ownBlocks()
{
    for (Slot& slot : mBlocks) {
        cadBlock* shown = slot.instance != nullptr ? slot.instance->getBlock() : nullptr;
        // A slot that owns its block already is passed over, so a second call makes no further
        // copies.
        if (shown == nullptr || slot.ownBlock != nullptr) {
            continue;
        }
        slot.ownBlock.reset(static_cast<cadBlock*>(shown->clone()));
        slot.instance->setBlockId(-1);
        slot.instance->setCachedBlock(slot.ownBlock.get(), false);
    }
}

void muntinData::reflect(const pvector& axis)
{
    for (Slot& slot : mBlocks) {
        if (slot.instance != nullptr) {
            slot.instance->mirror(axis);
        }
    }
}

baseIOStream& muntinData::write(baseIOStream& stream)
{
    // The bit is set first and cleared by any slot that owns its block, whatever setMuntinFlags
    // stored. Flags 0x1 go out as 0x3 when no slot owns a block, and as 0x1 when one does.
    mMuntinFlags |= kInstancesOnly;
    for (const Slot& slot : mBlocks) {
        if (slot.instance != nullptr && slot.ownBlock != nullptr) {
            mMuntinFlags &= ~kInstancesOnly;
        }
    }
    stream.writeUInt32(mMuntinFlags);
    stream.writeFloat(mXRatio);
    stream.writeFloat(mYRatio);
    stream.writeInt32(countBlocks());
    for (int32_t i = 0; i < kMaxMuntinBlock; ++i) {
        const Slot& slot = mBlocks[size_t(i)];
        if (slot.instance == nullptr) {
            continue;
        }
        // The index is stored because slots may have gaps: slots 0 and 7 give a count of 2 and the
        // indices 0 and 7.
        stream.writeInt32(i);
        slot.instance->writeObject(stream);
        // The choice holds for the whole record. One owned block makes every instance write its
        // block, so an instance that named a document block comes back with a private one.
        if ((mMuntinFlags & kInstancesOnly) == 0) {
            // Every instance takes its block's place, an instance without a
            // block the null object's, so that the reader keeps its place.
            if (cadBlock* shown = slot.instance->getBlock()) {
                shown->writeObject(stream);
            } else {
                getNullObject().writeObject(stream);
            }
        }
    }
    return stream;
}

baseIOStream& muntinData::read(baseIOStream& stream)
{
    // Earlier builds of this program wrote no data for muntins.
    if (stream.hasRecordLength() && stream.bytesLeftInRecord() == 0) {
        // Returns before anything is changed: flags, ratios and slots stay as they were.
        return stream;
    }
    const int32_t v = stream.getVersion();
    if (v < kVersionMuntinOldReferences) {
        stream.skip(80);
    }
    mMuntinFlags = stream.readUInt32();
    mXRatio = stream.readFloat();
    mYRatio = stream.readFloat();
    if (v < kVersionMuntinOldReferences) {
        stream.skip(28);
    }
    // Emptied before the version check, so an older file leaves no instances behind, and setBlock
    // below finds free slots.
    for (int32_t i = 0; i < kMaxMuntinBlock; ++i) {
        deleteBlock(i);
    }
    if (v < kVersionMuntinInstancesInRecord) {
        // Older files keep the instances and blocks in records of their own
        // after the pattern, which this reader does not take.
        return stream;
    }
    const int32_t count = stream.readInt32();
    // A lower bound checked before any area is read: a count of 3 needs at least 24 bytes left.
    // The max keeps a negative count from turning into a huge unsigned number.
    const bool fits = !stream.hasRecordLength() || uint64_t(std::max(count, 0)) * kLeastAreaBytes <= stream.bytesLeftInRecord();
    if (count < 0 || count > kMaxMuntinBlock || !fits) {
        throw baseIOStream::exception(baseIOStream::kReadPastEnd, "A muntin pattern holds more blocks than it can.");
    }
    for (int32_t n = 0; n < count; ++n) {
        const int32_t index = stream.readInt32();
        // Checked here because setBlock would only report a bad index and drop the instance.
        if (index < 0 || index >= kMaxMuntinBlock) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A muntin block names a glazed area that is not.");
        }
        std::unique_ptr<lobject> read(readObject(stream));
        if (isNullObject(read.get())) {
            // The null object is shared and must not be deleted. Releasing it also leaves the
            // pointer null, so the area is skipped below without a report.
            read.release();
        }
        std::unique_ptr<cadBlock> block;
        // The block is read even when the instance turned out null, or the next area would start
        // at the wrong place in the stream.
        if ((mMuntinFlags & kInstancesOnly) == 0) {
            std::unique_ptr<lobject> readBlock(readObject(stream));
            if (isNullObject(readBlock.get())) {
                readBlock.release();
            } else if (readBlock != nullptr) {
                if (auto* typed = dynamic_cast<cadBlock*>(readBlock.get())) {
                    readBlock.release();
                    block.reset(typed);
                } else {
                    // A wrong type is reported and freed; the instance is still placed, without a
                    // block of its own.
                    getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "tobj != NULL");
                }
            }
        }
        auto* instance = dynamic_cast<cadBlockInst*>(read.get());
        if (instance == nullptr) {
            if (read != nullptr) {
                getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "tobj != NULL");
            }
            continue;
        }
        read.release();
        // Without a block in the record the instance keeps its block id.
        if (block != nullptr) {
            instance->setBlockId(-1);
        }
        setBlock(index, std::unique_ptr<cadBlockInst>(instance), std::move(block));
    }
    return stream;
}
