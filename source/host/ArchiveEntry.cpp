#include "host/ArchiveEntry.h"

#include <filesystem>
#include <memory>
#include <system_error>

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "foundation/FileUtils.h"

namespace {

// Opens an entry of a zip archive with the toolkit's zip reader, quietly: a
// missing or damaged archive is an answer, not a message. Answers the
// stream positioned at the entry's data, null when there is no such entry.
struct ArchiveEntry {
    std::unique_ptr<wxFFileInputStream> file;
    std::unique_ptr<wxZipInputStream> zip;
    std::unique_ptr<wxZipEntry> entry;
};

bool openArchiveEntry(const std::string& archive, const std::string& name, ArchiveEntry& out)
{
    wxLogNull quiet;
    // Only a regular file is opened: a pipe of the archive's name would
    // wait for a writer for ever.
    std::error_code error;
    if (archive.empty() || name.empty() || !std::filesystem::is_regular_file(archive, error)) {
        return false;
    }
    out.file = std::make_unique<wxFFileInputStream>(wxString::FromUTF8(archive.c_str()));
    if (!out.file->IsOk()) {
        return false;
    }
    out.zip = std::make_unique<wxZipInputStream>(*out.file);
    const wxString wanted = wxZipEntry::GetInternalName(wxString::FromUTF8(name.c_str()), wxPATH_UNIX);
    while (out.zip->IsOk()) {
        out.entry.reset(out.zip->GetNextEntry());
        if (!out.entry) {
            return false;
        }
        if (out.entry->GetInternalName() == wanted) {
            return out.zip->OpenEntry(*out.entry);
        }
    }
    return false;
}

} // namespace

namespace host {

bool archiveHasEntry(const std::string& archive, const std::string& name)
{
    ArchiveEntry opened;
    return openArchiveEntry(archive, name, opened);
}

bool readArchiveEntry(const std::string& archive, const std::string& name, std::vector<uint8_t>& bytes)
{
    bytes.clear();
    ArchiveEntry opened;
    if (!openArchiveEntry(archive, name, opened)) {
        return false;
    }
    wxLogNull quiet;
    uint8_t chunk[4096];
    for (;;) {
        opened.zip->Read(chunk, sizeof chunk);
        const size_t got = opened.zip->LastRead();
        bytes.insert(bytes.end(), chunk, chunk + got);
        if (got == 0 || !opened.zip->IsOk()) {
            break;
        }
    }
    // A damaged entry (its data or checksum) gives nothing rather than part.
    if (opened.zip->GetLastError() != wxSTREAM_EOF && opened.zip->GetLastError() != wxSTREAM_NO_ERROR) {
        bytes.clear();
        return false;
    }
    return true;
}

} // namespace host
