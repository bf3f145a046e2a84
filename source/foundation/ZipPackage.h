#pragma once
// Reading .zip packages: the names of their members and the bytes of one
// member. Nothing an archive says about sizes is trusted: data is read only
// as far as the archive stream actually yields it, up to the caller's limit.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Member names as this program uses them: UTF-8 (names that are not marked
// as UTF-8 and are not valid UTF-8 are taken as Windows-1252) with '/'
// between folders.

// Replaces names with the names of the package's file members (folder
// entries left out), in archive order. False, with names empty, when the
// file cannot be opened or is not a readable zip archive.
bool listZipMembers(const std::string& package, std::vector<std::string>& names);

// Reads the first member whose name equals the given one without regard to
// ASCII letter case ('\' in the given name counts as '/'). False, with bytes
// empty, when the package cannot be read, has no such member, the member's
// data is damaged (short, bad checksum) or holds more than maxBytes bytes.
bool readZipMember(const std::string& package, const std::string& member, std::string& bytes,
                   std::size_t maxBytes);

class ZipPackageWriter;

// Reads a package entry by entry, in archive order.
class ZipPackageReader {
public:
    explicit ZipPackageReader(const std::string& package);
    ~ZipPackageReader();
    ZipPackageReader(const ZipPackageReader&) = delete;
    ZipPackageReader& operator=(const ZipPackageReader&) = delete;

    // The file opened as a zip archive.
    bool isOk() const;
    // Moves to the next entry; false at the end of the archive or when it is
    // damaged (then endedCleanly() is false).
    bool next();
    bool endedCleanly() const;
    // The current entry: its name (as listZipMembers gives names), its
    // uncompressed size as the archive states it (-1 when it states none),
    // and whether it is a folder entry.
    const std::string& name() const;
    int64_t statedSize() const;
    bool isFolder() const;
    // Writes the current entry's uncompressed bytes to the descriptor. False
    // when the data is damaged, when more than maxBytes bytes come (writing
    // stops there), or when a write fails; written tells how many were
    // written.
    bool extractTo(int descriptor, uint64_t maxBytes, uint64_t& written);

private:
    friend class ZipPackageWriter;
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};

// Writes a new package beside its target and puts it in the target's place
// only when it is complete (FileReplacement): until commit() succeeds, an
// existing target stays as it was. Entries are deflated at the default
// level; their names are written as the given bytes.
class ZipPackageWriter {
public:
    ZipPackageWriter();
    ~ZipPackageWriter();
    ZipPackageWriter(const ZipPackageWriter&) = delete;
    ZipPackageWriter& operator=(const ZipPackageWriter&) = delete;

    // False when the new file cannot be created.
    bool create(const std::string& target);
    // False once any step has failed.
    bool isOk() const;
    // Adds the whole content of the file under the name, stamped with the
    // current time. False with sourceOpened false when the file cannot be
    // read (nothing is added); false with it true when writing failed.
    bool addFile(const std::string& source, const std::string& entryName, bool& sourceOpened);
    // Adds the bytes under the name, stamped with the current time.
    bool addBytes(const std::string& entryName, const std::string& bytes);
    // Copies the reader's current entry unchanged (still compressed).
    bool copyEntry(ZipPackageReader& reader);
    // Ends the archive, stores the file and renames it over the target;
    // false (the target untouched, the new file removed) on any failure.
    bool commit();
    // Drops the new file; the target stays as it was.
    void discard();

private:
    struct Impl;
    std::unique_ptr<Impl> mImpl;
};
