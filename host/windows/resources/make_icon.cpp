// Draws the program's icon: a 256 x 256 32-bit image (teal rounded square, a white T over a
// grain of feed), stored as PNG inside an .ico file. Run at build time: make_icon <out.ico>.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace trovel {

namespace {

constexpr int side = 256;

using Bytes = std::vector<uint8_t>;

void put32(Bytes& out, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<uint8_t>(value >> shift));
}

void putLittle(Bytes& out, uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

uint32_t crc32(const uint8_t* data, size_t length)
{
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> entries{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            entries[n] = c;
        }
        return entries;
    }();
    uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < length; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void putChunk(Bytes& png, const char* type, const Bytes& data)
{
    put32(png, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    png.insert(png.end(), typed.begin(), typed.end());
    put32(png, crc32(typed.data(), typed.size()));
}

// A zlib stream of stored (uncompressed) blocks: no compression library needed.
Bytes zlibStored(const Bytes& raw)
{
    Bytes out{0x78, 0x01};
    size_t offset = 0;
    do {
        const size_t length = std::min<size_t>(65535, raw.size() - offset);
        out.push_back(offset + length == raw.size() ? 1 : 0);
        putLittle(out, static_cast<uint32_t>(length), 2);
        putLittle(out, static_cast<uint32_t>(~length & 0xFFFF), 2);
        out.insert(out.end(), raw.begin() + offset, raw.begin() + offset + length);
        offset += length;
    } while (offset < raw.size());
    uint32_t a = 1, b = 0;
    for (uint8_t byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

// Coverage of the pixel (x, y) by a rounded rectangle, softened over one pixel at the edge.
double roundedRect(double x, double y, double left, double top, double right, double bottom, double radius)
{
    const double cx = std::clamp(x, left + radius, right - radius);
    const double cy = std::clamp(y, top + radius, bottom - radius);
    const double distance = std::hypot(x - cx, y - cy) - radius;
    return std::clamp(0.5 - distance, 0.0, 1.0);
}

double ellipse(double x, double y, double cx, double cy, double rx, double ry)
{
    const double d = std::hypot((x - cx) / rx, (y - cy) / ry);
    return std::clamp((1.0 - d) * std::min(rx, ry) + 0.5, 0.0, 1.0);
}

Bytes drawPng()
{
    Bytes raw;
    for (int y = 0; y < side; ++y) {
        raw.push_back(0);  // filter: none
        for (int x = 0; x < side; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double tile = roundedRect(px, py, 8, 8, 248, 248, 48);
            // Teal 0x0D9488, lighter towards the top.
            const double shade = 1.0 + 0.25 * (1.0 - py / side);
            double r = 0x0D * shade, g = 0x94 * shade, b = 0x88 * shade;
            const double bar = std::max(roundedRect(px, py, 56, 52, 200, 92, 12),
                roundedRect(px, py, 108, 52, 148, 176, 12));
            const double grain = ellipse(px, py, 128, 204, 30, 18);
            const double white = std::max(bar, grain);
            r = r * (1 - white) + 255 * white;
            g = g * (1 - white) + 255 * white;
            b = b * (1 - white) + 250 * white;
            raw.push_back(static_cast<uint8_t>(std::min(255.0, r)));
            raw.push_back(static_cast<uint8_t>(std::min(255.0, g)));
            raw.push_back(static_cast<uint8_t>(std::min(255.0, b)));
            raw.push_back(static_cast<uint8_t>(255 * tile));
        }
    }
    Bytes png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    put32(header, side);
    put32(header, side);
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    putChunk(png, "IHDR", header);
    putChunk(png, "IDAT", zlibStored(raw));
    putChunk(png, "IEND", {});
    return png;
}

}  // namespace

}  // namespace trovel

int main(int argc, char* argv[])
{
    if (argc != 2)
        return 2;
    const trovel::Bytes png = trovel::drawPng();
    trovel::Bytes ico;
    trovel::putLittle(ico, 0, 2);  // reserved
    trovel::putLittle(ico, 1, 2);  // type: icon
    trovel::putLittle(ico, 1, 2);  // one image
    ico.insert(ico.end(), {0, 0, 0, 0});  // 256 x 256 (written as 0), no palette, reserved
    trovel::putLittle(ico, 1, 2);  // planes
    trovel::putLittle(ico, 32, 2);  // bits per pixel
    trovel::putLittle(ico, static_cast<uint32_t>(png.size()), 4);
    trovel::putLittle(ico, 22, 4);  // the image follows this 22-byte header
    ico.insert(ico.end(), png.begin(), png.end());
    std::ofstream out(argv[1], std::ios::binary);
    out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
    return out ? 0 : 1;
}
