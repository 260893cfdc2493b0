/*
 * Checks the functions that store a chart, its elements, its symbols and performed procedures, by
 * writing records and reading the tables back as text. Each test fills a Dataset opened with no
 * rows, passes it to a writer with the kind of update, and compares columns joined by "|" and rows
 * joined by "; ". The steps inside a test build on each other, since later updates and deletes
 * work on rows that earlier steps wrote.
 */
#include "dental/logic/chart_writers.h"

#include "platform/dataset/dataset.h"
#include "platform/dataset/provider.h"
#include "platform/values/clock.h"
#include "support/database.h"

using namespace TStom_FunDod;

namespace {

class ChartWritersTest : public DemoTest {
protected:
    void SetUp() override
    {
        // Ordering by id makes the choice of the two visits repeatable; the patient is the one of
        // the first visit.
        const db::Result visits = db::Rows("SELECT id_opi, id_pac FROM opieka ORDER BY id_opi LIMIT 2");
        visit = visits[0]["id_opi"].AsInt();
        laterVisit = visits[1]["id_opi"].AsInt();
        patient = visits[0]["id_pac"].AsInt();
    }

    /// An empty record of the table, in insert state.
    static void Blank(Dataset& delta, const QString& table)
    {
        // The condition lets no row through, so the dataset gets the table's columns and nothing
        // else.
        delta.Open(QString("SELECT * FROM %1 WHERE false").arg(table));
        delta.Append();
    }

    int visit = 0, laterVisit = 0, patient = 0;
};

TEST_F(ChartWritersTest, AHeaderIsMadeNowInItsVisitAndKeepsThatVisitWhenChangedLater)
{
    EXPECT_FALSE(PatientHasDiagram(patient));
    Dataset header;
    Blank(header, "diag3_diagram");
    header["id_diagramu"].SetValue(500);
    header["id_pac"].SetValue(patient);
    header["typ"].SetValue("R");
    // A date from the client that must not survive: the stored one has to lie within the last day.
    header["data_sporz"].SetValue(QDateTime({2001, 1, 1}, {}));
    RowUpdate made{header, UpdateKind::Insert};
    SaveDiagram(made, visit);
    EXPECT_TRUE(PatientHasDiagram(patient));
    // The record never had a visit set; id_opi comes from the argument of SaveDiagram. The
    // comparison of dates reads back as 1 for true.
    EXPECT_EQ(RowsText("SELECT id_opi, typ, status, data_sporz > now() - interval '1 day' FROM diag3_diagram"),
              QString("%1|R|0|1").arg(visit));

    // Marked wrong from a later visit: the chart stays with the visit that made it.
    const auto change = [&](const char* column, const Variant& to) {
        Dataset stored;
        stored.Open("SELECT * FROM diag3_diagram WHERE id_diagramu = 500");
        stored.Edit();
        stored[column].SetValue(to);
        RowUpdate update{stored, UpdateKind::Modify};
        SaveDiagram(update, laterVisit);
    };
    change("status", 1);
    EXPECT_EQ(RowsText("SELECT id_opi, status FROM diag3_diagram"), QString("%1|1").arg(visit));
    // An emptied id_opi is the case in which a change does take the visit passed in.
    change("id_opi", Variant::Null());
    EXPECT_EQ(RowsText("SELECT id_opi FROM diag3_diagram"), QString::number(laterVisit));

    // Deleting the header does not reach its elements: row 600 is still there afterwards.
    db::Execute("INSERT INTO diag3_elem (id_elem, id_diagramu, rodzaj) VALUES (600, 500, 'Z')");
    RowUpdate removed{header, UpdateKind::Delete};
    SaveDiagram(removed, visit);
    EXPECT_FALSE(PatientHasDiagram(patient));
    EXPECT_EQ(RowsText("SELECT id_elem FROM diag3_elem"), "600");
}

TEST_F(ChartWritersTest, SymbolsReplaceTheirSurfacesAndPlacesAndGoWithTheirElement)
{
    db::Execute("INSERT INTO diag3_diagram (id_diagramu, id_pac, id_opi) VALUES (500, :0, :1)", patient, visit);
    Dataset element;
    Blank(element, "diag3_elem");
    element["id_elem"].SetValue(600);
    element["id_diagramu"].SetValue(500);
    element["rodzaj"].SetValue("M");
    element["umsc_od"].SetValue("14");
    element["umsc_do"].SetValue("16");
    SaveDiagramElement(element, UpdateKind::Insert);
    element["x"].SetValue(12);
    SaveDiagramElement(element, UpdateKind::Modify);
    EXPECT_EQ(RowsText("SELECT rodzaj, umsc_od, umsc_do, x FROM diag3_elem"), "M|14|16|12");

    Dataset symbol;
    // elem_spow and elem_umsc are not columns of diag3_elem_skl. The query adds them as empty
    // texts to carry the lists that the writer splits into rows of two other tables.
    symbol.Open("SELECT s.*, '' AS elem_spow, '' AS elem_umsc FROM diag3_elem_skl s WHERE false");
    symbol.Append();
    symbol["id_skl"].SetValue(700);
    symbol["id_elem"].SetValue(600);
    symbol["krotnosc"].SetValue(3);
    symbol["elem_spow"].SetValue("M;O");
    // An underscore marks a placement as active: _14 is stored as 14 with 1, the bare 15 with 0.
    symbol["elem_umsc"].SetValue("_14;15;_16");
    SaveElementSymbol(symbol, UpdateKind::Insert);
    EXPECT_EQ(RowsText("SELECT pow FROM diag3_elem_spow ORDER BY pow"), "M; O");
    EXPECT_EQ(RowsText("SELECT umiejscowienie, aktywny FROM diag3_elem_umsc ORDER BY 1"), "14|1; 15|0; 16|1");

    symbol["elem_spow"].SetValue("D");
    symbol["elem_umsc"].SetValue("_36");
    // A negative krotnosc of -1 is stored as 1.
    symbol["krotnosc"].SetValue(-1);
    // Modify replaces the lists instead of adding to them, so M, O and the three old placements
    // are gone.
    SaveElementSymbol(symbol, UpdateKind::Modify);
    EXPECT_EQ(RowsText("SELECT pow FROM diag3_elem_spow"), "D");
    EXPECT_EQ(RowsText("SELECT umiejscowienie, aktywny FROM diag3_elem_umsc"), "36|1");
    EXPECT_EQ(RowsText("SELECT krotnosc FROM diag3_elem_skl"), "1");

    symbol["elem_spow"].SetValue("");
    symbol["elem_umsc"].SetValue("");
    SaveElementSymbol(symbol, UpdateKind::Modify);
    EXPECT_EQ(RowsText("SELECT count(*) FROM diag3_elem_spow"), "0");

    // The previous save emptied the lists, so rows are put back directly to give the delete
    // something to remove.
    db::Execute("INSERT INTO diag3_elem_spow (id_skl, pow) VALUES (700, 'B')");
    db::Execute("INSERT INTO diag3_elem_umsc (id_skl, umiejscowienie, aktywny) VALUES (700, '14', 1)");
    // The client sent no delete for the symbol.
    SaveDiagramElement(element, UpdateKind::Delete);
    for (const char* table : {"diag3_elem", "diag3_elem_skl", "diag3_elem_spow", "diag3_elem_umsc"})
        EXPECT_EQ(RowsText(qPrintable(QString("SELECT count(*) FROM %1").arg(table))), "0") << table;
}

TEST_F(ChartWritersTest, APerformedProcedureIsInsertedAnewAndNeverChanged)
{
    Dataset work;
    work.Open("SELECT w.*, '' AS pow FROM diag3_wykon w WHERE false");
    work.Append();
    // The negative id only stands in until the insert: the writer assigns an id of its own and
    // returns it.
    work["id_wykon"].SetValue(-5);
    work["umiejscowienie"].SetValue("36");
    work["pow"].SetValue("M;O");
    work["dt_wyk"].SetValue(QDateTime({2001, 1, 1}, {}));
    const int id = SavePerformedProcedure(work, UpdateKind::Insert, visit);
    EXPECT_GE(id, 10000);
    EXPECT_EQ(RowsText("SELECT id_opi, umiejscowienie, dt_wyk > now() - interval '1 day' FROM diag3_wykon"),
              QString("%1|36|1").arg(visit));
    // Every surface row repeats the placement of its procedure.
    EXPECT_EQ(RowsText("SELECT umiejscowienie, pow FROM diag3_wykon_pow ORDER BY pow"), "36|M; 36|O");

    // The record needs the returned id from here on, or the next calls would not refer to the
    // stored row.
    work["id_wykon"].SetValue(id);
    work["umiejscowienie"].SetValue("37");
    // Modify leaves the stored row as it was: 36 stays although the record says 37.
    SavePerformedProcedure(work, UpdateKind::Modify, visit);
    EXPECT_EQ(RowsText("SELECT umiejscowienie FROM diag3_wykon"), "36");

    // Delete still works and takes the surface rows along.
    SavePerformedProcedure(work, UpdateKind::Delete, visit);
    EXPECT_EQ(RowsText("SELECT count(*) FROM diag3_wykon"), "0");
    EXPECT_EQ(RowsText("SELECT count(*) FROM diag3_wykon_pow"), "0");
}

} // namespace
