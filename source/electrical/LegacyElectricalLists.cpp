#include "electrical/LegacyElectricalLists.h"

#include <memory>

#include "document/baseIOStream.h"
#include "document/plan.h"
#include "electrical/Electrical.h"
#include "electrical/ElectricalCollection.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "model/TaggedObjectStream.h"
#include "wall/Wall.h"

namespace {

constexpr const char* kLegacyListSource = "source/electricalutil";
// An item that starts no chain where none is open; an item of the list that
// could not be read.
constexpr int kUnchainedItem = 272004607;
constexpr int kUnreadableItem = 272030113;
// The last version whose lists hold the items' own data.
constexpr int32_t kLastUntaggedListVersion = 1092;
// The fewest bytes one listed item takes.
constexpr size_t kLeastListedItemBytes = 8;

// Puts an item read from an old list where it belongs: on its wall, else in
// its plan.
void placeReadItem(Electrical& item, plan& floor)
{
    if (Wall* wall = item.getAttachedWall(); wall != nullptr) {
        item.setContainer(wall, nullptr);
    } else {
        item.setContainer(nullptr, &floor);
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
