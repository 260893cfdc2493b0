/*
 * Checks the export of hospital statistical cards to XML, from the period codes to the dialog. A
 * period code and a year give the first and last day, and the export writes each stay discharged
 * between them. The export tests share one set of stays, a temporary folder and a fixed clock.
 * They look at the written text, the returned count and the files left in the folder, both after
 * success and after a stop or a failed write. While it is being written the output has the suffix
 * .part, which must be gone in either case.
 */
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/clock.h"
#include "settlement/forms/tools/stat_card_export_dialog.h"
#include "settlement/logic/tools/stat_card_export.h"
#include "support/database.h"
#include "support/screens/form_driver.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace TPF_RozlNfz_FunDod;

namespace {

/// Two stays discharged in March 2012 from a ward whose general book goes into the cards, one of them realising two
/// entries of a waiting list; a third stay was discharged in April.
class StatCardExport : public DatabaseTest {
protected:
    // The stays test the edges of March by discharge: 11 ends on the 31st at 23:00 and counts,
    // while 12 was admitted in March but ends on 1 April and does not. Both waiting list entries
    // are realised by stay 10, the later one inserted first, so the earliest date cannot come out
    // merely by insertion order.
    StatCardExport()
    {
        WriteSetting("SYSTEM.KOD_SWIADCZENIODAWCY", 'X', "12/34");
        WriteSetting("SYSTEM.ID_INSTALACJI", 'X', "7");
        db::Execute(R"(
            UPDATE instytucja SET regon = '123456789', kod_teryt = '3064011' WHERE id_inst = -1;
            INSERT INTO jos (idk_jos, nazwa, kod_resort5) VALUES ('ODD1', 'Oddział wewnętrzny', '004');
            INSERT INTO ksiega (idk_ksiegi, k_typu_ks, nr_ksiegi) VALUES ('KG1', 'GLO', 'G1');
            INSERT INTO ksiega_w_jos (idk_jos, idk_ksiegi, karta_stat_eksport) VALUES ('ODD1', 'KG1', '1');
            INSERT INTO pacjent (id_pac, nazwisko, imiona, plec, data_ur, kod_kasa_ch) VALUES
                (1, 'Nowak', 'Anna', 'K', '1970-01-01', '07'), (2, 'Lis', 'Jan', 'M', '1960-02-02', '099');
            INSERT INTO opieka (id_opi, id_pac, idk_jos, r_wizyty, dt_od, dt_do, dt_skier) VALUES
                (10, 1, 'ODD1', 'H', '2012-03-01 08:00', '2012-03-05 12:00', '2012-02-20'),
                (11, 2, 'ODD1', 'H', '2012-03-10 08:00', '2012-03-31 23:00', NULL),
                (12, 2, 'ODD1', 'H', '2012-03-31 08:00', '2012-04-01 10:00', NULL);
            INSERT INTO hospitalizacja (id_opi, idk_ks_glo, ks_glo_rok, ks_glo_nr, tryb_wypisu, typ_swiadcz_pzh,
                                        kod_jedn_kalk_pzh)
            VALUES (10, 'KG1', 2012, 1, '2', '1', '4000'), (11, 'KG1', 2012, 2, '9', '1', '4000'),
                   (12, 'KG1', 2012, 3, '2', '1', '4000');
            INSERT INTO kolejka (id_kolejki, nazwa) VALUES (1, 'Oddział');
            INSERT INTO plan_przyjecie (id_kolejki, id_pac, dt_rozp, id_opi_realiz) VALUES
                (1, 1, '2012-01-10', 10), (1, 1, '2012-01-05', 10))");
    }

    // The period is dereferenced unchecked, which holds because M03 is a valid code. The sender's
    // 14 digits and the receiver's 9 cover both lengths of REGON.
    static StatCardRequest March(const QString& fileName)
    {
        return {.fileName = fileName,
                .year = 2012,
                .period = *StatCardPeriodOf(2012, "M03"),
                .senderRegon = "12345678901234",
                .receiverRegon = "987654321"};
    }

    static QString Read(const QString& path)
    {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return QString::fromUtf8(file.readAll());
    }

    // Each test has its own folder, removed with the fixture, so file names taken in one test do
    // not affect another.
    QTemporaryDir folder;
    // Half an hour before April, so the month of today is still March.
    FixedClock clock{QDateTime({2012, 3, 31}, {23, 30})};
};

} // namespace

TEST(StatCardPeriods, HalfMonthsMonthsQuartersAndTheYear)
{
    struct Case {
        int year;
        const char* code;
        QDate first;
        QDate last;
        const char* type;
    };
    // Half-months are numbered through the year, two to a month: A03 and A04 are the halves of
    // February, split after the 14th. The second half ends on the 29th in 2012 and on the 28th in
    // 2011. The type differs from the code's letter for half-months (P) and quarters (K).
    for (const Case& c : {Case{2012, "A03", {2012, 2, 1}, {2012, 2, 14}, "P"},
                          Case{2012, "A04", {2012, 2, 15}, {2012, 2, 29}, "P"},
                          Case{2011, "A04", {2011, 2, 15}, {2011, 2, 28}, "P"},
                          Case{2012, "Q2", {2012, 4, 1}, {2012, 6, 30}, "K"},
                          Case{2012, "M12", {2012, 12, 1}, {2012, 12, 31}, "M"},
                          Case{2012, "R", {2012, 1, 1}, {2012, 12, 31}, "R"}}) {
        const std::optional<StatCardPeriod> period = StatCardPeriodOf(c.year, c.code);
        // Stops here on a missing period, since the lines below dereference it.
        ASSERT_TRUE(period) << c.code;
        EXPECT_EQ(period->first, c.first) << c.code;
        EXPECT_EQ(period->last, c.last) << c.code;
        EXPECT_EQ(period->type, c.type) << c.code;
    }
    EXPECT_FALSE(StatCardPeriodOf(2012, "M13"));
    // P is the type of a half-month, not a letter that begins a code.
    EXPECT_FALSE(StatCardPeriodOf(2012, "P1"));
    // The kind follows the length: 14 digits give 9, and 9 digits give 0.
    EXPECT_EQ(RegonKind("12345678901234"), "9");
    EXPECT_EQ(RegonKind("123456789"), "0");
}

TEST_F(StatCardExport, TheStaysOfTheMonthAreWrittenOnceEach)
{
    const QString folderPath = folder.path() + "/";
    // The provider code 12/34 is written with a dash, because a slash would be read as a folder
    // separator.
    EXPECT_EQ(StatCardFileName(folderPath, {2012, 5, 1}), folderPath + "12-34_7_M05_STAT.xml");
    // Creates an empty file under the proposed name, so the next proposal has to add _1.
    QFile(folderPath + "12-34_7_M05_STAT.xml").open(QIODevice::WriteOnly);
    EXPECT_EQ(StatCardFileName(folderPath, {2012, 5, 1}), folderPath + "12-34_7_M05_STAT_1.xml");

    const QString path = folder.filePath("karta.xml");
    // The callback's true lets the export go on, and the returned 2 is the number of cards
    // written.
    EXPECT_EQ(ExportStatCard(March(path), [](int, int) { return true; }), 2);
    const QString xml = Read(path);
    EXPECT_TRUE(xml.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("typ=\"SZP11\"") && xml.contains("wersja=\"1.03\""));
    EXPECT_EQ(xml.count("<mz:pozycja "), 2) << "a stay realising two entries is written once\n" << xml.toStdString();
    EXPECT_TRUE(xml.contains("<mz:kolejka data=\"2012-01-05\"/>")) << "the earliest entry";
    EXPECT_TRUE(xml.contains("platnik=\"00\"")) << "a payer of EU documents";
    EXPECT_TRUE(xml.contains("<mz:podmiot typ=\"9\" symbol=\"12345678901234\"/>")) << xml.toStdString();
    EXPECT_TRUE(xml.contains("<mz:komorka-org regon=\"123456789\" teryt=\"3064011\"/>"));
    EXPECT_TRUE(xml.contains("<mz:przyczyna-zgonu/>")) << "discharged by death, with no causes recorded";
    EXPECT_EQ(xml.count("<mz:zlecenie "), 1);
    EXPECT_FALSE(QFile::exists(path + ".part"));
}

TEST_F(StatCardExport, AStoppedOrUnfinishedExportLeavesNoFileAndSaysSo)
{
    const QString path = folder.filePath("karta.xml");
    // The callback allows the export at 0 written cards and refuses at 1, so it stops between the
    // two stays, with part of the output already produced.
    EXPECT_THROW(ExportStatCard(March(path), [](int written, int) { return written < 1; }), Abort);
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_FALSE(QFile::exists(path + ".part"));

    // A folder in the file's place: the file cannot take its name, which is a failure to write, not a success.
    QDir(folder.path()).mkdir("zajety.xml");
    auto dialog = OpenForm<TfRozlEksportKartyStat>({.allow = Op::Refresh});
    dialog.Fill("Ścieżka do pliku:", folder.filePath("zajety.xml"))
        .Fill("REGON nadawcy:", "123456789")
        .Fill("REGON odbiorcy:", "987654321");
    // The folder counts as an existing file, so the dialog first asks about overwriting. The Yes
    // leads on to the write that fails.
    ExpectMessage("Plik wyjściowy już istnieje", Answer::Yes);
    ExpectMessage("Wystąpił błąd w czasie zapisu raportu.");
    dialog.Click("Eksportuj");
    EXPECT_FALSE(QFile::exists(folder.filePath("zajety.xml.part")));
}

TEST_F(StatCardExport, TheDialogExportsTheMonthOfToday)
{
    auto dialog = OpenForm<TfRozlEksportKartyStat>({.allow = Op::Refresh});
    // Taken from the institution's own row, where the fixture stored this number.
    EXPECT_EQ(dialog.Read("REGON nadawcy:"), "123456789");
    // A path ending in a slash names a folder only; the dialog adds the file name, as the file
    // read below shows.
    dialog.Fill("Ścieżka do pliku:", folder.path() + "/").Fill("REGON odbiorcy:", "987654321");
    EXPECT_EQ(dialog.Read("od"), "2012-03-01") << "the month of today";
    EXPECT_EQ(dialog.Read("do"), "2012-03-31");
    ExpectMessage("Eksport zakończony pomyślnie.");
    dialog.Click("Eksportuj");
    EXPECT_EQ(Read(folder.filePath("12-34_7_M03_STAT.xml")).count("<mz:pozycja "), 2);
    // The receiver is remembered in the settings after the export.
    EXPECT_EQ(ReadSetting("SYSTEM.REGON_ODB_EKSPORT_KART"), "987654321");
}
