#include "settlement/logic/positions/position_sets.h"

#include "data/db.h"
#include "platform/dataset/provider.h"
#include "platform/postgres/sql_text.h"
#include "platform/values/format.h"
#include "settlement/logic/positions/position_row.h"
#include "settlement/logic/visit_reporting.h"

#include <algorithm>
#include <tuple>

namespace {

PositionSet* current = nullptr;

/// New ids are taken from the sequence this many at a time, and more as a set grows.
constexpr int kFirstIds = 16;
constexpr int kMostIds = 1000;

/// New rows that name the same columns travel together: the elements of an array of the table's rows, written as
/// its literal text.
using RowsByColumns = std::map<QStringList, QString>;

/// A value of a row inside an element of an array: quoted and escaped for the row, and that again for the array.
void AppendRowValue(QString& rows, const QString& text)
{
    rows += u"\\\"";
    if (std::none_of(text.begin(), text.end(), [](QChar c) { return c == u'"' || c == u'\\'; })) {
        rows += text;
    } else {
        for (const QChar c : text) {
            if (c == u'"' || c == u'\\')
                rows += u"\\\\\\";
            rows += c;
        }
    }
    rows += u"\\\"";
}

/// New rows gathered by the places in Columns() that they fill: a key compared without a text, made into the columns'
/// names once for each kind of row when the set is written.
using RowsByFilled = std::map<std::vector<bool>, QString>;

/// The row's filled columns, in the table's order; an empty text or a null is left to the table's default. A row of
/// the table as its literal text is read by the server in a third of the time of a JSON object of the same columns,
/// which fills every column of the row type by looking it up among the object's keys. The row is written straight
/// into the text of the rows that fill the same columns.
void Gather(RowsByFilled& rows, const ps_rozliczenia& row)
{
    const qsizetype count = ps_rozliczenia::Columns().size();
    std::vector<bool> filled(count);
    for (qsizetype i = 0; i < count; ++i)
        filled[i] = !row.ValueAt(i).IsBlank();
    QString& values = rows[filled];
    if (!values.isEmpty())
        values += u',';
    values += u"\"(";
    for (qsizetype i = 0; i < count; ++i) {
        if (i > 0)
            values += u',';
        if (!filled[i])
            continue;
        const Variant& value = row.ValueAt(i);
        AppendRowValue(values,
                       value.GetKind() == Variant::Kind::Date ? IsoDateText(value.AsDate()) : db::ServerText(value));
    }
    values += u")\"";
}

/// The gathered rows by the names of the columns they fill.
RowsByColumns ByColumns(RowsByFilled&& rows)
{
    const QStringList& all = ps_rozliczenia::Columns();
    RowsByColumns named;
    for (auto& [filled, values] : rows) {
        QStringList columns;
        for (qsizetype i = 0; i < all.size(); ++i)
            if (filled[i])
                columns << all[i];
        named.emplace(std::move(columns), std::move(values));
    }
    return named;
}

/// The visits' booked events settled, and their office status with them: two parts of one statement, the visits its
/// value `:n`.
QStringList VisitMarks(int n)
{
    return {Format(R"frag(
                UPDATE ter_wydarzenie SET status = 'W'
                 WHERE id_opi = ANY(CAST(:%d AS integer[])) AND status = 'G')frag",
                   n),
            Format(R"frag(
                UPDATE opieka SET status_gab = 'POB'
                 WHERE id_opi = ANY(CAST(:%d AS integer[])) AND status_gab = 'PO?')frag",
                   n)};
}

/// One statement for the parts, each a statement that changes rows: all but the last become its steps.
db::Statement OneStatement(QStringList parts, db::Params params)
{
    const QString last = parts.takeLast();
    QStringList steps;
    for (qsizetype i = 0; i < parts.size(); ++i)
        steps << Format("step_%d AS (%s)", int(i), parts[i]);
    db::Statement statement;
    statement.text = steps.isEmpty() ? last : "WITH " + steps.join(", ") + ' ' + last;
    statement.params = std::move(params);
    return statement;
}

/// One statement for all the new rows, whatever columns they name, so that the table's statement triggers (the marks
/// of the visits, the sums) run once for them all; the marks of the visits' events go with them. The ids of the
/// `provisional` rows, which hold -1, -2, ... in their id columns, are drawn by the statement in that order, which
/// answers with them.
std::vector<int> InsertAndMark(const RowsByColumns& rows, const std::vector<int>& visits, int provisional = 0)
{
    QStringList parts;
    db::Params params;
    int next = 0;
    if (provisional > 0) {
        parts << R"frag(SELECT n, nextval('rozl_seq') AS id FROM generate_series(1, CAST(:0 AS integer)) AS n)frag";
        params.Add(provisional);
        ++next;
    }
    for (const auto& [given, values] : rows) {
        // Signed by the statement, the account looked up once: the table's row trigger then has nothing to do.
        QStringList columns = given, chosen;
        for (const char* signature : {"dt_wprow", "uzy_wprow", "dt_mod", "uzy_mod"})
            if (!columns.contains(QLatin1String(signature)))
                columns << QLatin1String(signature);
        for (const QString& column : columns)
            chosen << (column == u"dt_wprow" || column == u"dt_mod"     ? QStringLiteral("localtimestamp")
                       : column == u"uzy_wprow" || column == u"uzy_mod" ? QStringLiteral("(SELECT get_dbap_user())")
                       : provisional > 0 && column == u"id_rozliczenia"
                           ? QStringLiteral("coalesce(d.id, r.id_rozliczenia)")
                       : provisional > 0 && column == u"id_rozliczenia_ps"
                           ? QStringLiteral("coalesce(dp.id, r.id_rozliczenia_ps)")
                           : "r." + column);
        parts << Format(R"frag(
            INSERT INTO ps_rozliczenia (%s)
            SELECT %s FROM unnest(CAST(:%d AS ps_rozliczenia[])) AS r%s)frag",
                        columns.join(", "), chosen.join(", "), next,
                        provisional > 0 ? " LEFT JOIN step_0 d ON d.n = -r.id_rozliczenia"
                                          " LEFT JOIN step_0 dp ON dp.n = -r.id_rozliczenia_ps"
                                        : "");
        params.Add(u'{' + values + u'}');
        ++next;
    }
    if (!visits.empty()) {
        parts << VisitMarks(next);
        params.Add(Variant(visits));
    }
    if (parts.isEmpty())
        return {};
    if (provisional == 0) {
        db::Statement statement = OneStatement(parts, params);
        // The marks alone are the same statement for every batch of a bulk run: planned once.
        statement.repeated = rows.empty();
        db::Execute(statement);
        return {};
    }
    parts << "SELECT id FROM step_0 ORDER BY n";
    return db::Column<int>(OneStatement(parts, params));
}

/// The changes of positions that name the same columns, guarded by the same ones, and raise the version alike.
struct ChangeKind {
    QStringList columns;
    QStringList guarded;
    bool raised = false;
    bool operator<(const ChangeKind& other) const
    {
        return std::tie(columns, guarded, raised) < std::tie(other.columns, other.guarded, other.raised);
    }
};

/// The positions' new values and what was read of their guarded columns: two arrays of the table's rows, an element
/// of each for every position, as their literal texts.
struct ChangedRows {
    QString values;
    QString read;
    int count = 0;
};
using ChangesByKind = std::map<ChangeKind, ChangedRows>;

/// A row of the table that holds `values` at their columns' places and null elsewhere, as an element of an array.
/// A blank value is null too; a `keepEmpty` one keeps an empty text apart from a null.
void AppendRow(QString& rows, const std::map<QString, const Variant*>& values, bool keepEmpty)
{
    if (!rows.isEmpty())
        rows += u',';
    rows += u"\"(";
    bool first = true;
    for (const QString& column : ps_rozliczenia::Columns()) {
        if (!first)
            rows += u',';
        first = false;
        const auto found = values.find(column);
        if (found == values.end())
            continue;
        if (const Variant& value = *found->second; keepEmpty ? value.HasValue() : !value.IsBlank())
            AppendRowValue(rows, db::ServerText(value));
    }
    rows += u")\"";
}

void GatherChanges(ChangesByKind& rows, int position, const std::vector<ColumnChange>& changes, bool raised)
{
    ChangeKind kind{.raised = raised};
    const Variant id(position);
    std::map<QString, const Variant*> values{{"id_rozliczenia", &id}};
    std::map<QString, const Variant*> read;
    for (const ColumnChange& change : changes) {
        if (!change.read.IsUnassigned() && SameStored(change.value, change.read))
            continue;
        kind.columns << change.column;
        values.emplace(change.column, &change.value);
        if (!change.guarded || change.read.IsUnassigned())
            continue;
        kind.guarded << change.column;
        // An empty text read must still be empty, and a null still null: the two travel apart.
        read.emplace(change.column, &change.read);
    }
    // As a single write, nothing changed writes nothing, not even a new version.
    if (kind.columns.isEmpty())
        return;
    ChangedRows& set = rows[kind];
    AppendRow(set.values, values, false);
    AppendRow(set.read, read, true);
    ++set.count;
}

void UpdateRows(const ChangesByKind& rows)
{
    for (const auto& [kind, changed] : rows) {
        QStringList assignments, held{"p.id_rozliczenia = (c.n).id_rozliczenia"};
        for (const QString& column : kind.columns)
            assignments << column + " = (c.n)." + column;
        if (kind.raised)
            assignments << "nr_wersji = coalesce(p.nr_wersji, 0) + 1";
        for (const QString& column : kind.guarded)
            held << "p." + column + " IS NOT DISTINCT FROM (c.r)." + column;
        const int count = db::Execute(Format(R"frag(
            UPDATE ps_rozliczenia p SET %s
              FROM (SELECT unnest(CAST(:0 AS ps_rozliczenia[])) AS n, unnest(CAST(:1 AS ps_rozliczenia[])) AS r) c
             WHERE %s)frag",
                                             assignments.join(", "), held.join(" AND ")),
                                      u'{' + changed.values + u'}', u'{' + changed.read + u'}');
        // A position gone, or changed by another desk in what this set changes too.
        if (count != changed.count)
            throw RecordChangedError();
    }
}

void ArchiveAll(const std::vector<int>& positions)
{
    db::Execute(R"sql(
        INSERT INTO ps_rozliczenia_arch SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = ANY(CAST(:0 AS integer[]))
        ON CONFLICT (id_rozliczenia, nr_wersji) DO NOTHING)sql",
                Variant(positions));
}

void CancelAll(const std::vector<int>& positions)
{
    db::Execute(
        R"sql(UPDATE ps_rozliczenia SET czy_usuniete = '1' WHERE id_rozliczenia = ANY(CAST(:0 AS integer[])))sql",
        Variant(positions));
    // A copy of each stored row as it was reported, nothing recalculated: only the multiplicities change sign, and
    // what the export and the reports fill starts afresh. Each copy's id is drawn once, for both of its id columns.
    db::Execute(R"sql(
        WITH cancelled AS MATERIALIZED (
            SELECT r AS stored, nextval('rozl_seq') AS id FROM ps_rozliczenia r
             WHERE r.id_rozliczenia = ANY(CAST(:0 AS integer[])) ORDER BY r.id_rozliczenia)
        INSERT INTO ps_rozliczenia
        SELECT copy.*
          FROM cancelled c,
               jsonb_populate_record(c.stored, jsonb_build_object(
                   'id_rozliczenia', c.id, 'id_rozliczenia_ps', c.id, 'id_rozl_kor', (c.stored).id_rozliczenia,
                   'fl_korekta', 'T', 'czy_usuniete', '1',
                   'krotnosc', -coalesce((c.stored).krotnosc, 0), 'krotn_fakt', -(c.stored).krotn_fakt,
                   'status_potw', 'N', 'status_rozl', '0', 'nr_wersji', 1, 'rok_rozl', NULL, 'miesiac_rozl', NULL,
                   'nr_korekty', NULL, 'nr_generacji', NULL)) AS copy)sql",
                Variant(positions));
}

void MarkVisits(const std::vector<int>& visits)
{
    InsertAndMark({}, visits);
}

} // namespace

struct PositionSet::Gathered {
    std::vector<int> archived;
    std::vector<int> cancelled;
    ChangesByKind changed;
    RowsByFilled added;
    std::vector<int> visits;
    std::vector<db::Statement> later;
    int count = 0;
    /// The provisional ids given so far.
    int provisional = 0;
    std::vector<int> ids;
    int idsTaken = 0;
};

PositionSet::PositionSet(int expected, Ids ids) : gathered_(std::make_unique<Gathered>()), outer_(current), ids_(ids)
{
    current = this;
    // Drawn now, before the writes that will use them, so that no savepoint of theirs has a statement to guard.
    if (const int first = std::min(kMostIds, expected); first > 0 && ids == Ids::Drawn) {
        gathered_->ids = db::Column<int>(R"sql(SELECT nextval('rozl_seq') FROM generate_series(1, :0))sql", first);
        std::reverse(gathered_->ids.begin(), gathered_->ids.end());
        gathered_->idsTaken = first;
    }
}

PositionSet::~PositionSet()
{
    current = outer_;
}

int PositionSet::Count() const
{
    return gathered_->count;
}

int PositionSet::StoredId(int id) const
{
    return id < 0 && -id <= static_cast<int>(stored_.size()) ? stored_[-id - 1] : id;
}

void PositionSet::Drop()
{
    std::vector<int> ids = std::move(gathered_->ids);
    *gathered_ = Gathered{};
    // Ids drawn are not given back, but those not yet used still serve.
    gathered_->ids = std::move(ids);
}

void PositionSet::Write()
{
    Gathered& set = *gathered_;
    stored_.clear();
    std::sort(set.visits.begin(), set.visits.end());
    set.visits.erase(std::unique(set.visits.begin(), set.visits.end()), set.visits.end());
    const RowsByColumns added = ByColumns(std::move(set.added));
    // Each version goes to the archive before it changes, and the cancelled rows are copied as they were reported.
    try {
        db::InTransaction([&] {
            if (!set.archived.empty())
                ArchiveAll(set.archived);
            if (!set.cancelled.empty())
                CancelAll(set.cancelled);
            UpdateRows(set.changed);
            stored_ = InsertAndMark(added, set.visits, set.provisional);
            for (const db::Statement& statement : set.later)
                db::Run(statement);
        });
    } catch (...) {
        // The next write of these visits' positions marks them again.
        for (const int visit : set.visits)
            PositionReads::ReleaseVisitMarks(visit);
        Drop();
        throw;
    }
    Drop();
}

int PositionSet::NextId()
{
    if (!current)
        return db::NextId("rozl_seq");
    Gathered& set = *current->gathered_;
    if (current->ids_ == Ids::ByTheInsert)
        return -++set.provisional;
    if (set.ids.empty()) {
        set.idsTaken = std::min(kMostIds, std::max(kFirstIds, set.idsTaken * 2));
        set.ids = db::Column<int>(R"sql(SELECT nextval('rozl_seq') FROM generate_series(1, :0))sql", set.idsTaken);
        std::reverse(set.ids.begin(), set.ids.end());
    }
    const int id = set.ids.back();
    set.ids.pop_back();
    return id;
}

bool PositionSet::Insert(const ps_rozliczenia& row)
{
    if (!current)
        return false;
    Gather(current->gathered_->added, row);
    ++current->gathered_->count;
    return true;
}

bool PositionSet::Update(int position, const std::vector<ColumnChange>& changes, bool raised)
{
    if (!current)
        return false;
    GatherChanges(current->gathered_->changed, position, changes, raised);
    ++current->gathered_->count;
    return true;
}

void PositionSet::Archive(int position)
{
    if (current)
        current->gathered_->archived.push_back(position);
    else
        TRNFun::ArchiveSettlementPosition(position);
}

void PositionSet::Cancel(int position)
{
    if (current) {
        current->gathered_->cancelled.push_back(position);
        ++current->gathered_->count;
    } else {
        CancelAll({position});
    }
}

void PositionSet::MarkVisit(int visit)
{
    if (current)
        current->gathered_->visits.push_back(visit);
    else
        MarkVisits({visit});
}

void PositionSet::Later(const db::Statement& statement)
{
    if (current)
        current->gathered_->later.push_back(statement);
    else
        db::Run(statement);
}
