#include "electrical/LegacyElectricalLists.h"

#include <memory>
#include <optional>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalCollection.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "model/TaggedObjectStream.h"
#include "model/TypedObject.h"
#include "symbols/baseSymbol.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kLegacyListSource = "source/electricalutil";
// An item that starts no chain where none is open; an item of the list that
// could not be read.
constexpr int kUnchainedItem = 272004607;
constexpr int kUnreadableItem = 272030113;
// The last version whose lists hold the items' own data.
constexpr int32_t kLastUntaggedListVersion = 1092;
// The floor's picture record, which follows the items in files from 693.
constexpr int16_t kFollowingPictureRecord = 98;
// The fewest bytes one listed item takes.
constexpr size_t kLeastListedItemBytes = 8;

// The records of the per-floor files: an electrical item, and the count of
// the old symbol array before the items (type 0 in files before 300).
constexpr int16_t kLegacyItemRecord = 21;
constexpr int16_t kSymbolCountRecord = 248;
constexpr int16_t kOldSymbolCountRecord = 0;
// The last version whose floor files store the symbol array.
constexpr int32_t kLastVersionWithSymbolArray = 342;
// A record of another kind amid the items; an old symbol that could not be
// read.
constexpr int kUnexpectedRecord = 272004606;
constexpr int kUnreadableSymbol = 272004603;

// The count of the old symbol array, read into the caller's variable.
class legacyElectricalArrayCount
    : public TypedObject<legacyElectricalArrayCount, "legacyElectricalArrayCount", kSymbolCountRecord> {
public:
    explicit legacyElectricalArrayCount(int16_t& count) : mCount(count) {}
    baseIOStream& read(baseIOStream& stream) override
    {
        if (stream.getVersion() >= kVersionObjectUnpadded) {
            lobject::read(stream);
        }
        mCount = stream.readInt16();
        return stream;
    }
    baseIOStream& write(baseIOStream& stream) override
    {
        lobject::write(stream);
        stream.writeInt16(mCount);
        return stream;
    }

private:
    int16_t& mCount;
};

// The type of the next record of the file; none at its end, for a damaged
// record, or for one too short to have a type.
std::optional<int16_t> nextElectricalRecordType(pictIO& file)
{
    int16_t length = 0;
    const uint8_t* record = nullptr;
    try {
        record = file.readRecord(length, false);
    } catch (pictIO::exception) {
        return std::nullopt;
    }
    if (record == nullptr || length < pictIO::kHeaderSize) {
        return std::nullopt;
    }
    return static_cast<int16_t>(record[2] | (record[3] << 8));
}

// Puts an item read from an old list where it belongs: on its wall, else in
// its plan. Its symbol keeps none of the material descriptions the record
// carried: the item takes the plan's materials by their numbers.
void placeReadItem(Electrical& item, plan& floor)
{
    if (Wall* wall = item.getAttachedWall(); wall != nullptr) {
        item.setContainer(wall, nullptr);
    } else {
        item.setContainer(nullptr, &floor);
    }
    if (baseSymbol* symbol = item.getSymbol()) {
        symbol->clearMaterials();
    }
}

} // namespace

void linkLegacyChains(const std::vector<Electrical*>& items)
{
    Electrical* first = nullptr;
    Electrical* last = nullptr;
    for (Electrical* item : items) {
        if (item == nullptr) {
            continue;
        }
        if (item->isChainStart()) {
            if (last != nullptr) {
                last->setLinkNext(first);
            }
            first = item;
            last = item;
        } else if (last != nullptr) {
            last->setLinkNext(item);
            last = item;
        } else {
            item->setLinkNext(item);
            getMessagingSystem().report(kLegacyListSource, __LINE__, kWarning, kUnchainedItem);
        }
    }
    if (last != nullptr) {
        last->setLinkNext(first);
    }
}

void readLegacyElectricalList(baseIOStream& stream, plan& floor)
{
    const int32_t v = stream.getVersion();
    const int32_t count = stream.readInt32();
    if (count < 0) {
        throw baseIOStream::exception(baseIOStream::kBadData, "An electrical list holds a negative count.");
    }
    stream.checkCount(count, kLeastListedItemBytes);
    std::vector<Electrical*> items;
    for (int32_t i = 0; i < count; ++i) {
        Electrical* item = nullptr;
        if (v <= kLastUntaggedListVersion) {
            // Without a record length a damaged item leaves the stream
            // unreadable: the exception refuses the file.
            auto made = std::make_unique<Electrical>(floor.getDocument());
            made->attachToPlan(&floor);
            made->read(stream);
            item = made.release();
        } else {
            lobject* read = readObject(stream);
            item = dynamic_cast<Electrical*>(read);
            if (item == nullptr) {
                if (read != nullptr && !isNullObject(read)) {
                    delete read;
                }
                getMessagingSystem().assertionFailedMessage(kLegacyListSource, __LINE__, kUnreadableItem);
                continue;
            }
        }
        placeReadItem(*item, floor);
        items.push_back(item);
    }
    linkLegacyChains(items);
}

baseIOStream& ElectricalCollection::read(baseIOStream& stream)
{
    auto* floor = dynamic_cast<plan*>(stream.getCurrentPlan());
    // Records of these files carry their length; an empty one (earlier
    // builds of this program wrote the class without its data), or a stream
    // without lengths, holds nothing to read.
    if (floor == nullptr || !stream.hasRecordLength() || stream.bytesLeftInRecord() == 0) {
        return stream;
    }
    lobject::read(stream);
    readLegacyElectricalList(stream, *floor);
    return stream;
}

baseIOStream& ElectricalCollection::write(baseIOStream& stream)
{
    getMessagingSystem().assertionFailed(kLegacyListSource, __LINE__, -1, "false");
    return stream;
}

void skipLegacyElectricalSymbols(pictIO& file)
{
    const int32_t v = file.getVersion();
    if (v > kLastVersionWithSymbolArray) {
        return;
    }
    const std::optional<int16_t> type = nextElectricalRecordType(file);
    if (!type) {
        return;
    }
    if (*type != (v < kVersionObjectUnpadded ? kOldSymbolCountRecord : kSymbolCountRecord)) {
        // No array: the record is the first item's, or the next reader's.
        file.pushBackRecord();
        return;
    }
    int16_t count = 0;
    legacyElectricalArrayCount counter(count);
    if (!file.readObject(counter)) {
        return;
    }
    for (int16_t i = 0; i < count; ++i) {
        if (!nextElectricalRecordType(file)) {
            getMessagingSystem().report(kLegacyListSource, __LINE__, kWarning, kUnreadableSymbol);
            return;
        }
        try {
            // Nothing of these symbols is used since.
            baseSymbol::readBaseSymbol(file, nullptr, false, false);
        } catch (const baseIOStream::exception& error) {
            if (error.getCode() == baseIOStream::kCancelled) {
                throw;
            }
            getMessagingSystem().report(kLegacyListSource, __LINE__, kWarning, kUnreadableSymbol);
            return;
        }
    }
}

void readLegacyElectricalRecords(pictIO& file, plan& floor)
{
    std::vector<Electrical*> items;
    while (const std::optional<int16_t> type = nextElectricalRecordType(file)) {
        if (*type != kLegacyItemRecord) {
            // The floor's picture follows the items from 693 on; anything
            // else ends them too soon.
            if (!(*type == kFollowingPictureRecord && file.getVersion() >= kVersionLegacyPlanPictureRecord)) {
                getMessagingSystem().report(kLegacyListSource, __LINE__, kWarning, kUnexpectedRecord);
            }
            file.pushBackRecord();
            break;
        }
        auto item = std::make_unique<Electrical>(floor.getDocument());
        item->attachToPlan(&floor);
        // A damaged record has been told; each record carries its length, so
        // the records after it still read.
        if (!file.readObject(*item)) {
            continue;
        }
        placeReadItem(*item, floor);
        items.push_back(item.release());
    }
    linkLegacyChains(items);
}

void readLegacyElectricalRecordsAfterFloor(pictIO& file, plan& floor)
{
    skipLegacyElectricalSymbols(file);
    readLegacyElectricalRecords(file, floor);
}
