/*
 * Exercises the dialog that moves settlement positions in bulk to another contract, either the
 * ticked ones or those a browse statement returns. The fixture lays down three positions that
 * differ in status, each test runs the dialog over them, and the outcome is read from the summary
 * message and from ps_rozliczenia. Messages have to be registered in the order they appear, before
 * the click that sets them off.
 */
#include "../positions_fixture.h"

#include "core/app_context.h"
#include "settlement/forms/tools/agreement_dialog.h"
#include "settlement/logic/tools/browse_rows.h"
#include "settlement/package.h"
#include "shell/program.h"
#include "support/screens/form_driver.h"

namespace {

/// Positions of the old contract, moved to U-NEW, whose March price is 12.00.
class AgreementAssignment : public PositionsTest {
protected:
    // The plan price of 12 differs from the 10 the positions start with, so a move shows in
    // umowa_cena as well as in the contract number. The first position keeps the status it is
    // inserted with, 'N'.
    AgreementAssignment()
    {
        AppCtxGeneral().SetWorkYear(2012);
        db::Execute("UPDATE ps_plan_umow SET umowa_cena = 12 WHERE umowa_nr = 'U-NEW' AND miesiac = 3");
        open_ = InsertPosition("U-OLD");
        confirmed_ = InsertPosition("U-OLD");
        sent_ = InsertPosition("U-OLD");
        db::Execute("UPDATE ps_rozliczenia SET status_potw = 'P' WHERE id_rozliczenia = :0", confirmed_);
        db::Execute("UPDATE ps_rozliczenia SET status_potw = 'W' WHERE id_rozliczenia = :0", sent_);
    }
    // The work year sits in a global context that outlives the fixture, so it is put back to 0 for
    // the tests that follow.
    ~AgreementAssignment() override { AppCtxGeneral().SetWorkYear(0); }

    static DrivenForm<TfUmowaUgodaZbiorczo> Open(std::vector<int> selected, const Variant& browse = {})
    {
        return OpenForm<TfUmowaUgodaZbiorczo>(
            {.keys = {Variant(selected), browse}, .start = Op::Edit, .allow = Op::Edit});
    }

    // Gives one group per position in id order, so the groups follow the order of insertion: open,
    // confirmed, sent.
    static QString Contracts()
    {
        return RowsText("SELECT umowa_nr, kod_pozycji, umowa_cena, status_potw, nr_wersji FROM ps_rozliczenia"
                        " ORDER BY id_rozliczenia");
    }

    int open_ = 0;
    int confirmed_ = 0;
    int sent_ = 0;
};

} // namespace

TEST_F(AgreementAssignment, OnlyPositionsNeitherConfirmedNorSentMoveToTheAgreementsPlan)
{
    auto form = Open({open_, confirmed_, sent_});
    form.Fill("Numer umowy ugody:", "U-NEW").Click("zaznaczone pozycje");
    ExpectMessage("Czy na pewno przypisać zaznaczone pozycje wybranej umowie?", Answer::Yes);
    ExpectMessage("Podsumowanie\r\n\r\nIlość rozliczeń: 3\r\nUzupełnione rozliczenia: 1\r\nRozliczenia nie zmienione: 2");
    form.Click("Zatwierdź");
    // The moved position takes the plan's code and price and its nr_wersji rises from 1 to 2; the
    // two refused ones keep all their values, version included.
    EXPECT_EQ(Contracts(), "U-NEW|U-NEW-1|12|N|2; U-OLD|U-OLD-1|10|P|1; U-OLD|U-OLD-1|10|W|1");
    EXPECT_FALSE(form.IsOpen());
}

TEST_F(AgreementAssignment, AllPositionsAreThoseOfTheBrowsesFilterAndADistinguisherOutsideThePlanMovesNone)
{
    const int deleted = InsertPosition("U-OLD");
    db::Execute("UPDATE ps_rozliczenia SET czy_usuniete = '1' WHERE id_rozliczenia = :0", deleted);
    db::Execute("INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu,"
                " umowa_cena) VALUES (2012, 'U-NEW', 'U-NEW-2', 'P1', 2, 4, 1, 30)");
    // The statement has no condition on czy_usuniete, so it returns four rows: the fixture's three
    // and the deleted one.
    const Variant browse = BrowseStatementValue(db::Statement("SELECT * FROM ps_rozliczenia WHERE umowa_nr = :0", "U-OLD"));
    auto form = Open({}, browse);
    form.Fill("Numer umowy ugody:", "U-NEW").Tick("czy_wyroznik").Fill("Wyróżnik:", "2").Click("wszystkie pozycje");
    ExpectMessage("Czy na pewno przypisać", Answer::Yes);
    // Distinguisher 2 is planned for April only.
    ExpectMessage("Ilość rozliczeń: 4\r\nUzupełnione rozliczenia: 0\r\nRozliczenia nie zmienione: 4");
    form.Click("Zatwierdź");

    // The first run moved nothing, so the same statement still finds four rows. With the
    // distinguisher left unticked the open position moves; the confirmed, sent and deleted ones
    // are the three left unchanged.
    auto again = Open({}, browse);
    again.Fill("Numer umowy ugody:", "U-NEW").Click("wszystkie pozycje");
    ExpectMessage("Czy na pewno przypisać", Answer::Yes);
    ExpectMessage("Ilość rozliczeń: 4\r\nUzupełnione rozliczenia: 1\r\nRozliczenia nie zmienione: 3");
    again.Click("Zatwierdź");
    EXPECT_EQ(db::Scalar<QString>("SELECT umowa_nr FROM ps_rozliczenia WHERE id_rozliczenia = :0", deleted), "U-OLD");
}

TEST_F(AgreementAssignment, RefusalsComeInTheirOrderAndAFailedRunKeepsNothing)
{
    // This statement fails as soon as it is executed, so the refusals below can pass only if they
    // are decided before the positions are read.
    auto form = Open({open_}, BrowseStatementValue(db::Statement("SELECT 1 / 0 AS id_rozliczenia")));
    // Registers the refusal and clicks once. Where a question comes first, its answer must be
    // registered before this call.
    const auto refused = [&](const QString& message) {
        ExpectMessage(message);
        form.Click("Zatwierdź");
    };
    refused("Należy wybrać zakres rozliczeń do kopiowania");
    form.Click("wszystkie pozycje").Tick("czy_wyroznik");
    refused("Należy wybrać wyróżnik do przypisania");
    form.Tick("czy_wyroznik", false);
    refused("Należy wybrać umowę-ugodę do przypisania");
    form.Fill("Numer umowy ugody:", "U-NEW");
    EXPECT_EQ(form.Read("Wyróżnik:"), "1") << "the agreement's first distinguisher";
    // Answering No leaves the dialog open with its choices, which lets the next click start the
    // failing run from the same form.
    ExpectMessage("Czy na pewno przypisać", Answer::No);
    refused("Przypisanie anulowane");

    // A failure rolls everything back and is shown in place of a summary of what was never stored.
    ExpectMessage("Czy na pewno przypisać", Answer::Yes);
    refused("division by zero");
    EXPECT_EQ(Contracts(), "U-OLD|U-OLD-1|10|N|1; U-OLD|U-OLD-1|10|P|1; U-OLD|U-OLD-1|10|W|1");
    EXPECT_FALSE(form.IsOpen());
}

TEST_F(AgreementAssignment, AYearWithoutContractsHasNoAgreementAndTheRunNeedsTheRightToEnterPositions)
{
    // Overrides the 2012 set by the fixture. The failure is expected while the dialog opens,
    // before anything is chosen.
    AppCtxGeneral().SetWorkYear(2013);
    EXPECT_THROW(Open({open_}), Error);
    const Program program({TPF_RozlNFZ});
    EXPECT_EQ(program.Find(1539)->rights, std::vector<Right>{Right::EnterPositions});
}
