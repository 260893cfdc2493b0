/*
 * Encodes pictures to JPEG, PDF and TIFF wholly in memory, and counts the pages of a TIFF. JPEG
 * and PDF are written by Qt into a QBuffer, and each PDF page passes through the JPEG encoder
 * first. TIFF goes through libtiff, whose callbacks work on a MemoryFile: a byte array and one
 * position that reading, writing and seeking share. libtiff holds only a pointer to that
 * MemoryFile, so it must outlive the TIFF handle, and the handle must be closed before the written
 * bytes are used.
 */
#include "platform/files/image_files.h"

#include "platform/values/error.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <tiffio.h>

#include <cstring>

namespace {

constexpr int kDotsPerInch = 150;

/// A TIFF in memory: libtiff reads and writes through these.
struct MemoryFile {
    QByteArray bytes;
    toff_t position = 0;
};

tsize_t Read(thandle_t handle, tdata_t data, tsize_t size)
{
    auto& file = *static_cast<MemoryFile*>(handle);
    // Seek may leave the position past the end; the count is then 0, not negative. With 100 bytes
    // and the position at 90, a request for 20 gives 10.
    const tsize_t available = std::max<tsize_t>(0, tsize_t(file.bytes.size()) - tsize_t(file.position));
    const tsize_t count = std::min(size, available);
    std::memcpy(data, file.bytes.constData() + file.position, size_t(count));
    file.position += toff_t(count);
    return count;
}

tsize_t Write(thandle_t handle, tdata_t data, tsize_t size)
{
    auto& file = *static_cast<MemoryFile*>(handle);
    // The array grows only when the write passes its end, so that libtiff can go back and patch an
    // offset without losing what follows. In a file of 50 bytes, 100 bytes written at position 8
    // make it 108 long.
    const qsizetype end = qsizetype(file.position) + qsizetype(size);
    if (end > file.bytes.size())
        file.bytes.resize(end);
    std::memcpy(file.bytes.data() + file.position, data, size_t(size));
    file.position += toff_t(size);
    return size;
}

toff_t Seek(thandle_t handle, toff_t offset, int whence)
{
    auto& file = *static_cast<MemoryFile*>(handle);
    // SEEK_SET is the remaining case, with base 0.
    const toff_t base = whence == SEEK_CUR ? file.position : whence == SEEK_END ? toff_t(file.bytes.size()) : 0;
    file.position = base + offset;
    return file.position;
}

// Nothing is released here: the bytes belong to the caller's MemoryFile and are still there after
// TIFFClose.
int Close(thandle_t)
{
    return 0;
}

toff_t Size(thandle_t handle)
{
    return toff_t(static_cast<MemoryFile*>(handle)->bytes.size());
}

// The 0 tells libtiff that the file cannot be mapped, so it goes through Read instead and Unmap
// has nothing to undo.
int Map(thandle_t, tdata_t*, toff_t*)
{
    return 0;
}

void Unmap(thandle_t, tdata_t, toff_t) {}

TIFF* OpenMemory(MemoryFile& file, const char* mode)
{
    return TIFFClientOpen("memory", mode, &file, Read, Write, Seek, Close, Size, Map, Unmap);
}

} // namespace

QByteArray image_files::Jpeg(const QImage& image, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", quality);
    return bytes;
}

QByteArray image_files::Pdf(const std::vector<QImage>& pages, int quality)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setResolution(kDotsPerInch);
    // Without margins the painter's origin is the corner of the page, and the picture fills it
    // exactly.
    writer.setPageMargins({});
    writer.setCreator("Tavrel");
    QPainter painter;
    for (size_t i = 0; i < pages.size(); ++i) {
        // Through JPEG, so that the quality setting tells in the file's size as it does for a JPEG scan.
        QImage page;
        page.loadFromData(Jpeg(pages[i], quality), "JPEG");
        // Pixels to millimetres at the writer's resolution, so that one pixel drawn is one dot:
        // 1500 pixels across give 1500 * 25.4 / 150 = 254 mm.
        const QSizeF size(page.width() * 25.4 / kDotsPerInch, page.height() * 25.4 / kDotsPerInch);
        // Set before the page is begun, because a page takes the size in force when it starts.
        writer.setPageSize(QPageSize(size, QPageSize::Millimeter));
        // Beginning to paint opens the first page by itself; newPage there would leave a blank
        // page in front.
        if (i == 0)
            painter.begin(&writer);
        else
            writer.newPage();
        painter.drawImage(QPointF(0, 0), page);
    }
    // Ending the painter writes the closing part of the PDF, so it must come before the bytes are
    // returned. Without pages it was never begun.
    if (painter.isActive())
        painter.end();
    return bytes;
}

QByteArray image_files::Tiff(const std::vector<QImage>& pages)
{
    MemoryFile file;
    TIFF* tiff = OpenMemory(file, "w");
    if (!tiff)
        throw Error("Wystąpił błąd w trakcie zapisu obrazu do formatu TIFF.");
    bool ok = true;
    for (size_t i = 0; i < pages.size() && ok; ++i) {
        // Three bytes a pixel in the order red, green, blue, as the tags below declare.
        const QImage page = pages[i].convertToFormat(QImage::Format_RGB888);
        // The strip size comes last because libtiff works it out from the width, samples and bits
        // already set. The chain stops at the first tag refused.
        ok = TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, uint32_t(page.width())) &&
             TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, uint32_t(page.height())) &&
             TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3) && TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8) &&
             TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB) &&
             TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
             TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW) &&
             TIFFSetField(tiff, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE) &&
             TIFFSetField(tiff, TIFFTAG_PAGENUMBER, uint16_t(i), uint16_t(pages.size())) &&
             TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
        // Row by row, since QImage may pad its rows to a multiple of four bytes, which the TIFF
        // must not contain.
        for (int y = 0; y < page.height() && ok; ++y)
            ok = TIFFWriteScanline(tiff, const_cast<uchar*>(page.constScanLine(y)), uint32_t(y), 0) >= 0;
        // Finishes this page and starts an empty directory, which is why all the tags are set
        // again for the next one.
        ok = ok && TIFFWriteDirectory(tiff);
    }
    // Closed before the result is looked at, so that a failure frees the handle too.
    TIFFClose(tiff);
    if (!ok)
        throw Error("Wystąpił błąd w trakcie zapisu obrazu do formatu TIFF.");
    return file.bytes;
}

int image_files::TiffPageCount(const QByteArray& tiff)
{
    MemoryFile file{tiff};
    TIFFSetWarningHandler(nullptr);
    TIFF* opened = OpenMemory(file, "r");
    if (!opened)
        return 0;
    int pages = 0;
    // Opening for reading has already loaded the first directory, so it is counted before the next
    // is asked for.
    do
        ++pages;
    while (TIFFReadDirectory(opened));
    TIFFClose(opened);
    return pages;
}
