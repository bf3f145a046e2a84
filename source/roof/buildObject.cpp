/*
 * Keeps a private copy of a document's roof settings, so that edits can be made and dropped
 * without touching the document until apply() writes them back. Material parts count from 0 here
 * and are shifted past the framing materials to reach their place in the settings. The build_roof
 * functions are independent of that object: they limit typed values, convert between pitch and
 * rise, and work out flag changes. storePage then writes a page of such values into whichever
 * roofParms it is given.
 */
#include "roof/buildObject.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "shell/StringTable.h"

namespace {

// The settings' material index of the first roof material kind.
constexpr int32_t kFirstRoofMaterial = roofParms::kFramingMaterialCount;

// "Ignore Top (" and ") Floor".
constexpr int kIgnoreTopFloorFields = 2037;

// A document without roof settings is not given any: the copy then starts from a newly constructed
// roofParms.
roofParms copyOfSettings(Document* document)
{
    if (document != nullptr && document->hasRoofParms()) {
        return roofParms(document->getRoofParms());
    }
    return roofParms(document);
}

} // namespace

buildObject::buildObject(Document* document) : mDocument(document), parms(copyOfSettings(document)) {}

buildObject::buildObject(const buildObject& other) : lobject(other), mDocument(other.mDocument), parms(other.parms) {}

buildObject::~buildObject() = default;

std::string buildObject::getMaterialPartName(int32_t part) const
{
    if (part < 0 || part >= kMaterialPartCount) {
        return {};
    }
    return getStringListItem(kMaterialPartNamesId, static_cast<size_t>(part), ',');
}

int16_t buildObject::getMaterialNumber(int32_t part) const
{
    if (part < 0 || part >= kMaterialPartCount) {
        return kNoMaterial;
    }
    return parms.getMaterialNumber(kFirstRoofMaterial + part);
}

void buildObject::setMaterialNumber(int32_t part, int16_t material)
{
    if (part >= 0 && part < kMaterialPartCount) {
        parms.setMaterialNumber(kFirstRoofMaterial + part, material);
    }
}

int16_t buildObject::getDefaultMaterialNumber(int32_t part) const
{
    if (part < 0 || part >= kMaterialPartCount) {
        return kNoMaterial;
    }
    // Without a document the lookup still runs, with null in place of the plan defaults.
    const genPlanInfo* defaults = mDocument != nullptr ? mDocument->getGenInfo() : nullptr;
    return roofParms::getDefaultMaterialNumber(defaults, kFirstRoofMaterial + part);
}

bool buildObject::apply() const
{
    // Without a document, or with one that has no roof settings, nothing is written and the caller
    // gets false.
    if (mDocument == nullptr || !mDocument->hasRoofParms()) {
        return false;
    }
    // The document's record keeps its own roof master.
    mDocument->getRoofParms() = parms;
    return true;
}

namespace build_roof {

namespace {

struct BoxLimits {
    int32_t box;
    int32_t imperialLow;
    int32_t imperialHigh;
    int32_t metricLow;
    int32_t metricHigh;
};

// In the boxes' integer lengths: sixteenths of an inch, or millimetres. The
// pitch's rise is 1/4 in to 96 in per foot of run (a pitch of 8), or 20 to
// 8000 per 1000; overhangs are at least a quarter inch (8 mm), up to 40 ft
// (12 m); the alcove may be 0.
constexpr BoxLimits kLimits[] = {
    {kPitchBox, 4, 1536, 20, 8000},
    {kNormalOverhangBox, 4, 7680, 8, 12000},
    {kAlcoveBox, 0, 7680, 0, 12000},
    {kGableOverhangBox, 4, 7680, 8, 12000},
};

} // namespace

Clamped clampLength(int32_t box, int32_t typed, bool metric)
{
    // The input is first held to the 16-bit range, so 40000 is treated as 32767. A box that is not
    // in the table gets this value back with no message.
    const int32_t v = std::clamp<int32_t>(typed, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max());
    for (const BoxLimits& limits : kLimits) {
        if (limits.box != box) {
            continue;
        }
        const int32_t low = metric ? limits.metricLow : limits.imperialLow;
        const int32_t high = metric ? limits.metricHigh : limits.imperialHigh;
        Clamped result{std::clamp(v, low, high), 0};
        // Only the pitch box reports a correction; the others are limited silently. In imperial
        // units a typed 2000 becomes 1536 with the too-steep message, and 2 becomes 4 with the
        // too-flat one.
        if (box == kPitchBox && result.value != v) {
            if (v > high) {
                result.message = metric ? kPitchTooSteepMetric : kPitchTooSteepImperial;
            } else {
                result.message = metric ? kPitchTooFlatMetric : kPitchTooFlatImperial;
            }
        }
        return result;
    }
    return {v, 0};
}

double clampDegrees(double typed)
{
    // Angles above 180 are read as negative before the limits apply, so 350 counts as -10 and ends
    // at the least pitch, not the greatest.
    const double degrees = typed > 180.0 ? typed - 360.0 : typed;
    return std::clamp(degrees, kLeastPitchDegrees, kMostPitchDegrees);
}

int32_t riseOfPitch(double pitch, bool metric)
{
    // Rounded rather than cut off, so a rise turned into a pitch and back does not come out one
    // lower through floating-point error.
    return static_cast<int32_t>(std::lround(pitch * (metric ? kMetricRiseScale : kImperialRiseScale)));
}

double pitchOfRise(int32_t rise, bool metric)
{
    return rise / (metric ? kMetricRiseScale : kImperialRiseScale);
}

std::string ignoreTopFloorText(const Document& document)
{
    std::vector<std::string> fields;
    loadStringList(kIgnoreTopFloorFields, 2, ',', fields);
    // Guarantees two entries, so the indexing below holds even if the string list gave fewer.
    fields.resize(2);
    int32_t top = 1;
    if (const plan* floor = document.getTopFloor()) {
        top = floor->getFloorNumber();
    }
    std::string name;
    document.getFloorLabel(name, top, false);
    return fields[0] + name + fields[1];
}

AutoRebuildClick clickAutoRebuild(uint32_t flags, bool checked)
{
    // Unchecking always succeeds. Checking while the refusal bit is set leaves the box off and
    // returns the message to show.
    if (!checked) {
        return {flags & ~kAutoRebuildBit, false, 0};
    }
    if ((flags & kAutoRebuildRefusedBit) != 0) {
        return {flags & ~kAutoRebuildBit, false, kAutoRebuildRefused};
    }
    return {flags | kAutoRebuildBit, true, 0};
}

uint16_t storePage(roofParms& parms, const PageValues& values)
{
    parms.setPitch(values.pitch);
    parms.setLength(1, values.normalOverhang);
    parms.setLength(2, values.alcove);
    parms.setLength(5, values.gableOverhang);
    // The flag word is read after the setters above, so only the top-floor bit differs from what
    // they left. The auto-rebuild bit is not changed here, only reported through the result.
    const uint32_t flags = parms.getFlagWord();
    parms.setFlagWord(values.ignoreTopFloor ? flags | kIgnoreTopFloorBit : flags & ~kIgnoreTopFloorBit);
    return (parms.getFlagWord() & kAutoRebuildBit) != 0 ? uint16_t(3) : uint16_t(0);
}

} // namespace build_roof
