#pragma once
// Holds back the display of the reports and failed checks of one message
// code on the thread that makes it, for its lifetime: they are still written
// to the message log, and counted, so that work that can meet one fault many
// times (a damaged file, read object by object) reports it once, with its own
// message, after the hold ends, instead of once per check and once more for
// itself.

namespace error {

class FailedCheckHold {
public:
    explicit FailedCheckHold(int code);
    ~FailedCheckHold();
    FailedCheckHold(const FailedCheckHold&) = delete;
    FailedCheckHold& operator=(const FailedCheckHold&) = delete;

    // How many reports and failed checks of the code were held back.
    int heldCount() const { return mHeld; }

    // The innermost hold of this thread that holds the code, or null.
    static FailedCheckHold* holding(int code);
    void noteHeld() { ++mHeld; }

private:
    int mCode;
    int mHeld = 0;
    FailedCheckHold* mOuter;
};

} // namespace error
