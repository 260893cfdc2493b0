/*
 * Runs dictionary packages through ImportDictionaryPackageFile with a fake XSP library holding
 * their content, then reads the tables back with SQL. A test builds sections of text records;
 * Import loads them into the fake with a package name and document version, and the importer
 * reports through a callback that also collects lines and can ask to stop. Database rows last from
 * one import to the next within a test, so many tests import twice to show that rows are found
 * again and not doubled. Results are compared as text, with columns joined by a bar and rows by a
 * semicolon.
 */
#include "payer_import/logic/import_formats.h"
#include "payer_import/logic/package_sections.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/fake_xsp_library.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

/// The least field counts of a general package of version 3.
const std::vector<int> kGeneralFields{1, 13, 6, 6, 6, 13, 26, 17, 12, 5, 16, 8,  7,  8, 7, 19, 7, 11,
                                      8, 6,  8, 6, 8, 10, 8,  7,  8,  6, 8,  10, 13, 3, 7, 6,  6};

// Fields are named P0, P1 and so on and are otherwise declared alike, so two sections differ in
// shape by their field count alone. Without records the section is still present in the package,
// only empty.
FakeSection Section(int fields, std::vector<QStringList> records = {})
{
    FakeSection section;
    for (int field = 0; field < fields; ++field)
        section.fields.push_back({QString("P%1").arg(field), "C", 300});
    section.records = std::move(records);
    return section;
}

/// A record of `fields` fields, those given set and the rest empty.
QStringList Record(int fields, std::map<int, QString> values)
{
    // The list gets its full length here and is not grown later, so each key in `values` must be
    // below `fields`.
    QStringList record(fields, QString());
    for (const auto& [field, text] : values)
        record[field] = text;
    return record;
}

// Holds the fake library and the outcome of the last import. Tests set the package content through
// Import or ImportGeneral and must read `lines` before the next import, which clears them.
class DictionaryPackages : public DatabaseTest {
protected:
    DictionaryPackages()
    {
        SetPayerInstallation();
        // The row of the list the tests import under: its name appears in the progress line
        // "Analiza pliku Ogólny, wersja 12..." and dane_dod1 holds the version last imported, here
        // 3 until a general package replaces it.
        db::Execute(
            "INSERT INTO wart_kodowa (slownik, kod, nazwa, dane_dod1) VALUES ('POZ_FTP_SYGN', 'SL', 'Ogólny', '3')");
    }

    /// Imports the package; `stopAt` is the per cent at which the user asks to stop.
    int Import(const QString& kind, int main, int second, std::vector<FakeSection> sections, int stopAt = 101)
    {
        library.package.name = kind;
        // The two numbers form the document's version: 1 and 1 are reported as 1.1 when refused.
        library.document.number1 = main;
        library.document.number2 = second;
        library.sections = std::move(sections);
        // The file name is part of the expected error texts, which begin with "Plik: paczka.xsp",
        // so changing it here breaks those.
        QString file = FakePackageFile(QDir(folder.path()).filePath("paczka.xsp"));
        // Only the lines start afresh; `error` keeps its text until the importer writes to it, so
        // read it after a failure.
        lines.clear();
        return ImportDictionaryPackageFile(
            file, error,
            [&](ProgressKind kindOfLine, const QString& text, int value) {
                // Relies on the order of the ProgressKind values: a kind placed after Plain is not
                // kept as a line.
                if (kindOfLine <= ProgressKind::Plain)
                    lines << text;
                // Runs before the answer to stop is given, so the hook also sees the step at which
                // the import is stopped.
                if (kindOfLine == ProgressKind::Percent && whileImporting)
                    whileImporting();
                // True asks the importer to stop. With stopAt 50 a bar at 49 goes on and the first
                // report of 50 or more stops it; the default 101 lies above any per cent, so the
                // import runs to its end.
                return kindOfLine == ProgressKind::Percent && value >= stopAt;
            },
            "SL");
    }

    /// A general package of version 3 with the sections given.
    int ImportGeneral(const QString& version, std::map<int, std::vector<QStringList>> records, int stopAt = 101)
    {
        std::vector<FakeSection> sections;
        // Section 0 carries the version as its single record, so records given under key 0 are
        // ignored. For the other sections the map's operator[] yields an empty list where the test
        // gave nothing, which keeps the package at its full number of sections.
        for (size_t index = 0; index < kGeneralFields.size(); ++index)
            sections.push_back(Section(kGeneralFields[index], index == 0 ? std::vector<QStringList>{{version}}
                                                                         : records[static_cast<int>(index)]));
        return Import("RUMKAT_SL2", 3, 0, std::move(sections), stopAt);
    }

    // Sets no e-mail address. Tests depend on that: a new provider reads back an empty one, and a
    // provider that already has an address must keep it.
    static QStringList Provider(const QString& operation, const QString& code, const QString& regon,
                                const QString& name = "Przychodnia Zdrowie")
    {
        return Record(26, {{0, operation},
                           {1, code},
                           {3, name},
                           {5, "07"},
                           {13, "Warszawa"},
                           {14, "Polna"},
                           {15, "5"},
                           {17, "00-001"},
                           {19, "5250001009"},
                           {20, regon},
                           {21, "22 111 22 33"},
                           {24, "A"},
                           {25, "2020-01-01"}});
    }

    // The birth date is written with dots and the last field with dashes, and both are accepted.
    // An empty `born` stands for no birth date, while one that cannot be read fails the package.
    static QStringList Staff(const QString& number, const QString& pesel, const QString& licence,
                             const QString& surname = "Kowalski", const QString& born = "1980.01.02")
    {
        return Record(12, {{0, "D"},
                           {1, number},
                           {2, "07"},
                           {3, pesel},
                           {4, surname},
                           {5, "Jan"},
                           {7, born},
                           {9, licence},
                           {10, "A"},
                           {11, "2020-01-01"}});
    }

    // Must stay declared before `installed`, which is built from it: members are built in this
    // order and destroyed in reverse, so the fake outlives its user.
    FakeXspLibrary library;
    Outside<XspLibrary> installed{library};
    QTemporaryDir folder;
    QString error;
    // Progress lines of the last import, in the order they were reported.
    QStringList lines;
    /// Called as the bar moves, inside the package's transaction.
    std::function<void()> whileImporting;
};

TEST_F(DictionaryPackages, TheGeneralPackageFillsItsFiveDictionariesOrNothingWhenStopped)
{
    // Only the commune's name varies, so that name tells which of the two packages the database
    // holds. The keys are positions in kGeneralFields: 3 communes, 4 towns, 6 providers, 8 staff
    // and 10 diseases.
    const auto package = [](const QString& commune) {
        return std::map<int, std::vector<QStringList>>{
            {3, {{"D", "1465011", "14", commune, "A", "2020-03-01"}}},
            {4, {{"D", "0950463", "1261011", "Kraków", "A", ""}, {"D", "0918123", "1465011", "Warszawa", "A", ""}}},
            {6, {Provider("D", "070001", "123456785")}},
            {8, {Staff("P1", "80010212345", "1234567")}},
            {10, {Record(16, {{0, "D"}, {1, "J00"}, {2, "Ostre zapalenie nosogardzieli"}})}}};
    };
    ASSERT_EQ(ImportGeneral("12", package("Warszawa")), 0) << error;
    // The code's last digit, 1, gives "gmina miejska". The record has status A, so its end date is
    // the open one, 2100-01-01.
    EXPECT_EQ(RowsText("SELECT nazwa, rodzaj, dt_do, x_rodzaj FROM teryt WHERE kod = '1465011'"),
              "Warszawa|G|2100-01-01|gmina miejska");
    // A code of seven beginning with 0 is the payer's code of six, unless it is stored as it stands.
    EXPECT_EQ(RowsText("SELECT kod_miejsc, kod_gminy, nazwa FROM miejscowosc "
                       "WHERE kod_gminy IN ('1261011', '1465011') ORDER BY 1"),
              "0950463|1261011|Kraków; 918123|1465011|Warszawa");
    EXPECT_EQ(RowsText("SELECT nazwa_swiadcz, regon, email FROM rum_swiadczeniodaw"), "Przychodnia Zdrowie|123456785|");
    // A provider also becomes an institution, reached through the link table. Street and number
    // are joined into one field, and the type SWD is stored both on the institution and among its
    // types.
    EXPECT_EQ(RowsText("SELECT i.t_inst, i.adr_ulica_nr, i.adr_miejsc, t.kod_typu FROM instytucja i "
                       "JOIN rum_swiadcz_inst l USING (id_inst) JOIN typy_inst t USING (id_inst) "
                       "WHERE l.kod_swiadcz = '070001'"),
              "SWD|Polna 5|Warszawa|SWD");
    // One staff record fills three tables: the staff member, a doctor, and the link between them.
    // The dotted 1980.01.02 comes back as 1980-01-02.
    EXPECT_EQ(RowsText("SELECT p.data_ur, l.nazwisko, l.imie, l.nr_prawa_zawodu, l.czy_aktualny FROM rum_personel p "
                       "JOIN rum_pers_lekarz USING (nr_pers_rum) JOIN lekarz l USING (id_lekarza)"),
              "1980-01-02|Kowalski|Jan|1234567|A");
    EXPECT_EQ(RowsText("SELECT nazwa, czy_zasadniczy, czy_wlasciwy FROM kod_choroby WHERE kod_ch = 'J00'"),
              "Ostre zapalenie nosogardzieli|1|1");
    EXPECT_EQ(RowsText("SELECT status_importu, komunikat_wersja FROM ps_importy_log"), "O|12");
    EXPECT_EQ(RowsText("SELECT dane_dod1 FROM wart_kodowa WHERE kod = 'SL'"), "12");
    EXPECT_EQ(lines.value(0), "Analiza pliku Ogólny, wersja 12...");

    // Stopped at half, version 13 leaves every dictionary as it was; imported again, it is read whole.
    const QString before = RowsText("SELECT nazwa FROM teryt WHERE kod = '1465011'");
    // A stop returns -1, which tells it apart from success, 0, and from a failed import, 99.
    EXPECT_EQ(ImportGeneral("13", package("Warszawa Centrum"), 50), -1);
    EXPECT_EQ(RowsText("SELECT nazwa FROM teryt WHERE kod = '1465011'"), before);
    // The version has to stay behind together with the rows; 13 here would claim content that was
    // not stored.
    EXPECT_EQ(RowsText("SELECT dane_dod1 FROM wart_kodowa WHERE kod = 'SL'"), "12");
    ASSERT_EQ(ImportGeneral("13", package("Warszawa Centrum")), 0) << error;
    EXPECT_EQ(RowsText("SELECT nazwa FROM teryt WHERE kod = '1465011'"), "Warszawa Centrum");
    // The provider and the doctor have now been imported in full twice, so a count of 1 shows that
    // the second import found the rows of the first.
    EXPECT_EQ(RowsText("SELECT count(*) FROM instytucja i JOIN rum_swiadcz_inst USING (id_inst)"), "1");
    EXPECT_EQ(RowsText("SELECT count(*) FROM lekarz WHERE pesel = '80010212345'"), "1");
    EXPECT_EQ(RowsText("SELECT dane_dod1 FROM wart_kodowa WHERE kod = 'SL'"), "13");
}

TEST_F(DictionaryPackages, TheAddressTablesAreReorderedOnlyOnceThePackageIsInSoThatNoDeskWaitsForIt)
{
    // PostgreSQL marks the index a table was last ordered by with CLUSTER, so this names those of
    // the two indexes already used that way, in name order. With none marked the aggregate is null
    // and reads as empty text.
    const auto reordered = [] {
        return RowsText("SELECT string_agg(i.relname, ' ' ORDER BY i.relname) FROM pg_index x "
                        "JOIN pg_class i ON i.oid = x.indexrelid WHERE x.indisclustered "
                        "AND i.relname IN ('teryt_xnazwa', 'miejsco_nazwa')");
    };
    // Without this starting point the last check could pass on marks that were there before the
    // import.
    ASSERT_EQ(reordered(), "");
    QStringList locked;
    // Asks for the locks of the connection's own session. CLUSTER takes an AccessExclusiveLock,
    // which blocks even plain reads and is held until the transaction ends, so a reorder inside
    // the package would show at any later move of the bar.
    whileImporting = [&] {
        locked << RowsText("SELECT c.relname FROM pg_locks l JOIN pg_class c ON c.oid = l.relation "
                           "WHERE l.pid = pg_backend_pid() AND l.mode = 'AccessExclusiveLock' "
                           "AND c.relname IN ('teryt', 'miejscowosc')");
    };
    ASSERT_EQ(ImportGeneral("12", {{3, {{"D", "1465011", "14", "Warszawa", "A", "2020-03-01"}}},
                                   {4, {{"D", "0918123", "1465011", "Warszawa", "A", ""}}},
                                   {6, {Provider("D", "070001", "123456785")}}}),
              0)
        << error;
    // A reading that found no lock is empty text; what remains are names of tables that were
    // locked.
    locked.removeAll("");
    EXPECT_EQ(locked, QStringList());
    EXPECT_EQ(reordered(), "miejsco_nazwa teryt_xnazwa");
}

TEST_F(DictionaryPackages, CommunesAreClosedByStatusAndNamedByTheirLastDigit)
{
    // Operations M and D are both stored, X is not, and neither is the commune with an empty third
    // field. Digit 9 has no kind of commune, so 1465019 is stored with an empty one.
    ASSERT_EQ(ImportGeneral("5", {{3,
                                   {{"M", "1465019", "14", "Nowa", "A", "2019-01-01"},
                                    {"D", "1465013", "14", "Stara", "A", "2019-01-01"},
                                    {"X", "1465014", "14", "Inna", "A", "2019-01-01"},
                                    {"D", "1465015", "", "Bez województwa", "A", ""}}}}),
              0)
        << error;
    // Status N turns the record's date into the end date: 1465013 keeps its start of 2019-01-01
    // and ends on 2021-06-30.
    ASSERT_EQ(ImportGeneral("6", {{3, {{"D", "1465013", "14", "Stara", "N", "2021-06-30"}}}}), 0) << error;
    EXPECT_EQ(RowsText("SELECT kod, dt_od, dt_do, x_rodzaj FROM teryt WHERE kod LIKE '146501_' AND kod <> '1465011' ORDER BY kod"),
              "1465013|2019-01-01|2021-06-30|gmina miejsko-wiejska; 1465019|2019-01-01|2100-01-01|");
}

TEST_F(DictionaryPackages, ProvidersAndStaffAreNeverMatchedByAnEmptyValue)
{
    // Rows that an empty REGON or an empty licence number would find.
    db::Execute("INSERT INTO instytucja (id_inst, t_inst, nazwa, regon) VALUES (900, 'DST', 'Hurtownia', '')");
    db::Execute("INSERT INTO lekarz (id_lekarza, pesel, nazwisko, imie, nr_prawa_zawodu) "
                "VALUES (901, '70010100000', 'Nowak', 'Anna', '')");
    // This provider is known before the import, and the package brings it without an e-mail
    // address, so the stored address must survive.
    db::Execute("INSERT INTO rum_swiadczeniodaw (kod_swiadcz, email) VALUES ('070002', 'biuro@zdrowie.pl')");
    // Counted beforehand so that the check does not depend on what institutions the database
    // starts with.
    const int institutions = db::Scalar<int>("SELECT count(*) FROM instytucja");
    // The second round, version 6, meets the rows of version 5. Lacking a REGON or licence number
    // to search by, it must find them in another way or it would double them.
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(ImportGeneral(QString::number(5 + round),
                                {{6, {Provider("D", "070002", ""), Provider("Z", "079999", "")}},
                                 {8,
                                  {Staff("P1", "80010212345", ""), Staff("P2", "80010212345", "555"),
                                   Staff("P3", "90010212345", "", "Zieliński", "")}}}),
                  0)
            << error;
    EXPECT_EQ(RowsText("SELECT nazwa, regon, t_inst FROM instytucja WHERE id_inst = 900"), "Hurtownia||DST");
    // One institution per provider without a REGON, found again by its link; a provider not stored gets no link.
    EXPECT_EQ(RowsText("SELECT l.kod_swiadcz, i.nazwa FROM instytucja i JOIN rum_swiadcz_inst l USING (id_inst)"),
              "070002|Przychodnia Zdrowie");
    // Two rounds of two providers add a single institution: 070002 is found again, and 079999,
    // sent with operation Z, adds nothing.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM instytucja"), institutions + 1);
    EXPECT_EQ(RowsText("SELECT email FROM rum_swiadczeniodaw WHERE kod_swiadcz = '070002'"), "biuro@zdrowie.pl");
    EXPECT_EQ(RowsText("SELECT pesel, nazwisko, nr_prawa_zawodu FROM lekarz WHERE id_lekarza = 901"),
              "70010100000|Nowak|");
    // Two staff records of one PESEL are one doctor; a staff member without a birth date has none.
    EXPECT_EQ(RowsText("SELECT p.nr_pers_rum, l.pesel, l.nr_prawa_zawodu, p.data_ur FROM rum_personel p "
                       "JOIN rum_pers_lekarz USING (nr_pers_rum) JOIN lekarz l USING (id_lekarza) ORDER BY 1"),
              "P1|80010212345|555|1980-01-02; P2|80010212345|555|1980-01-02; P3|90010212345||");
    // Nowak, the one doctor shared by P1 and P2, and the doctor of P3.
    EXPECT_EQ(RowsText("SELECT count(*) FROM lekarz"), "3");
}

TEST_F(DictionaryPackages, AStaffRecordWithABadDateFailsThePackageWhole)
{
    // The commune is valid and its section comes before the staff, so its absence afterwards shows
    // that the failure undoes earlier sections too. The date is day first, unlike the accepted
    // 1980.01.02.
    EXPECT_EQ(ImportGeneral("5", {{3, {{"D", "1412011", "14", "Mińsk Mazowiecki", "A", ""}}},
                                  {8, {Staff("P1", "80010212345", "1", "Kowalski", "02.01.1980")}}}),
              99);
    EXPECT_EQ(error, "'02.01.1980' nie jest poprawną datą");
    EXPECT_EQ(RowsText("SELECT count(*) FROM teryt WHERE kod = '1412011'"), "0");
    // The failure is still logged, with status B, although the package's own rows are gone.
    EXPECT_EQ(RowsText("SELECT status_importu FROM ps_importy_log"), "B");
}

TEST_F(DictionaryPackages, TheCheckRefusesAPackageItCannotReadWithItsReason)
{
    // The layout accepted for version 1.0, reused with other versions so that the version alone
    // decides the result.
    const auto schools = [] {
        return std::vector<FakeSection>{Section(1, {{"1"}}), Section(17), Section(5), Section(6), Section(5)};
    };
    // Each case gives the package name, the two version numbers, the sections, the expected result
    // and the error text. Sections are counted from 1 in the errors: PS_SL_KOL is accepted with 1,
    // 5 and 6 fields, so 1, 4 and 5 falls short in the second and third, and the third is named.
    const std::tuple<QString, int, int, std::vector<FakeSection>, int, QString> cases[] = {
        {"RUMKAT_SL_POZ4", 1, 1, schools(), 99, "Plik: paczka.xspProgram nie obsługuje dokumentów w wersji: 1.1"},
        {"RUMKAT_SL_POZ4", 1, 0, schools(), 0, ""},
        {"RUMKAT_SL_POZ4", 2, 5, {Section(1), Section(17), Section(5), Section(7), Section(6)}, 0, ""},
        {"RUMKAT_SL_POZ4", 3, 0, schools(), 99, "Plik: paczka.xspBłędna zawartość sekcji nr: 5"},
        {"RUMKAT_SL_POZ4",
         2,
         0,
         {Section(1), Section(17), Section(5), Section(7)},
         99,
         "Plik: paczka.xsp zawiera błędną liczbę sekcji."},
        {"PS_SL_KOL", 1, 0, {Section(1), Section(4), Section(5)}, 99, "Plik: paczka.xspBłędna zawartość sekcji nr: 3"},
    };
    for (const auto& [kind, main, second, sections, result, text] : cases) {
        EXPECT_EQ(Import(kind, main, second, sections), result) << kind.toStdString() << main << second;
        if (result != 0) {
            // Compared on failure only, since after a success `error` may still hold the text of
            // an earlier case.
            EXPECT_EQ(error, text);
        }
    }
    // Import does not set this number, so it stays in force for the rest of the test. The sections
    // below are the accepted ones, leaving the file's version as the reason for the refusal.
    library.package.kind = 2;
    EXPECT_EQ(Import("PS_SL_KOL", 1, 0, {Section(1), Section(5), Section(6)}), 99);
    EXPECT_EQ(error, "Plik: paczka.xspProgram nie obsługuje plików XSP w wersji: 2");
}

TEST_F(DictionaryPackages, SchoolsKeepTheirTypesAndTheKindsOfPupilsTheyServe)
{
    // The packages refer to the kind of pupils U without bringing it, so it is put in first.
    db::Execute("INSERT INTO poz_typ_podop (typ_podop, nazwa) VALUES ('U', 'Uczeń')");
    // The first school is named by NIP and REGON, the second by NIP alone, so both ways of finding
    // a school are tried in one package.
    const auto package = [](const QString& regon, const QString& otherSchool) {
        const auto school = [](const QString& nip, const QString& regon, const QString& name) {
            return Record(17, {{0, "D"},
                               {1, nip},
                               {2, name},
                               {3, regon},
                               {4, "P"},
                               {5, "1465011"},
                               {7, "Warszawa"},
                               {9, "Szkolna"},
                               {15, "A"},
                               {16, "2020-01-01"}});
        };
        return std::vector<FakeSection>{
            Section(1, {{"2"}}),
            Section(17, {school("5250001009", regon, "Szkoła Podstawowa nr 1"),
                         school(otherSchool, "", "Szkoła Podstawowa nr 2")}),
            Section(5, {{"D", "00003", "Szkoła podstawowa", "A", "2020-01-01"}}),
            Section(7, {{"D", "00003", "5250001009", "6", "A", "2020-01-01", regon}}),
            Section(6, {{"D", "U", "5250001009", "A", "2020-01-01", regon}, {"D", "U", otherSchool, "A", "", ""}}),
        };
    };
    // The same package twice: schools, their types and their pupils must all be matched to the
    // stored rows, or the checks below would list them double.
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(Import("RUMKAT_SL_POZ4", 2, 0, package("012345678", "7770001234")), 0) << error;
    EXPECT_EQ(RowsText("SELECT nazwa, kod_miasta FROM ms_szkola ORDER BY nazwa"),
              "Szkoła Podstawowa nr 1|0000000; Szkoła Podstawowa nr 2|0000000");
    EXPECT_EQ(RowsText("SELECT z.nazwa, t.kod_typu_szkoly, t.maks_klasa FROM ms_szk_tszkoly t JOIN ms_szkola z "
                       "USING (id_szkoly)"),
              "Szkoła Podstawowa nr 1|00003|6");
    // Each school keeps its own row of the kind of pupils.
    EXPECT_EQ(RowsText("SELECT z.nazwa, p.typ_podop FROM ms_szk_tpodop p JOIN ms_szkola z USING (id_szkoly) "
                       "ORDER BY 1"),
              "Szkoła Podstawowa nr 1|U; Szkoła Podstawowa nr 2|U");

    // A package of version 1 names schools by NIP alone.
    ASSERT_EQ(Import("RUMKAT_SL_POZ4", 1, 0,
                     {Section(1, {{"3"}}), Section(17), Section(5, {{"D", "00004", "Liceum", "A", ""}}),
                      Section(6, {{"D", "00004", "7770001234", "3", "A", ""}}), Section(5)}),
              0)
        << error;
    // This package's school section is empty, so NIP 7770001234 had to be found among the schools
    // stored earlier. The type's record gives 3, which is stored as maks_klasa.
    EXPECT_EQ(RowsText("SELECT z.nazwa, t.maks_klasa FROM ms_szk_tszkoly t JOIN ms_szkola z USING (id_szkoly) "
                       "WHERE t.kod_typu_szkoly = '00004'"),
              "Szkoła Podstawowa nr 2|3");
}

TEST_F(DictionaryPackages, PrimaryCareListsAreReadWithTheirOwnCodes)
{
    ASSERT_EQ(Import("RUMKAT_SL_POZ", 1, 0,
                     {Section(1, {{"1"}}), Section(5), Section(6),
                      Section(5, {{"D", "PS", "Lekarz POZ", "A", ""}, {"D", "XY", "Obca", "A", ""}})}),
              0)
        << error;
    ASSERT_EQ(Import("RUMKAT_SL_POZ2", 1, 0,
                     {Section(1, {{"1"}}), Section(6, {{"D", "R", "Rozliczona", "P", "A", ""}}), Section(5),
                      Section(11), Section(7, {{"D", "DZ", "", "Dziecko", "", "A", ""}}), Section(14)}),
              0)
        << error;
    // The repeat matters most for the link without a kind of pupils. Its typ_podop is null, and in
    // SQL null does not equal null, so a plain comparison would miss the stored row and add
    // another.
    for (int round = 0; round < 2; ++round)
        ASSERT_EQ(Import("RUMKAT_SL_POZ3", 1, 0,
                         {Section(1, {{"1"}}), Section(5, {{"D", "P", "", "A", ""},
                                                           {"D", "P", "DZ", "A", ""},
                                                           {"D", "P", "NIE", "A", ""},
                                                           {"D", "Q", "", "A", ""}})}),
                  0)
            << error;
    // The payer's PS is stored as P. XY is dropped, and looking for X shows that it was not merely
    // cut to its first letter.
    EXPECT_EQ(RowsText("SELECT kod_listy, nazwa FROM poz_typ_dekl WHERE kod_listy IN ('P', 'X')"), "P|Lekarz POZ");
    EXPECT_EQ(RowsText("SELECT nazwa FROM poz_st_dekl WHERE kod_st_dekl = 'R'"), "Rozliczona");
    // Links are stored only between known codes: NIE is no known kind of pupils and Q no known
    // declaration type. The null test in the filter would let a link of Q through if there were
    // one. COALESCE makes the null visible as a dash.
    EXPECT_EQ(RowsText("SELECT kod_listy, COALESCE(typ_podop, '-') FROM poz_tpodop_tdek "
                       "WHERE typ_podop IS NULL OR typ_podop IN ('DZ', 'NIE') ORDER BY 2"),
              "P|-; P|DZ");
}

TEST_F(DictionaryPackages, TheSmallerListsUpdateInPlaceAndDeleteWhatTheyAreTold)
{
    db::Execute("INSERT INTO uniew_karty_ub (nr_karty_ub, nr_dupl_karty, rodzaj_karty) VALUES (111, 1, 'A')");
    // Operation U removes a card by its number and duplicate number, and passes over 999, which is
    // not stored. D adds a card, with or without a date.
    ASSERT_EQ(Import("RUMKAT_LISTA_NEG", 1, 0,
                     {Section(1, {{"1"}}), Section(6, {{"U", "111", "1", "", "", ""},
                                                       {"U", "999", "1", "", "", ""},
                                                       {"D", "222", "2", "B", "K", "2021.05.01"},
                                                       {"D", "333", "0", "B", "K", ""}})}),
              0)
        << error;
    EXPECT_EQ(RowsText("SELECT nr_karty_ub, d_uniew FROM uniew_karty_ub ORDER BY 1"), "222|2021-05-01; 333|");

    // Message 15 comes twice with different texts, so the second must replace the first. The
    // message numbered 0 is skipped both times.
    for (const QString text : {"Pierwsza wiadomość", "Poprawiona wiadomość"})
        ASSERT_EQ(Import("RUMKAT_SMS", 1, 0,
                         {Section(1, {{"1"}}), Section(7, {{"D", "15", "WSZYSCY", "07", "2021.05.01", "I", text},
                                                           {"D", "0", "WSZYSCY", "07", "", "I", "Pominięta"}})}),
                  0)
            << error;
    EXPECT_EQ(RowsText("SELECT v.d_wyslania, t.tresc FROM tv_sms v JOIN tekst t ON t.id_tekstu = v.tt_tekstu"),
              "2021-05-01|Poprawiona wiadomość");
    // The text lives in a table of its own, so replacing it must not leave the former text behind.
    EXPECT_EQ(RowsText("SELECT count(*) FROM tekst"), "1");

    // One institution already has its own identifier and the next has none, to show that the
    // import keeps the first and fills in the second.
    db::Execute("INSERT INTO rum_sl_inst_wlas (kod_inst, kod_kraju, id_inst_wlas) VALUES ('DE1', 'DE', 'X7')");
    db::Execute("INSERT INTO rum_sl_inst_wlas (kod_inst, kod_kraju) VALUES ('AT1', 'AT')");
    const auto institution = [](const QString& code, const QString& country, const QString& type) {
        return Record(16, {{0, "D"}, {1, code}, {2, country}, {3, "Kasa " + code}, {13, type}, {14, "A"}});
    };
    // The countries come before the institutions in the package, so XK1 can refer to the XK
    // brought along with it. ZZ1 names an unknown country and is left out, as is PL9, whose type
    // is not a number.
    ASSERT_EQ(Import("RUMKAT_SL_UE", 2, 1,
                     {Section(1, {{"1"}}), Section(6, {{"D", "XK", "Kosowo", "A", ""}}),
                      Section(16, {institution("DE1", "DE", "1"), institution("AT1", "AT", "2"),
                                   institution("XK1", "XK", "3"), institution("ZZ1", "ZZ", "1"),
                                   institution("PL9", "PL", "x")})}),
              0)
        << error;
    // The last two columns are true or false, read as 1 or 0: DE1 still has X7, while AT1 and XK1
    // have received identifiers other than X7.
    EXPECT_EQ(RowsText("SELECT kod_inst, nazwa_inst, typ_inst, id_inst_wlas IS NOT NULL, id_inst_wlas = 'X7' "
                       "FROM rum_sl_inst_wlas ORDER BY 1"),
              "AT1|Kasa AT1|2|1|0; DE1|Kasa DE1|1|1|1; XK1|Kasa XK1|3|1|0");
    // Version 1 reads the countries alone.
    ASSERT_EQ(Import("RUMKAT_SL_UE", 1, 0,
                     {Section(1, {{"1"}}), Section(5, {{"D", "XK", "Republika Kosowa", "A", ""}}),
                      Section(16, {institution("XK2", "XK", "3")})}),
              0)
        << error;
    EXPECT_EQ(RowsText("SELECT nazwa FROM rum_sl_kraje WHERE kod_kraju = 'XK'"), "Republika Kosowa");
    // XK2 was in the package but is not stored, so the three institutions of the version 2.1
    // package remain.
    EXPECT_EQ(RowsText("SELECT count(*) FROM rum_sl_inst_wlas"), "3");

    ASSERT_EQ(Import("PS_SL_KOL", 1, 0,
                     {Section(1, {{"1"}}), Section(5, {{"D", "K01", "Endoprotezoplastyka", "N", ""}}), Section(6)}),
              0)
        << error;
    // An entry of status N is stored with that status, not skipped.
    EXPECT_EQ(RowsText("SELECT nazwa, status_akt FROM ps_sl_kolejka_proc WHERE kod_kol_proc = 'K01'"),
              "Endoprotezoplastyka|N");
}

} // namespace
