/*
 * Lists service ranges and the services of the selected range, and edits either in a modal dialog.
 * When a dialog returns a saved key, the list refreshes and moves to that row. The dialogs check a
 * record in Validate, fill in missing keys in Correct, write everything in one transaction through
 * onApplyData and close from AfterAccept. A service's places are a subset of its range's: the
 * service dialog offers only those, and the range dialog takes from the services whatever the
 * range loses.
 */
#include "commercial/forms/catalogue/service_catalogue.h"

#include "commercial/logic/catalogue.h"
#include "core/activities/callable.h"
#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/ui/markup.h"
#include "platform/values/clock.h"
#include "platform/values/scoped.h"

using namespace ui;

namespace {

// Shared by the check before the question and by a delete that fails after it.
constexpr auto kRangeInUse = "Nie można usunąć zakresu usług, gdyż istnieją usługi przypisane do tego zakresu.";

/// A unit chosen from the dictionary, once.
void AppendPlaces(Dataset& places, const TDictItemArray& chosen)
{
    // Each appended row is visible to the next Locate, so repeats within the choice are caught as
    // well: with A present, choosing A, B, B adds one B.
    for (const TDictItem& unit : chosen)
        if (!places.Locate("idk_jos", unit.code))
            places.AppendRow({{"idk_jos", unit.code}, {"nazwa", unit.name}});
}

} // namespace

void TfKomKatalogUslug::Build()
{
    SetCaption("Katalog usług");
    // The marker is an SQL comment that runs to the end of its line, so ORDER BY must stay on the
    // next one. Here there is no WHERE yet, while the services query below has one and uses the
    // other marker.
    Query(R"sql(SELECT id_zakresu, kod, nazwa, czy_aktualny FROM kom_zakresy_uslug --WHERE_PHRASE
                 ORDER BY upper(nazwa))sql");
    Selects({"id_zakresu"});
    SetFilter(Fields{
        {"Kod zakresu:", Text{"_U_kod__LIKE"}.UpperCase()},
        {"Nazwa zakresu:", Text{"_U_nazwa__LIKE"}},
        Check{"aktualne", "Tylko aktualne"}.Where("czy_aktualny"),
    });
    SetContent(Grid{{"kod", 16, "Kod zakresu"}, {"nazwa", 44, "Nazwa zakresu"}, {"czy_aktualny", 9, "Aktualny"}}
                   .Proportional()
                   .WhenEmpty("Brak zakresów usług.")
                   .OnActivate(ActEdit));
    // Set after SetFilter, which creates this check, so the list opens with current ranges only.
    Filter("aktualne") = true;
    ApplyFilter();
}

QString TfKomKatalogUslug::GetSelectionTitle()
{
    return HasRow()
               ? Markup("Usługi z zakresu <B>%1</B> - <B>%2</B>", Field("kod").AsString(), Field("nazwa").AsString())
               : QString("Brak usług do wyświetlenia");
}

void TfKomKatalogUslug::Open(const Variant& range)
{
    // A known range opens with Op::Refresh and may be switched to editing; without a key the
    // dialog starts directly on a new record.
    const FormResult saved = range.HasValue()
                                 ? ShowModalKeys<TfKomZakresUslug>({range}, Op::Refresh, Op::Refresh | Op::Edit)
                                 : ShowModalKeys<TfKomZakresUslug>({}, Op::New, Op::Refresh | Op::Edit);
    // A dialog left without saving leaves the list and its cursor as they are.
    if (saved && saved.value.HasValue())
        RefreshAndLocate("id_zakresu", {saved.value});
}

void TfKomKatalogUslug::ActNewExecute()
{
    Open({});
}

void TfKomKatalogUslug::ActEditExecute()
{
    Open(Field("id_zakresu"));
}

void TfKomKatalogUslug::ActDeleteExecute()
{
    const int range = Field("id_zakresu").AsInt();
    // Asked before the confirmation, so the user is not made to confirm a delete that would be
    // refused.
    if (!TZakresUslug::IsUnused(range)) {
        TMessageBox::Info(kRangeInUse);
        return;
    }
    ConfirmDelete();
    // The check above may be out of date by the time the user answers, so the delete's own result
    // is tested too and gives the same message.
    if (!TZakresUslug::Delete(range)) {
        TMessageBox::Info(kRangeInUse);
        return;
    }
    // Dictionaries built on this table must drop their copy, or pickers could go on offering the
    // deleted range.
    Slu().InvalidateTable("kom_zakresy_uslug");
    PostRefresh();
}

void TfKomKatalogUslug_aux::Build()
{
    SetCaption("Usługi");
    Query(R"sql(SELECT id_uslugi, kod, nazwa, czy_aktualna FROM kom_uslugi WHERE id_zakresu = :zakres --WHERE_COND
                 ORDER BY upper(nazwa))sql")
        .Link("zakres", Key{0});
    // Key 0 is the range selected in the upper list, so this list is read again for each range
    // chosen there.
    FollowsSelection({"id_zakresu"});
    Selects({"id_uslugi"});
    SetFilter(Fields{
        {"Kod usługi:", Text{"_U_kod__LIKE"}.UpperCase()},
        {"Nazwa usługi:", Text{"_U_nazwa__LIKE"}},
        Check{"aktualne", "Tylko aktualne"}.Where("czy_aktualna"),
    });
    const auto editable = [this] { return HasRow() && Allows(Op::Edit); };
    AddAction("Nowa usługa kompleksowa", [this] { OpenNew({}, true); })
        .Tag(service_catalogue_tag::kNewComplexService)
        .Icon("list-add")
        .EnabledWhen([this] { return Allows(Op::New) && GetKeyValue(0).HasValue(); });
    // Unlike a new service, a copy needs no range key, because it takes the range from its source.
    AddAction("Kopiuj usługę", [this] { OpenNew(Field("id_uslugi"), false); })
        .Tag(service_catalogue_tag::kCopyService)
        .Icon("edit-copy")
        .EnabledWhen(editable);
    SetContent(Grid{{"kod", 16, "Kod usługi"}, {"nazwa", 44, "Nazwa usługi"}, {"czy_aktualna", 9, "Aktualna"}}
                   .Proportional()
                   .WhenEmpty("Brak usług w tym zakresie.")
                   .OnActivate(ActEdit));
    Filter("aktualne") = true;
    ApplyFilter();
}

bool TfKomKatalogUslug_aux::IsActivityCallEnabled(int code)
{
    // Repeats the condition of the copy action above; change the two together.
    if (code == call::Tagged(service_catalogue_tag::kCopyService))
        return HasRow() && Allows(Op::Edit);
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

void TfKomKatalogUslug_aux::OpenNew(const Variant& copied, bool complex)
{
    // The keys are, in order: the service, the one to copy, the range and the complex flag. The
    // first stays blank for a new record. When a source is given, its own range and kind replace
    // the last two.
    const FormResult saved =
        ShowModalKeys<TfKomUsluga>({{}, copied, GetKeyValue(0), complex}, Op::New, Op::Refresh | Op::Edit);
    if (saved && saved.value.HasValue())
        RefreshAndLocate("id_uslugi", {saved.value});
}

void TfKomKatalogUslug_aux::ActNewExecute()
{
    OpenNew({}, false);
}

void TfKomKatalogUslug_aux::ActEditExecute()
{
    const FormResult saved = ShowModalKeys<TfKomUsluga>({Field("id_uslugi")}, Op::Refresh, Op::Refresh | Op::Edit);
    if (saved && saved.value.HasValue())
        RefreshAndLocate("id_uslugi", {saved.value});
}

void TfKomKatalogUslug_aux::ActDeleteExecute()
{
    ConfirmDelete();
    if (!TUsluga::Delete(Field("id_uslugi").AsInt())) {
        TMessageBox::Info("Nie można usunąć usługi.");
        return;
    }
    Slu().InvalidateTable("kom_uslugi");
    PostRefresh();
}

void TfKomZakresUslug::Build()
{
    SetCaption("Zakres usług");
    Query(R"sql(SELECT * FROM kom_zakresy_uslug WHERE id_zakresu = :id)sql")
        .Link("id", Key{0})
        .Id("id_zakresu", "komercja_seq");
    // The name is joined from jos for display only, so it is excluded from writing, and rows are
    // identified by the pair of range and unit.
    Query(places_, R"sql(
        SELECT k.id_zakresu, k.idk_jos, j.nazwa
          FROM kom_zakres_uslug_komorki k JOIN jos j USING (idk_jos)
         WHERE k.id_zakresu = :id ORDER BY upper(j.nazwa))sql")
        .Link("id", "id_zakresu", "id_zakresu")
        .Table("kom_zakres_uslug_komorki")
        .UpdateByKey("id_zakresu;idk_jos");
    places_.NeverWrite("nazwa");
    // The services lose the removed places before the range does, and the transaction undoes both
    // if either step fails.
    datamgrMain.onApplyData = [this] {
        datamgrMain.Atomically([this] {
            WritePlaces();
            datamgrMain.DoApplyData();
        });
    };

    const auto editable = [this] { return GetOperations().HasAny(Op::New | Op::Edit) && HasRow(); };
    Action& add =
        AddAction("Dodaj miejsce realizacji...", [this] { AddPlaces(); }).Icon("list-add").EnabledWhen(editable);
    Action& remove =
        AddAction("Usuń miejsce realizacji", [this] { places_.Delete(); }).Icon("list-remove").EnabledWhen([=, this] {
            // Checked on top of the editing condition, so there is a row to delete.
            return editable() && !places_.IsEmpty();
        });
    SetContent(Column{
        Form{
            {"Kod:",
             Row{Text{"kod"}.UpperCase().Required().Width(18), Check{"czy_aktualny", "Czy aktualny"}, Spacer{}}},
            {"Nazwa:", Text{"nazwa"}.Required()},
            {"Nr na kasie:", Row{Number{"nr_kasa"}.Width(5), "Nazwa na kasie:", Text{"nazwa_kasa"}.UpperCase()}},
        },
        Fields{{"Miejsca realizacji:", Grid{{"idk_jos", 10, "Kod"}, {"nazwa", 40, "Komórka organizacyjna"}}
                                           .Source(places_)
                                           .WhenEmpty("Brak miejsc realizacji")
                                           .Stretch()}},
        Row{Button{add}, Button{remove}, Spacer{}},
    });
    SetPreferredSize(620, 460);
}

void TfKomZakresUslug::InitNewRecord()
{
    Field("czy_aktualny") = true;
}

void TfKomZakresUslug::AddPlaces()
{
    AppendPlaces(places_, Slu().ChooseItemArray("QOLT&JOS", {}, {.par1 = QString::number(Today().year())}));
}

void TfKomZakresUslug::Validate()
{
    const int id = Field("id_zakresu").AsInt();
    Require("kod", "Brak kodu zakresu.");
    Refuse(TZakresUslug::CodeExists(id, Field("kod").AsString()), "kod", "Zakres o podanym kodzie już istnieje.");
    Require("nazwa", "Brak nazwy zakresu.");
    // The number is optional, but once given it must be at least 1 and unused by another range.
    // The same goes for the name on the register, which is tested only when filled.
    if (!Field("nr_kasa").IsBlank()) {
        Refuse(Field("nr_kasa").AsInt() < 1, "nr_kasa", "Numer na kasie musi być dodatni.");
        Refuse(TZakresUslug::RegisterNumberExists(id, Field("nr_kasa").AsInt()), "nr_kasa",
               "Zakres o podanym numerze na kasie już istnieje.");
    }
    if (!Field("nazwa_kasa").IsBlank())
        Refuse(TZakresUslug::RegisterNameExists(id, Field("nazwa_kasa").AsString()), "nazwa_kasa",
               "Zakres o podanej nazwie na kasie już istnieje.");
}

void TfKomZakresUslug::Correct()
{
    // An existing range keeps its key; only a new one draws from the sequence.
    if (Field("id_zakresu").IsBlank())
        Field("id_zakresu") = db::NextId("komercja_seq");
}

void TfKomZakresUslug::AfterAccept()
{
    Slu().InvalidateTable("kom_zakresy_uslug");
    // The Ok result is what makes the list that opened the dialog refresh and find the saved
    // range.
    Close(ModalResult::Ok);
}

// A place taken from the range is taken from each of its services too, whose places lie within the range's.
void TfKomZakresUslug::WritePlaces()
{
    if (Field("id_zakresu").IsBlank())
        return;
    // Collects what is left in the grid, not what was removed. If A and B remain and a service of
    // this range has A and C, its C is deleted and its A stays.
    QStringList kept;
    for (const DataRow row : places_)
        kept << row["idk_jos"].AsString();
    db::Execute(R"sql(
        DELETE FROM kom_usluga_komorki k USING kom_uslugi u
         WHERE u.id_uslugi = k.id_uslugi AND u.id_zakresu = :0 AND NOT (k.idk_jos = ANY(:1::text[])))sql",
                Field("id_zakresu"), kept);
}

bool TfKomUsluga::IsComplex() const
{
    // Field is not const, hence the cast; the value is only read.
    return const_cast<TfKomUsluga*>(this)->Field("czy_kompleksowa").AsBool();
}

void TfKomUsluga::Build()
{
    SetCaption("Usługa");
    Query(R"sql(SELECT * FROM kom_uslugi WHERE id_uslugi = :id)sql").Link("id", Key{0}).Id("id_uslugi", "komercja_seq");
    // Every place of the range becomes a row, ticked if the service has it. The query starts from
    // the stored service, so it gives nothing for a new one, whose rows come from LoadPlaces.
    Query(places_, R"sql(
        SELECT k.idk_jos, j.nazwa,
               EXISTS (SELECT 1 FROM kom_usluga_komorki s WHERE s.id_uslugi = :id AND s.idk_jos = k.idk_jos)
                   AS czy_wybrana
          FROM kom_uslugi u JOIN kom_zakres_uslug_komorki k USING (id_zakresu) JOIN jos j ON j.idk_jos = k.idk_jos
         WHERE u.id_uslugi = :id ORDER BY upper(j.nazwa))sql")
        .Link("id", "id_uslugi");
    Query(components_, R"sql(
        SELECT s.id_uslugi, s.id_uslugi_skl, u.kod, u.nazwa
          FROM kom_usluga_skladniki s JOIN kom_uslugi u ON u.id_uslugi = s.id_uslugi_skl
         WHERE s.id_uslugi = :id ORDER BY u.kod)sql")
        .Link("id", "id_uslugi", "id_uslugi")
        .Table("kom_usluga_skladniki")
        .UpdateByKey("id_uslugi;id_uslugi_skl");
    components_.NeverWrite("kod;nazwa");
    // The places are ticks over those of the range, written anew as a whole.
    datamgrMain.onApplyData = [this] {
        // The service goes first, because the component and place rows carry its key. Places
        // bypass the usual update, so their change log is merged by hand; otherwise the ticks
        // would still count as unsaved.
        datamgrMain.Atomically([this] {
            datamgrMain.ApplyDataSet(Master());
            datamgrMain.ApplyDataSet(components_);
            WritePlaces();
            places_.MergeChangeLog();
        });
    };
    // Another range has other places, so the whole list is replaced and earlier ticks are lost.
    // InitNewRecord relies on this too when it sets the range.
    Field("id_zakresu").onChange = [this] { LoadPlaces(true); };
    dsetMain.afterOpen = [this](Dataset&) { ShowKind(); };

    const auto editing = [this] { return GetOperations().HasAny(Op::New | Op::Edit) && HasRow(); };
    Action& add =
        AddAction("Dodaj usługę składową...", [this] { AddComponents(); }).Icon("list-add").EnabledWhen([=, this] {
            // Components belong to complex services only, so both buttons test the kind as well as
            // the editing state.
            return editing() && IsComplex();
        });
    Action& remove =
        AddAction("Usuń usługę składową", [this] { components_.Delete(); }).Icon("list-remove").EnabledWhen([=, this] {
            return editing() && IsComplex() && !components_.IsEmpty();
        });
    SetContent(Column{
        Form{
            {"Kod:",
             Row{Text{"kod"}.UpperCase().Required().Width(18), Check{"czy_aktualna", "Czy aktualna"}, Spacer{}}},
            {"Nazwa:", Text{"nazwa"}.Required()},
            {"Zakres:", Lookup{"id_zakresu", "QOLT&KOM_ZAKRESY_USLUG"}.Required()},
            {"", Row{Check{"czy_wymaga_skier", "Czy wymaga skierowania"},
                     Check{"czy_platna_z_gory", "Ostrzegaj o płatności z góry"}, Spacer{}}},
            {"Nazwa na kasie/paragonie:", Text{"nazwa_paragon"}.UpperCase()},
            {"Nr na kasie:", Row{Number{"nr_kasa"}.Width(7), Spacer{}}},
        },
        Fields{
            {"Miejsca realizacji:",
             Grid{Col{"czy_wybrana", 3, " "}.Editable(), {"idk_jos", 10, "Kod"}, {"nazwa", 40, "Komórka organizacyjna"}}
                 .Source(places_)
                 .PostAtOnce()
                 .WhenEmpty("Zakres nie ma miejsc realizacji")
                 .ReadOnlyWhen([=] { return !editing(); })
                 .Stretch()}},
        Column{
            Fields{{"Usługi składowe:", Grid{{"kod", 16, "Kod usługi"}, {"nazwa", 40, "Nazwa usługi"}}
                                            .Source(components_)
                                            .WhenEmpty("Brak usług składowych")
                                            .Named("skladniki")
                                            .Stretch()}},
            Row{Button{add}, Button{remove}, Spacer{}},
        }
            .VisibleWhen([this] { return IsComplex(); }),
    });
    SetPreferredSize(680, 600);
}

void TfKomUsluga::InitNewRecord()
{
    dsetMain.Set({{"czy_aktualna", true},
                  {"czy_platna_z_gory", false},
                  {"czy_wymaga_skier", false},
                  {"czy_kompleksowa", GetKeyValue(3).AsBool()}});
    // Runs on the early return as well as at the end, once the kind is final, since copying can
    // change czy_kompleksowa after it was set above.
    const Finally kind([this] { ShowKind(); });
    const Variant copied = GetKeyValue(1);
    const std::optional<db::Row> source =
        copied.HasValue() ? db::FirstRow(R"sql(SELECT * FROM kom_uslugi WHERE id_uslugi = :0)sql", copied)
                          : std::nullopt;
    // Reached with no service to copy and also when the one to copy is no longer found; either way
    // a blank service in the given range results.
    if (!source) {
        Field("id_zakresu") = GetKeyValue(2);
        return;
    }
    // The register number is left out, as it must be unique. Setting id_zakresu fills places_ with
    // all the range's places ticked, which the loop below depends on.
    for (const char* field : {"czy_aktualna", "czy_kompleksowa", "czy_platna_z_gory", "czy_wymaga_skier", "id_zakresu",
                              "kod", "nazwa", "nazwa_paragon"})
        Field(field) = (*source)[field];
    const std::vector<QString> held =
        db::Column<QString>(R"sql(SELECT idk_jos FROM kom_usluga_komorki WHERE id_uslugi = :0)sql", copied);
    // Narrows the full set of ticks to the source's own. If the range has A, B and C and the
    // source is provided in A and C, only B is unticked.
    for (int index = 0; index < places_.RowCount(); ++index) {
        places_.MoveTo(index);
        places_.Edit();
        places_["czy_wybrana"] = std::ranges::find(held, places_["idk_jos"].AsString()) != held.end();
        places_.Post();
    }
    // The rows are added without id_uslugi, since the copy has no key yet; Correct fills it in.
    for (const db::Row& component : db::Rows(R"sql(
             SELECT s.id_uslugi_skl, u.kod, u.nazwa
               FROM kom_usluga_skladniki s JOIN kom_uslugi u ON u.id_uslugi = s.id_uslugi_skl
              WHERE s.id_uslugi = :0 ORDER BY u.kod)sql",
                                             copied))
        components_.AppendRow(
            {{"id_uslugi_skl", component["id_uslugi_skl"]}, {"kod", component["kod"]}, {"nazwa", component["nazwa"]}});
}

void TfKomUsluga::ShowKind()
{
    SetCaption(IsComplex() ? "Usługa kompleksowa" : "Usługa");
}

void TfKomUsluga::LoadPlaces(bool allChecked)
{
    // The rows are read by the range in the form, not by the stored service, so this also works
    // before the first save and after the range is changed.
    places_.EmptyDataset();
    for (const db::Row& place : db::Rows(R"sql(
             SELECT k.idk_jos, j.nazwa, TRUE AS czy_wybrana
               FROM kom_zakres_uslug_komorki k JOIN jos j ON j.idk_jos = k.idk_jos
              WHERE k.id_zakresu = :0 ORDER BY upper(j.nazwa))sql",
                                         Field("id_zakresu")))
        places_.AppendRow({{"idk_jos", place["idk_jos"]}, {"nazwa", place["nazwa"]}, {"czy_wybrana", allChecked}});
}

void TfKomUsluga::AddComponents()
{
    // The dictionary's code is the service's id_uslugi, so it is compared as a number and the kod
    // shown in the grid is fetched separately. Services already listed are skipped, because a
    // component may occur once per service.
    for (const TDictItem& service : Slu().ChooseItemArray("QOLT&KOM_USLUGI", {}, {.par1 = "1"}))
        if (!components_.Locate("id_uslugi_skl", service.code.toInt()))
            components_.AppendRow(
                {{"id_uslugi_skl", service.code.toInt()},
                 {"kod", db::Scalar<QString>(R"sql(SELECT kod FROM kom_uslugi WHERE id_uslugi = :0)sql", service.code)},
                 {"nazwa", service.name}});
}

void TfKomUsluga::Validate()
{
    const int id = Field("id_uslugi").AsInt();
    Require("kod", "Brak kodu usługi.");
    Refuse(TUsluga::CodeExists(id, Field("kod").AsString()), "kod", "Usługa o podanym kodzie już istnieje.");
    Require("nazwa", "Brak nazwy usługi.");
    // A blank number or receipt name is allowed; zero, a negative number or a value used by
    // another service is refused.
    if (!Field("nr_kasa").IsBlank()) {
        Refuse(Field("nr_kasa").AsInt() < 1, "nr_kasa", "Numer na kasie musi być dodatni.");
        Refuse(TUsluga::RegisterNumberExists(id, Field("nr_kasa").AsInt()), "nr_kasa",
               "Usługa o podanym numerze na kasie już istnieje.");
    }
    if (!Field("nazwa_paragon").IsBlank())
        Refuse(TUsluga::ReceiptNameExists(id, Field("nazwa_paragon").AsString()), "nazwa_paragon",
               "Usługa o podanej nazwie na paragonie już istnieje.");
    Require("id_zakresu", "Brak zakresu usług.");
    // The refusal points at the components grid, which was given the name "skladniki" in Build,
    // and not at a field.
    Refuse(IsComplex() && components_.IsEmpty(), "skladniki", "Brak usług składowych.");
}

void TfKomUsluga::Correct()
{
    // Must come before the loop, which copies this key. If a new service gets 512, each component
    // still without an owner gets 512, while rows that already have one are left alone.
    if (Field("id_uslugi").IsBlank())
        Field("id_uslugi") = db::NextId("komercja_seq");
    for (int index = 0; index < components_.RowCount(); ++index) {
        components_.MoveTo(index);
        if (components_["id_uslugi"].IsBlank()) {
            components_.Edit();
            components_["id_uslugi"] = Field("id_uslugi");
            components_.Post();
        }
    }
}

void TfKomUsluga::AfterAccept()
{
    // Pickers of services must see the new name or code the next time they open.
    Slu().InvalidateTable("kom_uslugi");
    Close(ModalResult::Ok);
}

void TfKomUsluga::WritePlaces()
{
    // Clears and rebuilds instead of comparing: with A and B stored and B and C ticked, both old
    // rows go and B and C are inserted. Call it only inside the transaction in onApplyData, or a
    // failed insert would leave the service without its places.
    db::Execute(R"sql(DELETE FROM kom_usluga_komorki WHERE id_uslugi = :0)sql", Field("id_uslugi"));
    for (const DataRow place : places_)
        if (place["czy_wybrana"].AsBool())
            db::Execute(R"sql(INSERT INTO kom_usluga_komorki (id_uslugi, idk_jos) VALUES (:0, :1))sql",
                        Field("id_uslugi"), place["idk_jos"]);
}
