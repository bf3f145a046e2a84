#pragma once
// Cross boxes: the plan symbol of a vertical framing member seen from above.
#include <memory>

#include "cad/CadRect.h"
#include "model/SmartID.h"

class CADObject;
class frameBox;

// A rectangle with both diagonals, or the section outline of a steel
// channel member in its place. It names its member by identity.
class CrossBox : public CadRect {
public:
    CrossBox();
    // Shares the profile outline with the original.
    CrossBox(const CrossBox& other);
    CrossBox& operator=(const CrossBox&) = delete;

    VISITABLE_AS(CrossBox, BoxInterface)

    int16_t getRecordType() const override { return 292; }
    lobject* clone() const override { return new CrossBox(*this); }

    // Names the member (and takes its effective layer), or nothing for null.
    void linkToMember(frameBox* member);
    // The member, empty when it is gone or the reference is unmanaged.
    std::shared_ptr<frameBox> getMember() const;
    const SmartID& getMemberRef() const { return mMemberRef; }

    // The outline drawn in place of the rectangle (steel channels); rebuilt
    // after reading, never stored.
    const std::shared_ptr<CADObject>& getProfileShape() const { return mProfileShape; }
    void setProfileShape(std::shared_ptr<CADObject> shape) { mProfileShape = std::move(shape); }

    void drawObject(drawingContext& context) override;
    // The box's targets; for a point target (kind 2), when the box lies in
    // a plan's picture and its member resolves, also the origin of the
    // member's 3D frame.
    bool getSnapGeometry(int32_t kind, const Location2& point, double tolerance, SnapExtensionList& extensions,
                         Location2& result) const override;
    // The member reference leaves or joins a document with the box.
    void releaseIdentity() override;
    void setDocument(managedDocument& document) override;

    // The box, then the member's identity.
    baseIOStream& read(baseIOStream& stream) override;
    baseIOStream& write(baseIOStream& stream) override;

private:
    SmartID mMemberRef;
    std::shared_ptr<CADObject> mProfileShape;
};
