#pragma once
// An off-screen drawing target for pixel tests, and guards for the
// program-wide values that drawing reads.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "shell/PrefMgr.h"
#include "shell/TovelView.h"
#include "error/MessagingSystem.h"
#include "draw/windContext.h"
#include "foundation/WindUtilState.h"
#include "host/DrawDevice.h"
#include "common/GroupOwner.h"
#include "common/StateGuards.h"
#include "model/layerGroup.h"
#include "model/layerSet.h"
#include "model/layerSpec.h"

namespace draw_test {

// Puts a preference's stored bytes back.
using PrefGuard = testing_support::PreferenceGuard;

// Sets the plan background colour (preference 8) for its lifetime.
class BackgroundColorGuard {
public:
    explicit BackgroundColorGuard(rgbColor colour)
    {
        getPrefMgr().setColor(kPrefBackgroundColor, colour);
    }
    // From a device colour (0x00BBGGRR).
    explicit BackgroundColorGuard(uint32_t device)
        : BackgroundColorGuard(rgbColor(uint8_t(device), uint8_t(device >> 8), uint8_t(device >> 16)))
    {
    }

private:
    testing_support::PreferencesGuard mPreferences;
};

// Puts the window-utility state back.
class WindUtilGuard {
public:
    WindUtilGuard()
        : mColor(WindUtilState::getMovingColor()), mStyle(WindUtilState::getMovingLineStyle()),
          mResolution(WindUtilState::getScreenResolution()), mPrintText(WindUtilState::getPrintTextOption())
    {
    }
    ~WindUtilGuard()
    {
        WindUtilState::setMovingColor(mColor);
        WindUtilState::setMovingLineStyle(mStyle);
        WindUtilState::setScreenResolution(mResolution);
        WindUtilState::setPrintTextOption(mPrintText);
    }
    WindUtilGuard(const WindUtilGuard&) = delete;
    WindUtilGuard& operator=(const WindUtilGuard&) = delete;

private:
    rgbColor mColor;
    uint16_t mStyle;
    double mResolution;
    bool mPrintText;
};

// A layer owner with a group of its own over the default set.
using Layers = testing_support::GroupOwner;

constexpr uint32_t kWhite = 0x00FFFFFF;
constexpr uint32_t kBlack = 0x00000000;

// 0x00RRGGBB, as the pixel buffer holds it.
constexpr uint32_t rgb(uint8_t r, uint8_t g, uint8_t b)
{
    return (uint32_t(r) << 16) | (uint32_t(g) << 8) | uint32_t(b);
}

// A white bitmap with a device over it.
struct Target {
    explicit Target(int32_t width = 200, int32_t height = 120, uint32_t fill = kWhite)
        : bitmap(std::make_shared<host::Bitmap>(width, height)),
          holder(std::make_shared<host::DCHolder>(std::make_unique<host::Device>(bitmap)))
    {
        std::fill(bitmap->pixels.begin(), bitmap->pixels.end(), fill);
    }
    host::Device& device() { return *holder->get(); }
    uint32_t at(int32_t x, int32_t y) const { return bitmap->pixels[size_t(y) * size_t(bitmap->width) + size_t(x)]; }
    // The pixels that differ from the colour.
    std::set<std::pair<int32_t, int32_t>> painted(uint32_t background = kWhite) const
    {
        std::set<std::pair<int32_t, int32_t>> out;
        for (int32_t y = 0; y < bitmap->height; ++y) {
            for (int32_t x = 0; x < bitmap->width; ++x) {
                if (at(x, y) != background) {
                    out.emplace(x, y);
                }
            }
        }
        return out;
    }
    std::shared_ptr<host::Bitmap> bitmap;
    host::DCHolderPtr holder;
};

// A window context over a target, with the identity transform, a view
// without a plan and the given layers.
struct Scene {
    explicit Scene(int32_t width = 200, int32_t height = 120, uint32_t fill = kWhite)
        : target(width, height, fill), context(&view, target.holder)
    {
        context.setLayerGroup(&layers.mGroup);
    }
    Layers layers;
    TovelView view;
    Target target;
    windContext context;
};

// A black one-weight line on layer 0.
inline void blackLine(drawingContext& context, const Location2& a, const Location2& b)
{
    drawingContext::layerSelector layer(context, 0, 1, 0, rgbColor(0, 0, 0));
    context.drawLine(a, b);
}

} // namespace draw_test
