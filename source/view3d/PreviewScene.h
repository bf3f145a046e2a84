#pragma once
// The small 3D scenes that object dialogs and library previews show: a scene
// of a plan and the camera that frames a stretch of it.
#include <cstdint>
#include <memory>

class Document;
class PlotLineArray;
class TovelView;
class drawingContext;
class lobject;
class devTrans3;
class plan;
class pvector;
class viewScene;
struct IntRect;

// A preview scene: a 3D scene of the view's plan and the camera that frames a
// segment of the plan in a viewport, both owned by the caller. The camera
// looks at the segment's midpoint raised to the target height from the
// elevation angle (0 level, 90 straight down), across the segment's
// direction, from the segment's length; it frames a window whose shorter
// side is the camera offset (six base lengths more with addOffset). Both
// outputs stay empty when the viewport has no size, the view has no plan or
// the plan gives no scene.
void createPreviewScene(const TovelView& view, const pvector& segment, double targetHeight, double cameraOffset,
                        const IntRect& viewport, std::unique_ptr<devTrans3>& cameraOut,
                        std::unique_ptr<viewScene>& sceneOut, double elevationAngle, bool addOffset);
// The same for a plan of the caller's, such as a plan that holds only the
// object a dialog previews.
void createPreviewSceneOf(plan& floorPlan, const pvector& segment, double targetHeight, double cameraOffset,
                          const IntRect& viewport, std::unique_ptr<devTrans3>& cameraOut,
                          std::unique_ptr<viewScene>& sceneOut, double elevationAngle, bool addOffset);

// The scene's hidden-line drawing through the camera, as the library keeps
// an object's line drawing: only lines of some length, their count, and
// the scale they were drawn at. The caller owns the lines.
std::unique_ptr<PlotLineArray> makePreviewPlotLines(viewScene& scene, const devTrans3& camera, TovelView* view,
                                                    drawingContext& context, int32_t& count, double& scale);

// The plan of its own in which an object's library picture is drawn, in
// the document of the object's plan, else in that of the context's view:
// nothing of the object's floor shapes the picture, and the plan stands for
// no floor of the document, so that a preview scene of it keeps to the
// plan's own model and the floors' models keep their faces. No plan without
// a context or a document.
class PicturePlan {
public:
    PicturePlan(const lobject& object, const drawingContext* context);
    ~PicturePlan();
    PicturePlan(const PicturePlan&) = delete;
    PicturePlan& operator=(const PicturePlan&) = delete;
    plan* get() const { return mPlan.get(); }
    // The context's view; null for none.
    TovelView* getView() const { return mView; }

private:
    std::unique_ptr<plan> mPlan;
    TovelView* mView = nullptr;
};
