// The ink of the text page as a picture: the ink box cut out of the text
// canvas as black on white, and written as a bitmap, JPEG (quality 90), PNG
// or GIF file by the extension of the path.
#pragma once

#include <QRect>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_replace.h"
#include "platform/window/surface.h"
#include "textpage/state.h"

namespace inkmoor::shell {

enum class ImageFormat { None, Bmp, Jpeg, Png, Gif };

// By the extension of the path's file name, in any case: .bmp and .dib,
// .jpg and .jpeg, .png, .gif; None for any other or none.
ImageFormat ImageFormatOf(std::string_view path);

// The ink box of the text page cut to the canvas (nothing outside the
// canvas is read); an empty rectangle when the box is empty or lies wholly
// off the canvas.
QRect InkBoxOnCanvas(const textpage::TextPageState& text, const platform::Surface& canvas);

// The `box` of the canvas as a new picture of its size: black where the
// canvas pixel is not `paper`, white elsewhere.
platform::Surface SaveInkBitmap(const platform::Surface& canvas, platform::ColorRef paper, const QRect& box);

// The picture as the bytes of a file of that format (not None); throws
// ExportWriteError naming `path` when the format's writer fails.
std::vector<std::uint8_t> EncodeImage(const platform::Surface& picture, ImageFormat format, const std::string& path);

// Writes the picture as a bitmap file to `tempBitmapPath`, then, when the
// extension of `path` names a format, as a file of that format to `path`:
// the outcome of that write. Nothing when the extension names no format
// (nothing is written at `path`). Throws ExportWriteError.
std::optional<platform::WriteOutcome> ExportImage(const platform::Surface& picture, const std::string& path,
                                                  const std::string& tempBitmapPath);

}  // namespace inkmoor::shell
