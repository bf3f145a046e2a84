#pragma once
// The material being painted by the material painter, as a plan object with
// an identity in its document, so that the edit framework can select and hand
// it on like any object. It has no extent: its bounds are the origin.
#include <memory>

#include "foundation/BoundingBox.h"
#include "model/lobject.h"
#include "model/managedObject.h"

class matDesc;

class ManagedMatDesc : public lobject, public ManagedObject {
public:
    ManagedMatDesc(managedDocument& document, std::shared_ptr<matDesc> material)
        : ManagedObject(document), mMaterial(std::move(material))
    {
    }

    const std::shared_ptr<matDesc>& getMaterial() const { return mMaterial; }
    void addToBounds(TovelView*, BoundingBox& box) const override { box.extendPoint(Location3{0.0, 0.0, 0.0}); }
    // The material has no shape for a gesture to drag: a null object stands
    // in for the edit's working copy, so that a click of the painter ends
    // in its release.
    EditObjectCopy makeEditCopy() const override;

private:
    std::shared_ptr<matDesc> mMaterial;
};
