/*
 * Prints the statements that go with a contract's settlement reports and checks the text of the
 * paper, then drives the parameter screen that starts them. The first fixture closes January of U1
 * with two positions and builds the print classes directly from a Request; the second opens the
 * reports list in a shell and clicks through it. Expected totals follow from the positions' units
 * at a price of 10, so 6 and 3 units give 60 and 30. Tests change rows in place and print again,
 * which makes the order of their steps matter.
 */
#include "contract_u1.h"
#include "core/app_context.h"
#include "data/db.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "settlement/prints/statements_print.h"
#include "support/database.h"
#include "support/paper/paper.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"
#include "u1_reports_list.h"

#include <gmock/gmock.h>

using namespace report_statements;
using testing::HasSubstr;
using testing::Not;

namespace {

/// January of U1 closed with two positions of 6 and 3 units, the first on an EU form E112 of a German insured.
class ReportStatements : public DatabaseTest {
protected:
    ReportStatements()
    {
        // The year has to be that of the contract, the report and the templates, all of which are
        // of 2010.
        AppCtxGeneral().SetWorkYear(2010);
        eu = contract.Add({.month = 1, .markedInto = 1, .quantity = 6, .correction = 0});
        other = contract.Add({.month = 1, .markedInto = 1, .quantity = 3, .correction = 0});
        db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, status_potw)"
                    " VALUES (2010, 'U1', 1, 0, 'Z')");
        // The document must exist before the update that links it. Only the first position gets it
        // and a cost of 120; the second stays without either, so it can show what a statement
        // leaves out.
        document = Document("E112");
        db::Execute("UPDATE ps_rozliczenia SET dok_ue_podst_re = :0, koszt = 120 WHERE id_rozliczenia = :1", document,
                    eu);
    }

    int Document(const QString& form) const
    {
        // Number, country and person are the same for each document; a test that needs another
        // country changes the row afterwards.
        return db::Scalar<int>(R"(
            INSERT INTO dokument_ue (dok_rodzaj, form_typ, form_nr, inst_ue_kraj, os_nr_ewid, os_nazwisko, os_imiona)
            VALUES ('F', :0, 'DE-1234567890123', 'DE', 'X123', 'Müller', 'Hans') RETURNING id_dok_ue)",
                               form);
    }

    int Template(const QString& kind) const
    {
        // On an empty table COALESCE turns the missing maximum into 0, so the first template gets
        // id 1 and the next one 2.
        const int id = db::Scalar<int>("SELECT COALESCE(max(id_szablonu), 0) + 1 FROM ps_szablon_rach");
        db::Execute("INSERT INTO ps_szablon_rach (id_szablonu, umowa_nr, okres_rok, okres_nr, typ_rach)"
                    " VALUES (:0, 'U1', 2010, 1, :1)",
                    id, kind);
        return id;
    }

    void OnTemplate(int id, int position) const
    {
        // Selecting from the position takes over its current version number. An id that is not in
        // the table would add no row and raise no error.
        db::Execute("INSERT INTO ps_szablon_rach_poz (id_szablonu, id_rozliczenia, nr_wersji)"
                    " SELECT :0, id_rozliczenia, nr_wersji FROM ps_rozliczenia WHERE id_rozliczenia = :1",
                    id, position);
    }

    static Request January(const QString& code)
    {
        // Template, patient and the switches keep their defaults, so a test sets just the one that
        // it is about.
        return {.code = code, .contract = "U1", .month = 1, .correction = 0};
    }

    // Built before the constructor's body runs, which already adds positions through it.
    ContractU1 contract;
    int eu = 0, other = 0, document = 0;
};

} // namespace

TEST_F(ReportStatements, TheEuStatementListsThePositionsOfEuDocuments)
{
    Request request = January("p710a");
    std::string text = TextOf(TqrRozlRap710(Basis::EuDocument, request).Prepare());
    EXPECT_THAT(text, HasSubstr("Zestawienie świadczeń rozliczanych na podstawie przepisów o koordynacji"));
    EXPECT_THAT(text, HasSubstr("Pominięto pozycje rozliczane na podstawie poświadczenia druku E109/E121"));
    // Only the start of the number is looked for, so the check does not depend on how the paper
    // breaks the rest.
    EXPECT_THAT(text, HasSubstr("DE-123456789"));
    EXPECT_THAT(text, HasSubstr("Müller"));
    // 6 units at 10 make 60. The second position has no EU document; if it were listed, the total
    // would be 90.
    EXPECT_THAT(text, HasSubstr("RAZEM: 60,0000"));
    // The code heads the page once.
    EXPECT_EQ(QString::fromStdString(text).count("p710a"), 1) << text;

    // Positions on E109 or E121 only when asked for.
    db::Execute("UPDATE dokument_ue SET form_typ = 'E121'");
    // With its only position left out, the statement prints no total at all, not a total of zero.
    EXPECT_THAT(TextOf(TqrRozlRap710(Basis::EuDocument, request).Prepare()), Not(HasSubstr("RAZEM:")));
    request.withE109E121 = true;
    EXPECT_THAT(TextOf(TqrRozlRap710(Basis::EuDocument, request).Prepare()), HasSubstr("RAZEM: 60,0000"));
}

TEST_F(ReportStatements, ASplitPositionCountsItsShareOfTheMonthWithTheSignOfItsMultiplicity)
{
    // January takes 4 of the position's 6 units, so the share and not the whole quantity must be
    // multiplied: 4 times 10 is 40, not 60.
    db::Execute("INSERT INTO ps_rozliczenia_roz (id_rozliczenia, rok_rozl, miesiac_rozl, lb_jedn_rozlicz, status_potw,"
                " status_rozl, nr_korekty) VALUES (:0, 2010, 1, 4, 'P', '1', 0)",
                eu);
    const Request request = January("p710a");
    std::string text = TextOf(TqrRozlRap710(Basis::EuDocument, request).Prepare());
    EXPECT_THAT(text, HasSubstr("10,0000 4,00 40,0000"));
    EXPECT_THAT(text, HasSubstr("RAZEM: 40,0000"));
    // The share itself stays stored as 4. Only krotnosc turns negative, and that alone makes the
    // line -4 and the total -40.
    db::Execute("UPDATE ps_rozliczenia SET krotnosc = -6 WHERE id_rozliczenia = :0", eu);
    text = TextOf(TqrRozlRap710(Basis::EuDocument, request).Prepare());
    EXPECT_THAT(text, HasSubstr("10,0000 -4,00 -40,0000"));
    EXPECT_THAT(text, HasSubstr("RAZEM: -40,0000"));
}

TEST_F(ReportStatements, ACostCountsOnceHoweverManyTemplatesHoldIt)
{
    db::Execute("UPDATE ps_sl_jedn_rozlicz SET kalk_koszt = 'T'");
    // Both templates hold the same position, so a plain join over them would find it twice and
    // print 240 instead of 120.
    const int first = Template("2");
    const int correcting = Template("2");
    OnTemplate(first, eu);
    OnTemplate(correcting, eu);
    Request request = January("p720");
    EXPECT_THAT(TextOf(TqrRozlRap720(request).Prepare()), HasSubstr("Suma kosztów świadczeń: 120,00"));
    // Narrowing to one template must give the same sum as no template, and the page then also
    // carries the caption for the template's number.
    request.templateId = correcting;
    const std::string text = TextOf(TqrRozlRap720(request).Prepare());
    EXPECT_THAT(text, HasSubstr("Suma kosztów świadczeń: 120,00"));
    EXPECT_THAT(text, HasSubstr("(numer szablonu)"));

    // A correcting row takes its cost away.
    const int correction = contract.AddCorrection(eu, 1, "P");
    // The correcting row gets the same document, month and positive cost as the position it
    // corrects. Its cost counts as negative because it is a correction: 120 - 120 = 0.
    db::Execute("UPDATE ps_rozliczenia SET dok_ue_podst_re = :0, koszt = 120, rok_rozl = 2010, miesiac_rozl = 1,"
                " nr_korekty = 0 WHERE id_rozliczenia = :1",
                document, correction);
    // The correcting row was put on neither template, so the request goes back to none for it to
    // be found.
    request.templateId = 0;
    EXPECT_THAT(TextOf(TqrRozlRap720(request).Prepare()), HasSubstr("Suma kosztów świadczeń: 0,00"));
}

TEST_F(ReportStatements, TheLumpSumCostsAreGroupedByCountryWhenAsked)
{
    db::Execute("UPDATE ps_sl_jedn_rozlicz SET kalk_koszt = 'T'");
    const int french = Document("E112");
    // Document always writes DE, so the second country has to be set afterwards.
    db::Execute("UPDATE dokument_ue SET inst_ue_kraj = 'FR' WHERE id_dok_ue = :0", french);
    db::Execute("UPDATE ps_rozliczenia SET dok_ue_podst_re = :0, koszt = 30 WHERE id_rozliczenia = :1", french, other);
    Request request = January("p720");
    std::string text = TextOf(TqrRozlRap720(request).Prepare());
    EXPECT_THAT(text, Not(HasSubstr("Kraj:")));
    // 120 for the German document and 30 for the French one.
    EXPECT_THAT(text, HasSubstr("Suma kosztów świadczeń: 150,00"));

    request.groupByCountry = true;
    text = TextOf(TqrRozlRap720(request).Prepare());
    EXPECT_THAT(text, HasSubstr("Kraj: DE Niemcy"));
    // This has to hold before the order is compared: find returns npos, the largest value, for a
    // missing text, and the comparison below would then pass without a French group.
    ASSERT_THAT(text, HasSubstr("Kraj: FR"));
    EXPECT_LT(text.find("Kraj: DE"), text.find("Kraj: FR"));
    // Grouping only splits the list; the sum over both countries stays 150.
    EXPECT_THAT(text, HasSubstr("Suma kosztów świadczeń: 150,00"));
}

TEST_F(ReportStatements, TheEntitlementStatementIsTitledByTheKindOfItsTemplate)
{
    Request request = January("p710c");
    // The title is asked for without Prepare, so it depends on the request and its template alone.
    // With no template the general wording is used; a template of kind 7 changes it.
    EXPECT_EQ(TqrRozlRap710(Basis::Entitlement, request).GetReportTitle(),
              "Zestawienie świadczeń rozliczanych na podstawie uprawnienia dodatkowego");
    request.templateId = Template("7");
    EXPECT_EQ(TqrRozlRap710(Basis::Entitlement, request).GetReportTitle(),
              "Zestawienie świadczeń rozliczanych na podstawie art. 12 pkt 4 ustawy");
}

TEST_F(ReportStatements, TheStatisticalReportCountsEachPositionOnceCumulatively)
{
    // February's report: one position of 2 units, January's 9 before it.
    contract.Add({.month = 2, .markedInto = 2, .quantity = 2, .correction = 0});
    db::Execute("INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, status_potw)"
                " VALUES (2010, 'U1', 2, 0, 'Z')");
    // Selecting by miesiac reaches only the position just added; the two of January keep their
    // month.
    db::Execute("UPDATE ps_rozliczenia SET miesiac_rozl = 2, rok_rozl = 2010 WHERE miesiac = 2");
    Request request = January("p740");
    request.month = 2;
    const std::string text = TextOf(TqrRozlRap740(request).Prepare());
    // The line ends with the month's own 2 units and the running total since January: 6 + 3 + 2 =
    // 11. A position counted twice would raise the second figure.
    EXPECT_THAT(text, HasSubstr("1 02.1100.001.02 1 Świadczenia w zakresie kardiologii 2,0000 11,0000"));
    EXPECT_THAT(text, HasSubstr(" 1 2 2a 3 4 5 "));
}

TEST_F(ReportStatements, ThePatientAndTheTemplateNarrowTheDecisionStatement)
{
    const int patient = db::Scalar<int>("SELECT max(id_pac) FROM pacjent");
    const int decision = db::Scalar<int>(
        "INSERT INTO decyzja (id_pac, numer, dt_od) VALUES (:0, 'GOPS/2010/000123', '2010-01-01') RETURNING id_dec",
        patient);
    // No WHERE clause: both positions come under the decision, which gives 60 + 30 = 90.
    db::Execute("UPDATE ps_rozliczenia SET id_dec = :0", decision);
    Request request = January("p710b");
    std::string text = TextOf(TqrRozlRap710(Basis::Decision, request).Prepare());
    // The number is broken on the paper, so the expected text has a blank inside it.
    EXPECT_THAT(text, HasSubstr("GOPS/2010/00 0123"));
    EXPECT_THAT(text, HasSubstr("RAZEM: 90,0000"));
    // The id used is the highest in the table, so one more belongs to nobody and the statement
    // must come out without a total.
    request.patient = patient + 1;
    EXPECT_THAT(TextOf(TqrRozlRap710(Basis::Decision, request).Prepare()), Not(HasSubstr("RAZEM:")));
    request.patient = patient;
    // The patient is right again, and the template holds only the second position: 3 units at 10
    // make 30.
    request.templateId = Template("3");
    OnTemplate(request.templateId, other);
    EXPECT_THAT(TextOf(TqrRozlRap710(Basis::Decision, request).Prepare()), HasSubstr("RAZEM: 30,0000"));
}

namespace {

class ReportParameters : public U1ReportsList {
protected:
    // Two rows for January: the report itself, closed with state Z, and its first correction,
    // still open with state N.
    ReportParameters() : U1ReportsList("(2010, 'U1', 1, 0, 'Styczeń', 'Z'), (2010, 'U1', 1, 1, 'Korekta', 'N')") {}
};

} // namespace

TEST_F(ReportParameters, TheStateOfTheChosenReportDecidesWhichDataArePrinted)
{
    // The list stands on the open correction.
    shell.Click("Zestawienie świadczeń rozliczanych na podstawie przepisów o koordynacji");
    EXPECT_EQ(shell.ActivityId(), 1542);
    EXPECT_TRUE(shell.Shows("p710a - Zestawienie świadczeń rozliczanych na podstawie przepisów o koordynacji"));
    EXPECT_EQ(shell.Read("Korekta:"), "Korekta nr 1");
    // An open correction has no closed data to print, so that box is off and locked, while the
    // choice of confirmed positions stays free.
    EXPECT_FALSE(shell.IsTicked("Wydruk na podstawie zamkniętych sprawozdań/korekt"));
    EXPECT_FALSE(shell.IsEditable("Wydruk na podstawie zamkniętych sprawozdań/korekt"));
    EXPECT_TRUE(shell.IsEditable("Wydruk na podstawie poprawnie potwierdzonych pozycji"));

    // Choosing the closed report ticks both boxes. The second is locked as well, because closed
    // data imply confirmed positions.
    shell.Fill("Korekta:", "Sprawozdanie");
    EXPECT_TRUE(shell.IsTicked("Wydruk na podstawie zamkniętych sprawozdań/korekt"));
    EXPECT_TRUE(shell.IsTicked("Wydruk na podstawie poprawnie potwierdzonych pozycji"));
    EXPECT_FALSE(shell.IsEditable("Wydruk na podstawie poprawnie potwierdzonych pozycji"));

    // The collective report lets the user choose; closed data are always confirmed ones.
    shell.Fill("Korekta:", "Sprawozdanie zbiorcze");
    // Unticking closed data releases the other box; ticking it again must both set and lock that
    // one, whatever the user left there.
    shell.Tick("Wydruk na podstawie zamkniętych sprawozdań/korekt", false);
    EXPECT_TRUE(shell.IsEditable("Wydruk na podstawie poprawnie potwierdzonych pozycji"));
    shell.Tick("Wydruk na podstawie zamkniętych sprawozdań/korekt");
    EXPECT_TRUE(shell.IsTicked("Wydruk na podstawie poprawnie potwierdzonych pozycji"));
    EXPECT_FALSE(shell.IsEditable("Wydruk na podstawie poprawnie potwierdzonych pozycji"));
    EXPECT_THAT(TextOf(PreviewOf([&] { shell.Click("Podgląd wydruku"); })), HasSubstr("p710a"));
}

TEST_F(ReportParameters, TheStatisticalReportTakesTheChosenRowAndNoPatient)
{
    shell.Click("Zagregowany raport statystyczny");
    // The row chosen in the list fixes the correction: the field cannot be changed here.
    EXPECT_FALSE(shell.IsEditable("Korekta:"));
    EXPECT_FALSE(shell.Shows("Pacjent:"));
    EXPECT_THAT(TextOf(PreviewOf([&] { shell.Click("Podgląd wydruku"); })),
                HasSubstr("Zagregowany raport statystyczny"));
}

TEST_F(ReportParameters, APositionOfTheReportShowsItsInsuranceBasisByCodeAndName)
{
    // The list stands on the open correction.
    const int position = contract.Add({.month = 1, .markedInto = 1});
    db::Execute("UPDATE ps_rozliczenia SET podst_ubezp = 'U' WHERE id_rozliczenia = :0", position);
    shell.LowerForm().Click("Filtruj");
    const QStringList bases = shell.Grid(1).Column("Podstawa ubezpieczenia");
    // Stops the test before bases[0] is read from an empty list.
    ASSERT_EQ(bases.size(), 1);
    // The name is read from the dictionary, so the check keeps to the code-and-name form and not
    // to one wording.
    EXPECT_EQ(bases[0], "U - " + db::Scalar<QString>("SELECT nazwa FROM wart_kodowa WHERE slownik = 'SL_PODST_UBEZP' "
                                                     "AND kod = 'U'"));
}
