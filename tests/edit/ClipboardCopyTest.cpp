// Copy and paste through the clipboard: the kind a paste prefers, the names
// Paste Special lists, the plan bytes a copy puts on the clipboard (a whole
// plan document), and what a paste makes of them, damaged bytes included.
#include <cstdint>
#include <algorithm>
#include <map>
#include <typeinfo>
#include <stdexcept>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cabinets/CabinetWallFloor.h"
#include "cabinets/cabinet.h"
#include "cad/sunShadow.h"
#include "dimensions/dimenLine.h"
#include "EditTestSupport.h"
#include "edit/EditBehavior.h"
#include "edit/EditCreateObject.h"
#include "shell/CommandIds.h"
#include "document/Document.h"
#include "document/plan.h"
#include "edit/ClipboardAccess.h"
#include "edit/FreePlanObject.h"
#include "electrical/Electrical.h"
#include "edit/CopyPasteInPlaceCommand.h"
#include "edit/EditBehaviorFactory.h"
#include "edit/CopyData.h"
#include "edit/CopyManager.h"
#include "edit/PlanCopyData.h"
#include "edit/FrameCommands.h"
#include "edit/edit.h"
#include "common/ReportWatch.h"
#include "cad/BoxInterface.h"
#include "cad/CadRect.h"
#include "cad/Line.h"
#include "platform/platForm.h"
#include "text/RichText.h"
#include "text/RichTextRenderer.h"
#include "document/genPlanInfo.h"
#include "foundation/devTrans.h"
#include "text/TextBox.h"
#include "text/textObj.h"
#include "error/VixException.h"
#include "foundation/BoundingBox.h"
#include "model/SnapTestSupport.h"
#include "model/idManager.h"
#include "model/managedObject.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"
#include "draw/lineStyleList.h"
#include "wall/WallVertex.h"
#include "shell/TovelView.h"
#include "openings/LibraryOpeningPlacing.h"
#include "openings/opening.h"
#include "view3d/viewScene.h"
#include "rooms/room.h"
#include "wall/Wall.h"

namespace {

// Installs a clipboard held in memory for one test and puts back the one
// before.
class MemoryClipboardScope {
public:
    MemoryClipboardScope()
    {
        auto memory = std::make_unique<MemoryClipboard>();
        mClipboard = memory.get();
        mPrevious = ClipboardAccess::getInstance().setBackend(std::move(memory));
    }
    ~MemoryClipboardScope() { ClipboardAccess::getInstance().setBackend(std::move(mPrevious)); }
    MemoryClipboard& clipboard() { return *mClipboard; }

private:
    MemoryClipboard* mClipboard = nullptr;
    std::unique_ptr<ClipboardBackend> mPrevious;
};

ClipboardContent contentOf(std::initializer_list<int32_t> kinds)
{
    ClipboardContent content;
    for (const int32_t kind : kinds) {
        switch (kind) {
        case kClipModelObjects:
            content.planBytes = std::vector<uint8_t>{1};
            break;
        case kClipEditAreaModelObjects:
            content.planBytes = std::vector<uint8_t>{1};
            content.editArea = true;
            break;
        case kClipBitmap:
            content.bitmap = ClipboardBitmap{1, 1, {0}};
            break;
        case kClipText:
            content.text = "t";
            break;
        case kClipEnhMetafile:
            content.metafile = "<svg/>";
            break;
        case kClipFileNames:
            content.fileNames = std::vector<std::string>{"a.plan"};
            break;
        case kClipHtml:
            content.html = "<p/>";
            break;
        case kClipRichText:
            content.richText = "{\\rtf1}";
            break;
        default:
            break;
        }
    }
    return content;
}

} // namespace

TEST(ClipboardKinds, APasteTakesTheBestKindTheClipboardOffers)
{
    struct Case {
        std::initializer_list<int32_t> offered;
        int32_t best;
    };
    const Case cases[] = {
        {{kClipModelObjects, kClipBitmap}, kClipModelObjects},
        {{kClipText, kClipRichText}, kClipRichText},
        {{kClipHtml}, kClipHtml},
        {{}, kClipUnknown},
        {{kClipEditAreaModelObjects, kClipRichText}, kClipEditAreaModelObjects},
        {{kClipBitmap, kClipEnhMetafile, kClipText}, kClipBitmap},
        {{kClipEnhMetafile, kClipText, kClipFileNames}, kClipEnhMetafile},
        {{kClipText, kClipHtml, kClipFileNames}, kClipText},
        {{kClipFileNames, kClipHtml}, kClipHtml},
        {{kClipFileNames}, kClipFileNames},
    };
    MemoryClipboardScope scope;
    for (const Case& c : cases) {
        scope.clipboard().content() = contentOf(c.offered);
        EXPECT_EQ(ClipboardAccess::getInstance().getBestKind(), c.best);
    }
    // The preference order itself, one kind offered beside each later one.
    EXPECT_EQ(clipboardKindPreference(), (std::vector<int32_t>{1, 4, 8, 2, 5, 3, 7, 6}));
    // Codes outside the table are never offered.
    scope.clipboard().content() = contentOf({kClipModelObjects, kClipText});
    EXPECT_FALSE(ClipboardAccess::getInstance().isKindAvailable(0));
    EXPECT_FALSE(ClipboardAccess::getInstance().isKindAvailable(9));
    EXPECT_FALSE(ClipboardAccess::getInstance().isKindAvailable(-1));
}

// Paste takes the best kind it can put into a plan and is offered only
// while there is one: HTML or a metafile alone leaves it greyed, and a
// metafile beside text gives way to the text.
TEST(ClipboardKinds, PasteIsOfferedOnlyForWhatItPutsIntoAPlan)
{
    struct Case {
        std::initializer_list<int32_t> offered;
        int32_t pasted;
    };
    const Case cases[] = {
        {{kClipBitmap}, kClipBitmap},
        {{kClipEnhMetafile}, kClipUnknown},
        {{kClipRichText}, kClipRichText},
        {{kClipHtml}, kClipUnknown},
        {{kClipBitmap, kClipEnhMetafile, kClipHtml, kClipRichText}, kClipRichText},
        {{kClipText, kClipRichText}, kClipRichText},
        {{kClipBitmap, kClipText}, kClipBitmap},
        {{kClipEnhMetafile, kClipText}, kClipText},
        {{kClipHtml, kClipFileNames}, kClipFileNames},
        {{kClipModelObjects, kClipBitmap}, kClipModelObjects},
        {{kClipEditAreaModelObjects, kClipRichText}, kClipEditAreaModelObjects},
    };
    MemoryClipboardScope scope;
    CopyManager& manager = CopyManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        scope.clipboard().content() = contentOf(c.offered);
        EXPECT_EQ(manager.getPasteKind(), c.pasted);
        EXPECT_EQ(manager.canPaste(), c.pasted != kClipUnknown);
    }
}

TEST(ClipboardKinds, PasteSpecialNamesEveryKind)
{
    std::map<int32_t, std::string> names;
    getKindNames(names);
    const std::map<int32_t, std::string> expected{
        {0, "Unknown"},
        {1, "Model Objects"},
        {2, "Device Independent Bitmap"},
        {3, "Text"},
        {4, "Edit Area Model Objects"},
        {5, "Picture (Enhanced Windows Metafile)"},
        {6, "File Name"},
        {7, "HTML (unformatted)"},
        {8, "Rich Text(RTF)"},
    };
    EXPECT_EQ(names, expected);
}

TEST(ClipboardKinds, EitherPlanFormatIsReadAsPlanBytes)
{
    MemoryClipboardScope scope;
    std::vector<uint8_t> bytes;
    for (const bool editArea : {false, true}) {
        scope.clipboard().content() = ClipboardContent();
        scope.clipboard().content().planBytes = std::vector<uint8_t>{7, 8, 9};
        scope.clipboard().content().editArea = editArea;
        ASSERT_TRUE(ClipboardAccess::getInstance().readPlanBytes(bytes));
        EXPECT_EQ(bytes, (std::vector<uint8_t>{7, 8, 9}));
    }
    scope.clipboard().content() = contentOf({kClipText, kClipBitmap});
    EXPECT_FALSE(ClipboardAccess::getInstance().readPlanBytes(bytes));
    EXPECT_TRUE(bytes.empty());
}

namespace {

// An object the plan never stores.
class NotStored : public snaptest::TargetObject {
public:
    bool isWrittenAsRecord() const override { return false; }
};

// Two walls of a floor, copied by an edit that selects both.
struct TwoWalls : CabinetWallFloor {
    TovelView view;
    Wall* first = nullptr;
    Wall* second = nullptr;

    TwoWalls()
    {
        first = wall({0, 0}, {200, 0});
        second = wall({0, 100}, {200, 100});
        view.setBasePlanPtr(floor);
    }
    bool copyBoth()
    {
        edit controller(view);
        controller.selectObjects({first, second});
        return CopyManager::getInstance().copy(controller);
    }
    // Pastes the clipboard into the floor with a click at the point.
    bool pasteAt(const Location2& click, std::vector<lobject*>& pasted)
    {
        pasteInfo info;
        info.destPlan = floor;
        info.view = &view;
        info.clickPoint = click;
        return CopyManager::getInstance().paste(info, pasted);
    }
};

std::vector<Wall*> wallsOf(plan& floorPlan)
{
    std::vector<Wall*> walls;
    for (int32_t i = 0; i < floorPlan.getWalls().size(); ++i) {
        if (Wall* wall = floorPlan.getWalls().getAt(i)) {
            walls.push_back(wall);
        }
    }
    return walls;
}

} // namespace

TEST(PlanCopy, ACopyPutsAPlanDocumentOnTheClipboard)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    ASSERT_TRUE(doc.copyBoth());
    const ClipboardContent& held = scope.clipboard().content();
    ASSERT_TRUE(held.planBytes.has_value());
    EXPECT_FALSE(held.editArea);
    // Two objects: the plan format alone.
    EXPECT_FALSE(held.text.has_value());
    EXPECT_FALSE(held.richText.has_value());
    EXPECT_FALSE(held.bitmap.has_value());
    const std::vector<uint8_t>& bytes = *held.planBytes;
    // The plan-file header: magic 0x7E01, version 1537, document kind 1.
    const std::vector<uint8_t> header{0x01, 0x7E, 0x01, 0x06, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00};
    ASSERT_GE(bytes.size(), header.size());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + 10), header);

    // Read back, the document carries the clipboard mark and the two walls
    // on floor 1 where they were.
    PlanCopyData payload;
    ASSERT_TRUE(payload.fromBytes(bytes));
    EXPECT_NE(payload.getDocument()->getDocFlags() & Document::kClipboardDocumentFlag, 0u);
    const std::vector<lobject*> objects = payload.collectObjects();
    ASSERT_EQ(objects.size(), 2u);
    std::vector<Wall*> walls = wallsOf(*payload.getFloor());
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[0]->getReferenceLine().getStart(), Location2(0, 0));
    EXPECT_EQ(walls[0]->getReferenceLine().getEndPoint(ENDV), Location2(200, 0));
    EXPECT_EQ(walls[1]->getReferenceLine().getStart(), Location2(0, 100));
    EXPECT_EQ(walls[1]->getReferenceLine().getEndPoint(ENDV), Location2(200, 100));
}

TEST(PlanCopy, APasteMovesTheCopyFromTheCentreOfItsBoundsToTheClick)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    ASSERT_TRUE(doc.copyBoth());
    ASSERT_TRUE(CopyManager::getInstance().canPaste());
    // The walls' bounds, 6-inch walls included, are centred on (100, 50).
    struct Case {
        Location2 click;
        Location2 firstStart;
    };
    const Case cases[] = {
        {{10, 10}, {-90, -40}},
        // A click on the reference point moves nothing.
        {{100, 50}, {0, 0}},
    };
    for (const Case& c : cases) {
        pasteInfo info;
        info.destPlan = doc.floor;
        info.view = &doc.view;
        info.clickPoint = c.click;
        std::vector<lobject*> pasted;
        ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
        ASSERT_EQ(pasted.size(), 2u);
        auto* wall = dynamic_cast<Wall*>(pasted[0]);
        ASSERT_NE(wall, nullptr);
        EXPECT_NEAR(wall->getReferenceLine().getStart().x, c.firstStart.x, 1e-9);
        EXPECT_NEAR(wall->getReferenceLine().getStart().y, c.firstStart.y, 1e-9);
        EXPECT_NE(pasted[0], doc.first);
        EXPECT_NE(pasted[1], doc.second);
    }
    // The floor holds the originals and both pastes.
    EXPECT_EQ(wallsOf(*doc.floor).size(), 6u);
    // Paste Hold Position: the copied coordinates, whatever the click.
    CopyManager& manager = CopyManager::getInstance();
    manager.setPastingWithoutClick(true);
    pasteInfo info;
    info.destPlan = doc.floor;
    info.view = &doc.view;
    info.clickPoint = Location2(500, 500);
    std::vector<lobject*> pasted;
    const bool ok = manager.paste(info, pasted);
    manager.setPastingWithoutClick(false);
    ASSERT_TRUE(ok);
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(dynamic_cast<Wall*>(pasted[1])->getReferenceLine().getStart(), Location2(0, 100));
}

TEST(PlanCopy, APasteIntoAnotherDocumentNeedsNoSourceDocument)
{
    MemoryClipboardScope scope;
    auto source = std::make_unique<TwoWalls>();
    ASSERT_TRUE(source->copyBoth());
    source.reset();
    CabinetFloor target;
    pasteInfo info;
    info.destPlan = target.floor;
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    std::vector<Wall*> walls = wallsOf(*target.floor);
    ASSERT_EQ(walls.size(), 2u);
    EXPECT_EQ(walls[1]->getReferenceLine().getEndPoint(ENDV), Location2(200, 100));
}

TEST(PlanCopy, APastedPlatformStandsInTheFloorsPlatformList)
{
    MemoryClipboardScope scope;
    CabinetFloor source;
    auto* platform = new platForm;
    const Location2 c[4] = {{0, 0}, {120, 0}, {120, 80}, {0, 80}};
    for (int i = 0; i < 4; ++i) {
        platform->appendEdge(new Line(pvector(c[i], c[(i + 1) % 4])));
    }
    platform->recalculate();
    platform->setPlatKind(platForm::kFloor);
    ASSERT_GE(source.floor->addPlatform(platform, -1), 0);
    TovelView sourceView;
    sourceView.setBasePlanPtr(source.floor);
    {
        edit controller(sourceView);
        controller.selectObjects({platform});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    CabinetFloor target;
    TovelView view;
    view.setBasePlanPtr(target.floor);
    pasteInfo info;
    info.destPlan = target.floor;
    info.view = &view;
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    ASSERT_EQ(pasted.size(), 1u);
    auto* copy = dynamic_cast<platForm*>(pasted[0]);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, platform);
    EXPECT_EQ(copy->getPlatformPlan(), target.floor);
    ASSERT_GE(copy->getListIndex(), 0);
    EXPECT_EQ(target.floor->getPlatforms().getAt(copy->getListIndex()), copy);
    EXPECT_FALSE(target.floor->holdsObject(copy));
    EXPECT_TRUE(target.floor->getAnnotationList().empty());
}

TEST(PlanCopy, ACopyOfNothingThatCanTravelLeavesTheClipboardAndCopiesNothing)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    scope.clipboard().content() = contentOf({kClipText});
    // An object that is never stored cannot travel: a Cut of it alone must
    // not delete it.
    NotStored kept;
    kept.initForPlan(doc.floor, nullptr);
    for (const std::vector<lobject*>& selection : {std::vector<lobject*>{}, std::vector<lobject*>{&kept}}) {
        edit controller(doc.view);
        controller.selectObjects(selection);
        EXPECT_FALSE(CopyManager::getInstance().copy(controller)) << selection.size() << " selected";
        EXPECT_TRUE(scope.clipboard().content().text.has_value());
        EXPECT_FALSE(scope.clipboard().content().planBytes.has_value());
        EXPECT_EQ(ClipboardAccess::getInstance().getBestKind(), kClipText);
    }
}

TEST(PlanCopy, AClipboardThatRefusesTheCopyMakesTheCopyFail)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    scope.clipboard().setRefusing(true);
    EXPECT_FALSE(doc.copyBoth());
    EXPECT_FALSE(CopyManager::getInstance().canPaste());
}

TEST(PlanCopy, DamagedPlanBytesPasteNothing)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    ASSERT_TRUE(doc.copyBoth());
    const std::vector<uint8_t> whole = *scope.clipboard().content().planBytes;
    const size_t before = wallsOf(*doc.floor).size();
    std::vector<std::vector<uint8_t>> damaged;
    for (const size_t length : {size_t(0), size_t(3), size_t(10), whole.size() - 1}) {
        damaged.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
    }
    // Cut anywhere along the stream (through the walls' records too).
    for (size_t eighth = 1; eighth < 8; ++eighth) {
        damaged.emplace_back(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(whole.size() * eighth / 8));
    }
    // A count of the header made huge.
    std::vector<uint8_t> wrongMagic = whole;
    wrongMagic[0] = 0x02;
    damaged.push_back(wrongMagic);
    for (const std::vector<uint8_t>& bytes : damaged) {
        scope.clipboard().content().planBytes = bytes;
        PlanCopyData payload;
        EXPECT_FALSE(payload.fromBytes(bytes)) << bytes.size() << " bytes";
        EXPECT_FALSE(payload.hasData());
        pasteInfo info;
        info.destPlan = doc.floor;
        std::vector<lobject*> pasted;
        EXPECT_FALSE(CopyManager::getInstance().paste(info, pasted)) << bytes.size() << " bytes";
        EXPECT_TRUE(pasted.empty());
    }
    EXPECT_EQ(wallsOf(*doc.floor).size(), before);
}

namespace {

// An object whose owner is another object (a window's wall).
class OwnedObject : public snaptest::TargetObject {
public:
    explicit OwnedObject(lobject* owner = nullptr) : mOwner(owner) {}
    lobject* getOwner() const override { return mOwner; }

private:
    lobject* mOwner;
};

} // namespace

TEST(PlanCopy, AMemberTravelsInsideItsOwnerOnly)
{
    OwnedObject wall;
    OwnedObject window(&wall);
    OwnedObject inner(&window);
    OwnedObject other;
    OwnedObject alone(&other);
    // The window and what it holds go with the wall; a member whose owner is
    // not listed travels itself; a second listing goes.
    std::vector<lobject*> list{&window, &inner, &wall, &alone, &wall};
    removeMemberObjects(list);
    EXPECT_EQ(list, (std::vector<lobject*>{&wall, &alone}));
}

TEST(PlanCopy, OneTextGoesAsPlanObjectsAndAsText)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    auto* text = new textObj(&doc.document);
    text->setText("North side");
    text->initForPlan(doc.floor, nullptr);
    doc.floor->addObject(text);
    {
        edit controller(doc.view);
        controller.selectObjects({text});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    const ClipboardContent& held = scope.clipboard().content();
    EXPECT_TRUE(held.planBytes.has_value());
    ASSERT_TRUE(held.text.has_value());
    EXPECT_EQ(*held.text, "North side");
    // A plan payload wins over the text that goes beside it.
    EXPECT_EQ(ClipboardAccess::getInstance().getBestKind(), kClipModelObjects);
    // With the walls too: the plan format alone.
    {
        edit controller(doc.view);
        controller.selectObjects({text, doc.first});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    EXPECT_FALSE(scope.clipboard().content().text.has_value());
}

TEST(ClipboardPaste, ATextIsPastedAsATextObjectOfThePlan)
{
    MemoryClipboardScope scope;
    CabinetFloor target;
    scope.clipboard().content().text = "Pasted words";
    ASSERT_TRUE(CopyManager::getInstance().canPaste());
    EXPECT_TRUE(CopyManager::pastesWithoutPlacement(CopyManager::getInstance().getPasteKind()));
    pasteInfo info;
    info.destPlan = target.floor;
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    ASSERT_EQ(pasted.size(), 1u);
    auto* text = dynamic_cast<textObj*>(pasted.front());
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getText(), "Pasted words");
    // Without a view its box starts at the plan's origin; it is the plan's
    // default text box, wider than high, so that it reads across.
    EXPECT_EQ(text->getAxis().getStart(), Location2());
    EXPECT_GT(text->getWidth(), 2.0 * text->getLength());
    EXPECT_TRUE(target.floor->holdsObject(text));
}

TEST(ClipboardPaste, FileNamesAreOpenedInTheirOrderAndPlaceNothing)
{
    MemoryClipboardScope scope;
    CabinetFloor target;
    scope.clipboard().content().fileNames = std::vector<std::string>{"/p/one.plan", "/p/two.plan", "/p/three.layout"};
    std::vector<std::pair<int32_t, std::string>> posted;
    const FrameTextCommandPoster before = setFrameTextCommandPoster(
        [&posted](int32_t command, const std::string& text) { posted.emplace_back(command, text); });
    pasteInfo info;
    info.destPlan = target.floor;
    std::vector<lobject*> pasted;
    const bool ok = CopyManager::getInstance().paste(info, pasted);
    setFrameTextCommandPoster(before);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(pasted.empty());
    const std::vector<std::pair<int32_t, std::string>> expected{
        {23453, "/p/one.plan"}, {23453, "/p/two.plan"}, {23453, "/p/three.layout"}};
    EXPECT_EQ(posted, expected);
    EXPECT_TRUE(target.floor->getAnnotationList().empty());
}

TEST(ClipboardPaste, HtmlAloneCanBeChosenButPastesNothing)
{
    MemoryClipboardScope scope;
    CabinetFloor target;
    scope.clipboard().content().html = "<b>words</b>";
    EXPECT_EQ(ClipboardAccess::getInstance().getBestKind(), kClipHtml);
    pasteInfo info;
    info.destPlan = target.floor;
    std::vector<lobject*> pasted;
    EXPECT_FALSE(CopyManager::getInstance().paste(info, pasted));
    EXPECT_TRUE(pasted.empty());
    EXPECT_TRUE(target.floor->getAnnotationList().empty());
    // An empty clipboard offers nothing to paste.
    scope.clipboard().clear();
    EXPECT_FALSE(CopyManager::getInstance().canPaste());
    EXPECT_EQ(ClipboardAccess::getInstance().getBestKind(), kClipUnknown);
}

TEST(ClipboardPaste, APlanPayloadWithoutObjectsSaysSoAndPastesNothing)
{
    MemoryClipboardScope scope;
    CabinetFloor target;
    PlanCopyData empty;
    empty.reset();
    scope.clipboard().content().planBytes = empty.toBytes();
    ASSERT_FALSE(scope.clipboard().content().planBytes->empty());
    testing_support::ReportWatch watch;
    pasteInfo info;
    info.destPlan = target.floor;
    info.clickPoint = Location2(10, 10);
    std::vector<lobject*> pasted;
    EXPECT_FALSE(CopyManager::getInstance().paste(info, pasted));
    EXPECT_TRUE(pasted.empty());
    EXPECT_EQ(watch.countCode(272032173), 1);
    EXPECT_TRUE(info.messageShown);
}

TEST(ClipboardPaste, ALayoutTakesTheDrawingObjectsAndNamesTheOthersOnce)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    auto* line = new Line(pvector(Location2(0, 50), Location2(200, 50)));
    line->initForPlan(doc.floor, nullptr);
    doc.floor->addObject(line);
    {
        edit controller(doc.view);
        controller.selectObjects({doc.first, line, doc.second});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    CabinetFloor layout;
    layout.document.setLayout(true);
    testing_support::ReportWatch watch;
    pasteInfo info;
    info.destPlan = layout.floor;
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(dynamic_cast<Line*>(pasted.front()), nullptr);
    EXPECT_TRUE(wallsOf(*layout.floor).empty());
    const std::vector<MessageRecord> told = watch.added();
    ASSERT_EQ(watch.countCode(272032181), 1);
    for (const MessageRecord& record : told) {
        if (record.code == 272032181) {
            const std::string name = doc.first->getTypeName();
            EXPECT_NE(record.text.find(":\n" + name + "\n"), std::string::npos) << record.text;
            EXPECT_EQ(record.text.find(name), record.text.rfind(name)) << record.text;
        }
    }
    EXPECT_TRUE(info.messageShown);
    // A plan takes all three.
    pasteInfo again;
    again.destPlan = doc.floor;
    pasted.clear();
    ASSERT_TRUE(CopyManager::getInstance().paste(again, pasted));
    EXPECT_EQ(pasted.size(), 3u);
}

TEST(ClipboardKinds, PasteSpecialListsWhatTheClipboardOffersByName)
{
    MemoryClipboardScope scope;
    struct Case {
        std::initializer_list<int32_t> offered;
        std::vector<std::string> names;
        std::string selected;
    };
    const Case cases[] = {
        {{kClipModelObjects, kClipBitmap, kClipText}, {"Device Independent Bitmap", "Model Objects", "Text"}, "Model Objects"},
        {{kClipText, kClipRichText}, {"Rich Text(RTF)", "Text"}, "Text"},
        {{kClipHtml}, {"HTML (unformatted)"}, "HTML (unformatted)"},
        {{}, {}, ""},
    };
    for (const Case& c : cases) {
        scope.clipboard().content() = contentOf(c.offered);
        const PasteSpecialChoices choices = getPasteSpecialChoices();
        std::vector<std::string> names;
        for (const auto& entry : choices.entries) {
            names.push_back(entry.second);
        }
        EXPECT_EQ(names, c.names);
        if (c.selected.empty()) {
            EXPECT_EQ(choices.selected, -1);
        } else {
            ASSERT_GE(choices.selected, 0);
            EXPECT_EQ(choices.entries[static_cast<size_t>(choices.selected)].second, c.selected);
        }
    }
}

TEST(ClipboardPaste, APlacingToolPastesTheKindPreparedWhenItWasMade)
{
    // A text beside plan objects: Paste Special's choice of the text makes
    // the paste take the text, not the plan objects.
    MemoryClipboardScope scope;
    TwoWalls doc;
    ASSERT_TRUE(doc.copyBoth());
    scope.clipboard().content().text = "Chosen";
    pasteInfo info;
    info.destPlan = doc.floor;
    info.kind = kClipText;
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(dynamic_cast<textObj*>(pasted.front()), nullptr);
    EXPECT_EQ(wallsOf(*doc.floor).size(), 2u);
}

TEST(PlanCopy, CopyAndPasteInPlaceLeavesTwoEqualObjectsTheNewOneSelected)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    edit* controller = new edit(doc.view);
    controller->setObject(doc.first);
    controller->pushBehavior(EditBehaviorFactory::create(129, *controller));
    controller->doCommand(kCommandCopyPasteInPlace);
    const std::vector<Wall*> walls = wallsOf(*doc.floor);
    ASSERT_EQ(walls.size(), 3u);
    Wall* made = walls.back();
    EXPECT_NE(made, doc.first);
    EXPECT_NE(made, doc.second);
    EXPECT_EQ(made->getReferenceLine().getStart(), doc.first->getReferenceLine().getStart());
    EXPECT_EQ(made->getReferenceLine().getEndPoint(ENDV), doc.first->getReferenceLine().getEndPoint(ENDV));
    EXPECT_EQ(made->getThickness(), doc.first->getThickness());
    EXPECT_EQ(controller->getSelection(), (std::vector<lobject*>{made}));
    edit::destroy(controller);
}

namespace {

// The windows a wall holds.
std::vector<opening*> openingsOf(Wall& wall)
{
    std::vector<opening*> found;
    for (lobject* object : wall.getOpeningList()) {
        if (auto* placed = dynamic_cast<opening*>(object)) {
            found.push_back(placed);
        }
    }
    return found;
}

// Two walls, a window in the first (at 100 along it) copied alone.
struct WindowCopied : TwoWalls {
    opening* window = nullptr;

    WindowCopied()
    {
        window = placeOpeningInNearestWall(*floor, Location2(100, 0), Wall::kNoClickElevation, 341, nullptr, false);
    }
    bool copyWindow()
    {
        edit controller(view);
        controller.selectObjects({window});
        return CopyManager::getInstance().copy(controller);
    }
};

} // namespace

TEST(PlanCopy, AWindowCopiedWithoutItsWallTravelsAsAFreeObjectWhereItStood)
{
    MemoryClipboardScope scope;
    WindowCopied doc;
    ASSERT_NE(doc.window, nullptr);
    ASSERT_EQ(doc.window->getWall(), doc.first);
    ASSERT_TRUE(doc.copyWindow());
    PlanCopyData payload;
    ASSERT_TRUE(payload.fromBytes(*scope.clipboard().content().planBytes));
    const std::vector<lobject*> objects = payload.collectObjects();
    ASSERT_EQ(objects.size(), 1u);
    auto* free = dynamic_cast<FreePlanObject*>(objects.front());
    ASSERT_NE(free, nullptr);
    ASSERT_NE(dynamic_cast<opening*>(free->getHeldObject()), nullptr);
    EXPECT_NEAR(free->getFrame().getStart().x, 100.0, 1e-9);
    EXPECT_NEAR(free->getFrame().getStart().y, 0.0, 1e-9);
    EXPECT_NEAR(free->getFrame().getOffset().x, 1.0, 1e-9);
    EXPECT_NEAR(free->getFrame().getOffset().y, 0.0, 1e-9);
    EXPECT_EQ(payload.getFloor()->getFreeObjects().size(), 1u);
    // The window stays in its wall, alone there.
    EXPECT_EQ(openingsOf(*doc.first).size(), 1u);
}

TEST(PlanCopy, APastedWindowGoesIntoTheWallAtTheClickOrIsLeftOutAndSaidSo)
{
    MemoryClipboardScope scope;
    WindowCopied doc;
    ASSERT_NE(doc.window, nullptr);
    ASSERT_TRUE(doc.copyWindow());
    {
        std::vector<lobject*> pasted;
        ASSERT_TRUE(doc.pasteAt(Location2(60, 100), pasted));
        ASSERT_EQ(pasted.size(), 1u);
        auto* window = dynamic_cast<opening*>(pasted.front());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getWall(), doc.second);
        EXPECT_NEAR(window->getPositionAlong(), 60.0, 1e-6);
        EXPECT_NEAR(window->getPosition().y, 100.0, 1e-6);
        EXPECT_EQ(openingsOf(*doc.second), std::vector<opening*>{window});
        EXPECT_EQ(openingsOf(*doc.first).size(), 1u);
    }
    {
        // Far from every wall: nothing is placed, and the user is told.
        testing_support::ReportWatch watch;
        std::vector<lobject*> pasted;
        EXPECT_FALSE(doc.pasteAt(Location2(100, 600), pasted));
        EXPECT_TRUE(pasted.empty());
        EXPECT_EQ(watch.countCode(272032176), 1);
        EXPECT_EQ(watch.count("The Window could not be attached"), 1);
        EXPECT_EQ(openingsOf(*doc.first).size() + openingsOf(*doc.second).size(), 2u);
    }
}

TEST(PlanCopy, AWallAndItsWindowSelectedTogetherTravelAsTheWallAlone)
{
    MemoryClipboardScope scope;
    WindowCopied doc;
    ASSERT_NE(doc.window, nullptr);
    edit controller(doc.view);
    controller.selectObjects({doc.window, doc.first});
    ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    PlanCopyData payload;
    ASSERT_TRUE(payload.fromBytes(*scope.clipboard().content().planBytes));
    const std::vector<lobject*> objects = payload.collectObjects();
    ASSERT_EQ(objects.size(), 1u);
    auto* wall = dynamic_cast<Wall*>(objects.front());
    ASSERT_NE(wall, nullptr);
    EXPECT_EQ(openingsOf(*wall).size(), 1u);
    EXPECT_TRUE(payload.getFloor()->getFreeObjects().empty());

    // Pasted, it is one more wall with its window, and nothing else.
    std::vector<lobject*> pasted;
    ASSERT_TRUE(doc.pasteAt(Location2(100, 300), pasted));
    ASSERT_EQ(pasted.size(), 1u);
    auto* pastedWall = dynamic_cast<Wall*>(pasted.front());
    ASSERT_NE(pastedWall, nullptr);
    EXPECT_EQ(openingsOf(*pastedWall).size(), 1u);
    EXPECT_EQ(wallsOf(*doc.floor).size(), 3u);
    EXPECT_TRUE(doc.floor->getAnnotationList().empty());
}

TEST(PlanCopy, AnOutletCopiedWithoutItsWallIsPastedOntoTheWallAtTheClickOrLeftOut)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    auto* outlet = new Electrical(nullptr, doc.first, 50.0, 0, doc.floor, 0);
    ASSERT_EQ(outlet->getAttachedWall(), doc.first);
    edit controller(doc.view);
    controller.selectObjects({outlet});
    ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    {
        PlanCopyData payload;
        ASSERT_TRUE(payload.fromBytes(*scope.clipboard().content().planBytes));
        const std::vector<lobject*> objects = payload.collectObjects();
        ASSERT_EQ(objects.size(), 1u);
        EXPECT_NE(dynamic_cast<FreePlanObject*>(objects.front()), nullptr) << "the outlet did not travel as a free object";
    }
    {
        std::vector<lobject*> pasted;
        ASSERT_TRUE(doc.pasteAt(Location2(60, 100), pasted));
        ASSERT_EQ(pasted.size(), 1u);
        auto* item = dynamic_cast<Electrical*>(pasted.front());
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->getAttachedWall(), doc.second);
        EXPECT_NEAR(item->getPosition().x, 60.0, 1e-6);
        // On the wall, once: in its list of mounted items, not the floor's.
        EXPECT_EQ(doc.second->getMountedObjects().size(), 1u);
        EXPECT_TRUE(doc.floor->getElectricals().empty());
    }
    {
        testing_support::ReportWatch watch;
        std::vector<lobject*> pasted;
        EXPECT_FALSE(doc.pasteAt(Location2(100, 600), pasted));
        EXPECT_TRUE(pasted.empty());
        EXPECT_EQ(watch.countCode(272032176), 1);
        EXPECT_TRUE(doc.floor->getElectricals().empty());
    }
}

// --- The payload of each clipboard kind ---------------------------------------------------

TEST(CopyData, EveryKindThatPastesHasItsPayload)
{
    struct Row {
        int32_t kind;
        bool made;
        bool withoutPlacement;
    };
    const Row rows[] = {
        {kClipUnknown, false, false},  {kClipModelObjects, true, false}, {kClipBitmap, true, true},
        {kClipText, true, true},       {kClipEditAreaModelObjects, true, false}, {kClipEnhMetafile, true, true},
        {kClipFileNames, true, true},  {kClipHtml, false, false},        {kClipRichText, true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const std::unique_ptr<CopyDataBase> payload = createCopyData(row.kind);
        ASSERT_EQ(payload != nullptr, row.made);
        if (payload) {
            EXPECT_EQ(payload->pastesWithoutPlacement(), row.withoutPlacement);
            EXPECT_FALSE(payload->hasData());
        }
    }
    EXPECT_NE(dynamic_cast<EditAreaPlanCopyData*>(createCopyData(kClipEditAreaModelObjects).get()), nullptr);
    EXPECT_EQ(dynamic_cast<EditAreaPlanCopyData*>(createCopyData(kClipModelObjects).get()), nullptr);
    EXPECT_NE(dynamic_cast<ImageCopyData*>(createCopyData(kClipBitmap).get()), nullptr);
    EXPECT_NE(dynamic_cast<TextCopyData*>(createCopyData(kClipText).get()), nullptr);
    EXPECT_NE(dynamic_cast<MetafileCopyData*>(createCopyData(kClipEnhMetafile).get()), nullptr);
    EXPECT_NE(dynamic_cast<FilenameCopyData*>(createCopyData(kClipFileNames).get()), nullptr);
    EXPECT_NE(dynamic_cast<RichTextCopyData*>(createCopyData(kClipRichText).get()), nullptr);
}

TEST(CopyData, EachPayloadReadsItsKindAndReachesAsFarAsItsContent)
{
    MemoryClipboardScope scope;
    ClipboardContent& content = scope.clipboard().content();
    content.bitmap = ClipboardBitmap{100, 51, std::vector<uint32_t>(100 * 51, 0x00ff00)};
    content.text = "plain";
    content.richText = "{\\rtf1 rich}";
    content.fileNames = std::vector<std::string>{"/a.plan", "/b.plan"};
    content.metafile = "<svg/>";
    struct Row {
        int32_t kind;
        bool bounded;
        double minX, minY, maxX, maxY;
    };
    const Row rows[] = {
        {kClipBitmap, true, -50, -25, 50, 25},
        {kClipText, true, -40, -40, 40, 40},
        {kClipRichText, true, -40, -40, 40, 40},
        {kClipFileNames, false, 0, 0, 0, 0},
        {kClipEnhMetafile, false, 0, 0, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.kind);
        const std::unique_ptr<CopyDataBase> payload = createCopyData(row.kind);
        ASSERT_NE(payload, nullptr);
        payload->readFromClipboard();
        EXPECT_TRUE(payload->hasData());
        BoundingBox box(0);
        payload->getBounds(box);
        ASSERT_EQ(box.isValid(), row.bounded);
        if (row.bounded) {
            EXPECT_EQ(box.minX, row.minX);
            EXPECT_EQ(box.minY, row.minY);
            EXPECT_EQ(box.maxX, row.maxX);
            EXPECT_EQ(box.maxY, row.maxY);
        }
        payload->clear();
        EXPECT_FALSE(payload->hasData());
    }
    auto names = dynamic_cast<FilenameCopyData*>(createCopyData(kClipFileNames).release());
    ASSERT_NE(names, nullptr);
    std::unique_ptr<FilenameCopyData> owned(names);
    owned->readFromClipboard();
    EXPECT_EQ(owned->getFileNames(), (std::vector<std::string>{"/a.plan", "/b.plan"}));

    // Nothing of the kind on the clipboard: nothing held.
    scope.clipboard().content() = ClipboardContent();
    for (const int32_t kind : {kClipBitmap, kClipText, kClipRichText, kClipFileNames, kClipEnhMetafile,
                               kClipModelObjects}) {
        SCOPED_TRACE(kind);
        const std::unique_ptr<CopyDataBase> payload = createCopyData(kind);
        payload->readFromClipboard();
        EXPECT_FALSE(payload->hasData());
    }
}

namespace {

// Installs how pasted rich text boxes are confirmed for one test.
class BoxConfirmerScope {
public:
    explicit BoxConfirmerScope(PastedBoxConfirmer confirmer) : mPrevious(setPastedBoxConfirmer(std::move(confirmer))) {}
    ~BoxConfirmerScope() { setPastedBoxConfirmer(std::move(mPrevious)); }

private:
    PastedBoxConfirmer mPrevious;
};

class ImageChooserScope {
public:
    explicit ImageChooserScope(PasteImageChooser chooser) : mPrevious(setPasteImageChooser(std::move(chooser))) {}
    ~ImageChooserScope() { setPasteImageChooser(std::move(mPrevious)); }

private:
    PasteImageChooser mPrevious;
};

} // namespace

TEST(ClipboardPaste, RichTextIsPastedAsABoxTheUserKeepsAndNothingWhenTheUserCancels)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    const std::string rtf = "{\\rtf1\\ansi Pasted {\\b bold} words}";
    scope.clipboard().content().richText = rtf;
    scope.clipboard().content().text = "Pasted bold words";
    ASSERT_EQ(CopyManager::getInstance().getPasteKind(), kClipRichText);
    pasteInfo info;
    info.destPlan = doc.floor;
    info.view = &doc.view;
    int asked = 0;
    {
        BoxConfirmerScope cancel([&asked](lobject&, pasteInfo&) {
            ++asked;
            return false;
        });
        std::vector<lobject*> pasted;
        EXPECT_FALSE(CopyManager::getInstance().paste(info, pasted));
        EXPECT_TRUE(pasted.empty());
        // The placing tool says nothing more about it.
        EXPECT_TRUE(info.messageShown);
        EXPECT_TRUE(edittest::textBoxesOf(*doc.floor).empty());
    }
    EXPECT_EQ(asked, 1);
    {
        info.messageShown = false;
        const TextBox* shown = nullptr;
        BoxConfirmerScope keep([&shown](lobject& box, pasteInfo&) {
            shown = dynamic_cast<const TextBox*>(&box);
            return true;
        });
        std::vector<lobject*> pasted;
        ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
        ASSERT_EQ(pasted.size(), 1u);
        auto* box = dynamic_cast<TextBox*>(pasted.front());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(shown, box);
        EXPECT_EQ(box->getEmbeddedText().getSourceText().getRtf(), rtf);
        EXPECT_EQ(edittest::textBoxesOf(*doc.floor), std::vector<TextBox*>{box});
        EXPECT_FALSE(info.messageShown);
    }
    // A rich text box is made for a view: without one the paste is an
    // internal error, and nothing joins the plan.
    info.view = nullptr;
    std::vector<lobject*> pasted;
    EXPECT_THROW(CopyManager::getInstance().paste(info, pasted), VixException);
    EXPECT_EQ(edittest::textBoxesOf(*doc.floor).size(), 1u);
}

TEST(ClipboardPaste, PastedRichTextFillsMostOfTheViewUprightAndCentred)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    scope.clipboard().content().richText = "{\\rtf1\\ansi Pasted words}";
    ASSERT_EQ(CopyManager::getInstance().getPasteKind(), kClipRichText);
    // The document's default box points across the plan; a pasted box is
    // made upright whatever the default.
    auto* prototype = new TextBox(&doc.document);
    prototype->setAxis(pvector(Location2(40.0, 70.0), Vector2(1.0, 0.0, 12.0)));
    doc.document.getGenInfo()->setDefaultObject(35, prototype);
    // A 300 by 200 window, plan y up.
    devTrans transform;
    transform.scaleBy(2.0, -2.0);
    transform.translate(10.0, 190.0);
    doc.view.setTransform(transform);
    doc.view.setDeviceSize(300.0, 200.0);
    // The window keeps its plan extent: the units a pixel are the view's.
    const double perPixel = 1.0 / doc.view.getTransform().getScaleX();
    const Location2 centre = doc.view.getTransform().deviceToPlan(Location2(150.0, 100.0));
    pasteInfo info;
    info.destPlan = doc.floor;
    info.view = &doc.view;
    struct Placed {
        double width = 0.0;
        double length = 0.0;
        Vector2 direction;
        Location2 position;
    } placed;
    BoxConfirmerScope keep([&placed](lobject& object, pasteInfo&) {
        const auto& box = dynamic_cast<const TextBox&>(object);
        placed = {box.getWidth(), box.getLength(), box.getAxis().getVector(), box.getPosition()};
        return true;
    });
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    EXPECT_NEAR(placed.width, 0.85 * 300.0 * perPixel, 1e-9);
    EXPECT_NEAR(placed.length, 0.85 * 200.0 * perPixel, 1e-9);
    EXPECT_NEAR(placed.direction.dx, 0.0, 1e-12);
    EXPECT_NEAR(placed.direction.dy, -1.0, 1e-12);
    EXPECT_NEAR(placed.position.x, centre.x, 1e-9);
    EXPECT_NEAR(placed.position.y, centre.y, 1e-9);
}

TEST(ClipboardPaste, APictureBecomesWhatTheUserChoosesOrNothing)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    scope.clipboard().content().bitmap = ClipboardBitmap{3, 2, std::vector<uint32_t>(6, 0x123456)};
    pasteInfo info;
    info.destPlan = doc.floor;
    info.view = &doc.view;
    {
        // No one to ask: nothing is pasted.
        ImageChooserScope none(nullptr);
        std::vector<lobject*> pasted;
        EXPECT_FALSE(CopyManager::getInstance().paste(info, pasted));
        EXPECT_TRUE(pasted.empty());
    }
    ClipboardBitmap seen;
    Line* made = nullptr;
    ImageChooserScope choose([&](const ClipboardBitmap& bitmap, pasteInfo& request, lobject*& result) {
        seen = bitmap;
        if (request.destPlan == nullptr) {
            return false;
        }
        made = new Line(pvector(Location2(0, 0), Location2(3, 2)));
        made->initForPlan(request.destPlan, nullptr);
        result = made;
        return true;
    });
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    EXPECT_EQ(seen.width, 3);
    EXPECT_EQ(seen.height, 2);
    EXPECT_EQ(seen.pixels, std::vector<uint32_t>(6, 0x123456));
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_EQ(pasted.front(), made);
    EXPECT_TRUE(doc.floor->holdsObject(made));
}

TEST(PlanCopy, OneRichTextBoxGoesAsPlanObjectsAndAsRichText)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    auto* box = createDefaultTextBox(&doc.document);
    const std::string rtf = "{\\rtf1\\ansi Box words}";
    box->setSourceText(RichText(rtf));
    box->initForPlan(doc.floor, nullptr);
    doc.floor->addObject(box);
    {
        edit controller(doc.view);
        controller.selectObjects({box});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    const ClipboardContent& held = scope.clipboard().content();
    EXPECT_TRUE(held.planBytes.has_value());
    ASSERT_TRUE(held.richText.has_value());
    EXPECT_EQ(*held.richText, rtf);
    EXPECT_FALSE(held.text.has_value());
    EXPECT_EQ(ClipboardAccess::getInstance().getBestKind(), kClipModelObjects);
    // Beside a wall: the plan format alone.
    {
        edit controller(doc.view);
        controller.selectObjects({box, doc.first});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    EXPECT_FALSE(scope.clipboard().content().richText.has_value());
}

TEST(PlanCopy, ThePlanPayloadReachesAsFarAsTheCopiedObjects)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    ASSERT_TRUE(doc.copyBoth());
    PlanCopyData payload;
    payload.readFromClipboard();
    ASSERT_TRUE(payload.hasData());
    BoundingBox copied(0);
    payload.getBounds(copied);
    BoundingBox source(0);
    doc.first->addToBounds(nullptr, source);
    doc.second->addToBounds(nullptr, source);
    ASSERT_TRUE(copied.isValid());
    EXPECT_NEAR(copied.minX, source.minX, 1e-9);
    EXPECT_NEAR(copied.minY, source.minY, 1e-9);
    EXPECT_NEAR(copied.maxX, source.maxX, 1e-9);
    EXPECT_NEAR(copied.maxY, source.maxY, 1e-9);
}

// Two outlets copied off a wall running up the plan, pasted beside a wall
// running across it: their pair turns about its centre to lie along the new
// wall, and both go onto it. Far from every wall they keep their
// arrangement and each is left out and said so.
TEST(PlanCopy, OutletsPastedTogetherTurnToTheNearestWallOrAreLeftOutEach)
{
    MemoryClipboardScope scope;
    CabinetWallFloor doc;
    TovelView view;
    view.setBasePlanPtr(doc.floor);
    Wall* upright = doc.wall({0, 0}, {0, 200});
    Wall* across = doc.wall({0, 400}, {400, 400});
    auto* low = new Electrical(nullptr, upright, 50.0, 0, doc.floor, 0);
    auto* high = new Electrical(nullptr, upright, 150.0, 0, doc.floor, 0);
    ASSERT_EQ(low->getAttachedWall(), upright);
    ASSERT_EQ(high->getAttachedWall(), upright);
    {
        edit controller(view);
        controller.selectObjects({low, high});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    const double lowX = low->getPosition().x;
    pasteInfo info;
    info.destPlan = doc.floor;
    info.view = &view;
    info.clickPoint = Location2(200, 400);
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    ASSERT_EQ(pasted.size(), 2u);
    auto* first = dynamic_cast<Electrical*>(pasted[0]);
    auto* second = dynamic_cast<Electrical*>(pasted[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getAttachedWall(), across);
    EXPECT_EQ(second->getAttachedWall(), across);
    // 100 apart along the new wall, as they were along the old one, about
    // the click; the turn of a quarter clockwise puts the lower one left.
    EXPECT_NEAR(std::abs(second->getPosition().x - first->getPosition().x), 100.0, 1.0);
    EXPECT_NEAR((first->getPosition().x + second->getPosition().x) / 2.0, 200.0, 1.0);
    EXPECT_LT(first->getPosition().x, second->getPosition().x);
    EXPECT_EQ(across->getMountedObjects().size(), 2u);
    (void)lowX;

    testing_support::ReportWatch watch;
    pasteInfo far;
    far.destPlan = doc.floor;
    far.view = &view;
    far.clickPoint = Location2(2000, 2000);
    std::vector<lobject*> none;
    EXPECT_FALSE(CopyManager::getInstance().paste(far, none));
    EXPECT_TRUE(none.empty());
    EXPECT_EQ(watch.countCode(272032176), 2);
    EXPECT_EQ(across->getMountedObjects().size(), 2u);
}

// A 3D view takes no text: either kind of text says so and pastes nothing.
TEST(ClipboardPaste, TextIsNotPastedIntoA3DView)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    viewScene scene(&doc.document, doc.floor);
    scope.clipboard().content().text = "Plain";
    scope.clipboard().content().richText = "{\\rtf1 Rich}";
    for (const int32_t kind : {kClipText, kClipRichText}) {
        SCOPED_TRACE(kind);
        testing_support::ReportWatch watch;
        pasteInfo info;
        info.destPlan = &scene;
        info.view = &doc.view;
        info.kind = kind;
        std::vector<lobject*> pasted;
        EXPECT_FALSE(CopyManager::getInstance().paste(info, pasted));
        EXPECT_TRUE(pasted.empty());
        EXPECT_EQ(watch.countCode(272032278), 1);
        EXPECT_TRUE(edittest::textBoxesOf(*doc.floor).empty());
    }
}

// A room exists only through its walls: copied alone nothing travels and the
// user is told its kind; copied with a wall, the wall travels alone.
TEST(PlanCopy, ARoomIsLeftOutOfACopyAndNamed)
{
    MemoryClipboardScope scope;
    CabinetWallFloor doc;
    TovelView view;
    view.setBasePlanPtr(doc.floor);
    Wall* south = doc.wall({0, 0}, {200, 0});
    doc.wall({200, 0}, {200, 150});
    doc.wall({200, 150}, {0, 150});
    doc.wall({0, 150}, {0, 0});
    doc.floor->rebuildRooms(0, Document::kCurrentFileVersion);
    room* inside = nullptr;
    for (int32_t i = 0; i < doc.floor->getRooms().size(); ++i) {
        if (room* found = doc.floor->getRooms().getAt(i); found != nullptr && found->isWrittenAsRecord()) {
            inside = found;
        }
    }
    ASSERT_NE(inside, nullptr) << "the four walls enclose no room";
    scope.clipboard().content().text = "Kept";
    {
        testing_support::ReportWatch watch;
        edit controller(view);
        controller.selectObjects({inside});
        EXPECT_FALSE(CopyManager::getInstance().copy(controller));
        EXPECT_EQ(watch.countCode(272032181), 1);
        EXPECT_EQ(watch.count(inside->getTypeName()), 1);
        // The clipboard keeps what it held.
        ASSERT_TRUE(scope.clipboard().content().text.has_value());
        EXPECT_EQ(*scope.clipboard().content().text, "Kept");
    }
    testing_support::ReportWatch watch;
    edit controller(view);
    controller.selectObjects({inside, south});
    ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    EXPECT_EQ(watch.countCode(272032181), 1);
    PlanCopyData payload;
    ASSERT_TRUE(payload.fromBytes(*scope.clipboard().content().planBytes));
    const std::vector<lobject*> objects = payload.collectObjects();
    ASSERT_EQ(objects.size(), 1u);
    EXPECT_NE(dynamic_cast<Wall*>(objects.front()), nullptr);
}

namespace {

// Two walls meeting at a corner and a line beside them, all three selected.
struct CornerAndLine : CabinetWallFloor {
    TovelView view;
    Wall* first = nullptr;
    Wall* second = nullptr;
    Line* line = nullptr;

    CornerAndLine()
    {
        first = wall({0, 0}, {200, 0});
        second = wall({200, 0}, {200, 100});
        line = new Line(pvector(Location2(0, 50), Location2(150, 50)));
        line->initForPlan(floor, nullptr);
        floor->addObject(line);
        view.setBasePlanPtr(floor);
    }
    bool copyAll()
    {
        edit controller(view);
        controller.selectObjects({first, second, line});
        return CopyManager::getInstance().copy(controller);
    }
};

size_t countIn(const std::vector<lobject*>& list, const lobject* object)
{
    return static_cast<size_t>(std::count(list.begin(), list.end(), object));
}

} // namespace

TEST(PlanCopy, ACopyLeavesTheCopiedObjectsInTheirPlanAsTheyWere)
{
    for (const bool refusing : {false, true}) {
        SCOPED_TRACE(refusing ? "the clipboard refuses" : "the clipboard takes the copy");
        MemoryClipboardScope scope;
        CornerAndLine doc;
        const int32_t firstIndex = doc.first->getPlanIndex();
        const std::vector<lobject*> objects{doc.first, doc.second, doc.line};
        std::vector<basePlan*> plansBefore;
        for (const lobject* object : objects) {
            plansBefore.push_back(object->getBasePlanPtr());
        }
        scope.clipboard().setRefusing(refusing);
        EXPECT_EQ(doc.copyAll(), !refusing);
        // The floor's lists hold each object once, where it was, and the
        // objects still belong to the floor and its document.
        EXPECT_EQ(wallsOf(*doc.floor), (std::vector<Wall*>{doc.first, doc.second}));
        EXPECT_EQ(doc.first->getPlanIndex(), firstIndex);
        EXPECT_EQ(countIn(doc.floor->getAnnotationList(), doc.line), 1u);
        for (size_t i = 0; i < objects.size(); ++i) {
            lobject* object = objects[i];
            EXPECT_EQ(object->getBasePlanPtr(), plansBefore[i]) << object->getTypeName();
            auto* managed = dynamic_cast<ManagedObject*>(object);
            ASSERT_NE(managed, nullptr) << object->getTypeName();
            ASSERT_TRUE(managed->hasManager());
            EXPECT_EQ(&managed->getManager(), static_cast<managedDocument*>(&doc.document));
        }
        // The corner's vertex is still shared and in no table.
        ASSERT_EQ(doc.first->getVertices().size(), 2u);
        EXPECT_EQ(doc.first->getVertices()[1], doc.second->getVertices()[0]);
        EXPECT_EQ(doc.first->getVertices()[1]->getTableIndex(), -1);
        // The copy can be made again, and the walls still draw their join.
        if (!refusing) {
            EXPECT_TRUE(doc.copyAll());
        }
    }
}

TEST(PlanCopy, PastedObjectsBelongToThePlansDocumentAndOutliveTheClipboardsPlan)
{
    MemoryClipboardScope scope;
    auto source = std::make_unique<CornerAndLine>();
    ASSERT_TRUE(source->copyAll());
    source.reset();
    CabinetFloor target;
    pasteInfo info;
    info.destPlan = target.floor;
    info.clickPoint = Location2(500, 500);
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    ASSERT_EQ(pasted.size(), 3u);
    // The payload is gone: what was pasted lives on in the plan, each object
    // under an identity of the plan's document.
    const std::vector<Wall*> walls = wallsOf(*target.floor);
    ASSERT_EQ(walls.size(), 2u);
    Line* line = nullptr;
    for (lobject* object : pasted) {
        if (auto* found = dynamic_cast<Line*>(object)) {
            line = found;
        }
        auto* managed = dynamic_cast<ManagedObject*>(object);
        ASSERT_NE(managed, nullptr);
        ASSERT_TRUE(managed->hasManager());
        EXPECT_EQ(&managed->getManager(), static_cast<managedDocument*>(&target.document));
        EXPECT_TRUE(target.document.getIDManager().holdsObject(managed->getID(), managed));
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(countIn(target.floor->getAnnotationList(), line), 1u);
    // Moved by the click together, the corner's walls still meet.
    ASSERT_EQ(walls[0]->getVertices().size(), 2u);
    ASSERT_EQ(walls[1]->getVertices().size(), 2u);
    EXPECT_EQ(walls[0]->getVertices()[1]->getLocation(), walls[1]->getVertices()[0]->getLocation());
}

TEST(CopyManagerExtent, TheExtentCoversTheContentAndItsPayloadIsKeptForTheNextPasteOnly)
{
    MemoryClipboardScope scope;
    CopyManager& manager = CopyManager::getInstance();
    // Nothing to paste: no extent, no payload held.
    EXPECT_EQ(manager.pasteExtent(), nullptr);
    EXPECT_FALSE(manager.holdsPayload());
    TwoWalls doc;
    ASSERT_TRUE(doc.copyBoth());
    BoundingBox bounds(0);
    doc.first->addToBounds(nullptr, bounds);
    doc.second->addToBounds(nullptr, bounds);
    ASSERT_TRUE(bounds.isValid());
    const std::unique_ptr<CadRect> extent = manager.pasteExtent();
    ASSERT_NE(extent, nullptr);
    EXPECT_TRUE(manager.holdsPayload());
    // The axis runs up the middle from the lowest point; the rectangle is
    // as wide as the content, and stands on the paste's reference point.
    EXPECT_NEAR(extent->getBox().getStart().x, (bounds.minX + bounds.maxX) / 2.0, 1e-9);
    EXPECT_NEAR(extent->getBox().getStart().y, bounds.minY, 1e-9);
    EXPECT_NEAR(extent->getBox().getVector().dx, 0.0, 1e-12);
    EXPECT_NEAR(extent->getBox().getVector().dy, 1.0, 1e-12);
    EXPECT_NEAR(extent->getBox().getLength(), bounds.maxY - bounds.minY, 1e-9);
    EXPECT_NEAR(extent->getWidth(), bounds.maxX - bounds.minX, 1e-9);
    EXPECT_NEAR(extent->getPosition().x, 100.0, 1e-9);
    EXPECT_NEAR(extent->getPosition().y, 50.0, 1e-9);
    // The clipboard changes meanwhile: the held payload is what the next
    // paste places, and a click on the extent's position moves nothing.
    scope.clipboard().content() = contentOf({kClipText});
    std::vector<lobject*> pasted;
    ASSERT_TRUE(doc.pasteAt(extent->getPosition(), pasted));
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(dynamic_cast<Wall*>(pasted[0])->getReferenceLine().getStart(), Location2(0, 0));
    EXPECT_EQ(dynamic_cast<Wall*>(pasted[1])->getReferenceLine().getEndPoint(ENDV), Location2(200, 100));
    // After the paste the payload is gone: the next paste reads the
    // clipboard, which holds no plan objects now.
    EXPECT_FALSE(manager.holdsPayload());
    pasted.clear();
    pasteInfo info;
    info.destPlan = doc.floor;
    info.kind = kClipModelObjects;
    info.clickPoint = Location2(0, 0);
    EXPECT_FALSE(manager.paste(info, pasted));
    EXPECT_TRUE(pasted.empty());
}

TEST(PlanCopy, WhatStandsInSpaceIsPlacedByThePointHitAndTheRestByTheClick)
{
    MemoryClipboardScope scope;
    CabinetWallFloor doc;
    TovelView view;
    view.setBasePlanPtr(doc.floor);
    cabinet* box = doc.place(cabinet::kBase, Location2(300, 300));
    ASSERT_NE(box, nullptr);
    auto* line = new Line(pvector(Location2(0, 50), Location2(100, 50)));
    line->initForPlan(doc.floor, nullptr);
    doc.floor->addObject(line);
    {
        edit controller(view);
        controller.selectObjects({box, line});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    // In a 3D view a click that hits no surface places the line; the
    // cabinet, with no point in space to stand at, is left out and named.
    {
        viewScene scene(&doc.document, doc.floor);
        testing_support::ReportWatch watch;
        pasteInfo info;
        info.destPlan = &scene;
        info.clickPoint = Location2(-500, -500);
        std::vector<lobject*> pasted;
        ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
        ASSERT_EQ(pasted.size(), 1u);
        EXPECT_NE(dynamic_cast<Line*>(pasted.front()), nullptr);
        ASSERT_EQ(watch.countCode(272032181), 1);
        for (const MessageRecord& record : watch.added()) {
            if (record.code == 272032181) {
                EXPECT_NE(record.text.find("\n" + box->getTypeName() + "\n"), std::string::npos) << record.text;
            }
        }
    }
    // In the plan the click stands on the floor: both go, moved alike.
    testing_support::ReportWatch watch;
    pasteInfo info;
    info.destPlan = doc.floor;
    info.clickPoint = Location2(-500, -500);
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    ASSERT_EQ(pasted.size(), 2u);
    EXPECT_EQ(watch.countCode(272032181), 0);
    ASSERT_TRUE(info.moveOffset.has_value());
    ASSERT_TRUE(info.hitOffset.has_value());
    EXPECT_NEAR(info.hitOffset->x, info.moveOffset->x, 1e-9);
    EXPECT_NEAR(info.hitOffset->y, info.moveOffset->y, 1e-9);
    EXPECT_EQ(info.hitOffset->z, 0.0);
    EXPECT_NEAR(info.referencePoint.x + info.moveOffset->x, -500.0, 1e-9);
    EXPECT_NEAR(info.referencePoint.y + info.moveOffset->y, -500.0, 1e-9);
    const auto* pastedBox = dynamic_cast<cabinet*>(pasted.front()) != nullptr ? dynamic_cast<cabinet*>(pasted.front())
                                                                              : dynamic_cast<cabinet*>(pasted.back());
    ASSERT_NE(pastedBox, nullptr);
    EXPECT_NEAR(pastedBox->getPosition().x - box->getPosition().x, info.moveOffset->x, 1e-6);
    EXPECT_NEAR(pastedBox->getPosition().y - box->getPosition().y, info.moveOffset->y, 1e-6);
}

TEST(PlanCopy, ALayerThePlanLacksComesAlongWithThePastedObjects)
{
    MemoryClipboardScope scope;
    auto source = std::make_unique<CornerAndLine>();
    const LayerID site = source->document.getMainLayerGroup().addLayerToAllSets("Site lines", 3);
    source->line->assignLayerId(site);
    ASSERT_EQ(source->line->getEffectiveLayerId(), site);
    ASSERT_TRUE(source->copyAll());
    source.reset();
    CabinetFloor target;
    ASSERT_FALSE(target.document.getLayerGroup().getLayerSet()->contains(site));
    const size_t setsBefore = target.document.getMainLayerGroup().getRegistry().size();
    pasteInfo info;
    info.destPlan = target.floor;
    info.clickPoint = Location2(40, 40);
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    Line* line = nullptr;
    for (lobject* object : pasted) {
        if (auto* found = dynamic_cast<Line*>(object)) {
            line = found;
        }
    }
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->getEffectiveLayerId(), site);
    // Every set of the plan has the layer now, under its name, its line
    // style one of the plan's own.
    EXPECT_EQ(target.document.getMainLayerGroup().getRegistry().size(), setsBefore);
    const std::shared_ptr<layerSet> current = target.document.getLayerGroup().getLayerSet();
    ASSERT_TRUE(current->contains(site));
    EXPECT_EQ(current->getLayerConst(site)->getName(), "Site lines");
    EXPECT_LT(current->getLayerConst(site)->getLineStyle(), target.info->getLineStyles().size());
    for (const auto& named : target.document.getMainLayerGroup().getRegistry()) {
        EXPECT_TRUE(named.second->contains(site)) << named.first;
    }
    // A second paste finds the layer there and adds none.
    const size_t layers = current->getSpecs().size();
    pasted.clear();
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    EXPECT_EQ(target.document.getLayerGroup().getLayerSet()->getSpecs().size(), layers);
}

namespace {

// A payload held in memory whose floor 1 takes the objects as they are,
// without a trip through the clipboard's bytes.
struct HeldPayload {
    PlanCopyData payload;
    plan* floor = nullptr;

    HeldPayload()
    {
        payload.reset();
        floor = payload.getFloor();
    }
    template <class Object>
    Object* add(Object* object)
    {
        object->initForPlan(floor, nullptr);
        floor->addObject(object);
        return object;
    }
};

} // namespace

// What may not go by itself (a sun shadow goes with what casts it) and what
// the payload's document does not know (an object whose identity another
// document keeps) is left out of a paste and named; the rest is placed.
TEST(PlanCopy, APasteLeavesOutWhatCannotGoByItselfOrIsUnknownToItsDocument)
{
    CabinetFloor elsewhere;
    HeldPayload held;
    Line* kept = held.add(new Line(pvector(Location2(0, 0), Location2(100, 0))));
    Line* unknown = held.add(new Line(pvector(Location2(0, 40), Location2(100, 40))));
    auto* shadow = held.add(new sunShadow());
    shadow->setPvector(pvector(Location2(0, 20), Location2(100, 20)));
    ASSERT_TRUE(unknown->hasManager());
    unknown->setDocument(elsewhere.document);
    ASSERT_EQ(&unknown->getManager(), static_cast<managedDocument*>(&elsewhere.document));
    const std::string lineName = unknown->getTypeName();
    ASSERT_FALSE(lineName.empty());

    CabinetFloor target;
    testing_support::ReportWatch watch;
    pasteInfo info;
    info.destPlan = target.floor;
    info.clickPoint = Location2(10, 10);
    std::vector<lobject*> pasted;
    ASSERT_TRUE(held.payload.paste(info, pasted));
    EXPECT_EQ(pasted, std::vector<lobject*>{kept});
    EXPECT_EQ(target.floor->getAnnotationList(), std::vector<lobject*>{kept});
    ASSERT_EQ(watch.countCode(272032181), 1);
    for (const MessageRecord& record : watch.added()) {
        if (record.code == 272032181) {
            EXPECT_NE(record.text.find("\n" + lineName + "\n"), std::string::npos) << record.text;
        }
    }
}

// A cabinet that travels as the temporary copy a copy makes of a cabinet
// lands as a plain cabinet of the plan.
TEST(PlanCopy, ACabinetThatTravelledAsACopyIsPastedAsAPlainCabinet)
{
    HeldPayload held;
    const Location2 back(60, 125);
    auto* model = new cabinet(back, 36 * 16, 24 * 16, 36 * 16, 0, held.floor);
    model->setKind(cabinet::kBase);
    model->setDepthLine(pvector(back, Vector2(0.0, -1.0, 24.0)));
    std::unique_ptr<cabinet> copy = model->makeCopyClone();
    delete model;
    ASSERT_NE(copy, nullptr);
    ASSERT_TRUE(copy->isCopy());
    ASSERT_NE(copy->getCopyState(), 0);
    cabinet* travelling = copy.release();
    travelling->setDocument(*held.payload.getDocument());
    travelling->setSequenceNumber(held.floor->addCabinet(travelling));
    ASSERT_TRUE(travelling->hasManager());

    CabinetFloor target;
    pasteInfo info;
    info.destPlan = target.floor;
    info.clickPoint = Location2(300, 300);
    std::vector<lobject*> pasted;
    ASSERT_TRUE(held.payload.paste(info, pasted));
    ASSERT_EQ(pasted.size(), 1u);
    const auto* box = dynamic_cast<const cabinet*>(pasted.front());
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->isCopy());
    EXPECT_EQ(box->getCopyState(), 0);
}

namespace {

// A line that fails while it is pasted: as it joins its plan, or as it is
// moved to the click.
class FailingLine : public Line {
public:
    enum class Step { join, move };
    FailingLine(const pvector& line, Step step) : Line(line), mStep(step) {}
    void arm() { mArmed = true; }
    void moveToPlan(basePlan* plan, basePlan* sourcePlan) override
    {
        if (mArmed && mStep == Step::join) {
            throw std::runtime_error("the line cannot join this plan");
        }
        Line::moveToPlan(plan, sourcePlan);
    }
    void move(const Location3& offset) override
    {
        if (mArmed && mStep == Step::move) {
            throw std::runtime_error("the line cannot move");
        }
        Line::move(offset);
    }

private:
    Step mStep;
    bool mArmed = false;
};

} // namespace

// A paste that fails on its way, before or after the pasted walls joined
// the plan, is told as the program's internal error and the plan keeps
// what it held, nothing of the paste; a later paste works.
TEST(PlanCopy, APasteThatFailsOnItsWayIsToldAndLeavesThePlanAsItWas)
{
    for (const FailingLine::Step step : {FailingLine::Step::join, FailingLine::Step::move}) {
        SCOPED_TRACE(step == FailingLine::Step::join ? "joining" : "moving");
        MemoryClipboardScope scope;
        TwoWalls source;
        ASSERT_TRUE(source.copyBoth());
        std::vector<uint8_t> bytes;
        ASSERT_TRUE(ClipboardAccess::getInstance().readPlanBytes(bytes));
        PlanCopyData payload;
        ASSERT_TRUE(payload.fromBytes(bytes));
        auto* failing = new FailingLine(pvector(Location2(0, 50), Location2(200, 50)), step);
        failing->initForPlan(payload.getFloor(), nullptr);
        payload.getFloor()->addObject(failing);
        failing->arm();

        CabinetWallFloor target;
        Wall* standing = target.wall({0, 400}, {300, 400});
        auto* note = new Line(pvector(Location2(0, 500), Location2(100, 500)));
        note->initForPlan(target.floor, nullptr);
        target.floor->addObject(note);
        const pvector standingLine = standing->getReferenceLine();

        testing_support::ReportWatch watch;
        pasteInfo info;
        info.destPlan = target.floor;
        info.clickPoint = Location2(100, -300);
        std::vector<lobject*> pasted;
        bool ok = true;
        EXPECT_NO_THROW(ok = payload.paste(info, pasted));
        EXPECT_FALSE(ok);
        EXPECT_TRUE(pasted.empty());
        EXPECT_EQ(watch.countCode(272000999), 1);
        EXPECT_TRUE(info.messageShown) << "the placing tool would add a second message";
        EXPECT_EQ(wallsOf(*target.floor), std::vector<Wall*>{standing});
        EXPECT_EQ(target.floor->getAnnotationList(), std::vector<lobject*>{note});
        EXPECT_EQ(standing->getReferenceLine().getStart(), standingLine.getStart());
        EXPECT_EQ(standing->getReferenceLine().getEndPoint(ENDV), standingLine.getEndPoint(ENDV));

        // The clipboard's copy goes in as ever.
        pasted.clear();
        pasteInfo again;
        again.destPlan = target.floor;
        again.clickPoint = Location2(100, -300);
        ASSERT_TRUE(CopyManager::getInstance().paste(again, pasted));
        EXPECT_EQ(pasted.size(), 2u);
        EXPECT_EQ(wallsOf(*target.floor).size(), 3u);
    }
}

// A paste whose every object the plan refuses places nothing and counts as
// no paste: the user is told once which kinds were left out (the placing
// tool adds no message of its own), nothing is selected, and the tool that
// copies again after a paste copies nothing.
TEST(ClipboardPaste, APasteWhoseEveryObjectIsRefusedPlacesNothingAndSaysWhyOnce)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    ASSERT_TRUE(doc.copyBoth());
    const uint32_t stamp = CopyManager::getInstance().getContentStamp();
    CabinetFloor layout;
    layout.document.setLayout(true);
    TovelView view;
    view.setBasePlanPtr(layout.floor);
    for (const int32_t tool : {69, 70}) {
        SCOPED_TRACE(tool);
        edit controller(view);
        controller.setPlanPoint(Location2(10, 10));
        std::unique_ptr<EditBehavior> placing = EditBehaviorFactory::create(tool, controller);
        ASSERT_NE(placing, nullptr);
        testing_support::ReportWatch watch;
        std::vector<lobject*> changed;
        EXPECT_FALSE(placing->mouseUp(changed, nullptr, nullptr));
        EXPECT_EQ(watch.countCode(272032181), 1);
        EXPECT_EQ(watch.countCode(272032171), 0);
        EXPECT_TRUE(wallsOf(*layout.floor).empty());
        EXPECT_TRUE(controller.getSelection().empty());
        EXPECT_EQ(CopyManager::getInstance().getContentStamp(), stamp) << "a paste of nothing was copied again";
    }
    // The paste itself answers that it placed nothing, and that it told
    // the user why.
    pasteInfo direct;
    direct.destPlan = layout.floor;
    direct.clickPoint = Location2(10, 10);
    std::vector<lobject*> none;
    EXPECT_FALSE(CopyManager::getInstance().paste(direct, none) || !none.empty() || !direct.messageShown);
}

// A dimension pasted with the two lines it measures measures the pasted
// lines where they landed: its marks name them, lie on their ends, and the
// measured length is the distance between them.
namespace {

// What a paste of the clipboard into the plan with a click at the point
// placed; nothing when the paste fails.
std::vector<lobject*> pasteClickedInto(plan& target, const Location2& click)
{
    pasteInfo info;
    info.destPlan = &target;
    info.clickPoint = click;
    std::vector<lobject*> pasted;
    if (!CopyManager::getInstance().paste(info, pasted)) {
        pasted.clear();
    }
    return pasted;
}

// The dimension among the pasted objects (null for none) and the pasted
// objects of the kind it measures.
template <class Measured>
std::pair<dimenLine*, std::vector<Measured*>> dimensionAndMeasured(const std::vector<lobject*>& pasted)
{
    std::pair<dimenLine*, std::vector<Measured*>> found{nullptr, {}};
    for (lobject* object : pasted) {
        if (auto* dimension = dynamic_cast<dimenLine*>(object)) {
            found.first = dimension;
        } else if (auto* measured = dynamic_cast<Measured*>(object)) {
            found.second.push_back(measured);
        }
    }
    return found;
}

} // namespace

TEST(PlanCopy, APastedDimensionMeasuresThePastedObjectsWhereTheyLanded)
{
    MemoryClipboardScope scope;
    CabinetFloor doc;
    TovelView view;
    view.setBasePlanPtr(doc.floor);
    const edittest::MeasuredLines measured = edittest::measuredLinesOn(doc.document, *doc.floor);
    Line* left = measured.left;
    Line* right = measured.right;
    dimenLine* dimension = measured.dimension;
    ASSERT_EQ(dimension->update(0), 0);
    ASSERT_NEAR(dimension->getLength(), 200.0, 1e-9);
    {
        edit controller(view);
        controller.selectObjects({left, right, dimension});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    CabinetFloor target;
    const std::vector<lobject*> pasted = pasteClickedInto(*target.floor, Location2(1000, -500));
    ASSERT_EQ(pasted.size(), 3u);
    const auto [copy, lines] = dimensionAndMeasured<Line>(pasted);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(copy->getMarks().size(), 2u);
    EXPECT_NEAR(copy->getLength(), 200.0, 1e-6);
    for (const dimenMark& mark : copy->getMarks()) {
        ASSERT_TRUE(mark.object == lines[0] || mark.object == lines[1]) << "a mark names what was not pasted";
        const Location2 end = static_cast<Line*>(mark.object)->getPvector().getStart();
        EXPECT_NEAR(mark.point.x, end.x, 1e-6);
        EXPECT_NEAR(mark.point.y, end.y, 1e-6);
    }
}

// The placing tool of Paste takes up the rectangle the object factory makes
// of what the clipboard holds now (not of a payload an earlier paste left
// held), holds that payload for its click, and lets it go when it goes
// without pasting; a tool of another mode, and a paste of what needs no
// place, take up no rectangle.
TEST(CopyManagerExtent, ThePlacingToolHoldsThePayloadOfItsRectangleOnlyWhileItLasts)
{
    MemoryClipboardScope scope;
    CopyManager& manager = CopyManager::getInstance();
    TwoWalls doc;
    ASSERT_TRUE(doc.copyBoth());
    const auto placingTool = [&doc](int32_t mode, bool command) {
        auto controller = std::make_unique<edit>(doc.view);
        controller->setMode(mode);
        controller->setCommandMode(command);
        return controller;
    };
    // The factory's rectangle for the placing modes.
    for (const int32_t mode : {kCommandPasteMode, kCommandCopyMode}) {
        auto controller = placingTool(mode, true);
        std::vector<lobject*> made;
        EditCreateObject(*controller, Location2(0.0, 0.0), true, made);
        ASSERT_EQ(made.size(), 1u) << mode;
        std::unique_ptr<lobject> rectangle(made.front());
        ASSERT_NE(dynamic_cast<CadRect*>(rectangle.get()), nullptr) << mode;
        EXPECT_NEAR(rectangle->getPosition().x, 100.0, 1e-9);
        EXPECT_NEAR(rectangle->getPosition().y, 50.0, 1e-9);
        manager.dropPayload();
    }
    // A payload of an earlier content left held, and the clipboard changed
    // since by another program.
    const std::vector<uint8_t> docBytes = *scope.clipboard().content().planBytes;
    TwoWalls other;
    other.first->move(Location3(0.0, 1000.0, 0.0));
    other.second->move(Location3(0.0, 1000.0, 0.0));
    ASSERT_TRUE(other.copyBoth());
    const std::unique_ptr<CadRect> earlier = manager.pasteExtent();
    ASSERT_NE(earlier, nullptr);
    ASSERT_GT(earlier->getPosition().y, 1000.0);
    ASSERT_TRUE(manager.holdsPayload());
    scope.clipboard().content().planBytes = docBytes;
    {
        auto controller = placingTool(kCommandPasteMode, true);
        std::unique_ptr<EditBehavior> tool = EditBehaviorFactory::create(69, *controller);
        tool->onPushed();
        EXPECT_TRUE(manager.holdsPayload());
        ASSERT_TRUE(tool->hasEditCopy());
        EXPECT_NEAR(tool->getEditObjectRecord().getFirst()->getPosition().y, 50.0, 1e-9)
            << "the rectangle is of an earlier content";
        tool.reset();
        EXPECT_FALSE(manager.holdsPayload()) << "the tool left its payload behind";
    }
    // Not a placing mode's tool, or text to paste: no rectangle, no payload.
    {
        auto controller = placingTool(kCommandPasteMode, false);
        std::unique_ptr<EditBehavior> tool = EditBehaviorFactory::create(70, *controller);
        tool->onPushed();
        EXPECT_FALSE(tool->hasEditCopy());
        EXPECT_FALSE(manager.holdsPayload());
    }
    scope.clipboard().content() = contentOf({kClipText});
    {
        auto controller = placingTool(kCommandPasteMode, true);
        std::unique_ptr<EditBehavior> tool = EditBehaviorFactory::create(69, *controller);
        tool->onPushed();
        EXPECT_FALSE(tool->hasEditCopy());
        EXPECT_FALSE(manager.holdsPayload());
    }
}

TEST(PlanCopy, ACopiedTextPastedAtAClickByAWallKeepsItsDirectionAndSize)
{
    // A plain text and a rich text box, each as its tool leaves it, copied
    // alone and pasted with a click beside a wall that runs across their
    // direction: the copy reads as the original does.
    struct Case {
        const char* name;
        bool rich;
    };
    for (const Case& c : {Case{"plain text", false}, Case{"rich text box", true}}) {
        SCOPED_TRACE(c.name);
        MemoryClipboardScope scope;
        TwoWalls doc;
        doc.wall({500, 0}, {500, 300});
        BoxInterface* original = nullptr;
        lobject* object = nullptr;
        if (c.rich) {
            TextBox* box = createDefaultTextBox(&doc.document);
            box->setSourceText(RichText("{\\rtf1\\ansi Kitchen Garden}"));
            box->fitToText();
            original = box;
            object = box;
        } else {
            textObj* text = createTextObject("Kitchen Garden", Location2(50, 300), 0.0, &doc.document);
            text->fitToText();
            original = text;
            object = text;
        }
        object->initForPlan(doc.floor, nullptr);
        doc.floor->addObject(object);
        {
            edit controller(doc.view);
            controller.selectObjects({object});
            ASSERT_TRUE(CopyManager::getInstance().copy(controller));
        }
        std::vector<lobject*> pasted;
        ASSERT_TRUE(doc.pasteAt(Location2(490, 150), pasted));
        ASSERT_EQ(pasted.size(), 1u);
        auto* copy = dynamic_cast<BoxInterface*>(pasted.front());
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(typeid(*pasted.front()), typeid(*object));
        const Vector2 was = original->getAxis().getVector();
        const Vector2 now = copy->getAxis().getVector();
        EXPECT_NEAR(now.dx, was.dx, 1e-9);
        EXPECT_NEAR(now.dy, was.dy, 1e-9);
        EXPECT_NEAR(copy->getWidth(), original->getWidth(), 1e-9);
        EXPECT_NEAR(copy->getLength(), original->getLength(), 1e-9);
        // Its middle is at the click.
        EXPECT_NEAR(pasted.front()->getPosition().x, 490.0, 1e-6);
        EXPECT_NEAR(pasted.front()->getPosition().y, 150.0, 1e-6);
    }
}

namespace {

// A rich text box made with its arrow, as Text with Arrow makes it, on the
// floor of a plan that also holds two walls.
struct BoxWithArrow : TwoWalls {
    TextBox* box = nullptr;
    Line* arrow = nullptr;

    // Placed as the program places a box (its plan set first), the copy
    // writes the box and its arrow as they stand; otherwise it writes copies
    // of them, which must find each other again.
    explicit BoxWithArrow(bool placed = true)
    {
        box = new TextBox(&document);
        if (placed) {
            box->initForPlan(floor, nullptr);
        }
        box->setSourceText(RichTextRenderer::withPlainText(RichText(TextBox::kDefaultRtf), "Pantry"));
        box->setAxis(pvector(Location2(100.0, 300.0), Vector2(0.0, -1.0, 48.0)));
        box->setAddArrow(true);
        floor->addObject(box);
        box->registerWithDocument(floor, false);
        arrow = freeLinesOf(*floor).at(0);
    }
    bool copy(std::initializer_list<lobject*> objects)
    {
        edit controller(view);
        controller.selectObjects(objects);
        return CopyManager::getInstance().copy(controller);
    }
    static std::vector<Line*> freeLinesOf(plan& where)
    {
        std::vector<Line*> lines;
        where.forEachObject(
            [&lines](lobject& object) {
                if (auto* line = dynamic_cast<Line*>(&object); line != nullptr && line->getOwnerPolyLine() == nullptr) {
                    lines.push_back(line);
                }
            },
            VisitReach::member);
        return lines;
    }
};

// Moves the box and answers whether the arrow's start went with it while
// its tip stayed.
::testing::AssertionResult arrowFollows(TextBox& box, Line& arrow, basePlan& where)
{
    const Location2 start = arrow.getEndPoint(STARTV);
    const Location2 tip = arrow.getEndPoint(ENDV);
    box.moveBy(Vector2(0.0, 1.0, 30.0));
    box.registerWithDocument(&where, false);
    const Location2 movedStart = arrow.getEndPoint(STARTV);
    const Location2 stayedTip = arrow.getEndPoint(ENDV);
    if (movedStart.distanceTo(Location2(start.x, start.y + 30.0)) > 1e-6 || stayedTip.distanceTo(tip) > 1e-6) {
        return ::testing::AssertionFailure() << "start (" << movedStart.x << ", " << movedStart.y << "), tip ("
                                             << stayedTip.x << ", " << stayedTip.y << ")";
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// The arrow of a rich text box belongs to it: a copy of the box takes the
// arrow along, tied to the pasted box, whether the arrow was selected too
// or not; an arrow copied without its box goes alone.
TEST(PlanCopy, ARichTextBoxCopiedAloneIsPastedWithItsOwnArrow)
{
    struct Case {
        const char* name;
        bool withArrow;
        bool intoOtherDocument;
        bool placed;
    };
    for (const Case c : {Case{"box alone", false, false, true}, Case{"box and arrow", true, false, true},
                         Case{"box alone into another plan", false, true, true},
                         Case{"box alone, written as copies", false, false, false},
                         Case{"box and arrow, written as copies", true, true, false}}) {
        SCOPED_TRACE(c.name);
        MemoryClipboardScope scope;
        BoxWithArrow doc(c.placed);
        ASSERT_TRUE(doc.arrow->getStartAttachment().refersTo(*doc.box));
        if (c.withArrow) {
            ASSERT_TRUE(doc.copy({doc.box, doc.arrow}));
        } else {
            ASSERT_TRUE(doc.copy({doc.box}));
        }
        // The box with its arrow is still one object for other programs.
        EXPECT_EQ(scope.clipboard().content().richText.has_value(), !c.withArrow);
        CabinetFloor other;
        plan& target = c.intoOtherDocument ? *other.floor : *doc.floor;
        pasteInfo info;
        info.destPlan = &target;
        info.clickPoint = Location2(500.0, -200.0);
        std::vector<lobject*> pasted;
        ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
        TextBox* pastedBox = nullptr;
        std::vector<Line*> pastedLines;
        for (lobject* object : pasted) {
            if (auto* found = dynamic_cast<TextBox*>(object)) {
                pastedBox = found;
            } else if (auto* line = dynamic_cast<Line*>(object)) {
                pastedLines.push_back(line);
            }
        }
        ASSERT_NE(pastedBox, nullptr);
        ASSERT_NE(pastedBox, doc.box);
        ASSERT_EQ(pastedLines.size(), 1u) << "one arrow, however it was selected";
        Line& pastedArrow = *pastedLines.front();
        ASSERT_NE(&pastedArrow, doc.arrow);
        EXPECT_TRUE(pastedArrow.isLineArrow());
        EXPECT_TRUE(pastedArrow.getStartAttachment().refersTo(*pastedBox));
        EXPECT_FALSE(pastedArrow.getStartAttachment().refersTo(*doc.box));
        // Where the box landed, the arrow starts at the middle of its right side.
        const Location2 right(pastedBox->getPosition().x + pastedBox->getWidth() / 2.0, pastedBox->getPosition().y);
        EXPECT_NEAR(pastedArrow.getEndPoint(STARTV).distanceTo(right), 0.0, 1e-6);
        EXPECT_EQ(BoxWithArrow::freeLinesOf(target).size(), c.intoOtherDocument ? 1u : 2u);
        // Each box moves its own arrow and leaves the other's alone.
        const Location2 originalStart = doc.arrow->getEndPoint(STARTV);
        EXPECT_TRUE(arrowFollows(*pastedBox, pastedArrow, target));
        EXPECT_EQ(doc.arrow->getEndPoint(STARTV), originalStart);
        EXPECT_TRUE(doc.arrow->getStartAttachment().refersTo(*doc.box));
        EXPECT_TRUE(arrowFollows(*doc.box, *doc.arrow, *doc.floor));
    }
    // The arrow alone is copied as a line and takes no box along.
    MemoryClipboardScope scope;
    BoxWithArrow doc;
    ASSERT_TRUE(doc.copy({doc.arrow}));
    pasteInfo info;
    info.destPlan = doc.floor;
    info.clickPoint = Location2(500.0, -200.0);
    std::vector<lobject*> pasted;
    ASSERT_TRUE(CopyManager::getInstance().paste(info, pasted));
    ASSERT_EQ(pasted.size(), 1u);
    EXPECT_NE(dynamic_cast<Line*>(pasted.front()), nullptr);
    EXPECT_EQ(edittest::textBoxesOf(*doc.floor).size(), 1u);
}

// Two walls and the dimension between them, copied and pasted together: the
// pasted dimension measures the pasted walls, so moving a pasted wall changes
// it and leaves the dimension that was copied as it was.
TEST(PlanCopy, APastedDimensionBetweenTwoWallsFollowsThePastedWalls)
{
    MemoryClipboardScope scope;
    TwoWalls doc;
    dimenLine* dimension =
        edittest::wallDimensionOn(doc.document, *doc.floor, pvector(Location2(100, 0), Location2(100, 100)), {doc.first, doc.second});
    ASSERT_EQ(dimension->update(0), 0);
    const double measured = dimension->getLength();
    ASSERT_GT(measured, 50.0);
    {
        edit controller(doc.view);
        controller.selectObjects({doc.first, doc.second, dimension});
        ASSERT_TRUE(CopyManager::getInstance().copy(controller));
    }
    std::vector<lobject*> pasted;
    ASSERT_TRUE(doc.pasteAt(Location2(700, 500), pasted));
    const auto [copy, walls] = dimensionAndMeasured<Wall>(pasted);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(walls.size(), 2u);
    ASSERT_EQ(copy->getMarks().size(), 2u);
    for (const dimenMark& mark : copy->getMarks()) {
        EXPECT_TRUE(mark.object == walls[0] || mark.object == walls[1]) << "a mark names a wall that was not pasted";
    }
    EXPECT_NEAR(copy->getLength(), measured, 1e-6);
    Wall* upper = walls[0]->getEndPoint(0).y > walls[1]->getEndPoint(0).y ? walls[0] : walls[1];
    upper->move(Location3(0, 40, 0));
    copy->update(0);
    dimension->update(0);
    EXPECT_NEAR(copy->getLength(), measured + 40.0, 1e-6);
    EXPECT_NEAR(dimension->getLength(), measured, 1e-6);
}

// An arrow copied without the text it starts at: pasted back into its own
// plan it stays tied to that text; pasted into another document it lets go,
// and the text that happens to carry the same number there does not take it
// along.
TEST(PlanCopy, AnArrowPastedWithoutItsTextIsTiedToItOnlyInItsOwnDocument)
{
    for (const bool intoOtherDocument : {false, true}) {
        SCOPED_TRACE(intoOtherDocument ? "another document" : "its own document");
        MemoryClipboardScope scope;
        BoxWithArrow doc;
        BoxWithArrow other;
        ASSERT_EQ(static_cast<ManagedObject&>(*other.box).getID(), static_cast<ManagedObject&>(*doc.box).getID())
            << "the other document's text carries the copied text's number";
        ASSERT_TRUE(doc.copy({doc.arrow}));
        BoxWithArrow& target = intoOtherDocument ? other : doc;
        const std::vector<lobject*> pasted = pasteClickedInto(*target.floor, Location2(500.0, -200.0));
        ASSERT_EQ(pasted.size(), 1u);
        auto* arrow = dynamic_cast<Line*>(pasted.front());
        ASSERT_NE(arrow, nullptr);
        // The target as the arrow's document finds it.
        const std::shared_ptr<lobject> tiedTo = arrow->getStartAttachment().getTarget();
        EXPECT_EQ(tiedTo.get(), intoOtherDocument ? nullptr : static_cast<lobject*>(doc.box));
        EXPECT_EQ(arrow->getStartAttachment().isAttached(), !intoOtherDocument);
        if (intoOtherDocument) {
            // Moving the other document's text leaves the pasted arrow where
            // it was pasted.
            const Location2 start = arrow->getEndPoint(STARTV);
            other.box->moveBy(Vector2(0.0, 1.0, 30.0));
            other.box->registerWithDocument(other.floor, false);
            EXPECT_EQ(arrow->getEndPoint(STARTV), start);
            EXPECT_TRUE(arrowFollows(*other.box, *other.arrow, *other.floor)) << "its own arrow still goes with it";
        }
    }
}
