/*
 * Compares the sums that triggers keep for the positions with the same sums reckoned from the
 * positions themselves. KeptAgainstReckoned builds both sides and Differences lists the rows that
 * only one of them has, so empty text means agreement. The test asks for this before any change,
 * after each change and after a full rebuild. The changes build on one another, so their order
 * matters.
 */
#include "support/database.h"

namespace {

QString Differences(const char* reckoned, const char* kept)
{
    // EXCEPT ALL in both directions finds a row missing on either side and respects repeated ones.
    // It also takes two NULLs as equal, which a comparison with = would not.
    return RowsText(qPrintable(QString("(%1 EXCEPT ALL %2) UNION ALL (%2 EXCEPT ALL %1)").arg(reckoned, kept)));
}

/// The sums as the positions are now, reckoned afresh, against those that their triggers kept; empty sums aside. The
/// confirmed units are compared as text, as a bill shows them, so that a scale they keep from a position gone shows.
QString KeptAgainstReckoned()
{
    // With krotnosc 2, waga_efekt 1 and no tariffs a position counts 2 * 1 * (1 + 0) = 2, worth 14
    // at a price of 7. A NULL krotnosc adds nothing to the amounts, but the position still counts
    // in pozycje.
    const QString sums = Differences(R"(
        SELECT umowa_rok, umowa_nr, kod_pozycji, miesiac, idk_jos,
               position_status(fl_korekta, czy_usuniete, status_potw, status_rozl, nr_wersji_eksp) AS v_status,
               COALESCE(sum(krotnosc * waga_efekt * (COALESCE(taryfa, 1) + COALESCE(taryfa_dod, 0))), 0) AS liczba,
               COALESCE(sum(krotnosc * waga_efekt * (COALESCE(taryfa, 1) + COALESCE(taryfa_dod, 0)) * umowa_cena), 0)
                   AS wartosc,
               count(*) AS pozycje
          FROM ps_rozliczenia
         WHERE czy_usuniete = '0' AND umowa_rok IS NOT NULL AND umowa_nr IS NOT NULL AND kod_pozycji IS NOT NULL
           AND miesiac IS NOT NULL AND idk_jos IS NOT NULL
         GROUP BY 1, 2, 3, 4, 5, 6)",
                                     R"(
        SELECT umowa_rok, umowa_nr, kod_pozycji, miesiac, idk_jos, v_status, liczba, wartosc, pozycje
          FROM ps_rozliczenia_sumy WHERE pozycje <> 0 OR liczba <> 0 OR wartosc <> 0)");
    // Unlike the sums above, these take in positions with czy_usuniete 1 as long as they are
    // confirmed.
    const QString confirmed = Differences(R"(
        SELECT rok_rozl, umowa_nr, miesiac_rozl, kod_pozycji, umowa_cena,
               CAST(sum(krotnosc * waga_efekt * (COALESCE(taryfa, 1) + COALESCE(taryfa_dod, 0))) AS text) AS ilosc
          FROM ps_rozliczenia
         WHERE status_potw = 'P' AND rok_rozl IS NOT NULL AND umowa_nr IS NOT NULL AND miesiac_rozl IS NOT NULL
           AND kod_pozycji IS NOT NULL
         GROUP BY 1, 2, 3, 4, 5)",
                                          R"(
        SELECT rok_rozl, umowa_nr, miesiac_rozl, kod_pozycji, umowa_cena, CAST(sum(ilosc) AS text)
          FROM ps_rozliczenia_sumy_potw WHERE pozycje > 0
         GROUP BY 1, 2, 3, 4, 5)");
    return sums + confirmed;
}

class PositionSums : public DemoTest {};

} // namespace

TEST_F(PositionSums, FollowEveryStatementOfThePositions)
{
    // Without any kept sums both sides could be empty and agree for nothing.
    ASSERT_GT(db::Scalar<int>("SELECT count(*) FROM ps_rozliczenia_sumy WHERE pozycje > 0"), 0);
    // The first statement confirms the ids that leave 1 when divided by 3. Those leaving 1 or 4
    // when divided by 9 are among them, so the next three change confirmed units: to three
    // decimals, to NULL and back to a whole number. The month change moves positions between sums
    // and stays within 1 to 12, as 12 % 12 + 1 is 1.
    const char* changes[] = {
        "UPDATE ps_rozliczenia SET status_potw = 'P', rok_rozl = umowa_rok, miesiac_rozl = miesiac"
        " WHERE id_rozliczenia % 3 = 1",
        "UPDATE ps_rozliczenia SET krotnosc = 1.125 WHERE id_rozliczenia % 9 = 1",
        "UPDATE ps_rozliczenia SET krotnosc = NULL WHERE id_rozliczenia % 9 = 4",
        "UPDATE ps_rozliczenia SET krotnosc = 2 WHERE id_rozliczenia % 9 IN (1, 4)",
        "UPDATE ps_rozliczenia SET krotnosc = coalesce(krotnosc, 0) + 1 WHERE id_rozliczenia % 3 = 0",
        "UPDATE ps_rozliczenia SET status_potw = 'Z' WHERE id_rozliczenia % 4 = 1",
        "UPDATE ps_rozliczenia SET czy_usuniete = '1' WHERE id_rozliczenia % 5 = 2",
        "UPDATE ps_rozliczenia SET miesiac = miesiac % 12 + 1, umowa_cena = 7 WHERE id_rozliczenia % 7 = 3",
        "INSERT INTO ps_rozliczenia SELECT (jsonb_populate_record(r, jsonb_build_object("
        " 'id_rozliczenia', r.id_rozliczenia + 1000000, 'id_rozliczenia_ps', r.id_rozliczenia + 1000000))).*"
        " FROM ps_rozliczenia r WHERE id_rozliczenia % 2 = 0",
        "DELETE FROM ps_rozliczenia WHERE id_rozliczenia % 6 = 5",
    };
    EXPECT_EQ(KeptAgainstReckoned(), "") << "as the demo stands";
    for (const char* change : changes) {
        SCOPED_TRACE(change);
        db::Execute(change);
        EXPECT_EQ(KeptAgainstReckoned(), "");
    }
    database.AtAnotherStation([] { db::Execute("CALL setup.sum_all_positions()"); });
    EXPECT_EQ(KeptAgainstReckoned(), "") << "made afresh";
}
