#pragma once
// A modeless window the application destroys once it has finished.

class FinishableWindow {
public:
    virtual ~FinishableWindow() = default;
    virtual bool isFinished() const = 0;
};
