// Pictures as files: JPEG with a quality, multi-page TIFF, and PDF with a page for each picture.
#pragma once

#include <QByteArray>
#include <QImage>

#include <vector>

namespace image_files {

/// `quality` from 0 to 100.
QByteArray Jpeg(const QImage& image, int quality);
/// Each picture a page of its own size, drawn as a JPEG of that quality.
QByteArray Pdf(const std::vector<QImage>& pages, int quality);
/// Lossless. Raises when the encoder fails.
QByteArray Tiff(const std::vector<QImage>& pages);
/// How many pages a TIFF holds; 0 for what is none.
int TiffPageCount(const QByteArray& tiff);

} // namespace image_files
