/*
 * Prints the Annex 4 registers and searches the text of the printouts. The first group of tests
 * builds the printouts directly from a request, over positions whose catalogue, month and dose are
 * chosen so that each total can be worked out by hand. The second goes through the reports list
 * and opens each register from its own window, checking that the window leads to the right print.
 */
#include "../contract_u1.h"
#include "../positions_fixture.h"
#include "../u1_reports_list.h"

#include "core/app_context.h"
#include "platform/values/clock.h"
#include "settlement/package.h"
#include "settlement/prints/annex4_registers.h"
#include "support/paper/paper.h"
#include "support/screens/printouts.h"
#include "support/screens/shell.h"

namespace {

/// The closed March report of U-OLD, with positions of February and March settled into it: J1 a service product of
/// the drug programmes' catalogue, J3 a drug of it, and J4 of no catalogue of the kind.
class Annex4Registers : public PositionsTest {
protected:
    // The catalogue rows are a cross join of two months and three units, six in all, so a unit has
    // the same catalogue in February and in March. J4 gets '1e' where the others get '1k', which
    // is what keeps it off the register.
    Annex4Registers()
    {
        AppCtxGeneral().SetWorkYear(2012);
        db::Execute(R"(
            INSERT INTO ps_sl_prod_jedn (rok, kod_jedn, schem_lecz) VALUES (2012, 'J3', 'T'), (2012, 'J4', 'N');
            INSERT INTO ps_sl_pj_pm (rok, miesiac, kod_jedn, kod_katalogu)
            SELECT 2012, m, j, CASE j WHEN 'J4' THEN '1e' ELSE '1k' END FROM generate_series(2, 3) m,
                   unnest(ARRAY['J1', 'J3', 'J4']) j;
            INSERT INTO ps_sprawozdania (umowa_rok, umowa_nr, miesiac, nr_korekty, status_potw)
            VALUES (2012, 'U-OLD', 3, 0, 'Z');
            INSERT INTO pacjent (id_pac, nazwisko, imiona, pesel) VALUES (2, 'Lis', 'Jan', '70010112345');
            INSERT INTO opieka (id_opi, id_pac, dt_od) VALUES (11, 2, '2012-02-10 08:00');
            UPDATE pacjent SET pesel = '80010112345' WHERE id_pac = 1)");
        Add(kVisit, "J1", 3, 0);
        Add(11, "J3", 2, 2);
        Add(kVisit, "J3", 3, 0);
        Add(kVisit, "J4", 3, 1);
    }
    ~Annex4Registers() override { AppCtxGeneral().SetWorkYear(0); }

    // Month is when the service was given; miesiac_rozl stays 3, so a February position still
    // belongs to the March report. With krotnosc 1, waga_efekt 2 and price 10, each position is
    // worth 2 points and 20 PLN.
    void Add(int visit, const char* unit, int month, double dose) const
    {
        const int position = InsertPosition("U-OLD");
        db::Execute(
            "UPDATE ps_rozliczenia SET id_opi = :0, kod_jedn = :1, miesiac = :2, dawka = :3, status_potw = 'P',"
            " status_rozl = '1', nr_korekty = 0, rok_rozl = 2012, miesiac_rozl = 3, krotnosc = 1, waga_efekt = 2,"
            " umowa_cena = 10 WHERE id_rozliczenia = :4",
            visit, unit, month, dose, position);
    }

    const Annex4Request kMarch{.contract = "U-OLD", .year = 2012, .kind = 2, .closed = true, .month = 3};
};

// Moves on by one character after a hit, so overlapping hits count too: "aa" occurs twice in
// "aaa".
int Occurrences(const std::string& text, const std::string& part)
{
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

} // namespace

TEST_F(Annex4Registers, EachMonthOfTheReportIsAGroupOfItsOwnAndOnlyTheKindsCataloguesPrint)
{
    const report::Printout printout = TrZalacznik4_PL_base(kMarch).Prepare();
    const std::string text = TextOf(printout);
    EXPECT_NE(text.find("dla świadczeń z zakresu programów lekowych"), std::string::npos);
    // Two groups come from one report: February holds the J3 given to the second patient, March
    // holds J1 and the other J3.
    EXPECT_EQ(Occurrences(text, "Okres rozliczeniowy:"), 2) << text;
    EXPECT_NE(text.find("luty 2012"), std::string::npos);
    EXPECT_NE(text.find("marzec 2012"), std::string::npos);
    EXPECT_EQ(text.find("J4"), std::string::npos) << "J4 is of the chemotherapy's catalogue";
    // A drug fills the substance's columns, a service the product's.
    EXPECT_NE(text.find("Razem wartość punktowa podanych / wydanych leków: 4,0000"), std::string::npos) << text;
    // The two J3 positions give the 4 points of drugs above, and J1 alone gives these 2 points,
    // worth 2 * 10 = 20 PLN. J4 would have changed a total had it been let in.
    EXPECT_NE(text.find("Razem wartość punktowa świadczeń: 2,0000"), std::string::npos);
    EXPECT_NE(text.find("Razem wartość świadczeń (w PLN): 20,0000"), std::string::npos);
}

TEST_F(Annex4Registers, TheStampNamesTheStreetWithOneUl)
{
    for (const char* street : {"ul. Lipowa 12", "Lipowa 12"}) {
        db::Execute("UPDATE instytucja SET adr_ulica_nr = :0, adr_miejsc = 'Gniezno' WHERE id_inst = -1", street);
        const std::string text = TextOf(TrZalacznik4_PL_base(kMarch).Prepare());
        // A doubled "ul." and a missing one both break this phrase, so either mistake would bring
        // the count to 0.
        EXPECT_EQ(Occurrences(text, "Gniezno ul. Lipowa 12"), 1) << street << "\n" << text;
    }
}

TEST_F(Annex4Registers, TheBloodCentresRegisterIsOneRunAndADoseOfNothingLeavesThePriceEmpty)
{
    const std::string text = TextOf(TrZalacznik4_RCKiK(kMarch).Prepare());
    // The same request gives two groups in the other register; here February and March share a
    // single heading.
    EXPECT_EQ(Occurrences(text, "Okres rozliczeniowy:"), 1);
    EXPECT_NE(text.find("U-OLD"), std::string::npos);
    // Preparing the text also has to get through the March drug, whose dose is 0 and allows no
    // such division.
    EXPECT_NE(text.find("5,0000"), std::string::npos) << "1 / 2 * 10 for the February drug\n" << text;
}

namespace {

/// The closed January report of U1, chosen in the reports list.
class Annex4RegisterWindows : public U1ReportsList {
protected:
    Annex4RegisterWindows() : U1ReportsList("(2010, 'U1', 1, 0, 'Styczeń', 'Z')") {}
};

} // namespace

TEST_F(Annex4RegisterWindows, EachRegisterIsPrintedFromItsStatementWindow)
{
    // Registers 1604 and 1606 share the word "terapeutycznych", so the activity number and the
    // priced flag are what tell them apart.
    struct Case {
        const char* callable;
        int activity;
        const char* printed;
        /// The blood centre's register alone prices the drug.
        bool priced = false;
    };
    for (const Case& register_ : {
             Case{"Załącznik nr 4 dla świadczeń z katalogu programów terapeutycznych", 1604, "terapeutycznych"},
             Case{"Załącznik nr 4 dla świadczeń z katalogu świadczeń onkologicznych – chemioterapia", 1605,
                  "chemioterapii"},
             Case{"Załącznik nr 4 dla świadczeń z katalogu programów terapeutycznych – RCKiK", 1606, "terapeutycznych",
                  true},
             Case{"Załącznik nr 4 dla świadczeń z katalogu programów lekowych", 1611, "lekowych"},
         }) {
        shell.Click(register_.callable);
        EXPECT_EQ(shell.ActivityId(), register_.activity);
        const std::string text = TextOf(PreviewOf([&] { shell.Click("Podgląd wydruku"); }));
        EXPECT_NE(text.find(register_.printed), std::string::npos) << register_.activity << "\n" << text;
        // Compares presence with the flag, so the word must appear in 1606 and must be absent from
        // the other three.
        EXPECT_EQ(text.find("brutto") != std::string::npos, register_.priced) << register_.activity;
        EXPECT_NE(text.find("styczeń 2010"), std::string::npos) << register_.activity;
        // Goes back from the register's window so that the next callable can be clicked in the
        // list.
        shell.Click("Wróć");
    }
}
