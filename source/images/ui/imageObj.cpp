/*
 * Loads a picture from a path, an archive entry or raw bytes, keeps it as a toolkit image with a
 * separate alpha plane beside it, and writes it to and reads it from a stream. Loading goes
 * through loadFromBytes, which settles the picture kind, refuses oversized headers before decoding
 * and fills the alpha plane. loadFromPath adds the warning messages and the size given in the file
 * name, which may need the pixel size and so comes after the load. write and read must keep the
 * same field order.
 */
#include "images/imageObj.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <locale>
#include <sstream>

#include <wx/image.h>
#include <wx/imaggif.h>
#include <wx/imagjpeg.h>
#include <wx/imagpcx.h>
#include <wx/imagpng.h>
#include <wx/imagtiff.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include "document/baseIOStream.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "foundation/StrUtils.h"
#include "foundation/Units.h"
#include "images/PictureHeader.h"
#include "shell/fileString.h"

namespace {

// The picture kinds the program reads, in the order they are tried on bytes
// of unknown kind. Other toolkit handlers are never offered outside bytes.
constexpr std::array<int32_t, 6> kReadableTypes = {imageObj::kTypeBmp, imageObj::kTypeTif, imageObj::kTypeGif,
                                                   imageObj::kTypePng, imageObj::kTypeJpeg, imageObj::kTypePcx};

bool isReadableType(int32_t type)
{
    return std::find(kReadableTypes.begin(), kReadableTypes.end(), type) != kReadableTypes.end();
}

// Finds the toolkit's handler for a kind and registers one on first need. Looking first keeps a
// kind from being registered twice. The result is null for a kind outside the switch that the
// toolkit has no handler for.
wxImageHandler* handlerFor(int32_t type)
{
    if (wxImageHandler* handler = wxImage::FindHandler(static_cast<wxBitmapType>(type))) {
        return handler;
    }
    wxImageHandler* added = nullptr;
    switch (type) {
    case imageObj::kTypeBmp:
        added = new wxBMPHandler;
        break;
    case imageObj::kTypeTif:
        added = new wxTIFFHandler;
        break;
    case imageObj::kTypeGif:
        added = new wxGIFHandler;
        break;
    case imageObj::kTypePng:
        added = new wxPNGHandler;
        break;
    case imageObj::kTypeJpeg:
        added = new wxJPEGHandler;
        break;
    case imageObj::kTypePcx:
        added = new wxPCXHandler;
        break;
    default:
        return nullptr;
    }
    // The toolkit's handler list owns the handler from here on, so neither this function nor a
    // caller deletes it.
    wxImage::AddHandler(added);
    return added;
}

bool endsWith(const std::string& text, const char* ending)
{
    const std::string tail(ending);
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The kind a file name's ending names; the given kind for other endings.
int32_t typeFromName(const std::string& name, int32_t type)
{
    const std::string lower = toLowerAscii(name);
    if (endsWith(lower, ".thm") || endsWith(lower, ".jpg")) {
        return imageObj::kTypeJpeg;
    }
    if (endsWith(lower, ".bmp")) {
        return imageObj::kTypeBmp;
    }
    if (endsWith(lower, ".gif")) {
        return imageObj::kTypeGif;
    }
    if (endsWith(lower, ".png")) {
        return imageObj::kTypePng;
    }
    if (endsWith(lower, ".pcx")) {
        return imageObj::kTypePcx;
    }
    if (endsWith(lower, ".tif")) {
        return imageObj::kTypeTif;
    }
    return type;
}

bool hasArchiveMarker(const std::string& name)
{
    return toLowerAscii(name).find("#zip:") != std::string::npos;
}

// The stem of a path: the file name without folder and extension.
std::string stemOf(const std::string& path)
{
    // Only the last dot is cut later on, so decimals inside the name survive: "a/b(3.5x2).jpg"
    // gives "b(3.5x2)".
    const size_t slash = path.find_last_of("/\\");
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos) {
        name.erase(dot);
    }
    return name;
}

// The classic locale makes the dot the decimal sign whatever the user's locale is. Text that does
// not start with a number gives 0, which parseSizeFromName treats like a side that was not given.
double parseNumber(const std::string& text)
{
    double value = 0.0;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    in >> value;
    return in.fail() ? 0.0 : value;
}

} // namespace

imageObj::imageObj() : mImage(std::make_unique<wxImage>()) {}

imageObj::imageObj(const wxImage& image) : mImage(std::make_unique<wxImage>(image)) {}

imageObj::imageObj(const std::string& path, bool quiet) : mImage(std::make_unique<wxImage>()), mQuiet(quiet)
{
    loadFromPath(path);
}

// An empty picture has no pixels to copy (the toolkit refuses to copy one).
imageObj::imageObj(const imageObj& other)
    : mImage(std::make_unique<wxImage>(other.mImage->IsOk() ? other.mImage->Copy() : wxImage()))
{
    copyAttributes(other);
}

imageObj& imageObj::operator=(const imageObj& other)
{
    if (this != &other) {
        *mImage = *other.mImage;
        copyAttributes(other);
    }
    return *this;
}

imageObj::~imageObj() = default;

// Copies the attributes but not the pixels, which the callers take over themselves. mKeptPixels is
// emptied and not copied, so the target keeps no bytes from the picture it held before.
void imageObj::copyAttributes(const imageObj& other)
{
    mLoadFailed = other.mLoadFailed;
    mQuiet = other.mQuiet;
    mJpegQuality = other.mJpegQuality;
    mFileType = other.mFileType;
    mAlpha = other.mAlpha;
    mKeepDib = other.mKeepDib;
    mKeptPixels.clear();
    mNameWidth = other.mNameWidth;
    mNameHeight = other.mNameHeight;
    mHasNameSize = other.mHasNameSize;
}

bool imageObj::isOk() const
{
    return mImage->IsOk();
}

int imageObj::getWidth() const
{
    return mImage->IsOk() ? mImage->GetWidth() : 0;
}

int imageObj::getHeight() const
{
    return mImage->IsOk() ? mImage->GetHeight() : 0;
}

// The plane counts only when it has exactly one byte per pixel. Methods that read mAlpha by pixel
// position test this first and pass over a plane of another size.
bool imageObj::hasCompleteAlpha() const
{
    return isOk() && mAlpha.size() == static_cast<size_t>(getWidth()) * static_cast<size_t>(getHeight());
}

void imageObj::setKeepDib(bool keep)
{
    mKeepDib = keep;
    mKeptPixels.clear();
}

// Every kind but these four counts as lossy, TIF included, and that makes write store the picture
// as JPEG.
bool imageObj::isLossyType() const
{
    return mFileType != kTypeBmp && mFileType != kTypeGif && mFileType != kTypePng && mFileType != kTypePcx;
}

// An archive entry is decoded as the kind its name ends in, other files as the kind the caller
// gives. Messages are left to the caller, and a false result leaves the current pixels in place.
bool imageObj::loadFile(const std::string& name, int32_t type, int index)
{
    std::vector<uint8_t> bytes;
    if (hasArchiveMarker(name)) {
        if (!fileString(name).readArchiveEntry(bytes)) {
            return false;
        }
        return loadFromBytes(bytes.data(), bytes.size(), typeFromName(name, type), index);
    }
    if (!readPictureFileBytes(name, bytes)) {
        return false;
    }
    return loadFromBytes(bytes.data(), bytes.size(), type, index);
}

// A width of zero means that nothing was refused. loadFromBytes clears both numbers at its start
// and sets them when the header claims too much.
bool imageObj::refusedAsTooLarge(uint64_t& width, uint64_t& height) const
{
    width = mRefusedWidth;
    height = mRefusedHeight;
    return mRefusedWidth != 0;
}

// Decodes into a local image and takes it over only on success, so a failed load leaves the
// current pixels, alpha plane and file type as they were. With kTypeAny the kind is found by
// probing; with another type no probing is done and the bytes must be of that type. An index of -1
// asks the toolkit for its default picture in a file that holds several.
bool imageObj::loadFromBytes(const uint8_t* bytes, size_t count, int32_t type, int index)
{
    mRefusedWidth = 0;
    mRefusedHeight = 0;
    // Silences the toolkit's own log messages until this method returns; the result value carries
    // the failure.
    wxLogNull noToolkitMessages;
    wxMemoryInputStream stream(bytes, count);
    // Bytes of unknown kind are offered only to the kinds the program reads,
    // so no other decoder ever sees outside data.
    int32_t detected = type;
    if (type == kTypeAny) {
        for (const int32_t candidate : kReadableTypes) {
            wxImageHandler* handler = handlerFor(candidate);
            stream.SeekI(0);
            if (handler != nullptr && handler->CanRead(stream)) {
                detected = candidate;
                break;
            }
        }
        stream.SeekI(0);
    }
    // When no probe matched, detected is still kTypeAny, which is not in the list, and the load
    // ends here.
    if (!isReadableType(detected) || handlerFor(detected) == nullptr) {
        return false;
    }
    // The decoders reserve the pixels the header claims before they find
    // that the data is short: a claim beyond what a picture may hold never
    // reaches them.
    PictureHeaderSize claimed;
    // A header whose size cannot be read does not stop the load; the decoder then judges the bytes
    // itself.
    if (readPictureHeaderSize(bytes, count, detected, index, claimed) && pictureTooLarge(claimed)) {
        mRefusedWidth = claimed.width;
        mRefusedHeight = claimed.height;
        return false;
    }
    wxImage loaded;
    if (!loaded.LoadFile(stream, static_cast<wxBitmapType>(detected), index) || !loaded.IsOk()) {
        return false;
    }
    *mImage = loaded;
    const size_t pixels = static_cast<size_t>(mImage->GetWidth()) * static_cast<size_t>(mImage->GetHeight());
    if (mImage->GetWidth() > 0 && mImage->GetHeight() > 0 && mImage->HasAlpha()) {
        const unsigned char* alpha = mImage->GetAlpha();
        // The plane must be copied before ConvertAlphaToMask, which removes the alpha channel from
        // the toolkit image.
        mAlpha.assign(alpha, alpha + pixels);
        // Only fully transparent pixels take the mask colour.
        mImage->ConvertAlphaToMask(1);
    }
    mFileType = detected;
    // A masked picture without its own alpha gets a plane from the mask.
    applyMaskToAlpha(false);
    return true;
}

// Fails early and silently for an empty or missing path, with the current picture untouched. Past
// that point the old pixels are dropped, so a file that cannot be decoded leaves an empty picture.
// Such a failure is reported and flagged in mLoadFailed unless the picture is quiet.
bool imageObj::loadFromPath(const std::string& path)
{
    if (path.empty()) {
        return false;
    }
    const fileString file(path);
    if (!file.isReadable() && !file.existsInArchive()) {
        return false;
    }
    mImage->Destroy();
    if (loadFile(path, kTypeAny, -1)) {
        double width = 0.0;
        double height = 0.0;
        // A name that gives one side only takes the other from the pixel proportions, so this must
        // follow the load.
        if (parseSizeFromName(path, width, height)) {
            mNameWidth = width;
            mNameHeight = height;
            mHasNameSize = true;
        }
        return true;
    }
    if (!mQuiet) {
        uint64_t width = 0;
        uint64_t height = 0;
        if (refusedAsTooLarge(width, height)) {
            getMessagingSystem().report("source/imageobj", __LINE__, kWarning, kPictureTooLargeMessage, nullptr, {},
                                        MessageValues{MessageValue(path), MessageValue(std::to_string(width)),
                                                      MessageValue(std::to_string(height))});
        } else {
            getMessagingSystem().report("source/imageobj", __LINE__, kWarning, kUnreadablePictureMessage, nullptr,
                                        {}, MessageValues{MessageValue(path)});
        }
        mLoadFailed = true;
    }
    return false;
}

// Reads a size after the last opening parenthesis of the file name, as a small state machine over
// the two sides. "photo(3_5x2).jpg" gives 3.5 by 2, because an underscore stands for the decimal
// point. "(h4)" switches to the height at once, and the width follows from the pixels. A lone
// number is a width: "(3)" on a 600 by 400 picture gives 3 by 400 * 3 / 600 = 2. An unexpected
// character rejects the name. The closing parenthesis may be missing, and text after it is
// ignored.
bool imageObj::parseSizeFromName(const std::string& path, double& width, double& height) const
{
    const std::string stem = stemOf(path);
    const size_t open = stem.find_last_of('(');
    if (open == std::string::npos) {
        return false;
    }
    enum State { kReadingWidth = 1, kReadingHeight = 2, kDone = 3 };
    State state = kReadingWidth;
    std::string widthText;
    std::string heightText;
    for (size_t i = open + 1; i < stem.size() && state != kDone; ++i) {
        const char c = stem[i];
        const bool inWidth = state == kReadingWidth;
        std::string& text = inWidth ? widthText : heightText;
        const std::string& otherText = inWidth ? heightText : widthText;
        const char skipped = inWidth ? 'w' : 'h';
        const char other = inWidth ? 'h' : 'w';
        const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (lower == skipped) {
            continue;
        }
        if (lower == other || c == '-' || lower == 'x') {
            // A side may be given only once.
            if (!otherText.empty()) {
                return false;
            }
            state = inWidth ? kReadingHeight : kReadingWidth;
            continue;
        }
        if (c == ')') {
            state = kDone;
            continue;
        }
        if (c == '_') {
            text += '.';
            continue;
        }
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.') {
            return false;
        }
        text += c;
    }
    if (widthText.empty() && heightText.empty()) {
        return false;
    }
    width = widthText.empty() ? 0.0 : parseNumber(widthText);
    height = heightText.empty() ? 0.0 : parseNumber(heightText);
    if (width > 0.0 && height <= 0.0) {
        // Guards the division below: without loaded pixels there are no proportions to derive the
        // height from.
        if (getWidth() == 0) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getWidth() != 0");
            return false;
        }
        height = getHeight() * width / getWidth();
    } else if (height > 0.0 && width <= 0.0) {
        if (getHeight() == 0) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "getHeight() != 0");
            return false;
        }
        width = getWidth() * height / getHeight();
    }
    return width > 0.0 && height > 0.0;
}

int32_t imageObj::getNameWidthInUnits() const
{
    return mHasNameSize ? static_cast<int32_t>(mNameWidth * gRoundUnitsPerInch * gLengthSubdivisions) : 0;
}

int32_t imageObj::getNameHeightInUnits() const
{
    return mHasNameSize ? static_cast<int32_t>(mNameHeight * gRoundUnitsPerInch * gLengthSubdivisions) : 0;
}

// Unlike loadFromPath, this reports nothing, sets no failure flag and does not read a size from
// the name.
bool imageObj::loadIfExists(const std::string& path)
{
    const fileString file(path);
    if (!file.exists() && !file.existsInArchive()) {
        return false;
    }
    return loadFile(path, kTypeAny, -1);
}

// An empty picture is stored with a byte count of zero. Otherwise the pixels are encoded as JPEG
// for lossy kinds and as PNG for the rest, while the stored mFileType still names the kind the
// picture had.
void imageObj::write(baseIOStream& stream) const
{
    stream.writeDouble(mNameWidth);
    stream.writeDouble(mNameHeight);
    stream.writeBool(mHasNameSize);
    stream.writeInt32(mJpegQuality);
    stream.writeInt32(mFileType);
    wxMemoryOutputStream encoded;
    if (isOk()) {
        wxLogNull noToolkitMessages;
        const int32_t storedType = isLossyType() ? kTypeJpeg : kTypePng;
        wxImage image = *mImage;
        if (storedType == kTypeJpeg) {
            image.SetOption(wxIMAGE_OPTION_QUALITY, mJpegQuality);
        }
        if (handlerFor(storedType) == nullptr ||
            !image.SaveFile(encoded, static_cast<wxBitmapType>(storedType))) {
            throw baseIOStream::exception(baseIOStream::kWriteFailed, "A picture could not be encoded.");
        }
    }
    const size_t size = static_cast<size_t>(encoded.GetLength());
    // The count is stored as a signed 32-bit number, so a longer encoding cannot be represented.
    if (size > static_cast<size_t>(INT32_MAX)) {
        throw baseIOStream::exception(baseIOStream::kWriteFailed, "A picture is too large to store.");
    }
    std::vector<uint8_t> bytes(size);
    if (size > 0) {
        encoded.CopyTo(bytes.data(), size);
    }
    stream.writeInt32(static_cast<int32_t>(size));
    stream.writeBytes(bytes.data(), bytes.size());
}

void imageObj::read(baseIOStream& stream)
{
    mNameWidth = stream.readDouble();
    mNameHeight = stream.readDouble();
    mHasNameSize = stream.readBool();
    mJpegQuality = stream.readInt32();
    mFileType = stream.readInt32();
    const int32_t count = stream.readInt32();
    stream.checkCount(count, 1);
    // Tested before the buffer is allocated: when the record length is known, a damaged count
    // cannot ask for more memory than the record has bytes left.
    if (stream.hasRecordLength() && static_cast<uint64_t>(count) > stream.bytesLeftInRecord()) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A picture is longer than its record.");
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(count));
    stream.readBytes(bytes.data(), bytes.size());
    // Cleared before the empty case returns, so a picture read as empty does not keep earlier
    // pixels.
    mImage->Destroy();
    mAlpha.clear();
    if (count == 0) {
        return;
    }
    // The bytes decide the kind, and a successful load overwrites the mFileType read above: a BMP
    // picture was stored as PNG and comes back as kTypePng.
    if (!loadFromBytes(bytes.data(), bytes.size(), kTypeAny, -1)) {
        uint64_t width = 0;
        uint64_t height = 0;
        if (refusedAsTooLarge(width, height)) {
            throw baseIOStream::exception(baseIOStream::kBadData, "A stored picture claims " + std::to_string(width) +
                                                                      " by " + std::to_string(height) +
                                                                      " pixels, more than a picture may hold.");
        }
        throw baseIOStream::exception(baseIOStream::kBadData, "A stored picture is damaged.");
    }
}

bool getImageFileSize(const std::string& path, int32_t& width, int32_t& height)
{
    imageObj picture(path, false);
    if (!picture.isOk() || !picture.getHasNameSize()) {
        return false;
    }
    width = picture.getNameWidthInUnits();
    height = picture.getNameHeightInUnits();
    return true;
}
