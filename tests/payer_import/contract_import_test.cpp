/*
 * Imports contract messages built from one template and checks the tables of contract, plan,
 * packages, cells and units, the archive and the import log. `Contract` holds the parts that vary,
 * `Message` puts them into the XML, and the fixture's `Import` writes the file and runs the
 * importer chosen for the contract's version. A test usually imports a first generation, then a
 * changed message, and compares what was replaced, archived or refused. Generations matter
 * throughout: a later message needs a higher number than the last one read, unless a refusal is
 * what the test wants.
 */
#include "core/app_context.h"
#include "core/rights.h"
#include "payer_import/logic/import_formats.h"
#include "payer_import/logic/received_files.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The question asked when units are not made from cells; one test answers it both ways.
const QString kQuestion = "Automatyczne tworzenie komórek organizacyjnych jest wyłączone.";

/// The parts of a contract message that the tests vary.
struct Contract {
    // Tests name these fields in designated initializers, which C++ accepts only in the order of
    // declaration, as in `{.generation = 2, .afterData = ..., .price = ...}`. Moving a field
    // breaks such calls.
    int generation = 1;
    // Used twice: written into the message and given to `ChooseImporter`, so the two agree.
    QString version = "3.3";
    /// Before and after `dane-umowy`.
    QString beforeData = {}, afterData = {};
    QString price = "10.00";
    // The default cell bears the same `kod-swd` as the message itself, 070001. A cell with another
    // code is treated as a subcontractor's by the newer edition.
    QString cells = R"(<komorka kod-kom="K1" nazwa="Poradnia ogólna" kod-swd="070001" kod-res-7="0001"
                                kod-res-8="1010" kod-poczt="00950" kod-teryt="1465011" miejscowosc="Warszawa"
                                ulica="Polna 1"/>)";
    /// Dictionary elements after the package.
    QString dictionaryTail = {};
    /// The cells of the position, before its months.
    QString positionCells = R"(<komorka-poz-planu kod-kom="K1"/>)";
    QString year = "2011";
};

QByteArray Message(const Contract& contract)
{
    // Twelve months of 10 units each, with 10 in cell K1, so a whole plan sums to 120. The
    // contract's price goes into each month, which lets a test see from one distinct price whether
    // the whole plan was replaced.
    QString months;
    for (int month = 1; month <= 12; ++month)
        months += QString(R"(<plan-mies miesiac="%1"><plan-mies-akt umowa-liczba="10" umowa-cena="%2" id-pakietu="101"/>
                             <plan-mies-kom-akt kod-kom="K1" komorka-liczba="10"/></plan-mies>)")
                      .arg(month)
                      .arg(contract.price);
    // The text must start with the XML declaration, as nothing may stand before it. The first two
    // `arg` calls fill %1 and %2; the last fills %3 to %9 in one pass, so a percent sign in the
    // cells or other parts stays as it is. The year is %9 although it stands in the root, because
    // it is the last argument.
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="UMX" wersja="%1" oddz-nfz="07" kod-swd="070001" nr-gen="%2" czas-gen="2011-01-05T10:00:00" rok="%9">
<umowa rodzaj-info="U">
<komorki>%3</komorki>
<slowniki>
<jedn-rozlicz kod="PKT" nazwa="punkt" status="A" kalk-koszt="N"/>
<prod-kontr kod-prod="02.1010.001.02" nazwa="Świadczenia ogólne" kod-jedn-rozlicz="PKT"/>
<param-kontr plec="K" wiek-od="18"/>
<prod-jedn kod-jedn="5.01.00.0000001" nazwa="Porada"/>
<param-jedn icd9="T"/>
<pakiet id-pakietu="101" nazwa="Pakiet porad" kod-prod="02.1010.001.02">
<poz-pak kod-jedn="5.01.00.0000001" waga-baz="1" wsp="1" waga-efekt="1"/></pakiet>
%4
</slowniki>
%5
<dane-umowy kod-umowy="07/1/11" data-podpisania="2010-12-20" data-od="2011-01-01" data-do="2011-12-31"
            kwota-umowy="1200.00"/>
%6
<plan><poz-planu kod-pozycji="1" kod-prod-kontr="02.1010.001.02" wyroznik="1">%7%8</poz-planu></plan>
</umowa>
</komunikat>
)")
        .arg(contract.version)
        .arg(contract.generation)
        .arg(contract.cells, contract.dictionaryTail, contract.beforeData, contract.afterData, contract.positionCells,
             months, contract.year)
        .toUtf8();
}

// Starts each test in the work year 2011, the year of the default contract, and with the making of
// units from cells switched on.
class ContractImport : public DatabaseTest {
protected:
    ContractImport()
    {
        SetPayerInstallation();
        AppCtxGeneral().SetWorkYear(2011);
        // With "1" the import makes units from the cells without asking. The test that needs the
        // question writes "0" over it.
        WriteSetting("SYSTEM.NFZIMP\\AKT_STRUKT_ORG", 'X', "1");
    }

    // Gives back what the importer returned. `report` is emptied first, so afterwards it holds the
    // lines of this import only.
    bool Import(const Contract& contract)
    {
        const QString path = QDir(folder.path()).filePath(QString("umowa%1.umx").arg(++files));
        WriteFile(path, Message(contract));
        // The type and version are given directly and the subversion is empty; the file is not
        // probed here.
        auto chosen = ChooseImporter("UMX", contract.version, {});
        auto* importer = std::get_if<ChosenImporter>(&chosen);
        // A version for which no importer is found fails the test outright, so it cannot pass for
        // a refusal by the importer.
        if (!importer) {
            ADD_FAILURE() << std::get<QString>(chosen).toStdString();
            return false;
        }
        report.clear();
        return importer->importer->Import(path, [this](ProgressKind kind, const QString& text, int) {
            if (kind <= ProgressKind::Plain)
                report << text;
            return false;
        });
    }

    // One entry for each import in the order they ran, refused ones included, so the text also
    // shows how many log rows there are.
    static QString Log()
    {
        return RowsText("SELECT status_importu, kod_umowy, rok, blad_opis FROM ps_importy_log ORDER BY id_importu");
    }

    /// Every row of the contract's tables and those that its import touches, as one text.
    static QString ContractTables()
    {
        // Each row is cast to text whole, so a change in any column shows. The rows are sorted by
        // that text, which keeps two snapshots equal whatever order the table returns them in.
        // `string_agg` gives NULL for an empty table, and `COALESCE` turns it into an empty text.
        // The table's name is put in by `arg` because an SQL parameter cannot stand for a name.
        QString rows;
        for (const char* table : {"ps_sl_jedn_rozlicz", "ps_sl_prod_kontr", "ps_sl_prod_jedn", "ps_pakiety",
                                  "ps_pakiety_pozycje", "ps_umowy", "ps_plan_umow", "ps_plan_miejsca", "ps_umowy_arch",
                                  "ps_plan_umow_arch", "ps_plan_miejsca_arch", "komorki_swiadcz", "jos"})
            rows +=
                QString("%1: %2\n")
                    .arg(table,
                         db::Scalar<QString>(QString("SELECT COALESCE(string_agg(t::text, ',' ORDER BY t::text), '') "
                                                     "FROM %1 t")
                                                 .arg(table)));
        return rows;
    }

    QTemporaryDir folder;
    QStringList report;
    int files = 0;
};

// Follows one contract through its first import, a settled visit and an annex with a new price,
// and checks that the earlier terms move to the archive tables.
TEST_F(ContractImport, AContractItsAnnexAndTheArchiveOfItsEarlierTerms)
{
    ASSERT_TRUE(Import({})) << report.join("\n").toStdString();
    EXPECT_EQ(RowsText("SELECT umowa_nr, model_rozl, umowa_kwota FROM ps_umowy"), "07/1/11|1|1200");
    EXPECT_EQ(RowsText("SELECT count(*), min(miesiac), max(miesiac), min(umowa_cena) FROM ps_plan_umow"), "12|1|12|10");
    // One row for each month at the single cell, 12 times 10 units.
    EXPECT_EQ(RowsText("SELECT count(*), sum(komorka_liczba) FROM ps_plan_miejsca"), "12|120");
    EXPECT_EQ(RowsText("SELECT kod_poczt FROM komorki_swiadcz"), "00-950");
    // The cell K1 has become a unit of its own, bound to the payer's code for months 1 to 12.
    EXPECT_EQ(RowsText("SELECT j.nazwa, j.adr_kod_poczt, k.kod_nfz, k.miesiac_od, k.miesiac_do FROM jos j "
                       "JOIN jos_kody_nfz k USING (idk_jos)"),
              "Poradnia ogólna|00-950|K1|1|12");
    EXPECT_EQ(RowsText("SELECT r.nazwa, r.dom_nr_kom_org, r.specj_kom_org FROM ter_r_wydarz r "
                       "JOIN jos_kody_nfz k USING (idk_jos)"),
              "Poradnia ogólna|0001|1010");
    // Sex and age come from the `param-kontr` that follows the product's element, and `jm` holds
    // the name "punkt", not the code PKT that the product gives.
    EXPECT_EQ(RowsText("SELECT plec, wiek_od, jm FROM ps_sl_prod_kontr"), "K|18|punkt");
    EXPECT_EQ(Log(), "O|07/1/11|2011|");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_umowy_arch"), "0");

    // A settled visit at the first price.
    db::Execute("INSERT INTO pacjent (id_pac, nazwisko, imiona) VALUES (1, 'Nowak', 'Anna')");
    db::Execute("INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES (1, 1, '2011-03-02 08:00')");
    // The visit lies in March at the price 10.00. The annex below brings 12.00, and this
    // difference is what the message about changed terms is expected for.
    db::Execute("INSERT INTO ps_rozliczenia (id_opi, umowa_rok, umowa_nr, miesiac, kod_pozycji, kod_prod, kod_jedn, "
                "umowa_cena, waga_efekt) VALUES (1, 2011, '07/1/11', 3, '1', '02.1010.001.02', '5.01.00.0000001', "
                "10.00, 1)");

    ASSERT_TRUE(Import(
        {.generation = 2, .afterData = R"(<aneks kod-aneksu="A1" data-podpisania="2011-02-15"/>)", .price = "12.00"}))
        << report.join("\n").toStdString();
    // A single distinct price means that all twelve months were replaced, not only the month with
    // the visit.
    EXPECT_EQ(RowsText("SELECT DISTINCT umowa_cena FROM ps_plan_umow"), "12");
    EXPECT_EQ(RowsText("SELECT aneks_nr, aneks_data_podpisania FROM ps_umowy"), "A1|2011-02-15");
    // The archived contract has an empty annex number, as it stood before A1, and the archived
    // plan below keeps the old price of 10.
    EXPECT_EQ(RowsText("SELECT id_umowy, umowa_nr, aneks_nr FROM ps_umowy_arch"), "1|07/1/11|");
    EXPECT_EQ(RowsText("SELECT count(*), min(umowa_cena), max(umowa_cena) FROM ps_plan_umow_arch"), "12|10|10");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_plan_miejsca_arch"), "12");
    EXPECT_EQ(RowsText("SELECT id_pakietu, nazwa FROM ps_pakiety_arch"), "101|Pakiet porad");
    EXPECT_THAT(report,
                testing::Contains(QString("Nowa wersja umowy spowodowała zmianę warunków wykonania świadczeń.")));
    // The unit is the one made at the first import.
    EXPECT_EQ(RowsText("SELECT count(*) FROM jos"), "1");
}

// Enters through the dispatcher of received files instead of a chosen importer, to show that it
// finds the contract importer by itself once the right is loaded.
TEST_F(ContractImport, TheRoadOfReceivedFilesReadsAContractWithTheRightToImportContracts)
{
    const QString path = QDir(folder.path()).filePath("umowa.umx");
    WriteFile(path, Message({}));
    Rights().Load({{Right::ImportContracts, {"Import umów", true}}});
    TRN_ReceivedFiles road;
    road.OnProgress = [](ProgressKind, const QString&, int) { return false; };
    EXPECT_TRUE(road.DispatchMessage(path));
    // The dispatch is checked with EXPECT, which does not leave the test on failure, so the rights
    // are cleared either way.
    Rights().Clear();
    // Twelve plan rows show that the message was really read as a contract and not merely
    // accepted.
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_plan_umow"), "12");
}

TEST_F(ContractImport, AnAnnexIsStoredAndArchivedInEitherOrderOnlyWithItsYearsPackages)
{
    // The annex is tried before and after `dane-umowy`, since the archive has to come out the same
    // whichever the importer meets first.
    for (const bool annexFirst : {true, false}) {
        SCOPED_TRACE(annexFirst ? "aneks first" : "aneks after the data");
        db::Execute("DELETE FROM ps_umowy_arch");
        // The second round starts with generation 1 again, although the first round ended with 2.
        // Emptying the log lets that number be read once more.
        db::Execute("DELETE FROM ps_importy_log");
        db::Execute("DELETE FROM ps_pakiety WHERE rok = 2010");
        ASSERT_TRUE(Import({})) << report.join("\n").toStdString();
        // A package of another year under the same id is another package.
        db::Execute("INSERT INTO ps_pakiety (rok, id_pakietu, nazwa) VALUES (2010, 101, 'Pakiet z 2010')");
        // The position bears a code that the message does not use, so it would be recognised at
        // once if it got into the archive.
        db::Execute("INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_efekt) "
                    "VALUES (2010, 101, '5.01.00.0000009', 2)");
        const QString annex = R"(<aneks kod-aneksu="A2" data-podpisania="2011-03-01"/>)";
        // The price changes as well as the annex; the next line puts the annex into one of the two
        // places and leaves the other empty.
        Contract second{.generation = 2, .price = "11.00"};
        (annexFirst ? second.beforeData : second.afterData) = annex;
        ASSERT_TRUE(Import(second)) << report.join("\n").toStdString();
        EXPECT_EQ(RowsText("SELECT aneks_nr, aneks_data_podpisania FROM ps_umowy"), "A2|2011-03-01");
        EXPECT_EQ(RowsText("SELECT count(*) FROM ps_umowy_arch"), "1");
        // `RowsText` would show a second name here if the package of 2010 had been archived along
        // with that of 2011, as both have the id 101.
        EXPECT_EQ(RowsText("SELECT nazwa FROM ps_pakiety_arch"), "Pakiet porad");
        EXPECT_EQ(RowsText("SELECT kod_jedn FROM ps_pakiety_pozycje_arch"), "5.01.00.0000001");
    }
    // A new generation without an annex keeps no archive.
    db::Execute("DELETE FROM ps_umowy_arch");
    // The stored contract still carries A2 from the last round. Clearing it leaves neither the
    // stored contract nor the new message with an annex.
    db::Execute("UPDATE ps_umowy SET aneks_nr = NULL");
    ASSERT_TRUE(Import({.generation = 3}));
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_umowy_arch"), "0");
}

// Covers elements with nothing after them that would finish them, products and packages named
// twice, and one cell given twice in a position.
TEST_F(ContractImport, WhatIsPendingAtTheEndIsWrittenAndARepeatedCellIsOneCell)
{
    ASSERT_TRUE(Import({
        .afterData = R"(<param-mies-umowy miesiac="1" obow-wersje-grup-jgp="1.1"/><grupa-poz kod-grupy="G1"/>)",
        // A product and a package named again: their last naming holds.
        .dictionaryTail = R"(<prod-kontr kod-prod="02.1010.001.02" nazwa="Nazwa poprawiona"/>
                             <pakiet id-pakietu="101" nazwa="Pakiet porad"><poz-pak kod-jedn="5.01.00.0000002"/></pakiet>
                             <prod-kontr kod-prod="P-LAST" nazwa="Ostatni produkt"/>
                             <prod-jedn kod-jedn="U-LAST" nazwa="Ostatnia jednostka"/>)",
        .positionCells = R"(<komorka-poz-planu kod-kom="K1" data-od="2011-01-01"/>
                            <komorka-poz-planu kod-kom="K1" data-od="2011-06-01"/>)",
    })) << report.join("\n").toStdString();
    // The second naming replaces the first instead of being merged with it: sex K and age 18 are
    // gone because no `param-kontr` follows the corrected name. P-LAST, the last product, is
    // stored too.
    EXPECT_EQ(RowsText("SELECT kod_prod, nazwa, plec, wiek_od FROM ps_sl_prod_kontr ORDER BY kod_prod"),
              "02.1010.001.02|Nazwa poprawiona||; P-LAST|Ostatni produkt||");
    // The repeated package keeps only its new position; 5.01.00.0000001 of the first naming is
    // gone.
    EXPECT_EQ(RowsText("SELECT id_pakietu, kod_jedn FROM ps_pakiety_pozycje"), "101|5.01.00.0000002");
    EXPECT_EQ(RowsText("SELECT kod_jedn, icd9 FROM ps_sl_prod_jedn WHERE kod_jedn = 'U-LAST'"), "U-LAST|");
    // Cell K1 stands twice in the position, from January and from June. The plan has 12 rows and
    // not 24, and the date of the first naming holds.
    EXPECT_EQ(RowsText("SELECT count(*), min(dt_od), max(dt_od) FROM ps_plan_miejsca"), "12|2011-01-01|2011-01-01");
    EXPECT_EQ(RowsText("SELECT miesiac, wersja_gr_jgp FROM ps_umowy_par_mies"), "1|1.1");
    EXPECT_EQ(RowsText("SELECT kod_grupy FROM ps_umowy_grupy_poz"), "G1");
}

TEST_F(ContractImport, ParametersThatComeAfterTheLastPlanMonthAreStillWritten)
{
    // Monthly parameters and groups at the end of the message, with no plan month after them.
    QByteArray bytes = Message({});
    // `Contract` has no field for this place, so the finished bytes are changed. The text
    // "</plan>" with its closing bracket does not match "</plan-mies>", so the elements land after
    // the whole plan.
    bytes.replace("</plan>", R"(</plan><param-mies-umowy miesiac="2" obow-wersje-grup-jgp="1.2"/>
                              <grupa-poz kod-grupy="G2"/>)");
    const QString path = QDir(folder.path()).filePath("late.umx");
    WriteFile(path, bytes);
    auto chosen = ChooseImporter("UMX", "3.3", {});
    // If no importer were chosen, `std::get` would throw and the test would fail there.
    ASSERT_TRUE(std::get<ChosenImporter>(chosen).importer->Import(
        path, [](ProgressKind, const QString&, int) { return false; }));
    EXPECT_EQ(RowsText("SELECT miesiac, wersja_gr_jgp FROM ps_umowy_par_mies"), "2|1.2");
    EXPECT_EQ(RowsText("SELECT kod_grupy FROM ps_umowy_grupy_poz"), "G2");
}

TEST_F(ContractImport, PostalCodesGetTheirHyphenOnce)
{
    struct Case {
        const char* given;
        const char* stored;
    };
    // Five digits get the hyphen after the second one. A code that has it already is left alone,
    // and so are an empty code and "1", which is too short.
    const Case cases[] = {{"00950", "00-950"}, {"00-950", "00-950"}, {"", ""}, {"1", "1"}};
    QString cells;
    int number = 0;
    for (const Case& item : cases)
        cells += QString(R"(<komorka kod-kom="C%1" nazwa="Komórka %1" kod-res-8="1010" kod-poczt="%2"/>)")
                     .arg(++number)
                     .arg(item.given);
    // The cells are coded C1 to C4 in the order of the cases, so the rows below can be read
    // against them.
    ASSERT_TRUE(Import({.cells = cells})) << report.join("\n").toStdString();
    EXPECT_EQ(RowsText("SELECT kod_nfz, kod_poczt FROM komorki_swiadcz ORDER BY kod_nfz"),
              "C1|00-950; C2|00-950; C3|; C4|1");
}

TEST_F(ContractImport, ASubcontractorsCellIsAnInstitutionFoundByItsPlainTexts)
{
    // The institution is stored with "Warszawa" and "Polna 1", while the first cell gives
    // "WARSZAWA" and "POLNA 1".
    db::Execute("INSERT INTO instytucja (id_inst, t_inst, nazwa, adr_miejsc, adr_ulica_nr, kod_inst) "
                "VALUES (900, 'SWD', 'Podwykonawca', 'Warszawa', 'Polna 1', '070002')");
    // The code 070002 differs from the message's own 070001, which makes these the cells of a
    // subcontractor.
    const auto cell = [](const char* code, const char* town) {
        return QString(R"(<komorka kod-kom="%1" nazwa="Pracownia" kod-swd="070002" kod-res-8="7950"
                                   miejscowosc="%2" ulica="POLNA 1"/>)")
            .arg(code, town);
    };
    // The same town in other letters is the same institution; a "%" is no pattern.
    ASSERT_TRUE(Import({.cells = cell("S1", "WARSZAWA") + cell("S2", "War%")})) << report.join("\n").toStdString();
    // The join leaves out institution 900, which was inserted without a type. Only "War%" remains:
    // S1 found the existing institution, while S2 had to get a new one, because its "%" did not
    // match "Warszawa". The new row has the branch code 07, as in the message.
    EXPECT_EQ(RowsText("SELECT i.adr_miejsc, i.kod_kasa_ch, t.kod_typu, t.czy_domyslny FROM instytucja i "
                       "JOIN typy_inst t USING (id_inst) WHERE id_inst > 0 ORDER BY id_inst"),
              "War%|07|SWD|0");
    // Cells of a subcontractor become institutions and no units, even with the setting on.
    EXPECT_EQ(RowsText("SELECT count(*) FROM jos"), "0");
}

TEST_F(ContractImport, WithoutUnitsFromCellsTheUserIsAskedFirst)
{
    // Written over the "1" of the constructor, so each import below has to ask.
    WriteSetting("SYSTEM.NFZIMP\\AKT_STRUKT_ORG", 'X', "0");
    ExpectMessage(kQuestion, Answer::No);
    EXPECT_FALSE(Import({}));
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_umowy"), "0");

    // The same generation is accepted now, so the answer No did not count as having read the
    // contract.
    ExpectMessage(kQuestion, Answer::Yes);
    EXPECT_TRUE(Import({})) << report.join("\n").toStdString();
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_umowy"), "1");
    // The contract is stored in full, yet the setting still holds: Yes agrees to go on without
    // units and does not have them made.
    EXPECT_EQ(RowsText("SELECT count(*) FROM jos"), "0");
}

TEST_F(ContractImport, AnEarlierEditionKeepsTheOldSettlementModelAndKnowsNoSubcontractors)
{
    // The cell has a foreign `kod-swd` and the message carries monthly parameters, both of which
    // the newer edition acts on.
    ASSERT_TRUE(Import({.version = "00.02.02",
                        .afterData = R"(<param-mies-umowy miesiac="1" obow-wersje-grup-jgp="1.1"/>)",
                        .cells = R"(<komorka kod-kom="K1" nazwa="Poradnia" kod-swd="070002" kod-res-8="1010"/>)"}))
        << report.join("\n").toStdString();
    EXPECT_EQ(RowsText("SELECT model_rozl FROM ps_umowy"), "0");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_plan_umow"), "12");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_umowy_par_mies"), "0");
    // The foreign code is dropped, so the cell counts as the provider's own and becomes unit K1
    // below.
    EXPECT_EQ(RowsText("SELECT kod_swd FROM komorki_swiadcz"), "");
    EXPECT_EQ(RowsText("SELECT k.kod_nfz FROM jos_kody_nfz k"), "K1");
}

// Tries four refusals after one good import: the same generation, an older one, a plan with a
// repeated month, and a version that the importer does not read. Each must leave a log row and no
// trace of its price 99.00 or its generation.
TEST_F(ContractImport, RefusalsLeaveTheContractAsItWasAndSayWhyInTheLog)
{
    // Generation 6 leaves room for an older number below it and newer ones above.
    ASSERT_TRUE(Import({.generation = 6}));
    const QString imported = ContractTables();
    // A contract read before is refused once its row is written, and the row says so.
    EXPECT_FALSE(Import({.generation = 6, .price = "99.00"}));
    EXPECT_THAT(report, testing::Contains(QString("Umowa była już wczytywana.")));
    // The row of the repeated contract has no contract number, unlike that of an older generation,
    // which does name it.
    EXPECT_EQ(Log(), "O|07/1/11|2011|; B||2011|Umowa była już wczytywana.");
    EXPECT_EQ(ContractTables(), imported);
    // An older generation, a plan that repeats a month, and a version this edition does not read.
    EXPECT_FALSE(Import({.generation = 5, .price = "99.00"}));
    EXPECT_THAT(report, testing::Contains(QString("Wczytano już nowszą wersję umowy.")));
    // Generation 7 is new, so the message gets past the checks of the number and fails only on its
    // plan: month 1 is added again after the twelfth.
    QByteArray repeated = Message({.generation = 7, .price = "99.00"});
    repeated.replace("</poz-planu>",
                     R"(<plan-mies miesiac="1"><plan-mies-akt umowa-cena="1"/></plan-mies></poz-planu>)");
    const QString path = QDir(folder.path()).filePath("repeated.umx");
    WriteFile(path, repeated);
    auto chosen = ChooseImporter("UMX", "3.3", {});
    // This import does not go through the fixture, which would have emptied the lines of the one
    // before.
    report.clear();
    EXPECT_FALSE(
        std::get<ChosenImporter>(chosen).importer->Import(path, [this](ProgressKind kind, const QString& text, int) {
            if (kind <= ProgressKind::Plain)
                report << text;
            return false;
        }));
    // The report's line has no full stop, the log's text has one.
    EXPECT_THAT(report, testing::Contains(QString("Próba modyfikacji umowy bez aneksu")));
    // The importer is made directly, because `ChooseImporter` would pick one that reads 3.3.
    // `TRN_ImportUmowy` gets past no version check with it, and the log row has no contract
    // number.
    const QString newer = QDir(folder.path()).filePath("newer.umx");
    WriteFile(newer, Message({.generation = 8}));
    EXPECT_FALSE(
        MakeImporter<TRN_ImportUmowy>()->Import(newer, [](ProgressKind, const QString&, int) { return false; }));
    // Only the price of generation 6 is found, so none of the refused plans was written, not even
    // in part.
    EXPECT_EQ(RowsText("SELECT DISTINCT umowa_cena FROM ps_plan_umow"), "10");
    EXPECT_EQ(Log(), "O|07/1/11|2011|; B||2011|Umowa była już wczytywana.; "
                     "B|07/1/11|2011|Wczytano już nowszą wersję umowy.; "
                     "B|07/1/11|2011|Próba modyfikacji umowy bez aneksu.; B||2011|Zła wersja pliku importu: 3.3");
    // Each refuses the message as a whole: the format's code, and no line.
    EXPECT_EQ(RowsText("SELECT blad_kod, blad_nr_linii FROM ps_importy_log WHERE status_importu = 'B' "
                       "ORDER BY id_importu"),
              "-1|-1; -1|-1; -1|-1; -1|-1");
}

} // namespace
