/*
 * Runs the clinic's own dictionary definitions against the demo database and checks which codes
 * they offer once parameters are passed. A table of cases pairs a dictionary id and its parameters
 * with the expected codes, joined by spaces. The statements ahead of the table shape the data so
 * that a parameter which is ignored would let a surplus code through. A second test looks up a
 * name whose code the same parameters leave out of the list.
 */
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"
#include "support/database.h"

namespace {

class ClinicDefinitions : public DemoTest {
protected:
    // Slu() is shared by the whole program, so dictionaries built here would otherwise still be
    // there for the next test.
    ~ClinicDefinitions() override { Slu().ClearDictionaries(); }

    // The parentheses let a whole SELECT stand as the expression, and the cast lets dates, numbers
    // and ids come back through one helper.
    static QString Text(const QString& expression) { return db::Scalar<QString>("SELECT (" + expression + ")::text"); }

    // Asked of the server, so the expectations use the same current date as the definitions' SQL.
    const QString today = Text("current_date");
    const QString year = Text("extract(YEAR FROM current_date)");
};

} // namespace

TEST_F(ClinicDefinitions, ParametersNarrowWhatIsOffered)
{
    // Ends in the last two digits of the current year: in 2031 it would be 07R-02-1234-31.
    const QString cardiology = "07R-02-1234-" + year.right(2);
    const QString visit = Text("SELECT max(id_opi) FROM opieka WHERE idk_jos = '2' AND r_wizyty <> 'H'");
    db::Execute("INSERT INTO chor_rozp (id_opi, id_elecz, kod_ch) VALUES (:0, 'ROKON', 'I48')", visit);
    // Only this contract's pool: the demo doctors' own private pools would be offered too.
    db::Execute("DELETE FROM pula_recept WHERE czy_komercyjna");
    // Belongs to user 14 alone, so REC_UMOWA_BEZ_WIZ offers 98-1 to user 14 but not to user 13.
    db::Execute("INSERT INTO pula_recept (id_uzytk, czy_komercyjna, nr_umowy) VALUES (14, true, '98-1')");
    db::Execute("INSERT INTO rum_kupon (nr_kuponu, id_pac) VALUES ('1', 7), ('2', 8)");
    db::Execute("UPDATE jos_kody_nfz SET miesiac_do = 6 WHERE idk_jos = '3'");
    // The KOD_PROC^ICD94 case asks for the morning after this end date, so 89.52 is the one code
    // left.
    db::Execute("UPDATE kod_procmed SET data_do = '2010-12-31' WHERE kod_proc <> '89.52'");

    const struct {
        const char* id;
        DictParams params;
        QString codes;
    } cases[] = {
        {"TER_R_WYD^PAR1", {today, "LEKARZ2"}, "2"},
        {"TER_R_WYD^PAR1", {"2001-01-01", "LEKARZ2"}, "1 2 3"},
        {"ZASOB^MIE^PAR1", {today, "LEKARZ2"}, "POK2 PRZYCH WDOMU"},
        {"ZASOB^OSO^PAR1", {today}, "GABINET LEKARZ1 LEKARZ2 PIELEGNIARKA"},
        {"JOS", {year + '|' + cardiology, "7", "9"}, "1 2"},
        {"JOS", {"2001"}, ""},
        {"UZYTK^PERS", {"1", year}, "12 13 14"},
        {"PS_UMOWY^JOS", {year, "", "2"}, cardiology},
        {"PS_UMOWY^OPI", {visit}, cardiology},
        {"PS_PROD_KONTR", {year + "|1"}, "01.0010.094.01 01.0032.175.01 02.1100.001.02"},
        {"PS_KOD_JEDN_NFZ", {year}, "0100121 0100123 0100125"},
        {"REC_UMOWA_BEZ_WIZ", {year, "14", "2"}, cardiology + " 98-1"},
        {"REC_UMOWA_BEZ_WIZ", {year, "13", "2"}, cardiology},
        {"REC_UMOWA_UPRAW", {"14", "", "2"}, "98-1"},
        {"KOD_CHOR^OPI", {visit, "1"}, "I48"},
        {"KOD_PROC^ICD94", {"1", "2011-01-01 08:00:00"}, "89.52"},
        {"KUPON_PUSTY_PAC", {"", "", "7"}, "1"},
        {"INSTYTUCJA", {"LAB"}, Text("SELECT id_inst FROM instytucja WHERE nazwa LIKE 'Laboratorium%'")},
        {"MIEJSCE_PRACY^PAC", {"3"}, ""},
        {"POZ_TPODOP_TDEK", {"S"}, "11 12 13A 13B 13C 2 3A 3B 3C"},
        {"PLP_POWOD_DEZAKT", {"1800-01-01"}, ""},
        {"WER_EKSP", {"WER_EKSP_KOL"}, "1.0 1.03 1.04"},
        {"DIAG3_VALIGN", {"S"}, "D G"},
        {"MIESIACE", {}, "1 2 3 4 5 6 7 8 9 10 11 12"},
    };
    // Order counts as well: MIESIACE runs numerically from 1 to 12, while POZ_TPODOP_TDEK puts 11
    // before 2.
    for (const auto& [id, params, codes] : cases)
        EXPECT_EQ(CodesOf(Slu().GetDict(id).GetItems(DictOrder::Code, params)).join(' '), codes) << id;
}

// In the table above these parameters offer unit 2 only. A record may still hold code 1, so the
// lookup by code has to name it.
TEST_F(ClinicDefinitions, AUnitOutsideTheScheduleStillFindsItsName)
{
    EXPECT_EQ(Slu().GetItemName("TER_R_WYD^PAR1", "1", {today, "LEKARZ2"}), "Poradnia lekarza POZ");
}
