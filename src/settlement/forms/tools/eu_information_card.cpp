/*
 * Prepares and prints the information card of services given to a patient with an EU document. On
 * opening, the visit of key 0 is loaded into visit_ and copied to the inputs that all three tabs
 * share; choosing a document then fills the patient's fields. The user may correct much of this
 * before printing, and Print takes the inputs as they stand, except for the visit's start and end,
 * which come from visit_. Nothing here writes the corrections back to the visit, so they live only
 * as long as the window.
 */
#include "settlement/forms/tools/eu_information_card.h"

#include "data/dictionaries/registry.h"
#include "data/settings/shared_settings.h"
#include "dictionaries/controls/words.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/prints/eu_information_card.h"

#include <QKeyEvent>

using namespace ui;
using namespace TPF_RozlNfz_FunDod;

namespace {

// The radio item, the condition that opens the description field and the handler that empties it
// all depend on this one value.
constexpr const char* kOtherService = "8";

/// The fields that a chosen document fills, and empties when none is chosen.
const char* const kDocumentFields[] = {"rodzaj_dok", "typ_form", "nr_form", "nazwisko", "imiona",
                                       "plec",       "data_ur",  "nr_pac_ue", "adres"};

} // namespace

void TfRozlKartaInformacyjnaUe::Build()
{
    SetCaption("Karta informacyjna o udzielonych świadczeniach");
    // Evaluated against the current input, so the description can be edited only while "inne:" is
    // chosen.
    const Condition other = [this] { return Input("rodzaj_swiadcz") == kOtherService; };
    const Element basics = Column{
        Group{"Świadczeniodawca",
              Form{
                  {"Nazwa:", Text{"nazwa_swiadczeniodawcy"}.MaxLength(254)},
                  {"Miejscowość:", Text{"miejsc_swiadczeniodawcy"}.MaxLength(60)},
                  {"Nr umowy z NFZ:", ButtonText{"nr_umowy", [this] { ChooseContract(); }}},
              }},
        Group{"Pacjent",
              Form{
                  {"Dokument:", Choice{"dokument"}.OnChange([this] { DocumentChosen(); }).As(documents_)},
                  {"Rodzaj dokumentu:", Combo{"rodzaj_dok", "QOLT&RODZ_DOK_UP"}.Shows(TFormatStyle::fsKodNazwa).ReadOnly()},
                  {"Typ formularza:", Text{"typ_form"}.ReadOnly()},
                  {"Nr formularza:", Text{"nr_form"}.ReadOnly()},
                  {"Nazwisko:", Text{"nazwisko"}.MaxLength(80)},
                  {"Imiona:", Text{"imiona"}.MaxLength(61)},
                  {"Płeć:", Choice{"plec", {{"kobieta", "K"}, {"mężczyzna", "M"}}}},
                  {"Data urodzenia:", Date{"data_ur"}},
                  {"Nr identyfikacyjny UE:", Text{"nr_pac_ue"}.MaxLength(30)},
                  {"Adres:", Text{"adres"}.MaxLength(200)},
              }},
    };
    const Element service = Column{
        Group{" Rodzaj świadczenia ",
              Column{Radio{"rodzaj_swiadcz",
                           {{"podstawowa opieka zdrowotna", "1"},
                            {"ambulatoryjna opieka specjalistyczna", "2"},
                            {"leczenie stomatologiczne", "3"},
                            {"leczenie szpitalne", "4"},
                            {"rehabilitacja lecznicza", "5"},
                            {"ratownictwo i transport medyczny", "6"},
                            {"świadczenia odrębnie kontraktowane", "7"},
                            {"inne:", kOtherService}}}
                         .Vertical()
                         .OnChange([this] {
                             // Leaving "inne:" empties the description. Print passes that field
                             // whatever the kind, so a text left in the disabled field would
                             // otherwise go to the card.
                             if (Input("rodzaj_swiadcz") != kOtherService)
                                 Input("opis_inne_swiadcz") = Variant::Null();
                         }),
                     Text{"opis_inne_swiadcz"}.MaxLength(100).EnabledWhen(other)}},
        Form{
            {"Data od:", Row{Date{"dt_od"}.ReadOnly(), "do:", Date{"dt_do"}.ReadOnly(), Spacer{}}},
            {"Rozpoznanie:", Lookup{"rozpoznanie", "QOLT&KOD_CHOR^ICD10"}},
        },
        Group{" Tryb przyjęcia ", Radio{"tryb_przyjecia", {{"nagły", "1"}, {"planowy", "2"}}}},
    };
    const Element description = Form{
        {"Procedury:", ui::Memo{"procedury"}.MaxLength(1024).Lines(3).Hint("F2 - wybór procedury").OnKey([this](QKeyEvent& key) {
             // Only F2 is taken over, to choose a procedure; for other keys false reports that
             // they weren't handled here.
             if (key.key() != Qt::Key_F2)
                 return false;
             AddProcedure();
             return true;
         })},
        {"Badania przedmiotowe:", ui::Memo{"badania_przedm"}.MaxLength(1024).Lines(3)},
        {"Badania podmiotowe:", ui::Memo{"badania_podm"}.MaxLength(1024).Lines(3)},
        {"Wykonane badania:", ui::Memo{"badania_wyk"}.MaxLength(1024).Lines(3)},
        {"Przebieg choroby:", ui::Memo{"przebieg_chor"}.MaxLength(1024).Lines(3)},
        {"Zatosowane leczenie:", ui::Memo{"zast_leczenie"}.MaxLength(1024).Lines(3)},
        {"Zalecenia lekarskie:", ui::Memo{"zal_lekarskie"}.MaxLength(1024).Lines(3)},
        {"Zalecone leki:", ui::Memo{"zal_leki"}.MaxLength(1024).Lines(3)},
    }
                                    .ByColumns();
    // The tabs are bound to one set of inputs, which is why the handlers and Print can reach a
    // field by name on whichever tab it lies.
    SetContent(Tabs{
        {"&1. Dane podstawowe", basics},
        {"&2. Rodzaj udzielonego świadczenia", service},
        {"&3. Opis udzielonego świadczenia", description},
    }
                   .Source(Inputs()));
    Action& print = AddAction("Drukuj", [this] { Print(); }).Icon("document-print");
    SetButtons(Row{Spacer{}, Button{print}.Default(), Button{"Wyjście", ModalResult::Cancel}.Cancels()});
    SetPreferredSize(760, 560);
}

void TfRozlKartaInformacyjnaUe::IntActInitiateExecute()
{
    // Kept in a member because choosing a document, choosing a contract and printing all go back
    // to it later.
    visit_ = LoadEuCardVisit(GetKeyValue(0).AsInt());
    Input("nazwa_swiadczeniodawcy") = visit_.providerName;
    Input("miejsc_swiadczeniodawcy") = visit_.providerTown;
    Input("nr_umowy") = visit_.contractNumber;
    // A kind of 0 or less means none is known and leaves the radio without a choice; 3 becomes "3"
    // and selects dental treatment. The admission mode follows the same rule.
    Input("rodzaj_swiadcz") = visit_.serviceKind > 0 ? Variant(QString::number(visit_.serviceKind)) : Variant::Null();
    Input("tryb_przyjecia") = visit_.admissionMode > 0 ? Variant(QString::number(visit_.admissionMode)) : Variant::Null();
    Input("rozpoznanie") = visit_.diagnosis;
    Input("procedury") = visit_.procedures;
    Input("zal_lekarskie") = visit_.recommendations;
    Input("zal_leki") = visit_.drugs;
    // The read-only fields show just the date. The full value stays in visit_.from and visit_.to,
    // which Print uses.
    Input("dt_od") = visit_.from.isValid() ? Variant(visit_.from.date()) : Variant::Null();
    Input("dt_do") = visit_.to.isValid() ? Variant(visit_.to.date()) : Variant::Null();
    // The blank entry comes first, so that the user can choose no document. This shifts the
    // documents by one: with two of them the list has three entries, and items[1] is the first
    // document.
    ListItems items{{"", ""}};
    for (const EuDocument& document : visit_.documents)
        items.push_back({DescribeEuDocument(document), QString::number(document.id)});
    // The entries must be in place before the value that selects one of them is set.
    documents_->SetItems(items);
    Input("dokument") = visit_.documents.empty() ? Variant::Null() : Variant(items[1].value);
    // Brings the patient's fields in line with the preselected document, or empties them when the
    // visit has none.
    DocumentChosen();
}

void TfRozlKartaInformacyjnaUe::DocumentChosen()
{
    // A blank or null choice converts to 0, which is expected to match no document and so leads to
    // the emptying below.
    const int id = Input("dokument").AsString().toInt();
    const auto found = std::find_if(visit_.documents.begin(), visit_.documents.end(),
                                    [id](const EuDocument& document) { return document.id == id; });
    // Every field in kDocumentFields is emptied, and the same nine are assigned further down. A
    // field added to only one of the two places could keep the previous document's data.
    if (found == visit_.documents.end()) {
        for (const char* field : kDocumentFields)
            Input(field) = Variant::Null();
        return;
    }
    // From here on the document's values replace whatever the fields held, including corrections
    // typed by hand.
    Input("rodzaj_dok") = found->kind;
    Input("typ_form") = found->formType;
    Input("nr_form") = found->formNumber;
    Input("nazwisko") = found->surname;
    Input("imiona") = found->givenNames;
    Input("plec") = found->sex;
    Input("data_ur") = found->birthDate.isValid() ? Variant(found->birthDate) : Variant::Null();
    Input("nr_pac_ue") = found->euNumber;
    Input("adres") = found->address;
}

/// The contracts of the year that the visit began in.
void TfRozlKartaInformacyjnaUe::ChooseContract()
{
    // Without a valid start of the visit the year passed to the dictionary is empty.
    const QString year = visit_.from.isValid() ? QString::number(visit_.from.date().year()) : QString();
    // When nothing is chosen, the contract number stays as it was.
    if (const auto chosen = Slu().ChooseItem("QOLT&PS_UMOWY", Input("nr_umowy").AsString(), {.par1 = year}))
        Input("nr_umowy") = chosen->code;
}

void TfRozlKartaInformacyjnaUe::AddProcedure()
{
    // The dictionary depends on the procedure classification set in the system, so it is looked up
    // on each call.
    const QString dictionary = GetProcedureDictKey(TPF_SysAdmin_FunDod::GetProcedureClassification());
    if (const auto chosen = Slu().ChooseItem(dictionary)) {
        const QString text = Input("procedury").AsString();
        // Codes are appended with one space between them: "A" followed by a choice of "B" gives "A
        // B", while an empty field gets the code alone.
        Input("procedury") = text.isEmpty() ? chosen->code : text + " " + chosen->code;
    }
}

void TfRozlKartaInformacyjnaUe::Print()
{
    const auto text = [this](const char* field) { return Input(field).AsString(); };
    // Held in a variable because it is used twice: the card gets the code, a space and the
    // dictionary name. An empty code gives an empty text, with no lookup and no stray space.
    const QString diagnosis = text("rozpoznanie");
    // A blank birth date is passed on as an invalid QDate instead of being read with AsDate.
    const QDate born = Input("data_ur").IsBlank() ? QDate() : Input("data_ur").AsDate();
    // Designated initializers must follow the order in which the structure declares its members,
    // so a new entry can't go just anywhere. For the service kind and admission mode, toInt turns
    // a missing choice into 0, the value that loading treats as none.
    TrRozlKartaInformacyjnaUe({
                                  .providerTown = text("miejsc_swiadczeniodawcy"),
                                  .providerName = text("nazwa_swiadczeniodawcy"),
                                  .contractNumber = text("nr_umowy"),
                                  .surname = text("nazwisko"),
                                  .givenNames = text("imiona"),
                                  .sex = text("plec"),
                                  .birthDate = born,
                                  .address = text("adres"),
                                  .euNumber = text("nr_pac_ue"),
                                  .formType = text("typ_form"),
                                  .formNumber = text("nr_form"),
                                  .serviceKind = text("rodzaj_swiadcz").toInt(),
                                  .otherService = text("opis_inne_swiadcz"),
                                  .from = visit_.from,
                                  .to = visit_.to,
                                  .admissionMode = text("tryb_przyjecia").toInt(),
                                  .diagnosis = diagnosis.isEmpty() ? QString()
                                                                   : diagnosis + " " +
                                                                         Slu().GetItemName("QOLT&KOD_CHOR^ICD10", diagnosis),
                                  .procedures = text("procedury"),
                                  .physicalExamination = text("badania_przedm"),
                                  .history = text("badania_podm"),
                                  .tests = text("badania_wyk"),
                                  .course = text("przebieg_chor"),
                                  .treatment = text("zast_leczenie"),
                                  .recommendations = text("zal_lekarskie"),
                                  .drugs = text("zal_leki"),
                              })
        .Execute();
}
