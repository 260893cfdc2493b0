#include "settlement/forms/browses/positions_grid.h"

#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"

#include <memory>

using namespace ui;

GridColumn InsuranceBasisColumn(int width, const QString& title)
{
    auto names = std::make_shared<DictNames>(Slu().GetDict("QOLT&SL_PODST_UBEZP").AllNames().value_or(DictNames()));
    return GridColumn{"podst_ubezp", width, title}.Text([names](const DataRow& row) {
        const QString code = row["podst_ubezp"].AsString();
        return code.isEmpty() ? QString() : code + " - " + names->value(code);
    });
}

CellStyle PositionRowStyle(const DataRow& row)
{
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
