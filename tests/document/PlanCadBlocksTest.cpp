// The document-wide lists of the plan defaults: CAD block definitions and the
// old block list of older files, the 3D symbols made from DXF files, and the
// objects shown on several floors.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "StreamTestSupport.h"
#include "cad/cadBlock.h"
#include "common/CadBlockBytes.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "common/TestSupport.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/legacy_objList.h"
#include "document/plan.h"
#include "model/ObjectFactory.h"
#include "shape/ManufacturerTable.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/plight.h"

using stream_test::errorCodeOf;
using testing_support::ReportWatch;

namespace {

// The type number handed to createObject for a CAD line. The same number comes back from which(),
// so a shared line shows up as "31:" in the floor texts further down.
constexpr int16_t kLineType = 31;

// Returns a raw pointer because a list that stores the block takes it over. Where a test expects
// addCadBlock to refuse the block, it wraps the pointer in a unique_ptr instead. The width is what
// tells two blocks apart here, since the name plays no part in the comparison.
cadBlock* blockOfWidth(double width, const std::string& name = "Block")
{
    auto* block = new cadBlock();
    block->setName(name);
    block->setWidth(width);
    return block;
}

// The number of faces identifies a mesh: two calls with the same count give equal meshes, two
// calls with different counts never do. The tests on ids and sharing depend on that.
sym3DDxf meshOfFaces(int faces)
{
    sym3DDxf mesh;
    for (int i = 0; i < faces; ++i) {
        sym3DFace face;
        face.vertCount = 3;
        // Moves the second corner to x = 1, 2, 3 and so on, so that the faces within one mesh
        // differ from each other.
        face.mVertices[1].x = i + 1.0;
        mesh.mFaces.push_back(face);
    }
    return mesh;
}

// A DXF file in text form with a block of two faces, the second a triangle
// (its fourth corner repeats the third), on two layers, and an empty block.
std::string dxfText()
{
    std::string text;
    // Text DXF is a sequence of line pairs, a group code and then its value. Leaving out either
    // line would shift the meaning of everything after it.
    auto pair = [&text](int code, const std::string& value) {
        text += std::to_string(code) + "\n" + value + "\n";
    };
    pair(0, "SECTION");
    pair(2, "BLOCKS");
    pair(0, "BLOCK");
    pair(2, "EMPTY");
    pair(0, "ENDBLK");
    pair(0, "BLOCK");
    pair(2, "CHAIR");
    // The second face rises to z = 1 at its second corner, which the loading test looks up again
    // to see that the third axis is read. Its repeated last corner is what marks a triangle in a
    // 3DFACE.
    const double corners[2][4][3] = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                     {{0, 0, 0}, {1, 0, 1}, {1, 1, 1}, {1, 1, 1}}};
    const char* layers[2] = {"Seat", "Back"};
    for (int f = 0; f < 2; ++f) {
        pair(0, "3DFACE");
        pair(8, layers[f]);
        for (int c = 0; c < 4; ++c) {
            for (int axis = 0; axis < 3; ++axis) {
                // Corner coordinates use codes 10, 20, 30 for x, y, z of the first corner and one
                // more for each further corner: the y of the third corner is 10 * 2 + 2 = 22.
                // std::to_string writes six decimals, and the damage tests search for exactly that
                // "0.000000".
                pair(10 * (axis + 1) + c, std::to_string(corners[f][c][axis]));
            }
        }
    }
    pair(0, "ENDBLK");
    pair(0, "ENDSEC");
    pair(0, "EOF");
    return text;
}

// An old block list: size, a value, the last used slot, a value, the used
// slot numbers, then (from 556) the blocks of the used slots.
std::vector<uint8_t> oldList(int32_t v, int32_t size, int32_t last, const std::vector<int32_t>& slots,
                             const std::vector<std::string>& names)
{
    // The stream is opened in version v, and the blocks appended below are built for the same v,
    // so the list and its blocks agree on one layout.
    memoryBufferIOStream out(v, baseIOStream::kAccessWrite, 0);
    out.writeInt32(size);
    out.writeInt32(0);
    out.writeInt32(last);
    out.writeInt32(0);
    for (const int32_t slot : slots) {
        out.writeInt32(slot);
    }
    std::vector<uint8_t> bytes = out.bytes();
    for (const std::string& name : names) {
        block_bytes::OldBlock old{v};
        old.name = name;
        const std::vector<uint8_t> block = block_bytes::oldBlockBytes(old);
        bytes.insert(bytes.end(), block.begin(), block.end());
    }
    return bytes;
}

} // namespace

// --- CAD blocks ---------------------------------------------------------------------

TEST(PlanCadBlocks, BlocksOfOneNameGetNamesOfTheirOwnAndTheFirstFreeNumbers)
{
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    cadBlock* first = blockOfWidth(1.0);
    cadBlock* second = blockOfWidth(2.0);
    // The flag asks for an equal block to be reused. The widths 1 and 2 differ, so both blocks are
    // stored all the same and the second one has to give up the shared name.
    EXPECT_TRUE(info.addCadBlock(first, true));
    EXPECT_TRUE(info.addCadBlock(second, true));
    EXPECT_EQ(first->getName(), "Block");
    EXPECT_EQ(second->getName(), "Block_1");
    EXPECT_EQ(first->getPictureIndex(), 0);
    EXPECT_EQ(second->getPictureIndex(), 1);
    ASSERT_TRUE(second->hasManager());
    EXPECT_EQ(&second->getManager(), &document);

    // A deleted block leaves its slot free for the next one.
    delete first;
    // Deleting the block is enough to empty its slot; no call on the list is needed. The list
    // keeps its length, so the second block stays at number 1.
    EXPECT_EQ(info.getCadBlocks().getAt(0), nullptr);
    // The wanted name is already held by the second block. The suffix is added to the whole name,
    // giving "Block_1_1", and the number at its end is not counted up to "Block_2".
    cadBlock* third = blockOfWidth(3.0, "Block_1");
    EXPECT_TRUE(info.addCadBlock(third, false));
    EXPECT_EQ(third->getPictureIndex(), 0);
    EXPECT_EQ(third->getName(), "Block_1_1");
}

TEST(PlanCadBlocks, ABlockOfALockedManufacturerKeepsItsName)
{
    constexpr int32_t kLocked = 9101;
    constexpr int32_t kOpen = 9102;
    ManufacturerRecord locked;
    locked.materialLock = true;
    // Both records go into the shared table before the blocks are added, because the name is
    // settled inside addCadBlock and depends on the block's manufacturer at that moment.
    ManufacturerTable::instance().setRecord(kLocked, locked);
    ManufacturerTable::instance().setRecord(kOpen, ManufacturerRecord());
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    info.addCadBlock(blockOfWidth(1.0, "Sink"), false);
    cadBlock* fixed = blockOfWidth(2.0, "Sink");
    fixed->setManufacturerRef(kLocked);
    cadBlock* renamed = blockOfWidth(3.0, "Sink");
    renamed->setManufacturerRef(kOpen);
    EXPECT_TRUE(info.addCadBlock(fixed, false));
    EXPECT_TRUE(info.addCadBlock(renamed, false));
    // Three blocks ask for "Sink". The locked one keeps the name although it is then used twice,
    // while the one with an open record is treated like a block without a manufacturer and gets
    // the first suffix.
    EXPECT_EQ(fixed->getName(), "Sink");
    EXPECT_EQ(renamed->getName(), "Sink_1");
}

TEST(PlanCadBlocks, AnEqualBlockIsReusedOnlyWhenAsked)
{
    Document document;
    genPlanInfo info(&document);
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(info.addCadBlock(blockOfWidth(10.0 + i), false));
    }
    // Width 13.0 equals the block added with i = 3, so the match is slot 3 despite the other name.
    // The unique_ptr stays the owner because a refused block is not taken over.
    auto likeThird = std::unique_ptr<cadBlock>(blockOfWidth(13.0, "Other"));
    EXPECT_FALSE(info.addCadBlock(likeThird.get(), true));
    // The refusal still carries an answer: the number of the equal block is written into the block
    // that was passed in, so the caller can refer to the stored one. Name and list stay as they
    // were.
    EXPECT_EQ(likeThird->getPictureIndex(), 3);
    EXPECT_EQ(info.getCadBlocks().countObjects(), 4);
    EXPECT_EQ(likeThird->getName(), "Other");

    // Ownership has to be let go before the block is stored, or both the unique_ptr and the list
    // would hold it. Without the reuse flag an equal block is stored a second time, at number 4.
    cadBlock* stored = likeThird.release();
    EXPECT_TRUE(info.addCadBlock(stored, false));
    EXPECT_EQ(stored->getPictureIndex(), 4);
    EXPECT_EQ(info.getCadBlocks().countObjects(), 5);
}

TEST(PlanCadBlocks, NoBlockIsAFailedCheck)
{
    genPlanInfo info(nullptr);
    ReportWatch watch;
    // A null block ends in a reported check and a false result rather than a crash, even when
    // reuse is asked for and a comparison would need the block.
    EXPECT_FALSE(info.addCadBlock(nullptr, true));
    EXPECT_EQ(watch.count("addBlock != NULL"), 1);
}

TEST(PlanCadBlocks, BlocksSurviveSaveAndOpenAtTheirNumbers)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    genPlanInfo& info = *document.getGenInfo();
    info.addCadBlock(blockOfWidth(1.0, "Gate"), false);
    cadBlock* kept = blockOfWidth(2.0, "Fence");
    // One line inside the block shows after reopening that a block's contents travel with it and
    // not just its name and number.
    kept->addContentObject(static_cast<CADObject*>(createObject(kLineType, nullptr)));
    kept->registerContents();
    info.addCadBlock(kept, false);
    info.addCadBlock(blockOfWidth(3.0, "Post"), false);
    // Leaves a gap at number 0 before saving. The reopened list must still have three slots with
    // the first one empty; closing the gap would move "Fence" from 1 to 0 and break whatever
    // refers to blocks by number.
    delete info.getCadBlocks().getAt(0);

    Document reopened;
    ReportWatch watch;
    stream_test::saveAndOpen(document, reopened);
    ASSERT_NE(reopened.getGenInfo(), nullptr);
    const SparsePtrArray<cadBlock*>& blocks = reopened.getGenInfo()->getCadBlocks();
    ASSERT_EQ(blocks.size(), 3);
    EXPECT_EQ(blocks.getAt(0), nullptr);
    ASSERT_NE(blocks.getAt(1), nullptr);
    EXPECT_EQ(blocks.getAt(1)->getName(), "Fence");
    EXPECT_EQ(blocks.getAt(1)->getPictureIndex(), 1);
    EXPECT_EQ(blocks.getAt(1)->getBlockList().countObjects(), 1);
    // A block that was read belongs to the document it was read into, not to the one that saved
    // it.
    EXPECT_EQ(&blocks.getAt(1)->getManager(), &reopened);
    ASSERT_NE(blocks.getAt(2), nullptr);
    EXPECT_EQ(blocks.getAt(2)->getName(), "Post");
    EXPECT_TRUE(watch.added().empty());
}

// --- The old block list ------------------------------------------------------------------

TEST(PlanCadBlocks, AnOldListHasAtLeastItsSizeAndItsLastUsedSlot)
{
    struct Case {
        int32_t size;
        int32_t last;
        int32_t slots;
    };
    // The slot count is the larger of the size and the last used slot plus one, but at least 1: 5
    // and 7 give 8, 9 and 2 give 9, and 0 with -1 gives 1.
    for (const Case c : {Case{5, 7, 8}, Case{9, 2, 9}, Case{0, -1, 1}}) {
        // The list stores one entry for each slot up to the last used one, and -1 marks an unused
        // slot. With a last slot of -1 there are no entries at all.
        std::vector<int32_t> used(static_cast<size_t>(c.last + 1), -1);
        legacy_objList<cadBlock> list;
        memoryBufferIOStream in(oldList(400, c.size, c.last, used, {}));
        // The bytes do not carry their version, so the stream must be told before the read. Below
        // 556 no blocks follow the entries, and the check for zero remaining bytes confirms that
        // the reader does not look for them.
        in.setVersion(400);
        list.read(in);
        EXPECT_EQ(list.getSlotCount(), c.slots) << c.size << " " << c.last;
        EXPECT_EQ(in.remaining(), 0u);
    }
}

TEST(PlanCadBlocks, AnOldListHoldsTheBlocksOfItsUsedSlotsFrom556)
{
    legacy_objList<cadBlock> list;
    // Three entries with one -1 mean two blocks in the data. They fill slots 0 and 2 in rising
    // order, even though the entries read 2, -1, 0; the -1 in the middle leaves slot 1 empty.
    memoryBufferIOStream in(oldList(600, 4, 2, {2, -1, 0}, {"First", "Third"}));
    in.setVersion(600);
    list.read(in);
    EXPECT_EQ(in.remaining(), 0u);
    ASSERT_NE(list.getAt(0), nullptr);
    EXPECT_EQ(list.getAt(0)->getName(), "First");
    EXPECT_EQ(list.getAt(1), nullptr);
    ASSERT_NE(list.getAt(2), nullptr);
    EXPECT_EQ(list.getAt(2)->getName(), "Third");

    // Before 556 the blocks follow in records of their own.
    legacy_objList<cadBlock> older;
    // The same entries as above but without blocks behind them. The used slots stay null after the
    // read, while the slot count of 4 is already in place.
    memoryBufferIOStream oldIn(oldList(555, 4, 2, {2, -1, 0}, {}));
    oldIn.setVersion(555);
    older.read(oldIn);
    EXPECT_EQ(oldIn.remaining(), 0u);
    EXPECT_EQ(older.getAt(0), nullptr);
    EXPECT_EQ(older.getSlotCount(), 4);

    // The oldest lists store a slot count and use every slot.
    memoryBufferIOStream out(300, baseIOStream::kAccessWrite, 0);
    // This layout is just two 16-bit numbers, and the second one is the slot count. No slot
    // entries follow, so four bytes are the whole list.
    out.writeInt16(0);
    out.writeInt16(3);
    legacy_objList<cadBlock> oldest;
    memoryBufferIOStream oldestIn(out.bytes());
    oldestIn.setVersion(300);
    oldest.read(oldestIn);
    EXPECT_EQ(oldestIn.remaining(), 0u);
    EXPECT_EQ(oldest.getSlotCount(), 3);
}

TEST(PlanCadBlocks, DamagedOldListsAreRefusedWithAStreamCode)
{
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Three bytes are taken off the end of the only block, so the list itself reads well and the
    // failure comes from inside the block.
    std::vector<uint8_t> cutBlock = oldList(600, 2, 0, {0}, {"Cut"});
    cutBlock.resize(cutBlock.size() - 3);
    // With size 2 and last slot 1 the valid entries end at 1, so 2 is refused. The count
    // 0x3FFFFFFF stands for 0x40000000 entries of four bytes, which is 4 GiB and wraps to 0 in 32
    // bits; it has to be measured against the remaining data without such a wrap and before memory
    // is set aside.
    const Case cases[] = {
        {"a used slot beyond the slots", oldList(600, 2, 1, {0, 2}, {})},
        {"a last used slot below -1", oldList(600, 2, -2, {}, {})},
        {"more used slots than the data holds", oldList(600, 2, 0x3FFFFFFF, {0}, {})},
        {"a block cut short", cutBlock},
    };
    for (const Case& c : cases) {
        legacy_objList<cadBlock> list;
        memoryBufferIOStream in(c.bytes);
        in.setVersion(600);
        const int code = errorCodeOf([&] { list.read(in); });
        // Either code is accepted, because damage may be noticed as a value out of range or as
        // data that ends too early. What counts is that the read stops with a stream code.
        EXPECT_TRUE(code == baseIOStream::kBadData || code == baseIOStream::kReadPastEnd) << c.what << ": " << code;
    }
}

TEST(PlanCadBlocks, TheOldListIsNeverWritten)
{
    legacy_objList<cadBlock> list;
    memoryBufferIOStream out;
    ReportWatch watch;
    // Calling write leaves a report and no bytes, so a mistaken call is noticed without adding a
    // stray record to the file.
    list.write(out);
    EXPECT_EQ(out.bytes().size(), 0u);
    EXPECT_EQ(watch.added().size(), 1u);
}

// --- 3D symbols -------------------------------------------------------------------------------

TEST(PlanCadBlocks, NewSymbolsTakeTheSmallestFreeIdAndEqualOnesAreShared)
{
    genPlanInfo info(nullptr);
    // Ids 0, 1 and 3 are filled by hand to leave a gap at 2. The next new mesh must take that gap,
    // and the one after it must take 4, the first id past the filled run.
    info.setSymbolDxf(meshOfFaces(1), 0);
    info.setSymbolDxf(meshOfFaces(2), 1);
    info.setSymbolDxf(meshOfFaces(3), 3);
    EXPECT_EQ(info.addSymbolDxf(meshOfFaces(4)), 2);
    EXPECT_EQ(info.getSymbolDxfMap().at(2)->mTableIndex, 2);
    // An equal mesh is already stored as 3, so its id is returned and nothing is added. That is
    // why five adds and sets of different meshes leave exactly five entries.
    EXPECT_EQ(info.addSymbolDxf(meshOfFaces(3)), 3);
    EXPECT_EQ(info.addSymbolDxf(meshOfFaces(5)), 4);
    EXPECT_EQ(info.getSymbolDxfMap().size(), 5u);

    // An id in use keeps its definition.
    ReportWatch watch(true);
    // The nine faces are dropped with a report and the three faces stay. Replacing them would
    // change the look of symbols that already use id 3.
    info.setSymbolDxf(meshOfFaces(9), 3);
    EXPECT_EQ(info.getSymbolDxfMap().at(3)->mFaces.size(), 3u);
    EXPECT_EQ(watch.count("314002358"), 1);

    // Asking for an id nobody defined adds an empty mesh under it, with its table index set.
    // Reading an entry this way can therefore make the map grow.
    EXPECT_EQ(info.getSymbolDxfEntry(7).mFaces.size(), 0u);
    EXPECT_EQ(info.getSymbolDxfMap().at(7)->mTableIndex, 7);
}

TEST(PlanCadBlocks, ADxfBlockIsLoadedOnceAndThenAnsweredFromTheCache)
{
    genPlanInfo info(nullptr);
    const std::filesystem::path file = stream_test::fileWith("chair.dxf", dxfText());
    ReportWatch watch;
    sym3DDxf* chair = info.getSymbolDxf(file.string(), "CHAIR");
    ASSERT_NE(chair, nullptr);
    ASSERT_EQ(chair->mFaces.size(), 2u);
    EXPECT_EQ(chair->mFaces[0].vertCount, 4);
    EXPECT_EQ(chair->mFaces[1].vertCount, 3);
    EXPECT_EQ(chair->mFaces[1].mVertices[1].z, 1.0);
    // Layer names become material names in the order the faces bring them up, and each face keeps
    // an index into that list, so the face on layer "Back" has index 1.
    EXPECT_EQ(chair->mMaterialNames, (std::vector<std::string>{"Seat", "Back"}));
    EXPECT_EQ(chair->mFaces[1].mMaterialIndex, 1);
    EXPECT_TRUE(watch.added().empty());

    // With the file gone, the second call can succeed only from the cache. It returns the same
    // pointer, so callers share one mesh. A block name that is not cached sends the call back to
    // the file and ends in null.
    std::filesystem::remove(file);
    EXPECT_EQ(info.getSymbolDxf(file.string(), "CHAIR"), chair);
    EXPECT_TRUE(watch.added().empty());

    EXPECT_EQ(info.getSymbolDxf(file.string(), "TABLE"), nullptr);
    EXPECT_EQ(watch.count("could not be found"), 1);
}

TEST(PlanCadBlocks, ADxfBlockWithoutFacesIsReportedAndKeptEmpty)
{
    genPlanInfo info(nullptr);
    const std::filesystem::path file = stream_test::fileWith("empty.dxf", dxfText());
    ReportWatch watch;
    // A block that exists but holds no faces is reported and still gives an entry, unlike a block
    // that cannot be found, which gives null.
    sym3DDxf* empty = info.getSymbolDxf(file.string(), "EMPTY");
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->mFaces.empty());
    EXPECT_EQ(watch.count("contains no 3D faces"), 1);
}

TEST(PlanCadBlocks, DamagedDxfFacesAreLeftOut)
{
    struct Case {
        const char* what;
        std::string from;
        std::string to;
        size_t faces;
    };
    // The first match lies in the first face, so a bad or overflowing coordinate (1e999 is too
    // large for a double) costs that face and leaves the second. A broken group code before the
    // first face ends the reading there, which leaves none.
    const Case cases[] = {
        {"a coordinate that is no number", "\n10\n0.000000\n20", "\n10\nabc\n20", 1},
        {"an infinite coordinate", "\n10\n0.000000\n20", "\n10\n1e999\n20", 1},
        {"a group code that is no number", "0\n3DFACE", "x\n3DFACE", 0},
    };
    for (const Case& c : cases) {
        std::string text = dxfText();
        if (!c.from.empty()) {
            const size_t at = text.find(c.from);
            // Stops the test if dxfText no longer contains the piece to replace. Otherwise the
            // undamaged text would be loaded and the count would be judged against the wrong
            // input.
            ASSERT_NE(at, std::string::npos) << c.what;
            text.replace(at, c.from.size(), c.to);
        }
        sym3DDxf mesh;
        const std::filesystem::path file = stream_test::fileWith("damaged.dxf", text);
        mesh.loadFromDxf(file.string(), "CHAIR");
        EXPECT_EQ(mesh.mFaces.size(), c.faces) << c.what;
    }
    // A file cut in the middle of the second face keeps only the first.
    const std::string text = dxfText();
    sym3DDxf cut;
    // rfind finds the second face, and 20 characters from there reach "3DFACE", the layer pair,
    // code 10 and the start "0.0" of its value. The face thus has a layer but no complete corner.
    const std::filesystem::path file =
        stream_test::fileWith("cut.dxf", text.substr(0, text.rfind("3DFACE") + 20));
    cut.loadFromDxf(file.string(), "CHAIR");
    EXPECT_EQ(cut.mFaces.size(), 1u);
    EXPECT_FALSE(sym3DDxf().loadFromDxf((file.parent_path() / "none.dxf").string(), "CHAIR"));
}

TEST(PlanCadBlocks, PurgingKeepsTheSymbolsInUse)
{
    genPlanInfo info(nullptr);
    const std::filesystem::path file = stream_test::fileWith("chair.dxf", dxfText());
    ASSERT_NE(info.getSymbolDxf(file.string(), "CHAIR"), nullptr);
    // The id is taken from the map rather than assumed, as it is chosen when the block is loaded.
    // It is the single entry at this point.
    const int32_t cached = info.getSymbolDxfMap().begin()->first;
    info.setSymbolDxf(meshOfFaces(1), 5);
    info.setSymbolDxf(meshOfFaces(2), 6);
    // Neither symbol is handed to the plan defaults, yet the purge takes both into account through
    // the ids they store. They must stay alive until the purge has run.
    baseSymbol symbol(nullptr);
    symbol.setStoreIndices(-1, 6);
    baseSymbol missing(nullptr);
    missing.setStoreIndices(-1, 9);

    info.purgeSymbolDxfMap();
    std::vector<int32_t> ids;
    for (const auto& entry : info.getSymbolDxfMap()) {
        ids.push_back(entry.first);
    }
    // Id 5 goes because no symbol refers to it. The mesh from the DXF file stays without a symbol,
    // 6 stays with its two faces, and 9, which a symbol names but nobody defined, comes in as an
    // empty mesh.
    EXPECT_EQ(ids, (std::vector<int32_t>{cached, 6, 9}));
    EXPECT_EQ(info.getSymbolDxfMap().at(6)->mFaces.size(), 2u);
    EXPECT_TRUE(info.getSymbolDxfMap().at(9)->mFaces.empty());
}

// --- Shared objects ------------------------------------------------------------------------------

// The user's loss this guards against: an object shared on one floor showed
// on every floor once the file was saved and opened again, because only
// lights store their floor.
TEST(PlanCadBlocks, SharedObjectsShowOnTheSameFloorsBeforeAndAfterSaveAndOpen)
{
    UnitSystemGuard unitSystem(gUseMetric != 0);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    for (int floor = 0; floor < 3; ++floor) {
        document.setFloorPlan(floor, std::make_unique<plan>(&document));
    }
    ReportWatch watch;
    lobject* line = createObject(kLineType, nullptr);
    // A floor given for an object that is not a light is reported and replaced by -1, which stands
    // for every floor. The list thereby shows before saving what a file can bring back.
    document.getGenInfo()->addSharedObject(line, 2);
    EXPECT_EQ(watch.count("floor < 0"), 1);
    auto* light = new plight(0);
    document.getGenInfo()->addSharedObject(light, 2);
    ASSERT_TRUE(dynamic_cast<ManagedObject*>(line)->hasManager());
    EXPECT_EQ(&dynamic_cast<ManagedObject*>(line)->getManager(), &document);

    auto floorsOf = [](Document& d) {
        std::string text;
        for (const genPlanInfo::SharedObject& shared : d.getGenInfo()->getSharedObjects()) {
            text += std::to_string(shared.object->which()) + ":" + std::to_string(shared.floor) + ",";
        }
        return text;
    };
    const std::string before = floorsOf(document);
    // The line has lost its floor and the light, type 70, has kept 2. Comparing this text after
    // reopening covers the kinds, the floors and the order of the list in one step.
    EXPECT_EQ(before, "31:-1,70:2,");

    Document reopened;
    stream_test::saveAndOpen(document, reopened);
    ASSERT_NE(reopened.getGenInfo(), nullptr);
    EXPECT_EQ(floorsOf(reopened), before);
    const lobject* readLine = reopened.getGenInfo()->getSharedObjects()[0].object;
    const auto* managed = dynamic_cast<const ManagedObject*>(readLine);
    ASSERT_NE(managed, nullptr);
    ASSERT_TRUE(managed->hasManager());
    EXPECT_EQ(&managed->getManager(), &reopened);
}
