/*
 * Handles the services chosen for a visit: picking them in an embedded panel, taking them over
 * from the booking, checking them, tying them to the saved visit and issuing payment documents.
 * The list dataset is the shared state, and a negative id_wyk_uslugi marks a row added in this
 * dialog and not yet saved. Such rows come from AddChosenService or LoadBookingServices, are
 * checked by ValidateServices and get their final ids in StampServices. Settled rows restrict what
 * may still be changed, here and on the first page.
 */
#include "commercial/forms/insurance/patient_insurance.h"
#include "commercial/forms/services/service_choice.h"
#include "commercial/forms/services/service_history.h"
#include "commercial/logic/chosen_service.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"
#include "dictionaries/controls/words.h"
#include "platform/dataset/row_walk.h"
#include "platform/ui/leaving.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"
#include "scheduling/forms/registration/registration_dialog.h"
#include "scheduling/logic/resources.h"

#include <set>

using namespace ui;

// Leaves an empty host for the choice panel and stores it in pnlSlownikUslug_. EmbedChoicePanel
// fills it later and so must run after this page is built.
Element TfTerRejestracja::ServicesPage()
{
    Action& remove =
        AddAction("Usuń usługę", [this] { dsetUslugiWybrane_.DeleteCurrent(); })
            .Icon("list-remove")
            .EnabledWhen([this] {
                // A settled service cannot be removed, since a payment already refers to it.
                return Master().Editing() && !dsetUslugiWybrane_.IsEmpty() && !dsetUslugiWybrane_.IsSettled();
            });
    const Elements documents = CashDocumentButtons(
        *this, [this] { return !dsetUslugiWybrane_.IsEmpty(); }, [this](CashDocument document) { Issue(document); });
    return Split{
        Group{"Wybór usługi", Embedded{}.As(pnlSlownikUslug_).Stretch()}.Stretch(36),
        Column{
            unpaid_.Panel(),
            Group{"Usługi wybrane", Column{dsetUslugiWybrane_.Grid(), Row{remove, Spacer{}, Row{documents}}}}.Stretch()}
            .Stretch(64),
    };
}

// Creates the panel without starting an operation; FeedChoicePanel then supplies date, patient,
// staff and unit. The date is read-only because it follows the visit's.
void TfTerRejestracja::EmbedChoicePanel()
{
    choice_ =
        &ShowEmbedded<TfTerWyborUslugi>(*pnlSlownikUslug_, {.start = Op::None, .allow = Op::Refresh | Op::Choice});
    choice_->SetDateReadOnly(true);
    choice_->OnServiceChosen = [this](const TWybranaUsluga& service) { AddChosenService(service); };
    choice_->OnKomorkaChange = [this] {
        const QString unit = choice_->GetKomorka();
        // The panel works with units, the record with visit types. Where several current types
        // share a unit, min picks one; where there is none it gives null, and the visit type stays
        // as it was.
        const Variant cell =
            db::Scalar(R"sql(SELECT min(id_r_wyd) FROM ter_r_wydarz WHERE idk_jos = :0 AND st_aktual = 'A')sql", unit);
        // The comparison keeps the record out of edit mode when the visit type would not change.
        if (cell.HasValue() && cell != Field("id_r_wyd").Value()) {
            Master().Edit();
            Field("id_r_wyd") = cell;
        }
    };
}

void TfTerRejestracja::Issue(CashDocument document)
{
    // A value still being typed must reach the dataset first, or the test for changes below would
    // miss it.
    FlushFocusedEditor(this);
    if (IsModified() || IsInserting()) {
        // The flag holds just for this acceptance and is put back even if it throws, so a later
        // ordinary accept closes the dialog as usual.
        const ScopedValue staying(staying_, true);
        datamgrMain.AcceptData();
        // Changes still pending mean that the acceptance did not go through, and no document may
        // be issued for an unsaved visit.
        if (IsModified() || IsInserting())
            return;
    }
    if (!IssueCashDocument(document, Field("id_opi").AsInt(), Field("id_pac").AsInt()))
        return;
    // Issuing a document can settle services, so the list is read again before the buttons and
    // locks rely on it.
    RefreshData(Position::Reset);
    // The registered row is reported as the activity's result for documents other than a bill. The
    // dialog may also run outside an activity, hence the null test.
    if (document != CashDocument::Bill)
        if (auto* activity = Flow().ActivityOf(*this))
            activity->output = {"id_wyd", GetKeyValue(kRegisteredKey)};
}

// Shows the notice at most once per dialog. While the insurance page is not there yet or has no
// rows, the flag stays unset, so a later visit to the page can still bring it up.
void TfTerRejestracja::ServicesPageShown()
{
    if (insuranceNoticeShown_ || !insurance_ || insurance_->dsetUbezpieczenia.IsEmpty())
        return;
    insuranceNoticeShown_ = true;
    Post([] { TMessageBox::Info("Dane dotyczące uprawnień pacjenta do umów komercyjnych wymagają weryfikacji."); });
}

void TfTerRejestracja::FeedChoicePanel()
{
    // Until the choice panel exists there is nothing to feed, and the history is not refreshed
    // either.
    if (!choice_)
        return;
    choice_->SetServiceDate(Field("data").AsDate());
    choice_->SetPatient(Field("id_pac").AsInt());
    choice_->SetKomorkaPersonelFilter(Field("idk_zas").AsString());
    choice_->SetKomorka(TPF_Rezerwacje_FunDod::GetVisitTypeUnit(Field("id_r_wyd").AsString()));
    choice_->SetKomorkaReadOnly(HasSettledServices());
    if (history_)
        history_->SetPatient(Field("id_pac").AsInt());
}

// An inactive dataset counts as having no settled services, so the conditions on the first page
// can ask before the list is opened.
bool TfTerRejestracja::HasSettledServices()
{
    return dsetUslugiWybrane_.Active() &&
           dsetUslugiWybrane_.Find([](const DataRow& row) { return row["czy_platnosc"].AsBool(); }).has_value();
}

void TfTerRejestracja::AddChosenService(const TWybranaUsluga& service)
{
    // A settled service cannot be merged with a new pick, so it is refused. The two refusals come
    // before Edit, so a rejected pick leaves the record untouched.
    if (dsetUslugiWybrane_.HasSettled(service.id_uslugi)) {
        TMessageBox::Info(Format("Usługa \"%s\" już znajduje się na liście wybranych usług.", service.nazwa));
        return;
    }
    if (!CheckBeneficiary(service, Field("id_pac").AsInt()))
        return;
    Master().Edit();
    dsetUslugiWybrane_.Put(service);
    // Picking a service makes the visit commercial. The warnings that follow do not undo the pick;
    // they tell the user what is still to be supplied.
    dsetMain.Set({{"czy_komercyjna", true}, {"r_wizyty", "X"}});
    if (service.czy_wymaga_skier) {
        Field("tryb_przyj_skier") = "S";
        if (Field("dt_skier").IsNull())
            TMessageBox::Warning("Wybrana usługa wymaga określenia danych skierowania.");
    }
    if (service.czy_platna_z_gory)
        TMessageBox::Warning("Wybrana usługa wymaga opłaty z góry.");
    dsetUslugiWybrane_.FocusColumn("krotnosc");
}

// Takes over the services planned with the booking while its status is still 'P'; otherwise the
// query returns nothing. Prices are taken for the day of the visit, not for today.
void TfTerRejestracja::LoadBookingServices()
{
    const db::Result planned = db::Rows(R"sql(
        SELECT t.id_pakietu, t.id_uslugi, t.krotnosc, t.rodzaj, u.kod, u.nazwa
          FROM ter_wydarzenie_uslugi t
          JOIN ter_wydarzenie w ON w.id_wydarzenia = t.id_wydarzenia
          JOIN kom_uslugi u ON u.id_uslugi = t.id_uslugi
         WHERE w.id_wydarzenia = :0 AND w.status = 'P'
         ORDER BY u.kod)sql",
                                        booking_);
    const QDate date = Field("data").AsDate();
    for (const db::Row& row : planned) {
        // Remembered so that ValidateServices can give the warnings that AddChosenService gives
        // for a service picked by hand.
        fromBooking_.push_back(row["id_uslugi"].AsInt());
        const auto priced = TWybranaUsluga::CreateForService(row["id_uslugi"].AsInt(), row["rodzaj"].AsString(), date,
                                                             row["id_pakietu"].AsInt(), Field("id_pac").AsInt());
        // A service without a valid price is still listed, with its negated id as temporary key:
        // service 37 becomes -37. Its price stays empty, which is what ValidateServices looks for.
        if (priced)
            dsetUslugiWybrane_.Put(*priced);
        else
            // Not valid on the day of the visit: the validation says so.
            dsetUslugiWybrane_.AppendRow({{"id_wyk_uslugi", -row["id_uslugi"].AsInt()},
                                          {"id_uslugi", row["id_uslugi"]},
                                          {"kod", row["kod"]},
                                          {"nazwa", row["nazwa"]},
                                          {"rodzaj", row["rodzaj"]},
                                          {"id_pakietu", row["id_pakietu"]},
                                          {"krotnosc", 1}});
        // Both branches end with the quantity from the booking, which replaces the 1 given above.
        dsetUslugiWybrane_.Set({{"krotnosc", row["krotnosc"]}});
        dsetUslugiWybrane_.Post();
    }
    dsetUslugiWybrane_.First();
}

/// The packages of closed contracts from which services were added since the dialog opened, but of which the patient
/// is not a beneficiary: the patient may have been changed, or struck off the package, since the service was picked.
std::set<int> TfTerRejestracja::PackagesOfOthers()
{
    // The two vectors run in parallel: position n holds one row's package and its contract. The
    // query's unnest pairs them up again by position.
    std::vector<int> packages;
    std::vector<int> contracts;
    // Rows already saved are skipped, so a later change of beneficiaries does not block the
    // correction of an old registration.
    for (const DataRow row : dsetUslugiWybrane_)
        if (row["id_wyk_uslugi"].AsInt() < 0 && row["id_pakietu"].HasValue() && row["id_umowy"].HasValue()) {
            packages.push_back(row["id_pakietu"].AsInt());
            contracts.push_back(row["id_umowy"].AsInt());
        }
    std::set<int> refused;
    if (packages.empty())
        return refused;
    const db::Result rows = db::Rows(R"sql(
        SELECT s.pakiet
          FROM unnest(CAST(:0 AS integer[]), CAST(:1 AS integer[])) AS s (pakiet, umowa)
          JOIN kom_umowy u ON u.id_umowy = s.umowa
         WHERE u.wariant = 'Z'
           AND NOT EXISTS (SELECT 1 FROM kom_umowa_beneficjenci b WHERE b.id_pakietu = s.pakiet AND b.id_pac = :2))sql",
                                     packages, contracts, Field("id_pac"));
    for (const db::Row& row : rows)
        refused.insert(row["pakiet"].AsInt());
    return refused;
}

void TfTerRejestracja::ValidateServices()
{
    if (dsetUslugiWybrane_.IsEmpty())
        return;
    // Asked once for the whole list, so the loop needs no query per row to test packages.
    const std::set<int> foreign = PackagesOfOthers();
    const CursorGuard keep(dsetUslugiWybrane_);
    for (int index = 0; index < dsetUslugiWybrane_.RowCount(); ++index) {
        dsetUslugiWybrane_.MoveTo(index);
        const DataRow row = dsetUslugiWybrane_.CurrentRow();
        if (row["id_wyk_uslugi"].AsInt() < 0) {
            // Puts the focus on the service name and throws, so the first refused row ends the
            // validation.
            const auto refuse = [this](bool wrong, const QString& message) {
                if (!wrong)
                    return;
                dsetUslugiWybrane_.FocusColumn("nazwa");
                throw EValidateError(message, FindControl("dsetUslugiWybrane"));
            };
            refuse(!row["cena"].HasValue(), "Wybrana usługa nie obowiązuje w dniu rejestracji.");
            refuse(foreign.contains(row["id_pakietu"].AsInt()),
                   Format("Pacjent nie jest beneficjentem pakietu umowy, z którego wybrano usługę \"%s\".",
                          row["nazwa"].AsString()));
            // These warnings do not stop the registration. They are limited to services from the
            // booking, as the others were announced when picked.
            if (std::ranges::find(fromBooking_, row["id_uslugi"].AsInt()) != fromBooking_.end()) {
                if (row["czy_wymaga_skier"].AsBool() && Field("dt_skier").IsNull())
                    TMessageBox::Warning(
                        Format("Usługa \"%s\" wymaga określenia danych skierowania.", row["nazwa"].AsString()));
                if (row["czy_platna_z_gory"].AsBool())
                    TMessageBox::Warning(Format("Usługa \"%s\" wymaga płatności z góry.", row["nazwa"].AsString()));
            }
        }
        // Runs for saved rows as well, unlike the checks above, since their values may have been
        // edited.
        dsetUslugiWybrane_.ValidateServiceRow();
    }
    if (!Field("czy_komercyjna").AsBool())
        AskIf(true, "czy_komercyjna",
              "Rejestracja obejmuje usługi komercyjne/prywatne, ale nie zaznaczono pola \"Komercyjna/prywatna\".\r\n"
              "Zatwierdzenie danych spowoduje usunięcie wybranych usług.\r\n\r\nKontynuować?");
}

// Gives the listed services the id of the new visit, which is why it runs after CreateVisit.
// Temporary negative ids are replaced from the sequence, while positive ones are kept. The guard
// returns the cursor to the user's row afterwards.
void TfTerRejestracja::StampServices(int visit)
{
    const CursorGuard keep(dsetUslugiWybrane_);
    for (int index = 0; index < dsetUslugiWybrane_.RowCount(); ++index) {
        dsetUslugiWybrane_.MoveTo(index);
        dsetUslugiWybrane_.Set({{"id_opi", visit}});
        if (dsetUslugiWybrane_["id_wyk_uslugi"].AsInt() < 0)
            dsetUslugiWybrane_["id_wyk_uslugi"] = db::NextId("wyk_uslugi_seq");
        dsetUslugiWybrane_.Post();
    }
}
