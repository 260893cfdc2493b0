/*
 * Lists the chart's views and layers and edits them in dialogs, together with the links that say
 * which layers a view shows. A list publishes the code of its selected row under a name such as
 * diag3_widok/kod_widoku, and the matching dialog follows that name to open its record. The links
 * live in diag3_widok_skl: opening a view or starting a new one fills the paired lists through
 * LoadLayers, and saving writes the chosen side back. A layer that a symbol refers to cannot be
 * deleted.
 */
#include "dental/forms/dictionaries/views_layers.h"

#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/paired_lists.h"
#include "platform/ui/grid/grid.h"

using namespace ui;

namespace {

// One dictionary for both mode columns, so that the grid's text and the dialog's choices agree.
constexpr auto kYesNo = "QOLT&TAK_NIE_10";

} // namespace

void TfStomatologia_Widoki::Build()
{
    SetCaption("Widoki diagramu zębowego");
    // The WHERE_PHRASE marker is an SQL line comment, so ORDER BY has to stay on the next line.
    // The code is selected a second time as kod_widoku because that is the name the selection is
    // published under.
    Query(R"sql(SELECT kod, kod AS kod_widoku, nazwa FROM diag3_widok --WHERE_PHRASE
                 ORDER BY kod)sql");
    Selects({"diag3_widok/kod_widoku"});
    SetContent(Grid{{"kod", 8, "Kod"}, {"nazwa", 40, "Nazwa"}}.Proportional().WhenEmpty("Brak widoków."));
}

TfStomatologia_Widoki_aux::TfStomatologia_Widoki_aux() : DentalDictionaryDialog("diag3_widok", "kod") {}

void TfStomatologia_Widoki_aux::Build()
{
    SetCaption("Widok diagramu zębowego");
    Query(R"sql(SELECT kod, nazwa FROM diag3_widok WHERE kod = :kod)sql").Link("kod", Key{0}).UpdateByKey("kod");
    FollowsSelection({"diag3_widok/kod_widoku"});
    // The stored links are replaced as a whole: the old ones go first, then one row is written for
    // each chosen layer. An empty right-hand list therefore leaves the view without layers.
    ApplyWith([this] {
        db::Execute(R"sql(DELETE FROM diag3_widok_skl WHERE kod_widoku = :0)sql", Field("kod"));
        for (const PairedLists::Item& layer : layers_->Chosen())
            db::Execute(R"sql(INSERT INTO diag3_widok_skl (kod_widoku, kod_warstwy) VALUES (:0, :1))sql", Field("kod"),
                        layer.code);
    });
    // The links go with the view; the layers themselves stay.
    DeleteWith([this] { db::Execute(R"sql(DELETE FROM diag3_widok_skl WHERE kod_widoku = :0)sql", Field("kod")); });
    // The paired lists are not fields of the query, so they are filled by hand whenever the record
    // opens.
    Master().afterOpen = [this](Dataset&) { LoadLayers(GetKeyValue(0).AsString()); };
    // The code can be typed only for a new view, because the links and the update find the view by
    // it.
    SetContent(Column{
        Form{
            {"Kod:", Text{"kod"}.Required().UpperCase().MaxLength(5).Width(8).InsertOnly()},
            {"Nazwa:", Text{"nazwa"}.Required().MaxLength(120)},
        },
        PairedListsOf("Warstwy dostępne:", "Warstwy wybrane:", layers_),
    });
}

// Splits the layers into those linked to the view and the rest, by two queries with opposite
// conditions, so a layer stands on one side only.
void TfStomatologia_Widoki_aux::LoadLayers(const QString& view)
{
    const std::vector<PairedLists::Item> chosen = PairedItems(db::Rows(R"sql(
        SELECT w.kod, w.nazwa FROM diag3_widok_skl s JOIN diag3_warstwa w ON w.kod = s.kod_warstwy
         WHERE s.kod_widoku = :0 ORDER BY w.kod)sql",
                                                                       view),
                                                              "kod", ItemText::CodeAndName);
    const std::vector<PairedLists::Item> available = PairedItems(db::Rows(R"sql(
        SELECT kod, nazwa FROM diag3_warstwa
         WHERE kod NOT IN (SELECT kod_warstwy FROM diag3_widok_skl WHERE kod_widoku = :0) ORDER BY kod)sql",
                                                                          view),
                                                                 "kod", ItemText::CodeAndName);
    layers_->Load(available, chosen);
}

// A new view has no links yet, so the load after the base class has started the record clears what
// the previous view had chosen and offers the layers as available.
void TfStomatologia_Widoki_aux::ActNewExecute()
{
    DentalDictionaryDialog::ActNewExecute();
    LoadLayers({});
    Field("kod").FocusControl();
}

void TfStomatologia_Widoki_aux::Validate()
{
    Refuse(Field("kod").AsString().trimmed().isEmpty(), "kod", "Nie podano kodu widoku");
    Refuse(Field("nazwa").AsString().trimmed().isEmpty(), "nazwa", "Nie podano nazwy widoku");
}

// On insert the key must take the trimmed code, so the trimming comes first: " AB " is stored as
// "AB" and the key is "AB" too.
void TfStomatologia_Widoki_aux::Correct()
{
    Field("kod") = Field("kod").AsString().trimmed();
    if (IsInserting())
        SetKeyValue(0, Field("kod").Value());
}

void TfStomatologia_Warstwy::Build()
{
    SetCaption("Warstwy diagramu zębowego");
    Query(R"sql(SELECT kod, nazwa, priorytet, tryb_podst, tryb_spec FROM diag3_warstwa --WHERE_PHRASE
                 ORDER BY kod)sql");
    Selects({"diag3_warstwa/kod"});
    SetContent(Grid{
        {"kod", 8, "Kod"},
        {"nazwa", 30, "Nazwa"},
        {"priorytet", 9, "Priorytet"},
        {"tryb_podst", 11, "Podstawowy", kYesNo},
        {"tryb_spec", 11, "Specjalny", kYesNo},
    }
                   .Proportional()
                   .WhenEmpty("Brak warstw."));
}

void TfStomatologia_Warstwy_aux::Build()
{
    SetCaption("Warstwa diagramu zębowego");
    Query(R"sql(SELECT kod, nazwa, priorytet, tryb_podst, tryb_spec FROM diag3_warstwa WHERE kod = :kod)sql")
        .Link("kod", Key{0})
        .UpdateByKey("kod");
    FollowsSelection({"diag3_warstwa/kod"});
    SetContent(Form{
        {"Kod:", Text{"kod"}.Required().UpperCase().MaxLength(5).Width(8).InsertOnly()},
        {"Nazwa:", Text{"nazwa"}.Required().MaxLength(120)},
        {"Priorytet:", Number{"priorytet"}.Required().Width(8)},
        {"Podstawowy:", Combo{"tryb_podst", kYesNo}.Required().Width(10)},
        {"Specjalny:", Combo{"tryb_spec", kYesNo}.Required().Width(10)},
    });
}

// The base class starts the new record first; the cursor then goes to the code, which can be
// entered only now.
void TfStomatologia_Warstwy_aux::ActNewExecute()
{
    DentalDictionaryDialog::ActNewExecute();
    Field("kod").FocusControl();
}

// The text fields are trimmed before the test, so a name made of spaces is refused like an empty
// one.
void TfStomatologia_Warstwy_aux::Validate()
{
    Refuse(Field("kod").AsString().trimmed().isEmpty(), "kod", "Nie podano kodu warstwy");
    Refuse(Field("nazwa").AsString().trimmed().isEmpty(), "nazwa", "Nie podano nazwy warstwy");
    Refuse(Field("priorytet").IsBlank(), "priorytet", "Nie wypełniono pola \"Priorytet\"");
    Refuse(Field("tryb_podst").IsBlank(), "tryb_podst", "Nie wypełniono pola \"Podstawowy\"");
    Refuse(Field("tryb_spec").IsBlank(), "tryb_spec", "Nie wypełniono pola \"Specjalny\"");
}

// Symbols hold their layer's code, so the layer stays, with a message, while at least one symbol
// uses it.
void TfStomatologia_Warstwy_aux::ActDeleteExecute()
{
    if (db::Exists(R"sql(SELECT 1 FROM diag3_symbol WHERE kod_warstwy = :0)sql", Field("kod"))) {
        TMessageBox::Info("Nie można usunąć warstwy, z którą sąpowiązane symbole");
        return;
    }
    DentalDictionaryDialog::ActDeleteExecute();
}
