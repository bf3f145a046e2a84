/*
 * Holds the botanical record of a plant: its stored form, its attribute bits and the texts shown
 * in schedules. Nine bit sets and ten texts are reached by index through two private lookups, so
 * comparing, reading and writing walk the same order. The reader turns three generations of bit
 * layout into the present nine sets, working on a temporary record that replaces the current one
 * at the end. Schedule columns then turn the bits into sorted names, and a final helper tells the
 * document that its plant schedules are out of date.
 */
#include "symbols/plantObject.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <set>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "model/lobject.h"
#include "document/baseIOStream.h"
#include "foundation/LengthFormatting.h"
#include "foundation/NameLists.h"
#include "shell/StringTable.h"
#include "text/schedule.h"

namespace {

// The entries follow the order of AttributeSet, as do the two tables below. Changing a size
// changes the stored layout and the combined numbering; each base is the sum of the sizes before
// it, such as 6 + 5 = 11 for the third set.
constexpr std::array<int, plantObject::kAttributeSetCount> kPlantSetSizes{6, 5, 4, 3, 3, 3, 6, 12, 12};
// Where each set starts in the combined numbering of all 54 bits.
constexpr std::array<int, plantObject::kAttributeSetCount> kPlantSetBases{0, 6, 11, 15, 18, 21, 24, 30, 42};
// The string id of bit 0 of each set; the names of a set follow in order.
constexpr std::array<int, plantObject::kAttributeSetCount> kPlantSetNameIds{2414, 2420, 2425, 2429, 2432,
                                                                            2435, 2438, 2444, 2456};
constexpr int kPlantCombinedBits = 54;
constexpr int kHeightRangeNamesId = 8634;
constexpr int kAgeTextPiecesId = 6933;
// The bits that older records kept elsewhere: Climber and Turf of the
// sub-types, Birds & Butterflies and Self-Sowing of the specials.
constexpr int kClimberBit = 3;
constexpr int kTurfBit = 9;
constexpr int kBirdsBit = 5;
constexpr int kSelfSowingBit = 10;

// A bit set of `bits` bits in whole bytes, least significant first; the
// unused high bits are ignored.
uint64_t readPlantBits(baseIOStream& stream, int bits)
{
    // Twelve bits take two bytes: 0x34 then 0xF2 gives 0xF234, and the mask leaves 0x234. The 54
    // combined bits take seven bytes.
    uint64_t value = 0;
    const int bytes = (bits + 7) / 8;
    for (int i = 0; i < bytes; ++i) {
        value |= uint64_t(stream.readUInt8()) << (8 * i);
    }
    // Shifting a 64-bit value by 64 is undefined in C++, so a full-width set skips the mask.
    return bits >= 64 ? value : value & ((uint64_t{1} << bits) - 1);
}

void writePlantBits(baseIOStream& stream, uint64_t value, int bits)
{
    // The byte count must match the one in readPlantBits. Bits above the set that fit in its last
    // byte are written too, and the reader masks them off.
    const int bytes = (bits + 7) / 8;
    for (int i = 0; i < bytes; ++i) {
        stream.writeUInt8(static_cast<uint8_t>(value >> (8 * i)));
    }
}

bool bitOf(uint64_t value, int bit)
{
    return ((value >> bit) & 1u) != 0;
}

} // namespace

int plantObject::attributeSetSize(AttributeSet set)
{
    // A size of 0 for an unknown set makes each bit index fail the range checks of the callers, so
    // they need no separate test of the set.
    return set >= 0 && set < kAttributeSetCount ? kPlantSetSizes[size_t(set)] : 0;
}

int32_t* plantObject::setField(AttributeSet set)
{
    switch (set) {
    case kFlowerColor:
        return &mFlowerColor;
    case kLeafColor:
        return &mLeafColor;
    case kBloomTime:
        return &mBloomTime;
    case kSunNeeds:
        return &mSunNeeds;
    case kWaterNeeds:
        return &mWaterNeeds;
    case kSoilNeeds:
        return &mSoilNeeds;
    case kPlantType:
        return &mPlantType;
    case kPlantSubType:
        return &mPlantSubType;
    case kPlantSpecial:
        return &mPlantSpecial;
    default:
        return nullptr;
    }
}

int32_t plantObject::setValue(AttributeSet set) const
{
    // Dropping const lets the reader share the one switch with the setter; the field is not
    // changed here.
    const int32_t* field = const_cast<plantObject*>(this)->setField(set);
    return field != nullptr ? *field : 0;
}

bool plantObject::hasAttribute(AttributeSet set, int bit) const
{
    // The range tests come first, so the shift is not reached with a negative or too large bit.
    return bit >= 0 && bit < attributeSetSize(set) && ((setValue(set) >> bit) & 1) != 0;
}

void plantObject::setAttribute(AttributeSet set, int bit, bool on)
{
    if (bit < 0 || bit >= attributeSetSize(set)) {
        return;
    }
    // The pointer cannot be null here: a set without a field has size 0, and the test above has
    // already returned.
    int32_t* field = setField(set);
    *field = on ? (*field | (1 << bit)) : (*field & ~(1 << bit));
}

std::string* plantObject::textField(int index)
{
    // The position in this list is the text's place in the stored record, because writePlant and
    // readPlant both walk the index. Reordering the entries would put texts from existing files
    // into the wrong fields.
    std::array<std::string*, kTextCount> fields{&mScientificName, &mVarietyName,     &mPronunciation, &mZoneComments,
                                                &mCommonName,     &mSpareText1,      &mSpareText2,    &mDescription,
                                                &mLightingComments, &mInfoLink};
    return index >= 0 && index < kTextCount ? fields[size_t(index)] : nullptr;
}

const std::string& plantObject::getPlantText(int index) const
{
    // The function returns a reference, so the empty text for a bad index must outlive the call.
    static const std::string none;
    const std::string* text = const_cast<plantObject*>(this)->textField(index);
    return text != nullptr ? *text : none;
}

void plantObject::setPlantText(int index, const std::string& text)
{
    if (std::string* field = textField(index)) {
        *field = text;
    }
}

bool plantObject::operator==(const plantObject& other) const
{
    // The comparison covers the same values that writePlant stores, and the mature height must
    // match exactly, without a tolerance.
    for (int i = 0; i < kTextCount; ++i) {
        if (getPlantText(i) != other.getPlantText(i)) {
            return false;
        }
    }
    for (int set = 0; set < kAttributeSetCount; ++set) {
        if (setValue(AttributeSet(set)) != other.setValue(AttributeSet(set))) {
            return false;
        }
    }
    return mMatureHeight == other.mMatureHeight && mZoneMin == other.mZoneMin && mZoneMax == other.mZoneMax &&
           mHeightRangeMin == other.mHeightRangeMin && mHeightRangeMax == other.mHeightRangeMax &&
           mMatureAge == other.mMatureAge && mStartAge == other.mStartAge;
}

// --- Stored form -----------------------------------------------------------------------------

void plantObject::writePlant(baseIOStream& stream) const
{
    for (int i = 0; i < kTextCount; ++i) {
        stream.writeString(getPlantText(i));
    }
    for (int set = 0; set < kAttributeSetCount; ++set) {
        // Each set starts on its own byte: seven sets take one byte and the two of twelve bits
        // take two, 11 bytes in all. The cast to unsigned comes before widening, so a negative
        // code is not sign-extended.
        writePlantBits(stream, uint32_t(setValue(AttributeSet(set))), kPlantSetSizes[size_t(set)]);
    }
    stream.writeDouble(mMatureHeight);
    stream.writeInt32(mZoneMin);
    stream.writeInt32(mZoneMax);
    stream.writeInt32(mHeightRangeMin);
    stream.writeInt32(mHeightRangeMax);
    stream.writeInt32(mMatureAge);
    stream.writeInt32(mStartAge);
}

void plantObject::readPlant(baseIOStream& stream)
{
    // Read into a copy: a record that ends early leaves this one as it was.
    plantObject read;
    const int32_t v = stream.getVersion();
    for (int i = 0; i < kTextCount; ++i) {
        read.setPlantText(i, stream.readString());
    }
    std::array<uint32_t, kAttributeSetCount> sets{};
    // Three layouts are possible: nine separate sets, one combined run of 54 bits, or six older
    // groups whose bits must be rearranged. All end up in the same array, and the fields after the
    // sets are read by shared code.
    if (v >= kVersionPlantNineSets) {
        for (size_t set = 0; set < sets.size(); ++set) {
            sets[set] = uint32_t(readPlantBits(stream, kPlantSetSizes[set]));
        }
    } else {
        if (v >= kVersionPlantCombinedSet) {
            const uint64_t combined = readPlantBits(stream, kPlantCombinedBits);
            for (size_t set = 0; set < sets.size(); ++set) {
                // Shift down to the start of the set, then mask to its size. The soil set, for
                // example, is (combined >> 21) & 7.
                sets[set] = uint32_t((combined >> kPlantSetBases[set]) & ((1u << kPlantSetSizes[set]) - 1));
            }
        } else {
            // The groups must be read in this order. The six-bit group after B is not used, but
            // its byte has to be consumed, or D, E and F would be read from the wrong place.
            const uint64_t A = readPlantBits(stream, 3);
            const uint64_t B = readPlantBits(stream, 21);
            (void)readPlantBits(stream, 6);
            const uint64_t D = readPlantBits(stream, 7);
            const uint64_t E = readPlantBits(stream, 12);
            const uint64_t F = readPlantBits(stream, 18);
            // The place in the list is the new bit and the number there is the old one; -1 leaves
            // the new bit clear. For {15, -1, 14}, old bits 15 and 14 give 1 + 4 = 5.
            const auto from = [](uint64_t source, std::initializer_list<int> bits) {
                uint32_t value = 0;
                int i = 0;
                for (int bit : bits) {
                    if (bit >= 0 && bitOf(source, bit)) {
                        value |= 1u << i;
                    }
                    ++i;
                }
                return value;
            };
            sets[kFlowerColor] = from(E, {2, 4, 5, 6, 9, 11});
            sets[kLeafColor] = from(E, {1, 8, 7, 3, 10});
            // Bit 6 of D turns on all four bloom bits. Otherwise bits 0 and 1 share the first one,
            // so D with bits 1 and 2 set gives 1 + 2 = 3.
            const bool allYear = bitOf(D, 6);
            sets[kBloomTime] = ((bitOf(D, 0) || bitOf(D, 1) || allYear) ? 1u : 0u) |
                               ((bitOf(D, 2) || allYear) ? 2u : 0u) | ((bitOf(D, 3) || allYear) ? 4u : 0u) |
                               ((bitOf(D, 4) || allYear) ? 8u : 0u);
            sets[kSunNeeds] = from(A, {0, 1, 2});
            sets[kWaterNeeds] = from(F, {15, -1, 14});
            sets[kSoilNeeds] = from(F, {13, -1, -1});
            sets[kPlantType] = from(B, {0, 2, 3, 13, 16, 18});
            sets[kPlantSubType] = from(B, {1, 4, 6, 7, 9, 10, 5, 8, 11, 19, 20, 12});
            // New bits 2 and 5 are -1 in the list because several old bits merge into each: 5, 7
            // or 11 for the former, 1 or 3 for the latter. The tests below add them.
            uint32_t special = from(F, {0, 6, -1, 10, 8, -1, 12, 16, 9, 17, 2, 4});
            if (bitOf(F, 5) || bitOf(F, 7) || bitOf(F, 11)) {
                special |= 1u << 2;
            }
            if (bitOf(F, 1) || bitOf(F, 3)) {
                special |= 1u << 5;
            }
            sets[kPlantSpecial] = special;
        }
        // This step applies to both older layouts and must follow the unpacking, since it works on
        // the new bit numbers. A sub-type value of 8 becomes 512, and a special value of 1024
        // becomes 32; a target bit that is already set stays set.
        if (v < kVersionPlantBitsMoved) {
            uint32_t& sub = sets[kPlantSubType];
            if ((sub & (1u << kClimberBit)) != 0) {
                sub = (sub | (1u << kTurfBit)) & ~(1u << kClimberBit);
            }
            uint32_t& special = sets[kPlantSpecial];
            if ((special & (1u << kSelfSowingBit)) != 0) {
                special = (special | (1u << kBirdsBit)) & ~(1u << kSelfSowingBit);
            }
        }
    }
    // The index stays within the nine sets, so setField returns a field on each pass.
    for (size_t set = 0; set < sets.size(); ++set) {
        *read.setField(AttributeSet(set)) = int32_t(sets[set]);
    }
    // From here the order is again that of writePlant, whichever bit layout came before.
    read.mMatureHeight = stream.readDouble();
    read.mZoneMin = stream.readInt32();
    read.mZoneMax = stream.readInt32();
    if (v < kVersionPlantZonesStored) {
        // Older files stored the zones two lower; a damaged zone at the top
        // of the range stays there rather than wrapping round.
        const auto raised = [](int32_t zone) {
            // The sum is made in 64 bits because adding 2 near the 32-bit maximum would overflow,
            // which is undefined for signed integers. Stored zones 1 and 7 become 3 and 9.
            return int32_t(std::min<int64_t>(int64_t(zone) + 2, std::numeric_limits<int32_t>::max()));
        };
        read.mZoneMin = raised(read.mZoneMin);
        read.mZoneMax = raised(read.mZoneMax);
    }
    read.mHeightRangeMin = stream.readInt32();
    read.mHeightRangeMax = stream.readInt32();
    // Ages that the stream does not hold become 0. With a mature age of 0, heightAtAge returns the
    // mature height at any age.
    read.mMatureAge = v >= kVersionPlantMatureAge ? stream.readInt32() : 0;
    read.mStartAge = v >= kVersionPlantStartAge ? stream.readInt32() : 0;
    *this = read;
}

// --- Texts of plant schedules -------------------------------------------------------------------

std::string plantObject::attributeName(AttributeSet set, int bit)
{
    if (bit < 0 || bit >= attributeSetSize(set)) {
        return {};
    }
    // This relies on the string ids of a set being consecutive: bit 2 of the bloom set is 2425 + 2
    // = 2427.
    return loadResourceString(kPlantSetNameIds[size_t(set)] + bit);
}

std::string plantObject::setBitNames(AttributeSet set) const
{
    // The set sorts the names and drops duplicates, so two bits with the same name appear once in
    // the text.
    std::set<std::string> names;
    for (int bit = 0; bit < attributeSetSize(set); ++bit) {
        if (hasAttribute(set, bit)) {
            names.insert(attributeName(set, bit));
        }
    }
    return joinSortedNames(names);
}

const std::vector<std::string>& plantObject::heightRangeNames()
{
    // The list is loaded on first use and kept for later calls, so the returned reference stays
    // valid. If loading yields nothing, the next call tries again.
    static std::vector<std::string> names;
    if (names.empty()) {
        loadStringList(kHeightRangeNamesId, 7, ',', names);
    }
    return names;
}

std::string plantObject::heightRangeName(int32_t index)
{
    const std::vector<std::string>& names = heightRangeNames();
    // The sign is tested before the cast, since a negative index would turn into a huge unsigned
    // one.
    return index >= 0 && size_t(index) < names.size() ? names[size_t(index)] : std::string();
}

std::string plantObject::zoneRangeText(int32_t first, int32_t second)
{
    if (first == second) {
        return std::to_string(first);
    }
    // The two ends may come in either order: 9 and 3 give "3 - 9".
    const int32_t low = first < second ? first : second;
    const int32_t high = first < second ? second : first;
    return std::to_string(low) + " - " + std::to_string(high);
}

std::string plantObject::ageText(int32_t months)
{
    // Just the value 1 takes the singular piece; 0 takes the plural. No space is added here, so
    // the one between number and word must come from the string piece.
    return std::to_string(months) + getStringListItem(kAgeTextPiecesId, months == 1 ? 3 : 2, ',');
}

std::optional<std::string> plantObject::getColumnText(int32_t columnCode) const
{
    // A known column returns its text even when that is empty. No value means that the code is not
    // a plant column, which lets plantImage fall back to the billboard's text.
    switch (columnCode) {
    case 60:
        return mCommonName;
    case 61:
        return mScientificName;
    case 62:
        return mVarietyName;
    case 63:
        return mPronunciation;
    case 64:
        return setBitNames(kPlantType);
    case 65:
        return setBitNames(kPlantSubType);
    case 66:
        return setBitNames(kPlantSpecial);
    case 67:
        return setBitNames(kFlowerColor);
    case 68:
        return setBitNames(kLeafColor);
    case 69:
        return setBitNames(kBloomTime);
    case 70:
        return setBitNames(kSunNeeds);
    case 71:
        return setBitNames(kWaterNeeds);
    case 72:
        return setBitNames(kSoilNeeds);
    case 73:
        return heightRangeName(mHeightRangeMin);
    case 74:
        return heightRangeName(mHeightRangeMax);
    case 75:
        return formatLengthStyleString(mMatureHeight, kLengthStyleInches, true);
    case 76:
        return ageText(mMatureAge);
    case 77:
        return ageText(mStartAge);
    case 78:
        return zoneRangeText(mZoneMin, mZoneMax);
    case 79:
        return mInfoLink;
    default:
        return std::nullopt;
    }
}

std::optional<std::string> plantObject::getColumnText(const schedule& table, int32_t column) const
{
    // The column is a position in this schedule, so it is turned into its code before the lookup.
    return getColumnText(table.getColumnCode(column));
}

void markPlantSchedulesOutOfDate(const lobject& plant)
{
    // The schedule kind that lists plants.
    constexpr int32_t kPlantListingScheduleKind = 7;
    // A symbol lies in the plan of the object that shows it.
    const basePlan* where = plant.getBasePlanPtr();
    // A plant with no plan of its own uses its owner's plan. If neither leads to a plan with a
    // document, nothing is marked.
    if (where == nullptr && plant.getOwner() != nullptr) {
        where = plant.getOwner()->getBasePlanPtr();
    }
    if (where != nullptr && where->getDocument() != nullptr) {
        where->getDocument()->markSchedulesOutOfDate(kPlantListingScheduleKind);
    }
}
