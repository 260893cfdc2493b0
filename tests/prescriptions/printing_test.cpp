/*
 * Prints prescriptions on fake printers and checks which number each one takes and what is left
 * behind when a print is refused or fails. A fixture gives one doctor a pool of three numbers;
 * tests prescribe, print through TrRecepta and compare the barcodes of the captured jobs with the
 * recepta row and the count of unused numbers. A number leaves pula_recept_numery when it is used,
 * so that count shows what a print consumed.
 */
#include "office/records_fixture.h"

#include "office/logic/prescription.h"
#include "prescriptions/logic/prescription_numbering.h"
#include "prescriptions/prints/prescription_form.h"
#include "prescriptions/prints/print_runs.h"
#include "support/card_reader.h"
#include "support/paper/fake_printers.h"
#include "support/paper/paper.h"
#include "platform/values/format.h"

namespace {

// In ascending order, which the tests rely on when they expect the lowest number to go first.
constexpr auto kFirst = "07000000000000010189";
constexpr auto kSecond = "07000000000000010282";
constexpr auto kThird = "07000000000000010385";

class PrescriptionPrinting : public OfficeRecords {
protected:
    void SetUp() override
    {
        // Other pools would offer numbers of their own and upset the counts, which start from
        // exactly three.
        db::Execute("DELETE FROM pula_recept");
        db::Execute("UPDATE lekarz SET min_liczba_nr_recept = NULL");
        pool = db::Scalar<int>(
            "INSERT INTO pula_recept (id_uzytk, czy_poradnia, nr_ident) VALUES (:0, true, 'U7') RETURNING id_puli",
            kDoctor);
        for (const char* number : {kFirst, kSecond, kThird})
            db::Execute("INSERT INTO pula_recept_numery VALUES (:0, :1)", pool, number);
        drug = db::Scalar<int>(R"(INSERT INTO lek (nazwa, postac, dawka, opakowanie, pojemnosc_opak, jednostka)
                                  VALUES ('Amoksycylina', 'tabl.', '500 mg', '16 tabl.', 16, 'tabl.')
                                  RETURNING id_leku)");
    }

    // Stores a prescription of today for kPatient with one drug and returns its id, leaving it
    // unprinted. The visit matters for coupons, which are tied to it when used.
    int Prescribe(int visit = 0, bool withoutNumber = false)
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
        // Runs after Insert because it needs the prescription's id. Frequency 2 and amount 1 come
        // out on paper as "Dawkowanie: 2 x 1 tabl.".
        db::Execute(R"(INSERT INTO recepta_leki (id_recepty, id_leku, liczba_opak, ilosc_w_opak, jedn_w_opak,
                                                 dawkowanie_czestosc, dawkowanie_ilosc, dawkowanie_jednostka)
                       VALUES (:0, :1, 2, 16, 'tabl.', 2, 1, 'tabl.'))",
                    prescription.id_recepty, drug);
        return prescription.id_recepty;
    }

    // Number, printed flag and pool joined by "|", with "-" for null: "-|0|-" before printing, and
    // "07000000000000010189|1|" followed by the pool's id afterwards.
    static QString PrintedState(int prescription)
    {
        return RowsText("SELECT coalesce(nr_recepty, '-'), data_wydruku IS NOT NULL, coalesce(id_puli::text, '-') "
                     "FROM recepta WHERE id_recepty = :0",
                     prescription);
    }
    // Counts across pools, so a number moved to another pool is still included.
    static int FreeNumbers() { return db::Scalar<int>("SELECT count(*) FROM pula_recept_numery"); }

    // Keeps the jobs of the whole test in order, so indexes run on across several print calls.
    FakePrinters printers;
    int pool = 0;
    int drug = 0;
};

} // namespace

// Numbers follow the order of the ids passed in, and each prescription becomes a job of its own
// although both go in one call.
TEST_F(PrescriptionPrinting, TakesTheLowestNumbersOfThePoolAndPrintsThem)
{
    const int first = Prescribe();
    const int second = Prescribe();
    TrRecepta::PrintPrescriptionsClassic({first, second});

    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(CodesOf(printers.jobs[0].printout), QStringList{kFirst});
    EXPECT_EQ(CodesOf(printers.jobs[1].printout), QStringList{kSecond});
    EXPECT_THAT(TextOf(printers.jobs[0].printout), testing::HasSubstr("Amoksycylina tabl. 500 mg"));
    EXPECT_THAT(TextOf(printers.jobs[0].printout), testing::HasSubstr("Dawkowanie: 2 x 1 tabl."));
    EXPECT_EQ(PrintedState(first), Format("%s|1|%d", kFirst, pool));
    EXPECT_EQ(PrintedState(second), Format("%s|1|%d", kSecond, pool));
    EXPECT_EQ(FreeNumbers(), 1);

    // A reprint keeps the number and takes none.
    TrRecepta::PrintPrescriptionsClassic({first});
    EXPECT_EQ(CodesOf(printers.Last()), QStringList{kFirst});
    EXPECT_EQ(FreeNumbers(), 1);
}

// The first job gets through and the second fails. Numbers are settled per prescription, not per
// run: the printed one keeps its number, the failed one returns to its unprinted state, and 3 - 1
// = 2 stay free.
TEST_F(PrescriptionPrinting, AFailedPrintGivesTheNumberBack)
{
    const int first = Prescribe();
    const int second = Prescribe();
    printers.FailAfter(1);
    EXPECT_EQ(ErrorOf([&] { TrRecepta::PrintPrescriptionsClassic({first, second}); }), "Brak papieru.");
    EXPECT_EQ(PrintedState(first), Format("%s|1|%d", kFirst, pool));
    EXPECT_EQ(PrintedState(second), "-|0|-");
    EXPECT_EQ(FreeNumbers(), 2);
}

// The print date is set all the same, so a missing number does not mean that the prescription is
// unprinted.
TEST_F(PrescriptionPrinting, APrescriptionWithoutNumberTakesNone)
{
    const int prescription = Prescribe(0, true);
    TrRecepta::PrintPrescriptionsClassic({prescription});
    EXPECT_TRUE(CodesOf(printers.Last()).isEmpty());
    EXPECT_EQ(PrintedState(prescription), "-|1|-");
    EXPECT_EQ(FreeNumbers(), 3);
}

// The error comes before any job is sent, and the prescription stays unprinted.
TEST_F(PrescriptionPrinting, WithoutAnyNumberNothingIsPrinted)
{
    db::Execute("DELETE FROM pula_recept_numery");
    const int prescription = Prescribe();
    EXPECT_EQ(ErrorOf([&] { TrRecepta::PrintPrescriptionsClassic({prescription}); }), "Brak puli numerów recept dla lekarza i komórki.");
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_EQ(PrintedState(prescription), "-|0|-");
}

TEST_F(PrescriptionPrinting, TheCardInTheReaderMustBeThePatients)
{
    SimulatedCardReader reader;
    // The neighbouring patient owns the card ending in 01 and no patient is found for the one
    // ending in 09, which leads to the two different messages below. Both refusals must come
    // before a number is taken.
    db::Execute("UPDATE pacjent SET nr_karty_ubezp = 70000000000000000001 WHERE id_pac = :0", kPatient + 1);
    const int prescription = Prescribe();

    reader.card = TSDanePacjentaZKarty{.cardNumber = "70000000000000000009"};
    EXPECT_EQ(ErrorOf([&] { TrRecepta::PrintPrescriptionsClassic({prescription}); }),
              "W bazie nie odnaleziono pacjenta, do którego należy włożona karta ubezpieczenia.\r\n\r\n"
              "Wydruk recept zostanie przerwany.");
    reader.card->cardNumber = "70000000000000000001";
    EXPECT_EQ(ErrorOf([&] { TrRecepta::PrintPrescriptionsClassic({prescription}); }),
              "Włożona karta ubezpieczenia nie należy do pacjenta, dla którego wystawiono receptę.\r\n\r\n"
              "Wydruk recept zostanie przerwany.");
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_EQ(FreeNumbers(), 3);
}

// The coupon is used instead of a pool number, which is why the pool column stays "-" and all
// three numbers remain free.
TEST_F(PrescriptionPrinting, ACouponThatTheCardAuthorisedTodayBecomesTheNumber)
{
    constexpr auto kCoupon = "07551012190088000019";
    // localtimestamp makes the authorisation today's, the condition under which the coupon is
    // picked.
    db::Execute(R"(INSERT INTO rum_kupon (nr_kuponu, id_pac, idk_jos, status_real, status_pers, m_autoryz_karta)
                   VALUES (:0, :1, '1', 'P', 'S', localtimestamp))",
                kCoupon, kPatient);
    const int visit = AddVisit();
    const int prescription = Prescribe(visit);
    TrRecepta::PrintPrescriptionsClassic({prescription});
    EXPECT_EQ(CodesOf(printers.Last()), QStringList{kCoupon});
    EXPECT_EQ(PrintedState(prescription), Format("%s|1|-", kCoupon));
    // Printing changes status_real from P to R and records the visit, so the prescription has to
    // be made with one.
    EXPECT_EQ(RowsText("SELECT status_real, rodzaj_danych, id_opi FROM rum_kupon WHERE nr_kuponu = :0", kCoupon),
              Format("R|R|%d", visit));
    EXPECT_EQ(FreeNumbers(), 3);
}

// Asks for a number directly, without a prescription. The patient has the same kind of coupon as
// in the previous test, but no visit is given, so the commercial pool wins.
TEST_F(PrescriptionPrinting, ACommercialPoolComesFirstWithoutAVisit)
{
    db::Execute(R"(INSERT INTO rum_kupon (nr_kuponu, id_pac, idk_jos, status_real, status_pers, m_autoryz_karta)
                   VALUES ('07551012190088000019', :0, '1', 'P', 'S', localtimestamp))",
                kPatient);
    const int commercial = db::Scalar<int>(R"(INSERT INTO pula_recept (id_uzytk, czy_komercyjna, nr_umowy, nr_ident)
                                              VALUES (:0, true, 'K1', 'PRAKTYKA 1') RETURNING id_puli)",
                                           kDoctor);
    // The highest number is moved on purpose: if the lowest free number were taken regardless of
    // pool, the result would be kFirst.
    db::Execute("UPDATE pula_recept_numery SET id_puli = :0 WHERE nr_recepty = :1", commercial, kThird);
    const TNumerRecepty number =
        TrRecepta::GeneratePrescriptionNumber({.patient = kPatient, .cell = "1", .contract = "K1", .issuer = kDoctor});
    EXPECT_EQ(number.nr_recepty, kThird);
    EXPECT_EQ(number.id_puli, commercial);
    EXPECT_TRUE(number.czy_komercyjna);
    EXPECT_FALSE(number.czy_poradnia);
}

TEST_F(PrescriptionPrinting, PayerCodesAreThoseOfTheIssuingCell)
{
    // With the old rows gone, the code on the sheet can come only from the row inserted next,
    // which carries the current year because codes are kept by year.
    db::Execute("DELETE FROM jos_kody_nfz WHERE idk_jos = '1'");
    db::Execute("INSERT INTO jos_kody_nfz (idk_jos, kod_nfz, rok, kod_res_8, kod_res_7) VALUES ('1', 'K', :0, '0010', "
                "'001')",
                Today().year());
    const std::optional<PrescriptionSheet> sheet =
        TrRecepta::LoadPrescriptionSheet(Prescribe(), {}, PrescriptionFormOptions::Read());
    // Stops here when no sheet was loaded, since the optional is dereferenced below.
    ASSERT_TRUE(sheet);
    EXPECT_THAT(sheet->provider.toStdString(), testing::HasSubstr("Kod res. VIII: 0010"));
    EXPECT_EQ(sheet->payer, "07");
}

// Blank forms go out as pages of a single job, unlike prescriptions, which get one job each.
TEST_F(PrescriptionPrinting, BlankFormsTakeNumbersAndRegisterThemToThePatient)
{
    // The blank forms are asked for by id_lekarza, whereas kDoctor is the user id held in
    // kod_uz_dbap.
    const int doctor = db::Scalar<int>("SELECT id_lekarza FROM lekarz WHERE kod_uz_dbap = :0", kDoctor);
    TrRecepta::PrintBlankPrescriptions(2, kPatient, false, {}, doctor, "1");
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.Last().PageCount(), 2);
    // Each form carries the patient's PESEL with its check digit, and its own number. The demo patients are born
    // so many days before the day the clinic was made.
    const QString pesel = db::Scalar<QString>("SELECT pesel FROM pacjent WHERE id_pac = :0", kPatient);
    const QStringList codes = CodesOf(printers.Last());
    // Two codes on each of two forms, the patient's and then the number. The size is asserted
    // first because codes[0] is read next.
    ASSERT_EQ(codes.size(), 4);
    EXPECT_EQ(codes[0].size(), 12);
    EXPECT_TRUE(codes[0].startsWith(pesel)) << codes[0].toStdString();
    EXPECT_EQ(codes, (QStringList{codes[0], kFirst, codes[0], kSecond}));
    EXPECT_EQ(FreeNumbers(), 1);
    EXPECT_EQ(RowsText("SELECT count(*) FROM rum_kupon WHERE id_pac = :0 AND nr_kuponu IN (:1, :2)", kPatient, kFirst,
                    kSecond),
              "2");

    // With the third argument true the forms carry the patient's code alone, and the pool stays at
    // one.
    TrRecepta::PrintBlankPrescriptions(2, kPatient, true, {}, doctor, "1");
    EXPECT_EQ(CodesOf(printers.Last()), (QStringList{codes[0], codes[0]}));
    EXPECT_EQ(FreeNumbers(), 1);
}

TEST_F(PrescriptionPrinting, ARunReadsWhatItsPrescriptionsShareOnce)
{
    const int first = Prescribe();
    const int second = Prescribe();
    const int third = Prescribe();
    StatementCounter one;
    TrRecepta::PrintPrescriptionsClassic({first});
    // Read before the second run, so that the figure covers a single prescription.
    const size_t single = one.Statements().size();
    StatementCounter two;
    TrRecepta::PrintPrescriptionsClassic({second, third});
    // At least three statements must be shared: if one prescription takes 20, two may take 37 at
    // most. A new query repeated for each prescription does not break this bound, but repeating a
    // shared one can.
    EXPECT_LE(two.Statements().size(), 2 * single - 3) << two.Listing().toStdString();
    ASSERT_EQ(printers.jobs.size(), 3u);
    EXPECT_EQ(CodesOf(printers.jobs[2].printout), QStringList{kThird});
    // Only the number and the printed flag are compared; the pool is cut off.
    EXPECT_EQ(PrintedState(third).section('|', 0, 1), Format("%s|1", kThird));
}
