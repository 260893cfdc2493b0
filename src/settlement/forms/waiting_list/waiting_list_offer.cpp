/*
 * Decides which waiting-list entries a visit realises and returns their ids without marking them.
 * The entry linked to the visit's booking is tried first, and the search by patient, cell and date
 * runs only when that yields nothing. One candidate is accepted by the installation's switch or by
 * a question to the user, several go to a selection dialog, and none gives an empty list.
 */
#include "settlement/forms/waiting_list/waiting_list_offer.h"

#include "core/message_box.h"
#include "data/db.h"
#include "data/settings/setting.h"
#include "platform/values/format.h"
#include "scheduling/forms/queues/realised_entries_dialog.h"
#include "scheduling/logic/queues/entries.h"

namespace TPF_RozlNfz_FunDod {

namespace {

constexpr Switch IsAutomaticQueueRealisation{"ORGANIZACJA.AUTO_WYKR_Z_KOLEJKI", "UX"};

/// The entry that the visit's own booking came from, unless it is already struck off.
int EntryOfEvent(int patient, const QString& cell, const QDateTime& date, int event)
{
    // The joins through the cell codes can repeat an entry, so the grouping and the limit reduce
    // the result to one id. The entry must belong to the same patient and cell and have begun no
    // later than the visit; the caller reads 0 as no entry.
    return db::Scalar<int>(R"sql(
        SELECT w.id_plan_przyj
          FROM ter_wydarzenie w
          JOIN plan_przyjecie p ON p.id_plan_przyj = w.id_plan_przyj
          JOIN kolejka k ON k.id_kolejki = p.id_kolejki
          JOIN jos_kody_nfz n ON n.kod_nfz = k.kod_tech_komor_new
          JOIN jos j ON j.idk_jos = n.idk_jos
         WHERE w.id_wydarzenia = :0 AND w.status = 'P' AND p.status <> '3' AND p.id_pac = :1 AND j.idk_jos = :2
           AND p.dt_rozp <= :3
         GROUP BY 1
         LIMIT 1)sql",
                           event, patient, cell, date);
}

} // namespace

std::vector<int> OfferWaitingListRealisation(int patient, const QString& cell, const QDateTime& date, int event)
{
    std::vector<int> candidates;
    if (event != 0)
        if (const int entry = EntryOfEvent(patient, cell, date, event); entry != 0)
            candidates.push_back(entry);
    if (candidates.empty())
        candidates = TPF_Kolejki_FunDod::FindActiveEntryInUnit(patient, cell, date);

    if (candidates.size() == 1) {
        const int entry = candidates.front();
        const auto details = TPF_Kolejki_FunDod::GetEntryDetails(entry);
        // Without details there is nothing to judge or to ask about, so the visit is saved with no
        // entry realised.
        if (!details)
            return {};
        // A queue with a procedure among several of the cell may not be the one that the visit realised.
        const bool automatic =
            IsAutomaticQueueRealisation() && (details->procedureCode.isEmpty() || details->queuesInCell <= 1);
        // With the switch on, a queue without a procedure code passes at once; one with a code
        // passes if the cell has 1 queue, but with 3 the user is asked.
        if (automatic)
            return {entry};
        const QString planned = FormatDateTime(details->plannedDate);
        const QString question =
            details->procedureCode.isEmpty()
                ? Format("Pacjent ma aktywną pozycję w kolejce oczekujących.\r\n\r\nKolejka: %s\r\n"
                         "Planowana data realizacji: %s\r\n\r\nCzy chcesz oznaczyć pozycję jako zrealizowaną?",
                         details->queueName, planned)
                : Format("Pacjent ma aktywną pozycję w kolejce oczekujących.\r\n\r\nKolejka: %s\r\n"
                         "Procedura: %s - %s\r\nPlanowana data realizacji: %s\r\n\r\n"
                         "Czy chcesz oznaczyć pozycję jako zrealizowaną?",
                         details->queueName, details->procedureCode, details->procedureName, planned);
        if (TMessageBox::Question(question, "Realizacja pozycji kolejki"))
            return {entry};
        return {};
    }
    // Leaving the dialog without a result counts as realising nothing.
    if (candidates.size() > 1)
        return TfAktywnePozKolPac::Execute(patient, cell).value_or(std::vector<int>{});
    return {};
}

} // namespace TPF_RozlNfz_FunDod
