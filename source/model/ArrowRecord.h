#pragma once
// The arrow record of a CAD object: the arrowhead settings of a line that has
// arrows, and the references that attach its two ends to other objects. The
// CAD object owns it, and has it exactly while its "has arrows" flag is set.
#include <cstdint>

#include "foundation/rgbColor.h"
#include "model/RelativeReference.h"

class baseIOStream;
class managedDocument;

class ArrowRecord {
public:
    static constexpr int16_t kDefaultKind = 11;
    static constexpr int16_t kUnsetStyleValue = -1;
    // An arrow size that is not scaled with its object.
    static constexpr int16_t kUnscaledSize = 32766;

    // The settings of a plan without arrow defaults: kind 11, a size of five
    // unit lengths, by-layer colour, style value -1, flag off.
    ArrowRecord();
    // A copy refers to the same targets; its references have ids of their own
    // and no owner.
    ArrowRecord(const ArrowRecord& other);
    ArrowRecord& operator=(const ArrowRecord&) = delete;
    // The references go with their record: their pairs in the registry are
    // their owner's to answer for, and the owner may be going too.
    ~ArrowRecord();

    // Kind, size, colour, style value, then the end's and the start's
    // references and the flag byte.
    void read(baseIOStream& stream);
    void write(baseIOStream& stream) const;

    int16_t getKind() const { return mKind; }
    void setKind(int16_t kind) { mKind = kind; }
    int16_t getSize() const { return mSize; }
    void setSize(int16_t size) { mSize = size; }
    const byLayerColor& getColor() const { return mColor; }
    void setColor(const byLayerColor& colour) { mColor = colour; }
    int16_t getStyleValue() const { return mStyleValue; }
    void setStyleValue(int16_t value) { mStyleValue = value; }
    bool getFlag() const { return mFlag; }
    void setFlag(bool flag) { mFlag = flag; }

    // The references of the line's start (end 0) and end (end 1).
    RelativeReference& getStart() { return mStart; }
    const RelativeReference& getStart() const { return mStart; }
    RelativeReference& getEnd() { return mEnd; }
    const RelativeReference& getEnd() const { return mEnd; }
    // Multiplies the size, rounded to 16 bits; the unscaled size stays.
    void scaleBy(double factor);
    // Exchanges the two attachments.
    void swapEnds() { mStart.swap(mEnd); }

    // Either end attached to a target.
    bool isAttached() const { return mStart.isAttached() || mEnd.isAttached(); }

    // The owning object's identity changes, passed on to both references.
    void releaseIdentity();
    void setDocument(managedDocument& document);

private:
    int16_t mKind = kDefaultKind;
    int16_t mSize;
    byLayerColor mColor;
    int16_t mStyleValue = kUnsetStyleValue;
    RelativeReference mStart;
    RelativeReference mEnd;
    bool mFlag = false;
};

// An arrow kind of a file of the version in today's numbering: files before
// version 335 numbered the kinds 2..254 differently.
int16_t renumberLegacyArrowKind(int16_t kind, int32_t version);
