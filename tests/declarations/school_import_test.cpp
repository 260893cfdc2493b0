// The import of a school's workbook, and the next school year of the pupils that it brought.
#include "core/log.h"
#include "data/settings/setting.h"
#include "declarations/logic/bulk.h"
#include "declarations/logic/school_import.h"
#include "platform/files/workbook.h"
#include "support/database.h"
#include "support/messages.h"
#include "support/workbooks.h"

#include <QDate>

using namespace TPF_Dekl_FunDod;

namespace {

// Imports a school's workbook into a test database and compares the counts, the log and the stored
// rows with what the sheet held. The constructor stores one school and two carers; Header and
// Pupil then lay out a sheet in memory, and Import writes it to a file, opens it and runs the
// import in a transaction. A message that an import should give is announced with ExpectMessage
// before that import runs. The log is shared by the imports of a test and restarted by each, so
// its state has to be checked before the next import.
class SchoolImport : public DatabaseTest {
protected:
    SchoolImport()
    {
        WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "1");
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
        db::Execute(R"(INSERT INTO ms_szkola (id_szkoly, nazwa, regon, rodzaj) VALUES (50, 'SP 1', '123456785', 'P'))");
        // The highest class, 6, decides several tests: a pupil in class 7 is refused, and one
        // already in class 6 has nowhere to move when the school year changes.
        db::Execute(R"(INSERT INTO ms_szk_tszkoly (id_szkoly, kod_typu_szkoly, maks_klasa) VALUES (50, '00003', 6))");
        db::Execute(R"(INSERT INTO ms_szk_tpodop (id_szkoly, typ_podop) VALUES (50, '11'))");
        // Carer 70 is found by the licence number that Pupil writes by default. Carer 71 has an
        // empty number on purpose: a plain comparison with an empty cell would pick him.
        db::Execute(R"(INSERT INTO lekarz (id_lekarza, nazwisko, imie, nr_prawa_zawodu, r_personelu)
                       VALUES (70, 'Sikora', 'Ewa', '1234567', '7'), (71, 'Bez', 'Numeru', '', '7'))");
    }

    // The REGON is written with hyphens by default while the school is stored with digits alone,
    // so the school is found only if the import ignores the hyphens.
    static TestSheet Header(const QString& document, const QVariant& regon = "123-456-785")
    {
        TestSheet sheet{"Arkusz1"};
        // The last argument of Row is the first column to fill, counted from 1, so 4 is column D.
        // Without it the cells start in column B.
        sheet.Row(2, {"Nagłówek:"}).Row(3, {"SP 1"}, 4).Row(5, {regon}, 4).Row(7, {"00003"}, 4).Row(9, {2011}, 4);
        sheet.Row(12, {document}, 4);
        return sheet;
    }

    static void Pupil(TestSheet& sheet, int row, const QString& surname, int klass, const QString& pesel,
                      const QString& licence = "1234567")
    {
        sheet.Row(
            row, {row - 16, surname, "Jan Piotr", klass, "a", "si1", QVariant(), pesel, licence, QVariant(), "N", "M"});
    }

    SchoolImportCounts Import(const TestSheet& sheet, SchoolImportOptions options = {})
    {
        return Import(WriteWorkbook("szkola.xls", {sheet}), options);
    }
    // The installation and both dates are set here over whatever the caller passed, so a test
    // chooses only the other options. The import is told the name "szkola.xls" whatever the path
    // is, and messages about the file show that name.
    SchoolImportCounts Import(const QString& path, SchoolImportOptions options = {})
    {
        Workbook workbook(path);
        options.installation = "1";
        options.signedOn = {2011, 9, 1};
        options.withdrawnOn = {2011, 8, 31};
        log.Start();
        return db::InTransaction([&] { return ImportSchoolWorkbook(workbook, "szkola.xls", options, log); });
    }

    TLog log;
};

TEST_F(SchoolImport, EnrolsNewPupilsAndMovesThemOnAYearLater)
{
    TestSheet sheet = Header("Z");
    Pupil(sheet, 17, "Kowalski", 5, "05231512348");
    Pupil(sheet, 18, "Nowak", 6, "04240212359");
    std::vector<int> progress;
    // A position left over from earlier work must not be added to: after two pupils the log has to
    // stand at 2, not 7.
    log.SetPosition(5);
    const SchoolImportCounts counts = Import(sheet, {.progress = [&](int rows) { progress.push_back(rows); }});
    EXPECT_FALSE(log.HasErrors()) << log.Lines().join('\n').toStdString();
    EXPECT_EQ(progress, std::vector<int>{2});
    EXPECT_EQ(log.Position(), 2) << "a step for each pupil, from 0";
    EXPECT_EQ(counts.patientsAdded, 2);
    EXPECT_EQ(counts.declarationsAdded, 2);
    // The dates of birth come from the PESEL, where 20 added to the month marks the years from
    // 2000: 052315 gives 2005-03-15 and 042402 gives 2004-04-02. "Jan Piotr" is split into two
    // names, carer 70 follows from the licence number and type 11 from the school's own row.
    EXPECT_EQ(RowsText(R"(
        SELECT p.nazwisko, p.imie_1, p.imie_2, p.data_ur, d.typ_dekl, d.podtyp_dekl, d.ms_klasa, d.ms_klasa_symbol,
               d.typ_podopiecz, d.id_pers, d.rok_szkolny, d.d_podpisania, d.ms_czy_prof_fluor
          FROM poz_deklaracja d JOIN pacjent p ON p.id_pac = d.id_pac_podop ORDER BY p.nazwisko)"),
              "Kowalski|Jan|Piotr|2005-03-15|S|U|5|a|11|70|2011|2011-09-01|0; "
              "Nowak|Jan|Piotr|2004-04-02|S|U|6|a|11|70|2011|2011-09-01|0");

    // Works on the declarations just imported. Kowalski goes from class 5 to 6, still within the
    // school's highest class. Nowak would need class 7, so his declaration is withdrawn with the
    // given date and keeps class 6 and year 2011. The callback fails the test if it is called at
    // all.
    const SchoolYearTotals moved = db::InTransaction([] {
        return ChangeSchoolYear({.installation = "1", .year = 2011}, {.withdrawnOn = {2012, 8, 31}},
                                [](const DeclarationKey&, const QString&) { FAIL(); });
    });
    EXPECT_EQ(moved.moved, 1);
    EXPECT_EQ(moved.withdrawn, 1);
    EXPECT_EQ(RowsText(R"(
        SELECT p.nazwisko, d.st_deklar, d.ms_klasa, d.rok_szkolny, d.d_wycof
          FROM poz_deklaracja d JOIN pacjent p ON p.id_pac = d.id_pac_podop ORDER BY p.nazwisko)"),
              "Kowalski|0|6|2012|; Nowak|1|6|2011|2012-08-31");
}

TEST_F(SchoolImport, ATrialStoresNothingAndAnEmptyCarerCellMatchesNoOne)
{
    TestSheet sheet = Header("Z");
    Pupil(sheet, 17, "Kowalski", 5, "05231512348");
    // With both options off the counts still tell what an import would add, while the table of
    // patients stays empty.
    const SchoolImportCounts trial = Import(sheet, {.importPatients = false, .importDeclarations = false});
    EXPECT_EQ(trial.patientsAdded, 1);
    EXPECT_EQ(trial.declarationsAdded, 1);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pacjent"), 0);

    // Writes the same row again with an empty licence number, which must not be matched with carer
    // 71, whose number is empty too.
    Pupil(sheet, 17, "Kowalski", 5, "05231512348", "");
    ExpectMessage("Nie znaleziono opiekuna podopiecznego: Kowalski Jan Piotr (pesel 05231512348)");
    Import(sheet);
    EXPECT_TRUE(log.HasErrors());
}

TEST_F(SchoolImport, RefusesAWrongHeaderOrRow)
{
    TestSheet wrongMark = Header("Z");
    // The mark lacks only its colon, and that is enough to refuse the file.
    wrongMark.Row(2, {"Nagłówek"});
    ExpectMessage("Plik  ma niewłaściwy format.");
    std::vector<int> progress;
    Import(wrongMark, {.progress = [&](int rows) { progress.push_back(rows); }});
    // Progress is reported once even for a refused file, with 0 rows.
    EXPECT_EQ(progress, std::vector<int>{0});

    TestSheet unknownType = Header("X");
    Pupil(unknownType, 17, "Kowalski", 5, "05231512348");
    ExpectMessage("Nieznany typ dokumentu: X");
    Import(unknownType);

    TestSheet tooHigh = Header("Z");
    Pupil(tooHigh, 17, "Kowalski", 7, "05231512348");
    ExpectMessage("Niewłaściwa klasa (podana 7, w szkole najwyższa klasa to 6) podopiecznego Kowalski Jan Piotr "
                  "(pesel 05231512348)");
    Import(tooHigh);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM poz_deklaracja"), 0);
}

TEST_F(SchoolImport, DatesNumbersAndFormulasAreReadAsTheSheetShowsThemAndAFormulasErrorRefusesItsRow)
{
    // Here the REGON is a numeric cell, not text, and must still find the school.
    TestSheet sheet = Header("Z", 123456785);
    Pupil(sheet, 17, "Kowalski", 5, "05231512348");
    // The second value of a TestFormula is the result stored in the file. The import reads that 5
    // as the class.
    sheet.cells[{17, 5}] = QVariant::fromValue(TestFormula{"2+3", 5});
    sheet.cells[{17, 8}] = QDate(2005, 3, 15);
    // The formula joins two pieces into 05231512348. Its stored result is text, so the leading
    // zero survives.
    sheet.cells[{17, 9}] = QVariant::fromValue(TestFormula{R"("0523"&"1512348")", "05231512348"});
    const SchoolImportCounts counts = Import(sheet);
    EXPECT_FALSE(log.HasErrors()) << log.Lines().join('\n').toStdString();
    EXPECT_EQ(counts.declarationsAdded, 1);
    EXPECT_EQ(
        RowsText("SELECT p.data_ur, d.ms_klasa FROM poz_deklaracja d JOIN pacjent p ON p.id_pac = d.id_pac_podop"),
        "2005-03-15|5");

    Pupil(sheet, 18, "Nowak", 6, "04240212359");
    // This formula's stored result is an error, which the message shows as #DZIEL/0! together with
    // the row and column.
    sheet.cells[{18, 5}] = QVariant::fromValue(TestFormula{"6/0", {}, 7});
    ExpectMessage("Wiersz 18, kolumna E: formuła daje błąd #DZIEL/0!.");
    Import(sheet);
    EXPECT_TRUE(log.HasErrors());
}

// A workbook saved by a program that never calculated its formulas holds none of their results.
TEST_F(SchoolImport, AFormulaWithoutAStoredResultRefusesTheFileWithItsRowAndColumn)
{
    // Cells are given as row and column, both from 1: the school's REGON in D5, then the class and
    // the surname of the second pupil in E18 and C18. Header cells and pupils' cells are thus held
    // to the same rule.
    const struct {
        std::pair<int, int> cell;
        const char* where;
    } cases[] = {{{5, 4}, "Wiersz 5, kolumna D"}, {{18, 5}, "Wiersz 18, kolumna E"}, {{18, 3}, "Wiersz 18, kolumna C"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.where);
        TestSheet sheet = Header("Z");
        Pupil(sheet, 17, "Kowalski", 5, "05231512348");
        Pupil(sheet, 18, "Nowak", 6, "04240212359");
        // With the formula alone and no second value, the cell is saved without a result.
        sheet.cells[c.cell] = QVariant::fromValue(TestFormula{R"("1"&"")"});
        ExpectMessage(QString(c.where) + ": formuła nie ma zapisanego wyniku (plik zapisano bez przeliczenia formuł). "
                                         "Proszę otworzyć plik w arkuszu kalkulacyjnym i zapisać go ponownie.");
        Import(sheet);
        EXPECT_TRUE(log.HasErrors());
    }
}

// When the library that reads workbooks finds no sheet in a file, the clerk learns which formula has no result and
// what to do.
TEST_F(SchoolImport, ASheetThatCannotBeSelectedNamesTheFirstFormulaWithoutAResult)
{
    TestSheet sheet = Header("Z");
    Pupil(sheet, 17, "Kowalski", 5, "05231512348");
    sheet.cells[{17, 5}] = QVariant::fromValue(TestFormula{"2+3"});
    const QString unreadable = WriteWorkbookWithoutSheets("bez_arkusza.xls", {sheet});

    ExpectMessage("Błąd przy otwieraniu pliku: szkola.xls");
    Import(unreadable);
    EXPECT_TRUE(log.HasErrors());
    // The message names just the file; the cause goes to the log, with the sheet and the cell as a
    // spreadsheet writes it, row 17 and column 5 becoming E17.
    EXPECT_TRUE(log.Lines().contains("Arkusz \"Arkusz1\", komórka E17: formuła nie ma zapisanego wyniku (plik zapisano "
                                     "bez przeliczenia formuł). Proszę otworzyć plik w arkuszu kalkulacyjnym i zapisać "
                                     "go ponownie."))
        << log.Lines().join('\n').toStdString();
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pacjent"), 0);
}

TEST_F(SchoolImport, ALocalityInTwoMunicipalitiesOfOneNameIsAmbiguous)
{
    // Both municipalities are called Wola and each gets a Lipno below, so the two names together
    // cannot tell them apart. Only the codes differ, beginning with 10 and 12.
    db::Execute(R"(INSERT INTO teryt (kod, nazwa, x_nazwa, rodzaj) VALUES ('1001011', 'Wola', 'Wola (1)', 'G'),
                                                                         ('1201011', 'Wola', 'Wola (2)', 'G'))");
    db::Execute(R"(INSERT INTO miejscowosc (kod_miejsc, kod_gminy, nazwa) VALUES ('1000001', '1001011', 'Lipno'),
                                                                                 ('1200001', '1201011', 'Lipno'))");
    TestSheet sheet = Header("Z");
    Pupil(sheet, 17, "Kowalski", 5, "05231512348");
    // Adds columns N and O to the pupil's row and leaves the cells written by Pupil in place.
    sheet.Row(17, {"Lipno", "Wola"}, 14);
    ExpectMessage("Znaleziono więcej niż jedną gminę \"WOLA\" z miejscowością \"LIPNO\"");
    Import(sheet);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pacjent"), 0);

    // The 12 in column Q settles the choice: it matches the start of 1201011, so the patient gets
    // that municipality and its Lipno, 1200001. The refused attempt stored no patient, hence one
    // is added now.
    sheet.Row(17, {"Lipno", "Wola", QVariant(), "12"}, 14);
    const SchoolImportCounts counts = Import(sheet);
    EXPECT_EQ(counts.patientsAdded, 1);
    EXPECT_EQ(RowsText("SELECT asz_kod_miejsc, kod_teryt, miasto FROM pacjent"), "1200001|1201011|Lipno");
}

} // namespace
