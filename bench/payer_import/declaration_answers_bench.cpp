// The answers and imports of declarations at the volumes of a month, beside the same rows moved by COPY: the
// verification and the confirmation of 100,000 declarations (each with a contract position, every tenth with a
// problem) and a sheet of 60,000 new patients from another system, each with a doctor's declaration.
#include "bench/support/copy_floor.h"
#include "bench/support/measure.h"
#include "payer_import/logic/spreadsheet_rows.h"
#include "support/workbooks.h"
#include "tests/payer_import/payer_answer_fixture.h"

#include <QFile>

#include <array>

namespace {

constexpr int kDeclarations = 100'000;
constexpr int kRows = 60'000;

/// A valid PESEL of someone born on `born`, with the serial `serial`.
QString PeselOf(const QDate& born, int serial)
{
    const QString digits = born.toString("yyMMdd") + QString::number(serial).rightJustified(4, u'0');
    static const int weights[] = {1, 3, 7, 9, 1, 3, 7, 9, 1, 3};
    int sum = 0;
    for (int i = 0; i < 10; ++i)
        sum += digits[i].digitValue() * weights[i];
    return digits + QString::number((10 - sum % 10) % 10);
}

class DeclarationVolumes : public PayerAnswer {
protected:
    /// The answer of `type` to the benchmark's declarations: `opening`, then each declaration by `declaration` (its id
    /// for %1, and `problem` for %2 in every tenth), then `closing`.
    QString WriteMessage(const char* type, const QString& opening, const QString& declaration, const QString& problem,
                         const QString& closing) const
    {
        const QString path = QDir(folder.path()).filePath("odp.xml");
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        const QByteArray message = Message(type, "5", "1.5", 1, "@");
        const qsizetype at = message.indexOf('@');
        file.write(message.left(at));
        file.write((opening + "\n").toUtf8());
        for (int id = 1; id <= kDeclarations; ++id)
            file.write((declaration.arg(5000000 + id).arg(id % 10 == 0 ? problem : QString()) + "\n").toUtf8());
        file.write(closing.toUtf8());
        file.write(message.mid(at + 1));
        return path;
    }

    /// Imports the message at `path` as the import window does, by the importer of its type and version.
    static bool ImportMessage(const QString& path)
    {
        const ProbedMessage probed = ProbeMessage(path);
        auto chosen = std::get<ChosenImporter>(ChooseImporter(probed.type, probed.version, probed.subVersion));
        return chosen.importer->Import(
            path, [](ProgressKind, const QString&, int) { return false; }, &probed);
    }
};

TEST_F(DeclarationVolumes, VerificationOf100000Declarations)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the answer is the same on both clinics";
    db::Execute(R"(
        INSERT INTO poz_deklaracja (lid_dekl, nr_inst_rum, nr_wersji, typ_dekl, id_pac_podop, st_exp)
        SELECT 5000000 + n, 'INST1', 1, 'L', (SELECT max(id_pac) FROM pacjent), 'W'
          FROM generate_series(1, :0) n)",
                kDeclarations);
    // The statistics that the server gathers by itself in a clinic, as for the confirmation below.
    db::Execute("ANALYZE poz_deklaracja");
    const QString path = WriteMessage(
        "Z_WDP",
        R"(<raport-weryf-dekl-poz id-weryf="70" umowa="07/1/11" rok="2011" miesiac="3" mom-weryf="2011-04-01T10:00:00" zakres-pozyc="C" id-inst="INST1"><deklaracje typ-dekl="L"/>)",
        R"(<weryf-dekl-poz id-dekl="%1" wersja="1" status-weryf="Z">%2<pozycja-umowy prod-kontr="01.0010.080.01" wyroznik="1" prod-jedn="J1"/></weryf-dekl-poz>)",
        R"(<problem-dekl waga="B" kod="W01" opis="Pacjent nie żyje"/>)", "</raport-weryf-dekl-poz>");
    const Measurement imported = Measure(
        "payer_import: Z_WDP verification of 100,000 declarations", [&] { ASSERT_TRUE(ImportMessage(path)); },
        {.count = 3, .before = [] {
             db::Execute("DELETE FROM ps_importy_log; DELETE FROM poz_weryf_nagl; "
                         "UPDATE poz_deklaracja SET pozycje_umowy = NULL, id_weryfikacji = NULL, kod_prod = NULL");
         }});
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM poz_weryf_wyniki WHERE kod_problemu = 'W01'"), kDeclarations / 10);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM poz_deklaracja WHERE kod_prod = '01.0010.080.01'"), kDeclarations);

    // The floor: the report, a verdict for each declaration and each declaration as the verification left it.
    ReportImportJob("payer_import: Z_WDP verification of 100,000 declarations", kDeclarations, imported,
                    {{{"report", "poz_weryf_nagl", "true"},
                      {"verdicts", "poz_weryf_wyniki", "true"},
                      {"declarations", "poz_deklaracja", "lid_dekl > 5000000"}}});
}

TEST_F(DeclarationVolumes, ConfirmationOf100000Declarations)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the answer is the same on both clinics";
    db::Execute(R"(
        INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac, lista_akt, nr_wersji, st_exp)
        VALUES ('D', 2011, '07/1/11', 3, 'L', 70, 'W'))");
    db::Execute(R"(
        INSERT INTO poz_deklaracja (lid_dekl, nr_inst_rum, nr_wersji, typ_dekl, id_pac_podop, st_exp, kod_prod,
                                    wyroznik, prod_jedn)
        SELECT 5000000 + n, 'INST1', 1, 'L', (SELECT max(id_pac) FROM pacjent), 'W', '01.0000.000.01', 1, 'J1'
          FROM generate_series(1, :0) n)",
                kDeclarations);
    // The statistics that the server gathers by itself in a clinic, which the benchmark's server does not: without
    // them a batch's join would read the whole table.
    db::Execute("ANALYZE poz_deklaracja");
    const QString path = WriteMessage(
        "P_DEK",
        R"(<potw-spraw-rozlicz-dekl-poz umowa="07/1/11" rok="2011" miesiac="3" wersja="70" id-inst="INST1"><deklaracje typ-dekl="L"/><potw-poz-spraw>)",
        R"(<potw-dekl-poz id-dekl="%1" wersja="1">%2<pozycja-umowy prod-kontr="01.0010.080.01" wyroznik="2" prod-jedn="J2"/></potw-dekl-poz>)",
        R"(<problem waga="B" kod="D01" opis="Brak uprawnień"/>)", "</potw-poz-spraw></potw-spraw-rozlicz-dekl-poz>");
    const Measurement imported = Measure(
        "payer_import: P_DEK confirmation of 100,000 declarations", [&] { ASSERT_TRUE(ImportMessage(path)); },
        {.count = 3, .before = [] {
             db::Execute(
                 "DELETE FROM ps_importy_log; DELETE FROM ps_imp_tekst; UPDATE poz_sprawozdania SET st_exp = 'W'; "
                 "UPDATE poz_deklaracja SET st_exp = 'W', kod_prod = '01.0000.000.01', wyroznik = 1, "
                 "prod_jedn = 'J1'");
         }});
    EXPECT_EQ(RowsText("SELECT st_exp, count(*) FROM poz_deklaracja WHERE kod_prod = '01.0010.080.01' "
                       "GROUP BY st_exp ORDER BY 1"),
              QString("B|%1; P|%2").arg(kDeclarations / 10).arg(kDeclarations - kDeclarations / 10));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_imp_tekst WHERE r_obiektu = 'D' AND kod = 'D01'"),
              kDeclarations / 10);

    // The floor: each declaration as the confirmation left it, the payer's texts of its problems and the report.
    ReportImportJob("payer_import: P_DEK confirmation of 100,000 declarations", kDeclarations, imported,
                    {{{"report", "poz_sprawozdania", "umowa_nr = '07/1/11' AND umowa_rok = 2011 AND miesiac = 3"},
                      {"texts", "ps_imp_tekst", "true"},
                      {"declarations", "poz_deklaracja", "lid_dekl > 5000000"}}});
}

TEST_F(DeclarationVolumes, SheetOf60000Patients)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the sheet is the same on both clinics";
    db::Execute("INSERT INTO lekarz (nazwisko, imie, pesel) VALUES ('Lis', 'Jan', '60010112342')");
    db::Execute(R"(
        INSERT INTO teryt (kod, nazwa, rodzaj) VALUES ('99', 'MAZOWIECKIE', 'W'), ('9901011', 'Brzozowo', 'G');
        INSERT INTO miejscowosc (kod_miejsc, kod_gminy, nazwa)
        SELECT '90' || lpad(n::text, 5, '0'), '9901011', 'Wieś ' || n FROM generate_series(1, 20) n)");
    TestSheet sheet{"Arkusz1", {}};
    for (const TPF_Komunikacja_ImportXLS::SheetColumn& column : TPF_Komunikacja_ImportXLS::SheetLayout())
        sheet.cells[{6, column.column}] = column.headers.front();
    for (int row = 0; row < kRows; ++row) {
        const QString pesel = PeselOf(QDate(1930, 1, 1).addDays(row % 25'000), 1000 + row / 25'000);
        sheet.Row(7 + row,
                  {pesel,
                   "Nowak",
                   "Jan",
                   {},
                   "7",
                   "1",
                   "2011-03-01",
                   "00-001",
                   QString("Wieś %1").arg(row % 20 + 1),
                   "Polna",
                   "1",
                   {},
                   "Brzozowo",
                   "Powiat",
                   "Mazowieckie",
                   {},
                   "1",
                   {},
                   "60010112342"},
                  4);
    }
    const QString file = WriteWorkbook("pacjenci.xls", {sheet});
    const Measurement imported =
        Measure("payer_import: sheet of 60,000 patients",
                [&] { ASSERT_TRUE(TPF_Komunikacja_ImportXLS::ImportFiles({file}, {.line = [](const QString&) {}})); },
                {.count = 3, .before = [] {
                     db::Execute("DELETE FROM poz_deklaracja; DELETE FROM pacjent WHERE nazwisko = 'Nowak'");
                 }});
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM poz_deklaracja WHERE id_pers IS NOT NULL"), kRows);
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pacjent WHERE kod_miejsc LIKE '90%'"), kRows);

    // The floor: the patients and their declarations.
    ReportImportJob("payer_import: sheet of 60,000 patients", kRows, imported,
                    {{{"patients", "pacjent", "nazwisko = 'Nowak'"}, {"declarations", "poz_deklaracja", "true"}}});
}

} // namespace
