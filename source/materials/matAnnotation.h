#pragma once
// Annotations of old materials lists: a short text of entries "key:value"
// separated by ';' that a row could carry. Only read; the program never
// writes them.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class baseIOStream;

class matAnnotation {
public:
    static constexpr int16_t kType = 73;
    static constexpr long long kWriteRefused = 314008014;

    // The keys the program knows.
    static constexpr const char* kProductCode = "Product Code";
    static constexpr const char* kPrice = "Price";
    static constexpr const char* kSupplier = "Supplier";
    static constexpr const char* kManufacturer = "Manufacturer";
    static constexpr const char* kComment = "Comment";
    static constexpr const char* kDefaultCode = "Default Code";
    static constexpr const char* kSubcategory = "Subcategory";

    int32_t getFormat() const { return mFormat; }
    int32_t getSize() const { return mSize; }
    bool hasText() const { return mSize > 0; }
    std::string_view text() const;

    // Reads the annotation and, from version 481 on, its text object.
    void read(baseIOStream& stream);
    // Refused: reports the trace code and writes nothing.
    void write(baseIOStream& stream) const;
    // The text object's part: from version 300 a stored string, before that
    // the buffer's bytes; never more than the buffer holds.
    void readText(baseIOStream& stream);

    // The value of the first entry that starts with the key and ':'.
    std::optional<std::string_view> findValue(std::string_view key) const;
    bool getValue(std::string_view key, std::string& out) const;

private:
    int32_t mFormat = 2;
    int32_t mSize = 0;
    int32_t mWord1 = 0;
    int32_t mWord2 = 0;
    std::string mBuffer;
};

// The text object that follows an annotation; refuses to be written.
class matAnnotationText {
public:
    static constexpr int16_t kType = 229;
    static constexpr long long kWriteRefused = 314008015;
    explicit matAnnotationText(matAnnotation& annotation) : mAnnotation(annotation) {}
    void read(baseIOStream& stream) { mAnnotation.readText(stream); }
    void write(baseIOStream& stream) const;

private:
    matAnnotation& mAnnotation;
};
