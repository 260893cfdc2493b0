// What a change handler reads of its own field, over every kind of data control. The field gets typed input only when
// the control is left or the row posted, yet the handler already reads the new value there.
#include "data/dictionaries/implementation.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/values/scoped.h"
#include "support/database.h"
#include "support/expectations.h"
#include "support/sample_dictionary.h"
#include "support/screens/control_sheet.h"

namespace {

const ListItems kLetters{{"alfa", "A"}, {"beta", "B"}, {"gamma", "C"}};

struct Kind {
    const char* name;
    const char* field;
    /// The control, deferring its writes, with the handler.
    std::function<ui::Element(DataControl*&, Event<void()>)> control;
    /// What the user does to change the value.
    std::function<void(ControlSheet&)> change;
    /// The field's value afterwards, as text.
    QString changed;
};

template <class Word>
ui::Element Deferred(Word word, DataControl*& control, Event<void()> handler)
{
    return word.Immediate(false).OnChange(std::move(handler)).As(control);
}

const Kind kKinds[] = {
    {"edit", "tekst", [](auto& control, auto handler) { return Deferred(ui::Text{"tekst"}, control, handler); },
     [](ControlSheet& sheet) { sheet.Retype("nowy"); }, "nowy"},
    {"numeric edit", "ilosc", [](auto& control, auto handler) { return Deferred(ui::Number{"ilosc"}, control, handler); },
     [](ControlSheet& sheet) { sheet.Retype("42"); }, "42"},
    {"date", "data", [](auto& control, auto handler) { return Deferred(ui::Date{"data"}, control, handler); },
     [](ControlSheet& sheet) { sheet.Retype("2025-01-31"); }, "2025-01-31"},
    {"combo box", "kod",
     [](auto& control, auto handler) { return Deferred(ui::Choice{"kod", kLetters}, control, handler); },
     [](ControlSheet& sheet) { sheet.Type("b"); }, "B"},
    {"lookup", "kod", [](auto& control, auto handler) { return Deferred(ui::Lookup{"kod", kSampleDict}, control, handler); },
     [](ControlSheet& sheet) { sheet.Press(Qt::Key_F2); }, "12"},
    {"check box", "flaga", [](auto& control, auto handler) { return Deferred(ui::Check{"flaga", "Flaga"}, control, handler); },
     [](ControlSheet& sheet) { sheet.Press(Qt::Key_Space); }, "1"},
    {"check list", "opis",
     [](auto& control, auto handler) { return Deferred(ui::CheckList{"opis", kLetters}, control, handler); },
     [](ControlSheet& sheet) { sheet.Press(Qt::Key_Space); }, "A=1^B=0^C=0"},
};

class ChangeHandlers : public DatabaseTest, public ControlSheet, public testing::WithParamInterface<Kind> {
protected:
    ChangeHandlers()
    {
        Slu().ClearDictionaries();
        CreateSampleDictionary(20);
    }

    ScopedValue<DictChooser> chooser{DefaultChoosers().table, [](TSluDictImpl& impl, const DictChoice&) {
                                         return TDictItemArray{impl.FindByCode("12", {})};
                                     }};
};

TEST_P(ChangeHandlers, ReadTheNewValueBeforeTheFieldGetsIt)
{
    const Kind& kind = GetParam();
    Field& field = row[kind.field];
    const QString before = field.AsString();
    DataControl* control = nullptr;
    QStringList read;
    Show(kind.control(control, [&] {
        read << field.AsString();
        // The control keeps its input for the field: nothing was written on the way.
        EXPECT_EQ(control->Value(), field.Value());
    }));
    kind.change(*this);
    ASSERT_FALSE(read.isEmpty()) << "The handler never ran.";
    EXPECT_EQ(read.last(), kind.changed);
    EXPECT_EQ(field.AsString(), before) << "The field was written before the control was left.";

    Press(Qt::Key_Tab);
    EXPECT_EQ(field.AsString(), kind.changed);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfControl, ChangeHandlers, testing::ValuesIn(kKinds),
                         [](const auto& info) {
                             QString name = info.param.name;
                             return name.replace(' ', '_').toStdString();
                         });

} // namespace
