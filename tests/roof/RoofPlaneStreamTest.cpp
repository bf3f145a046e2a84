// The roof plane's record: the newest layout round-trips with its soffits,
// a degenerate plane is mended on writing, an older layout reads its own
// fields, and damaged records are refused.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "cad/Line.h"
#include "roof/Roof.h"
#include "roof/roofEd.h"

using testing_support::ReportWatch;

namespace {

// The tagged record's header: marker, type and record length.
constexpr size_t kHeader = 8;

std::vector<uint8_t> writeTagged(Roof& plane)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    out.setFileLike(true);
    plane.writeObject(out);
    return out.bytes();
}

std::unique_ptr<Roof> readTagged(const std::vector<uint8_t>& bytes, int32_t version = kVersionNewest)
{
    memoryBufferIOStream in(bytes);
    in.setFileLike(true);
    in.setVersion(version);
    return std::unique_ptr<Roof>(readTypedObject<Roof>(in));
}

// The bytes of the plane's outline part, as the plane writes them first.
size_t outlinePartSize(const Roof& plane)
{
    polyLineS outline(plane);
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    outline.write(out);
    return out.bytes().size();
}

size_t baselineSize(Roof& plane)
{
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    plane.getBaseline().write(out);
    return out.bytes().size();
}

// The record length counts from its own first byte, after the marker and
// the type.
void setRecordLength(std::vector<uint8_t>& bytes)
{
    const auto length = static_cast<uint32_t>(bytes.size() - 4);
    std::memcpy(bytes.data() + 4, &length, 4);
}

// A plane with every stored field away from its default, on a square
// outline.
void fill(Roof& plane)
{
    const Location2 corners[4] = {{0.0, 0.0}, {120.0, 0.0}, {120.0, 96.0}, {0.0, 96.0}};
    for (int i = 0; i < 4; ++i) {
        auto* edge = new Line(pvector(corners[i], corners[(i + 1) % 4]));
        // The last edge has no record: the reader gives it one.
        if (i < 3) {
            edge->setUtility(new roofEd);
        }
        plane.appendEdge(edge);
    }
    plane.setSkylight(true);
    plane.setHoleMode(1);
    plane.setOptionByte(2, 1);
    plane.setExtraLength(3.25);
    plane.getBaseline().setLength(40.0);
    plane.setBaseHeight(96.0);
    plane.setPlaneConstant(-12.5);
    plane.setNormal({0.0, 0.6, 0.8});
    plane.setPitchAngle(36.87);
    plane.setFloor(2);
    plane.setRoofFlags(0x10000800);
    plane.setMaterialNumber(4, 77);
    plane.setSkylightFrame(48, 24);
    plane.setBaselineSlope(5.0);
    plane.setSlopeFromEnd(true);
    plane.setFineLength(123);
    plane.setFramingSize(7, true, 9.25);
    plane.setBuildOption(3, 0);
    plane.setThickness(0.5);
    plane.setDisplayFlag(true);
    plane.setAuxOption(true);
    plane.setJoinedToHost(true);
}

} // namespace

TEST(RoofPlaneStream, TheNewestLayoutRoundTripsWithItsSoffitsInsideTheOwner)
{
    UnitSystemGuard units(false);
    Roof written;
    fill(written);
    auto* soffit = new Roof;
    soffit->setSoffit(true);
    soffit->setExtraLength(7.5);
    ASSERT_TRUE(written.setSoffitAt(1, soffit));
    EXPECT_EQ(soffit->getOwnerPlane(), &written);
    // A soffit is never a record by itself.
    EXPECT_FALSE(soffit->isWrittenAsRecord());

    const std::vector<uint8_t> bytes = writeTagged(written);
    EXPECT_FALSE(soffit->isWrittenAsRecord()) << "the link mark is cleared after writing";
    std::unique_ptr<Roof> read = readTagged(bytes);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(read->isSkylight());
    EXPECT_EQ(read->getHoleMode(), 1);
    EXPECT_EQ(read->getOptionByte(2), 1);
    EXPECT_EQ(read->getExtraLength(), 3.25);
    EXPECT_EQ(read->getBaseline().getLength(), 40.0);
    EXPECT_EQ(read->getBaseline().getOwner(), read.get());
    EXPECT_EQ(read->getBaseHeight(), 96.0);
    EXPECT_EQ(read->getPlaneConstant(), -12.5);
    EXPECT_EQ(read->getNormal(), (Roof::Normal{0.0, 0.6, 0.8}));
    EXPECT_EQ(read->getPitchAngle(), 36.87);
    EXPECT_EQ(read->getFloor(), 2);
    EXPECT_EQ(read->getRoofFlags(), 0x10000800u);
    EXPECT_EQ(read->getMaterialNumber(4), 77);
    EXPECT_EQ(read->getSkylightFrameHeight(), 48);
    EXPECT_EQ(read->getSkylightFrameWidth(), 24);
    EXPECT_EQ(read->getBaselineSlope(), 5.0);
    EXPECT_TRUE(read->isSlopeFromEnd());
    EXPECT_EQ(read->getFineLength(), 123);
    EXPECT_EQ(read->getFramingSize(7, true), 9.25);
    EXPECT_EQ(read->getBuildOption(3), 0);
    EXPECT_EQ(read->getBuildOption(0), 1);
    EXPECT_EQ(read->getThickness(), 0.5);
    EXPECT_TRUE(read->getDisplayFlag());
    EXPECT_TRUE(read->getAuxOption());
    EXPECT_TRUE(read->isJoinedToHost());
    ASSERT_EQ(read->numEdges(), 4);
    for (int32_t e = 0; e < 4; ++e) {
        EXPECT_NE(dynamic_cast<roofEd*>(read->getLine(e).getUtility()), nullptr) << "every edge has its record";
    }
    ASSERT_NE(read->getSoffit(1), nullptr);
    EXPECT_EQ(read->getSoffit(0), nullptr);
    EXPECT_TRUE(read->getSoffit(1)->isSoffit());
    EXPECT_EQ(read->getSoffit(1)->getExtraLength(), 7.5);
    EXPECT_EQ(read->getSoffit(1)->getOwnerPlane(), read.get());
    // Written again, the record differs only by the edge record given to
    // the last edge (a presence byte and a new record, tagged).
    const std::vector<uint8_t> again = writeTagged(*read);
    Line bare(pvector(Location2(0, 0), Location2(1, 0)));
    Line carrying(pvector(Location2(0, 0), Location2(1, 0)));
    carrying.setUtility(new roofEd());
    memoryBufferIOStream bareOut(kVersionNewest, baseIOStream::kAccessWrite, 0);
    memoryBufferIOStream carryingOut(kVersionNewest, baseIOStream::kAccessWrite, 0);
    bareOut.setFileLike(true);
    carryingOut.setFileLike(true);
    bare.writeObject(bareOut);
    carrying.writeObject(carryingOut);
    ASSERT_EQ(again.size(), bytes.size() + carryingOut.bytes().size() - bareOut.bytes().size());
    EXPECT_EQ(writeTagged(*readTagged(again)), again);

    // A deleted soffit leaves its owner's list, the later ones moving up.
    delete read->getSoffit(1);
    EXPECT_EQ(read->getSoffit(1), nullptr);
}

TEST(RoofPlaneStream, ADegeneratePlaneIsMendedBeforeItIsWritten)
{
    struct Case {
        bool metric;
        double baseline;
        Roof::Normal normal;
        double writtenBaseline;
        Roof::Normal writtenNormal;
        int reports;
    };
    const Case cases[] = {
        {false, 0.0, {0.0, 0.0, 0.0}, 12.0, {0.0, 0.0, 1.0}, 1},
        {true, 1e-8, {0.0, 0.0, 0.0}, 30.0, {0.0, 0.0, 1.0}, 1},
        {false, 2e-7, {0.0, 0.0, 0.0}, 2e-7, {0.0, 0.0, 1.0}, 0},
        {false, 1.0, {0.0, 1.0, 0.0}, 1.0, {0.0, 1.0, 0.0}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.baseline);
        UnitSystemGuard units(c.metric);
        Roof plane;
        plane.getBaseline().setLength(c.baseline);
        plane.setNormal(c.normal);
        ReportWatch watch(true);
        std::unique_ptr<Roof> read = readTagged(writeTagged(plane));
        ASSERT_NE(read, nullptr);
        EXPECT_DOUBLE_EQ(read->getBaseline().getLength(), c.writtenBaseline);
        EXPECT_EQ(read->getNormal(), c.writtenNormal);
        EXPECT_EQ(watch.count("code " + std::to_string(Roof::kShortBaselineMessage)), c.reports);
    }
}

TEST(RoofPlaneStream, FilesBeforeTheSheathingMaterialStoreFourMaterials)
{
    UnitSystemGuard units(false);
    Roof written;
    for (int32_t i = 0; i < Roof::kMaterialCount; ++i) {
        written.setMaterialNumber(i, static_cast<int16_t>(10 + i));
    }
    written.setSkylightFrame(50, 30);
    std::vector<uint8_t> bytes = writeTagged(written);
    // The fifth material follows the flag word of the geometry block.
    const size_t fifth = kHeader + outlinePartSize(written) + 1 + 1 + 4 + 4 + 8 + baselineSize(written) + 6 * 8 + 2 +
                         4 + 4 * 2;
    int16_t stored = 0;
    std::memcpy(&stored, bytes.data() + fifth, 2);
    ASSERT_EQ(stored, 14) << "the offset of the fifth material";
    bytes.erase(bytes.begin() + static_cast<std::ptrdiff_t>(fifth), bytes.begin() + static_cast<std::ptrdiff_t>(fifth) + 2);
    setRecordLength(bytes);
    ReportWatch watch;
    std::unique_ptr<Roof> read = readTagged(bytes, kVersionRoofPlaneFiveMaterials - 1);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(watch.added().empty()) << "the record was not read to its end";
    EXPECT_EQ(read->getMaterialNumber(3), 13);
    EXPECT_EQ(read->getMaterialNumber(4), static_cast<int16_t>(0x8000));
    EXPECT_EQ(read->getSkylightFrameHeight(), 50);
    EXPECT_EQ(read->getSkylightFrameWidth(), 30);
}

TEST(RoofPlaneStream, DamagedRecordsAreRefused)
{
    UnitSystemGuard units(false);
    // A layer count beyond the bytes left: nothing is allocated, the plane
    // is refused.
    {
        Roof written;
        // Without layers the count is the last word but the hole byte.
        written.getLayers().clear();
        std::vector<uint8_t> bytes = writeTagged(written);
        const int32_t huge = 0x7FFFFFF0;
        std::memcpy(bytes.data() + bytes.size() - 5, &huge, 4);
        ReportWatch watch;
        EXPECT_EQ(readTagged(bytes), nullptr);
        EXPECT_FALSE(watch.added().empty());
    }
    // Soffit links stored on a plane that is a soffit itself: the check is
    // reported and the link dropped.
    {
        Roof written;
        ASSERT_TRUE(written.setSoffitAt(0, new Roof));
        written.getSoffit(0)->setSoffit(true);
        std::vector<uint8_t> bytes = writeTagged(written);
        bytes[kHeader + outlinePartSize(written)] = 1;
        ReportWatch watch;
        std::unique_ptr<Roof> read = readTagged(bytes);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->isSoffit());
        EXPECT_EQ(read->getSoffit(0), nullptr);
        EXPECT_EQ(watch.count("rrsOverPoly[ii]->which() == ROOFPLANE && !(isSoffit())"), 1);
    }
    // A record cut short.
    {
        Roof written;
        std::vector<uint8_t> bytes = writeTagged(written);
        bytes.resize(bytes.size() - 20);
        setRecordLength(bytes);
        EXPECT_EQ(readTagged(bytes), nullptr);
    }
}

TEST(RoofPlaneStream, ACopyKeepsTheStoredFieldsButNeitherSoffitsNorOwner)
{
    UnitSystemGuard units(false);
    Roof source;
    fill(source);
    ASSERT_TRUE(source.setSoffitAt(0, new Roof));
    Roof copy(source);
    EXPECT_EQ(copy.getSoffit(0), nullptr);
    EXPECT_EQ(copy.getOwnerPlane(), nullptr);
    EXPECT_EQ(copy.getBaseline().getOwner(), &copy);
    EXPECT_EQ(copy.getHoleMode(), 1);
    EXPECT_EQ(copy.getFineLength(), 123);
    EXPECT_EQ(copy.getNormal(), source.getNormal());
    EXPECT_TRUE(copy.isJoinedToHost());
    EXPECT_EQ(source.getSoffit(0)->getOwnerPlane(), &source);
}

TEST(RoofPlaneStream, ANewPlaneWritesWhatItReadsBack)
{
    // The roof defaults hold a new plane without edges: a document saved,
    // opened and saved again must write it the same way.
    Roof fresh;
    fresh.validate();
    memoryBufferIOStream out(kVersionNewest, baseIOStream::kAccessWrite, 0);
    fresh.write(out);
    Roof read;
    memoryBufferIOStream in(out.bytes());
    in.setVersion(kVersionNewest);
    read.read(in);
    memoryBufferIOStream again(kVersionNewest, baseIOStream::kAccessWrite, 0);
    read.write(again);
    EXPECT_EQ(again.bytes(), out.bytes());
}

TEST(RoofPlaneStream, OlderLayoutsReadTheirTrimObjectsMoldingAndHoleModeByTheirGates)
{
    UnitSystemGuard units(false);
    // The newest record of a plane without layers ends: trim objects, the
    // display byte, the layer count, the host join byte. Before them: the
    // fine length, the framing sizes, three build options, the thickness,
    // the fourth build option and the molding's presence byte.
    const auto make = [](int32_t holeMode, bool skylight) {
        auto plane = std::make_unique<Roof>();
        plane->getLayers().clear();
        plane->setSkylight(skylight);
        plane->setHoleMode(holeMode);
        plane->setRoofFlags(0x80000000u | 0x800u);
        plane->setMaterialNumber(3, 13);
        plane->setMaterialNumber(4, 14);
        plane->setDisplayFlag(true);
        plane->setAuxOption(true);
        plane->setJoinedToHost(!skylight);
        plane->setFineLength(77);
        plane->getTrimObjects().setAt(0, new Line(pvector(Location2(0, 0), Location2(10, 0))));
        return plane;
    };
    struct Case {
        const char* name;
        int32_t version;
        int32_t writtenMode;
        bool skylight;
        bool trimRead;
        int32_t readMode;
        bool joinRead;
    };
    const std::vector<Case> cases = {
        {"1518 reads the trim objects", kVersionRoofTrimObjectsInPlane, 2, false, true, 2, true},
        {"1517 has none and clears the trim mark", kVersionRoofTrimObjectsInPlane - 1, 2, false, false, 2, true},
        {"1498 stores the hole mode in a byte: set gives 1", kVersionRoofPlaneHoleMode - 1, 1, false, false, 1, false},
        {"a clear byte gives 2 on a plain hole", kVersionRoofPlaneHoleMode - 1, 0, false, false, 2, false},
        {"and 0 on a skylight", kVersionRoofPlaneHoleMode - 1, 0, true, false, 0, false},
        {"1497 stores no molding byte", kVersionRoofMoldingInPlane - 1, 1, false, false, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Roof> written = make(c.writtenMode, c.skylight);
        std::vector<uint8_t> bytes = writeTagged(*written);
        memoryBufferIOStream trim(kVersionNewest, baseIOStream::kAccessWrite, 0);
        trim.setFileLike(true);
        written->getTrimObjects().write(trim);
        const size_t trimSize = trim.bytes().size();
        const auto erase = [&bytes](size_t at, size_t count) {
            bytes.erase(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + count));
        };
        // From the back, so that the earlier offsets stay.
        const size_t joinAt = bytes.size() - 1;
        const size_t trimAt = joinAt - 4 - 1 - trimSize;
        const size_t moldingAt = trimAt - 1;
        const size_t option3At = moldingAt - 1;
        const size_t curveExtraAt = option3At - 8 - 3 - 16 * 8 - 4;
        const size_t fifth = kHeader + outlinePartSize(*written) + 1 + 1 + 4 + 4 + 8 + baselineSize(*written) + 6 * 8 +
                             2 + 4 + 4 * 2;
        const size_t holeModeAt = kHeader + outlinePartSize(*written) + 2;
        int16_t stored = 0;
        std::memcpy(&stored, bytes.data() + fifth, 2);
        ASSERT_EQ(stored, 14) << "the offset of the fifth material";
        if (c.version < kVersionRoofPlaneHoleMode) {
            erase(joinAt, 1);
        }
        if (c.version < kVersionRoofTrimObjectsInPlane) {
            erase(trimAt, trimSize);
        }
        if (c.version < kVersionRoofMoldingInPlane) {
            erase(moldingAt, 1);
        }
        if (c.version < kVersionRoofPlaneBuildOption3) {
            erase(option3At, 1);
        }
        if (c.version < kVersionRoofsCurrent) {
            // The curve block's extra plane byte, none stored.
            bytes.insert(bytes.begin() + std::ptrdiff_t(curveExtraAt), uint8_t(0));
        }
        if (c.version < kVersionRoofPlaneFiveMaterials) {
            erase(fifth, 2);
        }
        if (c.version < kVersionRoofPlaneHoleMode) {
            // One byte: whether the hole keeps its own outline.
            bytes[holeModeAt] = c.writtenMode != 0 ? 1 : 0;
            erase(holeModeAt + 1, 3);
        }
        setRecordLength(bytes);
        ReportWatch watch;
        std::unique_ptr<Roof> read = readTagged(bytes, c.version);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(watch.added().empty()) << "the record was not read to its end";
        EXPECT_EQ(read->getTrimObjects().size() > 0 && read->getTrimObjects().getAt(0) != nullptr, c.trimRead);
        EXPECT_EQ((read->getRoofFlags() & 0x80000000u) != 0, c.trimRead);
        EXPECT_NE(read->getRoofFlags() & 0x800u, 0u);
        EXPECT_EQ(read->getHoleMode(), c.readMode);
        EXPECT_EQ(read->isJoinedToHost(), c.joinRead ? !c.skylight : c.skylight) << "the host join";
        EXPECT_TRUE(read->getDisplayFlag());
        EXPECT_TRUE(read->getAuxOption());
        EXPECT_EQ(read->getFineLength(), 77);
        EXPECT_EQ(read->getMaterialNumber(3), 13);
        EXPECT_TRUE(read->getLayers().empty());
    }
}

TEST(RoofPlaneStream, ALayoutBeforeSizePairsTakesTheRafterDepthFromTheGeometryBlock)
{
    UnitSystemGuard units(false);
    // A layout between 1434 and 1445: the rafter depth is an int16 of fine
    // steps after the pitch; the framing block holds five widths, a depth
    // that repeats the rafter depth (not taken), four depths, the three
    // build options, the trim widths and depths, the thickness.
    Roof written;
    written.getLayers().clear();
    const double f = gFineIncrement;
    for (int32_t pair = 0; pair < 7; ++pair) {
        written.setFramingSize(pair, false, (pair + 1) * 8 * f);
        written.setFramingSize(pair, true, (pair + 1) * 16 * f);
    }
    written.setThickness(0.5);
    std::vector<uint8_t> bytes = writeTagged(written);
    const size_t joinAt = bytes.size() - 1;
    memoryBufferIOStream trim(kVersionNewest, baseIOStream::kAccessWrite, 0);
    trim.setFileLike(true);
    written.getTrimObjects().write(trim);
    const size_t layersAt = joinAt - 4;
    const size_t trimAt = layersAt - 1 - trim.bytes().size();
    const size_t moldingAt = trimAt - 1;
    const size_t option3At = moldingAt - 1;
    const size_t framingAt = option3At - 8 - 3 - 16 * 8;
    const size_t fineLengthAt = framingAt - 4;
    const size_t firstPartAt = fineLengthAt - 4;
    const size_t pitchEnd = kHeader + outlinePartSize(written) + 1 + 1 + 4 + 4 + 8 + baselineSize(written) + 6 * 8;
    const size_t fifth = pitchEnd + 2 + 4 + 4 * 2;
    const size_t holeModeAt = kHeader + outlinePartSize(written) + 2;
    const auto erase = [&bytes](size_t at, size_t count) {
        bytes.erase(bytes.begin() + std::ptrdiff_t(at), bytes.begin() + std::ptrdiff_t(at + count));
    };
    const auto insertBytes = [&bytes](size_t at, const std::vector<uint8_t>& more) {
        bytes.insert(bytes.begin() + std::ptrdiff_t(at), more.begin(), more.end());
    };
    memoryBufferIOStream sizes(1440, baseIOStream::kAccessWrite, 0);
    for (const int32_t pair : {0, 1, 3, 2, 4}) {
        sizes.writeDouble(written.getFramingSize(pair, false));
    }
    sizes.writeDouble(999.0);
    for (const int32_t pair : {1, 3, 2, 4}) {
        sizes.writeDouble(written.getFramingSize(pair, true));
    }
    for (int i = 0; i < 3; ++i) {
        sizes.writeUInt8(written.getBuildOption(i));
    }
    sizes.writeDouble(written.getFramingSize(5, false));
    sizes.writeDouble(written.getFramingSize(6, false));
    sizes.writeDouble(written.getFramingSize(5, true));
    sizes.writeDouble(written.getFramingSize(6, true));
    sizes.writeDouble(0.5);
    // From the back: no host join byte, no layers, trim objects, molding
    // byte or fourth build option; the old framing block; the curve block's
    // extra plane byte and three part slots; four materials; the rafter
    // depth; the hole mode in a byte.
    erase(joinAt, 1);
    erase(layersAt, 4);
    erase(trimAt, trim.bytes().size());
    erase(moldingAt, 1);
    erase(option3At, 1);
    erase(framingAt, 16 * 8 + 3 + 8);
    insertBytes(framingAt, sizes.bytes());
    insertBytes(fineLengthAt, {0});
    erase(firstPartAt, 1);
    erase(fifth, 2);
    const int16_t rafterSteps = 90;
    insertBytes(pitchEnd, {uint8_t(rafterSteps & 0xFF), uint8_t(rafterSteps >> 8)});
    bytes[holeModeAt] = 0;
    erase(holeModeAt + 1, 3);
    setRecordLength(bytes);

    ReportWatch watch;
    std::unique_ptr<Roof> read = readTagged(bytes, 1440);
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(watch.added().empty()) << "the record was not read to its end";
    EXPECT_DOUBLE_EQ(read->getFramingSize(0, true), rafterSteps * f) << "pair 0's depth comes from the geometry block";
    EXPECT_DOUBLE_EQ(read->getFramingSize(7, true), rafterSteps * f) << "pair 7 copies pair 0";
    for (int32_t pair = 0; pair < 7; ++pair) {
        EXPECT_DOUBLE_EQ(read->getFramingSize(pair, false), (pair + 1) * 8 * f) << "width " << pair;
        if (pair > 0) {
            EXPECT_DOUBLE_EQ(read->getFramingSize(pair, true), (pair + 1) * 16 * f) << "depth " << pair;
        }
    }
    EXPECT_DOUBLE_EQ(read->getThickness(), 0.5);
}
