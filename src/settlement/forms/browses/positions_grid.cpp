/*
 * Gives the settlement lists their basis column, row colours, quick search and the joint writing
 * of two filter records. No state is kept here beyond the names that the basis column carries with
 * it.
 */
#include "settlement/forms/browses/positions_grid.h"

#include "core/text/tokens.h"
#include "data/datasets/query_builder.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"

#include <memory>

using namespace ui;

GridColumn InsuranceBasisColumn(int width, const QString& title)
{
    // Shared ownership keeps the names alive after this call; if they cannot be had, the codes
    // stand alone.
    auto names = std::make_shared<DictNames>(Slu().GetDict("QOLT&SL_PODST_UBEZP").AllNames().value_or(DictNames()));
    return GridColumn{"podst_ubezp", width, title}.Text([names](const DataRow& row) {
        const QString code = row["podst_ubezp"].AsString();
        return code.isEmpty() ? QString() : JoinGiven({code, names->value(code)}, " - ");
    });
}

CellStyle PositionRowStyle(const DataRow& row)
{
    // Tested first, so a deleted correction stays green.
    if (!row["id_rozl_kor"].IsBlank())
        return {.text = QColor(Qt::darkGreen)};
    if (row["czy_usuniete"] == "1")
        return {.text = QColor(Qt::red)};
    return {};
}

std::vector<GridColumn> DentalColumns()
{
    return {{"umiejsc_uslug", 10, "Umiejscowienie"}, {"umiejsc_pow", 16, "Powierzchnia~zęba"}};
}

void LocateByPrefix(Dataset& rows, const QString& text, std::initializer_list<const char*> columns)
{
    const QString sought = text.trimmed().toUpper();
    if (sought.isEmpty())
        return;
    // A match in an earlier column wins over a higher row that matches in a later one.
    for (const char* column : columns)
        if (rows.Locate([&](const DataRow& row) { return row[column].AsString().toUpper().startsWith(sought); }))
            return;
}

void WriteBothConditions(TBrySQLQryBuilder& first, TBrySQLQryBuilder& second)
{
    // Both are posted before either is applied, so neither condition reads a half-edited record.
    first.Record().PostIfEditing();
    second.Record().PostIfEditing();
    first.Apply();
    second.Apply();
}
