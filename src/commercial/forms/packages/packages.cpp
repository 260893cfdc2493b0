/*
 * Keeps ready-made packages of services: a catalogue, a lower pane that follows its selection, and
 * a dialog for one package. The catalogue opens the dialog with a list of keys, where key 0 is the
 * package to show and key 1, for a new one, the package to copy. In the dialog, services come from
 * the price list, a copied package or a workbook, and all end up as rows of positions_, saved
 * together with the package. ShareChanged keeps the patient's percent and amount consistent, and
 * sharing_ silences it while it writes or while rows are copied.
 */
#include "commercial/forms/packages/packages.h"

#include "commercial/forms/catalogue_parts.h"
#include "commercial/forms/imports/workbook_import_dialog.h"
#include "commercial/logic/amounts.h"
#include "commercial/logic/catalogue.h"
#include "commercial/logic/workbook_import/workbook_import.h"
#include "core/activities/callable.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/markup.h"
#include "platform/values/scoped.h"

using namespace ui;

namespace {

constexpr auto kPeriods = "QOLT&KOM_OKRESY_LIMITU";

/// The columns of a package's services, in the browse and, editable, in the dialog.
std::vector<Col> PositionColumns(bool editable)
{
    // Without editable the column is returned as it came, so both grids share one definition and
    // differ only in their editors.
    const auto edited = [editable](Col column, const Element& editor) {
        return editable ? column.Editable().Editor(editor) : column;
    };
    // The dialog edits the code of the limit's period through a combo, while the browse shows its
    // name from the column okres. That column exists only in the browse's query, so the two
    // variants cannot be swapped.
    return {
        {"kod", 14, "Kod usługi"},
        {"nazwa", 30, "Nazwa usługi"},
        edited(Col{"cena", 10, "Cena"}.Money(), Number{"cena"}.Decimals(2).Min(0).NotEmpty()),
        editable ? catalogue::VatColumn() : Col{"stawka_ptu", 5, "PTU"},

        edited(Col{"oplata_pac_pr", 5, "%"}.Group("Opłata pacjenta"), Number{"oplata_pac_pr"}.Range(0, 100).NotEmpty()),
        edited(Col{"oplata_pac_zl", 9, "kwota"}.Money().Group("Opłata pacjenta"),
               Number{"oplata_pac_zl"}.Decimals(2).Min(0).NotEmpty()),
        edited(Col{"limit_wartosc", 7, editable ? "Wartość" : "wartość"}.Group("Limit"),
               Number{"limit_wartosc"}.Range(1, 99)),
        editable ? Col{"limit_okres", 10, "Okres", kPeriods}.Group("Limit").Editable().Editor(
                       Combo{"limit_okres", kPeriods}.AllowEmpty().SortedBy(DictOrder::Code))
                 : Col{"okres", 10, "okres"}.Group("Limit"),
        editable ? Col{"czy_wymaga_skier", 7, "Wymaga~skier.", Tick{true, false}}.Editable()
                 : Col{"czy_wymaga_skier", 7, "Wymaga~skier.", Tick{true, false}},
    };
}

} // namespace

// --- The catalogue

void TfKomKatalogPakietow::Build()
{
    SetCaption("Katalog usług");
    Query(R"sql(SELECT czy_aktualny, id_pakietu, kod, nazwa FROM kom_pakiety --WHERE_PHRASE
                 ORDER BY upper(nazwa))sql")
        .UpdateByKey("id_pakietu");
    Selects({"id_pakietu"});
    SetFilter(Fields{
        {"Kod pakietu:", Text{"_U_kod__LIKE"}},
        {"Nazwa pakietu:", Text{"_U_nazwa__LIKE"}},
        Check{"aktualne", "Tylko aktualne"}.Where("czy_aktualny"),
    });
    SetContent(Grid{{"kod", 16, "Kod pakietu"}, {"nazwa", 40, "Nazwa pakietu"}, {"czy_aktualny", 8, "Aktualny"}}
                   .WhenEmpty("Brak pakietów usług.")
                   .OnActivate([this] { ActEdit.Execute(); }));
    AddAction("Kopiuj", [this] { CopyPackage(); }).Tag(packages_tag::kCopy).Shortcut("Ctrl+F6").EnabledWhen([this] {
        return CanEdit();
    });
    // Set before the first ApplyFilter, so the catalogue opens with current packages only.
    Filter("aktualne") = true;
    ApplyFilter();
}

QString TfKomKatalogPakietow::GetSelectionTitle()
{
    if (!HasRow())
        return "Brak usług do wyświetlenia";
    return Markup("Usługi z pakietu <B>%1</B> - <B>%2</B>", Field("kod").AsString(), Field("nazwa").AsString());
}

bool TfKomKatalogPakietow::IsActivityCallEnabled(int code)
{
    // The activity's command must obey the same condition as the button, hence the shared CanEdit;
    // other codes are left to the base class.
    if (code == call::Tagged(packages_tag::kCopy))
        return CanEdit();
    return TfABFDSetsBrw::IsActivityCallEnabled(code);
}

/// "Kopiuj" goes with "Dane".
bool TfKomKatalogPakietow::CanEdit() const
{
    return HasRow() && Allows(Op::Edit);
}

void TfKomKatalogPakietow::ActNewExecute()
{
    catalogue::OpenDialog<TfKomPakiet>(*this, {{}, {}}, Op::New, "id_pakietu");
}

void TfKomKatalogPakietow::CopyPackage()
{
    // Key 0 stays empty because the copy has no id yet; the source goes in key 1, where
    // InitNewRecord looks for it.
    catalogue::OpenDialog<TfKomPakiet>(*this, {{}, Field("id_pakietu")}, Op::New, "id_pakietu");
}

void TfKomKatalogPakietow::ActEditExecute()
{
    // The grid's activation also ends up here, so an empty catalogue must do nothing.
    if (HasRow())
        catalogue::OpenDialog<TfKomPakiet>(*this, {Field("id_pakietu")}, Op::Refresh, "id_pakietu");
}

// --- The services of the chosen package

void TfKomKatalogPakietow_aux::Build()
{
    SetCaption("Usługi");
    // The outer select lets the filter name kod and nazwa without table aliases and keeps its
    // conditions apart from the inner WHERE, which ties the rows to the package.
    Query(R"sql(
        SELECT * FROM (SELECT p.*, u.kod, u.nazwa,
                              CAST(slu_nazwa('QOLT', 'KOM_OKRESY_LIMITU', p.limit_okres) AS varchar(10)) AS okres
                         FROM kom_pakiet_pozycje p JOIN kom_uslugi u USING (id_uslugi)
                        WHERE p.id_pakietu = :id) p
         --WHERE_PHRASE
         ORDER BY kod)sql")
        .Link("id", Key{0});
    FollowsSelection({"id_pakietu"});
    SetFilter(Fields{
        {"Kod usługi:", Text{"_U_kod__LIKE"}},
        {"Nazwa usługi:", Text{"_U_nazwa__LIKE"}},
    });
    SetContent(Grid{PositionColumns(false)}.WhenEmpty("Brak usług w pakiecie."));
    ApplyFilter();
}

// --- One package

void TfKomPakiet::Build()
{
    SetCaption("Pakiet usług");
    Query(R"sql(SELECT * FROM kom_pakiety WHERE id_pakietu = :id)sql")
        .Link("id", Key{0})
        .Id("id_pakietu", "komercja_seq");
    // The rows are linked to the package by its id, and a service can occur once in a package,
    // since the two ids form the key.
    Query(positions_, R"sql(
        SELECT p.*, u.kod, u.nazwa
          FROM kom_pakiet_pozycje p JOIN kom_uslugi u USING (id_uslugi)
         WHERE p.id_pakietu = :id
         ORDER BY u.kod)sql")
        .Link("id", "id_pakietu", "id_pakietu")
        .UpdateByKey("id_pakietu;id_uslugi");
    // Both columns belong to kom_uslugi and are here for display, so they must stay out of the
    // statements that write kom_pakiet_pozycje.
    positions_.NeverWrite("kod;nazwa");
    // One handler serves the three fields; the captured name tells ShareChanged which of them the
    // user touched, and that decides which is recalculated.
    for (const char* share : {"cena", "oplata_pac_pr", "oplata_pac_zl"})
        positions_[share].onChange = [this, share](::Field&) { ShareChanged(share); };

    const auto changing = [this] { return GetOperations().HasAny(Op::New | Op::Edit); };
    Action& add = AddAction("Dodaj usługę...", [this] { AddServices(); }).Icon("list-add").EnabledWhen(changing);
    Action& remove =
        AddAction("Usuń usługę", [this] { positions_.Delete(); }).Icon("list-remove").EnabledWhen([=, this] {
            return changing() && !positions_.IsEmpty();
        });
    Action& import =
        AddAction("Import z XLS", [this] { ImportPositions(); }).Icon("document-import").EnabledWhen(changing);
    SetContent(Column{
        Form{
            {"Kod:", Text{"kod"}.UpperCase().Required()},
            {"Nazwa:", Text{"nazwa"}.Required()},
            {"", Check{"czy_aktualny", "Czy aktualny"}},
        },
        Fields{{"Pozycje:", Grid{PositionColumns(true)}
                                .Source(positions_)
                                .WhenEmpty("Brak usług w pakiecie.")
                                .ReadOnlyWhen([this] { return positions_.IsEmpty(); })
                                .Stretch()}},
        Row{add, remove, import, Spacer{}},
    });
    SetPreferredSize(1000, 600);
}

void TfKomPakiet::InitNewRecord()
{
    // A new package starts as current, but a copy takes the flag of its source, so this must come
    // before CopyPackage.
    Field("czy_aktualny") = true;
    if (const Variant source = GetKeyValue(1); source.HasValue())
        CopyPackage(source.AsInt());
}

/// Everything of the package; its code is to be changed before it is saved.
void TfKomPakiet::CopyPackage(int packageId)
{
    // If the source cannot be loaded, the dialog simply stays a blank new package.
    const std::optional<TPakiet> source = TPakiet::LoadById(packageId);
    if (!source)
        return;
    Field("czy_aktualny") = source->czy_aktualny;
    Field("kod") = source->kod;
    Field("nazwa") = source->nazwa;
    // Rows are taken over exactly as stored. With a price of 30.00 and an amount of 10.00 the
    // percent is 33, and recalculating from it would turn the amount into 9.90.
    const ScopedValue quiet(sharing_, true);
    for (const TPozycjaPakietu& position : source->positions)
        positions_.AppendRow(catalogue::PackageServiceRow(position));
    positions_.First();
}

void TfKomPakiet::AddServices()
{
    // The user may pick several services at once; an empty choice adds nothing.
    for (const TDictItem& service : Slu().ChooseItemArray("QOLT&KOM_USLUGI", {}, {.par1 = "1"}))
        AddService(service.code.toInt());
}

/// A service that is there already starts again from the price list, without its limit.
void TfKomPakiet::AddService(int serviceId)
{
    const std::optional<TUsluga> service = TUsluga::LoadById(serviceId);
    if (!service)
        return;
    // Locate also moves to the row it finds, so the values set further down land on the existing
    // row instead of a duplicate of the key.
    if (positions_.Locate("id_uslugi", serviceId))
        positions_.Set({{"limit_wartosc", Variant::Null()}, {"limit_okres", Variant::Null()}});
    else {
        positions_.Append();
        positions_["id_uslugi"] = serviceId;
    }
    // The percent is set to 0 while the amount is left to ShareChanged, which derives it from the
    // percent. A service without a price gets a default Decimal, and one without a VAT letter gets
    // A.
    positions_.Set({{"cena", service->cena.value_or(Decimal())},
                    {"czy_wymaga_skier", service->czy_wymaga_skier},
                    {"kod", service->kod},
                    {"nazwa", service->nazwa},
                    {"oplata_pac_pr", 0},
                    {"stawka_ptu", service->stawka_ptu.isEmpty() ? QString("A") : service->stawka_ptu}});
    positions_.Post();
}

void TfKomPakiet::ShareChanged(const QString& changed)
{
    // Writing one of the shares below changes a field that has this very handler, so without the
    // guard the percent and the amount would keep correcting each other.
    if (sharing_)
        return;
    const ScopedValue quiet(sharing_, true);
    const Decimal price = positions_["cena"].AsDecimal();
    // A new price or percent gives the amount: 15 % of 49.99 is 7.4985, stored as 7.50. A new
    // amount gives a whole percent: 10.00 of 30.00 becomes 33, and 1.00 of 8.00, exactly 12.5,
    // becomes 12, as halves go to the even number. The typed amount itself is kept. A zero price
    // is handled apart because it cannot be divided by.
    if (changed != "oplata_pac_zl")
        positions_["oplata_pac_zl"] = (positions_["oplata_pac_pr"].AsDecimal() * price / 100).Rounded(2);
    else if (price.IsZero())
        positions_["oplata_pac_pr"] = 0;
    else
        positions_["oplata_pac_pr"] = RoundHalfToEven(positions_["oplata_pac_zl"].AsDecimal() * 100 / price, 0).ToInt();
}

void TfKomPakiet::ImportPositions()
{
    // With positions_ as the target, the imported rows join this dialog's data and are stored when
    // the package is saved.
    TfKomImportXLS dialog{static_cast<int>(komimport::Kind::PackageServices), &positions_};
    dialog.ShowModal();
    positions_.First();
}

void TfKomPakiet::Validate()
{
    Require("kod", "Brak kodu pakietu.");
    Refuse(TPakiet::CodeExists(Field("id_pakietu").AsInt(), Field("kod").AsString()), "kod",
           "Pakiet o podanym kodzie już istnieje.");
    Require("nazwa", "Brak nazwy pakietu.");
    datamgrMain.ForEachRecord(positions_, [this](Dataset& position) {
        // A limit needs its period, but a period without a limit is let through. The message is
        // attached to the period, the field to be filled in.
        Refuse(!position["limit_wartosc"].IsBlank() && position["limit_okres"].IsBlank(), position["limit_okres"],
               "Brak okresu limitu.");
    });
}

void TfKomPakiet::AfterAccept()
{
    Close(ModalResult::Ok);
}
