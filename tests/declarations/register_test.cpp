// The register of declarations and the bulk withdrawal, through the main window.
#include "data/db.h"
#include "declarations/package.h"
#include "patients/package.h"
#include "support/screens/shell.h"

#include <QPlainTextEdit>

namespace {

class Register : public DemoTest {
protected:
    Register() { shell.Click("Przegląd deklaracji"); }

    static QString Ids(const std::vector<int>& ids)
    {
        QStringList texts;
        for (const int id : ids)
            texts << QString::number(id);
        return texts.join(", ");
    }

    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Register, ListsTheActiveDeclarationsUntilTheStatusIsCleared)
{
    const QString pesel = db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = 1");
    db::Execute("UPDATE poz_deklaracja SET st_deklar = '1', d_wycof = d_podpisania WHERE id_pac_podop = 1 AND typ_dekl = 'P'");
    EXPECT_EQ(shell.Grid().RowCount(), 0) << "nothing before a filter is applied";

    shell.Fill("Nazwisko i imię / PESEL:", pesel).Press("Enter");
    EXPECT_EQ(shell.Grid().Column("Lista aktywna"), QStringList{"Lekarze"});

    shell.Focus("Status deklaracji:").Press("Delete");
    EXPECT_EQ(shell.Grid().RowCount(), 2);

    const QString surname = db::Scalar<QString>("SELECT upper(nazwisko) FROM pacjent WHERE id_pac = 1");
    shell.Fill("Nazwisko i imię / PESEL:", surname.left(3).toLower()).Press("Enter");
    EXPECT_EQ(shell.Grid().RowCount(),
              db::Scalar<int>("SELECT count(*) FROM poz_deklaracja WHERE upper(nazwisko) LIKE :0 || '%'", surname.left(3)));

    shell.Fill("Nazwisko i imię / PESEL:", "").Fill("Miasto:", "O'Brien").Press("Enter");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
}

TEST_F(Register, WithdrawsTheExportedAndDeletesTheNewOnes)
{
    const std::vector<int> ids =
        db::Column<int>("SELECT lid_dekl FROM poz_deklaracja WHERE typ_dekl = 'L' ORDER BY lid_dekl LIMIT 3");
    db::Execute("UPDATE poz_deklaracja SET st_exp = 'P' WHERE lid_dekl = ANY(:0)", Variant(Variant::List{ids[0], ids[1]}));
    shell.Click("Rozwiń").Fill("ID deklaracji:", Ids(ids)).Press("Enter");
    ASSERT_EQ(shell.Grid().RowCount(), 3);
    EXPECT_FALSE(shell.CanClick("Zbiorcze Wycofanie Deklaracji")) << "no row is marked";
    shell.Grid().SelectRow(0, Qt::ControlModifier).SelectRow(1, Qt::ControlModifier);
    EXPECT_FALSE(shell.CanClick("Dane pacjenta"));
    shell.Grid().SelectRow(2, Qt::ControlModifier);

    ExpectDialog([](FormDriver& dialog) {
        ExpectMessage("Należy wybrać zakres deklaracji do wycofania");
        dialog.Press("F9");
        dialog.Tick("wszystkie pozycje (3)").Fill("Status deklaracji:", "wycofana");
        dialog.Tick("Usuń nowe pozycje zamiast wycofywania");
        ExpectMessage("Czy na pewno wycofać deklaracje?", Answer::Yes);
        ExpectMessage("Czy zatwierdzić zmiany?", Answer::Yes);
        dialog.Press("F9");
        const QString report = dialog.Widget().findChild<QPlainTextEdit*>()->toPlainText();
        EXPECT_TRUE(report.contains("Wycofane deklaracje: 2")) << report.toStdString();
        EXPECT_TRUE(report.contains("Usunięte deklaracje: 1"));
        EXPECT_TRUE(report.contains("Zatwierdzono wycofanie deklaracji"));
        dialog.Click("Wyjście");
    });
    shell.Click("Zbiorcze Wycofanie Deklaracji");

    EXPECT_EQ(shell.Grid().RowCount(), 0);
    EXPECT_EQ(RowsText("SELECT st_deklar, d_wycof = current_date FROM poz_deklaracja WHERE lid_dekl = ANY(:0) "
                       "ORDER BY lid_dekl",
                       Variant(Variant::List(ids.begin(), ids.end()))),
              "1|1; 1|1");
}

TEST_F(Register, DeletesOnlyWhatWasNeverExported)
{
    const int id = db::Scalar<int>("SELECT min(lid_dekl) FROM poz_deklaracja");
    shell.Click("Rozwiń").Fill("ID deklaracji:", QString::number(id)).Press("Enter");
    db::Execute("UPDATE poz_deklaracja SET st_exp = 'P' WHERE lid_dekl = :0", id);
    shell.Press("F3");
    EXPECT_FALSE(shell.CanClick("Usuń deklarację"));

    db::Execute("UPDATE poz_deklaracja SET st_exp = 'A' WHERE lid_dekl = :0", id);
    shell.Press("F3");
    ExpectMessage(QString("Czy na pewno usunąć deklarację nr %1 w instalacji 1 ?").arg(id), Answer::Yes);
    shell.Press("F8");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    EXPECT_FALSE(db::Exists("SELECT 1 FROM poz_deklaracja WHERE lid_dekl = :0", id));
}

} // namespace

namespace {

class Summary : public DemoTest {
protected:
    RunningShell shell{{TPF_Pacjent, TPF_Dekl}};
};

TEST_F(Summary, CountsByTheAttributesInTheOrderOfTicking)
{
    db::Execute("UPDATE poz_deklaracja SET st_deklar = '1' WHERE id_pac_podop <= 10 AND typ_dekl = 'P'");
    shell.Start(1720);
    shell.Click("Zlicz");
    EXPECT_EQ(shell.Grid().Column("Liczba"), QStringList{"360"}) << "nothing ticked counts them all";

    shell.Tick("Wg rodzaju listy aktywnej").Tick("Wg statusu deklaracji").Click("Zlicz");
    EXPECT_EQ(shell.Grid().Column("Lista aktywna"), (QStringList{"Lekarze", "Pielęgniarki", "Pielęgniarki"}));
    EXPECT_EQ(shell.Grid().Column("Liczba"), (QStringList{"180", "170", "10"}));
    EXPECT_TRUE(shell.Shows("(2)"));

    shell.Tick("Wg rodzaju listy aktywnej", false).Click("Zlicz");
    EXPECT_EQ(shell.Grid().Column("Liczba"), (QStringList{"350", "10"}));
    EXPECT_FALSE(shell.Shows("(2)"));
}

} // namespace
