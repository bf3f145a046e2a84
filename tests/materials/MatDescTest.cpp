// Surface materials: the stored form of every version, the record of the
// oldest files, the values derived from a material and equality.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MaterialBytes.h"
#include "common/ByteBuilder.h"
#include "common/GroupOwner.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/legacyPlanInfo.h"
#include "document/plan.h"
#include "draw/pattern.h"
#include "foundation/Units.h"
#include "materials/MaterialImageCollector.h"
#include "materials/matDesc.h"
#include "shape/ManufacturerTable.h"

using testing_support::ReportWatch;

namespace {

using namespace material_test;

// Reads a material from bytes of a version; the stream must end with it.
matDesc readAt(int v, const std::vector<uint8_t>& bytes)
{
    // The version goes in before read(), because the layout that read() expects depends on it.
    // Comparing tell() with the size catches a reader that stops early as well as one that runs
    // past a field. The check is an EXPECT, so the material is still returned and the caller's own
    // checks run too.
    memoryBufferIOStream stream(bytes);
    stream.setVersion(v);
    matDesc material;
    material.read(stream);
    EXPECT_EQ(stream.tell(), bytes.size()) << "version " << v << " reads its whole stored form";
    return material;
}

// A material with every value away from its default.
matDesc sample()
{
    // These values must agree with the bytes that storedAt() builds: the first stream test
    // compares written(sample()) with storedAt(kVersionNewest) byte for byte, and the version test
    // looks for the same numbers. Change a value here and the stored form has to change with it.
    matDesc m;
    m.setName(kName);
    m.setNumber(kNumber);
    m.setFlags(kFlags);
    m.setCategory(kCategory);
    m.setColour(rgbColor(10, 20, 30));
    m.setPatternColour(rgbColor(40, 50, 60));
    m.setPatternLineWeight(2);
    m.setMaterialType(8);
    m.setUnitLength(96);
    m.setUnitHeight(48);
    m.setUnitThickness(12);
    m.setJoint(-4);
    m.setGrouping(3);
    m.setPatternAngle(45);
    m.setAuxiliaryText("Aux");
    m.setTexture(kTexture, false);
    m.setTextureSize(30.0, 40.0);
    m.setPatternScale(2.5);
    m.setLighting(11, 12, 13, 14, 15, 16);
    m.setShadeStep(25);
    m.setSecondImage(kSecond);
    m.setSecondImageValues({1, 2, 3, 4});
    m.setSecondImageScale(1.5);
    m.setTextureRotation(90);
    m.setPatternOrigin(1, 2);
    m.setTextureOffset(3, 4);
    m.setManufacturerRef(77);
    MaterialPointPairs pairs;
    pairs.first = 5;
    pairs.second = 6;
    pairs.pairs.push_back({{1, 2, 3}, {4, 5, 6}});
    m.setPointPairs(pairs);
    return m;
}

std::vector<uint8_t> written(matDesc& material)
{
    // No version is set here, so the material is written in the stream's default version. The
    // callers read the result back as kVersionNewest.
    memoryBufferIOStream stream;
    material.write(stream);
    return stream.bytes();
}

} // namespace

TEST(MaterialStream, WrittenAndReadBackIsEqualAndKeepsNumberAndAuxiliaryText)
{
    matDesc original = sample();
    // The second argument is the embedded mark, which isPatternEmbedded() must still give after
    // the round trip.
    original.setCustomPattern(std::make_unique<pattern>(), true);
    const std::vector<uint8_t> bytes = written(original);
    const matDesc copy = readAt(kVersionNewest, bytes);
    // isEqual() leaves out the number, the auxiliary text and the custom pattern, so a loss of one
    // of these would go unseen here. That is why they are checked one by one below.
    EXPECT_TRUE(copy.isEqual(original));
    EXPECT_EQ(copy.getNumber(), kNumber);
    EXPECT_EQ(copy.getAuxiliaryText(), "Aux");
    EXPECT_NE(copy.getCustomPattern(), nullptr);
    EXPECT_TRUE(copy.isPatternEmbedded());
    EXPECT_FALSE(copy.isVacant());
    // The newest form is what a stream of today's version holds.
    matDesc plain = sample();
    EXPECT_EQ(written(plain), storedAt(kVersionNewest));
}

TEST(MaterialStream, EveryVersionGateReadsItsOwnLayout)
{
    // Most versions stand in pairs on both sides of a layout change, such as 483 and 484, where
    // the second image appears. The last version of the old layout and the first of the new one
    // are both read, so a gate that is off by one fails. A new gate needs its own pair here.
    const int versions[] = {191, 227, 228, 299,  300,  302,  303,  483,  484,  520,  521,  539,  540, 619,
                            620, 899, 900, 963,  964,  1016, 1017, 1027, 1028, 1079, 1080, 1211, 1212,
                            1266, 1273, 1274, 1275, 1310, 1311, kVersionNewest};
    for (const int v : versions) {
        SCOPED_TRACE("version " + std::to_string(v));
        const matDesc m = readAt(v, storedAt(v));
        EXPECT_EQ(m.getName(), kName);
        EXPECT_EQ(m.getNumber(), kNumber);
        EXPECT_EQ(m.getFlags(), kFlags);
        EXPECT_EQ(m.getCategory(), kCategory);
        EXPECT_EQ(m.getColour(), rgbColor(10, 20, 30));
        EXPECT_EQ(m.getPatternColour(), rgbColor(40, 50, 60));
        // A field that the version does not store must keep the default of a new material, here 0
        // for versions below 1275. The conditional expectations below follow the same pattern.
        EXPECT_EQ(m.getPatternLineWeight(), v >= 1275 ? 2 : 0);
        EXPECT_EQ(m.getMaterialType(), 8);
        EXPECT_EQ(m.getStoredUnitLength(), 96);
        EXPECT_EQ(m.getUnitHeight(), 48);
        EXPECT_EQ(m.getStoredUnitThickness(), 12);
        EXPECT_EQ(m.getJoint(), -4);
        EXPECT_EQ(m.getGrouping(), 3);
        EXPECT_EQ(m.getPatternAngle(), 45);
        EXPECT_EQ(m.getAuxiliaryText(), "Aux");
        // Up to version 302 the material has no registered texture path. It answers
        // hasLegacyTexture() instead, so exactly one of the two is expected at each version.
        EXPECT_EQ(m.getRegisteredTexturePath(), v > 302 ? kTexture : "");
        EXPECT_EQ(m.hasLegacyTexture(), v <= 302);
        EXPECT_DOUBLE_EQ(m.getTextureWidth(), 30.0);
        EXPECT_DOUBLE_EQ(m.getTextureHeight(), 40.0);
        EXPECT_DOUBLE_EQ(m.getPatternScale(), 2.5);
        EXPECT_EQ(m.getAmbient(), 11);
        EXPECT_EQ(m.getTransparency(), 16);
        EXPECT_EQ(m.getShadeStep(), v >= 228 ? 25 : 31);
        EXPECT_EQ(m.getSecondImagePath(), v >= 484 ? kSecond : "");
        // The second of the four values was stored later than the others. Version 520 has the
        // image but not that value and gives {1, 0, 3, 4}, version 540 gives {1, 2, 3, 4}, and
        // version 483 gives four zeros.
        const std::array<uint8_t, 4> values = v >= 540   ? std::array<uint8_t, 4>{1, 2, 3, 4}
                                              : v >= 484 ? std::array<uint8_t, 4>{1, 0, 3, 4}
                                                         : std::array<uint8_t, 4>{};
        EXPECT_EQ(m.getSecondImageValues(), values);
        EXPECT_DOUBLE_EQ(m.getSecondImageScale(), v >= 484 ? 1.5 : 1.0);
        EXPECT_EQ(m.getTextureRotation(), v >= 620 ? 90 : 0);
        EXPECT_DOUBLE_EQ(m.getPatternOriginY(), v >= 1080 ? 2.0 : 0.0);
        EXPECT_DOUBLE_EQ(m.getTextureOffsetY(), v >= 1080 ? 4.0 : 0.0);
        // An ASSERT, since the pointer is dereferenced next and a null one would end the whole
        // test program instead of failing one test.
        ASSERT_EQ(m.getManufacturerRef() != nullptr, v >= 1212);
        if (v >= 1212) {
            EXPECT_EQ(m.getManufacturerRef()->getId(), 77);
        }
        // The same holds for the optional: its contents may be looked at only when it has a value,
        // which is from version 1311 on.
        ASSERT_EQ(m.getPointPairs().has_value(), v >= 1311);
        if (v >= 1311) {
            EXPECT_EQ(m.getPointPairs()->second, 6);
            ASSERT_EQ(m.getPointPairs()->pairs.size(), 1u);
            EXPECT_DOUBLE_EQ(m.getPointPairs()->pairs[0].second.z, 6.0);
        }
    }
}

TEST(MaterialStream, NegativeTextureSizesBecomeTheDefault)
{
    // The third argument is the stored texture width. Only the negative size is replaced: -5
    // becomes 20, while the height keeps its stored 40.
    const matDesc m = readAt(1000, storedAt(1000, kName, -5.0));
    EXPECT_DOUBLE_EQ(m.getTextureWidth(), 20.0);
    EXPECT_DOUBLE_EQ(m.getTextureHeight(), 40.0);
}

TEST(MaterialStream, OverlongOldNamesAreReportedAndTheNextFieldReadsRight)
{
    // The reader must step over all 70 stored characters although it keeps 63. If it stepped over
    // only the kept ones, the number and the category would be read from the rest of the name.
    const std::string longName(70, 'x');
    for (const int v : {300, 963}) {
        ReportWatch watch;
        const matDesc m = readAt(v, storedAt(v, longName));
        EXPECT_EQ(watch.count("len < maxNameLength"), 1) << v;
        EXPECT_EQ(m.getName(), longName.substr(0, 63)) << v;
        EXPECT_EQ(m.getNumber(), kNumber) << v;
        EXPECT_EQ(m.getCategory(), kCategory) << v;
    }
    // The boundary case: a name of 63 characters is kept whole and raises no report. A fresh watch
    // is used so that the reports of the loop above cannot count here.
    ReportWatch quiet;
    EXPECT_EQ(readAt(963, storedAt(963, std::string(63, 'y'))).getName().size(), 63u);
    EXPECT_EQ(quiet.count("len < maxNameLength"), 0);
}

TEST(MaterialStream, DamagedCountsAreRefusedBeforeAnythingIsAllocated)
{
    // The point-pair count is the last count of the stored form.
    std::vector<uint8_t> bytes = storedAt(kVersionNewest);
    // The stored form ends with one pair of points, six coordinates of 8 bytes each, and the
    // 4-byte count stands just before them. The count therefore starts 48 + 4 = 52 bytes before
    // the end. A field added after the point pairs would move it.
    const size_t countAt = bytes.size() - 6 * 8 - 4;
    // The three counts are a huge one, a negative one, and 2, which is just one pair more than the
    // data holds. The last shows that the count is measured against the bytes left and not merely
    // against a fixed limit.
    for (const int32_t count : {0x7FFFFFFF, -1, 2}) {
        std::vector<uint8_t> damaged = bytes;
        for (int i = 0; i < 4; ++i) {
            // Writes the count with its lowest byte first. The cast to unsigned comes before the
            // shift so that -1 gives four bytes of 0xFF.
            damaged[countAt + i] = static_cast<uint8_t>(static_cast<uint32_t>(count) >> (8 * i));
        }
        memoryBufferIOStream stream(damaged);
        matDesc m;
        // Stays -1 when nothing is thrown, so the check below fails both for a read that succeeds
        // and for an exception that carries no code of its own.
        int code = -1;
        try {
            m.read(stream);
        } catch (const baseIOStream::exception& error) {
            code = error.getCode();
        }
        EXPECT_NE(code, -1) << count;
    }
    // An overlong name length of an old stream is refused as well.
    Bytes name;
    // The length claims 30000 characters while only 6 bytes follow it.
    name.i16(30000).fixed("short", 6);
    memoryBufferIOStream stream(name.data);
    stream.setVersion(500);
    matDesc m;
    ReportWatch watch;
    EXPECT_THROW(m.read(stream), baseIOStream::exception);
}

TEST(MaterialStream, AMaterialReadWithoutANameIsVacantAndItsPicturesAreRefused)
{
    // An empty stored name is what makes the material vacant here; the rest of the stored form is
    // filled as usual, including both picture paths.
    const matDesc m = readAt(kVersionNewest, storedAt(kVersionNewest, ""));
    EXPECT_TRUE(m.isVacant());
    // The copy takes over the vacant mark, which the refusals below depend on.
    matDesc vacant = m;
    ReportWatch watch(true);
    EXPECT_EQ(vacant.getTexturePath(), "");
    EXPECT_EQ(vacant.getRegisteredTexturePath(), "");
    // Both texture getters report under the same code, once each, which gives 2. The second image
    // has a code of its own, and so does collecting the images.
    EXPECT_EQ(watch.count("314007973"), 2);
    EXPECT_EQ(vacant.getSecondImagePath(), "");
    EXPECT_EQ(watch.count("314007974"), 1);
    MaterialImageCollector collector;
    vacant.collectMaterialImages(collector, 0);
    EXPECT_TRUE(collector.getFiles().empty());
    EXPECT_EQ(watch.count("314007975"), 1);
    // A vacant material writes no picture paths.
    matDesc again = readAt(kVersionNewest, written(vacant));
    EXPECT_TRUE(again.isVacant());
}

TEST(MaterialStream, ARecordWithoutDataKeepsTheDefaults)
{
    // Files of earlier builds hold materials as records with a length and
    // nothing in them.
    class FileBytes : public memoryBufferIOStream {
    public:
        using memoryBufferIOStream::memoryBufferIOStream;
        // Makes the reader take the stream for a file, where a material may be a record with an
        // end of its own.
        bool isFileStream() const override { return true; }
    };
    FileBytes stream(std::vector<uint8_t>(8, 0));
    // The record ends at position 0, where reading starts, so it is empty. The 8 bytes behind it
    // belong to whatever comes next, and tell() must still be 0 after the read.
    stream.pushRecordEnd(0);
    matDesc m;
    m.read(stream);
    stream.popRecordEnd();
    EXPECT_EQ(stream.tell(), 0u);
    EXPECT_TRUE(m.isEqual(matDesc()));
}

namespace {

// The fixed record of files of version 190 and older.
std::vector<uint8_t> legacyRecord(int v, float textureWidth, int colourIndex, int patternColourIndex)
{
    // Fields stand in file order and have fixed sizes, so inserting or dropping one shifts all
    // that follow. The record is 70 bytes up to version 160, 82 up to version 186 and 88 after
    // that.
    Bytes b;
    b.fixed("Old Brick", 32).i16(12).i16(0).u8(0).u8(colourIndex).u8(patternColourIndex).u8(1);
    b.i16(64).i16(32).i16(16).i16(6).u8(2).u8(0).i16(30).fixed("AB", 6).i32(0);
    b.f32(textureWidth).f32(0.5f);
    // The 3.0 is the pattern scale. Without this block the material keeps a scale of 1.0 and has
    // no pending pattern.
    if (v > 160) {
        b.zeros(4).i32(1).f32(3.0f);
    }
    if (v > 186) {
        // The six lighting values, in the order ambient, diffuse, specular, shininess, emission
        // and transparency.
        b.u8(11).u8(12).u8(13).u8(14).u8(15).u8(16);
    }
    return b.data;
}

} // namespace

TEST(LegacyMaterial, OldRecordsTakeTheirDefaultsByVersion)
{
    // What each version should make of the same stored values. The stored width of 0.05 is
    // replaced by 20 in versions 160 and 186 but kept in 187. It is written as 0.05f because the
    // file holds a float, which is not equal to the double 0.05 once widened.
    struct Case {
        int version;
        double width;
        std::array<uint8_t, 6> lighting;
        double patternScale;
        bool pendingPattern;
    };
    const Case cases[] = {
        {186, 20.0, {60, 60, 30, 60, 0, 0}, 3.0, true},
        {187, 0.05f, {11, 12, 13, 14, 15, 16}, 3.0, true},
        {160, 20.0, {60, 60, 30, 60, 0, 0}, 1.0, false},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = legacyRecord(c.version, 0.05f, 45, 0);
        memoryBufferIOStream stream(bytes);
        stream.setVersion(c.version);
        matDesc m;
        // Category and flags are set beforehand to show that reading an old record puts them back
        // to -1 and 0 rather than leaving what was there.
        m.setCategory(9);
        m.setFlags(3);
        ReportWatch watch;
        m.read(stream);
        EXPECT_EQ(stream.tell(), bytes.size()) << c.version;
        // The record holds two colour indexes, yet the missing plan is reported once per material.
        EXPECT_EQ(watch.count("pln != NULL"), 1) << "the stream has no plan";
        EXPECT_EQ(m.getName(), "Old Brick");
        EXPECT_EQ(m.getNumber(), 12);
        EXPECT_EQ(m.getCategory(), -1);
        EXPECT_EQ(m.getFlags(), 0);
        EXPECT_EQ(m.getColour(), rgbColor(255, 255, 0)) << "colour index 45 has no palette entry";
        EXPECT_EQ(m.getPatternColour(), rgbColor(0, 0, 0));
        EXPECT_EQ(m.getAuxiliaryText(), "AB");
        EXPECT_EQ(m.getStoredUnitLength(), 64);
        EXPECT_EQ(m.getPatternAngle(), 30);
        EXPECT_DOUBLE_EQ(m.getTextureWidth(), c.width) << c.version;
        EXPECT_DOUBLE_EQ(m.getTextureHeight(), 0.5) << c.version;
        const std::array<uint8_t, 6> lighting{m.getAmbient(),   m.getDiffuse(),  m.getSpecular(),
                                              m.getShininess(), m.getEmission(), m.getTransparency()};
        EXPECT_EQ(lighting, c.lighting) << c.version;
        EXPECT_DOUBLE_EQ(m.getPatternScale(), c.patternScale) << c.version;
        EXPECT_EQ(m.hasPendingPattern(), c.pendingPattern) << c.version;
        EXPECT_EQ(m.getShadeStep(), 31);
    }
}

TEST(LegacyMaterial, ColoursComeFromThePlansOldColourTable)
{
    // Declared before the document, which is handed its address, so that it is destroyed after the
    // document.
    testing_support::GroupOwner layers;
    Document document;
    document.setPlanHolder(&layers);
    plan floor(&document);
    legacyPlanInfo& legacy = floor.ensureLegacyInfo();
    // The surface colour index 4 is used as it stands, while pattern colour index 7 means entry 6.
    // An index of 0 for the pattern is black, as the test above shows.
    legacy.lpiColors[4] = rgbColor(1, 2, 3);
    legacy.lpiColors[6] = rgbColor(7, 8, 9);
    const std::vector<uint8_t> bytes = legacyRecord(190, 1.0f, 4, 7);
    memoryBufferIOStream stream(bytes);
    stream.setVersion(190);
    stream.setCurrentPlan(&floor);
    matDesc m;
    ReportWatch watch;
    m.read(stream);
    EXPECT_EQ(m.getColour(), rgbColor(1, 2, 3));
    EXPECT_EQ(m.getPatternColour(), rgbColor(7, 8, 9)) << "pattern colour indexes count from 1";
    EXPECT_EQ(watch.count("pln != NULL"), 0);

    // The 40 colour materials of old plans.
    const matDesc first(0, 12, &floor);
    // The constructor counts from 0 and the names count from 1, so index 39 is "Color 40". An
    // index past the table, such as 45, gives yellow, as does a missing table.
    const matDesc last(39, 12, &floor);
    EXPECT_EQ(first.getName(), "Color 1");
    EXPECT_EQ(last.getName(), "Color 40");
    EXPECT_EQ(first.getCategory(), 12);
    EXPECT_EQ(matDesc(4, 12, &floor).getColour(), rgbColor(1, 2, 3));
    EXPECT_EQ(matDesc(45, 12, &floor).getColour(), rgbColor(255, 255, 0));
    EXPECT_EQ(legacyPaletteColour(nullptr, 3), rgbColor(255, 255, 0));

    // The reader refuses a material that is not there and a newer stream.
    memoryBufferIOStream newer(bytes);
    matDesc::readLegacy(nullptr, newer);
    EXPECT_EQ(watch.count("mat != NULL"), 1);
    // The stream was given no version, so it has its default one, which is above 190. The refusal
    // must come before any byte is read, hence the check that tell() is still 0.
    matDesc::readLegacy(&m, newer);
    EXPECT_EQ(watch.count("s.getVersion() <= 190"), 1);
    EXPECT_EQ(newer.tell(), 0u);
}

TEST(MaterialValues, PresetsShadesAndUnitSizes)
{
    struct PresetCase {
        uint8_t ambient, diffuse;
        int preset;
    };
    // A preset is recognised when both values lie within 1 of its level, the levels being 30, 60
    // and 80. So 61 and 59 give preset 1, while 62 and 60 match none and give 3, the answer for
    // values set by hand.
    const PresetCase presets[] = {{61, 59, 1}, {62, 60, 3}, {30, 31, 0}, {79, 81, 2}, {0, 0, 3}};
    for (const PresetCase& c : presets) {
        matDesc m;
        m.setLighting(c.ambient, c.diffuse, 0, 20, 0, 0);
        EXPECT_EQ(m.getBrightnessPreset(), c.preset) << int(c.ambient) << "," << int(c.diffuse);
        EXPECT_EQ(m.getShininessPreset(), 0);
    }
    matDesc m;
    m.setBrightnessPreset(2);
    // There is no preset 7, so the call changes nothing and specular stays at its default of 30.
    m.setShininessPreset(7);
    EXPECT_EQ(m.getAmbient(), 80);
    EXPECT_EQ(m.getSpecular(), 30) << "other indexes are ignored";
    m.setEmissionPreset(2);
    EXPECT_EQ(m.getEmission(), 50);

    matDesc white;
    // Levels outside 1 to 7 give the colour unshaded.
    for (const int level : {0, 8, -1}) {
        EXPECT_EQ(white.getShadedColour(level), rgbColor(255, 255, 255)) << level;
    }
    EXPECT_EQ(white.getShadedColour(7), rgbColor(185, 185, 185));
    EXPECT_EQ(white.getShadedColour(1), rgbColor(245, 245, 245));
    white.setPatternColour(rgbColor(100, 0, 200));
    // Each channel is scaled by the same share as white at this level, 185 / 255. So 100 becomes
    // 73, 0 stays 0 and 200 becomes 145.
    EXPECT_EQ(white.getShadedPatternColour(7), rgbColor(73, 0, 145));
    // A step of 200 counts as 32, which takes 255 down to 223.
    white.setShadeStep(200);
    EXPECT_EQ(white.getShadedColour(1), rgbColor(223, 223, 223)) << "the step is at most 32";

    {
        // The guards stand in blocks of their own, so the first is gone before the other system is
        // set. The default sizes depend on the system: 192 long in imperial units, 338 in metric.
        UnitSystemGuard imperial(false);
        matDesc unit;
        EXPECT_EQ(unit.getUnitLength(), 192);
        EXPECT_EQ(unit.getUnitThickness(), 24);
        // getUnitLength() may give another value than the one that was set, here 12 for 16. The
        // stream tests therefore compare getStoredUnitLength().
        unit.setUnitLength(16);
        EXPECT_EQ(unit.getUnitLength(), 12);
    }
    {
        UnitSystemGuard metric(true);
        matDesc unit;
        EXPECT_EQ(unit.getUnitLength(), 338);
        EXPECT_EQ(unit.getUnitThickness(), 38);
    }
    // Indexed by material type: types 0, 3 to 7 and 10 draw no surface pattern, the other types up
    // to 19 do.
    const bool surface[] = {false, true, true, false, false, false, false, false, true, true,
                            false, true, true,  true,  true,  true,  true,  true,  true, true};
    for (int type = 0; type < 20; ++type) {
        matDesc typed;
        typed.setMaterialType(static_cast<uint8_t>(type));
        EXPECT_EQ(typed.drawsSurfacePattern(), surface[type]) << type;
    }
}

TEST(MaterialValues, TextureDisplayPathsStartAtTheirPictureFolder)
{
    // The shown path starts at a folder named Textures or Images, in either letter case and with
    // either kind of slash. The whole folder name must match, so "My Images" does not count and
    // that path is shown in full.
    const std::pair<std::string, std::string> cases[] = {
        {"C:\\Data\\Textures\\wood\\oak.jpg", "\\Textures\\wood\\oak.jpg"},
        {"D:\\pics\\oak.jpg", "D:\\pics\\oak.jpg"},
        {"C:\\My Images\\oak.jpg", "C:\\My Images\\oak.jpg"},
        {"C:\\Data\\images\\oak.jpg", "\\images\\oak.jpg"},
        {"/home/u/textures/wood/oak.jpg", "/textures/wood/oak.jpg"},
        {"/home/u/pics/oak.jpg", "/home/u/pics/oak.jpg"},
        {"", ""},
    };
    for (const auto& [path, shown] : cases) {
        matDesc m;
        m.setName("Oak");
        m.setTexture(path, false);
        EXPECT_EQ(m.getTextureDisplayPath(), shown) << path;
    }
}

TEST(MaterialValues, EqualityLeavesOutNumberAuxiliaryTextAndTextureFolders)
{
    const matDesc base = sample();
    matDesc same = sample();
    same.setNumber(40);
    same.setAuxiliaryText("Other");
    // Only the title of a picture counts, not the folder it lies in, so the same picture found
    // elsewhere leaves two materials equal.
    same.setTexture("/elsewhere/oak.png", false);
    same.setSecondImage("C:\\x\\bump.bmp");
    same.setCustomPattern(std::make_unique<pattern>(), true);
    EXPECT_TRUE(base.isEqual(same));

    // Each entry changes one value of a fresh sample, so a failure names the value that the
    // comparison misses. The lambdas capture nothing, which lets them convert to plain function
    // pointers. A value added to the comparison needs an entry here.
    struct Change {
        const char* what;
        void (*apply)(matDesc&);
    };
    const Change changes[] = {
        {"name", [](matDesc& m) { m.setName("Pine"); }},
        {"texture title", [](matDesc& m) { m.setTexture("tex/pine.jpg", false); }},
        {"second image title", [](matDesc& m) { m.setSecondImage("other.png"); }},
        {"colour", [](matDesc& m) { m.setColour(rgbColor(1, 1, 1)); }},
        {"category", [](matDesc& m) { m.setCategory(4); }},
        {"texture width", [](matDesc& m) { m.setTextureSize(30.000001, 40.0); }},
        {"shade step", [](matDesc& m) { m.setShadeStep(26); }},
        {"value B", [](matDesc& m) { m.setSecondImageValues({1, 9, 3, 4}); }},
        {"manufacturer", [](matDesc& m) { m.clearManufacturerRef(); }},
        {"manufacturer id", [](matDesc& m) { m.setManufacturerRef(78); }},
        {"point pairs", [](matDesc& m) { m.setPointPairs(std::nullopt); }},
        {"vacant mark", [](matDesc& m) { m.setVacant(true); }},
        {"pattern name", [](matDesc& m) { m.setPatternName(patternName("a.pat", "Bricks")); }},
        {"texture offset", [](matDesc& m) { m.setTextureOffset(3, 5); }},
        {"library name", [](matDesc& m) { m.privilegedObject::setName("Library"); }},
    };
    for (const Change& change : changes) {
        matDesc other = sample();
        change.apply(other);
        // Compared both ways, because a value that only one side has, such as a removed
        // manufacturer or point pairs, could be missed when the comparison starts from the side
        // without it.
        EXPECT_FALSE(base.isEqual(other)) << change.what;
        EXPECT_FALSE(other.isEqual(base)) << change.what;
    }
}

TEST(MaterialValues, CopiesShareTheCacheButNotThePattern)
{
    matDesc source = sample();
    source.setCustomPattern(std::make_unique<pattern>(), true);
    const matDesc copy(source);
    ASSERT_NE(copy.getCustomPattern(), nullptr);
    // Each material owns its pattern through a unique_ptr, so a copy needs a pattern of its own. A
    // shared pointer would be deleted twice.
    EXPECT_NE(copy.getCustomPattern(), source.getCustomPattern());
    EXPECT_EQ(copy.getRegisteredTexturePath(), kTexture);

    // A clone keeps the pattern name only for a pattern that is not embedded.
    matDesc named = sample();
    named.setPatternName(patternName("a.pat", "Bricks"));
    // clone() hands over a new object as a plain lobject pointer. The unique_ptr takes ownership,
    // and the cast only looks at the object.
    std::unique_ptr<lobject> clone(named.clone());
    auto* cloned = dynamic_cast<matDesc*>(clone.get());
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(cloned->getPatternName(), patternName("a.pat", "Bricks"));
    // The name set above is still there when the pattern is embedded, so the empty name of the
    // second clone is the work of clone().
    named.setCustomPattern(std::make_unique<pattern>(), true);
    std::unique_ptr<lobject> embedded(named.clone());
    auto* embeddedClone = dynamic_cast<matDesc*>(embedded.get());
    EXPECT_TRUE(embeddedClone->getPatternName().empty());
    EXPECT_NE(embeddedClone->getCustomPattern(), nullptr);
    EXPECT_TRUE(embeddedClone->isPatternEmbedded());
}
