#include "document/pictIO.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "shell/fileString.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/blowfish.h"
#include "error/MessagingSystem.h"
#include "foundation/FileUtils.h"
#include "foundation/StrUtils.h"
#include "model/lobject.h"

namespace {

constexpr int kReadFailedMessage = 272030113;
constexpr long long kRecordNotWritten = 314002344;
constexpr long long kRawWriteOfAWholeRecord = 314012224;
// mLineStart once the text has ended.
constexpr int32_t kEndOfText = -100;

// The handle path's flags for the modes 0 to 4.
constexpr int kHandleRead = 0;
constexpr int kHandleWrite = 1;
constexpr int kHandleReadWrite = 2;
constexpr int kHandleExists = 0x4000;
constexpr int kHandleCreate = 0x1000;

int16_t int16At(const uint8_t* bytes)
{
    return static_cast<int16_t>(bytes[0] | (bytes[1] << 8));
}

void putInt16(uint8_t* bytes, int32_t value)
{
    bytes[0] = static_cast<uint8_t>(value);
    bytes[1] = static_cast<uint8_t>(value >> 8);
}

void reportReadFailed(int line)
{
    getMessagingSystem().report(__FILE_NAME__, line, kError, kReadFailedMessage);
}

void checkInPictIO(bool condition, const char* text, int line)
{
    if (!condition) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, line, -1, text);
    }
}

// The payload length of the record in the buffer: its length less the header.
int32_t payloadOf(const uint8_t* record)
{
    return std::max<int32_t>(0, int16At(record) - pictIO::kHeaderSize);
}

// Runs an object's read or write: a stream error is reported as a failed
// read and ends it (a cancel passes on). False after a failure.
template <class Action>
bool reportingStreamErrors(Action action, int line)
{
    try {
        action();
        return true;
    } catch (const baseIOStream::exception& error) {
        if (error.getCode() == baseIOStream::kCancelled) {
            throw;
        }
        reportReadFailed(line);
        return false;
    }
}

} // namespace

// --- Record streams ----------------------------------------------------------

pictIOStream::pictIOStream(pictIO& file, void* buffer, int32_t capacity, int32_t version, int32_t access)
    : buffIOStream(buffer, capacity, version, access), mFile(file)
{
    file.copyContextTo(*this);
}

int32_t pictIOStream::setVersion(int32_t version)
{
    mFile.mVersion = version;
    return buffIOStream::setVersion(version);
}

pictIOStreamOut::pictIOStreamOut(pictIO& file, int16_t recordType, bool confined)
    : pictIOStream(file, file.mBuffer.data() + pictIO::kHeaderSize, pictIO::kPayloadCapacity, kVersionNewest,
                   kAccessWrite),
      mConfined(confined)
{
    putInt16(file.mBuffer.data() + 2, recordType);
}

void pictIOStreamOut::write(const void* buffer, size_t count)
{
    if (!fits(count)) {
        if (count > static_cast<size_t>(pictIO::kPayloadCapacity)) {
            throw exception(kWriteFailed, "A value is larger than a record.");
        }
        if (mConfined) {
            mOverflowed = true;
            throw exception(kWriteFailed, "An enciphered object must fit one record.");
        }
        mFile.writeRecord(getPosition() + pictIO::kHeaderSize);
        putInt16(mFile.mBuffer.data() + 2, pictIO::kContinuationType);
        setPosition(0);
    }
    buffIOStream::write(buffer, count);
}

pictIOStreamIn::pictIOStreamIn(pictIO& file, int32_t version, bool confined)
    : pictIOStream(file, file.mBuffer.data() + pictIO::kHeaderSize, payloadOf(file.mBuffer.data()), version,
                   kAccessRead),
      mConfined(confined)
{
}

void pictIOStreamIn::require(size_t count)
{
    while (!fits(count)) {
        if (mConfined) {
            throw exception(kReadPastEnd);
        }
        int16_t length = 0;
        uint8_t* record = mFile.readRecord(length, false);
        if (record == nullptr) {
            throw exception(kReadPastEnd);
        }
        if (int16At(record + 2) != pictIO::kContinuationType) {
            mFile.mPushedBack = true;
            throw exception(kReadPastEnd);
        }
        resetBuffer(record + pictIO::kHeaderSize, payloadOf(record));
    }
}

void pictIOStreamIn::read(void* buffer, size_t count)
{
    require(count);
    buffIOStream::read(buffer, count);
}

void pictIOStreamIn::skip(size_t count)
{
    require(count);
    buffIOStream::skip(count);
}

uint64_t pictIOStreamIn::remaining() const
{
    return buffIOStream::remaining() + (mConfined ? 0 : mFile.bytesLeftInFile());
}

pictIOStreamInOldLib::pictIOStreamInOldLib(pictIO& file, int32_t version)
    : pictIOStream(file, file.getBuffer(), std::max<int32_t>(0, int16At(file.getBuffer())), version,
                   kAccessRead)
{
}

// --- The file -----------------------------------------------------------------

pictIO::pictIO() : mBuffer(static_cast<size_t>(kStandardBufferSize), 0) {}

pictIO::~pictIO()
{
    close();
}

void pictIO::resetTextState()
{
    mLineEnd = 0;
    mLinePos = 0;
    mLineStart = 0;
    mByteCount = 0;
    mTextEnded = false;
    mSkipLineFeed = false;
    mPushedBack = false;
}

int pictIO::open(const std::string& path, int mode, int handleMode)
{
    close();
    int flags = O_RDONLY;
    if (handleMode == 0 || handleMode == 1) {
        switch (mode) {
        case 1: flags = O_WRONLY; break;
        case 2: flags = O_RDWR; break;
        case 4: flags = O_RDWR | O_CREAT | O_TRUNC; break;
        default: flags = O_RDONLY; break;
        }
    } else {
        static const int kHandleFlags[] = {kHandleRead, kHandleWrite, kHandleReadWrite, kHandleExists, kHandleCreate};
        if (mode < 0 || mode > 4) {
            checkInPictIO(false, "handleMode flags", __LINE__);
            return -1;
        }
        switch (kHandleFlags[mode]) {
        case kHandleExists: return fileExists(path) ? 0 : -1;
        case kHandleWrite: flags = O_WRONLY; break;
        case kHandleReadWrite: flags = O_RDWR; break;
        case kHandleCreate: flags = O_RDWR | O_CREAT | O_TRUNC; break;
        default: flags = O_RDONLY; break;
        }
    }
    if (mode != 0 && flags != O_RDONLY && fileExists(path) && !isFileWritable(path)) {
        flags = O_RDONLY;
    }
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0) {
        return fd;
    }
    mFd = fd;
    mPath = path;
    resetTextState();
    return fd;
}

void pictIO::close()
{
    if (mFd >= 0) {
        ::close(mFd);
        mFd = -1;
    }
}

void pictIO::seek(int64_t offset, int origin)
{
    const int whence = origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : SEEK_SET;
    if (mFd >= 0) {
        lseek(mFd, static_cast<off_t>(offset), whence);
    }
    resetTextState();
}

uint64_t pictIO::bytesLeftInFile() const
{
    if (mFd < 0) {
        return 0;
    }
    struct stat info {};
    const off_t position = lseek(mFd, 0, SEEK_CUR);
    if (fstat(mFd, &info) != 0 || position < 0 || info.st_size <= position) {
        return 0;
    }
    return static_cast<uint64_t>(info.st_size - position);
}

void pictIO::clearBuffer()
{
    std::fill(mBuffer.begin(), mBuffer.end(), uint8_t(0));
}

std::vector<uint8_t> pictIO::payloadBytes(int32_t length) const
{
    const auto start = mBuffer.begin() + kHeaderSize;
    return std::vector<uint8_t>(start, start + length);
}

void pictIO::setPayload(const std::vector<uint8_t>& bytes)
{
    std::copy(bytes.begin(), bytes.end(), mBuffer.begin() + kHeaderSize);
}

int32_t pictIO::rawRead(void* buffer, int32_t count)
{
    if (mFd < 0 || count <= 0) {
        return 0;
    }
    auto* bytes = static_cast<uint8_t*>(buffer);
    int32_t got = 0;
    while (got < count) {
        const ssize_t n = ::read(mFd, bytes + got, static_cast<size_t>(count - got));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw kSystemFault;
        }
        if (n == 0) {
            break;
        }
        got += static_cast<int32_t>(n);
    }
    mByteCount += got;
    return got;
}

int32_t pictIO::rawWrite(const void* data, int32_t count)
{
    if (mFd < 0 || count <= 0) {
        return 0;
    }
    const auto* bytes = static_cast<const uint8_t*>(data);
    int32_t written = 0;
    while (written < count) {
        const ssize_t n = ::write(mFd, bytes + written, static_cast<size_t>(count - written));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            break;
        }
        written += static_cast<int32_t>(n);
    }
    mByteCount += written;
    return written;
}

void pictIO::writeRecord(int32_t length)
{
    putInt16(mBuffer.data(), length);
    if (rawWrite(mBuffer.data(), length) < 1) {
        reportInternalError(__FILE_NAME__, __LINE__, kRecordNotWritten);
    }
}

void pictIO::copyContextTo(baseIOStream& stream)
{
    stream.setDocument(mDocument);
    stream.setManagedDocument(mManagedDocument);
    stream.setOwnerObject(mOwnerObject);
    stream.setCurrentPlan(mPlan);
    stream.setRecordFlags(mRecordFlags);
    stream.setLibraryStream(mFromLibrary);
    stream.setRecordContext(mRecordContext);
}

uint8_t* pictIO::readRecord(int16_t& length, bool throwAtEnd)
{
    if (mPushedBack) {
        mPushedBack = false;
        length = int16At(mBuffer.data());
        if (length > 0) {
            return mBuffer.data();
        }
    }
    uint8_t header[2];
    length = rawRead(header, 2) < 2 ? 0 : int16At(header);
    if (length < 0) {
        clearBuffer();
        throw kBadRecord;
    }
    if (length > 0) {
        if (length > mBufferSize) {
            mBufferSize = length + length / 10;
            mBuffer.assign(static_cast<size_t>(mBufferSize), 0);
        } else {
            clearBuffer();
        }
        putInt16(mBuffer.data(), length);
        const int32_t rest = std::max(0, length - 2);
        if (rawRead(mBuffer.data() + 2, rest) == rest) {
            return mBuffer.data();
        }
        reportReadFailed(__LINE__);
        clearBuffer();
        length = 0;
    } else {
        // At the end the buffer holds no record: one pushed back now is the
        // end again, not the last record once more.
        clearBuffer();
    }
    if (throwAtEnd) {
        throw kBadRecord;
    }
    return nullptr;
}

pictIO::LegacyRecord* pictIO::takeLegacyRecord()
{
    if (mNextLegacyRecord >= mLegacyRecords.size()) {
        return nullptr;
    }
    return &mLegacyRecords[mNextLegacyRecord++];
}

bool pictIO::readObject(lobject& object)
{
    const bool enciphered = !mKey.empty();
    pictIOStreamIn in(*this, mVersion, enciphered);
    bool readable = true;
    if (enciphered) {
        const int32_t payload = payloadOf(mBuffer.data());
        if (payload % 8 != 0) {
            reportReadFailed(__LINE__);
            readable = false;
        } else {
            std::vector<uint8_t> plain;
            blowfishDecrypt(BlowfishKey(mKey), payloadBytes(payload), plain);
            setPayload(plain);
        }
    }
    if (readable) {
        readable = reportingStreamErrors(
            [&] {
                object.read(in);
                object.readReferences(in);
            },
            __LINE__);
    }
    object.convertAfterRead(*this);
    object.afterRead(in);
    return readable;
}

int32_t pictIO::readRecordArray(int32_t minItemSize, const std::function<void(baseIOStream&)>& readItem)
{
    pictIOStreamIn in(*this, mVersion);
    int32_t count = 0;
    int32_t done = 0;
    reportingStreamErrors(
        [&] {
            if (mVersion >= kVersionObjectUnpadded) {
                count = in.readInt32();
            } else {
                count = in.readInt16();
                in.skip(2);
            }
            if (count < 1) {
                checkInPictIO(false, "numItems > 0", __LINE__);
                return;
            }
            if (static_cast<uint64_t>(count) * static_cast<uint64_t>(std::max(minItemSize, 1)) > in.remaining()) {
                throw baseIOStream::exception(baseIOStream::kBadData, "The array holds more items than its record.");
            }
            for (; done < count; ++done) {
                readItem(in);
            }
        },
        __LINE__);
    return done;
}

void pictIO::writeObject(lobject& object)
{
    if (!object.isWrittenAsRecord()) {
        return;
    }
    const int16_t type = object.getRecordType();
    checkInPictIO(type != 0, "header->objectType != 0", __LINE__);
    clearBuffer();
    const bool enciphered = !mKey.empty();
    pictIOStreamOut out(*this, type, enciphered);
    const bool written = reportingStreamErrors(
        [&] {
            object.write(out);
            object.writeReferences(out);
        },
        __LINE__);
    if (!written && out.hasOverflowed()) {
        return;
    }
    int32_t payload = out.payloadLength();
    if (enciphered) {
        // An enciphered object is one record: data that its padding would
        // carry beyond the payload is refused, not split.
        if (payload > kMaxEncipheredData) {
            reportReadFailed(__LINE__);
            return;
        }
        std::vector<uint8_t> cipher;
        blowfishEncrypt(BlowfishKey(mKey), payloadBytes(payload), cipher);
        checkInPictIO(cipher.size() <= static_cast<size_t>(kPayloadCapacity), "encryptedData.size() <= length", __LINE__);
        setPayload(cipher);
        payload = static_cast<int32_t>(cipher.size());
    }
    writeRecord(payload + kHeaderSize);
}

char* pictIO::readLine(char* buffer, int32_t size)
{
    if (buffer == nullptr || size < 1 || mLineStart == kEndOfText) {
        return nullptr;
    }
    const int32_t capacity = static_cast<int32_t>(mBuffer.size());
    char* text = reinterpret_cast<char*>(mBuffer.data());
    for (;;) {
        if (mSkipLineFeed && mLinePos < mLineEnd) {
            mSkipLineFeed = false;
            if (text[mLinePos] == '\n') {
                ++mLinePos;
            }
        }
        int32_t end = mLinePos;
        while (end < mLineEnd && text[end] != '\r' && text[end] != '\n' && text[end] != '\0') {
            ++end;
        }
        const bool lineEnded = end < mLineEnd;
        const bool bufferFull = mLinePos == 0 && mLineEnd == capacity;
        if (!lineEnded && !mTextEnded && !bufferFull) {
            // Keep the start of the line and fill the rest of the buffer.
            std::memmove(text, text + mLinePos, static_cast<size_t>(mLineEnd - mLinePos));
            mLineEnd -= mLinePos;
            mLinePos = 0;
            const int32_t got = rawRead(text + mLineEnd, capacity - mLineEnd);
            mTextEnded = got == 0;
            mLineEnd += got;
            continue;
        }
        if (!lineEnded && end == mLinePos) {
            mLineStart = kEndOfText;
            return nullptr;
        }
        mLineStart = mLinePos;
        int32_t length = std::min(end - mLinePos, size - 1);
        std::memcpy(buffer, text + mLinePos, static_cast<size_t>(length));
        while (length > 0 && (buffer[length - 1] == ' ' || buffer[length - 1] == '\t')) {
            --length;
        }
        buffer[length] = '\0';
        mLinePos = end;
        if (lineEnded) {
            const char terminator = text[mLinePos++];
            if (terminator == '\r') {
                if (mLinePos < mLineEnd) {
                    mLinePos += text[mLinePos] == '\n' ? 1 : 0;
                } else {
                    mSkipLineFeed = true;
                }
            }
        }
        return buffer;
    }
}

char* pictIO::readConfigLine(char* buffer, int32_t size, int16_t& lineNumber)
{
    if (buffer == nullptr || size < 2) {
        return nullptr;
    }
    for (;;) {
        // One byte is kept free for the closing ';'.
        if (readLine(buffer, size - 1) == nullptr) {
            return nullptr;
        }
        ++lineNumber;
        char* start = buffer;
        while (*start == ' ' || *start == '\t') {
            ++start;
        }
        // Bytes of multi-byte characters are never ';', so the first ';' is
        // always a separator.
        if (char* comment = std::strchr(start, ';')) {
            *comment = '\0';
        }
        if (*start == '\0') {
            continue;
        }
        char* out = start;
        for (const char* in = start; *in != '\0';) {
            if (*in != ' ') {
                *out++ = *in++;
                continue;
            }
            const char* run = in;
            while (*run == ' ') {
                ++run;
            }
            if (run - in >= 2) {
                *out++ = ';';
            } else if (*run != '\0') {
                *out++ = ' ';
            }
            in = run;
        }
        if (out == start || out[-1] != ';') {
            *out++ = ';';
        }
        *out = '\0';
        return start;
    }
}

std::string pictIO::backupName(const std::string& path)
{
    const fileString name(path);
    std::string extension = name.getExtension();
    if (extension.size() > 3 && floorCharValue(extension[3]) >= 0 && floorCharValue(extension[3]) <= 11) {
        extension[2] = 'B';
    } else {
        extension = ".PBK";
    }
    return name.getPathWithoutExtension() + extension;
}

bool pictIO::makeBackup()
{
    if (mPath.empty()) {
        return false;
    }
    const std::string target = backupName(mPath);
    if (fileExists(target)) {
        deleteFile(target);
    }
    if (std::rename(mPath.c_str(), target.c_str()) != 0) {
        return false;
    }
    mPath = target;
    return true;
}

int32_t pictIO::readBytes(void* buffer, int32_t count)
{
    return rawRead(buffer, count);
}

int32_t pictIO::readIntoBuffer(int32_t count)
{
    checkInPictIO(count <= mBufferSize, "nbytes <= piBufferSize", __LINE__);
    return rawRead(mBuffer.data(), std::clamp(count, 0, mBufferSize));
}

int32_t pictIO::writeBytes(const void* data, int32_t count)
{
    if (count == 32767) {
        reportInternalError(__FILE_NAME__, __LINE__, kRawWriteOfAWholeRecord);
    }
    return rawWrite(data, count);
}

int32_t pictIO::writeBuffer(int32_t count)
{
    checkInPictIO(count >= 0, "nbytes >= 0", __LINE__);
    checkInPictIO(count <= mBufferSize, "nbytesToCompare <= toUnsignedInt(piBufferSize)", __LINE__);
    return rawWrite(mBuffer.data(), std::clamp(count, 0, mBufferSize));
}

int32_t pictIO::writeText(const std::string& text)
{
    checkInPictIO(text.size() <= static_cast<size_t>(mBufferSize), "strlen(buf) <= toUnsignedInt(piBufferSize)", __LINE__);
    return rawWrite(text.data(), static_cast<int32_t>(std::min(text.size(), static_cast<size_t>(mBufferSize))));
}
