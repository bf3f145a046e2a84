#include "view3d/RenderImageFaces.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

#include <GL/gl.h>

#include "images/BillBoard.h"
#include "view3d/Face.h"
#include "view3d/ui/Render3DWindow.h"
#include "view3d/RenderContextScope.h"
#include "view3d/ui/RenderWindowState.h"
#include "shell/TovelView.h"
#include "view3d/camera.h"
#include "view3d/viewScene.h"

double imageFaceKey(const Location2& eye, const Vector2& direction, const Face& face)
{
    const Location3 centre = face.getCentroid();
    const double length = std::hypot(direction.dx, direction.dy);
    if (length == 0.0) {
        return centre.x - eye.x;
    }
    return ((eye.x - centre.x) * direction.dx + (eye.y - centre.y) * direction.dy) / length;
}

std::vector<Face*> orderImageFaces(std::vector<Face*> turned, std::vector<Face*> facing, const Location2& eye,
                                   const Vector2& direction)
{
    using Keyed = std::pair<double, Face*>;
    const auto keyed = [&](const std::vector<Face*>& faces) {
        std::vector<Keyed> out;
        out.reserve(faces.size());
        for (Face* face : faces) {
            out.emplace_back(imageFaceKey(eye, direction, *face), face);
        }
        std::sort(out.begin(), out.end(), [](const Keyed& a, const Keyed& b) { return a.first < b.first; });
        return out;
    };
    const std::vector<Keyed> first = keyed(turned);
    const std::vector<Keyed> second = keyed(facing);
    std::vector<Keyed> merged;
    merged.reserve(first.size() + second.size());
    // The merge takes from the first range while the second's key is not
    // smaller, so the turned copies win ties.
    std::merge(first.begin(), first.end(), second.begin(), second.end(), std::back_inserter(merged),
               [](const Keyed& a, const Keyed& b) { return a.first < b.first; });
    std::vector<Face*> order;
    order.reserve(merged.size());
    for (const Keyed& entry : merged) {
        order.push_back(entry.second);
    }
    return order;
}

void Render3DWindow::drawImageFaces()
{
    State& state = *mState;
    if (state.lists.turningImageFaces.empty() && state.lists.imageFaces.empty()) {
        return;
    }
    state.lastMaterial = -999;
    state.lastTexture = -999;
    const TovelView* view = getViewPtr();
    const viewScene* scene = view != nullptr ? view->getViewScene() : nullptr;
    const camera* eye = scene != nullptr ? scene->getCamera() : nullptr;
    if (eye == nullptr) {
        return;
    }
    GLboolean blending = GL_FALSE;
    glGetBooleanv(GL_BLEND, &blending);
    if (blending == GL_TRUE) {
        return;
    }
    // The copies turned to the eye are kept until the next image pass.
    state.turnedImageFaces.clear();
    state.turnedImageFaces.reserve(state.lists.turningImageFaces.size());
    std::vector<Face*> turned;
    turned.reserve(state.lists.turningImageFaces.size());
    for (Face* face : state.lists.turningImageFaces) {
        std::shared_ptr<Face> copy(face->turnTowardsCamera(eye, 0.0));
        copy->mKind = 113;
        turned.push_back(copy.get());
        state.turnedImageFaces.push_back(std::move(copy));
    }
    const std::vector<Face*> order =
        orderImageFaces(std::move(turned), state.lists.imageFaces, eye->getPosition(), eye->getDirection());
    glPushAttrib(GL_COLOR_BUFFER_BIT | GL_ENABLE_BIT);
    glEnable(GL_TEXTURE_2D);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glAlphaFunc(GL_GREATER, 0.2f);
    glEnable(GL_ALPHA_TEST);
    if (mMode == 8) {
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    }
    const bool names = sendsSelectionNames();
    for (Face* face : order) {
        if (names) {
            glPushName(static_cast<GLuint>(face->mListIndex));
        }
        drawImageFace(*face);
        if (names) {
            glPopName();
        }
    }
    glPopAttrib();
}

void Render3DWindow::drawImageFace(const Face& face)
{
    State& state = *mState;
    if (face.getOwner() == nullptr) {
        return;
    }
    if (state.crossSectionAxis == 6 && isTwoSidedFace(face)) {
        glDisable(GL_CULL_FACE);
    }
    const auto* billboard = dynamic_cast<const BillBoard*>(face.getOwnerObject());
    state.textureCoordinates = billboard != nullptr && state.textman != nullptr && bindBillboardTexture(*billboard);
    const std::vector<Location3>& corners = face.getVertices();
    if (!state.textureCoordinates || corners.size() != 4) {
        return;
    }
    setMaterial(-2, true, -1.0f);
    // Texture corners inset from the picture's edges, in vertex order.
    static constexpr float kCorners[4][2] = {{0.999f, 0.001f}, {0.001f, 0.001f}, {0.001f, 0.999f}, {0.999f, 0.999f}};
    const Vector3& n = face.getNormal();
    glBegin(GL_QUADS);
    glNormal3f(static_cast<float>(n.dx), static_cast<float>(n.dz), static_cast<float>(-n.dy));
    for (size_t i = 0; i < 4; ++i) {
        glTexCoord2f(kCorners[i][0], kCorners[i][1]);
        const Location3& p = corners[i];
        glVertex3f(static_cast<float>(p.x), static_cast<float>(p.z), static_cast<float>(-p.y));
    }
    glEnd();
    state.triangleCounts.addToCompilingList(1);
}
