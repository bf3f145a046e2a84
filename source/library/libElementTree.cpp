// The library tree's paths and the object elements' keywords, type, group
// form and the calls they pass on to their object.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/pictIO.h"
#include "error/MessagingSystem.h"
#include "foundation/Group.h"
#include "foundation/Location2.h"
#include "foundation/Units.h"
#include "library/LibMgr.h"
#include "library/libElement.h"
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
    // Library objects belong to no document. The 2D blocks of the symbol data
    // carry no identity of their own here.
    if (auto* managed = dynamic_cast<ManagedObject*>(mObject.get()); managed != nullptr && managed->hasManager()) {
        managed->releaseIdentity();
    }
}
