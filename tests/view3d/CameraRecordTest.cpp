// The camera's settings and its stored form: getters that follow the plan's
// default camera, the limits its setters keep, its view geometry, the newest
// layout written byte by byte, older layouts read with their conversions, and
// cut-off records refused.
#include <bit>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "view3d/camera.h"

namespace {

constexpr double kRecordDeg = 3.14159265358979323846 / 180.0;

// Little-endian bytes in the order a test lays them out.
struct Bytes {
    std::vector<uint8_t> data;
    template <class T>
    Bytes& put(T value)
    {
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        data.insert(data.end(), raw, raw + sizeof(T));
        return *this;
    }
    Bytes& d(double value) { return put(value); }
    Bytes& f(float value) { return put(value); }
    Bytes& i32(int32_t value) { return put(value); }
    Bytes& u32(uint32_t value) { return put(value); }
    Bytes& i16(int16_t value) { return put(value); }
    Bytes& u8(uint8_t value) { return put(value); }
    Bytes& text(const std::string& value)
    {
        i32(static_cast<int32_t>(value.size()));
        data.insert(data.end(), value.begin(), value.end());
        return u8(0);
    }
};

std::vector<uint8_t> written(camera& c)
{
    std::vector<uint8_t> bytes;
    Dyn_BuffIOStream stream(bytes, kVersionNewest, baseIOStream::kAccessWrite);
    c.write(stream);
    return bytes;
}

// Reads a camera from bytes of a version; the stream's error passes out.
std::unique_ptr<camera> readCamera(std::vector<uint8_t> bytes, int32_t version, bool undo = false,
                                   int32_t* trailing = nullptr)
{
    Dyn_BuffIOStream stream(bytes, version, baseIOStream::kAccessRead);
    stream.setCompactObjects(undo);
    auto c = std::make_unique<camera>(nullptr);
    c->read(stream);
    if (trailing != nullptr) {
        *trailing = stream.readInt32();
    }
    return c;
}

constexpr int32_t kSentinel = 0x5A5A5A5A;

// A camera whose every stored field differs from its neighbours and from its
// built-in value.
void fillDistinct(camera& c)
{
    c.setPosition(Location2(11.5, -12.25));
    c.setDirection(Vector2(0.6, 0.8, 130.0));
    c.setNumber(7);
    c.setKind(camera::kFullCamera);
    c.setRefreshPlanOnClose(false);
    c.setMoveDistance(13.0);
    c.setRotateAngle(0.21);
    c.setClipDistance(25.0);
    c.setRemoveWallDistance(49.0);
    c.setFieldOfView(0.9);
    c.setRemoveWallsWithOpenings(true);
    c.setTilt(-0.05);
    c.setBaseElevation(3.0);
    c.setEyeElevation(64.0);
    c.setHeightAboveFloor(61.0);
    c.setSpareValue(1.5);
    c.setFloorNumber(2);
    c.setTechnique(camera::kGlassHouseTechnique);
    camera::TechniqueBlocks& blocks = c.getTechniqueBlocks();
    blocks.glassHouse.opacity = 0.25;
    blocks.params5.flag = 1;
    blocks.params6.values[2] = 0.3;
    c.setTechniqueMode(1, 1);
    c.setTechniqueMode(2, 1);
    c.setPerspective(true);
    c.setName("Cam");
    c.setShowFovIndicators(false);
    c.setFovIndicatorLength(201.0);
    c.setClipIndicatorLength(301.0);
    c.setSymbolSize(11.0);
    c.setShowFocalPoint(false);
    c.setViewFactors(1.25, 1.5);
    c.setUseDefault(0x1234);
    c.setStateBits(0x5);
    c.setElevationCamera(false);
    c.setHasBackClip(true);
    c.setViewHalfAngle(0.4);
    c.setViewTitle("Untitled 1: Full Camera");
    c.setSortedDrawing(true, false);
}

void putColor(Bytes& b, float r, float g, float bl)
{
    b.f(r).f(g).f(bl);
}

// The newest layout of the distinct camera, field by field.
Bytes distinctLayout(const std::string& name)
{
    Bytes b;
    b.d(11.5).d(-12.25);                 // 1 position
    b.d(0.6).d(0.8).d(130.0);            // 2 direction
    b.i32(7);                            // 3 number
    b.i32(9);                            // 4 kind
    b.u8(0);                             // 5 refreshPlanOnClose
    b.d(13.0);                           // 6 moveDistance
    b.d(0.21);                           // 7 rotateAngle
    b.d(25.0);                           // 8 clipDistance
    b.d(49.0);                           // 9 removeWallDistance
    b.d(0.9);                            // 10 fieldOfView
    b.u8(1);                             // 11 removeWallsWithOpenings
    b.d(-0.05);                          // 12 tilt
    b.d(3.0);                            // 13 floorElevation
    b.d(64.0);                           // 14 eyeElevation
    b.d(61.0);                           // 15 heightAboveFloor
    b.d(1.5);                            // 16 spareValue
    b.i16(2);                            // 17 floorNumber
    b.u8(0);                             // 18 legacyRendered
    b.i32(1);                            // 19 technique
    b.d(0.25).d(2.0);                    // 20 glass house
    putColor(b, 0.0f, 0.0f, 1.0f);
    b.f(0.5f).f(1.0f);                   // 21
    putColor(b, 0.2f, 0.05f, 0.0f);
    putColor(b, 1.0f, 0.9f, 0.6f);
    b.f(0.45f).f(0.45f).f(2.0f);         // 22
    putColor(b, 0.6f, 0.6f, 0.0f);
    putColor(b, 0.0f, 0.0f, 0.6f);
    b.i32(2).i32(3).i32(4).i32(16);      // 23
    b.f(2.0f).f(0.5f).f(0.4f).f(1.0f).f(1.0f).f(0.0f);
    b.i32(5).f(1.0f).f(0.4f).f(0.05f).f(0.6f).f(0.35f); // 24: six values, flag, the rest
    b.u8(1).f(2.0f).d(0.2).d(0.2);
    b.f(2.0f).d(0.2).d(0.2).d(0.3);      // 25
    putColor(b, 0.0f, 0.0f, 0.0f);
    b.i32(0).i32(1);                     // 26 modes
    b.i32(1).i32(0);                     // 27
    b.u8(1);                             // 28 perspective
    b.text(name);                        // 29 name
    b.u8(0);                             // 30 showFovIndicators
    b.d(201.0);                          // 31
    b.d(301.0);                          // 32
    b.d(11.0);                           // 33 symbolSize
    b.u8(0);                             // 34 showFocalPoint
    for (const double m : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0}) {
        b.d(m);                          // 35 view transform and its scales
    }
    b.d(1.25).d(1.5);                    // 36
    b.u32(0x1234);                       // 37 useDefault
    b.u32(0x5);                          // 38 stateBits
    b.u8(0);                             // 39 isElevationCamera
    b.u8(1);                             // 40 hasBackClip
    b.d(0.4);                            // 41 viewHalfAngle
    b.text("Untitled 1: Full Camera");   // 42 viewTitle
    b.u8(1).u8(0);                       // 43, 44 sorted drawing
    return b;
}

TEST(CameraRecord, WritesItsFortyFourFieldsInOrder)
{
    camera c(nullptr);
    fillDistinct(c);
    EXPECT_EQ(written(c), distinctLayout("Cam").data);

    // An empty name is its length 0 and the closing zero byte.
    c.setName("");
    const std::vector<uint8_t> empty = written(c);
    const std::vector<uint8_t> expected = distinctLayout("").data;
    EXPECT_EQ(empty, expected);
    const size_t nameAt = distinctLayout("Cam").data.size() - distinctLayout("").data.size();
    EXPECT_EQ(nameAt, 3u);
}

TEST(CameraRecord, NewestLayoutReadsBackAsWritten)
{
    camera c(nullptr);
    fillDistinct(c);
    const std::vector<uint8_t> bytes = written(c);
    Bytes tail;
    tail.data = bytes;
    tail.i32(kSentinel);
    int32_t after = 0;
    std::unique_ptr<camera> back = readCamera(tail.data, kVersionNewest, true, &after);
    EXPECT_EQ(after, kSentinel);
    EXPECT_EQ(written(*back), bytes);
    EXPECT_EQ(back->getWalkDirection().dx, 0.6);
}

TEST(CameraRecord, SavedBitIsKeptInUndoSnapshotsAndSetFromFiles)
{
    camera c(nullptr);
    fillDistinct(c);
    c.setStateBits(0x4);
    EXPECT_EQ(readCamera(written(c), kVersionNewest, true)->getStateBits(), 0x4u);
    EXPECT_EQ(readCamera(written(c), kVersionNewest, false)->getStateBits(), 0x5u);
}

TEST(CameraRecord, OnlyTheTwoDrawnTechniquesAreKept)
{
    for (const int32_t technique : {0, 1, 3, 6, -1}) {
        camera c(nullptr);
        fillDistinct(c);
        c.setTechnique(technique);
        c.setTechniqueMode(0, 2);
        const std::unique_ptr<camera> back = readCamera(written(c), kVersionNewest);
        EXPECT_EQ(back->getTechnique(), technique == 1 ? 1 : 0) << technique;
        EXPECT_EQ(back->getTechniqueModes()[0], 0) << technique;
    }
}

TEST(CameraRecord, ACutRecordRaisesTheStreamsError)
{
    camera c(nullptr);
    fillDistinct(c);
    const std::vector<uint8_t> bytes = written(c);
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        try {
            readCamera(part, kVersionNewest);
            ADD_FAILURE() << "a record cut at " << cut << " was read";
        } catch (const baseIOStream::exception& error) {
            // Past the end, or a text longer than what is left.
            EXPECT_TRUE(error.getCode() == baseIOStream::kReadPastEnd || error.getCode() == baseIOStream::kBadData)
                << cut << " " << error.getCode();
        }
    }
}

// A record of version 1300: 2-byte kind, angles in degrees, the glass-house
// flag and colour bytes, thirteen use-default bytes.
struct Layout1300 {
    int16_t kind = 9;
    double rotate = 10.0, fov = 45.0, tilt = -5.0;
    bool legacyRendered = true;
    bool glassHouse = false;
};

Bytes layout1300(const Layout1300& l)
{
    Bytes b;
    b.d(1.0).d(2.0);             // position
    b.d(1.0).d(0.0).d(50.0);     // direction
    b.i32(3).i16(0);             // number and 2 skipped bytes
    b.i16(l.kind);
    b.u8(1);                     // refreshPlanOnClose
    b.d(12.0).d(l.rotate);       // move, rotate (degrees)
    b.d(24.0).d(48.0);           // clip, remove wall
    b.d(l.fov);                  // field of view (degrees)
    b.u8(0);                     // removeWallsWithOpenings
    b.d(l.tilt).d(0.0).d(60.0);  // tilt (degrees), floor, eye
    b.d(60.0);                   // height above floor
    b.d(0.0);                    // spare
    b.i16(1).u8(l.legacyRendered ? 1 : 0);
    b.u8(l.glassHouse ? 1 : 0).d(2.0).d(0.5).u8(255).u8(0).u8(51); // glass house
    b.text("Old");
    b.u8(1).d(200.0);            // field-of-view lines
    b.d(300.0).d(10.0).u8(1);    // clip indicator, symbol size, focal point
    for (int i = 0; i < 13; ++i) {
        b.u8(0);                 // use-default bytes: all cleared
    }
    b.u8(0);                     // isElevationCamera
    b.i32(kSentinel);
    return b;
}

TEST(CameraRecord, Version1300AnglesAreDegrees)
{
    int32_t after = 0;
    const std::unique_ptr<camera> c = readCamera(layout1300({}).data, 1300, false, &after);
    EXPECT_EQ(after, kSentinel);
    EXPECT_NEAR(c->getRotateAngle(), 10.0 * kRecordDeg, 1e-12);
    EXPECT_NEAR(c->getFieldOfView(), 45.0 * kRecordDeg, 1e-12);
    EXPECT_NEAR(c->getTilt(), -5.0 * kRecordDeg, 1e-12);
    EXPECT_EQ(c->getName(), "Old");
    // The thirteen bytes clear the thirteen flags; the other bits stay.
    EXPECT_EQ(c->getUseDefault() & 0x1FFFu, 0u);
    EXPECT_EQ(c->getUseDefault() >> 13, 0xFFFFFFFFu >> 13);
    EXPECT_EQ(c->getTechnique(), 0);
    EXPECT_FLOAT_EQ(c->getTechniqueBlocks().glassHouse.color.red, 1.0f);
    EXPECT_FLOAT_EQ(c->getTechniqueBlocks().glassHouse.color.blue, 0.2f);
    EXPECT_EQ(c->getTechniqueBlocks().glassHouse.opacity, 0.5);
    EXPECT_TRUE(c->isSavedCamera());
}

TEST(CameraRecord, OlderFilesTakeKindAndPerspectiveFromKindAndTechnique)
{
    struct Case {
        int16_t kind;
        bool legacyRendered;
        bool glassHouse;
        int32_t kindRead;
        int32_t technique;
        bool perspective;
    };
    for (const Case& c : {
             Case{6, true, false, 6, 0, false},  // a cross section is orthographic
             Case{8, true, false, 8, 0, true},   // a floor camera with technique 0
             Case{8, false, false, 8, 6, true},  // ... and with the vector technique
             Case{2, false, false, 2, 6, false}, // a vector floor overview
             Case{2, true, false, 2, 0, true},
             Case{3, false, true, 3, 1, true},   // the glass house
             Case{12, true, false, 11, 0, true}, // an unknown kind
             Case{1, true, false, 11, 0, true},
         }) {
        Layout1300 l;
        l.kind = c.kind;
        l.legacyRendered = c.legacyRendered;
        l.glassHouse = c.glassHouse;
        const std::unique_ptr<camera> read = readCamera(layout1300(l).data, 1300);
        EXPECT_EQ(read->getKind(), c.kindRead) << c.kind;
        EXPECT_EQ(read->getTechnique(), c.technique) << c.kind;
        EXPECT_EQ(read->isPerspective(), c.perspective) << c.kind;
        EXPECT_EQ(read->getTechniqueModes()[1], c.technique) << c.kind;
    }
}

// A record of version 1000: 2-byte settings with the "follow the plan"
// value, no height above floor, no indicators.
// (990: before names were stored.)
Bytes layout1000(int16_t fov, int16_t clip)
{
    Bytes b;
    b.d(0.0).d(0.0);
    b.d(0.0).d(1.0).d(40.0);
    b.i32(2).i16(0);
    b.i16(8);
    b.i16(1);                      // refreshPlanOnClose
    b.i16(32766).i16(15).i16(0);   // move follows the plan, rotate 15 degrees, skipped
    b.i16(clip).i16(30).i16(0);    // clip, remove wall, skipped
    b.i16(fov).i16(0);             // field of view, skipped
    b.i16(1);                      // removeWallsWithOpenings
    b.d(0.0).d(10.0).d(70.0);      // tilt, floor, eye
    b.d(0.0).d(99.0);              // spare and a skipped value
    b.i16(1).u8(1);
    b.u8(0).d(2.0).d(0.5).u8(0).u8(0).u8(255).u8(0); // glass house; colours keep a fourth byte
    b.i32(kSentinel);
    return b;
}

TEST(CameraRecord, BeforeVersion1048ShortValuesMayFollowThePlan)
{
    int32_t after = 0;
    std::unique_ptr<camera> c = readCamera(layout1000(32766, 20).data, 990, false, &after);
    EXPECT_EQ(after, kSentinel);
    EXPECT_TRUE(c->usesDefault(camera::kDefaultFieldOfView));
    EXPECT_NEAR(c->getFieldOfView(), 45.0 * kRecordDeg, 1e-12);
    EXPECT_TRUE(c->usesDefault(camera::kDefaultMoveDistance));
    EXPECT_EQ(c->getMoveDistance(), 12.0);
    EXPECT_FALSE(c->usesDefault(camera::kDefaultRotateAngle));
    EXPECT_NEAR(c->getRotateAngle(), 15.0 * kRecordDeg, 1e-12);
    EXPECT_EQ(c->getRemoveWallDistance(), 30.0);
    EXPECT_TRUE(c->getRemoveWallsWithOpenings());
    EXPECT_FALSE(c->usesDefault(camera::kDefaultRemoveWallsWithOpenings));
    // The height above floor is the eye over the floor.
    EXPECT_EQ(c->getHeightAboveFloor(), 60.0);
    EXPECT_FALSE(c->usesDefault(camera::kDefaultHeight));
    EXPECT_FALSE(c->isElevationCamera());
    EXPECT_EQ(c->getName(), "Camera 2");

    // A field of view of its own; a clip distance not above 0 marks an
    // elevation camera.
    c = readCamera(layout1000(60, 0).data, 990);
    EXPECT_FALSE(c->usesDefault(camera::kDefaultFieldOfView));
    EXPECT_NEAR(c->getFieldOfView(), 60.0 * kRecordDeg, 1e-12);
    EXPECT_TRUE(c->isElevationCamera());
}

// Versions from 1435 on: the layout of the writer, less what each version
// had not yet added.
Bytes modernLayout(int32_t v, int32_t technique)
{
    Bytes b;
    b.d(0.0).d(0.0).d(1.0).d(0.0).d(10.0);
    b.i32(1).i32(9).u8(1);
    b.d(12.0).d(0.2).d(24.0).d(48.0).d(0.8).u8(0);
    b.d(0.0).d(0.0).d(60.0).d(60.0).d(0.0).i16(1).u8(0);
    b.i32(technique);
    b.d(0.5).d(2.0).f(0).f(0).f(1);
    b.f(0.5f).f(1.0f).f(0).f(0).f(0).f(0).f(0).f(0);
    b.f(0.45f).f(0.45f).f(2.0f).f(0).f(0).f(0).f(0).f(0).f(0);
    if (v >= kVersionCameraTechnique4) {
        for (int i = 0; i < 10; ++i) {
            b.i32(i);
        }
    }
    if (v >= kVersionCameraTechnique5) {
        for (int i = 0; i < 6; ++i) {
            b.i32(100 + i);
        }
        if (v >= kVersionCameraTechnique5Full) {
            b.u8(1).f(3.0f).d(0.7).d(0.8);
        }
    }
    if (v >= kVersionCameraTechnique6) {
        b.f(2.0f).d(0.2).d(0.2).d(0.1).f(0).f(0).f(0);
    }
    if (v >= kVersionCameraTechniqueModes) {
        b.i32(1).i32(1);
    }
    if (v >= kVersionCameraSecondModes) {
        b.i32(1).i32(1);
    }
    if (v >= kVersionCameraPerspective) {
        b.u8(1);
    }
    b.text("M").u8(1).d(200.0).d(300.0).d(10.0).u8(1);
    if (v >= kVersionCameraViewTransform) {
        for (int i = 0; i < 11; ++i) {
            b.d(1.0);
        }
        b.d(1.0).d(1.0);
    }
    b.u32(0).u32(0).u8(0).u8(0).d(0.3).text("T");
    if (v >= kVersionCameraSortedDrawing) {
        b.u8(0).u8(1);
    }
    b.i32(kSentinel);
    return b;
}

TEST(CameraRecord, TechniqueBlockFiveBefore1503HoldsSixValues)
{
    int32_t after = 0;
    std::unique_ptr<camera> c = readCamera(modernLayout(1502, 1).data, 1502, false, &after);
    EXPECT_EQ(after, kSentinel);
    const camera::TechniqueParams5& fifth = c->getTechniqueBlocks().params5;
    EXPECT_EQ(fifth.raw[0], 100u);
    EXPECT_EQ(fifth.raw[5], 105u);
    // The rest keeps its built-in values.
    EXPECT_EQ(fifth.flag, 0);
    EXPECT_EQ(fifth.first, 0.2);
    EXPECT_EQ(c->getTechnique(), 1);
    EXPECT_EQ(c->getTechniqueModes()[0], 1);
    EXPECT_EQ(c->getTechniqueModes()[2], 0);
    // Written again it is the newest layout, with its 45-byte block.
    EXPECT_EQ(written(*c).size(), modernLayout(kVersionNewest, 1).data.size() - 4);

    for (const int32_t v : {1435, 1470, 1480, 1491, 1494, 1503, 1510, 1512, 1524, 1529, kVersionNewest}) {
        c = readCamera(modernLayout(v, 1).data, v, false, &after);
        EXPECT_EQ(after, kSentinel) << v;
        EXPECT_EQ(c->getTechniqueModes()[1], 1) << v;
    }
}

// --- Settings and view geometry -------------------------------------------------------

struct WithDefaults {
    Document document;
    camera* planDefault = nullptr;
    WithDefaults()
    {
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.getGenInfo()->ensureDefaultObjects();
        planDefault = &document.getGenInfo()->getDefaultAs<camera>(30);
    }
};

TEST(CameraSettings, AResetCameraFollowsThePlanDefaultElseBuiltIns)
{
    WithDefaults plan;
    EXPECT_EQ(plan.planDefault->getUseDefault(), 0u);
    EXPECT_TRUE(plan.planDefault->isSavedCamera());
    plan.planDefault->setMoveDistance(20.0);
    plan.planDefault->setFieldOfView(60.0 * kRecordDeg);
    plan.planDefault->setHeightAboveFloor(66.0);
    plan.planDefault->setShowFocalPoint(false);
    plan.planDefault->setClipDistance(30.0);

    camera own(&plan.document);
    own.reset(false);
    EXPECT_EQ(own.getUseDefault(), 0xFFFFFFFFu);
    EXPECT_EQ(own.getMoveDistance(), 20.0);
    EXPECT_NEAR(own.getFieldOfView(), 60.0 * kRecordDeg, 1e-12);
    EXPECT_EQ(own.getHeightAboveFloor(), 66.0);
    EXPECT_FALSE(own.getShowFocalPoint());
    EXPECT_EQ(own.getClipDistance(), 30.0);
    // A setter takes the camera off the plan's value.
    own.setMoveDistance(5.0);
    EXPECT_EQ(own.getMoveDistance(), 5.0);
    EXPECT_FALSE(own.usesDefault(camera::kDefaultMoveDistance));

    // Without a document the built-in values.
    camera alone(nullptr);
    EXPECT_EQ(alone.getMoveDistance(), 12.0);
    EXPECT_NEAR(alone.getRotateAngle(), 10.0 * kRecordDeg, 1e-12);
    EXPECT_EQ(alone.getClipDistance(), 24.0);
    EXPECT_EQ(alone.getRemoveWallDistance(), 48.0);
    EXPECT_EQ(alone.getSymbolSize(), 10.0);
    EXPECT_EQ(alone.getFovIndicatorLength(), 200.0);
    EXPECT_EQ(alone.getClipIndicatorLength(), 300.0);
    EXPECT_TRUE(alone.getShowFovIndicators());
}

TEST(CameraSettings, SettersKeepTheirLimits)
{
    camera c(nullptr);
    c.setFieldOfView(5.0 * kRecordDeg);
    EXPECT_NEAR(c.getFieldOfView(), 10.0 * kRecordDeg, 1e-12);
    c.setFieldOfView(200.0 * kRecordDeg);
    EXPECT_NEAR(c.getFieldOfView(), 170.0 * kRecordDeg, 1e-12);
    c.setTilt(80.0 * kRecordDeg);
    c.tiltBy(20.0 * kRecordDeg);
    EXPECT_NEAR(c.getTilt(), 89.0 * kRecordDeg, 1e-12);
    c.tiltBy(-200.0 * kRecordDeg);
    EXPECT_NEAR(c.getTilt(), -89.0 * kRecordDeg, 1e-12);
    c.setClipDistance(-30.0);
    EXPECT_EQ(c.getClipDistance(), 30.0);
}

TEST(CameraSettings, AnElevationCameraDoesNotTiltAndClipsBehind)
{
    camera::Position at;
    at.direction = Vector2(1.0, 0.0, 10.0);
    camera c(nullptr, false, at, camera::kWallElevationCamera, 0);
    EXPECT_TRUE(c.isElevationCamera());
    c.setTilt(0.3);
    EXPECT_EQ(c.getTilt(), 0.0);
    const camera copy(c);
    copy.getTilt();
    std::vector<uint8_t> bytes = written(const_cast<camera&>(copy));
    // The tilt is field 12, after 90 bytes.
    double storedTilt = 1.0;
    std::memcpy(&storedTilt, bytes.data() + 90, 8);
    EXPECT_EQ(storedTilt, 0.0);

    EXPECT_EQ(c.getNearDistance(), 0.0);
    EXPECT_EQ(c.getFarDistance(), 0.0);
    EXPECT_FALSE(c.hasFocalPoint());
    c.setClipDistance(24.0);
    EXPECT_EQ(c.getClipDistance(), -24.0);
    EXPECT_EQ(c.getClipDistance(true), 24.0);

    c.setFocalDistance(-30.0);
    EXPECT_EQ(c.getFocalDistance(), 30.0);
    EXPECT_EQ(c.getDirection().dx, -1.0);
    EXPECT_TRUE(c.hasBackClip());
    EXPECT_EQ(c.getFarDistance(), 30.0);
    EXPECT_TRUE(c.hasFocalPoint());

    c.setDirection(Vector2(-1.0, 0.0, 0.5));
    c.setFocalDistance(0.0);
    EXPECT_FALSE(c.hasBackClip());
    EXPECT_EQ(c.getFocalDistance(), 1.0);
    EXPECT_EQ(c.getFarDistance(), 0.0);

    // A cross section made with back clipping clips at the depth.
    at.depth = 40.0;
    const camera section(nullptr, true, at, camera::kCrossSectionCamera, 0);
    EXPECT_TRUE(section.hasBackClip());
    EXPECT_EQ(section.getFocalDistance(), 40.0);
}

TEST(CameraSettings, NearAndFarDistancesAndTheViewRay)
{
    camera c(nullptr);
    c.setClipDistance(24.0);
    EXPECT_EQ(c.getNearDistance(), 24.0);
    EXPECT_NEAR(c.getFarDistance(), 24.0 * std::exp(5.0), 1e-9);
    EXPECT_NEAR(c.getFarDistance(), 3561.9, 0.1);

    c.setDirection(Vector2(1.0, 0.0, 0.0));
    c.setTilt(0.0);
    const Location3 none = c.getViewRay();
    EXPECT_EQ(none.x, 0.0);
    EXPECT_EQ(none.y, 0.0);
    EXPECT_EQ(none.z, -1.0);

    c.setDirection(Vector2(0.0, 1.0, 100.0));
    c.setTilt(30.0 * kRecordDeg);
    const Location3 look = c.getViewRay();
    EXPECT_NEAR(look.y, 100.0, 1e-9);
    EXPECT_NEAR(look.z, -100.0 * std::tan(30.0 * kRecordDeg), 1e-9);
    const Location3 unit = c.getViewDirection3D();
    EXPECT_NEAR(unit.y, std::cos(30.0 * kRecordDeg), 1e-12);
    EXPECT_NEAR(unit.z, -0.5, 1e-12);

    // Setting from a ray takes its horizontal part and its slope.
    camera other(nullptr);
    other.setFromViewRay(look, Location3(5.0, 6.0, 70.0));
    EXPECT_NEAR(other.getTilt(), 30.0 * kRecordDeg, 1e-12);
    EXPECT_NEAR(other.getFocalDistance(), 100.0, 1e-9);
    EXPECT_EQ(other.getHeightAboveFloor(), 70.0);
    EXPECT_FALSE(other.usesDefault(camera::kDefaultTilt));
    EXPECT_NEAR(other.getWalkDirection().dy, 1.0, 1e-12);
}

} // namespace
