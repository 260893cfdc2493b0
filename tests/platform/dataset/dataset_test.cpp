/*
 * Exercises the dataset in memory: cursor, editing, pending changes, sorting, filters, calculated
 * fields and walks. Each test starts from four rows in browse mode at the first one, with ids 1 to
 * 4 and saldo 10 to 40. The fixture has merged its change log, so ChangeCount counts only what the
 * test itself did. Several expectations rest on one rule: leaving a row posts a modified edit and
 * drops an untouched one.
 */
#include "people.h"

using DatasetTest = PeopleTest;

TEST_F(DatasetTest, TheCursorStopsAtBothEnds)
{
    EXPECT_TRUE(people.Bof());
    // Standing on the last row is not yet Eof; only a step beyond it is, and RecNo then stays at
    // 4.
    people.MoveBy(3);
    EXPECT_FALSE(people.Eof());
    people.Next();
    EXPECT_TRUE(people.Eof());
    EXPECT_EQ(people.RecNo(), 4);
    people.MoveBy(-9);
    EXPECT_TRUE(people.Bof() && !people.Eof());
    EXPECT_EQ(people["id"].AsInt(), 1);
}

TEST_F(DatasetTest, DeletingMovesOnThenBack)
{
    // MoveTo counts from zero, unlike RecNo, so this is the third row. Deleting it brings the
    // cursor to the row that follows; deleting the last row moves it back to the one before.
    people.MoveTo(2);
    people.Delete();
    EXPECT_EQ(people["nazwisko"].AsString(), "Żak");
    people.Delete();
    EXPECT_EQ(people["nazwisko"].AsString(), "Łuczak");
    EXPECT_EQ(people.DeleteAll(), 2);
    EXPECT_TRUE(people.Bof() && people.Eof() && people["id"].IsNull());
    EXPECT_THAT(ErrorOf([&] { people.Delete(); }), HasText("pustym"));
    // With no row to edit, Edit starts an insert.
    people.Edit();
    EXPECT_EQ(people.State(), DatasetState::Insert);
}

TEST_F(DatasetTest, AMovePostsAModifiedEditAndCancelsAnUntouchedOne)
{
    people.Set({{"nazwisko", "Kos"}});
    people.Next();
    people.Insert();
    // RowCount includes the new row still being entered, RecordCount does not.
    EXPECT_EQ(people.RowCount(), 5);
    EXPECT_EQ(people.RecordCount(), 4);
    // The untouched insert vanishes, and the cursor lands on the row it was placed before.
    people.Next();
    EXPECT_EQ(people["nazwisko"].AsString(), "Łuczak");
    people.Insert();
    people["nazwisko"] = "Wilk";
    people.Last();
    EXPECT_EQ(Listed(people), "Kos,Wilk,Łuczak,Lis,Żak");
    EXPECT_EQ(people.ChangeCount(), 2);
}

TEST_F(DatasetTest, ValuesTakeTheFieldsType)
{
    EXPECT_THAT(ErrorOf([&] { people["id"] = 7; }), HasText("nie jest w trybie edycji"));
    // Each value is fitted to its field: the name is cut to 10 characters, and 1,005 is read with
    // a decimal comma and rounded to two places as 1.01.
    people.Set({{"id", "5000000000"}, {"nazwisko", "Żółkiewska-Nowak"}, {"saldo", "1,005"}});
    EXPECT_EQ(people["ID"].AsInt64(), 5'000'000'000);
    EXPECT_EQ(people["nazwisko"].AsString(), "Żółkiewska");
    EXPECT_EQ(people["saldo"].AsDecimal(), 1.01_d);
    EXPECT_EQ(people["saldo"].OldValue(), 10);
    people["saldo"] = "";
    EXPECT_TRUE(people["saldo"].IsNull());
    // The id was 1 before the edit, so setting it back leaves no new value to write.
    people["id"] = 1;
    EXPECT_TRUE(people["id"] == "1");
    EXPECT_TRUE(people["id"].NewValue().IsUnassigned());
    EXPECT_THAT(ErrorOf([&] { people["id"] = "abc"; }), HasText("'abc' nie jest poprawną wartością pola 'id'"));
    EXPECT_THAT(ErrorOf([&] { people["brak"]; }), HasText("osoby: Nie znaleziono pola 'brak'"));
}

TEST_F(DatasetTest, ARefusedValueOrRowLeavesTheEditOpen)
{
    // The value 13 lies within the range and is stopped only by the handler, while 100 is stopped
    // by the range. In both cases the old value stays and the edit does not count as modified.
    people["id"].SetRange(1, 99).onValidate = [](Field& id) {
        if (id == 13)
            throw Error("pechowy");
    };
    people["nazwisko"].SetRequired();
    people.Edit();
    EXPECT_EQ(ErrorOf([&] { people["id"] = 13; }), "pechowy");
    EXPECT_THAT(ErrorOf([&] { people["id"] = 100; }), HasText("od 1 do 99"));
    EXPECT_EQ(people["id"].AsInt(), 1);
    EXPECT_FALSE(people.Modified());
    // A required field may be emptied while editing; the refusal comes only with Post.
    people["nazwisko"] = "";
    EXPECT_THAT(ErrorOf([&] { people.Post(); }), HasText("musi mieć wartość"));
    EXPECT_TRUE(people.Editing());
}

TEST_F(DatasetTest, DefaultsAreNoModificationAndAFailingOneEndsTheInsert)
{
    people.onNewRecord = [&] { people["saldo"] = 5; };
    people.Append();
    EXPECT_TRUE(people["saldo"] == 5 && !people.Modified());
    people.onNewRecord = [] { throw Abort(); };
    // The first insert held nothing but defaults, so it is dropped, and the failing second one
    // must leave no row behind either: four remain.
    EXPECT_THROW(people.Append(), Abort);
    EXPECT_EQ(people.State(), DatasetState::Browse);
    EXPECT_EQ(people.RowCount(), 4);
}

TEST_F(DatasetTest, PendingChangesCanBeTakenBack)
{
    people.Set({{"nazwisko", "Kos"}});
    people.AppendRow({{"nazwisko", "Wilk"}});
    people.Set({{"id", 9}});
    people.Post();
    // A row added and then edited before any save is still an insert, not a modification.
    EXPECT_EQ(people.UpdateStatus(), RowStatus::Inserted);
    const Dataset::Snapshot point = people.TakeSnapshot();

    people.Delete();
    people.Delete();
    people.First();
    people.RevertRecord();
    EXPECT_EQ(Listed(people), "Nowak,Łuczak,Lis");
    // Only the deletion of Żak is left. The added row was deleted again and so cancels out, and
    // the first row was reverted.
    EXPECT_EQ(people.ChangeCount(), 1);
    people.CancelUpdates();
    EXPECT_EQ(Listed(people), "Nowak,Łuczak,Lis,Żak");

    // The snapshot brings back rows, pending changes and the cursor, even though CancelUpdates
    // came in between.
    people.Restore(point);
    EXPECT_EQ(Listed(people), "Kos,Łuczak,Lis,Żak,Wilk");
    EXPECT_EQ(people.ChangeCount(), 2);
    EXPECT_EQ(people["id"].AsInt(), 9);
}

TEST_F(DatasetTest, SortsThePolishWayAndKeepsTheOrderThroughEdits)
{
    people.AppendRow({{"nazwisko", "ćwik"}, {"saldo", 10}});
    // This row has no surname; a null sorts first going up and last going down.
    people.AppendRow({{"saldo", 10}});
    people.First();
    people.SortBy("nazwisko");
    EXPECT_EQ(Listed(people), ",ćwik,Lis,Łuczak,Nowak,Żak");
    // The cursor stays with its row, not with its position: the first row is now the fifth.
    EXPECT_EQ(people.RecNo(), 5);
    people.Set({{"nazwisko", "Dąb"}});
    people.Post();
    EXPECT_EQ(Listed(people), ",ćwik,Dąb,Lis,Łuczak,Żak");
    // Posting a new surname moves the row to its sorted place, and the cursor goes along.
    EXPECT_EQ(people.RecNo(), 3);
    people.SortBy("saldo DESC;nazwisko DESC");
    EXPECT_EQ(Listed(people), "Żak,Lis,Łuczak,Dąb,ćwik,");
    // An empty order returns to the order in which the rows were added.
    people.SortBy("");
    EXPECT_EQ(Listed(people), "Dąb,Łuczak,Lis,Żak,ćwik,");
}

TEST_F(DatasetTest, ALoopThatEditsRowsOutOfTheFilterMissesNone)
{
    people.SetFilter([](const DataRow& row) { return row["saldo"] > 10; });
    // Next posts the change, which takes the row out of the filter, so the following row moves
    // into its place. Advancing once more from there would skip every second row.
    for (people.First(); !people.Eof(); people.Next())
        people.Set({{"saldo", 0}});
    EXPECT_TRUE(people.IsEmpty());
    people.SetFiltered(false);
    EXPECT_EQ(people.Sum("saldo"), 10);
    EXPECT_EQ(people.ChangeCount(), 3);
    // This filter takes effect at once, although filtering was switched off above.
    people.SetFilter("nazwisko", "Lis");
    EXPECT_EQ(Listed(people), "Lis");
}

TEST_F(DatasetTest, LocateMovesOnlyOnAHit)
{
    people.AppendRow({{"id", 5}});
    // Case counts unless LetterCase::Ignore is given, so this misses and the cursor stays on the
    // fifth row.
    EXPECT_FALSE(people.Locate("nazwisko", "łuczak"));
    EXPECT_EQ(people.RecNo(), 5);
    EXPECT_TRUE(people.Locate("nazwisko;id", {"łUCZAK", "2"}, LetterCase::Ignore));
    EXPECT_EQ(people.Lookup("id", 3, "nazwisko"), "Lis");
    EXPECT_EQ(people.RecNo(), 2);
    // A null can be searched for and matches the row without a surname.
    EXPECT_TRUE(people.Locate("nazwisko", Variant::Null()));
    EXPECT_EQ(people.RecNo(), 5);
}

TEST_F(DatasetTest, OtherRowsAreCalculatedAndShownWithoutMoving)
{
    people.AddCalculated("brutto", FieldType::Decimal, [](const DataRow& row) { return row["saldo"].AsDecimal() * 2; });
    people.AddCalculated("lp", FieldType::Integer);
    // While another row is calculated, both the field access and RecNo must refer to that row.
    // Otherwise each row would show the number of the current one.
    people.onCalcFields = [&] { people["lp"] = people.RecNo(); };
    people["nazwisko"].onGetText = [&](const Field& name) { return people["lp"].AsString() + "." + name.AsString(); };
    people.afterScroll = Note("scroll");

    // The edit stays open, yet the list already shows 14 for this row. Listing must neither post
    // it nor fire a scroll.
    people.Set({{"saldo", 7}});
    EXPECT_EQ(Listed(people, "brutto"), "14,40,60,80");
    EXPECT_EQ(Listed(people), "1.Nowak,2.Łuczak,3.Lis,4.Żak");
    EXPECT_TRUE(people.Editing());
    EXPECT_EQ(Heard(), "");
    people.SortBy("brutto DESC");
    EXPECT_EQ(Listed(people), "1.Żak,2.Lis,3.Łuczak,4.Nowak");
}

TEST_F(DatasetTest, AWalkVisitsEachRowOnceWhateverItDoesToThem)
{
    // Adding 100 to the first row sends it to the end of this order, where a plain loop with Next
    // would meet it a second time.
    people.SortBy("saldo");
    people.Locate("nazwisko", "Lis");
    for (Dataset& row : Walk(people)) {
        if (row["id"] == 2)
            row.Delete();
        else
            row.Set({{"saldo", row["saldo"].AsInt() + 100}});
    }
    EXPECT_EQ(Listed(people, "saldo"), "110,130,140");
    // After the walk the cursor is back on the row where it stood before.
    EXPECT_EQ(people["nazwisko"].AsString(), "Lis");

    const auto failing = [&] {
        // Silences the handler for this scope and puts it back at the end, also when an exception
        // leaves it.
        const Suspend quiet(people.afterScroll);
        for (Dataset& row : Walk(people)) {
            row.Set({{"saldo", 0}});
            // The exception leaves with an edit open. The walk must drop that edit, return the
            // cursor and enable the controls again.
            throw Abort();
        }
    };
    people.afterScroll = Note("scroll");
    EXPECT_THROW(failing(), Abort);
    EXPECT_EQ(Listed(people, "saldo"), "110,130,140");
    EXPECT_EQ(people["nazwisko"].AsString(), "Lis");
    EXPECT_TRUE(heard.isEmpty() && people.afterScroll && !people.ControlsDisabled());
}

TEST_F(DatasetTest, ACopyIsIndependent)
{
    people["saldo"].SetDisplayFormat("0.00");
    // Only the two rows that pass the filter are copied, and they arrive as unmodified rows with
    // their display format.
    people.SetFilter([](const DataRow& row) { return row["id"] > 2; });
    Dataset copy;
    copy.CopyFrom(people);
    EXPECT_EQ(copy.ChangeCount(), 0);
    copy.Append();
    // The third row takes the values of the source's current row, so closing the source afterwards
    // must not affect it.
    copy.CopyRow(people.CurrentRow());
    people.Close();
    EXPECT_EQ(Listed(copy, "saldo"), "30,00,40,00,30,00");
}
