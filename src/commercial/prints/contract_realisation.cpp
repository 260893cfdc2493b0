/*
 * Prints the services performed under commercial contracts as a landscape table, narrowed by
 * contract and period. `Build` heads the page with the filters that are set and passes the same
 * period to the query. A filter that is not set goes in as null and drops out.
 */
#include "commercial/prints/contract_realisation.h"

#include "data/db.h"
#include "platform/report/table.h"
#include "platform/values/format.h"

namespace {

// A null parameter makes its condition true; the casts give such a null its type. The end day is
// included whole: for 31 March the limit is before 1 April, so a service at 18:00 on the 31st is
// listed.
constexpr auto kServices = R"sql(
    SELECT data, nazwa_pakietu, nazwisko || ' ' || imiona || E'\n' || coalesce(pesel, '') AS pacjent, nr_karty_pac,
           data_ur, coalesce(kod_zakresu, '') || E'\n' || coalesce(nazwa_zakresu, '') AS zakres,
           CASE WHEN kod_uslugi_kontr IS NOT NULL THEN kod_uslugi_kontr || E'\n' || nazwa_uslugi_kontr END AS usluga,
           krotnosc, oplata_pac, oplata_kontr, kod_rozp
      FROM kom_realizacja_umow
     WHERE (:0::integer IS NULL OR id_umowy_podst = :0::integer)
       AND (:1::date IS NULL OR dt_od >= :1::date)
       AND (:2::date IS NULL OR dt_od < :2::date + 1)
     ORDER BY data, upper(nazwisko), upper(imiona), kod_uslugi_kontr)sql";

Variant DateOrNull(QDate date)
{
    return date.isValid() ? Variant(date) : Variant();
}

} // namespace

// Either end may be open, and no dates give an empty text, which `Build` takes as no line at all.
// The same day at both ends is printed once.
QString PeriodText(QDate start, QDate end)
{
    if (!start.isValid())
        return end.isValid() ? "do " + FormatDate(end) : QString();
    if (!end.isValid())
        return "od " + FormatDate(start);
    return end > start ? "od " + FormatDate(start) + " do " + FormatDate(end) : FormatDate(start);
}

TrKomPrzegladRealizacjiUslugUmowy::TrKomPrzegladRealizacjiUslugUmowy()
    : TqrRapBase("Zestawienie zrealizowanych świadczeń w ramach umowy komercyjnej", report::Landscape(report::kA4))
{
}

void TrKomPrzegladRealizacjiUslugUmowy::Build(report::Document& page)
{
    using namespace report;
    // The heading shows `contractNumber` but the rows are chosen by `contractId`, so both must be
    // set for the same contract. An id of 0 or less lists all contracts.
    if (!contractNumber.isEmpty())
        page.Band(6).Labelled({0, 1}, "Nr umowy:", contractNumber);
    if (const QString period = PeriodText(periodStart, periodEnd); !period.isEmpty())
        page.Band(6).Labelled({0, 1}, "Data:", period);
    Table(page, {Column("Data", 18, "data").Centre(), Column("Pakiet", 30, "nazwa_pakietu"),
                 Column("Pacjent\r\nPESEL", 0, "pacjent"), Column("Nr karty", 20, "nr_karty_pac"),
                 Column("Data ur.", 18, "data_ur").Centre(), Column("Kod zakresu\r\nNazwa zakresu", 36, "zakres"),
                 Column("Kod usługi wg kontr.\r\nNazwa usługi wg kontr.", 0, "usluga"),
                 Column("Krotność", 14, "krotnosc"), Column("Opłata pac.", 18, "oplata_pac").Money(),
                 Column("Opłata kontr.", 18, "oplata_kontr").Money(), Column("Kod rozp.", 14, "kod_rozp")})
        .Rows(db::Rows(kServices, contractId > 0 ? Variant(contractId) : Variant(), DateOrNull(periodStart),
                       DateOrNull(periodEnd)));
}
