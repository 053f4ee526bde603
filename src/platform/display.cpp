/*
 * Works out how large the 640 x 480 picture appears on a given screen, keeps a screen and a movie
 * layer in memory, and saves 5-6-5 pictures as PNG. CMemoryDisplay clips and copies what it is
 * shown through CopyToScreen and stores the movie layer in the fields of IDisplay. Composite reads
 * those fields and lays the movie over a copy of the screen, so the screen itself stays unchanged.
 */
#include "platform/display.h"

#include <png.h>
#include <strings.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace valdane {

std::optional<EScaling> ParseScaling(std::string_view word) {
    auto is = [word](std::string_view name) {
        // The lengths are compared first because strncasecmp looks at word.size() characters only,
        // and "f" would otherwise match "fit".
        return word.size() == name.size() &&
               ::strncasecmp(word.data(), name.data(), word.size()) == 0;
    };
    if (is("auto")) return EScaling::Auto;
    if (is("whole")) return EScaling::Whole;
    if (is("fit")) return EScaling::Fit;
    return std::nullopt;
}

int WholeSteps(EScaling scaling, int width, int height) {
    // The tighter side decides: 1920 x 1080 allows 3 steps across but 2 down, so the result is 2.
    int steps = std::min(width / kScreenWidth, height / kScreenHeight);
    if (scaling == EScaling::Whole) return steps;  // 0 on a screen smaller than the picture
    if (scaling == EScaling::Auto && steps >= 2) return steps;
    return 0;
}

CPictureSize ScaledPictureSize(EScaling scaling, int width, int height) {
    // A result of 0 falls through to fitting, which also covers "whole" on a screen smaller than
    // the picture.
    if (int steps = WholeSteps(scaling, width, height))
        return {kScreenWidth * steps, kScreenHeight * steps};
    // As large as fits, 4:3 kept.
    if (static_cast<long long>(width) * kScreenHeight <=
        static_cast<long long>(height) * kScreenWidth)
        return {width, width * kScreenHeight / kScreenWidth};
    // Here the height is the limit: fitting to 1280 x 720 gives 720 * 640 / 480 = 960, so 960 x
    // 720.
    return {height * kScreenWidth / kScreenHeight, height};
}

CRect CopyToScreen(std::uint16_t* screen, const std::uint16_t* src, int pitch, CRect rect) {
    // The same clipped coordinates serve source and screen; only the row lengths differ, pitch for
    // src and 640 for the screen.
    CRect r{std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, kScreenWidth),
            std::min(rect.bottom, kScreenHeight)};
    if (r.IsEmpty()) return {};
    for (int y = r.top; y < r.bottom; ++y)
        std::memcpy(screen + static_cast<size_t>(y) * kScreenWidth + r.left,
                    src + static_cast<size_t>(y) * static_cast<size_t>(pitch) + r.left,
                    static_cast<size_t>(r.Width()) * 2);
    return r;
}

std::vector<std::uint16_t> IDisplay::Composite() const {
    const std::uint16_t* s = ScreenPixels();
    std::vector<std::uint16_t> out(s, s + kScreenWidth * kScreenHeight);
    if (!m_OverlayVisible || m_Overlay.empty()) return out;
    int dw = m_OverlayDest.Width(), dh = m_OverlayDest.Height();
    // An empty destination would make the scaling below divide by zero.
    if (dw <= 0 || dh <= 0) return out;
    for (int y = std::max(0, m_OverlayDest.top); y < std::min(kScreenHeight, m_OverlayDest.bottom);
         ++y) {
        int sy = (y - m_OverlayDest.top) * m_OverlayH / dh;
        for (int x = std::max(0, m_OverlayDest.left);
             x < std::min(kScreenWidth, m_OverlayDest.right); ++x) {
            // Nearest pixel, measured from the unclipped left edge so that a layer partly off the
            // screen keeps its scale: a 320 wide movie shown 640 wide from 0 takes column 50 for x
            // = 101.
            int sx = (x - m_OverlayDest.left) * m_OverlayW / dw;
            out[static_cast<size_t>(y) * kScreenWidth + x] =
                m_Overlay[static_cast<size_t>(sy) * m_OverlayW + sx];
        }
    }
    return out;
}

CMemoryDisplay::CMemoryDisplay() : m_Screen(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {}

void CMemoryDisplay::Show(const std::uint16_t* pixels, int pitch, CRect rect) {
    // A rectangle wholly outside the screen leaves an empty m_LastShown but still counts as a
    // show.
    m_LastShown = CopyToScreen(m_Screen.data(), pixels, pitch, rect);
    ++m_Shows;
}

void CMemoryDisplay::ShowOverlay(const std::uint16_t* pixels, int w, int h, CRect dest) {
    // The pixels are copied, so the caller may reuse its buffer for the next frame.
    m_Overlay.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
    m_OverlayW = w;
    m_OverlayH = h;
    m_OverlayDest = dest;
    m_OverlayVisible = true;
}

void CMemoryDisplay::Wait(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

bool WritePng565(const char* path, const std::uint16_t* pixels, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    std::vector<std::uint8_t> rgb(static_cast<size_t>(w) * static_cast<size_t>(h) * 3);
    for (size_t i = 0; i < static_cast<size_t>(w) * static_cast<size_t>(h); ++i) {
        std::uint16_t p = pixels[i];
        int r5 = (p >> 11) & 0x1F, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
        // Each channel widened so that full intensity stays 255.
        rgb[3 * i] = static_cast<std::uint8_t>((r5 << 3) | (r5 >> 2));
        // Green has six bits and so other shifts: 32 becomes 128 | 2 = 130.
        rgb[3 * i + 1] = static_cast<std::uint8_t>((g6 << 2) | (g6 >> 4));
        rgb[3 * i + 2] = static_cast<std::uint8_t>((b5 << 3) | (b5 >> 2));
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_RGB;
    // The row stride of 0 tells libpng that the rows are packed without gaps.
    bool ok = png_image_write_to_file(&image, path, 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

}  // namespace valdane
