#include "document/SheetStream.h"

#include <cstddef>
#include <cstdint>

#include "dimensions/dimenLine.h"
#include "document/basePlan.h"
#include "document/baseIOStream.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"

namespace sheet_stream {

void writeOptions(baseIOStream& stream, const std::bitset<128>& options)
{
    for (size_t k = 0; k < 16; ++k) {
        uint8_t byte = 0;
        for (size_t j = 0; j < 8; ++j) {
            byte = static_cast<uint8_t>(byte | (options.test(8 * k + j) ? 1u << j : 0u));
        }
        stream.writeUInt8(byte);
    }
}

std::bitset<128> readOptions(baseIOStream& stream)
{
    std::bitset<128> options;
    for (size_t k = 0; k < 16; ++k) {
        const uint8_t byte = stream.readUInt8();
        for (size_t j = 0; j < 8; ++j) {
            options.set(8 * k + j, ((byte >> j) & 1u) != 0);
        }
    }
    return options;
}

void writeObjects(baseIOStream& stream, const std::vector<lobject*>& list)
{
    stream.writeInt32(static_cast<int32_t>(list.size()));
    for (lobject* object : list) {
        (object != nullptr ? *object : static_cast<lobject&>(getNullObject())).writeObject(stream, true);
    }
}

namespace {

// A count, then that many tagged objects, each read one handed on; null
// objects (and those whose data was stepped over) are skipped.
template <class Take>
void readCountedObjects(baseIOStream& stream, const Take& take)
{
    const int32_t count = stream.readInt32();
    stream.checkCount(count, 2);
    for (int32_t i = 0; i < count; ++i) {
        lobject* object = readObject(stream);
        if (object != nullptr && !isNullObject(object)) {
            take(object);
        }
    }
}

} // namespace

void readDimensionLines(baseIOStream& stream, subDocument& sheet, bool toFront)
{
    readCountedObjects(stream, [&sheet, toFront](lobject* object) {
        if (dynamic_cast<dimenLine*>(object) == nullptr) {
            tagged::rejectUnexpectedClass(object);
            return;
        }
        std::vector<lobject*>& list = sheet.getDimensionList();
        list.insert(toFront ? list.begin() : list.end(), object);
        object->attachToPlan(&sheet);
    });
}

void readAnnotations(baseIOStream& stream, subDocument& sheet)
{
    readCountedObjects(stream, [&sheet](lobject* object) { sheet.addAnnotation(object); });
}

} // namespace sheet_stream
