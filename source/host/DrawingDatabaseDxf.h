#pragma once
// The drawing database in DXF files: written as ASCII DXF R2000 (AC1015)
// and read from ASCII DXF through the dxflib library. Binary DXF and DWG
// files are refused, and so is a file whose counts promise more than it
// holds or that ends before its "EOF" marker: nothing of a refused file
// reaches the database.
#include <cstdint>
#include <string>

namespace host::drawdb {

class Database;

// The text of the drawing as an ASCII DXF R2000 file.
std::string dxfText(const Database& database);
// Writes the text through a replacement of the file (the old file stays
// when any step fails); false on failure.
bool writeDxfFile(const Database& database, const std::string& path);

enum class DxfReadProblem {
    none,
    unreadable, // the file cannot be opened or read
    tooLarge,   // larger than a drawing the program takes in
    dwg,        // a DWG drawing
    binary,     // a binary DXF file
    notDxf,     // no DXF group structure
    truncated,  // ends before "EOF"
    damaged,    // a count or a block nesting the file cannot hold
};

struct DxfReadResult {
    DxfReadProblem problem = DxfReadProblem::none;
    // Entities taken in, and those passed over (kinds the database does not
    // hold, or block references that insert themselves).
    int32_t entities = 0;
    int32_t skipped = 0;
    bool ok() const { return problem == DxfReadProblem::none; }
};

// The largest DXF file read, and the deepest nesting of block references
// that the reader follows.
constexpr uint64_t kMaxDxfFileBytes = 512ull * 1024 * 1024;
constexpr int kMaxBlockNesting = 32;

// Reads the drawing into an empty database (made with no defaults or with
// them; records of the file replace those of the same name).
DxfReadResult readDxfText(const std::string& text, Database& into);
DxfReadResult readDxfFile(const std::string& path, Database& into);

// The text in a DXF file: characters outside ASCII as \U+XXXX; and back,
// bytes that are not UTF-8 taken as Windows-1252.
std::string encodeDxfString(const std::string& text);
std::string decodeDxfString(const std::string& text);

} // namespace host::drawdb
