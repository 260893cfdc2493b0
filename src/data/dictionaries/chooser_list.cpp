#include "data/dictionaries/chooser_list.h"

#include "data/db.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/queries.h"
#include "platform/dataset/row_walk.h"

namespace {

const QString kOwnOrder = "sl.sort";
const QString kFolderPlace = "/*@FILTER_COND_BEG_FOLDERS*//*@FILTER_COND_END_FOLDERS*/";

/// So many rows arrive before the user notices.
constexpr int kLongestListReadWhole = 20000;

QString FolderCondition(const TFoldInfo* folder)
{
    if (!folder)
        return {};
    if (folder->filterType != FolderFilter::Expression)
        return " AND FALSE";
    return folder->condition.isEmpty() ? QString() : " AND (" + folder->condition + ')';
}

/// Written with upper() and LIKE because, unlike ILIKE, that can use an index.
QString SearchCondition(const ChooserFilter& filter)
{
    const QString text = filter.searchText.trimmed();
    if (text.count('%') == text.size())
        return {};
    QStringList matches;
    for (const QString& column : filter.searchColumns)
        matches << "upper(CAST(sl." + column + " AS text)) LIKE upper(:searchText)";
    return matches.join(" OR ");
}

QString SearchPattern(const ChooserFilter& filter)
{
    return filter.searchText.trimmed().replace('\\', "\\\\") + '%';
}

QString DefaultChooserQuery(TSluDict& dict)
{
    const TSluDefin& defin = dict.Defin();
    QStringList columns{defin.codeColumn + " AS kod", defin.nameColumn + " AS naz",
                        "upper(CAST(" + defin.nameColumn + " AS text)) AS sort"};
    if (!defin.editCodeColumn.isEmpty())
        columns << defin.editCodeColumn + " AS kod_mnem";
    return (defin.distinct ? "SELECT DISTINCT " : "SELECT ") + (columns + DetailColumns(defin)).join(", ") + " FROM " +
           defin.location + " sl WHERE " +
           AllOf({"TRUE", defin.fixedCondition, defin.currentCondition, defin.userCondition}) + ' ' + kFolderPlace;
}

} // namespace

ChooserList::ChooserList(Dataset& rows, TSluDict& dict, DictParams params, const QString& baseQuery)
    : rows_(rows),
      dictName_(dict.GetDictName()),
      params_(std::move(params)),
      ownQuery_(!baseQuery.isEmpty()),
      baseQuery_(ownQuery_ ? baseQuery : DefaultChooserQuery(dict)),
      sortColumn_(kOwnOrder)
{
    rows_.SetReadOnly(true);
    rows_.SetFetchOnDemand();
}

void ChooserList::SortBy(const QString& column, bool descending)
{
    descending_ = descending;
    sortColumn_ = kOwnOrder;
    if (column.isEmpty())
        return;

    // The name comes from stored settings: only the server's own name of a column may reach the statement.
    Prepare(FilteredQuery({}) + " LIMIT 0", {});
    const db::Result layout = db::Run(rows_.Query());
    if (const int index = layout.FindColumn(column); index >= 0)
        sortColumn_ = "sl.\"" + QString(layout.Columns()[index].name).replace('"', "\"\"") + '"';
}

void ChooserList::Open(const ChooserFilter& filter, const QString& code)
{
    const ControlsOff repaintOnce(rows_);
    const QString query = SearchedQuery(filter);
    startsAtItem_ = false;
    OpenOrdered(query, filter);
    if (!code.isEmpty() && !LocateFetched(code) && !rows_.AllFetched())
        GoBeyondFirstPacket(query, filter, code);
}

QString ChooserList::FilteredQuery(const ChooserFilter& filter) const
{
    return "SELECT * FROM (" + QString(baseQuery_).replace(kFolderPlace, FolderCondition(filter.folder)) +
           "\n) sl WHERE " +
           AllOf({"TRUE", filter.codes ? "sl.kod = ANY(:kody)" : "", SearchCondition(filter), filter.condition});
}

/// A text typed at the beginning of the names by which the list is ordered is looked for only in the columns that begin
/// with it. Where no code does, the names' own order finds the first packet; where no name does, the codes' index finds
/// their rows alone. Looked for in both at once, the server would read every row whose code matches from the table,
/// to sort them by name: for "123" a thousand rows of the patients, scattered over as many pages.
QString ChooserList::SearchedQuery(const ChooserFilter& filter)
{
    const QString text = filter.searchText.trimmed();
    const bool isPrefix = !text.isEmpty() && !text.contains('%') && !text.contains('_');
    ChooserFilter byCodes = filter;
    if (ownQuery_ || sortColumn_ != kOwnOrder || !isPrefix || !byCodes.searchColumns.removeOne("naz"))
        return FilteredQuery(filter);
    const QString byNames = QueryFromPrefix(filter);
    if (byCodes.searchColumns.isEmpty())
        return byNames;
    // One statement asks both; the names only once a code begins with the text.
    Prepare("SELECT CASE WHEN NOT EXISTS (" + FilteredQuery(byCodes) + ") THEN 'N' WHEN NOT EXISTS (" + byNames +
                ") THEN 'C' ELSE 'B' END",
            filter);
    const db::Result found = db::Run(rows_.Query());
    const QString matching = found.Value(0, 0).AsString();
    if (matching == "N")
        return byNames;
    return matching == "C" ? FilteredQuery(byCodes) : FilteredQuery(filter);
}

/// Told where the names begin, the server need not walk the whole alphabet to find those on "Ż". The beginning is a
/// range on the order's own expression (nothing sorts above U+FFFF in the collation), which the server estimates well
/// and walks in order. The exact beginning is checked in a form it counts as keeping nearly every row: as a plain LIKE
/// beside the range it would conclude that the two leave a few dozen rows of the thousands, and sort them all.
QString ChooserList::QueryFromPrefix(ChooserFilter filter)
{
    filter.searchColumns = {};
    rows_.SetParam("poczatek", filter.searchText.trimmed());
    return FilteredQuery(filter) +
           " AND sl.sort >= upper(:poczatek) AND sl.sort < upper(:poczatek) || chr(65535)"
           " AND CASE WHEN upper(CAST(sl.naz AS text)) LIKE upper(:searchText) THEN 1 ELSE 0 END <> 0";
}

void ChooserList::Prepare(const QString& query, const ChooserFilter& filter)
{
    const TFoldInfo folder = filter.folder ? *filter.folder : TFoldInfo();
    db::Params params = DictQueryParams(params_);
    params.Add({{"idSlow", dictName_},
                {"parFold1", folder.foldPars.par1},
                {"parFold2", folder.foldPars.par2},
                {"parFold3", folder.foldPars.par3},
                {"poziomFold", folder.level},
                {"kody", filter.codes.value_or(QStringList())},
                {"searchText", SearchPattern(filter)}});
    rows_.SetCommandText(query);
    for (const db::Param& param : params)
        rows_.SetParam(param.name, param.value);
}

void ChooserList::OpenOrdered(const QString& query, const ChooserFilter& filter)
{
    rows_.Close();
    // The code settles ties, so that the packets neither repeat nor skip a row.
    Prepare(query + " ORDER BY " + sortColumn_ + (descending_ ? " DESC" : "") + ", sl.kod", filter);
    rows_.Open();
}

bool ChooserList::LocateFetched(const QString& code)
{
    const Field& codeField = rows_["kod"];
    for (int index = 0; index < rows_.RowCount(); ++index) {
        if (rows_.RowAt(index).Value(codeField).AsString().compare(code, Qt::CaseInsensitive) == 0) {
            rows_.MoveTo(index);
            return true;
        }
    }
    return false;
}

void ChooserList::GoBeyondFirstPacket(const QString& query, const ChooserFilter& filter, const QString& code)
{
    const db::Params params = rows_.Query().params;
    // Only whether the list is longer is asked: with the list's own columns the server would make the names of all the
    // rows it skips (17 ms for the patients, against 2).
    if (!db::Exists("SELECT 1 FROM (" + query + ") sl LIMIT 1 OFFSET " + QString::number(kLongestListReadWhole),
                    params)) {
        rows_.FetchAll();
        LocateFetched(code);
        return;
    }

    const Variant place = db::Scalar("SELECT " + sortColumn_ + " FROM (" + query + ") sl WHERE sl.kod = :kodStartu",
                                     params, db::Param{"kodStartu", code});
    if (!place.HasValue())
        return;
    rows_.SetParam("miejsceStartu", place);
    OpenOrdered(query + " AND " + sortColumn_ + (descending_ ? " <= " : " >= ") + ":miejsceStartu", filter);
    startsAtItem_ = true;
    LocateFetched(code);
}

TDictItem ChosenItem(const Dataset& rows, const DataRow& row)
{
    const auto text = [&](const char* field) { return rows.FindField(field) ? row[field].AsString() : QString(); };
    return {
        .code = text("kod"),
        .editCode = text(rows.FindField("kod_mnem") ? "kod_mnem" : "kod"),
        .name = text("naz"),
        .altName = text("naz_alt"),
        .descr = text("opis"),
    };
}
