// The rows of a chooser: a dictionary's query, narrowed by a view, a folder, the typed text and the form's own filters.
#pragma once

#include "data/dictionaries/folders.h"
#include "data/dictionaries/view_settings.h"

#include <optional>

class DataRow;
class Dataset;
class TSluDict;

struct ChooserFilter {
    /// Only these items.
    std::optional<QStringList> codes{};
    const TFoldInfo* folder = nullptr;
    /// Looked for at the start of any of `searchColumns`, ignoring case; "%" stands for anything.
    QString searchText{};
    QStringList searchColumns{};
    /// SQL over the query's columns, which it calls sl.
    QString condition{};
};

class ChooserList {
public:
    /// `baseQuery` names its code kod and its order sort. It may use :idSlow, :par1 to :par3, :parUser, and for folders
    /// :parFold1 to :parFold3, :poziomFold and the place `/*@FILTER_COND_BEG_FOLDERS*//*@FILTER_COND_END_FOLDERS*/`.
    /// Without one the list holds the current items as kod, naz and whichever of kod_mnem, naz_alt and opis they have.
    ChooserList(Dataset& rows, TSluDict& dict, DictParams params, const QString& baseQuery = {});

    /// An empty or unknown column means the query's own order.
    void SortBy(const QString& column, bool descending);

    /// Reads the first packet of rows and stands on `code` if it is among the items. A list too long to be read as far
    /// as that item starts at it instead.
    void Open(const ChooserFilter& filter, const QString& code = {});
    /// The items before the first row were left out for that reason.
    bool StartsAtItem() const { return startsAtItem_; }

private:
    QString FilteredQuery(const ChooserFilter& filter) const;
    QString SearchedQuery(const ChooserFilter& filter);
    QString QueryFromPrefix(ChooserFilter filter);
    void Prepare(const QString& query, const ChooserFilter& filter);
    void OpenOrdered(const QString& query, const ChooserFilter& filter);
    bool LocateFetched(const QString& code);
    void GoBeyondFirstPacket(const QString& query, const ChooserFilter& filter, const QString& code);

    Dataset& rows_;
    QString dictName_;
    DictParams params_;
    bool ownQuery_;
    QString baseQuery_;
    QString sortColumn_;
    bool descending_ = false;
    bool startsAtItem_ = false;
};

/// The item that a row of a chooser's query stands for.
TDictItem ChosenItem(const Dataset& rows, const DataRow& row);
