// The materials files: the data file "material.dat" (matIO: its lines, words
// and the values of its item groups), the master material list with its
// sub-categories (matList::readMasterList, MatMgr::addSubCategories), the
// stored materials list (matList::read) and its text export.
//
// Input: one byte choosing the reader (bits 0-1; the stored list takes two
// bytes of stream version after it), then the file.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "FuzzSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/pictIO.h"
#include "materials/MatMgr.h"
#include "materials/matIO.h"
#include "materials/matList.h"
#include "materials/matRecord.h"

namespace {

enum Reader : uint8_t { kDataFile, kMasterList, kStoredList, kReaderCount };

constexpr int kMostLines = 4096;

void readDataFile(const std::string& path)
{
    matIO file;
    if (file.open(path) < 0) {
        return;
    }
    for (int i = 0; i < kMostLines && file.nextLine(); ++i) {
    }
    for (const char* word : {"ITEM", "SIZE", "UNITS", "FORMAT", "END"}) {
        file.rewind();
        file.findLine(word);
    }
    for (int32_t category = 0; category < 40; category += 3) {
        for (const int32_t number : {0, 1, 2, 17, 100}) {
            file.rewind();
            file.getItemValue(categoryCode(category), number);
            file.getItemValue();
            file.getItemValue();
        }
    }
    file.close();
}

void readMasterList(const std::string& path)
{
    matList list(matColumnSet::masterDefaults(), nullptr, true);
    pictIO input;
    if (input.open(path, 0) >= 0) {
        list.readMasterList(input);
        input.close();
    }
    pictIO again;
    if (again.open(path, 0) >= 0) {
        MatMgr::addSubCategories(again);
        again.close();
    }
    MatMgr::clearSubCategories();
    list.exportText(matExportOptions());
}

void readStoredList(const uint8_t* data, size_t size)
{
    const int32_t version = fuzz::versionOf(data, size);
    const size_t skip = size < fuzz::kVersionBytes ? size : fuzz::kVersionBytes;
    Document document;
    memoryBufferIOStream stream(std::vector<uint8_t>(data + skip, data + size));
    stream.setVersion(version);
    stream.setDocument(&document);
    matList list(matColumnSet::reportDefaults(), &document, false);
    try {
        list.read(stream);
    } catch (const baseIOStream::exception&) {
        return;
    }
    list.exportText(matExportOptions());
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessReadWrite, 0);
    list.write(out);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1) {
        return 0;
    }
    const auto reader = static_cast<Reader>(data[0] % kReaderCount);
    if (reader == kStoredList) {
        readStoredList(data + 1, size - 1);
        return 0;
    }
    const std::string path = fuzz::tempPath("material-input");
    fuzz::writeFile(path, data + 1, size - 1);
    if (reader == kDataFile) {
        readDataFile(path);
    } else {
        readMasterList(path);
    }
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    const auto prefixed = [](uint8_t reader, const std::vector<uint8_t>& bytes) {
        std::vector<uint8_t> out{reader};
        out.insert(out.end(), bytes.begin(), bytes.end());
        return out;
    };
    seeds.add("material.dat", prefixed(kDataFile, fuzz::readFileBytes(std::string(OLVARO_SOURCE_DATA_DIR) + "/material.dat")));
    const std::string master = "Master materials, Version = 3\n"
                               "-- Master List --\n"
                               "\"ID\"\tItem\tVariant\tSize\tDescription\n"
                               "F1\t12\t0\t2x4\tStud\t10\t5\t$1.50\t$0.25\t$3.25\tYard\tS1\tkiln dried\tMill\tx\t-\n"
                               "F1.1\t0\t0\t\tNail\t100\n"
                               "F1.2.1\t0\t0\t\tHead\n"
                               "GN1\t1\t0\t\tPermit\n"
                               "-- Sub Categories --\n"
                               " 12\tStuds\tWall studs\n"
                               " 13\tPlates\tTop and bottom plates\n";
    seeds.add("master.mat", prefixed(kMasterList, std::vector<uint8_t>(master.begin(), master.end())));

    // A stored list of a few rows, as a plan's materials list is written.
    Document document;
    matList list(matColumnSet::reportDefaults(), &document, false);
    for (int32_t i = 0; i < 4; ++i) {
        matRecord row;
        row.setItemNumber(i + 1);
        row.setDescription("Row " + std::to_string(i));
        row.setSizeText("2x" + std::to_string(4 + 2 * i));
        int32_t ioCount = 0;
        list.addRecord(row, 6 + i, ioCount, 3 * i + 1, false, false, false);
    }
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessReadWrite, 0);
    list.write(out);
    seeds.add("stored-list", prefixed(kStoredList, fuzz::withVersion(kVersionNewest, out.bytes())));
}
