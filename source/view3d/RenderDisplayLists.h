#pragma once
// The OpenGL display lists of a rendered view: each plan object's faces of
// one face group compiled once and called on every later frame, compiled
// again only when the object's faces change.
#include <cstdint>
#include <functional>

struct DisplayList;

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
