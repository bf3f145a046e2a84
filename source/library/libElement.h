#pragma once
// The library tree in memory: folders and items, each a plan object of its
// own with the record form that library module files and tagged objects hold
// (name, kind, copyright, units, symbol data, product set).
#include <bitset>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "model/lobject.h"

class SymbolSet;

class libElement;

// The 128-bit product set of library records: 16 bytes, bit i of the set in
// bit i % 8 of byte i / 8.
std::bitset<128> readProductSetBytes(baseIOStream& stream);
void writeProductSetBytes(baseIOStream& stream, const std::bitset<128>& set);

class libElement : public lobject {
public:
    using ProductSet = std::bitset<128>;
    static constexpr int16_t kTypeCode = 105;

    // An element with no name, the kind given and the current units.
    libElement(bool isItem, int32_t kind);
    // Copies name, kind, flags, copyright, units, product set and symbol
    // data; children and keywords are not copied.
    libElement(const libElement& other);
    libElement& operator=(const libElement&) = delete;
    ~libElement() override;

    int16_t which() const override { return kTypeCode; }
    lobject* clone() const override { return new libElement(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    // The name as shown; the raw flag is for the symbol elements.
    virtual std::string getName(bool raw = false) const;
    virtual bool setName(const std::string& name);
    // Appends "_1", "_2" ... while a sibling has the same name.
    void makeNameUnique();

    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind) { mKind = kind; }
    bool isItem() const { return mIsItem; }
    bool isMetric() const { return mMetric; }
    void setMetric(bool metric) { mMetric = metric; }
    const std::string& getCopyright() const { return mCopyright; }
    virtual void setCopyright(const std::string& copyright) { mCopyright = copyright; }
    const std::set<std::string>& getKeywords() const { return mKeywords; }
    void setKeywords(const std::set<std::string>& keywords) { mKeywords = keywords; }
    const ProductSet& getProductSet() const { return mProductSet; }
    void setProductSet(const ProductSet& set) { mProductSet = set; }
    // The set as 128 characters '0' and '1', highest bit first.
    std::string getProductSetText() const { return mProductSet.to_string(); }

    // Owned; null when the element has none (an empty set is never kept).
    const SymbolSet* getSymbolData() const { return mSymbolData.get(); }
    void setSymbolData(std::unique_ptr<SymbolSet> data);

    libElement* getParent() const { return mParent; }
    // Appends the child (not owned); a child of this system has no owner
    // module, so it keeps no parent link unless attach is asked.
    void addChild(libElement* child, bool attach);
    void removeChild(libElement* child);
    const std::vector<libElement*>& getChildren() const { return mChildren; }

protected:
    // Folders of the derived classes hold no object.
    void markAsFolder() { mIsItem = false; mKind = -1; }

    std::string mName;

private:
    std::string mCopyright;
    libElement* mParent = nullptr;
    int32_t mKind;
    bool mMetric;
    bool mIsItem;
    bool mSpareFlag = false;
    std::unique_ptr<SymbolSet> mSymbolData;
    std::vector<libElement*> mChildren;
    std::set<std::string> mKeywords;
    int32_t mDataOffsets[2] = {-1, -1};
    ProductSet mProductSet;
};

// The folders' shared steps: a copy adds a clone of each child of the
// source; the count written is that of the children, or the count read when
// the folder was read without them.
void cloneChildrenInto(const libElement& source, libElement& folder);
int32_t folderCountToWrite(const libElement& folder, int32_t storedCount);

// A folder: its record also holds the number of child records that follow.
class libFolder : public libElement {
public:
    static constexpr int16_t kTypeCode = 106;

    libFolder() : libElement(false, -1) {}
    libFolder(const libFolder& other);

    int16_t which() const override { return kTypeCode; }
    lobject* clone() const override { return new libFolder(*this); }
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    int32_t getChildCount() const { return mChildCount; }

private:
    int32_t mChildCount = 0;
};

// The plot data of a symbol element: 12 bytes when stored (line count, plot
// divisor, plot scale, a value kept unchanged); width and height are derived.
class libSymbolDrawInfo {
public:
    static constexpr int16_t kTypeCode = 113;

    virtual ~libSymbolDrawInfo() = default;
    virtual void read(baseIOStream& stream);
    virtual void write(baseIOStream& stream) const;
    virtual int16_t which() const { return kTypeCode; }

    int32_t lineCount = 0;
    int16_t plotDivisor = 1;
    float plotScale = 1.0f;
    double width = 0.0;
    double height = 0.0;
    int16_t extra = 0;
};
