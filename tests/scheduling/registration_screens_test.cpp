/*
 * Follows a visit from a booking in the doctor's book to a registration, and on to its correction,
 * payment or withdrawal, through the running shell. Most tests insert a booking for today, stand
 * on it in the book, register it with F9 and then compare the stored rows with a short text. The
 * booking and the visit are separate rows linked by id_opi, and the booking's status goes from P
 * to G once it is registered. Other desks are imitated by changing the database while the form is
 * open.
 */
#include "data/dictionaries/implementation.h"
#include "patients/package.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"
#include "queue_rows.h"
#include "scheduling/logic/bookings.h"
#include "scheduling/package.h"
#include "support/expectations.h"
#include "support/screens/shell.h"

namespace {

class RegistrationScreens : public QueueTest {
protected:
    RegistrationScreens()
    {
        // The tests book fixed late hours of today, so whatever already stands on this day is
        // removed to keep it from colliding with them. The range takes in midnight today and
        // leaves out midnight tomorrow.
        db::Execute("DELETE FROM ter_wydarzenie WHERE dt_pocz >= current_date AND dt_pocz < current_date + 1");
    }

    /// Of the first doctor, made yesterday.
    static int Book(QDate day, QTime from, int patient, int minutes = 15)
    {
        // The end is counted in seconds from the start: 15 minutes from 23:00 are 900 seconds and
        // give 23:15.
        const QDateTime start(day, from);
        const int id = TPF_Rezerwacje_FunDod::CreateBooking(
            {.patientId = patient, .scope = {"LEKARZ1", "1", "POK1"}, .time = {start, start.addSecs(60 * minutes)}});
        db::Execute(
            "UPDATE ter_wydarzenie SET dt_tworz = current_timestamp - interval '1 day' WHERE id_wydarzenia = :0", id);
        return id;
    }

    // Sums up the booking, its visit, the visit's book number and its diagnosis in one text. The
    // left joins keep a booking without a visit, and concat_ws drops nulls, so such a booking
    // reads just "P". A null leaves no gap either: "G PO? B t t" has five parts for seven columns,
    // so the later parts move forward.
    static QString Booking(int id)
    {
        return db::Scalar<QString>(
            "SELECT concat_ws(' ', w.status, o.status_gab, o.tryb_przyj_skier, o.typ_zlec, o.czy_komercyjna, k.ks_przych_nr > 0, "
            "c.kod_ch) FROM ter_wydarzenie w LEFT JOIN opieka o USING (id_opi) LEFT JOIN ks_amb k USING (id_opi) "
            "LEFT JOIN chor_rozp c ON c.id_opi = o.id_opi AND c.id_elecz = 'ROSKI' WHERE w.id_wydarzenia = :0",
            id);
    }

    void OpenBook() { shell.Click("Terminarz").Fill("Personel:", "LEKARZ1"); }

    /// A booking of patient 12 at 23:00 today, outside the schedule, on which the book stands; its id.
    int StandOnALateBooking()
    {
        // The booking is made before the book is opened, so that the book has the row to select.
        const int booking = Book(Today(), QTime(23, 0), 12);
        OpenBook();
        // Saving at 23:00 asks about the schedule, so the answer is prepared here for the tests
        // that go on to register.
        AllowMessage("poza obowiązującym harmonogramem", Answer::Yes);
        shell.Grid().Select("23:00");
        return booking;
    }

    RunningShell shell{{TPF_Pacjent, TPF_Rezerwacje}};
};

} // namespace

TEST_F(RegistrationScreens, ABookingIsRegisteredWithItsReferralAndWithdrawnFromTheSlotList)
{
    const int booking = StandOnALateBooking();
    shell.Click("Rejestracja");
    EXPECT_EQ(shell.Read("Godzina:"), "23:00");
    EXPECT_EQ(shell.Read("czas_trwania"), "15");
    shell.Fill("Przyjęcie:", "Ze skierowaniem");

    const int doctor = db::Scalar<int>("SELECT id_lekarza FROM lekarz WHERE nazwisko = 'Jabłoński'");
    const int institution = db::Scalar<int>("SELECT id_inst FROM instytucja WHERE regon = '123456785'");
    // The handler runs while the dialog is open, so it has to be in place before the click that
    // opens it. The first F9 is refused for want of an institution and leaves the dialog open,
    // which lets the same handler fill the gap and press F9 again.
    ExpectDialog([&](FormDriver& referral) {
        referral.Fill("Data skierowania:", FormatDate(Today())).Fill("Lekarz kierujący:", QString::number(doctor));
        ExpectMessage("Wymagana instytucja kierująca.");
        referral.Press("F9");
        referral.Fill("Instytucja kierująca:", QString::number(institution));
        EXPECT_EQ(referral.Read("Kod resortowy cz. VII:"), "001");
        referral.Fill("Kod choroby:", "J06.9").Press("F9");
    });
    shell.Click("Dane skierowania");
    shell.Press("F9");
    // In the order of the query: status G, status_gab "PO?", "S" for both the admission and the
    // ordering party, not commercial, a book number above zero, and the diagnosis typed in the
    // referral.
    EXPECT_EQ(Booking(booking), "G PO? S S f t J06.9");
    EXPECT_EQ(shell.Grid().Cell("Status"), "Zarejestrowana");

    shell.Click("Zmień");
    shell.Grid().Select("23:00");
    ExpectMessage("Czy na pewno chcesz wycofać rejestrację?", Answer::Yes);
    shell.Click("Odwołaj");
    EXPECT_EQ(Booking(booking), "P");
    // "P" alone would also come out if the booking had merely lost its link to the visit, so the
    // visit row itself is counted as well.
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka WHERE id_pac = 12 AND dt_od = :0",
                              QDateTime(Today(), QTime(23, 0))),
              0);
    EXPECT_EQ(shell.ActivityId(), 2460);
}

TEST_F(RegistrationScreens, ABookingRegisteredElsewhereMeanwhileIsNotRegisteredTwice)
{
    const int booking = StandOnALateBooking();
    shell.Click("Rejestracja");
    // The open form still takes the row for a booking. Saving therefore first asks about the
    // patient's registration on this day, which is this same row, and after a Yes refuses the row
    // itself. The update creates no visit, so the count of zero below shows that the form created
    // none either.
    db::Execute("UPDATE ter_wydarzenie SET status = 'G' WHERE id_wydarzenia = :0", booking);
    ExpectMessage("Pacjent posiada już rejestrację w tym dniu", Answer::Yes);
    ExpectMessage("zarejestrowana lub usunięta przez innego użytkownika");
    shell.Press("F9");
    EXPECT_EQ(db::Scalar<int>("SELECT count(*) FROM opieka WHERE id_pac = 12 AND dt_od = :0",
                              QDateTime(Today(), QTime(23, 0))),
              0);
}

TEST_F(RegistrationScreens, ATimeTakenByAnotherDeskDuringValidationIsAskedAboutOnSaving)
{
    OpenBook();
    // While this value is in place, choices through the table chooser are answered with code 12
    // and no window. It must be set before the new registration is started, as that is how patient
    // 12, whose visits are counted below, gets chosen.
    const ScopedValue<DictChooser> chooser(DefaultChoosers().table,
                                           [](auto&, const DictChoice&) { return TDictItemArray{{.code = "12"}}; });
    shell.Click("Nowa rejestracja");
    shell.Fill("Godzina:", "23:00");
    // The other desk books the time after this one has found it free.
    ExpectMessage("poza obowiązującym harmonogramem", Answer::Yes,
                  [&] { database.AtManyStations(1, [&](int) { Book(Today(), QTime(23, 0), 181); }); });
    // The other booking arrives while the schedule question is still open, after the check for
    // collisions, so this question can only come from the saving itself. No gives up the save but
    // keeps the form and its typed hour.
    ExpectMessage("Rejestracja koliduje z inną rejestracją lub rezerwacją.", Answer::No);
    shell.Press("F9");
    // Counts only visits of patient 12, so the other desk's booking for patient 181 does not
    // disturb it.
    const auto visits = [&] {
        return db::Scalar<int>("SELECT count(*) FROM opieka WHERE id_pac = 12 AND dt_od = :0",
                               QDateTime(Today(), QTime(23, 0)));
    };
    EXPECT_EQ(visits(), 0);
    EXPECT_EQ(shell.Read("Godzina:"), "23:00");

    // Accepted once during validation, the collision is not asked about again.
    ExpectMessage("poza obowiązującym harmonogramem", Answer::Yes);
    ExpectMessage("Rejestracja koliduje z inną rejestracją lub rezerwacją.", Answer::Yes);
    shell.Press("F9");
    EXPECT_EQ(visits(), 1);
}

TEST_F(RegistrationScreens, AVisitMayEndAtMidnightButNoLater)
{
    OpenBook();
    const ScopedValue<DictChooser> chooser(DefaultChoosers().table,
                                           [](auto&, const DictChoice&) { return TDictItemArray{{.code = "12"}}; });
    shell.Click("Nowa rejestracja");
    // An hour from 23:30 ends at 00:30 tomorrow and is refused. An hour from 23:00 ends at 00:00,
    // which also bears tomorrow's date but is accepted, so comparing the dates of start and end
    // would be too strict.
    shell.Fill("czas_trwania", "60").Fill("Godzina:", "23:30");
    ExpectMessage("Rejestracja może obowiązywać tylko w jednym dniu.");
    shell.Press("F9");
    shell.Fill("Godzina:", "23:00");
    AllowMessage("poza obowiązującym harmonogramem", Answer::Yes);
    shell.Press("F9");
    // Both the booking row and the visit must last the full hour; an end cut to the last minute of
    // the day would show up here as a shorter interval.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', w.status, w.dt_konc - w.dt_pocz, o.dt_do - o.dt_od) "
                                  "FROM ter_wydarzenie w JOIN opieka o USING (id_opi) WHERE w.id_pac = 12 "
                                  "AND w.dt_pocz = :0",
                                  QDateTime(Today(), QTime(23, 0))),
              "G 01:00:00 01:00:00");
}

TEST_F(RegistrationScreens, ThePrivateServicesOfTheBookingArePricedAndStampedWithTheVisit)
{
    const int booking = Book(Today(), QTime(23, 0), 12);
    // The payer flag set to 0 is what makes the registration open with the commercial box ticked.
    // It and the service row are written before the form opens, because the form takes both from
    // the booking.
    db::Execute("UPDATE ter_wydarzenie SET czy_platnik_nfz = '0' WHERE id_wydarzenia = :0", booking);
    db::Execute("INSERT INTO ter_wydarzenie_uslugi (id_wydarzenia, id_uslugi, krotnosc, rodzaj) "
                "SELECT :0, id_uslugi, 2, 'P' FROM kom_uslugi WHERE kod = 'PORADA'",
                booking);
    OpenBook();
    AllowMessage("poza obowiązującym harmonogramem", Answer::Yes);
    shell.Grid().Select("23:00");
    shell.Click("Rejestracja");
    EXPECT_TRUE(shell.IsTicked("Komercyjna/prywatna"));
    shell.GoToTab("&2. Rejestracja usług");
    // The grid is found by a column title instead of a fixed number. The search has no other stop,
    // so one of the grids on this tab must have that column.
    int chosen = 0;
    while (!shell.Grid(chosen).Titles().contains("Krotność"))
        ++chosen;
    GridDriver services = shell.Grid(chosen);
    EXPECT_EQ(services.Cell("Krotność"), "2");
    services.Fill("Wartość", "15").Fill("Jedn.", "zł");
    // The screen shows the amount for the whole quantity, while the row checked below stores it
    // for one: 85.00 times 2 is 170,00.
    EXPECT_EQ(services.Cell("Opłata pac."), "170,00");
    shell.Press("F9");
    EXPECT_EQ(
        db::Scalar<QString>("SELECT concat_ws(' ', s.oplata_pac, s.krotnosc, s.status_platnosci_pac, "
                            "o.czy_komercyjna, o.czy_eksport) FROM opieka_wyk_uslugi s JOIN opieka o USING (id_opi) "
                            "JOIN ter_wydarzenie w USING (id_opi) WHERE w.id_wydarzenia = :0",
                            booking),
        "85.00 2 N t f");
}

TEST_F(RegistrationScreens, TakingPaymentSavesTheRegistrationFirstAndStays)
{
    const int booking = StandOnALateBooking();
    shell.Click("Rejestracja").GoToTab("&2. Rejestracja usług");
    // The double click takes the service into the registration, and that alone ticks the
    // commercial box.
    shell.Grid(1).Select("PORADA").DoubleClick();
    EXPECT_TRUE(shell.IsTicked("Komercyjna/prywatna"));
    // The document window opens during the click below, so its handler comes first; it leaves the
    // window without issuing anything.
    ExpectDialog([](FormDriver& document) { document.Click("Wyjście"); });
    // The payment button goes by one of two captions, and the test takes whichever can be clicked.
    shell.Click(shell.CanClick("Paragon") ? "Paragon" : "Potwierdzenie zapłaty");
    // F9 is not pressed in this test, so status G shows that the payment button did the saving.
    EXPECT_EQ(Booking(booking), "G PO? B t t");
    EXPECT_EQ(shell.ActivityId(), 2442);
}

TEST_F(RegistrationScreens, TheKeptBookingTakesTheEditedNotesAndACorrectionToCommercialLeavesThePayer)
{
    const int booking = StandOnALateBooking();
    shell.Click("Rejestracja").Fill("Uwagi:", "przyniesie wyniki").Press("F9");
    EXPECT_EQ(db::Scalar<QString>("SELECT concat_ws(' ', status, uwagi, czy_platnik_nfz) FROM ter_wydarzenie "
                                  "WHERE id_wydarzenia = :0",
                                  booking),
              "G przyniesie wyniki 1");

    // Reads the flags from both tables at once, as they have to move together: a visit that is not
    // commercial gives "f t 1", and ticking the box turns all three to "t f 0". Unticking it must
    // bring back all three, including the payer flag on the booking.
    const auto exported = [&] {
        return db::Scalar<QString>("SELECT concat_ws(' ', o.czy_komercyjna, o.czy_eksport, w.czy_platnik_nfz) "
                                   "FROM opieka o JOIN ter_wydarzenie w USING (id_opi) WHERE w.id_wydarzenia = :0",
                                   booking);
    };
    EXPECT_EQ(exported(), "f t 1");
    shell.Click("Zmień").Tick("Komercyjna/prywatna").Press("F9");
    EXPECT_EQ(exported(), "t f 0");
    shell.Click("Zmień").Tick("Komercyjna/prywatna", false).Press("F9");
    EXPECT_EQ(exported(), "f t 1");

    shell.Click("Zmień").Fill("Wizyta:", "Hospitalizacja");
    ExpectMessage("Nie można zmienić wizyty z hospitalizacji na inną wartość lub odwrotnie.");
    shell.Press("F9");
}

TEST_F(RegistrationScreens, ARegisteredRowHandedToANewRegistrationIsAWalkIn)
{
    const int registered = Book(Today(), QTime(22, 0), 12);
    // Only the status is changed, so this row counts as registered and yet has no visit. That is
    // how it can be told apart from the new one below.
    db::Execute("UPDATE ter_wydarzenie SET status = 'G' WHERE id_wydarzenia = :0", registered);
    AllowMessage("Czy kontynuować?", Answer::Yes);
    shell.Start(2441, {{"pacjent/id_pac", 12}, {"ter_wydarzenie/id_wydarzenia", registered}});
    shell.Fill("Personel:", "LEKARZ1").Fill("Godzina:", "23:00").Press("F9");
    // Each part holds the hour, the status and whether the visit is missing. The row handed over
    // stays at 22:00 without a visit, and the registration gets a row of its own at 23:00 with
    // one; had it been taken for a booking, there would be a single row.
    EXPECT_EQ(
        db::Scalar<QString>("SELECT string_agg(concat_ws(' ', to_char(dt_pocz, 'HH24:MI'), status, id_opi IS NULL), "
                            "', ' ORDER BY dt_pocz) FROM ter_wydarzenie WHERE id_pac = 12 "
                            "AND dt_pocz >= current_date"),
        "22:00 G t, 23:00 G f");
}

TEST_F(RegistrationScreens, TheCommercialInsuranceIsKeptOnItsOwnTabAndSavedWithTheRegistration)
{
    const int booking = StandOnALateBooking();
    shell.Click("Rejestracja").GoToTab("&3. Ubezpieczenie komercyjne");
    shell.Click("Dodaj ubezpieczenie").Fill("Umowa:", "SOSNA/1");
    // The package was not typed; it follows from the contract.
    EXPECT_EQ(shell.Read("Pakiet:"), "Pakiet pracowniczy");
    shell.Fill("Nr karty:", "SOS-12").Press("F9");
    EXPECT_EQ(Booking(booking), "G PO? B f t");
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(nr_karty, ', ') FROM kom_umowa_beneficjenci WHERE id_pac = 12"),
              "SOS-12");
}

/// The tab is saved within the registration's transaction. Its refusal is told once that is undone, so that a box left
/// open does not hold the staff member's bookings; the typing stays for the next try.
TEST_F(RegistrationScreens, ARefusalOfTheInsuranceTabIsToldOnceTheRegistrationIsUndone)
{
    const int booking = StandOnALateBooking();
    shell.Click("Rejestracja").Fill("Uwagi:", "na czczo").GoToTab("&3. Ubezpieczenie komercyjne");
    shell.Click("Dodaj ubezpieczenie").Fill("Nr karty:", "SOS-12");
    // The callback runs while the box is on the screen, which is the moment that matters. The lock
    // is tried from another station because a session can take again an advisory lock that it
    // already holds. The attempt returns false at once instead of waiting, so a lock still held
    // fails the test and does not hang it.
    ExpectMessage("Brak umowy.", Answer::Ok, [this] {
        EXPECT_FALSE(db::IsTransactionOpen());
        database.AtAnotherStation([] {
            EXPECT_TRUE(
                db::Scalar<bool>("SELECT pg_try_advisory_lock(hashtext('ter_wydarzenie'), hashtext('LEKARZ1'))"));
        });
    });
    shell.Press("F9");
    EXPECT_TRUE(shell.HasFocus("Umowa:"));
    EXPECT_EQ(Booking(booking), "P");

    // Only the missing contract is typed. The notes and the card number checked below must have
    // stayed in the form since the refused try.
    shell.Fill("Umowa:", "SOSNA/1").Press("F9");
    EXPECT_EQ(Booking(booking), "G PO? B f t");
    EXPECT_EQ(db::Scalar<QString>("SELECT uwagi FROM ter_wydarzenie WHERE id_wydarzenia = :0", booking), "na czczo");
    // All the patient's cards are joined here, so a row left behind by the refused try would show
    // as "SOS-12, SOS-12".
    EXPECT_EQ(db::Scalar<QString>("SELECT string_agg(nr_karty, ', ') FROM kom_umowa_beneficjenci WHERE id_pac = 12"),
              "SOS-12");
}

/// The package of a closed contract covers only its beneficiaries; one who was struck off after the booking, or
/// while the desk was registering, cannot be registered with its service.
TEST_F(RegistrationScreens, AServiceOfAClosedPackageIsRefusedOnSavingForSomebodyNoLongerInIt)
{
    const int patient = 101;
    const int booking = Book(Today(), QTime(23, 0), patient);
    db::Execute("UPDATE ter_wydarzenie SET czy_platnik_nfz = '0' WHERE id_wydarzenia = :0", booking);
    // The services and the packages are joined without a condition, so the booking gets one EKG
    // row for each package there is.
    db::Execute("INSERT INTO ter_wydarzenie_uslugi (id_wydarzenia, id_uslugi, krotnosc, rodzaj, id_pakietu) "
                "SELECT :0, u.id_uslugi, 1, 'K', p.id_pakietu FROM kom_uslugi u, kom_umowa_pakiety p "
                "WHERE u.kod = 'EKG'",
                booking);
    OpenBook();
    AllowMessage("poza obowiązującym harmonogramem", Answer::Yes);
    AllowMessage("Pacjent posiada już rejestrację w tym dniu", Answer::Yes);
    shell.Grid().Select("23:00");
    shell.Click("Rejestracja");
    // The patient is struck off after the form has opened with the service, so only a check made
    // on saving can notice it.
    db::Execute("DELETE FROM kom_umowa_beneficjenci WHERE id_pac = :0", patient);
    // The text stops at the opening quotation mark because the name of the service follows it; a
    // part of the message is enough to match.
    ExpectMessage("Pacjent nie jest beneficjentem pakietu umowy, z którego wybrano usługę \"");
    shell.Press("F9");
    EXPECT_EQ(Booking(booking), "P");

    // Once the patient is back in the package, the same open form is saved again without any
    // retyping, so the check must read the beneficiaries afresh.
    db::Execute("INSERT INTO kom_umowa_beneficjenci (id_pac, id_pakietu) SELECT :0, id_pakietu FROM kom_umowa_pakiety",
                patient);
    shell.Press("F9");
    EXPECT_EQ(Booking(booking), "G PO? B t t");
}

TEST_F(RegistrationScreens, TabGoesDownTheTermInReadingOrder)
{
    shell.Start(2441, {{"pacjent/id_pac", 12}, {"ter_wydarzenie/idk_zas", "LEKARZ1"}});
    // The duration is a choice and its minutes, on one line.
    for (const QString caption : {"Personel:", "Komórka org.:", "Miejsce:", "Data:", "Godzina:", "Czas trwania:", "czas_trwania",
                                  "Rodzaj wizyty:", "Wizyta:", "Przyjęcie:", "Uwagi:"}) {
        // The focus is checked before each Tab. The first caption must therefore have it as soon
        // as the form opens, even though the doctor is already given, and the Tab from the notes
        // must land on the box checked after the loop.
        EXPECT_TRUE(shell.HasFocus(caption)) << caption.toStdString();
        shell.Press("Tab");
    }
    EXPECT_TRUE(shell.HasFocus("Komercyjna/prywatna"));
}
