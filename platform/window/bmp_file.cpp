/*
 * Converts between Surface pictures and BMP bytes, in memory and on disk. Writing produces one
 * form: 24 bits a pixel, uncompressed, bottom row first. Reading takes 24 or 32 bits and either
 * row order, and checks every header field it relies on before touching a pixel. The file
 * functions only move bytes and turn failed reads or writes into RuntimeError; the format itself
 * is handled in EncodeBmp and DecodeBmp.
 */
#include "platform/window/bmp_file.h"


#include "platform/file_replace.h"
#include "platform/window/runtime_error.h"

namespace platform {

namespace {

constexpr std::size_t kFileHeader = 14;
constexpr std::size_t kInfoHeader = 40;
constexpr int kMaxSide = 32768;

// Stores the low byte first, as BMP requires on any host. The vector must already reach past the
// last byte written, since nothing is appended.
void Put16(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    out[at] = v & 0xFF;
    out[at + 1] = (v >> 8) & 0xFF;
}
void Put32(std::vector<std::uint8_t>& out, std::size_t at, std::uint32_t v) {
    Put16(out, at, v & 0xFFFF);
    Put16(out, at + 2, v >> 16);
}
// Low byte first: 0x34 0x12 reads as 0x1234. The caller checks that the bytes exist.
std::uint32_t Get16(const std::uint8_t* p) { return p[0] | (p[1] << 8); }
std::uint32_t Get32(const std::uint8_t* p) { return Get16(p) | (Get16(p + 2) << 16); }

}  // namespace

std::vector<std::uint8_t> EncodeBmp(const Surface& s) {
    if (s.Empty()) throw RuntimeError("bitmap has no picture");
    const std::size_t w = s.Width(), h = s.Height();
    // Rows are padded to a multiple of four bytes: 5 pixels take 15 bytes, and (15 + 3) & ~3 gives
    // 16. The padding stays zero from the vector's initial fill.
    const std::size_t stride = (w * 3 + 3) & ~std::size_t{3};
    const std::size_t pixels = stride * h;
    std::vector<std::uint8_t> out(kFileHeader + kInfoHeader + pixels, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<std::uint32_t>(out.size()));
    Put32(out, 10, kFileHeader + kInfoHeader);
    Put32(out, 14, kInfoHeader);
    Put32(out, 18, static_cast<std::uint32_t>(w));
    Put32(out, 22, static_cast<std::uint32_t>(h));
    Put16(out, 26, 1);
    Put16(out, 28, 24);
    Put32(out, 34, static_cast<std::uint32_t>(pixels));
    for (std::size_t y = 0; y < h; ++y) {
        // A positive height in the header means the bottom row comes first, so file row 0 is
        // surface row h - 1.
        const QRgb* row = s.Row(static_cast<int>(h - 1 - y));
        std::uint8_t* d = out.data() + kFileHeader + kInfoHeader + y * stride;
        for (std::size_t x = 0; x < w; ++x) {
            *d++ = qBlue(row[x]);
            *d++ = qGreen(row[x]);
            *d++ = qRed(row[x]);
        }
    }
    return out;
}

Surface DecodeBmp(const std::uint8_t* data, std::size_t size) {
    if (size < kFileHeader + kInfoHeader || data[0] != 'B' || data[1] != 'M')
        throw RuntimeError("not a bitmap file");
    const std::uint32_t offset = Get32(data + 10);
    const std::uint32_t header = Get32(data + 14);
    const std::int32_t width = static_cast<std::int32_t>(Get32(data + 18));
    const std::int32_t height = static_cast<std::int32_t>(Get32(data + 22));
    const std::uint32_t bits = Get16(data + 28);
    const std::uint32_t compression = Get32(data + 30);
    if (header < kInfoHeader || Get16(data + 26) != 1) throw RuntimeError("unsupported bitmap header");
    if ((bits != 24 && bits != 32) || compression != 0) throw RuntimeError("unsupported bitmap format");
    const bool bottom_up = height > 0;
    // A negative height marks a top-down picture. It is widened before the sign change because the
    // lowest 32-bit value has no positive counterpart in 32 bits.
    const std::int64_t h = bottom_up ? height : -static_cast<std::int64_t>(height);
    if (width <= 0 || width > kMaxSide || h <= 0 || h > kMaxSide) throw RuntimeError("bitmap size out of range");
    const std::size_t bpp = bits / 8;
    const std::size_t stride = (static_cast<std::size_t>(width) * bpp + 3) & ~std::size_t{3};
    // The order matters: offset > size is ruled out before the subtraction, which would otherwise
    // wrap. Dividing avoids a product that could overflow, and stride is at least 4 because width
    // is positive. For 5 x 2 pixels at 24 bits, stride is 16; 31 bytes hold one whole row, so the
    // file is refused.
    if (offset < kFileHeader + header || offset > size || (size - offset) / stride < static_cast<std::size_t>(h))
        throw RuntimeError("bitmap file is cut short");
    Surface s(width, static_cast<int>(h));
    for (std::int64_t y = 0; y < h; ++y) {
        const std::uint8_t* src = data + offset + static_cast<std::size_t>(y) * stride;
        QRgb* row = s.Row(static_cast<int>(bottom_up ? h - 1 - y : y));
        // Pixels are stored blue, green, red. The fourth byte of a 32-bit pixel is skipped, and
        // qRgb makes the result opaque.
        for (std::int32_t x = 0; x < width; ++x, src += bpp) row[x] = qRgb(src[2], src[1], src[0]);
    }
    return s;
}

void SaveBmpFile(const Surface& s, const std::string& path) {
    const std::vector<std::uint8_t> bytes = EncodeBmp(s);
    const WriteOutcome outcome =
        ReplaceFile(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!outcome) throw RuntimeError(error::kPathFileAccess, "cannot write " + path + ": " + WriteFailureReason(outcome));
}

Surface LoadBmpFile(const std::string& path, std::uint64_t maxBytes) {
    std::vector<std::uint8_t> bytes;
    switch (ReadRegularFile(path, maxBytes, bytes).status) {
        case WholeFileStatus::Ok:
        case WholeFileStatus::Empty: break;  // not a bitmap: DecodeBmp says so
        case WholeFileStatus::CannotOpen: throw RuntimeError("cannot open " + path);
        case WholeFileStatus::TooLarge: throw RuntimeError(path + " is larger than a bitmap read here");
        case WholeFileStatus::CannotRead: throw RuntimeError("cannot read " + path);
    }
    return DecodeBmp(bytes.data(), bytes.size());
}

}  // namespace platform
