// Copied objects as a paste takes them: the held records read back as new
// objects (tagged, framed with their marker), joined to a plan of a new
// document and moved to the paste point, as CopyManager::paste does.
//
// Input: two bytes of stream version, one byte with the number of records
// held (1 to 16), then the records.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/PlanFileCommands.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "error/VixException.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"

namespace {

void release(std::vector<lobject*>& objects)
{
    for (lobject* object : objects) {
        delete object;
    }
    objects.clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < fuzz::kVersionBytes + 1) {
        return 0;
    }
    const int32_t version = fuzz::versionOf(data, size);
    const int32_t count = 1 + data[fuzz::kVersionBytes] % 16;
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    plan* target = document->getFloorPlan(1);
    if (target == nullptr) {
        return 0;
    }
    std::vector<lobject*> read;
    try {
        memoryBufferIOStream stream(std::vector<uint8_t>(data + fuzz::kVersionBytes + 1, data + size));
        stream.setVersion(version);
        stream.setDocument(document.get());
        for (int32_t i = 0; i < count; ++i) {
            lobject* object = readObject(stream, true);
            if (object != nullptr && !isNullObject(object)) {
                read.push_back(object);
            }
        }
    } catch (const VixException&) {
        release(read);
        return 0;
    } catch (const baseIOStream::exception&) {
        release(read);
        return 0;
    } catch (const std::exception&) {
        release(read);
        return 0;
    }
    const Location3 offset(12.5, -40.0, 0.0);
    for (lobject* object : read) {
        object->initForPlan(target, target);
        object->move(offset);
        if (!target->holdsObject(object)) {
            target->addObject(object);
        }
    }
    fuzz::writeDocumentToMemory(*document);
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    for (int type = 0; type < 1024; ++type) {
        const std::unique_ptr<lobject> object = fuzz::newObjectOfType(type, *document);
        if (!object || !object->isWrittenAsRecord()) {
            continue;
        }
        try {
            memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessReadWrite, 0);
            out.setDocument(document.get());
            object->writeObject(out, true);
            object->writeObject(out, true);
            std::vector<uint8_t> bytes{2};
            bytes.insert(bytes.end(), out.bytes().begin(), out.bytes().end());
            seeds.add("type" + std::to_string(type), fuzz::withVersion(kVersionNewest, bytes));
        } catch (const std::exception&) {
        }
    }
}
