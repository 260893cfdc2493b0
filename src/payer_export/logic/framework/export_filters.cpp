/*
 * Keeps the parameters of an export as filters, loads them from ekspmng_params and saves them back
 * without overwriting what another desk has stored meanwhile. Each filter holds its current value,
 * the value it was read with, and the text of its row; comparing these decides what a save must
 * write. Filters are loaded as they are added, either from an enclosing StoredFilterValues, which
 * reads several exports in one query, or by a query for the one export. Values are compared and
 * saved through StoredText, so both follow the same form.
 */
#include "payer_export/logic/framework/export_filters.h"

#include "core/dates.h"
#include "data/db.h"
#include "platform/dataset/provider.h"

namespace {

/// Dates are stored year first whatever the display format; Booleans as "1" and "0".
QString StoredText(const Variant& value)
{
    if (value.GetKind() == Variant::Kind::Date || value.GetKind() == Variant::Kind::DateTime)
        return FormatDateIso(value.AsDate());
    return value.AsString();
}

/// The innermost values read for exporters being made together.
StoredFilterValues* current = nullptr;

} // namespace

StoredFilterValues::StoredFilterValues(const std::vector<int>& exportIds) : outer_(current)
{
    // Gives every requested export an entry, even one without rows. Of then returns an empty map
    // for it, not nullopt, and Add does not query again.
    for (const int id : exportIds)
        values_[id];
    for (const db::Row& row : db::Rows(R"sql(
            SELECT id_eksportu, kod, wartosc FROM ekspmng_params WHERE id_eksportu = ANY (:0::integer[]))sql",
                                       exportIds))
        values_[row[0].AsInt()].emplace(row[1].AsString(), row[2]);
    // Comes last, so that a failed query leaves the previous reader in place: the destructor does
    // not run for an object whose constructor raised.
    current = this;
}

StoredFilterValues::~StoredFilterValues()
{
    // Restores the enclosing reader, so nested objects must be destroyed in the reverse order of
    // their creation, as local variables are.
    current = outer_;
}

std::optional<std::map<QString, Variant>> StoredFilterValues::Of(int exportId)
{
    // Searches from the innermost reader outwards, so the latest read wins when several hold the
    // export. The caller gets its own copy.
    for (const StoredFilterValues* read = current; read; read = read->outer_)
        if (const auto found = read->values_.find(exportId); found != read->values_.end())
            return found->second;
    return std::nullopt;
}

TExpFilter::TExpFilter(TExpFilters& owner, QString code, QString caption, Variant fallback)
    : owner_(owner), code_(std::move(code)), caption_(std::move(caption)), default_(std::move(fallback))
{
}

// Falls back from the value to the default and then to an empty string. A null from
// TExpFilters::GetValue therefore means an unknown code, not an empty filter.
Variant TExpFilter::GetValue() const
{
    if (value_.HasValue())
        return value_;
    if (default_.HasValue())
        return default_;
    return QString();
}

// Compares stored texts, so a date from a control equals the same date read back as text. A
// default showing in place of a value does not count as a change.
bool TExpFilter::IsChanged() const
{
    return StoredText(value_) != StoredText(read_);
}

void TExpFilter::ControlChanged(const Variant& value)
{
    // An equal value stops here, so refreshing a control with what the filter already holds does
    // not call onChange.
    if (owner_.IsLocked() || StoredText(value) == StoredText(value_))
        return;
    value_ = value;
    if (owner_.onChange)
        owner_.onChange(code_, GetValue());
}

TExpFilters::TExpFilters(int exportId) : exportId_(exportId) {}

TExpFilter* TExpFilters::Add(const QString& code, const QString& caption)
{
    return AddWithDefault(code, caption, Variant::Null());
}

// An empty code adds nothing and returns nullptr, so callers that use the result must allow for
// it. A negative export id means there are no rows to read.
TExpFilter* TExpFilters::AddWithDefault(const QString& code, const QString& caption, const Variant& fallback)
{
    if (code.isEmpty())
        return nullptr;
    auto filter = std::make_unique<TExpFilter>(*this, code, caption, fallback);
    if (exportId_ >= 0) {
        // The export's values are read in one statement, with its first filter: an exporter declares its filters
        // together. A save forgets them, so that a filter declared after it reads what is stored then.
        if (!stored_)
            stored_ = StoredFilterValues::Of(exportId_);
        if (!stored_) {
            stored_.emplace();
            for (const db::Row& row :
                 db::Rows(R"sql(SELECT kod, wartosc FROM ekspmng_params WHERE id_eksportu = :0)sql", exportId_))
                stored_->emplace(row[0].AsString(), row[1]);
        }
        if (const auto found = stored_->find(code); found != stored_->end()) {
            // Setting both makes the filter start as unchanged. The separate stored_ text records
            // that a row exists and what it held, which Save uses in its conditions.
            filter->value_ = filter->read_ = found->second;
            filter->stored_ = filter->value_.AsString();
        }
    }
    // The filter lives on the heap, so the returned pointer stays valid when the vector grows.
    return filters_.emplace_back(std::move(filter)).get();
}

TExpFilter* TExpFilters::Find(const QString& code) const
{
    for (const auto& filter : filters_)
        if (filter->GetCode() == code)
            return filter.get();
    return nullptr;
}

Variant TExpFilters::GetValue(const QString& code) const
{
    const TExpFilter* filter = Find(code);
    return filter ? filter->GetValue() : Variant::Null();
}

void TExpFilters::Save(int exportId)
{
    // Values never read from this export's rows replace them all. Read ones are written one by one: what the user
    // changed must still be as it was read, and a default that stands in for a missing row fills it only while no
    // other desk has.
    stored_.reset();
    // With filters read from export 12, Save(12) and Save(-1) update its rows, while Save(15) is
    // fresh and replaces all rows of 15.
    const bool fresh = exportId_ < 0 || (exportId >= 0 && exportId != exportId_);
    const int readFrom = exportId_;
    if (exportId >= 0)
        exportId_ = exportId;
    std::vector<TExpFilter*> written;
    for (const auto& filter : filters_) {
        const bool filled = !StoredText(filter->GetValue()).isEmpty();
        // An update also takes unchanged filters that have a value but no row: a default of "1"
        // that was never stored is written here.
        if (fresh ? filled : filter->IsChanged() || (filled && !filter->stored_))
            written.push_back(filter.get());
    }
    // A fresh save goes on even with nothing to write, because old rows of the target export must
    // still be deleted.
    if (written.empty() && !fresh)
        return;

    db::InTransaction([&] {
        struct Before {
            TExpFilter* filter;
            Variant read;
            std::optional<QString> stored;
        };
        // Taken before any statement, since the steps below overwrite read_ and stored_. The
        // current values are not saved, as they are the user's entries and must survive a
        // rollback. The callback keeps this and the filter pointers, so the object must outlive
        // the transaction.
        std::vector<Before> before;
        for (const auto& filter : filters_)
            before.push_back({filter.get(), filter->read_, filter->stored_});
        // Undone, the save leaves the changes pending for the next one.
        db::OnRollback([this, before = std::move(before), readFrom] {
            for (const Before& filter : before) {
                filter.filter->read_ = filter.read;
                filter.filter->stored_ = filter.stored;
            }
            exportId_ = readFrom;
        });

        if (fresh) {
            QStringList codes;
            QStringList values;
            for (TExpFilter* filter : written) {
                codes << filter->GetCode();
                values << StoredText(filter->GetValue());
            }
            // Deleting first lets the insert below work without conflicts on the export's old
            // codes. The two lists are filled in step, so unnest pairs each code with its own
            // value.
            db::Execute(R"sql(DELETE FROM ekspmng_params WHERE id_eksportu = :0)sql", exportId_);
            db::Execute(R"sql(
                INSERT INTO ekspmng_params (id_eksportu, kod, wartosc)
                SELECT :0::integer, kod, wartosc FROM unnest(:1::text[], :2::text[]) AS f(kod, wartosc))sql",
                        exportId_, codes, values);
            // Covers filters that were not written too: an empty one has no row now, so its
            // stored_ must become nullopt. Taking value_ and not the default keeps a shown default
            // from counting as a change.
            for (const auto& filter : filters_) {
                const QString text = StoredText(filter->GetValue());
                filter->read_ = filter->value_;
                filter->stored_ = text.isEmpty() ? std::nullopt : std::optional(text);
            }
            return;
        }

        // The values of filters that the export's message no longer has.
        QStringList codes;
        // The list cannot be empty here, because something is in written. With an empty list, ALL
        // would be true for each row and delete them all.
        for (const auto& filter : filters_)
            codes << filter->GetCode();
        db::Execute(R"sql(DELETE FROM ekspmng_params WHERE id_eksportu = :0 AND kod <> ALL (:1::text[]))sql", exportId_,
                    codes);
        for (TExpFilter* filter : written) {
            const QString text = StoredText(filter->GetValue());
            // Must be worked out before read_ is updated below, which would make the filter look
            // unchanged.
            const bool changed = filter->IsChanged();
            int affected = 0;
            // No row was known at reading: a text is inserted only if no other desk has added the
            // row, and an empty text needs no statement, so it counts as done.
            if (!filter->stored_) {
                if (!text.isEmpty())
                    affected = db::Execute(R"sql(
                        INSERT INTO ekspmng_params (id_eksportu, kod, wartosc) VALUES (:0, :1, :2)
                        ON CONFLICT (id_eksportu, kod) DO NOTHING)sql",
                                           exportId_, filter->GetCode(), text);
                else
                    affected = 1;
            } else if (text.isEmpty()) {
                affected = db::Execute(R"sql(
                    DELETE FROM ekspmng_params
                     WHERE id_eksportu = :0 AND kod = :1 AND COALESCE(wartosc, '') = COALESCE(:2::text, ''))sql",
                                       exportId_, filter->GetCode(), *filter->stored_);
            } else {
                // The old text in the condition detects another desk's change: if "A" was read,
                // "B" entered here and "C" stored elsewhere, no row matches and affected stays 0.
                // COALESCE makes a NULL in the column equal to an empty text.
                affected = db::Execute(R"sql(
                    UPDATE ekspmng_params SET wartosc = :2
                     WHERE id_eksportu = :0 AND kod = :1 AND COALESCE(wartosc, '') = COALESCE(:3::text, ''))sql",
                                       exportId_, filter->GetCode(), text, *filter->stored_);
            }
            // Only a value changed here is worth refusing the save for; the exception leaves the
            // transaction before any later filter is written.
            if (affected == 0 && changed)
                throw RecordChangedError();
            // A default not stored because another desk stored a value first stays unread, as it was.
            if (affected == 0)
                continue;
            filter->read_ = filter->value_;
            filter->stored_ = text.isEmpty() ? std::nullopt : std::optional(text);
        }
    });
}

void TExpFilters::CheckListClick(int index, bool checked)
{
    if (locked_)
        return;
    // The first filter with this index takes the click, and an index that no filter has is
    // ignored. Unlike ControlChanged, it calls onChange without comparing the old and new values.
    for (const auto& filter : filters_)
        if (filter->checkListIndex == index) {
            filter->SetValue(checked);
            if (onChange)
                onChange(filter->GetCode(), filter->GetValue());
            return;
        }
}
