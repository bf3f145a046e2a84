// The library manager's chosen item and active element, and the library
// elements it makes from plan objects.
#include <filesystem>
#include <system_error>

#include "cad/Line.h"
#include "cad/polyLine.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "error/VixException.h"
#include "foundation/ExpressionFailed.h"
#include "foundation/Units.h"
#include "cad/cadBlock.h"
#include "cad/cadBlockInst.h"
#include "images/BillBoard.h"
#include "library/LibMgr.h"
#include "library/LibraryDatabase.h"
#include "library/libSymbolElement.h"
#include "library/libraryManager.h"
#include "openings/opening.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"
#include "shell/StringTable.h"

namespace {

constexpr const char* kLibraryManagerSource = "libraryManagerElements.cpp";
constexpr int kNewerElementMessage = 272032295;
constexpr int kUnreadableElementMessage = 272032312;
constexpr int kUntitledElementString = 8028;
constexpr int16_t kPlainPolylineType = 36;

// The molding of a closed outline drawn in the plan: the profile keeps the
// outline at its size in inches.
std::shared_ptr<libObjectElement> makeMoldingElement(const lobject& object)
{
    const auto* outline = dynamic_cast<const polyLine*>(&object);
    if (outline == nullptr) {
        return nullptr;
    }
    const auto* asPolyLineS = dynamic_cast<const polyLineS*>(outline);
    if (object.which() != kPlainPolylineType && asPolyLineS == nullptr) {
        return nullptr;
    }
    std::unique_ptr<polyLineS> converted;
    const polyLineS* source = asPolyLineS;
    if (object.which() == kPlainPolylineType) {
        converted = std::make_unique<polyLineS>(*outline, true);
        converted->recalculate();
    } else if (asPolyLineS->isSpline()) {
        // Splines would first need their curves turned into straight edges.
        return nullptr;
    }
    if (converted) {
        converted->fixOrientation();
        const Line* first = converted->getFirstLine();
        if (gUseMetric != 0 && first != nullptr) {
            const double factor = 1.0 / gRoundUnitsPerInch;
            converted->scale(first->getStart(), factor, factor);
        }
        source = converted.get();
    }
    const MoldingProfile profile(*source);
    moldingObject molding(nullptr);
    molding.setProfileSource(profile.clone());
    return libObjectElement::makeLibraryCopy(molding);
}

} // namespace

bool LibraryItemData::isValid() const
{
    std::error_code ec;
    return id >= 0 && std::filesystem::exists(databasePath, ec);
}

std::shared_ptr<libObjectElement> libraryManager::loadElement(const LibraryItemData& item)
{
    if (!item.isValid()) {
        return nullptr;
    }
    return LibraryDatabaseManager::getInstance().getDatabase(item.databasePath)->loadLibraryElement(item.id);
}

void libraryManager::setActiveElement(std::shared_ptr<libObjectElement> element)
{
    mCurrentElement = std::move(element);
    if (mCurrentElement) {
        if (mCurrentElement->getObject()) {
            mCurrentElement->getObject()->reloadImage();
        }
    } else if (mDatabaseError) {
        reportDatabaseError();
    }
}

int libraryManager::reportDatabaseError()
{
    checkNotNull(mDatabaseError, "mDatabaseError", kLibraryManagerSource, __LINE__);
    switch (*mDatabaseError) {
    case 0:
        return getMessagingSystem().ask(kLibraryManagerSource, __LINE__, kWarning, kNewerElementMessage, kButtonsOK);
    case 2:
        return getMessagingSystem().ask(kLibraryManagerSource, __LINE__, kError, kUnreadableElementMessage, kButtonsOK);
    default:
        return 0;
    }
}

std::string libraryManager::makeElementName(const libElement* element)
{
    if (element == nullptr) {
        throw VixException(kLibraryManagerSource, __LINE__, kVixNullPointer, "element");
    }
    std::string name = element->getName();
    if (name.empty()) {
        if (const auto* objectElement = dynamic_cast<const libObjectElement*>(element);
            objectElement != nullptr && objectElement->getObject()) {
            name = objectElement->getObject()->getTypeName();
        }
    }
    return name.empty() ? loadResourceString(kUntitledElementString) : name;
}

std::shared_ptr<libSymbolElement> libraryManager::makeSymbolElement(const lobject& object, int32_t kind)
{
    std::unique_ptr<lobject> symbol = object.makeLibrarySymbol(kind);
    if (!symbol) {
        return nullptr;
    }
    auto element = std::make_shared<libSymbolElement>(nullptr, symbol.get(), true, kind);
    auto* libraryOpening = dynamic_cast<opening*>(element->getObject().get());
    if ((kind == 3 || kind == 4) && libraryOpening != nullptr && libraryOpening->hasMuntinData()) {
        // The copy's muntins follow its own sizes.
        libraryOpening->rebuildMuntins();
    } else {
        element->syncWithSymbol();
    }
    element->rebuildSymbolData();
    // The browser shows the element by the line drawing of the object it
    // was made from, in its document.
    element->computePlotLines(*symbol);
    element->detachFromDocument();
    return element;
}

std::shared_ptr<libObjectElement> libraryManager::makeLibraryElement(const lobject& object, int32_t kind)
{
    if (object.isSymbolBased()) {
        std::shared_ptr<libObjectElement> element = makeSymbolElement(object, kind);
        if (element) {
            element->copyKeywordsFromObject();
        }
        return element;
    }
    std::shared_ptr<libObjectElement> element;
    switch (kind) {
    case 8:
    case 13:
    case 23:
        element = libObjectElement::makeLibraryCopy(object);
        break;
    case 9:
        if (dynamic_cast<const BillBoard*>(&object) == nullptr) {
            getMessagingSystem().assertionFailed(kLibraryManagerSource, __LINE__, -1, "imageObj != NULL");
            return nullptr;
        }
        element = libObjectElement::makeLibraryCopy(object);
        break;
    case 21:
        if (dynamic_cast<const BillBoard*>(&object) == nullptr) {
            return nullptr;
        }
        element = libObjectElement::makeLibraryCopy(object);
        break;
    case 11:
        element = makeMoldingElement(object);
        break;
    case 12: {
        const auto* instance = dynamic_cast<const cadBlockInst*>(&object);
        if (instance == nullptr) {
            throw VixException(kLibraryManagerSource, __LINE__, kVixNullPointer, "blk");
        }
        const cadBlock* block = instance->getBlock();
        if (block == nullptr) {
            throw VixException(kLibraryManagerSource, __LINE__, kVixNullPointer, "libCadBlock");
        }
        element = libObjectElement::makeLibraryCopy(*block);
        break;
    }
    default:
        return nullptr;
    }
    if (element) {
        element->rebuildSymbolData();
        element->setKind(kind);
        // A library object belongs to no document, and the element is
        // searched by the keywords its object carries.
        element->detachFromDocument();
        element->copyKeywordsFromObject();
    }
    return element;
}
