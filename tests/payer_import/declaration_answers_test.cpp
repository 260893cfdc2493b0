/*
 * Imports the payer's answers about declarations in three forms: confirmations (P_DEK),
 * verifications (Z_WDP) and bill templates (Z_RDP). Each test stores the declarations as reported,
 * imports one or more messages, and compares statuses, products, kept problem texts, report lines
 * and the log. The cases turn on how an answer finds its declaration, by number, installation and
 * version, and on what happens when one of these does not fit. Other tests check that many
 * declarations are written in batches with the same result as single ones, and that a message
 * which fails leaves nothing stored.
 */
#include "payer_answer_fixture.h"
#include "support/expectations.h"
#include "unsigned_declarations.h"

namespace {

/// A clinic that has reported the list L of its March declarations (version 1 of the report).
class DeclarationAnswers : public PayerAnswer {
protected:
    DeclarationAnswers()
    {
        // Both lists start as W. Most answers name only L, so P shows whether an import touches
        // more than the list it was given.
        db::Execute(R"(
            INSERT INTO poz_sprawozdania (rodzaj_spraw, umowa_rok, umowa_nr, miesiac, lista_akt, nr_wersji, st_exp)
            VALUES ('D', 2011, '07/1/11', 3, 'L', 1, 'W'), ('D', 2011, '07/1/11', 3, 'P', 1, 'W'))");
    }

    /// A reported declaration of the patient.
    static void AddDeclaration(int id, const QString& installation = "INST1", int version = 1)
    {
        // `max` without grouping yields exactly one row, so one declaration is added however many
        // patients there are. Status W, product 01.0000.000.01, 1 and J1 are the values that an
        // untouched declaration still shows in the checks.
        db::Execute(R"(
            INSERT INTO poz_deklaracja (lid_dekl, nr_inst_rum, nr_wersji, typ_dekl, id_pac_podop, st_exp, kod_prod,
                                        wyroznik, prod_jedn)
            SELECT :0, :1, :2, 'L', max(id_pac), 'W', '01.0000.000.01', 1, 'J1' FROM pacjent)",
                    id, installation, version);
    }

    // Sorted by number, so the text does not depend on the order in which the import wrote the
    // rows.
    static QString Declarations()
    {
        return RowsText("SELECT lid_dekl, nr_inst_rum, st_exp, kod_prod, wyroznik, prod_jedn FROM poz_deklaracja "
                        "ORDER BY lid_dekl");
    }
};

// One small message with a case for each rule: a new product, a rejection, a foreign installation,
// an answer without a version and an outdated version.
TEST_F(DeclarationAnswers, AConfirmationSetsTheListsAndTheDeclarationsOfTheVersionThatStands)
{
    for (const int id : {901, 902, 904})
        AddDeclaration(id);
    // Another installation's declaration, which the answer names without a version under our installation.
    AddDeclaration(903, "INST2");
    // Changed since it was reported.
    AddDeclaration(905, "INST1", 2);
    // The problems D01 and I07 stand beside the declarations, after the closed element of 902, and
    // not inside it. Declarations 903 and 904 come without a version: that is enough for 904,
    // which is ours, but does not lead to 903 of INST2.
    const QString body = R"(<potw-spraw-rozlicz-dekl-poz umowa="07/1/11" rok="2011" miesiac="3" wersja="1">
<deklaracje typ-dekl="L"/>
<potw-poz-spraw>
 <potw-dekl-poz id-dekl="901" wersja="1"><pozycja-umowy prod-kontr="01.0010.080.01" wyroznik="2" prod-jedn="J2"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="902" wersja="1"/>
 <problem waga="B" kod="D01" opis="Brak uprawnień"/>
 <problem waga="I" kod="I07" opis="Zmiana lekarza"/>
 <potw-dekl-poz id-dekl="903"/>
 <potw-dekl-poz id-dekl="904"/>
 <potw-dekl-poz id-dekl="905" wersja="1"><problem waga="O" kod="O02" opis="Stary adres"/></potw-dekl-poz>
</potw-poz-spraw>
</potw-spraw-rozlicz-dekl-poz>)";

    ASSERT_TRUE(Import(Message("P_DEK", "5", "1.5", 1, body))) << report.join('\n').toStdString();

    // The list that the answer names, alone.
    EXPECT_EQ(RowsText("SELECT lista_akt, st_exp FROM poz_sprawozdania ORDER BY lista_akt"), "L|P; P|W");
    // 901 takes the confirmed product, 902 is rejected because one of its problems has weight B,
    // and 904 is confirmed with its product unchanged. 903 and 905 keep W.
    EXPECT_EQ(Declarations(), "901|INST1|P|01.0010.080.01|2|J2; 902|INST1|B|01.0000.000.01|1|J1; "
                              "903|INST2|W|01.0000.000.01|1|J1; 904|INST1|P|01.0000.000.01|1|J1; "
                              "905|INST1|W|01.0000.000.01|1|J1");
    // The problems that follow a declaration's element are its own.
    EXPECT_EQ(RowsText("SELECT r_obiektu, id_obiektu, waga, kod, opis FROM ps_imp_tekst ORDER BY ctid"),
              "D|902|B|D01|Brak uprawnień; D|902|I|I07|Zmiana lekarza");
    const QString lines = report.join('\n');
    EXPECT_THAT(lines, HasText("[Informacja] Informacje dla deklaracji o identyfikatorze: 902 wersji: 1"));
    EXPECT_THAT(lines, HasText("[Błąd] D01 Brak uprawnień"));
    EXPECT_THAT(lines, HasText("[Informacja] I07 Zmiana lekarza"));
    // The problem O02 of 905 is not among the kept texts above: without a problem of weight B, a
    // version that does not fit leaves only this line.
    EXPECT_THAT(lines, HasText("[Informacja] Różne wersje danych deklaracji o identyfikatorze: 905. Aktualny nr "
                               "wersji: 2 Potwierdzany nr wersji: 1"));
    EXPECT_EQ(Log(), "O|");
}

// Two messages that must not move a status, though each brings a problem of weight B: one is about
// a version of the report that is not ours, the other has its problem directly under the root,
// outside any report.
TEST_F(DeclarationAnswers, AReportOfAnotherVersionOrAMessageRejectedWholeChangesNoStatus)
{
    AddDeclaration(901);
    // The payer read the second version of the report, which was never sent.
    const QString otherVersion = R"(<potw-spraw-rozlicz-dekl-poz umowa="07/1/11" rok="2011" miesiac="3" wersja="2">
<deklaracje typ-dekl="L"/><problem waga="B" kod="S01" opis="Brak listy"/>
</potw-spraw-rozlicz-dekl-poz>)";
    ASSERT_TRUE(Import(Message("P_DEK", "5", "1.5", 1, otherVersion)));
    // The report stands at version 1 and the answer speaks of 2. The import still succeeds; the
    // difference is told in the lines, and the payer's problem is listed as well.
    EXPECT_THAT(report.join('\n'),
                HasText("[Informacja] Różne wersje sprawozdań. Aktualny nr wersji: 1 Potwierdzany nr wersji: 2"));
    EXPECT_THAT(report.join('\n'), HasText("[Błąd] Błąd: Brak listy"));

    // No contract, month or list is named here, so there is nothing that the rejection could be
    // applied to.
    const QString rejected = R"(<problem waga="B" kod="K01" opis="Niepoprawny komunikat"/>)";
    ASSERT_TRUE(Import(Message("P_DEK", "5", "1.5", 2, rejected)));
    EXPECT_THAT(report.join('\n'), HasText("[Informacja]  Sprawozdanie odrzucone w całości."));
    EXPECT_THAT(report.join('\n'), HasText("[Błąd] Błąd: Niepoprawny komunikat"));

    // Both lists are still W, including L, which the first message named.
    EXPECT_EQ(RowsText("SELECT st_exp FROM poz_sprawozdania ORDER BY lista_akt"), "W; W");
    EXPECT_EQ(RowsText("SELECT st_exp FROM poz_deklaracja"), "W");
    // Both problems are the payer's word on its import.
    EXPECT_EQ(RowsText("SELECT r_obiektu, kod FROM ps_imp_tekst ORDER BY ctid"), "I|S01; I|K01");
}

// Puts all the cases of a confirmation into a single message, so that rows gathered for one write
// cannot mix up versions, installations, repeated numbers or the order of the problems.
TEST_F(DeclarationAnswers, AConfirmationOfManyDeclarationsWritesWhatEachAloneWould)
{
    for (const int id : {911, 912, 913, 914, 918, 919, 921})
        AddDeclaration(id);
    // 919 is confirmed already and the answer repeats its product. Nothing is left to change, so
    // its modification time must stay as it was.
    db::Execute("UPDATE poz_deklaracja SET st_exp = 'P' WHERE lid_dekl = 919");
    // Numbers that another installation's declarations bear.
    for (const int id : {916, 917, 922})
        AddDeclaration(id, "INST2");
    // A copy of all columns before the import. The check afterwards joins it by number to see
    // which rows got a new `m_mod` and whether columns outside the expected five differ.
    db::Execute("CREATE TEMP TABLE dekl_przed AS SELECT * FROM poz_deklaracja");
    // 913 and 914 were changed since they were reported, 915 is unknown; 921 is named twice, its product given and
    // then taken back; the problems after the second list are those of the declaration named before it.
    const QString body = R"(<potw-spraw-rozlicz-dekl-poz umowa="07/1/11" rok="2011" miesiac="3" wersja="1">
<deklaracje typ-dekl="L"/>
<potw-poz-spraw>
 <potw-dekl-poz id-dekl="911" wersja="1"><pozycja-umowy prod-kontr="01.0010.080.01" wyroznik="2" prod-jedn="J2"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="912" wersja="1"><problem waga="B" kod="D01" opis="Brak uprawnień"/><problem waga="I" kod="I07" opis="Zmiana lekarza"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="913" wersja="2"><pozycja-umowy prod-kontr="01.0010.080.01" wyroznik="2" prod-jedn="J2"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="914" wersja="2"><problem waga="B" kod="D02" opis="Zły PESEL"/><problem waga="O" kod="O01" opis="Brak adresu"/><problem waga="X" kod="X01" opis="Nowa waga"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="915" wersja="1"><problem waga="I" kod="I01" opis="Nieznana"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="916" wersja="1"/>
 <potw-dekl-poz id-dekl="917"><problem waga="B" kod="D03" opis="Inna instalacja"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="921" wersja="1"><pozycja-umowy prod-kontr="01.0010.081.01" wyroznik="3" prod-jedn="J3"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="918" id-inst="INST1"><problem waga="O" kod="O02" opis="Stary adres"/></potw-dekl-poz>
</potw-poz-spraw>
<deklaracje typ-dekl="P"/>
<problem waga="O" kod="S02" opis="Lista niepełna"/>
<potw-poz-spraw>
 <problem waga="I" kod="I08" opis="Po liście"/>
 <potw-dekl-poz id-dekl="919" wersja="1"><pozycja-umowy prod-kontr="01.0000.000.01" wyroznik="1" prod-jedn="J1"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="921" wersja="1"><problem waga="B" kod="D04" opis="Powtórzona"/><pozycja-umowy prod-kontr="01.0000.000.01" wyroznik="1" prod-jedn="J1"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="922" wersja="1" id-inst="INST2"/>
</potw-poz-spraw>
</potw-spraw-rozlicz-dekl-poz>)";

    // The declarations are signed by their statements.
    WithoutRowSignatures(
        [&] { ASSERT_TRUE(Import(Message("P_DEK", "5", "1.5", 1, body))) << report.join('\n').toStdString(); });

    // The report's problem rejects every list of the month.
    EXPECT_EQ(RowsText("SELECT lista_akt, st_exp FROM poz_sprawozdania ORDER BY lista_akt"), "L|B; P|B");
    // What changed, whether the declaration was changed at all, and that no other column was.
    EXPECT_EQ(RowsText(R"(
        SELECT d.lid_dekl, d.nr_inst_rum, d.st_exp, d.kod_prod, d.wyroznik, d.prod_jedn, d.m_mod > p.m_mod,
               to_jsonb(d) - '{st_exp,kod_prod,wyroznik,prod_jedn,m_mod}'::text[]
                   = to_jsonb(p) - '{st_exp,kod_prod,wyroznik,prod_jedn,m_mod}'::text[]
          FROM poz_deklaracja d JOIN dekl_przed p USING (lid_dekl) ORDER BY lid_dekl)"),
              "911|INST1|P|01.0010.080.01|2|J2|1|1; 912|INST1|B|01.0000.000.01|1|J1|1|1; "
              "913|INST1|W|01.0000.000.01|1|J1|0|1; 914|INST1|W|01.0000.000.01|1|J1|0|1; "
              "916|INST2|W|01.0000.000.01|1|J1|0|1; 917|INST2|W|01.0000.000.01|1|J1|0|1; "
              "918|INST1|P|01.0000.000.01|1|J1|1|1; 919|INST1|P|01.0000.000.01|1|J1|0|1; "
              "921|INST1|B|01.0000.000.01|1|J1|1|1; 922|INST2|P|01.0000.000.01|1|J1|1|1");
    EXPECT_EQ(
        RowsText("SELECT r_obiektu, id_obiektu, waga, kod, opis, potw_nr_wersji FROM ps_imp_tekst "
                 "ORDER BY ctid"),
        "D|912|B|D01|Brak uprawnień|; D|912|I|I07|Zmiana lekarza|; D|914|B|D02|Zły PESEL|; "
        "D|914|O|O01|Brak adresu|; D|914|X|X01|Nowa waga|; D|917|B|D03|Inna instalacja|; I|1|O|S02|Lista niepełna|; "
        "D|918|O|O02|Stary adres|; D|918|I|I08|Po liście|; D|921|B|D04|Powtórzona|");
    // The first two lines, from before the declarations, are skipped. Within a declaration the
    // lines go by weight, errors first, then information, then the rest: 918 shows I08 ahead of
    // O02, the reverse of the stored order. Those of the last group share one entry, joined by a
    // line break, as O01 and X01 do. 921 was named twice but has one block, under its last state.
    EXPECT_EQ(report.mid(2).join('\n'),
              "[Informacja] Informacje dla deklaracji o identyfikatorze: 912 wersji: 1\n"
              "[Błąd] D01 Brak uprawnień\n"
              "[Informacja] I07 Zmiana lekarza\n"
              "[Informacja] Różne wersje danych deklaracji o identyfikatorze: 913. Aktualny nr wersji: 1 Potwierdzany "
              "nr wersji: 2\n"
              "[Informacja] Informacje dla deklaracji o identyfikatorze: 914 wersji: 2\n"
              "[Błąd] D02 Zły PESEL\n"
              // A weight that the rules do not name is still reported, as the payer gave it.
              "[Ostrzeżenie] O01 Brak adresu\r\n(waga X) X01 Nowa waga\n"
              "[Informacja] Różne wersje danych deklaracji o identyfikatorze: 915. Aktualny nr wersji:  Potwierdzany "
              "nr wersji: 1\n"
              "[Informacja] Różne wersje danych deklaracji o identyfikatorze: 916. Aktualny nr wersji:  Potwierdzany "
              "nr wersji: 1\n"
              "[Informacja] Informacje dla deklaracji o identyfikatorze: 917 wersji: \n"
              "[Błąd] D03 Inna instalacja\n"
              "[Informacja] Sprawozdanie odrzucone w całości.\n"
              "[Błąd] Błąd: Lista niepełna\n"
              "[Informacja] Informacje dla deklaracji o identyfikatorze: 918 wersji: \n"
              "[Informacja] I08 Po liście\n"
              "[Ostrzeżenie] O02 Stary adres\n"
              "[Informacja] Informacje dla deklaracji o identyfikatorze: 921 wersji: 1\n"
              "[Błąd] D04 Powtórzona");
}

// Guards the batching: with 300 declarations, one statement for each would push the count far
// above the expected 18.
TEST_F(DeclarationAnswers, AConfirmationOfHundredsOfDeclarationsSendsAFewStatements)
{
    // Made by one INSERT with the numbers 1001 to 1300, and without a product, so the product seen
    // at the end can only come from the message.
    db::Execute(R"(
        INSERT INTO poz_deklaracja (lid_dekl, nr_inst_rum, nr_wersji, typ_dekl, id_pac_podop, st_exp)
        SELECT 1000 + n, 'INST1', 1, 'L', (SELECT max(id_pac) FROM pacjent), 'W' FROM generate_series(1, 300) n)");
    QString declarations;
    // Each tenth declaration gets a problem of weight B, 30 of the 300, so the batch carries both
    // outcomes.
    for (int declaration = 1001; declaration <= 1300; ++declaration)
        declarations +=
            QString(
                R"(<potw-dekl-poz id-dekl="%1" wersja="1">%2<pozycja-umowy prod-kontr="01.0010.080.01" wyroznik="2" prod-jedn="J2"/></potw-dekl-poz>)")
                .arg(declaration)
                .arg(declaration % 10 == 0 ? R"(<problem waga="B" kod="D01" opis="Brak uprawnień"/>)" : "");
    const QByteArray message =
        Message("P_DEK", "5", "1.5", 1,
                R"(<potw-spraw-rozlicz-dekl-poz umowa="07/1/11" rok="2011" miesiac="3" wersja="1">
<deklaracje typ-dekl="L"/><potw-poz-spraw>)" +
                    declarations + "</potw-poz-spraw></potw-spraw-rozlicz-dekl-poz>");
    // The reset signs the declarations itself, the row trigger refusing them.
    int statements = 0;
    // The first function puts the data back, the second is the import being counted.
    WithoutRowSignatures([&] {
        statements = WarmStatementCount(
            [] {
                // The log must go too, since the same message with the same number is imported
                // again. The modification time and user are set by hand in the statement itself.
                db::Execute("DELETE FROM ps_importy_log; DELETE FROM ps_imp_tekst; UPDATE poz_deklaracja "
                            "SET st_exp = 'W', kod_prod = NULL, m_mod = localtimestamp, uzy_mod = get_dbap_user()");
            },
            [&] { ASSERT_TRUE(Import(message)) << report.join('\n').toStdString(); });
    });
    // The message held against another desk, the duplicate test, the log row with its number drawn under a lock in a
    // transaction of its own (five, with the id of the transaction asked before its commit), the transaction, the
    // list, the batch's versions, declarations and problems, the transaction's id and the commit, the outcome, the
    // forwarding and the message let go.
    EXPECT_EQ(statements, 18);
    // The 30 rejected declarations have the new product as well: a problem of weight B changes the
    // status and does not hold back the product.
    EXPECT_EQ(RowsText("SELECT st_exp, kod_prod, count(*) FROM poz_deklaracja GROUP BY 1, 2 ORDER BY 1"),
              "B|01.0010.080.01|30; P|01.0010.080.01|270");
    // Exactly the texts of one import, so the reset took away those of any run before it.
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_imp_tekst WHERE r_obiektu = 'D'"), "30");
}

// The broken number stands between two good ones, to show both what has been reported by then and
// that nothing is stored.
TEST_F(DeclarationAnswers, ADeclarationNumberThatIsNoneFailsTheMessageAfterTheLinesOfThoseBeforeIt)
{
    AddDeclaration(901);
    const QString body = R"(<potw-spraw-rozlicz-dekl-poz umowa="07/1/11" rok="2011" miesiac="3" wersja="1">
<potw-poz-spraw>
 <potw-dekl-poz id-dekl="901" wersja="1"><problem waga="B" kod="D01" opis="Brak uprawnień"/></potw-dekl-poz>
 <potw-dekl-poz id-dekl="9x2" wersja="1"/>
 <potw-dekl-poz id-dekl="903" wersja="1"/>
</potw-poz-spraw>
</potw-spraw-rozlicz-dekl-poz>)";
    EXPECT_FALSE(Import(Message("P_DEK", "5", "1.5", 1, body)));
    // The lines of 901 were given out before the number failed and are not taken back. Nothing is
    // said of 903, which comes after the failure.
    EXPECT_EQ(report.mid(2).join('\n'), "[Informacja] Informacje dla deklaracji o identyfikatorze: 901 wersji: 1\n"
                                        "[Błąd] D01 Brak uprawnień\n"
                                        "[Błąd] Błąd konwersji (9x2)");
    // 901 would be B if its rejection had been written. It is still W, and its problem text is not
    // kept either, despite the line in the report.
    EXPECT_EQ(RowsText("SELECT st_exp FROM poz_deklaracja"), "W");
    EXPECT_EQ(RowsText("SELECT count(*) FROM ps_imp_tekst"), "0");
    // The log names the text that could not be converted, the same words as the last line of the
    // report.
    EXPECT_EQ(Log(), "B|Błąd konwersji (9x2)");
}

// Sends three verifications one after another: a first one, the same one again with other
// verdicts, and a new one meeting a declaration that a report with a larger key has already
// touched.
TEST_F(DeclarationAnswers, AVerificationKeepsItsVerdictsAndTheNewestReportOfEachDeclaration)
{
    for (const int id : {901, 902})
        AddDeclaration(id);
    // The dictionary has the same text for W01 as the message gives, which is why the stored
    // verdict can leave out `opis_problemu`.
    db::Execute("INSERT INTO poz_kod_problemu (kod, nazwa) VALUES ('W01', 'Pacjent nie żyje')");
    // An old position that the first verdict must keep in front of its own.
    db::Execute("UPDATE poz_deklaracja SET pozycje_umowy = '{dawna}'");
    // The id goes in first, then moment and verdicts together in one pass, so the long verdict
    // text is not searched for places to fill.
    const auto verification = [](int id, const QString& moment, const QString& verdicts) {
        return QString(
                   R"(<raport-weryf-dekl-poz id-weryf="%1" umowa="07/1/11" rok="2011" miesiac="3" mom-weryf="%2" zakres-pozyc="C" id-inst="INST1">
<deklaracje typ-dekl="L"/>%3</raport-weryf-dekl-poz>)")
            .arg(id)
            .arg(moment, verdicts);
    };
    // 901 is verified at its stored version 1 with two positions. 902 is verified at version 7,
    // which is not the stored one, with a problem whose explanation of 300 characters is longer
    // than its column.
    const QString verdicts = QString(R"(
<weryf-dekl-poz id-dekl="901" wersja="1" status-weryf="Z">
 <pozycja-umowy prod-kontr="01.0010.080.01" wyroznik="2" prod-jedn="J2"/>
 <pozycja-umowy prod-kontr="01.0010.081.01" wyroznik="3" prod-jedn="J3"/>
</weryf-dekl-poz>
<weryf-dekl-poz id-dekl="902" wersja="7" status-weryf="O" przycz-wycof="Z" data-wycof="2011-03-20">
 <problem-dekl waga="B" kod="W01" opis="Pacjent nie żyje" dod-wyjasnienia="%1"/>
 <pozycja-umowy prod-kontr="01.0010.080.01" wyroznik="2" prod-jedn="J2"/>
</weryf-dekl-poz>)")
                                 .arg(QString(300, u'x'));

    // The verdicts sign the declarations in the session's name, at the time of the import.
    const int account = db::Scalar<int>("SELECT get_dbap_user()");
    // Taken before the import, so that `m_mod > before` can hold only for rows signed by it.
    const QString before = db::Scalar<QString>("SELECT localtimestamp::text");
    WithoutRowSignatures([&] {
        ASSERT_TRUE(Import(Message("Z_WDP", "5", "1.5", 1, verification(50, "2011-04-01T10:00:00", verdicts))))
            << report.join('\n').toStdString();
    });
    // One distinct time for both rows means that they were signed together; the second 1 is the
    // truth of the whole condition over both.
    EXPECT_EQ(RowsText("SELECT count(DISTINCT m_mod), bool_and(m_mod > :1::timestamp AND uzy_mod = :0) "
                       "FROM poz_deklaracja",
                       account, before),
              "1|1");
    // The key that the database gave to the report's row. Declarations refer to this key and not
    // to the id 50 from the message, and the later steps check that it stays the same.
    const QString key = RowsText("SELECT lid_pozycji FROM poz_weryf_nagl");
    EXPECT_EQ(RowsText("SELECT id_weryfikacji, umowa_nr, rok_weryf, miesiac_weryf, zakres_pozyc, typ_dekl, m_weryf "
                       "FROM poz_weryf_nagl"),
              "50|07/1/11|2011|3|C|L|2011-04-01 10:00:00");
    // The dictionary's text of the code is not kept again, and an explanation is cut to its column's 255.
    EXPECT_EQ(RowsText("SELECT lid_dekl, nr_wersji, st_weryf, przycz_wycof, dt_wycof, waga_problemu, kod_problemu, "
                       "opis_problemu, length(dod_wyjasnienia) FROM poz_weryf_wyniki ORDER BY lid_dekl"),
              "901|1|Z||||||; 902|7|O|Z|2011-03-20|B|W01||255");
    // A first verdict adds to the positions; the product follows the last one, of the version that was verified.
    EXPECT_EQ(RowsText("SELECT lid_dekl, id_weryfikacji, pozycje_umowy, kod_prod, wyroznik FROM poz_deklaracja "
                       "ORDER BY lid_dekl"),
              QString("901|%1|dawna,01.0010.080.01^2^J2,01.0010.081.01^3^J3|01.0010.081.01|3; "
                      "902|%1|dawna,01.0010.080.01^2^J2|01.0000.000.01|1")
                  .arg(key));

    // The same report again: its row and key stay, a verdict given again replaces the positions and the problem.
    const QString again = R"(<weryf-dekl-poz id-dekl="902" wersja="1" status-weryf="Z"/>)";
    // Id 50 again with a later moment, naming 902 only, now at its stored version and without
    // positions or problems.
    ASSERT_TRUE(Import(Message("Z_WDP", "5", "1.5", 2, verification(50, "2011-04-02T10:00:00", again))));
    // There is still one row: the moment was updated in place under the old key instead of a
    // second report being added.
    EXPECT_EQ(RowsText("SELECT lid_pozycji, m_weryf, nazwa_pliku FROM poz_weryf_nagl"), key + "|2011-04-02 10:00:00|");
    EXPECT_EQ(RowsText("SELECT st_weryf, waga_problemu, kod_problemu FROM poz_weryf_wyniki WHERE lid_dekl = 902"),
              "Z||");
    // Neither the old position nor the one from the first verdict is left. Only a first verdict of
    // a report adds; a repeated one replaces, here with nothing.
    EXPECT_EQ(RowsText("SELECT pozycje_umowy FROM poz_deklaracja WHERE lid_dekl = 902"), "");

    // A report of a smaller key than the one that touched the declaration last leaves it the newer.
    db::Execute("UPDATE poz_deklaracja SET id_weryfikacji = 2000000000 WHERE lid_dekl = 902");
    // Id 51 is a new report and gets a key of its own, far below the 2000000000 set by hand, so
    // the declaration keeps the larger one.
    ASSERT_TRUE(Import(Message("Z_WDP", "5", "1.5", 3, verification(51, "2011-04-03T10:00:00", again))));
    EXPECT_EQ(RowsText("SELECT id_weryfikacji FROM poz_deklaracja WHERE lid_dekl = 902"), "2000000000");
    EXPECT_EQ(Log(), "O|; O|; O|");
}

// Imports the same bill twice and then a broken one: the versions count up from 0, and the broken
// bill leaves no rows.
TEST_F(DeclarationAnswers, EachBillTemplateOfAMonthIsANewVersionAndAFailureWritesNone)
{
    // The first position has 1000 declarations, split by two criteria that each add up to it: 300
    // and 700 by age, 1000 by sex. One category has no name. The count of the second position is
    // filled in by each import, so that the last one can break it.
    const QString bill = R"(<szablon-rach-dekl-poz umowa="07/1/11" rok="2011" miesiac="3" nr-aneksu="A1">
<pozyc-rach-poz prod-kontr="01.0010.080.01" wyroznik="1" prod-jedn="J1" lb-dekl="1000">
 <stat-rach-poz kryterium="WIEK"><stat-rach-poz-kateg kategoria="0-6" lb-dekl="300"/><stat-rach-poz-kateg lb-dekl="700"/></stat-rach-poz>
 <stat-rach-poz kryterium="PLEC"><stat-rach-poz-kateg kategoria="K" lb-dekl="1000"/></stat-rach-poz>
</pozyc-rach-poz>
<pozyc-rach-poz prod-kontr="01.0010.081.01" wyroznik="1" prod-jedn="J1" lb-dekl="%1"/>
</szablon-rach-dekl-poz>)";
    ASSERT_TRUE(Import(Message("Z_RDP", "5", "1.5", 1, QString(bill).arg(200)))) << report.join('\n').toStdString();
    ASSERT_TRUE(Import(Message("Z_RDP", "5", "1.5", 2, QString(bill).arg(200))));
    // Each version sums to 1000 and 200, so the second import stood beside the first and did not
    // add to it or replace it.
    EXPECT_EQ(RowsText("SELECT wersja, sum(lb_dekl), min(aneks_nr) FROM poz_rachunek_dekl GROUP BY wersja ORDER BY 1"),
              "0|1200|A1; 1|1200|A1");
    // Only version 0 is read, since the second import stored the same statistics again. The
    // category without a name is kept as "<Brak>", and the sort by count puts 300 ahead of 700.
    EXPECT_EQ(RowsText("SELECT kryterium, kategoria, s.lb_dekl FROM poz_rach_stat_dekl s JOIN poz_rachunek_dekl r "
                       "USING (lid_pozycji) WHERE r.wersja = 0 ORDER BY 1, 3"),
              "PLEC|K|1000; WIEK|0-6|300; WIEK|<Brak>|700");

    // The text "dużo" is no number and stands in the second position, so the first one, which is
    // good, has already been read when the import fails.
    EXPECT_FALSE(Import(Message("Z_RDP", "5", "1.5", 3, QString(bill).arg("dużo"))));
    // Two versions with two positions each. A fifth row would be the good position of the failed
    // bill.
    EXPECT_EQ(RowsText("SELECT count(*) FROM poz_rachunek_dekl"), "4");
    // Looked up by the number of the third message, so the rows of the two good imports do not
    // come into it.
    EXPECT_EQ(RowsText("SELECT status_importu, blad_opis FROM ps_importy_log WHERE nr_generacji = 3"),
              "B|Błąd konwersji (dużo)");
}

} // namespace
