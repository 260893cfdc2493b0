/*
 * Ties the payer's bills and bill templates to the activities that open them. An entry joins an id
 * with the step that opens a form and, where needed, with rights, a start entry and commands. The
 * two lists open directly for the settlement year. The bill dialog is opened through OpenBill or
 * NewBill, which read the PARAMS values in the caller's selection and turn them into keys, a
 * starting operation and the allowed operations. The dialog reads those keys by number, so their
 * order has to agree on both sides.
 */
#include "settlement/activities.h"
#include "data/settings/shared_settings.h"
#include "settlement/forms/bills/bill_templates.h"
#include "settlement/forms/bills/payer_bill_dialog.h"
#include "settlement/forms/bills/payer_bills_browse.h"

namespace {

/// A bill or an invoice, as the installation issues them, and its sending to the payer.
const std::vector<TBryCallableActivity> kBillCallables = {
    {.code = call::Tagged(1),
     .caption = "Drukuj rachunek",
     .when = [] { return !TPF_SysAdmin_FunDod::IsSettlementInvoice(); }},
    {.code = call::Tagged(2),
     .caption = "Drukuj fakturę",
     .when = [] { return TPF_SysAdmin_FunDod::IsSettlementInvoice(); }},
    {2819, "Eksportuj rachunek"},
};

constexpr int kShowBill = 1595;
// The template list starts this activity by the same number, from its own constant; the two must
// change together.
constexpr int kNewBill = 1596;

QString Text(const TBryRunningActivity& activity, const char* name)
{
    return activity.Selected(QString("PARAMS/") + name).AsString();
}

// An absent or blank value becomes Null, so that HasValue() in NewBill and in the dialog has one
// meaning for "nothing given".
Variant Value(const TBryRunningActivity& activity, const char* name)
{
    const Variant value = activity.Selected(QString("PARAMS/") + name);
    return value.IsUnassigned() || value.IsBlank() ? Variant::Null() : value;
}

// A flag that the caller did not put into its selection counts as no.
bool Yes(const TBryRunningActivity& activity, const char* name)
{
    const Variant value = activity.Selected(QString("PARAMS/") + name);
    return !value.IsUnassigned() && value.AsBool();
}

/// A stored bill: to view, to edit while it is entered, or to correct.
void OpenBill(TBryRunningActivity& activity)
{
    const std::vector<Variant> keys = {Value(activity, "ID_RACHUNKU"), Value(activity, "ID_SZABLONU"),
                                       Text(activity, "CZY_ROZBICIE"), Text(activity, "CZY_POZ")};
    const QString status = Text(activity, "STATUS");
    Opening opening{.keys = keys, .start = Op::Refresh, .allow = Op::Refresh | Op::Edit};
    // Param 1 makes the dialog take key 0 as the bill to correct and start a new record from it.
    // Otherwise, without the status check the bill opens in editing at once; with it, status Z or
    // A leaves only viewing, and another status opens for viewing with editing still allowed.
    if (Yes(activity, "CZY_KOREKTA"))
        opening = {.keys = keys, .start = Op::New, .allow = Op::Refresh | Op::Edit, .param = 1};
    else if (!Yes(activity, "SPRAWDZ_STATUS"))
        opening.start = Op::Edit;
    else if (status == u"Z" || status == u"A")
        opening.allow = Op::Refresh;
    Main<TfROZLRachunek>().With(opening)(activity);
}

/// A new bill: plain, of POZ declarations, or made from a template (then also a correction of the bill of the
/// template that it corrects).
void NewBill(TBryRunningActivity& activity)
{
    const Operations all = Op::Refresh | Op::New | Op::Edit | Op::Delete;
    if (Yes(activity, "SZABLON")) {
        // Null when the template corrects nothing. The same value gives key 0 and param, so a
        // correction cannot be announced without its bill.
        const Variant bill = Value(activity, "ID_RACHUNKU");
        Main<TfROZLRachunek>().With(
            {.keys = {bill, Value(activity, "ID_SZABLONU"), Variant::Null(), Variant::Null(),
                      Value(activity, "UMOWA_ROK"), Value(activity, "UMOWA_NR"), Value(activity, "MIESIAC"),
                      Value(activity, "ID_SZABLONU_KOR"), Value(activity, "RODZAJ")},
             .start = Op::New,
             .allow = all,
             .param = bill.HasValue() ? 1 : 0})(activity);
        return;
    }
    // The two nulls before WERSJA hold the places of keys 7 and 8, so that the version arrives as
    // key 9, where the dialog reads it.
    Main<TfROZLRachunek>().With(
        {.keys = {Variant::Null(), Variant::Null(), Text(activity, "CZY_ROZBICIE"), Text(activity, "CZY_POZ"),
                  Value(activity, "UMOWA_ROK"), Value(activity, "UMOWA_NR"), Value(activity, "MIESIAC"),
                  Variant::Null(), Variant::Null(), Value(activity, "WERSJA")},
         .start = Op::New,
         .allow = all})(activity);
}

} // namespace

Activities PayerBillActivities()
{
    return {
        {.id = 1594,
         .rights = {Right::ViewPayerBills},
         .start = StartEntry{Section::Settlement, "Rachunki", "Rachunki dla NFZ za miesiące umów"},
         .opens = {WithWorkYear<Main<TfROZLRachunki>>(Op::Refresh, Op::Refresh | Op::New | Op::Edit | Op::Delete)},
         .callables = {{call::Tagged(1), "Wycofaj"},
                       {call::Tagged(2), "Zatwierdź"},
                       {call::Tagged(3), "Korekta"},
                       {call::kDelete, "Kasuj"},
                       {call::kNew, "Nowy"},
                       {call::kEdit, "Edycja"},
                       {call::Tagged(5), "Dane"},
                       {call::Tagged(6), "Wycofaj zatwierdzony rachunek", Place::Menu}}},
        {.id = 1585,
         .rights = {Right::ViewBillTemplates},
         .start = StartEntry{Section::Settlement, "Szablony rachunków", "Szablony rachunków przysłane przez NFZ"},
         .opens = {WithWorkYear<Main<TfROZLSzablony>>(Op::Refresh, Op::Refresh | Op::Delete)},
         .callables = {{call::Tagged(1), "Nowy rachunek"},
                       {call::Tagged(2), "Dane"},
                       {call::kDelete, "Usuń szablon", Place::Menu}}},
        {.id = 1586,
         .opens = {Main<TfROZLSzablon>({Sel{"PARAMS/ID_SZABLONU"}, Sel{"PARAMS/RODZAJ"}}, Op::Refresh, Op::Refresh)}},
        {.id = kShowBill, .opens = {OpenBill}, .gives = "id_rachunku", .callables = kBillCallables},
        {.id = kNewBill,
         .rights = {Right::IssuePayerBills},
         .opens = {NewBill},
         .gives = "id_rachunku",
         .callables = kBillCallables},
    };
}
