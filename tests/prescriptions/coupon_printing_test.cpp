/*
 * Prints prescriptions and coupons against a test database and compares the captured print jobs
 * with the rows the run leaves behind. The fixture replaces the prescription pools with one that
 * holds three known numbers and sets the print format. The tests then insert prescriptions with
 * Prescribe and pass their keys to TrRecepta::PrintPrescriptions, or drive a TDrukKuponow
 * directly. The pool is the state that ties them together: a number that goes on paper leaves it,
 * so the count from FreeNumbers shows how many a run consumed, including none after a refusal.
 */
#include "office/records_fixture.h"

#include "data/settings/setting.h"
#include "office/logic/prescription.h"
#include "patients/logic/coupon_settings.h"
#include "platform/values/format.h"
#include "prescriptions/prints/coupons/coupon_engine.h"
#include "prescriptions/prints/print_runs.h"
#include "support/card_reader.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"

#include <QRegularExpression>

namespace {

// The two lowest numbers of the pool, in the order the tests expect them to be handed out. Lists
// of printed codes are compared with their order, so swapping the two breaks the expectations.
constexpr auto kFirst = "07000000000000010189";
constexpr auto kSecond = "07000000000000010282";

class CouponPrinting : public OfficeRecords {
protected:
    void SetUp() override
    {
        // FreeNumbers counts the whole number table without looking at the pool, so the expected
        // counts hold only when no numbers from earlier pools remain.
        db::Execute("DELETE FROM pula_recept");
        db::Execute("UPDATE lekarz SET min_liczba_nr_recept = NULL");
        const int pool = db::Scalar<int>(
            "INSERT INTO pula_recept (id_uzytk, czy_poradnia) VALUES (:0, true) RETURNING id_puli", kDoctor);
        // Three numbers keep the outcomes apart: a numbered pair leaves 1, an unnumbered pair or a
        // refused run leaves 3, and three numbered copies leave 0.
        for (const char* number : {kFirst, kSecond, "07000000000000010385"})
            db::Execute("INSERT INTO pula_recept_numery VALUES (:0, :1)", pool, number);
        drug = db::Scalar<int>(R"(INSERT INTO lek (nazwa, postac, dawka, opakowanie, pojemnosc_opak, jednostka)
                                  VALUES ('Amoksycylina', 'tabl.', '500 mg', '16 tabl.', 16, 'tabl.')
                                  RETURNING id_leku)");
        // The tests that drive the engine directly overwrite this value with "0", and do so before
        // they construct TKuponUstawienia.
        WriteSetting("SYSTEM.KUP_WYDR_KARTKA", 'S', "2");
        WriteSetting("ORGANIZACJA.RECEPTA\\DRUKUJ_NA_KUPONIE", 'X', "1");
    }

    // Stores a prescription for kPatient by kDoctor, dated today at 10:00, with two packages of
    // the fixture's drug, and returns its key. The drug line can only be added after Insert,
    // because it refers to id_recepty. With the defaults, two calls agree on visit, patient and
    // doctor, so they may share a sheet.
    int Prescribe(bool withoutNumber = false, int visit = 0)
    {
        TRecepta prescription;
        prescription.id_pac = kPatient;
        prescription.id_opi = visit;
        prescription.idk_jos_wyst = "1";
        prescription.uzy_wyst = kDoctor;
        prescription.dt_wyst = QDateTime(Today(), QTime(10, 0));
        prescription.id_plat = "07";
        prescription.czy_bez_numeru = withoutNumber;
        prescription.Insert();
        db::Execute("INSERT INTO recepta_leki (id_recepty, id_leku, liczba_opak) VALUES (:0, :1, 2)",
                    prescription.id_recepty, drug);
        return prescription.id_recepty;
    }
    static int FreeNumbers() { return db::Scalar<int>("SELECT count(*) FROM pula_recept_numery"); }

    FakePrinters printers;
    int drug = 0;
};

} // namespace

TEST_F(CouponPrinting, TwoPrescriptionsShareASheetWithTheirNumbers)
{
    const int first = Prescribe();
    const int second = Prescribe();
    TrRecepta::PrintPrescriptions({first, second});
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.Last().PageCount(), 1);
    // The printout may carry other codes, so only those beginning with 07 are compared.
    EXPECT_EQ(CodesOf(printers.Last()).filter(QRegularExpression("^07")), (QStringList{kFirst, kSecond}));
    // RowsText joins columns with "|" and rows with "; ", and a true condition reads as 1. The
    // expected text therefore says that each row has its number and a print date.
    EXPECT_EQ(RowsText("SELECT nr_recepty, data_wydruku IS NOT NULL FROM recepta WHERE id_recepty IN (:0, :1) "
                    "ORDER BY id_recepty",
                    first, second),
              Format("%s|1; %s|1", kFirst, kSecond));
    EXPECT_EQ(FreeNumbers(), 1);
}

TEST_F(CouponPrinting, TwoPrescriptionsWithoutNumbersBothPrint)
{
    const int first = Prescribe(true);
    const int second = Prescribe(true);
    TrRecepta::PrintPrescriptions({first, second});
    ASSERT_EQ(printers.jobs.size(), 1u);
    const std::string text = TextOf(printers.Last());
    // Both copies carry the drug.
    const auto count = [&](const std::string& part) {
        int found = 0;
        // The search resumes one character after the last hit, and npos ends the loop, so a text
        // without the part gives 0.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++found;
        return found;
    };
    EXPECT_EQ(count("Amoksycylina"), 2) << text;
    EXPECT_EQ(FreeNumbers(), 3);
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta WHERE id_recepty IN (:0, :1) AND data_wydruku IS NOT NULL "
                    "AND nr_recepty IS NULL",
                    first, second),
              "2");
}

// One prescription uses up two numbers: kFirst for itself and kSecond for the blank form on the
// other half, which leaves 3 - 2 = 1 in the pool.
TEST_F(CouponPrinting, AnOddPrescriptionGetsABlankNumberedFormBesideIt)
{
    TrRecepta::PrintPrescriptions({Prescribe()});
    EXPECT_EQ(CodesOf(printers.Last()).filter(QRegularExpression("^07")), (QStringList{kFirst, kSecond}));
    EXPECT_EQ(FreeNumbers(), 1);
}

TEST_F(CouponPrinting, PrescriptionsOfTwoVisitsAreRefused)
{
    const int visit = AddVisit();
    // The first prescription has visit 0 and the second the added one, and that difference alone
    // is enough for the refusal.
    EXPECT_EQ(ErrorOf([&] { TrRecepta::PrintPrescriptions({Prescribe(), Prescribe(false, visit)}); }),
              "Próba wydruku recept z różnych wizyt/pacjentów/lekarzy/komórek/umów.");
    EXPECT_EQ(ErrorOf([&] { TrRecepta::PrintPrescriptions({-5}); }), "Nie odnaleziono recepty o ID = -5.");
    // Checked after both failed calls, so neither the mismatch nor the unknown key may have
    // produced a job or taken a number.
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_EQ(FreeNumbers(), 3);
}

TEST_F(CouponPrinting, APrescriptionSourceNeedsAPrescriptionFormat)
{
    WriteSetting("SYSTEM.KUP_WYDR_KARTKA", 'S', "0");
    const TKuponUstawienia settings;
    TDrukKuponow engine(settings, true);
    engine.SetSource('p');
    // The engine wants the doctor's key in lekarz, whereas kDoctor is the user's code, hence the
    // lookup.
    engine.DoctorId = db::Scalar<int>("SELECT id_lekarza FROM lekarz WHERE kod_uz_dbap = :0", kDoctor);
    engine.UnitId = "1";
    EXPECT_EQ(ErrorOf([&] { engine.Print(2); }), "Błędny format druku");
    EXPECT_EQ(FreeNumbers(), 3);
}

TEST_F(CouponPrinting, FreeCouponsForAPatientShareOneSheet)
{
    WriteSetting("SYSTEM.KUP_WYDR_KARTKA", 'S', "0");
    const TKuponUstawienia settings;
    TDrukKuponow engine(settings, true);
    engine.SetSource('V');
    engine.PatientId = kPatient;
    engine.UnitId = "1";
    engine.Print(2);
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.Last().PageCount(), 1);
    const QStringList numbers = CodesOf(printers.Last());
    EXPECT_EQ(numbers.size(), 2);
    const QString name = db::Scalar<QString>("SELECT nazwisko FROM pacjent WHERE id_pac = :0", kPatient);
    EXPECT_THAT(TextOf(printers.Last()), testing::HasSubstr(name.toStdString()));
    // Looks up the codes read from the paper, which proves that the printed numbers are the stored
    // ones. QStringList::value gives an empty string past the end, so a short list fails the
    // comparison instead of crashing.
    EXPECT_EQ(RowsText("SELECT count(*) FROM rum_kupon WHERE id_pac = :0 AND nr_kuponu IN (:1, :2)", kPatient,
                    numbers.value(0), numbers.value(1)),
              "2");
}

TEST_F(CouponPrinting, AWrittenPrescriptionNamesTheCardsHolderOnlyWhenTheCardIsThePatients)
{
    SimulatedCardReader reader;
    reader.card = TSDanePacjentaZKarty{.cardNumber = "07000000000000000099",
                                       .surname = "Obcy",
                                       .givenNames = "Karol",
                                       .postalCode = "00950",
                                       .city = "Warszawa",
                                       .pesel = "80010112345",
                                       .birthDate = "19800101"};
    const QString own = db::Scalar<QString>("SELECT nazwisko FROM pacjent WHERE id_pac = :0", kPatient);
    const int first = Prescribe(true);
    const int second = Prescribe(true);
    TrRecepta::PrintPrescriptions({first, second});
    EXPECT_THAT(TextOf(printers.Last()), testing::HasSubstr(own.toStdString()));
    EXPECT_THAT(TextOf(printers.Last()), testing::Not(testing::HasSubstr("Obcy")));

    // Makes the card in the reader the patient's own. The column is compared as a number, so the
    // card's leading zero is absent here.
    db::Execute("UPDATE pacjent SET nr_karty_ubezp = 7000000000000000099 WHERE id_pac = :0", kPatient);
    // Without a print date the second call is again a first print, not a reprint.
    db::Execute("UPDATE recepta SET data_wydruku = NULL WHERE id_recepty IN (:0, :1)", first, second);
    TrRecepta::PrintPrescriptions({first, second});
    EXPECT_THAT(TextOf(printers.Last()), testing::HasSubstr("Obcy"));
}

TEST_F(CouponPrinting, EverySheetOfARunIsDecidedAnew)
{
    // Sheet 1: a numbered one and one without a number; sheet 2: two numbered ones.
    const std::vector<int> written{Prescribe(), Prescribe(true), Prescribe(), Prescribe()};
    TrRecepta::PrintPrescriptions(written);
    ASSERT_EQ(printers.jobs.size(), 2u) << "a sheet for each pair";
    EXPECT_EQ(CodesOf(printers.jobs[0].printout).filter(QRegularExpression("^07")), QStringList{kFirst});
    EXPECT_EQ(FindAll(printers.jobs[0].printout, "Amoksycylina").size(), 2u) << "the copy without a number prints";
    EXPECT_EQ(CodesOf(printers.jobs[1].printout).filter(QRegularExpression("^07")),
              (QStringList{kSecond, "07000000000000010385"}))
        << "the right copy of the second sheet prints its number";
    EXPECT_EQ(FindAll(printers.jobs[1].printout, "Amoksycylina").size(), 2u);
    // The four keys travel as one parameter, an array literal such as {11,12,13,14}, which the
    // query casts to integer[].
    EXPECT_EQ(RowsText("SELECT count(*) FROM recepta WHERE id_recepty = ANY (CAST(:0 AS integer[])) "
                    "AND data_wydruku IS NOT NULL",
                    QString("{%1,%2,%3,%4}").arg(written[0]).arg(written[1]).arg(written[2]).arg(written[3])),
              "4");
    EXPECT_EQ(FreeNumbers(), 0);
}

TEST_F(CouponPrinting, TheDoctorsOwnPracticeOnlyForACommercialPool)
{
    db::Execute("UPDATE pula_recept SET czy_poradnia = false");
    const int first = Prescribe();
    const int second = Prescribe();
    TrRecepta::PrintPrescriptions({first, second});
    EXPECT_THAT(TextOf(printers.Last()), testing::Not(testing::HasSubstr("Wydruk własny"))) << "first print";
    TrRecepta::PrintPrescriptions({first, second});
    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_THAT(TextOf(printers.Last()), testing::Not(testing::HasSubstr("Wydruk własny"))) << "reprint";
    // The reprint repeats the numbers of the first print. Only one number is left in the pool by
    // then, so a fresh pair could not be drawn.
    EXPECT_EQ(CodesOf(printers.Last()).filter(QRegularExpression("^07")), (QStringList{kFirst, kSecond}));
}
