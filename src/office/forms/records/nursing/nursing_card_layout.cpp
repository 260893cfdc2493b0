/*
 * Builds the pages of the nursing card form, partly from tables of answers and partly by hand.
 * AnswerPage walks a page's groups, questions and answers, and Control turns each answer into the
 * control that edits its column; FirstPage uses the same Control for the insurance answers.
 * Controls are tied to columns by name, and the predicates and actions given to them run later
 * against the form's fields. The grids of diseases, drugs and housemates read detail datasets of
 * their own, while the clearing and excluding of answers is set up in SetUpRules.
 */
#include "office/forms/records/nursing/nursing_card.h"

#include "dictionaries/controls/words.h"
#include "office/prints/records/card_answers.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

// Indexed by the role number that DiseaseList gets, so the order must match the roles 0, 1 and 2
// of diseases_.
const char* const kDiseaseTitles[] = {"Choroby zasadnicze", "Choroby współistniejące", "Przebyte choroby"};

} // namespace

// Picks the control by the answer's kind and binds it to the answer's column. Text, Number and
// Date pass through the dependent helper and can be greyed out by a flag; the other kinds ignore
// enabledBy here.
Element TfKartaOpiekiPiel::Control(const CardAnswer& answer)
{
    const auto dependent = [this, &answer](auto word) {
        if (!answer.enabledBy)
            return Element(word);
        // The flag's name and the inversion are copied, because the predicate outlives this call
        // and must not hold on to the answer. With inverted false the control is enabled while the
        // flag is true; with inverted true, while it is false. SetUpRules clears the column under
        // exactly the opposite condition, so the two tests must change together.
        const QString flag = answer.enabledBy;
        const bool inverted = answer.inverted;
        return Element(word.EnabledWhen([this, flag, inverted] { return Field(flag).AsBool() != inverted; }));
    };
    switch (answer.kind) {
    case AnswerKind::Tick: return Check{answer.column, answer.caption};
    case AnswerKind::Pair:
        return Row{Check{answer.column, answer.caption}, Check{answer.secondField, answer.secondCaption}};
    case AnswerKind::Letters: {
        Elements boxes;
        // The boxes share one column and each stands for its own letter, with an empty value when
        // unticked. With the letters A and B, ticking B puts B in the column, so A no longer
        // matches.
        for (const LetterChoice& choice : answer.letters)
            boxes.push_back(Check{answer.column, choice.caption}.Values(choice.letter, {}));
        return Row{boxes};
    }
    case AnswerKind::Text: return dependent(Text{answer.column});
    case AnswerKind::Memo: return Memo{answer.column}.Lines(3).Stretch();
    case AnswerKind::Number: return dependent(Number{answer.column}.Decimals(answer.decimals).Width(6));
    // Date leaves the switch and is built below it, so that the function ends in a return whatever
    // the kind.
    case AnswerKind::Date: break;
    }
    return dependent(Date{answer.column});
}

// Lays out one page of the answer table and then adds the lists that the table does not describe.
// The index must be a valid position in AnswerPages, since it is not checked here.
Element TfKartaOpiekiPiel::AnswerPage(int index)
{
    const CardPage& page = nursing_card::AnswerPages()[size_t(index)];
    Elements groups;
    for (const AnswerGroup& group : page.groups) {
        std::vector<FormLine> lines;
        // A line without a heading goes on under the answers of the line above.
        const bool headed = std::any_of(group.questions.begin(), group.questions.end(),
                                        [](const Question& question) { return *question.heading != 0; });
        for (const Question& question : group.questions) {
            Elements cells;
            for (const CardAnswer& answer : question.answers) {
                // Tick and Pair show their caption on the box itself, so a label as well would
                // print it twice. The caption is tested by its first character and therefore has
                // to be a string, empty if there is none, not a null pointer.
                if (*answer.caption && answer.kind != AnswerKind::Tick && answer.kind != AnswerKind::Pair)
                    cells.push_back(Label{answer.caption});
                cells.push_back(Control(answer));
            }
            // A memo stretches over the free width of the row. A row without one gets a spacer at
            // its end, which takes up that width in place of the fields.
            const bool wide = std::any_of(question.answers.begin(), question.answers.end(),
                                          [](const CardAnswer& answer) { return answer.kind == AnswerKind::Memo; });
            if (!wide)
                cells.push_back(Spacer{});
            const Element row = Row{cells};
            // Once one question of the group has a heading, the others also take the two-part
            // line, with an empty heading where they have none.
            lines.push_back(headed ? FormLine{question.heading, row} : FormLine{row});
        }
        groups.push_back(Group{group.title, Form{lines}});
    }
    // The lists that stand beside the answers of their page.
    if (index == 0) {
        // The places are counted from the front of the groups taken from the table, so this page
        // needs at least two of them. Groups G0, G1, G2 become G0, G1, the measurement date, G2,
        // and the disease lists follow. Reordering the table moves this row to other neighbours.
        groups.insert(groups.begin() + 2,
                      Row{Form{{"Data pomiaru:", Date{"stan_zdr_data_pomiaru_antrop"}.ReadOnly()}}, Spacer{}});
        groups.push_back(DiseaseList(0));
        groups.push_back(DiseaseList(1));
    } else if (index == 1) {
        groups.push_back(DiseaseList(2));
        // The ticks choose among the patient's constant drugs and end up as rows of the card,
        // while the memo beside them is an ordinary text column of the card.
        groups.push_back(
            Group{"Przyjmowane leki", Row{Column{Label{"Z ostatnich 3 miesięcy historii leków stałych:"},
                                                 Grid{Col{"czy_wybrane", 3, "", Tick{}}.Editable(),
                                                      {"nazwa", 40, "Nazwa"},
                                                      {"opis", 30, "Dawkowanie i podanie"}}
                                                     .Source(drugs_.source)
                                                     .PostAtOnce()
                                                     .WhenEmpty("Brak leków stałych.")}
                                              .Stretch(),
                                          Fields{{"Inne:", Memo{"stan_zdr_leki_stale"}.Lines(3)}}.Stretch()}});
    } else if (index == 2) {
        // Goes in as the second group, so the page needs at least one from the table. Changing the
        // count runs HousematesCounted, which adds or removes rows of the grid below it; the
        // button in the name cell fills the row from the patient register.
        groups.insert(groups.begin() + 1,
                      Group{"Osoby współzamieszkujące",
                            Column{Form{{"Liczba:", Row{Number{"war_byt_liczba_osob"}.Width(4), Spacer{}}}},
                                   Grid{Col{"nazwisko", 30, "Nazwisko i imię"}.Editor(
                                            ButtonText{"nazwisko", [this] { ChooseHousemate(); }}),
                                        Col{"data_ur", 12, "Data ur."}.Editable(),
                                        Col{"stopien_pokrew", 20, "Stopień pokrewieństwa"}.Editable()}
                                       .Source(persons_.source)
                                       .PostAtOnce()
                                       .WhenEmpty("Brak osób współzamieszkujących.")}});
    }
    return Scroll{Column{groups}};
}

// One list of diseases to tick, with a memo for those not on the list. The role selects the title,
// the dataset and the memo's column, and must be 0, 1 or 2.
Element TfKartaOpiekiPiel::DiseaseList(int role)
{
    // The action writes into the column that the memo beside the list shows, so this choice of
    // name and the one for the memo below have to stay the same.
    Action& add = AddAction("Dodaj ze słownika...", [this, role] {
        AddDiseaseTo(role == 0 ? "stan_zdr_chor_zas" : role == 1 ? "stan_zdr_chor_wspol" : "stan_zdr_chor_przeb");
    });
    add.Icon("list-add").EnabledWhen([this] { return Allows(Op::Edit); });
    const char* memo = role == 0 ? "stan_zdr_chor_zas" : role == 1 ? "stan_zdr_chor_wspol" : "stan_zdr_chor_przeb";
    return Group{
        kDiseaseTitles[role],
        Row{Column{Label{role == 2 ? "Z historii rozpoznań:" : "Z chorób przewlekłych:"},
                   Grid{Col{"czy_wybrane", 3, "", Tick{}}.Editable(), {"kod_ch", 8, "Kod"}, {"nazwa", 40, "Nazwa"}}
                       .Source(diseases_[size_t(role)].source)
                       .PostAtOnce()
                       .WhenEmpty("Brak chorób do wyboru.")}
                .Stretch(),
            Fields{{"Inne:", Row{Memo{memo}.Lines(3).Stretch(),
                                 role == 2 ? Element(Spacer{}) : Element(Button{add}.IconOnly())}}}
                .Stretch()}};
}

// Lays out the insurance basis, the carer, the institution and the declared doctor and nurse.
// Validate opens this page when the doctor or the nurse is missing.
Element TfKartaOpiekiPiel::FirstPage()
{
    Action& carer = AddAction(". . .", [this] { ChooseCarer(); });
    carer.Hint("Wybierz z kartoteki...").EnabledWhen([this] { return Allows(Op::Edit); });
    Action& institution = AddAction(". . .", [this] { ChooseInstitution(); });
    institution.Hint("Wybierz ze słownika...").EnabledWhen([this] { return Allows(Op::Edit); });
    // Emptying the id is enough: its change handler, InstitutionChanged, then blanks the
    // institution's name, address and telephone on the card.
    Action& clear = AddAction("Wyczyść", [this] { Field("opiekun_id_inst") = Variant::Null(); });
    clear.Icon("edit-clear").EnabledWhen([this] { return Allows(Op::Edit) && !Field("opiekun_id_inst").IsNull(); });
    // The answers are taken by position, the first five into the insurance group and the sixth
    // below it, so the table needs at least six in this order.
    const auto& first = nursing_card::FirstPageAnswers();
    Elements basis;
    for (size_t i = 0; i < 5; ++i)
        basis.push_back(Control(first[i]));
    return Column{
        Group{"Podstawa ubezpieczenia", Row{basis}},
        Control(first[5]),
        Group{"Osoba bezpośrednio opiekująca się świadczeniobiorcą",
              Form{
                  {"Nazwisko i imię:", Row{Text{"opiekun_nii"}.Stretch(), Button{carer}}},
                  {"Telefon:", Text{"opiekun_telefon"}, "Stopień pokrewieństwa:", Text{"opiekun_stopien_pokrew"}},
              }},
        Row{Fields{{"Pacjent", Memo{"dane_pacjenta"}.ReadOnly().Lines(5)}}.Stretch(),
            Fields{{"Instytucja opiekująca się świadczeniobiorcą",
                    Row{Memo{"dane_instytucji"}
                            .ReadOnly()
                            .Lines(5)
                            .OnKey([&institution](QKeyEvent& key) {
                                // The action runs for F2 alone, and its result tells whether the
                                // key was used up. Other keys give false and go on to the memo.
                                return key.key() == Qt::Key_F2 && institution.Execute();
                            })
                            .Stretch(),
                        Column{Button{institution}, Button{clear}.IconOnly(), Spacer{}}}}}
                .Stretch()},
        Row{Fields{{"Lekarz POZ", Memo{"dane_lekarza"}.ReadOnly().Lines(3)}}.Stretch(),
            Fields{{"Pielęgniarka POZ", Memo{"dane_pielegniarki"}.ReadOnly().Lines(3)}}.Stretch()},
        Spacer{},
    };
}

// Both halves read the same entries source, so the text follows the date selected on the left.
// Entries that EntryIsOwn does not accept can be read but not changed.
Element TfKartaOpiekiPiel::EntriesPage()
{
    return Split{
        Fields{
            {"Data:", Grid{{"data_wpisu", 16, "Data"}}.Source(entries_.source).NoTitles().WhenEmpty("Brak wpisów.")}},
        Fields{{"Opis:", Memo{"opis"}.Source(entries_.source).ReadOnlyWhen([this] { return !EntryIsOwn(); })}}.Stretch(
            3),
    };
}

Element TfKartaOpiekiPiel::StandardButtons()
{
    return Row{Spacer{}, Button{ActAccept}.Primary().Default(), Button{ActExit}.Cancels()};
}
