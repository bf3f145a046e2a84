#include "foundation/ZipPackage.h"

#include <algorithm>
#include <cerrno>
#include <memory>

#include <fcntl.h>
#include <unistd.h>

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "foundation/FileUtils.h"
#include "foundation/StrUtils.h"
#include "foundation/TextEncoding.h"

namespace {

void toForwardSlashesInZipPackage(std::string& name)
{
    std::replace(name.begin(), name.end(), '\\', '/');
}

bool equalIgnoringAsciiCase(const std::string& a, const std::string& b)
{
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return toLowerAscii(x) == toLowerAscii(y); });
}

// The archive is read with a one-to-one byte conversion, so that a name the
// archive does not mark as UTF-8 arrives as its stored bytes; the toolkit
// itself decodes names marked as UTF-8.
std::string memberName(const wxZipEntry& entry)
{
    const wxString name = entry.GetName(wxPATH_UNIX);
    std::string text;
    if ((entry.GetFlags() & wxZIP_LANG_ENC_UTF8) != 0) {
        const wxScopedCharBuffer utf8 = name.utf8_str();
        text.assign(utf8.data(), utf8.length());
    } else {
        std::string bytes;
        bytes.reserve(name.length());
        for (const wxUniChar c : name) {
            bytes += static_cast<char>(static_cast<unsigned char>(c.GetValue() & 0xFF));
        }
        text = toUtf8FromStored(bytes);
    }
    toForwardSlashesInZipPackage(text);
    return text;
}

// An open archive; the toolkit's own error messages stay quiet while it
// lives, as a damaged package is not the user's concern here.
class ZipReader {
public:
    explicit ZipReader(const std::string& package)
        : mFile(wxString::FromUTF8(package.c_str()), "rb")
    {
        if (mFile.IsOk()) {
            mZip = std::make_unique<wxZipInputStream>(mFile, wxConvISO8859_1);
        }
    }

    bool isOk() const { return mZip && mZip->IsOk(); }
    wxZipInputStream& stream() { return *mZip; }

    // The next entry, or null at the end or when the archive is damaged.
    std::unique_ptr<wxZipEntry> next()
    {
        return std::unique_ptr<wxZipEntry>(isOk() ? mZip->GetNextEntry() : nullptr);
    }

    bool endedCleanly() const
    {
        return mZip && (mZip->GetLastError() == wxSTREAM_NO_ERROR || mZip->GetLastError() == wxSTREAM_EOF);
    }

    // Appends the current entry's data; false when it is damaged or longer
    // than maxBytes.
    bool readEntry(std::string& bytes, std::size_t maxBytes)
    {
        char buffer[64 * 1024];
        for (;;) {
            // Asking for one byte past the limit tells a member that is too
            // long from one that ends exactly there.
            const std::size_t left = maxBytes - bytes.size();
            mZip->Read(buffer, left < sizeof buffer ? left + 1 : sizeof buffer);
            const std::size_t got = mZip->LastRead();
            bytes.append(buffer, got);
            if (bytes.size() > maxBytes) {
                return false;
            }
            if (got == 0 || !mZip->IsOk()) {
                break;
            }
        }
        return endedCleanly();
    }

private:
    wxLogNull mQuiet;
    wxFFileInputStream mFile;
    std::unique_ptr<wxZipInputStream> mZip;
};

} // namespace

bool listZipMembers(const std::string& package, std::vector<std::string>& names)
{
    names.clear();
    ZipReader reader(package);
    if (!reader.isOk()) {
        return false;
    }
    while (const std::unique_ptr<wxZipEntry> entry = reader.next()) {
        if (!entry->IsDir()) {
            names.push_back(memberName(*entry));
        }
    }
    // An archive the toolkit could not make sense of yields no entry and
    // ends in an error; one that lists its entries is readable.
    if (names.empty() && !reader.endedCleanly()) {
        return false;
    }
    return true;
}

bool readZipMember(const std::string& package, const std::string& member, std::string& bytes, std::size_t maxBytes)
{
    bytes.clear();
    std::string wanted = member;
    toForwardSlashesInZipPackage(wanted);
    ZipReader reader(package);
    while (const std::unique_ptr<wxZipEntry> entry = reader.next()) {
        if (entry->IsDir() || !equalIgnoringAsciiCase(memberName(*entry), wanted)) {
            continue;
        }
        if (!reader.readEntry(bytes, maxBytes)) {
            bytes.clear();
            return false;
        }
        return true;
    }
    return false;
}

// --- Reading entry by entry ---------------------------------------------------------

struct ZipPackageReader::Impl {
    explicit Impl(const std::string& package) : reader(package) {}
    ZipReader reader;
    std::unique_ptr<wxZipEntry> entry;
    std::string name;
    bool started = false;
};

ZipPackageReader::ZipPackageReader(const std::string& package) : mImpl(std::make_unique<Impl>(package)) {}

ZipPackageReader::~ZipPackageReader() = default;

bool ZipPackageReader::isOk() const
{
    return mImpl->reader.isOk() || (mImpl->started && mImpl->reader.endedCleanly());
}

bool ZipPackageReader::next()
{
    mImpl->started = true;
    mImpl->entry.reset();
    // An entry read to its end leaves the stream at its end: the archive
    // itself goes on.
    if (mImpl->reader.endedCleanly()) {
        mImpl->reader.stream().Reset();
    }
    mImpl->entry = mImpl->reader.next();
    mImpl->name = mImpl->entry ? memberName(*mImpl->entry) : std::string();
    return mImpl->entry != nullptr;
}

bool ZipPackageReader::endedCleanly() const
{
    return mImpl->reader.endedCleanly();
}

const std::string& ZipPackageReader::name() const
{
    return mImpl->name;
}

int64_t ZipPackageReader::statedSize() const
{
    return mImpl->entry ? static_cast<int64_t>(mImpl->entry->GetSize()) : -1;
}

bool ZipPackageReader::isFolder() const
{
    return mImpl->entry && mImpl->entry->IsDir();
}

bool ZipPackageReader::extractTo(int descriptor, uint64_t maxBytes, uint64_t& written)
{
    written = 0;
    if (!mImpl->entry) {
        return false;
    }
    wxZipInputStream& zip = mImpl->reader.stream();
    char buffer[64 * 1024];
    for (;;) {
        const uint64_t left = maxBytes - written;
        // One byte past the limit tells an entry that is too long from one
        // that ends exactly there.
        zip.Read(buffer, left < sizeof buffer ? static_cast<size_t>(left) + 1 : sizeof buffer);
        const size_t got = zip.LastRead();
        if (got > left) {
            return false;
        }
        if (got != 0 && !writeAll(descriptor, buffer, got)) {
            return false;
        }
        written += got;
        if (got == 0 || !zip.IsOk()) {
            break;
        }
    }
    return mImpl->reader.endedCleanly();
}

// --- Writing ---------------------------------------------------------------------------

namespace {

// The package's bytes go straight to the new file's descriptor; a refused
// write marks the stream failed, so that the archive is never taken for
// complete.
class DescriptorOutputStream : public wxOutputStream {
public:
    explicit DescriptorOutputStream(int descriptor) : mDescriptor(descriptor) {}
    bool failed() const { return mFailed; }

protected:
    size_t OnSysWrite(const void* buffer, size_t size) override
    {
        if (mFailed || !writeAll(mDescriptor, buffer, size)) {
            mFailed = true;
            m_lasterror = wxSTREAM_WRITE_ERROR;
            return 0;
        }
        mPosition += static_cast<wxFileOffset>(size);
        return size;
    }
    wxFileOffset OnSysTell() const override { return mPosition; }

private:
    int mDescriptor;
    wxFileOffset mPosition = 0;
    bool mFailed = false;
};

} // namespace

struct ZipPackageWriter::Impl {
    FileReplacement replacement;
    int descriptor = -1;
    std::unique_ptr<DescriptorOutputStream> file;
    std::unique_ptr<wxZipOutputStream> zip;
    bool failed = false;

    bool ok() const { return !failed && zip && zip->IsOk() && !file->failed(); }
    void closeDescriptor()
    {
        if (descriptor >= 0) {
            ::close(descriptor);
            descriptor = -1;
        }
    }
};

ZipPackageWriter::ZipPackageWriter() : mImpl(std::make_unique<Impl>()) {}

ZipPackageWriter::~ZipPackageWriter()
{
    discard();
}

bool ZipPackageWriter::create(const std::string& target)
{
    discard();
    mImpl = std::make_unique<Impl>();
    mImpl->descriptor = mImpl->replacement.create(target, 0666);
    if (mImpl->descriptor < 0) {
        mImpl->failed = true;
        return false;
    }
    mImpl->file = std::make_unique<DescriptorOutputStream>(mImpl->descriptor);
    // Names are written byte for byte as given.
    mImpl->zip = std::make_unique<wxZipOutputStream>(*mImpl->file, -1, wxConvISO8859_1);
    return mImpl->ok();
}

bool ZipPackageWriter::isOk() const
{
    return mImpl->ok();
}

bool ZipPackageWriter::addFile(const std::string& source, const std::string& entryName, bool& sourceOpened)
{
    sourceOpened = false;
    if (!mImpl->ok()) {
        return false;
    }
    wxLogNull quiet;
    const int input = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (input < 0) {
        return false;
    }
    sourceOpened = true;
    const wxString name(entryName.c_str(), wxConvISO8859_1, entryName.size());
    bool copied = mImpl->zip->PutNextEntry(name, wxDateTime::Now());
    char buffer[64 * 1024];
    while (copied) {
        const ssize_t count = ::read(input, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            copied = count == 0;
            break;
        }
        mImpl->zip->Write(buffer, static_cast<size_t>(count));
        copied = mImpl->ok() && mImpl->zip->LastWrite() == static_cast<size_t>(count);
    }
    ::close(input);
    copied = mImpl->zip->CloseEntry() && copied && mImpl->ok();
    if (!copied) {
        mImpl->failed = true;
    }
    return copied;
}

bool ZipPackageWriter::addBytes(const std::string& entryName, const std::string& bytes)
{
    if (!mImpl->ok()) {
        return false;
    }
    wxLogNull quiet;
    const wxString name(entryName.c_str(), wxConvISO8859_1, entryName.size());
    bool written = mImpl->zip->PutNextEntry(name, wxDateTime::Now());
    if (written && !bytes.empty()) {
        mImpl->zip->Write(bytes.data(), bytes.size());
        written = mImpl->ok() && mImpl->zip->LastWrite() == bytes.size();
    }
    written = mImpl->zip->CloseEntry() && written && mImpl->ok();
    if (!written) {
        mImpl->failed = true;
    }
    return written;
}

bool ZipPackageWriter::copyEntry(ZipPackageReader& reader)
{
    if (!mImpl->ok() || !reader.mImpl->entry) {
        return false;
    }
    wxLogNull quiet;
    // The writer takes the entry over.
    const bool copied = mImpl->zip->CopyEntry(reader.mImpl->entry.release(), reader.mImpl->reader.stream());
    if (!copied || !mImpl->ok()) {
        mImpl->failed = true;
        return false;
    }
    return true;
}

bool ZipPackageWriter::commit()
{
    if (!mImpl->zip) {
        return false;
    }
    wxLogNull quiet;
    // A closed archive stream no longer counts as OK: its own answer and
    // the file's tell whether everything was written.
    bool stored = mImpl->ok() && mImpl->zip->Close() && !mImpl->file->failed();
    mImpl->zip.reset();
    const std::string& target = mImpl->replacement.getTarget();
    stored = syncDescriptor(mImpl->descriptor, target) && stored;
    stored = ::closeDescriptor(mImpl->descriptor, target) && stored;
    mImpl->descriptor = -1;
    stored = stored && mImpl->replacement.install();
    if (!stored) {
        mImpl->failed = true;
        mImpl->replacement.discard();
    }
    return stored;
}

void ZipPackageWriter::discard()
{
    if (!mImpl) {
        return;
    }
    {
        wxLogNull quiet;
        mImpl->zip.reset();
    }
    mImpl->file.reset();
    mImpl->closeDescriptor();
    mImpl->replacement.discard();
}
