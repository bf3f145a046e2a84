/*
 * Unpacks the wires of a shape's first face into closed loops of 2D edges and, for the editing
 * class, turns the edited loops back into a face. buildFromFace() puts the first wire into the
 * object itself and later ones into contained loops, while copies get their holes through
 * copyContainedLoops(). EditFaceProxy adds an owner: its destructor calls writeBack(), which
 * builds a face on the surface of the owner's present first face and hands it over. The owner
 * therefore has to outlive the proxy.
 */
#include "shape/EditFaceProxy.h"

#include <BRepTools_WireExplorer.hxx>
#include <BRep_Tool.hxx>
#include <Geom2d_Curve.hxx>
#include <Geom_Surface.hxx>
#include <Standard_Failure.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <TopoDS_Face.hxx>
#include <TopoDS_Wire.hxx>

#include "cad/Line.h"
#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "shape/PolylineFaceBuilder.h"
#include "shape/ShapeObject.h"
#include "shape/Surface.h"

namespace {

// "The file contains damaged or unexpected data..." stands for a shape
// that could not be built; the details say what happened.
constexpr int kFaceNotWrittenBack = 272011607;

} // namespace

EditFaceProxyConst::EditFaceProxyConst(const ShapeObject& object) : EditFaceProxyConst(object, false)
{
    // During this constructor virtual calls stop at this class, so cloneEmpty() makes const loops
    // here. The editing class uses the constructor below instead and builds its loops itself.
    buildFromFace();
}

EditFaceProxyConst::EditFaceProxyConst(const ShapeObject& object, bool)
    : mFace(std::make_unique<TopoDS_Face>(getFirstFace(object)))
{
}

EditFaceProxyConst::EditFaceProxyConst(const EditFaceProxyConst& source, bool copyHoles, bool copyEdges)
    : polyLineS2(source, false, copyEdges), mFace(std::make_unique<TopoDS_Face>(*source.mFace))
{
    if (copyHoles) {
        copyContainedLoops(source);
    }
}

EditFaceProxyConst::~EditFaceProxyConst() = default;

TopoDS_Face EditFaceProxyConst::getFirstFace(const ShapeObject& object)
{
    TopExp_Explorer faces(object.getShape(), TopAbs_FACE);
    return faces.More() ? TopoDS::Face(faces.Current()) : TopoDS_Face();
}

void EditFaceProxyConst::buildFromFace()
{
    deleteAllEdges();
    deleteContainedChain();
    if (mFace->IsNull()) {
        recalculate();
        return;
    }
    const Surface surface(BRep_Tool::Surface(*mFace));
    bool first = true;
    for (TopExp_Explorer wires(*mFace, TopAbs_WIRE); wires.More(); wires.Next()) {
        const TopoDS_Wire wire = TopoDS::Wire(wires.Current());
        polyLine* loop = this;
        if (!first) {
            auto* hole = static_cast<polyLineS*>(cloneEmpty());
            // A loop that is taken in belongs to the chain; a refused one is still ours to delete,
            // and its wire is skipped.
            if (!addContained(hole, true)) {
                delete hole;
                continue;
            }
            loop = hole;
        }
        first = false;
        for (BRepTools_WireExplorer edges(wire, *mFace); edges.More(); edges.Next()) {
            const TopoDS_Edge& edge = edges.Current();
            double from = 0.0;
            double to = 0.0;
            const Handle(Geom2d_Curve) curve = BRep_Tool::CurveOnSurface(edge, *mFace, from, to);
            if (curve.IsNull()) {
                continue;
            }
            // A reversed edge is walked from its last parameter to its first, so a range of 0 to 5
            // is handed on as 5 to 0.
            if (edges.Orientation() == TopAbs_REVERSED) {
                std::swap(from, to);
            }
            if (std::unique_ptr<Line> planEdge = surface.makePlanEdge(curve, from, to)) {
                loop->insertEdge(planEdge.release(), 0);
            }
        }
        if (wire.Orientation() == TopAbs_REVERSED) {
            loop->reverse(false);
        }
    }
    recalculate();
}

void EditFaceProxyConst::copyContainedLoops(const EditFaceProxyConst& source)
{
    // The next loops of a hole are its sister holes, not holes of its own. Without this return the
    // clone() below, which asks for holes too, would copy the sisters again for each hole.
    if (source.isContained()) {
        return;
    }
    for (polyLineS* loop = source.getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        const auto* hole = dynamic_cast<const EditFaceProxyConst*>(loop);
        if (hole == nullptr) {
            if (getMessagingSystem().assertionFailed(__FILE_NAME__, __LINE__, -1, "temp != NULL")) {
                ::host::breakIntoDebugger();
            }
            return;
        }
        auto* copy = static_cast<polyLineS*>(hole->clone());
        if (!addContained(copy, true)) {
            delete copy;
            return;
        }
    }
}

EditFaceProxy::EditFaceProxy(ShapeObject& owner) : EditFaceProxyConst(owner, false), mOwner(&owner)
{
    // Built here, so that the holes are loops of this class too.
    buildFromFace();
    // cloneEmpty() copies the outer loop, so a new hole starts with mIsOuter set and has to be
    // marked before it can be destroyed.
    markHoles();
}

// The copy keeps the owner, so a copy of the outer loop writes back as well when it is destroyed;
// a copy of a hole does not.
EditFaceProxy::EditFaceProxy(const EditFaceProxy& source, bool copyHoles, bool copyEdges)
    : EditFaceProxyConst(source, copyHoles, copyEdges), mOwner(source.mOwner),
      mIsOuter(source.mIsOuter && !source.isContained())
{
    markHoles();
}

void EditFaceProxy::markHoles()
{
    for (polyLineS* loop = getNextLoop(); loop != nullptr; loop = loop->getNextLoop()) {
        if (auto* hole = dynamic_cast<EditFaceProxy*>(loop)) {
            hole->mIsOuter = false;
        }
    }
}

EditFaceProxy::~EditFaceProxy()
{
    if (!writeBack()) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kFaceNotWrittenBack, nullptr,
                                    "The edited outline could not be made into a face; the object keeps its "
                                    "previous shape.");
    }
}

bool EditFaceProxy::writeBack()
{
    // Here true means that nothing went wrong, not that a face was written.
    if (!mIsOuter || isContained() || mOwner == nullptr) {
        return true;
    }
    try {
        const TopoDS_Face face = getFirstFace(*mOwner);
        if (face.IsNull()) {
            return false;
        }
        // The surface comes from the owner's face as it is now, not from the one kept at
        // construction.
        const Surface surface(BRep_Tool::Surface(face));
        const PolylineFaceBuilder built(this, surface);
        if (built.getFace().IsNull()) {
            return false;
        }
        mOwner->setShape(built.getFace());
        return true;
    } catch (const Standard_Failure&) {
        // The destructor calls this method, and an exception leaving a destructor would end the
        // program, so a kernel failure becomes a plain false.
        return false;
    } catch (const std::exception&) {
        return false;
    }
}
