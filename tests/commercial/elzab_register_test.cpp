#include "commercial/logic/fiscal/elzab_register.h"
#include "commercial/logic/fiscal/fiscal_settings.h"
#include "data/settings/setting.h"
#include "platform/devices/cash_register_library.h"
#include "platform/values/code_page.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <map>

namespace {

/// The register maker's library as the driver meets it: it reads its files in the current folder and answers in
/// its output file, holding the groups and goods it is given and the cash of its cashiers.
class ScriptedRegisterLibrary : public CashRegisterLibrary {
public:
    // Finds a function under any name but the one that a test puts into missing.
    bool HasFunction(const QString& name) const override { return name != missing; }

    // Logs the call before it checks anything, so calls that fail are recorded too. The result is
    // 0 or an error number: 7 without the configuration, 6 without the input file, 23 for a wrong
    // heading. An answer is written only on success.
    int Call(const QString& function, const QString& inputFile, const QString& outputFile) override
    {
        calls << function;
        folders << QDir::currentPath();
        QFile configuration("konfig.txt");
        if (!configuration.open(QIODevice::ReadOnly))
            return 7;
        lastConfiguration = configuration.readAll();
        QFile input(inputFile);
        if (!input.open(QIODevice::ReadOnly))
            return 6;
        // The files are in DOS code page 852 with CR LF line ends, and three heading lines come
        // before the data.
        QStringList lines = Decode(input.readAll(), CodePage::Dos852).split("\r\n");
        if (lines.mid(0, 3) != QStringList{"#1", "#", "#"})
            return 23;
        lines = lines.mid(3);
        // The line end after the last record leaves an empty string behind, which would otherwise
        // pass for a record.
        lines.removeAll(QString());
        if (failNext) {
            const int failure = failNext;
            // Cleared before returning, so that one call fails and the next succeeds. The failure
            // comes after the files were accepted but before anything is stored.
            failNext = 0;
            return failure;
        }
        // The answer also begins with three heading lines, which the driver has to pass over.
        QStringList answer{"naglowek", "naglowek", "naglowek"};
        if (function == "__ONrUnik")
            answer << "$ELZ\t00000042";
        else if (function == "__ZGrupa")
            groups[lines[0].section('\t', 0, 0).mid(1).toInt()] = lines[0];
        else if (function == "__ZTowar")
            goods[lines[0].section('\t', 0, 0).mid(1).toInt()] = lines[0];
        else if (function == "__KGrupMax")
            groups.clear();
        else if (function == "__KTowMax")
            goods.clear();
        else if (function == "__OIKas")
            for (const auto& [cashier, cash] : cashiers) {
                // Amounts are in hundredths: a cash of 12345 is read back as 123.45, and the 50 as
                // 0.5. The 100 comes back as a count of 1.
                QStringList fields{"$" + QString::number(cashier), "x", QString::number(cash), "100", "50"};
                // Fills the record up to 27 fields, the ones without meaning for the tests being
                // 0.
                while (fields.size() < 27)
                    fields << "0";
                answer << fields.join('\t');
            }
        QFile output(outputFile);
        output.open(QIODevice::WriteOnly);
        output.write(Encode(answer.join("\r\n") + "\r\n", CodePage::Dos852));
        return 0;
    }

    QStringList calls;
    QStringList folders;
    QByteArray lastConfiguration;
    // Keeps the last line received for a group under the number after its dollar sign: "$3", a tab
    // and the name lie under 3. The goods below are kept likewise.
    std::map<int, QString> groups;
    std::map<int, QString> goods;
    std::map<int, qint64> cashiers;
    int failNext = 0;
    QString missing;
};

class ElzabRegister : public DemoTest {
protected:
    // The settings must be written before the device is created from them. The library is already
    // installed by then, since members are built before this body runs.
    ElzabRegister()
    {
        WriteSetting("SYSTEM.FISCAL\\ACTIVE", 'X', "1");
        WriteSetting("SYSTEM.FISCAL\\TYPE", 'X', fiscal::kCashRegister);
        WriteSetting("SYSTEM.FISCAL\\MODEL", 'X', fiscal::kElzab);
        WriteSetting("SYSTEM.FISCAL\\PORT_NR", 'X', "2");
        WriteSetting("SYSTEM.FISCAL\\BAUDRATE", 'X', "19200");
        CreateFiscalDevice();
    }
    // Releases the device while the library still exists, as members are destroyed after this
    // body.
    ~ElzabRegister() override { ReleaseFiscalDevice(); }

    ScriptedRegisterLibrary library;
    // Declared after library, so it is built later and removed earlier than the object it refers
    // to.
    Outside<CashRegisterLibrary> installed{library};
};

} // namespace

TEST(ElzabRegisterLines, AreWrittenAsTheLibraryReadsThem)
{
    // Names are filled with blanks to 19 characters: 7 letters and 12 blanks here.
    EXPECT_EQ(TFiscal_ElzabKasa::GroupLine({.name = "Zabiegi", .number = 7}), "$7\tZabiegi" + QString(12, ' '));
    // The VAT letter B becomes 2, department 3 follows it, and the price of 150 is written as
    // 15000 grosze.
    EXPECT_EQ(TFiscal_ElzabKasa::GoodsLine(
                  {.price = 150, .name = "Wizyta", .departmentNumber = 3, .goodsNumber = 15, .vatLetter = "B"}),
              "$15\tWizyta" + QString(12, ' ') + " \t2\t3\t0\t0\t0\t0\t15000\t0\t0\t0\t0\t1\t0");
    // A tab separates fields, so one inside a name is turned into a blank; otherwise the fields
    // after it would shift. The letter G becomes 7.
    EXPECT_EQ(TFiscal_ElzabKasa::GoodsLine(
                  {.price = 1, .freePrice = true, .name = "Zastrzyk\tx", .goodsNumber = 1, .vatLetter = "G"})
                  .section('\t', 1, 2),
              "Zastrzyk x         \t7");
    EXPECT_EQ(TFiscal_ElzabKasa::LibraryError(48), "Brak papieru");
    // A number without a text of its own is still reported, as the number itself.
    EXPECT_EQ(TFiscal_ElzabKasa::LibraryError(300), "Błąd nr 300");
}

TEST_F(ElzabRegister, IsProgrammedAndReadsItsCashiersInAPrivateFolderThatIsGoneAfterwards)
{
    IFiscalKasa& cashRegister = RequireFiscalCashRegister();
    // The work folder is known to the ELZAB driver but not to the general interface, hence the
    // cast.
    auto& driver = dynamic_cast<TFiscal_ElzabKasa&>(cashRegister);
    EXPECT_FALSE(cashRegister.IsConnected());
    cashRegister.Open();
    // The library answers with prefix and number as two fields, which the driver joins.
    EXPECT_EQ(cashRegister.GetUniqueNumber(), "ELZ00000042");
    const QString folder = driver.WorkFolder();
    EXPECT_TRUE(QFileInfo(folder).fileName().startsWith("tvelzab"));
    // Nobody else may read or put files into the folder where the library's files lie.
    EXPECT_EQ(QFileInfo(QFileInfo(folder).path()).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions());
    // Port 2 and speed 19200 come from the settings that the fixture wrote.
    EXPECT_EQ(library.lastConfiguration, "$1\tCOM2:19200:MUX0:1\t3000");

    // The error for group 100 is thrown although group 3 was stored. Each entry keeps its own
    // outcome, so the caller can see which one failed.
    TListaDzialow groups{{.name = "Zabiegi", .number = 3}, {.name = "Za daleko", .number = 100}};
    EXPECT_EQ(ErrorOf([&] { cashRegister.ProgramDepartments(groups); }), "Numer grupy musi być z zakresu 1 - 99.");
    EXPECT_TRUE(groups[0].stored);
    EXPECT_EQ(groups[1].status, "Numer grupy musi być z zakresu 1 - 99.");
    TListaTowarow goods{{.price = 150, .name = "Wizyta", .departmentNumber = 3, .goodsNumber = 15, .vatLetter = "B"}};
    cashRegister.ProgramGoods(goods);
    EXPECT_TRUE(goods[0].stored);
    EXPECT_EQ(library.groups.at(3), TFiscal_ElzabKasa::GroupLine(groups[0]));
    EXPECT_EQ(library.goods.at(15), TFiscal_ElzabKasa::GoodsLine(goods[0]));

    // The library refuses the next call with 109, which the driver turns into the text about the
    // price. The article must not be marked as stored.
    library.failNext = 109;
    TListaTowarow dear{{.price = 999, .name = "Operacja", .departmentNumber = 3, .goodsNumber = 16, .vatLetter = "B"}};
    EXPECT_EQ(ErrorOf([&] { cashRegister.ProgramGoods(dear); }), "Błąd wywołania funkcji kasy: Za duża cena.");
    EXPECT_FALSE(dear[0].stored);

    library.cashiers = {{1, 12345}, {2, 0}};
    const TListaRaportowKasjera reports = cashRegister.GetCashierReports();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].cashierNumber, 1);
    EXPECT_EQ(reports[0].cash, *Decimal::Parse("123.45"));
    EXPECT_EQ(reports[0].cashIns, 1);
    EXPECT_EQ(reports[0].cashOuts, *Decimal::Parse("0.5"));
    EXPECT_FALSE(cashRegister.GetRegisterReport());

    cashRegister.ClearGoods();
    cashRegister.ClearDepartments();
    EXPECT_TRUE(library.goods.empty());
    EXPECT_TRUE(library.groups.empty());
    // The library reads its files from the current folder, so the driver has to switch there for
    // its calls. Canonical paths are compared because the same folder may be reached through a
    // link.
    for (const QString& callFolder : library.folders)
        EXPECT_EQ(QDir(callFolder).canonicalPath(), QDir(folder).canonicalPath());
    // The switch is undone after a call, so the rest of the program keeps its own current folder.
    EXPECT_NE(QDir::currentPath(), folder);

    cashRegister.Close();
    EXPECT_FALSE(QFileInfo::exists(folder));
    EXPECT_FALSE(cashRegister.IsConnected());

    // Opening already calls the library, so a failure shows there. Close must also work after such
    // a failed opening.
    library.failNext = 300;
    EXPECT_EQ(ErrorOf([&] { cashRegister.Open(); }), "Błąd wywołania funkcji kasy: Błąd nr 300.");
    cashRegister.Close();
}

TEST_F(ElzabRegister, TestsItsConnectionAndWithoutTheLibraryIsNotConnected)
{
    IFiscal& device = *FiscalDevice();
    ExpectMessage("Prawidłowe połączenie z kasą o numerze ELZ00000042.");
    EXPECT_TRUE(device.TestConnection(IFiscal::Report::WithMessage));
    // The test opens a connection of its own and closes it again.
    EXPECT_FALSE(device.IsConnected());
    const QString first = library.folders.back();
    device.TestConnection(IFiscal::Report::Silently);
    // A new connection gets a new folder; the former one is not used again.
    EXPECT_NE(library.folders.back(), first);

    // Opening alone does not read cashiers, yet it fails when that function is lacking, so the
    // fault shows at once and not in the middle of work.
    library.missing = "__OIKas";
    EXPECT_EQ(ErrorOf([&] { device.Open(); }), "Nie znaleziono funkcji __OIKas w bibliotece WinIP.dll.");
}

// Uses the plain fixture, which installs no scripted library.
TEST_F(DemoTest, WithoutTheMakersLibraryAnElzabRegisterCannotBeOpened)
{
    TFiscal_ElzabKasa cashRegister;
    EXPECT_EQ(ErrorOf([&] { cashRegister.Open(); }),
              "Nie można załadować biblioteki WinIP.dll: biblioteka producenta kasy nie jest zainstalowana.");
    EXPECT_FALSE(cashRegister.IsConnected());
}
