/*
 * Runs TDSetsMgr against a real database through reading, editing, storing, refreshing and
 * deleting a person with linked rows. The fixture creates the tables, links the datasets and opens
 * them; Enter then fills a new person in memory, AcceptData stores it, and Stored reads the tables
 * directly to show what arrived. The failure tests make a statement, the connection or a handler
 * fail, then check that the edit can go on or that the data shown is still there. Statement counts
 * guard against needless reads.
 */
#include "data/datasets/dataset_manager.h"

#include "platform/dataset/data_link.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/messages.h"
#include "support/printers.h"

/// A person with an address as the parent row and telephones as details, wired as a dialog wires them.
class DatasetManager : public EmptyDatabaseTest {
protected:
    DatasetManager()
    {
        db::Execute(R"(
            CREATE TABLE adres (id serial PRIMARY KEY, ulica varchar(20));
            CREATE TABLE osoba (id serial PRIMARY KEY, nazwisko varchar(20), adres int REFERENCES adres);
            CREATE TABLE telefon (osoba int NOT NULL REFERENCES osoba, numer varchar(9) CHECK (numer ~ '^[0-9]+$')))");
        person.SetCommandText("SELECT * FROM osoba WHERE id = :id");
        address.SetCommandText("SELECT * FROM adres WHERE id = :id");
        phones.SetCommandText("SELECT * FROM telefon WHERE osoba = :osoba ORDER BY numer");
        // Form key 0 selects the person on reading; in reverse, the id the database gives to a new
        // row comes back into dataParams[0].
        manager.AddLink({.param = "id", .field = "id", .master = Key{0}, .fieldReverse = true});
        // The address is the parent, so its id follows osoba.adres on reading, but for a new
        // person the stored address has to supply that column.
        manager.AddLink({&address, "id", "id", "adres", true, true});
        manager.AddLink({&phones, "osoba", "osoba", "id"});
        phones.beforeEdit = [this] { manager.EditData(); };
        // Details follow the master only while nothing is being edited or waiting to be stored;
        // reopening them at any other time would drop the changes typed so far.
        source.onDataChange = [this](Field* field) {
            if (!field && !person.Editing() && !manager.IsModified()) {
                manager.CloseDetails();
                manager.OpenDetails();
            }
        };
        manager.OpenData();
    }

    // The second telephone is left unposted on purpose, so AcceptData has to post it as well.
    void Enter(const QString& secondPhone = "222")
    {
        manager.NewData();
        person["nazwisko"] = "Żak";
        address.AppendRow({{"ulica", "Długa"}});
        phones.AppendRow({{"numer", "111"}});
        phones.Append();
        phones["numer"] = secondPhone;
    }
    // Gives one entry per telephone. The full join also shows an address that no person refers to,
    // so a half-finished store would be visible.
    static QString Stored()
    {
        return db::Scalar<QString>(R"(
            SELECT string_agg(concat_ws(' ', nazwisko, ulica, numer), ', ' ORDER BY numer)
              FROM osoba o FULL JOIN adres a ON a.id = o.adres LEFT JOIN telefon t ON t.osoba = o.id)");
    }

    Dataset person, address{"adres"}, phones;
    DataSource source{&person};
    TDSetsMgr manager{source};
};

TEST_F(DatasetManager, KeysGivenWhileStoringReachEveryRow)
{
    Enter();
    // The filter hides the telephone 222, yet both rows must get the person's key and be stored.
    phones.SetFilter("numer", "111");
    manager.AcceptData();
    EXPECT_EQ(Stored(), "Żak Długa 111, Żak Długa 222");
    EXPECT_EQ(manager.dataParams[0], 1);
    EXPECT_EQ(person["nazwisko"].AsString(), "Żak");
    EXPECT_FALSE(person.Editing() || manager.IsModified());
    EXPECT_EQ(phones.RecordCount(), 1);
}

TEST_F(DatasetManager, DetailsAreReadOnceForARowOfTheMasterAndNeverForNone)
{
    StatementCounter sent;
    Enter();
    EXPECT_EQ(sent.Count(), 0) << sent.Listing();
    manager.AcceptData();

    sent.Reset();
    manager.RefreshData();
    const auto reads = [&](const QString& table) {
        return std::count_if(sent.Statements().begin(), sent.Statements().end(),
                             [&](const db::Statement& statement) { return statement.text.contains(table); });
    };
    EXPECT_EQ(reads("FROM telefon"), 1) << sent.Listing();
    EXPECT_EQ(reads("FROM adres"), 1) << sent.Listing();
    EXPECT_EQ(phones.RecordCount(), 2);
    EXPECT_EQ(address["ulica"].AsString(), "Długa");

    // A new row again: its details are empty at once, with their columns.
    sent.Reset();
    manager.NewData();
    EXPECT_EQ(sent.Count(), 0) << sent.Listing();
    EXPECT_TRUE(phones.Active() && phones.IsEmpty() && phones.FindField("numer"));
}

TEST_F(DatasetManager, ADetailOfTheFormsKeysAloneIsNotReadAgainForANewRow)
{
    db::Execute("INSERT INTO osoba (nazwisko) VALUES ('Nowak'), ('Żak')");
    Dataset others;
    others.SetCommandText("SELECT * FROM osoba WHERE id <> :ja");
    // This detail depends on form key 1 alone. With 1 in that key, only the second of the two
    // people is left, and a new person changes nothing about it.
    manager.AddLink({.dataset = &others, .param = "ja", .master = Key{1}});
    manager.dataParams[1] = 1;
    manager.ReopenData();

    StatementCounter sent;
    manager.NewData();
    EXPECT_EQ(sent.Count(), 0) << sent.Listing();
    EXPECT_EQ(others.RecordCount(), 1);
    // Pending changes of a detail are dropped with a read, as before.
    manager.CancelData();
    others.Delete();
    manager.NewData();
    EXPECT_EQ(others.RecordCount(), 1);
}

TEST_F(DatasetManager, AFailedDetailStoresNothingAndTheAcceptCanBeRepeated)
{
    // The CHECK on numer accepts digits only, so this telephone fails after its person has been
    // given a key.
    Enter("zły");
    std::optional<TDSetsMgr::Mode> modeOfEdit;
    person.afterEdit = [&] { modeOfEdit = manager.GetMode(); };
    EXPECT_THROW(manager.AcceptData(), db::DatabaseError);
    EXPECT_EQ(Stored(), "");
    EXPECT_EQ(modeOfEdit, TDSetsMgr::Mode::Reediting);
    EXPECT_EQ(manager.GetMode(), TDSetsMgr::Mode::None);
    // The row must count as inserted again; as an updated one, the repeated accept would look for
    // a person that was rolled back.
    EXPECT_TRUE(person.Editing() && person.UpdateStatus() == RowStatus::Inserted);

    phones.Set({{"numer", "333"}});
    manager.AcceptData();
    EXPECT_EQ(Stored(), "Żak Długa 111, Żak Długa 333");
}

TEST_F(DatasetManager, ALossWhileReadingBackWhatWasStoredSaysSoAndKeepsItStoredOnce)
{
    struct Case {
        const char* phone;
        /// Whether the session can be set up again to read back.
        bool reachable;
        const char* stored;
    };
    // The rows of the first case stay in the tables, so the second expects them beside its own.
    // Storing twice would show as repeated numbers.
    const Case cases[] = {
        {"222", true, "Żak Długa 111, Żak Długa 222"},
        {"333", false, "Żak Długa 111, Żak Długa 111, Żak Długa 222, Żak Długa 333"},
    };
    for (const auto& [phone, reachable, stored] : cases) {
        SCOPED_TRACE(phone);
        Enter(phone);
        bool committed = false;
        bool cut = false;
        const Subscription trace = db::StatementTrace().Subscribe([&](const db::Statement& sent) {
            // The first statement traced after a COMMIT cuts the connection, and cut keeps this to
            // one time per case. The data is stored by then, and only reading it back is
            // disturbed.
            if (std::exchange(committed, false) && !std::exchange(cut, true))
                database.CutConnection();
            committed = sent.text == "COMMIT";
        });
        Subscription unreachable;
        if (!reachable)
            unreachable = db::DefaultConnection().reopened.Subscribe(
                [] { throw db::ConnectionError("Nie można połączyć się z bazą danych."); });
        const QString error = ErrorOf([&] { manager.AcceptData(); });
        // The handler has to go before Stored is called, or the connection could not be set up
        // again for that query.
        unreachable.reset();
        EXPECT_TRUE(cut);
        EXPECT_EQ(error.isEmpty(), reachable) << error.toStdString();
        if (!reachable) {
            EXPECT_THAT(error, HasText("Zmiany zostały zapisane"));
        }
        EXPECT_EQ(Stored(), stored);
        EXPECT_FALSE(person.Editing() || manager.IsModified());

        manager.RefreshData();
        EXPECT_EQ(person["nazwisko"].AsString(), "Żak");
        manager.AcceptData();
        EXPECT_EQ(Stored(), stored);
    }
}

TEST_F(DatasetManager, ARefreshThatFailsKeepsWhatTheFormShows)
{
    Enter();
    manager.AcceptData();
    // The detail's query still orders by numer, so its next read fails.
    db::Execute("ALTER TABLE telefon RENAME COLUMN numer TO nr");
    EXPECT_THROW(manager.RefreshData(), db::DatabaseError);
    EXPECT_TRUE(person.Active() && address.Active() && phones.Active());
    EXPECT_EQ(person["nazwisko"].AsString(), "Żak");
    EXPECT_EQ(address["ulica"].AsString(), "Długa");
    EXPECT_EQ(phones.RecordCount(), 2);
}

TEST_F(DatasetManager, ARefusalIsShownOnceAndFocusesItsField)
{
    DataLink editor;
    bool focused = false;
    editor.onFocusRequest = [&] { return focused = true; };
    DataSource phonesSource(&phones);
    editor.Bind(&phonesSource, "numer");
    Enter();
    phones["numer"].onValidate = [](Field& number) {
        if (number == "111")
            throw EValidateError("Zły numer.", number);
    };
    ExpectMessage("Zły numer.");
    EXPECT_THROW(manager.AcceptData(), EAcceptAbort);
    EXPECT_TRUE(focused && person.Editing());

    // The field's own check still refuses 111, but the accept answered with this ERetry stores it
    // all the same.
    manager.onValidate = [] { throw ERetry("", true); };
    manager.AcceptData();
    EXPECT_THAT(Stored(), HasText("111"));
}

TEST_F(DatasetManager, AConflictEndsTheAcceptWithARefresh)
{
    Enter();
    manager.AcceptData();
    person.provider.onUpdateError = [] { throw EAcceptAbort(EAcceptAbort::Then::Refresh); };
    person.Set({{"nazwisko", "Kos"}});
    address.Set({{"ulica", "Krótka"}});
    // This changes the name after the person was read, so storing Kos meets a conflict. The
    // handler turns it into a refresh: Lis is shown, and the address change to Krótka is dropped
    // too.
    db::Execute("UPDATE osoba SET nazwisko = 'Lis'");
    manager.AcceptData();
    EXPECT_EQ(person["nazwisko"].AsString(), "Lis");
    EXPECT_EQ(Stored(), "Lis Długa 111, Lis Długa 222");
}

TEST_F(DatasetManager, DeletesChildrenFirstAndBringsBackWhatCannotGo)
{
    Enter();
    manager.AcceptData();
    // The telephones still refer to the person, so the database refuses, and the person must come
    // back into the dataset.
    EXPECT_THROW(manager.DeleteData(), db::DatabaseError);
    EXPECT_TRUE(person["nazwisko"] == "Żak" && !manager.IsModified());

    phones.DeleteAll();
    address.Delete();
    // The foreign keys dictate the order: telephones go before the person, and the person before
    // the address it refers to.
    manager.DeleteData();
    EXPECT_EQ(Stored(), "");
    EXPECT_TRUE(person.IsEmpty());
}

TEST_F(DatasetManager, ADeferredAcceptOnlyPostsAndACancelDropsEverything)
{
    manager.applyDeferred = true;
    Enter();
    const StatementCounter statements;
    manager.AcceptData();
    EXPECT_EQ(statements.Count(), 0);
    EXPECT_TRUE(manager.IsModified() && !person.Editing());
    manager.CancelData();
    EXPECT_TRUE(person.IsEmpty() && phones.IsEmpty() && !manager.IsModified());
}

TEST_F(DatasetManager, RefusesWhatItCannotLinkOrEditAgain)
{
    EXPECT_THROW(manager.AddLink({.param = "id", .master = Key{10}}), Error);
    Enter();
    // A person refers to one address, so a second new row in the parent dataset can't be linked.
    address.AppendRow({{"ulica", "Druga"}});
    EXPECT_THAT(ErrorOf([&] { manager.AcceptData(); }), HasText("podrzędnego zbioru (adres)"));

    address.Delete();
    manager.onApplyDSet = [] {};
    // The handler fails after the person has been applied, and the caller gets EReeditError in
    // place of the plain Error thrown here.
    manager.onApplyData = [this] {
        manager.ApplyDataSet(person);
        throw Error("awaria");
    };
    EXPECT_THROW(manager.AcceptData(), EReeditError);
}
