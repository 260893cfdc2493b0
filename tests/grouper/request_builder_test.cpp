/*
 * Builds the grouper's input from the database rows of a hospital stay and checks the outcome. The
 * fixture stores one complete stay, number 40, with its patient, unit, diagnoses, procedure and
 * catalogue. One test follows it through to the stored input XML and the tariff; the other removes
 * a required field and expects the grouping to stop.
 */
#include "data/settings/setting.h"
#include "grouper/logic/context.h"
#include "grouper/logic/request_builder.h"
#include "grouper/logic/xml_texts.h"
#include "support/database.h"
#include "support/expectations.h"

using testing::HasSubstr;

namespace {

class RequestBuilder : public DatabaseTest {
protected:
    RequestBuilder()
    {
        // The message version comes from this setting, so it must be written before any grouping;
        // the first test expects to read 1.5 back.
        WriteSetting("SYSTEM.NFZEXPIMP\\WERSJAEKSPJGP", 'X', "1.5");
        // I10 is inserted before I21 on purpose of the check: the main reason has to come from the
        // ZAS mark and not from the row order. The diagnosis codes may already be in the
        // dictionary, hence the ON CONFLICT clause.
        db::Execute(R"(
            INSERT INTO pacjent (id_pac, nazwisko, imiona, plec, data_ur, pesel) VALUES (1, 'Nowak', 'Anna', 'K', '1970-01-01', '70010112345');
            INSERT INTO jos (idk_jos, nazwa) VALUES ('ODD', 'Oddział');
            INSERT INTO jos_kody_nfz (idk_jos, rok, miesiac_od, kod_nfz, kod_res_8) VALUES ('ODD', 2012, 1, '03.4000', '4000');
            INSERT INTO kod_choroby (klasyf_ch, kod_ch, nazwa) VALUES ('ICD10', 'I21', 'Zawał'), ('ICD10', 'I10', 'Nadciśnienie')
                ON CONFLICT DO NOTHING;
            INSERT INTO opieka (id_opi, id_pac, idk_jos, dt_od, dt_do, tryb_przyj_skier, kod_swiadcz)
                VALUES (40, 1, 'ODD', '2012-03-01 10:00', '2012-03-04 12:00', '2', '03.40');
            INSERT INTO hospitalizacja (id_opi, tryb_hosp, tryb_wypisu) VALUES (40, '1', '2');
            INSERT INTO chor_rozp (id_opi, id_elecz, kod_ch, znacz_chor) VALUES (40, 'ROKON', 'I10', 'DOD'), (40, 'ROKON', 'I21', 'ZAS');
            INSERT INTO procedury (id_opi, klasyf_proc, kod_proc, krotnosc, dt_wykon) VALUES (40, 'ICD9', '89.00', 2, '2012-03-01 11:00');
            INSERT INTO jgp_gruper_wersja (id_gruper, wersja, data_od, typ_grupera, wersja_alg) VALUES (1051203, '5.6.12', '2012-01-01', 'SZP', '5');
            INSERT INTO jgp_pp_katalog (id_gruper, katalog, kod_jgp, kod_produktu, taryfa_hosp) VALUES (1051203, '1a', 'A01', '5.51.01.0001001', 120);
        )");
    }
};

} // namespace

TEST_F(RequestBuilder, AStayIsGroupedFromItsRows)
{
    const JgpGrouping grouped = TJGPHalvent::GroupHospitalStay(40);
    ASSERT_EQ(grouped.message, "");
    EXPECT_EQ(grouped.status, static_cast<int>(JgpPhase::ReadyToSend));
    // The fixture leaves this column out, so the value 40 has been written by the grouping itself.
    EXPECT_EQ(db::Scalar<QString>(R"(SELECT id_swiadczenia_ps FROM opieka WHERE id_opi = 40)"), "40");

    const QString input = TJGPAnalizaXML::StoredXml(db::Scalar(R"(SELECT xml_wej FROM jgp_zestaw WHERE id_opi = 40)"));
    // Fragments are matched so that other parts of the input may change freely. I21 becomes the
    // main reason through ZAS and I10 a further one through DOD, and the class ICD9 is written as
    // typ-kodu 5.
    for (const char* part : {R"(<hospitalizacja tryb="1"><przyjecie tryb="2" data="2012-03-01T10:00:00"/>)",
                             R"(<wypis tryb="2" data="2012-03-04T12:00:00" przyczyna-glowna="I21"><przyczyny-wsp przyczyna-wsp="I10"/>)",
                             R"(kod-nfz-res8="4000" kod-swiad="03.40")", R"(<przyczyna glowna="I21" wsp1="I10"/>)",
                             R"(<procedura kod="89.00" krotnosc="2" typ-kodu="5" data-wyk="2012-03-01T11:00:00"/>)"})
        EXPECT_THAT(input.toStdString(), HasSubstr(part));
    EXPECT_EQ(TJGPAnalizaXML::GetMessageVersion(), "1.5");

    const JgpTariff tariff = TJGPHalvent::ComputeHospitalTariff(40, "5.51.01.0001001");
    EXPECT_EQ(std::pair(tariff.tariff, tariff.version), std::pair(Decimal(120), QString("5.6.12")));
}

TEST_F(RequestBuilder, AStayThatFailsTheChecksSaysWhy)
{
    // Without a service code phase 0 refuses the set with result 2, and no row may be left in
    // jgp_zestaw.
    db::Execute(R"(UPDATE opieka SET kod_swiadcz = NULL WHERE id_opi = 40)");
    const JgpGrouping grouped = TJGPHalvent::GroupHospitalStay(40);
    EXPECT_EQ(std::pair(grouped.result, grouped.message),
              std::pair(2, QString("Błąd podczas generacji fazy 0. Brak kodu świadczenia")));
    EXPECT_FALSE(db::Exists(R"(SELECT 1 FROM jgp_zestaw)"));
}
