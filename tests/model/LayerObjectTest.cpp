// How objects name their layer, and how layer owners find the set and spec
// that decide whether a layer is shown, locked or editable.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "common/StateGuards.h"
#include "document/Document.h"
#include "common/PlainDrawingContext.h"
#include "draw/drawingContext.h"
#include "error/MessagingSystem.h"
#include "model/LayerObject.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "common/GroupOwner.h"

namespace {

// An object that stores its layer, as drawable objects do.
class StoringObject : public LayerObject {
public:
    explicit StoringObject(LayerID typeLayer) : mTypeLayer(typeLayer) {}
    void getTypeLayerId(LayerID& id) const override { id = mTypeLayer; }
    void getLayerId(LayerID& id) const override { id = mStored; }
    void setLayerId(LayerID id) override { mStored = id; }

    LayerID stored() const { return mStored; }

private:
    LayerID mTypeLayer;
    // Starts as the marker rather than a layer number, so a new object resolves to its type layer
    // until something else is stored.
    LayerID mStored = kTypeDefaultLayer;
};

// An object whose layer is decided by another object.
class DelegatingObject : public LayerObject {
public:
    explicit DelegatingObject(LayerObject& master) : mMaster(master) {}
    // Differs from the master's type layer of -8 in the test below, so a result of -8 can only
    // have come through the master.
    void getTypeLayerId(LayerID& id) const override { id = -5; }
    // Both source methods must return the same object; otherwise the layer would be read from one
    // object and assigned to another.
    const LayerObject& getLayerSource() const override { return mMaster; }
    LayerObject& getMutableLayerSource() override { return mMaster; }

private:
    LayerObject& mMaster;
};

// An object on two layers.
class TwoLayerObject : public StoringObject {
public:
    TwoLayerObject() : StoringObject(-25) {}
    // Keeps the layer the base adds and puts -19 beside it, so a new object lists -25 and -19.
    void addToLayerList(std::set<LayerID>& layers) const override
    {
        StoringObject::addToLayerList(layers);
        layers.insert(-19);
    }
};

using testing_support::GroupOwner;

} // namespace

TEST(LayerObject, EffectiveLayerAndAssignment)
{
    // Type default -5: stored value -> effective layer; assigned value ->
    // stored value.
    struct Case {
        int32_t assigned;
        int32_t stored;
        int32_t effective;
    };
    // Assigning the type layer itself stores the marker: -5 becomes kTypeDefaultLayer and still
    // resolves to -5. Other numbers, 0 and negative ones included, are stored as they are.
    const Case cases[] = {
        {-5, kTypeDefaultLayer, -5},
        {kTypeDefaultLayer, kTypeDefaultLayer, -5},
        {7, 7, 7},
        {0, 0, 0},
        {-23, -23, -23},
        {45, 45, 45},
    };
    for (const Case& c : cases) {
        StoringObject object(-5);
        // Without a different value stored first, the rows that expect the marker would pass even
        // if assignLayerId did nothing.
        object.setLayerId(3);
        object.assignLayerId(c.assigned);
        EXPECT_EQ(object.stored(), c.stored) << c.assigned;
        EXPECT_EQ(object.getEffectiveLayerId(), c.effective) << c.assigned;
    }
    StoringObject fresh(-5);
    EXPECT_EQ(fresh.getEffectiveLayerId(), -5);
}

TEST(LayerObject, DefaultsOfTheBase)
{
    // The base type keeps no layer: -55 stored, type default 0.
    testing_support::InternalErrorsShown shown;
    MessageModeGuard guard(kModeLogOnly);
    // Taken before the object is used, so that historySince returns just the messages this test
    // causes.
    const size_t before = getMessagingSystem().recordCount();

    LayerObject object;
    LayerID stored;
    object.getLayerId(stored);
    EXPECT_EQ(stored, kTypeDefaultLayer);
    EXPECT_EQ(object.getEffectiveLayerId(), 0);
    // The base has nowhere to keep a layer: the assignment leaves one error message and the object
    // stays on layer 0.
    object.assignLayerId(12);
    object.getLayerId(stored);
    EXPECT_EQ(stored, kTypeDefaultLayer);
    EXPECT_EQ(object.getEffectiveLayerId(), 0);

    const std::vector<MessageRecord> history = getMessagingSystem().historySince(before);
    ASSERT_EQ(history.size(), 1u);
    EXPECT_EQ(history.back().file, "LayerObject.cpp");
    EXPECT_EQ(history.back().line, 31);
    EXPECT_NE(history.back().text.find("314002641"), std::string::npos) << history.back().text;
}

TEST(LayerObject, LayerSourceDecides)
{
    StoringObject master(-8);
    DelegatingObject symbol(master);
    EXPECT_EQ(symbol.getEffectiveLayerId(), -8);
    master.setLayerId(9);
    EXPECT_EQ(symbol.getEffectiveLayerId(), 9);
    // Stored in the master; the symbol's own type default becomes -55.
    symbol.assignLayerId(-5);
    // The -5 is compared with the symbol's type layer, not the master's. The master therefore gets
    // the marker, and the symbol resolves to the master's -8 instead of the -5 just assigned.
    EXPECT_EQ(master.stored(), kTypeDefaultLayer);
    EXPECT_EQ(symbol.getEffectiveLayerId(), -8);
    symbol.assignLayerId(20);
    EXPECT_EQ(master.stored(), 20);

    std::set<LayerID> layers;
    symbol.addToLayerList(layers);
    // The list too is filled from the master: it holds 20, and the symbol's own -5 is not added.
    EXPECT_EQ(layers, (std::set<LayerID>{20}));
}

TEST(LayerObject, ShowLayersInOwner)
{
    GroupOwner owner;
    const auto set = owner.getLayerSet();
    set->getLayer(-25)->setDisplayed(false);
    set->getLayer(-19)->setDisplayed(false);
    // The object is not on -24, so this layer must stay hidden; it shows that showLayersIn turns
    // on the object's layers and no others.
    set->getLayer(-24)->setDisplayed(false);

    TwoLayerObject window;
    window.showLayersIn(owner);
    EXPECT_TRUE(owner.isLayerDisplayed(-25));
    EXPECT_TRUE(owner.isLayerDisplayed(-19));
    EXPECT_FALSE(owner.isLayerDisplayed(-24));
}

TEST(LayerOwner, ForwardsToTheGroupsCurrentSet)
{
    GroupOwner owner;
    const auto registered = owner.mMain.findSet("Default Set");
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(owner.getLayerSet(), registered);
    EXPECT_EQ(owner.getLayerSetConst(), registered);
    // Pointers are compared, not contents: a change made to a spec through the owner has to reach
    // the registered set.
    EXPECT_EQ(owner.getLayerSpec(-5), registered->getLayer(-5));
    EXPECT_EQ(owner.getLayerSpecConst(-5), registered->getLayerConst(-5));
    EXPECT_EQ(&owner.mGroup.getMainLayerGroup(), &owner.mMain);
    EXPECT_EQ(owner.getOwnerName(), "");
    EXPECT_TRUE(owner.mayCorrectSetName());
    // One set is filled and one empty, so the default collectUsedLayers is seen neither to clear
    // nor to add anything.
    std::set<LayerID> a{1};
    std::set<LayerID> b;
    owner.collectUsedLayers(a, b);
    EXPECT_EQ(a, (std::set<LayerID>{1}));
    EXPECT_TRUE(b.empty());
}

TEST(LayerOwner, DisplayedLockedEditable)
{
    struct Case {
        bool displayed;
        bool locked;
        uint8_t mode;
        bool shown;
        bool editable;
    };
    // Modes 6 and 5 override the displayed flag for layer -23: 6 hides it although it is on, 5
    // shows it although it is off. The lock is not overridden, and editable means shown and not
    // locked.
    const Case cases[] = {
        {true, false, 0, true, true},   {true, true, 0, true, false},  {false, false, 0, false, false},
        {false, true, 0, false, false}, {true, false, 6, false, false}, {false, false, 5, true, true},
        {false, true, 5, true, false},
    };
    for (const Case& c : cases) {
        // A new owner for each row keeps flags and override mode from carrying over to the next.
        GroupOwner owner;
        const auto spec = owner.getLayerSpec(-23);
        spec->setDisplayed(c.displayed);
        spec->setLocked(c.locked);
        owner.getLayerSet()->setOverrideMode(c.mode);
        EXPECT_EQ(owner.isLayerDisplayed(-23), c.shown);
        EXPECT_EQ(owner.isLayerLocked(-23), c.locked);
        EXPECT_EQ(owner.isLayerEditable(-23), c.editable);
    }
}

TEST(LayerOwner, SetLayerDisplayedAnswersTheEffectiveStateBefore)
{
    GroupOwner owner;
    const auto set = owner.getLayerSet();
    set->setOverrideMode(layerSet::kHideNegative);
    ASSERT_TRUE(set->getLayer(-23)->getDisplayedBit());
    // The flag is on but the override hides the layer, so the answer is false. The flag is still
    // cleared.
    EXPECT_FALSE(owner.setLayerDisplayed(-23, false));
    EXPECT_FALSE(set->getLayer(-23)->getDisplayedBit());

    set->setOverrideMode(layerSet::kOverrideNone);
    EXPECT_FALSE(owner.setLayerDisplayed(-23, true));
    // With no override the answer follows the flag: the call before found it off and turned it on,
    // so this one answers true.
    EXPECT_TRUE(owner.setLayerDisplayed(-23, false));
    EXPECT_FALSE(owner.isLayerDisplayed(-23));
}

TEST(LayerOwner, ShowingALayerTheSetLacksChangesNoSet)
{
    GroupOwner owner;
    const auto staticZero = layerSet::staticDefault().getLayerConst(0);
    const bool before = staticZero->getDisplayedBit();
    // Layer 600 is in no set here. Writing the opposite of layer 0's flag would expose a change
    // that landed on layer 0 of either set instead.
    owner.setLayerDisplayed(600, !before);
    EXPECT_EQ(staticZero->getDisplayedBit(), before);
    EXPECT_EQ(owner.getLayerSet()->getLayer(0)->getDisplayedBit(), before);
    EXPECT_FALSE(owner.getLayerSet()->contains(600));
}

TEST(LayerOwner, DrawingContextWithoutGroupUsesTheStaticDefault)
{
    testing_support::PlainDrawingContext context;
    EXPECT_EQ(&context.getLayerGroupConst(), &staticDefaultMainGroup());
    EXPECT_EQ(&context.getLayerGroup(), &staticDefaultMainGroup());
    EXPECT_EQ(context.getLayerSetConst()->getName(), "Default Set");
    EXPECT_EQ(context.getLayerSetConst(), staticDefaultMainGroup().findSet("Default Set"));
    EXPECT_TRUE(context.isLayerDisplayed(-23));
    // Layer 3 is hidden in the static default, which is what lets the last check tell the owner's
    // set from it.
    EXPECT_FALSE(context.isLayerDisplayed(3));

    GroupOwner owner;
    owner.getLayerSet()->getLayer(3)->setDisplayed(true);
    testing_support::PlainDrawingContext withGroup(&owner.mGroup);
    EXPECT_EQ(&withGroup.getLayerGroup(), &owner.mGroup);
    EXPECT_TRUE(withGroup.isLayerDisplayed(3));
}

TEST(LayerOwner, ViewsForwardToTheirDocument)
{
    TovelView view;
    EXPECT_EQ(&view.getLayerGroup(), &staticDefaultMainGroup());
    EXPECT_EQ(&view.getMainLayerGroup(), &staticDefaultMainGroup());

    Document document;
    view.setDocument(&document);
    // A document without a plan holder still leads to the static default group, just as a view
    // without a document does.
    EXPECT_EQ(&view.getLayerGroup(), &staticDefaultMainGroup());
    EXPECT_EQ(document.getOwnerName(), "Plan View");

    GroupOwner holder;
    document.setPlanHolder(&holder);
    EXPECT_EQ(&document.getMainLayerGroup(), &holder.mMain);
    EXPECT_EQ(&document.getLayerGroupConst(), &holder.mGroup);
    // The view asks its document and the document asks the holder, so setting the holder changes
    // the view's answer without touching the view.
    EXPECT_EQ(&view.getLayerGroupConst(), &holder.mGroup);
    holder.getLayerSet()->getLayer(-5)->setLocked(true);
    EXPECT_TRUE(view.isLayerLocked(-5));
    // A view without a document does not see the lock, because it was set in the holder's set and
    // not in the static default.
    EXPECT_FALSE(TovelView().isLayerLocked(-5));
}
