/*
 * Ties activity ids to the steps that open windows or print, with rights, start entries, commands
 * and refreshes where an entry needs them. The steps written out above the table read the caller's
 * input or selection and turn it into an ordered key list for a window, or into the parameters of
 * a printout. Windows read their keys by index, so the order of such a list is a contract between
 * the step and its window. Results travel back through the activity's output, as with the visit
 * pickers, or show after a refresh of the browse that made the call.
 */
#include "settlement/activities.h"

#include "core/activities/activity_data.h"
#include "core/rights.h"
#include "settlement/forms/tools/agreement_dialog.h"
#include "settlement/forms/tools/bulk_recalculation.h"
#include "settlement/forms/tools/dental_procedures_dialog.h"
#include "settlement/forms/tools/drug_invoices.h"
#include "settlement/forms/tools/eu_information_card.h"
#include "settlement/forms/tools/issued_documents.h"
#include "settlement/forms/tools/opening_balance.h"
#include "settlement/forms/tools/procedure_recoding.h"
#include "settlement/forms/tools/product_dictionaries.h"
#include "settlement/forms/tools/product_unit_summary.h"
#include "settlement/forms/tools/stat_card_export_dialog.h"
#include "settlement/forms/tools/visit_pickers.h"
#include "settlement/forms/tools/visit_versions_dialog.h"
#include "settlement/logic/tools/browse_rows.h"
#include "settlement/prints/financial_printouts.h"

namespace {

/// The caller puts the picker's keys at the top of its input, or selects them; each of them must be there.
std::vector<Variant> KeysOf(const TBryRunningActivity& activity, const QStringList& names)
{
    // One key is added for each name, in the order of the names, so the position of a key depends
    // only on the list given in the table. For 1515 key 0 is ID_PAC and key 3 is ID_OPI.
    std::vector<Variant> keys;
    for (const QString& name : names) {
        // A selected value wins over one at the top of the input. The input is read only when the
        // selection has nothing assigned under that name, so a caller that provides both gets the
        // selected one.
        const Variant selected = activity.Selected(name);
        keys.push_back(selected.IsUnassigned() ? activity.input.ByPath(name).GetValue() : selected);
    }
    return keys;
}

/// The chosen visit goes back as "Kolekcja/ID_OPI"; a cancel leaves the output as it was.
template <class Picker>
Step PickVisit(QStringList keys)
{
    // The names are captured by copy because the step runs long after PickVisit has returned and
    // its parameter is gone.
    return [keys](TBryRunningActivity& activity) {
        const Variant chosen = ChooseRecord<Picker>(KeysOf(activity, keys));
        // The output is replaced as a whole by a one-item list, not added to, so anything an
        // earlier step left there is lost once a visit is chosen.
        if (chosen.HasValue())
            activity.output = TStructuredData::CreateList("Kolekcja", {TStructuredData("ID_OPI", chosen)});
    };
}

/// Opens a bulk change over the calling browse's selected rows and its statement.
template <class Dialog>
Step BulkChange(QString record, QString idField)
{
    // `record` is the name under which the browse gives its statement, and `idField` is the field
    // read from its selected records. Activity 1539 passes PS_ROZLICZENIA and ID_ROZLICZENIA,
    // while 1615 and 1616 pass opieka and id_opi. Both strings are copied into the step, which
    // outlives this call.
    return [record, idField](TBryRunningActivity& activity) {
        // The keys are built when the step runs, not when the table is, so they show the selection
        // at the moment of the call. Key 0 is the list of ids and key 1 the statement, the places
        // where TfZbiorczaZmianaBase::ChosenRows looks for them.
        Modal<Dialog>().With({.keys = BulkChangeKeys(activity, record, idField), .start = Op::Edit, .allow = Op::Edit})(
            activity);
    };
}

/// The run window over the list of the positions browse that started it: all of them, or those selected.
Step RunOverPositions(int mode)
{
    // The mode travels as the window's Param: 1 means the selected positions, and any other value
    // the whole list. The table gives 0 to activity 1598 and 1 to 1599.
    return [mode](TBryRunningActivity& activity) {
        // These fields are written by TfROZLUsunDodajPozycjeZbiorczo_aux::GetSelectionData, so the
        // record name here has to match kRunRecord there.
        const auto value = [&](const char* field) {
            return GetSelectionValue(activity.input, QString("ROZL_USUN_DODAJ/") + field);
        };
        // The list adds its run record only after criteria have been applied to it. Without STATUS
        // there is no list to run over, and the step ends with no window.
        if (value("STATUS").IsUnassigned())
            return;
        // The progress window reads these by index: 0 is the statement of the whole list, 1 the
        // selected ids, 2 the status letters joined by commas. All three are passed in both modes,
        // and Param decides which of the first two counts.
        Modal<TfROZLUsunDodajZbiorczoProgress>().With({.keys = {value(kBrowseStatement), value("SELECTED"), value("STATUS")},
                                                        .start = Op::Edit,
                                                        .allow = Op::Edit,
                                                        .param = mode})(activity);
    };
}

/// The balance record that the browse selects; nothing without it.
Variant Balance(const TBryRunningActivity& activity, const char* field)
{
    return GetSelectionValue(activity.input, QString("PS_REAL_WYK_ZEWN/") + field);
}

// Only the contract year is taken from the selection, as the single key of the new row. Without a
// year nothing opens and the step simply returns. Delete is not among the allowed operations,
// unlike in ChangeBalanceRow.
void NewBalanceRow(TBryRunningActivity& activity)
{
    if (Balance(activity, "UMOWA_ROK").IsUnassigned())
        return;
    Main<TfROZLPozycjaBilansuOtwarcia>().With({.keys = {Balance(activity, "UMOWA_ROK")},
                                               .start = Op::New,
                                               .allow = Op::Refresh | Op::New | Op::Edit})(activity);
}

// An existing row is passed by year, contract number, month and position code, in that order. A
// selection without a position code has no row to change, so the step returns before it opens the
// form.
void ChangeBalanceRow(TBryRunningActivity& activity)
{
    if (Balance(activity, "KOD_POZYCJI").IsUnassigned())
        return;
    Main<TfROZLPozycjaBilansuOtwarcia>().With(
        {.keys = {Balance(activity, "UMOWA_ROK"), Balance(activity, "UMOWA_NR"), Balance(activity, "MIESIAC"),
                  Balance(activity, "KOD_POZYCJI")},
         .start = Op::Edit,
         .allow = Op::Refresh | Op::Edit | Op::Delete})(activity);
}

/// The summary of the report chosen in the reports list; without one nothing opens.
void ProductUnitSummary(TBryRunningActivity& activity)
{
    // The fields are read from the selection under DANE_PS_SPRAWOZDANIA, where their names are in
    // lower case.
    const auto report = [&](const char* field) {
        return activity.Selected(QString("DANE_PS_SPRAWOZDANIA/") + field);
    };
    // Leaves by an exception, not by a return as the balance steps do, so the caller sees an
    // aborted step and not a finished one.
    if (report("umowa_rok").IsUnassigned())
        throw Abort();
    // The contract number comes before the year here, the reverse of the order in
    // ChangeBalanceRow. Swapping them would hand the form a year where it takes a number.
    Main<TfROZLZbiorczeZestawienieProdJedn>()
        .With({.keys = {report("umowa_nr"), report("umowa_rok"), report("miesiac"), report("nr_korekty")},
               .start = Op::Refresh,
               .allow = Op::Refresh})(activity);
}

// Takes the parameters of the printout from the summary's record in the input and not from the
// database, so the print follows what the calling window passed on.
void PrintProductUnitSummary(TBryRunningActivity& activity)
{
    // The node and the field inside it bear the same name, so the record lies two levels down. A
    // miss at either level leaves `record` null and the step aborts before it is dereferenced
    // below.
    const TStructuredData* node = FindSelectionNode(activity.input, "PS_ROZL_ZBIOR_ZEST_PROD_JEDN");
    const TStructuredData* record = node ? node->FindField("PS_ROZL_ZBIOR_ZEST_PROD_JEDN") : nullptr;
    if (!record)
        throw Abort();
    // The field names must match those in the record exactly. The contract number is read as text,
    // while year, month and correction number are read as integers and the two flags as booleans.
    TRozlRapMain::Print502({.selectMain = TRozlRapFun::GetParamStr(*record, "SELECT_MAIN"),
                            .contract = TRozlRapFun::GetParamStr(*record, "UmowaNr"),
                            .year = TRozlRapFun::GetParamInt(*record, "UmowaRok"),
                            .month = TRozlRapFun::GetParamInt(*record, "Miesiac"),
                            .correction = TRozlRapFun::GetParamInt(*record, "NrKorekty"),
                            .closed = TRozlRapFun::GetParamBool(*record, "FlZamkniete"),
                            .confirmedOnly = TRozlRapFun::GetParamBool(*record, "FlPotw")});
}

} // namespace

// Entries refer to one another by id: 1504 offers 1506 and 1507 as commands and refreshes its main
// browse when they return. Changing an id therefore means changing it in `callables`,
// `lowerCallables` and `returns` too, and in the forms that test it, such as IsActivityCallEnabled
// of the recalculation list, which knows 1538, 1598 and 1599 by number.
Activities SettlementToolActivities()
{
    // call::Tagged(n) names an action of the window itself by its tag: "Pokaż" of 1597 is the one
    // that the criteria panel adds with Tag(1). That entry also shows the two-part layout, with
    // the panel as the main window and the list as the lower one, whose own commands stand in
    // `lowerCallables` and whose refresh after 1598, 1599 or 1538 is RefreshLower.
    return {
        {.id = 1504,
         .start = StartEntry{Section::Settlement, "Bilans otwarcia", "Świadczenia wykonane przed rozliczaniem w systemie"},
         .opens = {WithWorkYear<Main<TfROZLPrzegladBilansuOtwarcia>>(Op::Refresh, Op::Refresh | Op::Delete)},
         .callables = {{call::Tagged(1), "Generuj bilans"},
                       {1506, "Dodaj bilans"},
                       {1507, "Modyfikuj bilans"},
                       {.code = call::kDelete, .caption = "Usuń wybrane pozycje", .shortcut = "F8"}},
         .returns = {{{1505, 1506, 1507}, RefreshMain()}}},
        {.id = 1505, .opens = {Modal<TfROZLGenerujBilansOtwarcia>({}, Op::Refresh, Op::Refresh)}},
        {.id = 1506, .opens = {NewBalanceRow}},
        {.id = 1507, .opens = {ChangeBalanceRow}},
        {.id = 1509,
         .opens = {Modal<TfRozlKartaInformacyjnaUe>(
             {Sel{"opieka/id_opi", "PokazKarteInformacyjna - brak identyfikatora opieki."}}, Op::Refresh, Op::Refresh)}},
        {.id = 1514,
         .opens = {PickVisit<TfWyborWizytyPacjenta>({"NR_KUPONU", "ID_PAC", "DT_OD", "DT_DO", "BEZKUPONOW"})}},
        {.id = 1515, .opens = {PickVisit<TfWyborSkierowaniaPacjenta>({"ID_PAC", "DT_OD", "IDK_JOS", "ID_OPI"})}},
        // It changes contract, price, status and version of many positions: the right to enter positions, whatever
        // the browse that offers it needs.
        {.id = 1539,
         .rights = {Right::EnterPositions},
         .opens = {BulkChange<TfUmowaUgodaZbiorczo>("PS_ROZLICZENIA", "ID_ROZLICZENIA")}},
        {.id = 1548, .opens = {ProductUnitSummary}, .callables = {{1549, "Podgląd wydruku"}}},
        {.id = 1549, .opens = {PrintProductUnitSummary}},
        {.id = 1567,
         .rights = {Right::ViewPrescriptionCoupons},
         .start = StartEntry{Section::Settlement, "Recepty wydane podczas wizyt"},
         .opens = {WithWorkYear<Main<TfROZLKuponyRecepty>>(Op::Refresh, Op::Refresh | Op::Delete)},
         .callables = {{1521, "Dane"}, {1203, "Dane pacjenta"}, {call::kDelete, "Usuń receptę"}}},
        {.id = 1568,
         .rights = {Right::ViewReferralCoupons},
         .start = StartEntry{Section::Settlement, "Skierowania wydane podczas wizyt"},
         .opens = {WithWorkYear<Main<TfROZLKuponySkierowania>>(Op::Refresh, Op::Refresh | Op::Delete)},
         .callables = {{1521, "Dane"}, {1203, "Dane pacjenta"}, {call::kDelete, "Usuń skierowanie"}}},
        {.id = 1597,
         .rights = {Right::RecalculatePositionsInBulk},
         .start = StartEntry{Section::Settlement, "Zbiorcze przeliczanie pozycji",
                             "Przeliczanie otwartych i korygowanie zamkniętych pozycji rozliczeniowych"},
         .opens = {WithWorkYear<Main<TfROZLUsunDodajPozycjeZbiorczo>>(), Lower<TfROZLUsunDodajPozycjeZbiorczo_aux>()},
         .callables = {{.code = call::Tagged(1), .caption = "Pokaż", .shortcut = "F5"}},
         .lowerCallables = {{1598, "Usuń i ponownie wygeneruj wszystkie pozycje rozliczeniowe"},
                            {1599, "Usuń i ponownie wygeneruj zaznaczone pozycje rozliczeniowe"},
                            {1538, "Dane rozliczenia"}},
         .returns = {{{1598, 1599, 1538}, RefreshLower()}}},
        {.id = 1598, .opens = {RunOverPositions(0)}},
        {.id = 1599, .opens = {RunOverPositions(1)}},
        {.id = 1600,
         .rights = {Right::KeepDrugInvoices},
         .start = StartEntry{Section::Settlement, "Faktury za leki", "Faktury zakupu leków i ich ewidencja"},
         .opens = {Main<TfFakturyLek>(), Lower<TfFakturyLek_aux>({}, Op::Refresh, Op::Refresh | Op::Edit)},
         .callables = {{1601, "Nowa faktura"},
                       {1602, "Dane faktury"},
                       {.code = call::kDelete, .caption = "Usuń fakturę", .shortcut = "Shift+F8"},
                       {1610, "Drukuj"}},
         .lowerCallables = {{.code = call::Tagged(1), .caption = "Nowa pozycja", .shortcut = "F7"},
                            {.code = call::Tagged(2), .caption = "Usuń pozycję", .shortcut = "F8"}},
         .returns = {{{1601, 1602}, RefreshMain("id_fakt")}}},
        {.id = 1601,
         .opens = {Modal<TfDaneFakturyLek>({}, Op::New, Op::Refresh | Op::New | Op::Edit)},
         .gives = "id_fakt"},
        {.id = 1602,
         .opens = {Modal<TfDaneFakturyLek>(
             {Sel{"chem_zak_faktura/id_fakt", "DaneFakturyZaLeki - brak identyfikatora faktury."}}, Op::Refresh,
             Op::Refresh | Op::Edit)},
         .gives = "id_fakt"},
        {.id = 1608,
         .start = StartEntry{Section::Dictionaries, "Produkty kontraktowe", "Kody PKWiU i jednostki miary produktów"},
         .opens = {WithWorkYear<Main<TfROZLEdycjaSluProdKontr>>(Op::Refresh, Op::Refresh | Op::Edit)}},
        {.id = 1609,
         .start = StartEntry{Section::Dictionaries, "Produkty jednostkowe"},
         .opens = {WithWorkYear<Main<TfROZLEdycjaSluProdJedn>>()}},
        {.id = 1610, .opens = {Modal<TfWydrukFakturLek>({}, Op::Refresh, Op::Refresh)}},
        {.id = 1612,
         .start = StartEntry{Section::PayerExchange, "Eksport karty statystycznej",
                             "Karty statystyczne hospitalizacji dla Centrum Zdrowia Publicznego"},
         .opens = {Modal<TfRozlEksportKartyStat>({}, Op::Refresh, Op::Refresh)}},
        {.id = 1614,
         .rights = {Right::ViewVisits, Right::ChangeSettledVisits},
         .start = StartEntry{Section::Settlement, "Przekodowanie procedur",
                             "Procedury wizyt przepisane na kody innej edycji klasyfikacji"},
         .opens = {Main<TfPrzekodowaneProcedur>()},
         .callables = {{call::Tagged(1), "Wypełnij automatycznie"}}},
        {.id = 1615, .opens = {BulkChange<TfPodbijWersjeWizyty>("opieka", "id_opi")}},
        {.id = 1616, .opens = {BulkChange<TfUzupelnijICD9>("opieka", "id_opi")}},
    };
}
