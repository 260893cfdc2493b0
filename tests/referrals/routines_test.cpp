/*
 * Checks the rules behind the referral forms without opening any of them. It covers the default
 * print format of a kind, the diagnoses offered, stored and refused, and the header texts that go
 * on the prints. The format and diagnosis tests work on rows and settings they write themselves;
 * the last test composes text from plain structures and needs no database. Where a result depends
 * on stored state, the empty case is read before anything is written.
 */
#include "referrals_fixture.h"

#include "data/settings/setting.h"
#include "office/logic/referral.h"
#include "referrals/logic/referral_diagnoses.h"
#include "referrals/logic/referral_header.h"
#include "referrals/logic/referral_kinds.h"

using namespace TPF_Skierowania_FunDod;

namespace {

// The kind is dereferenced at once, so the code passed in must be a known one.
PrintFormat DefaultOf(const char* code)
{
    return FindReferralKind(code)->DefaultPrintFormat();
}

} // namespace

TEST_F(ReferralTest, TheDefaultFormatIsBentToWhatTheKindPrints)
{
    EXPECT_EQ(ReferralKinds().size(), 18u);
    // The lookup is case-sensitive, and an unknown code gives a null pointer.
    EXPECT_EQ(FindReferralKind("bdxxx"), nullptr);

    // A setting the kind can't print is bent to one it can: A4 on ZALEK gives A5. For an unknown
    // word, SKPIE, whose only paper format is the prescription, keeps it, while BDXXX, which has
    // several, ends with None.
    const std::tuple<const char*, PrintFormat, PrintFormat, PrintFormat> cases[] = {
        // kind, with no setting, with "XYZ", with "A4"
        {"BDXXX", PrintFormat::Prescription, PrintFormat::None, PrintFormat::A4},
        {"SKSAN", PrintFormat::A4, PrintFormat::A4, PrintFormat::A4},
        {"ZASTZ", PrintFormat::A4, PrintFormat::A4, PrintFormat::A4},
        {"ODODM", PrintFormat::A5, PrintFormat::None, PrintFormat::A4},
        {"SKPIE", PrintFormat::Prescription, PrintFormat::Prescription, PrintFormat::Prescription},
        {"ZALEK", PrintFormat::Prescription, PrintFormat::None, PrintFormat::A5},
    };
    for (const auto& [code, missing, unknown, a4] : cases) {
        const ReferralKind& kind = *FindReferralKind(code);
        const QString key = "ORGANIZACJA." + kind.FormatKey();
        // Has to come before the first WriteSetting for this key, as it tests the case where no
        // setting exists.
        EXPECT_EQ(DefaultOf(code), missing) << code;
        WriteSetting(key, 'U', "XYZ");
        EXPECT_EQ(DefaultOf(code), unknown) << code;
        WriteSetting(key, 'U', "A4");
        EXPECT_EQ(DefaultOf(code), a4) << code;
        WriteSetting(key, 'U', "SZAB");
        // The template is accepted by every kind in the table, including those with a single paper
        // format.
        EXPECT_EQ(DefaultOf(code), PrintFormat::Template) << code;
    }
    EXPECT_EQ(FindReferralKind("SKPIE")->formats, PrintFormats({PrintFormat::Prescription, PrintFormat::Template}));
    // The set holds one bit per format, at the place of its choice number: 18 is 2 + 16, A4 and
    // template, and 28 is 4 + 8 + 16, A5, prescription and template.
    EXPECT_EQ(FindReferralKind("SKSAN")->formats.Bits(), 18u);
    EXPECT_EQ(FindReferralKind("ZALEK")->formats.Bits(), 28u);
    // The wording is set separately for each use: TRZEW is a "skierowanie" when deleted but a
    // "zlecenie" when printed.
    EXPECT_EQ(FindReferralKind("TRZEW")->DeleteQuestion(), "Czy na pewno usunąć skierowanie?");
    EXPECT_EQ(FindReferralKind("TRZEW")->PrintCaption(), "Drukuj zlecenie");
    EXPECT_EQ(FindReferralKind("ZASZCZ")->NoneIssuedText(), "Brak wystawionych zaświadczeń");
}

// Holds one visit with diagnoses of different origin and a referral made from it. Q01 is the
// visit's main diagnosis, and the ZZZ row is an additional one from another classification. Q02 is
// chronic and open, Q04 is chronic but ended in 2020, and Q03 belongs to neither the patient nor
// the visit.
class ReferralDiagnoses : public ReferralTest {
protected:
    void SetUp() override
    {
        visit = AddVisit();
        db::Execute(R"(INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES
                           ('ICD10', 'Q01', 'Zażółcenie'), ('ICD10', 'Q02', 'Bóle'), ('ICD10', 'Q03', 'Anemia'),
                           ('ICD10', 'Q04', 'Wyleczona'), ('ZZZ', 'Q01', 'Własna'))");
        db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, klasyf_ch, kod_ch, znacz_chor) VALUES "
                    "(:0, 'ROKON', 'ICD10', 'Q01', 'ZAS'), (:0, 'ROKON', 'ZZZ', 'Q01', 'DOD')",
                    visit);
        db::Execute("INSERT INTO chor_przewl (id_pac, klasyf_ch, kod_ch, data_do) VALUES "
                    "(:0, 'ICD10', 'Q02', NULL), (:0, 'ICD10', 'Q04', '2020-01-01')",
                    kPatient);
        // Created after the diagnoses on purpose, since the new referral takes over the visit's
        // main one.
        TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
        referral.kod_elecz = "BDXXX";
        referral.Insert();
        id = referral.id_skier;
    }
    // Runs the query behind the diagnosis list and returns its rows as one string. With own set,
    // the ZZZ classification is included too.
    QString Offered(bool own)
    {
        return RowsText(kReferralDiagnosesQuery,
                     db::Params{{"idskier", id}, {"idopi", visit}, {"idpac", kPatient}, {"czywlasne", own}});
    }
    int visit = 0;
    int id = 0;
};

TEST_F(ReferralDiagnoses, TheListOffersTheVisitsAndTheUncuredChronicDiagnoses)
{
    // The visit's main diagnosis became the referral's.
    EXPECT_EQ(Offered(false), "ICD10|Q01|Zażółcenie|1|1; ICD10|Q02|Bóle|0|0");
    // The last two columns say whether the row is chosen and whether it is the main one, so Q01
    // ends in 1|1 and the rows merely on offer end in 0|0.
    EXPECT_EQ(Offered(true),
              "ICD10|Q01|Zażółcenie|1|1; ICD10|Q02|Bóle|0|0; ZZZ|Q01|Własna|0|0");

    // An ended chronic diagnosis is not offered by itself, but one already attached to the
    // referral must stay visible. As a chosen row it comes before the unchosen Q02.
    db::Execute("INSERT INTO skier_rozpoznania_dod (id_skier, klasyf_ch, kod_ch) VALUES (:0, 'ICD10', 'Q04')", id);
    EXPECT_EQ(Offered(false),
              "ICD10|Q01|Zażółcenie|1|1; ICD10|Q04|Wyleczona|1|0; ICD10|Q02|Bóle|0|0");
}

TEST_F(ReferralDiagnoses, TheFirstMainRowIsStoredInTheReferralAndTheRestAsAdditional)
{
    // The flags are chosen, then main. Q02 is the first main row and goes into the referral
    // itself; Q01 is also marked main but comes second, so it is stored as additional. Q03 is not
    // chosen and is dropped despite its main flag.
    SaveDiagnoses(id, {{"ICD10", "Q02", true, true}, {"ICD10", "Q01", true, true}, {"ZZZ", "Q01", true, false},
                       {"ICD10", "Q03", false, true}});
    EXPECT_EQ(RowsText("SELECT klasyf_ch, kod_ch FROM skierowanie WHERE id_skier = :0", id), "ICD10|Q02");
    EXPECT_EQ(RowsText("SELECT klasyf_ch, kod_ch FROM skier_rozpoznania_dod WHERE id_skier = :0 ORDER BY 1, 2", id),
              "ICD10|Q01; ZZZ|Q01");

    // Saving replaces the earlier set: with nothing chosen, both columns in the referral are
    // emptied, which reads as "|", and the additional rows go too.
    SaveDiagnoses(id, {{"ICD10", "Q02", false, true}});
    EXPECT_EQ(RowsText("SELECT klasyf_ch, kod_ch FROM skierowanie WHERE id_skier = :0", id), "|");
    EXPECT_EQ(RowsText("SELECT kod_ch FROM skier_rozpoznania_dod WHERE id_skier = :0", id), "");
}

TEST(ReferralDiagnosisChecks, EachKindRefusesWhatItMust)
{
    const ReferralDiagnosis main{"ICD10", "A", true, true};
    const ReferralDiagnosis other{"ICD10", "B", true, false};
    const ReferralDiagnosis mainUnchosen{"ICD10", "C", false, true};
    // Only chosen rows count, so a main flag on an unchosen row does not satisfy the demand for a
    // main diagnosis. The limit for SKSAN includes the main one: four rows pass and five are
    // refused. ZALEK and RHOGO accept an empty list.
    const std::tuple<const char*, std::vector<ReferralDiagnosis>, QString> cases[] = {
        {"BDXXX", {}, "Brak wybranych rozpoznań."},
        {"BDXXX", {mainUnchosen}, "Brak wybranych rozpoznań."},
        {"ZALEK", {}, ""},
        {"RHOGO", {}, ""},
        {"BDXXX", {other}, "Brak rozpoznania głównego."},
        {"BDXXX", {other, mainUnchosen}, "Brak rozpoznania głównego."},
        {"BDXXX", {main, main}, "Tylko jedno rozpoznanie może być oznaczone jako główne."},
        {"SKSAN", {main, other, other, other, other}, "Nie można wybrać więcej niż 4 rozpoznania."},
        {"SKSAN", {main, other, other, other}, ""},
    };
    for (const auto& [kind, rows, refusal] : cases)
        EXPECT_EQ(CheckDiagnoses(kind, rows).value_or(""), refusal) << kind << " " << rows.size();
}

TEST_F(ReferralTest, TheHeaderSaysWhoRefersWhomAndFromWhere)
{
    const int visit = AddVisit();
    TSkierowanie referral = TSkierowanie::CreateForVisit(visit);
    referral.kod_elecz = "BDXXX";
    referral.nr_umowy = "0101/2026";
    referral.Insert();
    // Sets up an infant of five months without a PESEL, for whom the header needs the mother's
    // data and a guardian. The guardian's fields are cleared, so the flag is expected to be true
    // while the text stays empty.
    db::Execute("UPDATE pacjent SET data_ur = :1, pesel = NULL, matka_pesel = '00000000000', "
                "matka_nr_dok_ident = 'ABC123', przedst_ustaw_nii = NULL, przedst_ustaw_adres = NULL WHERE id_pac = :0",
                kPatient, Today().addMonths(-5));

    const ReferralHeader header = ReferralHeader::Load(referral.id_skier);
    EXPECT_TRUE(header.pac_czy_dane_matki);
    EXPECT_TRUE(header.pac_czy_dane_przedst);
    EXPECT_EQ(header.pac_nr_ident_matki, "ABC123");
    EXPECT_EQ(header.pac_wiek, "5 m.");
    EXPECT_EQ(header.pac_dane_przedst, "");
    EXPECT_TRUE(header.swiad_dane.endsWith("\r\nNr umowy: 0101/2026")) << header.swiad_dane.toStdString();
    EXPECT_FALSE(header.skier_kod_kres_kuponu.isEmpty());
    // An id that matches no referral gives a header without a row, which callers can test for.
    EXPECT_FALSE(ReferralHeader::Load(-5).row);
}

// Lines without a value are left out of both blocks, label included. With both flags off, the
// provider block has the institution's address and phone and code I, but neither REGON nor code
// VIII, although both are known.
TEST(ReferralBlocks, TheProviderAndTheDoctorSayOnlyWhatTheyHave)
{
    ProviderFacts facts{.institutionAddress = "00-950 Warszawa, ul. Prosta 5", .institutionPhone = "22 1",
                        .regon = "123", .code1 = "000000012345", .code5 = "001", .code7 = "0001", .cellName = "POZ",
                        .code8 = "0010", .code8Name = "poradnia"};
    EXPECT_EQ(ComposeProviderBlock(facts, false, false),
              "00-950 Warszawa, ul. Prosta 5\r\nTel.: 22 1\r\nKod res. cz. I: 000000012345\r\nKod res. cz. V: 001"
              "\r\nKod res. cz. VII: 0001 - POZ");
    facts.cellPhone = "22 2";
    facts.registerNumber = "W-1";
    EXPECT_EQ(ComposeProviderBlock(facts, true, true),
              "\r\nTel.: 22 2\r\nREGON: 123\r\nNr wpisu do rej.: W-1\r\nKod res. cz. V: 001"
              "\r\nKod res. cz. VII: 0001 - POZ\r\nKod res. cz. VIII: 0010 - poradnia");

    // The title "Lekarz" is dropped next to "lekarz chorób wewnętrznych" but kept next to
    // "Kardiologia". An empty licence number removes its whole line.
    EXPECT_EQ(ComposeDoctorBlock({"Nowak", "Jan", "Lekarz", "lekarz chorób wewnętrznych", "1234567"}),
              "Nowak Jan\r\nlekarz chorób wewnętrznych\r\nNPWZ: 1234567");
    EXPECT_EQ(ComposeDoctorBlock({"Nowak", "Jan", "Lekarz", "Kardiologia", ""}), "Nowak Jan\r\nLekarz\r\nKardiologia");
}
