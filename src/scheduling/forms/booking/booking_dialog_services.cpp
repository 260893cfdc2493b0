/*
 * Keeps the list of commercial services chosen for a booking, from picking and pricing to checking
 * and storing. Services arrive from the embedded choice panel or from a stored booking and live in
 * dsetUslugiWybrane_, where a null oplata_pac marks a service without a price on the booking date.
 * Changes of date, unit or patient are passed on to the panel and may reprice or empty the list.
 * ValidateServices has to run before SaveServices, since it sets dropServices_. The referral
 * record that the booking is saved with is edited here too.
 */
#include "commercial/forms/services/service_choice.h"
#include "commercial/forms/services/service_history.h"
#include "commercial/logic/chosen_service.h"
#include "commercial/logic/contracts.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/grid/grid.h"
#include "scheduling/forms/booking/booking_dialog.h"
#include "scheduling/forms/registration/referral_dialog.h"
#include "scheduling/logic/resources.h"

using namespace ui;

namespace {

// Multiplies a unit charge by the count, so 45.50 with a count of 3 gives 136.50. A missing charge
// or count gives null instead of 0, which keeps an unknown price apart from a free service.
Variant ForAllUnits(const DataRow& row, const QString& charge)
{
    if (!row[charge].HasValue() || !row["krotnosc"].HasValue())
        return Variant::Null();
    return row[charge].AsDecimal() * row["krotnosc"].AsInt();
}

} // namespace

// Defines and opens the datasets before it builds the controls that show them. The sums are
// calculated fields, so they follow the count edited in the grid and are not stored.
Element TfTerRezerwacja::ServicesPage()
{
    for (const auto& [field, type] : std::vector<std::pair<const char*, FieldType>>{
             {"id_wydarzenia", FieldType::Integer},
             {"id_uslugi", FieldType::Integer},
             {"krotnosc", FieldType::Integer},
             {"rodzaj", FieldType::String},
             {"id_pakietu", FieldType::Integer},
             {"kod", FieldType::String},
             {"nazwa", FieldType::String},
             {"czy_wymaga_skier", FieldType::Boolean},
             {"oplata_pac", FieldType::Decimal},
             {"oplata_kontr", FieldType::Decimal},
         })
        dsetUslugiWybrane_.AddField(field, type);
    dsetUslugiWybrane_.AddCalculated("sum_oplata_pac", FieldType::Decimal,
                                     [](const DataRow& row) { return ForAllUnits(row, "oplata_pac"); });
    dsetUslugiWybrane_.AddCalculated("sum_oplata_kontr", FieldType::Decimal,
                                     [](const DataRow& row) { return ForAllUnits(row, "oplata_kontr"); });
    dsetUslugiWybrane_.Open();
    dsUslugiWybrane_.autoEdit = true;
    unpaid_.SetCommandText(UnpaidServices::Sql());
    DefineReferralRecord(referral_);

    Action& remove = AddAction("Usuń usługę", [this] { dsetUslugiWybrane_.Delete(); })
                         .Icon("list-remove")
                         .Hint("Usuń usługę")
                         .EnabledWhen([this] { return !dsetUslugiWybrane_.IsEmpty(); });
    return Split{
        Group{"Wybór usługi", Embedded{}.As(pnlSlownikUslug_).Stretch()}.Stretch(36),
        Column{unpaid_.Panel(),
               Group{"Usługi wybrane",
                     Column{Grid{
                                Col{"kod", 13, "Kod"}.Footer("Razem:"),
                                {"nazwa", 30, "Nazwa"},
                                Col{"krotnosc", 8, "Krotność"}.Editor(Number{"krotnosc"}.Range(1, 999).NotEmpty()),
                                Col{"sum_oplata_pac", 11, "Opłata pac."}.Money().Sum(),
                                Col{"sum_oplata_kontr", 11, "Opłata kontr."}.Money().Sum(),
                            }
                                .Source(dsUslugiWybrane_)
                                .WhenEmpty("Nie wybrano żadnej usługi"),
                            Row{remove, Spacer{}}}}
                   .Stretch()}
            .Stretch(64),
    };
}

Element TfTerRezerwacja::HistoryPage()
{
    // The history form is created when its host widget is handed over, so history_ may be unset
    // while the rest of the dialog already works; ServicePatientChanged checks for that.
    return Embedded{[this](QWidget& host) {
        history_ = &ShowEmbedded<TfTerHistoriaUslug>(host, {.start = Op::Refresh, .allow = Op::Refresh});
        history_->SetPatient(Input("id_pac").AsInt());
    }};
}

// Connects the panel with the dialog in both directions: its choices of service, date and unit
// arrive through these callbacks, while the Service...Changed methods send the dialog's values
// back. Until this has run, choice_ is null and those methods return at once.
void TfTerRezerwacja::EmbedChoicePanel()
{
    choice_ =
        &ShowEmbedded<TfTerWyborUslugi>(*pnlSlownikUslug_, {.start = Op::None, .allow = Op::Refresh | Op::Choice});
    choice_->OnServiceChosen = [this](const TWybranaUsluga& service) { AddChosenService(service); };
    choice_->OnDateChange = [this] { Input("data") = choice_->GetServiceDate(); };
    choice_->OnKomorkaChange = [this] {
        // The panel speaks of units, the booking of visit types. Several active visit types may
        // belong to one unit, and min takes the lowest id so that the result is definite; a unit
        // without one leaves the input as it was.
        const Variant cell =
            db::Scalar(R"sql(SELECT min(id_r_wyd) FROM ter_r_wydarz WHERE idk_jos = :0 AND st_aktual = 'A')sql",
                       choice_->GetKomorka());
        if (cell.HasValue())
            Input("id_r_wyd") = cell;
    };
}

// Adds a service or refreshes the one already listed, then warns about a missing referral or a
// closed contract. The warnings do not take the service back out.
void TfTerRezerwacja::AddChosenService(const TWybranaUsluga& service)
{
    const bool contracted = service.rodzaj != PriceSource::kPriceList;
    // A service has one row, found by its id alone. Choosing it again keeps the count the user has
    // typed but overwrites the price and its source: a row with count 3 stays at 3 and does not
    // become 4.
    if (!dsetUslugiWybrane_.Locate("id_uslugi", service.id_uslugi))
        dsetUslugiWybrane_.AppendRow({{"id_uslugi", service.id_uslugi}, {"krotnosc", 1}});
    // Works on the current row, which is the one just located or appended. The package id is left
    // null for a price-list service, and the contractor's charge is filled for a package service
    // alone.
    dsetUslugiWybrane_.Set({
        {"czy_wymaga_skier", service.czy_wymaga_skier},
        {"kod", service.kod},
        {"nazwa", service.nazwa},
        {"oplata_pac", service.cena_jedn_pac},
        {"rodzaj", service.rodzaj},
        {"id_pakietu", contracted ? Variant(service.id_pakietu) : Variant::Null()},
        {"oplata_kontr", service.rodzaj == PriceSource::kPackage ? Variant(service.oplata_kontr) : Variant::Null()},
    });
    dsetUslugiWybrane_.Post();
    if (service.czy_wymaga_skier && referral_["dt_skier"].IsNull())
        TMessageBox::Warning("Wybrana usługa wymaga określenia danych skierowania.");
    if (service.czy_zamknieta) {
        const int patient = Input("id_pac").AsInt();
        // Without a patient the list is empty, so the first warning appears. With packages 4 and 7
        // and a service from package 9, the second one does.
        const std::vector<int> packages =
            patient ? TUmowa::GetPatientPackages(patient, service.id_umowy_podst) : std::vector<int>{};
        if (packages.empty())
            TMessageBox::Warning(
                "Wybrana usługa pochodzi z umowy zamkniętej, a pacjent nie jest beneficjentem tej umowy.");
        else if (std::ranges::find(packages, service.id_pakietu) == packages.end())
            TMessageBox::Warning(
                "Wybrana usługa pochodzi z pakietu umowy zamkniętej, a pacjent nie jest beneficjentem tego pakietu.");
    }
    // Moves the focus to the count, the value the user is most likely to change next.
    if (QWidget* grid = FindControl("krotnosc", &dsUslugiWybrane_))
        FocusControl(*grid);
}

// Replaces the list with the services stored for the booking. Prices are not stored with them, so
// RepriceServices fetches those valid on the date now in the dialog.
void TfTerRezerwacja::LoadBookingServices()
{
    const db::Result planned = db::Rows(R"sql(
        SELECT t.id_pakietu, t.id_uslugi, t.krotnosc, t.rodzaj, u.czy_wymaga_skier, u.kod, u.nazwa
          FROM ter_wydarzenie_uslugi t JOIN kom_uslugi u ON u.id_uslugi = t.id_uslugi
         WHERE t.id_wydarzenia = :0
         ORDER BY u.kod)sql",
                                        GetKeyValue(kBookingKey));
    const ControlsOff quiet(dsetUslugiWybrane_);
    dsetUslugiWybrane_.EmptyDataset();
    for (const db::Row& row : planned)
        dsetUslugiWybrane_.AppendRow({{"id_pakietu", row["id_pakietu"]},
                                      {"id_uslugi", row["id_uslugi"]},
                                      {"krotnosc", row["krotnosc"]},
                                      {"rodzaj", row["rodzaj"]},
                                      {"czy_wymaga_skier", row["czy_wymaga_skier"].AsBool()},
                                      {"kod", row["kod"]},
                                      {"nazwa", row["nazwa"]}});
    // Passing false keeps services without a price in the list, which is what lets the search
    // below find them and warn.
    RepriceServices(false);
    if (dsetUslugiWybrane_.Find([](const DataRow& row) { return row["oplata_pac"].IsNull(); }))
        TMessageBox::Warning("Rezerwacja dotyczy usług, które nie są już aktualne w dniu rezerwacji.");
}

// Looks up each chosen service again for the date in the dialog. With remove set, services no
// longer available are deleted; otherwise they stay with null charges. Returns false if a row was
// deleted, and true for a list that is not open yet.
bool TfTerRezerwacja::RepriceServices(bool remove)
{
    if (!dsetUslugiWybrane_.Active())
        return true;
    const int before = dsetUslugiWybrane_.RowCount();
    // Guards the user's position in the list, which the loop below moves through row by row.
    const CursorGuard keep(dsetUslugiWybrane_);
    const QDate date = Input("data").AsDate();
    // Runs from the end because a deletion shifts the rows behind it. If row 1 of 0 to 2 goes, the
    // former row 2 has already been handled and row 0 keeps its index.
    for (int index = dsetUslugiWybrane_.RowCount() - 1; index >= 0; --index) {
        dsetUslugiWybrane_.MoveTo(index);
        const DataRow row = dsetUslugiWybrane_.CurrentRow();
        const auto priced = TWybranaUsluga::CreateForService(row["id_uslugi"].AsInt(), row["rodzaj"].AsString(), date,
                                                             row["id_pakietu"].AsInt());
        if (!priced && remove) {
            dsetUslugiWybrane_.Delete();
            continue;
        }
        dsetUslugiWybrane_.Set({
            {"czy_wymaga_skier", priced ? priced->czy_wymaga_skier : false},
            {"oplata_pac", priced ? Variant(priced->cena_jedn_pac) : Variant::Null()},
            {"oplata_kontr",
             priced && priced->rodzaj == PriceSource::kPackage ? Variant(priced->oplata_kontr) : Variant::Null()},
        });
        dsetUslugiWybrane_.Post();
    }
    return dsetUslugiWybrane_.RowCount() == before;
}

void TfTerRezerwacja::ServiceDateChanged()
{
    if (!choice_)
        return;
    choice_->SetServiceDate(Input("data").AsDate());
    // Unlike loading and validation, a change of date removes what is no longer available, and the
    // user is told after the fact.
    if (!RepriceServices(true))
        TMessageBox::Warning("Zmiana daty spowodowała usunięcie usług niedostępnych w wybranym dniu.");
}

void TfTerRezerwacja::ServiceCellChanged()
{
    if (!choice_)
        return;
    // The panel gets the unit of the visit type, the reverse of the lookup in OnKomorkaChange.
    choice_->SetKomorka(TPF_Rezerwacje_FunDod::GetVisitTypeUnit(Input("id_r_wyd").AsString()));
    // The chosen services belong to the former unit, so none is kept; the message appears if there
    // was something to delete.
    if (dsetUslugiWybrane_.DeleteAll() > 0)
        TMessageBox::Warning("Zmiana komórki organizacyjnej spowodowała usunięcie wszystkich wybranych usług.");
}

void TfTerRezerwacja::ServicePatientChanged()
{
    if (!choice_)
        return;
    const int patient = Input("id_pac").AsInt();
    choice_->SetPatient(patient);
    if (history_)
        history_->SetPatient(patient);
    // Here the user decides, because the same services may suit the new patient. Keeping them does
    // not check closed contracts again.
    if (!dsetUslugiWybrane_.IsEmpty() &&
        TMessageBox::ConfirmWarning("Nastąpiła zmiana pacjenta. Czy usunąć dotychczas wybrane usługi?"))
        dsetUslugiWybrane_.DeleteAll();
    RefreshUnpaidServices();
}

void TfTerRezerwacja::RefreshUnpaidServices()
{
    // Without a patient the query is closed, which clears the former patient's unpaid services
    // from view.
    if (Input("id_pac").IsBlank()) {
        unpaid_.Close();
        return;
    }
    unpaid_.SetParam("idpac", Input("id_pac").AsInt());
    unpaid_.Reopen();
}

// Reprices once more, since prices depend on the date, and stops on the first service without one.
// An empty list passes with no question.
void TfTerRezerwacja::ValidateServices(bool nfzPayer)
{
    dropServices_ = false;
    if (dsetUslugiWybrane_.IsEmpty())
        return;
    RepriceServices(false);
    // Locate also makes the faulty row current, so the focused grid shows the user which service
    // is meant.
    if (dsetUslugiWybrane_.Locate([](const DataRow& row) { return row["oplata_pac"].IsNull(); })) {
        QWidget* grid = FindControl("krotnosc", &dsUslugiWybrane_);
        if (grid)
            FocusControl(*grid);
        throw EValidateError("Wybrana usługa nie obowiązuje w dniu rezerwacji.", grid);
    }
    if (nfzPayer) {
        AskIf(true, "czy_nfz",
              "Rezerwacja obejmuje usługi komercyjne/prywatne, ale jednocześnie zaznaczono pole \"Czy NFZ\".\r\n"
              "Zatwierdzenie danych spowoduje usunięcie wybranych usług.\r\n\r\nKontynuować?");
        // Reached only once the user has agreed; SaveServices then leaves the list out. The list
        // itself stays on screen.
        dropServices_ = true;
    }
}

// Expects to run inside the transaction of Save, after the booking row exists, because the service
// rows carry its id.
void TfTerRezerwacja::SaveServices(int bookingId)
{
    if (dropServices_ || dsetUslugiWybrane_.IsEmpty())
        return;
    // Four parallel lists, one element per service at the same position, let a single statement
    // insert all rows. unnest puts them together again: ids {5, 8} with counts {1, 2} become the
    // rows (5, 1) and (8, 2).
    std::vector<int> services;
    std::vector<int> counts;
    QStringList kinds;
    std::vector<int> packages;
    for (const DataRow row : dsetUslugiWybrane_) {
        services.push_back(row["id_uslugi"].AsInt());
        counts.push_back(row["krotnosc"].AsInt());
        kinds.push_back(row["rodzaj"].AsString());
        // A null package is read as 0, which nullif in the statement turns back into null.
        packages.push_back(row["id_pakietu"].AsInt());
    }
    db::Execute(R"sql(
        INSERT INTO ter_wydarzenie_uslugi (id_wydarzenia, id_uslugi, krotnosc, rodzaj, id_pakietu)
        SELECT :0, s.id, s.krotnosc, s.rodzaj, nullif(s.pakiet, 0)
          FROM unnest(CAST(:1 AS integer[]), CAST(:2 AS integer[]), CAST(:3 AS text[]), CAST(:4 AS integer[]))
               AS s (id, krotnosc, rodzaj, pakiet))sql",
                bookingId, services, counts, kinds, packages);
}

void TfTerRezerwacja::EditReferral()
{
    // Copied before the dialog opens, since the dialog works directly on referral_ and a refusal
    // has to bring these values back.
    const NamedValues before = referral_.CurrentRow().Values();
    // The leading :: picks the free function; without it the name would find this method.
    if (::EditReferral(referral_, Input("data").AsDate()))
        return;
    // The dialog proposes an ordering party as it opens; leaving it takes that back too.
    if (referral_.Editing())
        referral_.Cancel();
    referral_.Set(before);
    referral_.Post();
}
