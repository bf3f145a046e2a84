#pragma once
// Sun angle objects: a line in the plan that points to where the sun stands
// for a place, a date and a time, labelled with that time and date. It
// carries the sun light that follows it and the fill its shadows take; the
// shadows themselves are tagged polylines of its picture (sunShadowCast.cpp).
#include <cstdint>
#include <string>
#include <vector>

#include "cad/Line.h"
#include "model/fillStyle.h"
#include "view3d/plight.h"

class polyLine;
class polyLineS2;
namespace TerrainSpace {
class Terrain;
}

// The inputs and results of the sun position.
struct SunData {
    double mLatitude = 0.0;  // degrees, magnitude only
    double mLongitude = 0.0; // degrees, magnitude only
    uint8_t mEast = 0;       // the longitude lies east of Greenwich
    uint8_t mNorth = 1;      // the latitude lies north of the equator
    int32_t mMonth = 0;      // 0 = January
    int32_t mDay = 0;        // day of the month minus 1
    int32_t mYear = 2000;
    int32_t mHour = 13; // clock hour 0-23
    int32_t mMinute = 0; // only whole quarters count
    int32_t mTimeZone = 11; // 0 = GMT - 11:00, 11 = GMT, 23 = GMT + 12:00
    uint8_t mDaylightSaving = 1;
    double mDeclination = 1.0;
    double mAltitude = 1.0;
    double mAzimuth = 1.0; // positive before solar noon, negative after
    double mTimeCorrection = 1.0; // minutes: 4 x (standard meridian - longitude)

    bool operator==(const SunData&) const = default;

    // Day of the year (1 March is 60 whatever the year).
    int32_t dayOfYear() const;
    // The clock time in hours, an hour back under daylight saving, in whole
    // quarters.
    double clockHours() const;
    // The zone's standard meridian in degrees, east positive.
    double standardMeridian() const;
    // The signed longitude, east positive.
    double signedLongitude() const { return mEast != 0 ? mLongitude : -mLongitude; }
    // Fills the four results from the inputs.
    void computePosition();
};

// The correction added to the sine-series declination for a day of the year,
// in degrees (the day is wrapped into the year first).
double declinationCorrection(int32_t day);

// The rules a shadow polygon follows (sunShadowCast.cpp).
namespace sun_shadow {
// A loop narrower than a 1200th of its perimeter, and than three quarters
// of an inch.
bool isThinLoop(const polyLine& loop);
// The closed outline through the projected points, counter-clockwise; null
// when it covers less than ten square inches.
polyLineS2* makeOutline(const std::vector<Location2>& points);
// Joins the new shadow (taken over) with every shadow of the list it
// overlaps and appends the result; a union that cannot be cleaned up leaves
// both as they were.
void merge(std::vector<polyLineS2*>& shadows, polyLineS2* added);
} // namespace sun_shadow

class sunShadow : public Line, public FillInterface {
public:
    static constexpr int16_t kType = 74;
    static constexpr int32_t kNameId = 6074;
    static constexpr int32_t kDefaultLayer = 20;
    // The usage code of the polylines that are this object's shadows.
    static constexpr uint8_t kShadowUsage = 12;

    // The place and zone from the preferences, today's date from the local
    // clock, 13:00 under daylight saving, the sun light's defaults.
    sunShadow();
    sunShadow(const sunShadow& other);
    sunShadow& operator=(const sunShadow&) = delete;
    // The shadows go with the object.
    ~sunShadow() override;

    VISITABLE_AS(sunShadow, Line)
    lobject* clone() const override { return new sunShadow(*this); }
    int16_t which() const override { return kType; }
    int16_t getRecordType() const override { return kType; }
    int32_t getTypeNameStringId() const override { return kNameId; }
    int32_t getTypeNameStringId2() const override { return kNameId; }
    void getTypeLayerId(LayerID& id) const override { id = LayerID(kDefaultLayer); }
    int32_t openDialog(edit&) override { return 0; }
    bool isEqualTo(const lobject& other) const override;

    // The line's layout, the sun data, the sun light and the shadow fill.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

    const SunData& getSun() const { return mSun; }
    void setSun(const SunData& sun) { mSun = sun; }
    const plight& getSunLight() const { return mSunLight; }
    plight& getSunLight() { return mSunLight; }

    void computeSunPosition();
    // Turns the line to the sun, corrected by the document's north, and
    // gives the sun light the line's place and aim.
    void orientToSun();
    // The north of the document in degrees: its north pointer's picture
    // angle, 90 without one.
    double getNorthDegrees() const;
    // The line's update, the sun, the aim, then the shadows when it has some.
    void update() override;
    using Line::update;

    // The label: "h:mm AM 3/1/2027".
    std::string getLabelText() const;
    // The line, its head and (when asked for) its label.
    void drawObject(drawingContext& context) override;
    void addToBounds(TovelView* view, BoundingBox& box) const override;

    // --- Fill ----------------------------------------------------------------
    const fillStyle& getFill() const override { return mShadowFill; }
    // The fill for the shadows: stored with its angle cleared, each shadow
    // keeping its own angle.
    void setFill(const fillStyle& fill) override;

    // --- Attributes that the shadows follow ----------------------------------------
    void setLayerId(LayerID id) override;
    void setLineStyle(int16_t style) override;
    void setLineWeight(int16_t weight) override;
    void setColor(const rgbColor& colour) override;
    void setFlag4(bool on) override;
    void setFlag5(bool on) override;

    // --- Shadows (sunShadowCast.cpp) ---------------------------------------------------
    // The polylines of the picture tagged as this object's shadows, in the
    // picture's order.
    std::vector<polyLineS2*> collectShadows() const;
    bool hasShadows() const { return !collectShadows().empty(); }
    // Deletes every shadow (telling the windows); whether there were any.
    bool deleteShadows(bool redraw);
    // Casts the shadows of the model's roofs, walls and raised floors anew.
    void rebuildShadows();
    void deleteFromPlan() override;
    bool isBusy() const { return mBusy != 0; }

    // The ray the sun casts along, per unit of horizontal travel, and where a
    // point at the height z above the ground lands.
    Location2 castPoint(const Location3& point) const;

private:
    // Hands the attribute just set on the object to every shadow.
    void passToShadows(void (*apply)(polyLineS2&, const sunShadow&));

    SunData mSun;
    plight mSunLight{1};
    fillStyle mShadowFill;
    uint8_t mBusy = 0;
    TerrainSpace::Terrain* mTerrain = nullptr;
};
