/*
 * Checks the export of drug invoices as FZX messages, from database rows to the XML file. A shared
 * fixture prepares the settings and two products; the tests then add the invoices they need, run
 * the export and compare the reported texts, the outcome status and the XML, or its absence. One
 * test drives the activity through the shell, while the others call the exporter directly.
 * Settings and invoices have to be in place before the run, and the fixture's exporter and reports
 * describe only the latest call of Export.
 */
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "payer_export/logic/exporter_factory.h"
#include "payer_export/package.h"
#include "payer_export/pipeline_support.h"
#include "platform/files/files.h"
#include "support/database.h"
#include "support/payer_installation.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

#include <QPlainTextEdit>

using testing::HasSubstr;
using testing::Not;

namespace {

/// Branch 07, provider 070001, installation INST1, working year 2011, and the invoices added one by one.
class DrugInvoices : public DemoTest {
protected:
    DrugInvoices()
    {
        AppCtxGeneral().SetWorkYear(2011);
        SetPayerInstallation("07");
        WriteSetting("SYSTEM.NFZExpImp\\NS_KOMUNIKATU", 'X', "http://swd.example.invalid/1");
        WriteSetting("SYSTEM.NFZExpImp\\NS_NFZ", 'X', "http://nfz.example.invalid/1");
        // The version 1.04 test relies on the difference between the two products: the ean
        // attribute is written for 501 and left out for 502.
        db::Execute(R"(INSERT INTO ps_sl_prod_handl (kod_leku, nazwa, ean) VALUES (501, 'Lek A', '5909990000011'),
                                                                              (502, 'Lek B', NULL))");
    }

    /// An invoice and its positions: number, product, packages, pieces, substance, value.
    int AddInvoice(
        const QString& number, const QString& issued, const QString& nip,
        std::initializer_list<std::tuple<int, int, const char*, const char*, const char*, const char*>> positions,
        const char* deleted = "N")
    {
        // The returned key ties the positions to this row. The number alone does not identify an
        // invoice, as one test stores F/3/2011 twice under different nip values.
        const int id = db::Scalar<int>(R"(INSERT INTO chem_zak_faktura (nr_faktury, nip, data_wyst, usunieta)
                                          VALUES (:0, :1, :2, :3) RETURNING id_fakt)",
                                       number, nip, QDate::fromString(issued, Qt::ISODate), QString(deleted));
        // Amounts are bound as text and cast by the database, so 12.345 arrives as an exact
        // numeric instead of passing through a binary double. The 1.04 test depends on this when
        // it expects that value to round up to 12.35.
        for (const auto& [nr, product, packages, pieces, substance, value] : positions)
            db::Execute(R"(INSERT INTO chem_zak_faktura_poz (id_fakt, nr_poz, kod_prod_handl, ilosc_opak, lb_sztuk,
                                                             ilosc_subst, wartosc)
                           VALUES (:0, :1, :2, CAST(:3 AS numeric), CAST(:4 AS numeric), CAST(:5 AS numeric),
                                   CAST(:6 AS numeric)))",
                        id, nr, product, QString(packages), QString(pieces), QString(substance), QString(value));
        return id;
    }

    /// Runs the version into the folder for March 2011; the file's text, or empty when none was kept.
    QString Export(const QString& version, const QString& from = "2011-03-01", const QString& to = "2011-03-31")
    {
        // Replacing the member destroys the exporter of the previous run. The new one outlives
        // this call because tests ask it afterwards for its status, number and extension.
        exporter = CreateExporter("FZX", version, -1);
        exporter->GetFilters().Find("DTOD")->SetValue(QDate::fromString(from, Qt::ISODate));
        exporter->GetFilters().Find("DTDO")->SetValue(QDate::fromString(to, Qt::ISODate));
        // Without this, messages of an earlier run could satisfy the assertions of a later one.
        reports.clear();
        QString path = folders.Export();
        // The path goes in as the export folder and comes back naming the written file, so it has
        // to be a modifiable variable. If it names no file afterwards, the result is an empty
        // string.
        exporter->Execute(path, [this](ProgressKind kind, const QString& text, int) {
            if (kind != ProgressKind::Percent)
                reports << text;
        });
        return QFileInfo(path).isFile() ? QString::fromUtf8(ReadFile(path)) : QString();
    }
    // HasSubstr does not work on a QString, hence the conversion.
    std::string Reports() const { return reports.join("\n").toStdString(); }

    ExportFolders folders;
    // Null until Export is called.
    std::unique_ptr<IRN_Eksporty> exporter;
    QStringList reports;
};

// Two of the four invoices qualify: F/3 is dated after the period and F/4 is marked deleted with
// T. Both are passed over rather than refused, so the report still shows 0 failures. The fixture's
// exporter and reports stay empty here, and the messages are read from the log widget.
TEST_F(DrugInvoices, TheActivityWritesTheTwoInvoicesOfMarch)
{
    AddInvoice("F/1/2011", "2011-03-04", "1234567890", {{1, 501, "2", "20", "200", "150.00"}});
    AddInvoice("F/2/2011", "2011-03-28", "1234567890", {{1, 502, "1", "10", "50", "80.5"}});
    AddInvoice("F/3/2011", "2011-04-02", "1234567890", {{1, 501, "1", "10", "100", "75"}});
    AddInvoice("F/4/2011", "2011-03-10", "1234567890", {{1, 501, "1", "10", "100", "75"}}, "T");

    RunningShell shell{{TPF_Komunikacja}};
    ASSERT_EQ(shell.Start(2820).ActivityId(), 2820);
    shell.Fill("Data od:", "2011-03-01").Fill("Data do:", "2011-03-31");
    shell.Click("Eksportuj");

    // The widget belongs to the shell, so the pointer must not be used after the shell is gone.
    const auto* log = shell.Widget().findChild<QPlainTextEdit*>();
    ASSERT_NE(log, nullptr);
    const std::string report = log->toPlainText().toStdString();
    EXPECT_THAT(report, HasSubstr("Liczba faktur do wyeksportowania: 2"));
    EXPECT_THAT(report, HasSubstr("Liczba faktur wyeksportowanych poprawnie: 2"));
    EXPECT_THAT(report, HasSubstr("Liczba faktur, które nie zostały wyeksportowane: 0"));
    const QStringList files = folders.Files();
    // An assertion rather than an expectation, because files[0] is read next.
    ASSERT_EQ(files.size(), 1) << report;
    const QString text = QString::fromUtf8(ReadFile(folders.Export() + files[0]));
    // The trailing space limits the count to opening tags.
    EXPECT_EQ(text.count("<faktura "), 2);
    EXPECT_THAT(text.toStdString(), HasSubstr(R"(nr-faktury="F/1/2011")"));
    EXPECT_THAT(text.toStdString(), HasSubstr(R"(nr-faktury="F/2/2011")"));
    // There is no WHERE clause, so the query counts on this run's row being the only one. The
    // value joins status Z and version 1.02.
    EXPECT_EQ(db::Scalar<QString>("SELECT status || komunikat_wersja FROM ps_eksporty"), "Z1.02");
}

TEST_F(DrugInvoices, VersionOneOhFourWritesPricesAndDropsTheInvoicesItCannotBelieve)
{
    // Positions 3, 7 and 9 are written as 1, 2 and 3. The price is the value divided by the
    // packages, to two decimals: 150.00 / 12.345678 gives 12.15, 80.5 / 10 gives 8.05 and 12.345 /
    // 1 gives 12.35. The package count is rounded to five decimals, 12.34568.
    AddInvoice("F/1/2011", "2011-03-04", "1234567890",
               {{3, 501, "12.345678", "20", "200.5", "150.00"},
                {7, 502, "10", "10", "50", "80.5"},
                {9, 501, "1", "5", "10", "12.345"}});
    // No packages: no price can be drawn from the value, and the invoice is refused, not the run.
    AddInvoice("F/2/2011", "2011-03-05", "1234567890", {{1, 501, "0", "10", "50", "80"}});
    // Two packages but one piece, so the invoice is refused. Equal counts pass, as the 10 and 10
    // of F/1 show.
    AddInvoice("F/3/2011", "2011-03-06", "1234567890", {{1, 501, "2", "1", "50", "80"}});
    // The same number from another seller is an invoice of its own.
    AddInvoice("F/3/2011", "2011-03-06", "9876543210", {{1, 501, "1", "2", "50", "80"}});

    const QString text = Export("1;1.04");
    // This message and the next both come from F/2, whose only position has zero packages.
    EXPECT_THAT(Reports(), HasSubstr("Ilość opakowań nie może być równa zero. "));
    EXPECT_THAT(Reports(), HasSubstr("Nie podano ceny opakowania dla pozycji: 1"));
    EXPECT_THAT(Reports(), HasSubstr("Liczba sztuk nie może być mniejsza od ilości opakowań. "));
    EXPECT_THAT(Reports(), HasSubstr("Liczba faktur wyeksportowanych poprawnie: 2"));
    EXPECT_THAT(Reports(), HasSubstr("Liczba faktur, które nie zostały wyeksportowane: 2"));
    // Refused invoices do not change the status of the run.
    EXPECT_EQ(exporter->Outcome().status, 'Z');

    // The export number is taken from the exporter, and the comparison stops at the opening quote
    // of czas-gen, whose value depends on the time of the run.
    const QString number = QString::number(exporter->GetExportNo());
    EXPECT_TRUE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<komunikat typ=\"FZX\" wersja=\"1.04\" "
                                "oddz-nfz=\"07\" kod-swd=\"070001\" id-inst=\"INST1\" nr-gen=\"" +
                                number + "\" czas-gen=\""))
        << text.toStdString();
    EXPECT_THAT(text.toStdString(),
                HasSubstr("<faktura nip=\"1234567890\" nr-faktury=\"F/1/2011\" usunieta=\"N\" data-wyst=\"2011-03-04\">"
                          "\r\n\t<poz-faktury nr-poz=\"1\" kod-prod-handl=\"501\" ilosc-opak=\"12.34568\" "
                          "cena-opak=\"12.15\" lb-sztuk=\"20\" ilosc-subst=\"200.5\" wartosc=\"150\" "
                          "ean=\"5909990000011\"/>\r\n\t<poz-faktury nr-poz=\"2\" kod-prod-handl=\"502\" "
                          "ilosc-opak=\"10\" cena-opak=\"8.05\" lb-sztuk=\"10\" ilosc-subst=\"50\" wartosc=\"80.5\"/>"
                          "\r\n\t<poz-faktury nr-poz=\"3\" kod-prod-handl=\"501\" ilosc-opak=\"1\" cena-opak=\"12.35\" "
                          "lb-sztuk=\"5\" ilosc-subst=\"10\" wartosc=\"12.345\" ean=\"5909990000011\"/>"
                          "\r\n</faktura>"));
    EXPECT_THAT(text.toStdString(), HasSubstr(R"(<faktura nip="9876543210" nr-faktury="F/3/2011")"));
    // A refused invoice leaves no trace in the file. The refused F/3 cannot be checked this way,
    // since the other seller's invoice has the same number.
    EXPECT_THAT(text.toStdString(), Not(HasSubstr("F/2/2011")));
    EXPECT_TRUE(text.endsWith("</faktura>\r\n</komunikat>"));
}

// Zero packages, refused under 1.04, are accepted here, where no price is written. The ean is
// absent too, although product 501 has one.
TEST_F(DrugInvoices, TheOlderVersionsWriteOneOhTwoWithoutPrices)
{
    AddInvoice("F/1/2011", "2011-03-04", "1234567890", {{1, 501, "0", "10", "50", "80"}});
    for (const char* version : {"1;1.01", "1;1.02", "DEFAULT"}) {
        const QString text = Export(version);
        EXPECT_THAT(text.toStdString(), HasSubstr(R"(<komunikat typ="FZX" wersja="1.02" oddz-nfz="07")")) << version;
        EXPECT_THAT(text.toStdString(),
                    HasSubstr(R"(<poz-faktury nr-poz="1" kod-prod-handl="501" ilosc-opak="0" lb-sztuk="10" )"
                              R"(ilosc-subst="50" wartosc="80"/>)"))
            << version;
        EXPECT_EQ(exporter->GetPackageExt(), ".fzx");
    }
}

// The table holds an April invoice, so it is the date range that leaves nothing to export.
TEST_F(DrugInvoices, APeriodWithoutInvoicesWritesNoFile)
{
    AddInvoice("F/3/2011", "2011-04-02", "1234567890", {{1, 501, "1", "10", "100", "75"}});
    EXPECT_EQ(Export("1;1.04"), "");
    EXPECT_THAT(Reports(), HasSubstr("Brak faktur do eksportu."));
    EXPECT_EQ(folders.Files(), QStringList());
}

// The invoice itself is valid, so the blank branch alone stops the run, with status B and no file
// left behind.
TEST_F(DrugInvoices, AHeaderWithoutItsBranchWritesNothing)
{
    AddInvoice("F/1/2011", "2011-03-04", "1234567890", {{1, 501, "1", "10", "100", "75"}});
    WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "");
    EXPECT_EQ(Export("1;1.04"), "");
    EXPECT_THAT(Reports(), HasSubstr("Nie podano identyfikatora podmiotu (instytucji) odbiorcy komunikatu (parametr "
                                     "SYSTEM.WLASCIWY_ODDZIAL_NFZ)"));
    EXPECT_EQ(exporter->Outcome().status, 'B');
    EXPECT_EQ(folders.Files(), QStringList());
}

// Comparing the whole list means that exactly one message is given: a missing date must not also
// bring the complaint about the range.
TEST_F(DrugInvoices, ThePeriodMustBeWhole)
{
    const struct {
        const char* from;
        const char* to;
        const char* refusal;
    } cases[] = {
        {"", "2011-03-31", "Podaj początek okresu w którym wystąpił rozchód leku."},
        {"2011-03-01", "", "Podaj koniec okresu w którym wystąpił rozchód leku."},
        {"2011-04-01", "2011-03-31", "Podaj poprawny zakres dat dla okresu w którym wystąpił rozchód leku."},
    };
    for (const auto& test : cases) {
        const std::unique_ptr<IRN_Eksporty> fzx = CreateExporter("FZX", "1;1.04", -1);
        // As the stored filters hold them.
        fzx->GetFilters().Find("DTOD")->SetValue(QString(test.from));
        // Here the dates are set as text, whereas Export sets them as QDate values.
        fzx->GetFilters().Find("DTDO")->SetValue(QString(test.to));
        QStringList said;
        EXPECT_FALSE(fzx->CanExport([&said](ProgressKind, const QString& text, int) { said << text; }));
        EXPECT_EQ(said, QStringList{test.refusal});
    }
}

} // namespace
