// Filters, sorts and pages a dataset by rewriting its query from a one-row filter record, whose field names say what
// is compared and how:
//
//     "p.data_ur__GE"       a column and an operator: EQ, EQNZ, NE, LT, LE, GT, GE, NULL, LIKE, ILIKE, ICONTAINS, IN,
//     NIN
//     "_U_nazwisko__LIKE"   the same in upper case; "_L_" in lower case
//     "WHERE_EXPR"          any name with "_EXPR" holds a condition in SQL, where #NAME# is the value of that field
//     "ORDER_EXPR"          any name that starts so holds a sort list
//
// The query marks the places with --WHERE_PHRASE (no WHERE of its own), --WHERE_COND and --ORDER_PHRASE. Builders that
// share a query each have a tag and a pair /*@FILTER_COND_BEG<tag>*/ /*@FILTER_COND_END<tag>*/.
#pragma once

#include "platform/dataset/data_source.h"

/// Shared by all builders of one dataset.
struct TBryDataSetPaging {
    void Reset();

    bool enabled = false;
    /// Set during a page move; any other apply goes back to page 1.
    bool allowPaging = false;
    /// From 1; 0 for all rows.
    int pageNo = 0;
    /// The form may take the page size from its grid's height.
    bool autoPageSize = true;
    int pageSize = 0;
    int defaultPageSize = 100;
};

/// Filter controls bind to it as to any data source. Posting the record rewrites the query; the form then refreshes.
class TBrySQLQryBuilder : public DataSource {
public:
    explicit TBrySQLQryBuilder(Dataset* queryDataSet = nullptr, QString tag = {});
    ~TBrySQLQryBuilder();

    void SetDataset(Dataset*) = delete;

    /// The filter record; always open. Its `beforePost` is the place for a form's own reaction to an apply.
    Dataset& Record() { return record_; }
    Field& operator[](const QString& field) { return record_[field]; }
    /// Adds a filter field, or returns the one of that name. Texts are never cut.
    Field& AddField(const QString& field, FieldType type = FieldType::String);
    /// Starts the edit and writes a filter field, adding it with the value's type if need be; does not post.
    void Set(const QString& field, const Variant& value);
    void StartEdit();
    /// Edits and posts the record, which applies it.
    void Post();
    /// Rewrites the query; runs after each post of the record.
    void Apply();

    Dataset* QueryDataSet() const { return query_.GetDataset(); }
    void SetQueryDataSet(Dataset* dataset);
    bool FilterEnabled() const { return filterEnabled_; }
    void SetFilterEnabled(bool enabled);
    void SetBuildWhere(bool build);
    void SetBuildOrder(bool build);
    QString GetSqlTemplate();
    /// Call after giving the dataset another query text.
    void ResetSqlTemplate() { template_.clear(); }
    TBryDataSetPaging& Paging() { return *paging_; }
    void SetPageNo(int page);

    /// The conditions with their values as literals.
    QString BuildWhereText();
    QString BuildOrderText();
    QString FieldCondition(const Field& field);
    /// The conditions with their values as parameters of the query dataset.
    QString BuildWhereWithParams();
    /// Joins `condition` to `where` with AND and sets its parameter.
    void AddParamCondition(QString& where, const QString& condition, const QString& param, const Variant& value);
    void SetParamValue(const QString& param, const Variant& value);

    QString sqlTag;
    /// Replace `BuildWhereText` and `BuildOrderText`, which they may call.
    Event<QString()> onGetWhereExpr, onGetOrderExpr;

private:
    QString FieldConditionParam(const Field& field, QStringList& takenNames);
    QString ExpandTemplate(const QString& text);
    QString JoinConditions(const std::function<QString(const Field&)>& conditionOf);
    void Switch(bool& flag, bool value);
    void WritePage(QString& sql);

    Dataset record_{"InternalDataSet"};
    /// A source, so that a destroyed dataset is noticed.
    DataSource query_;
    std::shared_ptr<TBryDataSetPaging> paging_;
    QString template_;
    bool buildWhere_ = true;
    bool buildOrder_ = true;
    bool filterEnabled_ = true;
};
