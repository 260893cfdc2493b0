/*
 * Links services to a payment, bill or refund, provided they are still in the state the user saw.
 * The Mark functions put the expected state into the UPDATE itself and compare the number of rows
 * changed with the number of services. The Hold functions check a single row and lock it. A
 * mismatch raises ServicesChangedError, and the caller's transaction must then be rolled back,
 * because some rows may already have been updated.
 */
#include "commercial/logic/settling.h"

#include "data/db.h"

namespace {

void UpdateAll(const char* sql, const SettledServices& services, int documentId)
{
    // The three lists run in parallel: unnest pairs them again by position, so they must be filled
    // together.
    Variant::List ids, amounts, statuses;
    for (const SettledService& service : services) {
        ids.push_back(service.id);
        amounts.push_back(service.amount);
        statuses.push_back(service.status);
    }
    const db::Params params{{"document", documentId}, {"ids", ids}, {"amounts", amounts}, {"statuses", statuses}};
    // With three services of which one was paid elsewhere, two rows change and the error is
    // raised. An id listed twice also fails, as its row is updated once.
    if (db::Execute(sql, params) != std::ssize(services))
        throw ServicesChangedError();
}

} // namespace

void MarkPaid(const SettledServices& services, int paymentId)
{
    // The amount is worked out again from the row: two units at 50.00 match only a seen amount of
    // 100.00.
    UpdateAll(R"sql(
        UPDATE opieka_wyk_uslugi SET id_platnosci = :document, status_platnosci_pac = 'Z'
          FROM unnest(CAST(:ids AS integer[]), CAST(:amounts AS numeric[])) seen (id, amount)
         WHERE id_wyk_uslugi = seen.id AND krotnosc * oplata_pac = seen.amount AND status_platnosci_pac = 'N')sql",
              services, paymentId);
}

/// The status counts as well, because the bill records how much of it is already paid.
void MarkBilled(const SettledServices& services, int billId)
{
    UpdateAll(R"sql(
        UPDATE opieka_wyk_uslugi SET id_rachunku_pac = :document
          FROM unnest(CAST(:ids AS integer[]), CAST(:amounts AS numeric[]), CAST(:statuses AS text[]))
               seen (id, amount, status)
         WHERE id_wyk_uslugi = seen.id AND krotnosc * oplata_pac = seen.amount AND status_platnosci_pac = seen.status
           AND id_rachunku_pac IS NULL)sql",
              services, billId);
}

void MarkRefunded(const SettledServices& services, int refundId)
{
    // The new status is outside the accepted ones, so a second refund of the same service finds no
    // row.
    UpdateAll(R"sql(
        UPDATE opieka_wyk_uslugi SET id_zwrotu = :document, status_platnosci_pac = 'U'
         WHERE id_wyk_uslugi = ANY(:ids) AND status_platnosci_pac IN ('Z', 'D'))sql",
              services, refundId);
}

void HoldUnsettledService(int id)
{
    // A service counts as unsettled when none of the three links is set. FOR UPDATE makes another
    // transaction wait before it can change the row.
    if (!db::Exists(R"sql(
            SELECT 1 FROM opieka_wyk_uslugi
             WHERE id_wyk_uslugi = :0 AND num_nonnulls(id_platnosci, id_rachunku_pac, id_rachunku_kontr) = 0
               FOR UPDATE)sql",
                    id))
        throw ServicesChangedError();
}

void HoldPaidService(int id)
{
    if (!db::Exists(R"sql(
            SELECT 1 FROM opieka_wyk_uslugi WHERE id_wyk_uslugi = :0 AND status_platnosci_pac = 'Z' FOR UPDATE)sql",
                    id))
        throw ServicesChangedError();
}
