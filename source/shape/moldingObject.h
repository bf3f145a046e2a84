#pragma once
// Moldings placed along objects: one strip of trim (base molding, chair rail,
// crown molding, handrail, gutter...) on one owner, with its cross-section,
// its size and where it sits. The owner sweeps the cross-section along its
// own path.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/TypedObject.h"

class MoldingGeometry;
template <class P>
class SparsePtrArray;
class baseSymbol;
class pictIO;

class moldingObject : public TypedObject<moldingObject, "moldingObject", 93> {
public:
    explicit moldingObject(std::nullptr_t) {}
    // A molding without owner, as old lists read them.
    moldingObject() : moldingObject(nullptr) {}
    // A molding of the cross-section (a molding profile or a molding symbol,
    // owned; null for none), as wide and high as the cross-section.
    explicit moldingObject(lobject* geometry);
    static constexpr int16_t kType = 93;

    // The kinds of molding, which name the default cross-section.
    enum MoldingKind : int16_t {
        kNoKind = -1,
        kBaseMolding = 0,
        kChairRail = 1,
        kCrownMolding = 2,
        kHandrail = 3,
        kGutter = 5,
    };

    lobject* clone() const override { return new moldingObject(*this); }

    // The kind value that says what the molding runs along (3: a wall's
    // rail profile).
    int32_t getKindValue() const { return mKindValue; }
    void setKindValue(int32_t kind) { mKindValue = kind; }
    // The profile's width and height in divisions (0: the owner decides).
    int32_t getProfileWidth() const { return mProfileWidth; }
    int32_t getProfileHeight() const { return mProfileHeight; }
    void setProfileSize(int32_t width, int32_t height)
    {
        mProfileWidth = width;
        mProfileHeight = height;
    }

    // The molding's one material (0x8000: the default).
    int32_t numMaterialParts() const override { return 1; }
    int16_t getMaterialNumber(int32_t part) const override { return part == 0 ? mMaterial : lobject::getMaterialNumber(part); }
    void setMaterialNumber(int32_t part, int16_t number) override
    {
        if (part == 0) {
            mMaterial = number;
        }
    }

    // --- Where the molding runs and what shapes it ------------------------------------
    moldingObject(const moldingObject& other);
    moldingObject& operator=(const moldingObject&) = delete;
    ~moldingObject() override;
    // Two moldings are equal when they run alike: the same place, size,
    // side, material, kind and profile (by its name).
    bool isEqualObject(const lobject& other) const override;
    // The kind of molding (MoldingKind; -1 for none): its place in the
    // owner's list of kinds.
    int16_t getIndex() const { return mKind; }
    void setIndex(int16_t index) { mKind = index; }
    // The width of the cross-section as placed (how far it projects from
    // its owner).
    double getProjection() const { return mWidth; }
    void setProjection(double projection) { mWidth = projection; }
    double getHeight() const { return mHeight; }
    void setHeight(double height) { mHeight = height; }
    // The vertical distance of the molding from its reference edge.
    double getElevation() const { return mOffset; }
    void setElevation(double elevation) { mOffset = elevation; }
    // 1: the elevation is the molding's bottom ("From Bottom"); anything
    // else: its top ("From Top").
    int16_t getElevationReference() const { return mOffsetFromBottom; }
    void setElevationReference(int16_t reference) { mOffsetFromBottom = reference; }
    // Set: the molding runs on the inner side of its owner.
    uint8_t getSideFlag() const { return mInside; }
    void setSideFlag(uint8_t flag) { mInside = flag; }
    // A further flag the owners give a meaning; kept, copied, compared and
    // stored with the molding.
    uint8_t getByteA() const { return mFlag; }
    void setByteA(uint8_t flag) { mFlag = flag; }
    // Set while a molding of a file before version 556 waits for its
    // cross-section, which follows as a record of its own.
    uint8_t getByteB() const { return mLegacyLink; }
    // The object behind the molding's geometry (a profile polyline or a
    // molding symbol), owned; null for none. Setting one deletes the old and
    // keeps width and height.
    lobject* getProfileSource() const { return mGeometry; }
    void setProfileSource(lobject* source);
    void setGeometry(lobject* geometry) { setProfileSource(geometry); }
    // The cross-section as such; null without one.
    const MoldingGeometry* getGeometry() const;
    // The name of the profile the molding takes (a named profile source's
    // name), and that of the profile it takes by default (none: the
    // built-in profile of its kind has no name).
    std::string getProfileName() const;
    std::string getDefaultProfileName() const { return std::string(); }
    // The symbol of the object the molding belongs to; null without an
    // owner, or when the owner has no symbol.
    baseSymbol* getOwnerSymbol() const;

    // --- Names -------------------------------------------------------------------------
    // The cross-section's name; without a cross-section the default name.
    std::string getName() const;
    // "Default" and the name of the molding's kind; empty for a kind
    // without a name.
    std::string getDefaultName() const;
    // The name when there is one, else "Molding".
    std::string getTypeName() const override;

    // --- Comparing ---------------------------------------------------------------------
    // Moldings of several selected objects compare alike: both null, or the
    // same name, width, height, offset and reference edge.
    static bool matches(const moldingObject* one, const moldingObject* other);
    bool matches(const moldingObject* other) const { return matches(this, other); }
    // A library item equal to this one: name, the cross-section's
    // manufacturer, sizes, placement, kind and both flags.
    bool isIdenticalTo(const moldingObject& other) const;
    bool equals(const moldingObject& other) const { return isIdenticalTo(other); }
    // Takes the other molding's placement on its owner: its offset, the edge
    // the offset is measured from and its side.
    void takePlacementOf(const moldingObject& other)
    {
        mOffset = other.mOffset;
        mOffsetFromBottom = other.mOffsetFromBottom;
        mInside = other.mInside;
    }
    // Two molding lists match: both null, or the same count and each pair of
    // the same index matches.
    static bool moldingListsMatch(const SparsePtrArray<moldingObject*>* one,
                                  const SparsePtrArray<moldingObject*>* other);

    // The lines of the molding page's list: "n:  name" for each of the
    // first n slots (n the number of moldings), n counted from 1. An empty
    // slot among them gets no line and is reported.
    static std::vector<std::string> listLines(const SparsePtrArray<moldingObject*>& list);
    // Deletes the molding in the slot and closes the gap, the others keeping
    // their order; answers the page's selection afterwards: the first
    // molding, or -1 when none is left. An empty or missing slot changes
    // nothing.
    static int32_t deleteFromList(SparsePtrArray<moldingObject*>& list, int32_t index);

    // Width, height and offset to imperial units (divided by 2.5) or to
    // metric units (multiplied by 2.5).
    void convertUnits(bool toImperial);

    // The cross-section's library symbol; null for none or for a profile.
    int32_t numSymbols() const override { return 1; }
    baseSymbol* getSymbol(int32_t index) const override;

    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // A molding of an old record file whose record announced its
    // cross-section takes the record that follows: an old name record or a
    // library element is dropped (the molding keeps no cross-section), any
    // other record fails the file's reading.
    void convertAfterRead(pictIO& file) override;

private:
    void readGeometry(baseIOStream& stream, int16_t materialNumber);

    double mWidth = 0.0;
    double mHeight = 0.0;
    double mOffset = 0.0;
    int16_t mOffsetFromBottom = 0;
    int16_t mKind = kNoKind;
    uint8_t mInside = 1;
    uint8_t mFlag = 0;
    uint8_t mLegacyLink = 0;
    lobject* mGeometry = nullptr;

    int16_t mMaterial = static_cast<int16_t>(0x8000);
    int32_t mKindValue = 0;
    int32_t mProfileWidth = 0;
    int32_t mProfileHeight = 0;
};
