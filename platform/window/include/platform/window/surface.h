// A picture that keeps what is drawn into it: the backing store of forms and
// picture controls and the bitmap objects of the window programs. Pixels are
// exact 24-bit colours; every drawing operation clips to the surface.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

#include "platform/window/colour.h"

namespace platform {

class Surface {
public:
    Surface() = default;
    // Copies and moves take the pixels and the background colour; a change
    // listener stays with the object that set it (a window's surface that is
    // assigned a picture keeps showing it, a copy of it shows nowhere).
    Surface(const Surface& o) : image_(o.image_), back_(o.back_) {}
    Surface(Surface&& o) noexcept : image_(std::move(o.image_)), back_(o.back_) {}
    Surface& operator=(const Surface& o);
    Surface& operator=(Surface&& o) noexcept;
    // A surface of w x h pixels cleared to `back`.
    Surface(int w, int h, ColorRef back = kWhite);
    // Takes the pixels of `image` (converted to 24-bit colour).
    static Surface FromImage(const QImage& image);

    bool Empty() const { return image_.isNull(); }
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    QRect Rect() const { return image_.rect(); }

    ColorRef BackColor() const { return back_; }
    void SetBackColor(ColorRef c) { back_ = c; }
    // Fills the whole surface with the background colour.
    void Clear();
    // Releases the pixels; the surface becomes empty.
    void Release();

    // kInvalidColor outside the surface.
    ColorRef Pixel(int x, int y) const;
    void SetPixel(int x, int y, ColorRef c);
    void FillRect(const QRect& r, ColorRef c);
    // Exclusive-or of every pixel of the box (x0, y0)..(x1, y1), corners
    // included, with `c`.
    void XorRect(int x0, int y0, int x1, int y1, ColorRef c);

    // Copies the w x h block of `src` at (sx, sy) to (dx, dy).
    void Blit(const Surface& src, int sx, int sy, int w, int h, int dx, int dy);
    void Blit(const Surface& src, int dx, int dy) { Blit(src, 0, 0, src.Width(), src.Height(), dx, dy); }
    // As Blit, but pixels of `src` that are exactly `key` leave this
    // surface unchanged.
    void KeyBlit(const Surface& src, int sx, int sy, int w, int h, int dx, int dy, ColorRef key);
    // Copies the pixels of the square `src` that lie in the disc inscribed
    // in it: pixel (i, j) when (i - c)^2 + (j - c)^2 <= c^2, c = (side - 1) / 2.
    void DiscBlit(const Surface& src, int dx, int dy);
    // A new surface holding the w x h block at (x, y); parts outside this
    // surface take its background colour.
    Surface Copy(int x, int y, int w, int h) const;
    // Copies the sw x sh block of `src` at (sx, sy) onto the dw x dh block
    // at (dx, dy), scaling it (nearest pixel; no smoothing).
    void StretchBlit(const Surface& src, int sx, int sy, int sw, int sh, int dx, int dy, int dw, int dh);
    // A 1-pixel line from (x0, y0) to (x1, y1); the end point itself is not
    // drawn, as the window system draws lines (a polyline's segments thus
    // join without overlap).
    void Line(int x0, int y0, int x1, int y1, ColorRef c);
    // A 1-pixel rectangle outline with corners (x0, y0) and (x1, y1), both
    // included, in any order.
    void FrameRect(int x0, int y0, int x1, int y1, ColorRef c);
    // Grows (never shrinks) the surface to at least w x h, keeping its
    // pixels; new pixels take the background colour.
    void EnsureSize(int w, int h);

    const QImage& Image() const { return image_; }
    bool operator==(const Surface& other) const { return image_ == other.image_; }

    // Called with the changed rectangle after every drawing operation, so
    // that a window showing the surface can repaint that part.
    void SetChangeListener(std::function<void(const QRect&)> listener) { listener_ = std::move(listener); }
    // Lets the owner report a change made through Image access.
    void Changed(const QRect& r) const;

    // Raw access for tight loops of drawing code; call Changed afterwards.
    QRgb* Row(int y) { return reinterpret_cast<QRgb*>(image_.scanLine(y)); }
    const QRgb* Row(int y) const { return reinterpret_cast<const QRgb*>(image_.constScanLine(y)); }

    static QRgb ToQRgb(ColorRef c) { return qRgb(RedOf(c), GreenOf(c), BlueOf(c)); }
    static ColorRef FromQRgb(QRgb q) { return Rgb(qRed(q), qGreen(q), qBlue(q)); }

private:
    QImage image_;
    ColorRef back_ = kWhite;
    std::function<void(const QRect&)> listener_;
};

}  // namespace platform
