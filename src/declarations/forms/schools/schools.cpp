/*
 * Shows the dictionary of schools as a filtered list and, below it, edits the selected school with
 * its school types and pupil types. The list publishes the selected id_szkoly, the lower form
 * follows it, and both detail tables are linked to the school by the same column. Picking a
 * locality fills in the fields that depend on it. Validate checks the school first and then both
 * tables, opening the tab at fault, while Correct brings the stored values into one shape.
 * Accepting or deleting drops the cached dictionary and refreshes the list.
 */
#include "declarations/forms/schools/schools.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/identifiers.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "patients/logic/identity.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"

#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>

using namespace ui;

namespace {

// The values serve as tab indexes, so their order has to match the tabs put together in
// TfMsSzkoly_ed_aux::Build.
enum SchoolTab { kDataTab, kTypesTab, kPupilsTab };

/// Nothing but blanks and dashes counts as no number.
bool HoldsDigits(const Variant& value)
{
    // Looks for one character that is neither a blank nor a dash. "- -" gives false and "12-345"
    // true, but letters give true as well, so the content still needs its own check.
    return value.AsString().contains(QRegularExpression("[^ -]"));
}

} // namespace

void TfMsSzkoly_ed::Build()
{
    SetCaption("Słownik szkół");
    // The ORDER BY has to stay on a new line: the double dash makes the rest of its line an SQL
    // comment.
    Query(R"sql(SELECT * FROM ms_szkola --WHERE_PHRASE
                 ORDER BY id_szkoly)sql");
    // The lower form follows the selection under this very name, so the two have to be changed
    // together.
    Selects({"MS_SZKOLY_ED/id_szkoly"});
    filterOnTop = true;
    SetFilter(Row{"REGON:", Text{"REGON__LIKE"}.Digits().Width(14), "NIP:", Text{"NIP__LIKE"}.Only("0123456789-").Width(13),
                  "Nazwa szkoły:", Text{"_U_NAZWA__LIKE"}.Stretch(2), "Miejscowość:", Text{"_U_MIASTO__LIKE"}.Stretch(),
                  "Ulica:", Text{"_U_ULICA__LIKE"}.Stretch(), Check{"aktywne", "Tylko aktualne"}.Where("(st_aktual = 'A')")});
    SetContent(Grid{
        {"nip", 13, "NIP"},
        {"regon", 14, "Regon"},
        {"nazwa", 32, "Nazwa szkoły"},
        {"rodzaj", 14, "Rodzaj", "QOLT&SL_RODZAJ_SZKOL"},
        {"kod_poczt", 7, "Kod pocztowy"},
        {"miasto", 16, "Miejscowość"},
        {"ulica", 18, "Ulica"},
        {"nr_domu", 6, "Numer domu"},
        {"nr_lokalu", 6, "Numer lokalu"},
        {"telefon", 12, "Telefon"},
        {"fax", 12, "Faks"},
        {"email", 18, "E-mail"},
        {"st_aktual", 10, "Status aktualności", "QOLT&ST_AKTUAL"},
        GridColumn{"m_mod", 16, "Data modyfikacji"}.Format("yyyy-mm-dd hh:nn"),
    }
                   .WhenEmpty("Brak szkół spełniających warunki."));
}

// The tick is set before the filter is applied, so the first list already leaves out schools whose
// status is not "A".
void TfMsSzkoly_ed::IntActInitiateExecute()
{
    Filter("aktywne") = true;
    ApplyFilter();
}

void TfMsSzkoly_ed_aux::Build()
{
    SetCaption("Szkoły");
    // The row comes from the key that the list's selection supplies; a new school takes its id
    // from the sequence.
    Query(R"sql(
        SELECT id_szkoly, nip, regon, nazwa, rodzaj, kod_gminy, kod_poczt, miasto, kod_miasta, ulica, nr_domu, nr_lokalu,
               telefon, fax, email, st_aktual, m_mod
          FROM ms_szkola WHERE id_szkoly = :id_szkoly)sql")
        .Link("id_szkoly", Key{0})
        .Id("id_szkoly", "sysdbsequence");
    Query(types_, R"sql(
        SELECT kod_typu_szkoly, id_szkoly, maks_klasa, st_aktual, m_mod FROM ms_szk_tszkoly
         WHERE id_szkoly = :id_szkoly ORDER BY kod_typu_szkoly)sql")
        .Link("id_szkoly", "id_szkoly", "id_szkoly");
    Query(pupils_, R"sql(
        SELECT typ_podop, id_szkoly, st_aktual, m_mod FROM ms_szk_tpodop
         WHERE id_szkoly = :id_szkoly ORDER BY typ_podop)sql")
        .Link("id_szkoly", "id_szkoly", "id_szkoly");
    // Rows of the detail tables get their modification time whenever they are posted. The lambda
    // copies the pointer, which stays good after the loop because both details are members.
    for (Detail* detail : {&types_, &pupils_})
        detail->beforePost = [detail] { (*detail)["m_mod"] = Now(); };
    FollowsSelection({"MS_SZKOLY_ED/id_szkoly"});
    Field("kod_miasta").onChange = [this] { LocalityChanged(); };

    // Sets tabs_, which ActNewExecute, RefuseOnTab and Validate use without a null check.
    SetContent(Tabs{{"&1. Dane szkoły", SchoolData()}, {"&2. Typ szkoły", TypesOfSchool()},
                    {"&3. Typ podopiecznego", PupilTypes()}}
                   .As(tabs_));
}

Element TfMsSzkoly_ed_aux::SchoolData()
{
    constexpr auto kDigits = "0123456789";
    // The commune is read-only and the locality's name is plain field text, since LocalityChanged
    // derives both from the chosen locality. Typing them by hand could make them disagree with its
    // code.
    return Form{
        {"REGON:", Text{"regon"}.Only(kDigits).MaxLength(14).Required(), "NIP:", Text{"nip"}.Only(kDigits + QString("-")).MaxLength(13)},
        {"Nazwa szkoły:", Text{"nazwa"}.Required()},
        {"Rodzaj:", Combo{"rodzaj", "QOLT&SL_RODZAJ_SZKOL"}.Required(), "",
         Check{"st_aktual", "Aktualne:"}.Values("A", "N")},
        {"Ulica:", Text{"ulica"}.Required(), "Nr domu / lokalu:",
         Row{Text{"nr_domu"}.Required().Width(6), "/", Text{"nr_lokalu"}.Width(6)}},
        {"Kod pocztowy:", Text{"kod_poczt"}.Only(kDigits + QString("-")).MaxLength(6),
         "Miejscowość:", Lookup{"kod_miasta", "QOLT&MIEJSC"}.Required()},
        {"Gmina:", Lookup{"kod_gminy", "QOLT&TERYT"}.Required().ReadOnlyWhen([] { return true; }), "Nazwa miejscowości:",
         FieldText{"miasto"}},
        {"Telefon:", Text{"telefon"}, "Faks:", Text{"fax"}},
        {"E-mail:", Text{"email"}},
    };
}

// Builds the grid and buttons for either detail table. The lambdas keep a reference to rows, so it
// has to live as long as the form, as the two members do. An empty fill means that a new row needs
// no further defaults.
Element TfMsSzkoly_ed_aux::DetailTable(Detail& rows, std::vector<Col> columns, const QString& what,
                                       const std::function<void()>& fill)
{
    // Rows can be changed only if the form permits New or Edit and there is a school for them to
    // belong to.
    const auto editable = [this] { return GetOperations().HasAny(Op::New | Op::Edit) && HasRow(); };
    // Copied out because columns is gone when the button is pressed. A new row puts the focus
    // here, for instance on kod_typu_szkoly in the table of school types.
    const QString first = columns.front().field;
    Action& add = AddAction("Dodaj", [&rows, fill, first] {
                      // Append comes first, as the assignments after it go to the row that is
                      // current at that moment.
                      rows.Append();
                      rows["st_aktual"] = "A";
                      if (fill)
                          fill();
                      rows[first].FocusControl();
                  })
                      .Icon("list-add")
                      .Hint("Dodaj " + what)
                      .EnabledWhen(editable);
    // Removing also needs a row to remove, so the button is off for an empty table.
    Action& remove = AddAction("Usuń", [&rows] { rows.Delete(); })
                         .Icon("list-remove")
                         .Hint("Usuń " + what)
                         .EnabledWhen([=, &rows] { return editable() && !rows.IsEmpty(); });
    return Column{Grid{columns}.Source(rows).ReadOnlyWhen([=] { return !editable(); }), Row{add, remove, Spacer{}}};
}

Element TfMsSzkoly_ed_aux::TypesOfSchool()
{
    // A new type starts with 0 as its highest class, which is within the 0 to 9 that Validate
    // accepts and does not count as blank.
    return DetailTable(types_,
                       {Col{"kod_typu_szkoly", 10, "Kod typu szkoły", "QOLT&MS_TYP_SZKOLY"}.Editable(),
                        Col{"maks_klasa", 10, "Maksymalny numer klasy"}.Editable(),
                        Col{"st_aktual", 12, "Status aktualności", "QOLT&ST_AKTUAL"}.Editable()},
                       "typ szkoły", [this] { types_["maks_klasa"] = 0; });
}

Element TfMsSzkoly_ed_aux::PupilTypes()
{
    return DetailTable(pupils_,
                       {Col{"typ_podop", 24, "Kod typu podopiecznego", "QOLT&POZ_TYP_PODOP"}.Editable(),
                        Col{"st_aktual", 12, "Status aktualności", "QOLT&ST_AKTUAL"}.Editable()},
                       "typ podopiecznego", {});
}

// A new record is announced as such even when its name is already filled in. The name is escaped
// so that characters such as "<" in it are not read as markup.
QString TfMsSzkoly_ed_aux::GetFormTitle()
{
    if (IsInserting())
        return "Nowa pozycja";
    return Field("nazwa").IsNull() ? "Brak pozycji" : EscapeMarkup(Field("nazwa").AsString());
}

void TfMsSzkoly_ed_aux::InitNewRecord()
{
    Field("st_aktual") = "A";
    Field("m_mod") = Now();
}

// Goes to the first tab, so that a new school does not begin on a detail table left open earlier.
void TfMsSzkoly_ed_aux::ActNewExecute()
{
    TfABFDSetsDlg::ActNewExecute();
    tabs_->setCurrentIndex(kDataTab);
}

void TfMsSzkoly_ed_aux::LocalityChanged()
{
    // The field may also change without the user editing, and then the stored name and commune
    // must not be overwritten.
    if (GetFormMode() != fmodeEdit && GetFormMode() != fmodeInsert)
        return;
    Field("miasto") = Slu().GetItemName("QOLT&MIEJSC", Field("kod_miasta").AsString());
    // The commune is looked up by the locality's code, not by its name, which several places may
    // share. Should it come out blank, Validate refuses the record.
    Field("kod_gminy") =
        db::Scalar(R"sql(SELECT kod_gminy FROM miejscowosc WHERE kod_miejsc = :0)sql", Field("kod_miasta"));
}

void TfMsSzkoly_ed_aux::RefuseOnTab(bool wrong, int tab, const QString& control, const QString& message)
{
    if (!wrong)
        return;
    // The tab is opened before the refusal, since a control on a hidden page cannot take the
    // focus. The detail checks pass no control and show just the message.
    tabs_->setCurrentIndex(tab);
    if (control.isEmpty())
        Refuse(true, message);
    Refuse(true, control, message);
}

void TfMsSzkoly_ed_aux::Validate()
{
    // Text made of blanks alone counts as missing. These checks run before those of format, so an
    // empty field is reported as missing and not as malformed.
    const auto blank = [this](const char* field) { return Field(field).AsString().trimmed().isEmpty(); };
    RefuseOnTab(blank("regon"), kDataTab, "regon", "Brak numeru REGON");
    RefuseOnTab(blank("nazwa"), kDataTab, "nazwa", "Brak nazwy szkoły");
    RefuseOnTab(blank("rodzaj"), kDataTab, "rodzaj", "Brak rodzaju szkoły");
    RefuseOnTab(blank("ulica"), kDataTab, "ulica", "Brak nazwy ulicy");
    RefuseOnTab(blank("nr_domu"), kDataTab, "nr_domu", "Brak numeru domu");
    RefuseOnTab(blank("kod_miasta"), kDataTab, "kod_miasta", "Brak kodu miejscowości");
    RefuseOnTab(blank("kod_gminy"), kDataTab, "kod_gminy", "Brak kodu gminy");
    RefuseOnTab(!QStringList{"P", "N", "U", "I"}.contains(Field("rodzaj").AsString().trimmed()), kDataTab, "rodzaj",
                "Nieprawidłowy rodzaj szkoły");
    RefuseOnTab(!ValidateRegon(Field("regon").AsString().trimmed()).IsValid(), kDataTab, "regon",
                "Nieprawidłowy numer REGON");
    // The NIP may be left out: it is checked only if something other than blanks and dashes was
    // entered.
    RefuseOnTab(HoldsDigits(Field("nip")) && !TPF_Pacjent_FunDod::IsValidNip(Field("nip").AsString().trimmed()),
                kDataTab, "nip", "Nieprawidłowy numer NIP");
    // Only the length is tested here, without blanks and dashes: "12-345" leaves five characters
    // and passes, "12-34" leaves four and is refused. The text is copied first because remove
    // changes the string it is called on.
    RefuseOnTab(HoldsDigits(Field("kod_poczt")) &&
                    QString(Field("kod_poczt").AsString()).remove(QRegularExpression("[ -]")).size() != 5,
                kDataTab, "kod_poczt", "Nieprawidłowy kod pocztowy");

    // Collects the codes met so far. With the codes 1, 2, 1 the third row is refused, as its code
    // is already in the set. The code is added after the row's checks, or each row would clash
    // with itself.
    QSet<QString> types;
    datamgrMain.ForEachRecord(types_, [&](Dataset& type) {
        RefuseOnTab(type["kod_typu_szkoly"].IsBlank(), kTypesTab, {}, "Brak kodu typu szkoły");
        RefuseOnTab(type["maks_klasa"].IsBlank(), kTypesTab, {}, "Brak maksymalnego numeru klasy");
        RefuseOnTab(type["st_aktual"].IsBlank(), kTypesTab, {}, "Brak statusu aktualnosci typu szkoły");
        // Blank was refused above, so a 0 here is a value that was entered. Both ends, 0 and 9,
        // are allowed.
        const int highest = type["maks_klasa"].AsInt();
        RefuseOnTab(highest < 0 || highest > 9, kTypesTab, {}, "Nieprawidłowa wartość maksymalnego numeru klasy");
        RefuseOnTab(types.contains(type["kod_typu_szkoly"].AsString()), kTypesTab, {},
                    "W tabeli występują conajmniej 2 pozycje o tym samym kodzie typu szkoły");
        types << type["kod_typu_szkoly"].AsString();
    });
    QSet<QString> pupils;
    datamgrMain.ForEachRecord(pupils_, [&](Dataset& pupil) {
        RefuseOnTab(pupil["typ_podop"].IsBlank(), kPupilsTab, {}, "Brak kodu typu podopiecznego");
        RefuseOnTab(pupil["st_aktual"].IsBlank(), kPupilsTab, {}, "Brak statusu aktualności typu podopiecznego");
        RefuseOnTab(pupils.contains(pupil["typ_podop"].AsString()), kPupilsTab, {},
                    "W tabeli występują conajmniej 2 pozycje o tym samym kodzie typu podopiecznego");
        pupils << pupil["typ_podop"].AsString();
    });
    // Reached once all checks have passed, and brings the first tab back to the front.
    tabs_->setCurrentIndex(kDataTab);
}

void TfMsSzkoly_ed_aux::Correct()
{
    Field("m_mod") = Now();
    // Validate lets a NIP of blanks and dashes through as no number at all; here it becomes null,
    // so the database does not keep the stray dashes. The postal code is treated alike.
    Field("nip") = HoldsDigits(Field("nip")) ? Variant(FormatNip(Field("nip").AsString())) : Variant::Null();
    Field("kod_poczt") =
        HoldsDigits(Field("kod_poczt")) ? Variant(NormalizePostalCode(Field("kod_poczt").AsString())) : Variant::Null();
}

// Lookups elsewhere read schools through the dictionary, so its copy of the table is dropped
// first. The id goes along with the refresh to tell the list which school was saved.
void TfMsSzkoly_ed_aux::AfterAccept()
{
    Slu().InvalidateTable("ms_szkola");
    if (HasFlow())
        Flow().RefreshCaller(CreateRefreshData({{"id_szkoly", resultValue}}));
}

void TfMsSzkoly_ed_aux::ActDeleteExecute()
{
    // A school named by even one declaration is kept, because deleting it would leave that
    // declaration pointing at nothing.
    if (db::Scalar<int>(R"sql(SELECT count(*) FROM poz_deklaracja WHERE ms_id_szkoly = :0)sql", Field("id_szkoly")) > 0) {
        TMessageBox::Info("Nie można skasować pozycji ze słownika szkół (istnieje deklaracja).");
        return;
    }
    TfABFDSetsDlg::ActDeleteExecute();
    Slu().InvalidateTable("ms_szkola");
    // No id goes along here, unlike after accepting, as the refresh concerns a school that is
    // meant to be gone.
    if (HasFlow())
        Flow().RefreshCaller();
}
