// The framing detail of a wall and the wall framing settings in files: every
// field through the stream, a framed house saved, opened and saved again,
// older layouts of the settings, and damaged copies refused; the automatic
// framing rebuild that opening and saving run.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "shell/StatusText.h"
#include "cad/Line.h"
#include "cad/cadDetail.h"
#include "cad/picture.h"
#include "cad/polyLine.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "HouseOnANewPlan.h"
#include "ReadBackOptions.h"
#include "dimensions/dimenLine.h"
#include "document/Document.h"
#include "document/PlanFileCommands.h"
#include "document/StepTrace.h"
#include "document/baseIOStream.h"
#include "document/cadPlan.h"
#include "document/fileIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "openings/bayWindow.h"
#include "platform/frameBox.h"
#include "roof/roofParms.h"
#include "rooms/WallPlanFixture.h"
#include "SaveUndoTestSupport.h"
#include "StreamTestSupport.h"
#include "WallFramingSettingsBytes.h"
#include "wall/Wall.h"
#include "wall/WallFraming.h"
#include "wall/wallFrameSpec.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReportWatch;

// What a member is, as far as a user sees it: where it lies, how big it is,
// what kind of member it is and what the wall framing made it for (a plate,
// a stud against one face of the wall ...).
using MemberShape = std::tuple<double, double, double, double, double, double, bool, bool, frameBox::WallRoles>;

std::vector<MemberShape> shapesOf(cadDetail& detail)
{
    std::vector<MemberShape> shapes;
    for (const frameBox* member : framingMembersOf(detail.getPicture())) {
        const pvector& axis = member->getAxis();
        shapes.emplace_back(axis.getStart().x, axis.getStart().y, axis.getEndPoint(ENDV).x, axis.getEndPoint(ENDV).y, member->getWidth(),
                            member->getDepth(), member->getKind(frameBox::Kind::isWallFraming),
                            member->getKind(frameBox::Kind::isBlocking), member->getWallRoles());
    }
    return shapes;
}

// How many of the members carry the role.
size_t countWithRole(const std::vector<MemberShape>& shapes, FramingRole role)
{
    return size_t(std::count_if(shapes.begin(), shapes.end(), [role](const MemberShape& shape) {
        return std::get<8>(shape)[static_cast<size_t>(role)] != 0;
    }));
}

// A detail with every field set apart from its default, a dimension line,
// a text line and a member in its drawing.
std::unique_ptr<cadDetail> filledDetail(Document& document)
{
    auto detail = std::make_unique<cadDetail>(&document);
    detail->setNumber(4);
    detail->setKind(3);
    detail->setSourceFloor(2);
    detail->setTextSize(-77);
    detail->setPlanValue(12.25);
    detail->setPlanFlag(0x81);
    detail->setWallSide(1);
    detail->setDefaultsValue(-300);
    detail->setDefaultsFlag(1);
    detail->setLayerSetting(23);
    detail->setName("Stair Detail \xC3\xA9");
    detail->setDisplayOption(0, true);
    detail->setDisplayOption(77, true);
    detail->setDisplayOption(127, true);
    transform shown;
    shown.applyOperation(transform::kScale, 2.0, 3.0);
    shown.applyOperation(transform::kTranslate, -5.0, 7.5);
    detail->setViewTransform(shown);
    // A dimension line is stored with two marks or more.
    auto* dimension = new dimenLine(&document, nullptr);
    dimension->getMarks().resize(2);
    detail->getDimensionList().push_back(dimension);
    detail->addAnnotation(new Line(pvector(Location2(1, 2), Location2(3, 4))));
    auto* member = new frameBox();
    member->place(pvector(Location2(10, 0), Location2(10, 90)), 1.5, detail->getPicture());
    member->setDepth(3.5);
    member->setKind(frameBox::Kind::isWallFraming, true);
    return detail;
}

std::vector<uint8_t> detailBytes(cadDetail& detail)
{
    memoryBufferIOStream out;
    detail.writeObject(out);
    return out.bytes();
}

std::unique_ptr<cadDetail> readDetail(const std::vector<uint8_t>& bytes, Document& document)
{
    memoryBufferIOStream in(bytes);
    in.setDocument(&document);
    return std::unique_ptr<cadDetail>(readTypedObject<cadDetail>(in));
}

// The drawings of a document in one order: each floor's, its CAD plans',
// the document's CAD plans', then those of the details among the objects.
std::vector<picture*> drawingsOfTheDocument(Document& document)
{
    std::vector<picture*> drawings;
    const auto add = [&drawings](basePlan& sheet) {
        if (picture* drawing = sheet.getSheetPicture()) {
            drawings.push_back(drawing);
        }
    };
    document.forEachFloor([&](plan& floor) {
        add(floor);
        for (const auto& held : floor.getFloorCadPlans()) {
            if (held) {
                add(*held);
            }
        }
    });
    document.forEachCadPlan([&](cadPlan& sheet) { add(sheet); });
    document.forEachObject([&drawings](lobject& object) {
        if (auto* detail = dynamic_cast<cadDetail*>(&object)) {
            drawings.push_back(&detail->getPicture());
        }
    });
    return drawings;
}

} // namespace

TEST(FramingDetailStream, EveryFieldOfADetailSurvivesTheStreamAndAWallLinkIsStoredAsItsKind)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    std::unique_ptr<cadDetail> source = filledDetail(document);
    const std::vector<uint8_t> bytes = detailBytes(*source);
    Document other;
    std::unique_ptr<cadDetail> copy = readDetail(bytes, other);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getNumber(), 4);
    EXPECT_EQ(copy->getKind(), 3);
    EXPECT_EQ(copy->getLink(), 0);
    EXPECT_EQ(copy->getSourceFloor(), 2);
    EXPECT_EQ(copy->getTextSize(), -77);
    EXPECT_EQ(copy->getPlanValue(), 12.25);
    EXPECT_EQ(copy->getPlanFlag(), 0x81);
    EXPECT_EQ(copy->getWallSide(), 1);
    EXPECT_EQ(copy->getDefaultsValue(), -300);
    EXPECT_EQ(copy->getDefaultsFlag(), 1);
    EXPECT_EQ(copy->getLayerSetting(), 23);
    EXPECT_EQ(copy->getTypeName(), "Stair Detail \xC3\xA9");
    for (int bit = 0; bit < 128; ++bit) {
        EXPECT_EQ(copy->hasDisplayOption(bit), bit == 0 || bit == 77 || bit == 127) << "option " << bit;
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            EXPECT_EQ(copy->getViewTransform().get(row, column), source->getViewTransform().get(row, column));
        }
    }
    EXPECT_EQ(copy->getViewTransform().yscale, 3.0);
    ASSERT_EQ(copy->getDimensionList().size(), 1u);
    EXPECT_NE(dynamic_cast<dimenLine*>(copy->getDimensionList()[0]), nullptr);
    ASSERT_EQ(copy->getAnnotationList().size(), 1u);
    EXPECT_NE(dynamic_cast<Line*>(copy->getAnnotationList()[0]), nullptr);
    ASSERT_EQ(shapesOf(*copy), shapesOf(*source));
    EXPECT_EQ(detailBytes(*copy), bytes) << "written again, the copy writes the same bytes";
    EXPECT_THROW(copy->hasDisplayOption(128), std::out_of_range);

    // A wall's detail is told from the others by the link in its kind.
    source->setLink(-12);
    source->makeDefaultName();
    EXPECT_EQ(source->getTypeName(), "Wall Detail - 12");
    std::unique_ptr<cadDetail> linked = readDetail(detailBytes(*source), other);
    ASSERT_NE(linked, nullptr);
    EXPECT_EQ(linked->getLink(), -12);
    EXPECT_EQ(linked->getKind(), cadDetail::kWallFramingKind);
    EXPECT_EQ(linked->getTypeName(), "Wall Detail - 12");
}

TEST(FramingDetailStream, ACutOrDamagedDetailIsRefusedWithAStreamCode)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    std::unique_ptr<cadDetail> source = filledDetail(document);
    const std::vector<uint8_t> bytes = detailBytes(*source);
    Document other;
    ReportWatch watch;
    for (size_t length = 0; length < bytes.size(); ++length) {
        const std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<long>(length));
        try {
            std::unique_ptr<cadDetail> read = readDetail(cut, other);
            ADD_FAILURE() << "a copy cut at " << length << " of " << bytes.size() << " was read";
        } catch (const baseIOStream::exception& error) {
            EXPECT_GE(error.getCode(), baseIOStream::kReadPastEnd) << "cut at " << length;
            EXPECT_LE(error.getCode(), baseIOStream::kBadData) << "cut at " << length;
        }
    }
    // A count of dimension lines beyond what the rest of the data can hold
    // is refused before anything is made for it.
    std::unique_ptr<cadDetail> empty = std::make_unique<cadDetail>(&document);
    std::vector<uint8_t> damaged = detailBytes(*empty);
    const std::vector<uint8_t> tail = [&] {
        // The empty detail ends with two counts of 0, its layers and its
        // drawing; the first count follows the 16 option bytes.
        memoryBufferIOStream layers;
        empty->getLayerGroup().write(layers);
        memoryBufferIOStream drawing;
        empty->getPicture().write(drawing);
        std::vector<uint8_t> end = {0, 0, 0, 0, 0, 0, 0, 0};
        end.insert(end.end(), layers.bytes().begin(), layers.bytes().end());
        end.insert(end.end(), drawing.bytes().begin(), drawing.bytes().end());
        return end;
    }();
    ASSERT_GE(damaged.size(), tail.size());
    const size_t countAt = damaged.size() - tail.size();
    ASSERT_TRUE(std::equal(tail.begin(), tail.end(), damaged.begin() + static_cast<long>(countAt)));
    damaged[countAt + 3] = 0x40;
    EXPECT_THROW(readDetail(damaged, other), baseIOStream::exception);
}

TEST(FramingDetailFile, AFramedHouseIsSavedOpenedWithEveryWallsFramingAndSavedAgainUnchanged)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    const fs::path folder = testing_support::makeTempFolder("framing-detail");
    document_test::HouseOnANewPlan house;
    ASSERT_NO_FATAL_FAILURE(document_test::drawHouse(house, document_test::smallHouseOutline()));
    const std::shared_ptr<Document>& drawn = house.document;
    plan* floor = house.floor;
    drawn->rebuildIfNeeded(nullptr);
    drawn->getGenInfo()->ensureWallFrameSpec();
    drawn->getGenInfo()->getWallFrameSpec()->buildRequested = true;
    drawn->runFramingCommand();

    // Each wall's framing, by wall number.
    std::vector<std::pair<uint32_t, std::vector<MemberShape>>> framed;
    std::vector<std::string> names;
    for (int32_t i = 0; i < floor->getWalls().size(); ++i) {
        const Wall* wall = floor->getWalls().getAt(i);
        cadDetail* detail = wall != nullptr ? floor->getLinkedCadDetail(*wall) : nullptr;
        if (detail == nullptr) {
            continue;
        }
        framed.emplace_back(wall->getID().value(), shapesOf(*detail));
        names.push_back(detail->getTypeName());
        EXPECT_FALSE(framed.back().second.empty());
    }
    ASSERT_EQ(framed.size(), 4u) << "every wall of the house is framed";
    // Each wall has its plates, its end studs and, where a wall meets it
    // end on, studs against one of its faces.
    for (const auto& [id, shapes] : framed) {
        EXPECT_EQ(countWithRole(shapes, FramingRole::plate), 3u) << "wall " << id;
        EXPECT_EQ(countWithRole(shapes, FramingRole::outerPlate), 1u) << "the top of the two top plates, wall " << id;
        EXPECT_GE(countWithRole(shapes, FramingRole::endStud), 2u) << "wall " << id;
    }
    size_t faceStuds = 0;
    for (const auto& [id, shapes] : framed) {
        faceStuds += countWithRole(shapes, FramingRole::onFirstFace) + countWithRole(shapes, FramingRole::onSecondFace);
    }
    EXPECT_GT(faceStuds, 0u);

    const fs::path first = folder / "framed.plan";
    ASSERT_EQ(drawn->saveToFile(first.string(), true), 0);
    std::shared_ptr<Document> opened;
    ASSERT_TRUE(openDocument(first.string(), opened));
    plan* reopened = opened->getFloorPlan(1);
    ASSERT_NE(reopened, nullptr);
    std::vector<std::pair<uint32_t, std::vector<MemberShape>>> read;
    std::vector<std::string> readNames;
    for (int32_t i = 0; i < reopened->getWalls().size(); ++i) {
        const Wall* wall = reopened->getWalls().getAt(i);
        cadDetail* detail = wall != nullptr ? reopened->getLinkedCadDetail(*wall) : nullptr;
        if (detail == nullptr) {
            continue;
        }
        EXPECT_EQ(detail->getPlanPtr(), reopened);
        read.emplace_back(wall->getID().value(), shapesOf(*detail));
        readNames.push_back(detail->getTypeName());
    }
    EXPECT_EQ(read, framed) << "every wall finds its own framing again, each member with its roles";
    EXPECT_EQ(readNames, names);

    // Saved from the opened plan, the framing writes the bytes of the first
    // save, and so again after one more opening: nothing of it (a panel
    // outline's box or layer) settles only after a reopen.
    const fs::path again = folder / "again.plan";
    ASSERT_EQ(opened->saveToFile(again.string(), true), 0);
    std::shared_ptr<Document> openedAgain;
    ASSERT_TRUE(openDocument(again.string(), openedAgain));
    const fs::path third = folder / "third.plan";
    ASSERT_EQ(openedAgain->saveToFile(third.string(), true), 0);
    const std::string savedFirst = testing_support::withReadBackOptions(testing_support::readFile(first));
    for (const fs::path& later : {again, third}) {
        SCOPED_TRACE(later.filename().string());
        const std::string saved = testing_support::readFile(later);
        size_t same = 0;
        while (same < savedFirst.size() && same < saved.size() && savedFirst[same] == saved[same]) {
            ++same;
        }
        EXPECT_TRUE(savedFirst == saved) << "sizes " << savedFirst.size() << " and " << saved.size()
                                         << ", first difference at byte " << same;
    }
}

TEST(FramingDetailStream, AWallReadUnderANewNumberTakesItsDetailAlongAndAMissingWallLetsGoOfIt)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    cadDetail detail(&document);
    ASSERT_TRUE(detail.hasManager());
    auto wall = std::make_unique<Wall>();
    wall->setDocument(document);
    document.getIDManager().commitNewIDs();
    const uint32_t current = wall->getID().value();
    ASSERT_GT(current, 0u);
    // The wall was saved as number 900 and came in as its current number;
    // the pass after reading translates every reference.
    document.getIDManager().addRemap(simpleID(900), simpleID(current));
    detail.setLink(-900);
    document.getIDManager().finishRemapAll();
    EXPECT_EQ(detail.getLink(), -static_cast<int32_t>(current));
    EXPECT_TRUE(detail.isLinkedTo(*wall));
    // No wall came in as 901.
    detail.setLink(-901);
    document.getIDManager().finishRemapAll();
    EXPECT_EQ(detail.getLink(), 0);
    // An ordinary detail has no link to follow.
    detail.setKind(cadDetail::kOrdinaryKind);
    document.getIDManager().finishRemapAll();
    EXPECT_EQ(detail.getLink(), 0);
}

// --- The wall framing settings -------------------------------------------------

namespace {

// Settings with every stored field set apart from its default.
wallFrameSpec changedSettings()
{
    wallFrameSpec spec;
    spec.studThickness = 22;
    spec.studSpacing = 384;
    spec.trimmerWidthLimits = {1000, 2000};
    spec.headerWidthLimits = {300, 600, 900, 1200, 1500};
    spec.headerDepths = {40, 80, 100, 160, 200};
    spec.headerTableMinSpace = 150;
    spec.headerPlyThickness = 23;
    spec.headerPlyCount = 3;
    spec.memberType = 8;
    spec.topPlateCount = 1;
    spec.topPlateThickness = 25;
    spec.bottomPlateCount = 2;
    spec.bottomPlateThickness = 26;
    spec.sillCount = 2;
    spec.sillThickness = 27;
    spec.plateEndsVertical = 3;
    spec.bayTrimmerLimit = 4;
    spec.fillerThickness = 10;
    spec.plainCornerReaches = 1;
    spec.equalSideReaches = 2;
    for (int n = 0; n < wallFrameSpec::kLevelRecordCount; ++n) {
        const auto b = static_cast<uint8_t>(n * 8);
        spec.setLevelRecord(n, {b, uint8_t(b + 1), uint8_t(b + 2), uint8_t(b + 3), uint8_t(b + 4), uint8_t(b + 5),
                                  uint8_t(b + 6), uint8_t(b + 7)});
    }
    spec.options = 0x1F5;
    spec.buildForFramedTypes = 1;
    return spec;
}

// Every stored field, as one comparable list.
std::vector<int> storedFields(const wallFrameSpec& spec)
{
    std::vector<int> fields = {spec.studThickness,        spec.studSpacing,        spec.headerTableMinSpace,
                               spec.headerPlyThickness,   spec.headerPlyCount,     spec.memberType,
                               spec.topPlateCount,        spec.topPlateThickness,  spec.bottomPlateCount,
                               spec.bottomPlateThickness, spec.sillCount,          spec.sillThickness,
                               spec.plateEndsVertical,    spec.bayTrimmerLimit,    spec.fillerThickness,
                               spec.plainCornerReaches,   spec.equalSideReaches,   spec.options,
                               spec.buildForFramedTypes};
    fields.insert(fields.end(), spec.trimmerWidthLimits.begin(), spec.trimmerWidthLimits.end());
    fields.insert(fields.end(), spec.headerWidthLimits.begin(), spec.headerWidthLimits.end());
    fields.insert(fields.end(), spec.headerDepths.begin(), spec.headerDepths.end());
    for (int n = 0; n < wallFrameSpec::kOpeningValueCount; ++n) {
        fields.push_back(spec.getOpeningValue(n));
    }
    return fields;
}

// The settings' own bytes (no tag, no length).
std::vector<uint8_t> settingsBytes(wallFrameSpec& spec)
{
    memoryBufferIOStream out;
    spec.write(out);
    return out.bytes();
}

} // namespace

TEST(WallFramingSettingsStream, NewSettingsTakeTheImperialDefaultsOrTheirMetricCounterparts)
{
    // Each stored field of fresh settings (in the order of storedFields)
    // in an imperial, then a metric document: lengths of k sixteenths of an
    // inch become k times 25 millimetres, rounded down, but for the stud
    // size and spacing, the header table's least room and the filler
    // thickness; counts, the "no limit" width and the option bits stay.
    const std::vector<int> imperial = {24, 256, 193, 24, 2, 0, 2, 24, 1, 24, 1, 24, 0, 0, 12, 0, 0, 16, 0,
                                       1600, 3200, 352, 640, 816, 1536, 32766, 56, 88, 120, 184, 184, 8, 16, 8};
    const std::vector<int> metric = {38, 450, 250, 38, 2, 0, 2, 38, 1, 38, 1, 38, 0, 0, 20, 0, 0, 16, 0,
                                     2500, 5000, 550, 1000, 1275, 2400, 32766, 87, 137, 187, 287, 287, 12, 25, 12};
    {
        UnitSystemGuard units(false);
        EXPECT_EQ(storedFields(wallFrameSpec()), imperial);
    }
    {
        UnitSystemGuard units(true);
        EXPECT_EQ(storedFields(wallFrameSpec()), metric);
    }
}

TEST(WallFramingSettingsStream, EveryFieldSurvivesTheStreamInTheNewestLayout)
{
    UnitSystemGuard units(false);
    wallFrameSpec source = changedSettings();
    ASSERT_NE(storedFields(source), storedFields(wallFrameSpec()));
    const std::vector<uint8_t> bytes = settingsBytes(source);
    ASSERT_EQ(bytes.size(), 187u);
    // The level records fill bytes 54 to 181 (the hardware table's class n
    // is record n), the option bits 182 to 185 with the upper half 0, the
    // framed-types byte 186.
    for (int n = 0; n < wallFrameSpec::kLevelRecordCount; ++n) {
        const wallFrameSpec::HardwareEntry record = source.getLevelRecord(n);
        EXPECT_TRUE(std::equal(record.begin(), record.end(), bytes.begin() + 54 + 8 * n)) << "level record " << n;
    }
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin() + 182, bytes.begin() + 186), (std::vector<uint8_t>{0xF5, 0x01, 0, 0}));
    EXPECT_EQ(bytes[186], 1);
    memoryBufferIOStream in(bytes);
    wallFrameSpec copy;
    copy.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    EXPECT_EQ(storedFields(copy), storedFields(source));
    for (int n = 0; n < wallFrameSpec::kLevelRecordCount; ++n) {
        EXPECT_EQ(copy.getLevelRecord(n), source.getLevelRecord(n)) << "level record " << n;
    }
    EXPECT_FALSE(copy.buildRequested) << "the one-shot request is never stored";
    EXPECT_EQ(settingsBytes(copy), bytes);

    // Read and written as the tagged object the defaults store.
    Document document;
    stream_test::FileBytesStream out({});
    source.buildRequested = true;
    source.writeObject(out);
    stream_test::FileBytesStream tagged(out.bytes());
    tagged.setDocument(&document);
    std::unique_ptr<wallFrameSpec> read(readTypedObject<wallFrameSpec>(tagged));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(tagged.remaining(), 0u);
    EXPECT_EQ(settingsBytes(*read), bytes);
    EXPECT_FALSE(read->buildRequested);
}

TEST(WallFramingSettingsStream, OlderLayoutsReadWhatTheyHoldAndOutOfRangeValuesAreMended)
{
    UnitSystemGuard units(false);
    wallFrameSpec stored = changedSettings();
    stored.setOpeningValue(0, 5);
    stored.setOpeningValue(1, -3);
    stored.setOpeningValue(2, 300);
    const wallFrameSpec defaults;
    struct Case {
        int32_t version;
        int16_t studThickness;
        int16_t memberType;
        uint32_t options;
    };
    const Case cases[] = {
        {150, 24, 8, 0x7}, {299, 0, -1, 0x7}, {300, -5, 10, 0x1F5}, {902, 24, 9, 0x70001F5},
        {903, 24, 8, 0x1F5}, {1461, 24, 8, 0x1F5}, {1470, 24, 8, 0x1F5}, {1485, 24, 8, 0x1F5},
        {1486, 24, 8, 0x1F5}, {1537, 24, 8, 0xFFFF0010},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.version);
        wallFrameSpec input = stored;
        input.studThickness = c.studThickness;
        input.memberType = c.memberType;
        memoryBufferIOStream in(wall_framing_test::oldSettingsBytes(input, c.version, c.options));
        in.setVersion(c.version);
        wallFrameSpec read;
        read.read(in);
        EXPECT_EQ(in.remaining(), 0u);
        EXPECT_EQ(read.studThickness, std::max<int16_t>(c.studThickness, 1));
        EXPECT_EQ(read.memberType, c.memberType >= 0 && c.memberType <= 9 ? c.memberType : 0);
        EXPECT_EQ(read.options, c.version >= 181 ? (c.options & 0xFFFF) : defaults.options);
        if (c.version >= 1471) {
            EXPECT_EQ(read.bottomPlateCount, 2);
            EXPECT_EQ(read.bottomPlateThickness, 26);
        } else {
            EXPECT_EQ(read.bottomPlateCount, 1) << "older files have one bottom plate as thick as a top plate";
            EXPECT_EQ(read.bottomPlateThickness, 25);
        }
        for (int n = 0; n < wallFrameSpec::kOpeningValueCount; ++n) {
            EXPECT_EQ(read.getOpeningValue(n),
                      c.version < 1486 ? stored.getOpeningValue(n) : defaults.getOpeningValue(n))
                << n;
        }
        EXPECT_EQ(read.buildForFramedTypes, c.version >= 1462 ? 1 : 0);
        EXPECT_EQ(read.sillThickness, 27);
        EXPECT_EQ(read.fillerThickness, 10);
        EXPECT_EQ(read.equalSideReaches, 2);
        EXPECT_EQ(read.getLevelRecord(15), stored.getLevelRecord(15));
        EXPECT_EQ(read.headerDepths, stored.headerDepths);
    }
}

TEST(WallFramingSettingsStream, CutOrDamagedSettingsAreRefusedWithAStreamCodeAndChangeNothing)
{
    UnitSystemGuard units(false);
    wallFrameSpec source = changedSettings();
    Document document;
    stream_test::FileBytesStream out({});
    source.writeObject(out);
    const std::vector<uint8_t> tagged = out.bytes();
    const std::vector<uint8_t> plain = settingsBytes(source);
    const std::vector<int> fresh = storedFields(wallFrameSpec());
    ReportWatch watch;
    for (size_t length = 0; length < plain.size(); ++length) {
        // The bare settings of an old version, without a record length.
        for (const int32_t version : {1300, 1537}) {
            std::vector<uint8_t> cut = version >= 1486 ? plain : wall_framing_test::oldSettingsBytes(source, version, source.options);
            cut.resize(std::min(cut.size() - 1, length));
            memoryBufferIOStream in(cut);
            in.setVersion(version);
            wallFrameSpec read;
            EXPECT_EQ(stream_test::errorCodeOf([&] { read.read(in); }), baseIOStream::kReadPastEnd)
                << "cut at " << length << ", version " << version;
            EXPECT_EQ(storedFields(read), fresh) << "cut at " << length;
        }
    }
    for (size_t length = 0; length < tagged.size(); ++length) {
        std::vector<uint8_t> cut(tagged.begin(), tagged.begin() + static_cast<long>(length));
        stream_test::FileBytesStream in(cut);
        in.setDocument(&document);
        const int code = stream_test::errorCodeOf([&] { delete readTypedObject<wallFrameSpec>(in); });
        EXPECT_TRUE(code == baseIOStream::kReadPastEnd || code == baseIOStream::kBadData)
            << "cut at " << length << " gave " << code;
    }
}

TEST(WallFramingSettingsStream, AnEmptyRecordOfAnEarlierWriteKeepsTheDefaults)
{
    UnitSystemGuard units(false);
    // Before the settings were stored this program wrote their record with
    // nothing in it.
    testing_support::ByteBuilder bytes;
    stream_test::FileBytesStream probe({});
    wallFrameSpec().writeObject(probe);
    bytes.append(std::vector<uint8_t>(probe.bytes().begin(), probe.bytes().begin() + 4)).i32(4);
    Document document;
    stream_test::FileBytesStream in(bytes.get());
    in.setDocument(&document);
    ReportWatch watch;
    std::unique_ptr<wallFrameSpec> read(readTypedObject<wallFrameSpec>(in));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(storedFields(*read), storedFields(wallFrameSpec()));
    EXPECT_TRUE(watch.added().empty());
}

TEST(WallFramingSettingsStream, TheOldGapWeightsSplitACombinedGapAndEachOptionBitIsAskedAlone)
{
    UnitSystemGuard units(false);
    struct Case {
        int16_t top;
        int16_t bottom;
        double share;
    };
    // The defaults 16 and 8 put a third below; weights that sum below 1 put
    // it all below.
    const Case cases[] = {{16, 8, 1.0 / 3.0}, {0, 5, 1.0}, {3, 1, 0.25}, {0, 0, 1.0}, {1, -1, 1.0}, {-4, 4, 1.0}};
    for (const Case& c : cases) {
        wallFrameSpec spec;
        spec.setOpeningValue(1, c.top);
        spec.setOpeningValue(2, c.bottom);
        EXPECT_DOUBLE_EQ(spec.getLegacyBottomGapShare(), c.share) << c.top << " " << c.bottom;
    }
    EXPECT_DOUBLE_EQ(wallFrameSpec().getLegacyBottomGapShare(), 1.0 / 3.0) << "the default weights";

    wallFrameSpec spec;
    EXPECT_TRUE(spec.hasOption(wallFrameSpec::kFlagNewBlocking)) << "on by default";
    for (uint16_t bit = 1; bit != 0; bit = static_cast<uint16_t>(bit << 1)) {
        spec.options = bit;
        for (uint16_t asked = 1; asked != 0; asked = static_cast<uint16_t>(asked << 1)) {
            EXPECT_EQ(spec.hasOption(asked), asked == bit);
        }
    }
}

TEST(WallFramingSettingsFile, APlanSavedAndOpenedKeepsEverySettingOfItsWallFraming)
{
    testing_support::PreferencesGuard preferences;
    testing_support::FileSettings files("framing-settings-file");
    testing_support::PickDistanceGuard pickDistance;
    for (const bool metric : {false, true}) {
        SCOPED_TRACE(metric ? "metric" : "imperial");
        UnitSystemGuard units(metric);
        std::shared_ptr<Document> drawn;
        newBlankDocument(drawn, false);
        ASSERT_NE(drawn, nullptr);
        drawn->getGenInfo()->ensureWallFrameSpec();
        wallFrameSpec& settings = *drawn->getGenInfo()->getWallFrameSpec();
        settings = changedSettings();
        settings.setOpeningValue(1, 33);
        settings.buildForFramedTypes = 0;
        const fs::path path = files.file(metric ? "metric.plan" : "imperial.plan");
        ASSERT_EQ(drawn->saveToFile(path.string(), true), 0);

        std::shared_ptr<Document> opened;
        ASSERT_TRUE(openDocument(path.string(), opened));
        const wallFrameSpec* read = opened->getGenInfo()->getWallFrameSpec();
        ASSERT_NE(read, nullptr);
        std::vector<int> expected = storedFields(settings);
        // Files no longer hold the old opening values: a plan opened takes
        // those of new settings.
        for (int n = 0; n < wallFrameSpec::kOpeningValueCount; ++n) {
            expected[expected.size() - wallFrameSpec::kOpeningValueCount + static_cast<size_t>(n)] =
                wallFrameSpec().getOpeningValue(n);
        }
        EXPECT_EQ(storedFields(*read), expected);
        for (int n = 0; n < wallFrameSpec::kLevelRecordCount; ++n) {
            EXPECT_EQ(read->getLevelRecord(n), settings.getLevelRecord(n)) << "level record " << n;
        }
    }
}

// --- The automatic framing rebuild ----------------------------------------------------------

namespace {

// A new plan with four joined walls on floor 1, rebuilt.
std::shared_ptr<Document> fourWallPlan()
{
    std::shared_ptr<Document> document;
    newBlankDocument(document, false);
    if (document == nullptr || document->getFloorPlan(1) == nullptr) {
        return nullptr;
    }
    rooms_test::WallPlan walls;
    walls.floor = document->getFloorPlan(1);
    walls.loop({Location2(0, 0), Location2(192, 0), Location2(192, 144), Location2(0, 144)});
    document->rebuildIfNeeded(nullptr);
    document->getGenInfo()->ensureWallFrameSpec();
    return document;
}

size_t framedWallCount(plan& floor)
{
    size_t framed = 0;
    for (int32_t i = 0; i < floor.getWalls().size(); ++i) {
        const Wall* wall = floor.getWalls().getAt(i);
        cadDetail* detail = wall != nullptr ? floor.getLinkedCadDetail(*wall) : nullptr;
        framed += detail != nullptr && !framingMembersOf(detail->getPicture()).empty() ? 1 : 0;
    }
    return framed;
}

// The steps and status texts of a framing rebuild, in the order they came,
// as far as they tell the framing kinds and the structure rebuild apart.
class FramingEvents {
public:
    FramingEvents()
        : mSteps(setStepRecorder, [this](const std::string& step) { keep(step); }),
          mStatus(setStatusTextSink,
                  [this](const std::string& text) {
                      mShown.push_back(text);
                      keep(text);
                  })
    {
    }
    const std::vector<std::string>& events() const { return mEvents; }
    // Every status text shown, in order.
    const std::vector<std::string>& shown() const { return mShown; }

private:
    void keep(const std::string& text)
    {
        static const std::vector<std::string> kTold = {"Build Fascia and Gutters", "Build Roof Framing",
                                                       "buildRoofFraming",        "Build Floor/Ceiling Framing",
                                                       "Build Wall Framing",      "finishRoofFraming"};
        if (std::find(kTold.begin(), kTold.end(), text) != kTold.end()) {
            mEvents.push_back(text);
        }
    }
    testing_support::HookGuard<StepRecorder> mSteps;
    testing_support::HookGuard<StatusTextSink> mStatus;
    std::vector<std::string> mEvents;
    std::vector<std::string> mShown;
};

} // namespace

TEST(AutomaticFramingRebuild, NothingDueRebuildsNothingAndShowsNoStatusTextAndANewPlanAsksForNothing)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    std::shared_ptr<Document> document = fourWallPlan();
    ASSERT_NE(document, nullptr);
    // A new plan's automatic framing is off: nothing is due.
    EXPECT_EQ(document->getRoofParms().getRoofFramingDue(), 0);
    EXPECT_EQ(document->getRoofParms().getFrameUnframedLayers(), 0);
    EXPECT_FALSE(document->getGenInfo()->getWallFrameSpec()->buildRequested);
    EXPECT_EQ(document->getGenInfo()->getWallFrameSpec()->buildForFramedTypes, 0);
    EXPECT_FALSE(document->needsFloorCeilingFraming());

    document->getGenInfo()->clearFasciaValid();
    {
        FramingEvents events;
        rebuildAutomaticFraming(*document);
        EXPECT_TRUE(events.events().empty());
        EXPECT_TRUE(events.shown().empty()) << "no status text, not even one put back";
    }
    EXPECT_TRUE(document->fasciaInvalid()) << "no structure rebuild ran";
    EXPECT_EQ(framedWallCount(*document->getFloorPlan(1)), 0u);
}

TEST(AutomaticFramingRebuild, RoofAndWallFramingDueRunAfterOneStructureRebuildRoofFirstAndTheirRequestsAreCleared)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    std::shared_ptr<Document> document = fourWallPlan();
    ASSERT_NE(document, nullptr);
    document->getGenInfo()->clearFasciaValid();
    document->getRoofParms().setRoofFramingDue(1);
    document->getGenInfo()->getWallFrameSpec()->buildRequested = true;
    std::vector<std::string> shown;
    std::vector<std::string> told;
    {
        FramingEvents events;
        rebuildAutomaticFraming(*document);
        told = events.events();
        shown = events.shown();
    }
    const std::vector<std::string> expected = {"Build Fascia and Gutters", "Build Roof Framing", "buildRoofFraming",
                                               "Build Wall Framing", "finishRoofFraming"};
    EXPECT_EQ(told, expected);
    EXPECT_FALSE(document->fasciaInvalid());
    EXPECT_EQ(framedWallCount(*document->getFloorPlan(1)), 4u);
    EXPECT_EQ(document->getRoofParms().getRoofFramingDue(), 0);
    EXPECT_FALSE(document->getGenInfo()->getWallFrameSpec()->buildRequested);
    // Each framing step's text gives way to the text shown before it.
    const auto roofText = std::find(shown.begin(), shown.end(), "Build Roof Framing");
    ASSERT_NE(roofText, shown.end());
    ASSERT_NE(roofText + 1, shown.end());
    EXPECT_EQ(*(roofText + 1), getMainStatusText());
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), getMainStatusText());
    EXPECT_NE(std::find(roofText, shown.end(), "Build Wall Framing"), shown.end());

    // Requests cleared: a second rebuild has nothing to do.
    std::vector<std::string> again;
    {
        FramingEvents events;
        rebuildAutomaticFraming(*document);
        again = events.events();
    }
    EXPECT_TRUE(again.empty());
}

TEST(AutomaticFramingRebuild, APlanWithoutAutomaticFramingIsOpenedAndSavedByteForByte)
{
    testing_support::PreferencesGuard preferences;
    testing_support::FileSettings settings("framing-rebuild-untouched");
    MessageModeGuard messages(kModeLogOnly);
    UnitSystemGuard units(gUseMetric != 0);
    // The plan opened, and the bytes its save must give: the fixture's own,
    // or, for those written by earlier builds (before page setups, then
    // before the text defaults were stored), those of the same plan written
    // today.
    const fs::path data = fs::path(OLVARO_TEST_SOURCE_DIR) / "document" / "data";
    const std::pair<const char*, const char*> cases[] = {
        {"rich-document.plan", "rich-document.plan"},
        {"three-floors.plan", "three-floors-page-setup.plan"},
        {"three-floors-without-text-defaults.plan", "three-floors-page-setup.plan"},
        {"three-floors-page-setup.plan", "three-floors-page-setup.plan"},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        const fs::path copy = settings.file(name);
        fs::copy_file(data / name, copy, fs::copy_options::overwrite_existing);
        std::shared_ptr<Document> opened;
        ASSERT_TRUE(openDocument(copy.string(), opened));
        ASSERT_EQ(opened->save(true), 0);
        // OLVARO_WRITE_FIXTURES=1 writes the expected plans anew from the
        // build under test, when the stored form of a kind of object grows;
        // only from their own kind of file, since an older plan keeps what
        // it stored where today's new plan starts otherwise.
        if (std::getenv("OLVARO_WRITE_FIXTURES") != nullptr && std::string(name) == expected) {
            fs::copy_file(copy, data / expected, fs::copy_options::overwrite_existing);
        }
        std::string before = testing_support::readFile(data / expected);
        if (std::string(name) != expected) {
            // The drawings of an older plan keep the label size and format
            // they were stored with (those of their day, not those a new
            // drawing starts with today); everything else is written as
            // today's plan is. So the expected bytes are today's plan with
            // the older plan's label settings.
            const fs::path today = settings.file(std::string("today-") + name);
            fs::copy_file(data / expected, today, fs::copy_options::overwrite_existing);
            std::shared_ptr<Document> current;
            ASSERT_TRUE(openDocument(today.string(), current));
            const std::vector<picture*> older = drawingsOfTheDocument(*opened);
            const std::vector<picture*> now = drawingsOfTheDocument(*current);
            ASSERT_EQ(older.size(), now.size());
            ASSERT_FALSE(older.empty());
            for (size_t i = 0; i < older.size(); ++i) {
                now[i]->setLabelTextHeight(older[i]->getLabelTextHeight());
                now[i]->setLabelLengthFormat(older[i]->getLabelLengthFormat());
            }
            ASSERT_EQ(current->save(true), 0);
            before = testing_support::readFile(today);
        }
        if (std::string(name) == "three-floors-without-text-defaults.plan") {
            // Written before new drawings had a label size of their own.
            EXPECT_EQ(drawingsOfTheDocument(*opened).front()->getLabelTextHeight(), 0);
        }
        const std::string after = testing_support::readFile(copy);
        size_t same = 0;
        while (same < before.size() && same < after.size() && before[same] == after[same]) {
            ++same;
        }
        EXPECT_TRUE(before == after) << "sizes " << before.size() << " and " << after.size()
                                     << ", first difference at byte " << same;
    }
    // Four walls that wall framing would frame: opened and saved, the plan
    // gives the bytes it was written with.
    std::shared_ptr<Document> drawn = fourWallPlan();
    ASSERT_NE(drawn, nullptr);
    const fs::path walls = settings.file("walls.plan");
    ASSERT_EQ(drawn->saveToFile(walls.string(), true), 0);
    const std::string written = testing_support::withReadBackOptions(testing_support::readFile(walls));
    std::shared_ptr<Document> opened;
    ASSERT_TRUE(openDocument(walls.string(), opened));
    ASSERT_EQ(opened->save(true), 0);
    EXPECT_EQ(framedWallCount(*opened->getFloorPlan(1)), 0u);
    EXPECT_TRUE(testing_support::readFile(walls) == written);
}

TEST(AutomaticFramingRebuild, APlanAskingForWallFramingOfFramedTypesIsFramedWhenOpened)
{
    testing_support::PreferencesGuard preferences;
    testing_support::FileSettings settings("framing-rebuild-at-load");
    UnitSystemGuard units(false);
    std::shared_ptr<Document> drawn = fourWallPlan();
    ASSERT_NE(drawn, nullptr);
    drawn->getGenInfo()->getWallFrameSpec()->buildForFramedTypes = 1;
    // Written without a save, so the file holds no framing yet.
    const fs::path path = settings.file("automatic.plan");
    ASSERT_EQ(drawn->saveToFile(path.string(), true), 0);
    ASSERT_EQ(framedWallCount(*drawn->getFloorPlan(1)), 0u);

    std::shared_ptr<Document> opened;
    ASSERT_TRUE(openDocument(path.string(), opened));
    ASSERT_NE(opened->getFloorPlan(1), nullptr);
    EXPECT_EQ(framedWallCount(*opened->getFloorPlan(1)), 4u) << "every wall is framed at load";
    EXPECT_FALSE(isWallFramingDue(*opened)) << "and the framing is current";
    EXPECT_EQ(opened->getUnsavedChanges(), 0) << "framing at load is not a change the user has to save";
    // An edit after opening still counts.
    opened->countChange();
    EXPECT_EQ(opened->getUnsavedChanges(), 1);

    // The drawn plan, never framed, saved: the file holds the framing, read
    // without opening so that nothing frames it again.
    const fs::path saved = settings.file("saved.plan");
    drawn->setFileName(saved.string());
    ASSERT_EQ(drawn->save(true), 0);
    EXPECT_EQ(framedWallCount(*drawn->getFloorPlan(1)), 4u);
    Document read;
    {
        fileIOStream in(saved.string(), kVersionNewest, baseIOStream::kAccessRead, false);
        read.read(in);
    }
    ASSERT_NE(read.getFloorPlan(1), nullptr);
    EXPECT_EQ(framedWallCount(*read.getFloorPlan(1)), 4u);
}


TEST(FramingDetailFile, TheFramingOfABaysWallsIsSavedAndOpenedWhereItStands)
{
    testing_support::PreferencesGuard preferences;
    UnitSystemGuard units(false);
    const fs::path folder = testing_support::makeTempFolder("framing-bay");
    document_test::HouseOnANewPlan drawnHouse;
    ASSERT_NO_FATAL_FAILURE(document_test::drawHouse(drawnHouse, document_test::smallHouseOutline()));
    const std::shared_ptr<Document>& drawn = drawnHouse.document;
    const std::vector<Wall*>& house = drawnHouse.loop;
    // Placed as the bay window tool places it: the host wall updated, so
    // that its room takes in the bay's floor.
    auto* bay = new bayWindow(drawn.get(), 96.0, 48.0, 0, house[0]);
    house[0]->addOpening(bay, 0, true);
    house[0]->update(Wall::kUpdateInPlan);
    drawn->rebuildIfNeeded(nullptr);
    drawn->getGenInfo()->ensureWallFrameSpec();
    drawn->getGenInfo()->getWallFrameSpec()->buildRequested = true;
    drawn->runFramingCommand();

    // The members of the bay's walls: their number, shape, offsets and end
    // shifts, and where each stands in plan.
    using Tied = std::tuple<int32_t, int32_t, double, double, double, double, int16_t, int16_t, int16_t, int16_t, double,
                            double>;
    auto tiedOf = [](Document& document) {
        std::vector<Tied> tied;
        plan* on = document.getFloorPlan(1);
        for (int32_t i = 0; on != nullptr && i < on->getWalls().size(); ++i) {
            Wall* wall = on->getWalls().getAt(i);
            cadDetail* detail = wall != nullptr ? on->getLinkedCadDetail(*wall) : nullptr;
            if (detail == nullptr) {
                continue;
            }
            for (const frameBox* member : framingMembersOf(detail->getPicture())) {
                if (member->getMemberNumber() < 0) {
                    continue;
                }
                std::array<Location3, frameBox::kMaxWallCorners> c0;
                std::array<Location3, frameBox::kMaxWallCorners> c1;
                frameBox::WallPlacement record;
                frameBox::WallFaceLines faces(*wall);
                EXPECT_EQ(member->getWallCorners(faces, c0, c1, record), 4);
                const pvector& axis = member->getAxis();
                tied.emplace_back(member->getMemberNumber(), member->getMemberSubNumber(), axis.getStart().x,
                                  axis.getStart().y, axis.getEndPoint(ENDV).x, axis.getEndPoint(ENDV).y,
                                  member->getGroupShiftX(), member->getGroupShiftY(), member->getWallEndShift(0),
                                  member->getWallEndShift(1), std::round(c1[1].x * 1e6) / 1e6,
                                  std::round(c1[1].y * 1e6) / 1e6);
            }
        }
        return tied;
    };
    const std::vector<Tied> framed = tiedOf(*drawn);
    ASSERT_FALSE(framed.empty()) << "the bay's walls are framed";
    std::set<int32_t> sides;
    for (const Tied& member : framed) {
        EXPECT_EQ(std::get<0>(member), 1);
        sides.insert(std::get<1>(member));
    }
    EXPECT_EQ(sides, (std::set<int32_t>{0, 1, 2}));

    // Every framing panel is kept as reading it back leaves it (its area
    // known), so that the save writes what a reopened plan writes again.
    {
        plan* on = drawn->getFloorPlan(1);
        size_t panels = 0;
        for (int32_t i = 0; i < on->getWalls().size(); ++i) {
            const Wall* wall = on->getWalls().getAt(i);
            cadDetail* detail = wall != nullptr ? on->getLinkedCadDetail(*wall) : nullptr;
            auto* objects = detail != nullptr ? &detail->getPicture().getObjectList() : nullptr;
            for (int32_t j = 0; objects != nullptr && j < objects->size(); ++j) {
                if (const auto* outline = dynamic_cast<const polyLineS2*>(objects->getAt(j))) {
                    ++panels;
                    EXPECT_TRUE(outline->isAreaCached()) << "panel " << j << " of wall " << i;
                }
            }
        }
        EXPECT_EQ(panels, 4u + 3u) << "a panel a wall and one for each of the bay's walls";
    }
    const fs::path path = folder / "bay.plan";
    ASSERT_EQ(drawn->saveToFile(path.string(), true), 0);
    std::shared_ptr<Document> opened;
    ASSERT_TRUE(openDocument(path.string(), opened));
    EXPECT_EQ(tiedOf(*opened), framed);
    // The framing details write the same bytes as drawn, opened, and saved
    // again and opened once more.
    const fs::path again = folder / "bay-again.plan";
    ASSERT_EQ(opened->saveToFile(again.string(), true), 0);
    std::shared_ptr<Document> openedAgain;
    ASSERT_TRUE(openDocument(again.string(), openedAgain));
    auto detailsOf = [](Document& document) {
        std::vector<std::vector<uint8_t>> bytes;
        plan* on = document.getFloorPlan(1);
        for (int32_t i = 0; on != nullptr && i < on->getWalls().size(); ++i) {
            const Wall* wall = on->getWalls().getAt(i);
            if (cadDetail* detail = wall != nullptr ? on->getLinkedCadDetail(*wall) : nullptr) {
                bytes.push_back(detailBytes(*detail));
            }
        }
        return bytes;
    };
    const auto first = detailsOf(*drawn);
    EXPECT_EQ(first.size(), 4u);
    EXPECT_TRUE(first == detailsOf(*opened)) << "the framing details changed through a save and a reopen";
    EXPECT_TRUE(first == detailsOf(*openedAgain)) << "the framing details changed through a second save";
    // And the whole plan: the reopened copy saves the bytes the built plan
    // saved.
    EXPECT_EQ(testing_support::firstDifference(testing_support::withReadBackOptions(testing_support::readFile(path)),
                                               testing_support::readFile(again)),
              "");
}
