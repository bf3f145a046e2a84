#pragma once
// What every fuzz target shares: the one-time setup of the process (private
// user folders, the data folder, reports logged only), the seed-writing mode
// and a private temporary folder for readers that take a path.
//
// A target defines LLVMFuzzerTestOneInput and fuzzWriteSeeds. Started with
// OLVARO_FUZZ_WRITE_SEEDS=<folder> in its environment, it writes its seed
// inputs (made by the program's own writers) into the folder and ends.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class Document;
class lobject;

namespace fuzz {

class SeedWriter {
public:
    explicit SeedWriter(std::string folder) : mFolder(std::move(folder)) {}
    void add(const std::string& name, const void* data, size_t size);
    void add(const std::string& name, const std::string& bytes) { add(name, bytes.data(), bytes.size()); }
    void add(const std::string& name, const std::vector<uint8_t>& bytes) { add(name, bytes.data(), bytes.size()); }
    int count() const { return mCount; }

private:
    std::string mFolder;
    int mCount = 0;
};

// A file path in the process's private temporary folder.
std::string tempPath(const std::string& name);
// Writes the bytes to the path, replacing the file.
void writeFile(const std::string& path, const uint8_t* data, size_t size);
std::string readFileText(const std::string& path);

// Prefixes a stream version to stream bytes: the targets that read streams
// take the version from the input's first two bytes (little-endian), so that
// the readers of older versions are reached too.
std::vector<uint8_t> withVersion(int32_t version, const std::vector<uint8_t>& bytes);
// The version of an input (clamped to what streams accept) and the bytes after it.
int32_t versionOf(const uint8_t* data, size_t size);
constexpr size_t kVersionBytes = 2;

// A new, empty object of the factory's class for the type, null for a type
// without a class (the seed writers walk the type numbers).
std::unique_ptr<lobject> newObjectOfType(int type, Document& document);

} // namespace fuzz

// Defined by each target.
void fuzzWriteSeeds(fuzz::SeedWriter& seeds);
