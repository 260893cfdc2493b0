// The population and personnel reports of the payer's bill lines for declarations.
#include "data/db.h"
#include "declarations/prints/population_reports.h"
#include "support/database.h"
#include "support/paper/paper.h"

namespace {

class PopulationReports : public DatabaseTest {
protected:
    PopulationReports()
    {
        db::Execute(R"sql(
            INSERT INTO ps_sl_prod_kontr (rok, kod_prod, nazwa) VALUES (2012, '01.0010.094.01', 'Świadczenia lekarza POZ');
            INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, nazwa)
            VALUES (2012, '5.01.00.0000001', 'Stawka kapitacyjna 0-6'), (2012, '5.01.00.0000002', 'Stawka kapitacyjna 7-19');
            INSERT INTO lekarz (id_lekarza, nazwisko, imie) VALUES (501, 'Kowalski', 'Adam');
            INSERT INTO pacjent (id_pac, nazwisko, imie_1) VALUES (1, 'Nowak', 'Anna');
            INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, wersja, prod_kontr, wyroznik, prod_jedn, lb_dekl,
                                           status, wlasne)
            VALUES (2012, '07/POZ', 3, 0, '01.0010.094.01', 0, '5.01.00.0000001', 120, 'A', NULL),
                   (2012, '07/POZ', 3, 0, '01.0010.094.01', 0, '5.01.00.0000002', 30, 'A', NULL),
                   (2012, '07/POZ', 3, 0, '01.0010.094.01', 0, '5.01.00.0000003', 99, 'A', 'T'),
                   (2012, '07/POZ', 4, 0, '01.0010.094.01', 0, '5.01.00.0000001', 77, 'A', NULL);
            INSERT INTO poz_deklaracja (nr_inst_rum, typ_dekl, id_pac_podop, nazwisko, imie, st_deklar, id_pers, kod_prod,
                                        prod_jedn, wyroznik)
            VALUES ('1', 'L', 1, 'Nowak', 'Anna', '0', 501, '01.0010.094.01', '5.01.00.0000001', 0),
                   ('1', 'L', 1, 'Nowak', 'Anna', '0', 501, '01.0010.094.01', '5.01.00.0000002', 0),
                   ('1', 'L', 1, 'Nowak', 'Anna', '6', 501, '01.0010.094.01', '5.01.00.0000002', 0))sql");
    }

    const BillLineChoice kMarch{"07/POZ", "01.0010.094.01", 3, 2012, 0};
};

TEST_F(PopulationReports, EachProductOnceWithItsDeclarations)
{
    const auto expected = [](const std::string& text) {
        for (const char* part : {"p305", "z wykonania umowy numer 07/POZ", "01.0010.094.01 - Świadczenia lekarza POZ",
                                 "za miesiąc marzec 2012", "Liczba osób zadeklarowanych w miesiącu: 150",
                                 "120 - Stawka kapitacyjna 0-6", "30 - Stawka kapitacyjna 7-19"})
            EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    };
    expected(TextOf(TqrDeklRapP305(kMarch).Prepare()));

    // A second import of the payer's lines stands beside the first one.
    db::Execute("INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, wersja, prod_kontr, wyroznik, prod_jedn, "
                "lb_dekl) SELECT umowa_rok, umowa_nr, miesiac, 1, prod_kontr, wyroznik, prod_jedn, lb_dekl "
                "FROM poz_rachunek_dekl WHERE wersja = 0 AND wlasne IS NULL");
    const std::string again = TextOf(TqrDeklRapP305(kMarch).Prepare());
    expected(again);
    EXPECT_EQ(again.find("120 -"), again.rfind("120 -")) << "each product once";

    EXPECT_EQ(TextOf(TqrDeklRapP305({"07/POZ", "01.0010.094.01", 13, 2012, 0}).Prepare()).find("za miesiąc 2012"),
              std::string::npos);
}

TEST_F(PopulationReports, ThePersonnelReportCountsTheActiveDeclarationsOfEachStaffMember)
{
    const std::string text = TextOf(TqrDeklRapP304(kMarch).Prepare());
    for (const char* part : {"p304", "Kowalski", "1 - Stawka kapitacyjna 0-6", "1 - Stawka kapitacyjna 7-19",
                             "Liczba osób zadeklarowanych w miesiącu: 2"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

} // namespace
