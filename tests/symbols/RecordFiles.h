#pragma once
// Record files of old libraries for the tests of objects that read
// themselves from one: an object written as the file's one record, and a
// file made of given bytes.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/TestSupport.h"
#include "document/FileVersions.h"
#include "document/pictIO.h"
#include "model/lobject.h"

namespace symbol_test {

// The bytes of a record file holding the object as its one record.
inline std::vector<uint8_t> objectRecordBytes(lobject& object, const std::filesystem::path& folder)
{
    const std::string path = (folder / "written.pl1").string();
    pictIO out;
    EXPECT_GE(out.open(path, 4), 0);
    out.setVersion(kVersionNewest);
    out.writeObject(object);
    out.close();
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A record file of the bytes in the folder; its path.
inline std::string writeRecordFile(const std::filesystem::path& folder, const char* name,
                                   const std::vector<uint8_t>& bytes)
{
    const auto file = folder / name;
    testing_support::writeFile(file, std::string(bytes.begin(), bytes.end()));
    return file.string();
}

} // namespace symbol_test
