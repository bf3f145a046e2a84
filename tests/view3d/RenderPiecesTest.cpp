// The pieces of the OpenGL renderer that work without a window: the render
// preference records, the floating-point guard, the vertex record, the face
// tests, the ranking of frame-buffer formats, version texts, the cutting of
// polygons into triangles, the renderer's materials and the sorting of faces
// into the face lists.
#include <algorithm>
#include <array>
#include <cfenv>
#include <memory>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "error/VixException.h"
#include "host/GlxLayer.h"
#include "foundation/BoundingBox.h"
#include "foundation/Location3.h"
#include "foundation/devTrans3.h"
#include "foundation/segment3.h"
#include "view3d/Face.h"
#include "view3d/FaceListCursor.h"
#include "view3d/camera.h"
#include "view3d/OpenGLCapturedBuffer.h"
#include "view3d/OpenGLInfo.h"
#include "view3d/RenderBitmapText.h"
#include "view3d/RenderContextScope.h"
#include "view3d/RenderImageFaces.h"
#include "view3d/RenderJitter.h"
#include "view3d/RenderMaterials.h"
#include "view3d/RenderScene.h"
#include "view3d/RenderVertexNormals.h"
#include "view3d/RenderTriangulation.h"
#include "view3d/RenderUtil.h"

namespace {

// Puts the value together from its lowest byte up, so the result does not depend on the byte order
// of the machine running the test. For example 60.0 is stored as 00 00 70 42. The caller makes
// sure that four bytes follow, since the index is not checked.
float floatAt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        // The byte is widened to an unsigned 32-bit number before the shift. As a plain int, a
        // byte of 0x80 or more shifted by 24 would run into the sign bit.
        bits |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    }
    float value = 0.0f;
    // Copying the bits keeps them as they are; a cast would convert the number, and reading
    // through a float pointer would break the aliasing rules.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Same byte order as floatAt, with the final cast reading the bits as two's complement: FD FF FF
// FF gives -3.
int32_t int32At(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) {
        bits |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    }
    return static_cast<int32_t>(bits);
}

// Pins the stored layout byte by byte: 22 bytes, with the float at 8 and the integer at 16. Moving
// a field would make records that are already saved read wrongly, so the positions are checked as
// well as the values.
TEST(RenderPreferenceRecords, DefaultsSitAtTheirBytesAndAWrongLengthLeavesThem)
{
    const std::vector<uint8_t> preview = RenderPreferenceRecord(false).toBytes();
    const std::vector<uint8_t> final = RenderPreferenceRecord(true).toBytes();
    // The sizes are asserted because the reads below go up to index 21 without a check.
    ASSERT_EQ(preview.size(), 22u);
    ASSERT_EQ(final.size(), 22u);
    EXPECT_EQ(floatAt(preview, 8), 60.0f);
    EXPECT_EQ(int32At(preview, 16), 0);
    EXPECT_EQ(floatAt(final, 8), 24.0f);
    EXPECT_EQ(int32At(final, 16), 8);
    const std::vector<uint8_t> leading = {1, 1, 1, 0, 0, 1, 0, 0};
    EXPECT_TRUE(std::equal(leading.begin(), leading.end(), preview.begin()));
    EXPECT_EQ(preview[12], 1);
    EXPECT_EQ(preview[13], 1);
    EXPECT_EQ(preview[14], 0);
    EXPECT_EQ(preview[20], 0);
    EXPECT_EQ(preview[21], 1);

    // Every field comes back from its own byte.
    RenderPreferenceRecord changed(false);
    // From here the fields get values of their own. 33.5 is exact in binary, so it can be compared
    // with ==, and -3 shows that the sign survives and that the record does not limit the pass
    // count.
    changed.textures = false;
    changed.shadows = true;
    changed.maxTriangleSize = 33.5f;
    changed.displayLists = false;
    changed.passes = -3;
    changed.multisample = true;
    const std::vector<uint8_t> bytes = changed.toBytes();
    const RenderPreferenceRecord read = RenderPreferenceRecord::fromBytes(bytes, false);
    // Comparing the whole records also covers the fields that are not named one by one below, such
    // as displayLists.
    EXPECT_EQ(read.toBytes(), bytes);
    EXPECT_FALSE(read.textures);
    EXPECT_TRUE(read.shadows);
    EXPECT_EQ(read.maxTriangleSize, 33.5f);
    EXPECT_EQ(read.passes, -3);
    EXPECT_TRUE(read.multisample);

    // A length other than 22 makes fromBytes ignore the data and return the defaults chosen by its
    // second argument, here the final ones. 24 is the size 22 bytes would be padded to at
    // four-byte alignment, so a record of that size is refused too.
    for (const size_t length : {0u, 21u, 23u, 24u}) {
        std::vector<uint8_t> other = bytes;
        other.resize(length, 7);
        EXPECT_EQ(RenderPreferenceRecord::fromBytes(other, true).toBytes(), final) << length << " bytes";
    }
}

// Starts from the final record, whose edge limit of 24 matches none of the levels, so the 90 and
// 60 must have been set by the call. Levels 0 and 1 share the limit and the transparency; of the
// fields checked, textures alone tells them apart.
TEST(RenderPreferenceRecords, QualityLevelsSetTheirFieldsAndReadBack)
{
    struct Case {
        int level;
        float edge;
        bool transparency;
    };
    for (const Case& c : {Case{0, 90.0f, false}, Case{1, 90.0f, false}, Case{2, 60.0f, true}}) {
        RenderPreferenceRecord record(true);
        record.setQualityLevel(c.level);
        EXPECT_EQ(record.qualityLevel(), c.level);
        EXPECT_EQ(record.maxTriangleSize, c.edge);
        EXPECT_EQ(record.transparency, c.transparency);
        EXPECT_EQ(record.textures, c.level != 0);
        EXPECT_EQ(record.passes, 8) << "the other fields keep their values";
    }
}

// The floating-point trap mask belongs to the thread, so anything changed inside a scope would
// stay in force after it. The test sets a mask of its own and expects exactly that mask after a
// normal end, a failed context and a throw.
TEST(FloatExceptionGuards, TheMaskComesBackAsItWasWhateverHappensInside)
{
    fedisableexcept(FE_ALL_EXCEPT);
    // One trap is switched on so that "restored" differs from "everything masked"; with an empty
    // mask the two would look the same.
    feenableexcept(FE_OVERFLOW);
    const int before = fegetexcept();
    {
        const FloatExceptionGuard guard;
        EXPECT_EQ(fegetexcept(), 0) << "everything is masked inside";
        // Stands for code that changes the mask inside the scope. The guard has to put back the
        // saved mask, not merely undo its own change.
        feenableexcept(FE_DIVBYZERO | FE_INVALID);
        // The guard restores here and its destructor still runs at the closing brace, so restoring
        // twice must give the same mask.
        guard.restore();
    }
    EXPECT_EQ(fegetexcept(), before);

    // A scope whose context cannot be made current, and one whose making
    // throws: the mask is back afterwards in both.
    testing_support::ReportWatch watch;
    {
        const ScopedGLContext scope([] { return false; });
        EXPECT_FALSE(scope.isCurrent());
        EXPECT_EQ(fegetexcept(), 0);
    }
    EXPECT_EQ(fegetexcept(), before);
    EXPECT_GE(watch.count("result"), 1) << "a context not made current is a failed check";
    // C++ does not run the destructor of an object whose constructor throws, so the mask has to be
    // restored by something already complete at that point, such as a member or a handler in the
    // constructor.
    EXPECT_THROW(ScopedGLContext([]() -> bool { throw std::runtime_error("no window"); }), std::runtime_error);
    EXPECT_EQ(fegetexcept(), before);
    // Leaves no trap enabled for the tests that run later in the same process.
    fedisableexcept(FE_ALL_EXCEPT);
}

TEST(RenderContextScopes, AWindowOffTheScreenWaitsWithoutAFailedCheck)
{
    // Off the screen (a tab behind another): the context is not even tried
    // and nothing is reported. On the screen, a context that cannot be made
    // current is still a failed check.
    for (const bool shown : {false, true}) {
        // A new watch for each round, so the second round's count does not include the first.
        testing_support::ReportWatch watch;
        int tries = 0;
        // Both results start at the opposite of what is expected, so the checks below can pass
        // only if the scope really answered.
        bool current = true;
        bool waiting = !shown;
        {
            // The first callable makes the context current, the second tells whether the window is
            // on the screen. The second decides whether the first is called at all, as the count
            // of tries shows.
            const ScopedGLContext scope(
                [&] {
                    ++tries;
                    return false;
                },
                [&] { return shown; });
            current = scope.isCurrent();
            waiting = scope.isWaitingForShow();
        }
        // Not current in either round. isWaitingForShow is what tells a hidden window from a
        // context that failed.
        EXPECT_FALSE(current);
        EXPECT_EQ(waiting, !shown) << "shown " << shown;
        EXPECT_EQ(tries, shown ? 1 : 0) << "shown " << shown;
        EXPECT_EQ(watch.count("result"), shown ? 1 : 0) << "shown " << shown;
    }
}

// A midpoint takes its presence flags from the first vertex and averages the stored numbers
// whatever the second one's flags say. Swapping the arguments therefore changes what the midpoint
// carries, although its position stays the same.
TEST(RenderVertices, MidpointsFollowTheFirstVertexAndDistancesAreSinglePrecision)
{
    RenderVertex a;
    a.setPosition(0.0f, 2.0f, 4.0f);
    a.setTexCoords(1.0f, 3.0f);
    RenderVertex b;
    b.setPosition(2.0f, 4.0f, 8.0f);
    b.uv[0] = 5.0f; // present although its byte says no
    b.uv[1] = 7.0f;
    b.setNormal(0.0f, 0.0f, 2.0f);
    const RenderVertex m(a, b);
    EXPECT_EQ(m.position[0], 1.0f);
    EXPECT_EQ(m.position[2], 6.0f);
    EXPECT_EQ(m.hasTexCoords, 1);
    // (1 + 5) / 2 = 3 and, on the next line, (3 + 7) / 2 = 5.
    EXPECT_EQ(m.uv[0], 3.0f) << "averaged with whatever the second holds";
    EXPECT_EQ(m.uv[1], 5.0f);
    EXPECT_EQ(m.hasNormal, 0) << "the first has no normal";
    const RenderVertex n(b, a);
    EXPECT_EQ(n.hasTexCoords, 0);
    EXPECT_EQ(n.hasNormal, 1);
    // The z of the normal is (2 + 0) / 2 = 1, the plain average with the zero held by the vertex
    // that has no normal.
    EXPECT_EQ(n.normal[2], 1.0f) << "not renormalised";
    // The differences are 2, 2 and 4, so the square is 4 + 4 + 16 = 24. Exact equality works
    // because both sides take the root in single precision.
    EXPECT_EQ(RenderVertex::distance(a, b), std::sqrt(24.0f));

    testing_support::ReportWatch watch;
    RenderVertex none;
    none.clear();
    // Asking for coordinates that are not there fails a check but still hands back readable
    // numbers, so the caller can go on.
    EXPECT_EQ(none.texCoords()[0], 0.0f);
    EXPECT_EQ(watch.count("has_text"), 1);
}

TEST(FaceListCursors, AWalkAnswersEveryFaceInOrderSkippingEmptySlotsAndThenNull)
{
    // Slots 0 and 3 emptied, as faces taken out of a floor leave them.
    std::vector<std::unique_ptr<Face>> faces;
    for (int i = 0; i < 5; ++i) {
        faces.push_back(i == 0 || i == 3 ? nullptr : std::make_unique<Face>(0));
    }
    // The cursor works on the caller's vector through a pointer, so the vector must outlive it.
    // The position is -1 until the first face has been answered.
    FaceListCursor cursor(&faces);
    EXPECT_EQ(cursor.position(), -1);
    std::vector<int64_t> positions;
    // Null ends the walk, which is why next must step over empty slots itself: if it handed one
    // out, this loop would stop before slot 1.
    while (Face* face = cursor.next()) {
        EXPECT_EQ(face, faces[static_cast<size_t>(cursor.position())].get());
        positions.push_back(cursor.position());
    }
    // Positions are slot numbers in the list, not a count of the faces answered, so they can be
    // used to index the vector.
    EXPECT_EQ(positions, (std::vector<int64_t>{1, 2, 4}));
    EXPECT_EQ(cursor.next(), nullptr) << "past the end it stays there";

    // Three null entries: the list has a size but no face, so the first call already runs to its
    // end.
    const std::vector<std::unique_ptr<Face>> holes(3);
    FaceListCursor empty(&holes);
    EXPECT_EQ(empty.next(), nullptr);
    // A missing list is walked like an empty one, and its position stays at -1.
    FaceListCursor none(nullptr);
    EXPECT_EQ(none.next(), nullptr);
    EXPECT_EQ(none.position(), -1);
}

// The second argument of isGlassFace asks for any kind of glass. The strict form needs the byte at
// index 16 set, the wide form does without it. The same face is changed one byte at a time, so
// each answer can be put down to one flag.
TEST(RenderFaceTests, GlassTwoSidedAndAnyKindOfGlass)
{
    Face glass(4);
    glass.mKind = 83;
    glass.mFlagBytes[16] = 0;
    EXPECT_TRUE(isGlassFace(glass, true)) << "any kind of glass takes the clear 17th byte";
    EXPECT_FALSE(isGlassFace(glass, false));
    glass.mFlagBytes[16] = 1;
    EXPECT_TRUE(isGlassFace(glass, false));
    EXPECT_TRUE(isTwoSidedFace(glass));
    // Either of these bytes rules a face out as glass in both forms.
    for (const int flag : {4, 21}) {
        Face marked = glass;
        marked.mFlagBytes[flag] = 1;
        EXPECT_FALSE(isGlassFace(marked, false)) << flag;
        EXPECT_FALSE(isGlassFace(marked, true)) << flag;
    }
    Face sixth = glass;
    // Index 5 rules out the strict form alone, unlike the two bytes above.
    sixth.mFlagBytes[5] = 1;
    EXPECT_FALSE(isGlassFace(sixth, false));
    EXPECT_TRUE(isGlassFace(sixth, true));
    Face wall(4);
    wall.mKind = 12;
    EXPECT_FALSE(isGlassFace(wall, true));
    // Clearing index 16 keeps that byte out of the answer, so the change from one-sided to
    // two-sided below is owed to index 13.
    wall.mFlagBytes[16] = 0;
    EXPECT_FALSE(isTwoSidedFace(wall));
    wall.mFlagBytes[13] = 1;
    EXPECT_TRUE(isTwoSidedFace(wall));
}

// Fills in a frame-buffer format that differs from the others only in its id and the three ranked
// numbers. Zero samples means no sample buffer. It is double-buffered, so a list made from it
// alone offers no single-buffered format.
host::FrameBufferConfig candidate(int32_t id, int32_t accum, int32_t depth, int32_t samples)
{
    host::FrameBufferConfig config;
    config.id = id;
    config.accumBits = accum;
    config.depthBits = depth;
    config.stencilBits = 8;
    config.colorBits = 24;
    config.alphaBits = 8;
    config.sampleBuffers = samples > 0 ? 1 : 0;
    config.samples = samples;
    config.doubleBuffered = true;
    config.drawsToWindow = true;
    config.rgba = true;
    return config;
}

// A lower rank is better. At 32 accumulation and 32 depth bits the order of samples is 8, 4, 2, 6,
// so more samples do not always win.
TEST(PixelFormatRanks, TheRankTableAndTheBestCandidate)
{
    constexpr int32_t kNever = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t a, d, s, rank;
    };
    // A format without an accumulation buffer still ranks, last, at depth 24 and 4 samples. With
    // 16 accumulation bits the same depth and samples do not rank at all.
    for (const Case& c : {Case{32, 32, 8, 1}, {32, 32, 4, 2}, {32, 32, 2, 3}, {32, 32, 6, 4}, {32, 24, 8, 5},
                          {32, 24, 4, 6}, {32, 24, 2, 7}, {32, 28, 16, 8}, {64, 24, 2, 9}, {0, 24, 4, 10},
                          {0, 16, 4, kNever}, {32, 32, 1, kNever}, {16, 24, 4, kNever}, {-1, 24, 4, kNever}}) {
        EXPECT_EQ(rankPixelFormat(c.a, c.d, c.s), c.rank) << c.a << " " << c.d << " " << c.s;
    }
    // The result is an index into the list, not an id: the second format has rank 3 against rank
    // 5. Where no format ranks, the answer is -1.
    EXPECT_EQ(bestMultisampleFormat({candidate(5, 32, 24, 8), candidate(9, 32, 32, 2)}), 1);
    EXPECT_EQ(bestMultisampleFormat({candidate(5, 0, 24, 4)}), 0);
    EXPECT_EQ(bestMultisampleFormat({candidate(5, 16, 24, 4)}), -1);
    EXPECT_EQ(bestMultisampleFormat({candidate(5, 0, 24, 4), candidate(6, 0, 24, 8)}), 0)
        << "the first of equal ranks";

    OpenGLInfo info;
    // pixelFormat holds the format's id, 7 here, unlike the index that bestMultisampleFormat
    // returns. Its value for "none" is 0. Format 5 is dropped for multisampling because its 16
    // accumulation bits have no rank.
    info.chooseFormats({candidate(5, 16, 24, 4), candidate(7, 0, 24, 0)}, true);
    EXPECT_EQ(info.multisample.pixelFormat, 0);
    EXPECT_EQ(info.doubleBuffered.pixelFormat, 7);
    EXPECT_EQ(info.doubleBuffered.found, 1);
    EXPECT_EQ(info.singleBuffered.pixelFormat, 0) << "no single-buffered format was offered";
    EXPECT_EQ(info.accelerationName(2), "No hardware acceleration");
    // A classic format with the 8 stencil bits the shadows need comes before
    // a deeper depth buffer without stencil.
    host::FrameBufferConfig deepWithoutStencil = candidate(11, 16, 32, 0);
    deepWithoutStencil.stencilBits = 0;
    // Format 12 beats format 11 although 11 comes first in the list and has 32 depth bits against
    // 24: the stencil bits weigh more than the depth.
    info.chooseFormats({deepWithoutStencil, candidate(12, 16, 24, 0), candidate(13, 0, 24, 0)}, true);
    EXPECT_EQ(info.doubleBuffered.pixelFormat, 12);
    // The same object is used again, so each call has to replace the earlier choice.
    info.chooseFormats({candidate(5, 32, 24, 8), candidate(9, 32, 32, 2)}, false);
    EXPECT_EQ(info.multisample.pixelFormat, 9);
    EXPECT_EQ(info.multisample.found, 1) << "it has an accumulation buffer";
    EXPECT_EQ(info.accelerationName(0), "Installed Client Driver");
}

// Eight is accepted silently. Six is reported and stored as it is, while a LightSet asked for
// fewer than eight raises its own limit to eight.
TEST(PixelFormatRanks, FewerThanEightLightsAreReportedAndKept)
{
    testing_support::ReportWatch watch(true);
    OpenGLInfo info;
    info.setMaxLights(8);
    EXPECT_EQ(watch.count("314007788"), 0);
    info.setMaxLights(6);
    EXPECT_EQ(info.maxLights, 6);
    EXPECT_EQ(watch.count("314007788"), 1);
}

// Only the leading major and minor numbers of a version text count, and a missing minor is 0.
// Compared as numbers, 1.10 is later than 1.4; compared as text it would come first.
TEST(OpenGLVersions, TextsReadAsNumbersAndOrderByNumber)
{
    EXPECT_EQ(OpenGLVersion("1.5.0 Mesa 22.3.6"), OpenGLVersion(1, 5));
    EXPECT_EQ(OpenGLVersion("4.5 (Compatibility Profile) Mesa"), OpenGLVersion(4, 5));
    EXPECT_EQ(OpenGLVersion("2"), OpenGLVersion(2, 0));
    EXPECT_EQ(OpenGLVersion(""), OpenGLVersion(0, 0));
    EXPECT_GT(OpenGLVersion("1.10"), OpenGLVersion("1.4"));
    EXPECT_LT(OpenGLVersion("1.9"), OpenGLVersion("2.0"));
    float axes[3] = {1.0f, 2.0f, 3.0f};
    // The conversion works in place, from plan (x, y, z) to OpenGL's (x, z, -y). The old y has to
    // be kept while z takes its place: (1, 2, 3) becomes (1, 3, -2).
    toGlAxes(axes);
    EXPECT_EQ(axes[0], 1.0f);
    EXPECT_EQ(axes[1], 3.0f);
    EXPECT_EQ(axes[2], -2.0f);
}

// A parallel view holds its whole scene in depth, however near and far
// its own distances lie: a frame's depth range takes in every corner of the
// scene's box. A perspective view, or no scene, keeps the range round its
// near and far planes.
TEST(ProjectionDepthRanges, AParallelViewKeepsEveryCornerOfItsSceneInDepth)
{
    devTrans3 parallel(800.0, 600.0);
    // Near and far at minus and plus half the distance from the eye: the
    // target itself lies on the far edge of the default range and the
    // house's far side beyond it.
    parallel.placeCamera(Location3(100.0, 50.0, 48.0), 300.0, 30.0, 60.0);
    ASSERT_FALSE(parallel.isPerspective());
    BoundingBox house;
    house.extendPoint(Location3(0.0, 0.0, 0.0));
    house.extendPoint(Location3(200.0, 100.0, 96.0));
    // A default range is the one round the planes, near -1 and far 3, which stands for device
    // depths from -3 to 1.
    const ProjectionDepthRange kept;
    const ProjectionDepthRange range = projectionDepthRange(parallel, &house);
    int beyondDefault = 0;
    // The three bits of the counter choose minimum or maximum on x, y and z. Corner 5, binary 101,
    // is maximum x, minimum y, maximum z.
    for (int corner = 0; corner < 8; ++corner) {
        const Location3 p((corner & 1) != 0 ? house.maxX : house.minX, (corner & 2) != 0 ? house.maxY : house.minY,
                          (corner & 4) != 0 ? house.maxZ : house.minZ);
        const double depth = parallel.planToDevice3(p).z;
        // OpenGL keeps device depths from -far to -near.
        EXPECT_GT(depth, -range.farValue) << corner;
        // The comparisons are strict, so a corner lying exactly on a clipping plane, where
        // rounding could cut it off, would fail.
        EXPECT_LT(depth, -range.nearValue) << corner;
        // Counts the corners outside the default range. At least one is needed, or the widened
        // range would prove nothing.
        beyondDefault += depth < -kept.farValue || depth > -kept.nearValue ? 1 : 0;
    }
    EXPECT_GT(beyondDefault, 0) << "the default range would have held the box anyway";
    // The range never shrinks below the planes' own.
    EXPECT_LE(range.nearValue, kept.nearValue);
    // The range only widens: the near value may drop below -1 and the far value may rise above 3,
    // never the other way.
    EXPECT_GE(range.farValue, kept.farValue);

    // No scene, an empty one, or a perspective view: the planes' range.
    const ProjectionDepthRange none = projectionDepthRange(parallel, nullptr);
    EXPECT_EQ(none.nearValue, -1.0);
    EXPECT_EQ(none.farValue, 3.0);
    // A box without a point is not valid, and its limits mean nothing, so it must not reach the
    // range.
    const BoundingBox nothing;
    ASSERT_FALSE(nothing.isValid());
    EXPECT_EQ(projectionDepthRange(parallel, &nothing).nearValue, -1.0);
    EXPECT_EQ(projectionDepthRange(parallel, &nothing).farValue, 3.0);
    devTrans3 perspective(800.0, 600.0);
    CameraPlacement eye;
    // The eye is at y = -300 and looks towards +y, so the box set up below, from y = -600 to -500,
    // lies behind it.
    eye.viewSegment = segment3(Location3(100.0, -300.0, 60.0), Location3(0.0, 1.0, 0.0));
    eye.perspective = true;
    eye.fieldOfView = 1.0;
    eye.nearDist = 1.0;
    perspective.placeFromCamera(eye);
    ASSERT_TRUE(perspective.isPerspective());
    // A perspective view holds what lies between its planes, not a house
    // behind its eye (which projects beyond its far plane).
    BoundingBox behind;
    behind.extendPoint(Location3(0.0, -600.0, 0.0));
    behind.extendPoint(Location3(200.0, -500.0, 96.0));
    // A condition of the test, not a result: the middle of the box must project far enough away
    // for a range that followed the box to differ from the default.
    ASSERT_LT(perspective.planToDevice3(Location3(100.0, -550.0, 48.0)).z, -2.0);
    const ProjectionDepthRange aimed = projectionDepthRange(perspective, &behind);
    EXPECT_EQ(aimed.nearValue, -1.0);
    EXPECT_EQ(aimed.farValue, 3.0);
}

// What the triangulation sends, vertex by vertex.
class RecordingSink final : public RenderVertexSink {
public:
    // One entry for each begin: true for a run of triangles, false for one whole polygon.
    void begin(bool triangles) override { modes.push_back(triangles); }
    // Stores a copy, because the reference may name a midpoint that is gone once the call returns.
    void vertex(const RenderVertex& vertex, bool) override { vertices.push_back(vertex); }
    void end() override { ++ends; }

    std::vector<bool> modes;
    // Vertices run on across begin and end without a gap, so in triangle mode triangle t occupies
    // entries 3t to 3t + 2.
    std::vector<RenderVertex> vertices;
    // Lets a test see that begin and end were paired even when no vertex came between them.
    int ends = 0;
};

RenderVertex at(float x, float y, float z = 0.0f)
{
    RenderVertex vertex;
    vertex.setPosition(x, y, z);
    vertex.setTexCoords(x, y);
    return vertex;
}

// Compares positions alone, to within 0.001 on each axis. Texture coordinates and normals may
// differ.
bool samePosition(const RenderVertex& a, const RenderVertex& b)
{
    return std::abs(a.position[0] - b.position[0]) < 1e-3f && std::abs(a.position[1] - b.position[1]) < 1e-3f &&
           std::abs(a.position[2] - b.position[2]) < 1e-3f;
}

bool sendsPoint(const RecordingSink& sink, const RenderVertex& point)
{
    for (const RenderVertex& vertex : sink.vertices) {
        if (samePosition(vertex, point)) {
            return true;
        }
    }
    return false;
}

// The fifth argument of emitPolygon asks for triangles; without it a quad goes out as one polygon.
// The count is the number of pieces sent, 2 or 1.
TEST(PolygonTriangles, AQuadIsSentAsTwoTrianglesAndAPolygonWhole)
{
    const std::vector<RenderVertex> quad = {at(0, 0), at(10, 0), at(10, 10), at(0, 10)};
    TriangleSettings settings;
    RecordingSink sink;
    uint32_t count = 0;
    EXPECT_TRUE(emitPolygon(sink, settings, quad.data(), 4, true, &count));
    EXPECT_EQ(count, 2u);
    ASSERT_EQ(sink.vertices.size(), 6u);
    for (size_t i = 0; i < 6; ++i) {
        // The corners 0, 1, 2 and then 2, 3, 0 share the diagonal 0-2, and both triangles turn the
        // same way as the quad.
        const size_t expected = std::vector<size_t>{0, 1, 2, 2, 3, 0}[i];
        EXPECT_TRUE(samePosition(sink.vertices[i], quad[expected])) << i;
    }
    EXPECT_EQ(sink.modes, std::vector<bool>{true});

    RecordingSink whole;
    EXPECT_TRUE(emitPolygon(whole, settings, quad.data(), 4, false, &count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(whole.vertices.size(), 4u);
    EXPECT_EQ(whole.modes, std::vector<bool>{false});
    settings.wireFrame = true;
    RecordingSink wire;
    EXPECT_TRUE(emitPolygon(wire, settings, quad.data(), 4, false, &count));
    EXPECT_TRUE(wire.vertices.empty()) << "with the wire-frame preference a whole polygon sends nothing";
    // Begin and end are still sent as a pair round the missing vertices, and the call still
    // succeeds.
    EXPECT_EQ(wire.ends, 1);
    RecordingSink two;
    // Two corners make no polygon: the call fails before begin, so the sink is left without an
    // open run.
    EXPECT_FALSE(emitPolygon(two, settings, quad.data(), 2, true, &count));
    EXPECT_TRUE(two.modes.empty());
}

// The outer face of a wall 180 long and 240 high round a door 90 wide and
// 210 high standing on its bottom, as its solid gives it: a U in the wall's
// vertical plane, starting at the door's bottom corner.
std::vector<RenderVertex> wallFaceRoundADoor(bool reversed)
{
    // The order goes up the door's right side, across its head and down its left side, then round
    // the outside of the wall. The two corners at the door's head are the reflex ones.
    std::vector<RenderVertex> face = {at(135, 0, 0),  at(135, 0, 210), at(45, 0, 210), at(45, 0, 0),
                                      at(0, 0, 0),    at(0, 0, 240),   at(180, 0, 240), at(180, 0, 0)};
    // The same outline turned the other way stands for the wall's opposite side, so the cutting
    // cannot rely on one sense of rotation.
    if (reversed) {
        std::reverse(face.begin(), face.end());
    }
    return face;
}

// Twice the signed area of triangle t of the sink in the x-z plane.
double doubledTriangleArea(const RecordingSink& sink, size_t t)
{
    // Valid only if the sink received triangles, three vertices for each; a whole polygon would be
    // read wrongly.
    const float* a = sink.vertices[3 * t].position;
    const float* b = sink.vertices[3 * t + 1].position;
    const float* c = sink.vertices[3 * t + 2].position;
    // The cross product of two edges. Its sign gives the sense of rotation. The y coordinate is
    // left out because the face lies at y = 0.
    return (double(b[0]) - a[0]) * (double(c[2]) - a[2]) - (double(c[0]) - a[0]) * (double(b[2]) - a[2]);
}

// Three checks together show a correct cut: the areas add up to the wall without the door, no
// triangle reaches into the door, and each one turns the way the face does. The area alone could
// be met by an overlap that makes up for a gap.
TEST(PolygonTriangles, AConcaveFaceSentWholeGoesAsTrianglesOfItsOwnAreaAndLeavesItsNotchOpen)
{
    TriangleSettings settings;
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        const std::vector<RenderVertex> face = wallFaceRoundADoor(reversed);
        RecordingSink sink;
        uint32_t count = 0;
        ASSERT_TRUE(emitPolygon(sink, settings, face.data(), int32_t(face.size()), false, &count));
        // One polygon would be filled as a fan from its first corner, over
        // the door.
        EXPECT_EQ(sink.modes, std::vector<bool>{true});
        ASSERT_EQ(sink.vertices.size(), 3u * count);
        // Cutting a simple polygon of 8 corners takes 8 - 2 = 6 triangles; more are allowed, since
        // long edges may be halved.
        ASSERT_GE(count, 6u);
        // Twice the area, to match the doubled triangles: 2 * (43200 - 18900) = 48600.
        const double wall = 2.0 * (180.0 * 240.0 - 90.0 * 210.0);
        double area = 0.0;
        for (size_t t = 0; t < count; ++t) {
            const double doubled = doubledTriangleArea(sink, t);
            // Every triangle turns the way the face does, so that it looks
            // the face's way.
            EXPECT_LT(reversed ? -doubled : doubled, 0.0) << t;
            area += std::abs(doubled);
            // No triangle reaches into the door.
            double low = 1e9, high = -1e9, left = 1e9, right = -1e9;
            for (size_t k = 0; k < 3; ++k) {
                const float* p = sink.vertices[3 * t + k].position;
                left = std::min(left, double(p[0]));
                right = std::max(right, double(p[0]));
                low = std::min(low, double(p[2]));
                high = std::max(high, double(p[2]));
            }
            // Compares the triangle's bounding box with the door, from 45 to 135 across and up to
            // 210. The slack of 0.001 lets a triangle touch the door's edge. The test is stricter
            // than a true overlap, since a box can reach in where its triangle does not.
            const bool overDoor = left < 135.0 - 1e-3 && right > 45.0 + 1e-3 && low < 210.0 - 1e-3;
            EXPECT_FALSE(overDoor) << "triangle " << t << " covers part of the door";
        }
        EXPECT_NEAR(area, wall, 1e-3);
    }

    // A convex face goes whole as before, and with the wire-frame
    // preference a concave one sends nothing either.
    const std::vector<RenderVertex> convex = {at(0, 0, 0), at(0, 0, 10), at(10, 0, 12), at(20, 0, 10), at(20, 0, 0)};
    RecordingSink whole;
    uint32_t count = 0;
    // A convex outline of five corners stays one polygon, so being cut depends on the shape and
    // not on having more than four corners.
    EXPECT_TRUE(emitPolygon(whole, settings, convex.data(), 5, false, &count));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(whole.modes, std::vector<bool>{false});
    EXPECT_EQ(whole.vertices.size(), 5u);
    settings.wireFrame = true;
    const std::vector<RenderVertex> face = wallFaceRoundADoor(false);
    RecordingSink wire;
    EXPECT_TRUE(emitPolygon(wire, settings, face.data(), int32_t(face.size()), false, &count));
    EXPECT_TRUE(wire.vertices.empty());
}

// A polygon of five corners always gives three triangles. The cut starts at the corner with the
// smallest x; when another corner lies inside the triangle there, the polygon is split first.
TEST(PolygonTriangles, PentagonsAreCutAtTheirLowestVertex)
{
    TriangleSettings settings;
    // Convex, vertex 0 lowest in u, counter-clockwise.
    const std::vector<RenderVertex> convex = {at(0, 5), at(4, 0), at(9, 1), at(10, 6), at(5, 10)};
    RecordingSink sink;
    EXPECT_EQ(drawTriangulated(sink, settings, convex.data(), 5), 3);
    ASSERT_EQ(sink.vertices.size(), 9u);
    EXPECT_TRUE(samePosition(sink.vertices[0], convex[4])) << "the first cut is (previous, lowest, next)";
    EXPECT_TRUE(samePosition(sink.vertices[1], convex[0]));
    EXPECT_TRUE(samePosition(sink.vertices[2], convex[1]));

    // A reflex vertex (3) inside the corner triangle at the lowest vertex:
    // the polygon is split along the diagonal 0-3 and both halves cut.
    const std::vector<RenderVertex> notch = {at(0, 5), at(10, 0), at(10, 4), at(3, 5), at(10, 10)};
    // The triangle at the lowest corner would be (10,10), (0,5), (10,0), and corner 3 at (3,5)
    // lies inside it. Cutting it off would cover the notch, which is outside the polygon.
    RecordingSink split;
    EXPECT_EQ(drawTriangulated(split, settings, notch.data(), 5), 3);
    ASSERT_EQ(split.vertices.size(), 9u);
    // By the shoelace formula the crossed terms are -50 + 40 + 38 - 20 + 50 = 58, half of which is
    // the 29 expected below. Absolute values are added, so a triangle outside the outline would
    // push the sum above it.
    double area = 0.0;
    for (size_t t = 0; t < 3; ++t) {
        const RenderVertex& a = split.vertices[3 * t];
        const RenderVertex& b = split.vertices[3 * t + 1];
        const RenderVertex& c = split.vertices[3 * t + 2];
        area += std::abs((b.position[0] - a.position[0]) * (c.position[1] - a.position[1]) -
                         (c.position[0] - a.position[0]) * (b.position[1] - a.position[1])) /
                2.0;
    }
    // Area of the notched pentagon by the shoelace formula.
    EXPECT_NEAR(area, 29.0, 1e-3) << "the triangles cover the polygon and nothing outside it";
}

// In the cases d is the edge P-Q, f is Q-R and g is R-P. The corner order of the first triangle
// sent shows which edge was halved first, so the tests look at that order and not only at the
// count.
TEST(PolygonTriangles, LongEdgesAreHalvedByTheOrderOfTheRule)
{
    TriangleSettings settings; // 60 inches
    const RenderVertex p = at(0, 0);
    const RenderVertex q = at(100, 0);
    {
        // d 100, f 80, g 30: the 100-inch edge is halved first.
        const RenderVertex r = at(22.5f, std::sqrt(900.0f - 506.25f));
        RecordingSink sink;
        // The half P, M, R has edges of 50, about 34 and 30, so it goes out whole and comes first.
        // The other half still has the 80-inch edge and is cut again.
        EXPECT_GE(drawSubdividedTriangle(sink, settings, p, q, r), 2u);
        ASSERT_GE(sink.vertices.size(), 3u);
        EXPECT_TRUE(samePosition(sink.vertices[0], p));
        EXPECT_TRUE(samePosition(sink.vertices[1], at(50, 0)));
        EXPECT_TRUE(samePosition(sink.vertices[2], r));
    }
    {
        // d 100, f 30, g 80: the 80-inch edge R-P is halved first; the
        // first half (R, M, Q) is halved again at M-Q, so M leads.
        const RenderVertex r = at(77.5f, std::sqrt(6400.0f - 6006.25f));
        RecordingSink sink;
        // M is the middle of R-P, at about (38.75, 9.9). It is some 62 from Q, just above the
        // limit of 60, which is why the first half is cut a second time.
        EXPECT_GE(drawSubdividedTriangle(sink, settings, p, q, r), 2u);
        ASSERT_FALSE(sink.vertices.empty());
        EXPECT_TRUE(samePosition(sink.vertices[0], RenderVertex(r, p)));
        EXPECT_TRUE(sendsPoint(sink, RenderVertex(r, p)));
    }
    {
        // d 100, f 45, g 58: g is longer than f but not above the limit: whole.
        const RenderVertex r = at(56.695f, std::sqrt(3364.0f - 3214.3330f));
        RecordingSink sink;
        // One piece is sent although P-Q is 100 long: when R-P is longer than Q-R, R-P decides.
        // The limit is therefore no promise about each edge that is sent.
        EXPECT_EQ(drawSubdividedTriangle(sink, settings, p, q, r), 1u);
        EXPECT_EQ(sink.vertices.size(), 3u);
    }
    {
        // A limit of 2 inches still splits only edges above 6 inches.
        TriangleSettings small;
        small.maxTriangleSize = 2.0f;
        RecordingSink sink;
        EXPECT_EQ(drawSubdividedTriangle(sink, small, at(0, 0), at(5.9f, 0), at(2.95f, 1)), 1u);
        RecordingSink longer;
        // The 7-inch edge is above the floor of 6, so it is halved once into pieces of 3.5, and
        // there it stops.
        EXPECT_EQ(drawSubdividedTriangle(longer, small, at(0, 0), at(7, 0), at(3.5f, 1)), 2u);
        // Metric: the limit is in the document's inch.
        small.unitInch = 2.5;
        // With 2.5 units to the inch the floor of 6 inches becomes 15 units, so an edge of 14.9
        // stays whole.
        RecordingSink metric;
        EXPECT_EQ(drawSubdividedTriangle(metric, small, at(0, 0), at(14.9f, 0), at(7.45f, 1)), 1u);
    }
    {
        RecordingSink sink;
        EXPECT_EQ(drawSubdividedTriangle(sink, settings, p, p, q), 0u) << "a degenerate triangle sends nothing";
        EXPECT_TRUE(sink.vertices.empty());
    }
}

// Negative indices name the built-in materials, and the rest are looked up in the table. By night
// glass is white and glows; by day it is black and does not; its alpha is 0.49 in both.
TEST(RenderMaterialTable, BuiltInMaterialsAndGlassByDayAndNight)
{
    const OglMaterial& night = builtInMaterial(-4);
    EXPECT_EQ(night.name, "glass (night)");
    EXPECT_EQ(night.colour[0], 1.0f);
    EXPECT_EQ(night.alpha, 0.49f);
    EXPECT_EQ(night.emission, 1.0f);
    const OglMaterial& day = builtInMaterial(-3);
    EXPECT_EQ(day.name, "glass (day)");
    EXPECT_EQ(day.colour[0], 0.0f);
    EXPECT_EQ(day.alpha, 0.49f);
    EXPECT_EQ(day.emission, 0.0f);
    MaterialTable table;
    // An unknown negative index and an index past the table's entries both end at the default
    // material, so find always has something to return.
    EXPECT_EQ(table.find(-7).name, "default material");
    EXPECT_EQ(table.find(12).name, "default material") << "an index without an entry";
    EXPECT_EQ(table.find(-2).name, "default tree");

    Face glass(4);
    glass.mKind = 110;
    glass.mFlagBytes[16] = 1;
    // The three flags after the index stand for interior, daytime and lamps on. The index 5 passed
    // in has no effect, as glass picks its own material; from inside it takes the day glass even
    // at night.
    EXPECT_EQ(chooseFaceMaterial(glass, 5, false, false, false).material, -4) << "exterior at night";
    EXPECT_EQ(chooseFaceMaterial(glass, 5, false, true, false).material, -3) << "exterior by day";
    EXPECT_EQ(chooseFaceMaterial(glass, 5, true, false, false).material, -3) << "interior";
    Face plain(4);
    plain.mKind = 12;
    // An index that is neither in the table nor built in is turned into -1, while a usable one
    // such as 3 is passed through.
    EXPECT_EQ(chooseFaceMaterial(plain, -7, false, true, false).material, -1);
    EXPECT_EQ(chooseFaceMaterial(plain, 3, false, true, false).material, 3);
    Face lamp(4);
    lamp.mKind = 26;
    // With the lamps on, the same lamp by day stays dark outside and glows inside, so the interior
    // flag outweighs daylight.
    EXPECT_EQ(chooseFaceMaterial(lamp, 3, false, true, true).emission, 0.0f) << "by day a lamp outside does not glow";
    EXPECT_EQ(chooseFaceMaterial(lamp, 3, true, true, true).emission, 1.0f);

    OglMaterial red("red", nullptr, false, false, nullptr);
    red.colour[0] = 1.0f;
    // The material's red of 1 comes out as a diffuse value of 0.5, and its missing green as 0.
    const GLMaterialParams plainParams = GLMaterialParams::build(red, false, -1.0f);
    EXPECT_EQ(plainParams.diffuse[0], 0.5f);
    EXPECT_EQ(plainParams.diffuse[1], 0.0f);
    EXPECT_EQ(plainParams.ambient[0], 0.8f);
    const GLMaterialParams textured = GLMaterialParams::build(red, true, 0.5f);
    // With a texture the colour is replaced by white, so green rises from 0 to 0.5; otherwise the
    // material's red would tint the picture.
    EXPECT_EQ(textured.diffuse[1], 0.5f) << "a textured material's base is white";
    EXPECT_EQ(textured.emission[2], 0.5f);
    EXPECT_EQ(textured.diffuse[3], 1.0f);
}

TEST(RenderFaceSorting, GlassHouseAndInteriorGlass)
{
    // The lists hold pointers into this vector, so it gets its full size here and must not grow
    // afterwards.
    std::vector<Face> faces(4, Face(4));
    // A face between two layers of a wall, and a wall surface of its lower
    // part, as the wall's layer faces mark them.
    faces[0].mKind = 51;
    faces[0].mInnerFace = true;
    faces[1].mKind = 52;
    faces[1].mSurfaceFace = true;
    faces[1].mPlainFace = false;
    faces[2].mKind = 12;
    faces[3].mKind = 90;
    FaceSortSettings glassHouse;
    glassHouse.technique = 1;
    RenderFaceLists lists;
    for (Face& face : faces) {
        classifyRenderFace(face, glassHouse, lists);
    }
    // Both lists keep the order in which the faces were classified. The turning picture of kind 90
    // goes to a list of its own even in the glass house.
    EXPECT_EQ(lists.translucentFaces, (std::vector<Face*>{&faces[1], &faces[2]}));
    EXPECT_EQ(lists.turningImageFaces, std::vector<Face*>{&faces[3]});
    EXPECT_EQ(lists.total(), 3u) << "the inner face of kind 51 is dropped";
    // A surface of the main part stays; without the surface mark no face of
    // either wall part does, whatever its edges.
    Face surface(4);
    surface.mKind = 51;
    surface.mSurfaceFace = true;
    Face unmarked(4);
    unmarked.mKind = 52;
    // All edge flags are set to show that they cannot save a wall face without the surface mark.
    unmarked.mEdgeFlags = 0xFFFFFFFFu;
    // The lists add up over calls, so they are emptied before the next check; otherwise the
    // earlier faces would still be in them.
    lists.clear();
    classifyRenderFace(surface, glassHouse, lists);
    classifyRenderFace(unmarked, glassHouse, lists);
    EXPECT_EQ(lists.translucentFaces, std::vector<Face*>{&surface});

    // Without a material description a face is opaque.
    FaceSortSettings standard;
    lists.clear();
    classifyRenderFace(faces[2], standard, lists);
    EXPECT_EQ(lists.opaqueFaces, std::vector<Face*>{&faces[2]});
}

} // namespace

// Sorts by the material index read as an unsigned number, and by list index within one material.
// Sizes 0 and 1 cover lists with nothing to compare, and 3001 makes long runs of equal materials.
TEST(RenderFaceSorting, TexturedFacesRunByMaterialWithEqualOnesInModelOrder)
{
    for (const size_t count : {size_t{0}, size_t{1}, size_t{7}, size_t{49}, size_t{50}, size_t{3001}}) {
        SCOPED_TRACE(count);
        std::vector<std::unique_ptr<Face>> held;
        std::vector<Face*> faces;
        uint32_t seed = 12345;
        for (size_t i = 0; i < count; ++i) {
            // A fixed seed and unsigned arithmetic, which wraps in a defined way, give the same
            // faces on every run. The pick below uses the upper bits, because the low bits of such
            // a generator repeat after a short cycle.
            seed = seed * 1103515245u + 12345u;
            auto face = std::make_unique<Face>(3);
            // Few materials, so runs are long; 0x8000 and above sort as
            // unsigned numbers, after the ordinary ones.
            const int pick = static_cast<int>((seed >> 16) % 6);
            // 0x8000 stored in 16 signed bits is -32768. A signed comparison would put it first;
            // read as unsigned it is 32768 and comes last.
            face->mMaterialIndex = static_cast<int16_t>(pick == 5 ? 0x8000 : pick * 3);
            face->mListIndex = static_cast<int32_t>(i);
            faces.push_back(face.get());
            // This vector owns the faces while the other one is shuffled and sorted as plain
            // pointers.
            held.push_back(std::move(face));
        }
        // Shuffled, so that the model order has to be found again.
        std::reverse(faces.begin(), faces.end());
        // A reversed list alone would be a single special order; the rotation by a third breaks it
        // into two descending runs.
        std::rotate(faces.begin(), faces.begin() + static_cast<std::ptrdiff_t>(count / 3), faces.end());
        sortFacesByMaterial(faces);
        ASSERT_EQ(faces.size(), count);
        for (size_t i = 1; i < faces.size(); ++i) {
            const auto before = static_cast<uint16_t>(faces[i - 1]->mMaterialIndex);
            const auto after = static_cast<uint16_t>(faces[i]->mMaterialIndex);
            ASSERT_LE(before, after) << i;
            if (before == after) {
                // Strictly less, as no two faces share a list index. This is what makes the order
                // of equal materials the model's order.
                ASSERT_LT(faces[i - 1]->mListIndex, faces[i]->mListIndex) << i;
            }
        }
    }
}

// A single text is centred: x = (500 - 120) / 2 = 190 and y = (400 - 16) / 2 = 192. The
// rectangle's top of 208 is above its bottom of 192, so y grows upwards here.
TEST(RenderBitmapTextPlaces, CentredOnceOrTiledInRowsOverTheViewport)
{
    BitmapTextRect rect;
    const auto centred = bitmapTextPlaces(120, 16, 500, 400, false, rect);
    ASSERT_EQ(centred.size(), 1u);
    EXPECT_EQ(centred[0], std::make_pair(190, 192));
    EXPECT_EQ(rect, (BitmapTextRect{190, 208, 310, 192}));

    // Rows 200 apart (half the height, at most 200), every second row
    // shifted by half a column.
    const auto tiled = bitmapTextPlaces(120, 16, 1000, 600, true, rect);
    // Columns are 350 apart from x = 10, and a shifted row starts at 10 + 175 = 185. The next
    // column at 1060 and the next row at 610 would start outside the 1000 by 600 viewport and are
    // left out.
    const std::vector<std::pair<int32_t, int32_t>> expected = {
        {10, 10}, {360, 10}, {710, 10}, {185, 210}, {535, 210}, {885, 210}, {10, 410}, {360, 410}, {710, 410}};
    EXPECT_EQ(tiled, expected);
    EXPECT_EQ(rect, (BitmapTextRect{10, 600, 1000, 10}));
    // A low viewport: rows half its height apart.
    const auto low = bitmapTextPlaces(50, 10, 400, 100, true, rect);
    // Half of 100 gives rows at 10 and 60. The first has room for x = 10 and 360, the shifted one
    // only for 185, as 535 is beyond the width of 400.
    ASSERT_EQ(low.size(), 3u);
    EXPECT_EQ(low[2], std::make_pair(185, 60));
}

namespace {

// The largest table that the pass count fills is chosen, with the table of 2 as the smallest.
// Passes beyond its size are not drawn: 5 passes use the table of 4 and draw 4. Counts of zero or
// less draw none, but still get a valid table.
TEST(RenderJitter, ThePassCountChoosesItsTableAndNeverReadsPastIt)
{
    struct Case {
        int32_t passes;
        int32_t table;
        int32_t drawn;
    } cases[] = {
        {-3, 2, 0}, {0, 2, 0},   {1, 2, 1},   {2, 2, 2},    {3, 3, 3},    {4, 4, 4},   {5, 4, 4},
        {7, 4, 4},  {8, 8, 8},   {10, 8, 8},  {14, 8, 8},   {15, 15, 15}, {24, 15, 15}, {65, 15, 15},
        {66, 66, 66}, {67, 66, 66}, {1000, 66, 66},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(chooseJitterTable(c.passes).size, c.table) << c.passes;
        EXPECT_EQ(accumulationPassCount(c.passes), c.drawn) << c.passes;
    }
    const JitterTable two = chooseJitterTable(2);
    EXPECT_FLOAT_EQ(two.entries[0][0], 0.24649f);
    EXPECT_FLOAT_EQ(two.entries[0][1], 0.249999f);
    EXPECT_FLOAT_EQ(two.entries[1][0], -0.24649f);
    EXPECT_FLOAT_EQ(two.entries[1][1], -0.249999f);
    // Each table follows the one before it; every offset within half a pixel.
    EXPECT_EQ(chooseJitterTable(3).entries, two.entries + 2);
    // The starts add up the sizes before them: 2 + 3 = 5, then 9, then 17. The table of 66 starts
    // at 56 and not at 17 + 15 = 32, so 24 entries lie between; a count of 24 still gets the table
    // of 15.
    EXPECT_EQ(chooseJitterTable(4).entries, two.entries + 5);
    EXPECT_EQ(chooseJitterTable(8).entries, two.entries + 9);
    EXPECT_EQ(chooseJitterTable(15).entries, two.entries + 17);
    EXPECT_EQ(chooseJitterTable(66).entries, two.entries + 56);
    // 122 is the end of the last table, 56 + 66, so the loop reads all the entries through the
    // first table's pointer without passing the end.
    for (int32_t i = 0; i < 122; ++i) {
        EXPECT_LE(std::fabs(two.entries[i][0]), 0.5f) << i;
        EXPECT_LE(std::fabs(two.entries[i][1]), 0.5f) << i;
    }
    EXPECT_FLOAT_EQ(chooseJitterTable(66).entries[65][0], 0.145087f);
}

// The share is rounded to the nearest whole number: 3 of 8 is 37.5 and gives 38, 1 of 3 gives 33,
// 2 of 3 gives 67.
TEST(RenderJitter, SmoothingProgressIsThePassShareInWholePercent)
{
    EXPECT_EQ(smoothingProgressText(37), "Smoothing... 37% complete");
    EXPECT_EQ(smoothingPercent(0, 8), 0);
    EXPECT_EQ(smoothingPercent(3, 8), 38);
    EXPECT_EQ(smoothingPercent(1, 3), 33);
    EXPECT_EQ(smoothingPercent(2, 3), 67);
}

} // namespace

namespace {

// Faces of a model with their neighbours found by shared edge ends.
std::vector<std::unique_ptr<Face>> joinedFaces(const std::vector<std::vector<Location3>>& outlines)
{
    std::vector<std::unique_ptr<Face>> model;
    for (const std::vector<Location3>& outline : outlines) {
        auto face = std::make_unique<Face>(static_cast<int32_t>(outline.size()));
        face->getVertices() = outline;
        // One entry for each edge, with -1 for an edge that no other face shares. The outer edges
        // of the model keep it.
        face->getAdjacent().assign(outline.size(), -1);
        face->updateBounds();
        // Neighbours are stored as positions in the model, so the list index has to equal the
        // place the face is about to take.
        face->mListIndex = static_cast<int32_t>(model.size());
        face->setFlag(Face::kNeighboursValid, 1);
        model.push_back(std::move(face));
    }
    // Exact comparison is enough, because shared corners are written with the same numbers in each
    // outline.
    const auto same = [](const Location3& a, const Location3& b) { return a.x == b.x && a.y == b.y && a.z == b.z; };
    // A second pass, since a neighbour can be recorded only once all the faces exist and have
    // their index.
    for (auto& face : model) {
        const std::vector<Location3>& v = face->getVertices();
        for (size_t e = 0; e < v.size(); ++e) {
            const Location3& a = v[e];
            const Location3& b = v[(e + 1) % v.size()];
            for (auto& other : model) {
                if (other == face) {
                    continue;
                }
                const std::vector<Location3>& w = other->getVertices();
                for (size_t f = 0; f < w.size(); ++f) {
                    // Two faces wound the same way run along their common edge in opposite
                    // directions, so the other face must go from b to a. Outlines with mixed
                    // winding would find no neighbours here.
                    if (same(w[f], b) && same(w[(f + 1) % w.size()], a)) {
                        face->setNeighbour(static_cast<int32_t>(e), other->mListIndex);
                    }
                }
            }
        }
    }
    return model;
}

// Adds the normals with equal weight and scales the sum to length one. Normals that cancel out
// would mean dividing by zero, so it is meant for faces that bend only moderately.
std::array<float, 3> unitSum(std::initializer_list<std::array<float, 3>> normals)
{
    std::array<float, 3> sum{0, 0, 0};
    for (const auto& n : normals) {
        sum = {sum[0] + n[0], sum[1] + n[1], sum[2] + n[2]};
    }
    const float length = std::sqrt(sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]);
    return {sum[0] / length, sum[1] / length, sum[2] / length};
}

void expectNormal(const std::array<float, 3>& got, const std::array<float, 3>& want)
{
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_NEAR(got[k], want[k], 1e-6) << k;
    }
}

// Vertex -1 asks for the face's own normal, which serves as the reference for the rest. In the
// flat model the centre gives the same vector, and the reversed flag negates it.
TEST(RenderVertexNormals, AVertexAmongCoplanarNeighboursKeepsTheFaceNormalAndABendAveragesThem)
{
    // Four squares round the origin; the centre is vertex 2 of the first.
    const std::vector<std::vector<Location3>> flat = {
        {{-1, -1, 0}, {0, -1, 0}, {0, 0, 0}, {-1, 0, 0}},
        {{0, -1, 0}, {1, -1, 0}, {1, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
        {{-1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-1, 1, 0}},
    };
    const auto model = joinedFaces(flat);
    const std::array<float, 3> own = computeVertexNormal(*model[0], false, -1, model);
    EXPECT_NEAR(std::fabs(own[1]), 1.0f, 1e-6) << "up is OpenGL's y";
    expectNormal(computeVertexNormal(*model[0], false, 2, model), own);
    const std::array<float, 3> flipped = computeVertexNormal(*model[0], true, 2, model);
    expectNormal(flipped, {-own[0], -own[1], -own[2]});

    // Four planes, each face at its own slope: the centre averages all four
    // faces, a vertex on the border the two faces that hold it (found
    // walking either way round), a corner of one face only its own.
    const std::vector<std::vector<Location3>> bent = {
        {{-1, -1, 1}, {0, -1, 0}, {0, 0, 0}, {-1, 0, 1}},
        {{0, -1, 0}, {1, -1, 0}, {1, 0, 0}, {0, 0, 0}},
        {{0, 0, 0}, {1, 0, 0}, {1, 1, 1}, {0, 1, 1}},
        {{-1, 0, 1}, {0, 0, 0}, {0, 1, 1}, {-1, 1, 2}},
    };
    const auto roof = joinedFaces(bent);
    std::array<std::array<float, 3>, 4> n{};
    for (size_t i = 0; i < 4; ++i) {
        n[i] = computeVertexNormal(*roof[i], false, -1, roof);
    }
    // Faces 0 and 2 touch only at the centre point and share no edge, so all four are gathered
    // only by walking from neighbour to neighbour round the vertex.
    const std::array<float, 3> all = unitSum({n[0], n[1], n[2], n[3]});
    expectNormal(computeVertexNormal(*roof[0], false, 2, roof), all);
    expectNormal(computeVertexNormal(*roof[2], false, 0, roof), all);
    // No other face holds this corner, so both edges at it have no neighbour and nothing is
    // averaged in.
    expectNormal(computeVertexNormal(*roof[0], false, 0, roof), n[0]);
    struct Border {
        size_t face;
        int32_t vertex;
        size_t other;
    } borders[] = {{1, 2, 2}, {2, 1, 1}, {3, 2, 2}, {2, 3, 3}, {0, 3, 3}, {3, 0, 0}, {1, 0, 0}, {0, 1, 1}};
    // Each border point is asked for from both faces that hold it. From one of them the walk meets
    // the open edge at once and has to go round the other way to find its partner.
    for (const Border& b : borders) {
        expectNormal(computeVertexNormal(*roof[b.face], false, b.vertex, roof), unitSum({n[b.face], n[b.other]}));
    }
    // Without neighbours the face's own normal.
    roof[0]->setFlag(Face::kNeighboursValid, 0);
    // The neighbour entries of the face are still filled in; clearing the flag alone must be
    // enough for them to be ignored.
    expectNormal(computeVertexNormal(*roof[0], false, 2, roof), n[0]);
}

} // namespace

// --- Reading the frame buffer back -------------------------------------------------------

namespace {

// A frame buffer of a client area whose pixel at (x, y from the bottom) is
// (x, y, 10 x + y, 255), and what the capture asked of it.
struct FakeFrameBuffer {
    // The three switches are read when the capture asks, not when the reader is made, so a test
    // can change them after the reader has been installed.
    bool context = true;
    bool drawable = true;
    bool doubled = true;
    std::vector<uint32_t> buffersRead;
    std::vector<std::array<int32_t, 4>> rectsRead;
    FrameBufferReader reader()
    {
        // The callbacks hold a pointer to this object, so it must neither move nor end while they
        // are in use. The tests declare it before the guard that installs the reader.
        FrameBufferReader r;
        r.hasContext = [this] { return context; };
        r.hasDrawable = [this] { return drawable; };
        r.isDoubleBuffered = [this] { return doubled; };
        r.readBuffer = [this](uint32_t buffer) { buffersRead.push_back(buffer); };
        r.readPixels = [this](int32_t x, int32_t y, int32_t w, int32_t h, uint8_t* rgba) {
            rectsRead.push_back({x, y, w, h});
            for (int32_t row = 0; row < h; ++row) {
                for (int32_t col = 0; col < w; ++col) {
                    // Rows come bottom first, as OpenGL delivers them, with four bytes to a pixel
                    // and no padding between rows.
                    uint8_t* p = rgba + (static_cast<size_t>(row) * w + col) * 4;
                    p[0] = static_cast<uint8_t>(x + col);
                    p[1] = static_cast<uint8_t>(y + row);
                    // Mixing x and y makes swapped axes show up. The pixel at (7, 10) has 10 * 7 +
                    // 10 = 80; larger sums wrap at 256, and the check makes the same cast.
                    p[2] = static_cast<uint8_t>(10 * (x + col) + y + row);
                    p[3] = 255;
                }
            }
        };
        return r;
    }
};

} // namespace

// The constructor chooses the buffer, so making the three objects is enough. Once the format is no
// longer doubled, a request for the back buffer falls back to the front one.
TEST(CapturedFrameBuffers, TheBackBufferIsReadOnlyWhereTheFormatHasOne)
{
    FakeFrameBuffer fake;
    const testing_support::HookGuard<FrameBufferReader> guard{setFrameBufferReader, fake.reader()};
    OpenGLCapturedBuffer back(0, 0, 2, 2, 10, 10, OpenGLCapturedBuffer::kBackBuffer);
    fake.doubled = false;
    OpenGLCapturedBuffer single(0, 0, 2, 2, 10, 10, OpenGLCapturedBuffer::kBackBuffer);
    OpenGLCapturedBuffer front(0, 0, 2, 2, 10, 10, OpenGLCapturedBuffer::kFrontBuffer);
    EXPECT_EQ(fake.buffersRead, (std::vector<uint32_t>{OpenGLCapturedBuffer::kBackBuffer,
                                                      OpenGLCapturedBuffer::kFrontBuffer,
                                                      OpenGLCapturedBuffer::kFrontBuffer}));
}

TEST(CapturedFrameBuffers, RowsComeOutTopFirstAsTightlyPackedRGB)
{
    FakeFrameBuffer fake;
    const testing_support::HookGuard<FrameBufferReader> guard{setFrameBufferReader, fake.reader()};
    // A rectangle at the bottom of a 20-pixel-high client area reads from
    // OpenGL's row 0; one higher up from the rows its top leaves below it.
    struct Case {
        int32_t x, y, w, h, glY;
    };
    // The OpenGL row is the client height less the top and the rectangle's height: 20 - 17 - 3 =
    // 0, 20 - 2 - 5 = 13 and 20 - 9 - 1 = 10.
    for (const Case& c : {Case{4, 17, 3, 3, 0}, Case{0, 2, 3, 5, 13}, Case{7, 9, 1, 1, 10}}) {
        fake.rectsRead.clear();
        const OpenGLCapturedBuffer captured(c.x, c.y, c.w, c.h, 30, 20, OpenGLCapturedBuffer::kBackBuffer);
        ASSERT_EQ(fake.rectsRead.size(), 1u);
        EXPECT_EQ(fake.rectsRead[0], (std::array<int32_t, 4>{c.x, c.glY, c.w, c.h}));
        // One guard byte past the end: the rows carry no padding.
        std::vector<uint8_t> rgb(static_cast<size_t>(c.w) * c.h * 3 + 1, 0xEE);
        captured.copyToRGB(rgb.data());
        EXPECT_EQ(rgb.back(), 0xEE) << "wrote past width x height x 3 bytes";
        // Walks the output from its top row. In the second case output row 0 is OpenGL row 13 + 5
        // - 1 = 17 and the last one is row 13.
        for (int32_t r = 0; r < c.h; ++r) {
            for (int32_t col = 0; col < c.w; ++col) {
                const uint8_t* p = rgb.data() + (static_cast<size_t>(r) * c.w + col) * 3;
                // Output row r is OpenGL row h - 1 - r above the rectangle's bottom.
                const int32_t glRow = c.glY + c.h - 1 - r;
                EXPECT_EQ(p[0], c.x + col);
                EXPECT_EQ(p[1], glRow);
                EXPECT_EQ(p[2], static_cast<uint8_t>(10 * (c.x + col) + glRow));
            }
        }
    }
}

// The steps go from the mildest to the hardest: an empty rectangle is accepted and does nothing, a
// null destination is refused at the copy, and a missing drawable or context is refused before any
// reading.
TEST(CapturedFrameBuffers, NoContextNoDrawableOrNoDestinationIsRefusedAndAnEmptyRectReadsNothing)
{
    FakeFrameBuffer fake;
    const testing_support::HookGuard<FrameBufferReader> guard{setFrameBufferReader, fake.reader()};
    const OpenGLCapturedBuffer empty(3, 3, 0, 5, 10, 10, OpenGLCapturedBuffer::kBackBuffer);
    EXPECT_TRUE(fake.rectsRead.empty());
    EXPECT_TRUE(empty.pixels.empty());
    uint8_t untouched = 7;
    // Nothing may be written for an empty capture, so the single byte must keep its 7.
    empty.copyToRGB(&untouched);
    EXPECT_EQ(untouched, 7);
    // A valid capture of one pixel, so the null destination is the only reason left for the throw.
    const OpenGLCapturedBuffer one(0, 0, 1, 1, 10, 10, OpenGLCapturedBuffer::kBackBuffer);
    EXPECT_THROW(one.copyToRGB(nullptr), VixException);
    fake.drawable = false;
    EXPECT_THROW(OpenGLCapturedBuffer::isDoubleBuffered(), VixException);
    fake.context = false;
    // Caught by hand, since EXPECT_THROW would prove the type alone and here the code counts too.
    // The failure line runs only if the constructor did not throw.
    try {
        const OpenGLCapturedBuffer none(0, 0, 1, 1, 10, 10, OpenGLCapturedBuffer::kBackBuffer);
        ADD_FAILURE() << "read without a context";
    } catch (const VixException& e) {
        EXPECT_EQ(e.getCode(), kVixNullPointer);
    }
}

namespace {

// A picture face two units wide standing at (x, y), facing -x.
std::unique_ptr<Face> pictureAt(double x, double y)
{
    auto face = std::make_unique<Face>(4);
    face->getVertices() = {Location3(x, y - 1, 0), Location3(x, y + 1, 0), Location3(x, y + 1, 2),
                           Location3(x, y - 1, 2)};
    // The vertices were replaced directly, so the data kept for each edge and the bounds have to
    // be brought in line with them before the face is used.
    face->resizeEdgeData();
    face->updateBounds();
    return face;
}

// The key is minus the distance along the view, and faces are ordered by rising key, so the
// farthest come first. The keys here are -400, -300, -200 and two of -100; on that tie the face
// from the first list goes ahead.
TEST(ImageFaceOrder, FarthestAlongTheViewFirstAndATurnedCopyBeforeAnEqualFacingFace)
{
    const auto nearTurned = pictureAt(0, 100);
    const auto farTurned = pictureAt(3, 300);
    const auto midFacing = pictureAt(-4, 200);
    const auto tieFacing = pictureAt(7, 100);
    const auto farthestFacing = pictureAt(0, 400);
    const Location2 eye(0, 0);
    const Vector2 north(0.0, 1.0, 50.0);
    EXPECT_DOUBLE_EQ(imageFaceKey(eye, north, *farTurned), -300.0) << "only the distance along the view counts";
    // A direction of length 2 has to give the same -300 as the one above; without the division the
    // key would double.
    EXPECT_DOUBLE_EQ(imageFaceKey(eye, Vector2(0.0, 2.0), *farTurned), -300.0) << "divided by the direction's length";
    const std::vector<Face*> order = orderImageFaces({nearTurned.get(), farTurned.get()},
                                                     {tieFacing.get(), midFacing.get(), farthestFacing.get()}, eye, north);
    const std::vector<Face*> expected = {farthestFacing.get(), farTurned.get(), midFacing.get(), nearTurned.get(),
                                         tieFacing.get()};
    EXPECT_EQ(order, expected);
    // Looking back south, the near ones come first.
    const std::vector<Face*> back =
        orderImageFaces({nearTurned.get()}, {farthestFacing.get()}, eye, Vector2(0.0, -1.0, 1.0));
    // Seen towards the south both faces lie behind the eye, so the keys are +100 and +400 and the
    // nearer one is first.
    EXPECT_EQ(back, (std::vector<Face*>{nearTurned.get(), farthestFacing.get()}));
    // Without a direction the key is the centroid's x less the eye's.
    const Vector2 none(0.0, 0.0, 0.0);
    EXPECT_DOUBLE_EQ(imageFaceKey(Location2(1, 0), none, *farTurned), 2.0);
    // The keys are -4 - 1 = -5 and 3 - 1 = 2, so order by x still works where no direction could
    // be divided by its length.
    const std::vector<Face*> byX = orderImageFaces({farTurned.get()}, {midFacing.get()}, Location2(1, 0), none);
    EXPECT_EQ(byX, (std::vector<Face*>{midFacing.get(), farTurned.get()}));
}

TEST(ImageFaceOrder, APictureTurnsAlongTheCamerasPlanDirectionAndItsExtraAngle)
{
    const auto picture = pictureAt(10, 10);
    // Here the result is the face itself and not a copy, so the caller must not delete it. With a
    // camera the result is a new face, which the loop below takes over.
    EXPECT_EQ(picture->turnTowardsCamera(nullptr, 30.0), picture.get()) << "no camera: the face itself";
    camera eye(nullptr);
    eye.setPosition(Location2(0.0, 0.0));
    eye.setDirection(Vector2(0.0, 1.0, 100.0));
    struct Case {
        double extra;
        double dx;
        double dy;
    };
    // Positive angles turn counter-clockwise: 90 degrees takes north to -x. 0.00005 degrees would
    // shift the normal by about 9e-7, well above the tolerance of 1e-12, so such a small angle
    // must be treated as none.
    for (const Case c : {Case{0.0, 0.0, 1.0}, Case{0.00005, 0.0, 1.0}, Case{90.0, -1.0, 0.0}, Case{-90.0, 1.0, 0.0}}) {
        SCOPED_TRACE(c.extra);
        std::unique_ptr<Face> turned(picture->turnTowardsCamera(&eye, c.extra));
        ASSERT_NE(turned.get(), picture.get()) << "a copy";
        EXPECT_NEAR(turned->getUnitNormal().dx, c.dx, 1e-12);
        EXPECT_NEAR(turned->getUnitNormal().dy, c.dy, 1e-12);
        // The centroid stays in place because the copy turns about its own vertical axis and not
        // about the origin.
        EXPECT_NEAR(turned->getCentroid().x, 10.0, 1e-9) << "about its own vertical";
    }
    EXPECT_NEAR(picture->getUnitNormal().dx, -1.0, 1e-12) << "the source stays";
}

} // namespace
