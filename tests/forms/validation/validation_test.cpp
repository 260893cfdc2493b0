/*
 * Stores validation rules in the database, runs them over small datasets and compares the
 * messages. A test describes a rule as a list of terms; AddRule() writes it to the rule tables and
 * reloads them, and Verdict() reduces a run to one string. Comparisons of a plain field are made
 * on the client, while templates and compound expressions go to the server as SQL. A rule
 * describes a fault, so its message appears when the conditions hold.
 */
#include "forms/validation/validation.h"

#include "forms/validation/validation_rules.h"
#include "support/database.h"
#include "support/expectations.h"

namespace {

// One condition of a rule, with defaults that make a plain text comparison joined by AND. The
// parameters hold one value per line, which a template picks by number, as {0} or {s0}.
struct Term {
    QString expression;
    /// A code of wp_operator, or else a template.
    QString operation;
    QString value = {};
    QString connector = "AND";
    int opens = 0;
    int closes = 0;
    QString type = "String";
    QString parameters = {};
};

Term Holds(bool holds, const QString& connector = "AND", int opens = 0, int closes = 0)
{
    // The fixture's wizyta.kod is 'A', so comparing it with "A" holds and with "B" does not. No
    // SQL is needed for it.
    return {"{wizyta.kod}", "EQ", holds ? "A" : "B", connector, opens, closes};
}

Term Sql(const QString& sql, const QString& parameters = {})
{
    return {.expression = "{wizyta.kod}", .operation = sql, .parameters = parameters};
}

class Validation : public DatabaseTest {
protected:
    Validation()
    {
        // The note holds seven characters, x{s0}'{, that look like a placeholder, a quote and an
        // open brace. A value put into a template must not be expanded again: with the parameter
        // "' OR '" in place of {s0} the length would be 9 and not 7.
        visit.Open("SELECT 'A' AS kod, '2024-03-05 14:30'::timestamp AS dt, 'x{s0}''{' AS uwagi");
        // The code O'B checks quoting. The price -7 checks signs: pasted bare into
        // "1-{procedury.cena.min}" it would give "1--7", where SQL starts a comment, while the
        // right result is 8. The dates are all null, so their maximum is null too.
        items.Open("SELECT * FROM (VALUES ('89.0', 1.5, NULL::date), ('O''B', 2.25, NULL), ('99.9', -7, NULL))"
                   " t (kod_proc, cena, dzien)");
        // The name is added with a capital while the rules write {wizyta.kod}, so names are
        // matched without regard to case.
        engine.Add("Wizyta", visit).Add("procedury", items);
    }
    ~Validation() override { DropRules(); }

    static void DropRules()
    {
        db::Execute("DELETE FROM wp_walidacja");
        // The engine works from loaded rules, so they are read again after the deletion. Otherwise
        // the rules of one test would still apply in the next.
        LoadValidationRules();
    }

    void AddRule(const std::vector<Term>& terms, const QString& message = "źle", int weight = 0)
    {
        const int rule = db::Scalar<int>(
            "INSERT INTO wp_walidacja (kod_grupy, waga, komunikat) VALUES ('rozliczenia', :0, :1) RETURNING id", weight,
            message);
        for (const Term& term : terms) {
            // The running number serves as the code of the field, as the place in the rule and,
            // for a template, as the code of the operator. It is never reset within a test, so
            // repeated calls of Verdict() don't collide.
            const QString code = QString::number(++order_);
            // These three codes are expected in wp_operator already. Anything else is taken for a
            // template and stored as a new operator under the term's own code.
            const bool stored = QStringList{"EQ", "IN", "N_IN"}.contains(term.operation);
            db::Execute(
                "INSERT INTO wp_walidacja_pole (kod, kod_grupy, typ, wyrazenie) VALUES (:0, 'rozliczenia', :1, :2)",
                code, term.type, term.expression);
            if (!stored)
                db::Execute("INSERT INTO wp_operator (kod, typ, wyrazenie) VALUES (:0, :1, :2)", code, term.type,
                            term.operation);
            // Parameter :1 is used twice, as the order and as the reference to the field row
            // inserted above.
            db::Execute("INSERT INTO wp_walidacja_warunek (id_walidacji, kod_grupy, kolejnosc, warunek, nawias_przed,"
                        " walidacja_pole, operator, wartosc, wartosc_date, walidacja_param, nawias_po)"
                        " VALUES (:0, 'rozliczenia', :1, :2, :3, :1, :4, :5, :6, :7, :8)",
                        rule, order_, term.connector, term.opens, stored ? term.operation : code, term.value,
                        term.type == "DateTime" ? term.value : "", term.parameters, term.closes);
        }
        LoadValidationRules();
    }

    QString Messages()
    {
        engine.Validate();
        QStringList messages;
        for (const TWalidacjaResult& result : engine.Results())
            messages << result.message;
        return messages.join(' ');
    }

    /// "źle" when the rule is broken, "" when it is kept, else the error.
    QString Verdict(const std::vector<Term>& terms)
    {
        DropRules();
        AddRule(terms);
        QString verdict;
        // If validation throws, the assignment never happens, so verdict stays empty and the error
        // text is returned alone.
        const QString error = ErrorOf([&] { verdict = Messages(); });
        return verdict + error;
    }

    Dataset visit;
    Dataset items;
    TWalidacja engine{"rozliczenia"};

private:
    int order_ = 0;
};

} // namespace

TEST_F(Validation, ComparesOnTheClientAndOnTheServer)
{
    // Spaces around a value are ignored, and a blank item is passed over in "B, ,A", but two
    // commas in a row keep the A behind them from matching. DateTime compares the day only, so
    // 14:30 equals 08:00. A list is tried against the other rows of procedury too: 99.9 stands in
    // the third. In the first template {L} is the left side, {0} is "it's" put between quotes, and
    // {s1} is the second line taken as bare SQL, 1 < 2.
    const std::pair<Term, bool> cases[] = {
        {{"{wizyta.kod}", "EQ", " A "}, true},
        {{"{wizyta.kod}", "IN", "B, ,A"}, true},
        {{"{wizyta.kod}", "IN", "B,,A"}, false},
        {{"{wizyta.kod}", "N_IN", "B,C"}, true},
        {{.expression = "{wizyta.dt}", .operation = "EQ", .value = "2024-03-05 08:00", .type = "DateTime"}, true},
        {{"{procedury.kod_proc}", "IN", "1,99.9"}, true},
        {{"lower({wizyta.kod})", "IN", "o'b,a"}, true},
        {{"{wizyta.kod} || {wizyta.kod}", "EQ", "AA"}, true},
        {Sql("{L} <> '{0}' AND {s1}", "it's\r\n1 < 2"), true},
        {Sql("{procedury.kod_proc.count.{0}} = 1", "99.9"), true},
        {Sql("{procedury.kod_proc.exists.00.1}"), false},
        {Sql("{procedury.cena.sum} = 1.5 AND '{procedury.cena.max}' = 2.25 AND 1-{procedury.cena.min} = 8"), true},
        {Sql("{procedury.dzien.max} IS NULL AND {procedury.kod_proc.max} = '{procedury.kod_proc.max}'"), true},
        {Sql("length({wizyta.uwagi}) = 7", "' OR '"), true},
    };
    for (const auto& [term, broken] : cases)
        EXPECT_EQ(Verdict({term}), broken ? "źle" : "") << qPrintable(term.expression + term.operation + term.value);
}

TEST_F(Validation, AFalseConditionEndsTheRuleOnlyWhenNothingElseCanMakeItHold)
{
    // AND binds tighter than OR: true OR (true AND false) holds, whereas reading from left to
    // right would give false.
    EXPECT_EQ(Verdict({Holds(true), Holds(true, "OR"), Holds(false)}), "źle");
    EXPECT_EQ(Verdict({Holds(false), Holds(true, "OR")}), "źle");
    EXPECT_EQ(Verdict({Holds(true, "AND", 1), Holds(true, "OR"), Holds(false, "AND", 0, 1)}), "źle");
    // Two brackets are opened and none is closed, yet the rule is still evaluated and holds.
    EXPECT_EQ(Verdict({Holds(false, "AND", 2), Holds(true, "OR")}), "źle");

    EXPECT_EQ(Verdict({Holds(false), Holds(true, "AND", 1), Holds(true, "OR", 0, 1)}), "");
    // The false first condition settles the rule, and nothing was sent to the server.
    EXPECT_EQ(engine.GetSqlText(), "");
    // {brak.pole} names a dataset that was never added and would give an error if it were reached.
    // The false condition before it ends the rule first.
    EXPECT_EQ(Verdict({Holds(true, "AND", 1), Holds(true, "OR", 0, 1), Holds(false), Sql("{brak.pole}")}), "");
}

TEST_F(Validation, WalksInStepOrAsNestedLoops)
{
    Dataset days;
    days.Open("SELECT generate_series(1, 5) AS n");
    // The name "wizyta" now stands for the days in place of the fixture's visit, and both datasets
    // are walked.
    engine.Add("wizyta", days).AddWalked(items).AddWalked(days);
    AddRule({Sql("{procedury.cena} < 0 AND {wizyta.n} > 3")}, "późno", 1);
    AddRule({{"{wizyta.n}", "EQ", "4"}}, "czwarty");
    // In step there are five steps, as many as the longer dataset has rows, and the shorter one
    // stays on its last row, with price -7. So the late rule holds on days 4 and 5, and the other
    // one on day 4 only.
    EXPECT_EQ(Messages(), "czwarty późno późno");
    EXPECT_EQ(engine.GetSqlText().count("SELECT"), 5);

    // Nested loops give 3 x 5 = 15 pairs. The callback returns true to skip a pair, which drops
    // the five days of the first item and leaves 10 queries.
    engine.walkAtOnce = false;
    engine.onValidate = [&](Dataset& dataset) { return &dataset == &days && items["cena"] == 1.5_d; };
    TWalidacjaResults results{{1, 0, "wcześniejszy"}};
    EXPECT_TRUE(engine.ValidateInto(results));
    EXPECT_EQ(engine.GetSqlText().count("SELECT"), 10);
    // Day 4 is met with two items, giving two of each message at most: two "czwarty", and for the
    // item priced -7 two "późno". With the result already in the list that makes five, and three
    // without duplicates.
    EXPECT_EQ(results.size(), 5U);
    RemoveDuplicates(results);
    ASSERT_EQ(results.size(), 3U);
    // The weight decides: the rule stored with 0 is hard, the one with 1 is not.
    EXPECT_TRUE(results[1].IsHard());
    EXPECT_FALSE(results[2].IsHard());
}

TEST_F(Validation, WithNothingToWalkChecksOnceUnlessToldNotTo)
{
    engine.AddWalked(items);
    // A walked dataset without rows would give no step at all, yet the rule is checked once, as it
    // may concern other datasets.
    items.EmptyDataset();
    EXPECT_EQ(Verdict({Holds(true)}), "źle");
    engine.SetGroup("gabinet");
    EXPECT_FALSE(engine.Validate());
    // An empty group name takes in the rules of all groups, so the rule of 'rozliczenia' applies
    // again, which "gabinet" did not find.
    engine.SetGroup("");
    EXPECT_TRUE(engine.Validate());
    engine.walkOnEmpty = false;
    EXPECT_FALSE(engine.Validate());
}

TEST_F(Validation, AggregatesLeaveOutTheRowsThatTheFormExcludes)
{
    // Returning true leaves the row out. The item priced -7 goes, so two of the three rows are
    // counted.
    engine.onAggregate = [](Dataset&, const DataRow& row) { return row["cena"] < 0; };
    EXPECT_EQ(Verdict({Sql("{procedury.cena.rows} = 2")}), "źle");
}

TEST_F(Validation, TellsWhatIsWrongWithARule)
{
    EXPECT_EQ(Verdict({Sql("{brak.kod}")}), "Błąd w wyrażeniu walidacji, zbiór danych nie jest dodany: brak.kod");
    EXPECT_THAT(Verdict({Sql("{wizyta.kod.avg}")}), HasText("operacja nie jest obsługiwana"));
    EXPECT_THAT(Verdict({Sql("{wizyta}")}), HasText("niewłaściwe wyrażenie"));
    // The parameter expands to its own placeholder. This must end in an error and not in endless
    // expansion.
    EXPECT_THAT(Verdict({Sql("{s0}", "{s0}")}), HasText("niewłaściwe wyrażenie"));
    // The flag silences a missing field inside a template, and the rule then counts as kept. A
    // plain field compared on the client is still reported.
    engine.notFoundError = false;
    EXPECT_EQ(Verdict({Sql("{wizyta.brak}")}), "");
    EXPECT_THAT(Verdict({{"{wizyta.brak}", "EQ"}}), HasText("pole nie znalezione"));

    // The function does not exist, so the server itself refuses the query. Its error is recorded
    // as a single hard result that names the function.
    db::InTransaction([&] {
        EXPECT_THAT(Verdict({Sql("nie_ma({L})")}), HasText("nie_ma"));
        ASSERT_EQ(engine.Results().size(), 1U);
        EXPECT_TRUE(engine.Results()[0].IsHard());
    });
    visit.Close();
    EXPECT_THAT(Verdict({Holds(true)}), HasText("nie jest otwarty"));
}
