// The roof defaults and their floor entries: the record read at any stored
// version (the old record of files up to 188 included), plain or as a
// file's tagged object with its record length, or from an old record file
// whose floor entries follow in records of their own; every record read
// whole is written back.
//
// Input: two bytes of stream version, one byte choosing the reader (bits
// 0-1: plain, tagged on a file stream, record file; bit 2: metric), then the
// bytes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "roof/roofParms.h"

namespace {

enum Reader : uint8_t { kPlain, kTagged, kRecordFile, kReaderCount };

void writeBack(roofParms& parms)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    parms.write(out);
}

void readPlain(int32_t version, std::vector<uint8_t> bytes, Document& document)
{
    memoryBufferIOStream in(std::move(bytes));
    in.setVersion(version);
    in.setDocument(&document);
    roofParms parms(&document);
    parms.read(in);
    writeBack(parms);
}

void readTagged(int32_t version, std::vector<uint8_t> bytes, Document& document)
{
    memoryBufferIOStream in(std::move(bytes));
    in.setFileLike(true);
    in.setVersion(version);
    in.setDocument(&document);
    std::unique_ptr<roofParms> parms(readTypedObject<roofParms>(in));
    if (parms) {
        writeBack(*parms);
    }
}

void readRecordFile(int32_t version, const std::vector<uint8_t>& bytes, Document& document)
{
    const std::string path = fuzz::tempPath("roof.pl1");
    fuzz::writeFile(path, bytes.data(), bytes.size());
    pictIO file;
    if (file.open(path, 0) < 0) {
        return;
    }
    file.setVersion(version);
    file.setDocument(&document);
    int16_t length = 0;
    if (file.readRecord(length, false) != nullptr) {
        roofParms parms(&document);
        file.readObject(parms);
        writeBack(parms);
    }
    file.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < fuzz::kVersionBytes + 1) {
        return 0;
    }
    const int32_t version = fuzz::versionOf(data, size);
    const uint8_t choice = data[fuzz::kVersionBytes];
    std::vector<uint8_t> bytes(data + fuzz::kVersionBytes + 1, data + size);
    UnitSystemGuard units((choice & 4) != 0);
    Document document;
    try {
        switch (static_cast<Reader>((choice & 3) % kReaderCount)) {
        case kPlain: readPlain(version, std::move(bytes), document); break;
        case kTagged: readTagged(version, std::move(bytes), document); break;
        case kRecordFile: readRecordFile(version, bytes, document); break;
        case kReaderCount: break;
        }
    } catch (const baseIOStream::exception&) {
        // Refused input is the expected end of a damaged record.
    } catch (pictIO::exception) {
        // So is a record file whose record the file cannot hold.
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    Document document;
    roofParms parms(&document);
    parms.resizeFloorParms(4, false);
    memoryBufferIOStream plain(kVersionNewest, baseIOStream::kAccessWrite, 0);
    parms.write(plain);
    std::vector<uint8_t> bytes{kPlain};
    bytes.insert(bytes.end(), plain.bytes().begin(), plain.bytes().end());
    seeds.add("plain", fuzz::withVersion(kVersionNewest, bytes));

    memoryBufferIOStream tagged(kVersionNewest, baseIOStream::kAccessWrite, 0);
    tagged.setFileLike(true);
    parms.writeObject(tagged);
    bytes = {kTagged};
    bytes.insert(bytes.end(), tagged.bytes().begin(), tagged.bytes().end());
    seeds.add("tagged", fuzz::withVersion(kVersionNewest, bytes));
}
