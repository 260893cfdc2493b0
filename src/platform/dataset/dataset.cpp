// The query, opening and closing, and what the controls are told.
#include "platform/dataset/data_source.h"
#include "platform/dataset/dataset_internals.h"
#include "platform/dataset/row_walk.h"
#include "platform/postgres/connection.h"
#include "platform/postgres/db.h"
#include "platform/postgres/sql_text.h"

#include <algorithm>

namespace {

// Both the size requested for a packet and the measure of the end: a packet with fewer rows is the
// last.
constexpr int kPacketSize = 500;

/// What a query says outside all brackets.
struct QueryShape {
    bool ordered = false;
    bool limited = false;
    /// Behind its last word: a semicolon or a comment may follow.
    qsizetype end = 0;
};

// Only words at bracket depth 0 count, so an ORDER BY in a subquery or window does not mark the
// query as ordered. For "SELECT a FROM t ORDER BY a; -- x" the result is ordered, not limited,
// with end 26, just behind the last "a".
QueryShape ShapeOf(const QString& sql)
{
    using Kind = db::SqlToken::Kind;
    static const QStringList limitingWords{"LIMIT", "OFFSET", "FETCH", "FOR"};
    QueryShape shape;
    int depth = 0;
    for (const db::SqlToken& token : db::ScanSql(sql)) {
        if (token.kind == Kind::Space || token.kind == Kind::Comment || token.text == u";")
            continue;
        shape.end = token.position + token.text.size();
        if (token.kind == Kind::Symbol) {
            depth += (token.text == u"(") - (token.text == u")");
        } else if (token.kind == Kind::Word && depth == 0) {
            shape.ordered |= token.text.compare(u"ORDER", Qt::CaseInsensitive) == 0;
            shape.limited |= limitingWords.contains(token.text, Qt::CaseInsensitive);
        }
    }
    return shape;
}

// The lambda holds a reference to the name, so it must not outlive the argument.
auto Named(const QString& name)
{
    return [&name](const NamedValue& param) { return param.name.compare(name, Qt::CaseInsensitive) == 0; };
}

/// An empty result that names the columns of `sql`. The schema does not change under a running program, so each
/// database is asked once a text.
db::Result ColumnsOf(const QString& sql)
{
    static QHash<QString, db::Result> described;
    db::Connection& connection = db::DefaultConnection();
    const db::ConnectionSettings& settings = connection.Settings();
    // The separator keeps neighbouring parts from running together: host "a" with port "bc"
    // differs from "ab" with "c".
    const QString key = settings.host + '\x1f' + settings.port + '\x1f' + settings.database + '\x1f' + sql;
    if (const auto found = described.constFind(key); found != described.constEnd())
        return *found;
    // The right side is evaluated first, so a Describe that raises leaves no empty entry in the
    // cache.
    return described[key] = connection.Describe(sql);
}

} // namespace

Dataset::Dataset(QString datasetName) : name(std::move(datasetName)), d_(std::make_unique<Internals>(*this)) {}

Dataset::~Dataset()
{
    // Without events: their handlers belong to a form that is probably half destroyed.
    for (DataSource* source : d_->sources)
        source->ForgetDataset();
}

Dataset& Dataset::SetCommandText(const QString& sql)
{
    NamedValues kept;
    // A name used twice in the text gets one entry. If id was 5 and the new text names id and od,
    // id stays 5 and od starts as null.
    for (const QString& param : db::ParameterNames(sql))
        if (std::none_of(kept.begin(), kept.end(), Named(param)))
            kept.push_back({param, HasParam(param) ? Param(param) : Variant()});
    params_ = std::move(kept);
    commandText_ = sql;
    return *this;
}

Dataset& Dataset::SetParam(const QString& param, const Variant& value)
{
    if (HasParam(param))
        Param(param) = value;
    else
        params_.push_back({param, value});
    return *this;
}

// The reference points into the parameter list, so adding a parameter or setting a new text can
// invalidate it.
Variant& Dataset::Param(const QString& param)
{
    const auto found = std::find_if(params_.begin(), params_.end(), Named(param));
    if (found == params_.end())
        d_->Fail("Nie znaleziono parametru \"" + param + "\"");
    return found->value;
}

bool Dataset::HasParam(const QString& param) const
{
    return std::any_of(params_.begin(), params_.end(), Named(param));
}

db::Statement Dataset::Query() const
{
    db::Statement query(commandText_);
    for (const NamedValue& param : params_)
        query.params.Set(param.name, param.value);
    return query;
}

bool Dataset::AllFetched() const
{
    return d_->store.complete;
}

void Dataset::FetchMore()
{
    d_->Fetch(false);
}

void Dataset::FetchAll()
{
    d_->Fetch(true);
}

void Dataset::Open()
{
    d_->Open(false);
}

void Dataset::OpenEmpty()
{
    d_->Open(true);
}

void Dataset::Internals::Open(bool empty)
{
    if (owner.Active())
        return;
    owner.beforeOpen(owner);
    // The handler may have opened the dataset itself; loading again would then add to its rows.
    if (owner.Active())
        return;
    try {
        Load(empty);
    } catch (...) {
        // The controls have not heard of this opening yet, so going back to the closed state needs
        // no notice.
        Unload();
        throw;
    }
    Notify(Notice::State);
    Notify(Notice::Layout);
    owner.afterOpen(owner);
    // The afterOpen handler may have closed the dataset.
    if (owner.Active())
        owner.afterScroll(owner);
}

void Dataset::OpenWith(const QString& sql, const std::vector<Variant>& values)
{
    db::Statement query(sql);
    for (const Variant& value : values)
        query.params.Add(value);
    Open(query);
}

void Dataset::Open(const db::Statement& query)
{
    Close();
    // The text comes first because setting it discards parameters that it does not name.
    SetCommandText(query.text);
    for (const db::Param& param : query.params)
        SetParam(param.name, param.value);
    Open();
}

void Dataset::Close()
{
    if (!Active())
        return;
    // Settles an edit while its row still exists. If the post raises, the dataset stays open with
    // its rows.
    CheckBrowseMode();
    beforeClose(*this);
    d_->Unload();
    d_->Notify(Notice::State);
    afterClose(*this);
}

void Dataset::Reopen()
{
    Close();
    Open();
}

void Dataset::Refresh()
{
    // The bookmark is a position in fetch order: id 7 returns to the eighth row fetched, whichever
    // record that now is.
    const Bookmark current = GetBookmark();
    const ControlsOff controlsOff(*this);
    ReopenKeepingRows();
    if (current != GetBookmark())
        GotoBookmark(current);
}

bool Dataset::RefreshAndLocate(const QString& fields, const std::vector<Variant>& values)
{
    const ControlsOff controlsOff(*this);
    ReopenKeepingRows();
    return Locate(fields, values, LetterCase::Ignore);
}

/// A list that cannot be read again keeps showing what it showed, so that the user still sees where they were.
void Dataset::ReopenKeepingRows()
{
    if (!Active())
        return Open();
    // The edit is settled before the snapshot, which holds posted rows only.
    CheckBrowseMode();
    const Snapshot shown = TakeSnapshot();
    try {
        Reopen();
    } catch (...) {
        // Does nothing if the failure came before the rows were dropped, since the dataset is then
        // still open.
        Reshow(shown);
        throw;
    }
}

void Dataset::DisableControls()
{
    ++disableCount_;
}

void Dataset::EnableControls()
{
    // Calls nest: with a count of 2 the first call only lowers it to 1, and the one that reaches 0
    // informs the controls. A surplus call is ignored.
    if (disableCount_ == 0 || --disableCount_ > 0)
        return;
    d_->Notify(Notice::State);
    // One notice stands for all that was missed; Layout covers Rows too, so it is sent only if
    // fields changed meanwhile.
    d_->Notify(std::exchange(d_->layoutChangedUnheard, false) ? Notice::Layout : Notice::Rows);
}

void Dataset::Internals::Load(bool empty)
{
    if (empty && !owner.commandText_.trimmed().isEmpty()) {
        openedQuery = owner.Query();
        store.AddPacket(ColumnsOf(openedQuery.text));
        store.complete = true;
    } else if (!owner.commandText_.trimmed().isEmpty()) {
        // Later packets are read from this copy, so a new text or parameter set while the dataset
        // is open cannot mix two queries.
        openedQuery = owner.Query();
        store.complete = false;
        // Everything is read at once when rows must be sorted or filtered, because later packets
        // are simply appended to the view.
        Fetch(!owner.fetchOnDemand_ || !owner.sortKeys_.empty() || (owner.filtered_ && filter), true);
    }
    // The fields must be bound before the sort keys are checked against them, and both must be
    // done before the view is built.
    BindColumns(store.Columns());
    // An order chosen for an earlier query must not keep this one from opening.
    std::erase_if(owner.sortKeys_, [this](const SortKey& key) { return !owner.FindField(key.field); });
    owner.state_ = DatasetState::Browse;
    BuildView();
    PlaceCursor(0);
    owner.bof_ = true;
}

void Dataset::Internals::Fetch(bool all, bool opening)
{
    if (store.complete)
        return;
    db::Statement query = openedQuery;
    const int offset = store.FetchedCount();
    // A full read from the start sends the text untouched; otherwise clauses are appended to it.
    if (!all || offset > 0) {
        const QueryShape shape = ShapeOf(query.text);
        // A query with its own limit or lock clause cannot take another behind it, so it is read
        // in one go.
        all |= shape.limited;
        // Without this cut a closing semicolon would end the statement before the added clause,
        // and a trailing comment could swallow it.
        query.text.truncate(shape.end);
        // If ties made the first packet 502 rows long, the next asks for OFFSET 502, so no row is
        // repeated or skipped by the count.
        if (offset > 0)
            query.text += " OFFSET " + QString::number(offset);
        // Rows that tie may come in another order each time, so a packet must not end in their midst.
        if (!all)
            query.text += QString(" FETCH FIRST %1 ROWS %2").arg(kPacketSize).arg(shape.ordered ? "WITH TIES" : "ONLY");
    }
    const db::Result packet = db::Run(query);
    if (opening)
        owner.afterFirstPacket(owner);
    store.AddPacket(packet);
    // With exactly 500 rows in all, the first packet does not settle it; the next one comes back
    // empty and does.
    store.complete = all || packet.RowCount() < kPacketSize;
    // During an opening the state is still Inactive, and Load builds the view and places the
    // cursor itself.
    if (!owner.Active())
        return;
    for (int id = offset; id < store.FetchedCount(); ++id)
        view.push_back(id);
    indexById.clear();
    // A view that was empty had no current row, so the cursor is placed once rows have arrived.
    if (owner.cursor_ < 0)
        PlaceCursor(0);
    Notify(Notice::Fetch);
}

// Resets everything that belongs to the open rows, without telling the controls; Close sends the
// notice afterwards. Fields, parameters, sort keys and the filter are left for the next opening.
void Dataset::Internals::Unload()
{
    owner.state_ = DatasetState::Inactive;
    owner.modified_ = false;
    // A new number for each closing lets a snapshot taken earlier be told from one of the present
    // rows.
    ++openNumber;
    store = {};
    view = {};
    editBuffer.clear();
    ViewChanged();
    PlaceCursor(0);
}

void Dataset::Internals::CheckActive() const
{
    if (!owner.Active())
        Fail("Nie można wykonać tej operacji na zamkniętym zbiorze danych");
}

void Dataset::Internals::Fail(const QString& message) const
{
    throw Error(owner.name.isEmpty() ? message : owner.name + ": " + message);
}

void Dataset::Internals::SetState(DatasetState state)
{
    owner.state_ = state;
    // Cleared before the notice, so that handlers do not see the modified flag of the previous
    // state.
    owner.modified_ = false;
    Notify(Notice::State);
}

void Dataset::Internals::Notify(Notice notice, Field* field)
{
    // While the controls are off, only a change of fields is remembered; EnableControls makes up
    // for the rest with a Rows notice.
    if (owner.ControlsDisabled())
        layoutChangedUnheard |= notice == Notice::Layout || notice == Notice::Looks;
    else if (!sources.empty())
        ForEachSource([&](DataSource& source) { source.Notify(notice, field); });
}

// Works on a copy and checks each source against the live list, so one destroyed by an earlier
// handler is not called.
void Dataset::Internals::ForEachSource(const std::function<void(DataSource&)>& visit)
{
    // A handler may attach or destroy sources.
    for (DataSource* source : std::vector(sources))
        if (std::find(sources.begin(), sources.end(), source) != sources.end())
            visit(*source);
}
