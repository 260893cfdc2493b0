// What the catalogues of price lists, packages and contracts share: the dialog that "Nowy", "Kopiuj" and "Dane"
// open, the columns of prices and VAT letters, and a package's service as a row.
#pragma once

#include "commercial/logic/catalogue.h"
#include "forms/base/browse_form.h"
#include "forms/controls/words.h"
#include "platform/ui/grid/grid.h"

namespace catalogue {

inline const ListItems kVatLetters{{"A", "A"}, {"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}, {"F", "F"}, {"G", "G"}};

/// Two decimals, as the price columns of the tables hold them, from `least` on.
inline ui::Col PriceColumn(const QString& field, const QString& caption, const Decimal& least = Decimal::FromUnits(1, 2))
{
    return ui::Col{field, 10, caption}.Money().Editable().Editor(
        ui::Number{field}.Decimals(2).Range(least, Decimal::FromUnits(99999999, 2)));
}

inline ui::Col VatColumn()
{
    return ui::Col{"stawka_ptu", 5, "PTU"}.Editable().Editor(ui::Choice{"stawka_ptu", kVatLetters});
}

/// Keys (empty, the row to copy) start a new row; the saved row is shown in the catalogue.
template <class Dialog>
void OpenDialog(TfABFDSetsBrw& list, std::vector<Variant> keys, Op start, const QString& idField)
{
    if (const FormResult saved = ShowModalKeys<Dialog>(std::move(keys), start, Op::Refresh | Op::Edit);
        saved.value.HasValue())
        list.RefreshAndLocate(idField, {saved.value});
}

/// A service of a package as the packages' grids hold it, from the catalogue's package or from a contract's.
NamedValues PackageServiceRow(const TPozycjaPakietu& position);

} // namespace catalogue
