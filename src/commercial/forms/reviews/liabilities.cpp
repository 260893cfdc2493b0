/*
 * Lists the current commercial visits that have a service with payment status 'N' and, below them,
 * the services of the chosen visit. Build() sets up both queries, the filter fields and the grids;
 * qbldrMainApply() then hands the year, the month and the filter values to the queries as
 * parameters before the base class applies them. The filter thus works twice: its conditions pick
 * the visits, and its parameters pick the services shown for one. Bill() and TakePayment() open
 * modal forms for the chosen visit and re-read the list when these report success.
 */
#include "commercial/forms/reviews/liabilities.h"

#include "commercial/forms/cash_desk/overdue_bill.h"
#include "commercial/forms/cash_desk/payment_confirmation.h"
#include "commercial/forms/reviews/review_parts.h"
#include "core/activities/callable.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/clock.h"

using namespace ui;

namespace {

/// A visit is listed by a service of its own that is still to be paid and answers `condition`.
QString WithUnpaidService(const QString& condition)
{
    // The text refers to the alias o of the main query, so it works only inside that query's
    // WHERE. The condition may use w and u, and it is placed after an AND without brackets: one
    // with an OR at its top level must bring its own.
    return QString("EXISTS (SELECT 1 FROM opieka_wyk_uslugi w LEFT JOIN kom_umowy u ON u.id_umowy = w.id_umowy "
                   "WHERE w.id_opi = o.id_opi AND w.status_platnosci_pac = 'N' AND %1)")
        .arg(condition);
}

} // namespace

// The period is half-open and tested on both the service's dt_wizyty and the visit's dt_od. Year
// 2024 with month 3 takes 2024-03-01 up to, but not including, 2024-04-01; with no month it takes
// 2024-01-01 up to 2025-01-01. With no year both tests pass and the month is ignored.
void TfKomPrzegladZobowiazan::Build()
{
    SetCaption("Zobowiązania");
    // A current visit's services keep its start, so that the period's unpaid services come by their own index and
    // the period's visits need not each be looked for among them.
    Query(R"sql(
        SELECT o.id_opi, o.id_pac, j.nazwa AS komorka, p.pesel, left(p.nazwisko || ' ' || p.imiona, 150) AS pac_nii,
               o.dt_od::date AS data, left(l.nazwisko || ' ' || l.imiona, 65) AS lekarz_nii
          FROM opieka o
          JOIN pacjent p ON p.id_pac = o.id_pac
          LEFT JOIN jos j ON j.idk_jos = o.idk_jos
          LEFT JOIN dbap_uzytkownicy l ON l.kod = o.id_lek_prow
         WHERE o.czy_aktualna AND o.czy_komercyjna
           AND EXISTS (SELECT 1 FROM opieka_wyk_uslugi w
                        WHERE w.id_opi = o.id_opi AND w.status_platnosci_pac = 'N'
                          AND (:rok::integer IS NULL
                               OR w.dt_wizyty >= make_date(:rok::integer, coalesce(:miesiac::integer, 1), 1)
                                  AND w.dt_wizyty < make_date(:rok::integer, coalesce(:miesiac::integer, 1), 1)
                                      + CASE WHEN :miesiac::integer IS NULL THEN interval '1 year'
                                             ELSE interval '1 month' END))
           AND (:rok::integer IS NULL
                OR o.dt_od >= make_date(:rok::integer, coalesce(:miesiac::integer, 1), 1)
                   AND o.dt_od < make_date(:rok::integer, coalesce(:miesiac::integer, 1), 1)
                                 + CASE WHEN :miesiac::integer IS NULL THEN interval '1 year' ELSE interval '1 month' END)
           --WHERE_COND
         ORDER BY o.dt_od DESC, upper(p.nazwisko), upper(p.imiona))sql");
    // Without "wszystkie" only status 'N' remains of the three statuses. The kind compares two
    // truths: for 'P' the left side is false, so just the services with no id_umowy match. The
    // discount is empty without rabat_pac_zl, even if a percentage is present; with 5 in
    // rabat_pac_zl and 10 in rabat_pac_pr it reads "10.00%", without the percentage "5.00". The
    // patient's payment is for the whole quantity: 3 times 20 gives 60.
    Query(services_, R"sql(
        SELECT w.id_wyk_uslugi, k.kod, k.nazwa, w.cena_jedn_pac, w.krotnosc,
               CASE WHEN w.rabat_pac_zl IS NULL THEN NULL
                    WHEN w.rabat_pac_pr IS NOT NULL THEN to_char(w.rabat_pac_pr, 'FM999990.00') || '%'
                    ELSE to_char(w.rabat_pac_zl, 'FM999990.00') END AS rabat,
               w.krotnosc * w.oplata_pac AS oplata_pac, r.numer AS nr_rachunku, r.data_wpisu::date AS data_rachunku,
               pl.data_wpisu::date AS data_zaplaty
          FROM opieka_wyk_uslugi w
          JOIN kom_uslugi k ON k.id_uslugi = w.id_uslugi
          LEFT JOIN opieka_rachunki r ON r.id_rachunku = w.id_rachunku_pac
          LEFT JOIN opieka_platnosci pl ON pl.id_platnosci = w.id_platnosci
          LEFT JOIN kom_umowy u ON u.id_umowy = w.id_umowy
         WHERE w.id_opi = :opi
           AND w.status_platnosci_pac IN ('N', 'Z', 'U')
           AND (:wszystkie::boolean OR w.status_platnosci_pac = 'N')
           AND (:rodzaj::text IS NULL OR (:rodzaj::text = 'U') = (w.id_umowy IS NOT NULL))
           AND (:umowa::integer IS NULL OR w.id_umowy_podst = :umowa::integer)
           AND (:kontrahent::integer IS NULL OR u.id_kontr = :kontrahent::integer)
         ORDER BY k.kod)sql")
        .Link("opi", "id_opi");

    const ListItems kinds{{"", ""}, {"Prywatne", "P"}, {"Z umowy", "U"}};
    // The keys rodzaj, kontrahent, umowa and wszystkie are read again by name in qbldrMainApply(),
    // so renaming one means changing it there too. The contractor's handler looks at contracts_
    // when it fires, not when it is made, which lets that field stand before the contract lookup
    // that fills the pointer.
    SetFilter(Fields{
        {"Rodzaj:", Choice{"rodzaj", kinds}.Where("('#rodzaj#' = 'P' AND " + WithUnpaidService("w.id_umowy IS NULL") +
                                                  ") OR ('#rodzaj#' = 'U' AND " +
                                                  WithUnpaidService("w.id_umowy IS NOT NULL") + ")")},
        {"Kontrahent:", Lookup{"kontrahent", "QOLT&KOM_KONTRAHENCI"}
                            .Where("EXISTS (SELECT 1 FROM opieka_wyk_uslugi w JOIN kom_umowy u "
                                   "ON u.id_umowy = w.id_umowy WHERE w.id_opi = o.id_opi "
                                   "AND u.id_kontr = CAST('#kontrahent#' AS integer))")
                            .OnChange([this] { contracts_->SetDictPar1(Filter("kontrahent").AsString()); })},
        {"Umowa:", Lookup{"umowa", "QOLT&KOM_UMOWY"}
                       .Where("EXISTS (SELECT 1 FROM opieka_wyk_uslugi w WHERE w.id_opi = o.id_opi "
                              "AND w.id_umowy_podst = CAST('#umowa#' AS integer))")
                       .With([this](DictBinding& control) { contracts_ = &control; })},
        {"Pacjent:", Lookup{"o.id_pac__EQ", "QOLT&PACJENCI"}},
        {"Realizujący:", Combo{"o.id_lek_prow__EQ", "QOLT&UZYTK^PERS"}.AllowEmpty()},
        {"Komórka org.:", Combo{"o.idk_jos__EQ", "QOLT&JOS"}.AllowEmpty()},
        Check{"wszystkie", "Wszystkie usługi"},
    });

    // The tag ties the button to the activity code tested in IsActivityCallEnabled(), and both ask
    // for a current row.
    AddAction(TPF_SysAdmin_FunDod::IsSettlementInvoice() ? "Faktura" : "Rachunek", [this] { Bill(); })
        .Tag(liabilities_tag::kBill)
        .EnabledWhen([this] { return HasRow(); });
    AddAction("Potwierdzenie zapłaty", [this] { TakePayment(); }).Tag(liabilities_tag::kPayment).EnabledWhen([this] {
        return HasRow();
    });
    // The refresh is posted rather than run inside the combo's own change handler.
    const auto periodChanged = [this] { Post([this] { RefreshData(); }); };
    SetContent(Column{
        review_parts::YearAndMonth(year_, month_, periodChanged),
        review_parts::VisitsGrid("Brak wizyt z zaległymi płatnościami."),
        Fields{{"Usługi wizyty:", Grid{{"kod", 10, "Kod usługi"},
                                       {"nazwa", 26, "Nazwa usługi"},
                                       Col{"cena_jedn_pac", 10, "Cena usługi"}.Money(),
                                       Col{"rabat", 8, "Rabat"}.Right(),
                                       {"krotnosc", 7, "Krotność"},
                                       Col{"oplata_pac", 10, "Opłata pac."}.Money(),
                                       {"nr_rachunku", 14, "Nr rachunku"},
                                       {"data_rachunku", 11, "Data wyst."},
                                       {"data_zaplaty", 11, "Data zapłaty"}}
                                      .Source(services_)
                                      .Proportional()
                                      .WhenEmpty("Brak usług")}},
    });
    // Both pointers are null until the content above is built, so this must follow SetContent().
    // qbldrMainApply() reads them too, hence the filter is applied last.
    review_parts::ShowThisMonth(*year_, *month_);
    ApplyFilter();
}

void TfKomPrzegladZobowiazan::qbldrMainApply()
{
    // Comes first so that an entry still held by the focused editor counts among the values read
    // below.
    FlushFocusedEditor();
    // These values are named in the SQL itself and so have to be set before the base class applies
    // the query.
    dsetMain.SetParam("rok", year_->Value()).SetParam("miesiac", month_->Value());
    services_.SetParam("rodzaj", Filter("rodzaj").Value())
        .SetParam("umowa", Filter("umowa").Value())
        .SetParam("kontrahent", Filter("kontrahent").Value())
        .SetParam("wszystkie", Filter("wszystkie").AsBool());
    TfABFDSetsBrw::qbldrMainApply();
}

bool TfKomPrzegladZobowiazan::IsActivityCallEnabled(int code)
{
    // The two tagged actions need a visit to work on; any other code is left to the base class.
    if (code == call::Tagged(liabilities_tag::kBill) || code == call::Tagged(liabilities_tag::kPayment))
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

void TfKomPrzegladZobowiazan::Bill()
{
    // Takes the visit and the patient from the current row without checking for one, relying on
    // HasRow() at the button and at the activity code. The first key stays empty, as the form is
    // opened with Op::New.
    if (ShowModalKeys<TfKomRachunekZaleglyPac>({{}, Field("id_opi"), Field("id_pac")}, Op::New, Op::Refresh | Op::Edit))
        RefreshData();
}

void TfKomPrzegladZobowiazan::TakePayment()
{
    // Payment changes which services are still unpaid, so a visit may have to leave the list; a
    // form that returns false leaves the list as it was.
    if (ShowModalKeys<TfKomPotwierdzenieZaplaty>({{}, Field("id_opi"), Field("id_pac")}, Op::New,
                                                 Op::Refresh | Op::Edit))
        RefreshData();
}
