/*
 * Runs dictionary messages through the real import path and checks what they leave in the
 * database. The fixture wraps a root and items in a `komunikat`, writes it to a temporary folder,
 * probes the file, lets `ChooseImporter` pick the importer by the probed type and versions, and
 * runs it. Each test first puts known rows and a held version in place, then reads back the
 * dictionary table, the stored version and the newest row of `ps_importy_log`. The checks come in
 * pairs: an accepted message changes items and version together, a refused one changes neither.
 */
#include "payer_import/logic/import_formats.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// The tests share `folder` for the message files, `files` for their numbering and `report` for the
// lines of the latest import alone.
class CentralDictionaries : public DatabaseTest {
protected:
    CentralDictionaries() { SetPayerInstallation(); }

    /// Imports a message of that root and items; true when it was imported whole.
    bool Import(const QString& root, const QString& body)
    {
        // The counter is raised before use, so the first file is `czs1.xml`, the second
        // `czs2.xml`, and a test that imports several messages does not write over an earlier one.
        const QString path = QDir(folder.path()).filePath(QString("czs%1.xml").arg(++files));
        // Root and body go in by one `arg` call, which replaces both places in a single pass, so a
        // percent sign inside the root is not taken for a place to fill.
        WriteFile(path, QString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<komunikat %1>\n%2\n</komunikat>\n")
                            .arg(root, body)
                            .toUtf8());
        const ProbedMessage probed = ProbeMessage(path);
        // The result is either an importer or a text saying why there is none. The second case is
        // marked as a test failure, because returning false alone would look like the refusal that
        // many tests expect.
        auto chosen = ChooseImporter(probed.type, probed.version, probed.subVersion);
        auto* importer = std::get_if<ChosenImporter>(&chosen);
        if (!importer) {
            ADD_FAILURE() << std::get<QString>(chosen).toStdString();
            return false;
        }
        report.clear();
        return importer->importer->Import(
            path,
            [this](ProgressKind kind, const QString& text, int) {
                // The kinds are compared by their order: texts of kinds up to `Plain` are
                // gathered, those of later kinds are left out of `report`.
                if (kind <= ProgressKind::Plain)
                    report << text;
                return false;
            },
            &probed);
    }

    // This is an UPDATE, so it changes nothing unless the parameter's row already exists under
    // that scope: "Y" for the countries, "X" for the institutions.
    static void SetStored(const char* key, const char* scope, const QString& version)
    {
        db::Execute("UPDATE kfg_wart_param SET wartosc = :0 WHERE kod_par_kfg = :1 AND r_obiektu = :2", version, key,
                    scope);
    }

    // The highest `id_importu` is the newest import. `RowsText` puts "|" between columns, so an
    // import without an error text reads "CZS|O|".
    static QString LastLog()
    {
        return RowsText("SELECT komunikat_typ, status_importu, blad_opis FROM ps_importy_log "
                        "ORDER BY id_importu DESC LIMIT 1");
    }

    /// A refusal of the whole message has the format's code and no line.
    static QString LastFailure()
    {
        return RowsText("SELECT blad_kod, blad_nr_linii FROM ps_importy_log ORDER BY id_importu DESC LIMIT 1");
    }

    QTemporaryDir folder;
    QStringList report;
    int files = 0;
};

TEST_F(CentralDictionaries, TheCountriesVersionGuardRefusesWholeAndHoldsTheVersionOnlyWithTheItems)
{
    // Version 4 is held in each case. Kind P passes with 5, the next number, and is refused with
    // 7, which leaves a gap. Kind K passes with the equal 4 and is refused with 3. A version that
    // is not a number gets the text for an older one, even for kind P.
    const std::tuple<QString, QString, bool, QString> cases[] = {
        {"P", "5", true, "5"},
        {"P", "7", false,
         "Import przyrostowy nie może być wykonany, niezgodność wersji, w systemie: 4, importowana: 7"},
        {"K", "3", false, "Import starczej wersji niż już wczytana, w systemie: 4, importowana: 3"},
        {"K", "4", true, "4"},
        {"P", "x", false, "Import starczej wersji niż już wczytana, w systemie: 4, importowana: x"},
    };
    for (const auto& [kind, version, imported, text] : cases) {
        // Both values are set back before each case, since an accepted one changes them: after the
        // first case the held version is 5, and the refusal texts that name 4 would no longer
        // match.
        SetStored("NFZExpImp\\WersjaCZS_KRAJE", "Y", "4");
        db::Execute("UPDATE rum_sl_kraje SET nazwa = 'Niemcy' WHERE kod_kraju = 'DE'");
        EXPECT_EQ(
            Import(
                QString(R"(typ="CZS" wersja="1.1" kod_slow="KRAJE" rodz_dystr="%1" wer_tech="%2")").arg(kind, version),
                R"(<poz_slow operacja="M"><dane_poz kod="DE" kod_krotki="D" nazwa="Republika Federalna Niemiec" status="A"/></poz_slow>
                            <poz_slow operacja="D"><dane_poz kod="XK" nazwa="Kosowo" status="A"/></poz_slow>)"),
            imported)
            << text.toStdString();
        // The name shows whether the items were applied, the next check whether the version moved;
        // they must agree in each case.
        EXPECT_EQ(RowsText("SELECT nazwa FROM rum_sl_kraje WHERE kod_kraju = 'DE'"),
                  imported ? "Republika Federalna Niemiec" : "Niemcy");
        EXPECT_EQ(RowsText("SELECT wartosc FROM kfg_wart_param WHERE kod_par_kfg = 'NFZExpImp\\WersjaCZS_KRAJE'"),
                  imported ? version : "4");
        EXPECT_EQ(LastLog(), imported ? "CZS|O|" : "CZS|B|" + text);
        EXPECT_EQ(LastFailure(), imported ? "|" : "-1|-1");
    }
    // The item for XK came with operation D in the accepted messages too, and its row is still
    // there.
    EXPECT_EQ(RowsText("SELECT nazwa FROM rum_sl_kraje WHERE kod_kraju = 'XK'"), "Kosowo");
}

TEST_F(CentralDictionaries, ACompleteInstitutionListThatIsRefusedLeavesTheMarkingAndTheVersionUndone)
{
    SetStored("NFZIMP\\WERSJACZS_INS_UE", "X", "3");
    // Row 1 matches its item by all codes, row 2 has no `kod_inst_ue` yet, and rows 3 and 4 are
    // alike in country and codes, so the item for CWU3 cannot tell which of them it means.
    db::Execute("INSERT INTO rum_sl_inst_wlas (id_inst_wlas, kod_kraju, kod_inst, kod_inst_ue, nazwa_inst, status_akt) "
                "VALUES ('1', 'DE', 'CWU1', 'DE01', 'AOK', 'A'), ('2', 'AT', 'CWU2', NULL, 'GKK', 'A'), "
                "('3', 'FR', 'CWU3', 'F1', 'CPAM', 'A'), ('4', 'FR', 'CWU3', 'F1', 'CPAM', 'A')");
    const QString items =
        R"(<poz_slow operacja="M"><dane_poz id="CWU1" kod_inst="DE01" kraj="DE" nazwa="AOK Bayern" status="A" data_mod="2021-02-01T10:00:00"/></poz_slow>
        <poz_slow operacja="M"><dane_poz id="CWU2" kod_inst="AT07" kraj="AT" nazwa="ÖGK" status="A"/></poz_slow>
        <poz_slow operacja="M"><dane_poz id="CWU3" kod_inst="F1" kraj="FR" nazwa="CPAM Paris" status="A"/></poz_slow>
        <poz_slow operacja="D"><dane_poz id="CWU9" kod_inst="IT9" kraj="IT" nazwa="ASL Roma" status="A"/></poz_slow>)";
    // The list depends on a version of itself that is not held: refused after its marking and first item.
    EXPECT_FALSE(Import(R"(typ="INS_UE" wersja="1.0" rodz_dystr="K" wer_tech="4")",
                        items + R"(<slow_nadrz kod_slownika="INS_UE" wer_tech="9"/>)"));
    EXPECT_EQ(LastLog(), "CZS|B|Brak poprawnej wersji słownika instytucji właściwych, wymagana: 9");
    EXPECT_EQ(LastFailure(), "-1|-1");
    // One distinct status over all four rows means that none was left marked N by the refused
    // list.
    EXPECT_EQ(RowsText("SELECT string_agg(DISTINCT status_akt, ',') FROM rum_sl_inst_wlas"), "A");
    EXPECT_EQ(RowsText("SELECT nazwa_inst FROM rum_sl_inst_wlas WHERE id_inst_wlas = '1'"), "AOK");
    EXPECT_EQ(RowsText("SELECT wartosc FROM kfg_wart_param WHERE kod_par_kfg = 'NFZIMP\\WERSJACZS_INS_UE'"), "3");

    // The same items under the same version 4, now without the dependency. They can pass because
    // the refusal left the held version at 3.
    ASSERT_TRUE(Import(R"(typ="INS_UE" wersja="1.0" rodz_dystr="K" wer_tech="4")", items))
        << report.join('\n').toStdString();
    EXPECT_EQ(LastLog(), "CZS|O|");
    // AT gains the code it lacked, and IT is added as active though its item has operation D. Both
    // FR rows keep the old name and the N of the marking, because the doubtful item updated
    // neither; the import as a whole still succeeds.
    EXPECT_EQ(
        RowsText("SELECT kod_kraju, kod_inst, kod_inst_ue, nazwa_inst, status_akt, data_mod FROM rum_sl_inst_wlas "
                 "ORDER BY kod_kraju, id_inst_wlas"),
        "AT|CWU2|AT07|ÖGK|A|; DE|CWU1|DE01|AOK Bayern|A|2021-02-01 10:00:00; FR|CWU3|F1|CPAM|N|; "
        "FR|CWU3|F1|CPAM|N|; IT|CWU9|IT9|ASL Roma|A|");
    EXPECT_THAT(report.join('\n'), HasText("Występuje więcej niż jedna instytucja o danych: kraj - FR, kod - F1, "
                                           "CWU - CWU3. Dane nie zostały zaktualizowane."));
    EXPECT_EQ(RowsText("SELECT wartosc FROM kfg_wart_param WHERE kod_par_kfg = 'NFZIMP\\WERSJACZS_INS_UE'"), "4");
}

TEST_F(CentralDictionaries, ProceduresKeepTheirLongDescriptionAndAnOlderFileIsAskedAbout)
{
    db::Execute("INSERT INTO txt (id_txt) VALUES (77)");
    db::Execute(
        "INSERT INTO kod_procmed (klasyf_proc, kod_proc, nazwa, txt_opis) VALUES ('ICD94', '89.00', 'Stara', 77)");
    const QString root = R"(typ="CZS" wersja="1.1" kod_slow="ICD9" rodz_dystr="K" data_pub="%1" data_gen="%2")";
    ASSERT_TRUE(Import(root.arg("2020-01-01", "2020-01-02"),
                       R"(<poz_slow><dane_poz kod="89.00" nazwa="Porada lekarska" wybieralna="T" poziom="3"/></poz_slow>
                          <poz_slow><dane_poz kod="89.01" nazwa=" # #" wybieralna="N" poziom="x"/></poz_slow>)"))
        << report.join('\n').toStdString();
    // Code 89.00 is updated in place: one row, with its `txt_opis` still 77. For 89.01 the name "
    // # #" gives way to the stock text and the level "x" becomes 0. The Latin name repeats the
    // name in both.
    EXPECT_EQ(
        RowsText("SELECT kod_proc, nazwa, poziom, czy_wlasciwy, czy_dopisany, nazwa_lac, txt_opis FROM kod_procmed "
                 "WHERE kod_proc IN ('89.00', '89.01') ORDER BY 1"),
        "89.00|Porada lekarska|3|1|0|Porada lekarska|77; "
        "89.01|Procedura nie określona.|0|0|0|Procedura nie określona.|");

    // The expected question and its answer are set before the import that asks it. The publication
    // date 2019-06-01 is older than the 2020-01-01 imported above, and the answer No turns that
    // into a refusal naming the date.
    ExpectMessage("Próbujesz zaimportować starszy plik z definicją.\r\nWykonać import ?", Answer::No);
    EXPECT_FALSE(Import(root.arg("2019-06-01", "2019-06-02"),
                        R"(<poz_slow><dane_poz kod="89.00" nazwa="Porada" wybieralna="T" poziom="3"/></poz_slow>)"));
    EXPECT_EQ(LastLog(), "CZS|B|Stara wersja pliku importu: data publikacji 2019-06-01");
    EXPECT_EQ(RowsText("SELECT nazwa FROM kod_procmed WHERE kod_proc = '89.00'"), "Porada lekarska");

    // An importer is found for this message, or the fixture would report a failure; it is the
    // importer itself that refuses the ICD10 dictionary.
    EXPECT_FALSE(Import(R"(typ="CZS" wersja="1.1" kod_slow="ICD10")", ""));
    EXPECT_EQ(LastLog(), "CZS|B|Import nieznanego typu słownika.");
}

} // namespace
