/*
 * Builds payer answers about exported visits as XML text, imports them and compares visits,
 * positions, stored problem texts, report and import log with expected strings. A test first adds
 * visits and positions, then joins episode fragments into one message. Where the plain fragment is
 * not enough, the test rewrites it with a replace, which silently does nothing if the searched
 * text no longer matches the fragment. Rows are read in id order, so the order in which a test
 * adds them decides the expected string.
 */
#include "data/settings/setting.h"
#include "payer_answer_fixture.h"
#include "support/expectations.h"

namespace {

class ServicesAnswer : public PayerAnswer {
protected:
    // The "6" and "4.0" given here come back joined as "6;4.0" in wer_kom_zatw of a visit or
    // archived position that the answer confirms.
    static QByteArray Answer(int generation, const QString& episodes)
    {
        return Message("P_SWI", "6", "4.0", generation, "<potw-danych>\n" + episodes + "</potw-danych>");
    }

    /// An episode of ours as the payer read it, with one service and one position of version 1.
    static QString Episode(const QString& setId, int position, const QString& problem = {},
                           const QString& version = "1")
    {
        // arg fills the lowest marker left: the set id takes %1, the position both places of %2,
        // and the last call fills %3 and %4 in one pass, so a percent sign in the problem text is
        // not taken for a marker.
        return QString(
                   R"(<potw-zest-swiad id-zest-swiad="%1" nr-wersji="%3" stat-imp-d-med="0" stat-wal-d-med="1" stat-imp-d-rozl="0">
%4<potw-swiadcz id-swiad="%2"><potw-pozycji-rozl id-poz-rozlicz="%2" nr-wersji-pr="1" stat-imp-d-poz-rozl="0" stat-wal-d-poz-rozl="1" stat-wer-d-med="1"/></potw-swiadcz>
</potw-zest-swiad>
)")
            .arg(setId)
            .arg(position)
            .arg(version, problem);
    }

    static QString Visits()
    {
        return RowsText(
            "SELECT id_swiadczenia_ps, nr_inst_rum, status_eksp, wer_kom_zatw FROM opieka JOIN opieka_eksport "
            "USING (id_opi) ORDER BY id_opi");
    }
    static QString Positions() { return RowsText("SELECT status_potw FROM ps_rozliczenia ORDER BY id_rozliczenia"); }
};

TEST_F(ServicesAnswer, ACleanVisitIsConfirmedAndOneWithAnErrorIsMarkedWithTheTextKept)
{
    const int clean = AddVisit("Z1"), wrong = AddVisit("Z2");
    // Another installation's episode with the same id is not ours to confirm.
    AddVisit("Z1", "INST2");
    const int first = AddPosition(clean), second = AddPosition(wrong);
    // Copies the positions before the import, so the Z and the version read from the archive below
    // show that the import updates the archived rows too.
    db::Execute("INSERT INTO ps_rozliczenia_arch SELECT * FROM ps_rozliczenia");

    ASSERT_TRUE(Import(
        Answer(1, Episode("Z1", first) +
                      Episode("Z2", second, R"(<problem waga="B" kod="2030101" opis="Brak uprawnień pacjenta"/>)"))))
        << report.join('\n').toStdString();

    EXPECT_EQ(Visits(), "Z1|INST1|P|6;4.0; Z2|INST1|B|; Z1|INST2|E|");
    EXPECT_EQ(Positions(), "Z; N");
    EXPECT_EQ(RowsText("SELECT status_potw, wer_kom_zatw FROM ps_rozliczenia_arch ORDER BY id_rozliczenia"),
              "Z|6;4.0; N|");
    // Comparing the id inside the query gives 1 for a match, which keeps the generated id out of
    // the expected text.
    EXPECT_EQ(RowsText("SELECT r_obiektu, id_obiektu = :0, waga, kod, opis, potw_nr_wersji FROM ps_imp_tekst", wrong),
              "O|1|B|2030101|Brak uprawnień pacjenta|1");
    EXPECT_EQ(report.last(), "[Informacja] Liczba bezbłędnie wczytanych zestawów świadczeń: 1, błędnych: 1");
    EXPECT_THAT(report.join('\n'), HasText("[Błąd] Id zestawu świadczeń Z2/, 2030101 - Brak uprawnień pacjenta"));
    EXPECT_EQ(Log(), "O|");
}

/// The payer's problems on each level and the statuses that keep an object from being confirmed.
TEST_F(ServicesAnswer, ProblemsOfServicesAndPositionsReplaceTheirTextsAndKeepThemUnconfirmed)
{
    const int visit = AddVisit("Z1"), changed = AddVisit("Z2");
    const int position = AddPosition(visit), unvalidated = AddPosition(changed);
    // The fragment answers version 1, so with version 2 current the answer is about older data:
    // the visit stays E and the report says that the data have changed.
    db::Execute("UPDATE opieka_eksport SET akt_nr_wersji = 2 WHERE id_opi = :0", changed);
    // An older text of the position gives way to the answer's.
    db::Execute("INSERT INTO ps_imp_tekst (r_obiektu, id_obiektu, waga, opis) VALUES ('R', :0, 'O', 'stary')",
                position);
    QString first = Episode("Z1", position);
    first.replace(R"(stat-wer-d-med="1"/>)",
                  R"(stat-wer-d-med="1"><problem waga="B" kod="P1" opis="Zła liczba"/></potw-pozycji-rozl>)");
    QString second = Episode("Z2", unvalidated);
    // This position gets no problem element, yet it stays N and its visit counts as faulty in the
    // summary.
    second.replace(R"(stat-wal-d-poz-rozl="1")", R"(stat-wal-d-poz-rozl="0")");

    ASSERT_TRUE(Import(Answer(1, first + second))) << report.join('\n').toStdString();

    // Z1 has its error on the position alone and still gets its version, unlike an error of the
    // episode itself, which leaves the version empty.
    EXPECT_EQ(Visits(), "Z1|INST1|B|6;4.0; Z2|INST1|E|");
    EXPECT_EQ(Positions(), "N; N");
    EXPECT_EQ(RowsText("SELECT r_obiektu, waga, kod, opis, potw_nr_wersji FROM ps_imp_tekst"), "R|B|P1|Zła liczba|1");
    const QString lines = report.join('\n');
    EXPECT_THAT(lines, HasText("[Błąd] Id rozliczenia: " + QString::number(position) + ", P1 - Zła liczba"));
    EXPECT_THAT(lines, HasText(" zawiera następujące błądy walidacji:\r\nP1 - Zła liczba"));
    EXPECT_THAT(lines, HasText("[Informacja] Dane zostały zmienione dla wizyty: Anna Kowalczyk PESEL:80010112345"));
    EXPECT_THAT(lines, HasText(", nie została zwalidowana."));
    EXPECT_EQ(report.last(), "[Informacja] Liczba bezbłędnie wczytanych zestawów świadczeń: 0, błędnych: 2");
}

TEST_F(ServicesAnswer, TheSameAnswerTwiceOrACutOneChangesNothing)
{
    const int visit = AddVisit("Z1");
    const int position = AddPosition(visit);
    const QByteArray answer = Answer(7, Episode("Z1", position));

    QByteArray cut = answer;
    // Twenty characters from the start of this tag end the data inside the attribute name, after
    // the episode has been opened but before anything closes it.
    cut.truncate(answer.indexOf("<potw-swiadcz") + 20);
    EXPECT_FALSE(Import(cut, "cut.xml"));
    EXPECT_EQ(Visits(), "Z1|INST1|E|");
    EXPECT_EQ(Positions(), "N");
    EXPECT_THAT(Log(), HasText("B|Niewłaściwy format pliku. Plik jest niekompletny lub uszkodzony."));

    ASSERT_TRUE(Import(answer));
    EXPECT_EQ(Visits(), "Z1|INST1|P|6;4.0");
    // Takes the confirmation back by hand, since a second import that applied the answer would
    // otherwise leave the same rows as one that was refused.
    db::Execute("UPDATE opieka_eksport SET status_eksp = 'E'; UPDATE opieka SET wer_kom_zatw = NULL; "
                "UPDATE ps_rozliczenia SET status_potw = 'N'");
    EXPECT_FALSE(Import(answer));
    EXPECT_EQ(report, QStringList{"[Błąd] Dany import był już wczytywany."});
    EXPECT_EQ(Visits(), "Z1|INST1|E|");
    EXPECT_EQ(Positions(), "N");
}

/// An episode that cannot be applied in the middle of a batch undoes itself alone: those before it stay whole.
TEST_F(ServicesAnswer, AnEpisodeThatFailsLeavesTheEpisodesBeforeItApplied)
{
    const int first = AddVisit("Z1"), second = AddVisit("Z2"), third = AddVisit("Z3");
    const int a = AddPosition(first), b = AddPosition(second), c = AddPosition(third);
    // A weight longer than any the payer gives cannot be stored.
    EXPECT_FALSE(Import(Answer(1, Episode("Z1", a) + Episode("Z2", b, R"(<problem waga="BLAD" kod="1" opis="x"/>)") +
                                      Episode("Z3", c))));
    // Z1 keeps what it got, Z2 is back as it was and Z3, behind the failure, is not applied. The
    // import as a whole still returns false.
    EXPECT_EQ(Visits(), "Z1|INST1|P|6;4.0; Z2|INST1|E|; Z3|INST1|E|");
    EXPECT_EQ(Positions(), "Z; N; N");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_imp_tekst"), "0");
    EXPECT_THAT(Log(), HasText("B|"));
}

TEST_F(ServicesAnswer, AProblemBeforeTheFirstEpisodeStopsTheAnswer)
{
    const int visit = AddVisit("Z1");
    // The problem stands outside any episode. AddPosition runs while the argument is built, so the
    // position exists before the import starts.
    EXPECT_FALSE(Import(Answer(1, R"(<problem waga="B" kod="1" opis="?"/>)" + Episode("Z1", AddPosition(visit)))));
    EXPECT_EQ(Log(), "B|Nieznany problem podczas analizy pliku importu skontaktuj się z serwisem.");
    EXPECT_EQ(Visits(), "Z1|INST1|E|");
}

/// An episode is found by the installation that the payer names: ours by our system's id too, and another's with
/// its own position ids; an error on the municipality of a decision switches what the next export sends of it.
TEST_F(ServicesAnswer, EpisodesOfEachInstallationAreFoundAndAnEntitlementErrorSwitchesTheDecision)
{
    WriteSetting("SYSTEM.ID_SYSTEMU", 'X', "SYS1");
    const int ours = AddVisit("Z1"), theirs = AddVisit("Z1", "INST2"), decided = AddVisit("Z3");
    const int own = AddPosition(ours), foreign = AddPosition(theirs), third = AddPosition(decided);
    // The answer calls this position 77, its number in its own installation, and not our
    // id_rozliczenia.
    db::Execute("UPDATE ps_rozliczenia SET nr_inst_rum = 'INST2', id_rozliczenia_ps = 77 WHERE id_rozliczenia = :0",
                foreign);
    db::Execute("UPDATE opieka SET czy_gmina_teryt = '15#27#' WHERE id_opi = :0", decided);
    QString ofTheirs = Episode("Z1", 77);
    ofTheirs.replace(R"(id-zest-swiad="Z1")", R"(id-inst="INST2" id-zest-swiad="Z1")");
    ofTheirs.replace(R"(<potw-pozycji-rozl )", R"(<potw-pozycji-rozl id-inst="INST2" )");
    QString ofOurs = Episode("Z1", own);
    ofOurs.replace(R"(id-zest-swiad="Z1")", R"(id-inst="SYS1" id-zest-swiad="Z1")");
    const QString entitlement =
        R"(<problem waga="B" kod="2040506" opis="Błędny ubezp_decyzja_kod_ter. Identyfikator uprawnienia:27 decyzji"/>)";

    ASSERT_TRUE(Import(Answer(1, ofTheirs + ofOurs + Episode("Z3", third, entitlement))))
        << report.join('\n').toStdString();
    EXPECT_EQ(Visits(), "Z1|INST1|P|6;4.0; Z1|INST2|P|6;4.0; Z3|INST1|B|");
    EXPECT_EQ(Positions(), "Z; Z; N");
    // The error text names entitlement 27, so "27#" leaves the list "15#27#" and 15 stays.
    EXPECT_EQ(RowsText("SELECT czy_gmina_teryt FROM opieka WHERE id_opi = :0", decided), "15#");
}

TEST_F(ServicesAnswer, AnEpisodeWithoutItsInstallationIsOursFirstThenAnyWithItsIdThenOursByItsNumber)
{
    // Theirs is added before ours, so taking the first row with the id Z1 would pick the wrong
    // visit.
    const int theirs = AddVisit("Z1", "INST2"), ours = AddVisit("Z1"), elsewhere = AddVisit("Z2", "INST3");
    const int numbered = AddVisit("LONG-ID-OF-OURS");
    const int first = AddPosition(ours), second = AddPosition(elsewhere), third = AddPosition(numbered);
    AddPosition(theirs);

    ASSERT_TRUE(Import(Answer(1, Episode("Z1", first) + Episode("Z2", second) +
                                     Episode(QString::number(numbered), third) + Episode("Z9", third))))
        << report.join('\n').toStdString();
    EXPECT_EQ(Visits(), "Z1|INST2|E|; Z1|INST1|P|6;4.0; Z2|INST3|P|6;4.0; LONG-ID-OF-OURS|INST1|P|6;4.0");
    // The last N is the position of the other installation's Z1. Z9 matches nothing and is only
    // reported, and the import still succeeds.
    EXPECT_EQ(Positions(), "Z; Z; Z; N");
    EXPECT_THAT(report.join('\n'), HasText("Nie można odnaleźć zestawu świadczeń Z9"));
}

} // namespace
