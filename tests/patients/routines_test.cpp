/*
 * Feeds literals to parsers and formatters in the TEST cases, while the TEST_F cases store a
 * patient, edit the row with SQL and then call a routine with its id. An edit has to reach the row
 * before the call that reads it. Where an age decides the result, a FixedClock held in the scope
 * sets today; the authorisations are dated from the database's current_date instead.
 */
#include "core/text/barcode_font.h"
#include "patients/logic/age.h"
#include "patients/logic/identity.h"
#include "patients/logic/insurance_card.h"
#include "patients/logic/patient_facts.h"
#include "patients/logic/patient_records.h"
#include "platform/values/clock.h"
#include "support/database.h"
#include "support/expectations.h"

using namespace TPF_Pacjent_FunDod;

TEST(PatientIdentity, APeselGivesSexAndBirthDate)
{
    // The tenth digit gives the sex, odd for M (5 here) and even for K (2 below). A month raised
    // by 20 means a birth in the 2000s, so 27 is July 2002.
    EXPECT_EQ(ParsePesel("44051401359")->sex, "M");
    EXPECT_EQ(ParsePesel("02270803624")->sex, "K");
    EXPECT_EQ(ParsePesel("02270803624")->birthDate, QDate(2002, 7, 8));
    EXPECT_EQ(ParsePesel("00000000000")->status, "B");
    // In order: a wrong check digit (9 is right), ten digits, 31 February under a correct check
    // digit, and nothing at all.
    for (const QString wrong : {"44051401358", "4405140135", "44023101353", ""})
        EXPECT_FALSE(ParsePesel(wrong)) << wrong;

    // The weighted sum of the first nine digits is 118, and 118 mod 11 is 8, the last digit.
    // Hyphens count too: the same digits grouped otherwise are refused.
    EXPECT_TRUE(IsValidNip("123-456-32-18"));
    EXPECT_FALSE(IsValidNip("123-45-632-18"));
    EXPECT_FALSE(IsValidNip("1234563219"));
}

TEST(PatientTexts, AgeAddressAndBarCode)
{
    const QDate at(2024, 3, 10);
    // Units change on the exact day: 11 March 2023 is one day short of a year on 10 March 2024,
    // hence 11 months.
    const std::pair<QString, const char*> cases[] = {
        {FormatAge({2017, 3, 10}, at), "7 l."},
        {FormatAge({2023, 3, 11}, at), "11 m."},
        {FormatAge({2024, 2, 29}, at), "10 d."},
        {FormatAge({2002, 2, 10}, at, {.isShort = false, .withRemainder = true}), "22 lata 1 miesiąc"},
        {FormatAge({2012, 1, 1}, at, {.isShort = false}), "12 lat"},
        {FormatAge({}, at), ""},
        {FormatAddress({"Prosta", "5", "2", "00-950", "Warszawa"}), "00-950 Warszawa, ul. Prosta 5/2"},
        {FormatAddress({.flat = "2", .city = "Łąka"}, AddressLines::Two), "Łąka\nm. 2"},
        {FormatAddress({}, AddressLines::One, "brak"), "brak"},
        {BarcEncode("008990"), "{!z¡}"},
    };
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(text, expected);
    // Digits are coded in pairs, 00, 89 and 90 above giving one character each between the braces,
    // so three digits cannot be coded.
    EXPECT_THAT(ErrorOf([] { BarcEncode("123"); }), HasText("nieprawidłowa długość"));
}

TEST(InsuranceCard, BecomesPatientData)
{
    TSDanePacjentaZKarty card{.cardNumber = "0712345", .givenNames = "Anna Maria", .birthDate = "19800229"};
    const CardHolder holder = CardDataToPatientData(card);
    EXPECT_EQ(holder.secondName, "Maria");
    EXPECT_EQ(holder.payerBranch, "07");
    EXPECT_EQ(holder.address.postalCode, "00-000");

    // 1981 is no leap year, so the day accepted for 1980 does not exist.
    card.birthDate = "19810229";
    EXPECT_EQ(ErrorOf([&] { CardDataToPatientData(card); }), "Błędna data: 19810229");
    EXPECT_THROW(TCzytnikKartUbezp::ReadCardNumber(), ECzytnikKartUbezpException);
}

class PatientRoutines : public DatabaseTest {
protected:
    // The assignments are pasted into the statement as SQL, so text values bring their own quotes;
    // only the id is bound.
    void Set(const QString& assignments) const
    {
        db::Execute("UPDATE pacjent SET " + assignments + " WHERE id_pac = :0", patient);
    }

    const int patient = InsertPatientFromPesel("02270803624");
};

TEST_F(PatientRoutines, TheHeaderEscapesStoredText)
{
    const FixedClock clock(QDate(2024, 7, 7).startOfDay());
    Set("nazwisko = 'Nowak<i>', imiona = 'Ewa'");
    EXPECT_EQ(BuildPatientHeaderHtml(patient, "Wizyta: "),
              "Wizyta: <B>Nowak&lt;i&gt; Ewa</B> (K), PESEL: <B>02270803624</B>, wiek: <B>21 l.</B>");
}

TEST_F(PatientRoutines, AMinorNeedsARepresentativeWithAnAddress)
{
    const FixedClock dayBeforeEighteen(QDate(2020, 7, 7).startOfDay());
    Set("przedst_ustaw_nii = 'Nowak Jan'");
    EXPECT_TRUE(LacksLegalRepresentative(patient));
    // Takes over from the clock above, which is still alive. At eighteen the missing address no
    // longer matters, until incapacitation demands a representative again.
    const FixedClock birthday(QDate(2020, 7, 8).startOfDay());
    EXPECT_FALSE(LacksLegalRepresentative(patient));
    Set("czy_ubezwlasnowolniony = true");
    EXPECT_TRUE(LacksLegalRepresentative(patient));
}

TEST_F(PatientRoutines, AuthorisationsOfBothKindsMustBeCurrent)
{
    db::Execute("INSERT INTO pac_upowaznienia (id_pac, rodzaj, data_od, data_do) "
                "VALUES (:0, 'I', '2020-01-01', NULL), (:0, 'D', '2020-01-01', current_date - 1)",
                patient);
    EXPECT_FALSE(HasCurrentAuthorisations(patient));
    // Both rows now end today, and the last day still counts.
    db::Execute("UPDATE pac_upowaznienia SET data_do = current_date");
    EXPECT_TRUE(HasCurrentAuthorisations(patient));
}

TEST_F(PatientRoutines, VisitsLieWithinTheLifetime)
{
    EXPECT_THAT(CheckVisitDatesInLifetime(patient, {{2002, 7, 7}}).message, HasText("poza okres życia"));
    Set("status_nr_pesel = 'D'");
    EXPECT_TRUE(CheckVisitDatesInLifetime(patient, {QDate(2002, 7, 8).addDays(180)}).passed);
    EXPECT_THAT(CheckVisitDatesInLifetime(patient, {QDate(2002, 7, 8).addDays(181)}).message, HasText("noworodkowi"));
}

TEST_F(PatientRoutines, WardsFollowTheirGuardian)
{
    const int ward = InsertPatientFromPesel("00000000000");
    db::Execute("UPDATE pacjent SET id_opiekuna = :0 WHERE id_pac = :1", patient, ward);
    Set("nazwisko = 'Lis', imiona = 'Ewa', miasto = 'Płock'");
    UpdateWardsData(patient);
    EXPECT_EQ(db::Column<QString>("SELECT concat(opiekun_nii, opiekun_adr_miejsc) FROM pacjent ORDER BY id_pac"),
              (std::vector<QString>{"", "Lis EwaPłock"}));
}

TEST_F(PatientRoutines, AdditionalIdsSkipThoseTakenHereOrElsewhere)
{
    Set("id_dodatkowy = '2'");
    // Nothing stores the numbers handed out, so the final 4 shows that the call returning 3 moved
    // the counter.
    EXPECT_EQ(GetFirstFreeAdditionalId(Counter::Advance), 1);
    db::Execute("UPDATE kfg_wart_param SET wartosc = '2' WHERE kod_par_kfg LIKE 'AUTONUM%BIEZ'");
    EXPECT_EQ(GetFirstFreeAdditionalId(Counter::Advance), 3);
    EXPECT_EQ(GetFirstFreeAdditionalId(Counter::Leave), 4);
}
