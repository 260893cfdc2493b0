/*
 * Lists scanners and scans pages through SANE's blocking calls. Acquire starts SANE, opens the
 * device and lets ScanPage run start, parameters and read for each page, while ToImage turns the
 * raw bytes into a QImage. Two guard objects undo the start and the opening when a scan ends or
 * throws. Only one page's raw bytes are held at a time, but the finished images stay in memory
 * until the scan is over.
 */
#include "platform/devices/scanner.h"

#include <sane/sane.h>
#include <sane/saneopts.h>

#include <cstring>

namespace {

/// SANE is initialised once for each use and left again, so that a scanner plugged in meanwhile is found.
class SaneLibrary {
public:
    SaneLibrary() { ok_ = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~SaneLibrary()
    {
        // sane_exit may only follow a sane_init that succeeded.
        if (ok_)
            sane_exit();
    }
    SaneLibrary(const SaneLibrary&) = delete;
    bool Ok() const { return ok_; }

private:
    bool ok_ = false;
};

// Owns one open handle. A failed opening leaves it null instead of throwing, so the caller tests
// Handle() before use.
class Device {
public:
    explicit Device(const QString& name)
    {
        if (sane_open(name.toUtf8().constData(), &handle_) != SANE_STATUS_GOOD)
            handle_ = nullptr;
    }
    ~Device()
    {
        if (handle_) {
            // Ends a scan still under way, as after an exception in the middle of a page, before
            // the handle is closed.
            sane_cancel(handle_);
            sane_close(handle_);
        }
    }
    Device(const Device&) = delete;
    SANE_Handle Handle() const { return handle_; }

private:
    SANE_Handle handle_ = nullptr;
};

QString StatusText(SANE_Status status)
{
    return QString::fromUtf8(sane_strstatus(status));
}

/// One frame of gray or colour, in 1, 8 or 16 bits.
QImage ToImage(const SANE_Parameters& parameters, const QByteArray& data)
{
    const int width = parameters.pixels_per_line;
    const int bpl = parameters.bytes_per_line;
    // Counted from the bytes received, since SANE may not know the number of lines beforehand. An
    // incomplete last line is dropped: 8,421,600 bytes at 2552 a line give 3300 lines.
    const int height = bpl > 0 ? static_cast<int>(data.size() / bpl) : 0;
    if (width <= 0 || height <= 0)
        throw ScanFailure("Skaner nie przekazał obrazu.");
    const bool gray = parameters.format == SANE_FRAME_GRAY;
    if (!gray && parameters.format != SANE_FRAME_RGB)
        throw ScanFailure("Nieobsługiwany format obrazu skanera.");
    QImage image(width, height, gray ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    for (int y = 0; y < height; ++y) {
        // Source lines are bytes_per_line apart and may be padded, while QImage aligns its own
        // lines, so both line starts are found anew for each y.
        const uchar* line = bytes + qsizetype(y) * bpl;
        uchar* out = image.scanLine(y);
        const int samples = gray ? width : width * 3;
        for (int x = 0; x < samples; ++x) {
            switch (parameters.depth) {
            case 1: // a set bit is black
                // The leftmost pixel is the highest bit: x = 10 reads byte 1 with the mask 0x20.
                out[x] = (line[x / 8] & (0x80 >> (x % 8))) ? 0 : 255;
                break;
            case 8:
                out[x] = line[x];
                break;
            case 16:
                // Keeps the high byte of a sample in the machine's byte order: 0x1234 becomes
                // 0x12.
                out[x] = line[2 * x + (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? 1 : 0)];
                break;
            default:
                throw ScanFailure("Nieobsługiwana głębia obrazu skanera.");
            }
        }
    }
    return image;
}

enum class Page { Scanned, NoMore };

Page ScanPage(SANE_Handle handle, std::vector<QImage>& pages)
{
    const SANE_Status started = sane_start(handle);
    // An empty feeder is a normal end only after at least one page. On the first page it goes on
    // to the error below.
    if (started == SANE_STATUS_NO_DOCS && !pages.empty())
        return Page::NoMore;
    if (started != SANE_STATUS_GOOD)
        throw ScanFailure(StatusText(started));
    // Asked after sane_start, when the values hold for the frame being read and are no longer an
    // estimate.
    SANE_Parameters parameters;
    if (const SANE_Status status = sane_get_parameters(handle, &parameters); status != SANE_STATUS_GOOD)
        throw ScanFailure(StatusText(status));
    QByteArray data;
    if (parameters.lines > 0 && parameters.bytes_per_line > 0)
        data.reserve(qsizetype(parameters.lines) * parameters.bytes_per_line);
    SANE_Byte buffer[64 * 1024];
    for (;;) {
        SANE_Int length = 0;
        // A read may deliver less than the buffer holds, so `length` counts and only EOF ends the
        // frame.
        const SANE_Status status = sane_read(handle, buffer, sizeof buffer, &length);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD)
            throw ScanFailure(StatusText(status));
        data.append(reinterpret_cast<const char*>(buffer), length);
    }
    pages.push_back(ToImage(parameters, data));
    return Page::Scanned;
}

} // namespace

std::vector<ScannerSource> scanner::ListSources()
{
    SaneLibrary sane;
    if (!sane.Ok())
        return {};
    const SANE_Device** devices = nullptr;
    if (sane_get_devices(&devices, SANE_TRUE) != SANE_STATUS_GOOD || !devices)
        return {};
    std::vector<ScannerSource> sources;
    // The list ends with a null pointer and belongs to SANE, so the texts are copied before `sane`
    // leaves it.
    for (const SANE_Device** device = devices; *device; ++device)
        sources.push_back({QString::fromUtf8((*device)->name),
                           QString::fromUtf8((*device)->vendor) + ' ' + QString::fromUtf8((*device)->model)});
    return sources;
}

std::vector<QImage> scanner::Acquire(const QString& source, const std::function<bool(int)>& another)
{
    SaneLibrary sane;
    if (!sane.Ok())
        throw ScanStartFailure("SANE");
    // Declared after `sane`, so it is closed before sane_exit runs, also when a scan throws.
    Device device(source);
    if (!device.Handle())
        throw ScanStartFailure(source);
    std::vector<QImage> pages;
    // `another` is asked only after a page has been stored, with that page counted, and not at all
    // once the feeder is empty.
    while (ScanPage(device.Handle(), pages) == Page::Scanned && another(static_cast<int>(pages.size()))) {
    }
    return pages;
}
