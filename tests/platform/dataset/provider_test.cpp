/*
 * Runs datasets against a real PostgreSQL database: opening queries, saving changes, detecting
 * conflicts and loading in packets. A dataset collects changes as pending, and ApplyUpdates turns
 * them into statements, passing through the provider's hooks. A save is checked against the old
 * values, by default those of the whole row. The tests therefore change the tables behind the
 * dataset's back and then compare the pending state with what a separate query finds stored.
 */
#include "people.h"
#include "support/database.h"

#include <set>

class ProviderTest : public EmptyDatabaseTest {
protected:
    ProviderTest()
    {
        // The columns are awkward ones for comparing old values: a real of 70.1 is not exact in
        // binary, json has no equality operator in PostgreSQL, and clock_timestamp() carries
        // microseconds. The defaults and the serial id are values that only the server knows at
        // insert.
        db::Execute(R"(
            CREATE TABLE miasto (id int PRIMARY KEY, nazwa varchar(20), opis varchar(20));
            CREATE TABLE osoba (id serial PRIMARY KEY, nazwisko varchar(20) NOT NULL, opis varchar(20), miasto int,
                                saldo numeric(20, 6) DEFAULT 0.1 CHECK (saldo >= 0), waga real DEFAULT 70.1,
                                numer bigint, zmiana timestamp DEFAULT clock_timestamp(), uwagi text, dane json);
            INSERT INTO miasto VALUES (1, 'Łódź', 'duże');
            INSERT INTO osoba (nazwisko, opis, miasto, numer, saldo, dane)
            VALUES ('Nowak', '', 1, 5000000000, 12345678901234.123456, '{}'), ('Lis', NULL, 1, NULL, 1, NULL))");
    }

    static QString Stored() { return db::Scalar<QString>("SELECT string_agg(nazwisko, ',' ORDER BY id) FROM osoba"); }

    const QString everybody = "SELECT * FROM osoba ORDER BY id";
    Dataset people;
};

TEST_F(ProviderTest, FieldsComeFromTheQueryAndOutliveAReopen)
{
    // The reference is taken before the first Open and must stay valid through the later ones.
    Field& number = people["numer"].SetLabel("Numer");
    people.AddField("zmiana", FieldType::Date);
    people.Open("SELECT id, id, 1, 2, numer, saldo, zmiana FROM osoba WHERE nazwisko = :0", "Nowak");
    QStringList names;
    for (const Field* field : people.Fields())
        names << field->Name();
    // A repeated column name gets a number, and columns without a name are called COLUMN1,
    // COLUMN2.
    EXPECT_EQ(names.join(' '), "id id_1 COLUMN1 COLUMN2 numer saldo zmiana");
    EXPECT_EQ(people["saldo"].Scale(), 6);
    // The column is a timestamp, but the type declared beforehand wins.
    EXPECT_EQ(people["zmiana"].Value().GetKind(), Variant::Kind::Date);

    people.Open(everybody);
    EXPECT_EQ(number.AsInt64(), 5'000'000'000);
    // Fields that came only from the earlier query go away with it, whereas one set up by the
    // program is required: its absence makes Open fail and leaves the dataset closed.
    EXPECT_FALSE(people.FindField("id_1"));
    EXPECT_THAT(ErrorOf([&] { people.Open("SELECT id FROM osoba"); }), HasText("Nie znaleziono pola 'numer'"));
    EXPECT_FALSE(people.Active());
}

TEST_F(ProviderTest, ParametersThatTheNewTextStillNamesAreKept)
{
    // Names of parameters are compared without regard to case, so id serves :ID, while the
    // parameter the text does not mention is dropped.
    people.SetParam("id", 2).SetParam("inny", 1).SetCommandText("SELECT * FROM osoba WHERE id = :ID");
    EXPECT_FALSE(people.HasParam("inny"));
    people.beforeOpen = [] { throw Abort(); };
    EXPECT_THROW(people.Open(), Abort);
    people.beforeOpen = {};
    // The aborted attempt must not have used up the parameter.
    people.Open();
    EXPECT_EQ(Listed(people), "Lis");
}

TEST_F(ProviderTest, RowsCanBeAppliedAgainAndAgainWithoutFalseConflicts)
{
    // As a Date the field lacks the time that the column holds. Comparing the shortened value on
    // save would report a conflict where nobody else wrote.
    people.AddField("zmiana", FieldType::Date);
    people.Open(everybody);
    people.Set({{"nazwisko", "O'Brien"}});
    people.Next();
    people.Delete();
    people.AppendRow({{"nazwisko", "Żak"}});
    people.ApplyUpdates();
    EXPECT_EQ(Stored(), "O'Brien,Żak");
    EXPECT_EQ(people.UpdateStatus(), RowStatus::Unmodified);
    // The id and the default were filled in by the server and have to be read back into the row.
    EXPECT_TRUE(people["id"] == 3 && people["saldo"] == 0.1_d);

    // The second save compares with the values of the first one, so these must have become the old
    // values.
    for (Dataset& row : Walk(people))
        row.Set({{"nazwisko", row["nazwisko"].AsString() + "2"}});
    people.ApplyUpdates();
    EXPECT_EQ(Stored(), "O'Brien2,Żak2");
}

TEST_F(ProviderTest, OnlyTheTablesOwnColumnsAreWritten)
{
    people.AddMemoryField("wybrany", FieldType::Boolean);
    // Several names mislead here: opis belongs to the joined table though osoba has a column of
    // that name, and miasto is an expression, not the column. Neither may be written to osoba, nor
    // may numer, which is excluded by name.
    people.NeverWrite("numer").Open(R"(
        SELECT (SELECT count(*) FROM miasto) AS ile, o.id, o.nazwisko, o.numer, m.nazwa, m.opis,
               COALESCE(o.numer, 0) AS miasto
          FROM osoba o JOIN miasto m ON m.id = o.miasto ORDER BY o.id)");
    int hookCalls = 0;
    people.provider.beforeUpdateRecord = [&] { ++hookCalls; };
    people.Set({{"nazwisko", "Kos"}, {"nazwa", "Ełk"}, {"opis", "małe"}, {"numer", 1}});
    people.Next();
    people.Set({{"wybrany", true}});
    people.ApplyUpdates();
    // The second row changed only in a memory field; the hook still runs for it, though there is
    // no column to write.
    EXPECT_EQ(hookCalls, 2);
    // The own opis of osoba is still empty and numer has its old value, so only the surname went
    // through.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat(nazwisko, opis, numer) FROM osoba WHERE id = 1"), "Kos5000000000");
    EXPECT_TRUE(people["wybrany"].AsBool());
}

TEST_F(ProviderTest, SomebodyElsesChangeIsAConflictUnlessUpdatingByKey)
{
    people.Open(everybody);
    // One microsecond is the smallest step of a timestamp, so the comparison must not round.
    db::Execute("UPDATE osoba SET zmiana = zmiana + interval '1 microsecond' WHERE id = 2");
    for (Dataset& row : Walk(people))
        row.Set({{"nazwisko", "Kos"}});
    EXPECT_THROW(people.ApplyUpdates(), RecordChangedError);

    std::optional<UpdateKind> failed;
    people.provider.onUpdateError = [&](const Error&, UpdateKind kind) { failed = kind; };
    // With an error handler the failure is returned as false instead of thrown.
    db::InTransaction([&] { EXPECT_FALSE(people.ApplyUpdates()); });
    EXPECT_EQ(failed, UpdateKind::Modify);
    // Only the second row conflicts, but the first is not saved either, and both changes stay
    // pending.
    EXPECT_EQ(Stored(), "Nowak,Lis");
    EXPECT_EQ(people.ChangeCount(), 2);

    // By the key, another desk's change conflicts only where this save writes.
    people.provider.onUpdateError = {};
    people.UpdateByKey("id");
    people.ApplyUpdates();
    EXPECT_EQ(Stored(), "Kos,Kos");
    db::Execute("UPDATE osoba SET uwagi = 'od innego' WHERE id = 1");
    people.First();
    people.Set({{"opis", "mój"}});
    people.ApplyUpdates();
    // The other desk wrote a column this save leaves alone, so both changes stand.
    EXPECT_EQ(db::Scalar<QString>("SELECT concat(opis, '|', uwagi) FROM osoba WHERE id = 1"), "mój|od innego");
    db::Execute("UPDATE osoba SET opis = 'inny' WHERE id = 1");
    people.Set({{"opis", "znów mój"}});
    EXPECT_THROW(people.ApplyUpdates(), RecordChangedError);
    people.CancelUpdates();

    for (Dataset& row : Walk(people))
        row.Set({{"waga", 80}});
    // With id out of the key, miasto alone identifies the row. Both rows have the value 1 there,
    // so the update would hit two and must be refused.
    people["id"].providerFlags.inKey = false;
    people.UpdateByKey("miasto");
    EXPECT_THAT(ErrorOf([&] { people.ApplyUpdates(); }), HasText("więcej niż jeden"));
}

TEST_F(ProviderTest, AChangedTextIsAConflictAsAnyOtherColumn)
{
    people.Open(everybody);
    db::Execute("UPDATE osoba SET uwagi = 'od innego' WHERE id = 1");
    // Only the surname is changed here, yet the foreign change in uwagi counts, because the whole
    // row is compared.
    people.Set({{"nazwisko", "Kos"}});
    EXPECT_THROW(people.ApplyUpdates(), RecordChangedError);
    EXPECT_EQ(Stored(), "Nowak,Lis");
}

TEST_F(ProviderTest, HooksSeeBothValuesAndMayFillOrReplaceTheWrite)
{
    QStringList seen;
    people.provider.beforeUpdateRecord = [&](RowUpdate& row) {
        seen << row["nazwisko"].OldValue().AsString() + ">" + row["nazwisko"].NewValue().AsString();
        if (row.kind == UpdateKind::Insert)
            row["id"] = 77;
        // Setting applied tells the provider that the hook has done the write itself. The delete
        // is therefore never sent, and the row is still stored at the end.
        row.applied = row.kind == UpdateKind::Delete;
    };
    people.Open(everybody);
    people.Delete();
    people.Set({{"nazwisko", "Kos"}});
    // The negative saldo breaks the table's CHECK, so the save fails at its last row, after the
    // hook has supplied an id.
    people.AppendRow({{"nazwisko", "Żak"}, {"saldo", -1}});
    EXPECT_THROW(people.ApplyUpdates(), db::DatabaseError);
    // A delete has no new value and an insert no old one, which leaves one side of the sign empty.
    EXPECT_EQ(seen.join(' '), "Nowak> Lis>Kos >Żak");
    // The id given by the hook must not stay in a row whose save failed.
    EXPECT_TRUE(people["id"].IsNull());

    people.Set({{"saldo", 1}});
    people.ApplyUpdates();
    EXPECT_EQ(people["id"].AsInt(), 77);
    EXPECT_EQ(Stored(), "Nowak,Kos,Żak");
}

TEST_F(ProviderTest, ALaterRollbackMakesTheChangesPendingAgain)
{
    people.Open(everybody);
    people.AppendRow({{"nazwisko", "Żak"}});
    {
        // Never committed, so it rolls back at the end of the block. The second dataset is
        // declared later and destroyed earlier, so the rollback must not reach for it.
        const db::Transaction abandoned;
        people.ApplyUpdates();
        Dataset shortLived;
        shortLived.Open(everybody);
        shortLived.Delete();
        shortLived.ApplyUpdates();
    }
    // The row had been saved, but after the rollback it must count as an insert again, or the next
    // save would leave it out.
    EXPECT_EQ(people.UpdateStatus(), RowStatus::Inserted);
    people.ApplyUpdates();
    EXPECT_EQ(Stored(), "Nowak,Lis,Żak");
}

TEST_F(ProviderTest, ARefreshThatFailsKeepsTheRowsAndTheCursor)
{
    const std::function<void()> refreshes[] = {[&] { people.Refresh(); },
                                               [&] { people.RefreshAndLocate("nazwisko", {"Nowak"}); }};
    for (const auto& refresh : refreshes) {
        // Inserted anew in each round, since the round deletes it again to make the query fail.
        db::Execute("INSERT INTO miasto VALUES (2, 'Kraków')");
        // While the city with id 2 exists the divisor is 1; once it is deleted, the same query
        // divides by zero.
        people.Open("SELECT id, nazwisko, 10 / (SELECT count(*) FROM miasto WHERE id = 2) AS x FROM osoba ORDER BY id");
        people.Last();
        db::Execute("DELETE FROM miasto WHERE id = 2");
        EXPECT_THROW(refresh(), db::DatabaseError);
        EXPECT_TRUE(people.Active());
        EXPECT_EQ(Listed(people), "Nowak,Lis");
        EXPECT_EQ(people["nazwisko"].AsString(), "Lis");
        EXPECT_EQ(people["x"].AsInt(), 10);
    }
}

TEST_F(ProviderTest, PacketsComeAsNeededAndHoldEveryRowOnce)
{
    // The formula gives only 60 different names for 2,000 rows. Rows of equal name cross the
    // packet borders, where an order by name alone could repeat or lose some.
    db::Execute("INSERT INTO osoba (nazwisko) SELECT 'N' || n * 37 % 60 FROM generate_series(1, 2000) n");
    StatementCounter statements;
    people.SetFetchOnDemand();
    // The closing semicolon and the comment must not break what is built around the text for the
    // packets.
    people.Open("SELECT * FROM osoba ORDER BY nazwisko; -- many tie");
    EXPECT_LT(people.RecordCount(), 600);
    people.MoveBy(400);
    // The counter was made before Open, so this one statement covers the opening and the first 400
    // steps.
    EXPECT_EQ(statements.Count(), 1);
    people.MoveBy(400);
    people.Refresh();
    // The row is 1 + 400 + 400 = 801, and the refresh keeps it without loading all the rest.
    EXPECT_EQ(people.RecNo(), 801);
    EXPECT_FALSE(people.AllFetched());

    std::set<int> ids;
    for (people.First(); !people.Eof(); people.Next())
        ids.insert(people["id"].AsInt());
    // The set drops repeated ids, so 2,002 here together with 2,002 records means that no row came
    // twice and none is missing.
    EXPECT_EQ(ids.size(), 2002U);
    EXPECT_EQ(people.RecordCount(), 2002);

    people.Open("SELECT * FROM osoba");
    // The row need not be loaded yet, so the search has to go on fetching until it finds it.
    EXPECT_TRUE(people.Locate("id", 2002));
    // The query's own limit must hold across the packets.
    people.Open("SELECT * FROM osoba LIMIT 700");
    EXPECT_EQ(people.RecordCount(), 700);
}
