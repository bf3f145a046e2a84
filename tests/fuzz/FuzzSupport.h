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
class windContext;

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

// The bytes of a file; empty when it cannot be read.
std::vector<uint8_t> readFileBytes(const std::string& path);

// Reads the input as a plan or layout file, as opening one does: the bytes
// in a file of the private folder, read through a file stream by
// Document::readFromStream. True when the reader took the document.
bool readDocumentInput(const uint8_t* data, size_t size, Document& document);
// Writes the document as saving does, into memory (the writer meets what a
// damaged file left).
void writeDocumentToMemory(Document& document);
// The bytes of the document as a plan file, as saving writes it.
std::vector<uint8_t> documentFileBytes(Document& document);

// A window context drawing into a small off-screen bitmap, with a view onto
// a document that has plan defaults (its line styles and file patterns).
class DrawingScene {
public:
    DrawingScene(int32_t width = 160, int32_t height = 120);
    ~DrawingScene();
    DrawingScene(const DrawingScene&) = delete;
    DrawingScene& operator=(const DrawingScene&) = delete;
    Document& document();
    windContext& context();

private:
    struct Parts;
    std::unique_ptr<Parts> mParts;
};

} // namespace fuzz

// Defined by each target.
void fuzzWriteSeeds(fuzz::SeedWriter& seeds);
