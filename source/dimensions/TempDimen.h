#pragma once
// A throw-away dimension that an object draws on itself while one of its
// sizes is shown (a selected wall's length): made for one drawing call,
// never registered with a plan, never written.
#include <cstdint>
#include <memory>

class Location2;
class basePlan;
class dimenLine;
class drawingContext;

class TempDimen {
public:
    // The dimension kind of these lines.
    static constexpr int16_t kKind = 2;

    // From the first point to the second, its line set off to the left of
    // that direction by the offset (a negative offset: to the right); the
    // length is written in the plan's format (a default one without plan).
    TempDimen(const basePlan* plan, const Location2& from, const Location2& to, double offset);
    ~TempDimen();
    TempDimen(const TempDimen&) = delete;
    TempDimen& operator=(const TempDimen&) = delete;

    // A dimension of no length draws nothing.
    bool isEmpty() const;
    void drawObject(drawingContext& context) const;
    const dimenLine& getLine() const { return *mLine; }

private:
    std::unique_ptr<dimenLine> mLine;
};
