/*
 * Makes library elements out of plan objects, streams them, and answers for their keywords, styles
 * and manufacturer. A copy is made through a visitor that lets terrain build its own form and
 * clones other objects; it is then moved to the origin, updated and wrapped in an element. LibMgr
 * passes additions to user folders on to libraryManager and reads such folders from the import
 * library's view.
 */
#include "library/LibMgr.h"

#include <algorithm>
#include <set>
#include <utility>

#include "document/baseIOStream.h"
#include "error/VixException.h"
#include "foundation/Location2.h"
#include "foundation/Vector2.h"
#include "library/LibraryDatabase.h"
#include "library/LibraryView.h"
#include "library/MakeCopyForLibraryVisitor.h"
#include "library/libraryManager.h"
#include "model/TaggedObjectStream.h"
#include "model/lobject.h"
#include "model/privilegedObject.h"
#include "shape/ManufacturerTable.h"
#include "terrain/Terrain.h"

// The object is shared with the caller, not cloned, so later changes to it show in the element.
// The copy constructor below does clone, which makes copied elements independent.
libObjectElement::libObjectElement(std::shared_ptr<lobject> object, bool isNew)
    : libElement(true, -1), mObject(std::move(object)), mNew(isNew)
{
}

libObjectElement::libObjectElement(const libObjectElement& other)
    : libElement(other), mObject(other.mObject != nullptr ? other.mObject->clone() : nullptr), mNew(other.mNew)
{
}

bool MakeCopyForLibraryVisitor::visit(const lobject& object)
{
    // Tells a visit that produced a null copy apart from no visit at all; makeCopyForLibrary falls
    // back to clone only in the second case.
    mVisited = true;
    mResult.reset(object.clone());
    return true;
}

bool MakeCopyForLibraryVisitor::visit(const TerrainSpace::Terrain& terrain)
{
    mVisited = true;
    mResult = terrain.makeLibraryCopy();
    return true;
}

std::shared_ptr<lobject> makeCopyForLibrary(const lobject& object)
{
    MakeCopyForLibraryVisitor visitor;
    object.accept(visitor);
    if (!visitor.hasVisited()) {
        // A class whose visit does not reach the plan object's is copied as
        // any object is.
        return std::shared_ptr<lobject>(object.clone());
    }
    return visitor.getResult();
}

// The copy is moved by the negated insert point: one at (120, 40) moves by (-120, -40). The source
// object is not touched.
std::shared_ptr<libObjectElement> libObjectElement::makeLibraryCopy(const lobject& object)
{
    std::shared_ptr<lobject> copy = makeCopyForLibrary(object);
    if (!copy) {
        // A class that cannot copy itself has no library form.
        throw VixException("LibMgr.cpp", __LINE__, kVixNullPointer, "copy");
    }
    // A library object has its insert point at the origin.
    copy->moveBy(Location2(0.0, 0.0) - copy->getInsertPoint());
    // The updates follow the move, so they work on the final position, and the element is made
    // only after both have succeeded.
    copy->update(1);
    copy->updateMaterialFromOwner();
    return std::make_shared<libObjectElement>(copy, true);
}

// Reads in the order write uses: the base part, then one object. A null object becomes an empty
// pointer, so the other methods need to test only for null.
baseIOStream& libObjectElement::read(baseIOStream& stream)
{
    libElement::read(stream);
    lobject* object = readObject(stream, true);
    if (object == nullptr || isNullObject(object)) {
        mObject.reset();
    } else {
        mObject.reset(object);
        mObject->setLibrarySymbol(true);
    }
    return stream;
}

baseIOStream& libObjectElement::write(baseIOStream& stream)
{
    libElement::write(stream);
    if (mObject != nullptr) {
        mObject->writeObject(stream, true);
    } else {
        // A null object is written in place of a missing one, because read expects an object after
        // the base part in either case.
        getNullObject().writeObject(stream, true);
    }
    return stream;
}

bool libObjectElement::setName(const std::string& name)
{
    libElement::setName(name);
    return true;
}

// Guards the two methods below, which use the object and its privileged part without further
// tests.
bool libObjectElement::hasLibraryData() const
{
    return mObject != nullptr && mObject->getPrivilegedObject() != nullptr;
}

// The object's own keywords take precedence; the element's are used only when the object has no
// privileged part.
std::set<std::string> libObjectElement::getKeywordSet() const
{
    if (hasLibraryData()) {
        return mObject->getPrivilegedObject()->getKeywords();
    }
    return getKeywords();
}

std::set<int> libObjectElement::getStyles() const
{
    if (!hasLibraryData()) {
        return {};
    }
    const auto& styles = mObject->getPrivilegedObject()->getStyleIds();
    // The set sorts the ids and drops repeats: 7, 3, 7 becomes 3, 7.
    return std::set<int>(styles.begin(), styles.end());
}

int32_t libObjectElement::getManufacturerId() const
{
    if (mObject == nullptr) {
        return ManufacturerRef::kNone;
    }
    return mObject->getManufacturerRefOrDefault().getId();
}

LibMgr& LibMgr::getInstance()
{
    static LibMgr manager;
    return manager;
}

bool LibMgr::addToUserFolder(std::shared_ptr<libObjectElement> element, const std::string& folderName)
{
    return libraryManager::getInstance().addUserElement(std::move(element), folderName);
}

// Returns everything readable or nothing: an element that loads as null is skipped, but an
// exception is reported and empties the list. A missing database or view gives an empty list
// without a report.
std::vector<std::shared_ptr<libObjectElement>> LibMgr::getUserFolder(const std::string& folderName) const
{
    std::vector<std::shared_ptr<libObjectElement>> elements;
    try {
        LibraryDatabase* database = LibraryDatabaseManager::getInstance().openImportLibrary();
        const std::unique_ptr<LibraryView> view = database != nullptr ? database->loadLibraryView(1) : nullptr;
        if (!view) {
            return elements;
        }
        for (const LibraryViewLevel& folder : getViewLevels(*view).folders) {
            if (folder.name != folderName) {
                // The loop goes on after a match, so the items of several folders with the same
                // name are gathered together.
                continue;
            }
            for (const int64_t id : folder.items) {
                if (std::shared_ptr<libObjectElement> element = database->loadLibraryElement(id)) {
                    elements.push_back(std::move(element));
                }
            }
        }
    } catch (const std::exception& failure) {
        reportLibraryDatabaseError(failure.what());
        elements.clear();
    }
    return elements;
}
