#pragma once
// The binary stream every reader and writer uses. Values are little-endian and
// move field by field; strings are an int32 length n followed by n bytes and a
// NUL. Failures throw baseIOStream::exception with a code.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <set>
#include <string>
#include <vector>

#include "document/FileVersions.h"

class Document;
class basePlan;

class baseIOStream {
public:
    // Stream error codes.
    static constexpr int kReadPastEnd = 0;
    static constexpr int kBadData = 1;
    static constexpr int kCancelled = 4;
    static constexpr int kNoFile = 5;
    static constexpr int kWriteFailed = 6;

    class exception : public std::exception {
    public:
        explicit exception(int code, std::string text = {});
        int getCode() const { return mCode; }
        const char* what() const noexcept override { return mText.c_str(); }

    private:
        int mCode;
        std::string mText;
    };

    baseIOStream() = default;
    virtual ~baseIOStream();
    baseIOStream(const baseIOStream&) = delete;
    baseIOStream& operator=(const baseIOStream&) = delete;

    virtual void read(void* buffer, size_t count) = 0;
    virtual void write(const void* buffer, size_t count) = 0;
    virtual void skip(size_t count);
    virtual uint64_t tell() const = 0;
    virtual void seek(uint64_t position) = 0;
    // Bytes left to read, for checking counts and lengths before they size anything.
    virtual uint64_t remaining() const = 0;
    virtual bool isFileStream() const { return false; }

    // The version of the data being read; the newest version when writing.
    int32_t getVersion() const { return mVersion; }
    void setVersion(int32_t version) { mVersion = version; }

    bool isUndoStream() const { return mUndo; }
    void setUndoStream(bool undo) { mUndo = undo; }

    Document* getDocument() const { return mDocument; }
    void setDocument(Document* document) { mDocument = document; }

    // The plan whose objects a plan reader is reading, null otherwise.
    basePlan* getCurrentPlan() const { return mCurrentPlan; }
    void setCurrentPlan(basePlan* plan) { mCurrentPlan = plan; }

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

    // Typed values.
    uint8_t readUInt8();
    int8_t readInt8() { return static_cast<int8_t>(readUInt8()); }
    int16_t readInt16();
    uint16_t readUInt16() { return static_cast<uint16_t>(readInt16()); }
    int32_t readInt32();
    uint32_t readUInt32() { return static_cast<uint32_t>(readInt32()); }
    int64_t readInt64();
    float readFloat();
    double readDouble();
    bool readBool() { return readUInt8() != 0; }
    // An int32 length n, then n + 1 bytes (the text and a NUL). Text that is not
    // valid UTF-8 was written by older programs in Windows-1252 and is converted.
    std::string readString();

    void writeUInt8(uint8_t value);
    void writeInt8(int8_t value) { writeUInt8(static_cast<uint8_t>(value)); }
    void writeInt16(int16_t value);
    void writeUInt16(uint16_t value) { writeInt16(static_cast<int16_t>(value)); }
    void writeInt32(int32_t value);
    void writeUInt32(uint32_t value) { writeInt32(static_cast<int32_t>(value)); }
    void writeInt64(int64_t value);
    void writeFloat(float value);
    void writeDouble(double value);
    void writeBool(bool value) { writeUInt8(value ? 1 : 0); }
    void writeString(const std::string& text);

    // Throws kBadData unless count items of itemSize bytes can still be read.
    void checkCount(int64_t count, size_t itemSize) const;

private:
    int32_t mVersion = kVersionNewest;
    bool mUndo = false;
    Document* mDocument = nullptr;
    basePlan* mCurrentPlan = nullptr;
    std::vector<uint64_t> mRecordEnds;
    std::set<std::string> mNotedKeys;
};

// A stream over bytes in memory (copied data, undo snapshots, tests).
class memoryIOStream : public baseIOStream {
public:
    memoryIOStream() = default;
    explicit memoryIOStream(std::vector<uint8_t> bytes) : mBytes(std::move(bytes)) {}

    void read(void* buffer, size_t count) override;
    void write(const void* buffer, size_t count) override;
    uint64_t tell() const override { return mPosition; }
    void seek(uint64_t position) override;
    uint64_t remaining() const override { return mBytes.size() - mPosition; }

    const std::vector<uint8_t>& bytes() const { return mBytes; }

private:
    std::vector<uint8_t> mBytes;
    size_t mPosition = 0;
};
