#pragma once
#include "error/MessagingSystem.h"

// Sets the showing flag for a scope and restores its previous value on exit.
class ShowingScope {
public:
    explicit ShowingScope(MessagingSystem& system) : mSystem(system), mPrevious(system.mShowing)
    {
        mSystem.mShowing = true;
    }
    ~ShowingScope() { mSystem.mShowing = mPrevious; }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;

private:
    MessagingSystem& mSystem;
    bool mPrevious;
};
