#include "platform/CrossBox.h"

#include "document/baseIOStream.h"
#include "platform/frameBox.h"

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
