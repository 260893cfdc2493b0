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

QString PackageRecord::Text(int field, int width) const
{
    const QString text = fields_.value(field).trimmed();
    return width > 0 ? text.left(width) : text;
}

void PackageRecord::SetText(int field, const QString& text)
{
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
    const QDateTime date = ParseDateTime(Text(field).replace(u'T', u' '));
    return date.isValid() ? date : Now();
}

Variant ParseDotDate(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return Variant::Null();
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
    return [=](const PackageRecord& record) {
        bool number = false;
        const int value = record.Text(field).toInt(&number);
        return Variant(number ? value : 0);
    };
}

} // namespace package_columns

namespace package_sql {

Variant Column(const std::vector<PackageRecord>& records, const ColumnValue& value)
{
    Variant::List cells;
    cells.reserve(records.size());
    for (const PackageRecord& record : records) {
        Variant cell = value(record);
        cells.push_back(cell.IsBlank() ? Variant::Null() : std::move(cell));
    }
    return Variant(std::move(cells));
}

std::vector<int> NewIds(int count)
{
    if (count <= 0)
        return {};
    return db::Column<int>(R"sql(SELECT nextval('sysdbsequence') FROM generate_series(1, :0))sql", count);
}

} // namespace package_sql

namespace {

bool IsKey(ColumnUse use)
{
    return use == ColumnUse::Key || use == ColumnUse::NullableKey;
}

QString Quoted(const char* name)
{
    return '"' + QString(name) + '"';
}

/// The types of a table's columns, for the casts of the text arrays.
std::map<QString, QString> ColumnTypes(const QString& table)
{
    std::map<QString, QString> types;
    for (const db::Row& row : db::Rows(R"sql(SELECT a.attname, format_type(a.atttypid, a.atttypmod)
                                               FROM pg_attribute a
                                              WHERE a.attrelid = CAST(:0 AS regclass) AND a.attnum > 0
                                                AND NOT a.attisdropped)sql",
                                       table.toLower()))
        types[row[0].AsString()] = row[1].AsString();
    return types;
}

/// The statements of one section, made once.
class SectionWriter {
public:
    explicit SectionWriter(const SectionMapping& mapping) : mapping_(mapping)
    {
        const std::map<QString, QString> types = ColumnTypes(mapping.table);
        QStringList unnested, aliases, typed, expressions, keyMatch, updates, inserted, deletedKeys;
        int parameter = 0;
        for (const SectionColumn& column : mapping.columns) {
            const QString name = Quoted(column.column);
            if (column.expression) {
                expressions << QString("(%1) AS %2").arg(column.expression, name);
            } else {
                const auto type = types.find(QString(column.column).toLower());
                const QString cast = type == types.end() ? "text" : type->second;
                unnested << QString(":%1::text[]").arg(parameter);
                aliases << QString("c%1").arg(parameter);
                typed << QString("CAST(u.c%1 AS %2) AS %3").arg(parameter).arg(cast, name);
                carried_.push_back(&column);
                ++parameter;
            }
            if (column.use == ColumnUse::Key)
                keyMatch << QString("t.%1 = f.%1").arg(name);
            else if (column.use == ColumnUse::NullableKey)
                keyMatch << QString("t.%1 IS NOT DISTINCT FROM f.%1").arg(name);
            if (column.use == ColumnUse::Written)
                updates << (column.updating ? QString("%1 = %2").arg(name, column.updating)
                                            : QString("%1 = f.%1").arg(name));
            if (column.use != ColumnUse::Source && column.use != ColumnUse::KeySource)
                inserted << name;
        }
        Q_ASSERT(!keyMatch.isEmpty());
        const QString table = mapping.table;
        const QString source =
            QString(
                "WITH u AS (SELECT * FROM unnest(%1) AS u(%2)), s AS (SELECT %3 FROM u), e AS (SELECT s.*%4 FROM s), "
                "f AS (SELECT * FROM e AS s%5)")
                .arg(unnested.join(", "), aliases.join(", "), typed.join(", "),
                     expressions.isEmpty() ? QString() : ", " + expressions.join(", "),
                     mapping.conditions.empty()
                         ? QString()
                         : " WHERE " + QStringList(mapping.conditions.begin(), mapping.conditions.end()).join(" AND "));
        const QString match = keyMatch.join(" AND ");
        const QString changed = updates.isEmpty()
                                    ? QString()
                                    : QString(", changed AS (UPDATE %1 AS t SET %2 FROM f WHERE %3 RETURNING 1)")
                                          .arg(table, updates.join(", "), match);
        QStringList fromF;
        for (const QString& name : inserted)
            fromF << "f." + name;
        upsert_ = source + changed +
                  QString(" INSERT INTO %1 (%2) SELECT %3 FROM f WHERE NOT EXISTS (SELECT 1 FROM %1 AS t WHERE %4)")
                      .arg(table, inserted.join(", "), fromF.join(", "), match);
        if (!mapping.deleting.isNull())
            delete_ = source + QString(" DELETE FROM %1 AS t USING f WHERE %2").arg(table, match);
    }

    void Write(std::vector<PackageRecord>& batch) const
    {
        if (mapping_.prepare)
            mapping_.prepare(batch);
        std::vector<PackageRecord> written, deleted;
        // Within a batch the last record of a key wins, as it would record by record.
        std::map<QStringList, std::pair<bool, size_t>> last;
        for (size_t at = 0; at < batch.size(); ++at) {
            const PackageRecord& record = batch[at];
            const QChar operation = record.Operation();
            const bool deleting = !mapping_.deleting.isNull() && operation == mapping_.deleting;
            if (!deleting && (operation.isNull() || !mapping_.writing.contains(operation) || !HasRequired(record)))
                continue;
            last[KeyOf(record)] = {deleting, at};
        }
        std::vector<std::pair<size_t, bool>> order;
        for (const auto& [key, chosen] : last)
            order.emplace_back(chosen.second, chosen.first);
        std::sort(order.begin(), order.end());
        for (const auto& [at, deleting] : order)
            (deleting ? deleted : written).push_back(batch[at]);
        Run(upsert_, written);
        Run(delete_, deleted);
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
            if (IsKey(column->use) || column->use == ColumnUse::KeySource)
                key << column->value(record).AsString();
        return key;
    }

    void Run(const QString& statement, const std::vector<PackageRecord>& records) const
    {
        if (records.empty() || statement.isEmpty())
            return;
        db::Statement prepared;
        prepared.text = statement;
        for (const SectionColumn* column : carried_)
            prepared.params.Add(package_sql::Column(records, column->value));
        db::Run(prepared);
    }

    const SectionMapping& mapping_;
    std::vector<const SectionColumn*> carried_;
    QString upsert_, delete_;
};

} // namespace

QString SectionPackageImport::Import(TXSPPaczka& package, const QString& signature, const Progress& progress)
{
    const QString file = QFileInfo(package.FileName).fileName();
    const auto refuse = [&](const QString& text) { throw Error("Plik: " + file + text); };
    if (package.PackageName.trimmed() != description_.kind)
        refuse("nie zawiera informacji o słownikach UE!");
    if (package.PackageKind != 1)
        refuse("Program nie obsługuje plików XSP w wersji: " + QString::number(package.PackageKind));
    if (package.DocumentCount != 1 || package.Documents.size() != 1)
        refuse("zawiera błędną liczbę dokumentów.");
    const TXSPDokument& document = *package.Documents.front();
    const int main = document.HeaderNumber1, second = document.HeaderNumber2;
    const std::optional<std::vector<int>> least = second < 0 ? std::nullopt : description_.leastFields(main, second);
    if (!least)
        refuse(QString("Program nie obsługuje dokumentów w wersji: %1.%2").arg(package.PackageKind).arg(second));
    if (document.SectionCount < description_.leastSections)
        refuse(" zawiera błędną liczbę sekcji.");
    QString fault;
    std::vector<int> counts;
    for (size_t index = 0; index < least->size() && index < document.Sections.size(); ++index) {
        const TXSPSekcja& section = *document.Sections[index];
        if (section.FieldCount < (*least)[index])
            fault = QString("Błędna zawartość sekcji nr: %1").arg(index + 1);
        counts.push_back(section.HeaderNumber1);
    }
    if (!fault.isEmpty())
        refuse(fault);

    QString version;
    if (package.SelectSectionReset(0, 0, false) == kXspOk && package.ReadRecord(0, 0, false) == kXspOk)
        version = package.CurrentRecord.value(0).trimmed();

    const std::vector<SectionMapping> sections = description_.sections(main, second);
    int total = 0;
    for (const SectionMapping& section : sections)
        total += section.section < static_cast<int>(counts.size()) ? counts[section.section] : 0;
    const QString name = db::Scalar<QString>(
        R"sql(SELECT nazwa FROM wart_kodowa WHERE slownik = 'POZ_FTP_SYGN' AND kod = :0)sql", signature);
    progress(ProgressKind::Information,
             "Analiza pliku " + (name.isEmpty() ? signature : name) + ", wersja " + version + "...");

    int done = 0;
    const auto advance = [&](int records) {
        done += records;
        if (progress(ProgressKind::Percent, {}, total > 0 ? std::min(100, done * 100 / total) : 100))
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
        if (const int code = package.SelectSectionReset(0, mapping.section, false); code != kXspOk)
            throw Error(XspErrorText(code));
        for (;;) {
            const int code = package.ReadRecord(0, mapping.section, false);
            if (code == kXspEndOfSection)
                break;
            if (code != kXspOk)
                throw Error(QString("Błąd odczytu sekcji nr %1: %2").arg(mapping.section + 1).arg(XspErrorText(code)));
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
            db::Execute(mapping.closing);
    }
    return version;
}
