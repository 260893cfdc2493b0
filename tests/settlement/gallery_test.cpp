/*
 * Puts the settlement screens and printouts on show against the demo data, each under a name or an
 * activity number. Screens that need nothing but parameters are declared in one macro line; the
 * TEST_F bodies serve those that first need a query or a computed report. They share one demo
 * contract whose number ends in the last two digits of the current year, so year and number must
 * be derived from the same date. The printout tests set the work year in the application context
 * first, then build their request, call Prepare() and pass the result to ExhibitPrintout.
 */
#include "core/app_context.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/visit/pages/poz_tests_choice.h"
#include "settlement/forms/visit/pages/template_dialog.h"
#include "settlement/forms/positions/invoice_position_chooser.h"
#include "settlement/forms/stay/stay_form.h"
#include "settlement/forms/visit/visit_form.h"
#include "settlement/logic/reports/performed_services.h"
#include "settlement/prints/financial_printouts.h"
#include "settlement/prints/performed_services_print.h"
#include "settlement/prints/statements_print.h"
#include "settlement/package.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

GALLERY_PACKAGES(TPF_RozlNFZ)

GALLERY_ACTIVITY(1502, {"KATALOG_UMOW/umowa_rok", Today().year()},
                 {"KATALOG_UMOW/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"KATALOG_UMOW/czyaktualna", 1})
GALLERY_ACTIVITY(1503, {"PLAN_UMOWY/umowa_rok", Today().year()}, {"PLAN_UMOWY/id_pakietu", 3})
GALLERY_FORM(TfRozlUzupelnianieSwiadczen, .start = Op::New, .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
             .param = TfRozlUzupelnianieSwiadczen::kCouponCompletion)
// A stored visit of the demo clinic, with its pages open.
TEST_F(Gallery, TfRozlUzupelnianieSwiadczenOfAStoredVisit)
{
    // The inner join drops visits without a coupon, and the order by id_opi picks the
    // lowest-numbered one, so repeated runs over the same data open the same visit.
    const auto visit = db::FirstRow(R"sql(
        SELECT k.nr_kuponu, o.id_opi, o.id_pac FROM opieka o JOIN rum_kupon k ON k.id_opi = o.id_opi
         WHERE o.idk_jos IS NOT NULL ORDER BY o.id_opi LIMIT 1)sql");
    // Stops the test here when the demo data holds no such visit, because the lines below
    // dereference the row.
    ASSERT_TRUE(visit);
    // The keys go by position: coupon, visit, patient, then a flag. The form starts with Refresh
    // because the record exists already, whereas the macro entry above starts the same form with
    // New.
    Exhibit(*OpenForm<TfRozlUzupelnianieSwiadczen>(
                {.keys = {(*visit)["nr_kuponu"], (*visit)["id_opi"], (*visit)["id_pac"], false},
                 .start = Op::Refresh,
                 .allow = Op::Refresh | Op::Edit | Op::New | Op::Delete,
                 .param = TfRozlUzupelnianieSwiadczen::kFromVisit}),
            "form-TfRozlUzupelnianieSwiadczen-visit");
}
// A stay that went home, and a new one for the patient still on the ward.
GALLERY_ACTIVITY(1512, {"pacjent/id_pac", 21},
                 {"opieka/id_opi", db::Scalar<int>("SELECT id_opi FROM opieka WHERE r_wizyty = 'H' AND id_pac = 21")})
GALLERY_ACTIVITY(1511, {"pacjent/id_pac", 22})
GALLERY_ACTIVITY(1566, {"DANE_PS_SPRAWOZDANIA/umowa_rok", Today().year()},
                 {"DANE_PS_SPRAWOZDANIA/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"DANE_PS_SPRAWOZDANIA/miesiac", 1}, {"DANE_PS_SPRAWOZDANIA/status_potw", "N"},
                 {"DANE_PS_SPRAWOZDANIA/nr_korekty", 0})
GALLERY_ACTIVITY(1563, {"DANE_PS_SPRAWOZDANIA/umowa_rok", Today().year()},
                 {"DANE_PS_SPRAWOZDANIA/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"DANE_PS_SPRAWOZDANIA/miesiac", 1}, {"DANE_PS_SPRAWOZDANIA/status_potw", "N"},
                 {"DANE_PS_SPRAWOZDANIA/nr_korekty", 0}, {"DANE_PS_SPRAWOZDANIA_POZ/kod_pozycji", "02.1100.001.021"})
GALLERY_FORM(TfROZLWyborBadanPOZ, .keys = {Variant::Null(), 12}, .allow = Op::Refresh | Op::Choice)
GALLERY_FORM(TfRozlSchematWizyty, .start = Op::New, .allow = Op::New)
GALLERY_ACTIVITY(1532, {"pacjent/id_pac", 12})
GALLERY_ACTIVITY(1534, {"pacjent/id_pac", 12})
GALLERY_ACTIVITY(1618)
GALLERY_FORM(TfSluFakturyZakPozycje, .allow = Op::Refresh | Op::Choice)
GALLERY_ACTIVITY(1596, {"PARAMS/CZY_POZ", "N"})
GALLERY_ACTIVITY(1556, {"DANE_PS_SPRAWOZDANIA/umowa_rok", Today().year()},
                 {"DANE_PS_SPRAWOZDANIA/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"DANE_PS_SPRAWOZDANIA/miesiac", 1}, {"DANE_PS_SPRAWOZDANIA/nr_korekty", -1})

namespace {

/// The collective January report of the demo contract.
financial_report::ReportChoice DemoJanuary(int columns, const QString& type = "P")
{
    // The choice returned below names no year, so the work year has to be in the shared context
    // before a report is built from it.
    AppCtxGeneral().SetWorkYear(Today().year());
    // In 2024, for example, 2024 % 100 is 24 and the contract becomes 07R-02-1234-24.
    return {.contract = Format("07R-02-1234-%d", Today().year() % 100), .correction = -1, .month = 1, .typeCode = type,
            .columns = columns};
}

// One printout class serves several layouts. The layout and the column count in the choice arrive
// separately and nothing here compares them, so each caller must pass a matching pair, such as
// EightColumns with 8.
void ExhibitFinancial(TqrRozlRap501::Layout layout, const financial_report::ReportChoice& choice, const QString& name)
{
    TRozlRapFun functions;
    // The figures are computed from the same choice that the printout receives, which keeps its
    // heading and its sums on one contract and month.
    const financial_report::Statements statements = financial_report::BuildStatements(functions, choice);
    ExhibitPrintout(TqrRozlRap501(layout, choice, statements).Prepare(), name);
}

} // namespace

TEST_F(Gallery, TqrRozlRap501)
{
    // DemoJanuary runs while the arguments are evaluated, so the work year is already set when the
    // body of ExhibitFinancial starts to build the statements.
    ExhibitFinancial(TqrRozlRap501::Layout::Full, DemoJanuary(11), "TqrRozlRap501");
}

TEST_F(Gallery, TqrRozlRap501b)
{
    ExhibitFinancial(TqrRozlRap501::Layout::EightColumns, DemoJanuary(8), "TqrRozlRap501b");
}

TEST_F(Gallery, TqrRozlRap513)
{
    // The type "U" replaces the default "P" that the other two layouts use.
    ExhibitFinancial(TqrRozlRap501::Layout::Month513, DemoJanuary(7, "U"), "TqrRozlRap513");
}

TEST_F(Gallery, TqrRozlRap502)
{
    // This test uses neither request helper, so it sets the work year itself.
    AppCtxGeneral().SetWorkYear(Today().year());
    const QString contract = Format("07R-02-1234-%d", Today().year() % 100);
    // The printout takes the query as text with its named parameters still open; contract, year
    // and month travel beside it. Weight and price are grouping columns, so positions of one
    // product with different weights stay on separate rows. Two positions of quantity 2 and 3 at
    // weight 1.5 give sum 5 and liczba_pkt 7.5. The left join keeps a position whose unit is
    // absent from that year's dictionary, with an empty nazwa_1.
    ExhibitPrintout(TqrRozlRap502({.selectMain = QString(R"(
        SELECT pr.kod_prod, pr.wyroznik, pr.kod_jedn, j.nazwa AS nazwa_1, pr.waga_efekt, pr.umowa_cena,
               sum(pr.krotnosc) AS sum, sum(pr.krotnosc * pr.waga_efekt) AS liczba_pkt
          FROM ps_rozliczenia pr LEFT JOIN ps_sl_prod_jedn j ON j.rok = pr.umowa_rok AND j.kod_jedn = pr.kod_jedn
         WHERE pr.umowa_rok = CAST(:umowa_rok AS integer) AND pr.umowa_nr = :umowa_nr
           AND pr.miesiac = CAST(:miesiac AS integer)
         GROUP BY pr.kod_prod, pr.wyroznik, pr.kod_jedn, j.nazwa, pr.waga_efekt, pr.umowa_cena)"),
                                   .contract = contract,
                                   .year = Today().year(),
                                   .month = 1})
                        .Prepare(),
                    "TqrRozlRap502");
}

GALLERY_ACTIVITY(1542, {"DANE_PS_SPRAWOZDANIA/umowa_rok", Today().year()},
                 {"DANE_PS_SPRAWOZDANIA/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"DANE_PS_SPRAWOZDANIA/miesiac", 1}, {"DANE_PS_SPRAWOZDANIA/nr_korekty", 0})
GALLERY_ACTIVITY(1546, {"DANE_PS_SPRAWOZDANIA/umowa_rok", Today().year()},
                 {"DANE_PS_SPRAWOZDANIA/umowa_nr", Format("07R-02-1234-%d", Today().year() % 100)},
                 {"DANE_PS_SPRAWOZDANIA/miesiac", 1}, {"DANE_PS_SPRAWOZDANIA/nr_korekty", 0})

namespace {

// Uses the same contract, month and correction number as DemoJanuary, so only the statement code
// differs between the printouts below.
report_statements::Request DemoStatement(const QString& code)
{
    AppCtxGeneral().SetWorkYear(Today().year());
    return {.code = code, .contract = Format("07R-02-1234-%d", Today().year() % 100), .month = 1, .correction = -1};
}

} // namespace

TEST_F(Gallery, TqrRozlRap710)
{
    ExhibitPrintout(TqrRozlRap710(report_statements::Basis::EuDocument, DemoStatement("p710a")).Prepare(),
                    "TqrRozlRap710");
}

TEST_F(Gallery, TqrRozlRap720)
{
    ExhibitPrintout(TqrRozlRap720(DemoStatement("p720")).Prepare(), "TqrRozlRap720");
}

TEST_F(Gallery, TqrRozlRap740)
{
    ExhibitPrintout(TqrRozlRap740(DemoStatement("p740")).Prepare(), "TqrRozlRap740");
}

// This printout gets everything through one parameter record, so the record must be complete,
// statement included, before the constructor runs.
TEST_F(Gallery, TqrRozlRap741)
{
    AppCtxGeneral().SetWorkYear(Today().year());
    TStructuredData params = TStructuredData::CreateRecord("RAP_WYK_SWIADCZ_PARAM");
    params.Put("UMOWA_ROK", QString::number(Today().year()));
    params.Put("MIESIAC", "1");
    // Has to be in the record before OrderOf(params) is called below, since the sort order is
    // worked out from the record.
    params.Put("GRUPUJ_LEKARZ", 1);
    // The markers begin with two dashes, which SQL reads as a comment: a marker that replace()
    // fails to match would leave the query running without its filter or order. The condition
    // starts with AND because it continues a WHERE already in the text. Its month is written out
    // and must agree with MIESIAC above.
    db::Statement statement(QString(performed_services::kPositions)
                                .replace("--WHERE_COND", "AND pr.umowa_rok = CAST(:rok AS integer) AND pr.miesiac = 1")
                                .replace("--ORDER_PHRASE", "ORDER BY " + performed_services::OrderOf(params)));
    // Binds the :rok that the replaced condition brought in, before the statement is put into the
    // record.
    statement.params.Set("rok", Today().year());
    performed_services::PutStatement(params, statement);
    ExhibitPrintout(TqrRozlRap741(params, false).Prepare(), "TqrRozlRap741");
}
