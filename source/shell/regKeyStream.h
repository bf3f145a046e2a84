#pragma once
// A binary stream over one value of the settings store: reading takes the
// value's bytes (a 32-bit stream version, then an object's own data), writing
// collects them in a bounded buffer and stores them when the stream closes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"

namespace host {
class SettingsStore;
}

// The most bytes one streamed value holds, version included.
constexpr size_t kPrefStreamBufferSize = 16300;
// The stream version this program writes and the newest it reads.
constexpr int32_t kPrefStreamVersion = kVersionNewest;

class regKeyStream : public baseIOStream {
public:
    enum Direction { in, out, inout };

    // A null store stands for a key that could not be opened: the stream is
    // invalid and stores nothing.
    regKeyStream(host::SettingsStore* store, const std::string& key, const std::string& valueName,
                 Direction direction);
    // For out and inout: stores the written bytes, unless a write did not fit.
    ~regKeyStream() override;

    // In and inout only: the value was read, holds a whole version and that
    // version is one this program reads.
    bool isValid() const;
    Direction getDirection() const { return mDirection; }
    // False once a write did not fit into the buffer.
    bool lastWriteSucceeded() const { return mWriteSucceeded; }

    void read(void* buffer, size_t count) override;
    // A write that does not fit is dropped and clears lastWriteSucceeded.
    void write(const void* buffer, size_t count) override;
    uint64_t tell() const override;
    void seek(uint64_t position) override;
    uint64_t remaining() const override;
    uint64_t size() const override;

private:
    host::SettingsStore* mStore;
    std::string mKey;
    std::string mValueName;
    Direction mDirection;
    std::unique_ptr<memoryBufferIOStream> mBuffer;
    bool mReadValid = false;
    bool mWriteSucceeded = false;
};
