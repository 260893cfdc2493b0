/*
 * Imports two kinds of message that are handed on to the grouper, summation matrices and grouping
 * results, and checks the report, the log row and the stored matrix. The header checks come first,
 * and a refusal by the grouper becomes the error of the import's own log row.
 */
#include "payer_answer_fixture.h"
#include "support/expectations.h"

namespace {

using GrouperAnswers = PayerAnswer;

TEST_F(GrouperAnswers, SummationMatricesAreReadAnyNumberOfTimesUnderOurOwnBranchAndProvider)
{
    // A header that names another branch and provider.
    const QByteArray matrices = R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="MAS" wersja="1.00" rok="2012" nr-gen="3" id-nad="15" id-odb="150009" czas-gen="2012-01-10T08:00:00">
 <macierz-katalogow><okres-macierzy-katalogow miesiac-od="3"><katalog kod="1a"><katalog-katalog kod="1b"/></katalog></okres-macierzy-katalogow></macierz-katalogow>
</komunikat>
)";
    // A second import of the same number 3 is not refused as a repeat, and the matrix still holds
    // one row afterwards.
    for (int time = 0; time < 2; ++time)
        ASSERT_TRUE(Import(matrices)) << report.join('\n').toStdString();
    EXPECT_THAT(report.join('\n'), HasText("[Informacja] Wczytywanie macierzy sumowań dla katalogów"));
    // The header says 15 and 150009, but the rows carry the installation's 07 and 070001.
    EXPECT_EQ(RowsText("SELECT komunikat_typ, komunikat_wersja, oddzial_nfz, kod_swiadcz, nr_generacji, "
                       "status_importu FROM ps_importy_log ORDER BY id_importu"),
              "MAS|1.00|07|070001|3|O; MAS|1.00|07|070001|3|O");
    EXPECT_EQ(RowsText("SELECT katalog, katalog_sum FROM jgp_pp_macierz_sum"), "1a|1b");

    // The grouper's refusal is the import's.
    QByteArray other = matrices;
    // Removes the year from the header, working on a copy because replace changes the array in
    // place.
    EXPECT_FALSE(Import(other.replace("wersja=\"1.00\"", "wersja=\"1.00\" rok-x=\"\"").replace("rok=\"2012\" ", "")));
    EXPECT_EQ(RowsText("SELECT status_importu, blad_opis <> '' FROM ps_importy_log ORDER BY id_importu DESC LIMIT 1"),
              "B|1");
}

TEST_F(GrouperAnswers, GroupingResultsPassTheHeaderChecksAndFailWithTheGroupersText)
{
    const QByteArray results = Message("JGZ", "1.2", "", 4, "");
    EXPECT_FALSE(Import(results));
    const QString failure = RowsText("SELECT status_importu, blad_opis FROM ps_importy_log");
    // More than two characters means that some error text follows "B|".
    EXPECT_TRUE(failure.startsWith("B|") && failure.size() > 2) << failure.toStdString();

    QByteArray foreign = results;
    // With branch 08 the import stops at the header check, whose text is known exactly.
    EXPECT_FALSE(Import(foreign.replace("id-nad=\"07\"", "id-nad=\"08\"")));
    EXPECT_EQ(RowsText("SELECT blad_opis FROM ps_importy_log ORDER BY id_importu DESC LIMIT 1"),
              "Niewłaściwy kod oddziału NFZ.");
}

} // namespace
