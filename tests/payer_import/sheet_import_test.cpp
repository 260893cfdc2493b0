/*
 * Runs whole XLS files through the import of patients and declarations and checks the tables and
 * the report. Sheet and Patient lay out cells by column number, WriteWorkbook saves them as a
 * file, and Run imports files while collecting the report lines; a test changes single cells of a
 * patient to reach a rule. The fixture stores one doctor and one patient without a declaration,
 * and that patient enters the counts of existing ones when a sheet names her. The last test goes
 * through the window instead, without these two rows.
 */
#include "payer_import/logic/spreadsheet_rows.h"
#include "payer_import/package.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/payer_installation.h"
#include "support/screens/shell.h"
#include "support/workbooks.h"
#include "unsigned_declarations.h"

#include <QDir>
#include <QPlainTextEdit>

#include <QFileInfo>

namespace {

using namespace TPF_Komunikacja_ImportXLS;

// Declarations find their doctor by this number, which the fixture stores with Lis and Patient
// writes into column 22.
constexpr auto kDoctorPesel = "60010112342";

/// A sheet of the older layout: its headers in row 6 and `rows` from row 7, each by column.
TestSheet Sheet(const std::vector<std::map<int, QVariant>>& rows, const std::map<int, QString>& otherHeaders = {})
{
    TestSheet sheet{"Arkusz1", {}};
    // Takes the first accepted spelling of each header, so that a sheet without other headers
    // matches the older layout.
    for (const SheetColumn& column : SheetLayout())
        sheet.cells[{6, column.column}] = column.headers.front();
    for (const auto& [column, header] : otherHeaders)
        sheet.cells[{6, column}] = header;
    // The report names rows by their number in the sheet: the first patient is row 7, the third
    // row 9.
    int number = 7;
    for (const std::map<int, QVariant>& row : rows) {
        for (const auto& [column, value] : row)
            sheet.cells[{number, column}] = value;
        ++number;
    }
    return sheet;
}

/// A patient with an active doctor's declaration signed in March 2011, of branch 7.
std::map<int, QVariant> Patient(const QVariant& pesel, const QString& surname, const QString& name)
{
    // Column 8 is the branch, where "7" is stored as 07; column 9 is the declaration's status,
    // where "2" gets it refused; column 10 is the signing date, which is compared with 1.1.2004.
    return {{4, pesel}, {5, surname}, {6, name}, {8, "7"}, {9, "1"}, {10, "2011-03-01"}, {20, "1"}, {22, kDoctorPesel}};
}

class SheetImport : public DatabaseTest {
protected:
    SheetImport()
    {
        SetPayerInstallation();
        db::Execute("INSERT INTO lekarz (nazwisko, imie, pesel) VALUES ('Lis', 'Jan', :0)", kDoctorPesel);
        db::Execute(R"(
            INSERT INTO pacjent (nazwisko, u_nazwisko, imiona, imie_1, pesel, data_ur)
            VALUES ('Kowalczyk', 'KOWALCZYK', 'Anna', 'Anna', '80010112340', '1980-01-01'))");
    }

    bool Run(const QStringList& files, bool onlyPatients = false)
    {
        report.clear();
        return ImportFiles(files,
                           {.onlyPatients = onlyPatients, .line = [this](const QString& line) { report << line; }});
    }

    QString Report() const { return report.join('\n'); }

    QStringList report;
};

TEST_F(SheetImport, NewPatientsAndTheirDeclarationsAreAddedOnceAndARefusedRowIsNamed)
{
    // One new patient, one already stored, and one whose last digit is wrong: the weighted sum of
    // 4405140135 is 101, so the check digit must be 10 - 1 = 9 and not 8.
    const QString file = WriteWorkbook(
        "pacjenci.xls", {Sheet({Patient("44051401359", "Nowak", "Jan"), Patient("80010112340", "Kowalczyk", "Anna"),
                                Patient("44051401358", "Zieliński", "Piotr")})});
    const int account = db::Scalar<int>("SELECT get_dbap_user()");

    // A declaration that reached the row trigger would raise an exception here, so success shows
    // that the import signs its rows by the statement.
    WithoutRowSignatures([&] { ASSERT_TRUE(Run({file})) << Report().toStdString(); });
    // The batch's declarations are signed by its statement, in the session's name.
    EXPECT_EQ(RowsText("SELECT count(DISTINCT m_mod), bool_and(m_wprow = m_mod AND uzy_wprow = :0 AND uzy_mod = :0) "
                       "FROM poz_deklaracja",
                       account),
              "1|1");
    EXPECT_THAT(Report(), HasText("Sprawdzenie poprawności struktury pliku: " + file + " - OK"));
    EXPECT_THAT(Report(), HasText("[Błąd]  Wiersz: 9 - Niepoprawny nr PESEL pacjenta"));
    // Anna counts as existing although her declaration is new, and the declaration of the refused
    // row is counted nowhere, hence 2 declarations for 3 rows.
    EXPECT_THAT(Report(), HasText("Przetworzono wierszy: 3\n"
                                  "Pacjenci - dopisani: 1, odrzuceni: 1, istniejący w bazie Tavrel: 1\n"
                                  "Deklaracje - dopisane: 2, odrzucone: 0, istniejące w bazie Tavrel: 0"));
    // The sex and the birth date come from the PESEL.
    EXPECT_EQ(RowsText("SELECT nazwisko, u_nazwisko, imie_1, plec, data_ur, kod_kasa_ch, status_nr_pesel, "
                       "zrodlo_wpisu FROM pacjent WHERE pesel = '44051401359'"),
              "Nowak|NOWAK|Jan|M|1944-05-14|07|N|KS");
    EXPECT_EQ(RowsText("SELECT d.nr_inst_rum, d.pesel, d.typ_dekl, d.st_deklar, d.st_exp, d.nr_wersji, "
                       "d.kapitacja, d.tytul_prawa, l.nazwisko, d.d_podpisania FROM poz_deklaracja d "
                       "JOIN lekarz l ON l.id_lekarza = d.id_pers ORDER BY d.pesel"),
              "INST1|44051401359|L|0|A|1|1|A|Lis|2011-03-01; INST1|80010112340|L|0|A|1|1|A|Lis|2011-03-01");

    ASSERT_TRUE(Run({file}));
    EXPECT_THAT(Report(), HasText("Pacjenci - dopisani: 0, odrzuceni: 1, istniejący w bazie Tavrel: 2\n"
                                  "Deklaracje - dopisane: 0, odrzucone: 0, istniejące w bazie Tavrel: 2"));
    EXPECT_EQ(RowsText("SELECT count(*) FROM pacjent"), "2");
    EXPECT_EQ(RowsText("SELECT count(*) FROM poz_deklaracja"), "2");
}

TEST_F(SheetImport, CellsAreReadAsTheUserTypedThem)
{
    // In a number cell the PESEL is a floating value and must become its eleven digits again, with
    // no fraction or exponent. The same holds for the telephone in column 45.
    std::map<int, QVariant> typed = Patient(44051401359.0, "Żółć-Gęślą", "Łucja");
    typed[7] = QDate(1944, 5, 14);
    typed[12] = "Łódź";
    typed[13] = "Źródlana";
    typed[14] = "12a";
    typed[26] = "Uwaga: ąęśćżźńół";
    typed[45] = 123456789012.0;
    // A leading zero kept as text, and one that a number lost.
    std::map<int, QVariant> leadingZero = Patient("02270203127", "Ćwik", "Ewa");
    // Ten digits are left of the number. Padded to eleven it is the PESEL of the row above, so the
    // second Ewa counts as existing. Month 27 in it means July of the 2000s, which gives
    // 2002-07-02.
    std::map<int, QVariant> lostZero = Patient(2270203127.0, "Ćwik", "Ewa");
    const QString file = WriteWorkbook("pisane.xls", {Sheet({typed, leadingZero, lostZero})});

    ASSERT_TRUE(Run({file}, true)) << Report().toStdString();
    EXPECT_EQ(RowsText("SELECT pesel, nazwisko, u_nazwisko, imie_1, data_ur, miasto, ulica, nr_domu, telefon, "
                       "asz_ulica, uwagi, plec FROM pacjent WHERE pesel <> '80010112340' ORDER BY pesel"),
              "02270203127|Ćwik|ĆWIK|Ewa|2002-07-02|||||||K; "
              "44051401359|Żółć-Gęślą|ŻÓŁĆ-GĘŚLĄ|Łucja|1944-05-14|Łódź|Źródlana|12a|123456789012|Źródlana|"
              "Uwaga: ąęśćżźńół|M");
    EXPECT_THAT(Report(), HasText("Pacjenci - dopisani: 2, odrzuceni: 0, istniejący w bazie Tavrel: 1"));
    // Only the patients were asked for.
    EXPECT_THAT(Report(), testing::Not(HasText("Deklaracje - dopisane")));
}

TEST_F(SheetImport, TheDeclarationsRulesAndThePatientsRefusals)
{
    struct Case {
        std::map<int, QVariant> row;
        QString line;
    };
    // Without a doctor a declaration signed in 2011 is refused, but the patient is still added.
    std::map<int, QVariant> unknownDoctor = Patient("44051401359", "Nowak", "Jan");
    unknownDoctor[22] = "";
    std::map<int, QVariant> before2004 = Patient("", "Nowak", "Anna");
    before2004[7] = "1950-02-03";
    // One day before the limit the missing doctor is only reported, and the declaration is stored
    // with an empty id_pers.
    before2004[10] = "2003-12-31";
    before2004[22] = "";
    // Branch 17 is unknown, so it is reported and stored as 00 for the patient and the declaration
    // alike.
    std::map<int, QVariant> branch = Patient("", "Nowak", "Kuba");
    branch[7] = "1951-02-03";
    branch[8] = "17";
    // The branch X1 refuses the patient, so Ola is missing from the rows read below.
    std::map<int, QVariant> badBranch = Patient("", "Nowak", "Ola");
    badBranch[7] = "1952-02-03";
    badBranch[8] = "X1";
    std::map<int, QVariant> withdrawn = Patient("", "Nowak", "Ida");
    withdrawn[7] = "1953-02-03";
    withdrawn[9] = "2";
    const Case cases[] = {
        {unknownDoctor, "[Informacja] Wiersz: 7 - Brak lub niepoprawny nr PESEL lekarza (pielęgniarki lub położnej)\n"
                        "[Błąd]  Wiersz: 7 - Brak lekarza (pielęgniarki/położnej) w bazie dla deklaracji podpisanej "
                        "po 1.1.2004"},
        {before2004, "[Informacja] Wiersz: 8 - Brak lub niepoprawny nr PESEL lekarza (pielęgniarki lub położnej)"},
        {branch, "[Informacja] Wiersz: 9 - Nieznany kod płatnika"},
        {badBranch, "[Błąd]  Wiersz: 10 - Błędny oddział NFZ pacjenta"},
        {withdrawn, "[Błąd]  Wiersz: 11 - Nie są importowane dane deklaracji o statusie innycm niż 'Aktywna'"},
    };
    // The rows keep the order of the cases, the first in sheet row 7. A case inserted in the
    // middle shifts the row numbers expected in the lines after it.
    std::vector<std::map<int, QVariant>> rows;
    for (const Case& test : cases)
        rows.push_back(test.row);
    ASSERT_TRUE(Run({WriteWorkbook("reguly.xls", {Sheet(rows)})})) << Report().toStdString();
    for (const Case& test : cases)
        EXPECT_THAT(Report(), HasText(test.line));
    // A name that ends with "a" is a woman's, "Kuba" aside.
    EXPECT_EQ(RowsText("SELECT imie_1, plec, kod_kasa_ch FROM pacjent WHERE nazwisko = 'Nowak' ORDER BY imie_1"),
              "Anna|K|07; Ida|K|07; Jan|M|07; Kuba|M|00");
    // Four patients but two declarations: Jan's has no doctor and Ida's is not active.
    EXPECT_EQ(RowsText("SELECT imie, id_pers IS NULL, kod_platnika FROM poz_deklaracja WHERE nazwisko = 'Nowak' "
                       "ORDER BY imie"),
              "Anna|1|07; Kuba|0|00");
}

TEST_F(SheetImport, TheLayoutDecidesTheFormatAndAWrongOneSkipsItsFileAlone)
{
    // Three communes are called Brzozowo. Mazowieckie narrows them to the two under 99, and
    // Dąbrowa lies only in 9901021, so the address resolves to 9901021 and 9000002. The sheet's
    // lower-case "dąbrowa" still matches and is stored in the spelling given here.
    db::Execute(R"(
        INSERT INTO teryt (kod, nazwa, rodzaj) VALUES ('98', 'PODLASKIE', 'W'), ('99', 'MAZOWIECKIE', 'W'),
                                                      ('9801011', 'Brzozowo', 'G'), ('9901011', 'Brzozowo', 'G'),
                                                      ('9901021', 'Brzozowo', 'M');
        INSERT INTO miejscowosc (kod_miejsc, kod_gminy, nazwa) VALUES ('9000001', '9901011', 'Lipniki'),
                                                                    ('9000002', '9901021', 'Dąbrowa'))");
    // The newer layout: no student's and social home's columns, and the school's columns after them.
    std::map<int, QVariant> newer = Patient("44051401359", "Nowak", "Jan");
    newer[12] = "dąbrowa";
    newer[16] = "Brzozowo";
    newer[18] = "Mazowieckie";
    // Once the headers of columns 29 and 31 are changed, this "1" is not read and podtyp_dekl
    // stays N, while the "0" in column 56 becomes kapitacja.
    newer[29] = "1";
    newer[56] = "0";
    const QString chosen = WriteWorkbook("a.xls", {Sheet({newer}, {{29, "Inna"}, {31, "Inna"}})});
    // The layout expects Ulica in column 13. The file is skipped, so no declaration of Anna's
    // appears below.
    const QString wrong =
        WriteWorkbook("b.xls", {Sheet({Patient("80010112340", "Kowalczyk", "Anna")}, {{13, "Adres"}})});
    const QString other = WriteWorkbook("c.XLS", {Sheet({Patient("02270203127", "Ćwik", "Ewa")})});
    // FilesOfRun gathers the neighbours of the chosen file, so the files must lie in one folder.
    // The upper-case extension of c.XLS counts too.
    ASSERT_EQ(QFileInfo(chosen).absolutePath(), QFileInfo(wrong).absolutePath());

    const QStringList files = FilesOfRun(chosen, true);
    ASSERT_EQ(files.size(), 3);
    EXPECT_EQ(files.front(), chosen);
    ASSERT_TRUE(Run(files)) << Report().toStdString();
    EXPECT_THAT(Report(),
                HasText(wrong + " - Błędna struktura pliku\r\nKolumna 13: oczekiwano: Ulica napotkano: Adres"));
    // The second commune of that name in the voivodeship holds the locality.
    EXPECT_EQ(RowsText("SELECT pesel, kod_teryt, kod_miejsc, miasto FROM pacjent WHERE pesel <> '80010112340' "
                       "ORDER BY pesel"),
              "02270203127|||; 44051401359|9901021|9000002|Dąbrowa");
    // The newer layout reads no student's column, and its payment column.
    EXPECT_EQ(RowsText("SELECT pesel, podtyp_dekl, kapitacja FROM poz_deklaracja ORDER BY pesel"),
              "02270203127|N|1; 44051401359|N|0");
}

// When the library that reads workbooks finds no sheet in a file, the report names the formula that may be why.
TEST_F(SheetImport, ASheetThatCannotBeSelectedNamesTheFirstFormulaWithoutAResult)
{
    std::map<int, QVariant> patient = Patient("44051401359", "Nowak", "Jan");
    // A formula written without its result, in column 5 of the first patient's row 7, which is
    // cell E7 in the report.
    patient[5] = QVariant::fromValue(TestFormula{R"("No"&"wak")"});
    const QString file = WriteWorkbookWithoutSheets("bez_arkusza.xls", {Sheet({patient})});

    EXPECT_FALSE(Run({file}));
    EXPECT_EQ(report, QStringList({"Nie można otworzyć pliku: " + file + " - Skoroszyt nie ma arkusza.",
                                   "Arkusz \"Arkusz1\", komórka E7: formuła nie ma zapisanego wyniku (plik zapisano "
                                   "bez przeliczenia formuł). Proszę otworzyć plik w arkuszu kalkulacyjnym i zapisać "
                                   "go ponownie."}));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pacjent"), 1);
}

TEST_F(DemoTest, TheWindowImportsTheChosenSheetAndKeepsItsReport)
{
    SetPayerInstallation();
    const QString sheet = WriteWorkbook("okno.xls", {Sheet({Patient("44051401359", "Nowak", "Jan")})});

    RunningShell shell({TPF_Komunikacja_Importy});
    shell.Start(2817);
    // Each message and file choice is announced before the click that brings it up. The first
    // click comes while no file is chosen.
    ExpectMessage("Brak nazwy pliku do zaimportowania");
    shell.Click("Importuj");

    ChooseFile(sheet);
    shell.Click("...");
    ExpectMessage("Wykonać import danych z plików XLS?", Answer::Yes);
    ExpectMessage("Import danych z plików zakończony");
    shell.Tick("Importuj tylko dane pacjentów").Click("Importuj");
    const QString report = shell.Widget().findChild<QPlainTextEdit*>()->toPlainText();
    EXPECT_THAT(report, HasText("Pacjenci - dopisani: 1, odrzuceni: 0, istniejący w bazie Tavrel: 0"));
    EXPECT_THAT(report, HasText("Import danych z plików zakończony"));
    // The sheet holds a declaration for this patient, but the ticked box keeps it out.
    EXPECT_EQ(RowsText("SELECT count(*) FROM poz_deklaracja WHERE pesel = '44051401359'"), "0");

    const QString saved = QDir(ScratchFolder()).filePath("raport.txt");
    ChooseFile(saved);
    ExpectMessage("Zapis raportu zakończony pomyślnie.");
    shell.Click("Zapisz raport");
    // The saved file is UTF-8 and equals the text in the window, Polish letters included.
    EXPECT_EQ(QString::fromUtf8(ReadFile(saved)), report);
}

} // namespace
