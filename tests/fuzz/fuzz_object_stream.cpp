// Tagged objects of every type the object factory builds, read from a stream
// as a plan file, a copied selection or an undo snapshot holds them.
//
// Input: two bytes of stream version, one byte of framing (bit 0: framed with
// marker, bit 1: a file stream, which carries record lengths), then tagged
// objects, read one after another until the stream ends or refuses.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"

namespace {

class FuzzStream : public memoryBufferIOStream {
public:
    FuzzStream(std::vector<uint8_t> bytes, bool fileLike) : memoryBufferIOStream(std::move(bytes)), mFileLike(fileLike)
    {
    }
    FuzzStream(int32_t version, bool fileLike)
        : memoryBufferIOStream(version, kAccessReadWrite, 0), mFileLike(fileLike)
    {
    }
    bool isFileStream() const override { return mFileLike; }

private:
    bool mFileLike;
};

constexpr int kMostObjects = 64;

void release(lobject* object)
{
    if (object != nullptr && !isNullObject(object)) {
        delete object;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < fuzz::kVersionBytes + 1) {
        return 0;
    }
    const int32_t version = fuzz::versionOf(data, size);
    const uint8_t framing = data[fuzz::kVersionBytes];
    const bool framed = (framing & 1) != 0;
    std::vector<uint8_t> bytes(data + fuzz::kVersionBytes + 1, data + size);

    Document document;
    FuzzStream stream(std::move(bytes), (framing & 2) != 0);
    stream.setVersion(version);
    stream.setDocument(&document);
    for (int i = 0; i < kMostObjects && stream.remaining() > 0; ++i) {
        try {
            release(readObject(stream, framed));
        } catch (const baseIOStream::exception&) {
            break;
        } catch (const std::exception&) {
            break;
        }
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    Document document;
    for (int type = 0; type < 1024; ++type) {
        const std::unique_ptr<lobject> object = fuzz::newObjectOfType(type, document);
        if (!object) {
            continue;
        }
        for (int framing = 0; framing < 4; ++framing) {
            try {
                FuzzStream out(kVersionNewest, (framing & 2) != 0);
                out.setDocument(&document);
                object->writeObject(out, (framing & 1) != 0);
                std::vector<uint8_t> bytes{static_cast<uint8_t>(framing)};
                bytes.insert(bytes.end(), out.bytes().begin(), out.bytes().end());
                seeds.add("type" + std::to_string(type) + "-" + std::to_string(framing),
                          fuzz::withVersion(kVersionNewest, bytes));
            } catch (const std::exception&) {
                // A class that cannot write yet has no seed.
            }
        }
    }
}
