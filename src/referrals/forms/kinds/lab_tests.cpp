/*
 * Edits a laboratory referral whose core is the list tests_, filled test by test or replaced by a
 * stored scheme. Each path that changes the list ends in RecomputeRecommendations, which rebuilds
 * the recommendations from the rows. The schemes are offered by the button schemes_, whose
 * selected id decides what can be edited or deleted, with 0 for none. The count of executions
 * governs the date and frequency of a repeated referral.
 */
#include "referrals/forms/kinds/lab_tests.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "forms/base/opening.h"
#include "forms/controls/touch_button.h"
#include "office/forms/standard_texts/pickers.h"
#include "office/logic/default_institution.h"
#include "office/logic/test_catalogue.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/scoped.h"
#include "referrals/forms/kinds/scheme_dialog.h"
#include "referrals/logic/lab_schemes.h"
#include "referrals/prints/lab_tests_print.h"

#include <QKeyEvent>

using namespace ui;

TfSkierowanieBadanieLab::TfSkierowanieBadanieLab()
    : TfSkierowanieBase(*TPF_Skierowania_FunDod::FindReferralKind("BLXXX"))
{
}

void TfSkierowanieBadanieLab::Build()
{
    Query(R"sql(
        SELECT s.id_skier, s.nr_umowy, s.status, s.id_inst_do, s.liczba_wyk, s.data_wyk_do, s.czestosc_wyk,
               skier_tekst(s.id_skier, 'UWG') AS uwagi,
               skier_tekst(s.id_skier, 'ZLC') AS zalecenia
          FROM skierowanie s
         WHERE s.id_skier = :idskier)sql")
        .Link("idskier", Key{0});
    Query(tests_, R"sql(
        SELECT b.nazwa, b.zalecenia, s.id_badania, s.id_skier
          FROM skier_badania_lab s JOIN badania_lab b USING (id_badania)
         WHERE s.id_skier = :idskier
         ORDER BY upper(b.nazwa))sql")
        .Link("idskier", Key{0});
    // Rows that AddTest appends never pass through the ORDER BY of the query, so the order by name
    // is also set on the list itself.
    tests_.SortBy("nazwa");
    // Of a test only id_badania is stored with the referral. The name and the recommendations in
    // tests_ come from the dictionary and serve the grid and RecomputeRecommendations.
    record = {
        .name = "Skierowanie do laboratorium",
        .columns = {"id_inst_do", "liczba_wyk", "data_wyk_do", "czestosc_wyk"},
        .texts = {{"uwagi", "UWG"}, {"zalecenia", "ZLC"}},
        .linkLists = {{&tests_, "skier_badania_lab", {"id_badania"}}},
    };

    const auto editable = [this] { return IsEditable(); };
    const bool preview = Param() == 1;
    Action& add = AddAction("Dodaj badanie", [this] { AddTests(); }).Hint("Dodaj badanie(a)").EnabledWhen(editable);
    Action& remove = AddAction("Usuń badanie", [this] { RemoveTest(); }).EnabledWhen([this] {
        return IsEditable() && !tests_.IsEmpty();
    });
    // The id 0 asks OpenSchemeEditor for a new scheme, made of the tests now in the list. An empty
    // list has nothing to store, so the action is off.
    Action& addScheme =
        AddAction("Dodaj schemat", [this] { OpenSchemeEditor(0); }).EnabledWhen([this] { return !tests_.IsEmpty(); });
    // Needs both a selected scheme and some tests, because the editor receives the current list
    // along with the scheme's id.
    Action& editScheme = AddAction("Edytuj schemat", [this] {
                             OpenSchemeEditor(schemes_->SelectedId());
                         }).EnabledWhen([this] { return schemes_->SelectedId() != 0 && !tests_.IsEmpty(); });
    Action& deleteScheme = AddAction("Usuń schemat", [this] { DeleteScheme(); }).EnabledWhen([this] {
        return schemes_->SelectedId() != 0;
    });
    // recommendations_ is set only when the memo below is built, so the action looks it up at the
    // time it runs.
    Action& templates = AddAction("Szablony zaleceń", [this] {
                            TPF_Gabinet_FunDod::PickStandardTextIntoMemo("ROZNE", *recommendations_);
                        }).EnabledWhen([this] { return MayWrite(); });
    // The handler reports F2 as handled only when it has opened the templates. Other keys,
    // modified F2 and the preview get false.
    const auto f2 = [this, &templates](QKeyEvent& key) {
        if (key.key() != Qt::Key_F2 || key.modifiers() != Qt::NoModifier || Param() == 1)
            return false;
        templates.Execute();
        return true;
    };

    // In the preview the whole column of buttons is left out, and schemes_ then stays null. The
    // date and the frequency open only for a count above 1, the same limit that ExecutionsChanged
    // applies.
    SetContent(Column{
        GeneralPart(),
        Form{{"Do laboratorium:", Lookup{"id_inst_do", "QOLT&INSTYTUCJA"}.Params("LAB").Named("edLaboratorium")}},
        Heading{"Badania"},
        Row{
            Grid{{"nazwa", 50, "Nazwa"}}
                .Source(tests_)
                .WhenEmpty("Brak wybranych badań")
                .Named("brwBadania")
                .Height(6)
                .Stretch(),
            preview ? Element()
                    : Element(Column{
                          Button{add},
                          Button{remove},
                          TouchButton{
                              "Schematy badań", {}, [this](const TouchButton::Item& item) { ChooseScheme(item.id); }}
                              .FixedCaption()
                              .As(schemes_)
                              .EnabledWhen(editable),
                          Button{addScheme},
                          Button{editScheme},
                          Button{deleteScheme},
                          Spacer{},
                      }),
        },
        Row{
            Column{Heading{"Uwagi"}, Memo{"uwagi"}.Lines(4)},
            Column{
                Heading{"Zalecenia"},
                Memo{"zalecenia"}.Lines(4).As(recommendations_).OnKey(f2),
                preview ? Element() : Element(Row{Spacer{}, Button{templates}.Hint("Szablony zaleceń")}),
            },
        },
        Group{"Skierowanie cykliczne",
              Form{{
                  "Liczba wykonań:",
                  Number{"liczba_wyk"}.Max(999).Width(5),
                  "Do dnia:",
                  Date{"data_wyk_do"}.EnabledWhen([this] { return Field("liczba_wyk").AsInt() > 1; }),
                  "Częstość:",
                  Suggest{"czestosc_wyk", "CZESTOSC_WYK_BADANIA"}.EnabledWhen(
                      [this] { return Field("liczba_wyk").AsInt() > 1; }),
              }}},
    });
}

void TfSkierowanieBadanieLab::IntActInitiateExecute()
{
    Field("liczba_wyk").onChange = [this] { ExecutionsChanged(); };
    // The button exists only outside the preview, so there may be no list to fill. No scheme is
    // selected at the start.
    if (schemes_)
        LoadSchemeList(0);
}

void TfSkierowanieBadanieLab::NewDataDefaults()
{
    TfSkierowanieBase::NewDataDefaults();
    // With no default laboratory the field stays blank, and ValidateKind later asks about it.
    if (const int laboratory = TPF_Gabinet_FunDod::GetDefaultInstitutionOfType("LAB"))
        Field("id_inst_do") = laboratory;
}

void TfSkierowanieBadanieLab::ValidateKind()
{
    // An empty list refuses the referral, while a missing laboratory only raises a question that
    // the doctor may accept.
    Refuse(tests_.IsEmpty(), "brwBadania", "Brak wybranych badań laboratoryjnych.");
    AskIf(Field("id_inst_do").IsBlank(), "id_inst_do", "Nie wybrano laboratorium docelowego.\r\nKontynuować?");
}

// Tests already listed are skipped. With 5 and 8 in the list, choosing 8 and 9 adds only 9.
void TfSkierowanieBadanieLab::AddTests()
{
    const QStringList chosen = Slu().ChooseItemsToList("QOLT&BADANIE_LAB");
    for (const QString& id : chosen)
        if (!tests_.Locate("id_badania", id.toInt()))
            AddTest(id.toInt());
    // Done once after the loop, since it reads the whole list and would otherwise repeat the work
    // for each test.
    RecomputeRecommendations();
}

// Appends one test without looking for duplicates and without touching the recommendations. Both
// are left to the callers.
void TfSkierowanieBadanieLab::AddTest(int test)
{
    const auto found = db::FirstRow(R"sql(SELECT nazwa, zalecenia FROM badania_lab WHERE id_badania = :0)sql", test);
    // An id that the dictionary does not know adds no row, so the grid never gets a nameless test
    // from here.
    if (!found)
        return;
    tests_.AppendRow({{"id_badania", test},
                      {"id_skier", GetReferralId()},
                      {"nazwa", (*found)["nazwa"]},
                      {"zalecenia", (*found)["zalecenia"]}});
    MarkModified();
}

void TfSkierowanieBadanieLab::RemoveTest()
{
    if (tests_.IsEmpty())
        return;
    // Deletes the row on which the list stands. The recommendations are rebuilt afterwards, so
    // that the text of the removed test goes with it.
    tests_.Delete();
    MarkModified();
    RecomputeRecommendations();
}

// Replaces the whole field with the joined texts of the current tests. Anything typed into it by
// hand is lost on the next change of the list.
void TfSkierowanieBadanieLab::RecomputeRecommendations()
{
    std::vector<QString> texts;
    for (const DataRow row : tests_)
        texts.push_back(row["zalecenia"].AsString());
    // The master record must be in edit state before its field is written.
    Master().Edit();
    Field("zalecenia") = TPF_Skierowania_FunDod::JoinRecommendations(texts);
}

// Keeps the three fields of the cycle consistent. A count of 3 leaves them alone, while 1 clears
// the count, the date and the frequency. When all three are empty already, there is nothing to do
// and the method returns.
void TfSkierowanieBadanieLab::ExecutionsChanged()
{
    // A single execution is no cycle.
    if (Field("liczba_wyk").AsInt() > 1 ||
        (Field("liczba_wyk").IsNull() && Field("data_wyk_do").IsNull() && Field("czestosc_wyk").IsBlank()))
        return;
    // The date and the frequency cannot be reached at such a count, so values left in them would
    // be saved unseen.
    Field("liczba_wyk") = Variant();
    Field("data_wyk_do") = Variant();
    Field("czestosc_wyk") = Variant();
}

// The scheme replaces the list and is not merged into it, so tests added by hand before are
// dropped.
void TfSkierowanieBadanieLab::ChooseScheme(int scheme)
{
    Master().Edit();
    {
        tests_.DisableControls();
        // The guard turns the controls on again at the end of the block, also when reading a
        // scheme or a test throws.
        const Finally enable([this] { tests_.EnableControls(); });
        tests_.DeleteAll();
        for (const int test : LabScheme::TestsOf(scheme))
            AddTest(test);
    }
    RecomputeRecommendations();
    // Marks the scheme as the current one, which is what the edit and delete actions work on.
    schemes_->SelectById(scheme);
}

// Refills the button with the schemes listed for the current user and selects the given one, or
// none for 0.
void TfSkierowanieBadanieLab::LoadSchemeList(int chosen)
{
    schemes_->items.clear();
    for (const LabScheme& scheme : LabScheme::ListFor(AppCtxGeneral().GetUserId()))
        schemes_->items.push_back({.id = scheme.id_schematu,
                                   .name = scheme.nazwa,
                                   .description = Markup("<B>%1</B><BR>%2", scheme.nazwa, scheme.tests)});
    // Ten schemes are shown without a filter, and from the eleventh on it appears.
    schemes_->showFilter = schemes_->items.size() > 10;
    schemes_->SelectById(chosen);
}

void TfSkierowanieBadanieLab::OpenSchemeEditor(int scheme)
{
    if (tests_.IsEmpty()) {
        TMessageBox::Info("Brak wybranych badań laboratoryjnych.");
        return;
    }
    std::vector<int> ids;
    for (const DataRow row : tests_)
        ids.push_back(row["id_badania"].AsInt());
    // The form opens as new for 0 and as an edit otherwise. The ids of the tests on the referral
    // travel in extras, so the scheme can take over the list as it stands.
    const FormResult saved = ShowModalEx<TfSchematBadanLab>({.keys = {scheme},
                                                             .start = scheme ? Op::Edit : Op::New,
                                                             .allow = {Op::New, Op::Edit},
                                                             .extras = {Variant(ids)}});
    // The form returns the id of the saved scheme. When it was closed without saving, the list and
    // its selection stay as they were.
    if (saved && !saved.value.IsBlank())
        LoadSchemeList(saved.value.AsInt());
}

void TfSkierowanieBadanieLab::DeleteScheme()
{
    if (!TMessageBox::ConfirmWarning("Czy na pewno usunąć schemat badań laboratoryjnych?"))
        return;
    TSchematBadanLab::Delete(schemes_->SelectedId());
    // The deleted id must not stay selected. Reloading with 0 also disables the edit and delete
    // actions.
    LoadSchemeList(0);
}

std::unique_ptr<TqrRapBaseClear> TfSkierowanieBadanieLab::CreatePrintout(PrintFormat format)
{
    return PrintoutOnPaper<TrSkierowanieBadanieLab>(GetReferralId(), format);
}
