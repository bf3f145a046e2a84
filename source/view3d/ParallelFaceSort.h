#pragma once
// The parallel sort of face lists: a range is split at its middle element
// (n-th element selection) and its two sides are sorted as two OpenMP
// sections, again and again while the range is long enough and the depth of
// the split stays below the number of threads; shorter ranges are sorted
// serially.
#include <algorithm>
#include <cstddef>
#include <functional>

#include <omp.h>

class Face;

// Ranges this long or longer are split between two threads.
constexpr std::ptrdiff_t kParallelSortMinimum = 50;

// Nested sections need more than one active level for the duration of a
// sort; the caller's setting comes back afterwards, also on exceptions.
class NestedParallelScope {
public:
    NestedParallelScope() : mLevels(omp_get_max_active_levels()) { omp_set_max_active_levels(std::max(mLevels, 64)); }
    ~NestedParallelScope() { omp_set_max_active_levels(mLevels); }
    NestedParallelScope(const NestedParallelScope&) = delete;
    NestedParallelScope& operator=(const NestedParallelScope&) = delete;

private:
    int mLevels;
};

// The threads a parallel sort may fork for, read once per process.
inline int parallelSortThreads()
{
    static const int maxThreads = omp_get_max_threads();
    return maxThreads;
}

// Sorts [first, last) by the order; the observer (when given) hears the
// depth of every split that forks (the first split is depth 1).
template <class Less>
void parallelQuicksort(Face** first, Face** last, int depth, int maxThreads, const Less& less,
                       const std::function<void(int)>* forkObserver = nullptr)
{
    const std::ptrdiff_t n = last - first;
    if (n >= kParallelSortMinimum && depth < maxThreads) {
        if (forkObserver != nullptr && *forkObserver) {
#pragma omp critical(parallelFaceSortObserver)
            (*forkObserver)(depth);
        }
        Face** middle = first + n / 2;
        std::nth_element(first, middle, last, less);
#pragma omp parallel sections
        {
#pragma omp section
            parallelQuicksort(first, middle, 2 * depth, maxThreads, less, forkObserver);
#pragma omp section
            parallelQuicksort(middle + 1, last, 2 * depth, maxThreads, less, forkObserver);
        }
        return;
    }
    std::sort(first, last, less);
}
