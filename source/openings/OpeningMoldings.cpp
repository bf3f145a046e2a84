// The mouldings of an opening's casings, lintels and sills, one a slot, and
// the opening's material children: its symbols, then the six slots.
#include <memory>
#include <string>
#include <vector>

#include "document/SparsePtrArray.h"
#include "error/MessagingSystem.h"
#include "openings/opening.h"
#include "shell/StringTable.h"
#include "shape/moldingObject.h"
#include "symbols/baseSymbol.h"

// Mouldings sit by slot in a list that is absent until setMolding first needs it, so a null list
// simply means no mouldings. Material children are numbered with the symbols first and the slots
// after them, and getMaterialChild and getMouldingName both subtract the symbol count to get back
// to a slot.
const moldingObject* opening::getMolding(int slot) const
{
    const SparsePtrArray<moldingObject*>* list = mMouldings.value.get();
    if (list == nullptr || slot < 0 || slot >= kMoldingSlotCount) {
        return nullptr;
    }
    return list->getAt(slot);
}

void opening::setMolding(int slot, const moldingObject* molding)
{
    if (slot < 0 || slot >= kMoldingSlotCount) {
        return;
    }
    // Storing null creates the list too, which raises numMaterialChildren until
    // releaseEmptyMoldings drops it.
    if (!mMouldings.value) {
        mMouldings.value.reset(new SparsePtrArray<moldingObject*>());
    }
    SparsePtrArray<moldingObject*>& list = *mMouldings.value;
    // Holds the slot's earlier moulding until the function ends, so it is deleted only after the
    // clone is made and passing the slot's own moulding works.
    std::unique_ptr<moldingObject> earlier(list.getAt(slot));
    list.setAt(slot, molding != nullptr ? static_cast<moldingObject*>(molding->clone()) : nullptr);
}

void opening::releaseEmptyMoldings()
{
    const SparsePtrArray<moldingObject*>* list = mMouldings.value.get();
    if (list == nullptr) {
        return;
    }
    for (int32_t i = 0; i < list->size(); ++i) {
        if (list->getAt(i) != nullptr) {
            return;
        }
    }
    mMouldings.value.reset();
}

namespace {

// The names of the six moulding kinds.
constexpr int32_t kMouldingKindNames = 2642;

} // namespace

int32_t opening::numMaterialChildren() const
{
    // Empty slots count as well, so a valid index can still give a null child.
    return numSymbols() + (mMouldings.value ? kMoldingSlotCount : 0);
}

const lobject* opening::getMaterialChild(int32_t index) const
{
    const int32_t symbols = numSymbols();
    const int32_t total = numMaterialChildren();
    if (index < 0 || index >= total) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "num >= 0 && num < totalNumber");
    }
    if (index >= 0 && index < symbols) {
        return getSymbol(index);
    }
    const SparsePtrArray<moldingObject*>* list = mMouldings.value.get();
    // With two symbols, index 5 is slot 3; a slot past the list's current size gives null.
    if (list == nullptr || index < symbols || index - symbols >= list->size()) {
        return nullptr;
    }
    return list->getAt(index - symbols);
}

lobject* opening::getMaterialChild(int32_t index)
{
    // The cast to const picks the other overload; without it this would call itself.
    return const_cast<lobject*>(static_cast<const opening*>(this)->getMaterialChild(index));
}

std::string opening::getMouldingName(const std::string& name, int32_t child) const
{
    const int32_t slot = child - numSymbols();
    if (slot < 0 || slot >= kMoldingSlotCount) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1,
                                             "moldIndex >= 0 && moldIndex < mold_MaxWindMold");
        return name;
    }
    const std::string kinds = loadResourceString(kMouldingKindNames);
    std::vector<std::string> names;
    size_t from = 0;
    // The piece after the last comma is added before the loop stops, and empty pieces are kept so
    // that later names stay on their slots.
    for (size_t comma = kinds.find(','); ; comma = kinds.find(',', from)) {
        names.push_back(kinds.substr(from, comma == std::string::npos ? std::string::npos : comma - from));
        if (comma == std::string::npos) {
            break;
        }
        from = comma + 1;
    }
    // A slot beyond the names loaded gets an empty kind, leaving " (name)".
    const std::string kind = size_t(slot) < names.size() ? names[size_t(slot)] : std::string();
    return kind + " (" + name + ")";
}
