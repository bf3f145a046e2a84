#pragma once
// CAD details: sheets of 2D drawing placed in the model, such as the framing
// of a wall.
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/picture.h"
#include "document/basePlan.h"
#include "foundation/transform3.h"
#include "model/PendingObject.h"
#include "model/managedObject.h"

class cadDetail : public PendingObject<cadDetail, "cadDetail", 79, 79, subDocument> {
public:
    explicit cadDetail(Document* document) : PendingObject(document), mPicture(this) {}
    ~cadDetail() override;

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

private:
    picture mPicture;
    std::vector<std::unique_ptr<lobject>> mOwnedObjects;
    transform3 mPlacement;
    int32_t mLink = 0;
    plan* mOwnerPlan = nullptr;
    int32_t mNumber = -1;
    int32_t mKind = 0;
};
