/*
 * Shows receipts, paid services and refunds of a period as three browse forms, each with a footer
 * summed on the server. A Build sets the query, the filter, the names of the sums and the grid,
 * and only then fills in the current month and applies the filter. Each opening of the rows runs
 * the hook that SumsOf has set, which replaces sums_; the footer cells call SumText, which reads
 * it. A summed column therefore carries one name in the query, in SumsOf and in its grid cell.
 */
#include "commercial/forms/summaries/summaries.h"

#include "commercial/logic/amounts.h"
#include "data/datasets/dataset_routines.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"

using namespace ui;

namespace {

/// "Data od - do:" on a time stamp; the day "to" is taken whole.
Element PeriodFilter(const QString& column)
{
    // The upper bound is the midnight after the last day, itself left out. With "do" of 31 March a
    // stamp of 31 March 23:59 is taken and one of 1 April 00:00 is not; a plain <= on the date
    // would lose everything after the first moment of 31 March.
    return Row{Date{"od"}.Where(column + " >= CAST('#od#' AS date)"),
               Date{"do"}.Where(column + " < CAST('#do#' AS date) + 1")};
}

} // namespace

void PeriodSummary::SumsOf(QStringList columns, std::map<QString, QStringList> totals)
{
    // The hook runs at a later opening, when the parameters are gone, so both lists are kept in
    // members. Calling this before the filter is applied lets the first opening have its sums too.
    summed_ = std::move(columns);
    totals_ = std::move(totals);
    // A year's sums take the server longer than the packet of rows: it adds them up while the rows are taken in and
    // shown, and the footer waits for them when it is painted.
    dsetMain.afterFirstPacket = [this](Dataset& rows) { sums_ = SumsAhead(rows, summed_); };
}

QString PeriodSummary::SumText(const QString& column) const
{
    // With no sums to wait for, the footer shows a zero amount instead of blocking.
    if (sums_.IsEmpty())
        return AmountText(Decimal());
    const std::map<QString, Decimal>& sums = sums_.Wait();
    // Stays zero for a column found in neither list, so a name that SumsOf was not given shows as
    // 0,00 and raises no error.
    Decimal sum;
    // A total is put together from its parts and needs no sum of its own from the server: 120.00
    // in sum_oplata_pac and 30.00 in sum_oplata_kontr give 150.00 for sum_cena. Each part must
    // also stand in the list of summed columns, since at() throws for a missing one.
    if (const auto parts = totals_.find(column); parts != totals_.end()) {
        for (const QString& part : parts->second)
            sum += sums.at(part);
    } else if (const auto found = sums.find(column); found != sums.end()) {
        sum = found->second;
    }
    return AmountText(sum);
}

void PeriodSummary::StartWithThisMonth()
{
    // Read once, so that both ends fall in the same month even if midnight passes between the two
    // lines.
    const QDate today = Today();
    // These are the names of the date fields that PeriodFilter makes, so SetFilter comes before
    // this call. In February 2024 the period is from the 1st to the 29th.
    Filter("od") = QDate(today.year(), today.month(), 1);
    Filter("do") = QDate(today.year(), today.month(), today.daysInMonth());
    ApplyFilter();
}

void TfKomZestawienieParagonow::Build()
{
    SetCaption("Zestawienie paragonów");
    // The amount is a subquery over the payment's services, which keeps one row per receipt;
    // joining the services would repeat a receipt for each of them. The issuer, the doctor and the
    // cell are outer joins, so a receipt lacking one of them is still listed. WHERE_COND stands in
    // an SQL comment after a complete condition, so the query is valid with or without further
    // conditions there.
    Query(R"sql(
        SELECT p.data_wpisu::date AS data, p.numer, p.nr_drukarki, p.id_uzytk, o.id_pac,
               (SELECT sum(w.krotnosc * w.oplata_pac) FROM opieka_wyk_uslugi w WHERE w.id_platnosci = p.id_platnosci)
                   AS kwota,
               left(pa.nazwisko || ' ' || pa.imiona, 150) AS pac_nii,
               left(u.nazwisko || ' ' || u.imiona, 65) AS wystawiajacy_nii,
               left(l.nazwisko || ' ' || l.imiona, 65) AS lekarz_nii, j.nazwa AS komorka
          FROM opieka_platnosci p
          JOIN opieka o USING (id_opi)
          JOIN pacjent pa ON pa.id_pac = o.id_pac
          LEFT JOIN dbap_uzytkownicy u ON u.kod = p.id_uzytk
          LEFT JOIN dbap_uzytkownicy l ON l.kod = o.id_lek_prow
          LEFT JOIN jos j ON j.idk_jos = o.idk_jos
         WHERE p.czy_paragon --WHERE_COND
         ORDER BY p.data_wpisu DESC, p.numer)sql");
    // The fields name columns through the query's aliases p and o; renaming an alias there means
    // renaming it here.
    SetFilter(Fields{
        {"Data od - do:", PeriodFilter("p.data_wpisu")},
        {"Pacjent:", Lookup{"o.id_pac__EQ", "QOLT&PACJENCI"}},
        {"Nr paragonu:", Text{"_U_p.numer__LIKE"}},
        {"Nr drukarki:", Text{"_U_p.nr_drukarki__LIKE"}},
        {"Wystawiający:", Combo{"p.id_uzytk__EQ", "QOLT&UZYTK"}.AllowEmpty()},
    });
    // The amount is a computed column of the query, known by its alias.
    SumsOf({"kwota"});
    SetContent(Grid{
        Col{"data", 11, "Data"}.Footer("Suma:"),
        {"numer", 16, "Nr paragonu"},
        Col{"kwota", 11, "Kwota"}.Money().Footer([this] { return SumText("kwota"); }),
        {"pac_nii", 28, "Pacjent"},
        {"wystawiajacy_nii", 22, "Wystawiający"},
        {"nr_drukarki", 12, "Nr drukarki"},
        {"lekarz_nii", 22, "Realizujący wizytę"},
        {"komorka", 22, "Komórka org."},
    }
                   .WhenEmpty("Brak paragonów w tym okresie."));
    StartWithThisMonth();
}

// The discount is shown only when its amount is set: as a percent if there is one, otherwise as
// the amount. Three units at 20.00 for the patient and nothing set for the contractor give 60.00,
// an empty contractor's value and 60.00 in all, because only the whole value turns an empty part
// into 0.
void TfKomZestawienieSwiadczen::Build()
{
    SetCaption("Zestawienie świadczeń");
    // A service keeps its current visit's date, and its visit and name are outer joins that the footer's sums leave
    // out unless a filter names them: a year's sums read the year's services alone. Most services are of one unit,
    // and multiplying each of a year's values by one took the server as long as reading them.
    Query(R"sql(
        SELECT w.dt_wizyty::date AS data, j.nazwa AS komorka, left(l.nazwisko || ' ' || l.imiona, 65) AS lekarz_nii,
               k.kod, k.nazwa, w.cena_jedn_pac,
               CASE WHEN w.rabat_pac_zl IS NULL THEN NULL
                    WHEN w.rabat_pac_pr IS NOT NULL THEN to_char(w.rabat_pac_pr, 'FM999990.00') || '%'
                    ELSE to_char(w.rabat_pac_zl, 'FM999990.00') END AS rabat,
               w.oplata_kontr, w.krotnosc,
               CASE w.krotnosc WHEN 1 THEN w.oplata_pac ELSE w.krotnosc * w.oplata_pac END AS sum_oplata_pac,
               CASE w.krotnosc WHEN 1 THEN w.oplata_kontr ELSE w.krotnosc * w.oplata_kontr END AS sum_oplata_kontr,
               w.krotnosc * (coalesce(w.oplata_pac, 0) + coalesce(w.oplata_kontr, 0)) AS sum_cena,
               w.status_platnosci_pac
          FROM opieka_wyk_uslugi w
          LEFT JOIN opieka o ON o.id_opi = w.id_opi
          LEFT JOIN kom_uslugi k ON k.id_uslugi = w.id_uslugi
          LEFT JOIN jos j ON j.idk_jos = o.idk_jos
          LEFT JOIN dbap_uzytkownicy l ON l.kod = o.id_lek_prow
         WHERE w.dt_wizyty IS NOT NULL --WHERE_COND
         ORDER BY w.dt_wizyty DESC, upper(k.nazwa))sql")
        .FetchOnDemand();
    // The period, the service and the payment status are columns of the service itself. Only the
    // cell and the doctor are looked up in the visit, so only these two filters bring its join
    // into the sums.
    SetFilter(Fields{
        {"Data od - do:", PeriodFilter("w.dt_wizyty")},
        {"Usługa:", Lookup{"w.id_uslugi__EQ", "QOLT&KOM_USLUGI"}},
        {"Komórka org.:", Combo{"o.idk_jos__EQ", "QOLT&JOS"}.AllowEmpty()},
        {"Realizujący:", Combo{"o.id_lek_prow__EQ", "QOLT&UZYTK^PERS"}.AllowEmpty()},
        {"Status płatności:", CheckCombo{"w.status_platnosci_pac__IN", "QOLT&ST_PLATNOSCI_PAC"}},
    });
    // The whole value is the patient's part and the contractor's, an empty one 0: its sum is the sum of theirs, which
    // spares the server a third sum over a year's services.
    SumsOf({"sum_oplata_pac", "sum_oplata_kontr"}, {{"sum_cena", {"sum_oplata_pac", "sum_oplata_kontr"}}});
    // The discount arrives from the query as finished text, with its percent sign where it has
    // one, so it is aligned to the right and not formatted as money.
    SetContent(Grid{
        Col{"data", 11, "Data"}.Footer("Suma:"),
        {"komorka", 14, "Komórka org."},
        {"lekarz_nii", 16, "Realizujący"},
        {"kod", 9, "Kod usługi"},
        {"nazwa", 18, "Nazwa usługi"},
        Col{"cena_jedn_pac", 10, "Cena jedn.~pac."}.Money(),
        Col{"rabat", 8, "Rabat~pac."}.Right(),
        Col{"oplata_kontr", 10, "Cena jedn.~kontr."}.Money(),
        {"krotnosc", 7, "Krotność"},
        Col{"sum_oplata_pac", 11, "Wartość~pac."}.Money().Footer([this] { return SumText("sum_oplata_pac"); }),
        Col{"sum_oplata_kontr", 11, "Wartość~kontr."}.Money().Footer([this] { return SumText("sum_oplata_kontr"); }),
        Col{"sum_cena", 11, "Wartość~całk."}.Money().Footer([this] { return SumText("sum_cena"); }),
        {"status_platnosci_pac", 14, "Status~płatności", "QOLT&ST_PLATNOSCI_PAC"},
    }
                   .Proportional()
                   .WhenEmpty("Brak świadczeń w tym okresie."));
    StartWithThisMonth();
}

void TfKomZestawienieZwrotow::Build()
{
    SetCaption("Zestawienie zwrotów");
    // One row is one refunded service, so a refund of two services takes two rows with the same
    // date and issuer, and the amounts add up without counting anything twice. The inner join
    // leaves out a refund to which no service is tied. "WHERE true" gives the filter's conditions
    // something to follow.
    Query(R"sql(
        SELECT z.data_wpisu::date AS data, k.kod, k.nazwa, w.krotnosc * w.oplata_pac AS kwota, w.stawka_ptu,
               left(pa.nazwisko || ' ' || pa.imiona, 150) AS pac_nii,
               left(u.nazwisko || ' ' || u.imiona, 65) AS wystawiajacy_nii, z.nr_drukarki,
               left(l.nazwisko || ' ' || l.imiona, 65) AS lekarz_nii, j.nazwa AS komorka
          FROM opieka_zwroty z
          JOIN opieka_wyk_uslugi w USING (id_zwrotu)
          JOIN kom_uslugi k ON k.id_uslugi = w.id_uslugi
          JOIN opieka o ON o.id_opi = z.id_opi
          JOIN pacjent pa ON pa.id_pac = o.id_pac
          LEFT JOIN dbap_uzytkownicy u ON u.kod = z.id_uzytk
          LEFT JOIN dbap_uzytkownicy l ON l.kod = o.id_lek_prow
          LEFT JOIN jos j ON j.idk_jos = o.idk_jos
         WHERE true --WHERE_COND
         ORDER BY z.data_wpisu DESC, upper(k.nazwa))sql");
    SetFilter(Fields{
        {"Data od - do:", PeriodFilter("z.data_wpisu")},
        {"Usługa:", Lookup{"w.id_uslugi__EQ", "QOLT&KOM_USLUGI"}},
        {"Komórka org.:", Combo{"o.idk_jos__EQ", "QOLT&JOS"}.AllowEmpty()},
        {"Realizujący:", Combo{"o.id_lek_prow__EQ", "QOLT&UZYTK^PERS"}.AllowEmpty()},
        {"Pacjent:", Lookup{"o.id_pac__EQ", "QOLT&PACJENCI"}},
    });
    SumsOf({"kwota"});
    SetContent(Grid{
        Col{"data", 11, "Data"}.Footer("Suma:"),
        {"kod", 10, "Kod usługi"},
        {"nazwa", 24, "Nazwa usługi"},
        Col{"kwota", 11, "Kwota"}.Money().Footer([this] { return SumText("kwota"); }),
        Col{"stawka_ptu", 5, "PTU"}.Center(),
        {"pac_nii", 26, "Pacjent"},
        {"wystawiajacy_nii", 20, "Wystawiający"},
        {"nr_drukarki", 12, "Nr drukarki"},
        {"lekarz_nii", 20, "Realizujący wizytę"},
        {"komorka", 20, "Komórka org."},
    }
                   .WhenEmpty("Brak zwrotów w tym okresie."));
    // Comes last, because it applies the filter, and the rows then need the query, the sums and
    // the grid in place.
    StartWithThisMonth();
}
