#pragma once
// A fill pattern taken from a pattern file, as a document's table keeps it:
// a tag, the pattern's name and file, the document's own copy of the
// pattern and a scale.
#include <cstdint>
#include <memory>

#include "draw/pattern.h"
#include "draw/patternName.h"
#include "model/lobject.h"

class filePattern : public lobject {
public:
    filePattern() = default;
    // Copies tag, name and scale, and makes a copy of the pattern.
    filePattern(const filePattern& other);
    // Takes over the other's pattern (the other is left without one) and
    // copies tag, name, the record flag and scale.
    filePattern& operator=(filePattern&& other);
    filePattern& operator=(const filePattern&) = delete;

    // Stored form: the tag, the name, a presence byte and the tagged
    // pattern, the scale. An entry is stored whole or empty: without a name
    // or without a pattern it is written with neither, and stays in memory
    // as it was.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    lobject* clone() const override { return new filePattern(*this); }
    int16_t which() const override { return 224; }
    int16_t getRecordType() const override { return 224; }

    // The same entry, or equal names, scales and tags.
    bool operator==(const filePattern& other) const;

    // The index of the pattern's copy in the document it was last copied
    // to; not stored.
    int32_t getIndex() const { return mIndex; }
    void setIndex(int32_t index) { mIndex = index; }
    int16_t getTag() const { return mTag; }
    void setTag(int16_t tag) { mTag = tag; }
    const patternName& getName() const { return mName; }
    void setName(const patternName& name) { mName = name; }
    pattern* getPattern() const { return mPattern.get(); }
    // Holds the pattern (owned from then on); the old one is deleted.
    void setPattern(std::unique_ptr<pattern> held) { mPattern = std::move(held); }
    // No pattern and no name.
    void clear()
    {
        mPattern.reset();
        mName.clear();
    }
    double getScale() const { return mScale; }
    void setScale(double scale) { mScale = scale; }
    // Set while reading files before 939: the pattern and its name follow
    // as records of their own.
    bool loadsFromRecords() const { return mLoadFromRecords != 0; }

    // The least number of bytes an entry of the version takes.
    static size_t minimumStoredSize(int32_t version);

private:
    int32_t mIndex = -1;
    int16_t mTag = -1;
    patternName mName;
    std::unique_ptr<pattern> mPattern;
    uint8_t mLoadFromRecords = 0;
    double mScale = 1.0;
};
