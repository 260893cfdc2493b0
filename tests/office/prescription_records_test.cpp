/*
 * Tests the logic behind prescriptions: number pools, amounts in words, copying, payers, drugs and
 * refund levels. The first tests call plain functions, while those on the PrescriptionRecords
 * fixture write rows to the database, call the logic and compare the rows or values that result.
 * The fixture starts with no number pools and a minimum of five free numbers, so each test adds
 * the pools it needs. Several tests build on their own earlier steps, so the order of statements
 * within them matters.
 */
#include "records_fixture.h"

#include "data/settings/shared_settings.h"
#include "office/logic/diagnoses.h"
#include "office/logic/drug.h"
#include "office/logic/payer_info.h"
#include "office/logic/pharmindex.h"
#include "office/logic/prescription.h"
#include "office/logic/prescription_numbers.h"
#include "platform/files/files.h"

using namespace TPulaRecept;

namespace {

// Appends the right check digit, computed with a 0 holding its place. A number built this way can
// only be refused for something other than its check digit.
QString Checked(const QString& digits)
{
    return digits + PrescriptionNumberCheckDigit(digits + '0');
}

} // namespace

TEST(PrescriptionNumber, HasABranchATypeAndACheckDigit)
{
    EXPECT_TRUE(IsValidPrescriptionNumber("07000000000000010189"));
    EXPECT_TRUE(IsValidPrescriptionNumber("0107000000000000000189"));
    // The first number differs from a valid one only in its check digit. The others carry a
    // matching digit and fail on the leading branch, the type digit just before the check digit,
    // or a letter; the empty text fails too.
    for (const QString& wrong : {QString("07000000000000010188"), Checked("1700000000000001018"),
                                 Checked("0700000000000001014"), Checked("07000000x0000001018"),
                                 Checked("020700000000000000018"), Checked("010700000000000000017"), QString()})
        EXPECT_FALSE(IsValidPrescriptionNumber(wrong)) << wrong;
}

TEST(PrescriptionNumber, ARangeKeepsToOneBranchAndType)
{
    // Without the branch, the type and the check digit the serial here is 101. The next range ends
    // at 10,000,000,100, and as both ends count, that makes 10,000,000,000 numbers.
    const QString first = Checked("0700000000000001018");
    EXPECT_EQ(CountNumbersInRange(first, Checked("0700000100000001008")), 10'000'000'000);
    // A range that runs backwards, from 101 to 1, counts as empty, and so does one whose ends
    // differ in branch or type.
    EXPECT_EQ(CountNumbersInRange(first, Checked("0700000000000000018")), 0);
    EXPECT_EQ(CountNumbersInRange(first, Checked("0800000000000002018")), 0);
    EXPECT_EQ(CountNumbersInRange(first, Checked("0700000000000002019")), 0);
    // This variant counts only serials with a 9 in the ten-thousands place. From 199998 to 290001
    // these are 199998, 199999, 290000 and 290001, so 4; serial 101 has no 9 there and gives 0.
    EXPECT_EQ(CountNumbersInRange9(Checked("0700000000001999988"), Checked("0700000000002900018")), 4);
    EXPECT_EQ(CountNumbersInRange9(first, first), 0);
}

TEST(DrugQuantity, IsWrittenInWords)
{
    // Both 0 and a million give an empty text, the edges of the range. The word for thousands
    // depends on the last two digits of their count: 22 takes "tysiące", but 12 and 112 take
    // "tysięcy".
    const std::pair<int, const char*> integers[] = {{0, ""},
                                                    {1, "jedna"},
                                                    {2, "dwie"},
                                                    {21, "dwadzieścia jeden"},
                                                    {110, "sto dziesięć"},
                                                    {1000, "tysiąc"},
                                                    {2002, "dwa tysiące dwie"},
                                                    {12'000, "dwanaście tysięcy"},
                                                    {22'000, "dwadzieścia dwa tysiące"},
                                                    {112'000, "sto dwanaście tysięcy"},
                                                    {101'005, "sto jeden tysięcy pięć"},
                                                    {1'000'000, ""}};
    for (const auto& [number, words] : integers)
        EXPECT_EQ(TLek::IntegerInWords(number), words);

    // Amounts are worded to two decimals, so 28.999 becomes 29 and loses its fraction, while 0.005
    // gives no text. A fraction that fits in tenths is read as tenths: 2.5 is five tenths, not
    // fifty hundredths.
    const std::pair<Decimal, const char*> quantities[] = {{0.005_d, ""},
                                                          {0.01_d, "zero i jedna setna"},
                                                          {1.15_d, "jeden i piętnaście setnych"},
                                                          {2.3_d, "dwa i trzy dziesiąte"},
                                                          {2.5_d, "dwa i pięć dziesiątych"},
                                                          {28.999_d, "dwadzieścia dziewięć"}};
    for (const auto& [quantity, words] : quantities)
        EXPECT_EQ(TLek::QuantityInWords(quantity), words);
}

TEST(PharmindexText, LosesItsEntitiesAndMayLoseItsMarks)
{
    // The escaped ampersand stays escaped and a bare one is left alone, while the other entities
    // turn into characters.
    EXPECT_EQ(CleanPharmindexHtml("x&amp;y 5&deg;C & &le;"), "x&amp;y 5°C & <=");
    EXPECT_EQ(CleanPharmindexHtml("Lek&reg;™"), "Lek<sup>®</sup>™");
    // Stripping removes the marks whether they come as characters or as entities, but still
    // converts the micro sign.
    EXPECT_EQ(CleanPharmindexHtml("Lek®&copy; 2020™ &mu;g", TradeMarks::Strip), "Lek 2020 µg");
    EXPECT_EQ(CleanPharmindexHtml("  "), "");
}

class PrescriptionRecords : public OfficeRecords {
protected:
    void SetUp() override
    {
        // Clears the pools already in the database, which would otherwise supply numbers and
        // change the counts of free ones.
        db::Execute("DELETE FROM pula_recept");
        SetDoctorMinFreeNumbers(kDoctor, 5);
    }
    // A pool without a unit serves as the fallback once the unit's own pool has run out. The
    // identifier U7 is copied to the prescription with the number.
    static int AddPool(const QStringList& numbers, const QString& unit = {})
    {
        const int pool = db::Scalar<int>(
            "INSERT INTO pula_recept (id_uzytk, idk_jos, nr_ident) VALUES (:0, :1, 'U7') RETURNING id_puli", kDoctor,
            unit);
        for (const QString& number : numbers)
            db::Execute("INSERT INTO pula_recept_numery VALUES (:0, :1)", pool, number);
        return pool;
    }
    /// With one line of the drug.
    static TRecepta Prescribe(int drug, int visit = 0)
    {
        TRecepta prescription;
        prescription.id_pac = kPatient;
        prescription.id_opi = visit;
        prescription.dt_realizacji_od = QDate(2031, 1, 1);
        // Insert has to come first, because the drug line refers to the new prescription's id.
        prescription.Insert();
        db::Execute(
            R"(INSERT INTO recepta_leki (id_recepty, id_leku, liczba_opak, dawkowanie_czestosc, dawkowanie_ilosc,
                                                 dawkowanie_jednostka, podanie_czas, zalecenia, czy_lek_staly)
                       VALUES (:0, :1, 2, 3, 0.5, 'tabl.', 'rano', 'popić', true))",
            prescription.id_recepty, drug);
        return prescription;
    }
    // Each call adds a separate drug with the same name and contents, so two of them can be told
    // apart only by id.
    static int AddDrug()
    {
        return db::Scalar<int>(R"(INSERT INTO lek (nazwa, postac, opakowanie, pojemnosc_opak, jednostka, opis)
                                  VALUES ('Lek', 'tabl.', '30 tabl.', 30, 'tabl.', 'skład') RETURNING id_leku)");
    }
    static TLek FromPharmindex(int visit = 0)
    {
        TLek drug;
        drug.id_pharmind = drug.id_pharm_package = "1";
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(drug.LoadFromPharmindex(kPatient, visit));
        return drug;
    }
};

TEST_F(PrescriptionRecords, NumberingTakesTheFirstNumberAndWarnsOfTheLastOnes)
{
    // The higher number is added first, to show that numbers are issued in their own order and not
    // in the order of insertion.
    const int pool = AddPool({"07000000000000010282", "07000000000000010189"});
    const TRecepta prescription = Prescribe(AddDrug());

    // Taking one of the two numbers leaves 1, which is below the minimum of 5. The message is
    // expected before the call that brings it up.
    ExpectMessage("Liczba wolnych numerów (1) jest mniejsza od zdefiniowanej wartości minimalnej (5).");
    TRecepta::SetNumber(prescription.id_recepty, TakeNumberForDoctor(kDoctor, "1"));
    EXPECT_EQ(RowsText("SELECT nr_recepty, id_puli = :1, ident_umowy_refund FROM recepta WHERE id_recepty = :0",
                    prescription.id_recepty, pool),
              "07000000000000010189|1|U7");

    EXPECT_EQ(TakeNumberFromPool(pool, LowStock::Quiet).nr_recepty, "07000000000000010282");
    EXPECT_EQ(ErrorOf([&] { TakeNumberFromPool(pool); }), "Brak puli numerów recept dla lekarza i komórki.");
}

TEST_F(PrescriptionRecords, TheUnitsPoolGoesFirstAndAWrongNumberStays)
{
    AddPool({"07000000000000010180"});
    AddPool({"07000000000000010189"}, "2");
    AddPool({"07000000000000010282"}, "1");
    // After the first take one usable pool entry is left, which is not below a minimum of 1.
    SetDoctorMinFreeNumbers(kDoctor, 1);

    // All the numbers here have the type digit of refunded prescriptions, so a commercial one
    // cannot be found.
    EXPECT_THROW(TakeNumberForDoctor(kDoctor, "1", Kind::Commercial), EPulaReceptException);
    EXPECT_EQ(TakeNumber(kDoctor, "1"), "07000000000000010282");
    // Only the pool without a unit is left for unit 1, and its number ends in 0 where the check
    // digit is 9. The error leaves the number in the pool, so the count is still 1; the number of
    // unit 2 is not counted.
    EXPECT_EQ(ErrorOf([] { TakeNumber(kDoctor, "1"); }), "Nieprawidłowo zdefiniowana pula numerów recept.");
    EXPECT_EQ(CountFreeNumbers(kDoctor, "1"), 1);
}

TEST_F(PrescriptionRecords, EightDesksEmptyOnePoolWithoutAClash)
{
    const int pool = AddPool({});
    db::Execute("SELECT dodaj_do_puli_recept(:0, '07000000000000010189', 80)", pool);

    database.AtManyStations(8, [&](int station) {
        for (int print = 0; print < 10; ++print) {
            // Taking the number and storing the prescription share a transaction, and the short
            // sleep keeps it open so that the stations overlap. Odd stations name the pool and
            // even ones go through the doctor, so both ways compete for the same numbers.
            db::InTransaction([&] {
                const TNumerRecepty number = station % 2
                                                 ? TakeNumberFromPool(pool, LowStock::Quiet)
                                                 : TakeNumberForDoctor(kDoctor, "1", Kind::Refunded, LowStock::Quiet);
                db::Execute("INSERT INTO recepta (id_pac, nr_recepty) SELECT :0, :1 FROM pg_sleep(0.005)", kPatient,
                            number.nr_recepty);
            });
        }
    });
    // Eight stations with ten prints each use up the 80 numbers. A number given out twice would
    // make the distinct count smaller.
    EXPECT_EQ(RowsText("SELECT count(DISTINCT nr_recepty) FROM recepta WHERE id_pac = :0", kPatient), "80");
}

TEST_F(PrescriptionRecords, ACopyKeepsTheDosageAndAMovedLineTheDate)
{
    const TRecepta source = Prescribe(AddDrug());
    // The join means that a prescription without lines gives an empty text.
    const auto linesOf = [](const TRecepta& prescription) {
        return RowsText("SELECT dt_realizacji_od, dawkowanie_ilosc, dawkowanie_jednostka, zalecenia "
                     "FROM recepta JOIN recepta_leki USING (id_recepty) WHERE id_recepty = :0",
                     prescription.id_recepty);
    };

    TRecepta copy(source.id_recepty);
    ASSERT_TRUE(copy.Duplicate());
    // Duplicate() leaves the object on the new prescription. The dosage is copied, but the date
    // and the recommendations are not.
    EXPECT_EQ(linesOf(copy), "|0,5|tabl.|");

    TRecepta split(source.id_recepty);
    // Given the id of a line, Duplicate moves that line to the new prescription instead of copying
    // it. The date and recommendations go along, and the source is left without lines.
    split.Duplicate(db::Scalar<int>("SELECT id_wpisu FROM recepta_leki WHERE id_recepty = :0", source.id_recepty));
    EXPECT_EQ(linesOf(split), "2031-01-01|0,5|tabl.|popić");
    EXPECT_EQ(linesOf(source), "");
    EXPECT_FALSE(TRecepta(-1).Duplicate());
}

TEST_F(PrescriptionRecords, TheVisitsDrugsReadAsOneText)
{
    const int visit = AddVisit();
    Prescribe(AddDrug(), visit);
    // This line has its own package size, 10, which goes before the drug's 30. It has no dosage or
    // recommendations, so those rows are left out of the text.
    db::Execute("INSERT INTO recepta_leki (id_recepty, id_leku, ilosc_w_opak, jedn_w_opak) "
                "SELECT id_recepty, :1, 10, 'tabl.' FROM recepta WHERE id_opi = :0",
                visit, AddDrug());

    EXPECT_EQ(TRecepta::GetVisitDrugsText(visit, "\r\n\r\n"),
              "Lek tabl.\r\n2 op. x 30 tabl.\r\nDawkowanie: 3 x 0,5 tabl.\r\nPodanie: rano\r\npopić\r\n\r\n"
              "Lek tabl.\r\n1 op. x 10 tabl.");
}

TEST_F(PrescriptionRecords, ThePayerAndTheEntitlementFollowFromThePatient)
{
    // The changes add up: each call alters the same patient and sees everything the earlier calls
    // did, so the steps cannot be reordered.
    const auto defaultsAfter = [](const char* change) {
        db::Execute(change, kPatient);
        const auto [payer, entitlement] = TRecepta::GetDefaultPayerAndEntitlement(kPatient, Today());
        return payer + ' ' + entitlement;
    };
    EXPECT_EQ(defaultsAfter("UPDATE pacjent SET uprawnienie = 'AL' WHERE id_pac = :0"), "07 X");
    EXPECT_EQ(defaultsAfter("UPDATE pacjent SET kod_kasa_ch = '00' WHERE id_pac = :0"), "00 IN");
    EXPECT_EQ(
        defaultsAfter("UPDATE pacjent SET uprawnienie = 'I', plec = 'K', data_ur = current_date WHERE id_pac = :0"),
        "00 DN");
    // Only the birth date changes here, so the move from DN to CN comes from the patient's age.
    EXPECT_EQ(defaultsAfter("UPDATE pacjent SET data_ur = '1990-01-01' WHERE id_pac = :0"), "00 CN");
    // An entitlement recorded in its own table goes before the one worked out from the patient's
    // data.
    EXPECT_EQ(
        defaultsAfter("INSERT INTO pac_uprawnienia (id_pac, rodzaj, data_wystawienia) VALUES (:0, 'IB', '2020-01-01')"),
        "00 IB");
    EXPECT_EQ(defaultsAfter("UPDATE pacjent SET kod_kasa_ch = '099' WHERE id_pac = :0"), "X IB");
    // The French document has expired, so the valid German one of the same kind supplies the
    // payer, ahead of the Czech one of kind E. The printout below shows the German form's number,
    // 7.
    EXPECT_EQ(defaultsAfter(R"(
        WITH document AS (INSERT INTO dokument_ue (dok_rodzaj, inst_ue_kraj, form_nr, form_data_do)
                          VALUES ('P', 'FR', '1', '2020-01-01'), ('P', 'DE', '7', NULL), ('E', 'CZ', '2', NULL)
                          RETURNING id_dok_ue)
        INSERT INTO pac_dok_ue SELECT :0, id_dok_ue FROM document)"),
              "DE IB");
    EXPECT_EQ(TPF_Gabinet_FunDod::GetPayerPrintInfo("099", kPatient).document, "Potw. form. typu E: 7");
    EXPECT_EQ(TPF_Gabinet_FunDod::GetPayerPrintInfo("07", kPatient).payer, "07");
    // An unknown branch gives an empty payer instead of repeating the code.
    EXPECT_EQ(TPF_Gabinet_FunDod::GetPayerPrintInfo("17", kPatient).payer, "");
}

TEST_F(PrescriptionRecords, ADrugRemembersItsUseAndIsThenOnlyMarkedAsDeleted)
{
    TLek drug(AddDrug());
    Prescribe(drug.id_leku);
    Prescribe(drug.id_leku);
    // Loaded again because the prescriptions were written after the object was made. Two equal
    // uses give one remembered dosage and one administration.
    ASSERT_TRUE(drug.LoadFromDb());
    EXPECT_EQ(drug.FullName(), "Lek tabl.");
    EXPECT_EQ(drug.usedDosages, (std::vector<TLek::TUzyteDawk>{{3, 0.5_d, "tabl."}}));
    EXPECT_EQ(drug.usedAdministrations, (std::vector<TLek::TUzytePodanie>{{"", "rano"}}));

    EXPECT_TRUE(TLek::PatientHasChronicDrugs(kPatient));
    TLek::ClearChronicFlag(drug.id_leku, kPatient);
    EXPECT_FALSE(TLek::PatientHasChronicDrugs(kPatient));

    db::Execute("UPDATE lek SET czy_recepturowy = '1' WHERE id_leku = :0", drug.id_leku);
    drug.LoadFromDb();
    EXPECT_TRUE(drug.czy_osobna_rec);
    // For this kind of drug the full name drops the form, leaving "Lek", and the description
    // follows it here.
    EXPECT_EQ(drug.FullName() + drug.opis, "Lekskład");

    const int unused = AddDrug();
    db::InTransaction([&] {
        TLek::Delete(drug.id_leku);
        TLek::Delete(unused);
    });
    // The used drug keeps its row, marked as deleted, while the unused one loses its row, so the
    // query returns a single 1.
    EXPECT_EQ(RowsText("SELECT czy_usuniety FROM lek WHERE id_leku IN (:0, :1)", drug.id_leku, unused), "1");
    EXPECT_FALSE(drug.LoadFromDb());
}

TEST_F(PrescriptionRecords, APharmindexDrugIsStoredOnce)
{
    TLek drug = FromPharmindex();
    drug.jedn_w_opak = drug.jednostka;
    drug.StorePharmindexDrug();
    drug.nazwa = "Inna";
    // The same Pharmindex drug under a new name updates the stored row and returns its id. The
    // query finds one row, which shows that no second drug was added.
    EXPECT_EQ(TLek::UpsertPharmindexDrug(drug), drug.id_leku);
    EXPECT_EQ(RowsText("SELECT nazwa, pojemnosc_opak, jednostka, nazwa_subst_czynnej, ilosc_subst_czynnej, "
                    "jedn_subst_czynnej FROM lek WHERE id_pharmind = '1'"),
              "Inna|60|tabl.|Metformin|500|mg");
}

TEST_F(PrescriptionRecords, TheRefundFollowsThePatientsDiseases)
{
    const int diabetic = AddVisit();
    // The visit's diagnosis is what separates the two loads: visit 0 brings no diagnosis, so the
    // drug gets the level without an indication.
    TPF_Gabinet_FunDod::SaveVisitDiagnoses({{.id_opi = diabetic, .kod_ch = "E11"}});
    EXPECT_EQ(FromPharmindex().odplatnosc, "PP");
    EXPECT_EQ(FromPharmindex(diabetic).odplatnosc, "R");

    TPF_SysAdmin_FunDod::IsRxRefundRule2012.Save(true);
    EXPECT_EQ(FromPharmindex().odplatnosc, "X");
    EXPECT_EQ(FromPharmindex(diabetic).odplatnosc, "") << "the only level is the dearest";
    // With more levels to choose from, the diagnosis now earns P, while the patient without a
    // visit gets 30% and a note that the refund depends on the indication.
    AsOwner("INSERT INTO pharm_package_illness VALUES (1, 72, 3), (1, 11, 4)");
    EXPECT_EQ(FromPharmindex(diabetic).odplatnosc, "P");
    EXPECT_EQ(GetRefundLevelMnemonic(FromPharmindex()), "30%");
    EXPECT_TRUE(FromPharmindex().refundByIndication);
}

TEST_F(PrescriptionRecords, PharmindexMayBeAbsent)
{
    AsOwner("ALTER TABLE pharm_description RENAME TO elsewhere");
    // Logs on again so that the session begins with the table already gone.
    LogOn("lekarz1");
    EXPECT_FALSE(TLek().LoadFromPharmindex(kPatient, 0));

    const StatementCounter statements;
    ExpectMessage("Baza nie posiada informacji o słowniku leków Pharmindex");
    EXPECT_FALSE(TPF_Gabinet_FunDod::IsPharmindexInstalled(TPF_Gabinet_FunDod::WhenAbsent::Tell));
    // The question is answered from what is already known, without a statement to the database,
    // even when the user is told.
    EXPECT_EQ(statements.Count(), 0);
}

TEST_F(PrescriptionRecords, TheBazylFileProposesALevelWhenItCanBeRead)
{
    const auto levelOf = [](const char* id) {
        TLek drug;
        drug.id_bazyl = id;
        drug.LoadBazylRefundLevel();
        return drug.odplatnosc;
    };
    WriteSetting("SYSTEM.BAZYL", u'S', ScratchFolder());
    // The file does not exist yet, so the level falls back to PP.
    EXPECT_EQ(levelOf("000002"), "PP");

    // One 32-byte field descriptor: the name padded to 11 bytes, the type C, four zero bytes and
    // the length at offset 16.
    const auto field = [](const QByteArray& name, char length) {
        return (name.leftJustified(11, '\0') + 'C' + QByteArray(4, '\0') + length).leftJustified(32, '\0');
    };
    // Version 3, a date, 2 records, 97 bytes of header, 8 of a record.
    const QByteArray header = QByteArray::fromHex("03 7c0101 02000000 6100 0800").leftJustified(32, '\0');
    // The header is 32 bytes, two descriptors of 32 and the closing \r, 97 in all. A record is a
    // deletion flag, here a space, six characters of BAZYL and one of SL_ODPL, so 8 bytes; the
    // second reads as drug 000002 with code 2.
    WriteFile(ScratchFolder() + "/PARAMETR.DBF",
              header + field("BAZYL", 6) + field("SL_ODPL", 1) + "\r 0000019 0000022");
    EXPECT_EQ(levelOf("000002"), "30");
    // A drug found with code 9 gets an empty level, while one missing from the file falls back to
    // PP.
    EXPECT_EQ(levelOf("000001"), "");
    EXPECT_EQ(levelOf("000003"), "PP");
}
