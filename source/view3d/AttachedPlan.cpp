// The 2D plan attached to an elevation or section view: attaching it, its
// objects drawn below and above the faces, and the plan operations of the
// scene answered by the attached plan.
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "cad/picture.h"
#include "document/CadPlanOwner.h"
#include "document/Document.h"
#include "document/cadPlan.h"
#include "document/plan.h"
#include "draw/drawingContext.h"
#include "foundation/devTrans.h"
#include "images/bmpBox.h"
#include "shell/StringTable.h"
#include "view3d/viewScene.h"

namespace {

constexpr int kTextUntitled3DView = 8835;

// Options are kept as bits in four 32-bit words, which gives the range 0 to 127. The check comes
// before the conversion because a negative n would turn into a huge size_t and index far past the
// words.
size_t displayOptionIndex(int n)
{
    if (n < 0 || n >= 128) {
        throw std::out_of_range("display option " + std::to_string(n));
    }
    return size_t(n);
}

// The drawing pass an object of the attached plan belongs to: pictures lie
// under the faces (0), other objects over them (1), dimensions last (2).
int drawingPassOf(const lobject& object, bool isDimension)
{
    if (isDimension) {
        return 2;
    }
    return dynamic_cast<const bmpBox*>(&object) != nullptr ? 0 : 1;
}

} // namespace

// Null detaches: the pointer is cleared and -1 comes back. A plan that has a view transform also
// steers the scene: a copy of the scene's transform is matched to the plan's and installed through
// setConv3D, so the change goes through the setter and not straight into mConv3D.
int viewScene::setAttachedPlan(cadPlan* attached)
{
    mCadPlan = attached;
    if (attached != nullptr && attached->hasViewTransform() && mConv3D != nullptr) {
        devTrans3 copy = *mConv3D;
        copy.matchDevTrans(attached->getPlanTransform());
        setConv3D(copy);
    }
    return attached != nullptr ? 0 : -1;
}

// The plan gets the scene's transform before it is attached, because setAttachedPlan reads the
// plan's transform and matches the scene to it. True tells the caller that the plan had none of
// its own and took the scene's.
bool viewScene::attachPlan(cadPlan& attached)
{
    bool took = false;
    if (!attached.hasViewTransform() && mConv3D != nullptr) {
        attached.setViewTransform(*mConv3D);
        took = true;
    }
    setAttachedPlan(&attached);
    return took;
}

// A plan already attached only has its eye point moved here; its transform, direction and kind
// stay as they were. A new plan is made only when the scene has a document, so the result is null
// when there is neither plan nor document.
cadPlan* viewScene::ensureAttachedPlan(const devTrans3& transform)
{
    if (mCadPlan != nullptr) {
        mCadPlan->setEyePoint(transform.getEyePoint());
    } else if (mDocument != nullptr) {
        // Cross sections and views without a floor plan keep their plan in
        // the document, the others in their floor.
        CadPlanOwner* owner = mDocument;
        if (!cadPlan::belongsToDocument(mViewType) && mFloorPlan != nullptr) {
            owner = mFloorPlan;
        }
        // The owner takes the unique_ptr and hands back a plain pointer, so the scene refers to
        // the plan without owning it.
        cadPlan* made = owner->adoptCadPlan(std::make_unique<cadPlan>(mDocument), true);
        made->setViewTransform(transform);
        made->setEyePoint(transform.getEyePoint());
        made->setViewDirection(transform.getViewDirection());
        made->setViewKind(mViewType);
        mCadPlan = made;
    }
    if (mCadPlan == nullptr) {
        return nullptr;
    }
    // Reached for a found plan as well as a new one, so each successful call copies the scene's
    // options into the plan and marks the document changed.
    mCadPlan->setDisplayOptions(mDisplayOptions);
    markDocumentChanged();
    if (mCamera != nullptr) {
        mCadPlan->setCameraObject(mCamera);
    }
    return mCadPlan;
}

// Appends to the caller's vector without clearing it. Both lists are walked once per pass, so the
// result is ordered by pass and, within a pass, by list position. Below takes pass 0 alone; above
// takes pass 1 and then pass 2, which puts dimensions on top. A picture held in the dimension list
// still counts as a dimension.
void viewScene::collectAttachedPlanObjects(bool below, std::vector<lobject*>& objects) const
{
    if (mCadPlan == nullptr) {
        return;
    }
    const int firstPass = below ? 0 : 1;
    const int lastPass = below ? 0 : 2;
    for (int pass = firstPass; pass <= lastPass; ++pass) {
        for (const bool dimensions : {false, true}) {
            const std::vector<lobject*>& list =
                dimensions ? mCadPlan->getDimensionList() : mCadPlan->getAnnotationList();
            for (lobject* object : list) {
                if (object != nullptr && drawingPassOf(*object, dimensions) == pass) {
                    objects.push_back(object);
                }
            }
        }
    }
}

void viewScene::drawAttachedPlanObjects(drawingContext& context, bool below)
{
    std::vector<lobject*> objects;
    collectAttachedPlanObjects(below, objects);
    // This return also covers a scene without a plan, for which nothing is collected, so mCadPlan
    // can be dereferenced below.
    if (objects.empty()) {
        return;
    }
    drawingContext::transformSelector planTransform(context, mCadPlan->getPlanTransform());
    for (lobject* object : objects) {
        if (object->isDisplayed(context)) {
            object->draw(context);
        }
    }
}

// --- The plan operations of the scene -----------------------------------------------------

bool viewScene::hasDisplayOption(int n) const
{
    const size_t i = displayOptionIndex(n);
    // Option 37, for example, is bit 5 of word 1.
    return (mDisplayOptions[i / 32] >> (i % 32) & 1u) != 0;
}

void viewScene::setDisplayOption(int n, bool on)
{
    const size_t i = displayOptionIndex(n);
    uint32_t& word = mDisplayOptions[i / 32];
    const uint32_t bit = 1u << (i % 32);
    word = on ? word | bit : word & ~bit;
    // The scene keeps its own copy and passes the change on, so that the options survive while no
    // plan is attached and ensureAttachedPlan can hand them to a later one.
    if (mCadPlan != nullptr) {
        mCadPlan->setDisplayOption(n, on);
    }
}

void viewScene::setDisplayOptions(const std::array<uint32_t, 4>& words)
{
    mDisplayOptions = words;
    if (mCadPlan != nullptr) {
        mCadPlan->setDisplayOptions(words);
    }
}

void viewScene::setOwnerFlagBit0(bool on)
{
    // The scene's own flag is set first and whether or not there is a plan; the plan then gets the
    // same value.
    subDocument::setOwnerFlagBit0(on);
    if (mCadPlan != nullptr) {
        mCadPlan->setOwnerFlagBit0(on);
    }
}

void viewScene::setOwnerFlagBit1(bool on)
{
    subDocument::setOwnerFlagBit1(on);
    if (mCadPlan != nullptr) {
        mCadPlan->setOwnerFlagBit1(on);
    }
}

// With a plan attached, callers get the plan's own list and edit it directly; the scene's
// inherited list is used only without one. A reference taken before a plan is attached or detached
// therefore no longer names the list in use.
std::vector<lobject*>& viewScene::getAnnotationList()
{
    return mCadPlan != nullptr ? mCadPlan->getAnnotationList() : subDocument::getAnnotationList();
}

const std::vector<lobject*>& viewScene::getAnnotationList() const
{
    // In a const method the pointer is const but the plan behind it is not, so as_const is needed
    // to pick the const overload.
    return mCadPlan != nullptr ? std::as_const(*mCadPlan).getAnnotationList() : subDocument::getAnnotationList();
}

std::vector<lobject*>& viewScene::getDimensionList()
{
    return mCadPlan != nullptr ? mCadPlan->getDimensionList() : subDocument::getDimensionList();
}

const std::vector<lobject*>& viewScene::getDimensionList() const
{
    return mCadPlan != nullptr ? std::as_const(*mCadPlan).getDimensionList() : subDocument::getDimensionList();
}

picture* viewScene::getSheetPicture()
{
    // Unlike the neighbouring getters this one has no inherited fallback: without a plan the
    // answer is null.
    return mCadPlan != nullptr ? mCadPlan->getSheetPicture() : nullptr;
}

printerSetupInfo* viewScene::findPrinterSetup() const
{
    return mCadPlan != nullptr ? mCadPlan->findPrinterSetup() : subDocument::findPrinterSetup();
}

const layerGroup& viewScene::getLayerGroupConst() const
{
    return mCadPlan != nullptr ? std::as_const(*mCadPlan).getLayerGroupConst() : subDocument::getLayerGroupConst();
}

layerGroup& viewScene::getLayerGroup()
{
    return mCadPlan != nullptr ? mCadPlan->getLayerGroup() : subDocument::getLayerGroup();
}

const std::string& viewScene::getOwnerName() const
{
    // Loaded on the first call and kept for the rest of the run, so the returned reference stays
    // valid, but a string table changed later is not picked up.
    static const std::string name = loadResourceString(kTextUntitled3DView);
    return name;
}
