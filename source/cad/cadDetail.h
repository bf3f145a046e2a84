#pragma once
// CAD details: sheets of 2D drawing placed in the model, such as the framing
// of a wall.
#include <memory>
#include <vector>

#include "cad/picture.h"
#include "document/basePlan.h"
#include "foundation/transform3.h"
#include "model/PendingObject.h"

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

    // The object the detail draws the framing of (a wall), or null; not owned.
    lobject* getLinkedObject() const { return mLinkedObject; }
    void setLinkedObject(lobject* object) { mLinkedObject = object; }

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
    lobject* mLinkedObject = nullptr;
    plan* mOwnerPlan = nullptr;
    int32_t mNumber = -1;
    int32_t mKind = 0;
};
