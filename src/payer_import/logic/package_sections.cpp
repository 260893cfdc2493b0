/*
 * Imports a payer's dictionary package by its description, writing each section to its table in
 * batches. Import lets CheckPackage refuse what the description cannot read, then takes the
 * section mappings in order: records pass accept, gather up to kBatch and go to a SectionWriter,
 * which keeps one record per key and hands lists of column values to its TableWriter. The
 * package_columns functions make the closures that turn a record into such a value. Closing
 * statements are only collected by Import; Committed runs them and must be called after the
 * transaction has ended.
 */
#include "payer_import/logic/package_sections.h"

#include "payer_import/logic/xsp_package.h"
#include "platform/postgres/db.h"
#include "platform/values/clock.h"
#include "platform/values/error.h"
#include "platform/values/format.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <map>
#include <set>

// The cut comes after the trimming, so a cut text may still end in a blank: " AB CD " with width 3
// gives "AB ". A field the record lacks reads as empty through QStringList::value.
QString PackageRecord::Text(int field, int width) const
{
    const QString text = fields_.value(field).trimmed();
    return width > 0 ? text.left(width) : text;
}

void PackageRecord::SetText(int field, const QString& text)
{
    // The list must reach the field before it can be indexed: setting field 5 of a record with 3
    // fields appends fields 3, 4 and 5 first. The field must not be negative.
    while (fields_.size() <= field)
        fields_ << QString();
    fields_[field] = text;
}

QString PackageRecord::Status(int field) const
{
    return Text(field) == u"N" ? "N" : "A";
}

QDateTime PackageRecord::StatusDate(int field) const
{
    // Unlike in ParseDotDate, an unreadable date does not stop the import; the record takes the
    // current time.
    const QDateTime date = ParseDateTime(Text(field).replace(u'T', u' '));
    return date.isValid() ? date : Now();
}

Variant ParseDotDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Variant::Null();
    // Month and day may have one digit and seconds may be missing: "2024.3.7 8:05" gives 8:05:00,
    // as an empty capture converts to 0. The pattern checks the shape alone; "2024.02.30" passes
    // it and is refused below as an invalid date.
    static const QRegularExpression kDate(R"(^(\d{4})\.(\d{1,2})\.(\d{1,2})(?:[ T](\d{1,2}):(\d{2})(?::(\d{2}))?)?$)");
    const QRegularExpressionMatch match = kDate.match(trimmed);
    const QDate date = match.hasMatch()
                           ? QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt())
                           : QDate();
    const QTime time = match.captured(4).isEmpty()
                           ? QTime(0, 0)
                           : QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        throw Error(QString("'%1' nie jest poprawną datą").arg(trimmed));
    return match.captured(4).isEmpty() ? Variant(date) : Variant(QDateTime(date, time));
}

namespace package_columns {

ColumnValue Field(int field, int width)
{
    // Captured by value, because the closure outlives this call: the section's mapping keeps it
    // for every record.
    return [=](const PackageRecord& record) { return Variant(record.Text(field, width)); };
}

ColumnValue Constant(Variant value)
{
    return [value = std::move(value)](const PackageRecord&) { return value; };
}

ColumnValue Status(int field)
{
    return [=](const PackageRecord& record) { return Variant(record.Status(field)); };
}

ColumnValue StatusDate(int field)
{
    return [=](const PackageRecord& record) { return Variant(record.StatusDate(field)); };
}

ColumnValue DotDate(int field)
{
    return [=](const PackageRecord& record) { return ParseDotDate(record.Text(field)); };
}

ColumnValue IntegerOrZero(int field)
{
    // toInt also fails on fractions and on overflow, so "12.5" and "3000000000" both become 0.
    return [=](const PackageRecord& record) {
        bool number = false;
        const int value = record.Text(field).toInt(&number);
        return Variant(number ? value : 0);
    };
}

} // namespace package_columns

namespace package_sql {

std::vector<int> NewIds(int count)
{
    if (count <= 0)
        return {};
    // generate_series yields one row per id, so nextval runs count times. A rollback does not
    // return these ids to the sequence.
    return db::Column<int>(R"sql(SELECT nextval('sysdbsequence') FROM generate_series(1, :0))sql", count);
}

} // namespace package_sql

namespace {

bool IsKey(ColumnUse use)
{
    return use == ColumnUse::Key || use == ColumnUse::NullableKey || use == ColumnUse::KeySource;
}

TableMapping TableOf(const SectionMapping& mapping)
{
    TableMapping table{.table = mapping.table, .columns = {}, .conditions = mapping.conditions};
    for (const SectionColumn& column : mapping.columns)
        table.columns.push_back({column.column, column.use, column.expression, column.updating});
    return table;
}

/// The statements of one section, made once.
class SectionWriter {
public:
    // Keeps a reference to the mapping and pointers into its columns, so the mapping must outlive
    // the writer with its columns unchanged. A column with an expression takes no value from the
    // record and is left out of carried_, whose order is that of the lists passed to table_.
    explicit SectionWriter(const SectionMapping& mapping) : mapping_(mapping), table_(TableOf(mapping))
    {
        for (const SectionColumn& column : mapping.columns)
            if (!column.expression)
                carried_.push_back(&column);
    }

    void Write(std::vector<PackageRecord>& batch) const
    {
        // Comes first, as it may change the fields from which the key, the required check and the
        // values are read.
        if (mapping_.prepare)
            mapping_.prepare(batch);
        // Within a batch the last record of a key wins, as it would record by record.
        std::map<QStringList, std::pair<size_t, bool>> last;
        for (size_t at = 0; at < batch.size(); ++at) {
            const PackageRecord& record = batch[at];
            const QChar operation = record.Operation();
            const bool deleting = !mapping_.deleting.isNull() && operation == mapping_.deleting;
            // A deletion is not held to the required fields. A record skipped here leaves an
            // earlier one with the same key in force.
            if (!deleting && (operation.isNull() || !mapping_.writing.contains(operation) || !HasRequired(record)))
                continue;
            // If a record to write at position 0 and one to delete at position 1 share a key, only
            // {1, true} remains. A mapping needs at least one key column: without it the records
            // would share an empty key and only the batch's last would be kept.
            last[KeyOf(record)] = {at, deleting};
        }
        std::vector<std::pair<size_t, bool>> order;
        for (const auto& [key, chosen] : last)
            order.push_back(chosen);
        // The map is ordered by key; sorting by position restores the package's order.
        std::sort(order.begin(), order.end());
        std::vector<Variant::List> written(carried_.size()), deleted(carried_.size());
        for (const auto& [at, deleting] : order)
            for (size_t column = 0; column < carried_.size(); ++column)
                (deleting ? deleted : written)[column].push_back(carried_[column]->value(batch[at]));
        // A key is in either the written or the deleted set, so the order of the two calls does
        // not decide which operation wins.
        table_.Upsert(std::move(written));
        table_.Delete(std::move(deleted));
        if (mapping_.follow)
            mapping_.follow(batch);
    }

private:
    bool HasRequired(const PackageRecord& record) const
    {
        return std::ranges::all_of(mapping_.required, [&](int field) { return !record.Text(field).isEmpty(); });
    }

    QStringList KeyOf(const PackageRecord& record) const
    {
        QStringList key;
        for (const SectionColumn* column : carried_)
            if (IsKey(column->use))
                key << column->value(record).AsString();
        return key;
    }

    const SectionMapping& mapping_;
    TableWriter table_;
    std::vector<const SectionColumn*> carried_;
};

} // namespace

std::vector<int> SectionPackageImport::CheckPackage(const TXSPPaczka& package) const
{
    const QString file = QFileInfo(package.FileName).fileName();
    // Throws whenever it is called, so the code after each check may rely on it, as front() and
    // *least do below.
    const auto refuse = [&](const QString& text) { throw Error("Plik: " + file + text); };
    if (package.PackageName.trimmed() != description_.kind)
        refuse("nie zawiera informacji o słownikach UE!");
    if (package.PackageKind != 1)
        refuse("Program nie obsługuje plików XSP w wersji: " + QString::number(package.PackageKind));
    if (package.DocumentCount != 1 || package.Documents.size() != 1)
        refuse("zawiera błędną liczbę dokumentów.");
    const TXSPDokument& document = *package.Documents.front();
    const int second = document.HeaderNumber2;
    const std::optional<std::vector<int>> least =
        second < 0 ? std::nullopt : description_.leastFields(document.HeaderNumber1, second);
    if (!least)
        refuse(QString("Program nie obsługuje dokumentów w wersji: %1.%2").arg(package.PackageKind).arg(second));
    if (document.SectionCount < description_.leastSections)
        refuse(" zawiera błędną liczbę sekcji.");
    // A later section's fault replaces an earlier one's.
    QString fault;
    std::vector<int> counts;
    // Stops at the shorter list, so counts[i] belongs to section i, but counts may be shorter than
    // the description's sections.
    for (size_t index = 0; index < least->size() && index < document.Sections.size(); ++index) {
        const TXSPSekcja& section = *document.Sections[index];
        if (section.FieldCount < (*least)[index])
            fault = QString("Błędna zawartość sekcji nr: %1").arg(index + 1);
        counts.push_back(section.HeaderNumber1);
    }
    if (!fault.isEmpty())
        refuse(fault);
    return counts;
}

QString SectionPackageImport::ReadSectionFirstValue(TXSPPaczka& package, int section)
{
    // Moves the package's reading position, which is why Import rewinds each section itself. A
    // failed read gives an empty text, not an error.
    if (package.SelectSectionReset(0, section, false) == kXspOk && package.ReadRecord(0, section, false) == kXspOk)
        return package.CurrentRecord.value(0).trimmed();
    return {};
}

QString SectionPackageImport::Import(TXSPPaczka& package, const QString& signature, const Progress& progress)
{
    const std::vector<int> counts = CheckPackage(package);
    const TXSPDokument& document = *package.Documents.front();
    const int main = document.HeaderNumber1, second = document.HeaderNumber2;
    const QString version = ReadSectionFirstValue(package, 0);

    const std::vector<SectionMapping> sections = description_.sections(main, second);
    // The counts are the header's word, not the records': they only scale the bar.
    qint64 total = 0;
    // A section mapped twice is counted twice, as it is also read twice; a negative count adds
    // nothing.
    for (const SectionMapping& section : sections)
        if (section.section < static_cast<int>(counts.size()))
            total += std::max(0, counts[static_cast<size_t>(section.section)]);
    const QString name = db::Scalar<QString>(
        R"sql(SELECT nazwa FROM wart_kodowa WHERE slownik = 'POZ_FTP_SYGN' AND kod = :0)sql", signature);
    progress(ProgressKind::Information,
             "Analiza pliku " + (name.isEmpty() ? signature : name) + ", wersja " + version + "...");

    qint64 done = 0;
    const auto advance = [&](int records) {
        done += records;
        // With a total of 2500, batches of 1000, 1000 and 500 show 40, 80 and 100. The cap covers
        // a header that states too few records, and a total of 0 must not be divided by. A true
        // answer from progress stops the import.
        if (progress(ProgressKind::Percent, {},
                     total > 0 ? static_cast<int>(std::min<qint64>(100, done * 100 / total)) : 100))
            throw Abort();
    };
    for (const SectionMapping& mapping : sections) {
        if (mapping.section >= static_cast<int>(document.Sections.size()))
            continue;
        const SectionWriter writer(mapping);
        std::vector<PackageRecord> batch;
        batch.reserve(kBatch);
        int read = 0;
        const auto flush = [&] {
            writer.Write(batch);
            advance(static_cast<int>(batch.size()));
            batch.clear();
        };
        // The rewind is needed because ReadSectionFirstValue has already read from section 0, and
        // an earlier mapping may have read this section to its end.
        if (const int code = package.SelectSectionReset(0, mapping.section, false); code != kXspOk)
            throw Error(XspErrorText(code));
        for (;;) {
            const int code = package.ReadRecord(0, mapping.section, false);
            if (code == kXspEndOfSection)
                break;
            if (code != kXspOk)
                throw Error(QString("Błąd odczytu sekcji nr %1: %2").arg(mapping.section + 1).arg(XspErrorText(code)));
            // Counted before accept, so a section whose records are all refused still has its
            // closing statement queued.
            ++read;
            PackageRecord record(package.CurrentRecord);
            if (mapping.accept && !mapping.accept(record))
                continue;
            batch.push_back(std::move(record));
            if (static_cast<int>(batch.size()) >= kBatch)
                flush();
        }
        if (!batch.empty())
            flush();
        if (read > 0 && !mapping.closing.isEmpty())
            closing_.push_back({mapping.table, mapping.closing});
    }
    return version;
}

void SectionPackageImport::Committed()
{
    // A reordering locks its table against every reader while it runs: inside the package's transaction it would
    // hold every desk's lookups until the last section was in, so it waits for the commit, and runs not at all
    // where the work is part of a larger transaction. Only the table's owner may reorder it; for anyone else, or
    // when it fails, the rows are just as good where they are.
    const auto closing = std::exchange(closing_, {});
    if (db::IsTransactionOpen())
        return;
    // Each statement has its own try, so that one table's failure does not keep the next from
    // being reordered.
    for (const auto& [table, statement] : closing)
        try {
            if (db::Scalar<bool>(R"sql(SELECT pg_has_role(c.relowner, 'USAGE') FROM pg_class c
                                        WHERE c.oid = CAST(:0 AS regclass))sql",
                                 QString(table)))
                db::Execute(statement);
        } catch (const Error&) {
        }
}
