/*
 * Cuts the inked rectangle out of the canvas and turns it into the bytes of an image file.
 * SaveInkBitmap does no clipping of its own, so its box has to lie on the canvas, as the one from
 * InkBoxOnCanvas does. ExportImage encodes the whole picture in memory before it writes to the
 * path, so an encoder that fails leaves the file there untouched. The encoders take the path only
 * to name it in the error they throw.
 */
#include "shell/image_export.h"

#include <gif_lib.h>

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cctype>

#include "platform/window/bmp_file.h"
#include "shell/export_file.h"

namespace inkmoor::shell {

namespace {

constexpr int kJpegQuality = 90;

std::vector<std::uint8_t> EncodeWithQt(const platform::Surface& picture, const char* format, const std::string& path) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (std::string_view(format) == "jpeg") writer.setQuality(kJpegQuality);
    if (!writer.write(picture.Image())) throw ExportWriteError(path, writer.errorString().toStdString());
    return {bytes.begin(), bytes.end()};
}

// giflib gives null for a code it has no text for; the number is shown then.
std::string GifReason(int error) {
    const char* text = GifErrorString(error);
    return text ? text : "GIF error " + std::to_string(error);
}

// The write callback of giflib: UserData is the vector handed to EGifOpen, and returning n reports
// that all bytes were taken.
int AppendGifBytes(GifFileType* gif, const GifByteType* bytes, int n) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + n);
    return n;
}

// A two-colour GIF: index 0 black, 1 white.
std::vector<std::uint8_t> EncodeGif(const platform::Surface& picture, const std::string& path) {
    std::vector<std::uint8_t> out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, AppendGifBytes, &error);
    if (!gif) throw ExportWriteError(path, GifReason(error));
    const int w = picture.Width(), h = picture.Height();
    GifColorType colours[2] = {{0, 0, 0}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    // One bit of colour resolution, background index 1 (white). From here on ok short-circuits, so
    // after a failure no further drawing call is made.
    bool ok = map && EGifPutScreenDesc(gif, w, h, 1, 1, map) == GIF_OK;  // the screen keeps its own copy
    GifFreeMapObject(map);
    ok = ok && EGifPutImageDesc(gif, 0, 0, w, h, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> line(static_cast<std::size_t>(w));
    for (int y = 0; ok && y < h; ++y) {
        // Any colour other than pure black comes out white.
        for (int x = 0; x < w; ++x) line[static_cast<std::size_t>(x)] = picture.Pixel(x, y) == platform::kBlack ? 0 : 1;
        ok = EGifPutLine(gif, line.data(), w) == GIF_OK;
    }
    // Read before the close, which frees gif.
    if (!ok) error = gif->Error;
    int closeError = 0;
    // Closed after a failure too, to release gif; an error of the close itself counts only when
    // nothing failed earlier, so the first cause is the one reported.
    if (EGifCloseFile(gif, &closeError) != GIF_OK && ok) {
        ok = false;
        error = closeError;
    }
    if (!ok) throw ExportWriteError(path, GifReason(error));
    return out;
}

}  // namespace

ImageFormat ImageFormatOf(std::string_view path) {
    // The folder part is cut off first, so that a dot in it is not taken for an extension:
    // "a.png/page" gives None.
    const std::size_t slash = path.find_last_of('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return ImageFormat::None;
    std::string ext(name.substr(dot));
    // Taken as unsigned char because tolower is undefined for negative values, which bytes of a
    // UTF-8 name can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (ext == ".bmp" || ext == ".dib") return ImageFormat::Bmp;
    if (ext == ".jpg" || ext == ".jpeg") return ImageFormat::Jpeg;
    if (ext == ".png") return ImageFormat::Png;
    if (ext == ".gif") return ImageFormat::Gif;
    return ImageFormat::None;
}

QRect InkBoxOnCanvas(const textpage::TextPageState& text, const platform::Surface& canvas) {
    if (text.inkMinX == textpage::kEmptyBoxMin) return {};
    // On a canvas 800 wide, a box from -5 to 900 is cut to 0 to 799.
    const std::int32_t left = std::max<std::int32_t>(text.inkMinX, 0);
    const std::int32_t top = std::max<std::int32_t>(text.inkMinY, 0);
    const std::int32_t right = std::min<std::int32_t>(text.inkMaxX, canvas.Width() - 1);
    const std::int32_t bottom = std::min<std::int32_t>(text.inkMaxY, canvas.Height() - 1);
    if (left > right || top > bottom) return {};
    // Built from two corners, both inside the rectangle: left 10 and right 19 give a width of 10.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

platform::Surface SaveInkBitmap(const platform::Surface& canvas, platform::ColorRef paper, const QRect& box) {
    platform::Surface ink(box.width(), box.height(), platform::kWhite);
    for (int x = box.left(); x <= box.right(); ++x)
        for (int y = box.top(); y <= box.bottom(); ++y)
            if (canvas.Pixel(x, y) != paper) ink.SetPixel(x - box.left(), y - box.top(), platform::kBlack);
    return ink;
}

std::vector<std::uint8_t> EncodeImage(const platform::Surface& picture, ImageFormat format, const std::string& path) {
    switch (format) {
        case ImageFormat::Bmp: return platform::EncodeBmp(picture);
        case ImageFormat::Jpeg: return EncodeWithQt(picture, "jpeg", path);
        case ImageFormat::Png: return EncodeWithQt(picture, "png", path);
        case ImageFormat::Gif: return EncodeGif(picture, path);
        case ImageFormat::None: break;
    }
    // Reached for None, which ExportImage has already turned away.
    throw ExportWriteError(path, "no image format");
}

std::optional<platform::WriteOutcome> ExportImage(const platform::Surface& picture, const std::string& path,
                                                  const std::string& tempBitmapPath) {
    // Written first and whatever the extension; if this fails, the exception leaves the file at
    // path alone.
    WriteWholeFile(tempBitmapPath, platform::EncodeBmp(picture));
    const ImageFormat format = ImageFormatOf(path);
    if (format == ImageFormat::None) return std::nullopt;
    return WriteWholeFile(path, EncodeImage(picture, format, path));
}

}  // namespace inkmoor::shell
