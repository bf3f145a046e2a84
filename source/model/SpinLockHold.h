#pragma once
// Holds a flag as a lock for a few instructions at a time: the pools that
// every object read asks for memory would spend more on a lock of the
// system's than on the work it guards.
#include <atomic>
#include <thread>

inline void takeSpinLock(std::atomic_flag& lock) noexcept
{
    while (lock.test_and_set(std::memory_order_acquire)) {
        while (lock.test(std::memory_order_relaxed)) {
            std::this_thread::yield();
        }
    }
}

inline void releaseSpinLock(std::atomic_flag& lock) noexcept
{
    lock.clear(std::memory_order_release);
}

class SpinLockHold {
public:
    explicit SpinLockHold(std::atomic_flag& lock) noexcept : mLock(lock) { takeSpinLock(mLock); }
    ~SpinLockHold() { releaseSpinLock(mLock); }
    SpinLockHold(const SpinLockHold&) = delete;
    SpinLockHold& operator=(const SpinLockHold&) = delete;

private:
    std::atomic_flag& mLock;
};
