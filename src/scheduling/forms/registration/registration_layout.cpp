/*
 * Builds the dialog's four pages from declarative elements and binds them to the record's fields,
 * the slot list and the embedded insurance and history dialogs. Edits go straight into fields,
 * while buttons and change events call handlers of the same class. Conditions and label texts are
 * given as lambdas over live state such as counts_ and the settled services, so they follow the
 * data after the pages are built. Building also fills the control pointers that other methods use
 * later.
 */
#include "commercial/forms/insurance/patient_insurance.h"
#include "commercial/forms/services/service_history.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "scheduling/forms/booking/booking_codes.h"
#include "scheduling/forms/registration/registration_dialog.h"
#include "scheduling/logic/booking_rules.h"

using namespace ui;

namespace {

// The colour number holds red in its lowest byte, then green, then blue: 33023 is 0x0080FF and
// gives red 255, green 128, blue 0. Zero stands for no colour and yields an invalid QColor.
QColor StoredColour(const Variant& colour)
{
    const int value = colour.AsInt();
    return value ? QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF) : QColor();
}

} // namespace

Element TfTerRejestracja::Layout()
{
    AddAction("Puste kupony", [this] { ShowBlankCoupons(); }).Tag(booking_activity::tag::kBlankCoupons);
    AddAction("Dane skierowania", [this] { EditReferral(); }).Tag(booking_activity::tag::kRegistrationReferral).EnabledWhen([this] {
        return Field("tryb_przyj_skier") == "S";
    });
    // Once a service in the list is settled, the visit type and the commercial flag are locked,
    // because the payment was made for them as they stood.
    const Element term = Group{
        "Termin",
        Form{
            {"Personel:", Lookup{"idk_zas", booking_dict::kStaffOfDay}.Required().As(edPersonel_)},
            {"Komórka org.:",
             Lookup{"id_r_wyd", booking_dict::kVisitTypesOfDay}.Required().As(edKomorka_).EnabledWhen([this] {
                 return !HasSettledServices();
             })},
            {"Miejsce:", Lookup{"idk_zas_miejsca", booking_dict::kPlacesOfDay}.As(edMiejsce_)},
            {"Data:", Date{"data"}.ReadOnly()},
            {"Godzina:", Time{"godzina"}.Required()},
            {"Czas trwania:", Row{Choice{}.Width(12).As(cmbCzasTrwania_).OnChange([this] { DurationChosen(); }),
                                  Number{"czas_trwania"}.Width(4).Required(), "min."}},
            {"Rodzaj wizyty:", Lookup{"l_kat_dod", booking_dict::kVisitKinds}},
            {"Wizyta:", Combo{"r_wizyty", "QOLT&WIZYTA_G"}.Required()},
            {"Przyjęcie:", Combo{"tryb_przyj_skier", "QOLT&TRYB_PRZYJECIA"}},
            {"Uwagi:", Memo{"uwagi"}.MaxLength(254).Height(3)},
            {"", Check{"czy_komercyjna", "Komercyjna/prywatna"}.EnabledWhen([this] { return !HasSettledServices(); })},
            {"Księga:", Label{[this] { return BookEntry(); }}},
        }};
    // insurance_ and history_ stay null until their host callbacks run, so code elsewhere tests
    // them before use. The patient is read at that moment too; for history_, FeedChoicePanel
    // passes on later changes.
    return Tabs{
        std::vector<Page>{
            Page{"&1. Rejestracja terminu", Row{term, SlotPanel()}}, Page{"&2. Rejestracja usług", ServicesPage()},
            Page{"&3. Ubezpieczenie komercyjne", Embedded{[this](QWidget& host) {
                     insurance_ = &ShowEmbedded<TfPacUbezpieczenieKom>(
                         host, {.keys = {Field("id_pac")}, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit});
                     JoinEditing(*insurance_);
                 }}},
            Page{"&4. Historia realizacji usług", Embedded{[this](QWidget& host) {
                     history_ = &ShowEmbedded<TfTerHistoriaUslug>(host, {.start = Op::Refresh, .allow = Op::Refresh});
                     history_->SetPatient(Field("id_pac").AsInt());
                 }}}}}
        .OnChange([this](int page) {
            // Page indexes start at zero, so 1 is the services page captioned "2".
            if (page == 1)
                ServicesPageShown();
        });
}

Element TfTerRejestracja::SlotPanel()
{
    Action& cancel = AddAction("Odwołaj", [this] { CancelSlot(); }).Icon("edit-delete").EnabledWhen([this] {
        return CanCancelSlot();
    });
    // Turns a member of Counts into a label callback. The lambda keeps the member pointer and
    // reads counts_ when the label asks, not when the panel is built.
    const auto count = [this](int Counts::*member) {
        return [this, member] { return QString("<b>%1</b>").arg(counts_.*member); };
    };
    // Free slots are worked out in the label as total minus booked: 12 and 5 show 7. The capacity
    // stands beside them and takes no part in the sum.
    return Column{
        Grid{
            {"numer", 4, "L.p."},
            GridColumn{"godzina", 7, "Godzina"}.Format("hh:nn"),
            GridColumn{"dlugosc", 6, "Czas"}.Text(
                [](const DataRow& row) { return FormatBookingLength(row["dlugosc"]); }),
            {"czy_nfz", 3, "NFZ", Tick{}},
            {"miejsce", 10, "Miejsce"},
            {"pacjent", 30, "Pacjent"},
            {"uwagi", 20, "Uwagi"},
            {"rodzaj_wizyty", 20, "Rodzaj wizyty", booking_dict::kVisitKinds},
            {"nazwa_miejsca", 30, "Nazwa miejsca"},
        }
            .Source(dsSloty_)
            .As(brwSloty_)
            .Style([](const DataRow& row) { return CellStyle{.text = StoredColour(row["kolor"])}; })
            .OnActivate(ActAccept)
            .Stretch(),
        Row{"Ogółem", Label{count(&Counts::total)}, "Zajęte", Label{count(&Counts::booked)}, "Wolne",
            Label{[this] { return QString("<b>%1</b>").arg(counts_.total - counts_.booked); }}, "Limit",
            Label{count(&Counts::capacity)}, Spacer{}, Button(cancel)},
    }
        .Stretch();
}

QString TfTerRejestracja::BookEntry()
{
    if (Field("nr_ksiegi").IsNull())
        return {};
    // The three values are filled in by one arg() call, so a percent sign inside one of them is
    // not taken for a placeholder.
    return QString("nr %1/%2, księga %3")
        .arg(Field("nr_ksiegi").AsString(), Field("rok_ksiegi").AsString(), Field("id_ksiegi").AsString());
}
