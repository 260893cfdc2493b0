// A month of the clinic settled through the whole program, by keyboard and by captions, by the demo clinic's
// settlement clerk and its family doctor. A visit is completed on the settlement form, a dental chart drawn in a visit
// and a hospital stay settled on its screen; the month's services go to the payer compressed, encrypted and mailed;
// the payer's receipt, its answer on the services and its bill template come back by mail, as the payer writes them,
// and are read from the mailbox; the month's bill is made from the template, approved, printed and exported. A month
// of the old model is marked into its report, its settlement sent, the payer's answer read and the report closed. The
// employer is billed for its staff's services. The family doctor's list of declarations goes to the payer with its
// report, and the payer's confirmation of it comes back by mail.
#include "app/packages.h"
#include "core/app_context.h"
#include "data/db.h"
#include "data/payer_encryption.h"
#include "data/settings/secret_setting.h"
#include "data/settings/setting.h"
#include "payer_export/pipeline_support.h"
#include "platform/files/files.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "settlement/forms/positions/position_dialog.h"
#include "support/contract_2010.h"
#include "support/local_server.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/payer_keys.h"
#include "support/screens/form_driver.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QRegularExpression>

using testing::HasSubstr;

namespace {

/// The month in which the demo clinic's cardiologist saw the most patients: a month that has ended before one that has
/// not, and one of this year's contract before one of last year's. Early in January only last year's have ended.
struct Month {
    int year = 0;
    int month = 0;
};
Month BusiestMonth()
{
    const std::optional<db::Row> busiest = db::FirstRow(R"(
        SELECT CAST(extract(YEAR FROM o.dt_od) AS integer) AS year, CAST(extract(MONTH FROM o.dt_od) AS integer) AS month
          FROM opieka o JOIN ps_rozliczenia r USING (id_opi)
         WHERE o.dt_od >= date_trunc('year', current_date) - interval '1 year'
         GROUP BY 1, 2
         ORDER BY max(o.dt_od) < date_trunc('month', current_date) DESC, 1 DESC, count(*) DESC, 2 LIMIT 1)");
    return busiest ? Month{(*busiest)["year"].AsInt(), (*busiest)["month"].AsInt()} : Month{};
}

/// The payer's answers, as its branch writes them, to the services message `sent`.
QByteArray Answer(const QString& type, const QString& version, const QString& subVersion, const QString& body,
                  int generation)
{
    return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat xmlns="http://www.nfz.gov.pl/xml/komunikat" xmlns:nfz="http://www.nfz.gov.pl/xml/wersja" typ="%1"
 wersja="%2" nfz:wersja="%3" id-odb="70001234" id-inst-odb="1" id-nad="01" nr-gen="%5" czas-gen="%6T12:30:00"
 info-aplik-nad="Oddział">
<swiadczeniodawca id-swd="70001234" id-inst="1"/>
%4
</komunikat>
)")
        .arg(type, version, subVersion, body)
        .arg(generation)
        .arg(Today().toString(Qt::ISODate))
        .toUtf8();
}

/// The receipt of the services message and the confirmation of every episode and position in it.
std::vector<QByteArray> AnswersTo(const QByteArray& sent)
{
    const QString text = QString::fromUtf8(sent);
    const QRegularExpressionMatch header =
        QRegularExpression(R"re(<komunikat [^>]*typ="SWIAD"[^>]* wersja="([^"]+)"[^>]* nr-gen="(\d+)")re").match(text);
    EXPECT_TRUE(header.hasMatch()) << text.left(400).toStdString();
    QString episodes;
    for (const QString& episode : text.split("<zestaw-swiadczen ").mid(1)) {
        const QString id = QRegularExpression(R"re(id-zest-swiad="([^"]+)")re").match(episode).captured(1);
        const QString version = QRegularExpression(R"re( nr-wersji="([^"]+)")re").match(episode).captured(1);
        QString positions;
        auto found = QRegularExpression(R"re(id-poz-rozlicz="([^"]+)" nr-wersji-pr="([^"]+)")re").globalMatch(episode);
        while (found.hasNext()) {
            const auto position = found.next();
            positions +=
                QString(
                    R"(<potw-swiadcz id-swiad="%1"><potw-pozycji-rozl id-poz-rozlicz="%1" nr-wersji-pr="%2" stat-imp-d-poz-rozl="0" stat-wal-d-poz-rozl="1" stat-wer-d-med="1"/></potw-swiadcz>)")
                    .arg(position.captured(1), position.captured(2));
        }
        episodes +=
            QString(
                R"(<potw-zest-swiad id-zest-swiad="%1" nr-wersji="%2" stat-imp-d-med="0" stat-wal-d-med="1" stat-imp-d-rozl="0">%3</potw-zest-swiad>)")
                .arg(id, version, positions) +
            "\n";
    }
    const QString receipt =
        QString(R"(<potw-komun typ="SWIAD" wersja="%1" id-nad="70001234" nr-gen="%2" czas-gen="%3T10:00:00"/>)")
            .arg(header.captured(1).section(';', 0, 0), header.captured(2), Today().toString(Qt::ISODate));
    return {Answer("P_ODB", "1", "", receipt, 901),
            Answer("P_SWI", "6", "4.0", "<potw-danych>\n" + episodes + "</potw-danych>", 902)};
}

/// The payer's bill template for the confirmed positions of the month, as the branch sends it once the month is
/// settled: the positions grouped by the contract's product and price.
QByteArray TemplateOf(const QString& contract, int year, int month)
{
    QString products;
    for (const db::Row& product : db::Rows(R"(
             SELECT kod_prod, wyroznik, umowa_cena, sum(krotnosc * waga_efekt) AS jednostki,
                    string_agg(format('<poz-swiad id-poz-rozl="%s" nr-wersji-pr="%s" lb-jedn-rozlicz="%s"/>',
                                      id_rozliczenia, nr_wersji, krotnosc * waga_efekt), '' ORDER BY id_rozliczenia)
                        AS pozycje
               FROM ps_rozliczenia WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 AND status_potw = 'Z'
              GROUP BY 1, 2, 3 ORDER BY 1, 2, 3)",
                                           year, contract, month)) {
        const Decimal units = product["jednostki"].AsDecimal(), price = product["umowa_cena"].AsDecimal();
        products +=
            QString(
                R"(<poz-umowy zakres-swiadcz="%1" wyroznik="%2"><poz-umowy-ilosc cena-stawka="%3" lb-jedn-rozlicz="%4" oplata-plat="%5">%6</poz-umowy-ilosc></poz-umowy>)")
                .arg(product["kod_prod"].AsString(), product["wyroznik"].AsString(), price.ToPlainString(),
                     units.ToShortestString(), (units * price).ToPlainString(), product["pozycje"].AsString()) +
            "\n";
    }
    EXPECT_FALSE(products.isEmpty());
    QByteArray message = Answer(
        "R_UMX", "2", "",
        QString(
            R"(<umowa nr-umowy="%1"><szablon-rach id-szablonu="7001" typ-rach="1" typ-dok="1" rok="%2" miesiac="%3">)")
                .arg(contract)
                .arg(year)
                .arg(month) +
            products + "</szablon-rach></umowa>",
        903);
    return message.replace("<komunikat ", R"(<komunikat rodz-nalicz="0" id-nalicz="1" )");
}

/// The payer's settlement of every position of the settlement message `sent`, on one bill template.
QByteArray SettlementOf(const QByteArray& sent, int year, int month)
{
    QString positions;
    for (const QString& position : QString::fromUtf8(sent).split("<nfz:pozycja ").mid(1)) {
        const auto attribute = [&](const char* name) {
            return QRegularExpression(QString(R"re(%1="([^"]+)")re").arg(name)).match(position).captured(1);
        };
        positions +=
            QString(
                R"(<poz-rozl-szabl-rach id-poz-rozlicz="%1" nr-wersji-pr="%2" lb-jedn-rozlicz="%3" waga-pkt="1" cena="10.00"/>)")
                .arg(attribute("id-poz-rozl"), attribute("nr-wersji-pr"), attribute("lb-jedn-rozlicz")) +
            "\n";
    }
    EXPECT_FALSE(positions.isEmpty()) << sent.left(600).toStdString();
    return Answer(
        "P_RSW", "1", "1.5",
        QString(
            R"(<potw-spraw-rozlicz-szp-amb rok="%1" miesiac="%2"><szablon-rach id-szablonu="7002" typ-rach="1" typ-dok="1">)")
                .arg(year)
                .arg(month) +
            positions + "</szablon-rach></potw-spraw-rozlicz-szp-amb>",
        904);
}

class PayerMonth : public DemoTest {
protected:
    /// The clinic stands in a branch that takes its messages by mail.
    PayerMonth()
    {
        WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "01");
        WriteSetting("SYSTEM.ID_SYSTEMU", 'X', "TAVREL");
        WriteSetting("SYSTEM.NFZExpImp\\Szyfruj", 'X', "1");
        WriteSetting("SYSTEM.NFZExpImp\\Kompresuj", 'X', "1");
        WriteSetting("SYSTEM.NFZExpImp\\Wyslij", 'X', "1");
        WriteSetting("SYSTEM.NFZExpImp\\WersjaEkspREF", 'X', "2.1");
        keys.Install();
        // The program holds the key rings it loaded first; these are the ones of this test.
        DKLib32().LoadKeys("QOLT");
    }

    static QString Report(RunningShell& shell) { return shell.Widget().findChild<QPlainTextEdit*>()->toPlainText(); }

    /// "Marzec" for 3, as the month filters show it.
    static QString MonthCaption(int month)
    {
        QString name = MonthName(month);
        name[0] = name[0].toUpper();
        return name;
    }

    /// The settlement year that the clerk works in from now on.
    static void ChooseYear(RunningShell& clerk, int year)
    {
        ExpectDialog(
            [year](FormDriver& dialog) { dialog.Fill("Rok rozliczeniowy", QString::number(year)).Click("OK"); });
        clerk.Click("Rok rozliczeniowy");
    }

    /// Runs, as the clerk, the export that the start page's `task` opens, for the month and, if given, the contract and
    /// the list of declarations. Gives the file that the payer's mailbox received, decrypted and unpacked as the payer
    /// does, once it has been found to be the file kept in the export folder, the one whose name holds `named`.
    QByteArray ExportAndMail(const QString& task, int activity, const QString& named, int month,
                             const QString& contract = {}, int year = 0, const QString& list = {})
    {
        Outbox outbox;
        RunningShell clerk(AllPackages(), "rozliczenia");
        if (year != 0)
            ChooseYear(clerk, year);
        clerk.Click(task);
        EXPECT_EQ(clerk.ActivityId(), activity);
        clerk.Fill("Miesiąc:", MonthCaption(month));
        // The window of the declarations, which has a list, names its contract the other way round.
        if (!contract.isEmpty())
            clerk.Fill(list.isEmpty() ? "Nr umowy:" : "Umowa nr:", contract);
        if (!list.isEmpty())
            clerk.Fill("Lista aktywna:", list);
        clerk.Click("Eksportuj");
        const std::string report = exported = Report(clerk).toStdString();
        EXPECT_THAT(report, HasSubstr("Eksport zakończony."));
        EXPECT_THAT(report, HasSubstr("Eksport zapisany do pliku"));
        const auto received = outbox.Received();
        if (received.size() != 1u) {
            ADD_FAILURE() << "the payer received " << received.size() << " files\n" << report;
            return {};
        }
        EXPECT_TRUE(received[0].first.endsWith(".bz2")) << received[0].first.toStdString();
        const QByteArray sent = keys.Decrypt(Tool("bunzip2", {"-c"}, received[0].second));
        const QStringList written = QDir(folders.Export()).entryList({"*" + named + "*.xml"}, QDir::Files);
        EXPECT_EQ(written.size(), 1) << written.join(' ').toStdString();
        if (!written.isEmpty()) {
            EXPECT_EQ(sent, ReadFile(folders.Export() + written.back()));
        }
        return sent;
    }

    /// The payer's mailbox with these answers, each encrypted for the clinic in a mail of its own, read by the clerk
    /// from the import window. Gives the window's report.
    std::string ImportFromMailbox(const std::vector<QByteArray>& answers)
    {
        const QString mailbox = QDir(ScratchFolder()).filePath(QString("skrzynka%1").arg(++mailboxes)),
                      attachments = QDir(ScratchFolder()).filePath("zal");
        QDir().mkpath(mailbox);
        QDir().mkpath(attachments);
        for (size_t answer = 0; answer < answers.size(); ++answer)
            WriteFile(QDir(mailbox).filePath(QString("%1.eml").arg(answer)),
                      MimeMessage("oddzial@example.com", {{QString("odp%1_%2.pgp").arg(mailboxes).arg(answer),
                                                           keys.Encrypt(answers[answer])}}));
        const LocalServer server("mail_server.py",
                                 {"pop3", "--folder", mailbox, "--user", "odbior", "--password", "p"});
        WriteSetting("SYSTEM.NFZMail\\Serwer2", 'X', "localhost");
        WriteSetting("SYSTEM.NFZMail\\Port2", 'X', server.Port());
        WriteSetting("SYSTEM.NFZMail\\NazwaKonta", 'X', "odbior");
        SecretSetting{"SYSTEM.NFZMail\\Haslo"}.Save("p");
        WriteSetting("SYSTEM.NFZMail\\KatalogZal", 'X', attachments);

        RunningShell clerk(AllPackages(), "rozliczenia");
        clerk.Click("Import komunikatów NFZ");
        EXPECT_EQ(clerk.ActivityId(), 2801);
        clerk.Click("Import z poczty");
        const std::string report = Report(clerk).toStdString();
        EXPECT_THAT(report, HasSubstr("Import zakończony pomyślnie."));
        return report;
    }

    PayerKeys keys;
    ExportFolders folders;
    /// The report of the last export.
    std::string exported;
    FakePrinters printers;
    int mailboxes = 0;
};

} // namespace

TEST_F(PayerMonth, TheClerkSettlesAMonthWithThePayer)
{
    const auto [year, month] = BusiestMonth();
    ASSERT_GT(month, 0);
    const QString contract = QString("07R-02-1234-%1").arg(year % 100, 2, 10, QChar('0'));
    const auto positions = [&] {
        return RowsText(R"(SELECT status_potw, status_rozl, count(*) FROM ps_rozliczenia
                            WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2 GROUP BY 1, 2 ORDER BY 1, 2)",
                        year, contract, month);
    };
    // A visit of the month is completed on the settlement form: the clerk adds the coexisting disease that the
    // doctor left out.
    const db::Row visit = *db::FirstRow(R"(
        SELECT o.id_opi, o.id_pac FROM opieka o JOIN ps_rozliczenia r USING (id_opi)
         WHERE r.umowa_rok = :0 AND r.umowa_nr = :1 AND r.miesiac = :2 AND o.dt_do IS NOT NULL
         ORDER BY o.id_opi LIMIT 1)",
                                        year, contract, month);
    {
        RunningShell clerk(AllPackages(), "rozliczenia");
        clerk.Start(1521, {{"OPIEKA/ID_OPI", visit["id_opi"]}, {"OPIEKA/ID_PAC", visit["id_pac"]}});
        ASSERT_EQ(clerk.ActivityId(), 1521);
        clerk.Fill("Współistniejące 1:", "E11.9");
        clerk.Press("F9");
    }
    EXPECT_EQ(RowsText("SELECT kod_ch FROM chor_rozp WHERE id_opi = :0 AND znacz_chor = 'WS1'", visit["id_opi"]),
              "E11.9");

    // The family doctor draws the teeth of a patient of hers on the chart of her visit.
    const db::Row ownVisit = *db::FirstRow(R"(
        SELECT id_opi, id_pac FROM opieka
         WHERE idk_jos = '1' AND dt_do IS NOT NULL AND NOT czy_komercyjna ORDER BY id_opi LIMIT 1)");
    {
        RunningShell doctor(AllPackages(), "lekarz1");
        doctor.Start(1521, {{"OPIEKA/ID_OPI", ownVisit["id_opi"]}, {"OPIEKA/ID_PAC", ownVisit["id_pac"]}});
        ASSERT_EQ(doctor.ActivityId(), 1521);
        doctor.Click("Stomatologia");
        ASSERT_EQ(doctor.ActivityId(), 4018);
        ExpectDialog(
            [](FormDriver& dialog) { dialog.Fill("Kod umiejscowienia:", "11").Tick("Jako dodatkowy").Press("F9"); });
        doctor.Click("Dodaj ząb");
        doctor.Press("F9").Press("Esc");
        ASSERT_EQ(doctor.ActivityId(), 1521);
        doctor.Press("F9");
    }
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM diag3_elem e JOIN diag3_diagram d USING (id_diagramu) "
                              "WHERE d.id_opi = :0 AND e.umsc_od = '11' AND e.czy_dod = 1",
                              ownVisit["id_opi"]),
              1);

    // The cardiology ward's discharged stay is settled on its screen: a position through the position dialog.
    const db::Row stay = *db::FirstRow(R"(
        SELECT o.id_opi, o.id_pac, o.dt_od FROM opieka o JOIN hospitalizacja h USING (id_opi)
         WHERE o.r_wizyty = 'H' AND o.dt_do IS NOT NULL ORDER BY o.id_opi LIMIT 1)");
    {
        const QDate admitted = stay["dt_od"].AsDate();
        RunningShell clerk(AllPackages(), "rozliczenia");
        clerk.Start(1512, {{"OPIEKA/ID_OPI", stay["id_opi"]}, {"PACJENT/ID_PAC", stay["id_pac"]}});
        ASSERT_EQ(clerk.ActivityId(), 1512);
        clerk.ExpectCalledScreen([&] {
            ASSERT_EQ(clerk.ActivityId(), 1536);
            auto& dialog = clerk.MainForm<TfROZLRozliczenie_aux>();
            dialog.Field("umowa_nr") = QString("07R-02-1234-%1").arg(admitted.year() % 100, 2, 10, QChar('0'));
            dialog.Field("kod_prod") = "02.1100.001.02";
            dialog.Field("wyroznik") = 1;
            dialog.Field("kod_jedn") = "5.30.00.0000011";
            dialog.Field("data_od") = admitted;
            dialog.Field("data_do") = admitted;
            Settle();
            clerk.Press("F9");
            Settle();
            clerk.Press("Esc");
        });
        clerk.GoToTab("5. Rozliczanie świadczeń");
        clerk.Click("Nowa");
        clerk.Press("F9");
        Settle();
    }
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE id_opi = :0", stay["id_opi"]), 1);

    const int served =
        db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia WHERE umowa_rok = :0 AND umowa_nr = :1 AND miesiac = :2",
                        year, contract, month);
    ASSERT_GT(served, 0);

    // The month's services, and the payer's receipt and confirmation of them.
    const QByteArray services = ExportAndMail("Eksport świadczeń (I faza)", 2811, "SWIAD", month, {}, year);
    const int episodes = static_cast<int>(QString::fromUtf8(services).count("<zestaw-swiadczen "));
    ASSERT_GT(episodes, 0);
    EXPECT_EQ(RowsText("SELECT status_eksp, count(*) FROM opieka_eksport WHERE status_eksp IS NOT NULL GROUP BY 1"),
              QString("E|%1").arg(episodes));
    std::string report = ImportFromMailbox(AnswersTo(services));
    EXPECT_THAT(report, HasSubstr("[Informacja] Pobierano 2 wiadomości."));
    EXPECT_THAT(
        report,
        HasSubstr(
            QString("Liczba bezbłędnie wczytanych zestawów świadczeń: %1, błędnych: 0").arg(episodes).toStdString()));
    EXPECT_EQ(RowsText("SELECT potw_status FROM ps_eksporty WHERE komunikat_typ = 'SWIAD'"), "0");
    EXPECT_EQ(RowsText("SELECT status_eksp, count(*) FROM opieka_eksport WHERE status_eksp IS NOT NULL GROUP BY 1"),
              QString("P|%1").arg(episodes));
    EXPECT_EQ(positions(), QString("Z|0|%1").arg(served));

    // The payer's bill template for the month.
    report = ImportFromMailbox({TemplateOf(contract, year, month)});
    EXPECT_THAT(report, HasSubstr("Import szablonów rachunków dla umowy: " + contract.toStdString()));
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM ps_szablon_rach_poz WHERE id_szablonu = 7001"), served) << report;

    // The month's bill, made from the payer's template.
    {
        RunningShell clerk(AllPackages(), "rozliczenia");
        ChooseYear(clerk, year);
        clerk.Click("Szablony rachunków");
        clerk.ExpectCalledScreen([&] {
            ASSERT_EQ(clerk.ActivityId(), 1596);
            EXPECT_EQ(clerk.Grid().RowCount(), 1);
            // The demo clinic numbers its bills by hand.
            clerk.Fill("Numer rachunku:", QString("R/%1/%2").arg(month).arg(year));
            // The bill is dated on the month's last day, which may be still to come.
            if (QDate(year, month, 1).addMonths(1).addDays(-1) > Today())
                ExpectMessage(
                    "Data wystawienia rachunku jest poźniejsza niż data bieżąca Czy na pewno zatwierdzić dane?",
                    Answer::Yes);
            clerk.Press("F9");
            clerk.Press("Esc");
        });
        clerk.Click("Nowy rachunek");
        EXPECT_FALSE(clerk.CanClick("Nowy rachunek")) << "the template has its bill";

        // The bill is approved, printed and exported into a file of its own, which is not mailed.
        clerk.Click("Zamknij").Click("Rachunki");
        clerk.Grid().Select(QString("R/%1/%2").arg(month).arg(year));
        ExpectMessage("Na pewno zatwierdzić?", Answer::Yes);
        clerk.Click("Zatwierdź");
        EXPECT_EQ(clerk.Grid().Cell("Status"), "Zatwierdzony");
        clerk.ExpectCalledScreen([&] {
            ASSERT_EQ(clerk.ActivityId(), 1595);
            ExpectDialog([](FormDriver& preview) {
                ExpectDialog([](FormDriver& range) { range.Click("Drukuj"); });
                preview.Click("Drukuj");
                if (preview.IsOpen())
                    preview.Press("Esc");
            });
            clerk.Click("Drukuj rachunek");
            ASSERT_EQ(printers.jobs.size(), 1u);
            EXPECT_THAT(TextOf(printers.Last()), HasSubstr(QString("R/%1/%2").arg(month).arg(year).toStdString()));
            clerk.Click("Eksportuj rachunek");
            ASSERT_EQ(clerk.ActivityId(), 2819);
            clerk.Click("Eksportuj");
            EXPECT_THAT(Report(clerk).toStdString(), HasSubstr("Eksport zakończony."));
            clerk.Press("Esc");
            EXPECT_EQ(clerk.ActivityId(), 1595);
            clerk.Press("Esc");
        });
        clerk.Click("Dane");
        EXPECT_EQ(QDir(folders.Export()).entryList({"*_REF*"}, QDir::Files).size(), 1);
    }
    EXPECT_EQ(RowsText("SELECT r.umowa_nr, r.miesiac, count(p.*) FROM ps_rachunek r JOIN ps_rachunek_poz p "
                       "USING (id_rachunku) GROUP BY 1, 2"),
              QString("%1|%2|1").arg(contract).arg(month));
}

/// A month of 2010, the last year whose contracts were settled by marking their months into reports: contract U1's plan
/// position has 10 units at 10,00 a month, and March has three of the demo's patients' visits, each with a position
/// that the payer has confirmed.
TEST_F(PayerMonth, TheClerkMarksAMonthOfTheOldModelSendsItsSettlementAndClosesItsReport)
{
    AddContractU1Of2010();
    db::Execute(R"(
        WITH visit AS (
            INSERT INTO opieka (id_pac, idk_jos, dt_od, dt_do, r_wizyty, nr_inst_rum)
            SELECT id_pac, '2', make_timestamp(2010, 3, 2 + id_pac % 20, 10, 0, 0),
                   make_timestamp(2010, 3, 2 + id_pac % 20, 10, 30, 0), 'S', '1'
              FROM pacjent WHERE id_pac BETWEEN 31 AND 33 RETURNING id_opi, dt_od)
        INSERT INTO ps_rozliczenia (id_opi, idk_jos, umowa_rok, umowa_nr, miesiac, kod_pozycji, kod_prod, wyroznik,
                                    kod_jedn, krotnosc, waga_efekt, umowa_cena, status_potw, status_rozl, nr_generacji,
                                    data_od, data_do, kod_kasa_ch, nr_inst_rum)
        SELECT id_opi, '2', 2010, 'U1', 3, 'P1', '02.1100.001.02', 1, '5.01.00.0000121', 1, 1, 10, 'Z', '0', 1,
               CAST(dt_od AS date), CAST(dt_od AS date), '01', '1'
          FROM visit;
        UPDATE ps_rozliczenia SET id_rozliczenia_ps = id_rozliczenia WHERE umowa_rok = 2010;)");
    const auto positions = [] {
        return RowsText(R"(SELECT status_potw, status_rozl, rok_rozl, miesiac_rozl, nr_korekty, count(*)
                             FROM ps_rozliczenia WHERE umowa_rok = 2010 GROUP BY 1, 2, 3, 4, 5)");
    };
    const auto openMarch = [](RunningShell& clerk) {
        ChooseYear(clerk, 2010);
        clerk.Click("Sprawozdania");
        clerk.Fill("Numer umowy:", "U1").Fill("Miesiąc rozliczeniowy:", "Marzec").Click("Filtruj");
    };

    // March is marked into its new report.
    {
        RunningShell clerk(AllPackages(), "rozliczenia");
        openMarch(clerk);
        ExpectMessage("Czy na pewno wygenerować nowe sprawozdanie?", Answer::Yes);
        ExpectMessage("Nowe sprawozdanie zostało wygenerowane.");
        clerk.Click("Nowe");
        clerk.Click("Oznacz pozycje");
        ASSERT_EQ(clerk.ActivityId(), 1566);
        clerk.Click("Oznacz zbiorczo");
        EXPECT_EQ(clerk.Grid(1).Cell("Realizacja wartościowo Miesięcznie"), "30");
    }
    EXPECT_EQ(positions(), "Z|1|2010|3||3");

    // Its settlement goes to the payer, whose answer settles it on a bill's template.
    const QByteArray settlement =
        ExportAndMail("Eksport pozycji rozliczeniowych (II faza)", 2812, "RRSWI", 3, "U1", 2010);
    EXPECT_EQ(static_cast<int>(QString::fromUtf8(settlement).count("<nfz:pozycja ")), 3);
    EXPECT_EQ(positions(), "W|1|2010|3||3");
    const std::string report = ImportFromMailbox({SettlementOf(settlement, 2010, 3)});
    EXPECT_EQ(positions(), "P|1|2010|3||3") << report;

    // The report is closed with the settled positions.
    {
        RunningShell clerk(AllPackages(), "rozliczenia");
        openMarch(clerk);
        ExpectDialog([&](FormDriver& dialog) {
            ExpectMessage("Czy na pewno chcesz zamknąć sprawozdanie?\n\rZamknięcie sprawozdania jest operacją "
                          "nieodwracalną. Po zamknięciu sprawozdania,\n\rwszelkie zmiany będą wykonywane w trybie "
                          "korekt do sprawozdania",
                          Answer::Yes);
            dialog.Click("Zamknij sprawozdanie");
            EXPECT_EQ(dialog.Widget().findChild<QPlainTextEdit*>()->toPlainText(),
                      "Sprawozdanie zostało poprawnie zamknięte.\nLiczba pozycji na sprawozdaniu: 3\n"
                      "PROSZĘ NIEZWŁOCZNIE WYKONAĆ KOPIĘ ZAPASOWĄ.");
            dialog.CloseWindow();
        });
        clerk.Click("Zamknij sprawozdanie");
    }
    EXPECT_EQ(RowsText("SELECT status_potw FROM ps_sprawozdania WHERE umowa_rok = 2010"), "Z");
    EXPECT_EQ(positions(), "P|1|2010|3|0|3");
}

/// The employer's contract of the demo clinic covers its staff: this month two of them had an ECG charged to it.
TEST_F(PayerMonth, TheClerkBillsTheEmployerForTheMonthsServicesOfItsStaff)
{
    db::Execute(R"(
        WITH visit AS (
            INSERT INTO opieka (id_pac, idk_jos, dt_od, dt_do, r_wizyty, czy_komercyjna, nr_inst_rum)
            SELECT id_pac, '1', date_trunc('month', current_date) + time '09:00',
                   date_trunc('month', current_date) + time '09:20', 'P', true, '1'
              FROM pacjent WHERE id_pac IN (101, 102) RETURNING id_opi)
        INSERT INTO opieka_wyk_uslugi (id_wyk_uslugi, id_opi, id_uslugi, rodzaj, cena, cena_jedn_pac, oplata_pac,
                                       krotnosc, stawka_ptu, status_platnosci_pac, id_umowy_podst, id_umowy,
                                       oplata_kontr)
        SELECT nextval('wyk_uslugi_seq'), v.id_opi, u.id_uslugi, 'K', 40, 40, 0, 1, 'E', 'N', k.id_umowy, k.id_umowy, 32
          FROM visit v, kom_uslugi u, kom_umowy k WHERE u.kod = 'EKG' AND k.nr_umowy = 'SOSNA/1')");
    const QString year = QString::number(Today().year());
    const QString month = MonthCaption(Today().month());

    RunningShell clerk(AllPackages(), "rozliczenia");
    clerk.Click("Rachunki kontrahentów");
    ASSERT_EQ(clerk.ActivityId(), 4210);
    clerk.Click("Nowy rachunek");
    ASSERT_EQ(clerk.ActivityId(), 4106);
    // The contracts' dictionary knows a contract by its id alone.
    const QString contract = db::Scalar<QString>("SELECT id_umowy FROM kom_umowy WHERE nr_umowy = 'SOSNA/1'");
    clerk.Fill("Rok:", year).Fill("Miesiąc:", month).Fill("Nr umowy:", contract);
    clerk.Fill("Data wystawienia:", FormatDate(Today())).Fill("Termin zapłaty:", FormatDate(Today().addDays(14)));
    EXPECT_EQ(clerk.Grid().Rows(), QStringList({"1 | EKG | EKG spoczynkowe z opisem | 2 | 32,00 | 64,00"}));
    clerk.Click("Zapisz");
    EXPECT_EQ(RowsText("SELECT count(*) FROM opieka_wyk_uslugi WHERE id_rachunku_kontr IS NOT NULL"), "2");

    ExpectMessage("Po zatwierdzeniu rachunku nie będzie możliwa jego modyfikacja ani usunięcie.", Answer::Yes);
    clerk.Click("Zatwierdź");
    EXPECT_TRUE(db::Scalar<bool>("SELECT czy_zatwierdzony FROM kom_rachunki"));
    const std::string printed = TextOf(PreviewOf([&] { clerk.Press("Ctrl+P"); }));
    EXPECT_THAT(printed, HasSubstr("Fabryka Mebli Sosna"));
    EXPECT_THAT(printed, HasSubstr("Kwota należności: 64,00"));
}

namespace {

/// The payer's confirmation of every declaration of the declarations message `sent`, and of its report; of the first
/// declaration the payer has something to say.
QByteArray ConfirmationOf(const QByteArray& sent, const QString& contract, int year, int month)
{
    const QString text = QString::fromUtf8(sent);
    const QString report =
        QRegularExpression(R"re(<spraw-rozlicz-dekl-poz [^>]*wersja="(\d+)")re").match(text).captured(1);
    EXPECT_FALSE(report.isEmpty()) << text.left(600).toStdString();
    QString declarations;
    auto found = QRegularExpression(R"re(<dekl-poz [^>]*>)re").globalMatch(text);
    while (found.hasNext()) {
        const QString tag = found.next().captured(0);
        const auto attribute = [&](const char* name) {
            return QRegularExpression(QString(R"re( %1="([^"]+)")re").arg(name)).match(tag).captured(1);
        };
        const QString remark =
            declarations.isEmpty() ? R"(<problem waga="I" kod="I07" opis="Zmiana lekarza"/>)" : QString();
        // A message that names no version of a declaration gets none back.
        const QString version = attribute("wersja");
        declarations +=
            QString(R"(<potw-dekl-poz id-dekl="%1"%2>%3</potw-dekl-poz>)")
                .arg(attribute("id-dekl"), version.isEmpty() ? QString() : " wersja=\"" + version + "\"", remark) +
            "\n";
    }
    EXPECT_FALSE(declarations.isEmpty()) << text.left(600).toStdString();
    return Answer("P_DEK", "5", "1.5",
                  QString(R"(<potw-spraw-rozlicz-dekl-poz umowa="%1" rok="%2" miesiac="%3" wersja="%4">)")
                          .arg(contract)
                          .arg(year)
                          .arg(month)
                          .arg(report) +
                      "\n<deklaracje typ-dekl=\"L\"/>\n<potw-poz-spraw>\n" + declarations +
                      "</potw-poz-spraw>\n</potw-spraw-rozlicz-dekl-poz>",
                  905);
}

} // namespace

/// The family doctor's list of declarations of this month goes to the payer in its report, and the payer confirms
/// every declaration on it.
TEST_F(PayerMonth, TheClerkReportsTheDoctorsListAndReadsThePayersConfirmation)
{
    const int year = Today().year(), month = Today().month();
    const QString contract = QString("07R-01-1234-%1").arg(year % 100, 2, 10, QChar('0'));
    WriteSetting("ORGANIZACJA.POZ_UMOWA_NR_L", 'X', contract);
    // The branch takes the declarations at an address of their own.
    WriteSetting("SYSTEM.NFZMail\\AdresRozl_POZ", 'X', "poz@example.com");
    const auto statuses = [] {
        return RowsText("SELECT st_exp, count(*) FROM poz_deklaracja WHERE typ_dekl = 'L' GROUP BY 1 ORDER BY 1");
    };
    const int listed = db::Scalar<int>("SELECT count(*) FROM poz_deklaracja WHERE typ_dekl = 'L'");
    ASSERT_GT(listed, 0);

    // The month's report of the list, made in the register of reports; the export sends it with the list.
    {
        RunningShell clerk(AllPackages(), "rozliczenia");
        clerk.Click("Sprawozdania POZ");
        ExpectDialog([&](FormDriver& dialog) {
            dialog.Fill("Rodzaj sprawozdania:", "D - Deklaracje").Fill("Nr umowy:", contract);
            dialog.Fill("Okres:", MonthCaption(month)).Fill("Lista aktywna:", "Lekarze").Press("F9");
        });
        clerk.Click("Nowe sprawozdanie");
        EXPECT_EQ(clerk.Grid().Cell("Lista aktywna"), "Lekarze");
    }
    EXPECT_EQ(RowsText("SELECT rodzaj_spraw, lista_akt, st_exp FROM poz_sprawozdania"), "D|L|A");

    const QByteArray sent = ExportAndMail("Eksport deklaracji POZ", 2813, "_L_", month, contract, 0, "Lekarze");
    EXPECT_EQ(static_cast<int>(QString::fromUtf8(sent).count("<dekl-poz ")), listed);
    EXPECT_EQ(statuses(), QString("W|%1").arg(listed));
    EXPECT_EQ(RowsText("SELECT st_exp FROM poz_sprawozdania"), "W");

    EXPECT_THAT(exported, HasSubstr(QString("Liczba deklaracji do wyeksportowania: %1").arg(listed).toStdString()));
    EXPECT_THAT(exported,
                HasSubstr(QString("Liczba deklaracji wyeksportowanych poprawnie: %1").arg(listed).toStdString()));

    const std::string report = ImportFromMailbox({ConfirmationOf(sent, contract, year, month)});
    EXPECT_EQ(statuses(), QString("P|%1").arg(listed)) << report;
    const QString remarked = RowsText("SELECT id_obiektu FROM ps_imp_tekst WHERE r_obiektu = 'D' AND kod = 'I07'");
    EXPECT_THAT(
        report,
        HasSubstr(
            ("[Informacja] Informacje dla deklaracji o identyfikatorze: " + remarked + " wersji: \n").toStdString()));
    EXPECT_THAT(report, HasSubstr("[Informacja] I07 Zmiana lekarza"));
    EXPECT_EQ(RowsText("SELECT st_exp FROM poz_sprawozdania"), "P") << report;
}
