#pragma once
// The binary stream every reader and writer uses. Values are little-endian and
// move field by field; strings are an int32 length n followed by n bytes and a
// NUL. Failures throw baseIOStream::exception with a code.
#include <bit>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <exception>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "document/FileVersions.h"

class Document;
class basePlan;
class lobject;
class managedDocument;
class ProgressShow;

class baseIOStream {
public:
    // Stream error codes.
    static constexpr int kReadPastEnd = 0;
    static constexpr int kBadData = 1;
    static constexpr int kNotAPlanFile = 2;
    static constexpr int kVersionRefused = 3;
    static constexpr int kCancelled = 4;
    static constexpr int kNoFile = 5;
    static constexpr int kWriteFailed = 6;

    // Access of a stream.
    static constexpr int32_t kAccessRead = 0;
    static constexpr int32_t kAccessWrite = 1;
    static constexpr int32_t kAccessReadWrite = 2;

    class exception : public std::exception {
    public:
        explicit exception(int code, std::string text = {});
        int getCode() const { return mCode; }
        const char* what() const noexcept override { return mText.c_str(); }

    private:
        int mCode;
        std::string mText;
    };

    // The newest version, for reading and writing.
    baseIOStream();
    baseIOStream(int32_t version, int32_t access);
    virtual ~baseIOStream();
    baseIOStream(const baseIOStream&) = delete;
    baseIOStream& operator=(const baseIOStream&) = delete;

    // The version of the data being read; the newest version when writing.
    // Answers the version set.
    virtual int32_t setVersion(int32_t version);
    // True where byte runs must move one byte per call (streams over records
    // that never split a value between two records, and the in-memory
    // streams, which give the same bytes either way).
    virtual bool transfersByteWise() const { return false; }
    // True for streams over files: tagged objects carry a length only there.
    virtual bool isFileStream() const { return false; }
    virtual void skip(size_t count);
    // The bytes of data: a fixed buffer's capacity, a vector's or file's length.
    virtual uint64_t size() const = 0;
    virtual void seek(uint64_t position) = 0;
    virtual uint64_t tell() const = 0;
    // False only for a file stream whose file could not be opened.
    virtual bool isOk() const { return true; }
    virtual void read(void* buffer, size_t count) = 0;
    virtual void write(const void* buffer, size_t count) = 0;
    // Bytes left to read, for checking counts and lengths before they size
    // anything; an upper bound where data continues in further records.
    virtual uint64_t remaining() const = 0;
    // What tell() and remaining() answer, told from the window where the
    // stream has said where its window lies (a file being read), without a
    // call to the stream: the frame of every object read asks for both.
    uint64_t quickTell() const
    {
        return mOrigin != nullptr ? mOriginPosition + static_cast<uint64_t>(mCursor - mOrigin) : tell();
    }
    uint64_t quickRemaining() const
    {
        if (mOrigin == nullptr) {
            return remaining();
        }
        const uint64_t position = mOriginPosition + static_cast<uint64_t>(mCursor - mOrigin);
        return position < mOriginLength ? mOriginLength - position : 0;
    }

    int32_t getVersion() const { return mVersion; }
    int32_t getAccess() const { return mAccess; }
    // Versions of 816 and below that are odd: the oldest floor bodies had two
    // sets of defaults, told apart this way.
    bool isOddLegacyVersion() const { return mVersion <= kVersionOddLegacyLast && (mVersion % 2) != 0; }

    // Objects written and read without marker and length (undo snapshots):
    // taken from the bound document's undo-writing state.
    bool isCompactObjects() const { return mCompactObjects; }
    void setCompactObjects(bool compact) { mCompactObjects = compact; }

    // The stream carries a library element: readers then drop identities and
    // keep its symbols out of the document.
    bool isLibraryStream() const { return mFromLibrary; }
    void setLibraryStream(bool library) { mFromLibrary = library; }

    Document* getDocument() const { return mDocument; }
    // Binds the document; a bound document also decides isCompactObjects.
    void setDocument(Document* document);
    // The document for identities: the bound document, else the managed one
    // (library databases, copied data).
    managedDocument* getManagedDocument() const;
    void setManagedDocument(managedDocument* document) { mManagedDocument = document; }

    // The plan whose objects a plan reader is reading, null otherwise.
    basePlan* getCurrentPlan() const { return mCurrentPlan; }
    void setCurrentPlan(basePlan* plan) { mCurrentPlan = plan; }

    // Context handed over from a record file.
    lobject* getOwnerObject() const { return mOwnerObject; }
    void setOwnerObject(lobject* owner) { mOwnerObject = owner; }
    int32_t getRecordContext() const { return mRecordContext; }
    void setRecordContext(int32_t context) { mRecordContext = context; }
    int32_t getRecordFlags() const { return mRecordFlags; }
    void setRecordFlags(int32_t flags) { mRecordFlags = flags; }

    // The unit system the stream's objects are created and read in (each
    // object read switches the reading thread to it and back); unset leaves
    // the thread's current system.
    const std::optional<bool>& getReadUnitsMetric() const { return mReadUnitsMetric; }
    void setReadUnitsMetric(std::optional<bool> metric) { mReadUnitsMetric = metric; }

    // What readers of old versions found for the readers of the classes derived
    // from theirs and for later conversions; kept with the stream, so that
    // streams read on different threads do not share them.
    struct LegacyReadWords {
        // The CAD flag word of files before version 945, weight bits cleared.
        uint32_t cadFlagWord = 0;
        // The CAD attribute byte of files before version 950.
        uint8_t cadAttributeByte = 0;
        // The last line of an old record file carried a non-zero polyline word.
        bool linePolyWord = false;
        // The 16-bit flag word of box records before version 926.
        uint16_t boxFlagWord = 0;
    };
    LegacyReadWords& legacyWords() { return mLegacyWords; }
    const LegacyReadWords& legacyWords() const { return mLegacyWords; }

    // The dialog told the progress of a long read (not owned). Once the user
    // has cancelled it, the next report throws kCancelled.
    ProgressShow* getProgress() const { return mProgress; }
    void setProgress(ProgressShow* progress) { mProgress = progress; }

    // The records being read, innermost last: a tagged object whose record
    // carries a length pushes the position of its end, one without a length
    // pushes kNoRecordEnd, and both pop when the object is read.
    static constexpr uint64_t kNoRecordEnd = UINT64_MAX;
    void pushRecordEnd(uint64_t end) { mRecordEnds.push_back(end); }
    void popRecordEnd();
    // Whether the innermost record being read carries a length.
    bool hasRecordLength() const { return !mRecordEnds.empty() && mRecordEnds.back() != kNoRecordEnd; }
    // The bytes from the current position to the end of the innermost record;
    // 0 without a record length or when the position is at or past that end.
    uint64_t bytesLeftInRecord() const;

    // True the first time a key is noted on this stream: reports about
    // skipped data are given once per kind, not once per object.
    bool noteFirstTime(const std::string& key) { return mNotedKeys.insert(key).second; }

    // A run of bytes: one read or write, or one call per byte on streams that
    // transfer byte-wise. Runs that lie inside the stream's window are copied
    // straight from or into it (the same bytes either way).
    void readBytes(void* buffer, size_t count)
    {
        if (fitsRead(count)) {
            takeFromWindow(buffer, count);
            return;
        }
        readBytesSlow(buffer, count);
    }
    void writeBytes(const void* buffer, size_t count)
    {
        if (fitsWrite(count)) {
            putIntoWindow(buffer, count);
            return;
        }
        writeBytesSlow(buffer, count);
    }
    // The next count bytes, in place, when the window holds them all: the
    // position moves past them, as reading them one value at a time would.
    // Null, and nothing read, otherwise (the caller then reads each value).
    const uint8_t* takeWindowRun(size_t count)
    {
        if (!fitsRead(count)) {
            return nullptr;
        }
        const uint8_t* const run = mCursor;
        mCursor += count;
        if (count > 4 && mProgress != nullptr && progressCheckDue(count)) {
            reportWindowProgress();
        }
        return run;
    }
    // Copies the run into the window when it fits there (the same bytes as
    // any other way of writing it), without asking the stream anything;
    // false, and nothing written, otherwise.
    bool writeBytesIntoWindow(const void* buffer, size_t count)
    {
        if (!fitsWrite(count)) {
            return false;
        }
        putIntoWindow(buffer, count);
        return true;
    }
    // The next count bytes of the window, in place, for the caller to fill
    // at once: the position moves past them. Null, and nothing moved, when
    // the window has no room for them all (the caller then writes them
    // through the stream).
    uint8_t* takeWriteWindowRun(size_t count)
    {
        if (!fitsWrite(count)) {
            return nullptr;
        }
        uint8_t* const run = mCursor;
        mCursor += count;
        return run;
    }

    // Typed values.
    uint8_t readUInt8() { return readValue<uint8_t>(); }
    int8_t readInt8() { return static_cast<int8_t>(readUInt8()); }
    int16_t readInt16() { return static_cast<int16_t>(readValue<uint16_t>()); }
    uint16_t readUInt16() { return readValue<uint16_t>(); }
    int32_t readInt32() { return static_cast<int32_t>(readValue<uint32_t>()); }
    uint32_t readUInt32() { return readValue<uint32_t>(); }
    int64_t readInt64() { return static_cast<int64_t>(readValue<uint64_t>()); }
    float readFloat() { return std::bit_cast<float>(readValue<uint32_t>()); }
    double readDouble() { return std::bit_cast<double>(readValue<uint64_t>()); }
    bool readBool() { return readUInt8() != 0; }
    // Four bytes; byte k holds bits 8k to 8k + 7.
    std::bitset<32> readBitSet32() { return std::bitset<32>(readUInt32()); }
    // An int32 length n, then n + 1 bytes (the text and a NUL). Text that is not
    // valid UTF-8 was written by older programs in Windows-1252 and is converted.
    std::string readString();
    // A presence byte and, when it is set, an int32 into the holder, which is
    // made (holding -1) when missing. Answers whether a value was present.
    bool readOptionalValue(std::unique_ptr<int32_t>& holder);

    void writeUInt8(uint8_t value) { writeValue(value); }
    void writeInt8(int8_t value) { writeUInt8(static_cast<uint8_t>(value)); }
    void writeInt16(int16_t value) { writeValue(static_cast<uint16_t>(value)); }
    void writeUInt16(uint16_t value) { writeValue(value); }
    void writeInt32(int32_t value) { writeValue(static_cast<uint32_t>(value)); }
    void writeUInt32(uint32_t value) { writeValue(value); }
    void writeInt64(int64_t value) { writeValue(static_cast<uint64_t>(value)); }
    void writeFloat(float value) { writeValue(std::bit_cast<uint32_t>(value)); }
    void writeDouble(double value) { writeValue(std::bit_cast<uint64_t>(value)); }
    void writeBool(bool value) { writeUInt8(value ? 1 : 0); }
    void writeBitSet32(const std::bitset<32>& bits) { writeUInt32(static_cast<uint32_t>(bits.to_ulong())); }
    void writeString(const std::string& text);

    // Throws kBadData unless count items of itemSize bytes can still be read.
    void checkCount(int64_t count, size_t itemSize) const;

    // A place in the window, for a writer that comes back to patch a value
    // there (a record's length) without seeking back and forth.
    struct WindowMark {
        uint8_t* at = nullptr;
        uint64_t generation = 0;
    };
    WindowMark markWindow() const { return {mCursor, mWindowGeneration}; }
    // The bytes written since the mark when all of them went into the same
    // window, which still holds them; -1 otherwise (the window was moved,
    // flushed or closed since, or the stream has none).
    int64_t windowBytesSince(const WindowMark& mark) const
    {
        if (mark.at == nullptr || mark.generation != mWindowGeneration || mCursor == nullptr || mCursor < mark.at ||
            mCursor > mWriteEnd) {
            return -1;
        }
        return mCursor - mark.at;
    }
    // Writes the value over the four bytes at the mark, as a seek there and
    // a write would, and leaves the position; only where
    // windowBytesSince(mark) is at least 4.
    void rewriteUInt32AtMark(const WindowMark& mark, uint32_t value) { std::memcpy(mark.at, &value, sizeof value); }

protected:
    // Tells the progress dialog where a read stands, at most every 100 ms.
    void reportProgress();

    // The window: bytes of the stream's own buffer that typed values move
    // through without a call to the stream. From mCursor on, reads may take
    // the bytes up to mReadEnd and writes may fill them up to mWriteEnd; an
    // end at or behind the cursor sends every such transfer to read() or
    // write(). A stream that keeps a window takes its position from the
    // cursor; streams without one leave all three null.
    uint8_t* mCursor = nullptr;
    uint8_t* mReadEnd = nullptr;
    uint8_t* mWriteEnd = nullptr;
    // Counts the windows set: a mark of an earlier one is stale.
    uint64_t mWindowGeneration = 0;
    // Null while the window's origin is not known.
    const uint8_t* mOrigin = nullptr;
    uint64_t mOriginPosition = 0;
    uint64_t mOriginLength = 0;
    // Setting a window forgets its origin: a stream that knows it says so
    // again after.
    void setWindow(uint8_t* cursor, uint8_t* readEnd, uint8_t* writeEnd)
    {
        ++mWindowGeneration;
        mCursor = cursor;
        mReadEnd = readEnd;
        mWriteEnd = writeEnd;
        mOrigin = nullptr;
    }
    // The window's origin: the byte at origin lies at the stream position
    // given, and the stream holds length bytes in all, for as long as the
    // window stays; only a stream whose tell() and remaining() answer
    // exactly that from the cursor (whatever moves the cursor) sets one.
    void setWindowOrigin(const uint8_t* origin, uint64_t position, uint64_t length)
    {
        mOrigin = origin;
        mOriginPosition = position;
        mOriginLength = length;
    }
    void closeWindow() { setWindow(nullptr, nullptr, nullptr); }
    // True for streams whose reads of more than four bytes tell the progress
    // dialog where they stand (streams over files).
    virtual bool reportsReadProgress() const { return false; }
    // Reads through the window ask the clock whether a report is due once
    // per this many bytes (0: on every read of more than four bytes). Asking
    // the clock costs more than reading a value, and a dialog showing
    // percents cannot tell apart positions closer than that.
    void setProgressStride(int64_t bytes) { mProgressStride = bytes < 0 ? 0 : bytes; }

private:
    static_assert(std::endian::native == std::endian::little, "values are copied as stored, little-endian");

    static bool fitsBefore(const uint8_t* cursor, const uint8_t* end, size_t count)
    {
        const std::ptrdiff_t room = end - cursor;
        return room >= 0 && count <= static_cast<size_t>(room);
    }
    bool fitsRead(size_t count) const { return fitsBefore(mCursor, mReadEnd, count); }
    bool fitsWrite(size_t count) const { return fitsBefore(mCursor, mWriteEnd, count); }
    void takeFromWindow(void* buffer, size_t count)
    {
        // A run of no bytes takes nothing, from a closed window (no bytes at
        // all) too.
        if (count == 0) {
            return;
        }
        std::memcpy(buffer, mCursor, count);
        mCursor += count;
        if (count > 4 && mProgress != nullptr && progressCheckDue(count)) {
            reportWindowProgress();
        }
    }
    // Whether the reads through the window have taken the stride since the
    // clock was last asked.
    bool progressCheckDue(size_t count)
    {
        mProgressCredit -= static_cast<int64_t>(count);
        return mProgressCredit <= 0;
    }
    void putIntoWindow(const void* buffer, size_t count)
    {
        if (count == 0) {
            return;
        }
        std::memcpy(mCursor, buffer, count);
        mCursor += count;
    }
    template <class Unsigned>
    Unsigned readValue()
    {
        Unsigned value;
        if (fitsRead(sizeof value)) {
            takeFromWindow(&value, sizeof value);
        } else {
            read(&value, sizeof value);
        }
        return value;
    }
    template <class Unsigned>
    void writeValue(Unsigned value)
    {
        if (fitsWrite(sizeof value)) {
            putIntoWindow(&value, sizeof value);
        } else {
            write(&value, sizeof value);
        }
    }
    void readBytesSlow(void* buffer, size_t count);
    void writeBytesSlow(const void* buffer, size_t count);
    void reportWindowProgress();


    int32_t mVersion = kVersionNewest;
    int32_t mAccess = kAccessReadWrite;
    bool mFromLibrary = false;
    bool mCompactObjects = false;
    int32_t mRecordContext = 0;
    Document* mDocument = nullptr;
    managedDocument* mManagedDocument = nullptr;
    lobject* mOwnerObject = nullptr;
    basePlan* mCurrentPlan = nullptr;
    int32_t mRecordFlags = 0;
    uint32_t mLastProgressTick = 0;
    ProgressShow* mProgress = nullptr;
    int64_t mProgressStride = 0;
    int64_t mProgressCredit = 0;
    std::vector<uint64_t> mRecordEnds;
    std::set<std::string> mNotedKeys;
    std::optional<bool> mReadUnitsMetric;
    LegacyReadWords mLegacyWords;
};

// The values of a run that takeWindowRun answered, taken in turn. Taking
// more bytes than the run holds is a fault of the reader: it throws and
// copies nothing.
class WindowRun {
public:
    WindowRun(const uint8_t* run, size_t count) : mAt(run), mEnd(run + count) {}

    template <class Value>
    Value take()
    {
        static_assert(std::is_trivially_copyable_v<Value>);
        if (static_cast<size_t>(mEnd - mAt) < sizeof(Value)) {
            throw baseIOStream::exception(baseIOStream::kReadPastEnd, "A record has more values than its run holds.");
        }
        Value value;
        std::memcpy(&value, mAt, sizeof value);
        mAt += sizeof value;
        return value;
    }

private:
    const uint8_t* mAt;
    const uint8_t* mEnd;
};

// A stream over a fixed buffer of known capacity that the caller owns. Reads
// and writes beyond the capacity throw (kReadPastEnd, kWriteFailed) and move
// nothing; a seek beyond it stops at the end.
class buffIOStream : public baseIOStream {
public:
    buffIOStream(void* buffer, int32_t capacity, int32_t version, int32_t access);

    bool transfersByteWise() const override { return true; }
    void skip(size_t count) override;
    uint64_t size() const override { return static_cast<uint64_t>(mCapacity); }
    void seek(uint64_t position) override;
    uint64_t tell() const override { return static_cast<uint64_t>(mPosition); }
    void read(void* buffer, size_t count) override;
    void write(const void* buffer, size_t count) override;
    uint64_t remaining() const override { return static_cast<uint64_t>(mCapacity - mPosition); }

protected:
    uint8_t* data() const { return mBuffer; }
    // Puts the stream over another buffer, at position 0.
    void resetBuffer(void* buffer, int32_t capacity);
    int32_t getPosition() const { return mPosition; }
    void setPosition(int32_t position) { mPosition = position; }
    int32_t getCapacity() const { return mCapacity; }
    // Whether count more bytes fit from the position on.
    bool fits(size_t count) const { return count <= static_cast<size_t>(mCapacity - mPosition); }

private:
    uint8_t* mBuffer;
    int32_t mCapacity;
    int32_t mPosition = 0;
};

// A stream over the caller's byte vector; writes grow the vector, a seek
// beyond its end stops at the end.
class Dyn_BuffIOStream : public baseIOStream {
public:
    Dyn_BuffIOStream(std::vector<uint8_t>& bytes, int32_t version, int32_t access);

    bool transfersByteWise() const override { return true; }
    void skip(size_t count) override;
    uint64_t size() const override { return mBytes.size(); }
    void seek(uint64_t position) override;
    uint64_t tell() const override { return position(); }
    void read(void* buffer, size_t count) override;
    void write(const void* buffer, size_t count) override;
    uint64_t remaining() const override { return mBytes.size() - position(); }

protected:
    // The vector may be changed only through the stream while the stream
    // reads or writes it: the stream's window points into its bytes.
    std::vector<uint8_t>& vector() const { return mBytes; }
    void setPosition(size_t position);
    // Called by the constructor of a class derived further that moves no
    // bytes its own way (it changes what the stream reports, not how it
    // reads and writes): its values are then copied in place, as the base's
    // are, rather than each through read() and write(). A class derived
    // from it again is taken to have transfers of its own unless it calls
    // this too.
    void keepWindowedTransfers() { mWindowedType = &typeid(*this); }

private:
    size_t position() const { return mCursor != nullptr ? static_cast<size_t>(mCursor - mBytes.data()) : mPosition; }
    // Puts the window over the vector's bytes, at the position: reads and
    // writes in place, writes that grow the vector go to write().
    void openWindow();

    std::vector<uint8_t>& mBytes;
    size_t mPosition = 0;
    // The stream's class is derived further and may move bytes its own way.
    bool mOwnTransfers = false;
    // The class derived further that moves no bytes of its own, if any.
    const std::type_info* mWindowedType = nullptr;
};

namespace stream_detail {
// Holds the vector of a stream that owns its bytes, built before the stream.
struct OwnedBytes {
    std::vector<uint8_t> mOwnedBytes;
};
} // namespace stream_detail

// A stream over bytes it owns (copied data, undo snapshots, tests); writes
// grow them, and a seek beyond their end throws kReadPastEnd.
class memoryBufferIOStream : private stream_detail::OwnedBytes, public Dyn_BuffIOStream {
public:
    // The newest version, for reading and writing, no bytes.
    memoryBufferIOStream();
    // Over the bytes given, at position 0, newest version.
    explicit memoryBufferIOStream(std::vector<uint8_t> bytes);
    memoryBufferIOStream(int32_t version, int32_t access, size_t initialCapacity);

    void seek(uint64_t position) override;
    bool isFileStream() const override { return mFileLike; }
    // The bytes are read and written as a file's are (tagged objects carry
    // their lengths): copies of a file's records read as the file.
    void setFileLike(bool fileLike) { mFileLike = fileLike; }

    const std::vector<uint8_t>& bytes() const { return mOwnedBytes; }

    // Empties the buffer, writes the bytes and goes back to position 0.
    void assign(const void* bytes, size_t count);
    // Copies all size() bytes into the caller's buffer; the position stays.
    void copyTo(void* buffer);

private:
    bool mFileLike = false;
};

