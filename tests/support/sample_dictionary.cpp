/*
 * Creates, fills and registers the table behind the sample dictionary, so the database must not
 * yet hold a table `proba`.
 */
#include "support/sample_dictionary.h"

#include "platform/postgres/db.h"

void CreateSampleDictionary(int count)
{
    db::Execute("CREATE TABLE proba (id integer, skrot varchar(20), nazwa varchar(60), grupa integer,"
                " aktualna boolean DEFAULT TRUE)");
    // `2 - n % 2` gives 1 for n = 3 and 2 for n = 4; `aktualna` is left to its default, TRUE.
    db::Execute("INSERT INTO proba SELECT n, 'K' || n, 'Pozycja ' || n, 2 - n % 2 FROM generate_series(1, :0) n",
                count);
    db::Execute(R"sql(
        INSERT INTO slu_defin_sl (id_slow, nazwa, lokalizacja, sprecyz_lok, naz_kol_kod, naz_kol_kod_mnem, naz_kol_nazwa)
        VALUES ('PROBA', 'Próba', 'proba', ':par1 IS NULL OR grupa = :par1', 'id', 'skrot', 'nazwa'))sql");
    db::Execute(R"sql(
        INSERT INTO slu_filtr (id_slow, id_filtru, wyrazenie) VALUES ('PROBA', 'WAR_SEL_AKTUALNYCH', 'aktualna'))sql");
}
