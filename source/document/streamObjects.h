#pragma once
// Two small objects that live with the streams: the version record of an
// old record file, and a reader of text into a caller's fixed buffer.
#include <cstddef>
#include <cstdint>

#include "model/lobject.h"

// The version of an old record file, stored as one int16.
class fileVersion : public lobject {
public:
    static constexpr int16_t kType = 259;

    explicit fileVersion(int16_t version = 0) : mVersion(version) {}

    int16_t get() const { return mVersion; }
    void set(int16_t version) { mVersion = version; }

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

private:
    int16_t mVersion;
};

// Reads a text into a caller's buffer of a fixed capacity (not owned):
// streams before version 300 hold the characters up to and including a NUL,
// newer ones a counted string. The text always ends with a NUL inside the
// buffer; text that does not fit is cut (after an internal-error report).
// It is only ever read: writing one is an internal error and writes nothing.
class ioStringObs : public lobject {
public:
    static constexpr int16_t kType = 18;

    ioStringObs(char* buffer, size_t capacity) : mBuffer(buffer), mCapacity(capacity) {}

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }

private:
    char* mBuffer;
    size_t mCapacity;
};
