// Floor bodies of older versions, built here from their layouts, and the CAD
// plans that floors and documents keep.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "cabinets/OldCabinetRecord.h"
#include "cabinets/cabinet.h"
#include "cad/CadRect.h"
#include "cad/Line.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "common/ByteBuilder.h"
#include "common/OldElectricalBytes.h"
#include "common/DimensionDefaultsBytes.h"
#include "common/ReportWatch.h"
#include "document/Document.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/genPlanInfo.h"
#include "document/legacyPlanInfo.h"
#include "foundation/Units.h"
#include "foundation/rgbColor.h"
#include "document/plan.h"
#include "document/subDocInfo.h"
#include "electrical/Electrical.h"
#include "foundation/devTrans.h"
#include "foundation/lengthFormat.h"
#include "model/TaggedObjectStream.h"
#include "view3d/camera.h"
#include "wall/Wall.h"

using stream_test::errorCodeOf;
using testing_support::ByteBuilder;
using testing_support::ReportWatch;

namespace {

constexpr int kDataMismatch = 272030113;

int countCodeInPlanBody(const ReportWatch& watch, int code)
{
    int n = 0;
    for (const MessageRecord& record : watch.added()) {
        n += record.code == code ? 1 : 0;
    }
    return n;
}

struct BodyValues {
    int32_t planValue = 17;
    int8_t roomsDirty = 0;
    int16_t planFlags = 0x0101;
    uint8_t storedFlag = 0;
};

// The part of a body (version 963 and later) before its object lists.
void appendHead(ByteBuilder& b, int32_t v, const BodyValues& values)
{
    if (v >= 1062) {
        b.i32(-1);
    }
    if (v > 1482) {
        b.i32(5);
    }
    b.i32(values.planValue);
    if (v < 966) {
        b.zeros(2);
    }
    b.u8(static_cast<uint8_t>(values.roomsDirty));
    b.i16(values.planFlags);
    b.i32(0); // cameras
    b.u8(0);  // check byte
}

// A tagged object header on a stream without lengths.
void appendTag(ByteBuilder& b, int16_t type)
{
    b.i16(static_cast<int16_t>(0xABCD)).i16(type);
}

// How many bytes a reader of version v takes from a run of zeros: the size of
// a stored part of another class whose own layout follows its version.
template <class ReadPart>
size_t zeroPartSize(int32_t v, ReadPart&& readPart)
{
    memoryBufferIOStream zeros(std::vector<uint8_t>(4096, 0));
    zeros.setVersion(v);
    readPart(zeros);
    return static_cast<size_t>(zeros.tell());
}

// The picture's data as version v (939 and later) stores it, up to its
// object count: the version word, an empty box part, the slot count, the
// reserved word, no sheet frame, north up, no label height, the flags and,
// from 1520, a length format of zeros.
void appendPictureHead(ByteBuilder& b, int32_t v, int32_t slots, uint16_t flags)
{
    b.i16(v);
    b.zeros(zeroPartSize(v, [](baseIOStream& stream) { CadRect().BoxInterface::read(stream); }));
    if (v < 543) {
        b.i16(slots);
    } else {
        b.i32(slots);
    }
    if (v < 900) {
        b.i16(-1);
    } else {
        b.i32(-1);
    }
    b.i32(-1).i32(324000).i16(0).i16(flags);
    if (v >= 1520) {
        b.zeros(zeroPartSize(v, [](baseIOStream& stream) { lengthFormat().read(stream); }));
    }
    if (v < 1268) {
        b.zeros(2);
    }
}

// An empty picture of version v.
void appendPicture(ByteBuilder& b, int32_t v)
{
    appendPictureHead(b, v, 0, 0);
    b.i32(0);
}

// The object lists, all empty, as version v stores them; the CAD plan part
// is left to the caller when cadPart is given.
void appendLists(ByteBuilder& b, int32_t v, const BodyValues& values, const std::vector<uint8_t>* cadPart = nullptr,
                 const std::vector<uint8_t>* picturePart = nullptr,
                 const std::vector<uint8_t>* electricalPart = nullptr)
{
    b.i32(0); // vertex table
    if (v < 974) {
        b.u8(0);
    }
    b.u8(0);           // room defaults
    b.i32(0).i32(0).i32(0); // walls, cabinets, rooms
    b.i32(0);          // objects
    if (v >= 951) {
        b.i32(0); // billboards
    }
    b.i32(0).i32(0); // platforms, wall corners
    if (cadPart != nullptr) {
        b.append(*cadPart);
    } else if (v < 1439) {
        b.i32(0);
    } else {
        b.i32(0).i32(0);
    }
    if (electricalPart != nullptr) {
        b.append(*electricalPart);
    } else if (v >= 1319 || v < 1093) {
        b.i32(0); // the electrical list (before 1093 the old list itself)
    } else {
        appendTag(b, 278);
    }
    if (picturePart != nullptr) {
        b.append(*picturePart);
    } else {
        appendPicture(b, v);
    }
    b.i32(0); // dimensions
    if (v >= 1024) {
        b.u8(values.storedFlag);
    }
    if (v == 1303) {
        b.i32(1).u8(0);
    } else if (v >= 1304) {
        b.i32(1).u8(0);
    }
}

std::vector<uint8_t> bodyBytes(int32_t v, const BodyValues& values)
{
    ByteBuilder b;
    appendHead(b, v, values);
    appendLists(b, v, values);
    return b.get();
}

// Reads a body of the version into a floor of the document; the body stands
// in a record of known length when asked.
int readBody(plan& floor, const std::vector<uint8_t>& bytes, int32_t v, bool withRecordLength, size_t* left = nullptr)
{
    memoryBufferIOStream stream(bytes);
    stream.setVersion(v);
    stream.setDocument(floor.getDocument());
    if (withRecordLength) {
        stream.pushRecordEnd(bytes.size());
    }
    const int code = errorCodeOf([&] { floor.read(stream); });
    if (left != nullptr) {
        *left = static_cast<size_t>(stream.remaining());
    }
    if (withRecordLength) {
        stream.popRecordEnd();
    }
    return code;
}

// A sheet's data (its header at byte 4) as a version before 1456 stores it:
// the header starts with the old dimension values and ends with the
// dimension font ("Arial", legacy size, no character set before 1464).
std::vector<uint8_t> withOldHeaderValues(std::vector<uint8_t> bytes, int32_t v)
{
    if (v < 1456) {
        // The font stands before the header's dimension defaults, its last
        // part.
        memoryBufferIOStream header;
        subDocInfo().write(header);
        memoryBufferIOStream dimensions;
        DimensionDefaults().write(dimensions);
        const size_t fontAt = 4 + header.bytes().size() - dimensions.bytes().size();
        const std::vector<uint8_t> font = {5, 0, 0, 0, 'A', 'r', 'i', 'a', 'l', 0, 0x10};
        bytes.insert(bytes.begin() + static_cast<long>(fontAt), font.begin(), font.end());
        bytes.insert(bytes.begin() + 4, 34, 0);
    }
    return testing_support::withDimensionDefaultsOf(bytes, v);
}

// A CAD plan's data as version v (1438 to 1479) stores it: the current form
// without the camera mode and flags, and before 1456 with the old dimension
// values of the sheet header.
std::vector<uint8_t> cadPlanData(Document& document, int32_t v, int32_t number, int32_t viewKind)
{
    cadPlan item(&document);
    item.setNumber(number);
    item.setViewKind(viewKind);
    item.setSaved(true);
    memoryBufferIOStream data;
    item.write(data);
    std::vector<uint8_t> bytes = data.bytes();
    memoryBufferIOStream header;
    subDocInfo().write(header);
    const size_t modeAt = 4 + header.bytes().size() + 4 + 2 + 8 + 2 + 1 + 8;
    bytes.erase(bytes.begin() + static_cast<long>(modeAt), bytes.begin() + static_cast<long>(modeAt + 6));
    return withOldHeaderValues(std::move(bytes), v);
}

// An empty CAD detail's data as versions 1438 to 1537 store it: the current
// form, with its drawing's version word, before 1520 without the drawing's
// length format (which comes before the drawing's object count, 0), and
// before 1456 with the old dimension values of the sheet header.
std::vector<uint8_t> cadDetailData(Document& document, int32_t v)
{
    cadDetail item(&document);
    memoryBufferIOStream data;
    item.write(data);
    std::vector<uint8_t> bytes = data.bytes();
    memoryBufferIOStream drawing;
    item.getPicture().write(drawing);
    const size_t drawingAt = bytes.size() - drawing.bytes().size();
    bytes[drawingAt] = static_cast<uint8_t>(v & 0xFF);
    bytes[drawingAt + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
    if (v < 1520) {
        memoryBufferIOStream format;
        item.getPicture().getLabelLengthFormat().write(format);
        const auto end = bytes.end() - 4;
        bytes.erase(end - static_cast<long>(format.bytes().size()), end);
    }
    return withOldHeaderValues(std::move(bytes), v);
}

} // namespace

TEST(PlanBody, CurrentBodyRoundTripsItsValues)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan source(&document);
    source.setPlanValue(99);
    source.setPlanFlags(3);
    source.setRoomsDirty(0);
    source.setStoredFlag(false);
    memoryBufferIOStream out;
    source.write(out);
    plan copy(&document);
    memoryBufferIOStream in(out.bytes());
    in.setDocument(&document);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(copy.getPlanValue(), 99);
    EXPECT_EQ(copy.getPlanFlags(), 3);
    EXPECT_EQ(copy.getRoomsDirty(), 0);
    EXPECT_FALSE(copy.getStoredFlag());
}

TEST(PlanBody, ItsSavedCamerasWithoutAViewDocumentAreWrittenWithIt)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan source(&document);
    cadPlan keeper(&document);
    // Saved and written; unsaved; saved but kept by its view document.
    auto* saved = new camera(&document);
    saved->setStateBits(camera::kSavedCamera);
    saved->setName("Kept");
    saved->setPosition(Location2(30.0, 40.0));
    auto* unsaved = new camera(&document);
    auto* viewed = new camera(&document);
    viewed->setStateBits(camera::kSavedCamera);
    viewed->setCadPlan(&keeper);
    for (camera* each : {saved, unsaved, viewed}) {
        each->setOwnerPlan(&source);
        source.getCameras().push_back(each);
    }
    memoryBufferIOStream out;
    source.write(out);
    viewed->setCadPlan(nullptr);

    plan copy(&document);
    memoryBufferIOStream in(out.bytes());
    in.setDocument(&document);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_EQ(copy.getCameras().size(), 1u);
    const camera& back = *copy.getCameras().front();
    EXPECT_EQ(back.getName(), "Kept");
    EXPECT_EQ(back.getPosition().x, 30.0);
    EXPECT_TRUE(back.isSavedCamera());
    EXPECT_EQ(back.getOwnerPlan(), &copy);
}

TEST(PlanBody, EachVersionReadsItsOwnLayout)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    ReportWatch watch;
    // Every version with lists reaches the end of them.
    for (const int32_t v : {1024, 1062, 1092, 1093, 1100, 1302, 1303, 1304, 1318, 1319, 1438, 1450, 1465, 1483, 1537}) {
        BodyValues values;
        values.planValue = v;
        plan floor(&document);
        size_t left = 99;
        EXPECT_EQ(readBody(floor, bodyBytes(v, values), v, false, &left), -1) << v;
        EXPECT_EQ(left, 0u) << v;
        EXPECT_EQ(floor.getPlanValue(), v);
        EXPECT_EQ(floor.getPlanFlags(), 0x0101) << v;
        EXPECT_FALSE(floor.getStoredFlag()) << v;
        EXPECT_EQ(floor.getFreeObjects().size(), 0u) << v << ": empty slots of free objects are not kept";
    }
    EXPECT_EQ(countCodeInPlanBody(watch, kDataMismatch), 0);
}

TEST(PlanBody, TheTwoBytesAfterTheVertexCountEndAt966)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    ReportWatch watch;
    for (const int32_t v : {963, 965, 966}) {
        plan floor(&document);
        BodyValues values;
        values.roomsDirty = 1;
        // The whole body reads, with or without a record length around it.
        size_t left = 99;
        EXPECT_EQ(readBody(floor, bodyBytes(v, values), v, true, &left), -1) << v;
        EXPECT_EQ(left, 0u) << v;
        EXPECT_EQ(floor.getPlanFlags(), 0x0101) << v;
        EXPECT_EQ(floor.getRoomsDirty(), 1) << v;
        plan again(&document);
        EXPECT_EQ(readBody(again, bodyBytes(v, values), v, false, &left), -1) << v;
        EXPECT_EQ(left, 0u) << v;
    }
    EXPECT_EQ(countCodeInPlanBody(watch, kDataMismatch), 0);
    // 965 read as 966 takes the skipped bytes for its values.
    plan misread(&document);
    readBody(misread, bodyBytes(965, BodyValues()), 966, true);
    EXPECT_NE(misread.getPlanFlags(), 0x0101);
}

// A floor of a file without length words whose cabinet list holds a cabinet
// with an old molding list, then a second cabinet: both join the floor, the
// first with its moldings, and the body reads to its end; saved and read
// again, the floor keeps them.
TEST(PlanBody, ACabinetWithAnOldMoldingListKeepsItAndTheObjectsAfterIt)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    for (const int32_t v : {963, 971}) {
        SCOPED_TRACE(v);
        old_cabinet_record::OldCabinet withList;
        withList.members = true;
        withList.sequence = 0;
        withList.memberList =
            old_cabinet_record::oldMoldingList(v, {0, -1, 2}, {old_cabinet_record::kCrown, old_cabinet_record::kBase});
        old_cabinet_record::OldCabinet next;
        next.kind = 2;
        next.width = 999;
        next.sequence = 1;
        ByteBuilder b;
        appendHead(b, v, BodyValues());
        ByteBuilder lists;
        appendLists(lists, v, BodyValues());
        // The empty lists up to the cabinets: vertex table, its two old
        // bytes, room defaults, walls.
        const size_t cabinetCountAt = 4 + 1 + 1 + 4;
        b.append(std::vector<uint8_t>(lists.get().begin(), lists.get().begin() + long(cabinetCountAt)));
        b.i32(2);
        b.u8(1);
        appendTag(b, cabinet::kType);
        b.append(withList.bytes(v));
        b.u8(1);
        appendTag(b, cabinet::kType);
        b.append(next.bytes(v));
        b.append(std::vector<uint8_t>(lists.get().begin() + long(cabinetCountAt + 4), lists.get().end()));
        ReportWatch watch;
        plan floor(&document);
        size_t left = 99;
        EXPECT_EQ(readBody(floor, b.get(), v, false, &left), -1);
        EXPECT_EQ(left, 0u);
        EXPECT_EQ(countCodeInPlanBody(watch, kDataMismatch), 0);
        auto check = [](plan& read) {
            ASSERT_EQ(read.getCabinets().countObjects(), 2);
            const cabinet* first = read.getCabinets().getAt(0);
            const cabinet* second = read.getCabinets().getAt(1);
            ASSERT_NE(first, nullptr);
            ASSERT_NE(second, nullptr);
            old_cabinet_record::expectTheTwoOldMoldings(*first);
            EXPECT_EQ(second->getWidth(), 999);
            EXPECT_EQ(second->getKind(), 2);
        };
        check(floor);
        memoryBufferIOStream out;
        floor.write(out);
        plan again(&document);
        memoryBufferIOStream in(out.bytes());
        in.setDocument(&document);
        again.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        check(again);
    }
}

TEST(PlanBody, AFaultAmongTheListsKeepsWhatWasRead)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    ByteBuilder b;
    appendHead(b, 1537, BodyValues());
    b.i32(0).u8(0); // vertex table, no room defaults
    b.i32(3);
    b.u8(1);
    {
        // A wall as this program writes it.
        Wall wall;
        wall.setReferenceLine(pvector(Location2(0, 0), Location2(10, 0)));
        memoryBufferIOStream written;
        wall.writeObject(written);
        b.append(written.bytes());
    }
    b.u8(1);
    b.i16(0x1234).i16(6); // a wall whose marker is damaged
    b.zeros(40);
    ReportWatch watch;
    for (const bool withLength : {true, false}) {
        plan floor(&document);
        const int code = readBody(floor, b.get(), 1537, withLength);
        EXPECT_EQ(code, withLength ? -1 : baseIOStream::kBadData);
        ASSERT_EQ(floor.getWalls().size(), 1);
        EXPECT_NE(floor.getWalls().getAt(0), nullptr);
        EXPECT_TRUE(floor.getDimensionList().empty());
    }
    EXPECT_EQ(countCodeInPlanBody(watch, kDataMismatch), 2);
}

TEST(PlanBody, ADamagedObjectCountMakesRoomForNoMoreObjectsThanTheDataLeftCouldHold)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan source(&document);
    constexpr uint8_t kLines = 40;
    for (int i = 0; i < kLines; ++i) {
        source.addObject(new Line(pvector(Location2(i, 0), Location2(i, 5))));
    }
    std::vector<uint8_t> bytes = stream_test::fileBytesOf(source);
    // The object list's count stands just before the first line's marker.
    const uint8_t countAndMarker[] = {kLines, 0, 0, 0, 0xCD, 0xAB};
    const auto found = std::search(bytes.begin(), bytes.end(), std::begin(countAndMarker), std::end(countAndMarker));
    ASSERT_NE(found, bytes.end());
    const size_t countAt = static_cast<size_t>(found - bytes.begin());
    const size_t left = bytes.size() - countAt - 4;
    // The most objects the count check lets through: two bytes each.
    const int32_t claimed = static_cast<int32_t>(left / 2);
    std::memcpy(&bytes[countAt], &claimed, sizeof claimed);

    ReportWatch watch;
    plan floor(&document);
    stream_test::FileBytesStream in(bytes);
    in.setDocument(&document);
    EXPECT_EQ(errorCodeOf([&] { floor.read(in); }), baseIOStream::kBadData)
        << "what follows the lines is no object";
    EXPECT_EQ(floor.getAnnotationList().size(), kLines);
    // Every object kept takes at least 8 bytes of the file.
    EXPECT_LE(floor.getAnnotationList().capacity(), left / 8);
}

TEST(PlanBody, CancelsAreNeverSwallowed)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    // A reader that the user cancels ends the body whatever the stream.
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    std::vector<uint8_t> bytes = bodyBytes(1537, BodyValues());
    class CancellingStream : public memoryBufferIOStream {
    public:
        explicit CancellingStream(std::vector<uint8_t> data) : memoryBufferIOStream(std::move(data)) {}
        void read(void* buffer, size_t count) override
        {
            if (tell() > 20) {
                throw baseIOStream::exception(baseIOStream::kCancelled);
            }
            memoryBufferIOStream::read(buffer, count);
        }
    };
    CancellingStream stream(bytes);
    stream.setDocument(&document);
    stream.pushRecordEnd(bytes.size());
    plan floor(&document);
    EXPECT_EQ(errorCodeOf([&] { floor.read(stream); }), baseIOStream::kCancelled);
    stream.popRecordEnd();
}

TEST(PlanBody, OldCadPlanListsAndTheirOwners)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    struct Case {
        int32_t version;
        int32_t viewKind;
        bool toDocument;
    };
    for (const Case& c : {Case{1464, 6, true}, Case{1464, 9, true}, Case{1464, 4, false}, Case{1465, 6, false},
                          Case{1450, 6, true}, Case{1438, 4, false}}) {
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        ByteBuilder cad;
        if (c.version < 1439) {
            // One list of CAD plans and details.
            cad.i32(2).u8(1);
            appendTag(cad, 80);
            cad.append(cadPlanData(document, c.version, 7, c.viewKind));
            cad.u8(1);
            appendTag(cad, 79);
            cad.append(cadDetailData(document, c.version));
        } else {
            cad.i32(1).u8(1);
            appendTag(cad, 80);
            cad.append(cadPlanData(document, c.version, 7, c.viewKind));
            cad.i32(1).u8(1);
            appendTag(cad, 79);
            cad.append(cadDetailData(document, c.version));
        }
        ByteBuilder b;
        appendHead(b, c.version, BodyValues());
        appendLists(b, c.version, BodyValues(), &cad.get());
        plan floor(&document);
        size_t left = 99;
        ASSERT_EQ(readBody(floor, b.get(), c.version, false, &left), -1) << c.version;
        EXPECT_EQ(left, 0u) << c.version;
        EXPECT_EQ(document.getCadPlans().size(), c.toDocument ? 1u : 0u) << c.version << " kind " << c.viewKind;
        EXPECT_EQ(floor.getCadPlans().size(), c.toDocument ? 0u : 1u) << c.version << " kind " << c.viewKind;
        EXPECT_EQ(floor.getCadDetails().countObjects(), 1) << c.version;
        const auto& held = c.toDocument ? document.getCadPlans() : floor.getCadPlans();
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(held.front()->getNumber(), 7);
        // Before 1483 the floor's next id follows its largest.
        EXPECT_EQ(floor.getNextCadPlanId(), c.toDocument ? 1 : 8) << c.version;
    }
}

TEST(CadPlans, NewOnesAreNamedByTheDocumentsCounter)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    cadPlan first(&document);
    cadPlan second(&document);
    EXPECT_EQ(first.getTypeName(), "Cross Section 1");
    EXPECT_EQ(second.getTypeName(), "Cross Section 2");
    EXPECT_EQ(first.getNumber(), -1);
    EXPECT_FALSE(first.isSaved());
}

TEST(CadPlans, EveryFieldSurvivesTheStream)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    for (const int32_t mode : {6, 1}) {
        cadPlan source(&document);
        source.setNumber(12);
        source.setSaved(true);
        source.setViewFloorNumber(2);
        source.setViewKind(4);
        source.setDimensionLength(80);
        source.setDefaultLengthB(24.5);
        source.setPlanByteSetting(9);
        source.setDefaultCalloutSize(300);
        source.setDefaultCalloutFlag(true);
        source.setLegacyLayerBits(0x55);
        source.setSpareShort(-3);
        source.setEyePoint(Location3(1, 2, 3));
        source.setViewDirection(Location3(0, -1, 0));
        source.setDisplayOption(0, true);
        source.setDisplayOption(127, true);
        source.setName("North Elevation");
        cadPlan::CameraSettings camera;
        camera.sectionFlag = 1;
        camera.value = -48.0;
        camera.mode = mode;
        camera.flag1 = 1;
        camera.flag2 = 0;
        source.setCameraSettings(camera);
        devTrans transform;
        source.setPlanTransform(transform);

        memoryBufferIOStream out;
        source.writeObject(out);
        memoryBufferIOStream in(out.bytes());
        in.setDocument(&document);
        std::unique_ptr<cadPlan> copy(readTypedObject<cadPlan>(in));
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(copy->getNumber(), 12);
        EXPECT_TRUE(copy->isSaved());
        EXPECT_EQ(copy->getViewFloorNumber(), 2);
        EXPECT_EQ(copy->getViewKind(), 4);
        EXPECT_EQ(copy->getDimensionLength(), 80);
        EXPECT_EQ(copy->getDefaultLengthB(), 24.5);
        EXPECT_EQ(copy->getPlanByteSetting(), 9);
        EXPECT_EQ(copy->getDefaultCalloutSize(), 300);
        EXPECT_TRUE(copy->getDefaultCalloutFlag());
        EXPECT_EQ(copy->getLegacyLayerBits(), 0x55);
        EXPECT_EQ(copy->getSpareShort(), -3);
        EXPECT_EQ(copy->getEyePoint().z, 3);
        EXPECT_EQ(copy->getEyePoint().x, 1);
        EXPECT_EQ(copy->getViewDirection().y, -1);
        EXPECT_TRUE(copy->hasDisplayOption(0));
        EXPECT_TRUE(copy->hasDisplayOption(127));
        EXPECT_FALSE(copy->hasDisplayOption(1));
        EXPECT_EQ(copy->getTypeName(), "North Elevation");
        EXPECT_TRUE(copy->isTransformSet());
        const cadPlan::CameraSettings& read = copy->getCameraSettings();
        EXPECT_EQ(read.sectionFlag, 1);
        EXPECT_EQ(read.value, -48.0);
        EXPECT_EQ(read.mode, mode == 1 ? 1 : 0) << "only mode 1 is kept";
        EXPECT_EQ(read.flag1, 1);
        EXPECT_EQ(read.flag2, 0);
    }
    EXPECT_THROW(cadPlan(&document).hasDisplayOption(128), std::out_of_range);
}

TEST(CadPlans, UnsavedOnesReachUndoSnapshotsOnly)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document source;
    source.adoptCadPlan(std::make_unique<cadPlan>(&source), true);
    auto saved = std::make_unique<cadPlan>(&source);
    saved->setSaved(true);
    source.adoptCadPlan(std::move(saved), true);

    memoryBufferIOStream file;
    source.write(file);
    source.setWritingUndo(true);
    memoryBufferIOStream snapshot;
    source.write(snapshot);
    source.setWritingUndo(false);

    Document fromFile;
    memoryBufferIOStream fileIn(file.bytes());
    fromFile.read(fileIn);
    EXPECT_EQ(fromFile.getCadPlans().size(), 1u);

    Document fromSnapshot;
    fromSnapshot.setWritingUndo(true);
    memoryBufferIOStream snapshotIn(snapshot.bytes());
    fromSnapshot.read(snapshotIn);
    fromSnapshot.setWritingUndo(false);
    ASSERT_EQ(fromSnapshot.getCadPlans().size(), 2u);
    EXPECT_FALSE(fromSnapshot.getCadPlans()[0]->isSaved());
    EXPECT_EQ(fromSnapshot.getNextCadPlanId(), 3);
    EXPECT_LT(snapshot.bytes().size(), file.bytes().size() + 2000) << "snapshots carry no markers";
}

TEST(CadPlans, OldCalloutSettingsFollowTheirVersion)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    // A CAD plan of versions 318 to 320: the sheet part holds nothing yet,
    // the fields stop after the display options.
    struct Case {
        int32_t version;
        int32_t size;
        bool flag;
    };
    Document document;
    for (const Case& c : {Case{318, 300, true}, Case{319, 0, false}, Case{320, 400, true}}) {
        ByteBuilder b;
        b.i16(4);             // number
        b.i16(10).i16(24);    // dimension length, default length
        b.zeros(4);           // below 900
        b.i16(1);             // saved
        b.i16(0);             // camera value
        b.u8(8);              // plan byte, halved
        b.u32(0);             // old option word
        b.u8(0).u8(0);        // two layer ids
        b.u8(0).u8(255).i16(0); // old dimension style, colour, value
        b.u8(0).u8(0).zeros(2); // old colour block
        b.i32(0);             // layer bits
        b.u32(0x3);           // options 0 and 1
        b.i16(0);             // spare
        b.zeros(48);          // eye point and direction
        b.i16(1);             // floor
        b.i16(4);             // view kind
        if (c.version == 318) {
            b.i16(300).i16(5);
        } else if (c.version == 320) {
            b.i32(400).u8(1);
        }
        memoryBufferIOStream in(b.get());
        in.setVersion(c.version);
        in.setDocument(&document);
        cadPlan item(&document);
        item.read(in);
        EXPECT_EQ(in.remaining(), 0u) << c.version;
        EXPECT_EQ(item.getNumber(), 4);
        EXPECT_EQ(item.getPlanByteSetting(), 4);
        EXPECT_EQ(item.getDefaultCalloutSize(), c.size) << c.version;
        EXPECT_EQ(item.getDefaultCalloutFlag(), c.flag) << c.version;
        EXPECT_TRUE(item.hasDisplayOption(1)) << c.version;
        EXPECT_EQ(item.getViewKind(), 4);
    }
}

TEST(PlanBody, OldFloorSettingsMoveIntoTheDefaults)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    UnitSystemGuard units(false);
    const int32_t v = 950;
    ByteBuilder b;
    b.zeros(34);            // the old header's dimension values
    b.i16(0);               // the text defaults' layer
    b.i32(3);               // value
    b.zeros(2);             // below 966
    b.f64(7.0);             // old value 1: pick distance
    b.u8(6);                // old value 2
    b.i16(40).u8(0);        // old value 3
    b.zeros(2).i16(90).f64(1.5); // old value 4 and a dropped double
    b.f64(9.25);            // old value 5
    b.zeros(4);
    b.i16(11).i16(12).i16(13).i16(14).i16(15).i16(16).i16(17).i16(18); // old values 6 to 13
    b.i16(0).i16(19).u8(20);  // old values 14 (raised to 1), 15, 16
    b.u8(0);                // rooms dirty
    b.i16(21).u8(22);       // old values 18, 19
    b.i16(0);               // plan flags
    b.i32(500).u8(1);       // old values 21, 22
    ByteBuilder flags;
    flags.u8(0x08).zeros(15); // option 3
    b.append(flags);
    b.i32(0).u8(0);         // cameras, check byte
    b.u8(1).u8(10).u8(20).u8(30).u8(0); // dimension colour (with the old fourth byte)
    b.u8(0).zeros(4);       // the dropped colour
    b.i16(1).i16(8);        // creator product and version
    b.i32(0).u8(0).u8(0);   // vertex table, no defaults, no room defaults
    b.i32(0).i32(0).i32(0).i32(0).i32(0).i32(0).i32(0); // lists up to the CAD plans
    b.i32(0);               // the old electrical list
    appendPicture(b, v);
    b.i32(0);               // dimensions

    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    ReportWatch watch;
    size_t left = 99;
    EXPECT_EQ(readBody(floor, b.get(), v, true, &left), -1);
    EXPECT_EQ(left, 0u);
    EXPECT_EQ(countCodeInPlanBody(watch, kDataMismatch), 0) << "the old electrical list is read";

    const genPlanInfo& info = *document.getGenInfo();
    EXPECT_EQ(info.getPickDistance(), 7.0);
    EXPECT_EQ(info.getDimensionLength(), 90);
    EXPECT_EQ(info.getCountSetting(), 1);
    EXPECT_EQ(info.getAutoDimensionRoomArea(), 11);
    EXPECT_EQ(info.getDefaultLengthA(), 13.0);
    EXPECT_EQ(info.getPlanByteSetting(), 20);
    EXPECT_EQ(info.getOpeningSetting(), 21);
    EXPECT_EQ(info.getCreatorProduct(), 1);
    EXPECT_EQ(info.getCreatorVersion(), 8);
    EXPECT_TRUE(info.hasDisplayOption(3));
    EXPECT_TRUE(info.hasDisplayOption(83)) << "brought up to date for the version";
    EXPECT_FALSE(info.hasDisplayOption(4));
    ASSERT_NE(floor.getLegacyInfo(), nullptr);
    EXPECT_EQ(floor.getLegacyInfo()->lpiOldDouble, 9.25);
    EXPECT_EQ(floor.getLegacyInfo()->lpiDimensionByte, 6);
    EXPECT_EQ(floor.getLegacyInfo()->lpiDefault28Short, 500);
    EXPECT_EQ(floor.getLegacyInfo()->lpiDimensionColor.colour, rgbColor(10, 20, 30));
    EXPECT_TRUE(floor.getLegacyInfo()->lpiDimensionColor.isByLayer());
}

TEST(PlanBody, LegacyRecordStartsWithTheOldPalette)
{
    // Reading a document switches the unit system to the document's.
    UnitSystemGuard unitSystem(gUseMetric != 0);
    UnitSystemGuard units(false);
    legacyPlanInfo info;
    EXPECT_EQ(info.getColor(17), rgbColor(129, 136, 152));
    EXPECT_EQ(info.getColor(22), rgbColor(255, 255, 255));
    EXPECT_EQ(info.getColor(0), rgbColor(255, 249, 218));
    EXPECT_EQ(info.getColor(39), rgbColor(221, 168, 221));
    EXPECT_EQ(info.getDefaultColorIndex(2), 21);
    EXPECT_EQ(info.lpiPlanByte1, 56);
    ReportWatch watch;
    EXPECT_EQ(info.getColor(40), info.getColor(0));
    EXPECT_EQ(watch.added().size(), 1u);
}

TEST(PlanBody, UnnumberedElectricalObjectsAreNumberedWhenWritten)
{
    Document document;
    plan floor(&document);
    const int32_t numbers[] = {-1, 4, -1, 2};
    for (const int32_t number : numbers) {
        auto* object = new Electrical(&document);
        object->setNumber(number);
        floor.getElectricals().push_back(object);
    }
    floor.getElectricals().push_back(nullptr);
    memoryBufferIOStream out;
    floor.write(out);
    const int32_t expected[] = {5, 4, 6, 2};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(floor.getElectricals()[i]->getNumber(), expected[i]) << i;
    }
}

TEST(PlanBody, OldBodiesClearTheOptionBitsOfTheDefaultBaseCabinet)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    struct Case {
        int32_t version;
        uint8_t options;
    };
    // Bits 0 and 3 always stay; bit 1 goes below 1241, bit 2 below 1243.
    for (const Case& c : {Case{1240, 0x09}, Case{1241, 0x0B}, Case{1242, 0x0B}, Case{1243, 0x0F}, Case{1537, 0x0F}}) {
        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        auto* defaults = new cabinet();
        defaults->setOptionByte(0x0F);
        document.getGenInfo()->setDefaultObject(5, defaults);
        plan floor(&document);
        EXPECT_EQ(readBody(floor, bodyBytes(c.version, BodyValues()), c.version, false), -1) << c.version;
        EXPECT_EQ(defaults->getOptionByte(), c.options) << c.version;
    }
}

namespace {

// A line of version v read from the bytes: null when they do not read.
std::unique_ptr<Line> lineFrom(const std::vector<uint8_t>& body, int32_t v)
{
    memoryBufferIOStream stream(body);
    stream.setVersion(v);
    auto line = std::make_unique<Line>();
    return errorCodeOf([&] { line->read(stream); }) == -1 ? std::move(line) : nullptr;
}

// Where in a line's data of version v a field lies: the first offset at
// which the bytes of the value are read back by the getter.
template <class Value, class Getter>
size_t offsetOfLineField(const std::vector<uint8_t>& zeros, int32_t v, Value value, Getter&& get)
{
    for (size_t at = 0; at + sizeof(Value) <= zeros.size(); ++at) {
        std::vector<uint8_t> body = zeros;
        std::memcpy(body.data() + at, &value, sizeof(Value));
        const std::unique_ptr<Line> line = lineFrom(body, v);
        if (line != nullptr && get(*line) == value) {
            return at;
        }
    }
    ADD_FAILURE() << "no such field at version " << v;
    return 0;
}

// A CAD line of version v as a tagged object (marker, type 31, its data) on a
// stream without lengths, starting at x in the picture's slot: its data is
// that version's layout with every other field zero.
std::vector<uint8_t> lineObjectBytes(int32_t v, int32_t slot, double x)
{
    const size_t size = zeroPartSize(v, [](baseIOStream& stream) { Line().read(stream); });
    std::vector<uint8_t> body(size, 0);
    const size_t slotAt = offsetOfLineField(body, v, int32_t(1234567), [](const Line& line) { return line.getPictureIndex(); });
    const size_t xAt = offsetOfLineField(body, v, 12345.5, [](const Line& line) { return line.getPvector().getStart().x; });
    std::memcpy(body.data() + slotAt, &slot, sizeof slot);
    std::memcpy(body.data() + xAt, &x, sizeof x);
    ByteBuilder b;
    appendTag(b, Line().which());
    b.append(body);
    return b.get();
}

struct PictureLine {
    int32_t slot;
    double x;
};
constexpr PictureLine kPictureLines[] = {{0, 1.5}, {2, 20.25}, {5, -7.0}};

void expectPictureLines(const plan& floor, int32_t v)
{
    const SparsePtrArray<lobject*>& objects = floor.getPicture().getObjectList();
    EXPECT_EQ(objects.countObjects(), 3) << v;
    for (const PictureLine& expected : kPictureLines) {
        const auto* line = dynamic_cast<const Line*>(objects.getAt(expected.slot));
        ASSERT_NE(line, nullptr) << v << " slot " << expected.slot;
        EXPECT_EQ(line->getPvector().getStart().x, expected.x) << v;
        EXPECT_EQ(line->getPictureIndex(), expected.slot) << v;
    }
}

} // namespace

TEST(FloorPicture, TheLinesOfTheFloorsPictureAreWrittenAndReadBackInTheirSlots)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    plan source(&document);
    for (const PictureLine& line : kPictureLines) {
        source.getPicture().addObject(new Line(pvector(Location2(line.x, 0), Location2(line.x, 10))), line.slot, 1);
    }
    source.getPicture().setNorthAngle(123456);
    source.getPicture().setFlags(picture::kCentreMarks);
    source.setStoredFlag(true);
    memoryBufferIOStream out;
    source.write(out);

    ReportWatch watch;
    plan copy(&document);
    memoryBufferIOStream in(out.bytes());
    in.setDocument(&document);
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    expectPictureLines(copy, 1537);
    EXPECT_EQ(copy.getPicture().getObjectList().size(), 6) << "the slots up to the last line";
    EXPECT_EQ(copy.getPicture().getNorthAngle(), 123456);
    EXPECT_TRUE(copy.getPicture().showsCentreMarks());
    EXPECT_TRUE(copy.getStoredFlag()) << "what follows the picture is read in step";
    EXPECT_EQ(countCodeInPlanBody(watch, kDataMismatch), 0);
}

TEST(FloorPicture, EachOlderBodyReadsThePictureBetweenTheElectricalsAndTheDimensions)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    ReportWatch watch;
    // The picture's own layout changes at 999, 1268, 1520 and 1535; the
    // floor's lists around it at 1024, 1304, 1319 and 1439.
    for (const int32_t v : {1100, 1267, 1268, 1303, 1304, 1318, 1319, 1438, 1450, 1519, 1520, 1534, 1535, 1536, 1537}) {
        ByteBuilder picturePart;
        appendPictureHead(picturePart, v, 6, picture::kCentreMarks);
        picturePart.i32(3);
        for (const PictureLine& line : kPictureLines) {
            picturePart.append(lineObjectBytes(v, line.slot, line.x));
        }
        BodyValues values;
        values.storedFlag = 1;
        ByteBuilder body;
        appendHead(body, v, values);
        appendLists(body, v, values, nullptr, &picturePart.get());

        plan floor(&document);
        size_t left = 99;
        EXPECT_EQ(readBody(floor, body.get(), v, false, &left), -1) << v;
        EXPECT_EQ(left, 0u) << v;
        expectPictureLines(floor, v);
        EXPECT_TRUE(floor.getPicture().showsCentreMarks()) << v;
        EXPECT_EQ(floor.getPicture().getNorthAngle(), 324000) << v;
        EXPECT_EQ(floor.getStoredFlag(), v >= 1024) << v;
    }
    EXPECT_EQ(countCodeInPlanBody(watch, kDataMismatch), 0);
}

namespace {

// A tagged object as a file stores it: the marker, the type, the length
// word (counting itself) and the data.
void appendFramed(ByteBuilder& b, int16_t type, const std::vector<uint8_t>& data)
{
    appendTag(b, type);
    b.i32(int64_t(data.size() + 4)).append(data);
}

} // namespace

// A floor body of 1093 to 1318 holds its electrical items in a collection
// object of its own: read from a file, the items join the floor. An item
// whose record is damaged, or cut short within its length word, is stepped
// over with its length and reported; the items after it and the rest of the
// body read on.
TEST(PlanBody, TheElectricalCollectionOfAnOlderFileBringsItsItemsIntoTheFloor)
{
    constexpr int32_t v = 1200;
    auto itemAt = [](double x, int16_t kind, int32_t number) {
        testing_support::OldElectricalFields fields;
        fields.x = x;
        fields.kind = kind;
        fields.number = number;
        return testing_support::oldElectricalItem(v, 768, 0, 0, {}, fields).get();
    };
    const std::vector<uint8_t> whole = itemAt(60.0, 5, 2);
    struct Case {
        std::string what;
        std::vector<uint8_t> middle;
    };
    std::vector<Case> cases = {{"whole", whole}};
    std::vector<uint8_t> damaged = whole;
    // The light count's high byte: more lights than any record holds. After
    // the count come the symbol and kind flags, the kind, the switch flag,
    // the layer, the arc, the schedule and the label offset: 43 bytes.
    damaged[whole.size() - 43 - 1] = 0x7F;
    cases.push_back({"a light count too large", damaged});
    // (An empty record is how earlier builds wrote an item: it keeps the
    // values an item starts with, so the cuts start at one byte.)
    for (size_t cut = 1; cut < whole.size(); ++cut) {
        cases.push_back({"cut at " + std::to_string(cut), {whole.begin(), whole.begin() + long(cut)}});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ByteBuilder items;
        items.i32(3);
        appendFramed(items, 21, itemAt(30.0, 1, 1));
        appendFramed(items, 21, c.middle);
        appendFramed(items, 21, itemAt(90.0, 10, 3));
        ByteBuilder collection;
        appendFramed(collection, 278, items.get());
        const std::vector<uint8_t> electrical = collection.get();
        ByteBuilder b;
        appendHead(b, v, BodyValues());
        appendLists(b, v, BodyValues(), nullptr, nullptr, &electrical);
        const std::vector<uint8_t> bytes = b.get();

        Document document;
        document.setGenInfo(std::make_unique<genPlanInfo>(&document));
        document.setFloorPlan(1, std::make_unique<plan>(&document));
        plan& floor = *document.getFloorPlan(1);
        ReportWatch watch;
        memoryBufferIOStream stream(bytes);
        stream.setVersion(v);
        stream.setDocument(&document);
        stream.setFileLike(true);
        EXPECT_EQ(errorCodeOf([&] { floor.read(stream); }), -1);
        EXPECT_EQ(stream.tell(), bytes.size()) << "the body after the items was not read";
        std::vector<std::pair<int32_t, int32_t>> read;
        for (const Electrical* item : floor.getElectricals()) {
            read.emplace_back(item->getNumber(), item->getKind());
            EXPECT_EQ(item->getHeight(), 768);
        }
        std::sort(read.begin(), read.end());
        const bool refused = c.middle != whole;
        const std::vector<std::pair<int32_t, int32_t>> expected =
            refused ? std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {3, 10}}
                    : std::vector<std::pair<int32_t, int32_t>>{{1, 1}, {2, 5}, {3, 10}};
        EXPECT_EQ(read, expected);
        EXPECT_EQ(countCodeInPlanBody(watch, kDataMismatch) > 0, refused) << "the damage is not told";
    }
}
