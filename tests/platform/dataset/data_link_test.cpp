/*
 * Follows a value between an editor, a DataLink, a DataSource and the dataset. The link fills the
 * shown text when data changes and asks for it back when the record is about to be written. The
 * tests check the order of those calls, when typed text is kept or dropped, and what happens when
 * either end is destroyed first.
 */
#include "people.h"

/// An editor of the surname, without the widget.
class DataLinkTest : public PeopleTest {
protected:
    DataLinkTest()
    {
        // After a close or the loss of the dataset there is no field, and the editor must go
        // blank.
        link.onDataChange = [this] { shown = link.GetField() ? link.GetField()->Text() : QString(); };
        link.onUpdateData = [this] { link.GetField()->SetText(shown); };
        link.Bind(&source, "nazwisko");
    }

    // Acts as a widget does: it asks for edit mode first, changes nothing if refused, and flags
    // the text so that it is fetched later.
    void Type(const QString& text)
    {
        if (!link.Edit())
            return;
        shown = text;
        link.SetModified();
    }

    DataSource source{&people};
    QString shown;
    DataLink link;
};

TEST_F(DataLinkTest, APostGoesThroughItsStepsInOrder)
{
    Type("Kos");
    people["nazwisko"].onChange = Note("change");
    source.onUpdateData = [&] { heard << (people.Modified() ? "update" : "too-early"); };
    people.beforePost = Note("before");
    source.onStateChange = Note("state");
    people.afterPost = Note("after");
    people.Post();
    EXPECT_EQ(Heard(), "change update before state after");
    // An edit without typing still runs the post handlers. The first \"state\" comes from Edit,
    // the second from Post.
    people.Edit();
    source.onUpdateData = {};
    people.Post();
    EXPECT_EQ(Heard(), "state before state after");
}

TEST_F(DataLinkTest, TypedTextSurvivesUntilItIsWrittenOrCancelled)
{
    Type("Kos");
    // Changing another field or a label must not reload the editor over the text not yet written;
    // Next then posts it.
    people["saldo"] = 1;
    people["saldo"].SetLabel("Saldo");
    people.Next();
    EXPECT_EQ(shown, "Łuczak");
    Type("Wilk");
    people.Cancel();
    EXPECT_EQ(shown, "Łuczak");
    EXPECT_EQ(Listed(people), "Kos,Łuczak,Lis,Żak");
    people.Close();
    EXPECT_EQ(shown, "");
}

TEST_F(DataLinkTest, ShowsWhatAHandlerMadeOfItsInput)
{
    people["nazwisko"].onChange = [](Field& name) { name.SetIfChanged(name.AsString().toUpper()); };
    Type("kos");
    link.UpdateRecord();
    EXPECT_EQ(shown, "KOS");
}

TEST_F(DataLinkTest, EditsOnlyWhenAllowed)
{
    source.autoEdit = false;
    EXPECT_FALSE(link.Edit());
    people.Edit();
    EXPECT_TRUE(link.Edit());
    people["nazwisko"].SetReadOnly();
    EXPECT_FALSE(link.Edit() || link.Editing());
}

TEST_F(DataLinkTest, DisabledControlsAreRefreshedOnceAtTheEnd)
{
    source.onDataChange = Note("data");
    people.afterScroll = Note("scroll");
    {
        const ControlsOff outer(people);
        {
            const ControlsOff inner(people);
            people.Next();
        }
        people.Last();
        // The inner guard has ended, but the outer one still holds the refresh back.
        EXPECT_EQ(shown, "Nowak");
    }
    EXPECT_EQ(Heard(), "scroll scroll data");
    EXPECT_EQ(shown, "Żak");
}

TEST_F(DataLinkTest, LetsGoOfWhatIsDestroyed)
{
    {
        Dataset copy;
        copy.CopyFrom(people);
        copy.Last();
        source.SetDataset(&copy);
        EXPECT_EQ(shown, "Żak");
    }
    EXPECT_FALSE(source.GetDataset() || link.Active() || link.Edit());
    {
        DataSource other(&people);
        link.Bind(&other, "id");
        EXPECT_EQ(shown, "1");
    }
    // The link's source is gone, so this move must not reach it.
    people.Next();
    EXPECT_EQ(link.Source(), nullptr);
}
