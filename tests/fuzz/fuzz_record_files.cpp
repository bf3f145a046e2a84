// The binary record files of older releases and the data files read like
// them: records read by a record file (pictIO) into the objects of their
// types, the text lines of its line readers, and lists of objects
// (SparsePtrArray) read from a file stream (fileIOStream).
//
// Input: one byte choosing the reader (bits 0-1) and, for the object list,
// two bytes of stream version; then the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "cad/Line.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/fileIOStream.h"
#include "document/pictIO.h"
#include "model/ObjectFactory.h"
#include "model/lobject.h"

namespace {

enum Reader : uint8_t { kRecords, kTextLines, kObjectList, kReaderCount };

constexpr int kMostRecords = 4096;
constexpr int kMostLines = 4096;

void readRecords(const std::string& path)
{
    Document document;
    pictIO file;
    if (file.open(path, 0) < 0) {
        return;
    }
    file.setDocument(&document);
    int16_t length = 0;
    for (int i = 0; i < kMostRecords; ++i) {
        const uint8_t* record = file.readRecord(length, false);
        if (record == nullptr) {
            break;
        }
        const auto type = static_cast<int16_t>(record[2] | (record[3] << 8));
        std::unique_ptr<lobject> object;
        try {
            object.reset(createObject(type, &document));
        } catch (const baseIOStream::exception&) {
            continue;
        }
        if (object) {
            file.readObject(*object);
        }
    }
}

void readLines(const std::string& path)
{
    pictIO file;
    if (file.open(path, 0) < 0) {
        return;
    }
    char line[256];
    for (int i = 0; i < kMostLines && file.readLine(line, sizeof line) != nullptr; ++i) {
    }
    file.seek(0, 0);
    int16_t lineNumber = 0;
    for (int i = 0; i < kMostLines && file.readConfigLine(line, sizeof line, lineNumber) != nullptr; ++i) {
    }
}

void readObjectList(const std::string& path, int32_t version)
{
    Document document;
    fileIOStream stream(path, version, baseIOStream::kAccessRead, false);
    stream.setDocument(&document);
    SparsePtrArray<lobject*> objects;
    try {
        objects.read(stream);
    } catch (...) {
        objects.deleteAll();
        throw;
    }
    objects.deleteAll();
}

std::vector<uint8_t> fileBytes(const std::string& path)
{
    const std::string text = fuzz::readFileText(path);
    return {text.begin(), text.end()};
}

std::vector<uint8_t> prefixed(uint8_t reader, const std::vector<uint8_t>& bytes)
{
    std::vector<uint8_t> out{reader};
    out.insert(out.end(), bytes.begin(), bytes.end());
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const uint8_t reader = data[0] % kReaderCount;
    const uint8_t* body = data + 1;
    size_t bodySize = size - 1;
    int32_t version = kVersionNewest;
    if (reader == kObjectList) {
        version = fuzz::versionOf(body, bodySize);
        const size_t skipped = std::min(bodySize, fuzz::kVersionBytes);
        body += skipped;
        bodySize -= skipped;
    }
    const std::string path = fuzz::tempPath("records.pl1");
    fuzz::writeFile(path, body, bodySize);
    try {
        switch (reader) {
        case kRecords:
            readRecords(path);
            break;
        case kTextLines:
            readLines(path);
            break;
        case kObjectList:
            readObjectList(path, version);
            break;
        }
    } catch (pictIO::exception) {
        // A record file refused as damaged.
    } catch (const baseIOStream::exception&) {
    } catch (const std::exception&) {
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    Document document;
    // Record files of objects of the first few dozen types the factory knows.
    const std::string path = fuzz::tempPath("seed.pl1");
    int written = 0;
    for (int type = 0; type < 400 && written < 40; ++type) {
        const std::unique_ptr<lobject> object = fuzz::newObjectOfType(type, document);
        if (!object) {
            continue;
        }
        try {
            pictIO file;
            if (file.open(path, 4) < 0) {
                continue;
            }
            file.setDocument(&document);
            file.writeObject(*object);
            file.writeObject(*object);
        } catch (const std::exception&) {
            continue;
        }
        seeds.add("records-" + std::to_string(type), prefixed(kRecords, fileBytes(path)));
        ++written;
    }

    const std::string text = "; a data file\n  first line   of words ; comment\r\nsecond\tline\r\n\nlast";
    seeds.add("text", prefixed(kTextLines, std::vector<uint8_t>(text.begin(), text.end())));

    // A list with empty and occupied slots, through a file stream.
    const std::string listPath = fuzz::tempPath("seed.list");
    {
        SparsePtrArray<lobject*> list;
        list.setAt(0, new Line);
        list.setAt(2, new Line);
        fileIOStream out(listPath, kVersionNewest, baseIOStream::kAccessWrite, false);
        out.setDocument(&document);
        list.write(out);
        out.close();
        list.deleteAll();
    }
    seeds.add("list", prefixed(kObjectList, fuzz::withVersion(kVersionNewest, fileBytes(listPath))));
}
