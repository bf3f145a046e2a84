#pragma once
// The OpenGL display lists of a rendered view: each plan object's faces of
// one face group compiled once and called on every later frame, compiled
// again only when the object's faces change.
#include <cstdint>
#include <functional>
#include <map>

struct DisplayList;

// What the faces of a rendered view added up to, per display list: the
// count of the list being compiled when they were sent, list 0 for what was
// drawn outside any list.
class SurfaceCounts {
public:
    // Adds n to the count of the list OpenGL is compiling now (0 when none).
    void addToCompilingList(int32_t n);
    // Adds n to the list's count.
    void add(uint32_t list, int32_t n) { mCounts[list] += n; }
    void reset(uint32_t list) { mCounts[list] = 0; }
    int32_t countOf(uint32_t list) const;
    int32_t total() const;
    void clear() { mCounts.clear(); }

private:
    std::map<uint32_t, int32_t> mCounts;
};

// The OpenGL calls the display lists make, replaceable so that tests can
// make them fail as a driver out of memory does.
struct DisplayListCalls {
    std::function<uint32_t(int32_t)> genLists;
    std::function<void(uint32_t)> newList;
    std::function<void()> endList;
    std::function<void(uint32_t)> callList;
    std::function<void(uint32_t, int32_t)> deleteLists;
    std::function<uint32_t()> getError;
};
// The calls in use: OpenGL's own unless replaced.
const DisplayListCalls& displayListCalls();
// The OpenGL calls themselves.
DisplayListCalls openGLDisplayListCalls();
// Replaces the calls and answers the ones replaced.
DisplayListCalls setDisplayListCalls(DisplayListCalls calls);

// Draws through the list: calls it when it is valid, else compiles the
// drawer into it (its name made once and kept) and calls it; with lists off
// for its window, or no name to be had, draws directly. Nothing without a
// window.
void compileOrCall(DisplayList& list, const std::function<void()>& drawer);
// Deletes the list's contents and marks it invalid; the name is kept.
void releaseDisplayList(DisplayList& list);
// Deletes the contents, leaves its window and its holder.
void detachDisplayList(DisplayList& list);
