// The filter record, and writing its conditions into the query. The conditions are in query_conditions.cpp.
#include "data/datasets/query_builder.h"

#include "core/text/tokens.h"
#include "platform/dataset/row_walk.h"
#include "platform/postgres/macros.h"
#include "platform/postgres/sql_text.h"

namespace {

// A pair of SQL comments that stays in the query, so that the text between them can be replaced
// again on each apply.
struct Markers {
    QString Empty() const { return begin + " " + end; }

    QString begin;
    QString end;
};

const Markers kOrderMarkers{"/*@ORDER_PHRASE_BEG*/", "/*@ORDER_PHRASE_END*/"};
const Markers kLimitMarkers{"/*@LIMIT_START*/", "/*@LIMIT_END*/"};

Markers FilterMarkers(const QString& tag)
{
    return {"/*@FILTER_COND_BEG" + tag + "*/", "/*@FILTER_COND_END" + tag + "*/"};
}

// Markers are sought outside literals only: what the user typed may already stand in the text.
void ReplaceAll(QString& sql, QStringView marker, const QString& replacement)
{
    // The search goes on behind the inserted text, so a replacement is never scanned for the
    // marker again.
    for (qsizetype at = 0; (at = db::FindOutsideLiterals(sql, marker, at)) >= 0; at += replacement.size())
        sql.replace(at, marker.size(), replacement);
}

// Fills the first pair only and leaves the markers in place. A query without the opening marker
// stays as it is, since not every query can be sorted or filtered; an opening marker without its
// closing one is an error.
void FillBetween(QString& sql, const Markers& markers, const QString& content)
{
    const qsizetype found = db::FindOutsideLiterals(sql, markers.begin);
    if (found < 0)
        return;
    const qsizetype begin = found + markers.begin.size();
    const qsizetype end = db::FindOutsideLiterals(sql, markers.end, begin);
    if (end < 0)
        throw Error("Nie znaleziono końcowego ogranicznika token-u");
    sql.replace(begin, end - begin, content);
}

// A blank text gives nothing at all, so that no bare "ORDER BY" or "AND" is left in the query.
QString Clause(const QString& before, const QString& text, const QString& after = {})
{
    return text.trimmed().isEmpty() ? QString() : before + db::PreprocessSql(text) + after;
}

FieldType TypeToHold(const Variant& value)
{
    switch (value.GetKind()) {
    case Variant::Kind::Bool: return FieldType::Boolean;
    case Variant::Kind::Integer: return FieldType::Integer;
    case Variant::Kind::Float:
    case Variant::Kind::Decimal: return FieldType::Decimal;
    case Variant::Kind::Date: return FieldType::Date;
    case Variant::Kind::Time: return FieldType::Time;
    case Variant::Kind::DateTime: return FieldType::DateTime;
    default: return FieldType::String;
    }
}

// Builders enter on construction and leave on destruction, so `SetQueryDataSet` meets only living
// ones.
std::vector<TBrySQLQryBuilder*>& LiveBuilders()
{
    static std::vector<TBrySQLQryBuilder*> builders;
    return builders;
}

} // namespace

// The page sizes and `allowPaging` are kept.
void TBryDataSetPaging::Reset()
{
    enabled = false;
    pageNo = 0;
}

TBrySQLQryBuilder::TBrySQLQryBuilder(Dataset* queryDataSet, QString tag)
    : sqlTag(std::move(tag)), paging_(std::make_shared<TBryDataSetPaging>())
{
    // The base class is named because this class deletes its own `SetDataset`: the record must
    // stay the one that the controls see.
    DataSource::SetDataset(&record_);
    for (const char* field : {"WHERE_EXPR", "ORDER_EXPR", "EXPR_VALUE1", "EXPR_VALUE2"})
        AddField(field);
    SetQueryDataSet(queryDataSet);
    record_.afterPost = [this] { Apply(); };
    record_.afterScroll = [this] { StartEdit(); };
    record_.Open();
    LiveBuilders().push_back(this);
}

TBrySQLQryBuilder::~TBrySQLQryBuilder()
{
    std::erase(LiveBuilders(), this);
}

// A known field is returned as it is only for the default type; a call with another type goes on
// to the record.
Field& TBrySQLQryBuilder::AddField(const QString& field, FieldType type)
{
    Field* known = record_.FindField(field);
    return known && type == FieldType::String ? *known : record_.AddField(field, type);
}

// A field that is already there keeps its type; the value decides the type of a new one only.
void TBrySQLQryBuilder::Set(const QString& field, const Variant& value)
{
    Field& target = record_.FindField(field) ? record_[field] : AddField(field, TypeToHold(value));
    StartEdit();
    target = value;
}

void TBrySQLQryBuilder::StartEdit()
{
    if (record_.CanModify())
        record_.Edit();
}

void TBrySQLQryBuilder::Post()
{
    record_.Edit();
    record_.Post();
}

// Starts from the template, not from the last result, so an untagged builder's old conditions do
// not pile up. The query dataset gets the text once, when all the parts are in place.
void TBrySQLQryBuilder::Apply()
{
    QString sql = GetSqlTemplate();
    if (sql.isEmpty())
        return;
    if (buildOrder_)
        FillBetween(sql, kOrderMarkers, Clause("ORDER BY ", onGetOrderExpr ? onGetOrderExpr() : BuildOrderText()));
    if (buildWhere_) {
        // A filter that is switched off still writes its empty condition, which clears the one
        // from the last apply. With `buildWhere_` off the place is not touched.
        const QString condition = !filterEnabled_ ? QString() : onGetWhereExpr ? onGetWhereExpr() : BuildWhereText();
        FillBetween(sql, FilterMarkers(sqlTag), Clause(" AND ", condition, " "));
    }
    if (paging_->enabled)
        WritePage(sql);
    QueryDataSet()->SetCommandText(sql);
}

void TBrySQLQryBuilder::WritePage(QString& sql)
{
    TBryDataSetPaging& paging = *paging_;
    // The pair is added at the very end, where LIMIT belongs; a query that already has it keeps
    // its own place.
    if (db::FindOutsideLiterals(sql, kLimitMarkers.begin) < 0)
        sql += kLimitMarkers.Empty();
    // This is how a new filter returns to the first page: only a page move sets `allowPaging`.
    // Page 0, all rows, is not affected.
    if (!paging.allowPaging && paging.pageNo > 1)
        paging.pageNo = 1;
    // The size changes on page 1 only. If it changed further on, the offsets would no longer fit
    // the pages already shown.
    if (paging.pageNo == 1)
        paging.pageSize = paging.defaultPageSize;
    // Page 3 of 100 rows gives LIMIT 100 OFFSET 200. For page 0 the text is worked out but not
    // used.
    const QString limit = QString("LIMIT %1 OFFSET %2").arg(paging.pageSize).arg((paging.pageNo - 1) * paging.pageSize);
    FillBetween(sql, kLimitMarkers, paging.pageNo > 0 ? limit : " ");
}

void TBrySQLQryBuilder::SetQueryDataSet(Dataset* dataset)
{
    if (dataset == QueryDataSet())
        return;
    // Builders of one dataset must agree on the page, so the paging of one already there is taken
    // over. Null is left out, or builders without a dataset would come to share one.
    for (const TBrySQLQryBuilder* other : LiveBuilders())
        if (dataset && other->QueryDataSet() == dataset)
            paging_ = other->paging_;
    query_.SetDataset(dataset);
    ResetSqlTemplate();
}

void TBrySQLQryBuilder::SetFilterEnabled(bool enabled)
{
    Switch(filterEnabled_, enabled);
}

void TBrySQLQryBuilder::SetBuildWhere(bool build)
{
    Switch(buildWhere_, build);
}

void TBrySQLQryBuilder::SetBuildOrder(bool build)
{
    Switch(buildOrder_, build);
}

// Only a real change starts an edit. The query itself changes when the record is next posted.
void TBrySQLQryBuilder::Switch(bool& flag, bool value)
{
    if (std::exchange(flag, value) != value)
        StartEdit();
}

QString TBrySQLQryBuilder::GetSqlTemplate()
{
    if (!QueryDataSet())
        return {};
    // With a tag the current text is the start, because it holds what the other builders of this
    // query have written between their own markers.
    if (!sqlTag.isEmpty())
        return QueryDataSet()->CommandText();
    // Read once and kept, because `Apply` overwrites the dataset's text and the "--" marks are
    // gone from it afterwards.
    if (template_.isEmpty()) {
        const QString filter = " " + FilterMarkers({}).Empty() + " ";
        template_ = QueryDataSet()->CommandText();
        ReplaceAll(template_, u"--ORDER_PHRASE", " " + kOrderMarkers.Empty() + " ");
        // The condition that is always true lets every filter begin with AND, whether or not
        // another stands before it.
        ReplaceAll(template_, u"--WHERE_PHRASE", " WHERE 0=0" + filter);
        ReplaceAll(template_, u"--WHERE_COND", filter);
    }
    return template_;
}

void TBrySQLQryBuilder::SetPageNo(int page)
{
    // Set before the post, which runs `Apply` and through it `WritePage`. A page above 1 holds
    // only while `allowPaging` is set.
    paging_->pageNo = page;
    const ControlsOff controlsOff(record_);
    Post();
}

void TBrySQLQryBuilder::AddParamCondition(QString& where, const QString& condition, const QString& param,
                                          const Variant& value)
{
    where = JoinWithSeparator(where, " AND ", condition);
    SetParamValue(param, value);
}

// Without a query dataset the value is dropped, though the text that names the parameter is still
// built.
void TBrySQLQryBuilder::SetParamValue(const QString& param, const Variant& value)
{
    if (QueryDataSet())
        QueryDataSet()->SetParam(param, value);
}
