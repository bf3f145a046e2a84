/*
 * Keeps a library's own copy of a symbol, opening, cabinet or other object, together with the
 * mesh, 2D block, line drawing and lights that go with it. An object copied from a plan is cloned,
 * has its materials registered, is prepared by library kind and is then taken off the plan. A
 * symbol and its element can point at each other: the element holds the object, and the symbol is
 * given the element's address, which has to be renewed whenever the element is copied. Reading and
 * writing cover the draw information and the lights, but not the object, mesh, block or plot
 * lines.
 */
#include "library/libSymbolElement.h"

#include "cabinets/cabinet.h"
#include "cad/cadBlock.h"
#include "document/Document.h"
#include "document/FileVersions.h"
#include "document/basePlan.h"
#include "document/baseIOStream.h"
#include "draw/windContext.h"
#include "error/MessagingSystem.h"
#include "foundation/Units.h"
#include "images/PlotLineArray.h"
#include "materials/MaterialObject.h"
#include "openings/opening.h"
#include "shell/TovelView.h"
#include "symbols/baseSymbol.h"
#include "symbols/sym3DDxf.h"
#include "view3d/plight.h"

namespace {

// The bytes of older records between the element part and the plot data.
constexpr size_t kSymbolElementLegacyBytes = 8;

constexpr const char* kSymbolElementSource = "libSymbolElement.cpp";
constexpr long long kSymbolMeshMissing = 314007864;
constexpr long long kSymbolBlockMissing = 314007865;
// Cabinet doors and drawers may go without their 2D block.
constexpr int32_t kCabinetFrontsKind = 5;

// The library kinds whose symbols are drawn in plans by a 2D block.
bool kindUsesBlock(int32_t kind)
{
    // Kind 5 counts as using a block, although attachSymbolParts does not report it when the block
    // is absent.
    return kind == 0 || kind == 1 || kind == 2 || kind == 5 || (kind >= 14 && kind <= 18) || kind == 21 ||
           kind == 22;
}

// The copy a symbol element keeps of a plan object: a symbol's own copy in
// the symbol's document, any other object's clone; its materials become
// entries of that document's tables.
std::shared_ptr<lobject> copyPlanObjectForSymbolElement(const lobject& object)
{
    std::shared_ptr<lobject> copy;
    Document* document = nullptr;
    if (const auto* symbol = dynamic_cast<const baseSymbol*>(&object)) {
        document = symbol->getDocument();
        copy.reset(symbol->clone(false, document));
    } else {
        copy.reset(object.clone());
        // For other objects the document is reached through the clone's plan, so materials must be
        // registered before the copy leaves that plan. With no plan the document stays null and
        // registration is passed over.
        if (copy != nullptr && copy->getBasePlanPtr() != nullptr) {
            document = copy->getBasePlanPtr()->getDocument();
        }
    }
    if (copy == nullptr) {
        return nullptr;
    }
    if (MaterialObject* materials = copy->getMaterialObject();
        materials != nullptr && document != nullptr && document->getGenInfo() != nullptr) {
        materials->registerMaterials(*document->getGenInfo());
    }
    return copy;
}

// The library copy leaves the plan it was copied with, also when the object
// keeps its plan without joining it.
void leavePlanForSymbolElement(lobject& copy)
{
    copy.attachToPlan(nullptr);
    if (copy.getBasePlanPtr() != nullptr) {
        copy.joinPlan(nullptr);
    }
}

// The preparation by library kind of an object copied from a plan.
void prepareCopyForSymbolKind(lobject& copy, int32_t kind)
{
    // Where a case does both, the material is updated first, while the copy still has its plan.
    switch (kind) {
    case libSymbolElement::kElectricalKind:
        leavePlanForSymbolElement(copy);
        break;
    case 3:
    case 4:
        copy.updateMaterialFromOwner();
        leavePlanForSymbolElement(copy);
        // A library window or doorway sits in no wall: the wall it was
        // copied with belongs to a plan.
        if (auto* libraryOpening = dynamic_cast<opening*>(&copy)) {
            libraryOpening->setOpeningWall(nullptr);
            libraryOpening->dropDefaultParts();
        }
        break;
    case libSymbolElement::kCabinetModuleKind:
        copy.updateMaterialFromOwner();
        leavePlanForSymbolElement(copy);
        if (auto* module = dynamic_cast<cabinet*>(&copy)) {
            module->dropDefaultParts();
        }
        break;
    // These kinds get no preparation here; the constructor still takes the copy off its plan if it
    // has one.
    case 8:
    case 9:
    case 10:
    case 12:
    case 13:
    case 20:
        break;
    default:
        // Other kinds from 0 to 22 get the common preparation; a kind outside that range, such as
        // 23, is left as it is.
        if (kind >= 0 && kind <= 22) {
            copy.updateMaterialFromOwner();
            leavePlanForSymbolElement(copy);
        }
        break;
    }
}

} // namespace

// Takes the object over as given: it is neither cloned nor prepared, and it does not leave a plan.
// The constructors below do that work for plan objects.
libSymbolElement::libSymbolElement(std::shared_ptr<lobject> object) : libObjectElement(std::move(object), false) {}

libSymbolElement::libSymbolElement(const libElement* owner, const lobject* object, bool isItem, int32_t kind)
    : libSymbolElement(owner, object, isItem, kind, nullptr, nullptr)
{
}

libSymbolElement::libSymbolElement(const libElement* owner, const lobject* object, bool isItem, int32_t kind,
                                   std::unique_ptr<PlotLineArray> plotLines, const libSymbolDrawInfo* drawInfo)
    : libObjectElement(object != nullptr ? copyPlanObjectForSymbolElement(*object) : nullptr, false)
{
    if (!isItem) {
        markAsFolder();
    }
    setKind(kind);
    // Without an object the element is finished here, and plot lines passed along with it are
    // dropped.
    if (object == nullptr) {
        return;
    }
    lobject* copy = getObject().get();
    if (copy == nullptr) {
        return;
    }
    // Kind -1 stands for the owner's kind; with neither there is nothing to
    // prepare by kind.
    const int32_t preparedKind = kind == -1 && owner != nullptr ? owner->getKind() : kind;
    if (preparedKind != -1) {
        prepareCopyForSymbolKind(*copy, preparedKind);
    }
    // Catches copies that still have a plan, such as those of kinds that get no preparation.
    if (copy->getBasePlanPtr() != nullptr) {
        leavePlanForSymbolElement(*copy);
    }
    // The draw information is used only together with plot lines; passed alone it is ignored.
    if (plotLines != nullptr) {
        if (drawInfo != nullptr) {
            applyDrawInfo(*drawInfo);
        }
        mPlotLines = std::move(plotLines);
    }
}

// Mesh, block, plot lines and lights are copied in depth, so neither element depends on the
// other's lifetime. Lights are copied for the electrical kind only, and null entries are left out.
libSymbolElement::libSymbolElement(const libSymbolElement& other)
    : libObjectElement(other),
      mPlotLines(other.mPlotLines != nullptr ? static_cast<PlotLineArray*>(other.mPlotLines->clone()) : nullptr),
      mMesh(other.mMesh != nullptr ? static_cast<sym3DDxf*>(other.mMesh->clone()) : nullptr),
      mBlock(other.mBlock != nullptr ? std::make_unique<cadBlock>(*other.mBlock) : nullptr),
      mDrawInfo(other.mDrawInfo)
{
    if (getKind() == kElectricalKind) {
        for (const auto& light : other.mLights) {
            if (light != nullptr) {
                mLights.push_back(std::unique_ptr<plight>(static_cast<plight*>(light->clone())));
            }
        }
    }
    // A copied symbol shows the copy's own parts, never the source's.
    if (baseSymbol* symbol = getSymbol(); symbol != nullptr && other.getSymbol() != nullptr &&
                                          other.getSymbol()->getLibraryElement() == &other) {
        symbol->setLibraryElement(this);
    }
}

// Defaulted here, where the includes make the types held by the unique_ptr members complete.
libSymbolElement::~libSymbolElement() = default;

void libSymbolElement::setMesh(std::unique_ptr<sym3DDxf> mesh)
{
    mMesh = std::move(mesh);
}

void libSymbolElement::setBlock(std::unique_ptr<cadBlock> block)
{
    mBlock = std::move(block);
}

// Leaves mDrawInfo alone, so the caller must keep the two in step: the thumbnail divides the line
// coordinates by plotDivisor, and with a divisor of 10 an extent of 500 counts as 50.
void libSymbolElement::setPlotLines(std::unique_ptr<PlotLineArray> lines)
{
    mPlotLines = std::move(lines);
}

// The old lines go first, so without a front view the element ends up with none. When no new
// drawing results, mDrawInfo keeps its earlier values.
void libSymbolElement::computePlotLines(lobject& object)
{
    mPlotLines.reset();
    TovelView* view = getFrontView();
    if (view == nullptr) {
        return;
    }
    windContext context(view);
    mPlotLines = makePlotLines(object, context, mDrawInfo);
}

// Results go into the caller's info, not into mDrawInfo, so a const caller such as
// drawPlanThumbnail can pass a local copy. When null is returned, info is unchanged.
std::unique_ptr<PlotLineArray> libSymbolElement::makePlotLines(lobject& object, drawingContext& context,
                                                               libSymbolDrawInfo& info) const
{
    int32_t count = 0;
    int32_t divisor = 1;
    double scale = 1.0;
    std::unique_ptr<PlotLineArray> lines(object.getPlotLines(&context, count, divisor, scale));
    // An object with nothing to see (a symbol without a mesh) keeps no
    // drawing: an empty one would blank its thumbnail, which otherwise
    // shows its name.
    if (lines == nullptr || count <= 0) {
        return nullptr;
    }
    info.lineCount = count;
    // A divisor of zero or less becomes 1, because the coordinates are later divided by it.
    info.plotDivisor = static_cast<int16_t>(divisor > 0 ? divisor : 1);
    // Metric elements store the scale times 2.5: a scale of 4 is kept as 10.
    info.plotScale = static_cast<float>(isMetric() ? scale * 2.5 : scale);
    return lines;
}

// The argument has no effect. The result is null without a mesh, and otherwise stays the
// element's: it is valid until the mesh is replaced or released.
const sym3DDxf* libSymbolElement::loadMesh(bool) const
{
    // The receiver must not take the mesh over.
    if (mMesh != nullptr) {
        mMesh->mOwnedCopy = false;
    }
    return mMesh.get();
}

const cadBlock* libSymbolElement::loadBlock(bool) const
{
    if (mBlock != nullptr) {
        // The block is renamed at each load, so it follows a changed element name; an empty
        // qualified name leaves the old one.
        if (const std::string name = getQualifiedName(); !name.empty()) {
            mBlock->setName(name);
        }
    }
    return mBlock.get();
}

// Unlike the constructors that copy plan objects, this clones a symbol without a document and does
// no preparation by kind. The link to the element can be made only once the element exists, and
// the symbol's own mesh and block are not copied here.
std::shared_ptr<libSymbolElement> libSymbolElement::createFromObject(const lobject& object)
{
    std::shared_ptr<lobject> copy;
    if (const auto* symbol = dynamic_cast<const baseSymbol*>(&object)) {
        copy.reset(symbol->clone(false, nullptr));
    } else {
        copy.reset(object.clone());
    }
    auto element = std::make_shared<libSymbolElement>(std::move(copy));
    if (baseSymbol* symbol = element->getSymbol()) {
        symbol->setLibraryElement(element.get());
    }
    return element;
}

// Names the symbol and the element alike, so the two do not drift apart. The result is always
// true.
bool libSymbolElement::setName(const std::string& name)
{
    if (baseSymbol* symbol = getSymbol()) {
        symbol->setName(name);
    }
    libElement::setName(name);
    return true;
}

void libSymbolElement::adoptSymbolParts()
{
    const baseSymbol* symbol = getSymbol();
    if (symbol == nullptr) {
        return;
    }
    // The parts stay their holders': the element keeps copies.
    if (const sym3DDxf* mesh = symbol->getMesh(true); mesh != nullptr && mesh != mMesh.get()) {
        mMesh = std::make_unique<sym3DDxf>(*mesh);
    }
    if (const cadBlock* block = symbol->getPlanBlock(); block != nullptr && block != mBlock.get()) {
        mBlock = std::make_unique<cadBlock>(*block);
    }
}

void libSymbolElement::bindSymbol()
{
    if (baseSymbol* symbol = getSymbol()) {
        symbol->setLibraryElement(this);
    }
}

void libSymbolElement::syncWithSymbol()
{
    // The parts are fetched before the link changes, while the symbol still has its earlier
    // library element.
    adoptSymbolParts();
    bindSymbol();
}

// Ends the life of pointers given out by loadMesh and loadBlock. Plot lines and lights stay.
void libSymbolElement::releaseSymbolParts()
{
    mMesh.reset();
    mBlock.reset();
}

void libSymbolElement::clearLightSources()
{
    mLights.clear();
}

void libSymbolElement::copyLightSources(const std::vector<plight*>& lights)
{
    // The old lights are destroyed before the new ones are cloned, so the list must not point at
    // this element's own lights.
    mLights.clear();
    for (const plight* light : lights) {
        if (light != nullptr) {
            mLights.push_back(std::unique_ptr<plight>(static_cast<plight*>(light->clone())));
        }
    }
}

// Passes only the kind on to the symbol; mesh and block are merely checked and reported when
// missing. For example, kind 16 without a block is reported, while kinds 3 and 5 are not.
void libSymbolElement::attachSymbolParts()
{
    auto* symbol = dynamic_cast<baseSymbol*>(getObject().get());
    if (symbol == nullptr) {
        return;
    }
    if (loadMesh(true) == nullptr) {
        reportInternalError(kSymbolElementSource, __LINE__, kSymbolMeshMissing);
    }
    symbol->setSymbolKind(getKind());
    if (kindUsesBlock(getKind()) && loadBlock(true) == nullptr && getKind() != kCabinetFrontsKind) {
        reportInternalError(kSymbolElementSource, __LINE__, kSymbolBlockMissing);
    }
}

// Takes the lights over without cloning. Null entries may stay in the list, since write and the
// copy constructor pass over them.
void libSymbolElement::setLightSources(std::vector<std::unique_ptr<plight>> lights)
{
    mLights = std::move(lights);
}

std::string libSymbolElement::getName(bool raw) const
{
    if (raw) {
        return mName;
    }
    std::string name = mName;
    // The cut at the \x01 mark comes first, so a "!" after it has no effect. What is left may hold
    // two names: "24 in!60 cm" gives "60 cm" in metric use and "24 in" otherwise.
    const size_t mark = name.find('\x01');
    if (mark != std::string::npos) {
        name.erase(mark);
    }
    const size_t bang = name.find('!');
    if (bang == std::string::npos) {
        return name;
    }
    return gUseMetric != 0 ? name.substr(bang + 1) : name.substr(0, bang);
}

baseIOStream& libSymbolElement::read(baseIOStream& stream)
{
    libElement::read(stream);
    const int32_t v = stream.getVersion();
    // Older records carry these bytes and a string that are not kept; they must be passed over to
    // reach the draw information.
    if (v < kVersionSymbolElementCompact) {
        stream.skip(kSymbolElementLegacyBytes);
        stream.readString();
    }
    mDrawInfo.read(stream);
    stream.readInt32();
    // Emptied for every kind, so reading into a used element does not add to its old lights.
    mLights.clear();
    if (getKind() == kElectricalKind && v >= kVersionSymbolElementLights) {
        const int32_t count = stream.readInt32();
        // Every light takes bytes: a count beyond what is left is damage.
        if (count < 0 || static_cast<uint64_t>(count) > stream.remaining()) {
            throw baseIOStream::exception(baseIOStream::kBadData, "light count beyond the record");
        }
        for (int32_t i = 0; i < count; ++i) {
            auto light = std::make_unique<plight>(0);
            light->read(stream);
            mLights.push_back(std::move(light));
        }
    }
    return stream;
}

baseIOStream& libSymbolElement::write(baseIOStream& stream)
{
    libElement::write(stream);
    mDrawInfo.write(stream);
    stream.writeInt32(0);
    if (getKind() == kElectricalKind) {
        // Only lights that exist are counted, because read expects exactly that many records:
        // three entries with one null give a count of 2.
        int32_t count = 0;
        for (const auto& light : mLights) {
            count += light != nullptr ? 1 : 0;
        }
        stream.writeInt32(count);
        for (const auto& light : mLights) {
            if (light != nullptr) {
                light->write(stream);
            }
        }
    }
    return stream;
}

// ---------------------------------------------------------------------------

libSymbolFolder::libSymbolFolder() : libSymbolElement(nullptr)
{
    markAsFolder();
}

// The count comes from the children the source really has, not from its stored mChildCount.
libSymbolFolder::libSymbolFolder(const libSymbolFolder& other)
    : libSymbolElement(other), mChildCount(static_cast<int32_t>(other.getChildren().size()))
{
    cloneChildrenInto(other, *this);
}

baseIOStream& libSymbolFolder::read(baseIOStream& stream)
{
    // Calls the libElement form on purpose of layout: a folder record has no draw information or
    // lights, only the element part and a count. The write below must match, and the children are
    // not read here.
    libElement::read(stream);
    mChildCount = stream.readInt32();
    return stream;
}

baseIOStream& libSymbolFolder::write(baseIOStream& stream)
{
    libElement::write(stream);
    stream.writeInt32(folderCountToWrite(*this, mChildCount));
    return stream;
}

// Null both when there is no object and when the object is no symbol, so callers must test the
// result.
baseSymbol* libSymbolElement::getSymbol() const
{
    return dynamic_cast<baseSymbol*>(getObject().get());
}

privilegedObject* libSymbolElement::getCopyrightHolder() const
{
    // A symbol is the holder whatever the element's kind; the kind matters only for other objects.
    if (baseSymbol* symbol = getSymbol()) {
        return symbol;
    }
    // Windows and doorways (kinds 3 and 4) keep no library data of their
    // own: an opening has no copyright to hold.
    const int32_t kind = getKind();
    if (kind == kCabinetModuleKind || kind == kArchitecturalBlockKind) {
        return dynamic_cast<cabinet*>(getObject().get());
    }
    return nullptr;
}

// Writes to the holder and to the element, so both carry the same text.
void libSymbolElement::setCopyright(const std::string& copyright)
{
    if (privilegedObject* holder = getCopyrightHolder()) {
        holder->setCopyright(copyright);
    }
    libElement::setCopyright(copyright);
}

// Works the other way round, from holder to element. It calls the libElement form so that nothing
// is written back to the holder; without a holder the element's text becomes empty.
void libSymbolElement::refreshCopyright()
{
    const privilegedObject* holder = getCopyrightHolder();
    libElement::setCopyright(holder != nullptr ? holder->getCopyright() : std::string());
}
