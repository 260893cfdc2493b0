/*
 * Calls the database's own functions and compares their answers with texts written out by hand.
 * Evaluate turns an expression into text, and NumbersInPool reads back what a call stored in a
 * pool. Each test has the demo data and a new prescription pool for user 13, made while the
 * fixture is built. Most tests first add the rows that tell their cases apart.
 */
#include "support/database.h"
#include "support/expectations.h"

namespace {

class ServerFunctions : public DemoTest {
protected:
    static QString Evaluate(const QString& expression)
    {
        // NULL becomes the word NULL, which keeps it apart from an empty text. The inner
        // parentheses let a whole SELECT stand as the expression.
        return db::Scalar<QString>("SELECT coalesce((" + expression + ")::text, 'NULL')");
    }

    QString NumbersInPool() const
    {
        return Evaluate(
            QString("SELECT string_agg(nr_recepty, ' ' ORDER BY nr_recepty) FROM pula_recept_numery WHERE id_puli = %1")
                .arg(pool));
    }

    int pool = db::Scalar<int>("INSERT INTO pula_recept (id_uzytk) VALUES (13) RETURNING id_puli");
};

} // namespace

TEST_F(ServerFunctions, GiveTheirTexts)
{
    // Empty and NULL parts are left out together with their separators, and when nothing remains
    // the answer is NULL. A street that brings its own al. gets no ul. before it. Amounts take a
    // decimal comma and lose trailing zeros, so 10.0 reads 10. The largest integer is 2147483647,
    // so one more gives NULL, not an error.
    const std::pair<const char*, const char*> cases[] = {
        {"adres_as_string('Polna', '3', '7', '05-300', 'Siennica')", "05-300 Siennica, ul. Polna 3/7"},
        {"adres_as_string('al. Róż 3', NULL, NULL, '', 'Siennica')", "Siennica, al. Róż 3"},
        {"adres_as_string(NULL, '', '7', NULL, NULL)", "m. 7"},
        {"adres_as_string('', NULL, '', NULL, '')", "NULL"},
        {"dawkowanie_as_string(3, 0.5, 'tabl.')", "3 x 0,5 tabl."},
        {"dawkowanie_as_string(1, 10.0, NULL)", "1 x 10"},
        {"dawkowanie_as_string(NULL, NULL, 'w razie bólu')", "w razie bólu"},
        {"dawkowanie_as_string(0, 0, '')", "NULL"},
        {"try_to_int('-12')", "-12"},
        {"try_to_int('12a')", "NULL"},
        {"try_to_int('2147483648')", "NULL"},
        {"trunc(timestamp '2012-02-28 23:59') + 1", "2012-02-29"},
        {"get_kod_oddz()", "07"},
        {"slu_nazwa('QOLT', 'MIESIACE', 10)", "Październik"},
        {"slu_nazwa('QOLT', 'PORADNIA_SPEC', '1100')", "Poradnia kardiologiczna"},
        {"slu_nazwa('QOLT', 'ODDZIAL_SZPIT', '1100')", "NULL"},
        {"slu_nazwa('QOLT', 'TER_R_WYD^PAR1', '2')", "Poradnia kardiologiczna"},
        {"slu_nazwa('QOLT', 'PACJENCI', 1)", "Nowak Piotr"},
        {"SELECT concat_ws(' ', pays, ills, prices) FROM v_pharm_illness_payments WHERE package_id = 1",
         "R E10,E11 3,20"},
    };
    for (const auto& [expression, text] : cases)
        EXPECT_EQ(Evaluate(expression), text) << expression;
}

TEST_F(ServerFunctions, APoolCountsOnWithTheRightCheckDigits)
{
    db::Execute("SELECT dodaj_do_puli_recept(:0, '07000000000000010189', 2)", pool);
    db::Execute("SELECT dodaj_do_puli_recept_22(:0, '0107000000000000009982', 2)", pool);
    // The last digit is the check digit and the 8 before it stays, so the counting is done ahead
    // of them: 101 8 9 is followed by 102 8 2. In the longer number 0099 goes on to 0100, which
    // tries the carry.
    EXPECT_EQ(NumbersInPool(), "0107000000000000009982 0107000000000000010085 "
                               "07000000000000010189 07000000000000010282");
}

TEST_F(ServerFunctions, APoolTakesNoNumberThatIsInAPoolOrWasUsed)
{
    db::Execute("SELECT dodaj_do_puli_recept(min(id_puli), '07000000000000010189') FROM pula_recept");
    db::Execute("INSERT INTO recepta (id_pac, nr_recepty) VALUES (1, '07000000000000010282')");
    db::Execute("SELECT dodaj_do_puli_recept(:0, '07000000000000010189', 3)", pool);
    // Three numbers are tried, not three added: 10189 is in the other pool and 10282 is on a
    // prescription, which leaves 10385 alone.
    EXPECT_EQ(NumbersInPool(), "07000000000000010385");

    EXPECT_THAT(ErrorOf([&] { db::Execute("SELECT dodaj_do_puli_recept(:0, '0700', 1)", pool); }), HasText("20 cyfr"));
    // The digits that count are all nines, so a second number would carry into the leading 07.
    EXPECT_THAT(ErrorOf([&] { db::Execute("SELECT dodaj_do_puli_recept(:0, '07999999999999999980', 2)", pool); }),
                HasText("za długi"));
}

TEST_F(ServerFunctions, StandardTextsAreListedByFolderAndReader)
{
    db::Execute(R"(
        INSERT INTO tekst_std (id_tekstu, id_tekstu_nadrz, idk_zestawu, czy_folder, czy_prywatny, uzy, nazwa) VALUES
            (901, NULL, 'T', '1', '0', 13, 'folder'), (902, 901, 'T', '1', '0', 13, 'subfolder'),
            (903, NULL, 'T', '0', '0', 13, 'a'), (904, 901, 'T', '0', '0', 13, 'b'), (905, 902, 'T', '0', '1', 14, 'c'))");
    db::Execute("INSERT INTO slu_poz_w_filtrze VALUES ('QOLT', 'TEKST_STD', 'T', '904', '13')");

    // The arguments are the reader and the folder. Folder 901 takes in its subfolder, so without a
    // reader it gives b and c, while user 13 misses c, which is private to 14. Folder 0 gives
    // texts from everywhere, and -1 those in the reader's filter, here 904 for user 13. The
    // folders themselves are not listed.
    const std::pair<const char*, const char*> cases[] = {
        {"13, 0", "ab"}, {"14, 0", "abc"}, {"13, 901", "b"}, {"NULL, 901", "bc"}, {"13, -1", "b"}, {"14, -1", "NULL"},
    };
    for (const auto& [arguments, names] : cases) {
        const QString list = "SELECT string_agg(nazwa, '' ORDER BY nazwa) FROM tekst_std_pozycje('T', %1)";
        EXPECT_EQ(Evaluate(list.arg(arguments)), names) << arguments;
    }
}

TEST_F(ServerFunctions, AStaffResourceInUseIsOnlyMadeUnavailable)
{
    db::Execute("INSERT INTO zasob (idk_zas, typ, id_lekarza)"
                " SELECT 'NOWY', 'OSO', id_lekarza FROM lekarz WHERE kod_uz_dbap IS NULL");
    // NOWY belongs to a staff member without an account and goes altogether. LEKARZ1 is in use, so
    // its row stays and only stan_dostepn changes, to Z.
    db::Execute("SELECT zasob_usunLekarza(id_lekarza) FROM zasob WHERE idk_zas IN ('NOWY', 'LEKARZ1')");
    EXPECT_EQ(
        Evaluate("SELECT string_agg(idk_zas || stan_dostepn, ' ') FROM zasob WHERE idk_zas IN ('NOWY', 'LEKARZ1')"),
        "LEKARZ1Z");
}

TEST_F(ServerFunctions, TheFirstFreeAdditionalIdSkipsThoseInUse)
{
    db::Execute("UPDATE pacjent SET id_dodatkowy = id_pac WHERE id_pac IN (5, 6, 8)");
    // From 5 on, 5 and 6 are taken, and the search stops at the gap before 8.
    EXPECT_EQ(Evaluate("pac_pierwszy_wolny_id_dod(5)"), "7");
}

TEST_F(ServerFunctions, AReferralGivesItsTextsAndCitedResultsAsItsPrintoutsListThem)
{
    const auto [referral, patient] = [] {
        const db::Row row = *db::FirstRow("SELECT id_skier, id_pac FROM skierowanie ORDER BY id_skier LIMIT 1");
        return std::pair{row["id_skier"].AsInt(), row["id_pac"].AsInt()};
    }();
    db::Execute("INSERT INTO skier_teksty (id_skier, typ_tekstu, tresc) VALUES (:0, 'CEL', 'Kontrola ''po'' leczeniu')",
                referral);
    db::Execute("WITH w AS (INSERT INTO wyniki_badania_lab (id_pac, nazwa, data_wykonania, opis) VALUES "
                "(:1::integer, 'Kreatynina', '2024-04-01'::date, NULL), (:1, 'Glukoza', '2024-05-01', '99 mg/dl'), "
                "(:1, 'Sód', '2024-05-01', NULL) RETURNING id_wyniku) "
                "INSERT INTO skier_wyniki_badania_lab SELECT :0, id_wyniku FROM w",
                referral, patient);
    // Not cited, so not listed.
    db::Execute("INSERT INTO wyniki_badania_lab (id_pac, nazwa, data_wykonania) VALUES (:0, 'Potas', '2024-06-01')",
                patient);
    // The first result has both an entry in badania_diag and a name of its own, rtg; the entry's
    // name is the one printed. The second has no entry, so its own name serves.
    db::Execute("WITH b AS (INSERT INTO badania_diag (nazwa) VALUES ('RTG klatki piersiowej') RETURNING id_badania), "
                "w AS (INSERT INTO wyniki_badania_diag (id_pac, id_badania, nazwa, data_wykonania, opis) "
                "      SELECT :1::integer, id_badania, 'rtg', '2024-03-02'::date, 'bez zmian' FROM b "
                "      UNION ALL SELECT :1::integer, NULL, 'USG jamy brzusznej', '2024-03-09', NULL RETURNING id_wyniku) "
                "INSERT INTO skier_wyniki_badania_diag SELECT :0, id_wyniku FROM w",
                referral, patient);

    const QString r = QString::number(referral);
    EXPECT_EQ(Evaluate("skier_tekst(" + r + ", 'CEL')"), "Kontrola 'po' leczeniu");
    EXPECT_EQ(Evaluate("skier_tekst(" + r + ", 'UWG')"), "NULL");
    // The newest come first, a colon appears only where there is a description, and CRLF stands
    // between lines but not after the last.
    EXPECT_EQ(Evaluate("skier_wyniki_lab_tekst(" + r + ")"),
              "2024-05-01 - Glukoza: 99 mg/dl\r\n2024-05-01 - Sód\r\n2024-04-01 - Kreatynina");
    EXPECT_EQ(Evaluate("skier_wyniki_diag_tekst(" + r + ")"),
              "2024-03-09 - USG jamy brzusznej\r\n2024-03-02 - RTG klatki piersiowej: bez zmian");
    EXPECT_EQ(Evaluate("skier_wyniki_lab_tekst(-1)"), "NULL");
}
