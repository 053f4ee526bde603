#include "platform/display.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

namespace valdane {

CRect CopyToScreen(std::uint16_t* screen, const std::uint16_t* src, int pitch, CRect rect) {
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
    if (dw <= 0 || dh <= 0) return out;
    for (int y = std::max(0, m_OverlayDest.top); y < std::min(kScreenHeight, m_OverlayDest.bottom);
         ++y) {
        int sy = (y - m_OverlayDest.top) * m_OverlayH / dh;
        for (int x = std::max(0, m_OverlayDest.left);
             x < std::min(kScreenWidth, m_OverlayDest.right); ++x) {
            int sx = (x - m_OverlayDest.left) * m_OverlayW / dw;
            out[static_cast<size_t>(y) * kScreenWidth + x] =
                m_Overlay[static_cast<size_t>(sy) * m_OverlayW + sx];
        }
    }
    return out;
}

CMemoryDisplay::CMemoryDisplay() : m_Screen(static_cast<size_t>(kScreenWidth) * kScreenHeight, 0) {}

void CMemoryDisplay::Show(const std::uint16_t* pixels, int pitch, CRect rect) {
    m_LastShown = CopyToScreen(m_Screen.data(), pixels, pitch, rect);
    ++m_Shows;
}

void CMemoryDisplay::ShowOverlay(const std::uint16_t* pixels, int w, int h, CRect dest) {
    m_Overlay.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h));
    m_OverlayW = w;
    m_OverlayH = h;
    m_OverlayDest = dest;
    m_OverlayVisible = true;
}

void CMemoryDisplay::Wait(std::uint32_t ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

namespace {

std::uint32_t Crc32(const unsigned char* data, size_t n, std::uint32_t crc = 0) {
    static std::uint32_t table[256];
    static bool ready = false;
    if (!ready) {
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            table[i] = c;
        }
        ready = true;
    }
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void Put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) out.push_back(static_cast<unsigned char>(v >> s));
}

void Chunk(std::FILE* f, const char* type, const std::vector<unsigned char>& data) {
    std::vector<unsigned char> buf;
    Put32(buf, static_cast<std::uint32_t>(data.size()));
    buf.insert(buf.end(), type, type + 4);
    buf.insert(buf.end(), data.begin(), data.end());
    std::uint32_t crc = Crc32(buf.data() + 4, buf.size() - 4);
    Put32(buf, crc);
    std::fwrite(buf.data(), 1, buf.size(), f);
}

}  // namespace

bool WritePng565(const char* path, const std::uint16_t* pixels, int w, int h) {
    if (w <= 0 || h <= 0) return false;
    std::FILE* f = std::fopen(path, "wb");
    if (!f) return false;
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::fwrite(kSignature, 1, 8, f);
    std::vector<unsigned char> ihdr;
    Put32(ihdr, static_cast<std::uint32_t>(w));
    Put32(ihdr, static_cast<std::uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0});  // 8 bits, RGB, deflate, no filter, no interlace
    Chunk(f, "IHDR", ihdr);
    // The rows (filter byte 0 + RGB) in stored deflate blocks: no compression library needed.
    std::vector<unsigned char> raw;
    raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            std::uint16_t p = pixels[static_cast<size_t>(y) * w + x];
            int r5 = (p >> 11) & 0x1F, g6 = (p >> 5) & 0x3F, b5 = p & 0x1F;
            raw.push_back(static_cast<unsigned char>((r5 << 3) | (r5 >> 2)));
            raw.push_back(static_cast<unsigned char>((g6 << 2) | (g6 >> 4)));
            raw.push_back(static_cast<unsigned char>((b5 << 3) | (b5 >> 2)));
        }
    }
    std::vector<unsigned char> z = {0x78, 0x01};
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        z.push_back(static_cast<unsigned char>(n & 0xFF));
        z.push_back(static_cast<unsigned char>(n >> 8));
        z.push_back(static_cast<unsigned char>(~n & 0xFF));
        z.push_back(static_cast<unsigned char>((~n >> 8) & 0xFF));
        z.insert(z.end(), raw.begin() + static_cast<std::ptrdiff_t>(pos),
                 raw.begin() + static_cast<std::ptrdiff_t>(pos + n));
        pos += n;
        if (last) break;
    }
    std::uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Put32(z, (b << 16) | a);
    Chunk(f, "IDAT", z);
    Chunk(f, "IEND", {});
    bool ok = std::ferror(f) == 0;
    return std::fclose(f) == 0 && ok;
}

}  // namespace valdane
