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
#include "platform/report/export.h"
#include "platform/values/clock.h"
#include "platform/values/format.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "support/paper/pdf.h"
#include "support/screens/shell.h"

#include <gmock/gmock.h>

#include <QFile>
#include <QTextDocument>

using testing::AllOf;
using testing::HasSubstr;

namespace {

// The number carries its own facts: 850715 is the birth date 1985-07-15, the tenth digit, 4, is
// even and marks a woman, and the final 8 is the check digit (the weighted sum is 142, and 150 -
// 142 = 8). A replacement must keep all three consistent with the expectations below.
constexpr auto kPesel = "85071512348";
constexpr auto kName = "Żurawska Ewa";
// Expected in three places once the prescription is printed: in the text of the printout, as the
// first of its codes, and in the recepta row.
constexpr auto kPrivateNumber = "07000000000070000187";

// The members at the end of the class are built before the constructor's body runs and destroyed
// after the destructor's body. The fake printers and the fixed clock are therefore in place for
// the whole test, including every shell it opens.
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
        // Closing flushes the buffered text to disk, so the settings are in the file before the
        // program is given its path.
        file.close();
        AppCtxGeneral().SetDebugIniFile(path);
    }
    ~ClinicDay() override
    {
        // The device and the debug file's path are held outside the fixture, so they would outlive
        // it if they were not let go here.
        ReleaseFiscalDevice();
        AppCtxGeneral().SetDebugIniFile({});
    }

    // Finds her only once the registration dialog has saved her, since the demo user types the
    // PESEL there first.
    static int Patient() { return db::Scalar<int>("SELECT id_pac FROM pacjent WHERE pesel = :0", kPesel); }
    // Passes over bookings with status O. The test makes one booking for her, so one row is
    // expected.
    static int Booking()
    {
        return db::Scalar<int>("SELECT id_wydarzenia FROM ter_wydarzenie WHERE id_pac = :0 AND status <> 'O'",
                               Patient());
    }
    // Goes from the PESEL to the patient, from her to the booking and from there to the visit, so
    // it is of use only after the desk has registered the booking.
    static int Visit()
    {
        return db::Scalar<int>("SELECT id_opi FROM ter_wydarzenie WHERE id_wydarzenia = :0", Booking());
    }

    /// The registrar's morning: the patient is new, is booked into the doctor's first free slot of today, and is
    /// registered with a paid consultation, paid for by a receipt.
    void AtTheDesk()
    {
        RunningShell desk(AllPackages(), "rejestracja");
        desk.Click("REJESTRACJA");
        // The handler is only set up here; it runs while F7, pressed below, has the dialog open.
        // Expectations of dialogs and messages come before the action that raises them throughout
        // this test.
        ExpectDialog([](FormDriver& dialog) {
            EXPECT_TRUE(dialog.HasFocus("PESEL:"));
            dialog.Fill("PESEL:", kPesel);
            // The date was never typed: the form takes it from the PESEL's first six digits.
            EXPECT_EQ(dialog.Read("Data urodzenia:"), "1985-07-15");
            // Typed in lower case on purpose: the list and the saved row must show "Żurawska" and
            // "Ewa".
            dialog.Fill("Nazwisko:", "żurawska").Fill("Imię:", "ewa");
            dialog.Fill("Kod pocztowy:", "05300")
                .Fill("Miejscowość:", "Mińsk Mazowiecki")
                .Fill("Ulica:", "Polna")
                .Fill("Nr domu:", "7");
            // What a sick note needs of her.
            dialog.Fill("Ubezpieczony w:", "ZUS").Fill("Dowód osobisty:", "abc123456");
            dialog.GoToTab("Ubezpieczenie i praca").Click("Dodaj pracodawcę");
            // The sick note later prints this employer's name and NIP as the payer of
            // contributions, so a change here must be followed there.
            dialog.Grid().Fill("Pracodawca", "Tartak Lipno").Fill("NIP", "1234563218");
            dialog.Press("F9");
        });
        desk.Press("F7");
        EXPECT_EQ(desk.Grid().Cell("PESEL"), kPesel);
        EXPECT_TRUE(desk.LowerForm().Shows(kName));
        // Checks what the program made of the typing: "ZUS" is stored as 1, "abc123456" as
        // ABC123456, and the sex is K although the dialog was given none.
        EXPECT_EQ(RowsText("SELECT p.nazwisko, p.imiona, p.plec, p.data_ur, p.ubezpieczony_w, p.nr_dowosob, m.nazwa "
                        "FROM pacjent p JOIN pac_miejsca_pracy USING (id_pac) JOIN miejsca_pracy m "
                        "USING (id_miejsca_pracy) WHERE p.pesel = :0",
                        kPesel),
                  "Żurawska|Ewa|K|1985-07-15|1|ABC123456|Tartak Lipno");

        desk.Press("Esc");
        // The next captions belong to the start page, so the test stops here if Esc has not led
        // back to it.
        ASSERT_EQ(desk.ActivityId(), 0);
        desk.Click("Terminarz").Fill("Data:", FormatDate(Today())).Fill("Personel:", "LEKARZ1");
        desk.Click("Nowa rezerwacja");
        // The book hands on the patient of its current row; she is somebody else.
        desk.Fill("Pacjent:", "");
        desk.Fill("PESEL:", kPesel);
        EXPECT_EQ(desk.Read("Nazwisko i imię:"), kName);
        desk.Click("Pierwszy wolny");
        // The clock stands at 9:50, so the first free slot is 10:00 at whatever hour the test is
        // run.
        EXPECT_EQ(desk.Read("Godzina:"), "10:00");
        desk.Click("Rezerwuj");
        EXPECT_EQ(RowsText("SELECT to_char(dt_pocz, 'HH24:MI'), status, idk_zas, pac_nii FROM ter_wydarzenie "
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
        // Two expectations are nested: Paragon opens the receipt dialog, and F9 inside it raises
        // the message with the receipt's line, one unit at 100,00.
        ExpectDialog([](FormDriver& receipt) {
            EXPECT_EQ(receipt.Grid().Column("Kod usługi"), QStringList{"PORADA"});
            ExpectMessage("PORADA LEKARSKA \t1 x 100,00 zł");
            receipt.Press("F9");
        });
        desk.Click("Paragon");
        // The inner joins give one line per combination of service and payment, so this single
        // line also shows that there is just one of each. The booking has gone from P to G.
        EXPECT_EQ(RowsText("SELECT w.status, o.czy_komercyjna, s.status_platnosci_pac, p.nr_drukarki "
                        "FROM ter_wydarzenie w JOIN opieka o USING (id_opi) JOIN opieka_wyk_uslugi s USING (id_opi) "
                        "JOIN opieka_platnosci p USING (id_opi) WHERE w.id_wydarzenia = :0",
                        Booking()),
                  "G|1|Z|XXX00000000");
        // Reads the latest message shown, so no other message may come between the receipt and
        // this check.
        EXPECT_THAT(ShownMessages().back().text.toStdString(),
                    AllOf(HasSubstr("Razem: \t100,00 zł"), HasSubstr("Sposób zapłaty: \tgotówka")));
        desk.Press("Esc");
        ASSERT_EQ(desk.ActivityId(), 2460);
        desk.Grid().Select("10:00");
        EXPECT_EQ(desk.Grid().Cell("Status"), "Zarejestrowana");
        desk.Click("Wyloguj");
        EXPECT_FALSE(desk.window.isVisible());
    }

    static std::string PdfOf(const report::Printout& printout)
    {
        return PdfText(report::ToPdf(printout)).toStdString();
    }

    /// The printout goes to a PDF file from its preview, and then to the printer. Returns the text of the file.
    static QString PrintThroughPreview(FormDriver& screen, const QString& button, const QString& name)
    {
        const QString path = ScratchFolder() + "/" + name + ".pdf";
        // The lambda captures by reference, which holds because the preview opens and closes
        // within the click on the button below, while path is still alive. The file is saved
        // before printing, as the preview may be gone afterwards.
        ExpectDialog([&](FormDriver& preview) {
            ChooseFile(path);
            ExpectMessage("Zakończono export do pliku");
            preview.Click("Zapisz");
            ExpectDialog([](FormDriver& range) { range.Click("Drukuj"); });
            preview.Click("Drukuj");
            // Printing may already have closed the preview, and Esc is meant for the preview
            // alone.
            if (preview.IsOpen())
                preview.Press("Esc");
        });
        screen.Click(button);
        QFile file(path);
        // A file that was not written gives an empty text, so the failure shows in the caller's
        // check of the contents.
        return file.open(QIODevice::ReadOnly) ? PdfText(file.readAll()) : QString();
    }

    FakePrinters printers;
    const FixedClock clock{QDateTime(Today(), QTime(9, 50))};
};

} // namespace

TEST_F(ClinicDay, ANewPatientIsBookedRegisteredPaidForSeenAndClosed)
{
    AtTheDesk();
    // A failed ASSERT inside AtTheDesk returns from that function only. Without this check the
    // doctor's part would run on without a registered patient.
    if (HasFatalFailure())
        return;

    RunningShell office(AllPackages(), "lekarz1");
    office.Click("GABINET");
    office.Grid().Select(kName);
    // Opening the patient's data asks whether to begin the visit; Yes begins it, and status_gab
    // becomes POB.
    ExpectMessage("Wizyta nie została jeszcze rozpoczęta.", Answer::Yes);
    office.Click("Dane");
    ASSERT_EQ(office.ActivityId(), 3003);
    // Looked up once and kept, so that the later queries do not depend on the booking's status,
    // which changes when the visit is closed.
    const int visit = Visit();
    EXPECT_EQ(RowsText("SELECT status_gab FROM opieka WHERE id_opi = :0", visit), "POB");
    // The doctor begins with the interview.
    EXPECT_TRUE(office.HasFocus("wywiad"));

    office.Fill("wywiad", "Od dwóch dni katar, ból gardła i stan podgorączkowy.");
    office.Fill("Dodaj rozpoznanie o kodzie:", "J06.9");
    office.In("Rozpoznania").Grid().Select("J06.9");

    // A prescription of a drug from the chooser. Turning to another page keeps what was typed.
    office.Click("Recepty");
    EXPECT_EQ(RowsText("SELECT kod_ch, znacz_chor FROM chor_rozp WHERE id_opi = :0 AND id_elecz = 'ROKON'", visit),
              "J06.9|ZAS");
    office.Click("Baza leków");
    office.Grid().Select("Bólodemo tabl. 500 mg").DoubleClick();
    office.Fill("Liczba opakowań:", "1").Fill("Dawkowanie:", "3").Fill("x po", "1");
    office.Click("Dodaj na receptę");
    EXPECT_EQ(RowsText("SELECT l.nazwa, rl.liczba_opak, rl.dawkowanie_czestosc FROM recepta r "
                    "JOIN recepta_leki rl USING (id_recepty) JOIN lek l USING (id_leku) WHERE r.id_opi = :0",
                    visit),
              "Bólodemo|1|3");
    office.Click("Drukuj recepty");
    // The jobs add up over the whole test: the prescription is the first, the referral the second,
    // the sick note the third. The ASSERT also guards Last(), which needs a job to return.
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_THAT(PdfOf(printers.Last()),
                AllOf(HasSubstr("Bólodemo"), HasSubstr("Żurawska Ewa"), HasSubstr(kPrivateNumber)));
    // value(0) gives an empty default when no code was found, so a missing code fails the
    // comparison and does not read past the end.
    EXPECT_EQ(CodesOf(printers.Last()).value(0), kPrivateNumber);
    EXPECT_EQ(RowsText("SELECT nr_recepty, data_wydruku IS NOT NULL FROM recepta WHERE id_opi = :0", visit),
              QString(kPrivateNumber) + "|1");

    // A referral to an ear, nose and throat clinic.
    office.Click("Skierowania");
    office.Click("Do specjalisty");
    office.Fill("Poradnia:", "1610");
    EXPECT_TRUE(office.CanClick("Format A5"));
    const QString referral = PrintThroughPreview(office, "Drukuj skierowanie", "skierowanie");
    // The count rises by one only, so saving the referral as a PDF did not count as a print job.
    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_THAT(TextOf(printers.Last()), AllOf(HasSubstr("Poradnia otolaryngologiczna"), HasSubstr("J06.9")));
    EXPECT_THAT(referral.toStdString(), AllOf(HasSubstr("Poradnia otolaryngologiczna"), HasSubstr("Żurawska")));
    EXPECT_EQ(RowsText("SELECT kod_elecz, kod_res_8_do, status FROM skierowanie WHERE id_opi = :0", visit),
              "KNXXX|1610|W");

    // Three days off work.
    office.Click("Zwolnienia");
    office.Fill("08. Niezdolność do pracy od", FormatDate(Today()))
        .Fill("10. Liczba dni", "3")
        .Fill("12. Wskazania lekarskie", "chory powinien leżeć");
    // The first day counts as a day off, so three days from today end on today plus two.
    EXPECT_EQ(office.Read("09. Niezdolność do pracy do"), FormatDate(Today().addDays(2)));
    EXPECT_EQ(office.Read("23. Nazwa skrócona / nazwisko i imię płatnika"), "Tartak Lipno");
    office.Click("Drukuj zwolnienie");
    ASSERT_EQ(printers.jobs.size(), 3u);
    EXPECT_THAT(TextOf(printers.Last()), AllOf(HasSubstr("J06"), HasSubstr(kPesel), HasSubstr("1234563218")));
    // The boxes of the form are letter-spaced.
    EXPECT_THAT(PdfOf(printers.Last()), AllOf(HasSubstr("A B C 1 2 3 4 5 6"), HasSubstr("Tartak Lipno")));
    EXPECT_EQ(RowsText("SELECT powod_kod_chor, l_dni_zwol, czy_moze_chodzic, data_wydruku IS NOT NULL FROM zwol_lekar "
                    "WHERE id_opi = :0",
                    visit),
              "J06.9|3|1|1");

    office.Click("Wizyta");
    ExpectMessage("Czy na pewno chcesz zakończyć wizytę?", Answer::Yes);
    office.Click("Zakończ wizytę");
    ASSERT_EQ(office.ActivityId(), 3010);
    // Closing moves both records: the visit from POB to WYP and the booking from G to R.
    EXPECT_EQ(RowsText("SELECT o.status_gab, w.status FROM opieka o JOIN ter_wydarzenie w USING (id_opi) "
                    "WHERE o.id_opi = :0",
                    visit),
              "WYP|R");
    EXPECT_EQ(RowsText("SELECT wywiad FROM wyniki_wizyta WHERE id_opi = :0", visit),
              "Od dwóch dni katar, ból gardła i stan podgorączkowy.");

    // The closed visit, looked at again, and its history.
    office.Grid().Select(kName);
    // No question is expected this time, as the visit has been begun already.
    office.Click("Dane");
    ASSERT_EQ(office.ActivityId(), 3003);
    EXPECT_FALSE(office.CanClick("Zakończ wizytę"));
    office.Click("Historia wizyt");
    // The cast gives null if page 8 holds another form, and the ASSERT stops the test before the
    // pointer is used.
    auto* history = dynamic_cast<TfHistoriaWizyt*>(office.MainForm<TfNowyGabinet>().PageForm(8));
    ASSERT_NE(history, nullptr);
    QTextDocument page;
    page.setHtml(history->Html());
    // The document drops the HTML tags, and simplified() turns line breaks and runs of spaces into
    // single spaces, so each phrase below can be matched whatever the layout.
    const std::string shown = page.toPlainText().simplified().toStdString();
    // Each phrase goes back to a step above: the dosage "3 x 1" to the two fields of the
    // prescription, the dates to the three days off, and the paid PORADA to the registrar's
    // receipt.
    EXPECT_THAT(shown, AllOf(HasSubstr("Wizyta " + FormatDate(Today()).toStdString() + " godz. 10:00 - 10:15"),
                             HasSubstr("Wywiad: Od dwóch dni katar, ból gardła i stan podgorączkowy."),
                             HasSubstr("Rozpoznania: J06.9 - Ostre zakażenie górnych dróg oddechowych"),
                             HasSubstr("Recepty: Bólodemo tabl. 500 mg, 1 op. x 20 tabl.; dawkowanie: 3 x 1"),
                             HasSubstr("Skierowania: Skierowanie do specjalisty - Poradnia otolaryngologiczna"),
                             HasSubstr("Zwolnienia: od " + FormatDate(Today()).toStdString() + " do " +
                                       FormatDate(Today().addDays(2)).toStdString()),
                             HasSubstr("Usługi komercyjne: PORADA - Porada lekarza rodzinnego [Zapłacona]")));
}
