/*
 * Lists the rows of zasob in two browse forms and edits one row in a dialog. A list publishes the
 * chosen row's code and kind; the dialog follows that selection, loads the row by code, and lets
 * the kind decide which groups it offers, whether the name can be edited and whether deletion is
 * possible. After a save or a deletion the dialog invalidates what the dictionaries hold of zasob,
 * then closes if it stands alone, or refreshes its caller if it is embedded in a flow.
 */
#include "scheduling/forms/resources/resources.h"

#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"
#include "platform/postgres/database_error.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "scheduling/forms/resources/activities.h"
#include "scheduling/logic/resources.h"

using namespace ui;

namespace {

constexpr auto kKinds = "QOLT&T_ZASOBU";
constexpr auto kStaffKind = "OSO";
constexpr auto kPlaceKind = "MIE";

constexpr auto kOnlyAvailable = "Tylko dostępne";

} // namespace

// An empty or unrecognised kind falls through to the dictionary without a suffix. The list filters
// rely on this: clearing the kind brings back the full choice of groups.
QString ResourceGroupDictionary(const QString& kind)
{
    if (kind == kPlaceKind)
        return "QOLT&PT_ZASOBU^MIE";
    if (kind == kStaffKind)
        return "QOLT&PT_ZASOBU^OSO";
    return "QOLT&PT_ZASOBU";
}

// The dialog

void TfTerm_Zasob::Build()
{
    SetCaption("Dane zasobu");
    Query(R"sql(
        SELECT idk_zas, nazwa, nazwa_krotka, kod_mnem, stan_dostepn, typ, podtyp, zas_uzy, czy_predef, rowver
          FROM zasob WHERE idk_zas = :idkzas)sql")
        .Link("idkzas", Key{0})
        .UpdateByKey("idk_zas");
    // Same names and order as the Selects call of the lists, so that key 0 stays the code that the
    // query links to and key 1 the kind.
    FollowsSelection({"zasob/idk_zas", "zasob/typ"});
    // Deletion goes through the scheduling logic, by code. On a database error the user gets a
    // message, and the Abort that follows keeps the failure from passing as a completed deletion.
    datamgrMain.onDeleteData = [this] {
        try {
            TPF_Rezerwacje_FunDod::DeletePlaceResource(Field("idk_zas").AsString());
        } catch (const db::DatabaseError&) {
            TMessageBox::Error("Nie można usunąć zasobu.", "Błąd");
            throw Abort();
        }
    };

    // The code can be typed only while inserting, because the row is later loaded and updated by
    // it. The group combo starts from key 1, but the kind can change afterwards, so ApplyParams
    // and InitNewRecord set its dictionary again through group_.
    SetContent(Form{
        {"Kod:", Text{"idk_zas"}.UpperCase().Width(16).Required().InsertOnly()},
        {"Nazwa:", Text{"nazwa"}.Required().EnabledWhen([this] { return Kind() == kPlaceKind; })},
        {"Nazwa krótka:", Text{"nazwa_krotka"}.Required()},
        {"Grupa:", Combo{"podtyp", ResourceGroupDictionary(GetKeyValue(1).AsString())}.As(group_)},
        {"", Check{"stan_dostepn", "Czy dostępny"}.Values("D", "Z")},
        {"Personel:", Lookup{"zas_uzy", "QOLT&UZYTK"}.ReadOnly().VisibleWhen([this] { return Kind() == kStaffKind; })},
    });
    // The same condition guards call::kDelete in IsActivityCallEnabled; change both together, or
    // the button and the activity call will disagree.
    ActDelete.EnabledWhen([this] { return HasRow() && !IsInserting() && Field("typ") == kPlaceKind; });
}

Element TfTerm_Zasob::StandardButtons()
{
    return Row{Button{ActDelete}, Spacer{}, Button{ActAccept}.Primary(), Button{ActExit}.Cancels()};
}

// Without a loaded row the kind comes from key 1, so the conditions in the form can be evaluated
// before there is any data.
QString TfTerm_Zasob::Kind() const
{
    return HasRow() ? Field("typ").AsString() : GetKeyValue(1).AsString();
}

QString TfTerm_Zasob::GetFormTitle()
{
    // Inserting is tested first: a new resource is opened without a key, and would otherwise be
    // titled as if nothing were chosen.
    if (IsInserting())
        return "Nowy zasób";
    if (GetKeyValue(0).IsBlank() || !HasRow())
        return "Nie wybrano pozycji";
    return Markup("Zasób: <B>%1</B>", Field("nazwa").AsString());
}

bool TfTerm_Zasob::IsActivityCallEnabled(int code)
{
    if (code == call::kDelete)
        return HasRow() && !IsInserting() && Field("typ") == kPlaceKind;
    return TfABFDSetsDlg::IsActivityCallEnabled(code);
}

void TfTerm_Zasob::ApplyParams(const TStructuredData& params)
{
    // The base must take over the new parameters first, since the next line reads the kind from
    // the keys they set.
    TfABFDSetsDlg::ApplyParams(params);
    group_->SetDictId(ResourceGroupDictionary(GetKeyValue(1).AsString()));
}

// A new resource is a place, whatever the keys say, so the group combo is switched to the groups
// of places. The first group by name is preselected, or null if the dictionary has no entries.
void TfTerm_Zasob::InitNewRecord()
{
    group_->SetDictId(ResourceGroupDictionary(kPlaceKind));
    const TDictItemArray groups = Slu().GetDict(ResourceGroupDictionary(kPlaceKind)).GetItems(DictOrder::Name);
    dsetMain.Set({{"typ", kPlaceKind},
                  {"stan_dostepn", "D"},
                  {"czy_predef", "0"},
                  {"rowver", 0},
                  {"podtyp", groups.empty() ? Variant::Null() : Variant(groups.front().code)}});
    // Posted, so the focus moves only after the current handling of the new record has finished.
    Post([this] { Focus("idk_zas"); });
}

void TfTerm_Zasob::Validate()
{
    Require("idk_zas", "Brak kodu zasobu.");
    // Only an insert checks for a duplicate code; an existing row would find itself in the table
    // and be refused.
    if (IsInserting())
        Refuse(db::Exists(R"sql(SELECT 1 FROM zasob WHERE idk_zas = :0)sql", Field("idk_zas")), "idk_zas",
               "Zasób o podanym kodzie już istnieje.");
    Require("nazwa_krotka", "Brak nazwy krótkiej zasobu.");
    Require("nazwa", "Brak nazwy zasobu.");
}

// Fills the columns the user doesn't edit: kod_mnem mirrors the code, and rowver grows by one. A
// new record starts at 0 in InitNewRecord and so is stored with 1.
void TfTerm_Zasob::Correct()
{
    Field("kod_mnem") = Field("idk_zas").AsString();
    Field("rowver") = Field("rowver").AsInt() + 1;
}

void TfTerm_Zasob::AfterAccept()
{
    // Done before closing or refreshing, so that whoever reads the zasob dictionaries next gets
    // the saved name and group.
    Slu().InvalidateTable("zasob");
    if (!IsEmbedded()) {
        Close(ModalResult::Ok);
    } else if (HasFlow()) {
        Flow().RefreshCaller(CreateRefreshData({{"idk_zas", resultValue}}));
    }
}

// Staff and predefined resources are turned away with a message before the base class is asked to
// delete. The check of czy_predef exists only here: the button stays enabled for a predefined
// place, and the user learns the reason on pressing it.
void TfTerm_Zasob::ActDeleteExecute()
{
    if (Field("typ") == kStaffKind) {
        TMessageBox::Info("Nie można usunąć zasobu personelu.");
        return;
    }
    if (Field("czy_predef") == "1") {
        TMessageBox::Info("Nie można usunąć zasobu predefiniowanego.");
        return;
    }
    TfABFDSetsDlg::ActDeleteExecute();
    Slu().InvalidateTable("zasob");
    if (!IsEmbedded())
        Close(ModalResult::Ok);
    else if (HasFlow())
        Post([] { Flow().RefreshCaller(); });
}

// The lists

void TfTerm_Zasoby::Build()
{
    SetCaption("Przegląd zasobów");
    // ORDER BY has to stay on a line of its own: the --WHERE_PHRASE marker is an SQL comment up to
    // the end of its line.
    Query(R"sql(SELECT idk_zas, nazwa_krotka, nazwa, typ, podtyp, stan_dostepn FROM zasob --WHERE_PHRASE
                 ORDER BY upper(nazwa))sql");
    Selects({"zasob/idk_zas", "zasob/typ"});
    // Choosing a kind narrows the group combo to that kind's groups through group_.
    SetFilter(Fields{
        {"Kod:", Text{"_U_idk_zas__LIKE"}.UpperCase()},
        {"Nazwa:", Text{"_U_nazwa__LIKE"}.UpperCase()},
        {"Rodzaj:", Combo{"typ__EQ", kKinds}.AllowEmpty().OnChange([this] {
             group_->SetDictId(ResourceGroupDictionary(Filter("typ__EQ").AsString()));
         })},
        {"Grupa:", Combo{"podtyp__EQ", "QOLT&PT_ZASOBU"}.AllowEmpty().As(group_)},
        Check{"tylko_dostepne", kOnlyAvailable}.Where("stan_dostepn = 'D'"),
    });
    SetContent(Grid{
        {"idk_zas", 18, "Kod"},
        {"nazwa_krotka", 18, "Nazwa krótka"},
        {"nazwa", 46, "Nazwa"},
        {"typ", 8, "Rodzaj", kKinds},
        {"podtyp", 12, "Grupa", "QOLT&PT_ZASOBU"},
        {"stan_dostepn", 11, "Czy dostępny", Tick{"D", "Z"}},
    }
                   .Proportional());
    // Set before ApplyFilter, so the first load already leaves out the unavailable resources.
    Filter("tylko_dostepne") = true;
    ApplyFilter();
}

void TfTerm_Zasoby1::Build()
{
    SetCaption("Lista zasobów");
    // The join yields one row for each ter_sz_grafik row of a resource, so one with three of them
    // would appear three times without DISTINCT. The upper-case name is selected as porzadek
    // because PostgreSQL lets a SELECT DISTINCT sort only by expressions in its select list.
    Query(R"sql(
        SELECT DISTINCT z.idk_zas, z.nazwa, z.typ, z.podtyp, z.stan_dostepn, upper(z.nazwa) AS porzadek
          FROM zasob z LEFT JOIN ter_sz_grafik g ON g.idk_zas = z.idk_zas --WHERE_PHRASE
         ORDER BY porzadek)sql");
    Selects({"zasob/idk_zas", "zasob/typ"});
    // The templates check asks for more than a ter_sz_grafik row: the template needs an entry, and
    // that entry a row in ter_szgrwp_rwyd. A resource whose templates are all empty is therefore
    // hidden while the box is ticked.
    SetFilter(Fields{
        {"Nazwa:", Text{"_U_z.nazwa__LIKE"}.UpperCase()},
        {"Rodzaj:", Combo{"typ__EQ", kKinds}.AllowEmpty().OnChange([this] {
             group_->SetDictId(ResourceGroupDictionary(Filter("typ__EQ").AsString()));
         })},
        {"Grupa:", Combo{"podtyp__EQ", "QOLT&PT_ZASOBU"}.AllowEmpty().As(group_)},
        Check{"tylko_dostepne", kOnlyAvailable}.Where("z.stan_dostepn = 'D'"),
        Check{"tylko_z_szablonami", "Tylko posiadające szablony"}.Where(R"frag(EXISTS (
            SELECT 1 FROM ter_sz_grafik t JOIN ter_sz_grafwpis w USING (id_sz_grafiku)
                     JOIN ter_szgrwp_rwyd r USING (id_sz_wpisu_graf)
             WHERE t.idk_zas = z.idk_zas))frag"),
    });
    SetContent(Grid{
        {"idk_zas", 18, "Kod"},
        {"nazwa", 55, "Nazwa"},
        {"podtyp", 15, "Grupa", "QOLT&PT_ZASOBU"},
        {"stan_dostepn", 12, "Czy dostępny", Tick{"D", "Z"}},
    }
                   .Proportional()
                   .OnActivate([this] {
                       if (HasRow())
                           Flow().RunCallable(resource_activity::kResourceData, this);
                   }));
    // Both restrictions are on from the start; clearing the second one shows resources without
    // templates, which the left join keeps.
    Filter("tylko_dostepne") = true;
    Filter("tylko_z_szablonami") = true;
    ApplyFilter();
}

QString TfTerm_Zasoby1::GetSelectionTitle()
{
    return HasRow() ? Markup("Szablony: <B>%1</B>", Field("nazwa").AsString()) : "Nie wybrano pozycji";
}

bool TfTerm_Zasoby1::IsActivityCallEnabled(int code)
{
    // The resource's data can be opened only from a row, as that activity needs the code and kind
    // of the selection.
    if (code == resource_activity::kResourceData)
        return HasRow();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}
