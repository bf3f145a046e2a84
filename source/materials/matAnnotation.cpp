/*
 * Reads the annotations of old materials lists and looks up values in their text. Reading sets the
 * buffer's size from the stored header; the text then comes from inline bytes or from the text
 * object, which calls back into readText. Lookups scan the text afresh on each call, and writing
 * only reports an error.
 */
#include "materials/matAnnotation.h"

#include <cstring>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"

std::string_view matAnnotation::text() const
{
    if (mBuffer.empty()) {
        return {};
    }
    // The text ends at the first zero byte, not at the buffer's size: "Price:5" in a 100-byte
    // buffer gives 7 characters. The view points into the buffer and is valid only until the next
    // read.
    return std::string_view(mBuffer.c_str(), std::strlen(mBuffer.c_str()));
}

void matAnnotation::read(baseIOStream& stream)
{
    const int32_t v = stream.getVersion();
    if (v < kVersionObjectUnpadded) {
        stream.skip(4 + 8);
    }
    mFormat = stream.readInt32();
    // For other formats no size or words are read from the stream, and the zeros mean there is no
    // text.
    if (mFormat >= 1 && mFormat <= 2) {
        mSize = stream.readInt32();
        mWord1 = stream.readInt32();
        mWord2 = stream.readInt32();
    } else {
        mSize = 0;
        mWord1 = 0;
        mWord2 = 0;
    }
    mBuffer.clear();
    // An annotation's text fits one old record.
    constexpr int32_t kMaxTextSize = 32766;
    if (mSize < 0 || mSize > kMaxTextSize) {
        throw baseIOStream::exception(baseIOStream::kBadData, "A material annotation has a damaged text size.");
    }
    if (mSize > 0) {
        mBuffer.assign(static_cast<size_t>(mSize), '\0');
        if (mFormat == 1) {
            for (int32_t i = 0; i < mSize; ++i) {
                const char c = static_cast<char>(stream.readUInt8());
                mBuffer[static_cast<size_t>(i)] = c;
                // The zero byte is the last one read, so "a:b" with a size of 10 takes only 4
                // bytes from the stream.
                if (c == '\0') {
                    break;
                }
            }
        }
    }
    // The buffer must have its size by now, because readText fills it but never enlarges it.
    if (v >= kVersionMatAnnotationTextInside) {
        matAnnotationText(*this).read(stream);
    }
    mFormat = 2;
}

void matAnnotation::readText(baseIOStream& stream)
{
    if (stream.getVersion() >= kVersionObjectUnpadded) {
        // The string is read even when there is no buffer, so the stream moves past it either way.
        const std::string text = stream.readString();
        if (!mBuffer.empty()) {
            // One byte is kept for the closing zero: a buffer of 8 takes at most 7 characters and
            // cuts off the rest.
            const size_t kept = std::min(text.size(), mBuffer.size() - 1);
            std::memcpy(mBuffer.data(), text.data(), kept);
            mBuffer[kept] = '\0';
        }
        return;
    }
    if (!mBuffer.empty()) {
        stream.readBytes(mBuffer.data(), mBuffer.size());
        mBuffer.back() = '\0';
    }
}

void matAnnotation::write(baseIOStream&) const
{
    reportInternalError("matAnnotation", 0, kWriteRefused);
}

void matAnnotationText::write(baseIOStream&) const
{
    reportInternalError("matAnnotationText", 0, kWriteRefused);
}

std::optional<std::string_view> matAnnotation::findValue(std::string_view key) const
{
    std::string_view rest = text();
    while (!rest.empty()) {
        const size_t end = rest.find(';');
        const std::string_view entry = rest.substr(0, end);
        // The size test ensures there is a character after the key. "Price" matches "Price:5",
        // while "Pri" fails because 'c' follows it. Spaces are not trimmed, so an entry beginning
        // with one does not match.
        if (entry.size() > key.size() && entry.substr(0, key.size()) == key && entry[key.size()] == ':') {
            return entry.substr(key.size() + 1);
        }
        if (end == std::string_view::npos) {
            break;
        }
        rest.remove_prefix(end + 1);
    }
    return std::nullopt;
}

bool matAnnotation::getValue(std::string_view key, std::string& out) const
{
    const auto value = findValue(key);
    // When the key is missing, out keeps its earlier content.
    if (!value) {
        return false;
    }
    out.assign(value->begin(), value->end());
    return true;
}
