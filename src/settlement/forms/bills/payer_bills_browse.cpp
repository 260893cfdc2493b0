/*
 * Loads payer bills into a filterable grid, decides from the current row which actions are
 * enabled, and runs them. Opening a bill goes through OpenBill, which holds the mode in opening_
 * during the call so that GetSelectionData can describe both the bill and the mode to the dialog.
 * Status changes go through ChangeBill, which hands the bill's id to a PayerBills function. Both
 * paths end by reloading the list and finding the bill again, so the enabling rules then read the
 * new status.
 */
#include "settlement/forms/bills/payer_bills_browse.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "dictionaries/controls/words.h"
#include "platform/ui/grid/grid.h"
#include "platform/values/format.h"
#include "settlement/logic/bills/payer_bills.h"

using namespace ui;

namespace {

constexpr int kShowBill = 1595;
constexpr int kNewBill = 1596;

// Build gives these values to the actions, and IsActivityCallEnabled meets them again through
// call::Tagged. A tag without a case there falls to the default and is enabled whenever the base
// class allows it.
enum Tag { kWithdraw = 1, kApprove = 2, kCorrect = 3, kShow = 5, kReturnToEntry = 6 };

// The first button counts as consent and any other answer as refusal, so callers must put Yes or
// Ok at the front of a list that is not empty.
bool Confirmed(const QString& text, const QString& caption, std::vector<Answer> buttons)
{
    // Copied out first, because the vector is moved into the message below.
    const Answer yes = buttons.front();
    return ShowMessage({.text = text,
                        .caption = caption,
                        .icon = Message::Icon::Error,
                        .buttons = std::move(buttons),
                        .defaultButton = 1}) == yes;
}

} // namespace

// In the query, kwota takes the declaration lines if they give a sum and the ordinary positions
// otherwise; with neither it is null. The declaration rate is rounded before it is multiplied:
// lb_dekl 100, weight 1.2 and price 10.33 give 100 * 12.40 = 1240.00, not 1239.60.
void TfROZLRachunki::Build()
{
    SetCaption("Przegląd rachunków");
    // A bill's value is the sum of its positions' values, each rounded to the grosz, unless it has declaration lines.
    Query(R"sql(
        SELECT r.*, CAST(kwota AS float) AS kwota,
               CASE WHEN EXISTS (SELECT 1 FROM ps_rachunek k WHERE k.id_rachunku_kor = r.id_rachunku AND k.status <> 'A')
                    THEN 1 END AS korygowana,
               EXISTS (SELECT 1 FROM poz_rachunek_dekl w
                        WHERE w.umowa_rok = r.rok AND w.umowa_nr = r.umowa_nr AND w.miesiac = r.miesiac
                          AND w.wlasne IS NOT NULL AND w.wlasne <> '') AS czy_poz_wlasne
          FROM ps_rachunek r
          CROSS JOIN LATERAL (
                SELECT COALESCE((SELECT sum(d.lb_dekl * round(d.waga_efekt * d.umowa_cena, 2))
                                   FROM poz_rachunek_dekl d WHERE d.id_rachunku = r.id_rachunku),
                                (SELECT sum(round(p.ilosc * p.cena, 2))
                                   FROM ps_rachunek_poz p WHERE p.id_rachunku = r.id_rachunku)) AS kwota) v
         WHERE true --WHERE_COND
         ORDER BY r.nr_rachunku)sql");

    const QString year = GetKeyValue(0).AsString();
    SetFilter(Fields{
        {"Nr rachunku:", Text{"r.nr_rachunku__LIKE"}.UpperCase()},
        {"Status:", Combo{"r.status__EQ", "QOLT&PS_STATUS_RACH"}.AllowEmpty()},
        {"Miesiąc:", Combo{"r.miesiac__EQ", "QOLT&MIESIACE"}.AllowEmpty().SortedBy(DictOrder::Code)},
        {"Umowa:", Combo{"r.umowa_nr__EQ", "QOLT&PS_UMOWY"}.AllowEmpty().Params(year)},
    });
    SetContent(Grid{
        {"nr_rachunku", 30, "Nr rachunku"},
        {"rok_rozl", 10, "Rok rozlicz."},
        {"miesiac_rozl", 10, "Miesiąc rozlicz.", "QOLT&MIESIACE"},
        {"umowa_nr", 24, "Numer umowy"},
        {"rok", 10, "Rok"},
        {"miesiac", 10, "Miesiąc", "QOLT&MIESIACE"},
        {"status", 12, "Status", "QOLT&PS_STATUS_RACH"},
        {"data_wyst", 18, "Data wystawienia"},
        GridColumn{"kwota", 12, "Opłata NFZ"}.Format("#0.00 zł"),
        {"id_szablonu", 10, "Nr szablonu"},
    }
                   .WhenEmpty("Brak rachunków.")
                   .OnActivate([this] {
                       if (HasRow())
                           OpenBill(Opening::Show);
                   }));

    AddAction("Wycofaj", [this] { Withdraw(); }).Tag(kWithdraw);
    AddAction("Zatwierdź", [this] { Approve(); }).Tag(kApprove);
    AddAction("Korekta", [this] { OpenBill(Opening::Correct); }).Tag(kCorrect);
    AddAction("Dane", [this] { OpenBill(Opening::Show); }).Tag(kShow);
    AddAction("Wycofaj zatwierdzony rachunek", [this] { ReturnToEntry(); }).Tag(kReturnToEntry);

    // A year of 0 sets no year condition, so the list is then not narrowed to one year.
    if (GetKeyValue(0).AsInt() != 0)
        Filter("r.rok__EQ") = GetKeyValue(0);
    Filter("r.umowa_nr__EQ") = GetKeyValue(1);
    Filter("r.miesiac__EQ") = GetKeyValue(2);
    Filter("r.status__EQ") = GetKeyValue(3);
    ApplyFilter();
}

QString TfROZLRachunki::GetFormTitle()
{
    return Caption() + " " + GetKeyValue(0).AsString();
}

// Tests for a row first, so a rule built on it is simply false on an empty list.
bool TfROZLRachunki::HasStatus(const char* status)
{
    return HasRow() && Field("status") == status;
}

// HasStatus comes first because it also establishes that there is a row for the other two fields.
// A correction with status A does not set korygowana, so it does not stop the bill from being
// corrected again.
bool TfROZLRachunki::MayBeCorrected()
{
    return HasStatus("Z") && Field("korygowana").AsInt() != 1 && Field("id_szablonu").IsBlank();
}

bool TfROZLRachunki::IsActivityCallEnabled(int code)
{
    // The base class can veto any code; the cases below only narrow what it allows.
    if (!TfABFDSetsBrw::IsActivityCallEnabled(code))
        return false;
    switch (code) {
    case call::kEdit: return HasStatus("W");
    case call::Tagged(kShow): return HasRow();
    case call::Tagged(kApprove): return HasStatus("W") && !Field("data_wyst").IsNull();
    case call::Tagged(kWithdraw):
        // Stricter than the rule for a correction: a bill with czy_poz T also needs a declaration
        // line whose wlasne is filled. Without one, "Korekta" is enabled while "Wycofaj" is not.
        return MayBeCorrected() && (Field("czy_poz") != "T" || Field("czy_poz_wlasne").AsBool());
    case call::Tagged(kCorrect): return MayBeCorrected();
    case call::kDelete: return HasStatus("W") || HasStatus("A");
    case call::Tagged(kReturnToEntry): return HasStatus("Z");
    default: return true;
    }
}

TStructuredData TfROZLRachunki::GetSelectionData()
{
    TStructuredData selection = TfABFDSetsBrw::GetSelectionData();
    // For a new bill the current row is ignored, otherwise the dialog would receive the id,
    // template and status of whichever bill the cursor stands on.
    const bool row = HasRow() && opening_ != Opening::New;
    const auto text = [&](const char* field) { return row ? Field(field).AsString() : QString(); };
    selection.Put("PARAMS/ID_RACHUNKU", text("id_rachunku"));
    selection.Put("PARAMS/ID_SZABLONU", text("id_szablonu"));
    selection.Put("PARAMS/CZY_ROZBICIE", row ? text("czy_rozbicie") : QString("N"));
    selection.Put("PARAMS/CZY_POZ", "N");
    selection.Put("PARAMS/STATUS", text("status"));
    // Also true when no bill is being opened, since opening_ rests at Show between calls.
    selection.Put("PARAMS/SPRAWDZ_STATUS", opening_ == Opening::Show);
    selection.Put("PARAMS/CZY_KOREKTA", opening_ == Opening::Correct);
    return selection;
}

void TfROZLRachunki::ActNewExecute()
{
    OpenBill(Opening::New);
}

void TfROZLRachunki::ActEditExecute()
{
    OpenBill(Opening::Edit);
}

void TfROZLRachunki::OpenBill(Opening opening)
{
    opening_ = opening;
    // Remembered before the dialog runs, to have a row to return to if it hands back no id.
    const Variant current = HasRow() ? Field("id_rachunku").Value() : Variant();
    TStructuredData output;
    {
        // Resets the mode even if the call throws. The inner block ends before the refresh, so a
        // selection asked for from then on no longer carries the mode of this call.
        const auto reset = qScopeGuard([this] { opening_ = Opening::Show; });
        output = Flow().CallFromForm(opening == Opening::New ? kNewBill : kShowBill, *this);
    }
    const Variant saved = output.ValueAt("id_rachunku");
    RefreshData();
    // The saved bill wins over the earlier row: a correction of bill 10 saved as bill 12 puts the
    // cursor on 12, while a dialog that returns no id leads back to 10.
    if (saved.HasValue())
        RefreshAndLocate("id_rachunku", {saved});
    else if (current.HasValue())
        RefreshAndLocate("id_rachunku", {current});
}

void TfROZLRachunki::ChangeBill(const std::function<void(int)>& change)
{
    // Read before the change, because the reload afterwards needs the id of the bill that was
    // acted on.
    const int bill = Field("id_rachunku").AsInt();
    try {
        change(bill);
    } catch (...) {
        // A failed change reloads as well, so the list shows what the database now holds; the
        // error then goes on to the caller.
        RefreshAndLocate("id_rachunku", {bill});
        throw;
    }
    RefreshAndLocate("id_rachunku", {bill});
}

void TfROZLRachunki::Approve()
{
    if (!Confirmed("Na pewno zatwierdzić?", "Zatwierdź", {Answer::Yes, Answer::No}))
        return;
    ChangeBill(PayerBills::Approve);
}

void TfROZLRachunki::Withdraw()
{
    // Refused before the question is asked, so the user does not confirm something that cannot be
    // done.
    if (!Field("id_szablonu").IsNull())
        throw Error("Tego rachunku nie można wycofać, ponieważ został on wygenerowany na podstawie szablonu!");
    if (!Confirmed("Na pewno wycofać?", "Wycofaj", {Answer::Ok, Answer::Cancel}))
        return;
    ChangeBill(PayerBills::Withdraw);
}

void TfROZLRachunki::ReturnToEntry()
{
    // This step is guarded by a right of its own and asks no confirmation.
    if (!Rights().HasRight(Right::ReopenPayerBills, Refusal::Shown))
        return;
    ChangeBill(PayerBills::ReturnToEntry);
}

void TfROZLRachunki::ActDeleteExecute()
{
    if (!Confirmed("Na pewno skasować?", "Kasowanie", {Answer::Ok, Answer::Cancel}))
        return;
    ChangeBill(PayerBills::Delete);
}
