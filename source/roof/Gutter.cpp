/*
 * Builds, copies, stores and lists gutters, which are extruded polylines with a list of molding
 * profiles. A gutter made new or from a plain path starts with the default profile, while a copy
 * of a gutter brings its profiles along. The roof defaults in the document hold a template gutter,
 * whose profiles can replace a gutter's own and which loses a profile together with any gutter
 * that gives one up. Whenever this code inserts or replaces profiles it recalculates afterwards,
 * since the molding outlines are derived from them. Placing a gutter in a plan marks the
 * document's fascia and views as out of date.
 */
#include "roof/Gutter.h"

#include <memory>
#include <typeinfo>

#include "cad/Line.h"
#include "cad/picture.h"
#include "document/Document.h"
#include "edit/EditObjectCopy.h"
#include "document/basePlan.h"
#include "document/FileVersions.h"
#include "document/baseIOStream.h"
#include "foundation/Units.h"
#include "document/ValueGuard.h"
#include "materials/MatMgr.h"
#include "materials/matIO.h"
#include "materials/matRecord.h"
#include "roof/roofParms.h"
#include "shape/MoldingProfile.h"
#include "shape/moldingObject.h"

namespace {

// A material number that stands for none.
constexpr int16_t kNoGutterMaterial = static_cast<int16_t>(0x8000);

// The document of the gutter's plan; null outside one.
Document* gtr_documentOf(const Gutter& gutter)
{
    picture* owner = gutter.getPicture();
    basePlan* home = owner != nullptr ? owner->getOwner() : nullptr;
    if (home != nullptr) {
        return home->getDocument();
    }
    // A gutter without a plan may still have a manager. The cast gives null when that manager is
    // not a document.
    return gutter.hasManager() ? dynamic_cast<Document*>(&gutter.getManager()) : nullptr;
}

} // namespace

Gutter::Gutter()
{
    setPolyType(kGutterKind);
    addDefaultProfileFirst();
}

Gutter::Gutter(const Gutter& other, bool withHoles, bool withEdges) : ExtrusionPolyLine(other, withHoles, withEdges)
{
    // The loops come as gutters through their own loop copies.
    setPolyType(kGutterKind);
}

// The base is told to leave the loops out, because they have to be made as gutters here and would
// otherwise come in as the base's own kind.
Gutter::Gutter(const polyLineS2& path, bool withHoles) : ExtrusionPolyLine(path, false)
{
    setPolyType(kGutterKind);
    if (withHoles) {
        copyLoopsAsGutters(path);
    }
    addDefaultProfileFirst();
}

Gutter& Gutter::operator=(const Gutter& other)
{
    if (this != &other) {
        ExtrusionPolyLine::operator=(other);
        setPolyType(kGutterKind);
    }
    return *this;
}

void Gutter::copyLoopsAsGutters(const polyLineS& source)
{
    // A contained polyline is itself a loop, and following getNextLoop from it would reach its
    // siblings instead of loops of its own.
    if (source.isContained()) {
        return;
    }
    for (const polyLineS* loop = source.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        Gutter* copy = nullptr;
        // A loop that is already a gutter keeps its profiles. A plain path becomes a gutter with
        // the default profile, and a loop of any other type is left out.
        if (const auto* gutter = dynamic_cast<const Gutter*>(loop)) {
            copy = new Gutter(*gutter, false);
        } else if (const auto* path = dynamic_cast<const polyLineS2*>(loop)) {
            copy = new Gutter(*path, false);
        }
        // An accepted loop belongs to this gutter from here on. A refused one has no owner and has
        // to be deleted here.
        if (copy != nullptr && !addContained(copy, true)) {
            delete copy;
        }
    }
}

// The exact type is compared, so a derived class that does not override this gets null and not a
// copy cut down to a plain gutter. The same test guards cloneEmpty and copyAsLoop.
lobject* Gutter::clone() const
{
    return typeid(*this) == typeid(Gutter) ? new Gutter(*this, false) : nullptr;
}

polyLine* Gutter::cloneEmpty() const
{
    return typeid(*this) == typeid(Gutter) ? new Gutter(*this, false, false) : nullptr;
}

// Only a plain gutter that is not itself a loop is copied here with its loops. Derived types and
// contained gutters go the base class's way.
EditObjectCopy Gutter::makeEditCopy() const
{
    if (typeid(*this) != typeid(Gutter) || !isNotContained()) {
        return ExtrusionPolyLine::makeEditCopy();
    }
    return EditObjectCopy(std::make_shared<Gutter>(*this, true));
}

polyLineS* Gutter::copyAsLoop() const
{
    return typeid(*this) == typeid(Gutter) ? new Gutter(*this, false) : nullptr;
}

baseIOStream& Gutter::read(baseIOStream& stream)
{
    ExtrusionPolyLine::read(stream);
    // This has to follow the base read, because adding the profile recalculates the gutter and
    // needs the path to be in place.
    if (stream.getVersion() < kVersionGutterProfiles) {
        addDefaultProfileFirst();
    }
    return stream;
}

baseIOStream& Gutter::write(baseIOStream& stream)
{
    // The path's area goes into the record: worked out now, the gutter is
    // written as the same gutter read back and saved again is.
    getSignedArea();
    return ExtrusionPolyLine::write(stream);
}

moldingObject* Gutter::makeDefaultProfile()
{
    const double u = gRoundUnitsPerInch;
    polyLine outline;
    const Location2 points[] = {{0.0, 0.0}, {0.0, -3.0 * u}, {3.0 * u, -3.0 * u}, {4.0 * u, 0.0}};
    // Four points give three edges: down the back, along the bottom and up the sloping front. The
    // outline is left open across the 4-inch top, and the projection of 4 and height of 3 set
    // below match its extent.
    for (size_t i = 0; i + 1 < std::size(points); ++i) {
        outline.appendEdge(new Line(pvector(points[i], points[i + 1])));
    }
    outline.setClosed(false);
    auto* profile = new MoldingProfile(outline);
    auto* molding = new moldingObject(profile);
    molding->setIndex(moldingObject::kGutter);
    molding->setProjection(4.0 * u);
    molding->setHeight(3.0 * u);
    molding->setElevation(0.0);
    profile->setProfileName(molding->getDefaultName());
    molding->setMaterialNumber(0, kDefaultProfileMaterial);
    return molding;
}

void Gutter::addDefaultProfileFirst()
{
    getMoldings().insertAt(makeDefaultProfile(), 0);
    // The molding outlines follow the profile, as they do after a read.
    recalculate();
}

void Gutter::takeRoofDefaults(const roofParms& defaults)
{
    // The template is read here, never changed: setMoldings clones the list.
    auto& templateGutter = const_cast<Gutter&>(defaults.getDefaultGutter());
    // When the roof defaults' own template is the caller, it would be replacing its list with
    // itself.
    if (&templateGutter == this) {
        return;
    }
    setMoldings(templateGutter.getMoldings());
    recalculate();
}

bool Gutter::takeMoldingAt(int32_t index, std::vector<lobject*>& list)
{
    const bool own = ExtrusionPolyLine::takeMoldingAt(index, list);
    Document* document = gtr_documentOf(*this);
    if (document == nullptr || !document->hasRoofParms()) {
        return own;
    }
    Gutter& templateGutter = document->getRoofParms().getDefaultGutter();
    if (&templateGutter == this) {
        return own;
    }
    // The call names the base class so that the template does not go on to look up a template in
    // turn. It stands before "|| own" so that it runs even when this gutter has already given up a
    // profile. The list can therefore receive two entries for one index.
    return templateGutter.ExtrusionPolyLine::takeMoldingAt(index, list) || own;
}

void Gutter::applyRoofMaterial(const roofParms& defaults)
{
    const int16_t material = defaults.getMaterialNumber(kRoofMaterialPart);
    // The value for none is 0x8000, which is -32768 as a signed number. The moldings then keep the
    // materials they have.
    if (material == kNoGutterMaterial) {
        return;
    }
    SparsePtrArray<moldingObject*>::iterator it(getMoldings());
    while (moldingObject* molding = it.next()) {
        molding->setMaterialNumber(0, material);
    }
}

void Gutter::registerWithDocument(basePlan* plan, bool skip)
{
    if (skip || plan == nullptr) {
        return;
    }
    if (Document* document = plan->getDocument()) {
        document->invalidateFascia();
        document->invalidateViews();
    }
}

int32_t Gutter::setMaterialRowKind(matRecord& row, const moldingObject&)
{
    row.setItemNumber(kListItem);
    matIO* reader = MatMgr::openDataFile();
    // The data file is closed on every way out, even if reading the description throws. When it
    // could not be opened the row still gets its item number, and only the description is left
    // alone.
    const ValueGuard release([] { MatMgr::closeDataFile(); });
    if (reader != nullptr) {
        row.setDescription(reader->getItemValue(categoryCode(kListSection), kListItem));
    }
    return kListSection;
}
