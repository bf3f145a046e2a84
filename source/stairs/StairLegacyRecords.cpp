#include "stairs/StairLegacyRecords.h"

#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Clr2Matl.h"
#include "foundation/Units.h"
#include "foundation/VixUtil.h"
#include "materials/upgradeMaterialIndex.h"
#include "stairs/StairJunction.h"
#include "stairs/stairSection.h"

namespace {

constexpr int kShortOldStairRecord = 314001340;
constexpr int kOldLandingPartMissing = 314001341;
// The old staircase record: its data after the record header.
constexpr size_t kOldStaircaseBytes = 92;
// The old stair section record's fields, from the record's start.
constexpr size_t kStartX = 8;
constexpr size_t kStartY = 16;
constexpr size_t kDirectionX = 28;
constexpr size_t kDirectionY = 36;
constexpr size_t kLength = 44;
constexpr size_t kOrdinal = 54;
constexpr size_t kWidth = 58;
constexpr size_t kTreadWidth = 100;
constexpr size_t kTreadCount = 108;
constexpr size_t kRunDirection = 110;
constexpr size_t kOldStairSectionBytes = 112;
// The old landing record's count of the records that belong to it.
constexpr size_t kLandingPartCount = 90;
// The new stair flags an old section starts with: the railing pulled back
// by the nosing, no newels at the foot.
constexpr int kOldFlagRailPulledBack = 30;
// The landing's place, this far (nominal inches) beyond the earlier run's
// end and before the later run's start.
constexpr double kLandingReach = 12.0;
constexpr int32_t kStraightStairCommand = 546;

double readDouble(const uint8_t* at)
{
    uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) {
        bits = bits << 8 | at[i];
    }
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

int16_t readShort(const uint8_t* at)
{
    return static_cast<int16_t>(at[0] | (at[1] << 8));
}

struct ParkedSection {
    int16_t floor = 0;
    int32_t ordinal = 0;
    std::unique_ptr<stairSection> section;
};

// What one document's read holds: the sections parked in the order their
// records came, and the old staircase each floor's read holds.
struct ReadState {
    std::vector<ParkedSection> parked;
    std::map<const plan*, OldStaircase> held;
};

std::map<const Document*, ReadState>& readStates()
{
    static std::map<const Document*, ReadState> states;
    return states;
}

void finishStaircase(stairSection& last, Document& document)
{
    last.fitToFloors(&document);
    last.updateStaircase(&document);
}

} // namespace

void applyOldStyleBytes(const std::array<uint8_t, 10>& bytes, stairSection& section)
{
    section.setOptionBit(stairSection::kFlagOpenUnderneath, bytes[0] != 0);
    section.setOptionBit(stairSection::kFlagOpenRisers, bytes[1] != 0);
    section.setOptionBit(stairSection::kFlagLargeStringerBase, bytes[2] != 0);
    section.setOptionBit(stairSection::kFlagRailing0, bytes[3] != 0);
    section.setOptionBit(stairSection::kFlagRailing0 + 1, bytes[3] != 0);
    section.setOptionBit(stairSection::kFlagExteriorMaterials, bytes[5] != 0);
    section.setOptionBit(stairSection::kFlagFittedToFloorAbove, bytes[9] != 0);
}

void readLegacyStairRecord(pictIO& file, plan& floor, int16_t type)
{
    Document* document = file.getDocument() != nullptr ? file.getDocument() : floor.getDocument();
    if (document == nullptr) {
        return;
    }
    // The record the reader has just met, read again.
    file.pushBackRecord();
    int16_t length = 0;
    const uint8_t* record = nullptr;
    try {
        record = file.readRecord(length, false);
    } catch (pictIO::exception) {
        return;
    }
    if (record == nullptr || length < pictIO::kHeaderSize) {
        return;
    }
    ReadState& state = readStates()[document];
    const auto size = static_cast<size_t>(length);
    const int32_t version = file.getVersion();

    if (type == kOldStaircaseRecord) {
        if (version >= 300) {
            getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "s.getVersion() < 300");
        }
        if (size < pictIO::kHeaderSize + kOldStaircaseBytes) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kShortOldStairRecord);
            return;
        }
        const uint8_t* data = record + pictIO::kHeaderSize + 4 + 16;
        OldStaircase old;
        old.riserHeight = readDouble(data);
        old.bestTread = readDouble(data + 8);
        old.staircaseRise = readDouble(data + 24);
        old.handrailWidth = readShort(data + 32 + 6);
        std::memcpy(old.styleBytes.data(), data + 40, old.styleBytes.size());
        std::memcpy(old.colours.data(), data + 52, old.colours.size());
        std::memcpy(old.materials.data(), data + 60, old.materials.size());
        // A new staircase replaces the one held; its member list is always
        // empty, so no section's ordinal releases it early.
        state.held[&floor] = old;
        return;
    }

    if (type == kOldLandingRecord) {
        if (size < kLandingPartCount + 2) {
            reportInternalErrorCode(__FILE_NAME__, __LINE__, kShortOldStairRecord);
            return;
        }
        // The records that belong to the landing, as many as the file still
        // holds.
        const int16_t count = readShort(record + kLandingPartCount);
        for (int16_t i = 0; i < count; ++i) {
            int16_t partLength = 0;
            const uint8_t* part = nullptr;
            try {
                part = file.readRecord(partLength, false);
            } catch (pictIO::exception) {
                part = nullptr;
            }
            if (part == nullptr) {
                reportInternalErrorCode(__FILE_NAME__, __LINE__, kOldLandingPartMissing);
                break;
            }
        }
        return;
    }

    if (type != kOldStairSectionRecord) {
        return;
    }
    if (size < kOldStairSectionBytes) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kShortOldStairRecord);
        return;
    }
    auto section = std::make_unique<stairSection>();
    StairSectionFields& f = section->fields();
    // Fine units per nominal inch.
    const double finePerInch = gRoundUnitsPerInch / gFineIncrement;
    f.railingHeight = int16_t(36 * int32_t(std::lround(finePerInch)));
    f.railingHeight2 = f.railingHeight;
    f.handrailHeight = toShort(29.6 * finePerInch);
    section->setOptionBit(kOldFlagRailPulledBack, true);
    section->setOptionBit(stairSection::kFlagBottomNewels, false);
    f.flags2 = 0;
    const Location2 start(readDouble(record + kStartX), readDouble(record + kStartY));
    const double dx = readDouble(record + kDirectionX);
    const double dy = readDouble(record + kDirectionY);
    const double walk = readDouble(record + kLength);
    if (!std::isfinite(start.x) || !std::isfinite(start.y) || !std::isfinite(dx) || !std::isfinite(dy) ||
        !std::isfinite(walk)) {
        reportInternalErrorCode(__FILE_NAME__, __LINE__, kShortOldStairRecord);
        return;
    }
    if (section->numEdges() > 0 && !section->isEdgeSlotEmpty(0)) {
        section->getLine(0).setPvector(pvector(start, Vector2(dx, dy, walk)));
    }
    const int32_t ordinal = readShort(record + kOrdinal);
    f.treadWidth = readDouble(record + kTreadWidth);
    f.numTreads = readShort(record + kTreadCount);
    f.direction = readShort(record + kRunDirection) != 0 ? 1 : 0;
    section->setWidth(readDouble(record + kWidth));
    if (const auto held = state.held.find(&floor); held != state.held.end()) {
        const OldStaircase& old = held->second;
        f.riserHeight = old.riserHeight;
        f.bestTread = old.bestTread;
        f.staircaseRise = old.staircaseRise;
        f.railWidthFine = old.handrailWidth;
        // The section's link block takes the style bytes; its link flags
        // stay clear, so they name no links.
        std::memcpy(&f.prevLink, old.styleBytes.data(), 4);
        std::memcpy(&f.nextLink, old.styleBytes.data() + 4, 4);
        f.linkTail = {old.styleBytes[8], old.styleBytes[9]};
        for (size_t i = 0; i < 8; ++i) {
            upgradeLegacyMaterialByte(old.materials[i], old.colours[i], version, &f.materials[i]);
        }
        applyOldStyleBytes(old.styleBytes, *section);
    }
    state.parked.push_back(ParkedSection{floor.getFloorNumber(), ordinal, std::move(section)});
}

void convertOldStairs(plan& floor, Document& document)
{
    const auto found = readStates().find(&document);
    if (found == readStates().end()) {
        return;
    }
    std::vector<ParkedSection>& parked = found->second.parked;
    const int16_t number = floor.getFloorNumber();
    // The floor's sections join its picture in the order their records came.
    std::vector<std::pair<stairSection*, int32_t>> mine;
    std::vector<ParkedSection> others;
    for (ParkedSection& entry : parked) {
        if (entry.floor == number) {
            stairSection* section = entry.section.release();
            floor.getPicture().addObject(section, -1, 0);
            section->initForPlan(&floor, &floor);
            mine.emplace_back(section, entry.ordinal);
        } else {
            others.push_back(std::move(entry));
        }
    }
    parked = std::move(others);
    const double reach = kLandingReach * gRoundUnitsPerInch;
    for (size_t j = 0; j < mine.size(); ++j) {
        auto [section, ordinal] = mine[j];
        if (j > 0 && ordinal > 1) {
            // It continues the run before it: a landing between the point
            // a foot beyond that run's end and a foot before this one's
            // start.
            stairSection& previous = *mine[j - 1].first;
            const pvector before = previous.getLine(0).getPvector();
            const pvector after = section->getLine(0).getPvector();
            const Vector2 u = before.getDirection(STARTV);
            const Vector2 v = after.getDirection(STARTV);
            const Location2 a = before.getEndPoint(ENDV);
            const Location2 b = after.getStart();
            const Location2 pa(a.x + u.dx * reach, a.y + u.dy * reach);
            const Location2 pb(b.x - v.dx * reach, b.y - v.dy * reach);
            const Location2 middle(0.5 * (pa.x + pb.x), 0.5 * (pa.y + pb.y));
            if (makeJunctionAt(kStraightStairCommand, middle, floor.getPicture(), &document) == nullptr) {
                finishStaircase(previous, document);
            }
        }
        const bool last = j + 1 == mine.size() || ordinal >= mine[j + 1].second;
        if (last) {
            finishStaircase(*section, document);
        }
    }
}

void dropParkedStairs(const Document& document)
{
    const auto found = readStates().find(&document);
    if (found == readStates().end()) {
        return;
    }
    // A material still waiting for the colour table must not be written
    // once its section is gone.
    for (const ParkedSection& entry : found->second.parked) {
        for (const int16_t& material : entry.section->fields().materials) {
            getClr2Matl().withdraw(&material);
        }
    }
    readStates().erase(found);
}

int32_t countParkedStairs(const Document& document)
{
    const auto found = readStates().find(&document);
    return found == readStates().end() ? 0 : int32_t(found->second.parked.size());
}
