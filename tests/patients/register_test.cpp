// The registration desk's work, through the real main window.
#include "core/rights.h"
#include "data/settings/setting.h"
#include "patients/forms/register/patient_register.h"
#include "patients/package.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

#include <QApplication>

namespace {

// Reads as 1985-07-15; the even tenth digit, 4, means a woman, and the first test expects the
// dialog to work out both. The weighted sum of the first ten digits is 142, so the check digit is
// 8.
constexpr auto kNewPesel = "85071512348";

// Each test starts in the open register. Handlers for dialogs, messages and called screens are set
// up before the key or click that opens them, since they run inside that call.
class Register : public DemoTest {
protected:
    Register() { shell.Click("REJESTRACJA"); }

    /// Of patient 1, Nowak Piotr.
    static QString KnownPesel() { return db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = 1"); }
    void FindKnownPatient() { shell.Fill("pesel__LIKE", KnownPesel()).Press("Enter"); }

    static void ExportHisDeclaration() { db::Execute("UPDATE poz_deklaracja SET st_exp = 'E' WHERE id_pac_podop = 1"); }
    static QString HisDeclarations()
    {
        // concat_ws skips an empty withdrawal date, so an active declaration reads as its state
        // and PESEL alone, while a withdrawn one has its date as well. Sorting by state puts 0
        // before 6.
        return db::Scalar<QString>(R"(
            SELECT string_agg(concat_ws(' ', st_deklar, pesel, d_wycof::date), '; ' ORDER BY st_deklar)
              FROM poz_deklaracja WHERE id_pac_podop = 1 AND typ_dekl = 'L')");
    }

    RunningShell shell{{TPF_Pacjent}, "rejestracja"};
};

TEST_F(Register, StandsOnANewPatientEvenWhenTheSearchWouldHideHer)
{
    // The filter for patient 1 stays set and does not match the new patient, yet the grid must
    // stand on her after saving.
    FindKnownPatient();
    ExpectDialog([](FormDriver& dialog) {
        dialog.Fill("PESEL:", kNewPesel);
        EXPECT_EQ(dialog.Read("Płeć:"), "Kobieta");
        EXPECT_EQ(dialog.Read("Data urodzenia:"), "1985-07-15");
        dialog.Fill("Nazwisko:", "żurawska").Fill("Imię:", "ewa");
        dialog.Fill("Kod pocztowy:", "99123")
            .Fill("Miejscowość:", "Lipno")
            .Fill("Ulica:", "Polna")
            .Fill("Nr domu:", "7");
        dialog.Press("F9");
    });
    shell.Press("F7");

    EXPECT_EQ(shell.Grid().Cell("PESEL"), kNewPesel);
    EXPECT_TRUE(shell.LowerForm().Shows("Żurawska Ewa"));
    EXPECT_TRUE(shell.LowerForm().Shows("99-123 Lipno, ul. Polna 7"));
    EXPECT_EQ(db::Scalar<QString>("SELECT asz_ulica FROM pacjent WHERE pesel = :0", kNewPesel), "Polna");
}

TEST_F(Register, ANewPatientWhoseDialogCannotReadItsDataOpensNothing)
{
    const auto connecting = [&](const char* change) {
        database.AtAnotherStation([change] {
            db::Execute(QString("DO $$ BEGIN EXECUTE format('%1 CONNECT ON DATABASE %I %2 PUBLIC, admin', "
                                "current_database()); END $$")
                            .arg(change, QString(change) == "GRANT" ? "TO" : "FROM"));
        });
    };
    // Once opened, the dialog's dictionaries are in memory, and only its data are left to read.
    ExpectDialog([](FormDriver& dialog) {
        EXPECT_EQ(dialog.Widget().windowTitle(), "Nowy pacjent");
        dialog.Press("Esc");
    });
    shell.Press("F7");

    connecting("REVOKE");
    // REVOKE does not end a session already open, so the connection has to be cut as well, and
    // only after the right is gone, or the program could reconnect.
    database.CutConnection();
    ExpectMessage("nie udało się go nawiązać ponownie", Answer::Ok);
    shell.Press("F7");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "no dialog without its data";
    connecting("GRANT");
}

TEST_F(Register, RefusesAWrongPeselAndPointsOutAKnownOne)
{
    ExpectDialog([](FormDriver& dialog) {
        EXPECT_TRUE(dialog.HasFocus("PESEL:"));
        EXPECT_TRUE(dialog.Press("Tab").HasFocus("Nazwisko:")) << "tab goes down the first column";
        EXPECT_TRUE(dialog.Press("Tab").HasFocus("Imię:"));
        dialog.Fill("PESEL:", "85071512340").Fill("Nazwisko:", "Nowak").Fill("Imię:", "Piotr");
        ExpectMessage("Błędny numer PESEL.");
        EXPECT_TRUE(dialog.Press("F9").HasFocus("PESEL:"));

        // Typing a known PESEL already shows its owner. Answering No to the question on saving
        // keeps the dialog open, so it has to be left through "Anuluj" and its own question.
        EXPECT_TRUE(dialog.Fill("PESEL:", KnownPesel()).Shows("Nowak Piotr"));
        ExpectMessage("ma już w kartotece pacjent Nowak Piotr", Answer::No);
        dialog.Press("F9");
        ExpectMessage("Anulować", Answer::Yes);
        dialog.Click("Anuluj");
    });
    shell.Press("F7");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM pacjent WHERE pesel = :0", KnownPesel()), 1);
}

TEST_F(Register, SearchesByTheBeginningOfTheSurname)
{
    shell.Fill("Nazwisko:", "nowa").Press("Enter");
    EXPECT_EQ(shell.Grid().RowCount(), db::Scalar<int>("SELECT count(*) FROM pacjent WHERE nazwisko LIKE 'Nowa%'"));

    // Each typed beginning finds exactly the surnames that begin so, whatever the collation puts beside them.
    db::Execute("INSERT INTO pacjent (nazwisko, imiona, pesel) VALUES ('Zając', 'Jan', '00000000000'), "
                "('Żak-Nowak', 'Ewa', '00000000000'), ('Łukasik', 'Ola', '00000000000'), "
                "('Lukas', 'Adam', '00000000000'), ('Kowal-Nowak', 'Iga', '00000000000')");
    // z and ż, like l and ł, must not find each other, and the hyphen must count: "kowal-" is
    // narrower than "kowal".
    for (const QString typed : {"z", "ż", "ł", "l", "kowal", "kowal-", "żak-n"}) {
        shell.Fill("Nazwisko:", typed).Press("Enter");
        EXPECT_EQ(shell.Grid().RowCount(),
                  db::Scalar<int>("SELECT count(*) FROM pacjent WHERE upper(nazwisko) LIKE upper(:0) || '%'", typed))
            << typed.toStdString();
    }

    // The apostrophe has to reach the query as plain text. With no row found, "Dane" is off
    // because it needs a patient, while adding one stays possible.
    shell.Fill("Nazwisko:", "o'x").Press("Enter");
    EXPECT_EQ(shell.Grid().RowCount(), 0);
    EXPECT_FALSE(shell.CanClick("Dane"));
    EXPECT_TRUE(shell.CanClick("Nowy"));
}

TEST_F(Register, ANewPeselReplacesAnExportedDeclarationOrChangesNothing)
{
    ExportHisDeclaration();
    const QString pesel = KnownPesel();
    // Makes the save fail on demand in the database: a phone of 666 violates the check. NOT VALID
    // lets it be added whatever the existing rows hold.
    database.AtAnotherStation(
        [] { db::Execute("ALTER TABLE pacjent ADD CONSTRAINT fails CHECK (telefon <> '666') NOT VALID"); });
    // Expects one whole acceptance: the question, then the date dialog, which refuses 1990-01-01
    // and stays open for today's date. With fails set, the database error follows that second OK.
    const auto accept = [](FormDriver& dialog, bool fails) {
        ExpectMessage("wycofanie jego aktywnych deklaracji", Answer::Yes);
        ExpectDialog([fails](FormDriver& date) {
            ExpectMessage("nie może być wcześniejsza");
            date.Fill("Data wycofania:", "1990-01-01").Click("OK");
            if (fails)
                ExpectMessage("fails");
            date.Fill("Data wycofania:", FormatDate(Today())).Click("OK");
        });
        dialog.Press("F9");
    };

    FindKnownPatient();
    ExpectDialog([&](FormDriver& dialog) {
        accept(dialog.Fill("PESEL:", kNewPesel).Fill("telefon", "666"), true);
        EXPECT_EQ(KnownPesel(), pesel);
        EXPECT_EQ(HisDeclarations(), "0 " + pesel);
        accept(dialog.Fill("telefon", "600"), false);
    });
    shell.Press("F6");
    // The old PESEL stays on the withdrawn declaration, 6, and the active one, 0, carries the new.
    EXPECT_EQ(HisDeclarations(), Format("0 %s; 6 %s %s", kNewPesel, pesel, Today()));
}

TEST_F(Register, KeepsACarerAndAnEmployer)
{
    const db::Row carer = *db::FirstRow("SELECT pesel, ulica FROM pacjent WHERE id_pac = 2");
    FindKnownPatient();
    ExpectDialog([&](FormDriver& dialog) {
        dialog.Fill("id_opiekuna", carer["pesel"].AsString())
            .GoToTab("Ubezpieczenie i praca")
            .Click("Dodaj pracodawcę");
        // The weighted sum of the first nine digits is 118, and 118 modulo 11 is 8, so the number
        // ending in 7 is refused and the one ending in 8 accepted.
        dialog.Grid().Fill("Pracodawca", "Tartak").Fill("NIP", "1234563217");
        ExpectMessage("Błędny numer NIP pracodawcy.");
        dialog.Press("F9").Grid().Fill("NIP", "1234563218");
        dialog.Press("F9");
    });
    shell.Press("F6");

    EXPECT_EQ(db::Scalar("SELECT opiekun_adr_ulica FROM pacjent WHERE id_pac = 1"), carer["ulica"]);
    EXPECT_TRUE(db::Exists(R"(SELECT 1 FROM pac_miejsca_pracy JOIN miejsca_pracy USING (id_miejsca_pracy)
                               WHERE id_pac = 1 AND czy_aktualne AND nazwa = 'Tartak' AND nip = '1234563218')"));
}

TEST_F(Register, APatientWithoutAPeselGetsZerosAndTheNextAdditionalId)
{
    WriteSetting("SYSTEM.AUTONUM_ID_DOD", 'X', true);
    // 7001 is the next id to give out, not the last one used: the new patient gets exactly this
    // number.
    WriteSetting("SYSTEM.AUTONUM_ID_DOD\\BIEZ", 'X', 7001);
    ExpectDialog([](FormDriver& dialog) {
        dialog.Fill("Status PESEL:", "Noworodek").Fill("Nazwisko:", "Mały").Fill("Imię:", "Jan");
        // Seven months is over the limit of six for a newborn's status, so F9 is refused until the
        // birth date is today.
        dialog.Fill("Płeć:", "Mężczyzna").Fill("Data urodzenia:", FormatDate(Today().addMonths(-7)));
        ExpectMessage("powyżej 6-ego miesiąca");
        dialog.Press("F9").Fill("Data urodzenia:", FormatDate(Today())).Press("F9");
    });
    EXPECT_EQ(shell.Press("F7").Grid().Cell("PESEL"), "00000000000");
    EXPECT_EQ(shell.Grid().Cell("Id dod."), "7001");
}

TEST_F(Register, AUserWhoMayOnlyLookChangesNothing)
{
    // Without the right to change, F6 still opens the data but read-only, and deletion ends in a
    // refusal instead of a question.
    Rights().Load({{Right::ViewPatients, {"Przeglądanie", true}}, {Right::ChangePatients, {"Zmiana", false}}});
    ExpectDialog([](FormDriver& dialog) {
        EXPECT_FALSE(dialog.IsEditable("Nazwisko:"));
        EXPECT_FALSE(dialog.GoToTab("Ubezpieczenie i praca").CanClick("Dodaj pracodawcę"));
        dialog.Press("Esc");
    });
    shell.Press("F6");
    ExpectMessage("Nie posiadasz uprawnień");
    shell.Click("Usuń pacjenta");
}

TEST_F(Register, DeletesOnlyAPatientWithNoHistory)
{
    FindKnownPatient();
    ExpectMessage("Czy usunąć z kartoteki pacjenta Nowak Piotr?", Answer::Yes);
    // The refusal comes only after the confirmation; the patient inserted next has no other rows
    // referring to her and so can go.
    ExpectMessage("Nie można usunąć pacjenta");
    shell.Click("Usuń pacjenta");

    db::Execute("INSERT INTO pacjent (nazwisko, imiona, pesel) VALUES ('Omyłkowa', 'Ewa', :0)", kNewPesel);
    shell.Fill("pesel__LIKE", kNewPesel).Press("Enter");
    ExpectMessage("Czy usunąć", Answer::Yes);
    EXPECT_EQ(shell.Click("Usuń pacjenta").Grid().RowCount(), 0);
}

TEST_F(Register, InSelectionModeGivesTheMarkedPatients)
{
    std::vector<int> marked;
    shell.ExpectCalledScreen([&] {
        EXPECT_EQ(shell.Grid().Cell("PESEL"), KnownPesel());
        for (const int row : {0, 2}) {
            shell.Grid().SelectRow(row, row == 0 ? Qt::NoModifier : Qt::ControlModifier);
            marked.push_back(shell.MainForm<TfPacjenciKartoteka>().Field("id_pac").AsInt());
        }
        shell.Click("Wybierz pacjenta");
    });
    const TStructuredData chosen = Flow().CallActivity(1201, CreateActivityInput({{"pacjent/id_pac", 1}}));
    EXPECT_EQ(chosen.ByPath("records").Count(), 2);
    // Records are numbered from 1, so this is the row marked first; the patient given as the
    // current one is the row marked last.
    EXPECT_EQ(chosen.ValueAt("records/[1]/id_pac"), marked.at(0));
    EXPECT_EQ(chosen.ValueAt("pacjent/id_pac"), marked.at(1));
}

TEST_F(Register, PrintsTheCurrentAuthorisations)
{
    db::Execute("DELETE FROM pac_upowaznienia");
    // One has no end date and so stays in force; the other ended yesterday and must be absent from
    // the printout.
    db::Execute(R"(INSERT INTO pac_upowaznienia (id_pac, rodzaj, osoba_nii, data_do)
                   VALUES (1, 'I', 'Obecna Anna', NULL), (1, 'D', 'Dawna Maria', current_date - 1))");
    FindKnownPatient();
    const QString text =
        QString::fromStdString(TextOf(PreviewOf([&] { shell.Click("Oświadczenie/upoważnienie (A4)"); })));
    EXPECT_TRUE(text.contains("Nowak Piotr") && text.contains("Obecna Anna") && !text.contains("Dawna"))
        << qPrintable(text);
}

} // namespace
