/*
 * Imports settlement answers and checks what they do to positions, bill templates, monthly parts
 * and stored texts. The fixture sets up one visit with two positions in status W for March 2011;
 * the tests compose an answer for that same month from rejected positions and templates, import it
 * and read the tables back as text. In the plain case a rejected position goes to B and one on a
 * template goes to P, while an answer that fails leaves both as they were.
 */
#include "payer_answer_fixture.h"
#include "support/expectations.h"

namespace {

class SettlementAnswer : public PayerAnswer {
protected:
    SettlementAnswer()
    {
        const int visit = AddVisit("Z1");
        rejected = AddPosition(visit, "W");
        settled = AddPosition(visit, "W");
        // Without a WHERE this reaches the two positions just added; a test that adds another one
        // must set its period itself.
        db::Execute("UPDATE ps_rozliczenia SET rok_rozl = 2011, miesiac_rozl = 3, status_rozl = '1'");
    }

    static QByteArray Answer(int generation, const QString& body)
    {
        return Message("P_RSW", "1", "1.5", generation,
                       R"(<potw-spraw-rozlicz-szp-amb rok="2011" miesiac="3">)" + body +
                           "</potw-spraw-rozlicz-szp-amb>");
    }

    // `inside` carries a problem or a powtorzenie. Left empty, the position is rejected without a
    // stated error, which stops the answer when the position cannot be found.
    static QString Rejected(int position, const QString& inside = {})
    {
        return QString(
                   R"(<pozycje-odrz><poz-rozl-odrz id-poz-rozlicz="%1" lb-jedn-rozlicz="1.0" nr-wersji-pr="1" powod-odrz-kod="01" powod-odrz-opis="Odrzucona">%2</poz-rozl-odrz></pozycje-odrz>)")
            .arg(position)
            .arg(inside);
    }

    static QString Template(int id, int position)
    {
        return QString(
                   R"(<szablon-rach id-szablonu="%1" typ-rach="1" typ-dok="1"><poz-rozl-szabl-rach id-poz-rozlicz="%2" nr-wersji-pr="1" lb-jedn-rozlicz="1" waga-pkt="1" cena="10.00"/></szablon-rach>)")
            .arg(id)
            .arg(position);
    }

    // Sorts by the status, the first column, in descending order, so W comes before P whichever
    // position was settled.
    static QString Positions()
    {
        return RowsText("SELECT status_potw, rok_rozl, miesiac_rozl, status_rozl FROM ps_rozliczenia ORDER BY 1 DESC");
    }
    static QString Templates()
    {
        return RowsText(R"(SELECT s.id_szablonu, okres_rok, okres_nr, umowa_nr, typ_rach, count(p.*)
                             FROM ps_szablon_rach s LEFT JOIN ps_szablon_rach_poz p USING (id_szablonu)
                            GROUP BY 1, 2, 3, 4, 5 ORDER BY 1)");
    }

    int rejected = 0, settled = 0;
};

TEST_F(SettlementAnswer, ARejectedPositionIsMarkedWrongAndAnAcceptedOneSettledOnItsTemplate)
{
    ASSERT_TRUE(Import(Answer(1, Rejected(rejected, R"(<problem waga="B" kod="R1" opis="Brak uprawnień"/>)") +
                                     Template(900, settled))))
        << report.join('\n').toStdString();

    // The rejection clears the period along with changing the status.
    EXPECT_EQ(
        RowsText("SELECT status_potw, rok_rozl, miesiac_rozl FROM ps_rozliczenia WHERE id_rozliczenia = :0", rejected),
        "B||");
    EXPECT_EQ(RowsText("SELECT status_potw, rok_rozl, miesiac_rozl, data_odb FROM ps_rozliczenia "
                       "WHERE id_rozliczenia = :0",
                       settled),
              "P|2011|3|2011-04-10 12:30:00");
    EXPECT_EQ(Templates(), "900|2011|3|07/1/11|1|1");
    EXPECT_EQ(RowsText("SELECT id_rozliczenia = :0, kod_pozycji, kod_prod, lb_jedn_rozlicz, umowa_cena "
                       "FROM ps_szablon_rach_poz",
                       settled),
              "1|P1|02.1100.001.02|1|10");
    // The weight B of the answer is stored as B2 for a rejected position.
    EXPECT_EQ(RowsText("SELECT id_obiektu = :0, waga, kod, opis FROM ps_imp_tekst", rejected),
              "1|B2|R1|Brak uprawnień");
    EXPECT_THAT(report.join('\n'),
                HasText("[Błąd] Id rozliczenia: " + QString::number(rejected) + ", R1 - Brak uprawnień"));

    // The bill templates of that settlement cannot bring template 900 a second time.
    const QString repeated = Message(
        "R_UMX", "2", "", 2,
        R"(<umowa nr-umowy="07/1/11"><szablon-rach id-szablonu="900" typ-rach="1" typ-dok="1" rok="2011" miesiac="3"/></umowa>)");
    EXPECT_FALSE(Import(repeated.toUtf8()));
    EXPECT_EQ(Templates(), "900|2011|3|07/1/11|1|1");
    EXPECT_EQ(RowsText("SELECT blad_opis FROM ps_importy_log WHERE komunikat_typ = 'R_UMX'"),
              "Szablon rachunku nr: 900 juz istnieje lub nie posiada wystarczających danych.");
}

/// The month's part of a rejected position is rejected too: in the columns of the correction when the position is one.
TEST_F(SettlementAnswer, TheMonthsPartOfARejectedPositionIsRejectedInTheColumnsOfItsKind)
{
    const int correcting = AddPosition(AddVisit("Z2"), "W");
    // Pointing id_rozl_kor at another position makes this one a correction.
    db::Execute("UPDATE ps_rozliczenia SET rok_rozl = 2011, miesiac_rozl = 3, id_rozl_kor = :1 "
                "WHERE id_rozliczenia = :0",
                correcting, settled);
    // Both pairs of columns start alike in each row, so a change in the wrong pair would show. The
    // February row of the rejected position must stay as it is, because the answer covers March.
    db::Execute(R"(
        INSERT INTO ps_rozliczenia_roz (id_rozliczenia, rok_rozl, miesiac_rozl, status_potw, status_rozl,
                                        status_potw_k, status_rozl_k)
        VALUES (:0, 2011, 3, 'W', '1', 'W', '1'), (:1, 2011, 3, 'W', '1', 'W', '1'), (:2, 2011, 3, 'W', '1', 'W', '1'),
               (:0, 2011, 2, 'W', '1', 'W', '1'))",
                rejected, correcting, settled);
    ASSERT_TRUE(Import(Answer(1, Rejected(rejected) + Rejected(correcting)))) << report.join('\n').toStdString();
    // The rows come out as rejected in February, rejected in March, settled, correcting: B and 0
    // go to the plain columns of the second and to the _k columns of the fourth.
    EXPECT_EQ(RowsText(R"(SELECT id_rozliczenia = :0, id_rozliczenia = :1, miesiac_rozl, status_potw, status_rozl,
                                 status_potw_k, status_rozl_k
                            FROM ps_rozliczenia_roz ORDER BY id_rozliczenia, miesiac_rozl)",
                       rejected, correcting),
              "1|0|2|W|1|W|1; 1|0|3|B|0|W|1; 0|0|3|W|1|W|1; 0|1|3|W|1|B|0");
}

/// What is only reported, and what stops the whole answer with nothing of it kept.
TEST_F(SettlementAnswer, APositionThatCannotBeFoundStopsTheAnswerUnlessThePayerRejectedItForAnError)
{
    struct Case {
        QString body;
        bool imported;
        QString line;
    };
    // The first two cases differ only in the problem element: with it the unknown position is
    // reported and template 901 is still applied, without it nothing is. In the last case the
    // unknown template 555 is only reported and the position stays W.
    const Case cases[] = {
        {Rejected(999999, R"(<problem waga="B" kod="R1" opis="Nieznana"/>)") + Template(901, settled), true,
         "[Błąd] Pozycja 999999 nie została odnaleziona w systemie."},
        {Rejected(999999) + Template(901, settled), false, "[Błąd] Pozycja 999999 nie została odnaleziona w systemie."},
        {Template(901, 999999), false, "[Błąd] Pozycja 999999 nie została odnaleziona w systemie."},
        {Rejected(rejected, R"(<powtorzenie id-szablonu="555"/>)"), true,
         "[Błąd] Odrzucona pozycja " + QString::number(rejected) +
             " już została rozliczona, szablon 555 nie istnieje w systemie."},
    };
    // Each case takes the next generation number, so that no answer can pass for one that was
    // already read.
    int generation = 10;
    for (const Case& test : cases) {
        SCOPED_TRACE(test.line.toStdString());
        EXPECT_EQ(Import(Answer(++generation, test.body)), test.imported);
        EXPECT_THAT(report.join('\n'), HasText(test.line));
        EXPECT_EQ(Templates(), test.imported && test.body.contains("901") ? "901|2011|3|07/1/11|1|1" : "");
        EXPECT_EQ(Positions(),
                  test.imported && test.body.contains("901") ? "W|2011|3|1; P|2011|3|1" : "W|2011|3|1; W|2011|3|1");
        // The next case must start from W and be free to bring template 901 again. The period and
        // status_rozl need no reset, since they end with the values they had.
        db::Execute("DELETE FROM ps_szablon_rach; UPDATE ps_rozliczenia SET status_potw = 'W'");
    }
}

/// A repeated position that the payer settled on a template we hold is settled with the answer's period.
TEST_F(SettlementAnswer, ARepeatedPositionOnAKnownTemplateIsSettled)
{
    db::Execute("INSERT INTO ps_szablon_rach (id_szablonu) VALUES (555)");
    db::Execute("INSERT INTO ps_szablon_rach_poz (id_szablonu, id_rozliczenia) VALUES (555, :0)", rejected);
    // With the period emptied, the 2011 and 3 read back can only come from the answer.
    db::Execute("UPDATE ps_rozliczenia SET rok_rozl = NULL, miesiac_rozl = NULL WHERE id_rozliczenia = :0", rejected);
    ASSERT_TRUE(Import(Answer(1, Rejected(rejected, R"(<powtorzenie id-szablonu="555"/>)"))));
    EXPECT_EQ(RowsText("SELECT status_potw, rok_rozl, miesiac_rozl, status_rozl FROM ps_rozliczenia "
                       "WHERE id_rozliczenia = :0",
                       rejected),
              "P|2011|3|1");
}

TEST_F(SettlementAnswer, ATemplateBeforeTheSettlementPeriodIsNoAnswer)
{
    // Calls Message directly, so the template stands outside the element that gives the year and
    // month, and the answer is refused as a whole.
    EXPECT_FALSE(Import(Message("P_RSW", "1", "1.5", 1, Template(900, settled))));
    EXPECT_EQ(Log(), "B|Niewłaściwy format pliku.");
    EXPECT_EQ(Templates(), "");
}

} // namespace
