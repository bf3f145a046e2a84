#pragma once
// Memory for plan objects that a plan holds by the hundred thousand (lines)
// and for the records a room trace makes by the thousand (rooms and their
// wall links): reading a plan asks for one such object per record, and the
// heap's own bookkeeping for each cost more than reading the record. Blocks of one size
// are cut from slabs of kSlabBytes; a block given back is handed out again,
// and a slab whose blocks have all come back is returned to the heap (one
// empty slab is kept for the next), so that closing a large plan gives its
// memory back. A block may be given back from any thread, at any time.
// Each thread cuts the blocks it takes from a slab of its own, without a
// lock, while no given-back block of that size waits to be handed out again;
// what it has not handed out goes back when the thread ends, or when every
// block it handed out from that slab has come back to it.
#include <cstddef>
#include <new>

namespace ObjectSlabs {

constexpr std::size_t kSlabBytes = 64 * 1024;
constexpr std::size_t kBlockAlignment = 16;
// The largest object served (a room record fits); larger ones go to the
// heap.
constexpr std::size_t kLargestBlock = 1024;

// Whether objects of this size come from the slabs.
constexpr bool serves(std::size_t size)
{
    return size > 0 && size <= kLargestBlock;
}

// A block of at least size bytes (a size served); throws std::bad_alloc
// when there is no memory.
void* take(std::size_t size);
// A block that take(size) answered, with the same size; null does nothing.
void giveBack(void* block, std::size_t size) noexcept;

// For a class's own operator new and delete: a block from the slabs for a
// size they serve, from the heap for any other (a larger derived class).
inline void* takeForObject(std::size_t size)
{
    return serves(size) ? take(size) : ::operator new(size);
}
inline void giveBackForObject(void* block, std::size_t size) noexcept
{
    if (serves(size)) {
        giveBack(block, size);
    } else {
        ::operator delete(block, size);
    }
}

// Blocks handed out and not given back, and slabs held (the kept empty one
// included), over all sizes; for tests. Blocks that other threads still
// running have cut for themselves and not handed out count as in use.
std::size_t blocksInUse() noexcept;
std::size_t slabsHeld() noexcept;

} // namespace ObjectSlabs
