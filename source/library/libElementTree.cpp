// The library tree's paths and the object elements' keywords, type, group
// form and the calls they pass on to their object.
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "document/pictIO.h"
#include "draw/lineStyle.h"
#include "error/MessagingSystem.h"
#include "foundation/Group.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "images/BillBoard.h"
#include "library/LibMgr.h"
#include "library/libElement.h"
#include "library/libSymbolElement.h"
#include "cad/cadBlock.h"
#include "materials/matDesc.h"
#include "shape/moldingObject.h"
#include "symbols/SymbolSet.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "model/lobject.h"
#include "model/managedObject.h"
#include "model/privilegedObject.h"

std::string libElement::getParentPath() const
{
    std::vector<const libElement*> ancestors;
    for (const libElement* parent = mParent; parent != nullptr; parent = parent->mParent) {
        ancestors.push_back(parent);
    }
    std::string path;
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it) {
        path += (*it)->getName(false) + "/";
    }
    return path;
}

std::string libElement::getQualifiedName() const
{
    return getParentPath() + getName(false);
}

void libElement::writeTree(pictIO& file)
{
    // A folder's record comes before its children's, in child order; an item
    // writes its own record. Library module files hold a tree so.
    if (isItem()) {
        file.writeObject(*this);
        return;
    }
    file.writeObject(*this);
    for (libElement* child : mChildren) {
        if (child != nullptr) {
            child->writeTree(file);
        }
    }
}

void libElement::updateMetricFlag()
{
    mMetric = gUseMetric != 0;
}

std::set<std::string> libObjectElement::addKeywords(const std::set<std::string>& keywords)
{
    std::set<std::string> own = getKeywords();
    own.insert(keywords.begin(), keywords.end());
    setKeywords(own);
    if (hasLibraryData()) {
        privilegedObject& data = *mObject->getPrivilegedObject();
        std::set<std::string> shared = data.getKeywords();
        shared.insert(keywords.begin(), keywords.end());
        data.setKeywords(shared);
    }
    return own;
}

void libObjectElement::copyKeywordsFromObject()
{
    std::set<std::string> keywords = getKeywordSet();
    if (keywords != getKeywords()) {
        setKeywords(keywords);
    }
}

int16_t libObjectElement::getObjectType() const
{
    if (mObject == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "object.get() != NULL");
        return -1;
    }
    return mObject->which();
}

std::shared_ptr<libObjectElement> libObjectElement::makeLibraryGroup(const std::vector<const lobject*>& objects)
{
    auto group = std::make_shared<Group>();
    for (const lobject* object : objects) {
        if (object == nullptr) {
            continue;
        }
        std::unique_ptr<lobject> copy(object->clone());
        if (copy == nullptr) {
            continue;
        }
        copy->detach();
        // A library object belongs to no document.
        if (auto* managed = dynamic_cast<ManagedObject*>(copy.get()); managed != nullptr && managed->hasManager()) {
            managed->releaseIdentity();
        }
        group->addMember(std::move(copy));
    }
    // The group's insert point goes to the origin; a group already there is
    // moved by nothing.
    group->moveBy(Location2(0.0, 0.0) - group->getInsertPoint());
    group->updateMaterialFromOwner();
    return std::make_shared<libObjectElement>(std::move(group), true);
}

namespace {

// The objects that the library's "Open" edits: materials, line styles,
// images (plant images among them) and moldings.
bool opensFromLibrary(const lobject& object)
{
    return dynamic_cast<const matDesc*>(&object) != nullptr || dynamic_cast<const lineStyle*>(&object) != nullptr ||
           dynamic_cast<const BillBoard*>(&object) != nullptr ||
           dynamic_cast<const moldingObject*>(&object) != nullptr;
}

} // namespace

bool libObjectElement::canOpenFromLibrary() const
{
    return isWritableItem() && mObject != nullptr && opensFromLibrary(*mObject);
}

void libObjectElement::setCopyright(const std::string& copyright)
{
    if (hasLibraryData()) {
        mObject->getPrivilegedObject()->setCopyright(copyright);
    }
    libElement::setCopyright(copyright);
}

void libObjectElement::refreshCopyright()
{
    if (hasLibraryData()) {
        libElement::setCopyright(mObject->getPrivilegedObject()->getCopyright());
    }
}

void libObjectElement::reloadImage()
{
    if (mObject != nullptr) {
        mObject->reloadImage();
    }
}

void libObjectElement::setManufacturerRef(int32_t manufacturerId)
{
    if (mObject != nullptr) {
        mObject->setManufacturerRef(manufacturerId);
    }
}

void libObjectElement::setSizeIndex(int16_t index)
{
    if (mObject == nullptr) {
        getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "object.get() != NULL");
        return;
    }
    mObject->setSizeIndex(index);
}

privilegedObject* libObjectElement::getPrivilegedObject()
{
    return mObject != nullptr ? mObject->getPrivilegedObject() : nullptr;
}

void libObjectElement::setObject(const lobject* object)
{
    if (object == nullptr) {
        return;
    }
    std::shared_ptr<lobject> copy(object->clone());
    if (copy == nullptr) {
        return;
    }
    copy->updateMaterialFromOwner();
    mObject = std::move(copy);
}

void libObjectElement::bindObject()
{
    if (mObject != nullptr) {
        mObject->setLibrarySymbol(true);
    }
}

void libObjectElement::detachFromDocument()
{
    // Library objects belong to no document, and neither do the blocks of
    // the symbol data.
    if (auto* managed = dynamic_cast<ManagedObject*>(mObject.get()); managed != nullptr && managed->hasManager()) {
        managed->releaseIdentity();
    }
    if (const SymbolSet* data = getSymbolData()) {
        for (int32_t i = 0; i < data->getBlocks().size(); ++i) {
            if (cadBlock* block = data->getBlocks().getAt(i); block != nullptr && block->hasManager()) {
                block->releaseIdentity();
            }
        }
    }
}

void libObjectElement::linkSymbolToElement(baseSymbol& symbol)
{
    symbol.setLibrarySymbol(true);
    // Only the element's own symbol shows the element's block and mesh: the
    // element holds one of each, which would stand in for every other
    // symbol's own.
    if (auto* symbolElement = dynamic_cast<libSymbolElement*>(this);
        symbolElement != nullptr && symbolElement->getSymbol() == &symbol) {
        symbol.setLibraryElement(symbolElement);
        symbol.setBlockSource(symbolElement);
    }
    if (symbol.hasManager()) {
        symbol.releaseIdentity();
    }
}

void libObjectElement::buildSymbolData(const sym3DDxf* mesh, baseSymbol& symbol)
{
    std::unique_ptr<SymbolSet> data = takeSymbolData();
    if (data == nullptr) {
        data = std::make_unique<SymbolSet>();
    }
    if (mesh != nullptr) {
        auto copy = std::make_unique<sym3DDxf>(*mesh);
        bool added = false;
        const int32_t index = data->addMesh(copy.get(), added);
        if (added) {
            copy.release();
        }
        symbol.setStoreIndices(symbol.getBlockIndex(), index);
    }
    linkSymbolToElement(symbol);
    // An empty set is not kept.
    setSymbolData(std::move(data));
}

void libObjectElement::rebuildSymbolData()
{
    setSymbolData(nullptr);
    auto data = std::make_unique<SymbolSet>();
    if (mObject != nullptr) {
        SymbolSetStore store(*data);
        std::vector<baseSymbol*> symbols;
        // A symbol held as the object itself is its own only symbol.
        if (auto* symbol = dynamic_cast<baseSymbol*>(mObject.get())) {
            offerSymbolParts(*symbol, store, true);
            symbols.push_back(symbol);
        } else {
            mObject->makeBlocksFromSymbols(store, true);
            for (int32_t i = 0; i < mObject->numSymbols(); ++i) {
                if (baseSymbol* member = mObject->getSymbol(i)) {
                    symbols.push_back(member);
                }
            }
        }
        for (baseSymbol* symbol : symbols) {
            linkSymbolToElement(*symbol);
        }
    }
    setSymbolData(std::move(data));
}
