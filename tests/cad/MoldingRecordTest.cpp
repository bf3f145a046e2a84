// The molding record: names, copies, comparisons, the stored layout of every
// version, records cut short or damaged, and moldings of molding polylines
// saved in a plan file and opened again.
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/ExtrusionPolyLine.h"
#include "common/ByteBuilder.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/SaveUndoTestSupport.h"
#include "document/FileVersions.h"
#include "document/ObjectTraversal.h"
#include "document/SparsePtrArray.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "document/plan.h"
#include "materials/matDesc.h"
#include "model/ObjectStreamTestSupport.h"
#include "model/TaggedObjectStream.h"
#include "shape/MoldingProfile.h"
#include "shape/MoldingSymbol.h"
#include "shape/moldingObject.h"
#include "PolyLineTestSupport.h"

namespace {

using MoldingBytes = testing_support::ByteBuilder;

// A closed rectangular outline w wide and h high.
MoldingProfile* moldingRectangle(double w, double h, const std::string& name)
{
    polyLineS outline;
    outline.appendEdge(poly_test::segment({0, 0}, {w, 0}));
    outline.appendEdge(poly_test::segment({w, 0}, {w, h}));
    outline.appendEdge(poly_test::segment({w, h}, {0, h}));
    outline.appendEdge(poly_test::segment({0, h}, {0, 0}));
    outline.setClosed(true);
    outline.recalculate();
    auto* profile = new MoldingProfile(outline);
    profile->setProfileName(name);
    return profile;
}

// A molding of every field set apart from its defaults.
std::unique_ptr<moldingObject> fullMolding(double w, double h, const std::string& name)
{
    MoldingProfile* profile = moldingRectangle(w, h, name);
    profile->setManufacturerRef(17);
    profile->setMaterialNumber(0, 12);
    auto molding = std::make_unique<moldingObject>(profile);
    molding->setElevation(4.5);
    molding->setElevationReference(1);
    molding->setIndex(moldingObject::kCrownMolding);
    molding->setSideFlag(0);
    molding->setByteA(1);
    return molding;
}

std::vector<uint8_t> moldingRecordOf(lobject& object)
{
    object_test::FileLikeStream out;
    object.writeObject(out);
    return out.bytes();
}

std::unique_ptr<moldingObject> readBack(const std::vector<uint8_t>& bytes)
{
    object_test::FileLikeStream in(bytes);
    std::unique_ptr<moldingObject> back(readTypedObject<moldingObject>(in));
    EXPECT_EQ(in.remaining(), 0u);
    return back;
}

// A molding that writes no data of its own, as earlier builds did.
class EmptyRecordMolding : public moldingObject {
public:
    baseIOStream& write(baseIOStream& stream) override { return stream; }
};

// A molding record body of an older version: sizes, reference, kind and
// inside flag as given; what the version stores after them is appended by
// the caller.
MoldingBytes oldBody(int32_t version, double w, double h, double offset)
{
    MoldingBytes body;
    if (version < kVersionMoldingLegacyLink) {
        body.i32(0);
    }
    if (version < kVersionMoldingSizesAsDoubles) {
        body.i16(int(w * 16)).i16(int(h * 16)).i16(int(offset * 16));
    } else {
        body.f64(w).f64(h).f64(offset);
    }
    body.i16(1);
    if (version >= kVersionMoldingKind) {
        body.i16(2);
    }
    if (version >= kVersionMoldingInside) {
        body.u8(0);
    }
    return body;
}

// Reads a version-500 molding (1 by 2 inches) whose record announces its
// cross-section; answers the bytes left over.
uint64_t readAnnouncingMolding(moldingObject& molding)
{
    MoldingBytes body;
    body.i32(1).i16(16).i16(32).i16(0).i16(0);
    memoryBufferIOStream in(body.get());
    in.setVersion(500);
    molding.read(in);
    return in.remaining();
}

} // namespace

// A molding without cross-section has no size, no kind, runs inside and is
// named by its kind; one made from a profile takes the profile's size and
// name.
TEST(MoldingRecord, NamesAndSizesOfNewMoldings)
{
    moldingObject blank(nullptr);
    EXPECT_EQ(blank.getProjection(), 0.0);
    EXPECT_EQ(blank.getHeight(), 0.0);
    EXPECT_EQ(blank.getIndex(), -1);
    EXPECT_EQ(blank.getSideFlag(), 1);
    EXPECT_EQ(blank.getName(), "");
    EXPECT_EQ(blank.getTypeName(), "Molding");

    const struct {
        int16_t kind;
        const char* name;
    } kinds[] = {{0, "Default Base Molding"}, {1, "Default Chair Rail"}, {2, "Default Crown Molding"},
                 {3, "Default Handrail"},     {4, ""},                   {5, "Default Gutter"},
                 {-1, ""},                    {9, ""}};
    for (const auto& c : kinds) {
        SCOPED_TRACE(c.kind);
        moldingObject molding(nullptr);
        molding.setIndex(c.kind);
        EXPECT_EQ(molding.getDefaultName(), c.name);
        EXPECT_EQ(molding.getName(), c.name);
        EXPECT_EQ(molding.getTypeName(), *c.name != '\0' ? c.name : "Molding");
    }

    moldingObject profiled(moldingRectangle(3.0, 2.0, "Cove"));
    EXPECT_DOUBLE_EQ(profiled.getProjection(), 3.0);
    EXPECT_DOUBLE_EQ(profiled.getHeight(), 2.0);
    profiled.setIndex(moldingObject::kCrownMolding);
    EXPECT_EQ(profiled.getName(), "Cove") << "the cross-section names the molding";
    EXPECT_EQ(profiled.getTypeName(), "Cove");
    // A new cross-section keeps the sizes.
    profiled.setGeometry(moldingRectangle(7.0, 1.0, "Ogee"));
    EXPECT_DOUBLE_EQ(profiled.getProjection(), 3.0);
    EXPECT_EQ(profiled.getName(), "Ogee");
    // An outline drawn clockwise is turned round.
    polyLineS clockwise;
    clockwise.appendEdge(poly_test::segment({0, 0}, {3, 0}));
    clockwise.appendEdge(poly_test::segment({3, 0}, {3, 2}));
    clockwise.appendEdge(poly_test::segment({3, 2}, {0, 2}));
    clockwise.appendEdge(poly_test::segment({0, 2}, {0, 0}));
    clockwise.setClosed(true);
    clockwise.recalculate();
    ASSERT_LT(clockwise.getSignedArea(), 0.0);
    MoldingProfile turned(clockwise);
    EXPECT_GT(turned.getSignedArea(), 0.0);
    EXPECT_DOUBLE_EQ(turned.getWidth(), 3.0);
    EXPECT_DOUBLE_EQ(turned.getHeight(), 2.0);
    // A symbol cross-section without symbol is 1 x 1 and has no name.
    moldingObject symbolic(new MoldingSymbol);
    EXPECT_DOUBLE_EQ(symbolic.getProjection(), 1.0);
    EXPECT_DOUBLE_EQ(symbolic.getHeight(), 1.0);
    EXPECT_EQ(symbolic.getTypeName(), "Molding");
}

// Copies are deep and equal; the comparisons each look at their own fields.
TEST(MoldingRecord, CopiesAndComparisons)
{
    const auto molding = fullMolding(3.0, 2.0, "Cove");
    std::unique_ptr<moldingObject> copy(dynamic_cast<moldingObject*>(molding->clone()));
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->getProfileSource(), nullptr);
    EXPECT_NE(copy->getProfileSource(), molding->getProfileSource()) << "the cross-section is copied";
    EXPECT_TRUE(copy->isIdenticalTo(*molding));
    EXPECT_TRUE(copy->isEqualObject(*molding));
    EXPECT_TRUE(moldingObject::matches(copy.get(), molding.get()));
    ASSERT_NE(copy->getProfileSource()->getManufacturerRef(), nullptr);
    EXPECT_EQ(copy->getProfileSource()->getManufacturerRef()->getId(), 17);
    EXPECT_EQ(copy->getProfileSource()->getMaterialNumber(0), 12);

    // matches ignores the inside flag, kind and further flag; isIdenticalTo
    // does not.
    copy->setSideFlag(1);
    copy->setIndex(moldingObject::kBaseMolding);
    copy->setByteA(0);
    EXPECT_TRUE(moldingObject::matches(copy.get(), molding.get()));
    EXPECT_FALSE(copy->isIdenticalTo(*molding));
    // Placement taken over, only kind and flag differ.
    copy->takePlacementOf(*molding);
    EXPECT_FALSE(copy->equals(*molding));
    copy->setIndex(moldingObject::kCrownMolding);
    copy->setByteA(1);
    EXPECT_TRUE(copy->equals(*molding));
    // Another manufacturer is another library item, not another placement.
    copy->getProfileSource()->setManufacturerRef(18);
    EXPECT_FALSE(copy->isIdenticalTo(*molding));
    EXPECT_TRUE(moldingObject::matches(copy.get(), molding.get()));
    copy->setElevation(1.0);
    EXPECT_FALSE(moldingObject::matches(copy.get(), molding.get()));
    EXPECT_FALSE(moldingObject::matches(copy.get(), nullptr));
    EXPECT_TRUE(moldingObject::matches(nullptr, nullptr));

    // Lists: both null match, different lengths never do.
    SparsePtrArray<moldingObject*> one;
    SparsePtrArray<moldingObject*> other;
    one.setAt(0, fullMolding(3.0, 2.0, "Cove").release());
    other.setAt(0, fullMolding(3.0, 2.0, "Cove").release());
    other.getAt(0)->setSideFlag(1);
    EXPECT_TRUE(moldingObject::moldingListsMatch(nullptr, nullptr));
    EXPECT_FALSE(moldingObject::moldingListsMatch(&one, nullptr));
    EXPECT_TRUE(moldingObject::moldingListsMatch(&one, &other)) << "the inside flag does not count";
    other.setAt(1, fullMolding(3.0, 2.0, "Cove").release());
    EXPECT_FALSE(moldingObject::moldingListsMatch(&one, &other));
    one.deleteAll();
    other.deleteAll();

    // Units there and back.
    moldingObject sized(nullptr);
    sized.setProjection(2.0);
    sized.setHeight(5.0);
    sized.setElevation(-1.5);
    sized.convertUnits(false);
    EXPECT_DOUBLE_EQ(sized.getProjection(), 5.0);
    sized.convertUnits(true);
    EXPECT_DOUBLE_EQ(sized.getProjection(), 2.0);
    EXPECT_DOUBLE_EQ(sized.getHeight(), 5.0);
    EXPECT_DOUBLE_EQ(sized.getElevation(), -1.5);
}

// Written and read back, a molding keeps every field and its cross-section;
// a record written without data by an earlier build keeps the defaults and
// what follows it still reads.
TEST(MoldingRecord, RoundTripAndRecordsOfEarlierBuilds)
{
    const auto molding = fullMolding(3.0, 2.0, "Cove");
    const auto back = readBack(moldingRecordOf(*molding));
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->isIdenticalTo(*molding));
    EXPECT_TRUE(back->isEqualObject(*molding));
    auto* profile = dynamic_cast<MoldingProfile*>(back->getProfileSource());
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->getProfileName(), "Cove");
    EXPECT_EQ(profile->getMaterialNumber(0), 12);
    EXPECT_EQ(profile->numEdges(), 4);
    EXPECT_DOUBLE_EQ(profile->getWidth(), 3.0);
    EXPECT_DOUBLE_EQ(profile->getHeight(), 2.0);
    EXPECT_EQ(back->getElevationReference(), 1);
    EXPECT_EQ(back->getByteA(), 1);
    EXPECT_EQ(back->getSideFlag(), 0);

    // A symbol cross-section without symbol, and none at all.
    moldingObject symbolic(new MoldingSymbol);
    const auto symbolBack = readBack(moldingRecordOf(symbolic));
    ASSERT_NE(symbolBack, nullptr);
    EXPECT_NE(dynamic_cast<MoldingSymbol*>(symbolBack->getProfileSource()), nullptr);
    moldingObject bare(nullptr);
    bare.setProjection(1.25);
    const auto bareBack = readBack(moldingRecordOf(bare));
    ASSERT_NE(bareBack, nullptr);
    EXPECT_EQ(bareBack->getProfileSource(), nullptr);
    EXPECT_DOUBLE_EQ(bareBack->getProjection(), 1.25);

    // An empty record, then a full one.
    EmptyRecordMolding empty;
    std::vector<uint8_t> bytes = moldingRecordOf(empty);
    const std::vector<uint8_t> full = moldingRecordOf(*molding);
    bytes.insert(bytes.end(), full.begin(), full.end());
    object_test::FileLikeStream in(bytes);
    std::unique_ptr<moldingObject> first(readTypedObject<moldingObject>(in));
    std::unique_ptr<moldingObject> second(readTypedObject<moldingObject>(in));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->isIdenticalTo(moldingObject(nullptr)));
    EXPECT_TRUE(second->isIdenticalTo(*molding));
    EXPECT_EQ(in.remaining(), 0u);

    // A library element of an earlier build holds only the object's tag.
    for (const int16_t type : {moldingObject::kType, int16_t(122), int16_t(126)}) {
        SCOPED_TRACE(type);
        memoryBufferIOStream library(MoldingBytes().i16(0xABCD).i16(type).get());
        library.setLibraryStream(true);
        std::unique_ptr<lobject> stored(readObject(library));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->which(), type);
        // Outside a library the same bytes are cut short.
        memoryBufferIOStream plain(MoldingBytes().i16(0xABCD).i16(type).get());
        EXPECT_THROW(delete readObject(plain), baseIOStream::exception);
    }
}

// Older layouts: sixteenths before 900, the material record and number of
// 1227 to 1293, the profile's material from its molding before 1290.
TEST(MoldingRecord, OlderLayouts)
{
    {
        MoldingBytes body = oldBody(850, 3.0, 1.5, 0.25);
        body.i16(5).u8(0);  // material number, no profile
        memoryBufferIOStream in(body.get());
        in.setVersion(850);
        moldingObject molding(nullptr);
        molding.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_DOUBLE_EQ(molding.getProjection(), 3.0) << "48 sixteenths";
        EXPECT_DOUBLE_EQ(molding.getHeight(), 1.5);
        EXPECT_DOUBLE_EQ(molding.getElevation(), 0.25);
        EXPECT_EQ(molding.getElevationReference(), 1);
        EXPECT_EQ(molding.getIndex(), 2);
        EXPECT_EQ(molding.getSideFlag(), 0);
    }
    {
        // Before 558 no kind, before 568 no inside flag; a non-zero word
        // before 556 waits for the cross-section's record.
        moldingObject molding(nullptr);
        EXPECT_EQ(readAnnouncingMolding(molding), 0u);
        EXPECT_EQ(molding.getIndex(), -1);
        EXPECT_EQ(molding.getSideFlag(), 1);
        EXPECT_EQ(molding.getByteB(), 1);
        EXPECT_DOUBLE_EQ(molding.getHeight(), 2.0);
    }
    // The profile of a newest molding, as a tagged object, and one of 1420
    // written by hand: materials part, name and manufacturer, an outline
    // without edges (edges of files before 1537 have another layout), the
    // material number.
    std::unique_ptr<MoldingProfile> profile(moldingRectangle(3.0, 2.0, "Cove"));
    profile->setMaterialNumber(0, 7);
    memoryBufferIOStream profileOut;
    profile->writeObject(profileOut);
    memoryBufferIOStream outlineOut;
    polyLineS().write(outlineOut);
    MoldingBytes profileOlder;
    profileOlder.i16(0xABCD).i16(122).i32(0).str("Cove").u8(0).append(outlineOut.bytes()).i16(7);
    const struct {
        int32_t version;
        const std::vector<uint8_t>& profileBytes;
        int32_t edges;
    } cases[] = {{1420, profileOlder.get(), 0}, {1537, profileOut.bytes(), 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.version);
        const int32_t v = c.version;
        MoldingBytes body;
        if (v >= kVersionMoldingMaterialRecord && v <= kVersionMoldingMaterialLast) {
            memoryBufferIOStream material;
            matDesc().write(material);
            body.append(material.bytes());
        }
        body.append(oldBody(v, 3.0, 2.0, 0.0));
        if (v >= kVersionMoldingFlag) {
            body.u8(1);
        }
        if (v <= kVersionMoldingMaterialLast) {
            body.i16(12);
        }
        body.u8(1).append(c.profileBytes);
        memoryBufferIOStream in(body.get());
        in.setVersion(v);
        moldingObject molding(nullptr);
        molding.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(molding.getByteA(), v >= kVersionMoldingFlag ? 1 : 0);
        auto* read = dynamic_cast<MoldingProfile*>(molding.getProfileSource());
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->getProfileName(), "Cove");
        EXPECT_EQ(read->numEdges(), c.edges);
        EXPECT_EQ(read->getMaterialNumber(0), 7) << "the profile keeps its own material";
    }
}

// A record cut anywhere is refused with a stream error and leaves the
// molding as it was; a cross-section of another class is reported and left
// out, the rest of the molding read.
TEST(MoldingRecord, CutShortAndDamagedRecords)
{
    const auto full = fullMolding(3.0, 2.0, "Cove");
    memoryBufferIOStream out;
    full->write(out);
    const std::vector<uint8_t> body = out.bytes();
    for (size_t cut = 0; cut < body.size(); cut += 3) {
        SCOPED_TRACE(cut);
        memoryBufferIOStream in(std::vector<uint8_t>(body.begin(), body.begin() + long(cut)));
        moldingObject kept(nullptr);
        kept.setProjection(9.0);
        EXPECT_THROW(kept.read(in), baseIOStream::exception);
        EXPECT_DOUBLE_EQ(kept.getProjection(), 9.0);
        EXPECT_EQ(kept.getProfileSource(), nullptr);
    }

    // A cross-section of another class.
    moldingObject odd(nullptr);
    odd.setProjection(2.5);
    odd.setProfileSource(new polyLineS);
    const size_t start = getMessagingSystem().historySince(0).size();
    const auto back = readBack(moldingRecordOf(odd));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getProfileSource(), nullptr);
    EXPECT_DOUBLE_EQ(back->getProjection(), 2.5);
    EXPECT_GE(object_test::countText(object_test::reportsSince(start), "tobj != NULL"), 1u);
}

// An old record file's molding whose record announced its cross-section
// takes the next record when it is an old name or a library element; any
// other record fails the file's reading and is left for the next reader.
TEST(MoldingRecord, AnnouncedRecordsOfOldRecordFiles)
{
    for (const int16_t type : {int16_t(94), int16_t(102), int16_t(57)}) {
        SCOPED_TRACE(type);
        moldingObject molding(nullptr);
        readAnnouncingMolding(molding);

        MoldingBytes records;
        records.i16(8).i16(type).i32(0);
        records.i16(7).i16(200).u8(1).u8(2).u8(3);
        const auto folder = testing_support::makeTempFolder("moldingrecord");
        const auto path = folder / "moldings.pl1";
        testing_support::writeFile(path, std::string(records.get().begin(), records.get().end()));
        pictIO file;
        ASSERT_GE(file.open(path.string(), 0), 0);
        file.setVersion(500);
        molding.convertAfterRead(file);
        EXPECT_EQ(molding.getByteB(), 0);
        EXPECT_EQ(molding.getProfileSource(), nullptr);
        int16_t length = 0;
        const uint8_t* next = file.readRecord(length, false);
        ASSERT_NE(next, nullptr);
        int16_t nextType = 0;
        std::memcpy(&nextType, next + 2, 2);
        EXPECT_EQ(nextType, type == 57 ? 57 : 200);
        EXPECT_EQ(file.hasFailed(), type == 57);
        file.close();
        std::filesystem::remove_all(folder);
    }
}

// A molding polyline with two moldings of different sizes and profiles,
// saved in a plan file and opened again, keeps every field of both.
TEST(MoldingRecord, AMoldingPolylineSavedAndOpenedKeepsItsMoldings)
{
    const testing_support::FileSettings settings("moldingpolylinefile");
    auto document = testing_support::makePlanDocument();
    auto* poly = new ExtrusionPolyLine;
    poly->appendEdge(poly_test::segment({0, 0}, {100, 0}));
    poly->appendEdge(poly_test::segment({100, 0}, {100, 80}));
    poly->setElevation(5.0);
    poly->addMolding(fullMolding(3.0, 2.0, "Cove").release());
    auto second = fullMolding(1.5, 6.0, "Ogee");
    second->setElevation(0.0);
    second->setElevationReference(0);
    second->setSideFlag(1);
    second->setIndex(moldingObject::kBaseMolding);
    poly->addMolding(second.release());
    poly->recalculate();
    document->getFloorPlan(1)->addObject(poly);

    const std::string path = settings.file("moldings.plan");
    document->setFileName(path);
    ASSERT_EQ(document->save(true), 0);
    Document reread;
    ASSERT_TRUE(reread.open(path, false));

    ExtrusionPolyLine* back = nullptr;
    reread.getFloorPlan(1)->forEachObject(
        [&](lobject& object) {
            if (auto* found = dynamic_cast<ExtrusionPolyLine*>(&object)) {
                back = found;
            }
        },
        VisitReach::plain);
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->countMoldings(), 2);
    for (int32_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const moldingObject* saved = poly->getMoldingAt(i);
        const moldingObject* read = back->getMoldingAt(i);
        ASSERT_NE(read, nullptr);
        EXPECT_TRUE(read->isIdenticalTo(*saved));
        EXPECT_DOUBLE_EQ(read->getProjection(), saved->getProjection());
        EXPECT_DOUBLE_EQ(read->getHeight(), saved->getHeight());
        EXPECT_DOUBLE_EQ(read->getElevation(), saved->getElevation());
        EXPECT_EQ(read->getIndex(), saved->getIndex());
        EXPECT_EQ(read->getSideFlag(), saved->getSideFlag());
        EXPECT_EQ(read->getProfileName(), saved->getProfileName());
    }
    EXPECT_DOUBLE_EQ(back->getMoldingAt(1)->getHeight(), 6.0);
}

// A molding polyline of an earlier build, whose moldings wrote no data,
// still reads with its molding count; a polyline record cut inside a
// molding is refused with a stream error and the moldings held stay.
TEST(MoldingRecord, MoldingPolylinesOfEarlierBuildsAndCutShort)
{
    ExtrusionPolyLine older;
    older.appendEdge(poly_test::segment({0, 0}, {10, 0}));
    older.addMolding(new EmptyRecordMolding);
    older.addMolding(fullMolding(3.0, 2.0, "Cove").release());
    older.recalculate();
    const std::vector<uint8_t> bytes = moldingRecordOf(older);
    {
        object_test::FileLikeStream in(bytes);
        std::unique_ptr<ExtrusionPolyLine> back(readTypedObject<ExtrusionPolyLine>(in));
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(in.remaining(), 0u);
        ASSERT_EQ(back->countMoldings(), 2);
        EXPECT_TRUE(back->getMoldingAt(0)->isIdenticalTo(moldingObject(nullptr)));
        EXPECT_TRUE(back->getMoldingAt(1)->isIdenticalTo(*older.getMoldingAt(1)));
    }

    memoryBufferIOStream out;
    older.write(out);
    const std::vector<uint8_t> body = out.bytes();
    // Cut inside the molding list: the polyline part comes first.
    memoryBufferIOStream head;
    older.polyLineS2::write(head);
    memoryBufferIOStream list;
    older.writeMoldingList(list);
    const size_t listEnd = head.bytes().size() + list.bytes().size();
    ASSERT_LT(listEnd, body.size());
    for (const size_t shortBy : {size_t(1), size_t(3), size_t(20), list.bytes().size() / 2}) {
        SCOPED_TRACE(shortBy);
        memoryBufferIOStream in(std::vector<uint8_t>(body.begin(), body.begin() + long(listEnd - shortBy)));
        ExtrusionPolyLine kept;
        kept.addMolding(fullMolding(1.0, 1.0, "Kept").release());
        EXPECT_THROW(kept.read(in), baseIOStream::exception);
        ASSERT_EQ(kept.countMoldings(), 1);
        EXPECT_EQ(kept.getMoldingAt(0)->getName(), "Kept");
    }
}
