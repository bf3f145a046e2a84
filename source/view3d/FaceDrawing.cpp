// Drawing a vector 3D view's faces: which edges show, the pen of the edges,
// the fill colour and the GDI fill, and the drawing of one face and of an
// ordered list with cancel checks.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>

#include "document/genPlanInfo.h"
#include "draw/drawingContext.h"
#include "draw/windContext.h"
#include "foundation/VixUtil.h"
#include "host/TickCount.h"
#include "images/BillBoard.h"
#include "shell/PrefMgr.h"
#include "images/BillboardImageCache.h"
#include "images/imageFiles.h"
#include "materials/matDesc.h"
#include "model/LayerOwner.h"
#include "model/layerSpec.h"
#include "model/lobject.h"
#include "shell/TovelView.h"
#include "view3d/Draw3DContext.h"
#include "view3d/Face.h"
#include "view3d/GDI3DContext.h"
#include "view3d/HiddenLines.h"
#include "view3d/plan3D.h"
#include "view3d/viewScene.h"

namespace {

// The layer of the pen of special faces, and the layer whose display makes
// some faces draw every edge.
constexpr int32_t kSpecialFaceLayer = -56;
constexpr int32_t kEveryEdgeLayer = -7;
constexpr int kBothSidesOption = 57;
// The cast turns 0x8000 into -32768, the lowest int16_t. A face whose mMaterialIndex equals it is
// filled white without any material being looked up.
constexpr int16_t kFaceWhiteMaterial = static_cast<int16_t>(0x8000);
// The three pieces of each edge of a special face.
constexpr double kDashPieces[3][2] = {{0.0, 0.4}, {0.48, 0.52}, {0.6, 1.0}};

// Screen points are rounded as the face polygons are.
int32_t roundToDevice(double v)
{
    return toInt(v);
}

// The face's edge pen as the scene draws it: black in monochrome drawing.
Face::EdgePen scenePen(const Face& face, const Draw3DContext& context, const genPlanInfo* settings,
                       uint8_t contextMode)
{
    Face::EdgePen edge = face.getEdgePen(context, settings);
    // Only the colour and its by-layer mark are replaced. Weight and style still come from the
    // layer, so monochrome edges keep their thickness.
    if (contextMode == 0) {
        edge.colour = rgbColor(0, 0, 0);
        edge.colourByLayer = true;
    }
    return edge;
}

// A 3D context keeps the pen for the lines that follow.
void applyEdgePen(Draw3DContext& context, const Face::EdgePen& edge)
{
    // All three properties are set together, so nothing is left over from the pen of the face
    // drawn before.
    context.setLineStyle(edge.style);
    context.setLineWeight(edge.weight);
    context.setColor(edge.colour);
}

} // namespace

// Picks a layer first, then reads the pen from that layer's spec. The special flag wins over
// everything else. The owner's layer is used only when the context's output flag is set and both
// settings and owner exist; the settings are tested for null but not read.
Face::EdgePen Face::getEdgePen(const Draw3DContext& context, const genPlanInfo* settings) const
{
    EdgePen pen;
    const lobject* object = getOwnerObject();
    int32_t layer = 0;
    if (hasFlag(kSpecialPen)) {
        layer = kSpecialFaceLayer;
    } else if (context.getOutputFlag() && settings != nullptr && object != nullptr) {
        LayerID id;
        object->getLayerId(id);
        layer = id.value();
    } else {
        // This case returns before any spec is looked up, so layer, weight and style keep the
        // defaults of EdgePen.
        pen.colour = rgbColor(0, 0, 0);
        pen.colourByLayer = true;
        return pen;
    }
    pen.layer = layer;
    const LayerOwner* layers = context.getTarget();
    // Without a target or a spec, the pen still carries its layer number but has default colour,
    // weight and style. The shared_ptr keeps the spec alive while its values are copied.
    std::shared_ptr<const layerSpec> spec = layers != nullptr ? layers->getLayerSpecConst(LayerID(layer)) : nullptr;
    if (spec != nullptr) {
        pen.colour = spec->getColor();
        pen.colourByLayer = false;
        pen.weight = spec->getLineWeight();
        pen.style = spec->getLineStyle();
    }
    return pen;
}

// Decides in two passes which edges show. The first switches off edges that have a neighbour, and
// the second switches some back on. The first must finish over the whole list before the second
// starts, so that it cannot clear a flag the second has set.
void viewScene::prepareFaceEdges(const std::vector<Face*>& faces, TovelView* view, const LayerOwner* layers)
{
    for (Face* face : faces) {
        if (face == nullptr || !face->hasFlag(Face::kNeighboursValid)) {
            continue;
        }
        // Edge flags are touched only for the first kFlaggedEdges edges. A face with more vertices
        // keeps the state of its remaining edges.
        const int32_t n = std::min<int32_t>(face->getVertexCount(), Face::kFlaggedEdges);
        for (int32_t j = 0; j < n; ++j) {
            // An index of -1 means no face adjoins this edge, so an outer edge keeps the flag it
            // came with.
            if (face->getNeighbour(j) != -1) {
                face->setEdgeDrawn(j, false);
            }
        }
    }
    const bool everyEdgeLayer = layers != nullptr && layers->isLayerDisplayed(LayerID(kEveryEdgeLayer));
    for (Face* face : faces) {
        if (face == nullptr) {
            continue;
        }
        if (face->hasFlag(Face::kNeighboursValid)) {
            if (plan3D* model = getPlan3D(face->mFloor)) {
                model->markSilhouetteEdges(*face, 0);
            }
        }
        // This comes after the silhouette marking, so switching every flagged edge on has the last
        // word for these faces. A null view counts as one that is not off screen.
        if ((face->mKind == 31 || face->mKind == 33) && (view == nullptr || !view->isOffScreen()) && everyEdgeLayer &&
            face->mPartIndex <= 3) {
            const int32_t n = std::min<int32_t>(face->getVertexCount(), Face::kFlaggedEdges);
            for (int32_t j = 0; j < n; ++j) {
                face->setEdgeDrawn(j, true);
            }
        }
    }
}

// Draws the edges of one face, as world lines in a 3D context and as device lines otherwise. Mode
// 0 draws nothing, mode 1 ignores the hidden flags, and other modes skip hidden edges. sharedOnly
// matters only in 3D, where it selects either the edges with a neighbour or those without, so
// drawing both kinds takes two calls.
void viewScene::drawFaceEdges(Face& face, const TovelView* view, Draw3DContext& context, bool keepPen,
                              bool sharedOnly)
{
    const int mode = edgeSegmentMode(face, view, context.getTarget());
    const int32_t n = face.getVertexCount();
    if (mode == 0 || n == 0) {
        return;
    }
    const bool special = face.hasFlag(Face::kSpecialPen);
    const bool in3D = context.drawsIn3D();
    bool first = true;
    // Declared outside the loop so that the selector made for the first drawn edge lives until the
    // last one is done.
    std::unique_ptr<drawingContext::penSelector> pen;
    const std::vector<Location3>& world = face.getVertices();
    const std::vector<Location3>& screen = face.getProjected();
    for (int32_t k = 0; k < n; ++k) {
        // The closing edge comes first: with four vertices, e runs 3, 0, 1, 2 and f runs 0, 1, 2,
        // 3, so each edge starts where the previous one ended.
        const int32_t e = k == 0 ? n - 1 : k - 1;
        if (mode != 1 && face.isEdgeHidden(e)) {
            continue;
        }
        if (in3D) {
            // A face without valid neighbour data counts all its edges as unshared, whatever its
            // neighbour indices hold.
            const bool shared = face.hasFlag(Face::kNeighboursValid) && face.getNeighbour(e) != -1;
            if (sharedOnly != shared) {
                continue;
            }
        }
        // The pen is set up only once an edge has passed the tests above, so a face with nothing
        // to show leaves the pen alone. With keepPen the caller's pen stays in use and the
        // settings are not needed.
        if (first) {
            if (!keepPen) {
                const genPlanInfo* settings = getGenInfo();
                if (settings == nullptr) {
                    return;
                }
                const Face::EdgePen edge = scenePen(face, context, settings, mContextMode);
                if (in3D) {
                    applyEdgePen(context, edge);
                } else {
                    drawingContext& target = context.getContext();
                    pen = std::make_unique<drawingContext::penSelector>(
                        target, host::PenStyle::Solid, target.getDevicePenWidth(edge.weight), edge.colour);
                }
            }
            first = false;
        }
        const int32_t f = (e + 1) % n;
        if (in3D) {
            const Location3& s = world[size_t(e)];
            const Location3& t = world[size_t(f)];
            if (special) {
                const Location3 d = t.difference(s);
                for (const auto& piece : kDashPieces) {
                    // On an edge 10 long the pieces cover 0 to 4, 4.8 to 5.2 and 6 to 10. The last
                    // piece takes t itself, so it ends exactly on the vertex and not on a
                    // recomputed point.
                    context.drawLine3D(s + d.scaled(piece[0]), piece[1] == 1.0 ? t : s + d.scaled(piece[1]));
                }
            } else {
                context.drawLine3D(s, t);
            }
            continue;
        }
        host::Device* device = context.getContext().getHDC();
        if (device == nullptr || size_t(f) >= screen.size()) {
            continue;
        }
        const Location3& s = screen[size_t(e)];
        const Location3& t = screen[size_t(f)];
        if (special) {
            const double dx = t.x - s.x;
            const double dy = t.y - s.y;
            for (const auto& piece : kDashPieces) {
                // Piece ends are worked out in doubles and rounded last, so the rounding of one
                // piece does not shift the next.
                device->moveTo(roundToDevice(s.x + dx * piece[0]), roundToDevice(s.y + dy * piece[0]));
                device->lineTo(roundToDevice(s.x + dx * piece[1]), roundToDevice(s.y + dy * piece[1]));
            }
        } else {
            device->moveTo(roundToDevice(s.x), roundToDevice(s.y));
            device->lineTo(roundToDevice(t.x), roundToDevice(t.y));
        }
    }
}

// Draws one given line with the face's own pen. It tests no edge flags, so the caller decides
// whether the line should show.
void viewScene::drawEdgeLine(Face& face, Draw3DContext& context, const Location3& start, const Location3& end)
{
    const genPlanInfo* settings = getGenInfo();
    if (settings == nullptr) {
        return;
    }
    applyEdgePen(context, scenePen(face, context, settings, mContextMode));
    context.drawLine3D(start, end);
}

bool viewScene::isFaceFilled(const Face& face, const TovelView* view, bool ignoreFacing) const
{
    if (face.isPictureFace() || face.hasFlag(Face::kSpecialPen)) {
        return false;
    }
    if (face.hasFlag(Face::kPickBothSides) && !hasViewOption(view, kBothSidesOption)) {
        return false;
    }
    // ignoreFacing lifts only this last test; picture, special and both-sides faces are still
    // turned away above. A plane value of exactly 0 counts as not facing, so such a face stays
    // unfilled unless it is two-sided.
    return ignoreFacing || face.hasFlag(Face::kTwoSided) || face.mProjectedPlane[2] > 0.0;
}

rgbColor viewScene::getFaceFillColor(const Face& face) const
{
    // White is also the result when the index is an ordinary one but getMaterial finds nothing.
    if (face.mMaterialIndex != kFaceWhiteMaterial) {
        if (const matDesc* material = face.getMaterial(getGenInfo())) {
            return material->getShadedColour(face.getShadeLevel());
        }
    }
    return rgbColor(255, 255, 255);
}

void viewScene::fillFace(const Face& face, drawingContext& context) const
{
    host::Device* device = context.getHDC();
    if (device == nullptr) {
        return;
    }
    host::Pen* pen = nullptr;
    host::Brush* brush = nullptr;
    host::DeviceObject* previousPen = nullptr;
    host::DeviceObject* previousBrush = nullptr;
    if (!context.suppressFills()) {
        const rgbColor colour = getFaceFillColor(face);
        // The outline has the colour of the fill, so the polygon's border does not show as a line
        // of its own. Visible edges are drawn separately.
        pen = host::createPen(host::PenStyle::Solid, context.getDevicePenWidth(0), toDeviceColor(colour));
        brush = host::createSolidBrush(toDeviceColor(colour));
        previousBrush = device->select(brush);
        previousPen = device->select(pen);
    } else {
        // With fills suppressed, no brush is selected here and the polygon is drawn with whichever
        // brush the device already holds.
        previousPen = device->select(host::getStockObject(host::StockObject::NullPen));
    }
    windContext::drawFacePolygon(device, face);
    // The old objects go back before the new ones are deleted, because GDI does not delete a pen
    // or brush that is still selected. The brush is put back only if one was swapped in.
    device->select(previousPen);
    if (brush != nullptr) {
        device->select(previousBrush);
    }
    host::deleteObject(pen);
    host::deleteObject(brush);
}

// Paints the fill, then the picture, then the edges, so that the edges lie on top. When hidden
// lines are being removed, edges are left out here and drawFaces handles them in batches.
void viewScene::drawFace(const TovelView* view, drawingContext& target, Face& face)
{
    if (target.isSingleColorMode() != (mContextMode == 0)) {
        target.setSingleColorMode(mContextMode == 0);
    }
    if (isFaceFilled(face, view, false)) {
        fillFace(face, target);
    }
    // A picture seen edge-on or from behind is not drawn.
    if (face.isPictureFace() && face.mProjectedPlane[2] > 10000.0 * DBL_EPSILON) {
        drawPictureFace(target, face);
    }
    if (!mRemoveHiddenLines) {
        GDI3DContext edges(target);
        drawFaceEdges(face, view, edges, false, true);
    }
}

void viewScene::drawPictureFace(drawingContext& target, const Face& face)
{
    host::Device* device = target.getHDC();
    const auto* billboard = dynamic_cast<const BillBoard*>(face.getOwnerObject());
    const std::vector<Location3>& screen = face.getProjected();
    // Exactly four projected corners are needed, as the quad below reads indices 2, 3, 0, 1 to
    // start at the top left. The cast gives null for an owner that is missing or is no BillBoard.
    if (device == nullptr || billboard == nullptr || billboard->getImagePath().empty() || screen.size() != 4) {
        return;
    }
    // Prepared once program-wide; grey where the view draws without colour
    // unless pictures are always shown in colour.
    const bool grey = !getPrefMgr().getFlag(kPrefAlwaysDisplayImagesInColor) && target.isColorOffView();
    // Holding the shared_ptr keeps the image alive until it has been drawn.
    const std::shared_ptr<imageObj> picture = findBillboardFaceImage(face, grey);
    if (picture == nullptr) {
        return;
    }
    // The corners of a picture face run bottom right, bottom left, top left,
    // top right of its picture.
    const std::array<Location2, 4> corners{Location2(screen[2].x, screen[2].y), Location2(screen[3].x, screen[3].y),
                                           Location2(screen[0].x, screen[0].y), Location2(screen[1].x, screen[1].y)};
    PictureTransparency transparency;
    transparency.custom = billboard->usesCustomTransparency();
    transparency.colour = billboard->getTransparencyColor();
    transparency.tolerance = billboard->getTransparencyTolerance();
    drawImageOnQuad(*device, *picture, corners, transparency);
}

// Draws the faces in list order, so later ones cover earlier ones. Once mCancelled is set, further
// calls return at once; nothing here clears it.
void viewScene::drawFaces(const TovelView* view, const std::vector<Face*>& faces, drawingContext& target,
                          uint32_t flags)
{
    if (mCancelled) {
        return;
    }
    std::unique_ptr<drawingContext::penSelector> white;
    const rgbColor background = target.getBackgroundColor();
    if (mContextMode == 0 && background.red == 0 && background.green == 0 && background.blue == 0) {
        white = std::make_unique<drawingContext::penSelector>(target, host::PenStyle::Solid, 0,
                                                              rgbColor(255, 255, 255));
    }
    // The view copies cut at the view volume: their cut edges are the
    // section lines of the picture.
    std::vector<Face*> seamFaces;
    // Index of the first face whose hidden lines are still to be handled. With pictures at 3 and 7
    // in a list of 10, the calls get 0 and 3, 3 and 7, then 7 and 10.
    size_t batchStart = 0;
    uint32_t lastCheck = host::getTickCount();
    for (size_t i = 0; i < faces.size(); ++i) {
        const uint32_t now = host::getTickCount();
        // Cancelling is polled at most about every 100 ticks. The second test catches the counter
        // wrapping round to a smaller value.
        if (int32_t(now - lastCheck) > 100 || now < lastCheck) {
            lastCheck = now;
            if (isCancelRequested()) {
                // Leaving here skips the last batch and the section lines. No edge flag needs
                // restoring, as the current face has not been touched yet.
                mCancelled = true;
                return;
            }
        }
        Face* face = faces[i];
        if (face == nullptr) {
            continue;
        }
        // The batch is closed before the picture is drawn, so the lines of the faces behind it are
        // dealt with first and the picture can cover them.
        if (mRemoveHiddenLines && face->isPictureFace()) {
            removeHiddenLinesInBatch(view, faces, batchStart, i, target);
            batchStart = i;
        }
        // This edge is switched off only while its face is drawn, and its earlier state is put
        // back afterwards, so the face leaves the loop unchanged.
        const uint8_t switched = face->mSwitchedEdge;
        bool switchedDrawn = false;
        if (switched != Face::kNoSwitchedEdge) {
            switchedDrawn = face->isEdgeDrawn(switched);
            if (face->hasFlag(Face::kViewPiece) && !(face->mKind >= 94 && face->mKind <= 98) && face->mKind != 109 &&
                face->mKind != 112) {
                seamFaces.push_back(face);
            }
            if (switched < Face::kFlaggedEdges) {
                face->setEdgeDrawn(switched, false);
            }
        }
        drawFace(view, target, *face);
        if (switched != Face::kNoSwitchedEdge && switched < Face::kFlaggedEdges) {
            face->setEdgeDrawn(switched, switchedDrawn);
        }
    }
    // Handles what remains after the last picture, or the whole list if no batch was closed.
    removeHiddenLinesInBatch(view, faces, batchStart, faces.size(), target);
    if (plotLinesDue(view)) {
        std::vector<std::pair<Location3, Location3>> segments;
        for (const Face* face : seamFaces) {
            const int32_t n = face->getVertexCount();
            const int32_t e = face->mSwitchedEdge;
            // An index beyond the face's vertices gives no segment. With four vertices, edge 3
            // runs from vertex 3 back to vertex 0.
            if (e < n) {
                segments.emplace_back(face->getVertex(e), face->getVertex(e + 1 == n ? 0 : e + 1));
            }
        }
        mergePlotLines(view, segments, &target, flags);
    }
}
