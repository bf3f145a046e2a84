#include "materials/matCategory.h"

#include <vector>

#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "model/Visitor.h"

matCategory::matCategory(const char* name)
{
    if (name != nullptr) {
        mName = std::string(name);
    }
}

bool matCategory::accept(BaseVisitor& visitor) const
{
    return visiting::acceptAs<matCategory, lobject>(*this, visitor);
}

bool matCategory::accept(BaseVisitor& visitor)
{
    return visiting::acceptAs<matCategory, lobject>(*this, visitor);
}

const std::string& matCategory::getName() const
{
    static const std::string none;
    return mName ? *mName : none;
}

baseIOStream& matCategory::write(baseIOStream& stream)
{
    lobject::write(stream);
    if (!mName) {
        stream.writeInt16(0);
        return stream;
    }
    stream.writeUInt16(static_cast<uint16_t>(mName->size()));
    stream.writeBytes(mName->c_str(), mName->size() + 1);
    return stream;
}

baseIOStream& matCategory::read(baseIOStream& stream)
{
    lobject::read(stream);
    mName.reset();
    mPendingName = false;
    if (stream.getVersion() < kVersionObjectUnpadded) {
        mPendingName = stream.readInt32() != 0;
        return stream;
    }
    const int16_t length = stream.readInt16();
    if (length <= 0) {
        return stream;
    }
    stream.checkCount(int64_t(length) + 1, 1);
    std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
    stream.readBytes(bytes.data(), bytes.size());
    mName = std::string(bytes.data());
    return stream;
}
