#pragma once
// The arrow styles a plan offers for arrow ends of lines and dimensions: style
// numbers 11 to 48.
#include <vector>

class arrowStyles {
public:
    static constexpr int kFirstArrowStyle = 11;
    static constexpr int kLastArrowStyle = 48;

    // The styles every plan offers: 11 to 15.
    arrowStyles();
    // A plan's own list; numbers outside 11..48 are no arrow styles and are left out.
    explicit arrowStyles(const std::vector<int>& styles);

    const std::vector<int>& getStyles() const { return mStyles; }
    bool isAvailable(int style) const;
    // The style when it is available, else the first available one (the first
    // arrow style when the list is empty).
    int availableOrFirst(int style) const;

private:
    std::vector<int> mStyles;
};
