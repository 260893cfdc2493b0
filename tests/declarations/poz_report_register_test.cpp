// The register of the monthly primary-care reports: a "Z" report with its attachments, their lines corrected and
// printed, closing and deleting.
#include "core/app_context.h"
#include "data/db.h"
#include "declarations/forms/reports/poz_reports.h"
#include "declarations/package.h"
#include "declarations/prints/poz_report_prints.h"
#include "patients/package.h"
#include "support/messages.h"
#include "support/paper/paper.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;

namespace {

class PozReportRegister : public DemoTest {
protected:
    // Two definitions for 3A and one for 3B decide how many lines a new attachment receives. The
    // year is the one used in the keys and extras of each form opened below.
    PozReportRegister()
    {
        AppCtxGeneral().SetWorkYear(2012);
        db::Execute(R"sql(
            INSERT INTO poz_sprawozdania_def (rodzaj_spraw, rok, kod, rok_wersja, nazwa, kod_wlasciwy, sprecyz,
                                              czy_aktualny)
            VALUES ('3A', 2012, '1.1', 2, 'Porady lekarza', '100102', 'A', 'A'),
                   ('3A', 2012, '1.2', 2, 'Wizyty domowe', '100103', 'A', 'A'),
                   ('3B', 2012, '2.2', 2, 'Porady pielęgniarki', '200101', 'B', 'A'))sql");
    }

    /// A new report made in the dialog as the register proposes it.
    static void NewReport(const QString& kind, int month)
    {
        // The extras are year, month, contract and kind, and F9 saves. A refused report shows its
        // message at that point, so a test has to announce it before calling this.
        auto dialog = OpenForm<TfDEKLNoweSprawozdaniePOZ>(
            {.keys = {2012}, .start = Op::New, .allow = Op::New, .extras = {2012, month, "07/POZ", kind}});
        dialog.Press("F9");
    }

    static int ReportOf(const QString& kind)
    {
        // The lowest id is taken, so with several reports of a kind this gives the first one made.
        return db::Scalar<int>("SELECT min(lid_sprawozdania) FROM poz_sprawozdania WHERE rodzaj_spraw = :0", kind);
    }

    static std::vector<QString> Statuses()
    {
        // Gives texts such as "3A=A", kind and status, in order of creation; the monthly report
        // therefore comes before its attachments.
        return db::Column<QString>("SELECT rodzaj_spraw || '=' || st_exp FROM poz_sprawozdania ORDER BY lid_sprawozdania");
    }
};

} // namespace

TEST_F(PozReportRegister, AMonthlyReportBringsItsAttachmentsWhoseLinesArePrintedAsADraftAndClosedBeforeIt)
{
    NewReport("Z", 3);
    EXPECT_THAT(Statuses(), ElementsAre("Z=A", "3A=A", "3B=A", "3B_T=A", "4_NS=A"));
    // One line for each of the two 3A definitions of the fixture.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM poz_sprawozdania_poz WHERE lid_sprawozdania = :0", ReportOf("3A")),
              2);

    // A second one of the contract and month would take the first one's attachments when deleted.
    ExpectMessage("W bazie istnieje już takie sprawozdanie.");
    NewReport("Z", 3);
    // Still the monthly report and its four attachments, so the refused attempt added neither a
    // report nor further attachments.
    EXPECT_EQ(Statuses().size(), 5u);

    const int attachment = ReportOf("3A");
    {
        // The inner block closes the form before the stored value is read back and printed.
        auto lines = OpenForm<TfSprawozdanieZalacznik45>(
            {.keys = {attachment, "3A", 2012}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit});
        EXPECT_EQ(lines.Grid().Column("Lp."), QStringList({"1.1", "1.2"}));
        // One above the upper limit of 1000000. F9 is refused and the form stays open, so the
        // value can be corrected to 7 and saved at the second attempt.
        lines.Grid().Select("1.1").Fill("Wartość", "1000001");
        ExpectMessage("Wartość pozycji musi być liczbą całkowitą z przedziału 0 - 1000000.");
        lines.Press("F9");
        lines.Grid().Select("1.1").Fill("Wartość", "7");
        lines.Press("F9");
    }
    EXPECT_EQ(db::Scalar<QString>("SELECT wartosc_1 FROM poz_sprawozdania_poz WHERE lid_sprawozdania = :0 AND kod = '1.1'",
                                  attachment),
              "7");
    // The attachment is still open with status A, which is why the text carries the draft note.
    // The month appears with two digits in the number, 03 for March.
    const std::string text = TextOf(TrSprawozdanieZalacznikNr56("3A", attachment).Prepare());
    EXPECT_THAT(text, AllOf(HasSubstr("Załącznik nr 3a do umowy POZ"), HasSubstr("POZ-(03)-2012"),
                            HasSubstr("Porady lekarza"), HasSubstr("7"), HasSubstr("Wersja robocza (nie do wysyłki)"),
                            HasSubstr("Świadczenia lekarza poz")));

    RunningShell shell({TPF_Pacjent, TPF_Dekl});
    // Set again once the shell is up, so that the register opens in 2012 whatever year the shell
    // starts with.
    AppCtxGeneral().SetWorkYear(2012);
    shell.Start(1574);
    shell.Fill("Miesiąc:", "Marzec").Press("Enter");
    ASSERT_EQ(shell.Grid().RowCount(), 5);
    shell.Grid().Select("Załączniki miesięczne");
    // Two messages follow from one click: the question, answered yes, and then the refusal because
    // attachments are still open. The report keeps its status.
    ExpectMessage("Czy napewno chcesz zamknąć sprawozdanie?", Answer::Yes);
    ExpectMessage("Istnieją niezamknięte załączniki dla tego sprawozdania");
    shell.Click("Zamknij sprawozdanie");
    // The four attachments are closed one by one, each with its own question. Only after the last
    // of them can the monthly report be closed.
    for (const char* kind : {"Załącznik nr 3a", "Załącznik nr 3b", "Załącznik nr 3b TS", "Załącznik nr 4 NiŚOZ"}) {
        shell.Grid().Select(kind);
        EXPECT_FALSE(shell.CanClick("Usuń")) << "an attachment goes with its monthly report";
        ExpectMessage("Czy napewno chcesz zamknąć sprawozdanie?", Answer::Yes);
        shell.Click("Zamknij sprawozdanie");
    }
    shell.Grid().Select("Załączniki miesięczne");
    ExpectMessage("Czy napewno chcesz zamknąć sprawozdanie?", Answer::Yes);
    shell.Click("Zamknij sprawozdanie");
    EXPECT_THAT(Statuses(), ElementsAre("Z=E", "3A=E", "3B=E", "3B_T=E", "4_NS=E"));

    // The attachments and their lines go with the monthly report.
    shell.Grid().Select("Załączniki miesięczne");
    // A closed report can still be deleted here, since all five have status E by now.
    ExpectMessage("Na pewno skasować?");
    shell.Click("Usuń");
    EXPECT_TRUE(Statuses().empty());
    // The count covers the whole table, so a line left behind by any attachment would show.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM poz_sprawozdania_poz"), 0);
}

TEST_F(PozReportRegister, TheHalfYearIsOfferedOnlyForTestsAtTheEndOfAHalf)
{
    // June ends the first half of the year, so the half-year choice is offered; changing the month
    // to May takes it away again while the dialog stays open.
    auto dialog = OpenForm<TfDEKLNoweSprawozdaniePOZ>(
        {.keys = {2012}, .start = Op::New, .allow = Op::New, .extras = {2012, 6, "07/POZ", "B"}});
    EXPECT_TRUE(dialog.Shows("Półroczne"));
    dialog.Fill("Okres:", "Maj");
    EXPECT_FALSE(dialog.Shows("Półroczne"));
    // 31 May is the last day of the period and therefore not later than its end. The answer No to
    // the question ends in the second message, and nothing is stored.
    dialog.Fill("Data sporządzenia:", "2012-05-31");
    ExpectMessage("Data sporządzenia sprawozdania powinna być późniejsza niż koniec okresu sprawozdawczego", Answer::No);
    ExpectMessage("Nie można utworzyć sprawozdania");
    dialog.Press("F9");
    EXPECT_TRUE(Statuses().empty());
}

TEST_F(PozReportRegister, ANewAttachmentNo4ShowsItsLinesAtOnce)
{
    // The demo data may already hold this contract, in which case its row is left as it is.
    db::Execute(R"sql(
        INSERT INTO ps_umowy (umowa_rok, umowa_nr, rodzaj_swiadcz) VALUES (2012, '07/POZ', '01')
        ON CONFLICT DO NOTHING)sql");
    RunningShell shell({TPF_Pacjent, TPF_Dekl});
    AppCtxGeneral().SetWorkYear(2012);
    shell.Start(1574);
    // The dialog opens within the click on the button, so the steps that fill it have to be handed
    // over beforehand.
    ExpectDialog([](FormDriver& dialog) {
        dialog.Fill("Rodzaj sprawozdania:", "4 - Załącznik nr 4").Fill("Nr umowy:", "07/POZ").Fill("Okres:", "Marzec");
        dialog.Press("F9");
    });
    shell.Click("Nowe sprawozdanie");
    // Saving the dialog leads straight on to activity 1711 without another click.
    EXPECT_EQ(shell.ActivityId(), 1711);
    // Unlike the monthly report, an attachment made by itself brings no further reports with it.
    EXPECT_THAT(Statuses(), ElementsAre("4=A"));
}
