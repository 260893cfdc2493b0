/*
 * Checks how paths find nodes in a TStructuredData tree, how Put builds one, and where an activity
 * looks for a selected value. Most lookups start from the small tree that Sample makes anew for
 * each call, so no test can disturb another. A failed lookup is judged by the text of its Error.
 */
#include "core/activities/activity_data.h"
#include "platform/values/error.h"

#include <gmock/gmock.h>

namespace {

using Data = TStructuredData;

Data Sample()
{
    const auto row = [](int value) { return Data::CreateRecord("row", {{"B", value}}); };
    return Data::CreateRecord("R", {Data::CreateList("a", {row(10), row(20), row(30)}), {"Ąx", 1}}, "T");
}

// Returns what follows the first line break of the message, or an empty string if the path was
// found, so an unexpected success fails the comparison.
QString FailureOf(const QString& path)
{
    try {
        Sample().ByPath(path);
    } catch (const Error& error) {
        return error.Message().section("\r\n", 1);
    }
    return {};
}

} // namespace

TEST(StructuredData, PathsIgnoreOnlyTheCaseOfAsciiLetters)
{
    const Data data = Sample();
    EXPECT_EQ(data.ValueAt("a/[2]/b"), 20);
    EXPECT_EQ(data.ValueAt("/ A /[3]/b/"), 30);
    // All three rows are named row; a name picks the first of them, while [n] counts from 1.
    EXPECT_EQ(data.ValueAt("a/row/b"), 10);
    EXPECT_EQ(data.ValueAt("ĄX"), 1);
    EXPECT_TRUE(data.ValueAt("ąx").IsUnassigned());
    EXPECT_EQ(data.FindPath("/"), &data);
    EXPECT_EQ(data.FindPath("//a"), nullptr);
}

TEST(StructuredData, AFailedPathNamesItsStep)
{
    EXPECT_EQ(FailureOf("a/[4]"), R"("/a" nie zawiera elementu nr 4.)");
    EXPECT_EQ(FailureOf("a/[ 1 ]"), R"("/a" nie zawiera elementu "[ 1 ]".)");
    EXPECT_EQ(FailureOf("a/[1]/b/c"), R"("/a/[1]/b" nie jest daną złożoną.)");
    EXPECT_THROW(Sample().FindPath("[1]"), Error);
    EXPECT_THROW(Sample().ValueAt("a"), Error);
    EXPECT_THROW(Data("x", 1).AddChild({}), Error);
}

TEST(StructuredData, PutBuildsRecordsAndLeavesCopiesAlone)
{
    Data data = Data::CreateRecord("R", {}, "T");
    data.Put("a", 1).Put("g/b", 2);
    Data copy = data;
    // G/B finds the existing g/b, so g keeps one child, and the text of data below still shows 2.
    copy.Put("G/B", 3);

    EXPECT_EQ(data.ToText(), "{R, record T [\r {a = 1}\r {g, record  [\r  {b = 2}\r ]}\r]}");
    EXPECT_EQ(copy.ValueAt("g/b"), 3);
    EXPECT_EQ(copy.ByPath("g").Count(), 1);
}

TEST(ActivityData, TheStartingFormWinsOverTheRootAndTheCaller)
{
    Data input = CreateActivityInput({{"pacjent/id_pac", 1}});
    input.Put("pacjent/id_pac", 2).Put("rok", 2020);
    Data caller("ActivityInfo", {});
    caller.Put("#SELECTION/rok", 1999)
        .Put("#SELECTION/id_opi", 7)
        .Put("#SELECTION/nr", 1)
        .Put("#SELECTION_AUX_0/nr", 2);
    input.AddChild(Data::CreateList("ActivityStack", {caller}));

    // The form given at creation holds 1 and beats the 2 put at the root. The caller comes last,
    // its #SELECTION_AUX_0 before its #SELECTION.
    EXPECT_EQ(GetSelectionValue(input, "pacjent/id_pac"), 1);
    EXPECT_EQ(GetSelectionValue(input, "rok"), 2020);
    EXPECT_EQ(GetSelectionValue(input, "nr"), 2);
    EXPECT_EQ(FindSelectionNode(input, "id_opi")->Name(), "#SELECTION");
    EXPECT_TRUE(GetSelectionValue(input, "id_opi", 2).IsUnassigned());
}

TEST(ActivityData, ListValuesTurnTheNodeIntoAList)
{
    Data node = Sample();
    SetListValue(node, "x", 1);
    SetListValue(node, "x", 2);
    AddGroupValue(node, "g", "a", 3);
    AddGroupValue(node, "g", "b", 4);

    // The children from Sample are gone: the second x replaced the first and both group values
    // share one g, which leaves two items.
    EXPECT_EQ(node.Count(), 2);
    EXPECT_EQ(node.ValueAt("[1]"), 2);
    EXPECT_EQ(node.ValueAt("[2]/b"), 4);
}
