// A library symbol that joins another document takes its plan block and its
// mesh into that document's tables, once, whichever way it gets there: asked
// to join, moved, copied into a plan, placed from a library, or with the
// object that owns it; a symbol read from a stream joins the stream's
// document without copying anything, the stream bringing its tables; a
// placed fixture or a cabinet copied and pasted brings its symbols' blocks
// and meshes into the document it is pasted into.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cad/Line.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "cad/polyLine.h"
#include "cabinets/cabinet.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "document/genPlanInfo.h"
#include "document/plan.h"
#include "edit/CopyManager.h"
#include "edit/edit.h"
#include "shell/TovelView.h"
#include "library/libSymbolElement.h"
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
            auto* box = new cabinet(cabinet::kBase, &d.sourceInfo());
            box->setPlan(&d.sourceFloor());
            box->setSequenceNumber(d.sourceFloor().addCabinet(box));
            box->setWidth(24 * 16);
            box->setTopHeight(36 * 16);
            box->buildStandardFront();
            auto* door = new baseSymbol(&d.source);
            door->setStoreIndices(2, 2);
            box->setDoorSymbol(door);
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

} // namespace
