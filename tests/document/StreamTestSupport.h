#pragma once
// Helpers of the stream and record-file tests.
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "common/TestSupport.h"
#include "document/baseIOStream.h"

namespace stream_test {

// The code of the stream error the action throws; -1 when it throws none.
inline int errorCodeOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const baseIOStream::exception& error) {
        return error.getCode();
    }
    return -1;
}

// A file of a fresh temporary folder holding the bytes.
inline std::filesystem::path fileWith(const std::string& name, const std::string& bytes)
{
    const auto path = testing_support::makeTempFolder("stream") / name;
    testing_support::writeFile(path, bytes);
    return path;
}

// A stream over bytes that counts as a file, as plan files are read.
class FileBytesStream : public memoryBufferIOStream {
public:
    explicit FileBytesStream(std::vector<uint8_t> bytes) : memoryBufferIOStream(std::move(bytes))
    {
        keepWindowedTransfers();
    }
    bool isFileStream() const override { return true; }
};

// What the object writes to a file.
template <class Written>
std::vector<uint8_t> fileBytesOf(Written& object)
{
    FileBytesStream stream({});
    object.write(stream);
    return stream.bytes();
}

// Writes the source document to a file and reads the file into the target,
// as saving and opening again does.
template <class Doc>
void saveAndOpen(Doc& source, Doc& target)
{
    FileBytesStream out({});
    source.write(out);
    FileBytesStream in(out.bytes());
    target.read(in);
}

} // namespace stream_test
