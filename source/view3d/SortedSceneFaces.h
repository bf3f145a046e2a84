#pragma once
// The faces of a vector 3D view in depth order, nearest first, as the
// dimension tools keep them between mouse events to snap to what lies in
// front; and the parallel sort that orders them.
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class Face;
class TovelView;
class viewScene;

// Orders face pointers by decreasing maximum projected depth (the nearest
// first), equal depths by floor and list index, with the parallel sort of
// ParallelFaceSort.h.
void sortFacesParallel(std::vector<Face*>::iterator first, std::vector<Face*>::iterator last);
// The same with a given thread count; the observer (when given) hears the
// depth of every split that forks.
void sortFacesParallel(std::vector<Face*>::iterator first, std::vector<Face*>::iterator last, int maxThreads,
                       const std::function<void(int)>& forkObserver);

struct SortedSceneFaces {
    // Collects the scene's faces for the device rectangle (left, top, right,
    // bottom) and sorts them; the scene's list holds them.
    SortedSceneFaces(TovelView& view, viewScene& scene, const std::array<double, 4>& rect);

    TovelView* view = nullptr;
    viewScene* scene = nullptr;
};
