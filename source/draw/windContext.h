#pragma once
// A drawing context over a view's window.
class TovelView;
class Location2;

class windContext {
public:
    // A null view gives a context without a drawing target.
    explicit windContext(TovelView* view);
    ~windContext();

    windContext(const windContext&) = delete;
    windContext& operator=(const windContext&) = delete;

    bool hasTarget() const { return mView != nullptr; }
    TovelView* getView() const { return mView; }

    // The marker circle drawn around a plan point that a message is about.
    void drawMarkerCircle(const Location2& point);

private:
    TovelView* mView;
};
