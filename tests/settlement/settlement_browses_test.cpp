/*
 * Drives the visits list, the positions list, its archive and the position dialog as a user would,
 * over a database that each test seeds through the fixture. A test opens a form with its keys,
 * sets conditions by filling boxes or directly, applies them, lets the form settle and then
 * compares the grid with the rows it seeded. What one form hands to the next is taken from its
 * activity data and given to the following form, so the chain from list to dialog to archive is
 * walked as well. Grid contents are compared as sorted texts, since the order of rows is mostly
 * not what is tested.
 */
#include "positions_fixture.h"

#include "settlement/forms/browses/positions_browse.h"
#include "settlement/forms/browses/visits_browse.h"
#include "settlement/forms/positions/position_dialog.h"
#include "settlement/logic/positions/grid_writes.h"
#include "support/screens/form_driver.h"

namespace {

/// Anna's visits at two cells around the turn of February and March 2012: one ended exactly at midnight of 1 March,
/// one still open since February.
class SettlementBrowses : public PositionsTest {
protected:
    // The base fixture is built first, and the update relies on visit 10 being stored by it.
    // Visits 10, 11 and 12 end up at POR1 and visit 13 at POR2, so a condition on the place or on
    // the user's units shows by visit 13 dropping out.
    SettlementBrowses()
    {
        db::Execute(R"(
            INSERT INTO jos (idk_jos, nazwa) VALUES ('POR2', 'Poradnia druga');
            UPDATE opieka SET idk_jos = 'POR1', dt_do = '2012-03-05 08:30' WHERE id_opi = 10;
            INSERT INTO opieka (id_opi, id_pac, idk_jos, dt_od, dt_do) VALUES
                (11, 1, 'POR1', '2012-02-29 23:00', '2012-03-01 00:00'),
                (12, 1, 'POR1', '2012-02-10 09:00', NULL),
                (13, 1, 'POR2', '2012-03-20 10:00', '2012-03-20 10:15'))");
    }

    static QStringList Sorted(QStringList values)
    {
        // The list is taken by value, so the caller's own stays as it was. The order is that of
        // texts, in which "10" comes before "9"; an expected list must therefore be sorted in the
        // same way or written in that order.
        values.sort();
        return values;
    }

    /// The ids of the visits listed for the month, after a refresh.
    static QStringList VisitsOf(DrivenForm<TfROZLWizyty>& form, int month)
    {
        // The month is only noted in the conditions here; the rows change when ApplyFilter runs,
        // and the grid is read after Settle so that the refresh has reached it.
        form->Conditions().Set("EXPR_VALUE_MIES", QString::number(month));
        form->ApplyFilter();
        Settle();
        return Sorted(form.Grid().Column("Id."));
    }
};

} // namespace

TEST_F(SettlementBrowses, TheVisitsOfAMonthShowOnlyAfterARefreshEachEndingInOneMonth)
{
    auto form = OpenForm<TfROZLWizyty>({.keys = {2012}});
    Settle();
    EXPECT_EQ(form.Grid().RowCount(), 0);
    // A past month lists the open visit too; the one ended at midnight belongs to March alone.
    EXPECT_EQ(VisitsOf(form, 3), QStringList({"10", "11", "12", "13"}));
    // A list of four equal names: the column is checked for the number of rows and for the patient
    // in one comparison.
    EXPECT_EQ(form.Grid().Column("Pacjent"), QStringList(4, "Nowak Anna"));
    // Visit 11 began on 29 February at 23:00 but ended at 00:00 on 1 March, so February does not
    // list it although an hour of it lay there. Visit 12, open since 10 February, is listed in
    // both months.
    EXPECT_EQ(VisitsOf(form, 2), QStringList({"12"}));
    // The name of POR2, "Poradnia druga", begins with the same word, yet visit 13 must go: the
    // place chosen is the one cell, not every cell whose name starts so.
    form.Fill("Mie&jsce realizacji:", "Poradnia").Click("Filtruj");
    Settle();
    EXPECT_EQ(VisitsOf(form, 3), QStringList({"10", "11", "12"}));
}

TEST_F(SettlementBrowses, AUserKeptFromACellSeesNoneOfItsVisitsFromTheFirstRefresh)
{
    // No place is chosen in this test, so visit 13 can be missing only because its unit POR2 is
    // among those excluded for the user.
    Rights().Load({{Right::EnterPositions, {"Pozycje rozliczeniowe", true}}}, {.excludedUnits = {"POR2"}});
    auto form = OpenForm<TfROZLWizyty>({.keys = {2012}});
    form->Conditions().Set("EXPR_VALUE_MIES", "3");
    // The list is filled here by a plain RefreshData, without ApplyFilter, which shows that the
    // exclusion does not wait for a filter to be applied.
    form->RefreshData();
    Settle();
    EXPECT_EQ(Sorted(form.Grid().Column("Id.")), QStringList({"10", "11", "12"}));
}

TEST_F(SettlementBrowses, VisitsAreFilteredByTheirPositionsAndByWhatThePayerSaidOfThem)
{
    // The one position belongs to visit 10, and the payer's message is tied to it by its id.
    // Visits 11, 12 and 13 have no positions, so the four visits split cleanly into {10} and {11,
    // 12, 13}.
    const int position = InsertPosition("U-NEW");
    db::Execute("INSERT INTO ps_imp_tekst (r_obiektu, id_obiektu, waga, kod) VALUES ('R', :0, 'B', 'E12')", position);
    auto form = OpenForm<TfROZLWizyty>({.keys = {2012}});
    EXPECT_EQ(VisitsOf(form, 3), QStringList({"10", "11", "12", "13"}));

    form.Tick("Tylko z rozliczeniami").Click("Filtruj");
    EXPECT_EQ(VisitsOf(form, 3), QStringList({"10"}));
    // The first box is cleared before the second is ticked, so that the result shows the second
    // condition alone and not the two together.
    form.Tick("Tylko z rozliczeniami", false).Tick("Tylko &bez rozliczeń").Click("Filtruj");
    EXPECT_EQ(VisitsOf(form, 3), QStringList({"11", "12", "13"}));
    form.Tick("Tylko &bez rozliczeń", false).Click("Filtruj");

    // Errors of registration (2), of which "all errors" (6) is the same, and the visits without (1).
    const std::pair<const char*, QStringList> options[] = {
        {"2", {"10"}}, {"6", {"10"}}, {"1", {"11", "12", "13"}}, {"3", {}}};
    // The month stays at March throughout, and each option replaces the one before it. Option 3
    // must give an empty list, which also proves that an option without matches does not fall back
    // to showing the whole month.
    for (const auto& [option, visits] : options) {
        form->Conditions().Set("EXPR_VALUE_WER", option);
        EXPECT_EQ(VisitsOf(form, 3), visits) << option;
    }
    form->Conditions().Set("EXPR_VALUE_WER", "2");
    // Option 2 alone listed visit 10 just above. The code stored with its position is E12, so
    // asking for E2 as well must leave nothing: the two conditions are joined.
    form->Conditions().Set("EXPR_VALUE_KOD_BLEDU", "E2");
    EXPECT_EQ(VisitsOf(form, 3), QStringList());
}

TEST_F(SettlementBrowses, ThePositionsSummaryCarriesTheListsOwnConditionsWithTheirValues)
{
    // The first and second positions are confirmed, settled and named in the list of ids handed to
    // the form. The third is neither, so it would betray a summary that had lost its conditions.
    const int first = InsertPosition("U-NEW");
    const int second = InsertPosition("U-OLD");
    InsertPosition("U-NEW");
    MarkConfirmedAndSettled(first);
    MarkConfirmedAndSettled(second);
    // The ids arrive as one text. Of its last part, " 999; DROP TABLE pacjent", only the number
    // 999 may reach the condition, as the check of IN (…,999) with its closing bracket shows. No
    // position needs to have that id.
    auto form = OpenForm<TfROZLDaneRozliczeniowe>(
        {.keys = {2012}, .extras = {QString("%1,%2, 999; DROP TABLE pacjent").arg(first).arg(second)}});
    Settle();
    EXPECT_EQ(form.Grid().RowCount(), 0);
    form.Fill("&Status rozliczenia:", "Potwierdzone (wszystkie)").Click("Filtruj");
    Settle();
    // Both sides are sorted as texts, because ids of different lengths, such as 9 and 10, stand in
    // another order as texts than as numbers.
    EXPECT_EQ(Sorted(form.Grid().Column("Id rozliczenia")), Sorted({QString::number(first), QString::number(second)}));

    const QString summary = form->SummaryFilter();
    EXPECT_TRUE(summary.contains(QString("r.ID_ROZLICZENIA IN (%1,%2,999)").arg(first).arg(second)))
        << summary.toStdString();
    // The summary is run as a query by itself, with no parameters passed, so the values of the
    // list's conditions must already be written into it. RowsText joins the rows with "; ", and
    // splitting them there gives the ids back.
    EXPECT_EQ(Sorted(RowsText(qPrintable(summary)).split("; ")),
              Sorted({QString::number(first), QString::number(second)}));

    // Another status: the summary selects what the list shows, and nothing of the rest of the year.
    form.Fill("&Status rozliczenia:", "Nowa").Click("Filtruj");
    Settle();
    // The two positions handed over are confirmed, so neither fits the new status. The third is
    // not among the ids, so it must not show whatever its status.
    EXPECT_EQ(form.Grid().RowCount(), 0);
    EXPECT_EQ(RowsText(qPrintable(form->SummaryFilter())), "");
}

TEST_F(SettlementBrowses, TheArchiveListsTheVersionsOfAPosition)
{
    const int position = InsertPosition("U-NEW");
    // The version number is changed before each copy, so that the two archived rows of the same
    // position can be told apart.
    db::Execute("UPDATE ps_rozliczenia SET nr_wersji = 1 WHERE id_rozliczenia = :0", position);
    // SELECT * pairs the columns by their place and not by name, so the archive table must keep
    // the columns of ps_rozliczenia in the same order.
    db::Execute("INSERT INTO ps_rozliczenia_arch SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", position);
    db::Execute("UPDATE ps_rozliczenia SET nr_wersji = 2 WHERE id_rozliczenia = :0", position);
    db::Execute("INSERT INTO ps_rozliczenia_arch SELECT * FROM ps_rozliczenia WHERE id_rozliczenia = :0", position);
    // The archive is opened with the id of a position as its key, where the positions list takes
    // the year.
    auto archive = OpenForm<TfROZLDaneRozliczeniowe_Arch>({.keys = {position}});
    Settle();
    EXPECT_EQ(archive.Grid().Column("Nr wersji"), QStringList({"1", "2"}));
    EXPECT_EQ(archive->GetFormTitle(), "Archiwalne dane rozliczeniowe");
}

TEST_F(SettlementBrowses, DeletingSelectedVisitsTellsHowManyOfThemWent)
{
    // A later visit continues the referral of visit 11, which may therefore not go.
    db::Execute("UPDATE opieka SET id_opi_skier = 11 WHERE id_opi = 13");
    // The list is opened with Op::Refresh as its only allowed operation, and the deletion below
    // still goes through: DeleteVisits does not depend on the form being opened for deleting.
    auto form = OpenForm<TfROZLWizyty>({.keys = {2012}, .allow = Op::Refresh});
    VisitsOf(form, 3);
    // The row numbers are looked up from the ids, because the test assumes no order of the grid.
    const QStringList shown = form.Grid().Column("Id.");
    bool first = true;
    for (const char* visit : {"10", "11", "12"}) {
        // The first row is picked without a modifier and begins a new selection; the others are
        // added with Control. Without the modifier each choice would replace the one before it,
        // and a single visit would be left selected.
        form.Grid().SelectRow(int(shown.indexOf(visit)), first ? Qt::NoModifier : Qt::ControlModifier);
        first = false;
    }
    // Both messages are announced before the call, because DeleteVisits asks and reports while it
    // runs.
    ExpectMessage("Czy na pewno usunąć wybrane wizyty?", Answer::Yes);
    // Of the selected visits 10, 11 and 12 the middle one is kept by the referral of visit 13,
    // hence two of three. One refused visit does not hold back the others.
    ExpectMessage("Liczba usuniętych wizyt: 2 z 3.");
    form->DeleteVisits();
    Settle();
    EXPECT_EQ(RowsText("SELECT id_opi FROM opieka ORDER BY id_opi"), "11; 13");
    EXPECT_EQ(Sorted(form.Grid().Column("Id.")), QStringList({"11", "13"}));
}

TEST_F(SettlementBrowses, NewPositionsInBulkNeedSeveralVisitsAPlaceAndAMonth)
{
    auto form = OpenForm<TfROZLWizyty>({.keys = {2012}, .allow = Op::Refresh});
    VisitsOf(form, 3);
    const QStringList shown = form.Grid().Column("Id.");
    form.Grid().SelectRow(int(shown.indexOf("10")));
    // A place is missing here as well as a second visit; the next selection shows that adding the
    // visit alone is not enough.
    EXPECT_FALSE(form->CanStartBulkPositions());
    form.Grid().SelectRow(int(shown.indexOf("11")), Qt::ControlModifier);
    // Two visits, but no place of service yet.
    EXPECT_FALSE(form->CanStartBulkPositions());
    form.Fill("Mie&jsce realizacji:", "Poradnia").Click("Filtruj");
    // The filter refills the list, so the ids are read again and the visits selected anew by their
    // new row numbers.
    VisitsOf(form, 3);
    const QStringList atThePlace = form.Grid().Column("Id.");
    form.Grid().SelectRow(int(atThePlace.indexOf("10")));
    form.Grid().SelectRow(int(atThePlace.indexOf("11")), Qt::ControlModifier);
    EXPECT_TRUE(form->CanStartBulkPositions());

    // The data handed to the activity carries a "records" node with one item for each selected
    // visit; each item names the visit and its patient.
    const TStructuredData input = form->RetrieveAFData(TBryAFDataKind::StartedActivity, 1537);
    QStringList handed;
    for (const TStructuredData& record : input.FindPath("records")->Items())
        handed << record.ValueAt("id_opi").AsString() + "^" + record.ValueAt("id_pac").AsString();
    handed.sort();
    EXPECT_EQ(handed, QStringList({"10^1", "11^1"}));

    // The selection and the place are left as they were and nothing is refreshed, so the missing
    // month alone turns the answer back to false.
    form->Conditions().Set("EXPR_VALUE_MIES", Variant::Null());
    EXPECT_FALSE(form->CanStartBulkPositions());
}

TEST_F(SettlementBrowses, TheCorrectionBoxesOfThePositionsListSelectTheirKinds)
{
    const int live = InsertPosition("U-NEW");
    const int corrected = InsertPosition("U-NEW");
    const int correcting = InsertPosition("U-NEW");
    const int deletedCorrection = InsertPosition("U-NEW");
    // Two columns make the kinds: czy_usuniete says whether the row is deleted and fl_korekta
    // whether it is a correction. The three updates give 1/N, 0/T and 1/T, while the live position
    // stays as it was inserted.
    db::Execute("UPDATE ps_rozliczenia SET czy_usuniete = '1', fl_korekta = 'N' WHERE id_rozliczenia = :0", corrected);
    db::Execute("UPDATE ps_rozliczenia SET czy_usuniete = '0', fl_korekta = 'T' WHERE id_rozliczenia = :0", correcting);
    db::Execute("UPDATE ps_rozliczenia SET czy_usuniete = '1', fl_korekta = 'T' WHERE id_rozliczenia = :0",
                deletedCorrection);
    auto form = OpenForm<TfROZLDaneRozliczeniowe>({.keys = {2012}});
    form->Conditions().Set("EXPR_VALUE_MIES", "3");
    // Gives the ids as texts in the same order as Sorted gives the grid's column, so that the two
    // can be compared directly.
    const auto ids = [](std::initializer_list<int> positions) {
        QStringList texts;
        for (const int position : positions)
            texts << QString::number(position);
        texts.sort();
        return texts;
    };
    // Two boxes together do not give the sum of what each gives alone. Ticking both correction
    // boxes leaves out the correcting position that is not deleted and keeps the two rows whose
    // czy_usuniete is 1.
    const std::pair<std::vector<const char*>, QStringList> cases[] = {
        {{}, ids({live, corrected, correcting, deletedCorrection})},
        {{"Pozycje kory&gowane"}, ids({corrected})},
        {{"Pozycje &korygujące"}, ids({correcting, deletedCorrection})},
        {{"Pozycje kory&gowane", "Pozycje &korygujące"}, ids({corrected, deletedCorrection})},
        {{"Pozycje &nieusunięte"}, ids({live, correcting})},
    };
    for (const auto& [boxes, expected] : cases) {
        // Every box is set or cleared for every case, because the form stays open and would
        // otherwise carry the ticks of the case before.
        for (const char* box : {"Pozycje kory&gowane", "Pozycje &korygujące", "Pozycje &nieusunięte"})
            form.Tick(box, std::ranges::find(boxes, box) != boxes.end());
        form.Click("Filtruj");
        Settle();
        EXPECT_EQ(Sorted(form.Grid().Column("Id rozliczenia")), expected) << boxes.size();
    }
}

// The list reads a few of the position's columns; the rules of its rows still find all they need, so that a
// correcting or deleted position is not offered for a change.
TEST_F(SettlementBrowses, ThePositionsListKeepsEveryRowsRightToBeChanged)
{
    const int live = InsertPosition("U-NEW");
    const int correcting = InsertPosition("U-NEW");
    const int deleted = InsertPosition("U-NEW");
    const int unsentCorrection = InsertPosition("U-NEW");
    // The negative multiplicity alone makes this row a correcting one here, for its fl_korekta is
    // not touched; the rule must therefore have krotnosc at hand.
    db::Execute("UPDATE ps_rozliczenia SET krotnosc = -3 WHERE id_rozliczenia = :0", correcting);
    db::Execute("UPDATE ps_rozliczenia SET czy_usuniete = '1' WHERE id_rozliczenia = :0", deleted);
    // A correction with status N and no generation number may still be removed, though not edited.
    // It is the one case in which the two purposes get different answers.
    db::Execute("UPDATE ps_rozliczenia SET czy_usuniete = '1', fl_korekta = 'T', status_potw = 'N',"
                " nr_generacji = NULL WHERE id_rozliczenia = :0",
                unsentCorrection);
    auto form = OpenForm<TfROZLDaneRozliczeniowe>({.keys = {2012}});
    form->Conditions().Set("EXPR_VALUE_MIES", "3");
    form->ApplyFilter();
    Settle();
    using TPF_RozlNfz_FunDod::Purpose;
    const std::tuple<int, bool, bool> cases[] = {
        {live, true, true}, {correcting, false, false}, {deleted, false, false}, {unsentCorrection, false, true}};
    for (const auto& [position, edit, remove] : cases) {
        // CanModifyPosition judges the row on which the dataset stands. A failed Locate ends the
        // test at once, since the answers would otherwise be about another position.
        ASSERT_TRUE(form->Master().Locate("id_rozliczenia", position));
        EXPECT_EQ(TPF_RozlNfz_FunDod::CanModifyPosition(form->Master(), Purpose::Edit), edit) << position;
        EXPECT_EQ(TPF_RozlNfz_FunDod::CanModifyPosition(form->Master(), Purpose::Delete), remove) << position;
    }
}

// A settled position changed from the positions list keeps its reported version in the archive, which the archive list
// shows and the position dialog opens only to be read.
TEST_F(SettlementBrowses, AChangedSettledPositionLeavesAVersionThatOpensReadOnly)
{
    const int position = InsertPosition("U-NEW");
    MarkConfirmedAndSettled(position);
    // Gives the position 1 as its exported version, the number under which the archive is expected
    // to hold it below.
    db::Execute("UPDATE ps_rozliczenia SET nr_wersji_eksp = 1 WHERE id_rozliczenia = :0", position);
    auto positions = OpenForm<TfROZLDaneRozliczeniowe>({.keys = {2012}});
    positions->Conditions().Set("EXPR_VALUE_MIES", "3");
    positions->ApplyFilter();
    Settle();
    ASSERT_EQ(positions.Grid().RowCount(), 1);
    EXPECT_TRUE(positions->IsActivityCallEnabled(1538));
    EXPECT_TRUE(positions->IsActivityCallEnabled(1618));

    // What the dialog's activities read from the record that a list hands over.
    const auto open = [](const TStructuredData& handed) {
        // The list's record keeps its values under PS_ROZLICZENIA/, so each is read by that path
        // and the column's name.
        const auto field = [&](const char* name) { return handed.ValueAt(QString("PS_ROZLICZENIA/") + name); };
        // One way of opening serves both the live position and its archived version. It allows
        // changes in both cases, so the read-only state checked at the end comes from the dialog
        // itself and not from the operations it was given.
        return OpenForm<TfROZLRozliczenie_aux>(PositionOpening{.position = field("ID_ROZLICZENIA"),
                                                               .archivedVersion = field("NR_WERSJI"),
                                                               .visit = field("ID_OPI"),
                                                               .year = field("ROK"),
                                                               .visitStart = field("DT_OD"),
                                                               .visitEnd = field("DT_OPI_DO"),
                                                               .patient = field("ID_PAC"),
                                                               .cell = field("IDK_JOS")}
                                                   .For(Op::Refresh, Op::Refresh | Op::New | Op::Edit | Op::Delete));
    };
    {
        auto dialog = open(positions->RetrieveAFData(TBryAFDataKind::StartedActivity, 1538));
        // The multiplicity was 3 and becomes 5. The archive must therefore hold 3 under version 1,
        // and the block closes the dialog before that is looked up.
        dialog.Fill("Krotność rzeczywista:", "5");
        ExpectMessage("Nastąpi usunięcie pozycji już rozliczonej poprzez wygenerowanie korekty\r\n\r\nKontynuować?");
        dialog.Press("F9");
        Settle();
    }
    // The cast drops the decimal places, so that the comparison does not depend on how the
    // column's numbers are written out.
    EXPECT_EQ(RowsText("SELECT nr_wersji, CAST(krotn_fakt AS integer) FROM ps_rozliczenia_arch"), "1|3");

    auto archive = OpenForm<TfROZLDaneRozliczeniowe_Arch>({.keys = {position}});
    Settle();
    EXPECT_EQ(archive->GetFormTitle(), "Archiwalne dane rozliczeniowe");
    ASSERT_EQ(archive.Grid().Column("Nr wersji"), QStringList({"1"}));
    auto version = open(archive->RetrieveAFData(TBryAFDataKind::StartedActivity, 1538));
    EXPECT_EQ(version->GetFormTitle(), "Pozycja rozliczeniowa archiwalna");
    // Shows 3 and not the 5 just saved: the dialog has read the archived row and not the live
    // position with the same id.
    EXPECT_EQ(version->Field("krotn_fakt").AsInt(), 3);
    EXPECT_TRUE(version->Master().ReadOnly());
}

// Anna's visit of March gets a new position from the list below it, which then shows it with its insurance basis.
TEST_F(SettlementBrowses, ANewPositionOfAVisitShowsInTheListBelowWithItsBasis)
{
    auto visits = OpenForm<TfROZLWizyty>({.keys = {2012}});
    VisitsOf(visits, 3);
    // The list below is fed from the row on which this one stands, so it must be on Anna's visit
    // before its selection data is taken.
    ASSERT_TRUE(visits->RefreshAndLocate("id_opi", {kVisit}));
    auto below = OpenForm<TfROZLWizyty_aux>({});
    // The lower list is opened without keys and learns its visit from these parameters, as handed
    // over by the list above.
    below->ApplyParams(visits->GetSelectionData());
    Settle();
    EXPECT_EQ(below.Grid().RowCount(), 0);
    ASSERT_TRUE(below->IsActivityCallEnabled(1536));

    // The lower list is still empty, yet its record must carry the data of the visit, since the
    // dialog for a new position is built from nothing else.
    const TStructuredData handed = below->RetrieveAFData(TBryAFDataKind::StartedActivity, 1536);
    const auto field = [&](const char* name) { return handed.ValueAt(QString("PS_ROZLICZENIA/") + name); };
    {
        auto dialog = OpenForm<TfROZLRozliczenie_aux>(
            PositionOpening{.visit = field("ID_OPI"),
                            .year = field("ROK"),
                            .visitStart = field("DT_OD"),
                            .visitEnd = field("DT_OPI_DO"),
                            .patient = field("ID_PAC"),
                            .cell = field("IDK_JOS"),
                            .defaults = {.cell = field("dom_jos")}}
                .For(Op::New, Op::Refresh | Op::New | Op::Edit | Op::Delete));
        // The fields are set in the form's data and not typed into its boxes; F9 then accepts them
        // as it would typed ones.
        dialog->Field("umowa_nr") = "U-NEW";
        dialog->Field("kod_prod") = "P1";
        dialog->Field("wyroznik") = 1;
        dialog->Field("kod_jedn") = "J1";
        dialog.Press("F9");
        Settle();
    }
    // The list is asked to refresh by the test itself; the row stored by the dialog is read from
    // the database and not passed between the forms.
    below->RefreshData();
    Settle();
    ASSERT_EQ(below.Grid().RowCount(), 1);
    // Only the code at the start is compared, not the description after it. value(0) gives an
    // empty text when there is no such row, so a missing row fails the check instead of ending the
    // program.
    EXPECT_TRUE(below.Grid().Column("Podstawa ubezpieczenia").value(0).startsWith("U - "))
        << below.Grid().Column("Podstawa ubezpieczenia").value(0).toStdString();
    // No date was filled in above; the dialog took it from the visit that the list handed over.
    EXPECT_EQ(below.Grid().Column("Data od"), QStringList({"2012-03-05"}));
}
