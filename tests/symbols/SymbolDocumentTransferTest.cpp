// A library symbol that joins another document takes its plan block and its
// mesh into that document's tables, once, whichever way it gets there: asked
// to join, moved, copied into a plan, placed from a library, or with the
// object that owns it; a symbol read from a stream joins the stream's
// document without copying anything, the stream bringing its tables; a
// placed fixture or a cabinet copied and pasted brings its symbols' blocks
// and meshes into the document it is pasted into; a placed block instance
// brought into another document names its block there.
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cad/polyLine.h"
#include "cabinets/cabinet.h"
#include "common/GroupOwner.h"
#include "common/PlainDrawingContext.h"
#include "common/ReportWatch.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "model/LayerID.h"
#include "document/plan.h"
#include "edit/CopyManager.h"
#include "edit/edit.h"
#include "foundation/Group.h"
#include "library/LibMgr.h"
#include "shell/TovelView.h"
#include "library/libSymbolElement.h"
#include "materials/matDesc.h"
#include "symbols/SymbolObject.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "text/textObj.h"

namespace {

// A block without content whose box runs the given length along +y: blocks
// are told apart (and found equal) by their boxes.
cadBlock* boxBlock(Document& document, double length)
{
    auto* block = new cadBlock(&document);
    block->setAxis(pvector(Location2(0.0, -length), Vector2(0.0, 1.0, length)));
    block->setWidth(10.0);
    return block;
}

// One triangle of the given size.
sym3DDxf triangleMesh(double size)
{
    sym3DDxf mesh;
    sym3DFace face;
    face.vertCount = 3;
    face.mVertices[1] = Location3(size, 0, 0);
    face.mVertices[2] = Location3(0, size, 0);
    mesh.mFaces.push_back(face);
    return mesh;
}

// Two documents with a floor each. The source's tables hold three blocks
// (boxes 1, 2 and 3 long) and three meshes (triangles 1, 2 and 3 wide); the
// symbol shows the third of each, whose ids name other entries in the
// target. The target already holds a block (box 9) and a mesh (triangle 9).
struct TwoDocuments {
    TwoDocuments()
    {
        for (Document* document : {&source, &target}) {
            document->setGenInfo(std::make_unique<genPlanInfo>(document));
            document->setFloorPlan(1, std::make_unique<plan>(document));
        }
        for (int i = 0; i < 3; ++i) {
            sourceInfo().getCadBlocks().setAt(i, boxBlock(source, i + 1.0));
            sourceInfo().addSymbolDxf(triangleMesh(i + 1.0));
        }
        targetInfo().getCadBlocks().setAt(0, boxBlock(target, 9.0));
        targetInfo().addSymbolDxf(triangleMesh(9.0));
        symbol = std::make_unique<baseSymbol>(&source);
        symbol->setStoreIndices(2, 2);
    }
    genPlanInfo& sourceInfo() { return *source.getGenInfo(); }
    genPlanInfo& targetInfo() { return *target.getGenInfo(); }
    plan& sourceFloor() { return *source.getFloorPlan(1); }
    plan& targetFloor() { return *target.getFloorPlan(1); }

    // The symbol is in the target with the target's ids of the block (the
    // first free slot, 1) and of the mesh (the first free id, 1), each of
    // which is there once beside what the target held; the source keeps
    // its own tables.
    void expectJoinedOnce(const baseSymbol& joined, const std::string& what)
    {
        EXPECT_EQ(joined.getDocument(), &target) << what;
        EXPECT_EQ(targetInfo().getCadBlocks().countObjects(), 2) << what;
        EXPECT_EQ(targetInfo().getSymbolDxfMap().size(), 2u) << what;
        EXPECT_EQ(joined.getBlockIndex(), 1) << what;
        EXPECT_EQ(joined.getGeometryIndex(), 1) << what;
        const cadBlock* block = joined.getPlanBlock();
        ASSERT_NE(block, nullptr) << what;
        EXPECT_EQ(block, targetInfo().getCadBlocks().getAt(1)) << what;
        EXPECT_DOUBLE_EQ(block->getAxis().getLength(), 3.0) << what;
        const sym3DDxf* mesh = joined.getMesh(false);
        ASSERT_NE(mesh, nullptr) << what;
        EXPECT_EQ(mesh, targetInfo().getSymbolDxfMap().at(1).get()) << what;
        EXPECT_TRUE(mesh->isSameAs(triangleMesh(3.0))) << what;
        EXPECT_EQ(sourceInfo().getCadBlocks().countObjects(), 3) << what;
        EXPECT_EQ(sourceInfo().getSymbolDxfMap().size(), 3u) << what;
    }

    Document source;
    Document target;
    std::unique_ptr<baseSymbol> symbol;
};

TEST(SymbolDocumentTransfer, EveryWayIntoAnotherDocumentTakesTheBlockAndTheMeshOnce)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        // Brings the fixture's symbol into the target; answers the symbol
        // that shows there (the symbol or its copy).
        std::function<const baseSymbol*(TwoDocuments&)> join;
    };
    // A placed object's copy of its symbol, kept with the object.
    std::vector<std::unique_ptr<SymbolObject>> objects;
    const Case cases[] = {
        {"asked to join the other document",
         [](TwoDocuments& d) {
             d.symbol->setDocument(d.target);
             return d.symbol.get();
         }},
        {"moved into the other document",
         [](TwoDocuments& d) {
             d.symbol->transferToDocument(d.target);
             return d.symbol.get();
         }},
        {"copied into a floor of the other document",
         [](TwoDocuments& d) {
             d.symbol->copyGeometryToPlan(d.targetFloor());
             return d.symbol.get();
         }},
        {"with its object moved to a floor of the other document",
         [&objects](TwoDocuments& d) {
             objects.push_back(std::make_unique<SymbolObject>(*d.symbol, &d.sourceFloor()));
             objects.back()->moveToPlan(&d.targetFloor(), &d.sourceFloor());
             return objects.back()->getLinkedSymbol();
         }},
        {"placed from the library into a floor of the other document, twice",
         [&objects](TwoDocuments& d) {
             for (int i = 0; i < 2; ++i) {
                 objects.emplace_back(SymbolObject::createAt(nullptr, &d.targetFloor(), Location2(i, 0), *d.symbol));
             }
             return objects.front()->getLinkedSymbol();
         }},
    };
    for (const Case& c : cases) {
        TwoDocuments documents;
        const baseSymbol* joined = c.join(documents);
        ASSERT_NE(joined, nullptr) << c.what;
        documents.expectJoinedOnce(*joined, c.what);
        for (const auto& object : objects) {
            ASSERT_NE(object->getLinkedSymbol(), nullptr) << c.what;
            documents.expectJoinedOnce(*object->getLinkedSymbol(), c.what);
        }
        objects.clear();
    }
}

TEST(SymbolDocumentTransfer, ALooseSymbolJoiningADocumentTakesItsBlockSourcesMeshThere)
{
    UnitSystemGuard imperial(false);
    TwoDocuments documents;
    libSymbolElement element(nullptr);
    element.setMesh(std::make_unique<sym3DDxf>(triangleMesh(3.0)));
    const_cast<sym3DDxf*>(element.getMesh())->mTableIndex = 4;
    baseSymbol loose(nullptr);
    loose.setBlockSource(&element);
    loose.setStoreIndices(-1, 4);
    ASSERT_NE(loose.getMesh(false), nullptr);
    loose.setDocument(documents.target);
    EXPECT_EQ(loose.getDocument(), &documents.target);
    EXPECT_EQ(loose.getGeometryIndex(), 1);
    // The id names the target's entry now, not the element's.
    EXPECT_EQ(loose.getBlockSource(), nullptr);
    ASSERT_NE(loose.getMesh(false), nullptr);
    EXPECT_EQ(loose.getMesh(false), documents.targetInfo().getSymbolDxfMap().at(1).get());
}

TEST(SymbolDocumentTransfer, ASymbolReadJoinsTheStreamsDocumentWithoutCopyingIntoItsTables)
{
    UnitSystemGuard imperial(false);
    Document document;
    document.setGenInfo(std::make_unique<genPlanInfo>(&document));
    baseSymbol written(&document);
    memoryBufferIOStream out;
    out.setDocument(&document);
    written.write(out);

    // The stored id (the first four bytes) is one no document keeps, so the
    // symbol read joins under a new one.
    std::vector<uint8_t> bytes = out.bytes();
    ASSERT_GE(bytes.size(), 4u);
    for (size_t i = 0; i < 3; ++i) {
        bytes[i] = 0xF0;
    }
    bytes[3] = 0x0F;

    // A symbol of a library element reads it: it joins the stream's
    // document, and the element's mesh stays out of the document's table,
    // as the tables come with the stream.
    libSymbolElement element(nullptr);
    element.setMesh(std::make_unique<sym3DDxf>(triangleMesh(3.0)));
    baseSymbol read(nullptr);
    read.setLibraryElement(&element);
    memoryBufferIOStream in(bytes);
    in.setDocument(&document);
    read.read(in);
    EXPECT_EQ(read.getDocument(), &document);
    EXPECT_TRUE(document.getGenInfo()->getSymbolDxfMap().empty());
    EXPECT_EQ(read.getGeometryIndex(), -1);
}

// A block 10 wide and 10 long along +y holding one line from the given
// start to (0, 0).
cadBlock* lineBlock(Document& document, const Location2& start)
{
    cadBlock* block = boxBlock(document, 10.0);
    block->addContentObject(new Line(pvector(start, Location2(0.0, 0.0))));
    block->registerContents();
    return block;
}

// Two symbols of the source showing the given blocks (put in slots 3 and
// 4) are placed into the target's floor in turn, twice each: the target
// keeps the given number of blocks more, the placings of one symbol share
// one, and those of the two share one exactly when one block is kept.
// Answers how many objects the block of the first placing holds (-1 for
// none).
int32_t placeTwiceEach(TwoDocuments& d, cadBlock* firstBlock, cadBlock* secondBlock, int32_t blocksKept,
                       const std::string& what)
{
    d.sourceInfo().getCadBlocks().setAt(3, firstBlock);
    d.sourceInfo().getCadBlocks().setAt(4, secondBlock);
    baseSymbol first(&d.source);
    first.setStoreIndices(3, 0);
    baseSymbol second(&d.source);
    second.setStoreIndices(4, 0);
    const int32_t held = d.targetInfo().getCadBlocks().countObjects();
    std::vector<std::unique_ptr<SymbolObject>> placed;
    for (const baseSymbol* symbol : {&first, &second, &first, &second}) {
        placed.emplace_back(
            SymbolObject::createAt(nullptr, &d.targetFloor(), Location2(double(placed.size()), 0), *symbol));
        if (placed.back()->getLinkedSymbol() == nullptr) {
            ADD_FAILURE() << what << ": placing " << placed.size() << " links no symbol";
            return -1;
        }
    }
    EXPECT_EQ(d.targetInfo().getCadBlocks().countObjects(), held + blocksKept) << what;
    EXPECT_EQ(placed[0]->getLinkedSymbol()->getBlockIndex(), placed[2]->getLinkedSymbol()->getBlockIndex()) << what;
    EXPECT_EQ(placed[1]->getLinkedSymbol()->getBlockIndex() == placed[0]->getLinkedSymbol()->getBlockIndex(),
              blocksKept == 1)
        << what;
    const cadBlock* shown = placed[0]->getLinkedSymbol()->getPlanBlock();
    return shown != nullptr ? shown->getBlockList().countObjects() : -1;
}

TEST(SymbolDocumentTransfer, PlacingSymbolsKeepsOneBlockForEachDrawingOfLines)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        Location2 secondLineStart; // of the second symbol's block
        int32_t blocksKept;
    };
    const Case cases[] = {
        {"the same symbol placed twice", Location2(0.0, -10.0), 1},
        {"a symbol whose block differs in its line", Location2(2.0, -10.0), 2},
    };
    for (const Case& c : cases) {
        TwoDocuments d;
        placeTwiceEach(d, lineBlock(d.source, Location2(0.0, -10.0)), lineBlock(d.source, c.secondLineStart),
                       c.blocksKept, c.what);
    }
}

// A block 10 wide and 10 long along +y drawn as library symbols are:
// an outline with a hole, a smooth outline and a text with the given words;
// with an element, also an instance of the element's block.
cadBlock* draftingBlock(Document& document, const std::string& words, libSymbolElement* nestedOwner)
{
    cadBlock* block = boxBlock(document, 10.0);
    auto* outline = new polyLineS2();
    outline->setFromPoints({Location2(-5, -10), Location2(-5, 0), Location2(5, 0), Location2(5, -10)}, false, true);
    auto* hole = new polyLineS2();
    hole->setFromPoints({Location2(-1, -6), Location2(1, -6), Location2(1, -4), Location2(-1, -4)}, false, true);
    hole->setHole(true);
    outline->linkAsLoop(hole);
    block->addContentObject(outline);
    auto* smooth = new polyLineS2();
    smooth->setFromPoints({Location2(-4, -9), Location2(-4, -7), Location2(-2, -7)}, false, true);
    lobject* leftover = nullptr;
    smooth->convertToSpline(leftover);
    block->addContentObject(smooth);
    auto* text = new textObj(nullptr);
    text->setText(words);
    text->setPosition(Location2(0, -2));
    block->addContentObject(text);
    if (nestedOwner != nullptr) {
        auto* instance = new cadBlockInst();
        instance->setBlockId(0);
        instance->setLibrarySymbolElement(nestedOwner);
        block->addContentObject(instance);
    }
    block->registerContents();
    return block;
}

// Placing symbols whose blocks hold polylines, texts and nested instances
// (instances of a library element's block, as library symbols keep them)
// into another document keeps one block for each drawing.
TEST(SymbolDocumentTransfer, PlacingSymbolsKeepsOneBlockForEachDrawingOfPolylinesTextsAndNestedBlocks)
{
    UnitSystemGuard imperial(false);
    // The elements' blocks, each drawing one line, belong to a library's
    // document of their own.
    Document library;
    libSymbolElement nestedA(nullptr);
    nestedA.setBlock(std::unique_ptr<cadBlock>(lineBlock(library, Location2(0.0, -10.0))));
    libSymbolElement nestedB(nullptr);
    nestedB.setBlock(std::unique_ptr<cadBlock>(lineBlock(library, Location2(3.0, -10.0))));
    struct Case {
        const char* what;
        const char* secondWords;
        libSymbolElement* firstNested;
        libSymbolElement* secondNested;
        int32_t blocksKept;
    };
    const Case cases[] = {
        {"the same drawing of polylines and a text", "Sink", nullptr, nullptr, 1},
        {"drawings whose texts differ", "Tub", nullptr, nullptr, 2},
        {"the same drawing with a nested block", "Sink", &nestedA, &nestedA, 1},
        {"drawings whose nested blocks differ", "Sink", &nestedA, &nestedB, 2},
    };
    for (const Case& c : cases) {
        TwoDocuments d;
        const int32_t shownObjects =
            placeTwiceEach(d, draftingBlock(d.source, "Sink", c.firstNested),
                           draftingBlock(d.source, c.secondWords, c.secondNested), c.blocksKept, c.what);
        EXPECT_EQ(shownObjects, c.firstNested != nullptr ? 4 : 3) << c.what << ": the text comes along";
    }
}

// The symbol by which an object shows the fixture's: a placed fixture's
// own, a cabinet's door symbol; null for anything else.
const baseSymbol* shownSymbolOf(const lobject* object)
{
    if (const auto* fixture = dynamic_cast<const SymbolObject*>(object)) {
        return fixture->getLinkedSymbol();
    }
    if (const auto* box = dynamic_cast<const cabinet*>(object)) {
        return box->getDoorSymbol();
    }
    return nullptr;
}

// The symbol finds its block in the slot its id names and a mesh equal to
// the triangle of the given size.
void expectShowsBlockAndMesh(const baseSymbol& symbol, genPlanInfo& info, double size, const std::string& what)
{
    const cadBlock* block = symbol.getPlanBlock();
    ASSERT_NE(block, nullptr) << what;
    EXPECT_EQ(block, info.getCadBlocks().getAt(symbol.getBlockIndex())) << what;
    EXPECT_DOUBLE_EQ(block->getAxis().getLength(), size) << what;
    const sym3DDxf* mesh = symbol.getMesh(false);
    ASSERT_NE(mesh, nullptr) << what;
    EXPECT_EQ(mesh, info.getSymbolDxfMap().at(symbol.getGeometryIndex()).get()) << what;
    EXPECT_TRUE(mesh->isSameAs(triangleMesh(size))) << what;
}

// A base cabinet of the source's floor, not in its cabinet list, whose door
// is a symbol showing the source's third block and mesh, as the fixture's.
cabinet* cabinetShowingTheSymbol(TwoDocuments& d)
{
    auto* box = new cabinet(cabinet::kBase, &d.sourceInfo());
    box->setPlan(&d.sourceFloor());
    box->setWidth(24 * 16);
    box->setTopHeight(36 * 16);
    box->buildStandardFront();
    auto* door = new baseSymbol(&d.source);
    door->setStoreIndices(2, 2);
    box->setDoorSymbol(door);
    return box;
}

// A placed fixture and a cabinet whose door is the fixture's symbol, each
// copied and pasted twice into its own document and into another: every
// pasted copy's symbol belongs to the document it was pasted into and finds
// its block and mesh there, the two pastes share one block and one mesh
// (an equal entry serves, as placing does), and the source's tables stay
// as they were. The other document, saved and read again, keeps the mesh.
TEST(SymbolDocumentTransfer, APastedFixtureOrCabinetFindsItsBlockAndMeshWhereItIsPasted)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        bool cabinetDoor;
        bool sameDocument;
    };
    const Case cases[] = {
        {"a placed fixture pasted into another document", false, false},
        {"a placed fixture pasted into its own document", false, true},
        {"a cabinet pasted into another document", true, false},
        {"a cabinet pasted into its own document", true, true},
    };
    CopyManager& manager = CopyManager::getInstance();
    for (const Case& c : cases) {
        TwoDocuments d;
        std::unique_ptr<SymbolObject> fixture;
        lobject* original = nullptr;
        if (c.cabinetDoor) {
            cabinet* box = cabinetShowingTheSymbol(d);
            box->setSequenceNumber(d.sourceFloor().addCabinet(box));
            original = box;
        } else {
            fixture = std::make_unique<SymbolObject>(*d.symbol, &d.sourceFloor());
            original = fixture.get();
        }
        ASSERT_NE(shownSymbolOf(original), nullptr) << c.what;
        expectShowsBlockAndMesh(*shownSymbolOf(original), d.sourceInfo(), 3.0, c.what);

        TovelView view;
        view.setBasePlanPtr(&d.sourceFloor());
        manager.clear();
        {
            edit controller(view);
            controller.selectObjects({original});
            ASSERT_TRUE(manager.copy(controller)) << c.what;
        }
        Document& into = c.sameDocument ? d.source : d.target;
        plan& floor = c.sameDocument ? d.sourceFloor() : d.targetFloor();
        genPlanInfo& info = *into.getGenInfo();
        const int32_t blocksBefore = info.getCadBlocks().countObjects();
        const size_t meshesBefore = info.getSymbolDxfMap().size();
        std::vector<lobject*> pasted;
        for (int i = 0; i < 2; ++i) {
            pasteInfo request;
            request.destPlan = &floor;
            request.clickPoint = Location2(50.0 * (i + 1), 0.0);
            ASSERT_TRUE(manager.paste(request, pasted)) << c.what;
        }
        ASSERT_EQ(pasted.size(), 2u) << c.what;
        for (const lobject* object : pasted) {
            const baseSymbol* symbol = shownSymbolOf(object);
            ASSERT_NE(symbol, nullptr) << c.what;
            EXPECT_EQ(symbol->getDocument(), &into) << c.what;
            expectShowsBlockAndMesh(*symbol, info, 3.0, c.what);
        }
        EXPECT_EQ(shownSymbolOf(pasted[0])->getBlockIndex(), shownSymbolOf(pasted[1])->getBlockIndex()) << c.what;
        EXPECT_EQ(shownSymbolOf(pasted[0])->getGeometryIndex(), shownSymbolOf(pasted[1])->getGeometryIndex())
            << c.what;
        // Into its own document the entries it came with serve; another
        // gains one block and one mesh for the two pastes.
        const int32_t added = c.sameDocument ? 0 : 1;
        EXPECT_EQ(info.getCadBlocks().countObjects(), blocksBefore + added) << c.what;
        EXPECT_EQ(info.getSymbolDxfMap().size(), meshesBefore + size_t(added)) << c.what;
        EXPECT_EQ(d.sourceInfo().getCadBlocks().countObjects(), 3) << c.what;
        EXPECT_EQ(d.sourceInfo().getSymbolDxfMap().size(), 3u) << c.what;
        expectShowsBlockAndMesh(*shownSymbolOf(original), d.sourceInfo(), 3.0, c.what);
        manager.clear();

        if (!c.sameDocument) {
            memoryBufferIOStream out;
            d.target.write(out);
            Document reopened;
            memoryBufferIOStream in(out.bytes());
            reopened.read(in);
            ASSERT_NE(reopened.getGenInfo(), nullptr) << c.what;
            ASSERT_NE(reopened.getFloorPlan(1), nullptr) << c.what;
            std::vector<const baseSymbol*> found;
            plan& read = *reopened.getFloorPlan(1);
            for (int32_t i = 0; i < read.getCabinets().size(); ++i) {
                if (const baseSymbol* symbol = shownSymbolOf(read.getCabinets().getAt(i))) {
                    found.push_back(symbol);
                }
            }
            for (const lobject* object : read.getAnnotationList()) {
                if (const baseSymbol* symbol = shownSymbolOf(object)) {
                    found.push_back(symbol);
                }
            }
            ASSERT_EQ(found.size(), 2u) << c.what;
            for (const baseSymbol* symbol : found) {
                expectShowsBlockAndMesh(*symbol, *reopened.getGenInfo(), 3.0, std::string(c.what) + ", reopened");
            }
        }
    }
}

// Copied, then its document closed (as after Cut and Close): the fixture
// pasted into another document still finds its block and mesh there.
TEST(SymbolDocumentTransfer, AFixturePastedAfterItsDocumentClosedStillFindsItsBlockAndMesh)
{
    UnitSystemGuard imperial(false);
    CopyManager& manager = CopyManager::getInstance();
    manager.clear();
    {
        TwoDocuments closing;
        SymbolObject fixture(*closing.symbol, &closing.sourceFloor());
        TovelView view;
        view.setBasePlanPtr(&closing.sourceFloor());
        edit controller(view);
        controller.selectObjects({&fixture});
        ASSERT_TRUE(manager.copy(controller));
    }
    TwoDocuments open;
    pasteInfo request;
    request.destPlan = &open.targetFloor();
    request.clickPoint = Location2(40.0, 0.0);
    std::vector<lobject*> pasted;
    ASSERT_TRUE(manager.paste(request, pasted));
    ASSERT_EQ(pasted.size(), 1u);
    const baseSymbol* symbol = shownSymbolOf(pasted.front());
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->getDocument(), &open.target);
    expectShowsBlockAndMesh(*symbol, open.targetInfo(), 3.0, "after the source closed");
    EXPECT_EQ(open.targetInfo().getCadBlocks().countObjects(), 2);
    EXPECT_EQ(open.targetInfo().getSymbolDxfMap().size(), 2u);
    manager.clear();
}

// --- Blocks that nest blocks ---------------------------------------------------------

// A block 10 wide and 10 long along +y named so, holding a line from the
// given start to (0, 0) and an instance of the document's block in each of
// the given slots.
cadBlock* nestingBlock(Document& document, const std::string& name, const Location2& start,
                       std::initializer_list<int32_t> nestedSlots)
{
    cadBlock* block = boxBlock(document, 10.0);
    block->setName(name);
    block->addContentObject(new Line(pvector(start, Location2(0.0, 0.0))));
    for (int32_t slot : nestedSlots) {
        // Laid over the nested block's box, so that it draws the nested
        // block where that block's own coordinates put it.
        auto* instance = new cadBlockInst();
        instance->setAxis(block->getAxis());
        instance->setWidth(block->getWidth());
        instance->setBlockId(slot);
        instance->setOwnerBlock(block);
        block->addContentObject(instance);
    }
    block->registerContents();
    return block;
}

// Records the lines a block draws through an instance, nested instances
// drawn as window contexts draw them.
class LineRecorder : public testing_support::PlainDrawingContext {
public:
    explicit LineRecorder(layerGroup* group) : PlainDrawingContext(group) {}
    void drawLine(const Location2& a, const Location2& b) override
    {
        lines.push_back({getTransform().planToDevice(a), getTransform().planToDevice(b)});
    }
    void drawBlockInstance(cadBlockInst& instance) override { instance.drawContents(*this, true); }
    std::vector<std::pair<Location2, Location2>> lines;
};

// The lines the block draws, each end as "x,y", in drawing order; empty
// for no block. Its nested instances find their blocks in the block's own
// document.
std::vector<std::string> drawnLines(cadBlock* block)
{
    std::vector<std::string> drawn;
    if (block == nullptr) {
        return drawn;
    }
    testing_support::GroupOwner layers;
    LineRecorder recorder(&layers.mGroup);
    cadBlockInst probe;
    probe.setCachedBlock(block, true);
    probe.drawObject(recorder);
    for (const auto& [a, b] : recorder.lines) {
        drawn.push_back(std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(b.x) + "," +
                        std::to_string(b.y));
    }
    return drawn;
}

// Every block of a block list with what it draws, by slot.
std::vector<std::pair<const cadBlock*, std::vector<std::string>>> blocksAndDrawings(genPlanInfo& info)
{
    std::vector<std::pair<const cadBlock*, std::vector<std::string>>> held;
    SparsePtrArray<cadBlock*>& blocks = info.getCadBlocks();
    for (int32_t i = 0; i < blocks.size(); ++i) {
        held.emplace_back(blocks.getAt(i), drawnLines(blocks.getAt(i)));
    }
    return held;
}

// The symbol's block in its document, null for none.
cadBlock* shownBlock(const baseSymbol& symbol)
{
    return const_cast<cadBlock*>(symbol.getPlanBlock());
}

// Two documents as above whose source also holds, in slots 3, 4 and 5, a
// chain of blocks: "Leaf" draws a line, "Middle" a line and the leaf, "Top"
// a line and the middle (with topHoldsLeaf also the leaf itself); the
// symbol shows the top. The target's slots 1 to 6 hold blocks of other
// lines, so that the source's block numbers name other drawings there.
struct NestedDocuments : TwoDocuments {
    explicit NestedDocuments(bool topHoldsLeaf = false)
    {
        sourceInfo().getCadBlocks().setAt(3, nestingBlock(source, "Leaf", Location2(3.0, -10.0), {}));
        sourceInfo().getCadBlocks().setAt(4, nestingBlock(source, "Middle", Location2(4.0, -10.0), {3}));
        sourceInfo().getCadBlocks().setAt(
            5, topHoldsLeaf ? nestingBlock(source, "Top", Location2(5.0, -10.0), {4, 3})
                            : nestingBlock(source, "Top", Location2(5.0, -10.0), {4}));
        for (int32_t slot = 1; slot <= 6; ++slot) {
            targetInfo().getCadBlocks().setAt(slot,
                                              nestingBlock(target, "Other", Location2(10.0 + slot, -10.0), {}));
        }
        symbol->setStoreIndices(5, 2);
    }
};

// Copies the object of the floor through the copy manager and pastes it
// into the other floor; answers the one object pasted, null when the copy,
// the paste or the count failed.
lobject* copyAndPaste(plan& from, lobject& object, plan& into)
{
    CopyManager& manager = CopyManager::getInstance();
    manager.clear();
    TovelView view;
    view.setBasePlanPtr(&from);
    {
        edit controller(view);
        controller.selectObjects({&object});
        if (!manager.copy(controller)) {
            return nullptr;
        }
    }
    pasteInfo request;
    request.destPlan = &into;
    request.clickPoint = Location2(40.0, 0.0);
    std::vector<lobject*> pasted;
    const bool done = manager.paste(request, pasted);
    manager.clear();
    return done && pasted.size() == 1 ? pasted.front() : nullptr;
}

// Pastes a fixture showing the symbol into the target's floor through the
// copy manager; answers the pasted fixture's symbol.
const baseSymbol* pasteFixtureOf(TwoDocuments& d, const baseSymbol& symbol)
{
    SymbolObject fixture(symbol, &d.sourceFloor());
    return shownSymbolOf(copyAndPaste(d.sourceFloor(), fixture, d.targetFloor()));
}

// The ways a symbol of the source comes to show in the target; each answers
// the symbol that shows there (the symbol itself or its copy).
struct Way {
    const char* what;
    std::function<const baseSymbol*(TwoDocuments&, baseSymbol&)> join;
};

std::vector<Way> waysIntoTheTarget(std::vector<std::unique_ptr<SymbolObject>>& placed)
{
    return {
        {"moved into the other document",
         [](TwoDocuments& d, baseSymbol& symbol) {
             symbol.transferToDocument(d.target);
             return &symbol;
         }},
        {"placed from the library into a floor of the other document",
         [&placed](TwoDocuments& d, baseSymbol& symbol) {
             placed.emplace_back(SymbolObject::createAt(nullptr, &d.targetFloor(), Location2(0, 0), symbol));
             return placed.back()->getLinkedSymbol();
         }},
        {"copied with a fixture and pasted into the other document",
         [](TwoDocuments& d, baseSymbol& symbol) { return pasteFixtureOf(d, symbol); }},
    };
}

// A symbol whose block nests a block that nests a third, brought into
// another document: every level comes along once (also the one the top
// holds a second time, directly) and draws as it did, the blocks the
// target held stay as they were, a second symbol brought the same way
// shares the blocks the first brought, and the document written and read
// back keeps them. A block met twice is no loop.
TEST(SymbolDocumentTransfer, EveryBlockNestedInTheSymbolsBlockComesAlongOnce)
{
    UnitSystemGuard imperial(false);
    constexpr int kLoopBroken = 272032149;
    std::vector<std::unique_ptr<SymbolObject>> placed;
    for (const Way& way : waysIntoTheTarget(placed)) {
        for (const bool topHoldsLeaf : {false, true}) {
            const std::string what = std::string(way.what) + (topHoldsLeaf ? ", the top holding the leaf too" : "");
            NestedDocuments d(topHoldsLeaf);
            const std::vector<std::string> sourceDrawing = drawnLines(d.sourceInfo().getCadBlocks().getAt(5));
            ASSERT_EQ(sourceDrawing.size(), topHoldsLeaf ? 4u : 3u) << what << ": the source draws every level";
            const auto sourceHeld = blocksAndDrawings(d.sourceInfo());
            const auto targetHeld = blocksAndDrawings(d.targetInfo());
            const int32_t targetCount = d.targetInfo().getCadBlocks().countObjects();

            baseSymbol second(&d.source);
            second.setStoreIndices(5, 2);
            testing_support::ReportWatch watch;
            const baseSymbol* first = way.join(d, *d.symbol);
            ASSERT_NE(first, nullptr) << what;
            const int32_t firstIndex = first->getBlockIndex();
            const baseSymbol* again = way.join(d, second);
            ASSERT_NE(again, nullptr) << what;

            for (const baseSymbol* shown : {first, again}) {
                EXPECT_EQ(shown->getDocument(), &d.target) << what;
                EXPECT_EQ(shownBlock(*shown), d.targetInfo().getCadBlocks().getAt(shown->getBlockIndex())) << what;
                EXPECT_EQ(drawnLines(shownBlock(*shown)), sourceDrawing) << what;
            }
            EXPECT_EQ(again->getBlockIndex(), firstIndex) << what << ": the second shares the first's block";
            EXPECT_EQ(d.targetInfo().getCadBlocks().countObjects(), targetCount + 3) << what;
            // What the target held is where it was and draws as it did; the
            // source keeps its blocks.
            const auto targetAfter = blocksAndDrawings(d.targetInfo());
            ASSERT_GE(targetAfter.size(), targetHeld.size()) << what;
            for (size_t slot = 0; slot < targetHeld.size(); ++slot) {
                EXPECT_EQ(targetAfter[slot], targetHeld[slot]) << what << ": target slot " << slot;
            }
            EXPECT_EQ(blocksAndDrawings(d.sourceInfo()), sourceHeld) << what;

            memoryBufferIOStream out;
            d.target.write(out);
            Document reopened;
            memoryBufferIOStream in(out.bytes());
            reopened.read(in);
            ASSERT_NE(reopened.getGenInfo(), nullptr) << what;
            EXPECT_EQ(drawnLines(reopened.getGenInfo()->getCadBlocks().getAt(firstIndex)), sourceDrawing)
                << what << ", reopened";
            EXPECT_EQ(watch.countCode(kLoopBroken), 0) << what;
            placed.clear();
        }
    }
}

// A nested instance whose number names no block in the source names none
// in the other document either, not the block kept there at that number.
TEST(SymbolDocumentTransfer, ANestedInstanceThatFindsNoBlockFindsNoneInTheOtherDocument)
{
    UnitSystemGuard imperial(false);
    std::vector<std::unique_ptr<SymbolObject>> placed;
    for (const Way& way : waysIntoTheTarget(placed)) {
        NestedDocuments d;
        // Slot 6 is empty in the source; the target has a block there.
        d.sourceInfo().getCadBlocks().setAt(7, nestingBlock(d.source, "Blind", Location2(7.0, -10.0), {6}));
        d.symbol->setStoreIndices(7, 2);
        const std::vector<std::string> sourceDrawing = drawnLines(d.sourceInfo().getCadBlocks().getAt(7));
        ASSERT_EQ(sourceDrawing.size(), 1u) << way.what;
        const baseSymbol* shown = way.join(d, *d.symbol);
        ASSERT_NE(shown, nullptr) << way.what;
        EXPECT_EQ(drawnLines(shownBlock(*shown)), sourceDrawing) << way.what;
        placed.clear();
    }
}

// A block that reaches itself through its nested instances, brought into
// another document: the walk ends. The instance that closes the loop in
// the source is detached (it names no block), with a message naming the
// nested block and the block that holds it; the copies in the target then
// draw what the source drew, and nothing else.
TEST(SymbolDocumentTransfer, ABlockThatNestsItselfIsBroughtOnceWithItsLoopBroken)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        // The blocks of slots 3 and 4 (none for null), the symbol shows 3.
        std::function<void(TwoDocuments&)> build;
        const char* named;
        int32_t detachedSlot; // the source block whose instance closes the loop
        int32_t blocksBrought;
    };
    const Case cases[] = {
        {"a block holding an instance of itself",
         [](TwoDocuments& d) {
             d.sourceInfo().getCadBlocks().setAt(3, nestingBlock(d.source, "Loop", Location2(3.0, -10.0), {3}));
         },
         "\"Loop\" from block \"Loop\"", 3, 1},
        {"two blocks holding instances of each other",
         [](TwoDocuments& d) {
             d.sourceInfo().getCadBlocks().setAt(3, nestingBlock(d.source, "Outer", Location2(3.0, -10.0), {4}));
             d.sourceInfo().getCadBlocks().setAt(4, nestingBlock(d.source, "Inner", Location2(4.0, -10.0), {3}));
         },
         "\"Outer\" from block \"Inner\"", 4, 2},
    };
    constexpr int kLoopBroken = 272032149;
    std::vector<std::unique_ptr<SymbolObject>> placed;
    for (const Way& way : waysIntoTheTarget(placed)) {
        for (const Case& c : cases) {
            const std::string what = std::string(way.what) + ", " + c.what;
            TwoDocuments d;
            c.build(d);
            d.symbol->setStoreIndices(3, 2);
            const std::vector<std::string> sourceDrawing = drawnLines(d.sourceInfo().getCadBlocks().getAt(3));
            const int32_t targetCount = d.targetInfo().getCadBlocks().countObjects();

            testing_support::ReportWatch watch;
            const baseSymbol* shown = way.join(d, *d.symbol);
            ASSERT_NE(shown, nullptr) << what;
            EXPECT_EQ(watch.countCode(kLoopBroken), 1) << what;
            EXPECT_EQ(watch.count(c.named), 1) << what;
            EXPECT_EQ(drawnLines(shownBlock(*shown)), sourceDrawing) << what;
            EXPECT_EQ(d.targetInfo().getCadBlocks().countObjects(), targetCount + c.blocksBrought) << what;

            // In the source the closing instance names no block now; the
            // rest of the drawing is as it was.
            const cadBlock* closing = d.sourceInfo().getCadBlocks().getAt(c.detachedSlot);
            ASSERT_NE(closing, nullptr) << what;
            const auto* instance = dynamic_cast<const cadBlockInst*>(closing->getBlockList().getAt(1));
            ASSERT_NE(instance, nullptr) << what;
            EXPECT_EQ(instance->getBlockId(), -1) << what;
            EXPECT_EQ(instance->getBlock(), nullptr) << what;
            EXPECT_EQ(drawnLines(d.sourceInfo().getCadBlocks().getAt(3)), sourceDrawing) << what;
            placed.clear();
        }
    }
}

// --- Placed block instances between documents ----------------------------------------

// An instance of the source's block in the slot placed on the source's
// floor; for an empty slot, one whose block has left the list since.
cadBlockInst& placeInstance(TwoDocuments& d, int32_t slot)
{
    auto* instance = new cadBlockInst(&d.source, slot, Location2(20.0, 20.0));
    instance->setBlockId(slot);
    d.sourceFloor().addObject(instance);
    return *instance;
}

// The ways a placed instance of the source comes to show on the target's
// floor; each answers the instance that shows there.
struct InstanceWay {
    const char* what;
    std::function<cadBlockInst*(TwoDocuments&, cadBlockInst&)> bring;
};

std::vector<InstanceWay> instanceWaysIntoTheTarget()
{
    return {
        {"copied and pasted into the other document",
         [](TwoDocuments& d, cadBlockInst& instance) {
             return dynamic_cast<cadBlockInst*>(copyAndPaste(d.sourceFloor(), instance, d.targetFloor()));
         }},
        {"moved onto a floor of the other document",
         [](TwoDocuments& d, cadBlockInst& instance) {
             d.sourceFloor().removeAnnotation(&instance);
             instance.moveToPlan(&d.targetFloor(), &d.sourceFloor());
             d.targetFloor().addObject(&instance);
             return &instance;
         }},
        {"copied onto a floor of the other document",
         [](TwoDocuments& d, cadBlockInst& instance) {
             auto* copy = dynamic_cast<cadBlockInst*>(instance.copyToPlan(&d.targetFloor(), Location2(), false));
             if (copy != nullptr) {
                 d.targetFloor().addObject(copy);
             }
             return copy;
         }},
        {"copied inside a group inside a group and pasted into the other document",
         [](TwoDocuments& d, cadBlockInst& instance) -> cadBlockInst* {
             d.sourceFloor().removeAnnotation(&instance);
             auto inner = std::make_unique<Group>();
             inner->addMember(std::unique_ptr<lobject>(&instance));
             auto* outer = new Group();
             outer->addMember(std::move(inner));
             d.sourceFloor().addObject(outer);
             auto* pasted = dynamic_cast<Group*>(copyAndPaste(d.sourceFloor(), *outer, d.targetFloor()));
             const auto* pastedInner = pasted != nullptr && pasted->getMembers().size() == 1
                                           ? dynamic_cast<Group*>(pasted->getMembers().front())
                                           : nullptr;
             return pastedInner != nullptr && pastedInner->getMembers().size() == 1
                        ? dynamic_cast<cadBlockInst*>(pastedInner->getMembers().front())
                        : nullptr;
         }},
        {"placed in the other document as a copy of its block",
         [](TwoDocuments& d, cadBlockInst& instance) {
             // A block given directly, as a block placed from elsewhere is.
             cadBlockInst probe;
             if (cadBlock* block = instance.getBlock()) {
                 probe.setCachedBlock(block, true);
             }
             const cadBlock* used = probe.addBlockToDocument(d.targetInfo());
             auto* placed = new cadBlockInst(&d.target, used != nullptr ? probe.getBlockId() : -1,
                                             Location2(20.0, 20.0));
             d.targetFloor().addObject(placed);
             return placed;
         }},
    };
}

// The block instances of floor 1 of the document, also those inside groups.
std::vector<cadBlockInst*> instancesOnFloor(Document& document)
{
    std::vector<cadBlockInst*> found;
    const std::function<void(lobject*)> look = [&found, &look](lobject* object) {
        if (auto* instance = dynamic_cast<cadBlockInst*>(object)) {
            found.push_back(instance);
        } else if (const auto* group = dynamic_cast<const Group*>(object)) {
            for (lobject* member : group->getMembers()) {
                look(member);
            }
        }
    };
    if (plan* floor = document.getFloorPlan(1)) {
        for (lobject* object : floor->getAnnotationList()) {
            look(object);
        }
    }
    return found;
}

// A placed block instance brought into another document whose slots hold
// other blocks at the source's numbers (a block alone, one nesting a chain
// of two more, one naming an empty slot): it names there a block that draws
// what the source's drew, the blocks it needs come along once each and the
// target's own blocks stay as they were; the target written and read back
// draws the same. Bringing a second instance of the block adds nothing.
TEST(BlockInstanceTransfer, APlacedInstanceNamesItsBlockInTheOtherDocument)
{
    UnitSystemGuard imperial(false);
    constexpr int kLoopBroken = 272032149;
    struct Case {
        const char* what;
        int32_t slot;
        int32_t blocksBrought;
    };
    const Case cases[] = {
        {"a block alone", 3, 1},
        {"a block nesting a chain of two", 5, 3},
        {"an empty slot", 6, 0},
    };
    for (const InstanceWay& way : instanceWaysIntoTheTarget()) {
        for (const Case& c : cases) {
            const std::string what = std::string(way.what) + ", " + c.what;
            NestedDocuments d;
            cadBlockInst& instance = placeInstance(d, c.slot);
            cadBlockInst& second = placeInstance(d, c.slot);
            const std::vector<std::string> sourceDrawing = drawnLines(instance.getBlock());
            ASSERT_EQ(sourceDrawing.size(), size_t(c.slot == 6 ? 0 : c.slot - 2)) << what;
            const auto sourceHeld = blocksAndDrawings(d.sourceInfo());
            const auto targetHeld = blocksAndDrawings(d.targetInfo());
            const int32_t targetCount = d.targetInfo().getCadBlocks().countObjects();

            testing_support::ReportWatch watch;
            cadBlockInst* brought = way.bring(d, instance);
            ASSERT_NE(brought, nullptr) << what;
            EXPECT_EQ(brought->getOwningDocument(), &d.target) << what;
            cadBlock* block = brought->getBlock();
            EXPECT_EQ(block == nullptr, c.slot == 6) << what;
            if (block != nullptr) {
                EXPECT_EQ(block, d.targetInfo().getCadBlocks().getAt(brought->getBlockId())) << what;
            }
            EXPECT_EQ(drawnLines(block), sourceDrawing) << what;
            EXPECT_EQ(d.targetInfo().getCadBlocks().countObjects(), targetCount + c.blocksBrought) << what;
            const auto targetAfter = blocksAndDrawings(d.targetInfo());
            ASSERT_GE(targetAfter.size(), targetHeld.size()) << what;
            for (size_t slot = 0; slot < targetHeld.size(); ++slot) {
                EXPECT_EQ(targetAfter[slot], targetHeld[slot]) << what << ": target slot " << slot;
            }
            EXPECT_EQ(blocksAndDrawings(d.sourceInfo()), sourceHeld) << what;

            cadBlockInst* again = way.bring(d, second);
            ASSERT_NE(again, nullptr) << what;
            EXPECT_EQ(again->getBlockId(), brought->getBlockId()) << what << ": the second shares the block";
            EXPECT_EQ(d.targetInfo().getCadBlocks().countObjects(), targetCount + c.blocksBrought) << what;

            memoryBufferIOStream out;
            d.target.write(out);
            Document reopened;
            memoryBufferIOStream in(out.bytes());
            reopened.read(in);
            const std::vector<cadBlockInst*> read = instancesOnFloor(reopened);
            ASSERT_EQ(read.size(), 2u) << what << ", reopened";
            for (cadBlockInst* shown : read) {
                EXPECT_EQ(drawnLines(shown->getBlock()), sourceDrawing) << what << ", reopened";
            }
            EXPECT_EQ(watch.countCode(kLoopBroken), 0) << what;
        }
    }
}

// Pasted back into its own document an instance names the block it was
// copied from, and no block is added.
TEST(BlockInstanceTransfer, AnInstancePastedIntoItsOwnDocumentNamesTheSameBlock)
{
    UnitSystemGuard imperial(false);
    NestedDocuments d;
    cadBlockInst& instance = placeInstance(d, 5);
    const int32_t count = d.sourceInfo().getCadBlocks().countObjects();
    auto* pasted = dynamic_cast<cadBlockInst*>(copyAndPaste(d.sourceFloor(), instance, d.sourceFloor()));
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->getBlockId(), 5);
    EXPECT_EQ(pasted->getBlock(), d.sourceInfo().getCadBlocks().getAt(5));
    EXPECT_EQ(d.sourceInfo().getCadBlocks().countObjects(), count);
}

// Breaking a loop of blocks changes the source's blocks: the source then
// has changes to save, once; a block without a loop leaves it unchanged.
TEST(BlockInstanceTransfer, BreakingALoopLeavesTheSourceWithChangesToSave)
{
    UnitSystemGuard imperial(false);
    for (const InstanceWay& way : instanceWaysIntoTheTarget()) {
        for (const bool loops : {true, false}) {
            const std::string what = std::string(way.what) + (loops ? ", a block holding itself" : ", no loop");
            TwoDocuments d;
            d.sourceInfo().getCadBlocks().setAt(
                3, loops ? nestingBlock(d.source, "Loop", Location2(3.0, -10.0), {3})
                         : nestingBlock(d.source, "Plain", Location2(3.0, -10.0), {}));
            cadBlockInst& instance = placeInstance(d, 3);
            cadBlockInst& second = placeInstance(d, 3);
            const int32_t unsaved = d.source.getUnsavedChanges();
            ASSERT_NE(way.bring(d, instance), nullptr) << what;
            EXPECT_EQ(d.source.getUnsavedChanges(), unsaved + (loops ? 1 : 0)) << what;
            ASSERT_NE(way.bring(d, second), nullptr) << what;
            EXPECT_EQ(d.source.getUnsavedChanges(), unsaved + (loops ? 1 : 0)) << what << ": broken once";
        }
    }
}

// An instance given its block directly (not by number) that moves into
// another document takes that block along into the other document's
// identities; the block stays out of both block lists and the instance
// still shows it.
TEST(BlockInstanceTransfer, AnInstanceGivenItsBlockDirectlyTakesItIntoTheOtherDocument)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        std::function<void(TwoDocuments&, cadBlockInst&)> move;
    };
    const Case cases[] = {
        {"told its new document",
         [](TwoDocuments& d, cadBlockInst& instance) {
             d.sourceFloor().removeAnnotation(&instance);
             instance.setDocument(d.target);
             d.targetFloor().addObject(&instance);
         }},
        {"moved onto a floor of the other document",
         [](TwoDocuments& d, cadBlockInst& instance) {
             d.sourceFloor().removeAnnotation(&instance);
             instance.moveToPlan(&d.targetFloor(), &d.sourceFloor());
             d.targetFloor().addObject(&instance);
         }},
    };
    for (const Case& c : cases) {
        NestedDocuments d;
        auto block = std::make_unique<cadBlock>(*d.sourceInfo().getCadBlocks().getAt(5));
        ASSERT_EQ(block->getDocument(), &d.source) << c.what;
        const std::vector<std::string> drawing = drawnLines(block.get());
        ASSERT_EQ(drawing.size(), 3u) << c.what;
        auto* instance = new cadBlockInst(&d.source);
        instance->setCachedBlock(block.get(), true);
        d.sourceFloor().addObject(instance);
        const auto sourceHeld = blocksAndDrawings(d.sourceInfo());
        const auto targetHeld = blocksAndDrawings(d.targetInfo());

        c.move(d, *instance);
        EXPECT_EQ(instance->getOwningDocument(), &d.target) << c.what;
        EXPECT_EQ(block->getDocument(), &d.target) << c.what;
        EXPECT_EQ(instance->getBlock(), block.get()) << c.what;
        EXPECT_EQ(instance->getBlockId(), -1) << c.what;
        EXPECT_EQ(blocksAndDrawings(d.targetInfo()), targetHeld) << c.what;
        EXPECT_EQ(blocksAndDrawings(d.sourceInfo()), sourceHeld) << c.what;
        instance->detachBlock();
    }
}

// --- Placing a copy of a block ---------------------------------------------------------

// A way of placing a block as a copy in a view, a row of a table.
struct PlacingCase {
    const char* what;
    bool throughLibrary;
    bool twinInTarget;
    int32_t blocksAdded;
};

// Places copies of a copy of the block in a view of the floor, directly or
// through a library element holding it.
class CopyPlacer {
public:
    CopyPlacer(plan& floor, const cadBlock& block, bool throughLibrary)
        : mHeld(std::make_shared<cadBlock>(block)), mElement(mHeld, true), mThroughLibrary(throughLibrary)
    {
        mView.setBasePlanPtr(&floor);
    }
    cadBlockInst* place(const Location2& point)
    {
        if (mThroughLibrary) {
            return dynamic_cast<cadBlockInst*>(mElement.createInstance(mView, point));
        }
        return mHeld->placeBlockCopyInView(mView, point, false);
    }

private:
    std::shared_ptr<cadBlock> mHeld;
    libObjectElement mElement;
    TovelView mView;
    bool mThroughLibrary;
};

// A block placed as a copy in a view of another document (as a library
// element holding a block places it) comes into that document's block list
// with the blocks it nests, once; the new instance on the view's floor names
// it, is centred on the point, joins the document and takes the layer new
// objects take. A block whose equal is in the list already adds nothing.
TEST(BlockPlacing, ACopyOfABlockPlacedInAViewIsNamedByAnInstanceThere)
{
    UnitSystemGuard imperial(false);
    const PlacingCase cases[] = {
        {"a block nesting a chain of two", false, false, 3},
        {"a block nesting a chain of two, placed from a library element", true, false, 3},
        {"a block whose equal the document holds", false, true, 0},
    };
    for (const PlacingCase& c : cases) {
        NestedDocuments d;
        // The twin is an equal block of the target's own (slot 1 draws
        // another line than any source block).
        cadBlock* placing = c.twinInTarget ? d.targetInfo().getCadBlocks().getAt(1)
                                           : d.sourceInfo().getCadBlocks().getAt(5);
        const std::vector<std::string> drawing = drawnLines(placing);
        const auto targetHeld = blocksAndDrawings(d.targetInfo());
        const int32_t count = d.targetInfo().getCadBlocks().countObjects();
        CopyPlacer placer(d.targetFloor(), *placing, c.throughLibrary);
        const Location2 point(40.0, 30.0);

        cadBlockInst* placed = placer.place(point);
        ASSERT_NE(placed, nullptr) << c.what;
        EXPECT_EQ(placed->getOwningDocument(), &d.target) << c.what;
        EXPECT_EQ(d.targetInfo().getCadBlocks().countObjects(), count + c.blocksAdded) << c.what;
        cadBlock* named = placed->getBlock();
        ASSERT_NE(named, nullptr) << c.what;
        EXPECT_EQ(named, d.targetInfo().getCadBlocks().getAt(placed->getBlockId())) << c.what;
        if (c.twinInTarget) {
            EXPECT_EQ(placed->getBlockId(), 1) << c.what;
        }
        EXPECT_EQ(drawnLines(named), drawing) << c.what;
        const auto targetAfter = blocksAndDrawings(d.targetInfo());
        for (size_t slot = 0; slot < targetHeld.size(); ++slot) {
            EXPECT_EQ(targetAfter[slot], targetHeld[slot]) << c.what << ": target slot " << slot;
        }
        // Centred on the point along its length axis, with the block's box.
        const pvector& axis = placed->getAxis();
        EXPECT_NEAR(axis.getStart().x + axis.getVector().dx * axis.getLength() / 2.0, point.x, 1e-9) << c.what;
        EXPECT_NEAR(axis.getStart().y + axis.getVector().dy * axis.getLength() / 2.0, point.y, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(axis.getLength(), placing->getAxis().getLength()) << c.what;
        EXPECT_DOUBLE_EQ(placed->getWidth(), placing->getWidth()) << c.what;
        EXPECT_EQ(placed->getLayerNumber(), gDefaultLayoutLayer) << c.what;
        EXPECT_EQ(instancesOnFloor(d.target), std::vector<cadBlockInst*>{placed}) << c.what;

        cadBlockInst* again = placer.place(point);
        ASSERT_NE(again, nullptr) << c.what;
        EXPECT_EQ(again->getBlockId(), placed->getBlockId()) << c.what << ": the second names the same block";
        EXPECT_EQ(d.targetInfo().getCadBlocks().countObjects(), count + c.blocksAdded) << c.what;
    }
}

// Without a floor, or with a floor whose document keeps no block list,
// nothing is placed.
TEST(BlockPlacing, NothingIsPlacedWithoutAFloorOrABlockList)
{
    UnitSystemGuard imperial(false);
    Document source;
    source.setGenInfo(std::make_unique<genPlanInfo>(&source));
    cadBlock* block = boxBlock(source, 4.0);
    source.getGenInfo()->getCadBlocks().setAt(0, block);
    TovelView noFloor;
    EXPECT_EQ(block->placeBlockCopyInView(noFloor, Location2(0.0, 0.0), false), nullptr);
    Document bare;
    bare.setFloorPlan(1, std::make_unique<plan>(&bare));
    TovelView bareView;
    bareView.setBasePlanPtr(bare.getFloorPlan(1));
    EXPECT_EQ(block->placeBlockCopyInView(bareView, Location2(0.0, 0.0), false), nullptr);
    EXPECT_TRUE(bare.getFloorPlan(1)->getAnnotationList().empty());
    EXPECT_EQ(source.getGenInfo()->getCadBlocks().countObjects(), 1);
}

// --- Groups holding cabinets and fixtures -------------------------------------------

// Whether any slot of the floor's cabinet list holds the object.
bool floorListsCabinet(plan& floor, const lobject* object)
{
    for (int32_t i = 0; i < floor.getCabinets().size(); ++i) {
        if (floor.getCabinets().getAt(i) != nullptr && floor.getCabinets().getAt(i) == object) {
            return true;
        }
    }
    return false;
}

// The groups among the floor's objects; no cabinet is among them.
std::vector<const Group*> groupsOn(plan& floor, const std::string& what)
{
    std::vector<const Group*> found;
    for (const lobject* object : floor.getAnnotationList()) {
        if (const auto* group = dynamic_cast<const Group*>(object)) {
            found.push_back(group);
        }
        EXPECT_EQ(dynamic_cast<const cabinet*>(object), nullptr) << what << ": a member among the floor's objects";
    }
    return found;
}

// The group holds a cabinet showing a door symbol and a group of one placed
// fixture, each once, and the floor's cabinet list holds neither; both
// symbols belong to the document and find the block of the box 3 long and
// the triangle 3 wide there.
void expectOwnsCabinetAndFixture(plan& floor, Document& document, const Group& group, const std::string& what)
{
    const std::vector<lobject*>& members = group.getMembers();
    ASSERT_EQ(members.size(), 2u) << what;
    const auto* box = dynamic_cast<const cabinet*>(members[0]);
    const auto* inner = dynamic_cast<const Group*>(members[1]);
    ASSERT_NE(box, nullptr) << what;
    ASSERT_NE(inner, nullptr) << what;
    ASSERT_EQ(inner->getMembers().size(), 1u) << what;
    const auto* fixture = dynamic_cast<const SymbolObject*>(inner->getMembers().front());
    ASSERT_NE(fixture, nullptr) << what;
    EXPECT_FALSE(floorListsCabinet(floor, box)) << what << ": the cabinet is also in the floor's cabinet list";
    EXPECT_FALSE(floorListsCabinet(floor, fixture)) << what << ": the fixture is also in the floor's cabinet list";
    for (const lobject* holder : {static_cast<const lobject*>(box), static_cast<const lobject*>(fixture)}) {
        const baseSymbol* symbol = shownSymbolOf(holder);
        ASSERT_NE(symbol, nullptr) << what;
        EXPECT_EQ(symbol->getDocument(), &document) << what;
        expectShowsBlockAndMesh(*symbol, *document.getGenInfo(), 3.0, what);
    }
}

// Writes the document and reads it back into the other.
void writeAndReadBack(Document& written, Document& read)
{
    memoryBufferIOStream out;
    written.write(out);
    memoryBufferIOStream in(out.bytes());
    read.read(in);
}

// Adds to the block an instance laid over its box that shows the element's
// block; its stored number names another block in every document.
void showLibraryBlock(cadBlock& block, libSymbolElement& element)
{
    auto* instance = new cadBlockInst();
    instance->setAxis(block.getAxis());
    instance->setWidth(block.getWidth());
    instance->setBlockId(0);
    instance->setLibrarySymbolElement(&element);
    instance->setOwnerBlock(&block);
    block.addContentObject(instance);
    block.registerContents();
}

// The library elements' instances among the instances of the list's blocks.
int32_t countLibraryInstances(genPlanInfo& info)
{
    int32_t count = 0;
    SparsePtrArray<cadBlock*>& blocks = info.getCadBlocks();
    for (int32_t slot = 0; slot < blocks.size(); ++slot) {
        const cadBlock* block = blocks.getAt(slot);
        for (int32_t i = 0; block != nullptr && i < block->getBlockList().size(); ++i) {
            const auto* instance = dynamic_cast<const cadBlockInst*>(block->getBlockList().getAt(i));
            count += instance != nullptr && instance->getLibrarySymbol() != nullptr ? 1 : 0;
        }
    }
    return count;
}

// A block placed as a copy in another document nests, besides a chain of
// the source's own blocks, an instance showing a library element's block,
// which itself nests an instance of another element's: in the document
// every one of those names, by number, a block of the document's list that
// draws what the element's did, and shows no element any more, so the
// placed block draws the same once the document is written and read back
// (without the library). The source's block still shows its elements. A
// block whose equal the document holds leaves that block's nested
// instances the same way.
TEST(BlockPlacing, InstancesNestedInAPlacedBlockNameTheLibraryBlocksTheyShowInTheDocument)
{
    UnitSystemGuard imperial(false);
    Document library;
    libSymbolElement leafElement(nullptr);
    leafElement.setBlock(std::unique_ptr<cadBlock>(nestingBlock(library, "Library leaf", Location2(7.0, -10.0), {})));
    libSymbolElement middleElement(nullptr);
    auto middle = std::unique_ptr<cadBlock>(nestingBlock(library, "Library middle", Location2(8.0, -10.0), {}));
    showLibraryBlock(*middle, leafElement);
    middleElement.setBlock(std::move(middle));

    const PlacingCase cases[] = {
        {"placed as a copy in a view", false, false, 4},
        {"placed from a library element holding the block", true, false, 4},
        {"the document holding its equal", false, true, 2},
    };
    for (const PlacingCase& c : cases) {
        NestedDocuments d;
        // Slot 7 of the source: a line, the source's leaf (slot 3) and the
        // library's middle.
        cadBlock* placing = nestingBlock(d.source, "Placed", Location2(6.0, -10.0), {3});
        showLibraryBlock(*placing, middleElement);
        d.sourceInfo().getCadBlocks().setAt(7, placing);
        if (c.twinInTarget) {
            cadBlock* twin = nestingBlock(d.target, "Placed", Location2(6.0, -10.0), {7});
            showLibraryBlock(*twin, middleElement);
            d.targetInfo().getCadBlocks().setAt(7, nestingBlock(d.target, "Leaf", Location2(3.0, -10.0), {}));
            d.targetInfo().getCadBlocks().setAt(8, twin);
        }
        const std::vector<std::string> drawing = drawnLines(placing);
        ASSERT_EQ(drawing.size(), 4u) << c.what << ": the source draws every level";
        const auto sourceHeld = blocksAndDrawings(d.sourceInfo());
        const int32_t count = d.targetInfo().getCadBlocks().countObjects();
        CopyPlacer placer(d.targetFloor(), *placing, c.throughLibrary);
        const Location2 point(40.0, 30.0);

        cadBlockInst* placed = placer.place(point);
        ASSERT_NE(placed, nullptr) << c.what;
        if (c.twinInTarget) {
            EXPECT_EQ(placed->getBlockId(), 8) << c.what << ": the document's equal serves";
        }
        EXPECT_EQ(d.targetInfo().getCadBlocks().countObjects(), count + c.blocksAdded) << c.what;
        EXPECT_EQ(countLibraryInstances(d.targetInfo()), 0) << c.what;
        EXPECT_EQ(drawnLines(placed->getBlock()), drawing) << c.what;
        EXPECT_EQ(blocksAndDrawings(d.sourceInfo()), sourceHeld) << c.what;
        EXPECT_EQ(countLibraryInstances(d.sourceInfo()), 1) << c.what << ": the source's block keeps its element";
        EXPECT_EQ(middleElement.getBlock()->getBlockList().countObjects(), 2) << c.what;

        cadBlockInst* again = placer.place(point);
        ASSERT_NE(again, nullptr) << c.what;
        EXPECT_EQ(again->getBlockId(), placed->getBlockId()) << c.what << ": the second names the same block";
        EXPECT_EQ(d.targetInfo().getCadBlocks().countObjects(), count + c.blocksAdded) << c.what;

        Document reopened;
        writeAndReadBack(d.target, reopened);
        ASSERT_NE(reopened.getGenInfo(), nullptr) << c.what;
        EXPECT_EQ(drawnLines(reopened.getGenInfo()->getCadBlocks().getAt(placed->getBlockId())), drawing)
            << c.what << ", reopened";
    }
}

// A group holding a cabinet and a group of one placed fixture, copied and
// pasted into its own document and into another: the group alone owns its
// members (the floor's cabinet list, which deletes what it holds, takes
// neither in), the cabinet's and the fixture's symbols find their block and
// mesh where they are pasted, once for both, and the documents close. The
// pasted-into document and the source, written and read back, hold the
// group's members once, drawing from their block, and close too.
TEST(SymbolDocumentTransfer, AGroupHoldingACabinetAndAFixtureIsOwnedOnceAndFindsItsBlockAndMeshWherePasted)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        bool sameDocument;
    };
    const Case cases[] = {
        {"a group pasted into another document", false},
        {"a group pasted into its own document", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoDocuments d;
        cabinet* box = cabinetShowingTheSymbol(d);
        auto inner = std::make_unique<Group>();
        inner->addMember(std::make_unique<SymbolObject>(*d.symbol, &d.sourceFloor()));
        auto* outer = new Group();
        outer->addMember(std::unique_ptr<lobject>(box));
        outer->addMember(std::move(inner));
        d.sourceFloor().addObject(outer);
        expectOwnsCabinetAndFixture(d.sourceFloor(), d.source, *outer, "the original");

        Document& into = c.sameDocument ? d.source : d.target;
        plan& floor = c.sameDocument ? d.sourceFloor() : d.targetFloor();
        genPlanInfo& info = *into.getGenInfo();
        const int32_t blocksBefore = info.getCadBlocks().countObjects();
        const size_t meshesBefore = info.getSymbolDxfMap().size();
        auto* pasted = dynamic_cast<Group*>(copyAndPaste(d.sourceFloor(), *outer, floor));
        ASSERT_NE(pasted, nullptr);
        expectOwnsCabinetAndFixture(floor, into, *pasted, "the pasted group");
        expectOwnsCabinetAndFixture(d.sourceFloor(), d.source, *outer, "the original after the paste");
        // Into its own document the entries the symbols came with serve;
        // another gains one block and one mesh for both symbols.
        const int32_t added = c.sameDocument ? 0 : 1;
        EXPECT_EQ(info.getCadBlocks().countObjects(), blocksBefore + added);
        EXPECT_EQ(info.getSymbolDxfMap().size(), meshesBefore + size_t(added));
        EXPECT_EQ(d.sourceInfo().getCadBlocks().countObjects(), 3);
        EXPECT_EQ(d.sourceInfo().getSymbolDxfMap().size(), 3u);
        EXPECT_EQ(groupsOn(floor, "pasted into").size(), c.sameDocument ? 2u : 1u);

        for (Document* written : {&d.source, &d.target}) {
            const std::string what = written == &d.source ? "the source reopened" : "the target reopened";
            Document reopened;
            writeAndReadBack(*written, reopened);
            ASSERT_NE(reopened.getGenInfo(), nullptr) << what;
            ASSERT_NE(reopened.getFloorPlan(1), nullptr) << what;
            plan& read = *reopened.getFloorPlan(1);
            const std::vector<const Group*> groups = groupsOn(read, what);
            const size_t expected = written == &d.source ? (c.sameDocument ? 2u : 1u) : (c.sameDocument ? 0u : 1u);
            EXPECT_EQ(groups.size(), expected) << what;
            for (const Group* group : groups) {
                expectOwnsCabinetAndFixture(read, reopened, *group, what);
            }
        }
    }
}

// Adds materials of the names to the document's table, in order.
void addMaterialsNamed(genPlanInfo& info, std::initializer_list<const char*> names)
{
    for (const char* name : names) {
        auto material = std::make_shared<matDesc>();
        material->setName(name);
        ASSERT_TRUE(info.addSharedMaterial(material));
    }
}

// The name the number stands for in the table; "" for none.
std::string materialNameOf(const genPlanInfo& info, int16_t number)
{
    const matDesc* material = info.getMatDesc(number);
    return material != nullptr ? material->getName() : std::string();
}

// A cabinet inside a nested group, copied and pasted with the group, keeps
// its materials by name as a cabinet copied alone does: in another document
// each slot takes that document's number for the same name and a name it
// lacks is added; back in its own document every number stays as it was,
// the second of two materials of one name too.
TEST(SymbolDocumentTransfer, ACabinetInsideAPastedGroupKeepsItsMaterialsByName)
{
    UnitSystemGuard imperial(false);
    struct Case {
        const char* what;
        bool sameDocument;
        int16_t granite;
        int16_t oak;
        int16_t brick;
        int32_t added;
    };
    // The source's table: Oak 0, Granite 1, Brick 2, Oak 3; the target's:
    // Glass 0, Steel 1, Granite 2, Oak 3, with no Brick (added as 4).
    const Case cases[] = {
        {"a group pasted into another document", false, 2, 3, 4, 1},
        {"a group pasted into its own document", true, 1, 3, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TwoDocuments d;
        ASSERT_EQ(d.sourceInfo().getMaterialCount(), 0);
        ASSERT_EQ(d.targetInfo().getMaterialCount(), 0);
        addMaterialsNamed(d.sourceInfo(), {"Oak", "Granite", "Brick", "Oak"});
        addMaterialsNamed(d.targetInfo(), {"Glass", "Steel", "Granite", "Oak"});
        cabinet* box = cabinetShowingTheSymbol(d);
        box->setMaterialNumber(0, 1);
        box->setMaterialNumber(1, 3);
        box->setMaterialNumber(5, 2);
        auto inner = std::make_unique<Group>();
        inner->addMember(std::unique_ptr<lobject>(box));
        auto* outer = new Group();
        outer->addMember(std::move(inner));
        d.sourceFloor().addObject(outer);

        genPlanInfo& info = c.sameDocument ? d.sourceInfo() : d.targetInfo();
        const int32_t tableBefore = info.getMaterialCount();
        auto* pasted = dynamic_cast<Group*>(
            copyAndPaste(d.sourceFloor(), *outer, c.sameDocument ? d.sourceFloor() : d.targetFloor()));
        ASSERT_NE(pasted, nullptr);
        ASSERT_EQ(pasted->getMembers().size(), 1u);
        const auto* pastedInner = dynamic_cast<const Group*>(pasted->getMembers().front());
        ASSERT_NE(pastedInner, nullptr);
        ASSERT_EQ(pastedInner->getMembers().size(), 1u);
        const auto* copy = dynamic_cast<const cabinet*>(pastedInner->getMembers().front());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(materialNameOf(info, copy->getMaterialNumber(0)), "Granite");
        EXPECT_EQ(materialNameOf(info, copy->getMaterialNumber(1)), "Oak");
        EXPECT_EQ(materialNameOf(info, copy->getMaterialNumber(5)), "Brick");
        EXPECT_EQ(copy->getMaterialNumber(0), c.granite);
        EXPECT_EQ(copy->getMaterialNumber(1), c.oak);
        EXPECT_EQ(copy->getMaterialNumber(5), c.brick);
        EXPECT_EQ(info.getMaterialCount(), tableBefore + c.added);
        EXPECT_TRUE(copy->hasNoMaterials());
        // The original keeps its numbers and records nothing.
        EXPECT_EQ(box->getMaterialNumber(0), 1);
        EXPECT_EQ(box->getMaterialNumber(1), 3);
        EXPECT_EQ(box->getMaterialNumber(5), 2);
        EXPECT_TRUE(box->hasNoMaterials());
    }
}

} // namespace
