#pragma once
// Library attributes of the objects that come from object libraries and can be
// stored in them: a name, a description, a size format, keywords and library
// styles. Library element classes derive from privilegedObject right after
// their lobject bases.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "materials/MaterialObject.h"

class baseIOStream;
class lobject;

// How an object's size is written as text: two values and two texts, stored
// as int32, string, string, int32.
class sizeFormatRecord {
public:
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    bool operator==(const sizeFormatRecord& other) const = default;

    // The object's size as text; empty when the record asks for no size.
    std::string formatSize(const lobject* object) const;

    int32_t mDimension = 0;
    std::string mPrefix;
    std::string mSuffix;
    int32_t mOptions = 0;
};

// The library style numbers and their names, shared by the whole program.
constexpr int32_t kLibraryStyleFirst = 10000;
constexpr int32_t kLibraryStyleLast = 10010;
std::map<int32_t, std::string>& getLibraryStyleNames();

class privilegedObject : public MaterialObject {
public:
    privilegedObject() = default;
    privilegedObject(const privilegedObject& other);
    privilegedObject& operator=(const privilegedObject& other);
    ~privilegedObject() override = default;

    // The library part of the object's stored form (named apart from the
    // object's own read and write, which call these).
    virtual void readPrivileged(baseIOStream& stream);
    virtual void writePrivileged(baseIOStream& stream) const;

    virtual const std::string& getName() const { return mName; }
    virtual void setName(const std::string& name) { mName = name; }
    virtual const std::string& getDescription() const { return mDescription; }
    // The description followed by the size text.
    virtual std::string getDescriptionWithSize() const;
    virtual void setDescription(const std::string& description) { mDescription = description; }

    bool operator==(const privilegedObject& other) const;

    // " [size]" for the object that holds these attributes, or "" when its
    // size format writes nothing.
    std::string getSizeText() const;

    const sizeFormatRecord& getSizeFormat() const { return mSizeFormat; }
    void setSizeFormat(const sizeFormatRecord& format) { mSizeFormat = format; }

    const std::set<std::string>& getKeywords() const { return mKeywords; }
    void setKeywords(const std::set<std::string>& keywords) { mKeywords = keywords; }

    // Library style numbers, see getLibraryStyleNames.
    const std::set<int32_t>& getStyleIds() const { return mStyleIds; }
    void setStyleIds(const std::set<int32_t>& styleIds) { mStyleIds = styleIds; }

private:
    std::string mName;
    std::string mDescription;
    sizeFormatRecord mSizeFormat;
    std::set<std::string> mKeywords;
    std::set<int32_t> mStyleIds;
};
