/*
 * Holds one material category, in essence an optional name, and moves it to and from streams. The
 * write and read methods handle the current form, where the name lies inside the object. In older
 * streams read can learn only that a name exists, so it leaves a pending mark, and readRecord then
 * fetches the text from the next record before it hands the category to the plan's list.
 */
#include "materials/matCategory.h"

#include <cstring>
#include <memory>
#include <vector>

#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/genPlanInfo.h"
#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "images/TextRecord.h"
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
    // The static string gives callers a valid reference even when the category holds no name.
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
    // Both fields are cleared first, so an object that is read into again keeps no earlier name on
    // the early returns below.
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
    // The terminator is counted too: a length of 5 asks for six bytes, and the sixth stays out of
    // the name.
    stream.checkCount(int64_t(length) + 1, 1);
    std::vector<char> bytes(static_cast<size_t>(length) + 1, '\0');
    stream.readBytes(bytes.data(), bytes.size());
    // The name is its stored length of characters, up to a zero among them;
    // the byte after them is its terminator, whatever a damaged file holds there.
    mName = std::string(bytes.data(), strnlen(bytes.data(), static_cast<size_t>(length)));
    return stream;
}

matCategory* matCategory::readRecord(pictIO& file, basePlan* plan)
{
    if (plan == nullptr) {
        getMessagingSystem().assertionFailed("matCategory", __LINE__, -1, "pln != NULL");
        return nullptr;
    }
    genPlanInfo* defaults = plan->getGenInfo();
    if (defaults == nullptr) {
        reportInternalError("matCategory", __LINE__, 314002999);
        return nullptr;
    }
    auto category = std::make_unique<matCategory>();
    if (!file.readObject(*category)) {
        // The record reader has told of the damage; the category is left out.
        return nullptr;
    }
    if (file.getVersion() < kVersionObjectUnpadded && category->mPendingName) {
        // The name record comes directly after the category's own, so it must be read here, before
        // the file moves on.
        std::string name = readTextRecord(file, false);
        if (!name.empty()) {
            category->mName = std::move(name);
        }
        category->mPendingName = false;
    }
    // Until the list accepts the category, the unique_ptr owns it and frees it on refusal. After
    // that release gives up ownership, and callers must not delete the returned pointer.
    if (!defaults->addMaterialCategory(category.get())) {
        return nullptr;
    }
    return category.release();
}
