#pragma once
// Record files: the per-floor files, CAD files and libraries of older
// releases and several data files of the program. A record file is a run of
// records, each an int16 length (its 4 header bytes included), an int16 record
// type and the payload; an object longer than one record goes on in records
// of type 999. The same class reads text data files line by line.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "document/baseIOStream.h"

class Document;
class basePlan;
class lobject;
class managedDocument;
class pictIO;

// The stream over the records of a record file (made by pictIO): it carries
// the file's context and sets the file's version with its own.
class pictIOStream : public buffIOStream {
public:
    int32_t setVersion(int32_t version) override;

protected:
    pictIOStream(pictIO& file, void* buffer, int32_t capacity, int32_t version, int32_t access);
    pictIO& mFile;
};

// Writes one object into the payload of the record in the file's buffer,
// writing out full records and going on in continuation records. Confined,
// the object must fit one record: running out of room throws kWriteFailed
// and marks the stream overflowed instead of writing anything.
class pictIOStreamOut : public pictIOStream {
public:
    pictIOStreamOut(pictIO& file, int16_t recordType, bool confined);
    void write(const void* buffer, size_t count) override;
    bool hasOverflowed() const { return mOverflowed; }
    // The bytes of the payload written so far.
    int32_t payloadLength() const { return getPosition(); }

private:
    bool mConfined;
    bool mOverflowed = false;
};

// Reads one object from the payload of the current record, going on into
// the continuation records that follow. A record of another type ends the
// data (it is left for the next readRecord). Confined, the data ends with
// the payload.
class pictIOStreamIn : public pictIOStream {
public:
    pictIOStreamIn(pictIO& file, int32_t version, bool confined = false);
    void read(void* buffer, size_t count) override;
    void skip(size_t count) override;
    uint64_t remaining() const override;

private:
    // Makes room for count bytes, moving into continuation records.
    void require(size_t count);
    bool mConfined;
};

// Reads the whole current record, header included (old libraries).
class pictIOStreamInOldLib : public pictIOStream {
public:
    pictIOStreamInOldLib(pictIO& file, int32_t version);
};

class pictIO {
public:
    // Thrown by value by readRecord.
    enum exception { kSystemFault = 0, kBadRecord = 1 };

    static constexpr int32_t kStandardBufferSize = 32766; // the longest standard record
    static constexpr int32_t kHeaderSize = 4;
    static constexpr int32_t kPayloadCapacity = kStandardBufferSize - kHeaderSize;
    // The most object data a key lets one record hold: enciphered data is
    // padded to whole blocks of 8 bytes.
    static constexpr int32_t kMaxEncipheredData = kPayloadCapacity / 8 * 8;
    static constexpr int16_t kContinuationType = 999;

    pictIO();
    ~pictIO();
    pictIO(const pictIO&) = delete;
    pictIO& operator=(const pictIO&) = delete;

    // Opens the file and answers its descriptor, negative on failure. With
    // handleMode 0 or 1: mode 0, 3 and 5 read, 1 writes, 2 reads and writes,
    // 4 reads and writes a file created or emptied; any mode but 0 reads only
    // when the file exists and may not be written. With another handleMode,
    // modes 0 to 4 stand for read, write, read and write, a test that the file
    // exists (0 when it does, -1 otherwise; nothing stays open) and create.
    int open(const std::string& path, int mode, int handleMode = 0);
    void close();
    bool isOpen() const { return mFd >= 0; }
    // origin 0 start, 1 current, 2 end; resets the text and byte-count state.
    void seek(int64_t offset, int origin);

    // The next record in the buffer (header included), null at the end or
    // (with throwAtEnd) exception kBadRecord. A negative length throws
    // kBadRecord; a record cut short by the end of the file is reported and
    // ends the data.
    uint8_t* readRecord(int16_t& length, bool throwAtEnd);
    // The next readRecord answers the current record again: a reader that
    // finds a record not meant for it leaves it to the next one.
    void unreadRecord() { mPushedBack = true; }
    // Reads the current record into the object (deciphering it with a key).
    // False when its data was damaged (reported): the object holds what was
    // read before the damage.
    bool readObject(lobject& object);
    // The record in the buffer is read again by the next readRecord (a
    // reader that looked at a record meant for the next reader).
    void pushBackRecord() { mPushedBack = true; }
    // Writes the object as one record, or more without a key.
    void writeObject(lobject& object);
    // Reads the array in the current record (a record of an old file that
    // holds several items): the count (an int32 from version 300, before an
    // int16 and two bytes passed over), then readItem once for each item. A
    // count below 1 is a failed check and reads nothing; a count the rest of
    // the file cannot hold at minItemSize bytes an item is reported as
    // damaged data and reads nothing. A stream error is reported and ends
    // the array with the items read before it; a cancel passes on. Answers
    // the number of items read whole.
    int32_t readRecordArray(int32_t minItemSize, const std::function<void(baseIOStream&)>& readItem);

    // The next text line (ended by CR, LF, CR LF or NUL), at most size - 1
    // characters without trailing blanks; null at the end of the text.
    char* readLine(char* buffer, int32_t size);
    // The next configuration line that holds something: leading blanks and
    // tabs skipped, cut at the first ';', each run of two or more blanks
    // turned into one ';' and ended with one ';'. lineNumber counts the
    // lines read.
    char* readConfigLine(char* buffer, int32_t size, int16_t& lineNumber);
    // Renames the file to its backup name (house.pl3 to house.pB3, data.txt
    // to data.PBK), replacing an older backup.
    bool makeBackup();
    // The backup name of a path.
    static std::string backupName(const std::string& path);

    // Raw transfers of old formats; each adds to the byte count.
    int32_t readBytes(void* buffer, int32_t count);
    int32_t readIntoBuffer(int32_t count);
    int32_t writeBytes(const void* data, int32_t count);
    int32_t writeBuffer(int32_t count);
    int32_t writeText(const std::string& text);

    uint8_t* getBuffer() { return mBuffer.data(); }
    int32_t getBufferSize() const { return mBufferSize; }
    int32_t getByteCount() const { return mByteCount; }
    const std::string& getPath() const { return mPath; }
    // Names the file without opening it (a file to be written later).
    void setPath(const std::string& path) { mPath = path; }
    // The bytes from the file position to the end of the file.
    uint64_t bytesLeftInFile() const;

    int32_t getVersion() const { return mVersion; }
    void setVersion(int32_t version) { mVersion = version; }

    // Records of an old file that later records refer to, in file order:
    // each waits for the object whose data it carries, which takes it and
    // registers itself as that record's object.
    struct LegacyRecord {
        int16_t type = 0;
        lobject* object = nullptr;
    };
    void queueLegacyRecord(int16_t type) { mLegacyRecords.push_back(LegacyRecord{type, nullptr}); }
    // The next record no object has taken yet; null when none is left.
    LegacyRecord* takeLegacyRecord();
    // The object made for a taken record.
    static void registerLegacyObject(LegacyRecord& record, lobject* object) { record.object = object; }
    const std::vector<LegacyRecord>& getLegacyRecords() const { return mLegacyRecords; }
    // Set when an object found no record it needed: the file is damaged.
    bool hasFailed() const { return mFailed; }
    void setFailed() { mFailed = true; }
    // When set, object payloads are enciphered with it.
    const std::string& getKey() const { return mKey; }
    void setKey(const std::string& key) { mKey = key; }

    // The context handed to every record stream made on the file.
    void setDocument(Document* document) { mDocument = document; }
    Document* getDocument() const { return mDocument; }
    void setManagedDocument(managedDocument* document) { mManagedDocument = document; }
    managedDocument* getManagedDocument() const { return mManagedDocument; }
    void setOwnerObject(lobject* owner) { mOwnerObject = owner; }
    void setPlan(basePlan* plan) { mPlan = plan; }
    basePlan* getPlan() const { return mPlan; }
    void setRecordFlags(int32_t flags) { mRecordFlags = flags; }
    void setLibrary(bool library) { mFromLibrary = library; }
    void setRecordContext(int32_t context) { mRecordContext = context; }

private:
    friend class pictIOStream;
    friend class pictIOStreamOut;
    friend class pictIOStreamIn;

    void clearBuffer();
    void resetTextState();
    // The first bytes of the payload of the record in the buffer, and
    // replacing them.
    std::vector<uint8_t> payloadBytes(int32_t length) const;
    void setPayload(const std::vector<uint8_t>& bytes);
    // read() of the system until count bytes came or the file ended; a fault
    // of the system throws kSystemFault.
    int32_t rawRead(void* buffer, int32_t count);
    int32_t rawWrite(const void* data, int32_t count);
    // Writes the record in the buffer with the length given.
    void writeRecord(int32_t length);
    void copyContextTo(baseIOStream& stream);

    std::vector<uint8_t> mBuffer;
    int32_t mBufferSize = kStandardBufferSize;
    int mFd = -1;
    int32_t mLineEnd = 0;
    int32_t mLinePos = 0;
    int32_t mByteCount = 0;
    int32_t mLineStart = 0;
    bool mTextEnded = false;
    bool mSkipLineFeed = false;
    bool mPushedBack = false;
    std::string mPath;
    std::string mKey;
    Document* mDocument = nullptr;
    managedDocument* mManagedDocument = nullptr;
    lobject* mOwnerObject = nullptr;
    basePlan* mPlan = nullptr;
    int32_t mRecordFlags = 0;
    bool mFromLibrary = false;
    int32_t mRecordContext = 0;
    int32_t mVersion = -1;
    std::vector<LegacyRecord> mLegacyRecords;
    size_t mNextLegacyRecord = 0;
    bool mFailed = false;
};
