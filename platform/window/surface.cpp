/*
 * Keeps a picture as 32-bit pixels and draws by writing straight into its rows. Drawing is clipped
 * to the picture, and the touched area then goes through Changed to the listener, if there is one.
 * Copies between surfaces also clip to the source; Blit and StretchBlit take a temporary copy when
 * source and target are the same surface. The back colour fills whatever has no picture yet, in
 * new, cleared, copied and grown surfaces.
 */
#include "platform/window/surface.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/window/runtime_error.h"

namespace platform {

Surface::Surface(int w, int h, ColorRef back) : back_(back) {
    if (w <= 0 || h <= 0) throw RuntimeError("invalid bitmap size");
    image_ = QImage(w, h, QImage::Format_RGB32);
    // QImage signals a failed allocation by a null image, not by an exception.
    if (image_.isNull()) throw RuntimeError("out of memory for a bitmap");
    image_.fill(ToQRgb(back));
}

// The listener isn't assigned: the target keeps its own, which is told that the whole picture
// changed.
Surface& Surface::operator=(const Surface& o) {
    if (this != &o) {
        image_ = o.image_;
        back_ = o.back_;
        Changed(Rect());
    }
    return *this;
}

Surface& Surface::operator=(Surface&& o) noexcept {
    if (this != &o) {
        image_ = std::move(o.image_);
        back_ = o.back_;
        if (listener_ && !image_.isNull()) listener_(Rect());
    }
    return *this;
}

// The row access used for drawing needs 32-bit pixels, so other formats are converted first.
Surface Surface::FromImage(const QImage& image) {
    Surface s;
    s.image_ = image.convertToFormat(QImage::Format_RGB32);
    return s;
}

void Surface::Clear() {
    if (Empty()) return;
    image_.fill(ToQRgb(back_));
    Changed(Rect());
}

// The back colour stays, so a later EnsureSize fills with it; the listener isn't told.
void Surface::Release() { image_ = QImage(); }

// Dropping empty rectangles here lets callers pass on a clipped area without testing it.
void Surface::Changed(const QRect& r) const {
    if (listener_ && !r.isEmpty()) listener_(r);
}

ColorRef Surface::Pixel(int x, int y) const {
    if (!image_.rect().contains(x, y)) return kInvalidColor;
    return FromQRgb(Row(y)[x]);
}

void Surface::SetPixel(int x, int y, ColorRef c) {
    if (!image_.rect().contains(x, y)) return;
    Row(y)[x] = ToQRgb(c);
    Changed(QRect(x, y, 1, 1));
}

// QRect's right and bottom are inclusive, hence the + 1 for the end of the fill and <= in the
// loop.
void Surface::FillRect(const QRect& r, ColorRef c) {
    const QRect area = r.intersected(image_.rect());
    const QRgb q = ToQRgb(c);
    for (int y = area.top(); y <= area.bottom(); ++y)
        std::fill(Row(y) + area.left(), Row(y) + area.right() + 1, q);
    Changed(area);
}

// The corners may come in any order and both are included. Drawing the same rectangle twice
// restores the picture.
void Surface::XorRect(int x0, int y0, int x1, int y1, ColorRef c) {
    const QRect area = QRect(QPoint(std::min(x0, x1), std::min(y0, y1)), QPoint(std::max(x0, x1), std::max(y0, y1)))
                           .intersected(image_.rect());
    // Clearing the top byte of the mask leaves that byte of each pixel unchanged.
    const QRgb mask = ToQRgb(c) & 0x00FFFFFFu;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        QRgb* row = Row(y);
        for (int x = area.left(); x <= area.right(); ++x) row[x] ^= mask;
    }
    Changed(area);
}

namespace {

// Clips a block copy of w x h from (sx, sy) in a src-sized area to (dx, dy)
// in a dst-sized area; false when nothing is left.
bool ClipCopy(QSize src, QSize dst, int& sx, int& sy, int& w, int& h, int& dx, int& dy) {
    // Cutting one side shifts the other by the same amount. With lengths 10 and 8, s = -2, len = 6
    // and d = 3 become s = 0, len = 4 and d = 5, and then len = 3, as only three pixels are left
    // in the target.
    auto clip_axis = [](int src_len, int dst_len, int& s, int& len, int& d) {
        if (s < 0) { len += s; d -= s; s = 0; }
        if (d < 0) { len += d; s -= d; d = 0; }
        len = std::min({len, src_len - s, dst_len - d});
        return len > 0;
    };
    // When the columns leave nothing, the rows aren't clipped at all, so the values are usable
    // only after true.
    return clip_axis(src.width(), dst.width(), sx, w, dx) && clip_axis(src.height(), dst.height(), sy, h, dy);
}

}  // namespace

void Surface::Blit(const Surface& src, int sx, int sy, int w, int h, int dx, int dy) {
    if (src.Empty() || Empty()) throw RuntimeError("bitmap has no picture");
    if (!ClipCopy(src.image_.size(), image_.size(), sx, sy, w, h, dx, dy)) return;
    if (&src == this) {
        // Overlapping copy within one surface: go through a copy.
        const Surface tmp = src.Copy(sx, sy, w, h);
        // The temporary is a different object, so this call takes the direct path and recurses no
        // further. The coordinates are already clipped, so only the visible part was copied.
        Blit(tmp, 0, 0, w, h, dx, dy);
        return;
    }
    for (int j = 0; j < h; ++j) std::copy_n(src.Row(sy + j) + sx, w, Row(dy + j) + dx);
    Changed(QRect(dx, dy, w, h));
}

// Source pixels of the key colour leave the target as it was, though the reported rectangle
// includes them.
void Surface::KeyBlit(const Surface& src, int sx, int sy, int w, int h, int dx, int dy, ColorRef key) {
    if (src.Empty() || Empty()) throw RuntimeError("bitmap has no picture");
    if (!ClipCopy(src.image_.size(), image_.size(), sx, sy, w, h, dx, dy)) return;
    const QRgb k = ToQRgb(key);
    for (int j = 0; j < h; ++j) {
        const QRgb* s = src.Row(sy + j) + sx;
        QRgb* d = Row(dy + j) + dx;
        for (int i = 0; i < w; ++i)
            if (s[i] != k) d[i] = s[i];
    }
    Changed(QRect(dx, dy, w, h));
}

void Surface::DiscBlit(const Surface& src, int dx, int dy) {
    if (src.Empty() || Empty()) throw RuntimeError("bitmap has no picture");
    const int side = std::min(src.Width(), src.Height());
    // Doubled coordinates keep the test in integers: (2i - (side-1))^2 + ... <= (side-1)^2.
    const int d = side - 1;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i) {
            // With side 5, d is 4: the middle of the left edge gives 16 + 0 <= 16 and is copied,
            // the corner gives 16 + 16 and is not.
            const int u = 2 * i - d, v = 2 * j - d;
            if (u * u + v * v <= d * d && Rect().contains(dx + i, dy + j)) Row(dy + j)[dx + i] = src.Row(j)[i];
        }
    Changed(QRect(dx, dy, side, side));
}

void Surface::StretchBlit(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh) {
    if (src.Empty() || Empty()) throw RuntimeError("bitmap has no picture");
    // This also keeps the divisions by dw and dh below from dividing by zero.
    if (sw <= 0 || sh <= 0 || dw <= 0 || dh <= 0) return;
    if (&src == this) {
        const Surface tmp = src.Copy(sx, sy, sw, sh);
        StretchBlit(tmp, 0, 0, sw, sh, dx, dy, dw, dh);
        return;
    }
    const QRect area = QRect(dx, dy, dw, dh).intersected(image_.rect());
    if (area.isEmpty()) return;
    // Source column of every target column, nearest pixel; -1 outside the source.
    std::vector<int> cols(static_cast<std::size_t>(area.width()));
    for (int x = area.left(); x <= area.right(); ++x) {
        // The product is formed in 64 bits so that large sizes don't overflow. Stretching 2
        // columns to 4 at dx = 2 maps x = 2 and 3 to source column 0, and 4 and 5 to column 1. As
        // x is never left of dx, the division rounds down.
        const long long u = sx + static_cast<long long>(x - dx) * sw / dw;
        cols[static_cast<std::size_t>(x - area.left())] = (u >= 0 && u < src.Width()) ? static_cast<int>(u) : -1;
    }
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const long long v = sy + static_cast<long long>(y - dy) * sh / dh;
        // Rows outside the source leave the target untouched, like the columns marked -1.
        if (v < 0 || v >= src.Height()) continue;
        const QRgb* s = src.Row(static_cast<int>(v));
        QRgb* d = Row(y);
        for (int x = area.left(); x <= area.right(); ++x) {
            const int u = cols[static_cast<std::size_t>(x - area.left())];
            if (u >= 0) d[x] = s[u];
        }
    }
    Changed(area);
}

// Bresenham's algorithm without the end point: (1,1) to (5,1) sets x = 1 to 4, and equal points
// draw nothing.
void Surface::Line(int x0, int y0, int x1, int y1, ColorRef c) {
    if (Empty()) throw RuntimeError("bitmap has no picture");
    const QRgb q = ToQRgb(c);
    const long long ddx = std::llabs(static_cast<long long>(x1) - x0), ddy = -std::llabs(static_cast<long long>(y1) - y0);
    const int stepx = x0 < x1 ? 1 : -1, stepy = y0 < y1 ? 1 : -1;
    long long err = ddx + ddy;
    int x = x0, y = y0;
    const QRect bounds = image_.rect();
    QRect touched;
    while (x != x1 || y != y1) {
        // Points outside are walked but not drawn, so clipping doesn't alter the line's slope; the
        // time taken grows with the full length.
        if (bounds.contains(x, y)) {
            Row(y)[x] = q;
            touched |= QRect(x, y, 1, 1);
        }
        // Both tests need the value from before either update, and both may pass for a diagonal
        // step. From (0,0) to (2,1), err starts at 1, e2 is 2, and both coordinates advance; the
        // next step moves x alone.
        const long long e2 = 2 * err;
        if (e2 >= ddy) { err += ddy; x += stepx; }
        if (e2 <= ddx) { err += ddx; y += stepy; }
    }
    Changed(touched);
}

// Corners are filled twice, which is harmless for a solid colour. The listener can be called once
// for each side.
void Surface::FrameRect(int x0, int y0, int x1, int y1, ColorRef c) {
    const int l = std::min(x0, x1), r = std::max(x0, x1), t = std::min(y0, y1), b = std::max(y0, y1);
    FillRect(QRect(QPoint(l, t), QPoint(r, t)), c);
    FillRect(QRect(QPoint(l, b), QPoint(r, b)), c);
    FillRect(QRect(QPoint(l, t), QPoint(l, b)), c);
    FillRect(QRect(QPoint(r, t), QPoint(r, b)), c);
}

// Grows but never shrinks, each axis on its own: a 6 x 6 picture asked for 8 x 4 becomes 8 x 6.
void Surface::EnsureSize(int w, int h) {
    if (!Empty() && w <= Width() && h <= Height()) return;
    if (Empty()) {
        Surface grown(w, h, back_);
        // Only the image is taken over, so this surface keeps its listener.
        image_ = std::move(grown.image_);
    } else {
        QImage grown(std::max(w, Width()), std::max(h, Height()), QImage::Format_RGB32);
        if (grown.isNull()) throw RuntimeError(error::kOutOfMemory, "out of memory for a bitmap");
        grown.fill(ToQRgb(back_));
        // The old picture stays at the top left; the added area shows the back colour.
        for (int y = 0; y < Height(); ++y) std::copy_n(Row(y), Width(), reinterpret_cast<QRgb*>(grown.scanLine(y)));
        image_ = std::move(grown);
    }
    Changed(Rect());
}

ColorRef PaletteColor(int n) {
    static constexpr ColorRef kTable[16] = {
        Rgb(0, 0, 0),     Rgb(128, 128, 128), Rgb(0, 0, 128),   Rgb(0, 0, 255),   Rgb(128, 0, 0),   Rgb(255, 0, 0),
        Rgb(128, 0, 128), Rgb(255, 0, 255),   Rgb(0, 128, 0),   Rgb(0, 255, 0),   Rgb(0, 128, 128), Rgb(0, 255, 255),
        Rgb(128, 128, 0), Rgb(255, 255, 0),   Rgb(192, 192, 192), Rgb(255, 255, 255)};
    // Numbers outside 0 to 15 give black.
    return n >= 0 && n < 16 ? kTable[n] : kBlack;
}

// The result has the full w x h even where the area reaches past the picture; that part keeps the
// back colour. An empty surface skips Blit, which would throw.
Surface Surface::Copy(int x, int y, int w, int h) const {
    Surface out(w, h, back_);
    if (!Empty()) out.Blit(*this, x, y, w, h, 0, 0);
    return out;
}

}  // namespace platform
