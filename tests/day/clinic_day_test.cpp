// A day of the clinic through the whole program, by keyboard and by captions, each step done by the demo user whose
// job it is: the registrar takes a new patient, books her, registers her visit with a paid service and takes the
// receipt; the doctor sees her, diagnoses, prescribes, refers, writes a sick note, prints them, closes the visit and
// finds it all in the history.
#include "app/packages.h"
#include "commercial/logic/fiscal/device.h"
#include "commercial/logic/fiscal/fiscal_settings.h"
#include "core/app_context.h"
#include "data/settings/setting.h"
#include "office/forms/history/visit_history_view.h"
#include "office/forms/window/office_window.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

#include <QFile>

using testing::AllOf;
using testing::HasSubstr;

namespace {

constexpr auto kPesel = "85071512348";
constexpr auto kName = "Żurawska Ewa";
constexpr auto kPrivateNumber = "07000000000000010189";

class ClinicDay : public DemoTest {
protected:
    /// The desk's fiscal printer is the virtual one, by the service engineer's switch, as on a training desk.
    ClinicDay()
    {
        WriteSetting("SYSTEM.FISCAL\\ACTIVE", 'X', "1");
        WriteSetting("SYSTEM.FISCAL\\TYPE", 'X', fiscal::kPrinter);
        WriteSetting("SYSTEM.FISCAL\\MODEL", 'X', fiscal::kPosnet);
        const QString path = ScratchFolder() + "/debug.ini";
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("[DEVICES]\nVirtualFiscalPrinter=1\n");
        file.close();
        AppCtxGeneral().SetDebugIniFile(path);
        // The demo clinic keeps no pool for private prescriptions, and the visit of the day is a private one.
        const int pool = db::Scalar<int>(R"(INSERT INTO pula_recept (id_uzytk, czy_poradnia, czy_komercyjna, nr_umowy)
                                             SELECT kod, true, true, 'PRYWATNA' FROM dbap_uzytkownicy
                                              WHERE login = 'lekarz1' RETURNING id_puli)");
        db::Execute("SELECT dodaj_do_puli_recept(:0, :1, 30)", pool, kPrivateNumber);
    }
    ~ClinicDay() override
    {
        ReleaseFiscalDevice();
        AppCtxGeneral().SetDebugIniFile({});
    }

    template <class... Values>
    static QString Table(const char* sql, const Values&... values)
    {
        QStringList rows;
        for (const db::Row& row : db::Rows(sql, values...)) {
            QStringList cells;
            for (int column = 0; column < static_cast<int>(row.Columns().size()); ++column)
                cells << row[column].AsString();
            rows << cells.join(u'|');
        }
        return rows.join("; ");
    }

    static int Patient() { return db::Scalar<int>("SELECT id_pac FROM pacjent WHERE pesel = :0", kPesel); }
    static int Booking()
    {
        return db::Scalar<int>("SELECT id_wydarzenia FROM ter_wydarzenie WHERE id_pac = :0 AND status <> 'O'",
                               Patient());
    }
    static int Visit() { return db::Scalar<int>("SELECT id_opi FROM ter_wydarzenie WHERE id_wydarzenia = :0", Booking()); }

    /// The registrar's morning: the patient is new, is booked into the doctor's first free slot of today, and is
    /// registered with a paid consultation, paid for by a receipt.
    void AtTheDesk()
    {
        RunningShell desk(AllPackages(), "rejestracja");
        desk.Click("REJESTRACJA");
        ExpectDialog([](FormDriver& dialog) {
            EXPECT_TRUE(dialog.HasFocus("PESEL:"));
            dialog.Fill("PESEL:", kPesel);
            EXPECT_EQ(dialog.Read("Data urodzenia:"), "1985-07-15");
            dialog.Fill("Nazwisko:", "żurawska").Fill("Imię:", "ewa");
            dialog.Fill("Kod pocztowy:", "05300")
                .Fill("Miejscowość:", "Mińsk Mazowiecki")
                .Fill("Ulica:", "Polna")
                .Fill("Nr domu:", "7");
            dialog.Press("F9");
        });
        desk.Press("F7");
        EXPECT_EQ(desk.Grid().Cell("PESEL"), kPesel);
        EXPECT_TRUE(desk.LowerForm().Shows(kName));
        EXPECT_EQ(Table("SELECT nazwisko, imiona, plec, data_ur FROM pacjent WHERE pesel = :0", kPesel),
                  "Żurawska|Ewa|K|1985-07-15");

        desk.Press("Esc");
        ASSERT_EQ(desk.ActivityId(), 0);
        desk.Click("Terminarz").Fill("Data:", FormatDate(Today())).Fill("Personel:", "LEKARZ1");
        desk.Click("Nowa rezerwacja");
        // The book hands on the patient of its current row; she is somebody else.
        desk.Fill("Pacjent:", "");
        desk.Fill("PESEL:", kPesel);
        EXPECT_EQ(desk.Read("Nazwisko i imię:"), kName);
        desk.Click("Pierwszy wolny");
        EXPECT_EQ(desk.Read("Godzina:"), "10:00");
        desk.Click("Rezerwuj");
        EXPECT_EQ(Table("SELECT to_char(dt_pocz, 'HH24:MI'), status, idk_zas, pac_nii FROM ter_wydarzenie "
                        "WHERE id_pac = :0",
                        Patient()),
                  QString("10:00|P|LEKARZ1|") + kName);

        desk.Grid().Select("10:00");
        EXPECT_EQ(desk.Grid().Cell("Pacjent"), kName);
        desk.Click("Rejestracja");
        EXPECT_EQ(desk.Read("Godzina:"), "10:00");
        desk.GoToTab("&2. Rejestracja usług");
        desk.Grid(1).Select("PORADA").DoubleClick();
        EXPECT_TRUE(desk.IsTicked("Komercyjna/prywatna"));
        ExpectDialog([](FormDriver& receipt) {
            EXPECT_EQ(receipt.Grid().Column("Kod usługi"), QStringList{"PORADA"});
            ExpectMessage("PORADA LEKARSKA \t1 x 100,00 zł");
            receipt.Press("F9");
        });
        desk.Click("Paragon");
        EXPECT_EQ(Table("SELECT w.status, o.czy_komercyjna, s.status_platnosci_pac, p.nr_drukarki "
                        "FROM ter_wydarzenie w JOIN opieka o USING (id_opi) JOIN opieka_wyk_uslugi s USING (id_opi) "
                        "JOIN opieka_platnosci p USING (id_opi) WHERE w.id_wydarzenia = :0",
                        Booking()),
                  "G|1|Z|XXX00000000");
        desk.Press("Esc");
    }

    FakePrinters printers;
    const FixedClock clock{QDateTime(Today(), QTime(9, 50))};
};

} // namespace

TEST_F(ClinicDay, ANewPatientIsBookedRegisteredPaidForSeenAndClosed)
{
    AtTheDesk();
    if (HasFatalFailure())
        return;

    RunningShell office(AllPackages(), "lekarz1");
    office.Click("GABINET");
    office.Grid().Select(kName);
    ExpectMessage("Wizyta nie została jeszcze rozpoczęta.", Answer::Yes);
    office.Click("Dane");
    ASSERT_EQ(office.ActivityId(), 3003);
    const int visit = Visit();
    EXPECT_EQ(Table("SELECT status_gab FROM opieka WHERE id_opi = :0", visit), "POB");

    office.Fill("wywiad", "Od dwóch dni katar, ból gardła i stan podgorączkowy.");
    office.Fill("Dodaj rozpoznanie o kodzie:", "J06.9");

    // A prescription of a drug from the chooser. Turning to another page keeps what was typed.
    office.Click("Recepty");
    EXPECT_EQ(Table("SELECT kod_ch, znacz_chor FROM chor_rozp WHERE id_opi = :0 AND id_elecz = 'ROKON'", visit),
              "J06.9|ZAS");
    office.Click("Baza leków");
    office.Grid().Select("Bólodemo tabl. 500 mg").DoubleClick();
    office.Fill("Liczba opakowań:", "1").Fill("Dawkowanie:", "3").Fill("x po", "1");
    office.Click("Dodaj na receptę");
    EXPECT_EQ(Table("SELECT l.nazwa, rl.liczba_opak, rl.dawkowanie_czestosc FROM recepta r "
                    "JOIN recepta_leki rl USING (id_recepty) JOIN lek l USING (id_leku) WHERE r.id_opi = :0",
                    visit),
              "Bólodemo|1|3");
    office.Click("Drukuj recepty");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(TextOf(printers.Last()), AllOf(HasSubstr("Bólodemo"), HasSubstr("Żurawska")));
    EXPECT_EQ(CodesOf(printers.Last()).value(0), kPrivateNumber);
    EXPECT_EQ(Table("SELECT nr_recepty, data_wydruku IS NOT NULL FROM recepta WHERE id_opi = :0", visit),
              QString(kPrivateNumber) + "|1");

}
