/*
 * Two small dialogs over the visit chart: one picks a placement code and a flag for an additional
 * tooth, the other picks a service together with a symbol attribute, a placement and surfaces.
 * Each builds its form once, checks the inputs in Validate and packs them into resultValue as a
 * positional list in Correct, so callers depend on the order of elements. In the service dialog
 * the choices cascade: the service fills the attribute list, the chosen attribute decides whether
 * placement and surfaces are open, and the placement decides which surfaces are offered.
 */
#include "dental/forms/visit_chart/chart_dialogs.h"

#include "data/db.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/configuration.h"
#include "dictionaries/controls/words.h"

#include <QListWidget>

using namespace ui;

namespace {

// A value that is not a list becomes an empty one, so callers need only test the size before
// indexing.
Variant::List ResultArray(const Variant& value)
{
    return value.IsList() ? value.AsList() : Variant::List{};
}

} // namespace

void TfStomatologia_AddZab_aux::Build()
{
    SetCaption("Dodaj ząb do diagramu");
    SetContent(Form{
        {"Kod umiejscowienia:", Lookup{"umsc", "RUM_SW_UMIEJSC"}.Params("0").Required()},
        {"", Check{"dodatkowy", "Jako dodatkowy"}.Values("1", "0")},
    }
                   .Source(Inputs()));
}

void TfStomatologia_AddZab_aux::IntActInitiateExecute()
{
    // Reads the same layout that Correct writes: element 0 is the code, element 1 the flag.
    // Missing elements fall back to an empty code and "0", so {"18", 1} gives "18" and "1", while
    // an unset result gives a blank form.
    const Variant::List given = ResultArray(resultValue);
    Input("umsc") = given.size() > 0 ? given[0].AsString() : QString();
    Input("dodatkowy") = given.size() > 1 && given[1].AsInt() == 1 ? "1" : "0";
}

void TfStomatologia_AddZab_aux::Validate()
{
    Refuse(Input("umsc").AsString().trimmed().isEmpty(), "umsc", "Nie podano umiejscowienia");
}

void TfStomatologia_AddZab_aux::Correct()
{
    resultValue = Variant::List{Input("umsc").AsString().trimmed(), Input("dodatkowy").AsString() == "1" ? 1 : 0};
}

// Only the address is wrapped, so the palette must outlive the dialog's use of it.
// IntActInitiateExecute unwraps it from extra value 0.
Variant TfStomatologia_AddUsluga_aux::PaletteValue(TStomSymbolBtnList& palette)
{
    return Variant::Handle(&palette);
}

void TfStomatologia_AddUsluga_aux::Build()
{
    SetCaption("Dodaj usługę");
    // The nested lambdas capture this local by value because they run after Build has returned.
    const auto editing = [this] { return GetFormMode() == fmodeEdit || GetFormMode() == fmodeInsert; };
    SetContent(Column{
        Group{"Dane usługi",
              Form{
                  {"Usluga:", Lookup{"id_uslugi", "QOLT&KOM_USLUGI"}.Required().OnChange([this] { ServiceChanged(); })},
                  {"Umie&jscowienie:", Lookup{"umiejscowienie", "QOLT&RUM_SW_UMIEJSC"}
                                           .Required()
                                           .OnChange([this] { PlacementChanged(); })
                                           .EnabledWhen([this, editing] { return editing() && PlacementOpen(); })},
                  {"Powierzchnia:", CheckChoice{"pow"}.As(surfaces_).Required().EnabledWhen(
                                        [this, editing] { return editing() && SurfacesOpen(); })},
              }},
        Group{"Atrybut", Custom<QListWidget>()
                             .As(symbols_)
                             .With([](QListWidget& list) { list.setIconSize(QSize(32, 32)); })
                             .Stretch()}
            .Stretch(),
    }
                   .Source(Inputs()));
}

void TfStomatologia_AddUsluga_aux::IntActInitiateExecute()
{
    resultValue = Variant();
    // Without a palette the pointer is null, and ServiceChanged then lists no symbols.
    palette_ = ExtraValue(0).HasValue() ? ExtraValue(0).AsHandle<TStomSymbolBtnList*>() : nullptr;
}

void TfStomatologia_AddUsluga_aux::ActNewExecute()
{
    TfABFDSetsDlg::ActNewExecute();
    Input("id_uslugi").FocusControl();
}

void TfStomatologia_AddUsluga_aux::ServiceChanged()
{
    // The visible list and attributes_ are parallel: row i shows the attribute whose id is
    // attributes_[i]. Clear and fill them together.
    symbols_->clear();
    attributes_.clear();
    bool isNumber = false;
    const int service = Input("id_uslugi").AsString().toInt(&isNumber);
    if (!palette_ || !isNumber || service == 0)
        return;
    for (const std::unique_ptr<TDZSymbolItem>& symbol : gDiag3Config().symbols)
        for (const std::unique_ptr<TDZSymAtrybut>& attribute : symbol->Atrybuty) {
            if (attribute->IdUslugi != service)
                continue;
            const int image = palette_->ImageIndexOf(attribute->IdAtrybut);
            auto* item = new QListWidgetItem(attribute->KodAtrybut + " - " + attribute->Nazwa, symbols_);
            // An attribute with no image is still listed, just without an icon, which keeps the
            // rows aligned with attributes_.
            if (image >= 0)
                item->setIcon(QIcon(QPixmap::fromImage(palette_->Image(image))));
            attributes_.push_back(attribute->IdAtrybut);
        }
    // Must follow the refill, since both tests look up the attribute through attributes_. Values
    // in fields that the new attribute closes are dropped.
    if (!PlacementOpen())
        Input("umiejscowienie") = Variant::Null();
    if (!SurfacesOpen())
        Input("pow") = Variant::Null();
}

void TfStomatologia_AddUsluga_aux::PlacementChanged()
{
    ListItems items;
    for (const QString& code : db::Column<QString>(R"sql(
            SELECT DISTINCT kodwysw FROM diag3_def_pow WHERE umiejscowienie = :0 AND coalesce(kodwysw, '') <> ''
             ORDER BY kodwysw)sql",
                                                   Input("umiejscowienie")))
        items.push_back(code);
    // Surfaces ticked for the previous placement may not exist in the new list, so the value is
    // cleared before the items are replaced.
    Input("pow") = Variant::Null();
    surfaces_->SetItems(items);
}

int TfStomatologia_AddUsluga_aux::ChosenAttribute() const
{
    if (attributes_.empty())
        return 0;
    const int row = symbols_->currentRow();
    // With no current row the first attribute counts as chosen: for ids {12, 15}, row -1 gives 12
    // and row 1 gives 15. An empty list gives 0 above.
    return attributes_.at(row >= 0 && row < int(attributes_.size()) ? row : 0);
}

bool TfStomatologia_AddUsluga_aux::PlacementOpen() const
{
    if (const_cast<TfStomatologia_AddUsluga_aux*>(this)->Input("id_uslugi").IsBlank())
        return false;
    const TDZSymAtrybut* attribute = gDiag3Config().FindAttributeById(ChosenAttribute());
    // A free symbol is placed where the user says; only the whole mouth needs no placement.
    return !attribute || attribute->Symbol->Rodzaj != TSymbRodzaj::WholeMouth;
}

bool TfStomatologia_AddUsluga_aux::SurfacesOpen() const
{
    auto* self = const_cast<TfStomatologia_AddUsluga_aux*>(this);
    if (self->Input("id_uslugi").IsBlank() || self->Input("umiejscowienie").IsBlank())
        return false;
    const TDZSymAtrybut* attribute = gDiag3Config().FindAttributeById(ChosenAttribute());
    // An attribute that is not found leaves surfaces open, as do the surface and filling kinds;
    // every other kind closes them.
    return !attribute || attribute->Symbol->Rodzaj == TSymbRodzaj::Surface ||
           attribute->Symbol->Rodzaj == TSymbRodzaj::Filling;
}

void TfStomatologia_AddUsluga_aux::Validate()
{
    Refuse(Input("id_uslugi").IsBlank(), "id_uslugi", "Nie wybrano usługi");
    if (attributes_.empty()) {
        // This refusal names no input field, so the focus is moved to the list by hand.
        symbols_->setFocus();
        Refuse(true, "Nie wybrano symbolu");
    }
    // Uses the same tests that enable the fields, so a closed field is never demanded.
    Refuse(PlacementOpen() && Input("umiejscowienie").IsBlank(), "umiejscowienie", "Nie wybrano umiejscowienia");
    Refuse(SurfacesOpen() && surfaces_->GetDisplayText().trimmed().isEmpty(), "pow", "Nie wybrano powierzchni");
}

void TfStomatologia_AddUsluga_aux::Correct()
{
    // Closed fields are returned as empty strings, whatever the inputs still hold.
    const QString placement = PlacementOpen() ? Input("umiejscowienie").AsString() : QString();
    QString surfaces;
    if (SurfacesOpen()) {
        // Display codes become surface codes; a code the masks do not know at the placement keeps the dialog open.
        const QString display = surfaces_->CheckedValues().join(u',');
        surfaces = gDiag3Config().masks.ConvertPowList(placement, display, TDZPowMsk::Internal, TDZPowMsk::Display);
    }
    // Order of the result: attribute id as a number, then service id, placement and converted
    // surface codes as text.
    resultValue = Variant::List{ChosenAttribute(), Input("id_uslugi").AsString(), placement, surfaces};
}
