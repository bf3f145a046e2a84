// Text output of the window contexts: placement from plan coordinates,
// alignment, character spacing from the font's own metrics, fitting to a
// width, and NOT-XOR text through a bitmap.
#include <cmath>

#include "draw/ProgramResources.h"
#include "draw/windContext.h"
#include "foundation/VixUtil.h"
#include "foundation/WindUtilState.h"
#include "foundation/devTrans.h"
#include "text/fontClass.h"

host::Font* createFontWithFallback(host::FontDesc& desc);

namespace {

// In single-colour mode text gets an opaque background of the plan
// background colour.
class textBackgroundScope {
public:
    textBackgroundScope(windContext& context, host::Device& device)
        : mContext(context), mDevice(device), mSingleColor(context.isSingleColorMode()),
          mSavedTransparent(context.isTransparentBackground())
    {
        if (mSingleColor) {
            mReplaced = mDevice.setBackgroundColor(toDeviceColor(WindUtilState::getBackgroundColor()));
            mContext.setTransparentBackground(false);
            mSavedMode = mDevice.setBackgroundMode(host::BackgroundMode::Opaque);
        }
    }
    ~textBackgroundScope()
    {
        if (mSingleColor) {
            mDevice.setBackgroundColor(mReplaced);
            mDevice.setBackgroundMode(mSavedMode);
            mContext.setTransparentBackground(mSavedTransparent);
        }
    }
    textBackgroundScope(const textBackgroundScope&) = delete;
    textBackgroundScope& operator=(const textBackgroundScope&) = delete;

private:
    windContext& mContext;
    host::Device& mDevice;
    host::DeviceColor mReplaced = 0;
    bool mSingleColor;
    bool mSavedTransparent;
    host::BackgroundMode mSavedMode = host::BackgroundMode::Opaque;
};

uint32_t withAlignment(uint32_t current, uint32_t horizontal)
{
    return (current & host::align::kUpdateCurrentPosition) | horizontal | host::align::kBaseline;
}

} // namespace

std::vector<int32_t> toIntegerAdvances(const std::vector<double>& advances)
{
    std::vector<int32_t> out;
    out.reserve(advances.size());
    double remainder = 0.0;
    for (const double a : advances) {
        const int32_t whole = toInt(a + remainder);
        remainder = remainder + a - whole;
        out.push_back(whole);
    }
    return out;
}

TextAdvances layoutTextAdvances(const host::FontMetricsRecord& record, double scale, const std::string& input,
                                int32_t width, char breakChar)
{
    TextAdvances out;
    out.text = input;
    std::string& text = out.text;
    int breaks = 0;
    if (!text.empty() && text.back() == '\r') {
        text.pop_back();
        width = 0;
    } else if (width > 0) {
        const size_t first = text.find_first_not_of(breakChar);
        if (first != std::string::npos) {
            const size_t last = text.find_last_not_of(breakChar);
            text = text.substr(first, last - first + 1);
        }
        for (char c : text) {
            breaks += c == breakChar ? 1 : 0;
        }
    }
    double total = 0.0;
    for (unsigned char c : text) {
        out.advances.push_back(record.advance[c] * scale);
        total += out.advances.back();
    }
    if (width > 0 && !text.empty()) {
        const double surplus = width - total;
        if (breaks == 0) {
            if (out.advances.size() > 1) {
                const double each = surplus / double(out.advances.size() - 1);
                for (size_t i = 0; i + 1 < out.advances.size(); ++i) {
                    out.advances[i] += each;
                }
            }
        } else {
            const double each = surplus / breaks;
            for (size_t i = 0; i < text.size(); ++i) {
                if (text[i] == breakChar) {
                    out.advances[i] += each;
                }
            }
        }
    }
    return out;
}

void windContext::drawText(textRecord& record)
{
    host::Device* device = getHDC();
    if (device == nullptr) {
        record.done = false;
        return;
    }
    int32_t cx = 0;
    int32_t cy = 0;
    device->getTextExtent(record.text, cx, cy);
    const int32_t w = toInt(std::fabs(getTransform().getScaleX()) * record.width);
    const int32_t longest = std::max(w, cx);
    const int32_t e = std::abs(getFont().escapement);
    double halfX = 0.0;
    double halfY = 0.0;
    if (e == 0 || e == 1800) {
        halfX = longest;
        halfY = cy;
    } else if (e == 900 || e == 2700) {
        halfX = cy;
        halfY = longest;
    } else {
        halfX = halfY = std::round(std::sqrt(double(cy) * cy + double(longest) * longest));
    }
    const Location2 p = planToDevice(record.position);
    const ContextRect& visible = getVisibleRect();
    const double vx0 = std::min(visible.left, visible.right);
    const double vx1 = std::max(visible.left, visible.right);
    const double vy0 = std::min(visible.top, visible.bottom);
    const double vy1 = std::max(visible.top, visible.bottom);
    if (p.x + halfX < vx0 || p.x - halfX > vx1 || p.y + halfY < vy0 || p.y - halfY > vy1) {
        return;
    }
    const fontClass* style = getTextStyle();
    if (style == nullptr) {
        return;
    }
    double angle = getFontAngle();
    double width = record.width;
    if (getTransform().getScaleX() < 0.0) {
        angle = -angle;
        width = -width;
    }
    const double drawing = angle * M_PI / 180.0 - getTransform().getTransform().getRotation();
    const Location2 d(std::cos(drawing), std::sin(drawing));
    const double baseline = style->getBaselineOffset();
    const Location2 reference(record.position.x + d.y * baseline, record.position.y - d.x * baseline);

    const uint32_t saved = device->getTextAlign();
    Location2 anchor = reference;
    uint32_t horizontal = host::align::kLeft;
    if (record.alignment == 1) {
        horizontal = host::align::kCenter;
        anchor = Location2(reference.x + d.x * width / 2.0, reference.y + d.y * width / 2.0);
    } else if (record.alignment == 2) {
        horizontal = host::align::kRight;
        anchor = Location2(reference.x + d.x * width, reference.y + d.y * width);
    }
    if (record.alignment == 3) {
        device->setTextAlign(saved | host::align::kBaseline);
        const Location2 at = planToDevice(reference);
        device->moveTo(toInt(at.x), toInt(at.y));
        drawTextAt(0, 0, record.text, toInt(std::fabs(getTransform().getScaleX()) * record.width));
    } else {
        device->setTextAlign(withAlignment(saved, horizontal));
        const Location2 at = planToDevice(anchor);
        device->moveTo(toInt(at.x), toInt(at.y));
        drawTextAt(toInt(at.x), toInt(at.y), record.text, 0);
    }
    device->setTextAlign(saved);
    record.done = false;
}

bool windContext::drawTextAt(int32_t x, int32_t y, const std::string& text, int32_t width)
{
    host::Device* device = getHDC();
    if (device == nullptr) {
        return false;
    }
    if ((device->getTextAlign() & host::align::kUpdateCurrentPosition) != 0) {
        const host::DevPoint at = device->currentPosition();
        x = at.x;
        y = at.y;
    }
    if ((isPrinting() || isColorOffView()) && WindUtilState::getPrintTextOption()) {
        // No printer text path on this platform: the text is drawn as on
        // the screen.
        textOut(*device, x, y, text, width);
        return true;
    }
    if (getRasterOp() == host::RasterOp::NotXorPen) {
        xorTextOut(x, y, text, width);
    } else {
        textOut(*device, x, y, text, width);
    }
    return true;
}

int windContext::textOut(host::Device& device, int32_t x, int32_t y, const std::string& input, int32_t width)
{
    textBackgroundScope background(*this, device);
    if (input.empty()) {
        return 0;
    }
    const fontClass* style = getTextStyle();
    if (style == nullptr) {
        return device.textOut(x, y, input) ? 1 : 0;
    }
    host::TextMetrics metrics;
    device.getTextMetrics(metrics);
    const host::FontMetricsRecord& record = style->getMetrics();
    const double scale = std::fabs(getTransform().getScaleX()) * std::fabs(style->getSize());
    const TextAdvances laid = layoutTextAdvances(record, scale, input, width, metrics.breakChar);
    const std::string& text = laid.text;
    if (text.empty()) {
        return 0;
    }
    const uint32_t alignment = device.getTextAlign() & host::align::kHorizontalMask;
    const double first = record.leftBearing[static_cast<unsigned char>(text.front())];
    const double last = record.rightBearing[static_cast<unsigned char>(text.back())];
    double offset = first;
    if (alignment == host::align::kRight) {
        offset = -last;
    } else if (alignment == host::align::kCenter) {
        offset = first / 2.0 - last / 2.0;
    }
    const double textAngle = -getFontAngle() * M_PI / 180.0;
    const double back = offset * scale;
    const int32_t sx = toInt(x - std::cos(textAngle) * back);
    const int32_t sy = toInt(y - std::sin(textAngle) * back);
    const std::vector<double>& advances = laid.advances;
    const std::vector<int32_t> dx = toIntegerAdvances(advances);
    device.moveTo(sx, sy);
    device.extTextOut(sx, sy, text, dx.data());
    return 0;
}

void windContext::xorTextOut(int32_t x, int32_t y, const std::string& text, int32_t width)
{
    host::Device* target = getHDC();
    if (target == nullptr) {
        return;
    }
    std::unique_ptr<host::Device> memory = target->createCompatible();
    memory->setTextAlign(target->getTextAlign() & ~host::align::kUpdateCurrentPosition);
    host::FontDesc desc = getFont();
    host::Font* font = createFontWithFallback(desc);
    host::DeviceObject* previousFont = memory->select(font);
    int32_t cx = 0;
    int32_t cy = 0;
    memory->getTextExtent(text, cx, cy);
    const int32_t e = std::abs(desc.escapement);
    int32_t w = 0;
    int32_t h = 0;
    if (e == 0 || e == 1800) {
        w = 2 * cx;
        h = 2 * cy;
    } else if (e == 900 || e == 2700) {
        w = 2 * cy;
        h = 2 * cx;
    } else {
        w = h = 2 * toInt(std::sqrt(double(cx) * cx + double(cy) * cy));
    }
    host::Bitmap* bitmap = host::createBitmap(std::max(1, w), std::max(1, h));
    if (bitmap == nullptr) {
        memory->select(previousFont);
        host::deleteObject(font);
        return;
    }
    memory->setBackgroundColor(0xFFFFFF);
    host::DeviceObject* previousBitmap = memory->select(bitmap);
    memory->setTextColor(target->getTextColor());
    memory->setBackgroundMode(target->getBackgroundMode());
    memory->patBlt(0, 0, w, h, host::BlitOp::Whiteness);
    textOut(*memory, w / 2, h / 2, text, width);
    if (getRasterOp() == host::RasterOp::NotXorPen) {
        std::unique_ptr<host::Device> second = target->createCompatible();
        host::Bitmap* inverted = host::createBitmap(std::max(1, w), std::max(1, h));
        host::DeviceObject* previousInverted = second->select(inverted);
        second->patBlt(0, 0, w, h, host::BlitOp::Whiteness);
        second->bitBlt(0, 0, w, h, *memory, 0, 0, host::BlitOp::Invert);
        target->bitBlt(x - w / 2, y - h / 2, w, h, *second, 0, 0, host::BlitOp::Invert);
        second->select(previousInverted);
        host::deleteObject(inverted);
    } else {
        target->bitBlt(x - w / 2, y - h / 2, w, h, *memory, 0, 0, host::BlitOp::And);
    }
    memory->select(previousBitmap);
    memory->select(previousFont);
    host::deleteObject(bitmap);
    host::deleteObject(font);
}

void windContext::drawTextOnSegment(const Location2& direction, const Location2& midpoint, const std::string& text)
{
    host::Device* device = getHDC();
    if (device == nullptr) {
        return;
    }
    int32_t cx = 0;
    int32_t cy = 0;
    device->getTextExtent(text, cx, cy);
    const uint32_t saved = device->setTextAlign(
        (device->getTextAlign() & ~host::align::kHorizontalMask) | host::align::kCenter);
    const double half = cy / 2.0;
    const int32_t x = toInt(midpoint.x + direction.y * half);
    const int32_t y = toInt(midpoint.y - direction.x * half);
    device->moveTo(x, y);
    drawTextAt(x, y, text, 0);
    device->setTextAlign(saved);
}

void windContext::drawBoxLabel(const std::string& label, host::DevRect& box)
{
    host::Device* device = getHDC();
    if (device == nullptr) {
        return;
    }
    host::Font* font = createPlainFont();
    host::DeviceObject* previousFont = device->select(font);
    const host::DeviceColor previousColour = device->setTextColor(0);
    const uint32_t previousAlign = device->setTextAlign(host::align::kLeft | host::align::kTop);
    std::string text = label.substr(0, 20);
    std::string second;
    if (const size_t at = text.find('@'); at != std::string::npos) {
        second = text.substr(at + 1);
        text.resize(at);
    }
    host::TextMetrics metrics;
    device->getTextMetrics(metrics);
    drawLabelLinesAboveBottom(*device, box, metrics.height + metrics.externalLeading, text, second);
    device->setTextAlign(previousAlign);
    device->setTextColor(previousColour);
    device->select(previousFont);
    host::deleteObject(font);
}

void drawLabelLinesAboveBottom(host::Device& device, host::DevRect& box, int32_t lineHeight, std::string first,
                               std::string second)
{
    const int32_t boxWidth = box.right - box.left;
    const auto fit = [&](std::string& part) {
        int32_t cx = 0;
        int32_t cy = 0;
        while (!part.empty() && device.getTextExtent(part, cx, cy) && cx > boxWidth) {
            part.pop_back();
        }
    };
    const auto centred = [&](const std::string& part, int32_t top) {
        int32_t cx = 0;
        int32_t cy = 0;
        device.getTextExtent(part, cx, cy);
        device.textOut(box.left + (boxWidth - cx) / 2, top, part);
    };
    const int32_t firstTop = box.bottom - (second.empty() ? 1 : 2) * lineHeight;
    fit(first);
    centred(first, firstTop);
    if (!second.empty()) {
        fit(second);
        centred(second, firstTop + lineHeight);
    }
    box.bottom = firstTop;
}
