/*
 * Packs and unpacks bzip2 in memory through libarchive, using its raw format, which holds one
 * nameless entry and adds no archive structure. Results of libarchive's steps go through Check,
 * which turns a failure into an Error, and the smart pointers free the handles on every path.
 */
#include "platform/files/bzip2.h"

#include "platform/values/error.h"

#include <archive.h>
#include <archive_entry.h>

#include <memory>

namespace {

using Archive = std::unique_ptr<archive, int (*)(archive*)>;

void Check(const Archive& stream, la_ssize_t result)
{
    // Warnings are negative too and raise as well. End of file and byte counts are positive and
    // pass.
    if (result < ARCHIVE_OK)
        throw Error(QString("Błąd danych bzip2: %1").arg(archive_error_string(stream.get())));
}

la_ssize_t Append(archive*, void* target, const void* bytes, size_t size)
{
    static_cast<QByteArray*>(target)->append(static_cast<const char*>(bytes), qsizetype(size));
    // Reporting the full size tells libarchive that nothing is left to write again.
    return la_ssize_t(size);
}

} // namespace

QByteArray CompressBzip2(const QByteArray& bytes)
{
    QByteArray packed;
    const Archive writer(archive_write_new(), archive_write_free);
    Check(writer, archive_write_add_filter_bzip2(writer.get()));
    Check(writer, archive_write_set_format_raw(writer.get()));
    // Keeps libarchive from padding the last block with zeros after the bzip2 data.
    Check(writer, archive_write_set_bytes_in_last_block(writer.get(), 1));
    Check(writer, archive_write_open(writer.get(), &packed, nullptr, Append, nullptr));

    const std::unique_ptr<archive_entry, void (*)(archive_entry*)> entry(archive_entry_new(), archive_entry_free);
    // The raw format accepts only a regular file as its entry.
    archive_entry_set_filetype(entry.get(), AE_IFREG);
    Check(writer, archive_write_header(writer.get(), entry.get()));
    if (!bytes.isEmpty())
        Check(writer, archive_write_data(writer.get(), bytes.constData(), bytes.size()));
    // The last compressed bytes reach `packed` only here, so it comes before the return and its
    // failure is checked.
    Check(writer, archive_write_close(writer.get()));
    return packed;
}

QByteArray DecompressBzip2(const QByteArray& bytes)
{
    const Archive reader(archive_read_new(), archive_read_free);
    Check(reader, archive_read_support_filter_bzip2(reader.get()));
    Check(reader, archive_read_support_format_raw(reader.get()));
    // The raw format does not take an empty stream; with this one, packed empty data unpack to an
    // empty result.
    Check(reader, archive_read_support_format_empty(reader.get()));
    Check(reader, archive_read_open_memory(reader.get(), bytes.constData(), bytes.size()));
    // The raw format would pass uncompressed bytes through as they are, so the outermost filter is
    // checked.
    if (archive_filter_code(reader.get(), 0) != ARCHIVE_FILTER_BZIP2)
        throw Error("Dane nie są w formacie bzip2.");

    archive_entry* entry = nullptr;
    const int header = archive_read_next_header(reader.get(), &entry);
    Check(reader, header);
    QByteArray unpacked;
    char block[64 * 1024];
    for (bool more = header != ARCHIVE_EOF; more;) {
        const la_ssize_t size = archive_read_data(reader.get(), block, sizeof block);
        Check(reader, size);
        unpacked.append(block, size);
        more = size > 0;
    }
    return unpacked;
}
