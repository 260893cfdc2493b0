/*
 * Edits one visit template: its name, the look of that name and six texts taken from the visit on
 * the screen. The look has no columns of its own; it lives in nazwa_html, which AfterStart reads
 * back into the style inputs and StyledName composes again. Whether the template is the default is
 * likewise kept outside the row, so it is read at the start and stored after the record is
 * accepted.
 */
#include "settlement/forms/visit/pages/template_dialog.h"

#include "core/app_context.h"
#include "forms/controls/words.h"
#include "settlement/logic/visits/visit_copy.h"

using namespace ui;
using namespace VisitCompletion;

namespace {

// Pairs of the caption shown and the value used for styling. The first entry has an empty value,
// which stands for no colour of its own.
const ListItems kTextColours = {{"czarny", ""},        {"czerwony", "red"},   {"niebieski", "blue"},
                                {"zielony", "green"},  {"granatowy", "navy"}, {"brązowy", "maroon"},
                                {"fioletowy", "purple"}, {"szary", "gray"}};
const ListItems kBackColours = {{"biały", ""},           {"żółty", "yellow"}, {"jasnoniebieski", "lightblue"},
                                {"jasnozielony", "lightgreen"}, {"różowy", "pink"}, {"jasnoszary", "lightgray"}};

// The order is tied to the caller's keys: entry 0 is filled from key 1 and entry 5 from key 6.
// Moving a name would store a text in the wrong column.
constexpr const char* kTexts[] = {"dane_podstawowe",  "dane_procedury",   "dane_rozliczenia",
                                  "dane_swiadcz_poz", "dane_badania_poz", "dane_ratownictwo"};

} // namespace

void TfRozlSchematWizyty::Build()
{
    SetCaption("Schemat wizyty");
    // A null key 0 matches no row, so a new template starts without a loaded record.
    Query(R"sql(
        SELECT id_schematu, nazwa, nazwa_html, dane_podstawowe, dane_procedury, dane_rozliczenia, dane_swiadcz_poz,
               dane_badania_poz, dane_ratownictwo, czy_prywatny, id_uzytkownika, pomijaj_puste
          FROM schematy_wizyt WHERE id_schematu = :id)sql")
        .Link("id", Key{0})
        .Id("id_schematu", "sysdbsequence")
        .UpdateByKey("id_schematu");
    const auto restyle = [this] { Restyle(); };
    // The styled name contains the plain one, so typing in the name has to rebuild it just as a
    // change of style does.
    Field("nazwa").onChange = [this](::Field&) { Restyle(); };
    SetContent(Column{
        Form{
            {"Nazwa:", Text{"nazwa"}.Required().MaxLength(255).Width(40)},
            {"", Check{"czy_prywatny", "Czy prywatny:"}.Values("T", "N")},
            {"", Check{"czy_domyslny", "Czy domyślny:"}.Source(Inputs())},
            {"", Check{"pomijaj_puste", "Pomijaj puste wartości pól"}.Values("T", "N")},
        },
        Group{"Wygląd nazwy",
              Form{
                  {"", Row{Check{"bold", "Pogrubiony"}.OnChange(restyle), Check{"italic", "Kursywa"}.OnChange(restyle),
                           Check{"underline", "Podkreślony"}.OnChange(restyle), Spacer{}}
                           .Source(Inputs())},
                  {"Kolor tekstu:", Choice{"kolor", kTextColours}.Source(Inputs()).Width(16).OnChange(restyle)},
                  {"Kolor tła:", Choice{"tlo", kBackColours}.Source(Inputs()).Width(16).OnChange(restyle)},
                  {"Podgląd:", Label{[this] { return "<P align=\"center\">" + StyledName() + "</P>"; }}},
              }},
    });
}

void TfRozlSchematWizyty::AfterStart()
{
    // The first test is needed because 0 stands for "no default template": a record whose id is
    // still 0 would otherwise pass for the default. The answer is remembered for AfterAccept.
    wasDefault_ = Field("id_schematu").AsInt() > 0 && Field("id_schematu").AsInt() == GetDefaultVisitSchemeId();
    Input("czy_domyslny") = wasDefault_;
    const TemplateStyle style = ReadTemplateStyle(Field("nazwa_html").AsString());
    Input("bold") = style.bold;
    Input("italic") = style.italic;
    Input("underline") = style.underline;
    Input("kolor") = style.textColour;
    Input("tlo") = style.backColour;
    // Accepting an edited template stores the visit now on the screen in it.
    if (!GetKeyValue(0).IsBlank() && dsetMain.Editing())
        TakeTexts();
}

void TfRozlSchematWizyty::TakeTexts()
{
    // Key 0 is the template's id, hence the shift by one: i = 2 fills dane_rozliczenia from key 3.
    // The limit has to equal the length of kTexts.
    for (int i = 0; i < 6; ++i)
        Field(kTexts[i]) = GetKeyValue(i + 1).AsString();
}

/// The picker shows the name as it is styled here.
void TfRozlSchematWizyty::Restyle()
{
    // Writes only while the record is being edited, so that merely showing a template does not
    // alter it.
    if (dsetMain.Editing())
        Field("nazwa_html") = StyledName();
}

void TfRozlSchematWizyty::InitNewRecord()
{
    // Marks the record as new: AfterStart takes the texts only when key 0 is filled, and here they
    // are taken directly.
    SetKeyValue(0, Variant::Null());
    Field("czy_prywatny") = "N";
    Field("pomijaj_puste") = "N";
    TakeTexts();
}

// The one place where the inputs become a styled name; the preview, Restyle and Correct all use it
// and so cannot differ.
QString TfRozlSchematWizyty::StyledName()
{
    return StyledTemplateName(Field("nazwa").AsString(), {.bold = Input("bold").AsBool(),
                                                         .italic = Input("italic").AsBool(),
                                                         .underline = Input("underline").AsBool(),
                                                         .textColour = Input("kolor").AsString(),
                                                         .backColour = Input("tlo").AsString()});
}

void TfRozlSchematWizyty::Validate()
{
    Require("nazwa", "Pole nazwa nie może być puste");
}

/// A private template is its owner's.
void TfRozlSchematWizyty::Correct()
{
    // Composed once more at saving, so the stored look matches the final name and inputs even if a
    // change came while Restyle was not writing.
    Field("nazwa_html") = StyledName();
    // With "T" the current user's id is stored; any other value clears the owner.
    Field("id_uzytkownika") = Field("czy_prywatny") == "T" ? Variant(AppCtxGeneral().GetUserId()) : Variant::Null();
}

// Runs once the record is accepted, when its id can be handed to the caller and used as the
// default. A ticked box makes this template the default, and clearing the box of the former
// default stores 0. If the box is clear and was so at the start nothing is written, which leaves
// another template's default status alone.
void TfRozlSchematWizyty::AfterAccept()
{
    const int id = Field("id_schematu").AsInt();
    resultValue = id;
    if (Input("czy_domyslny").AsBool())
        SetDefaultVisitSchemeId(id);
    else if (wasDefault_)
        SetDefaultVisitSchemeId(0);
}
