/*
 * Lists commercial visits with the services of the current one below, and lets the user delete a
 * visit. A filter on services works twice: as a condition that picks the visits, and as a
 * parameter of the services query, so that both lists agree. The year and month merely fill in the
 * two dates, which are what really limits the list. The selection passed to other activities
 * carries the visit's data for the dental chart as well.
 */
#include "commercial/forms/reviews/commercial_visits.h"

#include "commercial/forms/reviews/review_parts.h"
#include "commercial/logic/documents.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "core/structured_data.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"

#include <QGuiApplication>

using namespace ui;

namespace {

// This code and the next must match the calls that ReviewActivities gives this review.
constexpr int kPatientData = 1203;
constexpr int kDentalChart = 4018;

/// A visit qualifies by a service of its own that answers `condition`.
QString WithService(const QString& condition)
{
    // The text relies on the outer query calling the visits o, and a condition may use w for the
    // service done, u for its contract and k for the catalogue. The contract is joined from the
    // left, so that a service without one can still qualify its visit.
    return QString("EXISTS (SELECT 1 FROM opieka_wyk_uslugi w LEFT JOIN kom_umowy u ON u.id_umowy = w.id_umowy "
                   "JOIN kom_uslugi k ON k.id_uslugi = w.id_uslugi WHERE w.id_opi = o.id_opi AND %1)")
        .arg(condition);
}

} // namespace

void TfKomPrzegladWizyt::Build()
{
    SetCaption("Przegląd wizyt komercyjnych");
    // A visit needs its event and its patient to be listed, while a missing unit or doctor just
    // leaves the name empty.
    Query(R"sql(
        SELECT o.id_opi, o.id_pac, p.pesel, o.dt_od, o.dt_do, o.idk_jos, o.id_lek_prow, t.id_wydarzenia, t.status,
               o.dt_od::date AS data, left(p.nazwisko || ' ' || p.imiona, 150) AS pac_nii, j.nazwa AS komorka,
               left(l.nazwisko || ' ' || l.imiona, 65) AS lekarz_nii
          FROM opieka o
          JOIN ter_wydarzenie t ON t.id_opi = o.id_opi
          JOIN pacjent p ON p.id_pac = o.id_pac
          LEFT JOIN jos j ON j.idk_jos = o.idk_jos
          LEFT JOIN dbap_uzytkownicy l ON l.kod = o.id_lek_prow
         WHERE o.czy_aktualna AND o.czy_komercyjna --WHERE_COND
         ORDER BY o.dt_od DESC, upper(p.nazwisko), upper(p.imiona))sql")
        // A year holds tens of thousands: they come by the packet, newest first, as the list is scrolled.
        .FetchOnDemand();
    // The services that made the visit qualify, by the same filters.
    Query(services_, R"sql(
        SELECT w.id_wyk_uslugi, k.kod, k.nazwa, w.cena, w.cena_jedn_pac, w.krotnosc,
               CASE WHEN w.rabat_pac_zl IS NULL THEN NULL
                    WHEN w.rabat_pac_pr IS NOT NULL THEN to_char(w.rabat_pac_pr, 'FM999990.00') || '%'
                    ELSE to_char(w.rabat_pac_zl, 'FM999990.00') END AS rabat,
               w.krotnosc * w.oplata_pac AS sum_oplata_pac, w.krotnosc * w.oplata_kontr AS sum_oplata_kontr,
               w.status_platnosci_pac
          FROM opieka_wyk_uslugi w
          JOIN kom_uslugi k ON k.id_uslugi = w.id_uslugi
          LEFT JOIN kom_umowy u ON u.id_umowy = w.id_umowy
         WHERE w.id_opi = :opi
           AND (:rodzaj::text IS NULL OR (:rodzaj::text = 'U') = (w.rodzaj IS NOT DISTINCT FROM 'K'))
           AND (:pakiet::integer IS NULL OR w.id_pakietu = :pakiet::integer)
           AND (:umowa::integer IS NULL OR w.id_umowy_podst = :umowa::integer)
           AND (:zakres::integer IS NULL OR k.id_zakresu = :zakres::integer)
           AND (:kontrahent::integer IS NULL OR u.id_kontr = :kontrahent::integer)
         ORDER BY k.kod)sql")
        .Link("opi", "id_opi");
    Selects({"pacjent/id_pac", "ter_wydarzenie/id_wydarzenia", "ter_wydarzenie/status"});

    // "U" means services whose w.rodzaj is 'K' and "P" all the others. An empty w.rodzaj counts as
    // private, which is why the conditions say IS DISTINCT FROM: a plain <> would give NULL and
    // lose the row. The services query puts both in one equality: for "P" the left side is false,
    // so it keeps the rows that are not 'K'.
    const ListItems kinds{{"", ""}, {"Prywatne", "P"}, {"Z umowy", "U"}};
    // The contractor narrows the choice of contracts, and the contract that of packages. The
    // handlers reach the other control through contracts_ and packages_, which With fills in, so
    // the pointers are read when a value changes and not when the handlers are written. The end
    // date takes in its whole day: with 31 January, a visit at 15:00 that day is before 1 February
    // and is listed.
    SetFilter(Fields{
        {"Rodzaj:",
         Choice{"rodzaj", kinds}.Where("('#rodzaj#' = 'P' AND " + WithService("w.rodzaj IS DISTINCT FROM 'K'") +
                                       ") OR ('#rodzaj#' = 'U' AND " + WithService("w.rodzaj = 'K'") + ")")},
        {"Kontrahent:", Lookup{"kontrahent", "QOLT&KOM_KONTRAHENCI"}
                            .Where(WithService("u.id_kontr = CAST('#kontrahent#' AS integer)"))
                            .OnChange([this] { contracts_->SetDictPar1(Filter("kontrahent").AsString()); })},
        {"Umowa:", Lookup{"umowa", "QOLT&KOM_UMOWY"}
                       .Where(WithService("w.id_umowy_podst = CAST('#umowa#' AS integer)"))
                       .With([this](DictBinding& control) { contracts_ = &control; })
                       .OnChange([this] { packages_->SetDictPar1(Filter("umowa").AsString()); })},
        {"Pakiet:", Lookup{"pakiet", "QOLT&KOM_PAKIETY_UMOWY"}
                        .Where(WithService("w.id_pakietu = CAST('#pakiet#' AS integer)"))
                        .With([this](DictBinding& control) { packages_ = &control; })},
        {"Zakres usług:",
         Lookup{"zakres", "QOLT&KOM_ZAKRESY_USLUG"}.Where(WithService("k.id_zakresu = CAST('#zakres#' AS integer)"))},
        {"Realizujący:", Combo{"o.id_lek_prow__EQ", "QOLT&UZYTK^PERS"}.AllowEmpty()},
        {"Komórka org.:", Combo{"o.idk_jos__EQ", "QOLT&JOS"}.AllowEmpty()},
        {"Data wizyty od - do:", Row{Date{"od"}.Where("o.dt_od >= CAST('#od#' AS date)"),
                                     Date{"do"}.Where("o.dt_od < CAST('#do#' AS date) + 1")}},
    });

    ActDelete.caption = "Usuń wizytę";
    SetContent(Column{
        review_parts::YearAndMonth(year_, month_, [this] { YearOrMonthChosen(); }),
        review_parts::VisitsGrid("Brak wizyt komercyjnych w tym okresie."),
        Fields{{"Usługi wizyty:", Grid{{"kod", 10, "Kod usługi"},
                                       {"nazwa", 26, "Nazwa usługi"},
                                       Col{"cena", 10, "Cena usługi"}.Money(),
                                       Col{"cena_jedn_pac", 10, "Cena jedn. pac."}.Money(),
                                       Col{"rabat", 8, "Rabat"}.Right(),
                                       {"krotnosc", 7, "Krotność"},
                                       Col{"sum_oplata_pac", 10, "Opłata pac."}.Money(),
                                       Col{"sum_oplata_kontr", 10, "Opłata kontr."}.Money(),
                                       {"status_platnosci_pac", 14, "Status płatności", "QOLT&ST_PLATNOSCI_PAC"}}
                                      .Source(services_)
                                      .Proportional()
                                      .WhenEmpty("Brak usług")}},
    });
    // The list opens on today's visits, under today's year and month.
    review_parts::ShowThisMonth(*year_, *month_);
    // With both dates set to today, the list runs from this midnight up to the next one, although
    // the year and month above name a longer period.
    Filter("od") = Today();
    Filter("do") = Today();
    ApplyFilter();
}

void TfKomPrzegladWizyt::qbldrMainApply()
{
    // The parameters are set before the base class applies the filter, so the services read for
    // the new list already follow it. In the services query a NULL parameter switches its
    // condition off. The doctor, unit and dates are not passed, because they describe the visit
    // and not a service.
    services_.SetParam("rodzaj", Filter("rodzaj").Value())
        .SetParam("pakiet", Filter("pakiet").Value())
        .SetParam("umowa", Filter("umowa").Value())
        .SetParam("zakres", Filter("zakres").Value())
        .SetParam("kontrahent", Filter("kontrahent").Value());
    TfABFDSetsBrw::qbldrMainApply();
}

// Turns the chosen year and month into the two dates. Without a month the whole year is taken:
// 2024 gives 1 January to 31 December.
void TfKomPrzegladWizyt::YearOrMonthChosen()
{
    const int year = year_->Value().AsInt();
    // With no year chosen there is no period to work out, so the dates stay as they are.
    if (year <= 0)
        return;
    const int month = month_->Value().AsInt();
    const QDate first(year, month > 0 ? month : 1, 1);
    Filter("od") = first;
    // The last day comes from stepping to the next month and one day back, which handles months of
    // any length: for February 2024, 1 March less a day is 29 February.
    Filter("do") = month > 0 ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
    // Posted rather than called, so the list is reloaded after the handler of the changed control
    // has returned.
    Post([this] { ApplyFilter(); });
}

// Adds to the base selection a second set of names under "stomatologia", with the leading doctor
// passed as pers_real. They are put in only when there is a current row to read them from.
TStructuredData TfKomPrzegladWizyt::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsBrw::GetSelectionData();
    if (HasRow()) {
        selection.Put("stomatologia/czy_komercyjna", true);
        for (const char* field : {"dt_od", "dt_do", "id_opi", "id_pac", "idk_jos"})
            selection.Put(QString("stomatologia/") + field, Field(field));
        selection.Put("stomatologia/pers_real", Field("id_lek_prow"));
    }
    return selection;
}

bool TfKomPrzegladWizyt::IsActivityCallEnabled(int code)
{
    // Both calls concern the patient or visit of the current row, so an empty list disables them;
    // other codes are left to the base class.
    if (code == kPatientData || code == kDentalChart)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

// Seeing the list does not include deleting from it, so a separate right is checked before any
// question is asked. Two confirmations follow, the second naming what is lost with the visit, and
// refusing either leaves everything as it was.
void TfKomPrzegladWizyt::ActDeleteExecute()
{
    if (!Rights().HasRight(Right::DeleteCommercialVisits, Refusal::Shown))
        return;
    if (!TMessageBox::ConfirmWarning("Czy na pewno usunąć wizytę?"))
        return;
    if (!TMessageBox::ConfirmWarning(
            "Wizyta zostanie usunięta wraz ze wszystkimi danymi. W szczególności usunięte zostaną "
            "dane medyczne wprowadzone w gabinecie oraz informacje o płatnościach/paragonach i "
            "rachunkach/fakturach pacjenta.\r\nCofnięcie operacji nie będzie możliwe.\r\n\r\n"
            "Kontynuować?"))
        return;
    {
        // The inner block ends the wait cursor as soon as the deletion is over, also when it
        // throws; in that case the refresh below is not reached.
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        const Finally restoreCursor(QGuiApplication::restoreOverrideCursor);
        TWizytaKom::DeleteCommercialData(Field("id_opi").AsInt());
    }
    PostRefresh();
}
