#pragma once
// Lights: the lights a user adds to a plan, the lights of fixtures and
// symbols, and sun lights. A light carries the floor it belongs to (-1 for
// every floor), its kind, its flags and the settings the renderer reads.
#include <cstdint>
#include <string>

#include "document/StepTrace.h"
#include "electrical/LightSourceOwner.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "foundation/pvector.h"
#include "foundation/rgbColor.h"
#include "model/LayerID.h"
#include "model/TypedObject.h"

class Document;
class Electrical;
class edit;
class Location3;
class genPlanInfo;
class pictIO;
class plan;

// Every light is also an owner of lights whose list holds the light itself,
// so code that gathers lights from their owners takes plain lights alike.
class plight : public TypedObject<plight, "plight", 70>, public LightSourceOwner {
public:
    // The most lights a document's light list holds.
    static constexpr int32_t kMaxDocumentLights = 254;

    // Light kinds.
    static constexpr uint8_t kPointLight = 1;
    static constexpr uint8_t kSpotLight = 2;
    static constexpr uint8_t kParallelLight = 3;

    // Light flags.
    static constexpr uint8_t kLightOn = 0x01;
    static constexpr uint8_t kLightCastsShadows = 0x02;
    static constexpr uint8_t kLightAttenuated = 0x04;
    static constexpr uint8_t kLightShowPosition = 0x08;
    static constexpr uint8_t kLightOwnedByObject = 0x10;
    static constexpr uint8_t kLightIsSun = 0x20;
    static constexpr uint8_t kLightRaytraceOnly = 0x40;
    static constexpr uint8_t kLightCameraViewOnly = 0x80;

    // The plain defaults; with sunDefaults set, the sun's on top.
    explicit plight(int32_t sunDefaults);

    // The sun light: a parallel light aimed at 115 degrees on every floor.
    void applySunDefaults();

    // Stored form: the position and aim, kind, flags, floor, height, the
    // seven float settings, colour, the fixture settings and the layer;
    // files up to 186 have a shorter form of their own.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    lobject* clone() const override { return new plight(*this); }
    int32_t getTypeNameStringId() const override { return 6070; }
    int32_t getTypeNameStringId2() const override { return 6070; }
    // A copy is in no document's list.
    plight(const plight& other);
    plight& operator=(const plight& other);

    // The owner's list of a light is the light alone; it changes nothing.
    std::vector<plight*> getLights() const override { return {const_cast<plight*>(this)}; }
    void setLights(const std::vector<plight>&) override {}
    void setLights(const std::vector<plight*>&) override {}
    void clearLights() override {}
    // A plan light reaches the light dialog through its edit, not as an
    // owner of lights: this opens nothing.
    int32_t editLights(edit&, coreWindow*) override { return 0; }

    // Moves the position by the plan offset and the height by the rise.
    void move(const Location3& offset) override;
    void transform(const ::transform& matrix) override;
    // Mirrors the position across the line through the point along the
    // unit direction, and the aim with it.
    void reflectAcross(const Location2& point, const Vector2& direction);
    // The default layer of lights.
    static constexpr int32_t kLightTypeLayer = -40;
    void getTypeLayerId(LayerID& id) const override;
    void getLayerId(LayerID& id) const override;
    void setLayerId(LayerID id) override;

    // In plan: a point light is a circle with eight rays, a spot light an
    // open box with a half circle behind it and three rays of its cone, a
    // parallel light three arrows along its aim; the label beside it. Other
    // kinds draw nothing and have no bounds.
    void drawObject(drawingContext& context) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;
    // The distance across and along the plan (|dx| + |dy|) to the light, on
    // its own floor of a plan view; a light a fixture owns is never picked.
    void findHit(FindInfo& info, FindInfoResult& result) override;

    // A light belongs to the 3D views and plan views of its document.
    bool belongsToView(const TovelView& view) const override;
    // Put into another plan: the light joins that plan's document, and a
    // light of one floor becomes a light of the plan's floor.
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override;

    // The light dialog over the edit's light owners (the light itself, or
    // every light owner selected with it); its result.
    int32_t openDialog(edit& controller) override;

    // Empty for a light that is off; else "R" (camera views only), "T"
    // (ray tracing only) or "RT" (all views), with "S" when it casts shadows.
    std::string getLabel() const override;

    // Puts the light into its document: a sun light onto floor 1 as a plan
    // object, any other into the document's light list, which refuses a
    // light beyond kMaxDocumentLights. Whether the light was taken.
    bool attachToDocument(Document& document);
    // Takes the light out of the light list of the plan's document (of its
    // own document without a plan); false when it is not there.
    bool removeFromLightList(plan* floorPlan);
    Document* getDocument() const { return mDocument; }
    // The floor of its document the light belongs to (the first for a light
    // of every floor); null without a document.
    basePlan* getBasePlanPtr() const override;

    uint8_t getLightKind() const { return mKind; }
    void setLightKind(uint8_t kind) { mKind = kind; }
    uint8_t getFlags() const { return mFlags; }
    void setFlags(uint8_t flags) { mFlags = flags; }
    // The floor the light belongs to; -1 for every floor.
    int16_t getFloor() const { return mFloor; }
    void setFloor(int16_t floor) { mFloor = floor; }
    double getHeight() const { return mHeight; }
    void setHeight(double height) { mHeight = height; }

    // Where the light is and where it points, in the plan.
    Location2 getPosition() const override { return mLocation.getStart(); }
    void setPosition(const Location2& position) { mLocation = pvector(position, mLocation.getVector()); }
    const Vector2& getDirection() const { return mLocation.getVector(); }
    void setDirection(const Vector2& direction) { mLocation = pvector(mLocation.getStart(), direction); }
    // The horizontal aim in degrees [0, 360): of the plan direction, or for a
    // light a fixture owns of its direction relative to the fixture.
    double getAimAngle() const;
    void setAimAngle(double degrees);
    // The half angle of a spot light's cone, in degrees.
    double getCutOffAngle() const { return mCutOffHalfAngle; }
    void setCutOffAngle(double degrees) { mCutOffHalfAngle = static_cast<float>(degrees); }

    // The float settings, in their stored order: drop-off rate, tilt from
    // straight down, intensity (negative: automatic) and the constant, linear
    // and quadratic attenuation.
    struct Settings {
        float dropOffRate = 7.5f;
        float tiltFromNadir = 90.0f;
        float intensity = -75.0f;
        float constantAttenuation = 0.6f;
        float linearAttenuation = 0.0001f;
        float quadraticAttenuation = 0.00001f;
        bool operator==(const Settings&) const = default;
    };
    const Settings& getSettings() const { return mSettings; }
    void setSettings(const Settings& settings) { mSettings = settings; }
    const rgbColor& getColor() const { return mColor; }
    void setColor(const rgbColor& colour) { mColor = colour; }

    // What a fixture's light keeps of its place on the fixture.
    struct FixtureSettings {
        int32_t auxLevel = 0;
        float auxFactor = 1.0f;
        double sideOffset = 0.0;
        double fixtureOffset1 = 0.0;
        double fixtureOffset2 = 0.0;
        Vector2 relativeDirection{0.0, 0.0, 0.0};
        bool operator==(const FixtureSettings& other) const;
    };
    const FixtureSettings& getFixtureSettings() const { return mFixture; }
    void setFixtureSettings(const FixtureSettings& settings) { mFixture = settings; }

    LayerID getLayer() const { return mLayer; }
    void setLayer(LayerID layer) { mLayer = layer; }

    // A light the fixture owns is placed by its offsets from the fixture:
    // on a wall fixture at its first offset's height, its second offset out
    // from the wall; on another its first offset ahead and its second below
    // (above a low fixture measured from the floor); its side offset to the
    // left, and aimed as the fixture faces turned by its own direction. Its
    // height is then measured from the fixture's.
    void placeRelativeToFixture(const Electrical& fixture);

    // Set on a light read from an old plan record that a fixture owned.
    uint8_t isLegacyFixtureLight() const { return mLegacyFixtureLight; }
    void setLegacyFixtureLight(uint8_t on) { mLegacyFixtureLight = on; }
    // Taken out of the document's light list for a floor: the light's own
    // step for that floor (it belongs to the lighting model; until fixtures
    // take their lights back it only reports that it ran).
    void removeFromFloor(plan&) { noteStep("plight::removeFromFloor"); }

private:
    void readLegacy(baseIOStream& stream);

    // The document whose light list holds the light; not stored or copied.
    Document* mDocument = nullptr;

    uint8_t mLegacyFixtureLight = 0;
    uint8_t mKind = kPointLight;
    uint8_t mFlags = kLightOn | kLightAttenuated;
    int16_t mFloor = -1;
    double mHeight;
    float mCutOffHalfAngle = 30.0f;
    Settings mSettings;
    rgbColor mColor{255, 255, 255};
    FixtureSettings mFixture;
    LayerID mLayer{kTypeDefaultLayer};
    pvector mLocation{Location2(0.0, 0.0), Vector2(0.0, 0.0, 0.0)};
};

// The light at the index (from 0) of the light list of the plan's document;
// null beyond its end, and when the list is empty (a failed check).
plight* getDocumentLight(int32_t index, plan* floorPlan);
// Draws the lights of the document's list that belong to the floor or to
// every floor; a light a fixture owns has no place there and is passed over.
void drawDocumentLights(drawingContext& context, const genPlanInfo& info, int16_t floorNumber);
// A light of an old plan's record file, read from the file's current record
// and put into the light list of the plan's document; one a fixture owned is
// marked so that its fixture can take it. Null (nothing kept) when the
// record is damaged or the document takes no more lights.
plight* readLegacyLight(pictIO& file, plan& floorPlan);
