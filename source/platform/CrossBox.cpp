#include "platform/CrossBox.h"

#include "cad/picture.h"
#include "document/baseIOStream.h"
#include "document/plan.h"
#include "foundation/Location3.h"
#include "platform/frameBox.h"
#include "shape/OrientedBox3.h"

namespace {

// The snap target kind of single points.
constexpr int32_t kPointTarget = 2;

} // namespace

CrossBox::CrossBox()
{
    setBoxFlags(uint8_t(getBoxFlags() | kBoxDiagonals | kBoxLegacyFlag3));
    setFill(fillStyle());
    setFillStyleNumber(1);
    setFlag4(true);
}

CrossBox::CrossBox(const CrossBox& other)
    : CadRect(other), mMemberRef(other.mMemberRef), mProfileShape(other.mProfileShape)
{
}

void CrossBox::linkToMember(frameBox* member)
{
    if (member == nullptr) {
        mMemberRef.clear();
        return;
    }
    mMemberRef.setObject(member);
    assignLayerId(member->getEffectiveLayerId());
}

std::shared_ptr<frameBox> CrossBox::getMember() const
{
    return mMemberRef.getObject<frameBox>();
}

void CrossBox::drawObject(drawingContext& context)
{
    if (mProfileShape != nullptr) {
        mProfileShape->drawObject(context);
        return;
    }
    CadRect::drawObject(context);
}

bool CrossBox::getSnapGeometry(int32_t kind, const Location2& point, double tolerance,
                               SnapExtensionList& extensions, Location2& result) const
{
    if (CadRect::getSnapGeometry(kind, point, tolerance, extensions, result)) {
        return true;
    }
    const picture* owner = getPicture();
    if (kind != kPointTarget || owner == nullptr || dynamic_cast<const plan*>(owner->getOwner()) == nullptr) {
        return false;
    }
    const std::shared_ptr<frameBox> member = getMember();
    if (member == nullptr) {
        return false;
    }
    OrientedBox3 frame;
    member->getAxes(frame);
    const Location3& origin = frame.origin;
    const Location3& x = frame.x;
    const Location3& y = frame.y;
    const Location3& z = frame.z;
    const Location2 at(origin.x, origin.y);
    if (point.distanceTo(at) >= tolerance) {
        return false;
    }
    result = at;
    return true;
}

void CrossBox::releaseIdentity()
{
    CadRect::releaseIdentity();
    mMemberRef.releaseIdentity();
}

void CrossBox::setDocument(managedDocument& document)
{
    CadRect::setDocument(document);
    mMemberRef.setDocument(document);
}

baseIOStream& CrossBox::read(baseIOStream& stream)
{
    BoxInterface::read(stream);
    mMemberRef.readIdentity(stream);
    mProfileShape.reset();
    return stream;
}

baseIOStream& CrossBox::write(baseIOStream& stream)
{
    BoxInterface::write(stream);
    mMemberRef.writeIdentity(stream);
    return stream;
}
