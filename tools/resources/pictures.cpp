/*
 * Paints the program's and the manual's pictures with Qt and returns them as surfaces, mostly in
 * maps keyed by picture name, plus the bytes of a cursor file. A painting function works on a
 * transparent image made by Draw; Flatten then lays it over a known background with its smooth
 * edges, or Binary makes its pixels all or nothing so that PutDrawn or OverKey can place it.
 * Labels come from the single table in PictureTexts, which DrawTexts searches by picture name, so
 * a name has to be spelt alike in both places. Nothing is kept between calls: each call paints its
 * pictures anew.
 */
#include "pictures.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRadialGradient>
#include <QTransform>
#include <cmath>
#include <functional>

#include "platform/window/cell_text.h"

namespace pictures {

using platform::BlueOf;
using platform::CellFont;
using platform::GreenOf;
using platform::RedOf;
using platform::ColorRef;
using platform::Rgb;
using platform::Surface;
using platform::TextStyle;

namespace {

// ---- Drawing helpers ----------------------------------------------------

QColor C(int r, int g, int b) { return QColor(r, g, b); }

// Draws on a transparent w x h picture with smoothing.
QImage Draw(int w, int h, const std::function<void(QPainter&)>& paint) {
    // A new QImage holds undefined pixels, so it is cleared before painting. The painter lives for
    // this one picture, which is why the painting functions can translate, rotate or scale without
    // restoring anything.
    QImage img(w, h, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    // The painter has to let go of the image before it is handed out.
    p.end();
    return img;
}

// Flat caps end a stroke exactly at its last point, where Qt's default square cap would run on by
// half the width. The arrows rely on this to keep their shafts from showing past the heads.
QPen Line(const QColor& c, double width = 1.0) {
    QPen pen(c, width);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setCapStyle(Qt::FlatCap);
    return pen;
}

// The picture laid over an opaque background.
Surface Flatten(const QImage& art, ColorRef back) {
    // RGB32 has no transparency, so the result is opaque, and half-covered edge pixels become a
    // mix of the art and `back`. The picture therefore suits only that background.
    QImage base(art.size(), QImage::Format_RGB32);
    base.fill(Surface::ToQRgb(back));
    QPainter p(&base);
    p.drawImage(0, 0, art);
    p.end();
    return Surface::FromImage(base);
}

// Every pixel either fully drawn or fully transparent, so that the picture
// looks the same over any background.
QImage Binary(const QImage& art) {
    // Premultiplied colours are already darkened by their alpha: 200 at alpha 128 is stored as
    // about 100. Converting to plain ARGB32 first restores the 200, so that forcing the alpha to
    // 255 gives the intended colour. Alpha 128 becomes fully drawn, 127 becomes nothing.
    QImage out = art.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < out.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < out.width(); ++x)
            row[x] = qAlpha(row[x]) >= 128 ? (row[x] | 0xFF000000u) : 0u;
    }
    return out;
}

// Moves drawn pixels of exactly colour `c` one step away from it.
void Avoid(QImage& binary, ColorRef c) {
    // Red goes down by one, or from 0 up to 1, which the eye can't tell: white becomes (254, 255,
    // 255) and pure green (1, 255, 0). Transparent pixels stay as they are. The rows are read as
    // QRgb, so the picture has to be in the 32-bit format that Binary returns.
    const QRgb q = Surface::ToQRgb(c);
    for (int y = 0; y < binary.height(); ++y) {
        auto* row = reinterpret_cast<QRgb*>(binary.scanLine(y));
        for (int x = 0; x < binary.width(); ++x)
            if ((row[x] | 0xFF000000u) == q && qAlpha(row[x]) == 255)
                row[x] = qRgb(qRed(q) > 0 ? qRed(q) - 1 : 1, qGreen(q), qBlue(q));
    }
}
// A surface has no transparent pixels to skip, so this changes its background too wherever that
// equals `c`.
void Avoid(Surface& s, ColorRef c) {
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) == c) s.SetPixel(x, y, Rgb(RedOf(c) > 0 ? RedOf(c) - 1 : 1, GreenOf(c), BlueOf(c)));
}
// Puts the drawn pixels of a binary picture on `dst` at (x, y).
void PutDrawn(Surface& dst, const QImage& binary, int x, int y) {
    for (int j = 0; j < binary.height(); ++j)
        for (int i = 0; i < binary.width(); ++i) {
            // Only full alpha counts as drawn. The half-covered edges of a picture that hasn't
            // been through Binary would be left out, not blended.
            const QRgb px = binary.pixel(i, j);
            if (qAlpha(px) == 255) dst.SetPixel(x + i, y + j, Surface::FromQRgb(px));
        }
}

// A binary picture over a key colour: what the key-colour copy puts back.
Surface OverKey(QImage binary, ColorRef key) {
    // Runs before the key colour is laid down: a drawn pixel of exactly that colour would
    // otherwise drop out with the background, and doing it afterwards on the surface would shift
    // the background as well. The picture is taken by value, so the caller's copy isn't altered.
    Avoid(binary, key);
    Surface s(binary.width(), binary.height(), key);
    PutDrawn(s, binary, 0, 0);
    return s;
}

// A command-strip icon: smooth edges over the strip's background, and none
// of the colours that the strip's highlight works with.
Surface StripIcon(const std::function<void(QPainter&)>& paint) {
    // The two colours are removed after flattening, because smoothing against the background can
    // mix new colours that the painting function never named.
    Surface s = Flatten(Draw(20, 20, paint), kStripBack);
    Avoid(s, kHighlight);
    Avoid(s, kPressed);
    return s;
}

QPolygonF Poly(std::initializer_list<QPointF> pts) { return QPolygonF(QList<QPointF>(pts)); }

// Angle 0 points right and, as y grows downwards, positive angles turn clockwise, so -90 points
// up. The triangle is rotated about its tip and then moved to `tip`: for (10.5, 13), angle 0 and
// size 4 the back corners are (6.5, 9.8) and (6.5, 16.2). The painter's own transform isn't
// touched, but its pen and brush are replaced.
void Arrowhead(QPainter& p, QPointF tip, double angle_deg, double size, const QColor& fill) {
    QTransform t;
    t.translate(tip.x(), tip.y());
    t.rotate(angle_deg);
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawPolygon(t.map(Poly({{0, 0}, {-size, -size * 0.8}, {-size, size * 0.8}})));
}

// The shape scales with `r` except for the cut top-right corner and the label's margins, which are
// fixed in pixels. The label takes 42 % of the height from the top and the shutter 38 % from the
// bottom, which leaves a strip of body between them. Label and shutter are painted over the body
// without outlines.
void Diskette(QPainter& p, QRectF r, const QColor& body, const QColor& label, const QColor& shutter,
              const QColor& edge) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - 2.5, r.top());
    path.lineTo(r.right(), r.top() + 2.5);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    p.setPen(Line(edge));
    p.setBrush(body);
    p.drawPath(path);
    p.setPen(Qt::NoPen);
    p.setBrush(label);
    p.drawRect(QRectF(r.left() + 2.5, r.top() + 0.5, r.width() - 6, r.height() * 0.42));
    p.setBrush(shutter);
    p.drawRect(QRectF(r.left() + r.width() * 0.3, r.bottom() - r.height() * 0.38, r.width() * 0.45,
                      r.height() * 0.38 - 0.5));
}

// ---- Command strip (20 x 20 each) ---------------------------------------

void Upld(QPainter& p) {
    // The disk goes first because the arrow's head, with its tip at x = 10.5, reaches over the
    // disk's left edge at 7.5. The shaft ends at x = 7, half a pixel inside the head, whose back
    // is at 6.5.
    Diskette(p, QRectF(7.5, 7.5, 11, 11), C(20, 40, 150), C(0, 128, 128), C(0, 128, 128), C(0, 70, 80));
    p.setPen(Line(C(90, 170, 250), 2.4));
    p.setBrush(Qt::NoBrush);
    QPainterPath a;
    a.moveTo(3, 1);
    a.lineTo(3, 11);
    a.quadTo(3, 13, 5, 13);
    a.lineTo(7, 13);
    p.drawPath(a);
    Arrowhead(p, QPointF(10.5, 13), 0, 4, C(90, 170, 250));
}

void Upload(QPainter& p) {
    p.setPen(Line(C(0, 0, 0), 1.2));
    p.setBrush(Qt::NoBrush);
    // Lower bracket with a green zig-zag, upper bracket with a yellow bar.
    p.drawPolyline(Poly({{1.5, 13.5}, {1.5, 18.5}, {18.5, 18.5}, {18.5, 13.5}}));
    p.drawPolyline(Poly({{1.5, 6.5}, {1.5, 1.5}, {18.5, 1.5}, {18.5, 6.5}}));
    p.setPen(Line(C(0, 150, 40), 1.6));
    p.drawPolyline(Poly({{3.5, 16.5}, {6, 14}, {8.5, 16.5}, {11, 14}, {13.5, 16.5}, {16, 14}}));
    p.setPen(Qt::NoPen);
    p.setBrush(C(250, 210, 0));
    p.drawRect(QRectF(3.5, 3, 13, 2.5));
    p.setPen(Line(C(220, 20, 20), 2.2));
    // The shaft stops at y = 9.5, just within the head, whose back lies at 6 + 3.6 = 9.6, so no
    // gap shows between them.
    p.drawLine(QPointF(10, 14.5), QPointF(10, 9.5));
    Arrowhead(p, QPointF(10, 6), -90, 3.6, C(220, 20, 20));
}

void Erase(QPainter& p) {
    QRadialGradient g(QPointF(7, 7), 11);
    g.setColorAt(0, C(90, 150, 240));
    g.setColorAt(1, C(20, 60, 170));
    p.setPen(Line(C(10, 40, 120), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(1.5, 1.5, 15.5, 15.5));
    p.setPen(Qt::NoPen);
    p.setBrush(C(50, 160, 60));
    p.drawPolygon(Poly({{4, 5}, {8, 3.5}, {9, 7}, {7, 10}, {4.5, 9}}));
    p.drawPolygon(Poly({{10, 10}, {14, 9}, {15, 12}, {12, 15}, {10, 13}}));
    p.setPen(Line(C(170, 215, 255), 1.8));
    p.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, hence the
    // factor 16: this arc starts at -30 degrees and sweeps 200.
    p.drawArc(QRectF(9, 9, 10, 10), -30 * 16, 200 * 16);
    p.drawArc(QRectF(12, 12, 5, 5), 60 * 16, 220 * 16);
}

void Sheet(QPainter& p, QRectF r) {
    // Coordinates ending in .5 put a 1-pixel pen exactly on one row or column of pixels. On whole
    // numbers smoothing would spread it over two at half strength.
    p.setPen(Line(C(70, 70, 90), 1));
    p.setBrush(C(252, 252, 252));
    p.drawRect(r);
    p.setPen(Line(C(0, 0, 140), 1));
    // The number of text lines follows from the height. A sheet from 1.5 to 13.5 gets them at 4.5,
    // 7, 9.5 and 12; the next, at 14.5, would be past the limit of 12.5.
    for (double y = r.top() + 3; y < r.bottom() - 1; y += 2.5)
        p.drawLine(QPointF(r.left() + 2, y), QPointF(r.right() - 2, y));
}

void ClCopy(QPainter& p) {
    // The second sheet is filled and painted later, so it hides the corner of the first that it
    // overlaps.
    Sheet(p, QRectF(1.5, 1.5, 10, 12));
    Sheet(p, QRectF(7.5, 6.5, 10, 12));
}

void Hozon(QPainter& p) {
    Diskette(p, QRectF(6.5, 5.5, 12, 13), C(0, 128, 128), C(192, 192, 192), C(20, 20, 20), C(0, 0, 0));
    p.setPen(Line(C(0, 60, 255), 2.2));
    p.drawLine(QPointF(3, 18), QPointF(3, 6));
    Arrowhead(p, QPointF(3, 1.5), -90, 3.4, C(0, 60, 255));
}

void Cleaqr(QPainter& p) {
    const QPolygonF panel = Poly({{3.5, 4.5}, {16.5, 4.5}, {18.5, 16.5}, {1.5, 16.5}});
    p.setPen(Line(C(20, 60, 200), 1.4));
    p.setBrush(C(248, 248, 244));
    p.drawPolygon(panel);
    p.setPen(Qt::NoPen);
    p.setBrush(C(140, 195, 250));
    p.drawPolygon(Poly({{4, 5.2}, {16, 5.2}, {16.5, 8}, {3.5, 8}}));
}

void Ichiran(QPainter& p) {
    p.setPen(Line(C(170, 150, 225), 1.6));
    p.setBrush(C(252, 252, 252));
    p.drawRect(QRectF(1.8, 2.8, 16.4, 14.4));
    p.setPen(Qt::NoPen);
    p.setBrush(C(170, 150, 225));
    p.drawRect(QRectF(1.8, 2.8, 16.4, 3));
    p.setPen(Line(C(140, 140, 140), 1));
    for (double y = 8.5; y < 16; y += 2.5) p.drawLine(QPointF(4, y), QPointF(16, y));
}

void Kesigomu(QPainter& p) {
    // From here on the coordinates are those of an upright block centred on the origin; the
    // rotation tilts it 35 degrees anticlockwise about the middle of the 20 x 20 picture.
    p.translate(10, 10);
    p.rotate(-35);
    const QRectF top(-8, -4.5, 16, 5.5);
    // Chequered top face.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 2; ++j) {
            p.setPen(Qt::NoPen);
            p.setBrush((i + j) % 2 ? C(255, 230, 40) : C(252, 252, 252));
            p.drawRect(QRectF(top.left() + i * top.width() / 6, top.top() + j * top.height() / 2, top.width() / 6,
                              top.height() / 2));
        }
    p.setBrush(C(128, 128, 0));
    p.drawRect(QRectF(-8, 1, 16, 3.5));
    p.setBrush(C(200, 200, 200));
    p.drawRect(QRectF(8, -4.5, 2.5, 9));
    // The outline and the inner edges come last, so that the coloured faces don't cover half of
    // their width.
    p.setPen(Line(C(0, 0, 0), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(-8, -4.5, 18.5, 9));
    p.drawLine(QPointF(-8, 1), QPointF(8, 1));
    p.drawLine(QPointF(8, -4.5), QPointF(8, 4.5));
}

void Quest(QPainter& p) {
    QRadialGradient g(QPointF(7, 6), 12);
    g.setColorAt(0, C(150, 205, 255));
    g.setColorAt(1, C(50, 140, 230));
    p.setPen(Line(C(30, 100, 190), 1));
    p.setBrush(g);
    p.drawEllipse(QRectF(0.5, 0.5, 19, 19));
    p.setPen(Line(C(255, 255, 255), 2.3));
    p.setBrush(Qt::NoBrush);
    QPainterPath q;
    // The first curve arches from left to right; the second bends back to the middle and ends at y
    // = 12.5, above the dot, whose top is at 15.5 - 1.4 = 14.1.
    q.moveTo(6.5, 7.5);
    q.cubicTo(6.5, 3.5, 13.5, 3.5, 13.5, 7.5);
    q.cubicTo(13.5, 10, 10, 10, 10, 12.5);
    p.drawPath(q);
    p.setPen(Qt::NoPen);
    p.setBrush(C(255, 255, 255));
    p.drawEllipse(QPointF(10, 15.5), 1.4, 1.4);
}

void End(QPainter& p) {
    p.setPen(Qt::NoPen);
    // Painted from the outside in. The second rectangle shares its bottom edge, y = 19, with the
    // first, so the black shows only above it and at its sides.
    p.setBrush(C(0, 0, 0));
    p.drawRect(QRectF(3, 1, 14, 18));
    p.setBrush(C(150, 20, 20));
    p.drawRect(QRectF(5, 3, 10, 16));
    p.setBrush(C(0, 230, 240));
    p.drawRect(QRectF(7, 5, 6, 4));
    p.setBrush(C(255, 225, 0));
    p.drawEllipse(QPointF(13, 12), 1.3, 1.3);
}

void Graph1(QPainter& p) {
    p.setPen(Line(C(200, 30, 30), 1.5));
    p.setBrush(Qt::NoBrush);
    QPainterPath s;
    s.moveTo(1.5, 17);
    s.cubicTo(5, 10, 8, 19, 12, 13);
    p.drawPath(s);
    // The curve is drawn before the axes move, so that it stays in picture coordinates. The pencil
    // is built upright and turned 45 degrees: its point (0, 7.5) lands at about (8.7, 12.3), above
    // the curve.
    p.translate(14, 7);
    p.rotate(45);
    p.setPen(Line(C(40, 40, 40), 1));
    p.setBrush(C(250, 200, 40));
    p.drawRect(QRectF(-2.5, -8, 5, 11));
    p.setBrush(C(240, 200, 150));
    p.drawPolygon(Poly({{-2.5, 3}, {2.5, 3}, {0, 7.5}}));
}

// ---- Tool strip ----------------------------------------------------------

// Discs are cut out by the disc copy; outside the disc the square holds the
// strip's background.
Surface DiscPicture(const QColor& left, const QColor& right) {
    return Flatten(Draw(20, 20,
                        [&](QPainter& p) {
                            // The gradient runs to (20, 8), so the colour changes mostly from left
                            // to right and slightly downwards.
                            QLinearGradient g(0, 0, 20, 8);
                            g.setColorAt(0, left);
                            g.setColorAt(1, right);
                            p.setPen(Qt::NoPen);
                            p.setBrush(g);
                            p.drawEllipse(QRectF(0, 0, 20, 20));
                        }),
                   kStripBack);
}

Surface RecogniseDisc() { return DiscPicture(C(235, 165, 0), C(255, 245, 160)); }
Surface RotateDisc() { return DiscPicture(C(0, 40, 170), C(130, 200, 255)); }

QImage RotateArrow() {  // 25 x 25
    return Binary(Draw(25, 25, [](QPainter& p) {
        QPainterPath arc;
        arc.moveTo(19, 5);
        arc.cubicTo(23, 12, 18, 21, 9, 20);
        // The path is stroked twice, 4.6 wide in brown and then 2.6 in yellow, which leaves a
        // brown border 1 pixel wide on both sides. The two arrowheads do the same with sizes 7.2
        // and 5; at 175 degrees they point left and slightly down.
        p.setPen(Line(C(90, 60, 0), 4.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(arc);
        p.setPen(Line(C(255, 220, 0), 2.6));
        p.drawPath(arc);
        Arrowhead(p, QPointF(3, 19.5), 175, 7.2, C(90, 60, 0));
        Arrowhead(p, QPointF(4.5, 19.6), 175, 5, C(255, 220, 0));
    }));
}

QImage CopyPicture() {  // key white
    return Binary(Draw(20, 20, [](QPainter& p) {
        p.setPen(Line(C(60, 60, 80), 1));
        p.setBrush(C(248, 248, 248));
        p.drawRect(QRectF(0.5, 1.5, 12, 11));
        p.setPen(Qt::NoPen);
        p.setBrush(C(0, 0, 128));
        p.drawRect(QRectF(1, 2, 11, 2.5));
        p.setPen(Line(C(128, 128, 128), 1));
        p.setBrush(C(20, 80, 210));
        p.drawRect(QRectF(7.5, 8.5, 11, 10));
        p.setPen(Qt::NoPen);
        p.setBrush(C(255, 225, 0));
        // Nine small squares at x = 9, 12.2 and 15.4 and y = 10, 12.9 and 15.8; the last ends at
        // (17.4, 17.7), inside the blue rectangle.
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) p.drawRect(QRectF(9 + i * 3.2, 10 + j * 2.9, 2, 1.9));
    }));
}

QImage ClickDragPicture() {  // key green
    return Binary(Draw(20, 20, [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(C(20, 70, 200));
        p.drawRect(QRectF(0, 0, 13, 11));
        p.setPen(Line(C(150, 150, 150), 1.3));
        p.drawLine(QPointF(9, 12), QPointF(17, 19));
        p.setPen(Line(C(245, 245, 245), 1.3));
        p.drawLine(QPointF(12, 11), QPointF(19, 17));
        p.drawLine(QPointF(7, 14), QPointF(11, 19));
        // The pointer is painted after the blue rectangle and the strokes, to stay whole on top of
        // them.
        p.setPen(Line(C(210, 0, 0), 1));
        p.setBrush(C(250, 250, 250));
        p.drawPolygon(Poly({{2, 1.5}, {2, 12}, {4.5, 9.5}, {6.5, 13.5}, {8, 12.8}, {6.2, 9}, {9.5, 9}}));
    }));
}

QImage ClearPicture() {  // 25 x 20, key red
    return Binary(Draw(25, 20, [](QPainter& p) {
        const QPolygonF outer = Poly({{3.5, 2.5}, {21.5, 2.5}, {24, 17.5}, {1, 17.5}});
        p.setPen(Line(C(0, 0, 120), 1.2));
        p.setBrush(C(250, 240, 200));
        p.drawPolygon(outer);
        p.setPen(Line(C(160, 160, 160), 1.2));
        p.setBrush(C(40, 100, 225));
        p.drawPolygon(Poly({{6, 5}, {19, 5}, {20.5, 15}, {4.5, 15}}));
    }));
}

QImage SavePicture(bool active) {
    return Binary(Draw(20, 20, [active](QPainter& p) {
        if (active)
            Diskette(p, QRectF(1.5, 1.5, 17, 17), C(70, 70, 70), C(200, 200, 200), C(200, 200, 200), C(20, 20, 20));
        else
            Diskette(p, QRectF(1.5, 1.5, 17, 17), C(175, 175, 175), C(225, 225, 225), C(225, 225, 225),
                     C(150, 150, 150));
        // For this 17-pixel disk the label ends at about y = 9.1 and the shutter begins at about
        // 12, so the band from 9.5 to 11.5 fits in between.
        p.setPen(Qt::NoPen);
        p.setBrush(active ? C(128, 128, 0) : C(200, 200, 150));
        p.drawRect(QRectF(2, 9.5, 16, 2));
    }));
}

// The tool strip's background: a dark grey gradient, one colour a row.
ColorRef StripGradient(int y) {
    // Meant for rows 0 to 27: grey falls from 112 at the top to 48 at the bottom. The
    // multiplication comes before the integer division, so row 10 gives 112 - 640 / 27 = 89;
    // dividing first would make the steps coarse.
    const int v = 112 - y * 64 / 27;
    return Rgb(v, v, v + 4);
}

// Draws the fixed texts of one picture (see PictureTexts).
void DrawTexts(Surface& s, std::string_view picture) {
    // A name without an entry in the table draws nothing and raises no error.
    for (const PictureText& t : PictureTexts())
        if (t.picture == picture) CellFont::DrawText(s, t.x, t.y, t.text, t.style);
}

Surface SaveButton(bool active) {
    Surface s(46, 20);
    // The gradient is taken from the row that the button will occupy in the tool strip, hence the
    // added kSaveY. Without it the button would show as a patch of the wrong greys.
    for (int y = 0; y < 20; ++y) s.FillRect(QRect(0, y, 46, 1), StripGradient(y + ToolStripPlaces::kSaveY));
    PutDrawn(s, SavePicture(active), 0, 0);
    DrawTexts(s, active ? "HOZONMSI" : "HOZONMNI");
    return s;
}

Surface ToolStrip() {
    using P = ToolStripPlaces;
    // The background has to be there first, because PutDrawn leaves it showing around the
    // pictures. Labels follow the pictures, as one letter stands on the recognise disc. The save
    // button brings its own background and label, so it is copied whole at the end.
    Surface s(1024, 28);
    for (int y = 0; y < 28; ++y) s.FillRect(QRect(0, y, 1024, 1), StripGradient(y));
    s.DiscBlit(RecogniseDisc(), P::kRecogniseDiscX, P::kRecogniseDiscY);
    PutDrawn(s, CopyPicture(), P::kCopyX, P::kCopyY);
    // The disc is 20 pixels wide and the arrow picture 25, so an offset of 2 roughly centres the
    // disc beneath the arrow.
    s.DiscBlit(RotateDisc(), P::kRotateX + 2, P::kRotateY + 2);
    PutDrawn(s, RotateArrow(), P::kRotateX, P::kRotateY);
    PutDrawn(s, ClickDragPicture(), P::kClickDragX, P::kClickDragY);
    PutDrawn(s, ClearPicture(), P::kClearX, P::kClearY);
    DrawTexts(s, "MENUBARQ");  // the letter on the recognise disc and the buttons' labels
    s.Blit(SaveButton(false), P::kSaveX, P::kSaveY);
    return s;
}

Surface CommandStrip(const std::vector<Surface>& icons) {
    Surface s(40, 288, kStripBack);
    // An icon's place depends only on its index, so the order of the vector decides which picture
    // appears in which position.
    for (int k = 0; k < static_cast<int>(icons.size()); ++k) s.Blit(icons[k], kMenuPictureX, MenuPictureY(k));
    return s;
}

// Other code counts on this order: AppBitmaps takes the eraser as element 7, and ManualPictures
// pairs the ten pictures with its own list of file names. A change here has to be made there too.
std::vector<Surface> CommandIcons() {
    return {StripIcon(Upld),    StripIcon(Upload),  StripIcon(Erase),    StripIcon(ClCopy), StripIcon(Hozon),
            StripIcon(Cleaqr),  StripIcon(Ichiran), StripIcon(Kesigomu), StripIcon(Quest),  StripIcon(End)};
}

// ---- Page browser, dialogs, splash, form icons ----------------------------

Surface Icon(int w, int h, ColorRef back, const std::function<void(QPainter&)>& paint) {
    return Flatten(Draw(w, h, paint), back);
}

// Stands upright around the origin with the point downwards, so the caller places it by
// translating and rotating first. For a length of 21 the body runs from -10.5 to 7.5 and the point
// ends at 11.5.
void Pen(QPainter& p, double len, const QColor& body) {
    p.setPen(Line(C(30, 30, 30), 1));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(-2.2, -len / 2, 4.4, len - 3), 1.5, 1.5);
    p.setBrush(C(200, 200, 200));
    p.drawPolygon(Poly({{-2.2, len / 2 - 3}, {2.2, len / 2 - 3}, {0, len / 2 + 1}}));
}

void AirpenArt(QPainter& p, double s) {
    // Designed for a 24-pixel picture. The shift comes before the scaling, so it is multiplied by
    // `s` itself: at 20 / 24 it is 10, the middle of a 20-pixel picture.
    p.translate(12 * s, 12 * s);
    p.rotate(35);
    p.scale(s, s);
    Pen(p, 21, C(40, 90, 200));
}

void PadArt(QPainter& p, QRectF r, const QColor& frame) {
    p.setPen(Line(C(40, 40, 40), 1));
    p.setBrush(frame);
    p.drawRoundedRect(r, 2, 2);
    p.setBrush(C(250, 250, 240));
    p.drawRect(r.adjusted(2.5, 3.5, -2.5, -2.5));
    p.setPen(Line(C(120, 120, 120), 0.8));
    // The lines keep clear of the frame. A pad from 1.5 to 20.5 gets them at 7.5, 10, 12.5 and 15,
    // since 17.5 is no longer below the limit.
    for (double y = r.top() + 6; y < r.bottom() - 3; y += 2.5)
        p.drawLine(QPointF(r.left() + 4, y), QPointF(r.right() - 4, y));
}

void TabletArt(QPainter& p, double w) {
    p.setPen(Line(C(30, 30, 30), 1));
    p.setBrush(C(60, 60, 70));
    // Heights are fractions of the width: for 24 the body spans y = 7.2 to 20.4, and the inner
    // rectangle keeps 3 pixels from it on all sides.
    p.drawRoundedRect(QRectF(1.5, w * 0.3, w - 3, w * 0.55), 2, 2);
    p.setBrush(C(120, 130, 150));
    p.drawRect(QRectF(4.5, w * 0.3 + 3, w - 9, w * 0.55 - 6));
}

Surface TabLabel(const std::string& name, bool selected) {
    Surface s(180, 15, selected ? Rgb(40, 90, 190) : Rgb(225, 225, 220));
    const ColorRef edge = selected ? Rgb(20, 50, 130) : Rgb(160, 160, 155);
    // The edge runs along the bottom and both sides; the top stays open. `name` is the full
    // picture name with its digit, as the text table has it.
    s.FillRect(QRect(0, 14, 180, 1), edge);
    s.FillRect(QRect(0, 0, 1, 15), edge);
    s.FillRect(QRect(179, 0, 1, 15), edge);
    DrawTexts(s, name);
    return s;
}

Surface Gradient(int w, int h, ColorRef left, ColorRef right) {
    Surface s(w, h);
    for (int x = 0; x < w; ++x) {
        // The channels are unsigned, so they become int before subtracting; a channel that gets
        // darker would otherwise wrap round. Column 0 gets exactly `left` and column w - 1 exactly
        // `right`, so `w` has to be at least 2. Red from 20 to 110 over 306 columns gives 20 + 90
        // * 61 / 305 = 38 at column 61.
        const auto mix = [&](unsigned a, unsigned b) { return a + (static_cast<int>(b) - static_cast<int>(a)) * x / (w - 1); };
        s.FillRect(QRect(x, 0, 1, h), Rgb(mix(RedOf(left), RedOf(right)), mix(GreenOf(left), GreenOf(right)),
                                         mix(BlueOf(left), BlueOf(right))));
    }
    return s;
}

Surface TwoOptionFrame() {
    Surface s = Flatten(Draw(213, 135,
                             [](QPainter& p) {
                                 // A pen 2 wide centred on 1 covers the outermost two pixels, so
                                 // the border is complete and the title bar, from 2 to 211, fits
                                 // within it.
                                 p.setPen(Line(C(30, 60, 140), 2));
                                 p.setBrush(C(240, 240, 236));
                                 p.drawRect(QRectF(1, 1, 211, 133));
                                 QLinearGradient g(0, 0, 213, 0);
                                 g.setColorAt(0, C(40, 80, 180));
                                 g.setColorAt(1, C(150, 190, 240));
                                 p.setPen(Qt::NoPen);
                                 p.setBrush(g);
                                 p.drawRect(QRectF(2, 2, 209, 20));
                                 p.setPen(Line(C(190, 190, 185), 1));
                                 p.drawLine(QPointF(10, 106.5), QPointF(203, 106.5));
                                 // The close button: a press inside it leaves the window.
                                 p.setPen(Line(C(120, 120, 115), 1));
                                 p.setBrush(C(228, 228, 222));
                                 p.drawRoundedRect(QRectF(131.5, 111.5, 71, 14), 2, 2);
                             }),
                        kStripBack);
    DrawTexts(s, "TOLMO");
    return s;
}

Surface Splash() {
    Surface s = Gradient(306, 64, Rgb(20, 50, 130), Rgb(110, 160, 230));
    DrawTexts(s, "JYUNB");
    return s;
}

Surface FormIcon(const std::function<void(QPainter&)>& paint) { return Icon(32, 32, Rgb(240, 240, 240), paint); }

}  // namespace

// An entry's last number is the x by which its text has to be finished: 50 is just past the range
// 4-49, and 179 is the tab's right edge. DrawTexts doesn't pass it on, so a longer text would run
// over and not be cut.
std::vector<PictureText> PictureTexts() {
    using P = ToolStripPlaces;
    const TextStyle caption{10, false, Rgb(255, 255, 255)};
    // The tool strip's labels end before the next button's range begins
    // (the ranges that its tracking uses: 4-49, 60-111, 118-165, 176-282,
    // 293-355, 366-411).
    std::vector<PictureText> texts = {
        {"MENUBARQ", "R", P::kRecogniseDiscX + 5, P::kRecogniseDiscY, {17, true, Rgb(255, 0, 0)}, 27},
        {"MENUBARQ", "認識", 27, 9, caption, 50},
        {"MENUBARQ", "コピー", 82, 9, caption, 112},
        {"MENUBARQ", "回転", 145, 9, caption, 166},
        {"MENUBARQ", "クリック&ドラッグ", 198, 9, caption, 283},
        {"MENUBARQ", "クリアー", 319, 9, {9, false, caption.color}, 356},
        {"HOZONMSI", "保存", 23, 9 - P::kSaveY, caption, 46},
        {"HOZONMNI", "保存", 23, 9 - P::kSaveY, {10, false, Rgb(170, 170, 170)}, 46},
        {"TOLMO", "閉じる", 149, 112, {12, false, Rgb(0, 0, 0)}, 202},  // inside its button
        {"JYUNB", "Inkmoor", 16, 8, {32, true, Rgb(255, 255, 255)}, 306},
        {"JYUNB", "手書き文字認識 ・ 起動中", 18, 44, {14, false, Rgb(230, 240, 255)}, 306},
    };
    // The page browser's tab labels, 180 pixels wide with a 1-pixel edge.
    const char* const labels[4][2] = {
        {"AIRPEN", "airpen"}, {"TECHNOT", "TechNote"}, {"WACOM", "タブレット"}, {"AIRPENT", "airpen タブレット"}};
    // Each prefix yields two entries, "1" in dark plain type and "2" in white bold type for the
    // blue of a selected tab. The prefixes have to match those that AppBitmaps uses for its tab
    // pictures, or a tab stays blank.
    for (const auto& l : labels) {
        texts.push_back({std::string(l[0]) + "1", l[1], 6, 1, {12, false, Rgb(30, 30, 30)}, 179});
        texts.push_back({std::string(l[0]) + "2", l[1], 6, 1, {12, true, Rgb(255, 255, 255)}, 179});
    }
    return texts;
}

std::map<std::string, Surface> AppBitmaps() {
    std::map<std::string, Surface> out;
    const std::vector<Surface> icons = CommandIcons();
    out["MENUBARP"] = CommandStrip(icons);
    // The same picture as in the command strip, picked by its position in CommandIcons.
    out["KESIGOMU"] = icons[7];
    out["GRAPH1"] = StripIcon(Graph1);
    out["MENUBARQ"] = ToolStrip();
    out["HOZONMSI"] = SaveButton(true);
    out["HOZONMNI"] = SaveButton(false);

    const ColorRef browser = Rgb(240, 240, 236);
    out["AIRPEN"] = Icon(24, 24, browser, [](QPainter& p) { AirpenArt(p, 1.0); });
    out["TECHNOTE"] = Icon(22, 22, browser, [](QPainter& p) { PadArt(p, QRectF(2.5, 1.5, 17, 19), C(90, 90, 100)); });
    // The tablet is painted before the axes are moved for the pen, otherwise it would turn too.
    // The pen's point, 8 below its middle, lands at about (11, 15.9), on the tablet's inner
    // rectangle.
    out["WACOM"] = Icon(24, 24, browser, [](QPainter& p) {
        TabletArt(p, 24);
        p.translate(15, 9);
        p.rotate(30);
        Pen(p, 14, C(30, 30, 30));
    });
    out["AIRPENT"] = Icon(24, 24, browser, [](QPainter& p) {
        TabletArt(p, 24);
        p.translate(15, 9);
        p.rotate(30);
        Pen(p, 14, C(40, 90, 200));
    });
    // The name with its digit serves both as the map key and as the key to the label's text.
    for (const char* tab : {"AIRPEN", "TECHNOT", "WACOM", "AIRPENT"}) {
        out[std::string(tab) + "1"] = TabLabel(std::string(tab) + "1", false);
        out[std::string(tab) + "2"] = TabLabel(std::string(tab) + "2", true);
    }
    out["AIRPENM"] = Icon(20, 20, kStripBack, [](QPainter& p) { AirpenArt(p, 20.0 / 24.0); });
    out["TECHNOTM"] = Icon(20, 20, kStripBack, [](QPainter& p) { PadArt(p, QRectF(2.5, 0.5, 15, 19), C(90, 90, 100)); });
    out["TEXT"] = Icon(20, 20, kStripBack, [](QPainter& p) {
        Sheet(p, QRectF(3.5, 1.5, 13, 17));
        p.setPen(Line(C(0, 0, 0), 1.6));
        p.drawLine(QPointF(7, 14), QPointF(10, 5));
        p.drawLine(QPointF(13, 14), QPointF(10, 5));
        p.drawLine(QPointF(8, 11), QPointF(12, 11));
    });
    out["GRAPH"] = Icon(22, 22, kStripBack, [](QPainter& p) {
        p.setPen(Line(C(60, 60, 60), 1));
        p.setBrush(C(252, 252, 252));
        p.drawRect(QRectF(1.5, 1.5, 19, 19));
        p.setPen(Line(C(200, 40, 40), 1.6));
        // With the brush off, the circle and the rectangle are outlines only, and both stay
        // visible where they overlap.
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(4, 4, 9, 9));
        p.setPen(Line(C(30, 80, 200), 1.6));
        p.drawRect(QRectF(9.5, 9.5, 8, 8));
    });
    out["TOLMO"] = TwoOptionFrame();
    out["HIZUKE"] = Icon(22, 20, Rgb(255, 255, 255), [](QPainter& p) {
        p.setPen(Line(C(60, 60, 60), 1));
        p.setBrush(C(252, 252, 252));
        p.drawRect(QRectF(2.5, 3.5, 17, 15));
        p.setPen(Qt::NoPen);
        p.setBrush(C(200, 40, 40));
        p.drawRect(QRectF(3, 4, 16, 4));
        p.setBrush(C(90, 90, 90));
        // Four columns and three rows of marks; the last one ends at (17.5, 16.9), within the
        // frame.
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 3; ++j) p.drawRect(QRectF(5 + i * 3.5, 9.5 + j * 2.8, 2, 1.8));
    });
    out["ICON3"] = Icon(40, 40, Rgb(255, 255, 255), [](QPainter& p) {
        QRadialGradient g(QPointF(14, 12), 26);
        g.setColorAt(0, C(120, 180, 255));
        g.setColorAt(1, C(20, 80, 190));
        p.setPen(Line(C(10, 50, 140), 1.2));
        p.setBrush(g);
        p.drawEllipse(QRectF(2, 2, 36, 36));
        p.setPen(Qt::NoPen);
        p.setBrush(C(255, 255, 255));
        p.drawEllipse(QPointF(20, 11.5), 2.8, 2.8);
        p.drawRoundedRect(QRectF(17.2, 17, 5.6, 15), 1.5, 1.5);
    });
    out["DANRAKU1"] = Icon(10, 10, Rgb(255, 255, 255), [](QPainter& p) {
        p.setPen(Qt::NoPen);
        p.setBrush(C(30, 90, 200));
        p.drawPolygon(Poly({{5, 0.5}, {9.5, 5}, {5, 9.5}, {0.5, 5}}));
    });
    out["GRADPAT4"] = Gradient(133, 48, Rgb(30, 70, 170), Rgb(170, 205, 245));
    out["JYUNB"] = Splash();
    out["DSP"] = FormIcon([](QPainter& p) {
        Sheet(p, QRectF(4.5, 2.5, 22, 27));
        p.setPen(Line(C(200, 30, 30), 2));
        p.drawLine(QPointF(14, 24), QPointF(28, 10));
    });
    out["INPUT"] = FormIcon([](QPainter& p) {
        PadArt(p, QRectF(2.5, 4.5, 26, 25), C(90, 90, 100));
        p.translate(22, 12);
        p.rotate(35);
        Pen(p, 20, C(40, 90, 200));
    });
    // Scaling by 1.6 enlarges the 20-pixel strip drawing to 32. Pen widths grow with it, so its
    // 1.6 frame becomes about 2.6 wide.
    out["ICHIRAN1"] = FormIcon([](QPainter& p) {
        p.scale(1.6, 1.6);
        Ichiran(p);
    });
    return out;
}

std::map<std::string, Surface> ManualPictures() {
    std::map<std::string, Surface> out;
    const std::vector<Surface> icons = CommandIcons();
    const char* const names[10] = {"upld.bmp",     "upload.bmp",   "erase.bmp",  "clcopy.bmp", "hozon.bmp",
                                   "cleaqr.bmp",   "ichiran1.bmp", "kesigomu.bmp", "quest1.bmp", "end.bmp"};
    // The pictures are cut out of the finished strip at the places where CommandStrip put them, so
    // the manual shows the same pixels as the program. The list of names follows the order of
    // CommandIcons.
    const Surface strip = CommandStrip(icons);
    for (int k = 0; k < 10; ++k) out[names[k]] = strip.Copy(kMenuPictureX, MenuPictureY(k), 20, 20);
    out["kigoub.bmp"] = RecogniseDisc();
    out["girishab.bmp"] = RotateDisc();
    // The key colour differs from picture to picture. OverKey first shifts any drawn pixel that
    // equals it, so white inside the copy picture, for instance, can't be mistaken for background.
    out["rotate2.bmp"] = OverKey(RotateArrow(), Rgb(255, 0, 0));
    out["wcopy.bmp"] = OverKey(CopyPicture(), Rgb(255, 255, 255));
    out["clickad.bmp"] = OverKey(ClickDragPicture(), Rgb(0, 255, 0));
    out["cleaqr1.bmp"] = OverKey(ClearPicture(), Rgb(255, 0, 0));
    out["hozonms.bmp"] = OverKey(SavePicture(true), Rgb(255, 0, 0));
    return out;
}

Surface ManualIcon() {
    return FormIcon([](QPainter& p) {
        p.setPen(Line(C(20, 40, 110), 1.2));
        p.setBrush(C(40, 90, 190));
        p.drawRoundedRect(QRectF(5.5, 2.5, 21, 27), 2, 2);
        p.setBrush(C(250, 250, 245));
        p.drawRect(QRectF(8.5, 4.5, 16, 23));
        p.setPen(Line(C(40, 90, 190), 2.4));
        p.setBrush(Qt::NoBrush);
        QPainterPath q;
        q.moveTo(12.5, 11);
        q.cubicTo(12.5, 6.5, 20.5, 6.5, 20.5, 11);
        q.cubicTo(20.5, 14, 16.5, 14, 16.5, 18);
        p.drawPath(q);
        p.setPen(Qt::NoPen);
        p.setBrush(C(40, 90, 190));
        p.drawEllipse(QPointF(16.5, 22.5), 1.6, 1.6);
    });
}

Surface Caret() { return Surface(2, 16, Rgb(255, 255, 255)); }

namespace {

// The eraser pointer: the hot spot is the picture's top-left pixel, and the
// square that the eraser rubs, 14 to 18 pixels right of and below the hot
// spot, lies under the rubber end of an eraser held slanting, its paper
// sleeve up to the right.
QImage EraserPointer() {
    return Binary(Draw(32, 32, [](QPainter& p) {
        // Pixels 14 to 18 cover the span from 14 to 19, whose middle is 16.5. After the turn by
        // -45 degrees the x axis points up to the right, so the rubber, from -5 to 5, covers the
        // square and the sleeve, from 5 to 14, extends away from it. The farthest corner stays
        // inside the 32 pixels, at about x = 30.3.
        p.translate(16.5, 16.5);  // the middle of the rubbed square
        p.rotate(-45);
        p.setPen(Line(C(20, 20, 20), 1));
        p.setBrush(C(250, 250, 250));
        p.drawRect(QRectF(-5, -5.5, 10, 11));  // the rubber end
        p.setBrush(C(40, 90, 200));
        p.drawRect(QRectF(5, -5.5, 9, 11));  // the sleeve
        p.setPen(Line(C(255, 255, 255), 1));
        p.drawLine(QPointF(8, -3), QPointF(8, 3));
    }));
}

}  // namespace

std::string EraserCursorIco() {
    // A cursor file (an icon file whose directory gives the hot spot): one
    // 32 x 32 image, 32 bits a pixel with alpha, and its AND mask.
    const QImage art = EraserPointer();
    std::string ico;
    // Values are written low byte first whatever the machine, as the file format requires.
    auto put16 = [&](unsigned v) { ico += static_cast<char>(v & 0xFF); ico += static_cast<char>((v >> 8) & 0xFF); };
    auto put32 = [&](unsigned v) { put16(v & 0xFFFF); put16(v >> 16); };
    // A mask row is 32 bits, so 4 bytes, already the multiple of 4 that rows need; no padding has
    // to be written.
    const unsigned xor_bytes = 32 * 32 * 4, and_bytes = 32 * 4;
    // The 2 marks a cursor, where an icon has 1. That makes readers take the two values after the
    // image's size bytes as the hot spot.
    put16(0); put16(2); put16(1);                       // cursor directory, one image
    ico += static_cast<char>(32); ico += static_cast<char>(32); ico += '\0'; ico += '\0';
    // The image data takes 40 + 4096 + 128 = 4264 bytes and starts at 22, after the 6-byte
    // directory and its single 16-byte entry.
    put16(kEraserHotSpotX); put16(kEraserHotSpotY); put32(40 + xor_bytes + and_bytes); put32(6 + 16);
    // The height is given as 64 because the colour image and the mask count as one stacked above
    // the other, though the picture is 32 high.
    put32(40); put32(32); put32(64); put16(1); put16(32); put32(0); put32(xor_bytes + and_bytes);
    put32(0); put32(0); put32(0); put32(0);
    // Rows are stored from the bottom up and pixels as blue, green, red, alpha. The picture comes
    // from Binary, so alpha is 0 or 255 and the colours aren't premultiplied.
    for (int y = 31; y >= 0; --y)
        for (int x = 0; x < 32; ++x) {
            const QRgb px = art.pixel(x, y);
            ico += static_cast<char>(qBlue(px)); ico += static_cast<char>(qGreen(px));
            ico += static_cast<char>(qRed(px)); ico += static_cast<char>(qAlpha(px));
        }
    // A set bit means transparent, so the mask agrees with the alpha channel. The leftmost pixel
    // of a group of eight has the highest bit: x = 10 is in byte 1 as 0x20. The rows run bottom up
    // here too.
    for (int y = 31; y >= 0; --y)
        for (int b = 0; b < 4; ++b) {
            unsigned char bits = 0;
            for (int i = 0; i < 8; ++i)
                if (qAlpha(art.pixel(b * 8 + i, y)) == 0) bits |= static_cast<unsigned char>(0x80 >> i);
            ico += static_cast<char>(bits);
        }
    return ico;
}

}  // namespace pictures
