// The records the per-plan defaults hold: lights shown on several floors,
// truss framing settings, temporary-dimension settings and file patterns.
// Each comes back whole, older layouts read as their versions laid them out,
// and a record cut short is refused and leaves the object as it was.
#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "dimensions/TempDimenDefaults.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/filePattern.h"
#include "draw/pattern.h"
#include "draw/patternName.h"
#include "foundation/Units.h"
#include "document/ObjectTraversal.h"
#include "roof/trussFrameSpec.h"
#include "shell/PrefMgr.h"
#include "symbols/sym3DDxf.h"
#include "view3d/plight.h"

using stream_test::errorCodeOf;

namespace {

// The three doubles take 24 bytes. Around them come 2 more bytes from 300 up to 915 and 4 + 2 more
// before 300, so the vector takes 24, 26 or 30 bytes depending on the version.
void writeOldVector(baseIOStream& out, int32_t v, const Vector2& vector)
{
    if (v < 300) {
        out.writeInt32(0);
    }
    out.writeDouble(vector.dx);
    out.writeDouble(vector.dy);
    out.writeDouble(vector.length);
    if (v < 916) {
        out.writeInt16(0);
    }
}

// A point and a vector as a version laid them out: 4 bytes before each
// before 300, 2 bytes after the vector before 916.
void writeOldPvector(baseIOStream& out, int32_t v, const Location2& start, const Vector2& vector)
{
    if (v < 300) {
        out.writeInt32(0);
    }
    out.writeDouble(start.x);
    out.writeDouble(start.y);
    writeOldVector(out, v, vector);
}

// Runs the writer against a stream of the given version and returns what it wrote. Writers that
// look at the stream's version therefore choose the matching layout.
std::vector<uint8_t> bytesOfInPlanDefaultsBodies(const std::function<void(baseIOStream&)>& write, int32_t version = kVersionNewest)
{
    memoryBufferIOStream out(version, baseIOStream::kAccessWrite, 0);
    write(out);
    return out.bytes();
}

// A stream of a version over the bytes.
std::unique_ptr<memoryBufferIOStream> streamOf(const std::vector<uint8_t>& bytes, int32_t version = kVersionNewest)
{
    // Raw bytes say nothing about their version, so it is set here before anyone reads. A stream
    // used as a temporary, as in read(*streamOf(bytes)), lives until that read has returned.
    auto in = std::make_unique<memoryBufferIOStream>(bytes);
    in->setVersion(version);
    return in;
}

// The fields are set away from the defaults, so a field that is skipped or swapped in the file
// shows up as a difference. The direction 0.6, 0.8 has length 1 by itself, which keeps it apart
// from the stored length of 2.
plight changedLight()
{
    plight light(0);
    light.setPosition(Location2(3.0, -7.5));
    light.setDirection(Vector2(0.6, 0.8, 2.0));
    light.setLightKind(plight::kSpotLight);
    light.setFlags(plight::kLightOn | plight::kLightRaytraceOnly | plight::kLightCameraViewOnly);
    light.setFloor(2);
    // 96.25 fits a float exactly. The layouts that store the height as a float can therefore be
    // compared with the same number.
    light.setHeight(96.25);
    light.setCutOffAngle(22.5);
    light.setSettings({1.5f, 45.0f, 60.0f, 0.5f, 0.25f, 0.125f});
    light.setColor(rgbColor(200, 100, 50));
    light.setFixtureSettings({7, 0.75f, 1.25, 2.5, -3.75, Vector2(0.0, 1.0, 1.0)});
    light.setLayer(LayerID(44));
    return light;
}

// Puts the fields of a light into one text, so that two lights can be compared in one step and a
// failure shows all values. std::to_string keeps six decimals, so smaller differences do not
// appear.
std::string describe(const plight& light)
{
    const plight::Settings& s = light.getSettings();
    const plight::FixtureSettings& f = light.getFixtureSettings();
    std::string text;
    for (const double value :
         {light.getPosition().x, light.getPosition().y, light.getDirection().dx, light.getDirection().dy,
          light.getDirection().length, double(light.getLightKind()), double(light.getFlags()), double(light.getFloor()),
          light.getHeight(), light.getCutOffAngle(), double(s.dropOffRate), double(s.tiltFromNadir),
          double(s.intensity), double(s.constantAttenuation), double(s.linearAttenuation),
          double(s.quadraticAttenuation), double(light.getColor().red), double(light.getColor().green),
          double(light.getColor().blue), double(f.auxLevel), double(f.auxFactor), f.sideOffset, f.fixtureOffset1,
          f.fixtureOffset2, f.relativeDirection.dx, f.relativeDirection.dy, f.relativeDirection.length,
          double(light.getLayer().value())}) {
        text += std::to_string(value) + ",";
    }
    return text;
}

// Every shorter prefix of the bytes is refused with a stream code and leaves
// the object as it was before.
template <class Body>
void expectEveryCutRefused(const std::vector<uint8_t>& bytes, int32_t version,
                           const std::function<void(Body&, baseIOStream&)>& read,
                           const std::function<std::string(const Body&)>& show, const Body& before)
{
    // The cuts run from no bytes at all to one byte short of the whole record, so the read is
    // interrupted inside each field once. The full length is left out because it must succeed.
    for (size_t length = 0; length < bytes.size(); ++length) {
        auto in = streamOf(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<long>(length)), version);
        // Each cut starts from a fresh copy. A value changed by one failed read could otherwise
        // hide or cause a failure in the next round.
        Body target(before);
        const int code = errorCodeOf([&] { read(target, *in); });
        EXPECT_TRUE(code == baseIOStream::kReadPastEnd || code == baseIOStream::kBadData)
            << "cut at " << length << ": code " << code;
        // An error code alone is not enough: a reader that fills the object field by field would
        // refuse the data and still leave it half changed. Reading everything first and assigning
        // at the end passes this check.
        EXPECT_EQ(show(target), show(before)) << "cut at " << length;
    }
}

} // namespace

// --- Lights ---------------------------------------------------------------------

TEST(PlanDefaultsBodies, LightWrittenAndReadKeepsEveryField)
{
    UnitSystemGuard imperial(false);
    plight source = changedLight();
    const std::vector<uint8_t> bytes = bytesOfInPlanDefaultsBodies([&](baseIOStream& out) { source.write(out); });
    // In order: point and vector 40, kind 1, flags 1, floor 2, height 8, cut-off angle and six
    // settings 28, colour 3, level and factor 4 each, three offsets 24, relative direction 24,
    // layer 4. That makes 143 bytes, and a change of the sum means a change of the file layout.
    EXPECT_EQ(bytes.size(), 40u + 1 + 1 + 2 + 8 + 7 * 4 + 3 + 4 + 4 + 3 * 8 + 24 + 4);
    plight copy(0);
    copy.read(*streamOf(bytes));
    EXPECT_EQ(describe(copy), describe(source));
    // Makes sure that the comparison above means something: if the source equalled a new light, a
    // read that did nothing would pass too.
    ASSERT_NE(describe(copy), describe(plight(0)));
}

TEST(PlanDefaultsBodies, NewLightsTakeThePlainOrTheSunDefaults)
{
    UnitSystemGuard metric(true);
    // The constructor's argument chooses the defaults, 0 for a plain lamp and 1 for the sun. The
    // plain height depends on the unit system in force when the light is made, so the guard has to
    // come first.
    const plight plain(0);
    EXPECT_EQ(plain.getLightKind(), plight::kPointLight);
    EXPECT_EQ(plain.getFlags(), plight::kLightOn | plight::kLightAttenuated);
    EXPECT_EQ(plain.getFloor(), -1);
    EXPECT_DOUBLE_EQ(plain.getHeight(), 200.0) << "80 units of 2.5";
    EXPECT_DOUBLE_EQ(plain.getCutOffAngle(), 30.0);
    EXPECT_EQ(plain.getLayer().value(), kTypeDefaultLayer);
    const plight sun(1);
    EXPECT_EQ(sun.getLightKind(), plight::kParallelLight);
    EXPECT_EQ(sun.getFlags(), plight::kLightOn | plight::kLightCastsShadows | plight::kLightIsSun);
    // The sun's direction is stored as a vector, so its angle is worked out again from dy and dx.
    // The small tolerance absorbs the rounding of the sine, cosine and arc tangent.
    EXPECT_NEAR(std::atan2(sun.getDirection().dy, sun.getDirection().dx) * 180.0 / Vector2::kPi, 115.0, 1e-9);
    EXPECT_FLOAT_EQ(sun.getSettings().intensity, 100.0f);
    EXPECT_FLOAT_EQ(sun.getSettings().tiltFromNadir, 35.0f);
    EXPECT_EQ(sun.getFixtureSettings().auxLevel, 2);
    EXPECT_DOUBLE_EQ(sun.getHeight(), 0.0);
}

TEST(PlanDefaultsBodies, OlderLightLayoutsReadAsTheirVersionsLaidThemOut)
{
    UnitSystemGuard imperial(false);
    const plight source = changedLight();
    // Written field by field as a version's layout holds them.
    auto oldLight = [&](int32_t v) {
        // Each branch on v below is a point where the layout changed. The values come from the
        // changed light or are simple counting numbers, so a reader that is off by one field gets
        // a visibly wrong value.
        return bytesOfInPlanDefaultsBodies(
            [&](baseIOStream& out) {
                writeOldPvector(out, v, source.getPosition(), source.getDirection());
                out.writeUInt8(source.getLightKind());
                out.writeUInt8(source.getFlags());
                out.writeInt16(source.getFloor());
                if (v >= kVersionLightHeightDouble) {
                    out.writeDouble(source.getHeight());
                } else {
                    out.writeFloat(static_cast<float>(source.getHeight()));
                }
                out.writeFloat(22.5f);
                // Writes 1 to 6 in the order of the settings, so the last one, the quadratic
                // attenuation, must read as 6.
                for (int i = 0; i < 6; ++i) {
                    out.writeFloat(1.0f + float(i));
                }
                source.getColor().write(out);
                if (v < kVersionColorThreeBytes) {
                    out.writeUInt8(0);
                }
                if (v >= kVersionLightFixtureValues) {
                    out.writeInt32(7);
                    out.writeFloat(0.75f);
                    for (int i = 0; i < 3; ++i) {
                        // The offsets are 1, 2 and 3. A correct read therefore gives 3 for the
                        // second fixture offset, where a missing block of fixture values would
                        // leave 0.
                        out.writeDouble(1.0 + i);
                    }
                    writeOldVector(out, v, Vector2(0.0, 1.0, 1.0));
                }
                if (v >= kVersionLightLayer) {
                    out.writeInt16(44); // layer ids took two bytes then
                }
            },
            v);
    };
    {
        plight light(0);
        auto in = streamOf(oldLight(513), 513);
        light.read(*in);
        EXPECT_EQ(in->remaining(), 0u);
        // The flag byte written here also holds the ray-trace and camera-view bits of the changed
        // light. At this version the reader must clear them, so that just the bit for a lit lamp
        // remains.
        EXPECT_EQ(light.getFlags(), plight::kLightOn) << "the view flags came later";
        // The fixture values and the layer are not in the data at 513. The light must end up with
        // their defaults, and the zero remaining bytes show that the reader did not search for
        // them.
        EXPECT_FLOAT_EQ(light.getFixtureSettings().auxFactor, 2.0f);
        EXPECT_EQ(light.getFixtureSettings().auxLevel, 0);
        EXPECT_DOUBLE_EQ(light.getFixtureSettings().fixtureOffset2, 0.0);
        EXPECT_EQ(light.getLayer().value(), kTypeDefaultLayer);
        EXPECT_EQ(light.getFloor(), 2);
        EXPECT_FLOAT_EQ(light.getSettings().quadraticAttenuation, 6.0f);
    }
    {
        plight light(0);
        // At 899 the view flags and the fixture values are stored, but the layer is not yet, and
        // the height is still a float. The test checks both sides of each of these steps.
        auto in = streamOf(oldLight(899), 899);
        light.read(*in);
        EXPECT_EQ(in->remaining(), 0u);
        EXPECT_DOUBLE_EQ(light.getHeight(), 96.25) << "a float height";
        EXPECT_EQ(light.getFlags(), source.getFlags());
        EXPECT_DOUBLE_EQ(light.getFixtureSettings().fixtureOffset2, 3.0);
        EXPECT_EQ(light.getLayer().value(), kTypeDefaultLayer);
    }
    {
        plight light(0);
        auto in = streamOf(oldLight(956), 956);
        light.read(*in);
        EXPECT_EQ(in->remaining(), 0u);
        // The stored number 44 is not a layer id of today and has to pass through the conversion
        // for old ids. The empty stream serves merely to tell the conversion the version.
        EXPECT_EQ(light.getLayer().value(), LayerID::convertLegacy(44, *streamOf({}, 956)).value());
        EXPECT_NE(light.getLayer().value(), kTypeDefaultLayer);
        EXPECT_DOUBLE_EQ(light.getHeight(), 96.25);
    }
}

TEST(PlanDefaultsBodies, TheOldestLightLayoutEndsWithThePlainFlags)
{
    const std::vector<uint8_t> bytes = bytesOfInPlanDefaultsBodies(
        [](baseIOStream& out) {
            // At 186 the point and vector take 4 + 16 + 30 = 50 bytes. Height, floor and cut-off
            // angle follow as 16-bit whole numbers, and just two of the settings are stored, as
            // floats.
            writeOldPvector(out, 186, Location2(1.0, 2.0), Vector2(1.0, 0.0, 1.0));
            out.writeUInt8(9);
            out.writeUInt8(plight::kSpotLight);
            out.writeUInt8(0);
            out.writeUInt8(0xFF);
            out.writeInt16(40);
            out.writeInt16(3);
            out.writeInt16(25);
            out.writeFloat(60.0f);
            out.writeFloat(-50.0f);
        },
        186);
    plight light(0);
    auto in = streamOf(bytes, 186);
    light.read(*in);
    EXPECT_EQ(in->remaining(), 0u);
    // The 0xFF in the data would switch on each flag if it were taken over. The light gets the
    // flags of a new plain lamp instead, whatever that byte holds.
    EXPECT_EQ(light.getFlags(), plight::kLightOn | plight::kLightAttenuated);
    EXPECT_EQ(light.getLightKind(), plight::kSpotLight);
    EXPECT_DOUBLE_EQ(light.getHeight(), 40.0);
    EXPECT_EQ(light.getFloor(), 3);
    EXPECT_DOUBLE_EQ(light.getCutOffAngle(), 25.0);
    EXPECT_FLOAT_EQ(light.getSettings().tiltFromNadir, 60.0f);
    EXPECT_FLOAT_EQ(light.getSettings().intensity, -50.0f);
    // No field of the data holds this rate, so 7.5 has to come from the reader itself.
    EXPECT_FLOAT_EQ(light.getSettings().dropOffRate, 7.5f);
    EXPECT_DOUBLE_EQ(light.getPosition().y, 2.0);
}

TEST(PlanDefaultsBodies, ALightCutShortIsRefusedAndKeepsItsValues)
{
    UnitSystemGuard imperial(false);
    plight source = changedLight();
    const std::vector<uint8_t> bytes = bytesOfInPlanDefaultsBodies([&](baseIOStream& out) { source.write(out); });
    // The target is a sun light, which differs from both the source and a plain light, so a value
    // left over from a broken read cannot go unnoticed. Body is named explicitly because it cannot
    // be deduced from a lambda passed as std::function.
    expectEveryCutRefused<plight>(
        bytes, kVersionNewest, [](plight& light, baseIOStream& in) { light.read(in); },
        [](const plight& light) { return describe(light); }, plight(1));
}

// The user's loss this guards against: lights shown on one floor came back
// on every floor after the file was saved and opened again.
TEST(PlanDefaultsBodies, SharedLightsComeBackOnTheirOwnFloorsAfterSaveAndOpen)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    testing_support::ReportWatch watch;
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    for (int floor = 0; floor < 4; ++floor) {
        document.setFloorPlan(floor, std::make_unique<plan>(&document));
    }
    auto* upstairs = new plight(0);
    upstairs->setPosition(Location2(5.0, 5.0));
    auto* everywhere = new plight(0);
    everywhere->setPosition(Location2(9.0, 9.0));
    // Sharing a light also writes the floor into the light, as the check below shows. That is the
    // field that goes into the file, and -1 in it stands for every floor.
    document.getGenInfo()->addSharedObject(upstairs, 2);
    document.getGenInfo()->addSharedObject(everywhere, -1);
    EXPECT_EQ(upstairs->getFloor(), 2);

    Document reopened;
    stream_test::saveAndOpen(document, reopened);

    ASSERT_NE(reopened.getGenInfo(), nullptr);
    const auto& shared = reopened.getGenInfo()->getSharedObjects();
    ASSERT_EQ(shared.size(), 2u);
    EXPECT_EQ(shared[0].floor, 2);
    EXPECT_EQ(shared[1].floor, -1);
    auto lightsOn = [&](int floor) {
        std::vector<double> positions;
        // The shared lights are held by the plan defaults, yet the walk over a floor's objects
        // reaches those that are shown there. The x positions 5 and 9 tell the two lights apart.
        reopened.getFloorPlan(floor)->forEachObject(
            [&](lobject& object) {
                if (auto* light = dynamic_cast<plight*>(&object)) {
                    positions.push_back(light->getPosition().x);
                }
            },
            VisitReach::plain);
        return positions;
    };
    EXPECT_EQ(lightsOn(2), (std::vector<double>{5.0, 9.0}));
    // The other floors must show the common light alone. A light that lost its floor would appear
    // here as an extra 5.
    for (const int floor : {0, 1, 3}) {
        EXPECT_EQ(lightsOn(floor), (std::vector<double>{9.0})) << "floor " << floor;
    }
    EXPECT_TRUE(watch.added().empty());
}

// --- Truss framing settings ---------------------------------------------------------

TEST(PlanDefaultsBodies, TrussSettingsStartFromTheUnitSystem)
{
    struct Case {
        bool metric;
        std::array<int16_t, 5> roof;
        std::array<int16_t, 5> floor;
        int16_t roofSeventh;
    };
    // The metric numbers are 25/16 of the imperial ones with the fraction dropped: 56 gives 87.5
    // and so 87, 24 gives 37.5 and so 37, 1152 gives 1800 and 768 gives 1200. Rounding up instead
    // would give 88 and 38 and fail.
    for (const Case& c : {Case{false, {56, 56, 56, 1152, 1152}, {24, 24, 24, 480, 480}, 768},
                          Case{true, {87, 87, 87, 1800, 1800}, {37, 37, 37, 750, 750}, 1200}}) {
        SCOPED_TRACE(c.metric ? "metric" : "imperial");
        testing_support::PickDistanceGuard pick;
        UnitSystemGuard units(c.metric);
        Document document;
        genPlanInfo info(&document);
        ASSERT_EQ(info.getTrussFrameSpecs(), nullptr);
        // The settings are made on request and the pointer is null until then, so callers must ask
        // for them first. The unit system has to be set by that time, since it decides the sizes.
        info.ensureTrussFrameSpecs();
        // Points to two records in a row, the roof trusses first and the floor trusses second. The
        // floor record differs in its flag and in a seventh setting of 0.
        const trussFrameSpec* specs = info.getTrussFrameSpecs();
        ASSERT_NE(specs, nullptr);
        EXPECT_EQ(specs[0].mSizes, c.roof);
        EXPECT_EQ(specs[0].mFlags, 0);
        EXPECT_EQ(specs[0].mSeventhSetting, c.roofSeventh);
        EXPECT_EQ(specs[1].mSizes, c.floor);
        EXPECT_EQ(specs[1].mFlags, trussFrameSpec::kFloorTruss);
        EXPECT_EQ(specs[1].mSeventhSetting, 0);
        EXPECT_EQ(trussFrameSpec().mSeventhSetting, c.roofSeventh) << "a new one holds four feet";
    }
}

TEST(PlanDefaultsBodies, TrussSettingsOfOlderVersions)
{
    UnitSystemGuard imperial(false);
    // Writes 1 to 5 as sizes, then the flags, then the later additions as far as the version has
    // them. The negative sixth value shows that the sign is kept.
    auto oldSettings = [](int32_t v) {
        return bytesOfInPlanDefaultsBodies(
            [&](baseIOStream& out) {
                for (int16_t size = 1; size <= 5; ++size) {
                    out.writeInt16(size);
                }
                out.writeInt32(trussFrameSpec::kFloorTruss);
                if (v >= kVersionObjectUnpadded) {
                    out.writeInt16(-6);
                }
                if (v >= kVersionTrussSeventhSetting) {
                    out.writeInt16(33);
                }
            },
            v);
    };
    const struct {
        int32_t version;
        int16_t sixth;
        int16_t seventh;
    } cases[] = {{kVersionNewest, -6, 33}, {1493, -6, 33}, {1492, -6, 768}, {299, 0, 768}};
    // 1493 is the first version with the seventh setting, so 1492 must fall back to the 768 of the
    // imperial system, four feet. At 299 the sixth one is missing too and reads as 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        trussFrameSpec settings;
        // A 1 is neither stored nor a default. If the reader left the field alone for old
        // versions, the 1 would still be there instead of 768.
        settings.mSeventhSetting = 1;
        auto in = streamOf(oldSettings(c.version), c.version);
        settings.read(*in);
        EXPECT_EQ(in->remaining(), 0u);
        EXPECT_EQ(settings.mSizes, (std::array<int16_t, 5>{1, 2, 3, 4, 5}));
        EXPECT_EQ(settings.mFlags, trussFrameSpec::kFloorTruss);
        EXPECT_EQ(settings.mSixthSetting, c.sixth);
        EXPECT_EQ(settings.mSeventhSetting, c.seventh);
    }
    trussFrameSpec before;
    // Sizes that differ from the stored 1 to 5 in most places, so a partly read record shows.
    before.mSizes = {9, 8, 7, 6, 5};
    expectEveryCutRefused<trussFrameSpec>(
        oldSettings(kVersionNewest), kVersionNewest, [](trussFrameSpec& settings, baseIOStream& in) { settings.read(in); },
        [](const trussFrameSpec& settings) {
            std::string text;
            for (const int16_t size : settings.mSizes) {
                text += std::to_string(size) + ",";
            }
            return text + std::to_string(settings.mFlags) + "," + std::to_string(settings.mSeventhSetting);
        },
        before);
}

// --- Temporary-dimension settings ------------------------------------------------------

TEST(PlanDefaultsBodies, TemporaryDimensionSettingsStoreTheirFiveValuesOnly)
{
    const TempDimenDefaults fresh;
    EXPECT_EQ(fresh.mWallFacesMode, 1);
    EXPECT_EQ(fresh.mOpeningFacesMode, 2);
    EXPECT_TRUE(fresh.roofsFlag());
    EXPECT_FALSE(fresh.cadObjectsFlag());
    EXPECT_FALSE(fresh.cabinetsFlag());

    TempDimenDefaults source;
    source.mWallFaceSwitch = 1;
    source.mOpeningFaceSwitch = 1;
    source.mWallFacesMode = 0;
    source.mOpeningFacesMode = 7;
    source.mCentreSwitch = 1;
    source.mSize = 12.0;
    source.mFamilyFlags = TempDimenDefaults::kCabinets;
    const std::vector<uint8_t> bytes = bytesOfInPlanDefaultsBodies([&](baseIOStream& out) { source.write(out); });
    // Eleven bytes leave no room for the size, a double of eight bytes, beside the five values.
    // The family flags are not stored either.
    EXPECT_EQ(bytes.size(), 11u);
    TempDimenDefaults copy;
    // Both fields get values that differ from the source and from each other's defaults, so the
    // checks below can tell whether the read left them alone, overwrote them or reset them.
    copy.mSize = 30.0;
    copy.mFamilyFlags = TempDimenDefaults::kCadObjects;
    copy.read(*streamOf(bytes));
    EXPECT_EQ(copy.mWallFaceSwitch, 1);
    EXPECT_EQ(copy.mOpeningFaceSwitch, 1);
    EXPECT_EQ(copy.mWallFacesMode, 0);
    EXPECT_EQ(copy.mOpeningFacesMode, 7);
    EXPECT_EQ(copy.mCentreSwitch, 1);
    EXPECT_DOUBLE_EQ(copy.mSize, 30.0) << "the size is not stored";
    EXPECT_EQ(copy.mFamilyFlags, TempDimenDefaults::kCadObjects) << "nor are the family flags";

    TempDimenDefaults before;
    before.mCentreSwitch = 9;
    expectEveryCutRefused<TempDimenDefaults>(
        bytes, kVersionNewest, [](TempDimenDefaults& t, baseIOStream& in) { t.read(in); },
        [](const TempDimenDefaults& t) {
            return std::to_string(t.mWallFaceSwitch) + std::to_string(t.mOpeningFaceSwitch) +
                   std::to_string(t.mWallFacesMode) + std::to_string(t.mOpeningFacesMode) +
                   std::to_string(t.mCentreSwitch);
        },
        before);
}

// --- File patterns -----------------------------------------------------------------------

namespace {

std::string describe(const filePattern& entry)
{
    // Gives name, path, tag, scale, whether a pattern is present and whether it loads from
    // records, separated by bars. An entry with neither name nor pattern thus starts with two
    // bars.
    return entry.getName().getName() + "|" + entry.getName().getPath() + "|" + std::to_string(entry.getTag()) + "|" +
           std::to_string(entry.getScale()) + "|" + std::to_string(entry.getPattern() != nullptr) + "|" +
           std::to_string(entry.loadsFromRecords());
}

filePattern namedEntry()
{
    filePattern entry;
    entry.setTag(3);
    entry.setName(patternName("/p/brick.pat", "Running Bond"));
    entry.setPattern(std::make_unique<pattern>());
    entry.setScale(0.5);
    return entry;
}

} // namespace

TEST(PlanDefaultsBodies, FilePatternsAreStoredWholeOrEmpty)
{
    filePattern whole = namedEntry();
    std::vector<uint8_t> bytes = bytesOfInPlanDefaultsBodies([&](baseIOStream& out) { whole.write(out); });
    filePattern copy;
    auto in = streamOf(bytes);
    copy.read(*in);
    EXPECT_EQ(in->remaining(), 0u);
    EXPECT_EQ(describe(copy), describe(whole));
    EXPECT_TRUE(copy == whole);

    // A pattern without a name, or a name without a pattern, is stored as
    // neither; tag and scale stay.
    filePattern unnamed = namedEntry();
    // An empty name is enough to drop the pattern in the file, just as a missing pattern drops the
    // name. Both entries therefore come back as the same text.
    unnamed.setName(patternName());
    filePattern withoutPattern = namedEntry();
    withoutPattern.setPattern(nullptr);
    for (filePattern* entry : {&unnamed, &withoutPattern}) {
        bytes = bytesOfInPlanDefaultsBodies([&](baseIOStream& out) { entry->write(out); });
        // Starting from a filled entry shows that the read clears an old name and pattern, where
        // an empty start would also pass if they were simply not touched.
        filePattern back = namedEntry();
        back.read(*streamOf(bytes));
        EXPECT_EQ(describe(back), "||3|0.500000|0|0");
    }

    filePattern before = namedEntry();
    // The tag 11 sets the target apart from the stored tag 3; otherwise the two entries would look
    // alike and a partial read would not show.
    before.setTag(11);
    bytes = bytesOfInPlanDefaultsBodies([&](baseIOStream& out) { whole.write(out); });
    expectEveryCutRefused<filePattern>(
        bytes, kVersionNewest, [](filePattern& entry, baseIOStream& in) { entry.read(in); },
        [](const filePattern& entry) { return describe(entry); }, before);
}

TEST(PlanDefaultsBodies, FilePatternsOfOlderVersions)
{
    // 1212: two bytes after the tag, a float scale.
    std::vector<uint8_t> bytes = bytesOfInPlanDefaultsBodies(
        [](baseIOStream& out) {
            out.writeInt16(5);
            // A striking value for two bytes that carry nothing. If they were not skipped, the
            // length of the name would be read from the wrong place.
            out.writeInt16(0x7777);
            patternName("/p/a.pat", "Tile").write(out);
            out.writeUInt8(0);
            out.writeFloat(1.5f);
        },
        1212);
    filePattern entry;
    auto in = streamOf(bytes, 1212);
    entry.read(*in);
    EXPECT_EQ(in->remaining(), 0u);
    // Here a name without a pattern is kept on reading, although today's writer would store
    // neither. The file path stays known in this way.
    EXPECT_EQ(describe(entry), "Tile|/p/a.pat|5|1.500000|0|0");

    // 938: the pattern and its name follow as records of their own.
    bytes = bytesOfInPlanDefaultsBodies(
        [](baseIOStream& out) {
            out.writeInt16(6);
            out.writeInt16(0);
            // This number announces that a pattern follows in records of its own, which sets the
            // last field of the description to 1. The entry must lose its earlier name and pattern
            // until those records are read.
            out.writeInt32(1);
            out.writeFloat(2.0f);
        },
        938);
    filePattern old = namedEntry();
    in = streamOf(bytes, 938);
    old.read(*in);
    EXPECT_EQ(in->remaining(), 0u);
    EXPECT_EQ(describe(old), "||6|2.000000|0|1");
}

TEST(PlanDefaultsBodies, PatternNamesOfOlderVersions)
{
    testing_support::PreferencesGuard preferences;
    getPrefMgr().setText(kPrefPatternPath, "/usr/share/patterns");
    // At 340 the record holds one text, the name. The folder of the path is taken from the
    // preference set above, so the preference must be in place before the read.
    const std::vector<uint8_t> bytes = bytesOfInPlanDefaultsBodies([](baseIOStream& out) { out.writeString("Herringbone"); }, 340);
    patternName name;
    auto in = streamOf(bytes, 340);
    name.read(*in);
    EXPECT_EQ(in->remaining(), 0u);
    EXPECT_EQ(name.getName(), "Herringbone");
    EXPECT_EQ(name.getPath(), "/usr/share/patterns/TOVELQUM.PAT");

    // Before 300 both texts fill the record; outside a record there is
    // nothing to tell where they end.
    patternName unread("/kept.pat", "Kept");
    // Two texts, each ended by a zero byte, without a record around them to give a length. The
    // read has to refuse them and leave the earlier name in place.
    EXPECT_EQ(errorCodeOf([&] { unread.read(*streamOf({'A', 0, 'B', 0}, 299)); }), baseIOStream::kBadData);
    EXPECT_EQ(unread.getName(), "Kept");
}

TEST(PlanDefaultsBodies, DamagedFilePatternCountsAreRefused)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    genPlanInfo source(&document);
    source.addFilePattern(std::make_unique<filePattern>(namedEntry()));
    memoryBufferIOStream out;
    source.writeObject(out);
    std::vector<uint8_t> bytes = out.bytes();
    // The count stands right before the entry's tag (3) and name length.
    const uint8_t entry[] = {1, 0, 3, 0, 12, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), std::begin(entry), std::end(entry));
    ASSERT_NE(at, bytes.end());
    // One count is negative and the other, 32767, is far more than the data can hold. Both have to
    // be refused before any entry is added.
    for (const int16_t count : {int16_t(-1), int16_t(0x7FFF)}) {
        std::vector<uint8_t> damaged = bytes;
        const auto position = static_cast<size_t>(at - bytes.begin());
        damaged[position] = static_cast<uint8_t>(count & 0xFF);
        damaged[position + 1] = static_cast<uint8_t>((count >> 8) & 0xFF);
        memoryBufferIOStream in(damaged);
        in.setDocument(&document);
        // Passes over the four bytes that writeObject puts in front of the record, because read
        // expects to start at the record itself.
        in.skip(4);
        genPlanInfo target(&document);
        EXPECT_EQ(errorCodeOf([&] { target.read(in); }), baseIOStream::kBadData) << count;
        EXPECT_EQ(target.getFilePatternCount(), 0);
    }
}

// --- Symbol meshes -----------------------------------------------------------------------

namespace {

sym3DDxf triangleMesh()
{
    sym3DDxf mesh;
    mesh.mSourceName = "Furniture/Chairs/Stool";
    mesh.mTableIndex = 4;
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[0] = Location3(0.0, 0.0, 0.0);
    face.mVertices[1] = Location3(1.5, 0.0, 0.25);
    face.mVertices[2] = Location3(0.0, 2.0, 0.125);
    face.mEdgeFlags = 0x1005;
    face.mMaterialIndex = 1;
    face.mProjection = 8;
    face.mFaceFlags = 0x14;
    // The two faces name each other as neighbours: face 0 points to 1 here, and face 1 is pointed
    // back to 0 below. The index refers to the position in mFaces.
    face.mEdgeNeighbours[0] = 1;
    face.mTexUV = {{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}};
    face.mTexValueU = 0.5;
    face.mTexValueV = 2.0;
    mesh.mFaces = {face, face};
    mesh.mFaces[1].mEdgeNeighbours[0] = 0;
    mesh.mMaterialNames = {"Oak", "Steel"};
    return mesh;
}

} // namespace

TEST(PlanDefaultsBodies, MeshesWrittenAndReadAreTheSame)
{
    sym3DDxf source = triangleMesh();
    // Writing stores the newest layout number in the mesh itself, so the source changes from 900
    // to 1537. The stored number decides how the rest is read, so the two must agree.
    source.mVersion = 900;
    const std::vector<uint8_t> bytes = bytesOfInPlanDefaultsBodies([&](baseIOStream& out) { source.write(out); });
    EXPECT_EQ(source.mVersion, 1537) << "written in the newest layout";
    sym3DDxf copy;
    auto in = streamOf(bytes);
    copy.read(*in);
    EXPECT_EQ(in->remaining(), 0u);
    EXPECT_TRUE(copy.isSameAs(source));
    EXPECT_EQ(copy.mVersion, 1537);
    EXPECT_EQ(copy.mSourceName, "Furniture/Chairs/Stool");
    EXPECT_EQ(copy.mTableIndex, 4);
    EXPECT_DOUBLE_EQ(copy.mFaces[0].mTexValueV, 2.0);
    EXPECT_EQ(copy.getMaterialName(1), "Steel");
    // An index outside the names gives the index plus one as text, so 2 gives "3" and -1 gives
    // "0". Faces whose material has no name still get something to show.
    EXPECT_EQ(copy.getMaterialName(2), "3");
    EXPECT_EQ(copy.getMaterialName(-1), "0");

    sym3DDxf other = triangleMesh();
    // Changes a single coordinate in the last corner of the last face, so the comparison has to go
    // through to the end and not stop at counts and names.
    other.mFaces[1].mVertices[2].z = 0.5;
    EXPECT_FALSE(other.isSameAs(source));

    sym3DDxf before = triangleMesh();
    before.mMaterialNames = {"Kept"};
    expectEveryCutRefused<sym3DDxf>(
        bytes, kVersionNewest, [](sym3DDxf& mesh, baseIOStream& in) { mesh.read(in); },
        [](const sym3DDxf& mesh) {
            return mesh.mSourceName + std::to_string(mesh.mFaces.size()) + mesh.getMaterialName(0);
        },
        before);
}

TEST(PlanDefaultsBodies, OlderMeshFacesReadAsTheirVersionsLaidThemOut)
{
    // A mesh of one face at a version: material bytes before 367, float
    // vertices before 1414, the short counts of old files.
    auto oldMesh = [](int16_t v, uint8_t materialByte) {
        return bytesOfInPlanDefaultsBodies(
            [&](baseIOStream& out) {
                // The mesh carries its own version in front, and that number governs the layout
                // below. The stream around it stays at the newest version, as the test checks
                // after the read.
                out.writeInt16(v);
                out.writeString("");
                out.writeInt32(-1);
                if (v < 900) {
                    out.writeInt16(1);
                } else {
                    out.writeInt32(1);
                }
                if (v < 1277) {
                    out.writeInt16(0);
                    out.writeInt16(0);
                }
                if (v < 911) {
                    out.writeInt32(3);
                } else {
                    out.writeUInt16(3);
                }
                out.writeUInt16(7);
                if (v < 367) {
                    // The old material byte counts from 1, with 0 for none: 3 becomes index 2, and
                    // 1 and 0 both become 0. The 0xEE behind it is filler that must not reach the
                    // index.
                    out.writeUInt8(materialByte);
                    out.writeUInt8(0xEE);
                } else {
                    out.writeInt32(materialByte);
                }
                out.writeUInt8(2);
                out.writeUInt8(0);
                for (int i = 0; i < 9; ++i) {
                    // Nine coordinates of 0.1 times i, three to a corner. The y of the second
                    // corner is the one with i = 3 + 1 = 4.
                    if (v < 1414) {
                        out.writeFloat(0.1f * float(i));
                    } else {
                        out.writeDouble(0.1 * i);
                    }
                }
                for (int i = 0; i < 3; ++i) {
                    out.writeInt32(i == 1 ? -7 : -1);
                }
                if (v >= 813) {
                    out.writeInt32(0);
                }
                if (v >= 1060) {
                    out.writeDouble(1.0);
                    out.writeDouble(2.0);
                }
                if (v >= 367) {
                    out.writeInt32(1);
                    out.writeString("Glass");
                }
            },
            kVersionNewest);
    };
    const struct {
        int16_t version;
        uint8_t materialByte;
        int32_t material;
        bool floats;
        size_t names;
    } cases[] = {{366, 1, 0, true, 0}, {366, 0, 0, true, 0}, {366, 3, 2, true, 0},
                 {1413, 5, 5, true, 1}, {1414, 5, 5, false, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        sym3DDxf mesh;
        auto in = streamOf(oldMesh(c.version, c.materialByte));
        mesh.read(*in);
        EXPECT_EQ(in->remaining(), 0u);
        EXPECT_EQ(in->getVersion(), kVersionNewest) << "the stream keeps its own version";
        ASSERT_EQ(mesh.mFaces.size(), 1u);
        const sym3DFace& face = mesh.mFaces[0];
        EXPECT_EQ(face.vertCount, 3);
        EXPECT_EQ(face.mMaterialIndex, c.material);
        // Compared exactly. A float widened to double is not the same as 0.1 * 4 worked out in
        // double, so this also tells which of the two widths was read.
        EXPECT_EQ(face.mVertices[1].y, c.floats ? double(0.1f * 4.0f) : 0.1 * 4);
        EXPECT_EQ(face.mEdgeNeighbours[1], -1) << "entries below -1 read as -1";
        EXPECT_EQ(mesh.mMaterialNames.size(), c.names);
        EXPECT_EQ(mesh.mVersion, c.version);
    }
}

TEST(PlanDefaultsBodies, DamagedMeshFacesAreRefusedAndFacesThatAreNoNumbersDropped)
{
    sym3DDxf source = triangleMesh();
    // The write stores the coordinate as it is, so dropping the face is the work of the reader.
    // The rest of the mesh is still usable.
    source.mFaces[0].mVertices[1].x = std::nan("");
    std::vector<uint8_t> bytes = bytesOfInPlanDefaultsBodies([&](baseIOStream& out) { source.write(out); });
    sym3DDxf copy;
    copy.read(*streamOf(bytes));
    ASSERT_EQ(copy.mFaces.size(), 1u) << "the face with a coordinate that is no number is dropped";
    EXPECT_EQ(copy.mFaces[0].mEdgeNeighbours[0], 0);

    // A face claiming five corners.
    sym3DDxf whole = triangleMesh();
    bytes = bytesOfInPlanDefaultsBodies([&](baseIOStream& out) { whole.write(out); });
    // Steps over the version (2 bytes), the name with its length and closing zero (4 + 22 + 1),
    // the table index (4) and the face count (4), which leads to byte 37. The check on the next
    // line confirms that the corner count stands there.
    const size_t firstFace = 2 + (4 + whole.mSourceName.size() + 1) + 4 + 4;
    ASSERT_EQ(bytes[firstFace], 3);
    bytes[firstFace] = 5;
    testing_support::ReportWatch watch;
    // The target already holds two faces, so the last check can tell a mesh left alone from one
    // that was emptied before the bad corner count was met.
    sym3DDxf target = triangleMesh();
    EXPECT_EQ(errorCodeOf([&] { target.read(*streamOf(bytes)); }), baseIOStream::kBadData);
    EXPECT_EQ(watch.countCode(272030113), 1);
    EXPECT_EQ(target.mFaces.size(), 2u) << "the mesh keeps what it had";
}
