#pragma once
// CAD details: sheets of 2D drawing placed in the model, such as the framing
// of a wall.
#include <bitset>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/picture.h"
#include "document/basePlan.h"
#include "foundation/transform.h"
#include "foundation/transform3.h"
#include "model/TypedObject.h"
#include "model/layerGroup.h"
#include "model/managedObject.h"

class Line;

class cadDetail : public TypedObject<cadDetail, "cadDetail", 79, 79, subDocument> {
public:
    // The kind of an ordinary detail, and the kind the framing code gives the
    // detail it keeps for a wall (stored as the wall's link).
    static constexpr int32_t kOrdinaryKind = 2;
    static constexpr int32_t kWallFramingKind = 8;

    explicit cadDetail(Document* document) : TypedObject(document), mPicture(this), mLayers(this) {}
    ~cadDetail() override;

    // The sheet part, then the detail's own fields, its dimension lines, its
    // texts, its layers and its drawing. A wall detail stores its link where
    // other details store their kind.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;
    // A wall that came in under another number than it was saved with takes
    // its detail along; a link to a wall that never arrived is let go.
    void remapIDs() override;
    bool translatesIDs() const override { return true; }

    std::string getTypeName() const override { return mName; }
    void setName(const std::string& name) { mName = name; }
    // "Wall Detail - " and the number of the wall the detail is linked to.
    void makeDefaultName();

    // The floor the detail was made on (-1 none) and the side of its wall it
    // shows (non-zero: side 1).
    int16_t getSourceFloor() const { return mSourceFloor; }
    void setSourceFloor(int16_t floor) { mSourceFloor = floor; }
    uint8_t getWallSide() const { return mWallSide; }
    void setWallSide(uint8_t side) { mWallSide = side; }

    // Options 0..127; others throw std::out_of_range.
    bool hasDisplayOption(int bit) const { return mDisplayOptions.test(optionIndex(bit)); }
    void setDisplayOption(int bit, bool on) { mDisplayOptions.set(optionIndex(bit), on); }

    // The detail's copies of the plan settings it answers for itself.
    int16_t getTextSize() const { return mTextSize; }
    void setTextSize(int16_t size) { mTextSize = size; }
    double getTextSizeLength() const { return mTextSize * 0.0625; }
    double getPlanValue() const { return mPlanValue; }
    void setPlanValue(double value) { mPlanValue = value; }
    uint8_t getPlanFlag() const { return mPlanFlag; }
    void setPlanFlag(uint8_t flag) { mPlanFlag = flag; }
    int32_t getDefaultsValue() const { return mDefaultsValue; }
    void setDefaultsValue(int16_t value) { mDefaultsValue = value; }
    uint8_t getDefaultsFlag() const { return mDefaultsFlag; }
    void setDefaultsFlag(uint8_t flag) { mDefaultsFlag = flag; }
    int32_t getLayerSetting() const { return mLayerSetting; }
    void setLayerSetting(int32_t layer) { mLayerSetting = layer; }

    // The plan-to-device transform of the last drawing, kept with the detail.
    const ::transform& getViewTransform() const { return mViewTransform; }
    void setViewTransform(const ::transform& viewTransform) { mViewTransform = viewTransform; }

    // The detail's own layer set.
    const layerGroup& getLayerGroupConst() const override { return mLayers; }
    layerGroup& getLayerGroup() override { return mLayers; }

    // The floor the detail belongs to; without one set, the document's first
    // floor.
    plan* getPlanPtr() const override;
    void setOwnerPlan(plan* owner) { mOwnerPlan = owner; }

    // The detail's number in its floor's list of details (-1 none) and its
    // kind.
    int32_t getNumber() const { return mNumber; }
    void setNumber(int32_t number) { mNumber = number; }
    int32_t getKind() const { return mKind; }
    void setKind(int32_t kind) { mKind = kind; }

    // Where the detail's contents lie in the model: detail points to model
    // points.
    const transform3& getPlacement() const { return mPlacement; }
    void setPlacement(const transform3& placement) { mPlacement = placement; }

    // The detail's link to the object whose framing it draws (a wall): the
    // negated id of that object, 0 for none. The framing code writes it and
    // the plan finds a wall's detail by it, both through linkKeyOf, so that
    // the two never disagree.
    int32_t getLink() const { return mLink; }
    // A changed link drops its plan's index of details by link.
    void setLink(int32_t link);
    // The link that names the object (0 when it has no id).
    static int32_t linkKeyOf(const ManagedObject& object);
    void linkTo(const ManagedObject& object) { setLink(linkKeyOf(object)); }
    bool isLinkedTo(const ManagedObject& object) const
    {
        const int32_t key = linkKeyOf(object);
        return key != 0 && key == mLink;
    }

    // The detail's drawing: the objects it shows (a wall's framing members,
    // panels and the user's notes), and apart from them the objects the
    // picture owns without showing them.
    picture& getPicture() { return mPicture; }
    const picture& getPicture() const { return mPicture; }
    picture* getSheetPicture() override { return &mPicture; }
    std::vector<std::unique_ptr<lobject>>& getOwnedObjects() { return mOwnedObjects; }

    // --- A wall detail following its wall ---------------------------------------------
    // Positions along a wall line in the detail run with the line from the
    // side the detail shows (its reverse for side 0), from where the plan's
    // origin falls on it.
    double wallLineOffset(const Line& wallLine) const;
    double wallToDetailX(const Line& wallLine, double x) const;
    double detailToWallX(const Line& wallLine, double x) const;
    // The wall's line moved from the old to the new (its start shifted by
    // the amount): the drawing moves along with it.
    void followWallLine(const Line& oldLine, const Line& newLine, double shift);
    // The wall flipped end for end: the drawing is reflected about the
    // middle of the two lines.
    void mirrorForWallFlip(const Line& oldLine, const Line& newLine);
    // The first floor's framing detail (kind 3), null when none.
    static cadDetail* findFramingDetail(Document& document);
    static constexpr int32_t kFramingKind = 3;

private:
    // Every object of the drawing, the text list and the dimension list.
    std::vector<lobject*> allObjects();
    static size_t optionIndex(int bit);
    void readOwnFields(baseIOStream& stream);
    void readLists(baseIOStream& stream);

    picture mPicture;
    std::vector<std::unique_ptr<lobject>> mOwnedObjects;
    transform3 mPlacement;
    int32_t mLink = 0;
    plan* mOwnerPlan = nullptr;
    int32_t mNumber = -1;
    int32_t mKind = kOrdinaryKind;
    int16_t mSourceFloor = -1;
    std::bitset<128> mDisplayOptions;
    int32_t mLayerSetting = 0;
    int16_t mTextSize = 0;
    double mPlanValue = 0.0;
    uint8_t mPlanFlag = 0;
    layerGroup mLayers;
    ::transform mViewTransform;
    std::string mName;
    uint8_t mWallSide = 0;
    int32_t mDefaultsValue = 0;
    uint8_t mDefaultsFlag = 0;
};
