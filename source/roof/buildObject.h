#pragma once
// The working copy of the roof settings that the Build Roof dialog edits: a
// plan object (so that the edit controller can hold it and the dialog's
// material page can list its parts) carrying a complete copy of the
// document's roof settings. Only OK copies it back; Cancel drops it.
//
// Beside it, the rules of the dialog's Build page that need no window: the
// limits of its boxes by unit system, the Auto Rebuild Roofs check, the
// Ignore Top Floor text and the storing of the page into the settings.
#include <cstdint>
#include <optional>
#include <string>

#include "model/lobject.h"
#include "roof/roofParms.h"

class Document;

class buildObject : public lobject {
public:
    // The roof model's type name ("Roof").
    static constexpr int32_t kTypeNameId = 2606;
    // The eight names of the material parts, comma-separated.
    static constexpr int32_t kMaterialPartNamesId = 2619;
    static constexpr int32_t kMaterialPartCount = roofParms::numberOfRoofMaterials;

    // A copy of the document's roof settings; a document without them gives
    // the defaults of its unit system.
    explicit buildObject(Document* document);
    buildObject(const buildObject& other);
    buildObject& operator=(const buildObject&) = delete;
    ~buildObject() override;

    VISITABLE_AS(buildObject, lobject)
    int32_t getTypeNameStringId() const override { return kTypeNameId; }
    lobject* clone() const override { return new buildObject(*this); }
    // Only the dialog's edit: it is never stored.
    bool isWrittenAsRecord() const override { return false; }

    // The material parts are the roof material kinds of the settings, in
    // their order ("Roof", "Fascia", "Ceiling", ... "Sheathing").
    int32_t numMaterialParts() const override { return kMaterialPartCount; }
    std::string getMaterialPartName(int32_t part) const override;
    int16_t getMaterialNumber(int32_t part) const override;
    void setMaterialNumber(int32_t part, int16_t material) override;
    int16_t getDefaultMaterialNumber(int32_t part) const override;

    Document* getDocument() const { return mDocument; }
    roofParms& getParms() { return parms; }
    const roofParms& getParms() const { return parms; }

    // The edited settings replace the document's (a document without roof
    // settings keeps its state). False when nothing was copied.
    bool apply() const;

private:
    Document* mDocument;
    roofParms parms;
};

namespace build_roof {

// Boxes of the Build page (template 1120).
constexpr int32_t kPitchLabel = 90;
constexpr int32_t kPitchBox = 100;
constexpr int32_t kNormalOverhangBox = 101;
constexpr int32_t kAlcoveBox = 102;
constexpr int32_t kGableOverhangBox = 105;
constexpr int32_t kAutoRebuildBox = 136;
constexpr int32_t kIgnoreTopFloorBox = 221;

// The settings' flag bits the page shows, and the one that forbids Auto
// Rebuild Roofs while it is set.
constexpr uint32_t kAutoRebuildBit = roofParms::kAutoRebuildRoofs;
constexpr uint32_t kAutoRebuildRefusedBit = 0x40;
constexpr uint32_t kIgnoreTopFloorBit = 0x1000000;

// The messages of a pitch clamped in a box.
constexpr int32_t kPitchTooSteepImperial = 272029801;
constexpr int32_t kPitchTooSteepMetric = 272029802;
constexpr int32_t kPitchTooFlatImperial = 272029803;
constexpr int32_t kPitchTooFlatMetric = 272029804;
constexpr int32_t kAutoRebuildRefused = 272031031;

// Pitches typed as angles are held within these degrees; a box whose text
// the clamp moves by more than the slack shows the clamped value.
constexpr double kLeastPitchDegrees = 1.2;
constexpr double kMostPitchDegrees = 80.0;
constexpr double kPitchDegreesSlack = 0.1;

// The rise in a pitch box per unit of pitch: sixteenths of an inch per foot
// of run, or per 1000 of run.
constexpr double kImperialRiseScale = 192.0;
constexpr double kMetricRiseScale = 1000.0;

// A box read as a length, held within its limits: the value it keeps and
// the message that goes with the clamp (0: none).
struct Clamped {
    int32_t value = 0;
    int32_t message = 0;
};
// Box 100 (the pitch as a rise), 101, 102 or 105; the typed value limited to
// the 16-bit range first. Another box passes unchanged.
Clamped clampLength(int32_t box, int32_t typed, bool metric);
// An angle typed in the pitch box: above 180 it is a whole turn less, then
// it is held between the least and the most pitch.
double clampDegrees(double typed);

// The box's rise for a pitch, and the pitch of a box's rise.
int32_t riseOfPitch(double pitch, bool metric);
double pitchOfRise(int32_t rise, bool metric);

// The text of "Ignore Top Floor": the name of the document's top floor (the
// highest that is not an attic) between the two fields of string 2037.
std::string ignoreTopFloorText(const Document& document);

// A click on "Auto Rebuild Roofs" with the box now checked or not: the new
// flag word, whether the box stays checked, and the message to report (0:
// none).
struct AutoRebuildClick {
    uint32_t flags = 0;
    bool checked = false;
    int32_t message = 0;
};
AutoRebuildClick clickAutoRebuild(uint32_t flags, bool checked);

// What the Build page stores: the pitch, lengths 1, 2 and 5 and "Ignore Top
// Floor". The lengths and bits with no box on the page are left as they
// are. Returns the page's build flags: 3 with Auto Rebuild Roofs set, else 0.
struct PageValues {
    double pitch = 0.0;
    int16_t normalOverhang = 0;
    int16_t alcove = 0;
    int16_t gableOverhang = 0;
    bool ignoreTopFloor = false;
};
uint16_t storePage(roofParms& parms, const PageValues& values);

} // namespace build_roof
