#include "view3d/RenderDisplayLists.h"

#include <GL/gl.h>

#include "error/MessageKind.h"
#include "error/MessagingSystem.h"
#include "view3d/FaceObject.h"
#include "view3d/ui/Render3DWindow.h"

namespace {

constexpr int kOutOfMemoryWithoutLists = 272032319;

DisplayListCalls& activeCalls()
{
    static DisplayListCalls calls = openGLDisplayListCalls();
    return calls;
}

} // namespace

DisplayListCalls openGLDisplayListCalls()
{
    DisplayListCalls calls;
    calls.genLists = [](int32_t range) { return static_cast<uint32_t>(glGenLists(range)); };
    calls.newList = [](uint32_t name) { glNewList(name, GL_COMPILE); };
    calls.endList = [] { glEndList(); };
    calls.callList = [](uint32_t name) { glCallList(name); };
    calls.deleteLists = [](uint32_t name, int32_t range) { glDeleteLists(name, range); };
    calls.getError = [] { return static_cast<uint32_t>(glGetError()); };
    return calls;
}

const DisplayListCalls& displayListCalls()
{
    return activeCalls();
}

DisplayListCalls setDisplayListCalls(DisplayListCalls calls)
{
    DisplayListCalls previous = std::move(activeCalls());
    activeCalls() = std::move(calls);
    return previous;
}

void compileOrCall(DisplayList& list, const std::function<void()>& drawer)
{
    Render3DWindow* window = list.window;
    if (window == nullptr) {
        return;
    }
    const DisplayListCalls& gl = displayListCalls();
    bool use = window->usesDisplayLists();
    if (list.valid != 0) {
        if (use) {
            gl.callList(list.name);
            return;
        }
    } else if (use) {
        releaseDisplayList(list);
        if (list.name == 0) {
            list.name = gl.genLists(1);
        }
        if (list.name != 0) {
            gl.newList(list.name);
        } else {
            use = false;
            if (gl.getError() == GL_OUT_OF_MEMORY) {
                window->onDisplayListFailure();
            }
        }
    }
    if (use) {
        window->beginListCompile(list.name);
    }
    drawer();
    if (use) {
        window->endListCompile();
        gl.endList();
        list.valid = 1;
        gl.callList(list.name);
        if (gl.getError() == GL_OUT_OF_MEMORY) {
            window->onDisplayListFailure();
        }
    } else if (gl.getError() == GL_OUT_OF_MEMORY) {
        getMessagingSystem().report(__FILE_NAME__, __LINE__, kWarning, kOutOfMemoryWithoutLists);
    }
}

void releaseDisplayList(DisplayList& list)
{
    if (list.name != 0) {
        displayListCalls().deleteLists(list.name, 1);
    }
    list.valid = 0;
}

void detachDisplayList(DisplayList& list)
{
    if (list.window != nullptr) {
        releaseDisplayList(list);
        list.window = nullptr;
    }
    if (list.holder != nullptr) {
        // The holder lets go of its record; the caller still holds one.
        list.holder->dropDisplayList(&list);
    }
}

// --- Surface counts -----------------------------------------------------------------------------

void SurfaceCounts::addToCompilingList(int32_t n)
{
    GLint list = 0;
    glGetIntegerv(GL_LIST_INDEX, &list);
    add(static_cast<uint32_t>(list), n);
}

int32_t SurfaceCounts::countOf(uint32_t list) const
{
    const auto found = mCounts.find(list);
    return found != mCounts.end() ? found->second : 0;
}

int32_t SurfaceCounts::total() const
{
    int32_t sum = 0;
    for (const auto& [list, count] : mCounts) {
        sum += count;
    }
    return sum;
}
