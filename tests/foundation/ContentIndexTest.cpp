/*
 * These tests build small content folders and zip archives on disk, then check how
 * ContentFileIndex finds files and how the zip functions list and read members. The fixture writes
 * a fresh tree before each of its tests, and writeZip makes the archives, including ones with
 * unmarked names or with uncompressed data that can be damaged byte by byte. A name goes through
 * findFile to a location, splitPackageLocation cuts that location at its "#zip:" marker, and
 * readZipMember fetches the bytes. Expected paths are joined to the root as plain strings, so the
 * root has to end in a slash.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "common/TestSupport.h"
#include "foundation/ContentFileIndex.h"
#include "foundation/ZipPackage.h"

namespace fs = std::filesystem;
using testing_support::makeTempFolder;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

struct ZipMember {
    std::string mName; // UTF-8, or Windows-1252 bytes when written unmarked
    std::string mData;
    // For a folder entry writeZip ignores mData and writes the name alone.
    bool mIsFolder = false;
};

// Writes a zip with the toolkit's writer. Names go in as UTF-8 (marked as
// such when they are not ASCII) or, with windowsNames, as their bytes with no
// mark, the way older Windows programs wrote them. Level 0 stores the data
// as it is.
void writeZip(const fs::path& path, const std::vector<ZipMember>& members, bool windowsNames = false,
              int level = -1)
{
    // Opening the output stream does not create folders, so the parent has to exist first.
    fs::create_directories(path.parent_path());
    wxFFileOutputStream file(path.string(), "wb");
    // A fatal assertion in a helper leaves the helper and not the calling test, which then goes on
    // with an incomplete archive and fails again further down.
    ASSERT_TRUE(file.IsOk());
    // ISO 8859-1 maps each byte to the character of the same number and back. With the same
    // conversion for the wxString and for the stream, the byte E9 goes into the archive as E9.
    wxZipOutputStream zip(file, level, windowsNames ? static_cast<wxMBConv&>(wxConvISO8859_1) : wxConvUTF8);
    for (const ZipMember& member : members) {
        const wxString name = windowsNames ? wxString(member.mName.c_str(), wxConvISO8859_1)
                                           : wxString::FromUTF8(member.mName.c_str());
        if (member.mIsFolder) {
            ASSERT_TRUE(zip.PutNextDirEntry(name));
        } else {
            ASSERT_TRUE(zip.PutNextEntry(name));
            zip.Write(member.mData.data(), member.mData.size());
        }
    }
    // Close writes the central directory, without which the archive cannot be listed. The file
    // stream is declared before the zip stream and so outlives it.
    ASSERT_TRUE(zip.Close());
}

// A small content tree:
//   Texture.JPG, plan.plan, pack.zip, UPPER.ZIP, broken.zip
//   a/Texture.jpg, a/b/deep.txt, .hidden/secret.txt
class ContentTree : public testing::Test {
protected:
    void SetUp() override
    {
        // The slash is added here because every path below and every expected location is mRoot
        // followed by a relative name.
        mRoot = makeTempFolder("content").string() + "/";
        writeFile(mRoot + "plan.plan", "plan");
        writeFile(mRoot + "Texture.JPG", "top");
        writeFile(mRoot + "a/Texture.jpg", "nested");
        writeFile(mRoot + "a/b/deep.txt", "deep");
        writeFile(mRoot + ".hidden/secret.txt", "hidden");
        writeZip(mRoot + "pack.zip", {{"Sub\\Inner\\Pic.PNG", "abc"},
                                      {"folder/Other.txt", "hello"},
                                      {"emptydir", "", true},
                                      {"d\xC3\xA9j\xC3\xA0.txt", "utf"}});
        writeZip(mRoot + "UPPER.ZIP", {{"inside.txt", "upper"}});
        writeFile(mRoot + "broken.zip", "this is no zip archive");
    }

    std::string mRoot;
};

} // namespace

TEST_F(ContentTree, FindsFilesOfTheTreeAndOfItsPackagesByNameInAnyLetterCase)
{
    // The index is given a file here and takes the folder of that file as its root. Other tests
    // pass the folder itself, with its slash.
    const ContentFileIndex index(mRoot + "plan.plan");
    EXPECT_EQ(index.getRoot(), mRoot);

    struct Case {
        std::string path;
        std::string expected; // relative to the root; "" for not found
    };
    const Case cases[] = {
        // The upper folder comes before its sub-folders.
        {"texture.jpg", "Texture.JPG"},
        {"C:\\Old Plans\\TEXTURE.JPG", "Texture.JPG"},
        {"/elsewhere/DEEP.txt", "a/b/deep.txt"},
        // Members of a package, also stored with backslashes and in sub-folders.
        {"PIC.png", "pack.zip#zip:Sub/Inner/Pic.PNG"},
        {"other.TXT", "pack.zip#zip:folder/Other.txt"},
        {"d\xC3\xA9j\xC3\xA0.txt", "pack.zip#zip:d\xC3\xA9j\xC3\xA0.txt"},
        // A package location is looked up by its member's name.
        {"/gone/old.zip#zip:textures\\pic.png", "pack.zip#zip:Sub/Inner/Pic.PNG"},
        // Folders whose names begin with a full stop are not entered.
        {"secret.txt", ""},
        // Only ".zip" written in lower case makes a package.
        {"inside.txt", ""},
        // Folder entries of a package name no file.
        {"emptydir", ""},
        {"missing.txt", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // An empty expectation must stay empty: joined to mRoot it would ask for the root folder.
        EXPECT_EQ(index.findFile(c.path), c.expected.empty() ? "" : mRoot + c.expected);
    }
}

// Keys for operator[] are given in lower case here. The index is not const because operator[]
// hands out the stored list itself, which the end of the test changes.
TEST_F(ContentTree, ListsEveryLocationOfANameAndEveryPackageInTheOrderFound)
{
    ContentFileIndex index(mRoot);
    EXPECT_EQ(index["texture.jpg"], (std::vector<std::string>{mRoot + "Texture.JPG", mRoot + "a/Texture.jpg"}));
    // Entries of the tree are indexed as well as files, the hidden folder too.
    EXPECT_EQ(index[".hidden"], std::vector<std::string>{mRoot + ".hidden"});
    EXPECT_EQ(index["b"], std::vector<std::string>{mRoot + "a/b"});
    // A damaged package is listed but yields nothing.
    EXPECT_EQ(index.getPackages(), (std::vector<std::string>{mRoot + "broken.zip", mRoot + "pack.zip"}));

    EXPECT_TRUE(index["unknown.txt"].empty());
    // The list is filled through the returned reference, so a later findFile sees the new location
    // under the folded name. No such file is in the tree: the location comes back as it was
    // entered.
    index["unknown.txt"].push_back("/somewhere/unknown.txt");
    EXPECT_EQ(index.findFile("UNKNOWN.txt"), "/somewhere/unknown.txt");
}

// The link leads from a/b/up back to the root. Followed blindly, it would give deep.txt again as
// a/b/up/a/b/deep.txt, and so on. The link is still an entry of its own, and the two packages are
// counted once.
TEST_F(ContentTree, LinkCyclesAreListedOnce)
{
    fs::create_directory_symlink(mRoot, mRoot + "a/b/up");
    ContentFileIndex index(mRoot + "plan.plan");
    EXPECT_EQ(index["deep.txt"], std::vector<std::string>{mRoot + "a/b/deep.txt"});
    EXPECT_EQ(index["up"], std::vector<std::string>{mRoot + "a/b/up"});
    EXPECT_EQ(index.getPackages().size(), 2u);
}

// Neither case may throw from the constructor. The first path has no folder part, the second names
// a folder that is not there, and both leave an index that finds nothing, not even the plan's own
// name.
TEST(ContentFileIndex, MissingFolderOrNoFolderIndexesNothing)
{
    for (const std::string path : {"plan.plan", "/no/such/folder/plan.plan"}) {
        SCOPED_TRACE(path);
        ContentFileIndex index(path);
        EXPECT_TRUE(index.getPackages().empty());
        EXPECT_EQ(index.findFile("plan.plan"), "");
    }
}

TEST(ContentFileIndex, SplitsPackageLocations)
{
    struct Case {
        std::string location;
        bool split;
        std::string package;
        std::string member;
    };
    // The cut is at the first marker, so a member name may hold a second one. Backslashes are
    // turned into slashes in the member. An empty package, an empty member or a marker in capitals
    // is no package location.
    const Case cases[] = {
        {"/p/pack.zip#zip:Sub\\Inner\\Pic.png", true, "/p/pack.zip", "Sub/Inner/Pic.png"},
        {"/p/pack.zip#zip:pic.png", true, "/p/pack.zip", "pic.png"},
        {"a.zip#zip:b.zip#zip:c", true, "a.zip", "b.zip#zip:c"},
        {"#zip:pic.png", false, "", ""},
        {"/p/pack.zip#zip:", false, "", ""},
        {"/p/pack.zip#ZIP:pic.png", false, "", ""},
        {"/p/plain.png", false, "", ""},
        {"", false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.location);
        // Both outputs start filled, which shows that a refused location clears them.
        std::string package = "old";
        std::string member = "old";
        EXPECT_EQ(splitPackageLocation(c.location, package, member), c.split);
        EXPECT_EQ(package, c.package);
        EXPECT_EQ(member, c.member);
    }
}

TEST_F(ContentTree, AFoundMemberReadsBackThroughItsLocation)
{
    const ContentFileIndex index(mRoot);
    for (const auto& [name, bytes] : std::vector<std::pair<std::string, std::string>>{
             {"pic.png", "abc"}, {"OTHER.txt", "hello"}, {"d\xC3\xA9j\xC3\xA0.txt", "utf"}}) {
        SCOPED_TRACE(name);
        std::string package;
        std::string member;
        // Fatal, because the checks below make sense with a split location alone.
        ASSERT_TRUE(splitPackageLocation(index.findFile(name), package, member));
        EXPECT_EQ(package, mRoot + "pack.zip");
        std::string read;
        EXPECT_TRUE(readZipMember(package, member, read, 1024));
        EXPECT_EQ(read, bytes);
    }
}

// The listing keeps the order in which members were written, with slashes for backslashes, and
// leaves out the folder entry emptydir. The limit of 3 is exactly the size of "abc": a member as
// long as the limit is still read.
TEST_F(ContentTree, MembersAreMatchedInAnyLetterCaseAndWithEitherSeparator)
{
    const std::string pack = mRoot + "pack.zip";
    std::vector<std::string> names;
    ASSERT_TRUE(listZipMembers(pack, names));
    EXPECT_EQ(names, (std::vector<std::string>{"Sub/Inner/Pic.PNG", "folder/Other.txt", "d\xC3\xA9j\xC3\xA0.txt"}));

    for (const std::string member : {"sub/inner/pic.png", "SUB\\INNER\\PIC.PNG", "Sub/Inner/Pic.PNG"}) {
        SCOPED_TRACE(member);
        std::string bytes;
        EXPECT_TRUE(readZipMember(pack, member, bytes, 3));
        EXPECT_EQ(bytes, "abc");
    }
}

// The bytes E9 and FC come back as the UTF-8 pairs C3 A9 and C3 BC. The second lookup changes the
// case of the ASCII letters alone and keeps the accented ones as they were listed.
TEST(ZipPackage, NamesWrittenWithoutTheUtf8MarkAreTakenAsWindows1252)
{
    const fs::path pack = makeTempFolder("zip1252") / "old.zip";
    writeZip(pack, {{"caf\xE9\\men\xFC.txt", "old"}}, true);
    std::vector<std::string> names;
    ASSERT_TRUE(listZipMembers(pack.string(), names));
    EXPECT_EQ(names, std::vector<std::string>{"caf\xC3\xA9/men\xC3\xBC.txt"});
    std::string bytes;
    EXPECT_TRUE(readZipMember(pack.string(), "CAF\xC3\xA9/MEN\xC3\xBC.TXT", bytes, 100));
    EXPECT_EQ(bytes, "old");
}

TEST(ZipPackage, DamagedOrMissingPackagesAreRefused)
{
    const fs::path folder = makeTempFolder("zipdamage");
    const std::string data(5000, 'x');
    // Level 0 keeps the data as written, so the run of x can be found and altered in the archive's
    // bytes.
    writeZip(folder / "good.zip", {{"first.txt", "one"}, {"second.txt", data}}, false, 0);
    const std::string good = readFile(folder / "good.zip");

    // Sizes in both headers of a member claimed far beyond the file.
    writeZip(folder / "claims.zip", {{"only.txt", "tiny"}}, false, 0);
    std::string claims = readFile(folder / "claims.zip");
    for (const std::string& signature : {std::string("PK\x03\x04", 4), std::string("PK\x01\x02", 4)}) {
        const std::string::size_type at = claims.find(signature);
        ASSERT_NE(at, std::string::npos);
        // The two 4-byte sizes, compressed and uncompressed, start at byte 18 of a local header
        // and at byte 20 of a central one. F0 FF FF 7F, lowest byte first, is 2147483632.
        const std::string::size_type sizes = at + (signature[2] == '\x03' ? 18 : 20);
        claims.replace(sizes, 8, "\xF0\xFF\xFF\x7F\xF0\xFF\xFF\x7F");
    }
    writeFile(folder / "claims.zip", claims);

    std::string badChecksum = good;
    // The tenth byte after the start of the run is still data of second.txt. The lengths stay
    // right, but the stored CRC-32 no longer matches.
    badChecksum[badChecksum.find("xxxx") + 10] = 'y';
    writeFile(folder / "checksum.zip", badChecksum);
    // The cut falls 100 bytes into the data, so the central directory at the end is lost. That is
    // why this package cannot even be listed, unlike checksum.zip.
    writeFile(folder / "truncated.zip", good.substr(0, good.find("xxxx") + 100));
    writeFile(folder / "junk.zip", std::string(300, 'J'));
    writeFile(folder / "empty.zip", "");
    fs::create_directory(folder / "folder.zip");

    struct Case {
        std::string package;
        std::string member;
        std::size_t limit;
    };
    const Case cases[] = {
        {"missing.zip", "first.txt", 100},
        {"junk.zip", "first.txt", 100},
        {"empty.zip", "first.txt", 100},
        {"folder.zip", "first.txt", 100},
        {"truncated.zip", "second.txt", 100000},
        {"checksum.zip", "second.txt", 100000},
        {"claims.zip", "only.txt", 1 << 20},
        {"good.zip", "third.txt", 100},
        // Longer than the caller allows.
        {"good.zip", "second.txt", 4999},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.package + " " + c.member);
        // Filled beforehand to show that a refused read leaves no old bytes behind.
        std::string bytes = "old";
        EXPECT_FALSE(readZipMember((folder / c.package).string(), c.member, bytes, c.limit));
        EXPECT_TRUE(bytes.empty());
    }

    std::string bytes;
    EXPECT_TRUE(readZipMember((folder / "good.zip").string(), "second.txt", bytes, 5000));
    EXPECT_EQ(bytes, data);

    // The damaged data is what is refused: those members are listed.
    std::vector<std::string> names;
    EXPECT_TRUE(listZipMembers((folder / "checksum.zip").string(), names));
    EXPECT_EQ(names, (std::vector<std::string>{"first.txt", "second.txt"}));
    EXPECT_TRUE(listZipMembers((folder / "claims.zip").string(), names));
    EXPECT_EQ(names, std::vector<std::string>{"only.txt"});

    names = {"old"};
    for (const std::string package : {"missing.zip", "junk.zip", "empty.zip", "folder.zip", "truncated.zip"}) {
        SCOPED_TRACE(package);
        EXPECT_FALSE(listZipMembers((folder / package).string(), names));
        EXPECT_TRUE(names.empty());
    }

    // The index skips what it cannot read and keeps what it can.
    const ContentFileIndex index((folder / "x").string());
    // Both checksum.zip and good.zip hold first.txt, and the one found first wins. The index goes
    // by the listing, so the bad data of second.txt does not keep checksum.zip out. The "x" in the
    // path above need not exist, since its folder is what counts.
    EXPECT_EQ(index.findFile("first.txt"), (folder / "checksum.zip").string() + "#zip:first.txt");
}
