/*
 * Checks two kinds of the payer's answers, both imported through the dispatch of PayerAnswer.
 * Answers about waiting lists update the kolejka_stat row of the message they answer and put their
 * problems in the report. Prescription number files turn blocks or single numbers into pools for a
 * doctor known to the system, in a newer form with generation numbers and an older one without.
 */
#include "payer_answer_fixture.h"
#include "support/expectations.h"

namespace {

class QueueConfirmation : public PayerAnswer {
protected:
    /// A live queue exported in version 1 with message 12, and its statistics row of that message.
    static int AddQueue(const QString& cell, const QString& procedure)
    {
        // The queue is of kind "P" when it has a procedure and "K" when it has none; the empty
        // procedure is stored as NULL.
        const int queue = db::Scalar<int>(R"(
            INSERT INTO kolejka (nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_komorki, kod_kom_ext, kod_kol_proc,
                                 eksp_nr_wersji, nr_generacji)
            VALUES ('Poradnia', :1, :0, '1100', '002', NULLIF(:2, ''), 1, 12) RETURNING id_kolejki)",
                                          cell, procedure.isEmpty() ? "K" : "P", procedure);
        // The row of message 11 is there to be left alone: an answer to message 12 must not
        // confirm it.
        db::Execute(R"(
            INSERT INTO kolejka_stat (id_kolejki, dt_oceny, nr_generacji, status) VALUES (:0, '2011-03-31', 12, 'W'),
                                                                                       (:0, '2011-02-28', 11, 'W'))",
                    queue);
        return queue;
    }

    static QByteArray Answer(int generation, const QString& body)
    {
        // Adds the number of the answered message, 12, which Message() does not write; the
        // generation passed in is the answer's own. The trailing space keeps the replacement to
        // the opening tag.
        return Message("P_LIO", "5", "1.5", generation, body).replace("<komunikat ", "<komunikat nr-gen-odb=\"12\" ");
    }
};

TEST_F(QueueConfirmation, EachListOfTheAnsweredMessageIsConfirmedOrRejected)
{
    // The first list comes back without a problem, the second questioned, the third with a remark
    // only.
    const int accepted = AddQueue("0701001", "");
    const int flagged = AddQueue("0701002", "89.00");
    const int annotated = AddQueue("0701003", "");
    // A list whose procedure the queue lacks matches no queue, and its problem is still reported.
    const QString body = R"(<potw-lista-oczek id-tech-kom-org="0701001" wersja="1"/>
<potw-lista-oczek id-tech-kom-org="0701002" kod-proc="89.00" wersja="1">
 <lista-problem waga="I" kod="L01" lista-zakw="T" lista-nie-publ="N" opis="Zbyt długi czas"/>
</potw-lista-oczek>
<potw-lista-oczek id-tech-kom-org="0701003" wersja="1">
 <lista-problem waga="I" kod="L02" lista-zakw="N" lista-nie-publ="N" opis="Uwaga"/>
</potw-lista-oczek>
<potw-lista-oczek id-tech-kom-org="0701003" kod-proc="89.00" wersja="1">
 <lista-problem waga="B" kod="L03" lista-nie-publ="T" opis="Brak kolejki"/>
</potw-lista-oczek>)";

    // The import succeeds although the last list matches no queue.
    ASSERT_TRUE(Import(Answer(1, body))) << report.join('\n').toStdString();

    // The status follows the flag lista-zakw, not the weight of the problem: L01 and L02 both have
    // weight "I", but L01 questions the list and gives "B", while L02 leaves it confirmed as "P".
    // L03 is written nowhere; the third queue keeps L02.
    EXPECT_EQ(RowsText("SELECT id_kolejki, nr_generacji, status, problem_waga, problem_kod, problem_opis, "
                       "zakwestionowana, nie_publikowana FROM kolejka_stat ORDER BY id_kolejki, nr_generacji"),
              QString("%1|11|W|||||; %1|12|P||||0|0; %2|11|W|||||; %2|12|B|I|L01|Zbyt długi czas|1|0; "
                      "%3|11|W|||||; %3|12|P|I|L02|Uwaga|0|0")
                  .arg(accepted)
                  .arg(flagged)
                  .arg(annotated));
    const QString lines = report.join('\n');
    EXPECT_THAT(lines, HasText("[Informacja] Problem dla kolejki do komórki: 0701002, na procedurę: 89.00\n"
                               "[Informacja] Lista oczekujących zakwestionowana przez operatora NFZ\n"
                               "[Informacja] Informacja [L01]: Zbyt długi czas"));
    // The full stop right after the cell marks the list without a procedure, so this line belongs
    // to L02 and not to L03.
    EXPECT_THAT(lines, HasText("[Informacja] Problem dla kolejki do komórki: 0701003.\n"));
    EXPECT_THAT(lines, HasText("[Informacja] Lista oczekujących nie publikowana w systemie NFZ\n"
                               "[Informacja] Błąd [L03]: Brak kolejki"));
    EXPECT_EQ(Log(), "O|");
}

TEST_F(QueueConfirmation, AMessageRejectedWholeIsReportedAndConfirmsNothing)
{
    AddQueue("0701001", "");
    // The problem stands directly in the message, outside any list. The import returns true
    // because the answer was read, even though it brings a rejection.
    ASSERT_TRUE(Import(Answer(1, R"(<problem waga="B" kod="K01" opis="Zły nagłówek"/>)")));
    EXPECT_THAT(report.join('\n'), HasText("[Informacja] Komunikat LIOCZ odrzucony w całości.\n"
                                           "[Błąd] Błąd [K01]: Zły nagłówek"));
    // One distinct status means that the rows of both messages still wait.
    EXPECT_EQ(RowsText("SELECT DISTINCT status FROM kolejka_stat"), "W");
}

class PrescriptionNumbers : public PayerAnswer {
protected:
    // The one known doctor can be found by the licence number or by the PESEL; the files below use
    // either.
    PrescriptionNumbers()
    {
        db::Execute(R"(
            INSERT INTO lekarz (kod_uz_dbap, nazwisko, imie, nr_prawa_zawodu, pesel)
            VALUES (get_dbap_user(), 'Lis', 'Jan', '1234567', '60010112345'))");
    }

    static QByteArray Orders(int generation, const QString& body, const QString& version = "1.3")
    {
        return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<komunikat typ="RECD" wersja="%1" id-odb="07" id-nad="070001" nr-gen="%2" czas-gen="2011-04-10T12:30:00" stan-na="2011-04-09">
<swiadczeniodawca id-swd="070001"/>
%3
</komunikat>
)")
            .arg(version)
            .arg(generation)
            .arg(body)
            .toUtf8();
    }

    static QString Pools()
    {
        // The left join keeps a pool without numbers in the result, with a count of 0, so an empty
        // pool would not go unnoticed.
        return RowsText("SELECT p.czy_komercyjna, p.nr_umowy, count(n.nr_recepty), min(n.nr_recepty), "
                        "max(n.nr_recepty) FROM pula_recept p LEFT JOIN pula_recept_numery n USING (id_puli) "
                        "GROUP BY p.id_puli ORDER BY p.id_puli");
    }
};

TEST_F(PrescriptionNumbers, EachBlockOfAKnownDoctorIsAPoolOfItsOwn)
{
    // Without their last two digits the ends of the first block run from ...100 to ...109, which
    // makes ten numbers. The second block's end differs from a valid number only in its last
    // digit, the check digit, so the block is reported and gives no pool. Nowak is not in the
    // system.
    const QString body = R"(<wniosek><umowa_up nr_umowy="98/00001"/>
 <lekarz nazwisko="Lis" imiona="Jan" nr_prawa="1234567">
  <bloczki lp_bloczka="1" nr_recepty_od="07000000000000010086" nr_recepty_do="07000000000000010983"/>
  <bloczki lp_bloczka="2" nr_recepty_od="07000000000000010086" nr_recepty_do="07000000000000010087"/>
 </lekarz>
 <lekarz nazwisko="Nowak" imiona="Ewa" nr_prawa="7654321">
  <bloczki lp_bloczka="1" nr_recepty_od="07000000000000020086" nr_recepty_do="07000000000000020983"/>
 </lekarz>
</wniosek>)";

    ASSERT_TRUE(Import(Orders(1, body))) << report.join('\n').toStdString();

    // The single pool shows that a bad block and an unknown doctor are passed over without
    // stopping the rest. It carries the contract number of the order.
    EXPECT_EQ(Pools(), "1|98/00001|10|07000000000000010086|07000000000000010983");
    const QString lines = report.join('\n');
    EXPECT_THAT(lines, HasText("[Informacja] Stan na: 2011-04-09"));
    EXPECT_THAT(lines, HasText("[Informacja] Wczytywanie bloczków dla lekarza: Lis Jan o numerze prawa: 1234567"));
    EXPECT_THAT(lines, HasText("[Informacja] Błędny numer końcowy bloczku: 07000000000000010087."));
    EXPECT_THAT(lines, HasText("[Ostrzeżenie] Nie znaleziono w systemie lekarza: Nowak Ewa o numerze prawa: 7654321"));
    EXPECT_EQ(RowsText("SELECT status_importu, rok FROM ps_importy_log"), "O|2011");

    // The same orders again are refused, as any message imported before.
    EXPECT_FALSE(Import(Orders(1, body)));
    EXPECT_THAT(report.join('\n'), HasText("Dany import był już wczytywany."));
    EXPECT_EQ(RowsText("SELECT count(*) FROM pula_recept"), "1");
}

/// The older file lists the numbers one by one and has no generation number: each of its files is imported, and a
/// number that stands in a pool already is not added again.
TEST_F(PrescriptionNumbers, TheOlderFormIsImportedEachTimeAndKeepsEachNumberOnce)
{
    // This number is used by a prescription but stands in no pool, so the import has to look in
    // both places.
    db::Execute(R"(
        INSERT INTO recepta (id_pac, dt_wyst, nr_recepty)
        SELECT max(id_pac), '2011-04-01', '07000000000000010189' FROM pacjent)");
    // il_rec stays at 4 whatever the length of the list, and the shorter lists below are accepted
    // all the same. The doctor is identified by PESEL.
    const auto older = [](const QStringList& numbers) {
        QString list;
        for (const QString& number : numbers)
            list += "<n>" + number + "</n>";
        return QString(R"(<?xml version="1.0" encoding="UTF-8"?>
<recepty><swiad><lekarz pesel="60010112345" imie_nazw="Jan Lis" il_rec="4">%1</lekarz></swiad></recepty>)")
            .arg(list)
            .toUtf8();
    };
    // One used by a prescription, one of a wrong check digit, one too short.
    ASSERT_TRUE(
        Import(older({"07000000000000010086", "07000000000000010189", "07000000000000010085", "0700000000000001010"}),
               "recepty.xml"))
        << report.join('\n').toStdString();
    // Of the four numbers only the first is left, in a pool that has no contract and is not marked
    // as commercial.
    EXPECT_EQ(Pools(), "0||1|07000000000000010086|07000000000000010086");
    EXPECT_THAT(report.join('\n'), HasText("Nieprawidłowy numer recepty: 07000000000000010085."));
    EXPECT_THAT(report.join('\n'), HasText("Liczba zapisanych numerów recept: 1."));

    // Read again, it adds a pool only for the number that is new.
    ASSERT_TRUE(Import(older({"07000000000000010086", "07000000000000010282"}), "recepty.xml"))
        << report.join('\n').toStdString();
    EXPECT_EQ(Pools(), "0||1|07000000000000010086|07000000000000010086; "
                       "0||1|07000000000000010282|07000000000000010282");
    // With no new number there is no new pool either, and the import still ends well.
    ASSERT_TRUE(Import(older({"07000000000000010086"}), "recepty.xml"));
    EXPECT_THAT(report.join('\n'), HasText("Liczba zapisanych numerów recept: 0."));
    EXPECT_EQ(RowsText("SELECT count(*) FROM pula_recept"), "2");
    EXPECT_EQ(Log(), "O|; O|; O|");
}

TEST_F(PrescriptionNumbers, AFailureLeavesNoPool)
{
    // A number that the database refuses, after a pool was written.
    db::Execute("ALTER TABLE pula_recept_numery ADD CHECK (nr_recepty <> '07000000000000020085')");
    // The first block is stored before the second, a single number from 20085 to 20085, meets the
    // constraint, so the failure comes with a pool already written. The unnamed CHECK gets
    // PostgreSQL's default name, by which it is dropped further down.
    const QString body = R"(<wniosek>
 <lekarz nazwisko="Lis" imiona="Jan" pesel="60010112345">
  <bloczki nr_recepty_od="07000000000000010086" nr_recepty_do="07000000000000010983"/>
  <bloczki nr_recepty_od="07000000000000020085" nr_recepty_do="07000000000000020085"/>
 </lekarz>
</wniosek>)";
    EXPECT_FALSE(Import(Orders(2, body)));
    EXPECT_EQ(RowsText("SELECT count(*) FROM pula_recept"), "0");
    // The log row outlives the rollback of the pools and records the failure.
    EXPECT_EQ(RowsText("SELECT status_importu FROM ps_importy_log"), "B");
    // A repeated import writes the pools once.
    db::Execute("ALTER TABLE pula_recept_numery DROP CONSTRAINT pula_recept_numery_nr_recepty_check");
    // Generation 2 is accepted again because its first attempt failed; only a message imported
    // successfully blocks its repetition.
    ASSERT_TRUE(Import(Orders(2, body))) << report.join('\n').toStdString();
    EXPECT_EQ(RowsText("SELECT count(*) FROM pula_recept"), "2");
}

} // namespace
