#include "foundation/ZipPackage.h"

#include <algorithm>
#include <memory>

#include <wx/log.h>
#include <wx/wfstream.h>
#include <wx/zipstrm.h>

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
