#include "materials/materialTable.h"

#include <cstdint>

#include "document/baseIOStream.h"
#include "error/MessagingSystem.h"
#include "materials/matDesc.h"
#include "model/TaggedObjectStream.h"

namespace {

// A present entry holds at least its presence byte, marker and type.
constexpr size_t kMinStoredEntryBytes = 1;

} // namespace

bool materialTable::isFree(const matDesc* material)
{
    return material == nullptr || material->isVacant();
}

int16_t materialTable::find(const matDesc& material) const
{
    for (size_t n = 0; n < mEntries.size(); ++n) {
        const matDesc* entry = mEntries[n].get();
        if (!isFree(entry) && entry->isEqual(material)) {
            return static_cast<int16_t>(n);
        }
    }
    return kNone;
}

std::shared_ptr<matDesc> materialTable::get(int16_t number) const
{
    if (number < 0 || number >= size()) {
        return nullptr;
    }
    return mEntries[static_cast<size_t>(number)];
}

int16_t materialTable::indexOf(const std::shared_ptr<matDesc>& material) const
{
    if (isFree(material.get())) {
        return kNone;
    }
    for (size_t n = 0; n < mEntries.size(); ++n) {
        if (mEntries[n] == material) {
            return static_cast<int16_t>(n);
        }
    }
    return kNone;
}

bool materialTable::add(std::shared_ptr<matDesc> material, bool reuse)
{
    if (!material) {
        return false;
    }
    size_t at = mEntries.size();
    if (reuse) {
        for (size_t n = kFirstReusable; n < mEntries.size(); ++n) {
            if (isFree(mEntries[n].get())) {
                at = n;
                break;
            }
        }
    }
    if (at > static_cast<size_t>(INT16_MAX)) {
        // Material numbers are 16 bits: a table this full takes no more.
        return false;
    }
    material->setNumber(static_cast<int16_t>(at));
    if (at == mEntries.size()) {
        mEntries.push_back(std::move(material));
    } else {
        mEntries[at] = std::move(material);
    }
    return true;
}

void materialTable::set(int16_t number, std::shared_ptr<matDesc> material)
{
    if (number < 0) {
        return;
    }
    if (static_cast<size_t>(number) >= mEntries.size()) {
        mEntries.resize(static_cast<size_t>(number) + 1);
    }
    mEntries[static_cast<size_t>(number)] = std::move(material);
}

void materialTable::assign(const materialTable& other)
{
    if (this == &other) {
        return;
    }
    std::vector<std::shared_ptr<matDesc>> entries;
    entries.reserve(other.mEntries.size());
    for (const auto& entry : other.mEntries) {
        entries.push_back(entry ? std::shared_ptr<matDesc>(static_cast<matDesc*>(entry->clone())) : nullptr);
    }
    mEntries = std::move(entries);
}

void materialTable::write(baseIOStream& stream) const
{
    stream.writeInt32(size());
    for (const auto& entry : mEntries) {
        stream.writeUInt8(entry ? 1 : 0);
        if (entry) {
            entry->writeObject(stream, true);
        }
    }
}

void materialTable::read(baseIOStream& stream)
{
    const int32_t count = stream.readInt32();
    stream.checkCount(count, kMinStoredEntryBytes);
    std::vector<std::shared_ptr<matDesc>> entries(static_cast<size_t>(count));
    for (auto& entry : entries) {
        if (stream.readUInt8() == 0) {
            continue;
        }
        lobject* object = readObject(stream, true);
        if (auto* material = dynamic_cast<matDesc*>(object)) {
            entry.reset(material);
            continue;
        }
        if (object != nullptr && !isNullObject(object)) {
            delete object;
        }
        getMessagingSystem().assertionFailed("materialTable", __LINE__, -1, "tobj != NULL");
    }
    mEntries = std::move(entries);
}
