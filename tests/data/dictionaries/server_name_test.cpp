/*
 * Tests slu_nazwa, the database function that names an item from the same definition rows the
 * registry reads, so that SQL and the program agree. Each case is the argument text put into a
 * SELECT, together with the expected name or null.
 */
#include "fixture.h"

namespace {

using ServerName = DictionaryTest;

TEST_F(ServerName, FollowsTheDefinitionAsTheRegistryDoes)
{
    Sample(4);
    // Code 5 has an old and a current row, and the current one must win. Code 0 has only an old
    // row, which still gives a name.
    db::Execute(
        "INSERT INTO proba (id, nazwa, aktualna) VALUES (0, 'Stara', FALSE), (5, 'Stara', FALSE), (5, 'Nowa', TRUE)");
    db::Execute("INSERT INTO wart_kodowa VALUES ('KOLORY', '1', 'Biały'), ('INNE', '2', 'Obca')");
    // KOLORY shares its table with INNE, and sprecyz_lok keeps them apart, so code 2 gives null
    // there. PETLA names itself and must end in null, not in endless recursion.
    db::Execute(
        R"(INSERT INTO slu_defin_sl (id_slow, nazwa, rodz_lok, lokalizacja, sprecyz_lok, naz_kol_kod, naz_kol_nazwa)
        VALUES ('KOLORY', '', 'T', 'wart_kodowa', 'slownik = ''KOLORY''', 'kod', 'nazwa'),
               ('PARZYSTE', '', 'C', 'PROBA', NULL, NULL, NULL), ('PETLA', '', 'C', 'PETLA', NULL, NULL, NULL))");
    db::Execute(
        "INSERT INTO slu_filtr (id_slow, id_filtru, wyrazenie) VALUES ('PARZYSTE', 'WAR_SEL_AKTUALNYCH', 'grupa = 2')");

    const Variant none = Variant::Null();
    // Codes arrive as numbers or text. The one with a quote and OR TRUE must be compared as a
    // value: run as SQL, it would match rows.
    for (const auto& [call, name] : {std::pair<QString, Variant>{"'KOLORY', '1'", "Biały"},
                                     {"'KOLORY', 1", "Biały"},
                                     {"'KOLORY', '2'", none},
                                     {"'KOLORY', NULL", none},
                                     {"'PROBA', '3'", "Pozycja 3"},
                                     {"'PROBA', 0", "Stara"},
                                     {"'PROBA', 5", "Nowa"},
                                     {"'PROBA', 'x'' OR TRUE --'", none},
                                     {"'PARZYSTE', 2", "Pozycja 2"},
                                     {"'PARZYSTE', 3", none},
                                     {"'PETLA', 1", none},
                                     {"'BRAK', 1", none}})
        EXPECT_EQ(db::Scalar("SELECT slu_nazwa('QOLT', " + call + ')'), name) << call.toStdString();
}

} // namespace
