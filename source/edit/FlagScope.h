#pragma once
// Sets a flag for a scope and puts back what it held, also when an exception
// leaves the scope: the re-entry guards of the edit framework.
class FlagScope {
public:
    explicit FlagScope(bool& flag) : mFlag(flag), mSaved(flag) { flag = true; }
    ~FlagScope() { mFlag = mSaved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& mFlag;
    bool mSaved;
};
