// The population and personnel reports of the payer's bill lines for declarations.
#include "data/db.h"
#include "data/settings/setting.h"
#include "declarations/prints/declaration_bill.h"
#include "declarations/prints/population_reports.h"
#include "support/database.h"
#include "support/paper/paper.h"

namespace {

class PopulationReports : public DatabaseTest {
protected:
    PopulationReports()
    {
        // March has payer's lines of 120 and 30. The clinic's own line of 99 and the April line of
        // 77 are there to spoil the totals if a filter is lost. Of the three declarations two have
        // status 0 and one has status 6, which the personnel report must skip.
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

    // Contract and product come first, then the month before the year.
    const BillLineChoice kMarch{"07/POZ", "01.0010.094.01", 3, 2012, 0};
};

TEST_F(PopulationReports, EachProductOnceWithItsDeclarations)
{
    // Shared by both runs of the report, so the second import has to give exactly the same
    // figures. The total 150 is 120 + 30; with the own line it would be 249.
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
    // The report is prepared anew to take in the copied lines. Added together, the two versions
    // would give 300 instead of 150.
    const std::string again = TextOf(TqrDeklRapP305(kMarch).Prepare());
    expected(again);
    // First and last occurrence coincide only if the text stands there once; that it stands there
    // at all was checked just before.
    EXPECT_EQ(again.find("120 -"), again.rfind("120 -")) << "each product once";

    // There is no month 13, so its name is missing, and the heading must not close the gap by
    // running straight on to the year.
    EXPECT_EQ(TextOf(TqrDeklRapP305({"07/POZ", "01.0010.094.01", 13, 2012, 0}).Prepare()).find("za miesiąc 2012"),
              std::string::npos);
}

TEST_F(PopulationReports, ThePersonnelReportCountsTheActiveDeclarationsOfEachStaffMember)
{
    // The figures come from the declarations and not from the bill lines: one active declaration
    // for each product, 2 in total. The one with status 6 would raise the second product to 2. All
    // belong to the same patient, so declarations are counted, not people.
    const std::string text = TextOf(TqrDeklRapP304(kMarch).Prepare());
    for (const char* part : {"p304", "Kowalski", "1 - Stawka kapitacyjna 0-6", "1 - Stawka kapitacyjna 7-19",
                             "Liczba osób zadeklarowanych w miesiącu: 2"})
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

TEST_F(PopulationReports, TheCollectiveBillSumsTheContractsNewestLinesAtThePlansPrices)
{
    // The plan gives the price 10.5 and points to package 1, whose weights 1 and 2 make unit
    // prices of 10.50 and 21.00. The March lines are then copied as version 1, so the bill has to
    // choose the newer version; the line of 500 belongs to another contract.
    db::Execute(R"sql(
        INSERT INTO ps_umowy (umowa_rok, umowa_nr) VALUES (2012, '07/POZ');
        INSERT INTO ps_pakiety (rok, id_pakietu, kod_prod) VALUES (2012, 1, '01.0010.094.01');
        INSERT INTO ps_pakiety_pozycje (rok, id_pakietu, kod_jedn, waga_efekt)
        VALUES (2012, 1, '5.01.00.0000001', 1), (2012, 1, '5.01.00.0000002', 2);
        INSERT INTO ps_plan_umow (umowa_rok, umowa_nr, kod_pozycji, kod_prod, wyroznik, miesiac, id_pakietu, umowa_cena)
        VALUES (2012, '07/POZ', 1, '01.0010.094.01', 0, 3, 1, 10.5);
        INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, wersja, prod_kontr, wyroznik, prod_jedn, lb_dekl)
        SELECT umowa_rok, umowa_nr, miesiac, 1, prod_kontr, wyroznik, prod_jedn, lb_dekl
          FROM poz_rachunek_dekl WHERE miesiac = 3 AND wlasne IS NULL;
        INSERT INTO poz_rachunek_dekl (umowa_rok, umowa_nr, miesiac, wersja, prod_kontr, wyroznik, prod_jedn, lb_dekl)
        VALUES (2012, '08/POZ', 3, 0, '01.0010.094.01', 0, '5.01.00.0000001', 500))sql");
    // Kept as a printout and not just as text, because the layout check further down needs the
    // pages themselves.
    const report::Printout bill = TqrDeklRachunek(2012, 3, "07/POZ").Prepare();
    const std::string text = TextOf(bill);
    // 120 at 10,50 and 30 at 21,00, once each, and nothing of the other contract.
    EXPECT_NE(text.find("do umowy nr 07/POZ"), std::string::npos) << text;
    // 120 × 10.50 = 1260 and 30 × 21.00 = 630, together 1890. Counting both versions would double
    // it to 3780.
    EXPECT_NE(text.find("Do zapłaty: 1890 zł"), std::string::npos) << text;
    EXPECT_NE(text.find("Słownie: jeden tysiąc osiemset dziewięćdziesiąt złotych"), std::string::npos) << text;
    EXPECT_EQ(LayoutFaults(bill), QStringList());

    // The payer's branch without a street or postal code prints only its town.
    WriteSetting("SYSTEM.WLASCIWY_ODDZIAL_NFZ", 'X', "07");
    // The code has to equal the setting written just above, since that picks the branch whose
    // address is printed.
    db::Execute("UPDATE instytucja SET adr_ulica_nr = NULL, adr_kod_poczt = NULL, adr_miejsc = 'Warszawa'"
                " WHERE t_inst = 'KCH' AND kod_kasa_ch = '07'");
    // Prepared again, because the first printout was made before the address changed.
    const std::string branch = TextOf(TqrDeklRachunek(2012, 3, "07/POZ").Prepare());
    EXPECT_NE(branch.find("Adres: Warszawa"), std::string::npos) << branch;
    // The comma belongs between street and town, so it must vanish together with the street.
    EXPECT_EQ(branch.find("Adres: , Warszawa"), std::string::npos) << branch;
}

} // namespace
