/*
 * Switches a contract to the 2011 settlement model in step with the user's own change at the
 * payer. Unconfirmed corrections end the attempt at the start; otherwise the contract's positions
 * are locked, the user confirms the change at the payer, and only then is the model saved.
 * Corrections are checked once more after the commit.
 */
#include "settlement/forms/contracts/contract_model.h"

#include "core/activities/activity_data.h"
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "data/db.h"

namespace {

constexpr int kPositionsList = 1535;

// A correction is a position whose id_rozl_kor points to the one it corrects; the result is
// ordered by the settlement month of the corrected position, not of the correction.
std::vector<int> UnconfirmedCorrections(int year, const QString& contract)
{
    return db::Column<int>(R"sql(
        SELECT k.id_rozliczenia FROM ps_rozliczenia k JOIN ps_rozliczenia r ON r.id_rozliczenia = k.id_rozl_kor
         WHERE k.umowa_rok = :0 AND k.umowa_nr = :1 AND k.id_rozl_kor IS NOT NULL AND k.status_potw <> 'P'
         ORDER BY r.miesiac_rozl)sql",
                           year, contract);
}

} // namespace

void TPF_RozlNFZ::MarkContractModel2011(TBryRunningActivity& activity)
{
    const Variant year = activity.Selected("KATALOG_UMOW/umowa_rok");
    const QString contract = activity.Selected("KATALOG_UMOW/umowa_nr").AsString();
    if (year.IsBlank() || contract.isEmpty())
        throw Abort();

    if (const std::vector<int> corrections = UnconfirmedCorrections(year.AsInt(), contract); !corrections.empty()) {
        Flow().CallActivity(kPositionsList, CreateActivityInput({{"PS_ROZLICZENIA/LISTA_ROZL", Variant(corrections)}}));
        return;
    }
    if (!TMessageBox::Question("Funkcja na czas zmiany zablokuje możliwość edycji świadczeń związanych z daną umową.\r\n"
                               "Czy chcesz kontynuować?"))
        return;

    {
        // A failure rolls back and reaches the user: the model may already be switched at the payer.
        db::Transaction transaction;
        // The inner SELECT takes the row locks, since PostgreSQL does not allow FOR UPDATE beside
        // an aggregate; counting its rows makes it run through all of them. The locks last until
        // the transaction ends.
        db::Scalar<int>(R"sql(
            SELECT count(*) FROM (SELECT 1 FROM ps_rozliczenia WHERE umowa_rok = :0 AND umowa_nr = :1 FOR UPDATE) locked)sql",
                        year, contract);
        // Declining leaves the block without a commit, so the model stays unchanged and the locks
        // are released.
        if (!TMessageBox::Question("Dane zablokowane, proszę zmienić model rozliczania po stronie NFZ i nacisnąć Ok\r\n"
                                   "lub Anuluj jeśli nie można zmienić modelu po stronie NFZ."))
            return;
        db::Execute(R"sql(UPDATE ps_umowy SET model_rozl = 1 WHERE umowa_rok = :0 AND umowa_nr = :1)sql", year, contract);
        transaction.Commit();
    }
    // Row locks do not stop new positions from being inserted, so a correction may have appeared
    // during the wait. The model is already committed here, and the error does not undo it.
    if (db::Exists(R"sql(
            SELECT 1 FROM ps_rozliczenia
             WHERE umowa_rok = :0 AND umowa_nr = :1 AND id_rozl_kor IS NOT NULL AND status_potw <> 'P' LIMIT 1)sql",
                   year, contract))
        throw Error("W czasie oczekiwania na zatwierdzenie wygenerowane zostały korekty, w celu poprawienia danych "
                    "proszę o kontakt z serwisem.");
    TMessageBox::Info("Model rozliczania umowy został zmieniony.");
}
