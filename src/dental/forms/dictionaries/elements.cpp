/*
 * Maintains the definitions of chart elements: a list, and below it a dialog for the definition,
 * its pictures, its surfaces and its placements. The dialog follows the row selected in the list,
 * and opening or scrolling the master refills the picture slots. A save writes the master, passes
 * each changed surface through WriteSurface and rewrites the placements. The kind in "rodzaj"
 * steers much of the form: it decides which fields can be edited, which parts are visible and
 * which values are forced.
 */
#include "dental/forms/dictionaries/elements.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/paired_lists.h"
#include "platform/ui/grid/grid.h"

#include <QSet>
#include <QTabWidget>

using namespace ui;

namespace {

constexpr auto kCaption = "Elemnty diagramu";
constexpr auto kYesNo = "QOLT&TAK_NIE_10";

struct PictureField {
    const char* field;
    const char* caption;
};
// The order matters: the constructor makes one slot for each entry, and SymbolPage takes the
// caption for a slot by the same index.
constexpr PictureField kPictures[] = {
    {"glowny", "Główny obraz"}, {"siatka", "Siatka powierzchni"}, {"maska", "Maska powierzchni"}, {"kontur", "Kontur"},
    {"brak", "Gdy brak"},
};

} // namespace

void TfStomatologia_Elemnty::Build()
{
    SetCaption("Definicje elementów diagramu zębowego");
    Query(R"sql(SELECT id_def, kod, nazwa, rodzaj, rodzaj_umsc, typ_umsc, czy_mleczny FROM diag3_def --WHERE_PHRASE
                 ORDER BY nazwa)sql");
    // The dialog names the same key in FollowsSelection, which is how the selected row reaches it.
    Selects({"diag3_def/id_def"});
    SetContent(Grid{
        {"rodzaj", 14, "Rodzaj~elementu", "QOLT&DIAG3_RODZ_ELEM"},
        {"nazwa", 30, "Nazwa"},
        {"rodzaj_umsc", 16, "Rodzaj~umiejscowienia", "QOLT&DIAG3_RODZ_UMSC"},
        {"typ_umsc", 8, "Czy zakres", kYesNo},
        {"czy_mleczny", 8, "Czy mleczny", kYesNo},
    }
                   .Proportional()
                   .WhenEmpty("Brak definicji elementów."));
}

// The five pictures of the definition are bound to the main dataset, the two outlines to the
// surfaces, so the outlines change with the surface row and not only with the definition.
TfStomatologia_Elementy_aux::TfStomatologia_Elementy_aux()
    : DentalDictionaryDialog("diag3_def", "id_def"),
      outline_(*this, surfaces_, "kontur", "E"),
      upperOutline_(*this, surfaces_, "konturszcz", "E")
{
    for (const PictureField& picture : kPictures)
        pictures_.push_back(std::make_unique<PictureSlot>(*this, dsetMain, picture.field, "E"));
}

void TfStomatologia_Elementy_aux::Build()
{
    SetCaption("Definicje elementów diagramu zębowego");
    Query(
        R"sql(SELECT id_def, kod, nazwa, rodzaj, rodzaj_umsc, typ_umsc, czy_mleczny, glowny, siatka, maska, kontur, brak
                  FROM diag3_def WHERE id_def = :id)sql")
        .Link("id", Key{0})
        .Id("id_def", "stomatologia_seq")
        .UpdateByKey("id_def");
    // Linked to the master's id_def, so the grid holds the surfaces of the current definition
    // only.
    Query(surfaces_, R"sql(SELECT pow, id_def, kontur, konturszcz FROM diag3_def_powlist
                            WHERE id_def = :id_def ORDER BY pow)sql")
        .Link("id_def", "id_def");
    FollowsSelection({"diag3_def/id_def"});
    // Changed surface rows are written by the dialog's own statements, which take id_def from the
    // master.
    surfaces_.provider.beforeUpdateRecord = [this](RowUpdate& update) { WriteSurface(update); };
    // Placements are replaced as a whole: all rows of the definition are deleted and the chosen
    // ones inserted again. This runs after the master is written, so it serves new and edited
    // definitions alike.
    ApplyWith([this] {
        db::Execute(R"sql(DELETE FROM diag3_def_umsc WHERE id_def = :0)sql", Field("id_def"));
        for (const PairedLists::Item& placement : placements_->Chosen())
            db::Execute(R"sql(INSERT INTO diag3_def_umsc (umiejscowienie, id_def) VALUES (:0, :1))sql", placement.code,
                        Field("id_def"));
    });
    // Both usage checks stand before the deletions and throw, so a definition used in a chart or
    // by a symbol keeps its placements, surfaces and master row.
    DeleteWith([this] {
        if (db::Exists(R"sql(SELECT 1 FROM diag3_elem WHERE def_zab_id = :0 OR def_korzen_id = :0)sql",
                       Field("id_def")))
            throw Error("Nie można usunąć definicji elementu, ponieważ jest używana w istniejących diagramach.");
        if (db::Exists(R"sql(SELECT 1 FROM diag3_symbol WHERE id_def = :0)sql", Field("id_def")))
            throw Error("Nie można usunąć definicji elementu, ponieważ jest używana w definicji symboli.");
        db::Execute(R"sql(DELETE FROM diag3_def_umsc WHERE id_def = :0)sql", Field("id_def"));
        db::Execute(R"sql(DELETE FROM diag3_def_powlist WHERE id_def = :0)sql", Field("id_def"));
    });
    Field("rodzaj").onChange = [this](::Field&) { KindChanged(); };
    // Placements are read on opening the master, by the key the dialog was given; scrolling
    // refreshes only the pictures.
    Master().afterOpen = [this](Dataset&) {
        ShowSlots();
        LoadPlacements(GetKeyValue(0));
    };
    Master().afterScroll = [this](Dataset&) { ShowSlots(); };
    surfaces_.afterScroll = [this](Dataset&) {
        outline_.Show();
        upperOutline_.Show();
    };
    // ActNewExecute and Validate select pages by number, 0 for the symbol and 1 for the surfaces,
    // so a page inserted before them would break those jumps.
    SetContent(Tabs{
        Page{"&1. Symbol", SymbolPage()},
        Page{"&2. Obsługiwane powierzchnie", SurfacesPage()},
        Page{"&3. Umiejscowienia", PairedListsOf("Dostępne umiejscowienia:", "Wybrane umiejscowienia:", placements_)}
            .VisibleWhen([this] { return ForTeeth(); }),
    }
                   .As(tabs_));
}

Element TfStomatologia_Elementy_aux::SymbolPage()
{
    // The check box joins the picture slots in one row, so the whole group disappears together for
    // kinds other than Z and K.
    std::vector<Element> slots;
    for (std::size_t i = 0; i < pictures_.size(); ++i)
        slots.push_back(pictures_[i]->Layout(kPictures[i].caption));
    slots.push_back(Check{"czy_mleczny", "Czy mleczny"}.Values("1", "0"));
    return Column{
        Form{
            {"Kod:", Text{"kod"}.Required().MaxLength(10).Width(12)},
            {"Nazwa:", Text{"nazwa"}.Required().MaxLength(120)},
            {"Rodzaj elementu:", Lookup{"rodzaj", "QOLT&DIAG3_RODZ_ELEM"}.Required()},
            {"Rodzaj umiejscowienia:", Combo{"rodzaj_umsc", "QOLT&DIAG3_RODZ_UMSC"}.EnabledWhen(
                                           [this] { return Field("rodzaj") == "F" || Field("rodzaj") == "M"; })},
            {"", Check{"typ_umsc", "Czy zakres umiejscowień"}.Values("1", "0").EnabledWhen(
                     [this] { return Field("rodzaj") == "F"; })},
        },
        Group{"Dane dla zębów i korzeni", Row{std::move(slots)}}.VisibleWhen([this] { return ForTeeth(); }),
        Spacer{},
    };
}

Element TfStomatologia_Elementy_aux::SurfacesPage()
{
    // Adding is also allowed on a record that is only viewed, provided the user may edit it;
    // removing needs a surface row as well.
    const auto editable = [this] { return Editing() || (HasRow() && Allows(Op::Edit)); };
    const auto hasSurface = [this] { return surfaces_.Active() && !surfaces_.IsEmpty(); };
    return Row{
        Column{
            Grid{{"pow", 16, "Powierzchnia", "QOLT&DIAG3_POW"}}
                .Source(surfaces_)
                .ReadOnlyWhen([] { return true; })
                .Stretch(),
            Row{Button{"Dodaj", [this] { AddSurfaces(Slu().ChooseItemsToList("QOLT&DIAG3_POW")); }}
                    .Icon("list-add")
                    .Hint("Nowa powierzchnia")
                    .EnabledWhen(editable),
                Button{"Usuń", [this] { RemoveSurface(); }}
                    .Icon("list-remove")
                    .Hint("Usuń powierzchnię")
                    .EnabledWhen([=] { return editable() && hasSurface(); })},
        }
            .Stretch(),
        Column{
            Form{{"Powierzchnia:", Combo{"pow", "QOLT&DIAG3_POW"}.Source(surfaces_).ReadOnly()}},
            Row{outline_.Layout("Kontur", hasSurface), upperOutline_.Layout("Kontur Szczęki", hasSurface)},
            Spacer{},
        }
            .Stretch(),
    };
}

void TfStomatologia_Elementy_aux::datamgrMainModeChanged()
{
    DentalDictionaryDialog::datamgrMainModeChanged();
    // Applies the rules of the kind on entering an edit, so a stored record that does not meet
    // them is adjusted without the user touching "rodzaj".
    KindChanged();
}

// The kinds Z and K are the only ones with pictures and placements; the page and group visibility
// and KindChanged rely on this one test.
bool TfStomatologia_Elementy_aux::ForTeeth()
{
    return Field("rodzaj") == "Z" || Field("rodzaj") == "K";
}

// Forces the fields that the kind leaves no choice in. F keeps both placement fields; M gets
// typ_umsc "1" and keeps rodzaj_umsc; other kinds get "0" in both. Changing from M to Z thus turns
// "1" into "0" and resets rodzaj_umsc.
void TfStomatologia_Elementy_aux::KindChanged()
{
    // Browsing must not change data, so nothing happens unless both the form and the master
    // dataset are being edited.
    if (!Editing() || !Master().Editing())
        return;
    const QString kind = Field("rodzaj").AsString();
    if (kind != "F") {
        const QString range = kind == "M" ? "1" : "0";
        // Assigned only when different, so a record that already fits the rules is not changed for
        // nothing.
        if (Field("typ_umsc").AsString() != range)
            Field("typ_umsc") = range;
    }
    if (kind != "F" && kind != "M" && Field("rodzaj_umsc").AsString() != "0")
        Field("rodzaj_umsc") = "0";
    // Kinds without teeth or roots have no placements page, so choices made earlier are sent back
    // and are not saved out of sight. The control may not exist yet when the kind first changes.
    if (!ForTeeth() && placements_ && !placements_->Chosen().empty())
        placements_->Return(PairedLists::Move::All);
}

// Fills both lists for one definition. With Null, as for a new record, no stored row matches, so
// the chosen list is empty and every placement the code list offers is available.
void TfStomatologia_Elementy_aux::LoadPlacements(const Variant& definition)
{
    // A stored placement that the code list has lost is kept, under its code, so that a save does not drop it.
    const db::Result chosen = db::Rows(R"sql(
        SELECT u.umiejscowienie AS kod, coalesce(w.nazwa, u.umiejscowienie) AS nazwa
          FROM diag3_def_umsc u
          LEFT JOIN wart_kodowa w ON w.slownik = 'RUM_SW_UMIEJSC' AND w.kod = u.umiejscowienie
         WHERE u.id_def = :0 ORDER BY u.umiejscowienie)sql",
                                       definition);
    // Placements already chosen are left out, so a code does not stand in both lists.
    const db::Result available = db::Rows(R"sql(
        SELECT kod, nazwa FROM wart_kodowa
         WHERE slownik = 'RUM_SW_UMIEJSC' AND dane_dod1 = '0'
           AND kod NOT IN (SELECT umiejscowienie FROM diag3_def_umsc WHERE id_def = :0) ORDER BY kod)sql",
                                          definition);
    placements_->Load(PairedItems(available, "kod", ItemText::Name), PairedItems(chosen, "kod", ItemText::Name));
}

void TfStomatologia_Elementy_aux::ShowSlots()
{
    for (const std::unique_ptr<PictureSlot>& slot : pictures_)
        slot->Show();
    outline_.Show();
    upperOutline_.Show();
}

// The slots and the placement lists hold their own contents apart from the record's fields, so
// they are emptied by hand. The first page is selected before focusing, because the code field
// lies on it.
void TfStomatologia_Elementy_aux::ActNewExecute()
{
    DentalDictionaryDialog::ActNewExecute();
    for (const std::unique_ptr<PictureSlot>& slot : pictures_)
        slot->Clear();
    outline_.Clear();
    upperOutline_.Clear();
    LoadPlacements(Variant::Null());
    tabs_->setCurrentIndex(0);
    Field("kod").FocusControl();
}

void TfStomatologia_Elementy_aux::InitNewRecord()
{
    // Set at the start so that an untouched check box is stored as 0 and not as NULL.
    Field("czy_mleczny") = 0;
    Field("typ_umsc") = "0";
}

// Adds only surfaces that the definition lacks. Each added code joins `present`, so repeats within
// the choice are skipped too: with A present, the choice A, B, B adds a single B.
void TfStomatologia_Elementy_aux::AddSurfaces(const QStringList& codes)
{
    try {
        QSet<QString> present;
        datamgrMain.ForEachRecord(surfaces_, [&](Dataset& row) { present << row["pow"].AsString(); });
        for (const QString& code : codes) {
            if (present.contains(code))
                continue;
            surfaces_.Append();
            surfaces_["pow"] = code;
            surfaces_.Post();
            present << code;
        }
    } catch (const std::exception&) {
    }
}

void TfStomatologia_Elementy_aux::RemoveSurface()
{
    if (!surfaces_.Active() || surfaces_.IsEmpty())
        return;
    // Removes the row from the dataset; the statement for the table is the Delete case of
    // WriteSurface.
    surfaces_.Delete();
    outline_.Clear();
    upperOutline_.Clear();
}

void TfStomatologia_Elementy_aux::Validate()
{
    const QString code = Field("kod").AsString().trimmed();
    Refuse(code.isEmpty(), "kod", "Nie podano kodu elementu");
    // A new record collides with any row of the same code; an existing one leaves itself out by
    // id_def, or it could never be saved under its own code.
    const bool taken = IsInserting() ? db::Exists(R"sql(SELECT 1 FROM diag3_def WHERE kod = :0)sql", code)
                                     : db::Exists(R"sql(SELECT 1 FROM diag3_def WHERE kod = :0 AND id_def <> :1)sql",
                                                  code, Field("id_def"));
    Refuse(taken, "kod", "Istnieje już element diagramu o podanym kodzie");
    Refuse(Field("nazwa").AsString().trimmed().isEmpty(), "nazwa", "Nie podano nazwy elementu");
    Refuse(Field("rodzaj").IsBlank(), "rodzaj", "Nie podano rodzaju elementu");
    QSet<QString> seen;
    bool repeated = false;
    // A code is compared with those before it and then remembered: for A, B, A the third row sets
    // `repeated`, which stays set for the rest.
    datamgrMain.ForEachRecord(surfaces_, [&](Dataset& row) {
        repeated = repeated || seen.contains(row["pow"].AsString());
        seen << row["pow"].AsString();
    });
    if (repeated) {
        // The surfaces page is brought forward before refusing, so that the message points at a
        // field the user can see.
        tabs_->setCurrentIndex(1);
        Refuse(true, surfaces_["pow"], "dodane powierzchnie nie mogą się powtarzać");
    }
}

// Writes one changed surface row in place of the framework. Insert and Modify skip a row without a
// surface; a deletion always goes on, as it is found by the old value.
void TfStomatologia_Elementy_aux::WriteSurface(RowUpdate& update)
{
    // Set before anything else, so that the framework does not write the row again, even when it
    // is skipped below.
    update.applied = true;
    if (update["pow"].AsString().isEmpty() && update.kind != UpdateKind::Delete)
        return;
    try {
        switch (update.kind) {
        case UpdateKind::Insert:
            db::Execute(
                R"sql(INSERT INTO diag3_def_powlist (pow, id_def, kontur, konturszcz) VALUES (:0, :1, :2, :3))sql",
                update["pow"], Field("id_def"), update["kontur"], update["konturszcz"]);
            break;
        case UpdateKind::Modify:
            // Only the two outlines are updated. The surface is part of the key, and its old value
            // finds the row as it stands in the table.
            db::Execute(
                R"sql(UPDATE diag3_def_powlist SET kontur = :0, konturszcz = :1 WHERE pow = :2 AND id_def = :3)sql",
                update["kontur"], update["konturszcz"], update["pow"].OldValue(), Field("id_def"));
            break;
        case UpdateKind::Delete:
            db::Execute(R"sql(DELETE FROM diag3_def_powlist WHERE pow = :0 AND id_def = :1)sql",
                        update["pow"].OldValue(), Field("id_def"));
            break;
        }
    } catch (const std::exception& error) {
        TMessageBox::Error(QString("Błąd: ") + error.what(), kCaption);
        // Passed on after the message, so that the failure reaches the save in progress and it
        // does not carry on as if the row had been written.
        throw;
    }
}

// Refuses at once when a chart uses the definition, before the base starts deleting. The handler
// set in Build repeats this check inside the transaction and adds the one for symbols.
void TfStomatologia_Elementy_aux::ActDeleteExecute()
{
    if (db::Exists(R"sql(SELECT 1 FROM diag3_elem WHERE def_zab_id = :0 OR def_korzen_id = :0)sql", Field("id_def"))) {
        TMessageBox::Error("Nie można usunąć tego elementu", kCaption);
        return;
    }
    try {
        DentalDictionaryDialog::ActDeleteExecute();
    } catch (const Abort&) {
        // An Abort passes through without a message, as it only stops the action.
        throw;
    } catch (const Error& error) {
        TMessageBox::Error("Błąd: " + error.Message(), kCaption);
        // The user has already seen the error, so it goes on as an Abort, which stops the caller.
        throw Abort();
    }
}
