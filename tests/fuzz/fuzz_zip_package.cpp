// Zip packages (content packages, libraries): the member list and the bytes
// of every member, from a file.
#include <cstdint>
#include <string>
#include <vector>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "FuzzSupport.h"
#include "foundation/ZipPackage.h"

namespace {

// Writes the input to a temporary file and puts it through listZipMembers, then hands the names
// found there to readZipMember. An input whose list cannot be read ends the run at once. One
// output string serves the whole run, so a later read meets what an earlier one left in it. The
// seeds are real packages, written by wxWidgets and read back as bytes, so that runs start from
// archives with a whole structure.
constexpr size_t kMostMemberBytes = 1 << 20;
constexpr size_t kMostMembersRead = 16;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The list and the reads take a path, not a buffer, so the input has to be on disk first.
    const std::string path = fuzz::tempPath("package.zip");
    fuzz::writeFile(path, data, size);
    std::vector<std::string> names;
    if (!listZipMembers(path, names)) {
        return 0;
    }
    std::string bytes;
    // A small input can list many members, so at most 16 are read, with 1 << 20 (1048576) passed
    // as the byte limit for each. A list of 40 names is read up to names[15].
    for (size_t i = 0; i < names.size() && i < kMostMembersRead; ++i) {
        readZipMember(path, names[i], bytes, kMostMemberBytes);
    }
    // Asks for a fixed name whatever the list held, which exercises the search that finds no
    // match.
    readZipMember(path, "missing/member.txt", bytes, kMostMemberBytes);
    return 0;
}

void fuzzWriteSeeds(fuzz::SeedWriter& seeds)
{
    // With folder set, the entry is written by name alone and data is ignored.
    struct Member {
        const char* name;
        std::string data;
        bool folder;
    };
    const std::vector<Member> members = {
        {"Texture.JPG", std::string(300, 'x'), false},
        {"a/", "", true},
        {"a/plan.txt", "walls and doors\n", false},
        {"a/b/deep.txt", std::string(2000, 'q') + "end", false},
        {"empty.dat", "", false},
    };
    // Level 0 leaves the bytes uncompressed and level 6 deflates them, so with the two name
    // encodings there are four seeds, such as "package-0-utf8" and "package-6-cp".
    for (int level : {0, 6}) {
        for (bool windowsNames : {false, true}) {
            const std::string path = fuzz::tempPath("seed.zip");
            {
                // The inner block destroys zip and then file before the path is read back. Without
                // it the seed could lack bytes still held in the stream.
                wxFFileOutputStream file(path, "wb");
                wxZipOutputStream zip(file, level,
                                      windowsNames ? static_cast<wxMBConv&>(wxConvISO8859_1) : wxConvUTF8);
                for (const Member& member : members) {
                    const wxString name = wxString::FromUTF8(member.name);
                    if (member.folder) {
                        zip.PutNextDirEntry(name);
                    } else {
                        zip.PutNextEntry(name);
                        zip.Write(member.data.data(), member.data.size());
                    }
                }
                zip.Close();
            }
            seeds.add("package-" + std::to_string(level) + (windowsNames ? "-cp" : "-utf8"), fuzz::readFileText(path));
        }
    }
}
