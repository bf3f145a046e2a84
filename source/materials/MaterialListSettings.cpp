/*
 * Saves a document's named materials lists and restores them. Reading fills a local map and moves
 * it into place only at the end, so a stream that throws midway leaves no lists rather than some
 * of them.
 */
#include "materials/MaterialListSettings.h"

#include "document/baseIOStream.h"
#include "materials/matList.h"

namespace {

// The smallest stored list: masks, master flag, 32 empty categories, an
// empty column set and an empty name.
constexpr size_t kMinStoredListBytes = 4 + 4 + 1 + 32 * 4 + 4 + 4 + 5;

} // namespace

MaterialListSettings::MaterialListSettings(Document* document) : mDocument(document) {}

MaterialListSettings::~MaterialListSettings() = default;

matList* MaterialListSettings::find(const std::string& name) const
{
    const auto found = mMap.find(name);
    return found == mMap.end() ? nullptr : found->second.get();
}

void MaterialListSettings::write(baseIOStream& stream) const
{
    stream.writeInt32(static_cast<int32_t>(mMap.size()));
    // The map key is not stored, only what the list writes itself. An entry added through getMap
    // must not be null, because each one is dereferenced here.
    for (const auto& [name, list] : mMap) {
        list->write(stream);
    }
}

void MaterialListSettings::read(baseIOStream& stream)
{
    mMap.clear();
    const int32_t count = stream.readInt32();
    stream.checkCount(count, kMinStoredListBytes);
    std::map<std::string, std::unique_ptr<matList>> lists;
    for (int32_t i = 0; i < count; ++i) {
        auto list = std::make_unique<matList>(matColumnSet::ofPreference(matColumnSet::kPrefReportColumns), mDocument,
                                              false);
        list->read(stream);
        // The name is known only once the list has been read. Of two stored lists with the same
        // name the later one stays.
        std::string name = list->getName();
        lists[std::move(name)] = std::move(list);
    }
    mMap = std::move(lists);
}
