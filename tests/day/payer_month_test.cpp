// A month of the clinic settled with the payer through the whole program, by keyboard and by captions, by the demo
// clinic's settlement clerk: the month's services go to the payer compressed, encrypted and mailed; the payer's
// receipt and its answer on the services come back by mail, as the payer writes them, and are read from the mailbox.
#include "app/packages.h"
#include "core/app_context.h"
#include "data/db.h"
#include "data/settings/secret_setting.h"
#include "data/settings/setting.h"
#include "payer_export/pipeline_support.h"
#include "platform/files/files.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "support/local_server.h"
#include "support/payer_keys.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

#include <QDir>
#include <QPlainTextEdit>
#include <QRegularExpression>

using testing::HasSubstr;

namespace {

/// The month of this year in which the demo clinic's cardiologist saw the most patients.
int BusiestMonth()
{
    return db::Scalar<int>(R"(
        SELECT CAST(extract(MONTH FROM o.dt_od) AS integer) FROM opieka o JOIN ps_rozliczenia r USING (id_opi)
         WHERE o.dt_od >= date_trunc('year', current_date) GROUP BY 1 ORDER BY count(*) DESC, 1 LIMIT 1)");
}

/// The payer's answers, as its branch writes them, to the services message `sent`.
QByteArray Answer(const QString& type, const QString& version, const QString& subVersion, const QString& body)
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
        .arg(type == u"P_ODB" ? 901 : 902)
        .arg(Today().toString(Qt::ISODate))
        .toUtf8();
}

/// The receipt of the message and the confirmation of every episode and position in it.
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
            positions += QString(R"(<potw-swiadcz id-swiad="%1"><potw-pozycji-rozl id-poz-rozlicz="%1" nr-wersji-pr="%2" stat-imp-d-poz-rozl="0" stat-wal-d-poz-rozl="1" stat-wer-d-med="1"/></potw-swiadcz>)")
                             .arg(position.captured(1), position.captured(2));
        }
        episodes += QString(R"(<potw-zest-swiad id-zest-swiad="%1" nr-wersji="%2" stat-imp-d-med="0" stat-wal-d-med="1" stat-imp-d-rozl="0">%3</potw-zest-swiad>)")
                        .arg(id, version, positions) +
                    "\n";
    }
    const QString receipt = QString(R"(<potw-komun typ="SWIAD" wersja="%1" id-nad="70001234" nr-gen="%2" czas-gen="%3T10:00:00"/>)")
                                .arg(header.captured(1).section(';', 0, 0), header.captured(2),
                                     Today().toString(Qt::ISODate));
    return {Answer("P_ODB", "1", "", receipt), Answer("P_SWI", "6", "4.0", "<potw-danych>\n" + episodes + "</potw-danych>")};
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
        keys.Install();
    }

    static QString Report(RunningShell& shell) { return shell.Widget().findChild<QPlainTextEdit*>()->toPlainText(); }

    /// The payer's mailbox with these answers, encrypted for the clinic, served while the returned object lives.
    std::unique_ptr<LocalServer> Mailbox(const std::vector<QByteArray>& answers) const
    {
        const QString mailbox = QDir(ScratchFolder()).filePath("skrzynka"),
                      attachments = QDir(ScratchFolder()).filePath("zal");
        QDir().mkpath(mailbox);
        QDir().mkpath(attachments);
        for (size_t answer = 0; answer < answers.size(); ++answer)
            WriteFile(QDir(mailbox).filePath(QString("%1.eml").arg(answer)),
                      MimeMessage("oddzial@example.com",
                                  {{QString("odp%1.pgp").arg(answer), keys.Encrypt(answers[answer])}}));
        auto server = std::make_unique<LocalServer>(
            "mail_server.py", QStringList{"pop3", "--folder", mailbox, "--user", "odbior", "--password", "p"});
        WriteSetting("SYSTEM.NFZMail\\Serwer2", 'X', "localhost");
        WriteSetting("SYSTEM.NFZMail\\Port2", 'X', server->Port());
        WriteSetting("SYSTEM.NFZMail\\NazwaKonta", 'X', "odbior");
        SecretSetting{"SYSTEM.NFZMail\\Haslo"}.Save("p");
        WriteSetting("SYSTEM.NFZMail\\KatalogZal", 'X', attachments);
        return server;
    }

    PayerKeys keys;
    ExportFolders folders;
};

} // namespace

TEST_F(PayerMonth, TheClerkSendsTheMonthsServicesAndReadsThePayersAnswersFromTheMailbox)
{
    const int month = BusiestMonth();
    ASSERT_GT(month, 0);
    const auto exported = [] {
        return RowsText("SELECT status_eksp, count(*) FROM opieka WHERE status_eksp IS NOT NULL GROUP BY 1 ORDER BY 1");
    };

    QByteArray sent;
    {
        Outbox outbox;
        RunningShell clerk(AllPackages(), "rozliczenia");
        clerk.Click("Eksport świadczeń (I faza)");
        ASSERT_EQ(clerk.ActivityId(), 2811);
        QString name = MonthName(month);
        name[0] = name[0].toUpper();
        clerk.Fill("Miesiąc:", name);
        clerk.Click("Eksportuj");
        const std::string report = Report(clerk).toStdString();
        EXPECT_THAT(report, HasSubstr("Eksport zakończony."));
        const auto received = outbox.Received();
        ASSERT_EQ(received.size(), 1u) << report;
        EXPECT_TRUE(received[0].first.endsWith(".bz2")) << received[0].first.toStdString();
        sent = keys.Decrypt(Tool("bunzip2", {"-c"}, received[0].second));
        const QStringList written = QDir(folders.Export()).entryList({"*.xml"}, QDir::Files);
        ASSERT_EQ(written.size(), 1);
        EXPECT_EQ(sent, ReadFile(folders.Export() + written[0]));
        EXPECT_THAT(report, HasSubstr("Eksport zapisany do pliku"));
    }
    const int episodes = static_cast<int>(QString::fromUtf8(sent).count("<zestaw-swiadczen "));
    ASSERT_GT(episodes, 0);
    EXPECT_EQ(exported(), QString("E|%1").arg(episodes));

    const auto mailbox = Mailbox(AnswersTo(sent));
    RunningShell clerk(AllPackages(), "rozliczenia");
    clerk.Click("Import komunikatów NFZ");
    ASSERT_EQ(clerk.ActivityId(), 2801);
    clerk.Click("Import z poczty");
    const std::string report = Report(clerk).toStdString();
    EXPECT_THAT(report, HasSubstr("[Informacja] Pobierano 2 wiadomości."));
    EXPECT_THAT(report, HasSubstr("Import zakończony pomyślnie."));
    EXPECT_THAT(report, HasSubstr(QString("Liczba bezbłędnie wczytanych zestawów świadczeń: %1, błędnych: 0")
                                      .arg(episodes)
                                      .toStdString()));
    EXPECT_EQ(RowsText("SELECT potw_status FROM ps_eksporty WHERE komunikat_typ = 'SWIAD'"), "0");
    EXPECT_EQ(exported(), QString("P|%1").arg(episodes));
    EXPECT_EQ(RowsText("SELECT komunikat_typ, status_importu FROM ps_importy_log ORDER BY id_importu"),
              "P_ODB|O; P_SWI|O");
}
