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

// How an object's size is written as text: which of width, depth and height
// are shown, with an "x" between them or each followed by its letter, and a
// suffix and a prefix text.
class sizeFormat {
public:
    // Flags.
    static constexpr int32_t kAppendSuffix = 1;
    static constexpr int32_t kAppendPrefix = 2;
    static constexpr int32_t kLetters = 4;

    sizeFormat() = default;
    sizeFormat(int32_t kind, int32_t flags, const std::string& prefix, const std::string& suffix)
        : mKind(kind), mFlags(flags), mPrefix(prefix), mSuffix(suffix)
    {
    }

    // Streams of version 540 and older hold no size format: the record keeps
    // its value.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;
    bool operator==(const sizeFormat& other) const = default;

    // The object's size as text; a null object is a failed check and gives "".
    std::string makeText(const lobject* object) const;

    // 1 width, 2 depth, 3 height, 4 width and depth, 5 width and height, 6
    // depth and height, 7 all three; other kinds show no dimension.
    int32_t mKind = 0;
    int32_t mFlags = 0;
    std::string mPrefix;
    std::string mSuffix;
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

    const sizeFormat& getSizeFormat() const { return mSizeFormat; }
    void setSizeFormat(const sizeFormat& format) { mSizeFormat = format; }

    const std::set<std::string>& getKeywords() const { return mKeywords; }
    void setKeywords(const std::set<std::string>& keywords) { mKeywords = keywords; }

    // Library style numbers, see getLibraryStyleNames.
    const std::set<int32_t>& getStyleIds() const { return mStyleIds; }
    void setStyleIds(const std::set<int32_t>& styleIds) { mStyleIds = styleIds; }

    // The copyright text of the library item the object came from. The
    // library keeps it beside the object (an element's record, a database's
    // copyright table) and hands it to the object when the item is loaded,
    // so it is not part of the object's stored form, and two objects that
    // differ only in it are the same object.
    const std::string& getCopyright() const { return mCopyright; }
    void setCopyright(const std::string& copyright) { mCopyright = copyright; }

private:
    std::string mName;
    std::string mDescription;
    sizeFormat mSizeFormat;
    std::set<std::string> mKeywords;
    std::set<int32_t> mStyleIds;
    std::string mCopyright;
};
