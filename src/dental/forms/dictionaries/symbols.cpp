/*
 * Edits the symbols of the dental chart together with their pictures, attributes and mutual
 * exclusions. The list publishes the selected symbol and the dialog loads it as a master row, with
 * the attributes as a linked detail set and the exclusions in a pair of lists outside any dataset.
 * A change of kind or of a governing flag runs KindChanged, which asks Enabled what the kind still
 * allows and clears the rest. The attribute dialog has no data of its own: it works on the symbol
 * dialog's current attribute row and borrows that set's scroll event while it is open.
 */
#include "dental/forms/dictionaries/symbols.h"

#include "core/message_box.h"
#include "data/db.h"
#include "dental/logic/configuration.h"
#include "dictionaries/controls/words.h"
#include "forms/controls/paired_lists.h"
#include "platform/ui/grid/grid.h"

#include <QTabWidget>

using namespace ui;

namespace {

constexpr auto kCaption = "Definicja symbolu diagramu";
constexpr auto kYesNo = "QOLT&TAK_NIE_10";
constexpr auto kValidity = "QOLT&DIAG3_WAZN_ATR";
/// A symbol's code is stored without blanks, so none can be typed into it.
const QString kCodeCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789"
                                "ĄĆĘŁŃÓŚŹŻąćęłńóśźż-_./+*#@'\"\\!?()";

struct PictureField {
    const char* field;
    const char* caption;
};
// The order matters: the constructor creates the picture slots from this array and then from
// kUpperPictures, and PicturesPage finds them again by index.
constexpr PictureField kBasicPictures[] = {
    {"obraz_poj_id", "Obraz pojedyńczy"}, {"obraz_wiel_id", "Obraz wielokrotny"}, {"ikona", "Ikona symbolu"}};
constexpr PictureField kUpperPictures[] = {{"obraz_poj_szcz", "Obraz pojedyńczy"},
                                           {"obraz_wiel_szcz", "Obraz wielokrotny"}};
// These flags start at 0 in a new symbol and are cleared by KindChanged when the kind closes them.
// Enabled has no rule for autokrotnosc, so that one stays open for every kind and is not cleared.
constexpr const char* kFlags[] = {"czy_brak_z",  "czy_brak_k",  "wym_korona",  "wym_korzen",
                                  "blok_korona", "blok_korzen", "autokrotnosc"};

} // namespace

void TfStomatologia_Symbole::Build()
{
    SetCaption("Symbole diagramu zębowego");
    // The marker begins an SQL comment, so ORDER BY must not be moved up onto its line.
    Query(R"sql(SELECT id_symbol, kod, lp, kod_warstwy, nazwa, rodzaj, czy_brak_k, czy_brak_z FROM diag3_symbol
                 --WHERE_PHRASE
                 ORDER BY lp, kod)sql");
    Selects({"diag3_symbol/id_symbol"});
    SetContent(Grid{
        {"kod", 8, "Kod"},
        {"lp", 5, "Lp"},
        {"kod_warstwy", 8, "Kod~warstwy"},
        {"nazwa", 30, "Nazwa"},
        {"rodzaj", 14, "Rodzaj", "QOLT&DIAG3_RODZ_SYMB"},
        {"czy_brak_k", 9, "Czy brak~korzenia", kYesNo},
        {"czy_brak_z", 9, "Czy brak~korony", kYesNo},
    }
                   .Proportional()
                   .WhenEmpty("Brak symboli."));
}

TfStomatologia_Symbole_aux::TfStomatologia_Symbole_aux() : DentalDictionaryDialog("diag3_symbol", "id_symbol")
{
    // Slots 0 to 2 become the basic pictures and 3 to 4 the upper ones; PicturesPage relies on
    // these positions.
    for (const PictureField& picture : kBasicPictures)
        pictures_.push_back(std::make_unique<PictureSlot>(*this, dsetMain, picture.field, "S"));
    for (const PictureField& picture : kUpperPictures)
        pictures_.push_back(std::make_unique<PictureSlot>(*this, dsetMain, picture.field, "S"));
}

void TfStomatologia_Symbole_aux::Build()
{
    SetCaption(kCaption);
    Query(R"sql(SELECT id_symbol, kod, nazwa, lp, rodzaj, kod_warstwy, valign, halign, id_def, ikona, obraz_poj_id,
                       obraz_wiel_id, obraz_poj_szcz, obraz_wiel_szcz, czy_brak_z, czy_brak_k, wym_korona, wym_korzen,
                       blok_korona, blok_korzen, algorytm, autokrotnosc
                  FROM diag3_symbol WHERE id_symbol = :id)sql")
        .Link("id", Key{0})
        .Id("id_symbol", "stomatologia_seq")
        .UpdateByKey("id_symbol");
    Query(attributes_, R"sql(SELECT id_atrybut, id_symbol, lp, kod_atrybut, nazwa, kolor, id_obrazu, waznosc, kod_proc,
                                    kod_jedn, id_uslugi
                               FROM diag3_atr WHERE id_symbol = :id_symbol ORDER BY lp, kod_atrybut)sql")
        .Link("id_symbol", "id_symbol", "id_symbol")
        .Id("id_atrybut", "stomatologia_seq");
    FollowsSelection({"diag3_symbol/id_symbol"});
    // The exclusions are replaced as a whole. A pair counts in both directions but is stored once,
    // so rows naming the symbol on either side are deleted first. If (5, 7) is stored and symbol 7
    // is saved with 5 still chosen, that row goes and (7, 5) is written. Without the second
    // condition both rows would remain.
    ApplyWith([this] {
        db::Execute(R"sql(DELETE FROM diag3_symb_wykl WHERE id_symbol = :0 OR id_wykl = :0)sql", Field("id_symbol"));
        for (const PairedLists::Item& excluded : exclusions_->Chosen())
            db::Execute(R"sql(INSERT INTO diag3_symb_wykl (id_symbol, id_wykl) VALUES (:0, :1))sql", Field("id_symbol"),
                        excluded.code);
    });
    // Exclusions are removed on both sides, or the lists of other symbols would go on referring to
    // the deleted id.
    DeleteWith([this] {
        db::Execute(R"sql(DELETE FROM diag3_atr WHERE id_symbol = :0)sql", Field("id_symbol"));
        db::Execute(R"sql(DELETE FROM diag3_symb_wykl WHERE id_symbol = :0 OR id_wykl = :0)sql", Field("id_symbol"));
    });
    Field("rodzaj").onChange = [this](::Field&) { KindChanged(); };
    // These four flags are the ones Enabled reads when it decides about other fields, so a change
    // in the remaining flags needs no handler.
    for (const char* flag : {"blok_korona", "blok_korzen", "czy_brak_z", "czy_brak_k"})
        Field(flag).onChange = [this](::Field&) { KindChanged(); };
    // The exclusions are not part of a dataset and do not follow the record by themselves; they
    // are loaded here and again in ActNewExecute.
    Master().afterOpen = [this](Dataset&) {
        ShowSlots();
        KindChanged();
        LoadExclusions(GetKeyValue(0));
    };
    Master().afterScroll = [this](Dataset&) { ShowSlots(); };
    SetContent(Tabs{
        Page{"&1. Symbol", SymbolPage()},
        Page{"&2. Grafiki", PicturesPage()},
        Page{"&3. Atrybuty", AttributesPage()},
        Page{"&4. Wykluczenia", PairedListsOf("Symbole dostępne:", "Symbole wykluczane:", exclusions_)},
    }
                   .As(tabs_));
}

// Answers from the current kind and flags whether a field may be set; the controls and KindChanged
// both rely on it, so a rule changed here changes what is cleared too. For kind P, blok_korona is
// open, and wym_korona is open until blok_korona is ticked, as one symbol cannot both require and
// forbid a crown. For kind Z with czy_brak_z ticked, blok_korona is closed and wym_korona stays
// open. The root flags work the same way through czy_brak_k.
bool TfStomatologia_Symbole_aux::Enabled(const char* field)
{
    const QString kind = Field("rodzaj").AsString();
    const bool requireCrownOpen = kind == "Z" || kind == "P" || kind == "W" || kind == "M";
    const auto ticked = [this](const char* flag) { return Field(flag).AsInt() == 1; };
    const bool forbidCrown = requireCrownOpen && !(kind == "Z" && ticked("czy_brak_z"));
    const bool forbidRoot = requireCrownOpen && !(kind == "Z" && ticked("czy_brak_k"));
    const QString name = field;
    if (name == "czy_brak_z" || name == "czy_brak_k")
        return kind == "Z";
    if (name == "blok_korona")
        return forbidCrown;
    if (name == "blok_korzen")
        return forbidRoot;
    if (name == "wym_korzen")
        return requireCrownOpen && (!forbidRoot || !ticked("blok_korzen"));
    if (name == "wym_korona")
        return requireCrownOpen && (!forbidCrown || !ticked("blok_korona"));
    if (name == "id_def")
        return kind == "M" || kind == "F";
    if (name == "halign")
        return kind != "S";
    // Fields without a rule above are open for every kind.
    return true;
}

Element TfStomatologia_Symbole_aux::SymbolPage()
{
    // The values 1 and 0 are those that Enabled and KindChanged compare with. The condition keeps
    // the field's pointer by value, which remains valid after the page is built because the
    // callers pass string literals.
    const auto check = [this](const char* field, const char* caption) {
        return Check{field, caption}.Values("1", "0").EnabledWhen([this, field] { return Enabled(field); });
    };
    return Column{
        Form{
            {"Kod:", Text{"kod"}.Required().MaxLength(5).Only(kCodeCharacters).Width(8)},
            {"Nazwa:", Text{"nazwa"}.Required().MaxLength(120)},
            {"Lp:", Number{"lp"}.Width(6)},
            {"Warstwa:", Combo{"kod_warstwy", "QOLT&DIAG3_WARSTWA"}.Required()},
            {"Kontener:", Combo{"id_def", "QOLT&DIAG3_DEF"}.Params("1").AllowEmpty().EnabledWhen(
                              [this] { return Enabled("id_def"); })},
            {"Rodzaj:", Lookup{"rodzaj", "QOLT&DIAG3_RODZ_SYMB"}.Required()},
        },
        Row{
            Group{"Warunki dodatkowe",
                  Column{check("wym_korona", "Wymagaj korony"), check("wym_korzen", "Wymagaj korzenia"),
                         check("blok_korona", "Zabroń korony"), check("blok_korzen", "Zabroń korzenia"),
                         check("czy_brak_z", "Oznacza brak korony"), check("czy_brak_k", "Oznacza brak korzenia")}},
            Column{
                Group{"Wyrównanie",
                      Form{
                          {"Wyrównanie w poziomie:", Combo{"halign", "QOLT&DIAG3_HALIGN"}.AllowEmpty().EnabledWhen(
                                                         [this] { return Enabled("halign"); })},
                          {"Wyrównanie w pionie:",
                           Combo{"valign", "QOLT&DIAG3_VALIGN"}.Params("X").AllowEmpty().As(valign_)},
                      }},
                Group{"Algorytm",
                      Form{
                          {"Algorytm:", Lookup{"algorytm", "QOLT&DIAG3_ALG"}},
                          {"", check("autokrotnosc", "Wyznacz krotność automatycznie")},
                      }},
            },
        },
        Spacer{},
    };
}

Element TfStomatologia_Symbole_aux::PicturesPage()
{
    // The slots lie in one vector, so the upper ones are reached past the basic ones: with three
    // basic pictures, the first upper picture is slot 3.
    std::vector<Element> basic, upper;
    for (std::size_t i = 0; i < std::size(kBasicPictures); ++i)
        basic.push_back(pictures_[i]->Layout(kBasicPictures[i].caption));
    for (std::size_t i = 0; i < std::size(kUpperPictures); ++i)
        upper.push_back(pictures_[std::size(kBasicPictures) + i]->Layout(kUpperPictures[i].caption));
    return Column{Group{"Obrazy podstawowe", Row{std::move(basic)}},
                  Group{"Dodatkowe obrazy dla szczęki", Row{std::move(upper)}}, Spacer{}};
}

Element TfStomatologia_Symbole_aux::AttributesPage()
{
    // Changing or removing an attribute needs an edit already begun and a row to act on. Adding is
    // also enabled on a symbol merely shown, because AddAttribute deals with the edit mode itself.
    const auto open = [this] { return Editing() && attributes_.Active() && !attributes_.IsEmpty(); };
    Action& add = AddAction("Dodaj", [this] { AddAttribute(); }).Icon("list-add").EnabledWhen([this] {
        return Editing() || (HasRow() && Allows(Op::Edit));
    });
    Action& edit = AddAction("Dane", [this] { EditAttribute(); }).Icon("document-edit").EnabledWhen(open);
    Action& remove = AddAction("Usuń", [this] { DeleteAttribute(); }).Icon("list-remove").EnabledWhen(open);
    // The grid is read-only for good, so attributes change through their dialog, where Validate
    // can check them. Activating a row runs the same action as the edit button.
    return Column{
        Row{Button{add}, Button{edit}, Button{remove}, Spacer{}},
        Grid{
            {"lp", 5, "Lp"},
            {"kod_atrybut", 8, "Kod"},
            {"nazwa", 30, "Nazwa"},
            {"waznosc", 12, "Ważność", kValidity},
            GridColumn{"kolor", 8, "Kolor"}
                .Text([](const DataRow&) { return QString(); })
                .Style([](const DataRow& row) { return StoredColourStyle(row, "kolor"); }),
        }
            .Source(attributes_)
            .Proportional()
            .ReadOnlyWhen([] { return true; })
            .WhenEmpty("Symbol nie ma atrybutów.")
            .OnActivate([&edit] { edit.Execute(); })
            .Stretch(),
    };
}

// The list of vertical alignments is switched in any mode, since a symbol merely shown needs the
// right list as well. The control may not exist yet when a field event arrives, hence the test.
// What follows changes data and is left out unless both the form and the row are being edited, so
// that viewing a symbol does not alter it.
void TfStomatologia_Symbole_aux::KindChanged()
{
    if (valign_)
        valign_->SetDictPar1(Field("rodzaj") == "S" ? "S" : "X");
    if (!Editing() || !Master().Editing())
        return;
    // Clearing a box may open or close another, so go round until nothing changes.
    for (bool changed = true; changed;) {
        changed = false;
        // Flags are only ever set to 0 here, so the loop must end. If kind Z with czy_brak_z and
        // wym_korona ticked becomes S, the first pass clears both and the second finds nothing to
        // change.
        for (const char* flag : kFlags)
            if (!Enabled(flag) && Field(flag).AsInt() != 0) {
                Field(flag) = 0;
                changed = true;
            }
    }
    // A disabled combo would still keep its value, so the container is released when the kind is
    // neither M nor F.
    if (!Enabled("id_def") && !Field("id_def").IsNull())
        Field("id_def") = Variant::Null();
}

// KindChanged leaves a record alone while it is merely shown, so it has to run again when the mode
// changes; values that the kind does not allow are then cleared as editing begins.
void TfStomatologia_Symbole_aux::datamgrMainModeChanged()
{
    DentalDictionaryDialog::datamgrMainModeChanged();
    KindChanged();
}

void TfStomatologia_Symbole_aux::LoadExclusions(const Variant& symbol)
{
    // The UNION reads the pair from both sides, so an exclusion saved from the other symbol
    // appears here too, and once even if both directions were stored.
    const db::Result excluded = db::Rows(R"sql(
        SELECT s.id_symbol, s.kod, s.nazwa FROM diag3_symbol s
         WHERE s.id_symbol IN (SELECT id_wykl FROM diag3_symb_wykl WHERE id_symbol = :0
                               UNION SELECT id_symbol FROM diag3_symb_wykl WHERE id_wykl = :0)
         ORDER BY s.kod)sql",
                                         symbol);
    // A new symbol has a null id. IS DISTINCT FROM then holds for every row, where <> would yield
    // null and leave the list empty; the subquery finds nothing, so NOT IN removes nothing. For an
    // existing symbol the first condition keeps it from being offered as an exclusion of itself.
    const db::Result available = db::Rows(R"sql(
        SELECT s.id_symbol, s.kod, s.nazwa FROM diag3_symbol s
         WHERE s.id_symbol IS DISTINCT FROM CAST(nullif(:0, '') AS integer)
           AND s.id_symbol NOT IN (SELECT id_wykl FROM diag3_symb_wykl WHERE id_symbol = CAST(nullif(:0, '') AS integer)
                                   UNION SELECT id_symbol FROM diag3_symb_wykl WHERE id_wykl = CAST(nullif(:0, '') AS integer))
         ORDER BY s.kod)sql",
                                          symbol);
    // Available symbols go in first and excluded ones second; the second list is what ApplyWith
    // reads back through Chosen.
    exclusions_->Load(PairedItems(available, "id_symbol", ItemText::CodeAndName),
                      PairedItems(excluded, "id_symbol", ItemText::CodeAndName));
}

void TfStomatologia_Symbole_aux::ShowSlots()
{
    for (const std::unique_ptr<PictureSlot>& slot : pictures_)
        slot->Show();
}

void TfStomatologia_Symbole_aux::ActNewExecute()
{
    DentalDictionaryDialog::ActNewExecute();
    // The slots are emptied after the base method has made the new record, so pictures of the
    // symbol shown before do not linger.
    for (const std::unique_ptr<PictureSlot>& slot : pictures_)
        slot->Clear();
    KindChanged();
    // A new symbol starts with no exclusions, whatever symbol was shown before.
    LoadExclusions(Variant::Null());
    // The code's input is on the first page, so that page must be in front before the focus is
    // set.
    tabs_->setCurrentIndex(0);
    Field("kod").FocusControl();
}

// The flags start at 0 and not null, which is the value an unticked box stores.
void TfStomatologia_Symbole_aux::InitNewRecord()
{
    for (const char* flag : kFlags)
        Field(flag) = 0;
}

// The add button also works while the symbol is merely shown, so SlaveAutoEdit comes before the
// dialog that puts a new row into the attributes.
void TfStomatologia_Symbole_aux::AddAttribute()
{
    SlaveAutoEdit();
    ShowModalOnDataSet<TfStomatologia_Atrybut_aux>(attributes_, Op::New, Op::New | Op::Edit);
}

// Without a current row there is nothing for the dialog to open, so an empty or closed set is left
// alone.
void TfStomatologia_Symbole_aux::EditAttribute()
{
    if (!attributes_.Active() || attributes_.IsEmpty())
        return;
    ShowModalOnDataSet<TfStomatologia_Atrybut_aux>(attributes_, Op::Refresh, Op::Refresh | Op::Edit);
}

void TfStomatologia_Symbole_aux::DeleteAttribute()
{
    if (!attributes_.Active() || attributes_.IsEmpty())
        return;
    // The charts are checked before the question is asked, so the user is not made to confirm a
    // deletion that would then be refused.
    if (db::Exists(R"sql(SELECT 1 FROM diag3_elem_skl WHERE id_atrybut = :0)sql", attributes_["id_atrybut"])) {
        TMessageBox::Error("Nie można usunąć atrybutu gdyż został on już powiązany z diagramem.", kCaption);
        return;
    }
    if (!TMessageBox::Question("Czy napewno usunąć pozycję?", kCaption))
        return;
    // The row leaves the detail set; no SQL is issued at this point.
    attributes_.Delete();
}

void TfStomatologia_Symbole_aux::ActDeleteExecute()
{
    // Charts that show an attribute of the symbol would be left pointing at nothing.
    if (db::Exists(R"sql(SELECT 1 FROM diag3_elem_skl k JOIN diag3_atr a ON a.id_atrybut = k.id_atrybut
                          WHERE a.id_symbol = :0)sql",
                   Field("id_symbol"))) {
        TMessageBox::Error("Nie można usunąć atrybutu gdyż został on już powiązany z diagramem.", kCaption);
        return;
    }
    DentalDictionaryDialog::ActDeleteExecute();
}

void TfStomatologia_Symbole_aux::Validate()
{
    // The code is tested untrimmed because its input admits no blanks. The other three fields are
    // trimmed first, so blanks alone do not count as a value.
    Refuse(Field("kod").AsString().isEmpty(), "kod", "Nie podano kodu symbolu !");
    Refuse(Field("nazwa").AsString().trimmed().isEmpty(), "nazwa", "Nie podano nazwy symbolu !");
    Refuse(Field("rodzaj").AsString().trimmed().isEmpty(), "rodzaj", "Nie rodzaju symbolu !");
    Refuse(Field("kod_warstwy").AsString().trimmed().isEmpty(), "kod_warstwy", "Nie wybrano warstwy dla symbolu !");
}

void TfStomatologia_Symbole_aux::Correct()
{
    Field("kod") = Field("kod").AsString().trimmed();
}

// Choosing the colour already stored returns before the edit is started, so it does not mark the
// attribute as changed. Null is tested apart from the number, so that the first choice for an
// attribute without a colour is not mistaken for a repeat.
TfStomatologia_Atrybut_aux::TfStomatologia_Atrybut_aux()
    : colour_([this](const QColor& chosen) {
          const int stored = StoredFromColour(chosen);
          if (!Field("kolor").IsNull() && Field("kolor").AsInt() == stored)
              return;
          if (!Master().Editing())
              datamgrMain.EditData();
          Field("kolor") = stored;
      })
{
}

// Gives back the scroll handler saved in Build. The one it replaces captures this form and would
// otherwise be called on a destroyed object.
TfStomatologia_Atrybut_aux::~TfStomatologia_Atrybut_aux()
{
    // The attributes belong to the symbol dialog, which goes on scrolling them after this one has closed.
    Master().afterScroll = std::move(previousScroll_);
}

void TfStomatologia_Atrybut_aux::Build()
{
    SetCaption("Definicja atrybutu symbolu");
    // Stricter than in the surface dialog: the colour can be changed only while the form is in
    // edit or insert mode.
    const auto editing = [this] { return GetFormMode() == fmodeEdit || GetFormMode() == fmodeInsert; };
    // The row edited is the symbol dialog's, not one of this form's own.
    pattern_.emplace(*this, Master(), "id_obrazu", "D");
    pattern_->clearOnCancel = true;
    // Saved before the next statement overwrites it, so that the destructor can put it back. The
    // new handler does not call the old one, which rests while this form is open.
    previousScroll_ = Master().afterScroll;
    Master().afterScroll = [this](Dataset&) {
        colour_.ShowStored(Field("kolor").Value());
        pattern_->Show();
    };
    SetContent(Column{
        Form{
            {"Kod:", Text{"kod_atrybut"}.MaxLength(5).Width(8)},
            {"Nazwa:", Text{"nazwa"}.Required().MaxLength(120)},
            {"Lp:", Number{"lp"}.Width(6)},
            {"Ważność:", Combo{"waznosc", kValidity}.SortedBy(DictOrder::Code).AllowEmpty()},
        },
        Row{Group{"Kolor atrybutu", colour_.Layout(editing)}, pattern_->Layout("Deseń wypełnienia")},
        Form{
            {"Usluga:", Lookup{"id_uslugi", "QOLT&KOM_USLUGI"}},
            {"Procedura:", Lookup{"kod_proc", "QOLT&KOD_PROC^ICD94"}},
            {"Świadczenie:", Lookup{"kod_jedn", "QOLT&PS_PAKIETY_POZYCJE"}},
        },
    });
}

// The row was already current before this form took over the scroll event, so colour and pattern
// are shown here without waiting for a scroll.
void TfStomatologia_Atrybut_aux::IntActInitiateExecute()
{
    colour_.ShowStored(Field("kolor").Value());
    pattern_->Show();
}

// Colour and pattern are reset after the base method has made the new row, so it does not open
// with those of the attribute seen last.
void TfStomatologia_Atrybut_aux::ActNewExecute()
{
    TfABFDSetsDlg::ActNewExecute();
    colour_.Show(Qt::white);
    pattern_->Clear();
    Field("kod_atrybut").FocusControl();
}

void TfStomatologia_Atrybut_aux::Validate()
{
    Refuse(Field("nazwa").AsString().trimmed().isEmpty(), "nazwa", "Nazwa atrybutu nie może być pusta");
    // An attribute may have a service, a benefit or neither, but not both. The procedure is
    // independent of this rule and can accompany either.
    Refuse(!Field("id_uslugi").IsBlank() && !Field("kod_jedn").IsBlank(), "id_uslugi",
           "Atrybut nie może być skojarzony z usługą i świadczeniem jednocześnie.");
}
