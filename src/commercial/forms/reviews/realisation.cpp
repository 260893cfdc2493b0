/*
 * Shows how commercial contracts and private services are carried out, as two lists with a pane
 * below each and one separate list for a single contract. A list passes its chosen row down
 * through RetrieveAFData() under paths such as "umowa/id_umowy"; the pane names the same paths in
 * FollowsSelection() and then uses them by position, as Key{0} or GetKeyValue(3). Activating a row
 * of either upper list runs an activity, which IsActivityCallEnabled() allows only while there is
 * a row. The single contract's list takes its contract from the form's keys and can print the
 * chosen period.
 */
#include "commercial/forms/reviews/realisation.h"

#include "commercial/forms/reviews/review_parts.h"
#include "commercial/prints/contract_realisation.h"
#include "core/activities/flow.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"

using namespace ui;

namespace {

// Each of these two codes is both run when a row is activated and tested in
// IsActivityCallEnabled(), so the constant keeps the two places in step.
constexpr int kContractServices = 4105;
constexpr int kVisitServices = 2447;
// Not run from the grids here; the review of private visits only answers whether it is enabled.
constexpr int kPatientData = 1203;

} // namespace

// Each contract or annex ends at the earlier of its data_konc and the day before data_rozw, a
// missing date counting as 9999-12-31, and the latest of these ends wins. A contract ending
// 2024-06-30 with an annex until 2024-12-31 terminated on 2024-10-01 holds until 2024-09-30. An
// open end is shown as NULL. The third overlap test is needed for a contract lying wholly inside
// the period: one from 10 to 20 March contains neither 1 nor 31 March. A contract that would end
// before its start is dropped.
void TfKomPrzegladRealizacjiUmow::Build()
{
    SetCaption("Przegląd realizacji umów komercyjnych");
    // A contract holds until the latest end of itself and its annexes, a termination ending it the day before.
    Query(R"sql(
        SELECT u.id_umowy, u.nr_umowy, u.nazwa, k.nazwa AS nazwa_kontr, u.id_kontr, u.data_pocz,
               NULLIF(x.data_konc, DATE '9999-12-31') AS data_konc
          FROM kom_umowy u
          LEFT JOIN kom_kontrahenci k ON k.id_kontr = u.id_kontr
          JOIN LATERAL (SELECT max(least(coalesce(a.data_rozw - 1, DATE '9999-12-31'),
                                         coalesce(a.data_konc, DATE '9999-12-31'))) AS data_konc
                          FROM kom_umowy a
                         WHERE a.status = 'P' AND a.id_umowy_podst = u.id_umowy) x ON true
         WHERE u.status = 'P' AND u.nr_aneksu = 0
           AND EXISTS (SELECT 1 FROM kom_umowy b WHERE b.id_umowy = u.id_umowy_podst)
           AND x.data_konc >= u.data_pocz
           AND (:od::date IS NULL
                OR :od::date BETWEEN u.data_pocz AND x.data_konc
                OR :do::date BETWEEN u.data_pocz AND x.data_konc
                OR :od::date < u.data_pocz AND :do::date > x.data_konc)
           --WHERE_COND
         ORDER BY upper(u.nr_umowy))sql");
    Selects({"id_umowy", "nr_umowy"});

    // Every change of contractor is passed on as the contract lookup's dictionary parameter, so
    // the two fields stay connected.
    SetFilter(Fields{
        {"Kontrahent:", Lookup{"u.id_kontr__EQ", "QOLT&KOM_KONTRAHENCI"}.OnChange(
                            [this] { contracts_->SetDictPar1(Filter("u.id_kontr__EQ").AsString()); })},
        {"Umowa:",
         Lookup{"u.id_umowy__EQ", "QOLT&KOM_UMOWY"}.With([this](DictBinding& control) { contracts_ = &control; })},
    });
    const auto periodChanged = [this] { Post([this] { RefreshData(); }); };
    // The combos have no filter key: qbldrMainApply() reads their values through year_ and month_,
    // which As() fills here.
    SetContent(Column{
        Row{"Rok:", Combo{{}, "QOLT&KOM_ROK_UMOWY"}.AllowEmpty().As(year_).OnChange(periodChanged),
            "Miesiąc:", Combo{{}, "QOLT&MIESIACE"}.AllowEmpty().As(month_).OnChange(periodChanged), Spacer{}},
        Grid{{"nr_umowy", 16, "Nr umowy"},
             {"nazwa", 30, "Nazwa"},
             {"nazwa_kontr", 30, "Kontrahent"},
             {"data_pocz", 11, "Data obow. od"},
             {"data_konc", 11, "Data obow. do"}}
            .Proportional()
            .WhenEmpty("Brak umów obowiązujących w tym okresie.")
            .OnActivate([this] {
                // An empty grid has no contract to open, so activation does nothing then.
                if (HasRow())
                    Flow().RunCallable(kContractServices, this);
            })
            .Stretch(),
    });
    // Needs the combos created by SetContent(), and comes before ApplyFilter() so that the first
    // list is already limited to a month.
    review_parts::ShowThisMonth(*year_, *month_);
    ApplyFilter();
}

void TfKomPrzegladRealizacjiUmow::qbldrMainApply()
{
    FlushFocusedEditor();
    Variant from, to;
    // Without a year both bounds stay unset, which the query takes as no period at all, whatever
    // the month says. Year 2024 with month 2 gives 2024-02-01 to 2024-02-29, since stepping a
    // month ahead and a day back finds the last day of a month of any length; the year alone gives
    // 1 January to 31 December.
    if (const int year = year_->Value().AsInt(); year > 0) {
        const int month = month_->Value().AsInt();
        const QDate first(year, month > 0 ? month : 1, 1);
        from = first;
        to = month > 0 ? first.addMonths(1).addDays(-1) : QDate(year, 12, 31);
    }
    dsetMain.SetParam("od", from).SetParam("do", to);
    // Kept for RetrieveAFData(), so that the pane below counts services over the same period as
    // this list. They are stored before the base call, so a selection gathered during it already
    // carries the new bounds.
    from_ = from;
    to_ = to;
    TfABFDSetsBrw::qbldrMainApply();
}

// Adds the contract and the period to the base selection, only for the lower forms and only with a
// current row. The paths must match those in the pane's FollowsSelection() letter for letter.
TStructuredData TfKomPrzegladRealizacjiUmow::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    TStructuredData selection = TfABFDSetsBrw::RetrieveAFData(kind, activityId);
    if (kind == TBryAFDataKind::LowerForms && HasRow()) {
        selection.Put("umowa/id_umowy", Field("id_umowy"));
        selection.Put("umowa/od", from_);
        selection.Put("umowa/do", to_);
        selection.Put("umowa/nr_umowy", Field("nr_umowy"));
    }
    return selection;
}

// Lists the contract's services of kind 'K' within the period handed down. The upper bound is
// moved a day on, so with 2024-02-29 a service at 17:30 that day still counts; a missing bound
// becomes a far date, 9999-12-30 leaving room for that extra day. The lateral join takes at most
// one diagnosis, the one with the lowest code, because several would repeat the service's row, and
// being a left join it keeps services without any. Payments are multiplied by the quantity: 2
// times 50 gives 100.
void TfKomPrzegladRealizacjiUmow_aux::Build()
{
    SetCaption("Usługi z umowy");
    Query(R"sql(
        SELECT w.id_wyk_uslugi, left(p.nazwisko || ' ' || p.imiona, 150) AS pac_nii, p.pesel, s.kod, s.nazwa, w.cena,
               w.krotnosc, w.krotnosc * w.oplata_pac AS oplata_pac, w.krotnosc * w.oplata_kontr AS oplata_kontr,
               w.dt_wizyty::date AS data, ch.kod_ch, ch.nazwa AS nazwa_ch
          FROM opieka_wyk_uslugi w
          JOIN opieka o ON o.id_opi = w.id_opi
          JOIN pacjent p ON p.id_pac = o.id_pac
          JOIN kom_uslugi s ON s.id_uslugi = w.id_uslugi
          LEFT JOIN LATERAL (SELECT c.kod_ch, c.nazwa FROM chor_rozp r JOIN kod_choroby c ON c.kod_ch = r.kod_ch
                              WHERE r.id_opi = w.id_opi AND r.id_elecz = 'ROKON' AND r.znacz_chor = 'ZAS'
                              ORDER BY c.kod_ch LIMIT 1) ch ON true
         WHERE w.rodzaj = 'K' AND w.id_umowy_podst = :umowa
           AND w.dt_wizyty >= coalesce(:od::date, DATE '0001-01-01')
           AND w.dt_wizyty < coalesce(:do::date, DATE '9999-12-30') + 1
           --WHERE_COND
         ORDER BY w.dt_wizyty DESC, upper(p.nazwisko), upper(p.imiona), s.kod)sql")
        .Link("umowa", Key{0})
        .Link("od", Key{1})
        .Link("do", Key{2})
        .FetchOnDemand();
    // The order matters: Key{0} to Key{2} in the links above and GetKeyValue(3) in GetFormTitle()
    // count along this list, so a new path belongs at its end.
    FollowsSelection({"umowa/id_umowy", "umowa/od", "umowa/do", "umowa/nr_umowy"});
    SetFilter(Fields{
        {"Zakres usług:", Combo{"s.id_zakresu__EQ", "QOLT&KOM_ZAKRESY_USLUG"}.AllowEmpty()},
        {"Komórka org.:", Combo{"o.idk_jos__EQ", "QOLT&JOS"}.AllowEmpty()},
        {"Pacjent:", Lookup{"o.id_pac__EQ", "QOLT&PACJENCI"}},
        {"Usługa:", Lookup{"w.id_uslugi__EQ", "QOLT&KOM_USLUGI"}},
    });
    // The main window's header names the list above; this pane names itself.
    SetContent(Column{Label{[this] { return GetFormTitle(); }}, Grid{{"pac_nii", 26, "Pacjent"},
                    {"pesel", 12, "PESEL"},
                    {"kod", 10, "Kod usługi"},
                    {"nazwa", 24, "Nazwa usługi"},
                    Col{"cena", 10, "Cena usługi"}.Money(),
                    {"krotnosc", 7, "Krotność"},
                    Col{"oplata_pac", 10, "Opłata pac."}.Money(),
                    Col{"oplata_kontr", 10, "Opłata kontr."}.Money(),
                    {"data", 11, "Data realizacji"},
                    {"kod_ch", 8, "Kod rozp."},
                    {"nazwa_ch", 24, "Nazwa rozp."}}
                   .Proportional()
                   .WhenEmpty("Brak usług do wyświetlenia")
                   .Stretch()});
    ApplyFilter();
}

// Called afresh by the label's lambda, so the text depends on the rows loaded at that moment. The
// contract number is escaped because the title is markup, where a "<" in the number would
// otherwise begin a tag.
QString TfKomPrzegladRealizacjiUmow_aux::GetFormTitle()
{
    if (dsetMain.IsEmpty())
        return "Brak usług do wyświetlenia";
    return "Usługi z umowy nr <B>" + EscapeMarkup(GetKeyValue(3).AsString()) + "</B>";
}

// Asks the same question as the grid's activation handler, so the activity is refused without a
// contract however it is called.
bool TfKomPrzegladRealizacjiUmow::IsActivityCallEnabled(int code)
{
    if (code == kContractServices)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

// Shows one contract, given by the form's keys: the first is its id, the second its number. The
// contract's condition is fixed in the query, and the filter can only narrow the list further by
// date.
void TfKomPrzegladRealizacjiUslugUmowy::Build()
{
    SetCaption(GetFormTitle());
    Query(R"sql(
        SELECT o.id_wyk_uslugi, o.data, o.nazwa_pakietu, left(o.nazwisko || ' ' || o.imiona, 150) AS pac_nii,
               o.nr_karty_pac, o.pesel, o.data_ur, o.kod_zakresu, o.nazwa_zakresu, o.kod_uslugi, o.nazwa_uslugi,
               o.kod_uslugi_kontr, o.nazwa_uslugi_kontr, o.krotnosc, o.oplata_pac, o.oplata_kontr, o.kod_rozp
          FROM kom_realizacja_umow o
         WHERE o.id_umowy_podst = :umowa --WHERE_COND
         ORDER BY o.dt_od DESC, upper(o.nazwisko), upper(o.imiona), o.kod_uslugi)sql")
        // A month of a large employer's contract is a thousand services and more: by the packet, newest first.
        .FetchOnDemand();
    // Bound once, as nothing here changes the contract afterwards, and before ApplyFilter() at the
    // end of the method.
    dsetMain.SetParam("umowa", GetKeyValue(0));
    // Both days are included. The upper test is "before the next day", so 2024-03-31 takes
    // everything earlier than 2024-04-01, including services late on the 31st.
    SetFilter(Fields{
        {"Data realizacji od - do:", Row{Date{"od"}.Where("o.dt_od >= CAST('#od#' AS date)"),
                                         Date{"do"}.Where("o.dt_od < CAST('#do#' AS date) + 1")}},
    });
    AddAction("Drukuj", [this] { Print(); }).Tag(1).Icon("document-print").EnabledWhen([this] { return HasRow(); });
    SetContent(Grid{{"data", 11, "Data"},
                    {"nazwa_pakietu", 16, "Pakiet"},
                    {"pac_nii", 26, "Pacjent"},
                    {"nr_karty_pac", 10, "Nr karty"},
                    {"pesel", 12, "PESEL"},
                    {"data_ur", 11, "Data ur."},
                    {"kod_zakresu", 8, "Kod zakresu"},
                    {"nazwa_zakresu", 16, "Nazwa zakresu"},
                    {"kod_uslugi", 10, "Kod usługi wg katalogu"},
                    {"nazwa_uslugi", 20, "Nazwa usługi wg katalogu"},
                    {"kod_uslugi_kontr", 10, "Kod usługi wg kontr."},
                    {"nazwa_uslugi_kontr", 20, "Nazwa usługi wg kontr."},
                    {"krotnosc", 7, "Krotność"},
                    Col{"oplata_pac", 10, "Opłata pac."}.Money(),
                    Col{"oplata_kontr", 10, "Opłata kontr."}.Money(),
                    {"kod_rozp", 8, "Kod rozp."}}
                   .Proportional()
                   .WhenEmpty("Brak usług do wyświetlenia")
                   .Stretch());
    // Opens on the current month: on 14 February 2024 the fields read 1 and 29 February. They are
    // filled before the filter is applied, as otherwise the first list would not be limited to
    // them.
    const QDate first(Today().year(), Today().month(), 1);
    Filter("od") = first;
    Filter("do") = first.addMonths(1).addDays(-1);
    ApplyFilter();
}

// The report gets the contract and the two dates, not the rows of the grid, so scrolling or a
// partly fetched list does not limit what is handed over. The focused editor is flushed first so
// that a date just typed is the one printed, and the fields are set before Execute().
void TfKomPrzegladRealizacjiUslugUmowy::Print()
{
    FlushFocusedEditor();
    TrKomPrzegladRealizacjiUslugUmowy report;
    report.periodStart = Filter("od").AsDate();
    report.periodEnd = Filter("do").AsDate();
    report.contractId = GetKeyValue(0).AsInt();
    report.contractNumber = GetKeyValue(1).AsString();
    report.Execute();
}

TStructuredData TfKomPrzegladRealizacjiUslugUmowy::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsBrw::GetSelectionData();
    // Taken from the form's key rather than from a row, so the contract is in the selection even
    // when the list is empty.
    selection.Put("id_umowy_podst", GetKeyValue(0));
    return selection;
}

// Lists current commercial visits with at least one service of a kind other than 'K'. IS DISTINCT
// FROM also accepts a service whose kind is NULL, which a plain <> would drop. The lateral
// subquery returns no columns and serves only as a test; its LIMIT 1 keeps a visit with five
// private services from appearing five times. The inner join to ter_wydarzenie leaves out visits
// without an event.
void TfKomPrzegladRealizacjiUslugPrywatnych::Build()
{
    SetCaption("Przegląd realizacji usług prywatnych");
    Query(R"sql(
        SELECT o.id_opi, o.id_pac, p.pesel, t.id_wydarzenia, t.status, o.dt_od::date AS data,
               left(p.nazwisko || ' ' || p.imiona, 150) AS pac_nii, j.nazwa AS komorka,
               left(l.nazwisko || ' ' || l.imiona, 65) AS lekarz_nii
          FROM opieka o
          JOIN ter_wydarzenie t ON t.id_opi = o.id_opi
          JOIN LATERAL (SELECT FROM opieka_wyk_uslugi w
                         WHERE w.id_opi = o.id_opi AND w.rodzaj IS DISTINCT FROM 'K' LIMIT 1) w ON true
          JOIN pacjent p ON p.id_pac = o.id_pac
          LEFT JOIN jos j ON j.idk_jos = o.idk_jos
          LEFT JOIN dbap_uzytkownicy l ON l.kod = o.id_lek_prow
         WHERE o.czy_aktualna AND o.czy_komercyjna --WHERE_COND
         ORDER BY o.dt_od DESC, upper(p.nazwisko), upper(p.imiona))sql")
        // A year holds tens of thousands: they come by the packet, newest first, as the list is scrolled. The private
        // service is looked for by the visit, one at most: as a semi-join the server took commercial visits for as
        // rare among them as visits with services are among all, and read and sorted the whole month for a packet.
        .FetchOnDemand();
    // The last part of each path is a column of the query. The grid shows none of the three, yet
    // they must stay in the SELECT.
    Selects({"pacjent/id_pac", "ter_wydarzenie/id_wydarzenia", "ter_wydarzenie/status"});

    // The filter names columns of o directly, so that alias must keep its meaning in the query.
    // The end date is inclusive here as well, by comparing with the day after it.
    SetFilter(Fields{
        {"Data wizyty od - do:", Row{Date{"od"}.Where("o.dt_od >= CAST('#od#' AS date)"),
                                     Date{"do"}.Where("o.dt_od < CAST('#do#' AS date) + 1")}},
        {"Pacjent:", Lookup{"o.id_pac__EQ", "QOLT&PACJENCI"}},
        {"Komórka org.:", Combo{"o.idk_jos__EQ", "QOLT&JOS"}.AllowEmpty()},
        {"Realizujący:", Combo{"o.id_lek_prow__EQ", "QOLT&UZYTK^PERS"}.AllowEmpty()},
    });
    SetContent(Grid{{"pac_nii", 30, "Pacjent"},
                    {"pesel", 12, "PESEL"},
                    {"data", 11, "Data wizyty"},
                    {"komorka", 24, "Komórka org."},
                    {"lekarz_nii", 24, "Realizujący"}}
                   .Proportional()
                   .WhenEmpty("Brak wizyt z usługami prywatnymi w tym okresie.")
                   .OnActivate([this] {
                       if (HasRow())
                           Flow().RunCallable(kVisitServices, this);
                   })
                   .Stretch());
    // Set before ApplyFilter(), so the form starts with the current month instead of all visits.
    const QDate first(Today().year(), Today().month(), 1);
    Filter("od") = first;
    Filter("do") = first.addMonths(1).addDays(-1);
    ApplyFilter();
}

// Both activities concern the chosen visit or its patient, so neither is enabled on an empty list.
bool TfKomPrzegladRealizacjiUslugPrywatnych::IsActivityCallEnabled(int code)
{
    if (code == kVisitServices || code == kPatientData)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

// The same names serve as query columns and as the ends of the "wizyta/" paths, so renaming a
// column here also means changing the pane's FollowsSelection(). Without a current row nothing is
// added to the base selection.
TStructuredData TfKomPrzegladRealizacjiUslugPrywatnych::RetrieveAFData(TBryAFDataKind kind, int activityId)
{
    TStructuredData selection = TfABFDSetsBrw::RetrieveAFData(kind, activityId);
    if (kind == TBryAFDataKind::LowerForms && HasRow())
        for (const char* field : {"id_opi", "data", "pac_nii"})
            selection.Put(QString("wizyta/") + field, Field(field));
    return selection;
}

// Lists the private services of the visit chosen above, using the same test on the kind as that
// list, so a service with a NULL kind is shown in both. The value is the patient's payment times
// the quantity: 3 times 40 gives 120. The discount shows the percentage when there is one and the
// amount otherwise, but stays empty whenever the amount is NULL.
void TfKomPrzegladRealizacjiUslugPrywatnych_aux::Build()
{
    SetCaption("Usługi prywatne wizyty");
    Query(R"sql(
        SELECT w.id_wyk_uslugi, k.kod, k.nazwa, w.cena_jedn_pac, w.krotnosc,
               CASE WHEN w.rabat_pac_zl IS NULL THEN NULL
                    WHEN w.rabat_pac_pr IS NOT NULL THEN to_char(w.rabat_pac_pr, 'FM999990.00') || '%'
                    ELSE to_char(w.rabat_pac_zl, 'FM999990.00') END AS rabat,
               w.krotnosc * w.oplata_pac AS wartosc, w.status_platnosci_pac
          FROM opieka_wyk_uslugi w
          JOIN kom_uslugi k ON k.id_uslugi = w.id_uslugi
         WHERE w.id_opi = :opi AND w.rodzaj IS DISTINCT FROM 'K' --WHERE_COND
         ORDER BY k.kod)sql")
        .Link("opi", Key{0});
    // Key{0} in the query is the visit; the date and the patient's name, at positions 1 and 2, are
    // used only for the title, so their order must be kept.
    FollowsSelection({"wizyta/id_opi", "wizyta/data", "wizyta/pac_nii"});
    SetFilter(Fields{{"Usługa:", Lookup{"w.id_uslugi__EQ", "QOLT&KOM_USLUGI"}}});
    SetContent(Column{Label{[this] { return GetFormTitle(); }}, Grid{{"kod", 10, "Kod"},
                    {"nazwa", 26, "Nazwa"},
                    Col{"cena_jedn_pac", 10, "Cena"}.Money(),
                    Col{"rabat", 8, "Rabat"}.Right(),
                    {"krotnosc", 7, "Krotność"},
                    Col{"wartosc", 10, "Wartość"}.Money(),
                    {"status_platnosci_pac", 20, "Status płatności", "QOLT&ST_PLATNOSCI_PAC"}}
                   .Proportional()
                   .WhenEmpty("Brak usług do wyświetlenia")
                   .Stretch()});
}

// With no rows the title says so instead of naming a day and a patient, which come from the
// selection and not from the services.
QString TfKomPrzegladRealizacjiUslugPrywatnych_aux::GetFormTitle()
{
    if (dsetMain.IsEmpty())
        return "Brak usług do wyświetlenia";
    return QString("Usługi z dnia <B>%1</B> dla pacjenta <B>%2</B>")
        .arg(FormatDate(GetKeyValue(1).AsDate()), GetKeyValue(2).AsString());
}
