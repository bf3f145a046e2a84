#include "foundation/LargeArrayAllocator.h"

#include <algorithm>
#include <mutex>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace large_array {

namespace {

#if defined(__linux__)
// Freed mapped blocks, oldest first, with their mapped sizes.
struct KeptBlocks {
    struct Block {
        void* address;
        std::size_t size;
    };
    std::mutex lock;
    std::vector<Block> blocks;
    std::size_t bytes = 0;
};

KeptBlocks& kept()
{
    // Never destroyed: arrays may be freed by other static objects at exit.
    static KeptBlocks* const blocks = new KeptBlocks;
    return *blocks;
}
#endif

} // namespace

void* allocate(std::size_t bytes)
{
#if defined(__linux__)
    if (bytes >= kMappedBytes) {
        const std::size_t size = mappedSize(bytes);
        {
            KeptBlocks& store = kept();
            const std::lock_guard<std::mutex> guard(store.lock);
            // The newest block of that size: the most likely still in the caches.
            for (auto at = store.blocks.rbegin(); at != store.blocks.rend(); ++at) {
                if (at->size == size) {
                    void* const block = at->address;
                    store.bytes -= size;
                    store.blocks.erase(std::next(at).base());
                    return block;
                }
            }
        }
        void* block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (block == MAP_FAILED) {
            releaseKept();
            block = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (block == MAP_FAILED) {
                throw std::bad_alloc();
            }
        }
        // Only advice: without huge pages the block works the same.
        madvise(block, size, MADV_HUGEPAGE);
        return block;
    }
#endif
    return ::operator new(bytes);
}

void deallocate(void* block, std::size_t bytes) noexcept
{
#if defined(__linux__)
    if (bytes >= kMappedBytes) {
        const std::size_t size = mappedSize(bytes);
        std::vector<KeptBlocks::Block> dropped;
        {
            KeptBlocks& store = kept();
            const std::lock_guard<std::mutex> guard(store.lock);
            if (size <= kKeptBytes) {
                try {
                    store.blocks.push_back({block, size});
                    store.bytes += size;
                    block = nullptr;
                } catch (...) {
                    // No room to remember it: the block is unmapped below.
                }
            }
            while (store.bytes > kKeptBytes || store.blocks.size() > kKeptBlocks) {
                const KeptBlocks::Block oldest = store.blocks.front();
                store.blocks.erase(store.blocks.begin());
                store.bytes -= oldest.size;
                munmap(oldest.address, oldest.size);
            }
        }
        if (block != nullptr) {
            munmap(block, size);
        }
        return;
    }
#endif
    ::operator delete(block, bytes);
}

void releaseKept() noexcept
{
#if defined(__linux__)
    KeptBlocks& store = kept();
    const std::lock_guard<std::mutex> guard(store.lock);
    for (const KeptBlocks::Block& held : store.blocks) {
        munmap(held.address, held.size);
    }
    store.blocks.clear();
    store.bytes = 0;
#endif
}

std::size_t keptBytes() noexcept
{
#if defined(__linux__)
    KeptBlocks& store = kept();
    const std::lock_guard<std::mutex> guard(store.lock);
    return store.bytes;
#else
    return 0;
#endif
}

} // namespace large_array
