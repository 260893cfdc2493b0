#include "commercial/prints/contract_realisation.h"

#include "data/db.h"
#include "platform/report/table.h"
#include "platform/values/format.h"

namespace {

constexpr auto kServices = R"sql(
    SELECT o.dt_od::date AS data, pk.nazwa AS nazwa_pakietu,
           p.nazwisko || ' ' || p.imiona || E'\n' || coalesce(p.pesel, '') AS pacjent, w.nr_karty_pac, p.data_ur,
           coalesce(z.kod, '') || E'\n' || coalesce(z.nazwa, '') AS zakres,
           CASE WHEN kk.kod IS NOT NULL THEN kk.kod || E'\n' || kk.nazwa END AS usluga, w.krotnosc,
           w.krotnosc * w.oplata_pac AS oplata_pac, w.krotnosc * w.oplata_kontr AS oplata_kontr,
           (SELECT left(r.kod_ch, 10) FROM chor_rozp r
             WHERE r.id_opi = o.id_opi AND r.id_elecz = 'ROKON' AND r.znacz_chor = 'ZAS'
             ORDER BY r.kod_ch LIMIT 1) AS kod_rozp
      FROM opieka_wyk_uslugi w
      JOIN opieka o ON o.id_opi = w.id_opi
      JOIN pacjent p ON p.id_pac = o.id_pac
      JOIN kom_uslugi s ON s.id_uslugi = w.id_uslugi
      LEFT JOIN kom_zakresy_uslug z ON z.id_zakresu = s.id_zakresu
      JOIN kom_umowy u ON u.id_umowy = w.id_umowy
      LEFT JOIN kom_umowa_pakiety pk ON pk.id_pakietu = w.id_pakietu
      LEFT JOIN kom_kontrahent_kody_uslug kk ON kk.id_kontr = u.id_kontr AND kk.id_uslugi = w.id_uslugi
     WHERE o.czy_aktualna AND w.rodzaj = 'K'
       AND (:0::integer IS NULL OR w.id_umowy_podst = :0::integer)
       AND (:1::date IS NULL OR o.dt_od >= :1::date)
       AND (:2::date IS NULL OR o.dt_od < :2::date + 1)
     ORDER BY o.dt_od::date, upper(p.nazwisko), upper(p.imiona), kk.kod)sql";

Variant DateOrNull(QDate date)
{
    return date.isValid() ? Variant(date) : Variant();
}

} // namespace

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
