#include "platform/files/workbook_formulas.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <cmath>
#include <optional>
#include <vector>

namespace workbook_formulas {

namespace {

quint16 U16(const QByteArray& bytes, qsizetype at)
{
    return at >= 0 && at + 2 <= bytes.size() ? qFromLittleEndian<quint16>(bytes.constData() + at) : 0;
}

quint32 U32(const QByteArray& bytes, qsizetype at)
{
    return at >= 0 && at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0;
}

/// `count` characters from `at`, each of one byte or, with the flag of wide characters, of two.
QString Characters(const QByteArray& data, qsizetype at, int count, bool wide)
{
    count = std::min<qsizetype>(count, (data.size() - at) / (wide ? 2 : 1));
    if (count <= 0)
        return {};
    if (!wide)
        return QString::fromLatin1(data.constData() + at, count);
    // Read unit by unit: the characters need not stand at an even address.
    QString text(count, Qt::Uninitialized);
    for (int index = 0; index < count; ++index)
        text[index] = QChar(U16(data, at + 2 * index));
    return text;
}

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kLastSector = 0xFFFFFFF9;

/// The streams of a compound file, the container of an Excel 97 workbook. Anything broken reads as no stream: the
/// workbook itself is then refused by FreeXL, or read without its formulas' results.
class CompoundFile {
public:
    explicit CompoundFile(QByteArray bytes) : bytes_(std::move(bytes))
    {
        if (!bytes_.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")) || bytes_.size() < 512)
            return;
        const int shift = U16(bytes_, 0x1E);
        if ((shift != 9 && shift != 12) || U16(bytes_, 0x20) != 6)
            return;
        sectorSize_ = 1 << shift;
        cutoff_ = U32(bytes_, 0x38);

        std::vector<quint32> fatSectors;
        for (int entry = 0; entry < 109; ++entry)
            fatSectors.push_back(U32(bytes_, 0x4C + 4 * entry));
        quint32 difat = U32(bytes_, 0x44);
        const int perSector = sectorSize_ / 4 - 1;
        // No more DIFAT sectors than the file has sectors, even when their chain runs in a circle.
        const qsizetype sectors = bytes_.size() / sectorSize_;
        for (quint32 read = 0; read < U32(bytes_, 0x48) && read < sectors && difat <= kLastSector; ++read) {
            const QByteArray sector = Sector(difat);
            if (sector.isEmpty())
                return;
            for (int entry = 0; entry < perSector; ++entry)
                fatSectors.push_back(U32(sector, 4 * entry));
            difat = U32(sector, 4 * perSector);
        }
        const quint32 fatCount = U32(bytes_, 0x2C);
        for (quint32 index = 0; index < fatCount && index < fatSectors.size(); ++index) {
            const QByteArray sector = Sector(fatSectors[index]);
            if (sector.isEmpty())
                return;
            for (int at = 0; at < sectorSize_; at += 4)
                fat_.push_back(U32(sector, at));
        }
        directory_ = Chain(U32(bytes_, 0x30), fat_, false).value_or(QByteArray());
        const QByteArray miniFat = Chain(U32(bytes_, 0x3C), fat_, false).value_or(QByteArray());
        for (int at = 0; at + 4 <= miniFat.size(); at += 4)
            miniFat_.push_back(U32(miniFat, at));
        // The root entry's stream holds the small streams.
        miniStream_ = Chain(U32(directory_, 0x74), fat_, false, U32(directory_, 0x78)).value_or(QByteArray());
    }

    std::optional<QByteArray> Stream(const QString& name) const
    {
        for (qsizetype entry = 0; entry + 128 <= directory_.size(); entry += 128) {
            const int length = U16(directory_, entry + 0x40);
            if (directory_[entry + 0x42] != 2 || length < 2 || length > 64)
                continue;
            const QString entryName = Characters(directory_, entry, length / 2 - 1, true);
            if (entryName.compare(name, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 size = U32(directory_, entry + 0x78);
            return size < cutoff_ ? Chain(U32(directory_, entry + 0x74), miniFat_, true, size)
                                  : Chain(U32(directory_, entry + 0x74), fat_, false, size);
        }
        return std::nullopt;
    }

private:
    QByteArray Sector(quint32 number) const
    {
        const qsizetype at = (qsizetype(number) + 1) * sectorSize_;
        return number <= kLastSector && at + sectorSize_ <= bytes_.size() ? bytes_.mid(at, sectorSize_) : QByteArray();
    }

    /// The sectors of a chain in order, cut to `size`; nothing for a chain that breaks off or runs in a circle.
    std::optional<QByteArray> Chain(quint32 start, const std::vector<quint32>& table, bool mini,
                                    std::optional<quint32> size = std::nullopt) const
    {
        QByteArray data;
        quint32 sector = start;
        for (size_t steps = 0; sector != kEndOfChain; ++steps) {
            if (sector >= table.size() || steps > table.size())
                return std::nullopt;
            const QByteArray piece = mini ? miniStream_.mid(qsizetype(sector) * 64, 64) : Sector(sector);
            if (piece.isEmpty())
                return std::nullopt;
            data += piece;
            if (size && quint32(data.size()) >= *size)
                break;
            sector = table[sector];
        }
        if (size && quint32(data.size()) < *size)
            return std::nullopt;
        return size ? data.left(*size) : data;
    }

    QByteArray bytes_;
    int sectorSize_ = 512;
    quint32 cutoff_ = 4096;
    std::vector<quint32> fat_, miniFat_;
    QByteArray directory_, miniStream_;
};

struct Record {
    quint16 type = 0;
    QByteArray data;
};

/// The records of one substream, from its BOF to its EOF.
std::vector<Record> Substream(const QByteArray& stream, qsizetype at)
{
    std::vector<Record> records;
    while (at + 4 <= stream.size()) {
        const quint16 type = U16(stream, at), length = U16(stream, at + 2);
        if (at + 4 + length > stream.size())
            break;
        records.push_back({type, stream.mid(at + 4, length)});
        at += 4 + length;
        if (type == 0x000A)
            break;
    }
    return records;
}

/// A STRING record's text, which CONTINUE records may carry on, each with a flag byte of its own.
std::optional<QString> StringResult(const std::vector<Record>& records, size_t index)
{
    const QByteArray& data = records[index].data;
    const int count = U16(data, 0);
    QString text;
    QByteArray piece = data.mid(2);
    while (text.size() < count && !piece.isEmpty()) {
        const bool wide = piece[0] & 1;
        text += Characters(piece, 1, count - int(text.size()), wide);
        piece.clear();
        if (text.size() < count && index + 1 < records.size() && records[index + 1].type == 0x003C)
            piece = records[++index].data;
    }
    return text.size() == count ? std::optional(text) : std::nullopt;
}

/// What Polish Excel shows for the error codes of a formula.
QString ErrorName(quint8 code)
{
    switch (code) {
    case 0x00: return "#ZERO!";
    case 0x07: return "#DZIEL/0!";
    case 0x0F: return "#ARG!";
    case 0x17: return "#ADR!";
    case 0x1D: return "#NAZWA?";
    case 0x24: return "#LICZBA!";
    case 0x2A: return "#N/D";
    default: return QString("#%1").arg(code);
    }
}

bool IsDateFormat(int id, QString format)
{
    if ((id >= 14 && id <= 22) || (id >= 45 && id <= 47))
        return true;
    // Quoted text, escaped characters and bracketed colours or locales say nothing of dates; [h], [m] and [s] do.
    static const QRegularExpression kNoise(R"("[^"]*"|\\.|_.|\*.|\[(?![hms]+\])[^\]]*\])");
    format.remove(kNoise);
    return format.contains(QRegularExpression("[dmyhs]", QRegularExpression::CaseInsensitiveOption));
}

QString CalendarText(double serial, bool from1904)
{
    const double days = std::floor(serial);
    const int seconds = int(std::lround((serial - days) * 86400));
    // Excel counts a 29 February 1900 that never was.
    const QDate base = from1904 ? QDate(1904, 1, 1) : days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QDateTime at(base.addDays(qint64(days)), QTime(0, 0));
    const QDateTime reading = at.addSecs(seconds);
    if (days == 0)
        return reading.time().toString("hh:mm:ss");
    return seconds == 0 ? reading.date().toString("yyyy-MM-dd") : reading.toString("yyyy-MM-dd hh:mm:ss");
}

/// The sheets that hold formulas, in the workbook's order.
std::vector<std::pair<QString, SheetResults>> ReadSheets(const QString& path)
{
    // Workbooks that people fill in are far smaller; a larger file is read by FreeXL alone.
    constexpr qint64 kLargest = 256LL * 1024 * 1024;
    QFile file(path);
    if (file.size() > kLargest || !file.open(QIODevice::ReadOnly))
        return {};
    const CompoundFile compound(file.readAll());
    const std::optional<QByteArray> stream = compound.Stream("Workbook");
    if (!stream)
        return {};

    const std::vector<Record> globals = Substream(*stream, 0);
    // Older workbooks than Excel 97 keep their texts in a code page: FreeXL alone reads them.
    if (globals.empty() || globals[0].type != 0x0809 || U16(globals[0].data, 0) != 0x0600)
        return {};
    bool from1904 = false;
    // A program that calculates the formulas says so with the RECALCID record. A workbook written without it (by a
    // library that leaves the calculating to whoever opens the file) keeps in each formula the blank that means no
    // result, not an empty text.
    bool calculated = false;
    std::vector<int> cellFormats;
    std::map<int, QString> formats;
    std::vector<std::pair<quint32, QString>> sheets;
    for (const Record& record : globals) {
        switch (record.type) {
        case 0x002F: return {}; // Enciphered.
        case 0x0022: from1904 = U16(record.data, 0) == 1; break;
        case 0x01C1: calculated = true; break;
        case 0x00E0: cellFormats.push_back(U16(record.data, 2)); break;
        case 0x041E:
            formats[U16(record.data, 0)] =
                Characters(record.data, 5, U16(record.data, 2), record.data.size() > 4 && (record.data[4] & 1));
            break;
        case 0x0085:
            if (record.data.size() >= 8)
                sheets.emplace_back(U32(record.data, 0),
                                    Characters(record.data, 8, quint8(record.data[6]), record.data[7] & 1));
            break;
        }
    }
    const auto isDate = [&](int xf) {
        if (xf < 0 || xf >= int(cellFormats.size()))
            return false;
        const int id = cellFormats[size_t(xf)];
        return IsDateFormat(id, formats.count(id) ? formats[id] : QString());
    };

    std::vector<std::pair<QString, SheetResults>> results;
    for (const auto& [offset, name] : sheets) {
        const std::vector<Record> records = Substream(*stream, offset);
        SheetResults sheet;
        for (size_t index = 0; index < records.size(); ++index) {
            const QByteArray& data = records[index].data;
            if (records[index].type != 0x0006 || data.size() < 20)
                continue;
            const std::pair<unsigned, unsigned> place{U16(data, 0), U16(data, 2)};
            if (U16(data, 12) != 0xFFFF) {
                const double number = qFromLittleEndian<double>(data.constData() + 6);
                sheet[place] = isDate(U16(data, 4)) ? Result(CalendarText(number, from1904)) : Result(number);
                continue;
            }
            switch (quint8(data[6])) {
            case 0: {
                // The text follows in a STRING record, after the records of a shared or array formula, if any.
                size_t next = index + 1;
                while (next < records.size() && records[next].type != 0x0207 && records[next].type != 0x0006 &&
                       records[next].type != 0x000A)
                    ++next;
                const std::optional<QString> text =
                    next < records.size() && records[next].type == 0x0207 ? StringResult(records, next) : std::nullopt;
                sheet[place] =
                    text ? Result(*text) : Result(Unreadable{"nie można odczytać tekstu, który daje formuła"});
                break;
            }
            case 1: sheet[place] = double(data[8] ? 1 : 0); break;
            case 2: sheet[place] = Unreadable{"formuła daje błąd " + ErrorName(quint8(data[8]))}; break;
            case 3:
                sheet[place] = calculated ? Result(QString())
                                          : Result(Unreadable{"formuła nie ma zapisanego wyniku (plik zapisano bez "
                                                              "przeliczenia formuł)",
                                                              true});
                break;
            default: sheet[place] = Unreadable{"nie można odczytać wyniku formuły"};
            }
        }
        if (!sheet.empty())
            results.emplace_back(name, std::move(sheet));
    }
    return results;
}

} // namespace

std::map<QString, SheetResults> Read(const QString& path)
{
    std::map<QString, SheetResults> results;
    for (auto& [name, sheet] : ReadSheets(path))
        results.emplace(name, std::move(sheet));
    return results;
}

std::optional<Place> FirstUncalculated(const QString& path)
{
    for (const auto& [name, sheet] : ReadSheets(path))
        for (const auto& [place, result] : sheet)
            if (const auto* unreadable = std::get_if<Unreadable>(&result); unreadable && unreadable->uncalculated)
                return Place{name, place.first, place.second};
    return std::nullopt;
}

} // namespace workbook_formulas
