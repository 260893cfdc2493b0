/*
 * Feeds a chooser from the items a dictionary holds in memory: the dataset's rows are rebuilt at
 * each search, then filtered, sorted and positioned.
 */
#include "dictionaries/chooser/memory_chooser.h"

#include "platform/dataset/row_walk.h"

void TfSluChooseItem_Mem::Build()
{
    if (Dict().Defin().codeColumn.isEmpty() || Dict().Defin().nameColumn.isEmpty())
        throw Error("Nieprawidłowa definicja słownika! ");
    // The fields have to exist before BuildAround, which ends by listing the items and so already
    // calls Fill.
    for (const char* field : {"kod", "naz", "kod_mnem", "naz_alt", "opis"})
        dsetMain.AddField(field, FieldType::String);
    dsMain.autoEdit = false;
    actExit.Shortcut("F4");
    BuildAround({}, {});
}

void TfSluChooseItem_Mem::Fill(const QString& column, const QString& prefix, const QString& code)
{
    const ControlsOff repaintOnce(dsetMain);
    dsetMain.SetFilter({});
    dsetMain.Reopen();
    for (const TDictItem& item : Dict().MemoryItems())
        dsetMain.AppendRow({{"kod", item.code},
                            {"naz", item.name},
                            {"kod_mnem", item.editCode},
                            {"naz_alt", item.altName},
                            {"opis", item.descr}});
    // Case does not count: with the prefix "ab" a row holding "ABC" in the column stays.
    dsetMain.SetFilter(
        [=](const DataRow& row) { return row[column].AsString().startsWith(prefix, Qt::CaseInsensitive); });
    dsetMain.SortBy(column);
    dsetMain.First();
    dsetMain.Locate("kod", code);
}
