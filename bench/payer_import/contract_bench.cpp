// The contract of a clinic with 200 products, 40 cells and twelve months, each product planned at every cell: plan
// rows and plan cells a second, statements, and the same plan cells moved by COPY.
#include "bench/support/bare_libpq.h"
#include "bench/support/measure.h"
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_import/logic/import_formats.h"
#include "support/database.h"
#include "support/payer_installation.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

constexpr int kProducts = 200;
constexpr int kCells = 40;
constexpr int kMonths = 12;
// One plan row per product and month: 200 × 12 = 2,400. With 40 cells each, that makes 96,000 plan
// cells. The benchmark names spell this figure out by hand, so change them together with the
// constants.
constexpr int kPlanRows = kProducts * kMonths;
constexpr int kPlanCells = kPlanRows * kCells;

// Builds the message in order: the cells, the dictionaries, then the plan, which refers back to
// both by code. The numbers after K and P must therefore stay the same in every loop.
void WriteContract(const QString& path)
{
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="UMX" wersja="3.3" oddz-nfz="07" kod-swd="070001" nr-gen="1" czas-gen="2011-01-05T10:00:00" rok="2011">
<umowa rodzaj-info="U"><komorki>
)");
    for (int cell = 0; cell < kCells; ++cell)
        file.write(QString(R"(<komorka kod-kom="K%1" nazwa="Komórka %1" kod-swd="070001" kod-res-7="%1" kod-res-8="1010"
                              kod-poczt="00950" miejscowosc="Warszawa" ulica="Polna %1"/>)"
                           "\n")
                       .arg(cell)
                       .toUtf8());
    file.write("</komorki><slowniki><jedn-rozlicz kod=\"PKT\" nazwa=\"punkt\"/>\n");
    // Each product gets a unit and a package of its own under the same number: product 7 is P7
    // with unit J7 and package 7, the id that its planned months name.
    for (int product = 0; product < kProducts; ++product)
        file.write(
            QString(R"(<prod-kontr kod-prod="P%1" nazwa="Produkt %1" kod-jedn-rozlicz="PKT"/><param-kontr plec="K"/>
<prod-jedn kod-jedn="J%1" nazwa="Jednostka %1"/><param-jedn icd9="T"/>
<pakiet id-pakietu="%1" nazwa="Pakiet %1" kod-prod="P%1"><poz-pak kod-jedn="J%1" waga-baz="1" wsp="1" waga-efekt="1"/></pakiet>
)")
                .arg(product)
                .toUtf8());
    file.write(R"(</slowniki>
<dane-umowy kod-umowy="07/1/11" data-podpisania="2010-12-20" data-od="2011-01-01" data-do="2011-12-31"/><plan>
)");
    for (int product = 0; product < kProducts; ++product) {
        QByteArray position =
            QString(R"(<poz-planu kod-pozycji="%1" kod-prod-kontr="P%1" wyroznik="1">)").arg(product).toUtf8();
        for (int cell = 0; cell < kCells; ++cell)
            position += QString(R"(<komorka-poz-planu kod-kom="K%1"/>)").arg(cell).toUtf8();
        for (int month = 1; month <= kMonths; ++month) {
            // Chained arg() calls fill the lowest marker left, so the month has to come before the
            // product. The plan-mies element stays open here to take in the cells' quantities.
            position +=
                QString(
                    R"(<plan-mies miesiac="%1"><plan-mies-akt umowa-liczba="100" umowa-cena="10.00" id-pakietu="%2"/>)")
                    .arg(month)
                    .arg(product)
                    .toUtf8();
            for (int cell = 0; cell < kCells; ++cell)
                position += QString(R"(<plan-mies-kom-akt kod-kom="K%1" komorka-liczba="2.5"/>)").arg(cell).toUtf8();
            position += "</plan-mies>";
        }
        file.write(position + "</poz-planu>\n");
    }
    file.write("</plan></umowa></komunikat>\n");
}

// Empties both tables whole, whichever contract the rows belong to, so that each run starts with
// no contract and no import journal.
void Forget()
{
    db::Execute("DELETE FROM ps_importy_log");
    db::Execute("DELETE FROM ps_umowy");
}

} // namespace

TEST_F(DatabaseTest, ImportOfAContractOf200ProductsAt40Cells)
{
    if (!IsLargeRun())
        GTEST_SKIP() << "the message is the same on both clinics";
    SetPayerInstallation();
    AppCtxGeneral().SetWorkYear(2011);
    WriteSetting("SYSTEM.NFZIMP\\AKT_STRUKT_ORG", 'X', "1");
    const QTemporaryDir folder;
    const QString path = QDir(folder.path()).filePath("umowa.umx");
    // Written once, ahead of the measured runs, which all read this same file; the folder must
    // outlive them, as it is deleted with its object.
    WriteContract(path);

    const Measurement imported =
        Measure("payer_import: a contract of 200 products, 40 cells and 12 months (96,000 plan cells)",
                [&] {
                    // A failed ASSERT leaves only this lambda, not the test.
                    auto chosen = ChooseImporter("UMX", "3.3", {});
                    ASSERT_TRUE(std::get<ChosenImporter>(chosen).importer->Import(path, {}));
                },
                {.count = 3, .before = Forget});
    // The count has no filter: after three runs it must still be 96,000, not 288,000.
    ASSERT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_plan_miejsca"), kPlanCells);
    // 2,400 + 96,000 = 98,400, so 5,000 a second means at most 19.68 seconds, and one statement
    // per hundred means 984.
    const double rows = kPlanRows + kPlanCells;
    ReportFigure("payer_import: contract plan rows and cells a second (at least 5,000)",
                 rows / (imported.milliseconds / 1000.0));
    ReportFigure("payer_import: contract statements for 100 plan rows and cells (at most 1)",
                 imported.statements * 100.0 / rows);

    // Prepared before the measurement, so that the time is COPY's alone. Fields follow the column
    // list below, separated by tabs: product 7, month 3, cell 12 ends in 7, P7, 1, 3, K12, 2.5.
    QByteArray copied;
    for (int product = 0; product < kProducts; ++product)
        for (int month = 1; month <= kMonths; ++month)
            for (int cell = 0; cell < kCells; ++cell)
                copied +=
                    QString("2011\t07/1/11\t%1\tP%1\t1\t%2\tK%3\t2.5\n").arg(product).arg(month).arg(cell).toUtf8();
    BareLibpq bare;
    const Measurement floor = Measure(
        "payer_import: the same 96,000 plan cells through COPY",
        [&] {
            bare.Copy("COPY ps_plan_miejsca (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, kod_nfz, "
                      "komorka_liczba) FROM STDIN",
                      copied);
        },
        {.count = 3, .before = [] { db::Execute("DELETE FROM ps_plan_miejsca"); }});
    // The import's time covers the whole message, the COPY's only the cells: 6 seconds against 2
    // would give 3.
    ReportFigure("payer_import: the contract to its plan cells through COPY (aim 3)",
                 imported.milliseconds / floor.milliseconds);
}
