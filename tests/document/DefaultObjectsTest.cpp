// The default objects of a document: one prototype per default kind, made
// when first needed, named by kind, reached from the sheets, and written
// and read with the defaults.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "cabinets/cabinet.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "draw/filePattern.h"
#include "error/VixException.h"
#include "openings/door.h"
#include "openings/nwindow.h"
#include "text/callout.h"
#include "view3d/camera.h"
#include "wall/foundation.h"
#include "foundation/Units.h"
#include "model/TaggedObjectStream.h"
#include "text/schedule.h"
#include "text/textObj.h"
#include "view3d/plight.h"
#include "model/managedObject.h"
#include "openings/opening.h"
#include "wall/Wall.h"
#include "wall/wallFrameSpec.h"

using testing_support::ReportWatch;

namespace {

// The record type of each slot's object; 0 for an empty slot.
std::vector<int> slotTypes(const genPlanInfo& info)
{
    // The result has one entry per kind, so an index into it is the kind itself. It reads through
    // getDefaultObject, which leaves an empty slot empty, so taking this snapshot doesn't change
    // what is being measured.
    std::vector<int> types;
    for (int kind = 0; kind < genPlanInfo::kDefaultObjectCount; ++kind) {
        const lobject* object = info.getDefaultObject(kind);
        types.push_back(object != nullptr ? object->getRecordType() : 0);
    }
    return types;
}

// The types every kind's default is made as.
const std::vector<int> kMadeTypes = {0,   9,   9,   10,  6,   15,  15,  15,  15,  15,  70,  209, 209,
                                     209, 255, 6,   118, 110, 110, 110, 110, 110, 110, 6,   267, 268,
                                     29,  25,  27,  67,  43,  64,  25,  110, 110, 296, 297, 15};

} // namespace

// Follows one set of defaults through three states: freshly built with just the schedules, after a
// single kind is asked for, and after ensureDefaultObjects has filled the rest. The order matters,
// since every step leaves objects in the slots that the later expectations count on.
TEST(DefaultObjects, NewDefaultsHoldTheSchedulesAndMakeTheRestWhenAsked)
{
    Document document;
    genPlanInfo info(&document);
    std::vector<int> expected(genPlanInfo::kDefaultObjectCount, 0);
    for (const int kind : {17, 18, 19, 20, 21, 22, 33, 34}) {
        expected[static_cast<size_t>(kind)] = 110;
    }
    EXPECT_EQ(slotTypes(info), expected);
    // Pairs of slot and schedule kind. The slots aren't contiguous: kinds 0 to 5 sit in 17 to 22,
    // but 6 and 7 sit in 33 and 34, so a schedule kind can't be worked out by subtracting 17.
    const int scheduleKinds[][2] = {{17, 0}, {18, 1}, {19, 2}, {20, 3}, {21, 4}, {22, 5}, {33, 6}, {34, 7}};
    for (const auto& [kind, scheduleKind] : scheduleKinds) {
        const auto* table = dynamic_cast<const schedule*>(info.getDefaultObject(kind));
        ASSERT_NE(table, nullptr) << kind;
        EXPECT_EQ(table->getScheduleKind(), scheduleKind) << kind;
    }

    EXPECT_FALSE(info.hasDefault(5));
    EXPECT_EQ(info.getDefaultObject(5), nullptr) << "asking without making leaves the slot";
    // Unlike getDefaultObject, getDefault fills the empty slot. The pointer is kept to show that
    // neither a second request nor the completion further down replaces an object already made.
    lobject* made = info.getDefault(5);
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(info.hasDefault(5));
    EXPECT_EQ(info.getDefault(5), made) << "made once";
    EXPECT_EQ(info.getDefault(0), nullptr) << "kind 0 has none";

    // Completion fills the empty slots and leaves occupied ones alone. Slot 0 stays empty even
    // now, which is why kMadeTypes starts with 0.
    info.ensureDefaultObjects();
    EXPECT_EQ(slotTypes(info), kMadeTypes);
    EXPECT_EQ(info.getDefaultObject(5), made);
    // The six cabinets share record type 15, so the type table can't tell them apart and the
    // cabinet kind is compared too. Slots 9 and 37 go against the numbering: slot 9 holds cabinet
    // kind 5 and slot 37 holds kind 4.
    const int cabinetKinds[][2] = {{5, 0}, {6, 1}, {7, 2}, {8, 3}, {9, 5}, {37, 4}};
    for (const auto& [kind, cabinetKind] : cabinetKinds) {
        const auto* box = dynamic_cast<const cabinet*>(info.getDefaultObject(kind));
        ASSERT_NE(box, nullptr) << kind;
        EXPECT_EQ(box->getKind(), cabinetKind) << kind;
    }
    const auto* sun = dynamic_cast<const plight*>(info.getDefaultObject(10));
    ASSERT_NE(sun, nullptr);
    EXPECT_NE(sun->getFlags() & plight::kLightIsSun, 0);
    // Slots 27 and 32 both hold text objects of record type 25; the room label flag is what
    // separates them.
    const auto* label = dynamic_cast<const textObj*>(info.getDefaultObject(32));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE((label->getTextFlags() & textObj::kRoomLabel) != 0);
    const auto* text = dynamic_cast<const textObj*>(info.getDefaultObject(27));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE((text->getTextFlags() & textObj::kRoomLabel) != 0);
}

// The slot is handed the pointer it already holds. If the setter deleted the old object before
// comparing the two, the slot would be left pointing at freed memory; the dynamic_cast at the end
// reads the object again for that reason.
TEST(DefaultObjects, SettingTheSameObjectAgainKeepsIt)
{
    Document document;
    genPlanInfo info(&document);
    lobject* light = info.getDefault(10);
    info.setDefaultObject(10, light);
    EXPECT_EQ(info.getDefaultObject(10), light);
    EXPECT_NE(dynamic_cast<plight*>(info.getDefaultObject(10)), nullptr);
}

TEST(DefaultObjects, KindsHaveNamesAndCommands)
{
    // The table holds 38 kinds, 0 to 37, so 38 and -1 are the first values outside either end and
    // give an empty name. Kind 2 has the literal word NULL as its name, although its slot does
    // hold a door.
    const std::pair<int, const char*> names[] = {
        {0, "Defaults"}, {1, "Door"}, {2, "NULL"}, {10, "Sunlight"}, {16, "Pony Wall"}, {22, "Electrical Schedule"},
        {30, "Camera"},  {36, "Revision Cloud"}, {37, "Soffit"}, {38, ""}, {-1, ""}};
    for (const auto& [kind, name] : names) {
        EXPECT_EQ(genPlanInfo::getDefaultName(kind), name) << kind;
    }
    // Command 12345 belongs to no kind and gives 0. Since 0 stands for "no kind" here, the way
    // back from kind to command is checked for the other rows only.
    const std::pair<int32_t, int> commands[] = {{579, 1}, {515, 3}, {838, 34}, {20085, 27}, {20238, 35}, {12345, 0}};
    for (const auto& [command, kind] : commands) {
        EXPECT_EQ(genPlanInfo::getDefaultKindForCommand(command), kind) << command;
        if (kind != 0) {
            EXPECT_EQ(genPlanInfo::getCommandForDefaultKind(kind), command) << kind;
        }
    }
    // The two lookups signal a miss differently: an unknown command gives kind 0, while a kind
    // without a command gives -1.
    EXPECT_EQ(genPlanInfo::getCommandForDefaultKind(2), -1);
}

TEST(DefaultObjects, SheetsReachTheDefaultsByKind)
{
    ReportWatch watch(true);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    document.setFloorPlan(1, std::make_unique<plan>(&document));
    plan& floor = *document.getFloorPlan(1);
    genPlanInfo& info = *document.getGenInfo();
    // Pairs of cabinet kind and default slot, the reverse of the slot order used for the defaults
    // themselves: kind 4 is found in slot 37 and kind 5 in slot 9.
    const int cabinetSlots[][2] = {{0, 5}, {1, 6}, {2, 7}, {3, 8}, {4, 37}, {5, 9}};
    for (const auto& [cabinetKind, slot] : cabinetSlots) {
        const lobject* made = floor.getDefaultCabinet(cabinetKind);
        ASSERT_NE(made, nullptr) << cabinetKind;
        // The sheet has to return the very object in the document's slot, not an equal copy, so
        // that a change to the default is seen from every sheet that asks for it.
        EXPECT_EQ(made, info.getDefaultObject(slot)) << cabinetKind;
    }
    const lobject* window = floor.getDefaultWindow();
    EXPECT_EQ(window, info.getDefaultObject(3));
    EXPECT_EQ(floor.getDefaultWindow()->which(), 10);
    EXPECT_EQ(floor.getDefaultRoad()->which(), 209);
    EXPECT_NE(floor.getDefaultDormer(), nullptr);
    EXPECT_TRUE(watch.added().empty());
    for (const int noDefault : {6, 10}) {
        EXPECT_EQ(floor.getDefaultCabinet(noDefault), nullptr);
    }
    EXPECT_TRUE(watch.added().empty()) << "kinds 6 and 10 have no default and no report";
    // Kind 7 also gives null, but it adds a report where 6 and 10 stay silent. The empty check
    // just before makes sure the one report counted here comes from this call.
    EXPECT_EQ(floor.getDefaultCabinet(7), nullptr);
    EXPECT_EQ(watch.count("314007989"), 1);
}

TEST(DefaultObjects, EverySlotComesBackFromAFile)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    genPlanInfo source(&document);
    stream_test::FileBytesStream out({});
    // The source has never been asked for its defaults, so it holds just the schedules at this
    // point. Writing completes the missing ones first, which is why the source itself shows the
    // full table on the next line.
    source.writeObject(out);
    EXPECT_EQ(slotTypes(source), kMadeTypes) << "written whole";
    stream_test::FileBytesStream in(out.bytes());
    // readTypedObject takes nothing but the stream, so the document the defaults belong to has to
    // be set on the stream before reading.
    in.setDocument(&document);
    std::unique_ptr<genPlanInfo> copy(readTypedObject<genPlanInfo>(in));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(slotTypes(*copy), kMadeTypes);
}

namespace {

// The defaults as they read back from their stored form, in the document.
std::unique_ptr<genPlanInfo> defaultsWrittenAndReadBack(genPlanInfo& source, Document& document)
{
    // The source isn't const because writing makes the defaults it still lacks. Callers declare
    // the document before the returned copy, so the copy is destroyed first and never outlives its
    // document.
    stream_test::FileBytesStream out({});
    source.writeObject(out);
    stream_test::FileBytesStream in(out.bytes());
    in.setDocument(&document);
    return std::unique_ptr<genPlanInfo>(readTypedObject<genPlanInfo>(in));
}

} // namespace

// A new plan's default window stands in no wall, 36 nominal inches wide,
// from 44 to 80 nominal inches, in either unit system.
TEST(DefaultObjects, ANewPlansDefaultWindowIsAWindowInNoWallAtItsOwnSizes)
{
    // Width and heights use different scales. A nominal inch counts 1 in the imperial width and 16
    // in the heights, against 2.5 and 25 in metric: 36 inches become 36.0 or 90.0, and a top at 80
    // inches becomes 1280 or 2000.
    struct Case {
        bool metric;
        double width;
        int32_t bottom;
        int32_t top;
    };
    for (const Case c : {Case{false, 36.0, 44 * 16, 80 * 16}, Case{true, 90.0, 44 * 25, 80 * 25}}) {
        SCOPED_TRACE(c.metric ? "metric" : "imperial");
        // The unit system has to be in force before the defaults are built, because the sizes
        // expected below depend on it.
        UnitSystemGuard unitSystem(c.metric);
        // New plan defaults set the program's pick distance.
        testing_support::VariableGuard<double> pick(gPickDistance);
        Document document;
        genPlanInfo info(&document);
        const auto& fallback = info.getDefaultAs<nwindow>(3);
        EXPECT_DOUBLE_EQ(fallback.getWidth(), c.width);
        EXPECT_EQ(fallback.getBottomHeight(), c.bottom);
        EXPECT_EQ(fallback.getTopHeight(), c.top);
        EXPECT_EQ(fallback.getWall(), nullptr);
    }
}

// Earlier builds wrote the default window without a width: it reads back
// as wide as a new plan's, and a default window with a width keeps it.
TEST(DefaultObjects, ADefaultWindowWrittenWithoutAWidthReadsAsWideAsANewPlans)
{
    UnitSystemGuard unitSystem(false);
    // Pairs of the width written and the width expected back. Zero counts as "no width" and is
    // replaced by 36; 48 differs from that fallback, so reading it back shows that a stored width
    // is left alone.
    for (const auto& [written, read] : {std::pair{0.0, 36.0}, std::pair{48.0, 48.0}}) {
        SCOPED_TRACE(written);
        Document document;
        genPlanInfo source(&document);
        source.getDefaultAs<nwindow>(3).setWidth(written);
        const std::unique_ptr<genPlanInfo> copy = defaultsWrittenAndReadBack(source, document);
        ASSERT_NE(copy, nullptr);
        EXPECT_DOUBLE_EQ(copy->getDefaultAs<nwindow>(3).getWidth(), read);
    }
}

// A new plan's default window starts from the plan's settings: a double
// hung window with 1.5 nominal inch sashes, casings of the plan's casing
// size, a sash inset of an eighth of a nominal inch and no other frame
// sizes, rough openings of half an inch and an inch, the plan's materials.
TEST(DefaultObjects, ANewPlansDefaultWindowStartsFromThePlansWindowSettings)
{
    // Sizes are whole sixteenths of an inch in imperial and 25 to the nominal inch in metric, with
    // fractions cut off rather than rounded. A 1.5 inch sash is 24 or 37 (from 37.5), a 3.5 inch
    // casing 56 or 87 (from 87.5), an eighth of an inch 2 or 3 (from 3.125), and half an inch 8 or
    // 12 (from 12.5).
    struct Case {
        bool metric;
        int16_t sash;
        int16_t casing;
        int16_t sashInset;
        int16_t halfInch;
        int16_t inch;
    };
    for (const Case c : {Case{false, 24, 56, 2, 8, 16}, Case{true, 37, 87, 3, 12, 25}}) {
        SCOPED_TRACE(c.metric ? "metric" : "imperial");
        UnitSystemGuard unitSystem(c.metric);
        testing_support::VariableGuard<double> pick(gPickDistance);
        Document document;
        genPlanInfo info(&document);
        // The material numbers must be set while slot 3 is still empty, since the window takes
        // them over when it is made. Each number is 100 plus its kind (103, 104, 125), so a wrong
        // value below shows at once which setting it came from.
        ASSERT_FALSE(info.hasDefault(3));
        info.setDefaultMaterialNumber(3, 103);
        info.setDefaultMaterialNumber(4, 104);
        info.setDefaultMaterialNumber(25, 125);
        const auto& fallback = info.getDefaultAs<nwindow>(3);
        EXPECT_EQ(fallback.getOwnWindowType(), 7);
        for (int n = 0; n < 5; ++n) {
            EXPECT_EQ(fallback.getResolvedSashSize(n), c.sash) << "sash size " << n;
        }
        // The first four trim sizes take the plan's casing size and the other four stay 0.
        for (int n = 0; n < 8; ++n) {
            EXPECT_EQ(fallback.getTrimSize(n), n < 4 ? c.casing : 0) << "trim size " << n;
        }
        for (int n = 0; n < nwindow::kFrameSizeCount; ++n) {
            EXPECT_EQ(fallback.getFrameSize(n), n == 9 ? c.sashInset : 0) << "frame size " << n;
        }
        EXPECT_EQ(fallback.getSideGap(), c.halfInch);
        EXPECT_EQ(fallback.getTopGap(), c.inch);
        EXPECT_EQ(fallback.getBottomGap(), c.halfInch);
        EXPECT_EQ(fallback.getMuntinWidth(), opening::programMuntinWidth());
        // Both sash materials come from setting 4, the shutters and casing 1 from setting 25, and
        // casing 0 from setting 3. The glass follows none of them and keeps the marker
        // kMaterialFromDefault.
        EXPECT_EQ(fallback.getSashMaterial(), 104);
        EXPECT_EQ(fallback.getExteriorSashMaterial(), 104);
        EXPECT_EQ(fallback.getShutterMaterial(), 125);
        EXPECT_EQ(fallback.getCasingMaterial(0), 103);
        EXPECT_EQ(fallback.getCasingMaterial(1), 125);
        EXPECT_EQ(fallback.getGlassMaterial(), opening::kMaterialFromDefault);
        // Indexed by symbol number, so it needs at least kSymbolCount entries; a larger count
        // would read past its end.
        const int16_t symbols[] = {0, 0, 125, 125, opening::kMaterialFromDefault};
        for (int n = 0; n < nwindow::kSymbolCount; ++n) {
            EXPECT_EQ(fallback.getSymbolMaterial(n), symbols[n]) << "symbol material " << n;
        }
    }
}

// A new plan's default doors are hinged doors at their own widths (36
// nominal inches outside, 30 inside) with casings of the plan's casing
// size, not bare doors without a width.
TEST(DefaultObjects, ANewPlansDefaultDoorsAreHingedDoorsAtTheirWidthsWithThePlansCasings)
{
    struct Case {
        bool metric;
        int kind;
        double width;
        int16_t casing;
    };
    // Metric widths are 2.5 times the nominal inches: 36 gives 90 and 30 gives 75. The casing
    // doesn't depend on the door kind, just on the unit system.
    for (const Case c : {Case{false, 1, 36.0, 56}, Case{false, 2, 30.0, 56}, Case{true, 1, 90.0, 87},
                         Case{true, 2, 75.0, 87}}) {
        SCOPED_TRACE(testing::Message() << (c.metric ? "metric" : "imperial") << " kind " << c.kind);
        UnitSystemGuard unitSystem(c.metric);
        testing_support::VariableGuard<double> pick(gPickDistance);
        Document document;
        genPlanInfo info(&document);
        const auto& fallback = info.getDefaultAs<door>(c.kind);
        EXPECT_EQ(fallback.getDoorKind(), door::kKindHinged);
        EXPECT_DOUBLE_EQ(fallback.getWidth(), c.width);
        EXPECT_EQ(fallback.isOnInteriorWall(), c.kind == 2);
        for (int n = 0; n < 4; ++n) {
            EXPECT_EQ(fallback.getTrimSize(n), c.casing) << "casing " << n;
        }
    }
}

// Earlier builds wrote the default doors without a width and the default
// window without a type: the doors read as wide as a new plan's of their
// kind, the window with a new plan's type; doors with a width and a window
// with a type keep theirs.
TEST(DefaultObjects, DefaultDoorsWrittenWithoutAWidthAndAWindowWithoutATypeReadAsANewPlans)
{
    UnitSystemGuard unitSystem(false);
    struct Case {
        double written;
        uint8_t type;
        double exterior;
        double interior;
        uint8_t readType;
    };
    // In the first row both doors are written with width 0 and come back as 36 and 30, so the
    // replacement depends on the door's kind. In the second row 42 matches neither fallback, and
    // type 3 isn't the new plan's 7, so values that survive really came from the file.
    for (const Case c : {Case{0.0, 0, 36.0, 30.0, 7}, Case{42.0, 3, 42.0, 42.0, 3}}) {
        SCOPED_TRACE(c.written);
        Document document;
        genPlanInfo source(&document);
        source.getDefaultAs<door>(1).setWidth(c.written);
        source.getDefaultAs<door>(2).setWidth(c.written);
        source.getDefaultAs<nwindow>(3).setWindowType(c.type);
        const std::unique_ptr<genPlanInfo> copy = defaultsWrittenAndReadBack(source, document);
        ASSERT_NE(copy, nullptr);
        EXPECT_DOUBLE_EQ(copy->getDefaultAs<door>(1).getWidth(), c.exterior);
        EXPECT_DOUBLE_EQ(copy->getDefaultAs<door>(2).getWidth(), c.interior);
        EXPECT_EQ(copy->getDefaultAs<nwindow>(3).getOwnWindowType(), c.readType);
    }
}

TEST(DefaultObjects, RetainingWallCommandsMakeTheFoundationDefault)
{
    Document document;
    genPlanInfo info(&document);
    // Command 579 belongs to the door default (kind 1). It returns 0 just as the retaining wall
    // commands do, so the return value can't tell them apart and the test looks at slot 26
    // instead.
    EXPECT_EQ(info.onCommand(579), 0);
    EXPECT_FALSE(info.hasDefault(26));
    for (const int32_t command : {20080, 20081}) {
        // Each command gets its own defaults; with shared ones, the foundation made by 20080 would
        // let 20081 pass without doing anything.
        genPlanInfo fresh(&document);
        EXPECT_EQ(fresh.onCommand(command), 0);
        ASSERT_TRUE(fresh.hasDefault(26)) << command;
        EXPECT_EQ(fresh.getDefaultObject(26)->which(), 29);
    }
}

// A pattern number of 20 or more refers to a file pattern by its position in the document's own
// list, so 20 is the first and 21 the second. The same number can mean different patterns in two
// documents, and copying a reference has to translate it, bringing the pattern along when the
// target lacks it.
TEST(DefaultObjects, FilePatternReferencesMoveBetweenDocuments)
{
    Document first;
    Document second;
    genPlanInfo target(&first);
    genPlanInfo source(&second);
    auto pattern = [](const char* name) {
        auto entry = std::make_unique<filePattern>();
        entry->setName(patternName("/p/" + std::string(name) + ".pat", name));
        return entry;
    };
    // Added in this order, Tile is number 20 in the source and Stone is 21.
    source.addFilePattern(pattern("Tile"));
    source.addFilePattern(pattern("Stone"));

    int16_t builtIn = 19;
    genPlanInfo::copyFilePatternReference(builtIn, target, source);
    EXPECT_EQ(builtIn, 19) << "a built-in pattern";
    // 22 would be the third file pattern, but the source has two. The number is left as it is and
    // nothing is added to the target.
    int16_t missing = 22;
    genPlanInfo::copyFilePatternReference(missing, target, source);
    EXPECT_EQ(missing, 22) << "no such pattern";
    int16_t own = 21;
    genPlanInfo::copyFilePatternReference(own, source, source);
    EXPECT_EQ(own, 21) << "within one document";
    EXPECT_EQ(target.getFilePatternCount(), 0);

    // 21 is Stone, second in the source. The target has no patterns yet, so the copy lands in its
    // first place and the reference is rewritten in place to 20.
    int16_t stone = 21;
    genPlanInfo::copyFilePatternReference(stone, target, source);
    EXPECT_EQ(stone, 20) << "a copy, the target's first";
    ASSERT_EQ(target.getFilePatternCount(), 1);
    EXPECT_EQ(target.getFilePattern(0)->getName().getName(), "Stone");
    for (int round = 0; round < 2; ++round) {
        int16_t again = 21;
        genPlanInfo::copyFilePatternReference(again, target, source);
        EXPECT_EQ(again, 20) << "the equal pattern found";
        EXPECT_EQ(target.getFilePatternCount(), 1);
        EXPECT_EQ(source.getFilePattern(1)->getIndex(), 0);
    }
    // Tile is first in the source but arrives second in the target, after Stone, so 20 becomes 21.
    // The order of arrival in the target sets the number, not the order in the source.
    int16_t tile = 20;
    genPlanInfo::copyFilePatternReference(tile, target, source);
    EXPECT_EQ(tile, 21);
    EXPECT_EQ(target.getFilePatternCount(), 2);
}

TEST(DefaultObjects, TypedDefaultsAreMadeWhenMissingAndRefuseAnotherClass)
{
    Document document;
    genPlanInfo info(&document);
    door& made = info.getDefaultAs<door>(1);
    EXPECT_EQ(&made, info.getDefaultObject(1));
    EXPECT_NE(dynamic_cast<nwindow*>(&info.getDefaultAs<nwindow>(3)), nullptr);
    EXPECT_NE(dynamic_cast<plight*>(&info.getDefaultAs<plight>(10)), nullptr);
    EXPECT_NE(dynamic_cast<callout*>(&info.getDefaultAs<callout>(28)), nullptr);
    EXPECT_NE(dynamic_cast<camera*>(&info.getDefaultAs<camera>(30)), nullptr);

    // Turns the outcome into one string: the exception's code and line, or "none" if nothing was
    // thrown. The failures below share the code 272000004, so the line is what shows which check
    // refused: 2986 and 2988 for the form that makes objects, 2996 and 2998 for the const form.
    auto codeAndText = [](const std::function<void()>& action) {
        try {
            action();
        } catch (const VixException& error) {
            return std::to_string(error.getCode()) + " " + std::to_string(error.getLine());
        }
        return std::string("none");
    };
    // The const form makes nothing: an empty slot has no object.
    const genPlanInfo& constant = info;
    EXPECT_EQ(codeAndText([&] { constant.getDefaultAs<foundation>(26); }), "272000004 2996");
    // A slot holding an object of another class.
    info.setDefaultObject(26, new plight(0));
    // The slot is occupied, so nothing new is made: an object of the wrong class is refused, not
    // replaced by a foundation.
    EXPECT_EQ(codeAndText([&] { info.getDefaultAs<foundation>(26); }), "272000004 2988");
    EXPECT_EQ(codeAndText([&] { constant.getDefaultAs<foundation>(26); }), "272000004 2998");
    // The same object is returned without complaint when its own class is asked for, so the
    // refusal depends on the type requested and not on the slot.
    EXPECT_EQ(codeAndText([&] { info.getDefaultAs<plight>(26); }), "none");
    // Kind 0 is never made.
    EXPECT_EQ(codeAndText([&] { info.getDefaultAs<plight>(0); }), "272000004 2986");
}

namespace {

// A default object that records what the defaults ask of it.
class ProbeDefault : public lobject, public ManagedObject {
public:
    // Answering true asks for the joinPlan call that the test then looks for.
    bool needsJoinPlan() const override { return true; }
    void joinPlan(basePlan* plan) override { joinedPlans.push_back(plan); }
    bool checkAsDefault(int kind) override
    {
        checkedKinds.push_back(kind);
        return true;
    }
    // Kept as lists so that nulls and repeats show: one null entry means "joined to no floor",
    // which an empty list would not, and a kind checked twice appears twice.
    std::vector<basePlan*> joinedPlans;
    std::vector<int> checkedKinds;
};

} // namespace

TEST(DefaultObjects, CompletingTheDefaultsChecksEveryObjectAndItsDocument)
{
    Document document;
    // Declared before the defaults, so it is destroyed after them and outlives the probe that
    // refers to it.
    Document other;
    genPlanInfo info(&document);
    auto* loose = new ProbeDefault;
    auto* foreign = new ProbeDefault;
    foreign->setDocument(other);
    // The probes have to be in place before the completion, which would otherwise fill slots 5 and
    // 6 with cabinets. The raw pointers stay usable because the completion leaves occupied slots
    // alone.
    info.setDefaultObject(5, loose);
    info.setDefaultObject(6, foreign);

    ReportWatch watch;
    info.ensureDefaultObjects();
    EXPECT_EQ(loose->joinedPlans, std::vector<basePlan*>{nullptr}) << "defaults stand on no floor";
    EXPECT_EQ(loose->checkedKinds, std::vector<int>{5});
    EXPECT_EQ(foreign->checkedKinds, std::vector<int>{6});
    EXPECT_FALSE(loose->hasManager()) << "no identity is made up";
    EXPECT_EQ(&foreign->getManager(), static_cast<managedDocument*>(&other)) << "a foreign one is only reported";
    // Only the probe that belongs to the other document is reported; the one without a manager is
    // passed over, as it has no document to compare.
    EXPECT_EQ(watch.count("&getManager() == &mobj->getManager()"), 1);

    info.ensureDefaultObjects();
    EXPECT_EQ(loose->checkedKinds, (std::vector<int>{5, 5})) << "checked on every completion";
    // The watch adds up from its start, so 2 means one report per completion.
    EXPECT_EQ(watch.count("&getManager() == &mobj->getManager()"), 2);
}

TEST(DefaultObjects, OldFilesRepairTheDefaultWallsAndCamera)
{
    struct Case {
        int32_t version;
        bool walls;
        bool camera;
    };
    // The versions sit on either side of two limits: the walls are repaired before 1310 and the
    // camera value is reset before 1435. Versions 1310 and 1434 fall between them and change the
    // camera alone.
    for (const Case c : {Case{1309, true, true}, Case{1310, false, true}, Case{1434, false, true},
                         Case{1435, false, false}}) {
        Document document;
        genPlanInfo info(&document);
        info.ensureDefaultObjects();
        auto& railing = info.getDefaultAs<Wall>(4);
        auto& fence = info.getDefaultAs<Wall>(15);
        auto& deck = info.getDefaultAs<Wall>(23);
        // The default walls as files before the repair held them: no fix-up
        // options set, the railing "Post to Rail" only.
        for (Wall* wall : {&railing, &fence, &deck}) {
            wall->setFixUpOption(0, 0);
            wall->setFixUpOption(1, 0);
        }
        railing.setRailingFlags(1u << 3);
        // The flags are chosen to show the three outcomes for an old file. The railing already has
        // bit 3 and stays as it is. The deck wall gains bit 3 and keeps bit 17 (131072 becomes
        // 131080). The fence loses bits 0 and 3, gains bit 10 and keeps bit 13 (8201 becomes
        // 9216).
        fence.setRailingFlags((1u << 0) | (1u << 3) | (1u << 13));
        deck.setRailingFlags(1u << 17);
        auto& view = info.getDefaultAs<camera>(30);
        view.setLegacyValue(2.5f);

        info.fixLegacyDefaultObjects(c.version);
        const std::string at = "version " + std::to_string(c.version);
        EXPECT_EQ(railing.getFixUpOption(0) != 0, c.walls) << at;
        EXPECT_FALSE(railing.getFixUpOption(1) != 0) << at;
        // "Post to Rail" already: nothing to add.
        EXPECT_EQ(railing.getRailingFlags(), 1u << 3) << at;
        EXPECT_EQ(deck.getFixUpOption(0) != 0, c.walls) << at;
        EXPECT_EQ(deck.getRailingFlags(), c.walls ? (1u << 17) | (1u << 3) : 1u << 17) << at;
        EXPECT_EQ(fence.getFixUpOption(0) != 0, c.walls) << at;
        // Fix-up option 0 is set on the three walls, option 1 on the fence alone; the railing is
        // checked above to stay without it.
        EXPECT_EQ(fence.getFixUpOption(1) != 0, c.walls) << at;
        EXPECT_EQ(fence.getRailingFlags(), c.walls ? (1u << 10) | (1u << 13) : (1u << 0) | (1u << 3) | (1u << 13))
            << at;
        EXPECT_EQ(view.getLegacyValue(), c.camera ? 0.0f : 2.5f) << at;
    }
}

TEST(DefaultObjects, TheWallFramingGoesIntoTheDoorAndWindowDefaults)
{
    Document document;
    genPlanInfo info(&document);
    // Without a wall framing specification the call returns before it makes any door or window, so
    // the slots stay empty.
    info.applyFramingToOpenings();
    EXPECT_FALSE(info.hasDefault(1)) << "nothing without wall framing settings";

    info.ensureWallFrameSpec();
    wallFrameSpec& framing = *info.getWallFrameSpec();
    // A negative and a large value are included to show that the numbers are passed on unchanged,
    // without clamping or scaling. The array is indexed by both kOpeningValueCount and
    // kFramingSettingCount, so it has to grow if either does.
    const int16_t values[] = {3, -7, 1200};
    for (int n = 0; n < wallFrameSpec::kOpeningValueCount; ++n) {
        framing.setOpeningValue(n, values[n]);
    }
    // Now that the settings exist, the call makes the two doors and the window itself before
    // copying the values into them; nothing here has asked for those defaults beforehand.
    info.applyFramingToOpenings();
    for (const int kind : {1, 2, 3}) {
        const auto& unit = dynamic_cast<const opening&>(*info.getDefaultObject(kind));
        for (int n = 0; n < opening::kFramingSettingCount; ++n) {
            EXPECT_EQ(unit.getFramingSetting(n), values[n]) << "kind " << kind << " value " << n;
        }
    }
    const auto* cabinetDefault = info.getDefaultObject(5);
    EXPECT_EQ(cabinetDefault, nullptr) << "only the openings are made";
}
