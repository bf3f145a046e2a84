#pragma once
// Writes a small zip archive of named entries, for the tests of what reads
// files inside archives.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

namespace testing_support {

// Answers whether every entry was written.
inline bool writeZipArchive(const std::string& path,
                            const std::vector<std::pair<std::string, std::vector<uint8_t>>>& entries)
{
    wxFFileOutputStream file(wxString::FromUTF8(path.c_str()));
    if (!file.IsOk()) {
        return false;
    }
    wxZipOutputStream zip(file);
    for (const auto& [name, bytes] : entries) {
        if (!zip.PutNextEntry(wxString::FromUTF8(name.c_str()))) {
            return false;
        }
        zip.Write(bytes.data(), bytes.size());
    }
    return zip.Close() && file.Close();
}

} // namespace testing_support
