/*
 * Prints one row for each line of the purchase invoices issued in the chosen month, under the
 * annex heading. CreateForPeriod checks the kind and is the way to make the object, the
 * constructor being private. Build then works out the month's bounds and feeds the query straight
 * into the table.
 */
#include "settlement/prints/drug_invoice_register.h"

#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "data/settings/installation.h"
#include "platform/report/table.h"

namespace {

// The quantities and the value are rounded to five decimals by scaling: 1.2345678 becomes
// 123456.78, then 123457, then 1.23457. The upper date is exclusive, so an invoice with a time on
// the last day still counts. An invoice line whose product code isn't in ps_sl_prod_handl falls
// out through the inner join.
constexpr auto kLines = R"sql(
    SELECT f.nip, f.nr_faktury, f.data_wyst, h.nazwa, h.postac, p.ilosc_subst,
           ROUND(100000 * p.ilosc_opak) / 100000 AS ilosc_leku,
           ROUND(100000 * p.ilosc_subst * p.ilosc_opak) / 100000 AS calk_ilosc_leku,
           ROUND(100000 * p.wartosc) / 100000 AS wartosc_leku, p.nazwa_miedzyn, h.ean
      FROM chem_zak_faktura f
      JOIN chem_zak_faktura_poz p ON p.id_fakt = f.id_fakt
      JOIN ps_sl_prod_handl h ON h.kod_leku = p.kod_prod_handl
     WHERE f.usunieta = 'N' AND f.data_wyst >= :0 AND f.data_wyst < :1
     ORDER BY f.data_wyst, f.id_fakt, p.nr_poz)sql";

// The kind selects this heading only; the query takes no kind and lists the same invoices for each
// of the three.
const char* const kCatalogues[] = {
    "z katalogu świadczeń onkologicznych - chemioterapia",
    "z katalogu świadczeń programów terapeutycznych",
    "z katalogu świadczeń programów terapeutycznych i chemioterapii",
};

} // namespace

// The check keeps kind_ within kCatalogues, which Build indexes without a clamp.
std::unique_ptr<TrFakturyLek> TrFakturyLek::CreateForPeriod(int month, int year, int kind)
{
    if (kind < 0 || kind > 2)
        throw Error("Nieprawidłowy typ raportu");
    return std::unique_ptr<TrFakturyLek>(new TrFakturyLek(month, year, kind));
}

TrFakturyLek::TrFakturyLek(int month, int year, int kind)
    : TqrRapBaseClear("Załącznik nr 4 - ewidencja faktur", {.paper = report::Landscape(report::kA4)}),
      month_(month),
      year_(year),
      kind_(kind)
{
}

void TrFakturyLek::Build(report::Document& page)
{
    using namespace report;
    // December needs no special case: addMonths(1) below turns 2020-12-01 into 2021-01-01.
    const QDate from(year_, month_, 1);
    const QString period = Slu().GetItemName("QOLT&MIESIACE", QString::number(month_)) + QString(" %1 r.").arg(year_);

    page.Header(6).Text({}, "Załącznik nr 4 do umowy", Size(8) | kRight);
    page.Band(7).Text({}, "Narodowy Fundusz Zdrowia", Size(11) | kBold | kCentre);
    page.Band(10)
        .Wrapped({}, "Załącznik nr 4 sprawozdawczo-rozliczeniowy dla świadczeń opieki zdrowotnej\r\n" +
                         QString(kCatalogues[kind_]),
                 Size(11) | kBold | kCentre);
    page.Band(12)
        .Labelled({0, 2, 90}, "Kod oddziału wojewódzkiego:", GetDepartmentCode())
        .Labelled({100, 2, 90}, "Okres sprawozdawczy:", period);
    page.Band(8).Text({0, 2}, "Część II - Ewidencja faktur", Size(10) | kBold);

    // The caption (9x10) refers to the printed column numbers, so adding or moving a column before
    // it means changing the caption.
    Table(page,
          {Column("L.p.", 9).Ordinal("."), Column("NIP sprzedającego", 24, "nip"),
           Column("Numer faktury", 26, "nr_faktury"), Column("Data wystawienia", 18, "data_wyst").Centre(),
           Column("Nazwa międzynar.\r\nleku", 0, "nazwa_miedzyn"), Column("Nazwa handlowa\r\nleku", 0, "nazwa"),
           Column("Kod EAN", 24, "ean"), Column("Postać farm. leku", 20, "postac"),
           Column("Dawka leku\r\nw postaci farm.", 17, "ilosc_subst").Number(),
           Column("Ilość fakt. leku (sztuki)", 17, "ilosc_leku").Number(),
           Column("Całkowita ilość faktu. leku (9x10)", 19, "calk_ilosc_leku").Number(),
           Column("Całkowita wartość leku na fakturze (w zł)", 22, "wartosc_leku").Money()},
          {.columnNumbers = true})
        .Rows(db::Rows(kLines, from, from.addMonths(1)));
    page.Footer(6).PageNumber({}, "Strona %1 z %2", kRight);
}
