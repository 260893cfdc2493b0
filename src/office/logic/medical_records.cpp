/*
 * Removes medical records by one shared path. A Delete for a result, stay, vaccination or
 * procedure describes its table as a RecordKind and hands it to Remove, which in a single
 * transaction deletes or marks the row, then updates the referral and clears attachments and
 * notifications where the kind names them. The pregnancy card does not take this path: its two
 * functions work directly on the card and its entries.
 */
#include "office/logic/medical_records.h"

#include "data/db.h"
#include "office/logic/attachments.h"
#include "office/logic/referral.h"
#include "office/logic/result_notifications.h"

namespace {

struct RecordKind {
    // Table and column names are pasted into the SQL as text, so they must be constants from the
    // code; the record's id is bound as a parameter.
    const char* table;
    const char* key = "id_wyniku";
    /// Set instead when other rows refer to the record; without one the refusal is raised.
    const char* deletedFlag = nullptr;
    // Also says that the table has an id_skier column to read; leave it null for a table without
    // one.
    const char* referralKind = nullptr;
    const char* attachmentKind = nullptr;
    bool hasNotifications = false;
};

/// Gives the referral that the record realised, or 0.
int DeleteOrMark(const RecordKind& kind, int id)
{
    // One tail serves both DELETE and UPDATE. For zabiegi it reads "WHERE id_zabiegu = :0
    // RETURNING id_skier", for szczepienie "WHERE id_szczep = :0 RETURNING 0".
    const QString row =
        QString(R"frag( WHERE %1 = :0 RETURNING %2)frag").arg(kind.key, kind.referralKind ? "id_skier" : "0");
    int referral = 0;
    const auto deletion = [&] { referral = db::Scalar<int>(QString("DELETE FROM %1").arg(kind.table) + row, id); };
    // A refused deletion has returned no referral, so the UPDATE that marks the row must return it
    // again.
    if (!kind.deletedFlag)
        deletion();
    else if (!db::UnlessReferenced(deletion))
        referral = db::Scalar<int>(QString("UPDATE %1 SET %2 = true").arg(kind.table, kind.deletedFlag) + row, id);
    return referral;
}

void Remove(int id, const RecordKind& kind)
{
    db::InTransaction([&] {
        // The deletion itself gives the referral, as the row can't be asked afterwards. A 0 skips
        // the update.
        if (const int referral = DeleteOrMark(kind, id))
            TSkierowanie::UpdateStatusFromResults(referral, kind.referralKind);
        if (kind.attachmentKind)
            TZalacznikWyniku::DeleteResultAttachments(kind.attachmentKind, id);
        if (kind.hasNotifications)
            TPowiadomienieWyniku::DeleteForResult(id);
    });
}

RecordKind ResultOf(const char* referralKind, const char* table, bool hasNotifications)
{
    return {.table = table,
            .deletedFlag = "czy_usuniety",
            .referralKind = referralKind,
            .attachmentKind = referralKind,
            .hasNotifications = hasNotifications};
}

} // namespace

void TKonsultacja::Delete(int result)
{
    Remove(result, ResultOf("KNXXX", "wyniki_konsultacje", /*hasNotifications=*/false));
}

void TWynikBadaniaDiag::Delete(int result)
{
    Remove(result, ResultOf("BDXXX", "wyniki_badania_diag", /*hasNotifications=*/true));
}

void TWynikBadaniaLab::Delete(int result)
{
    Remove(result, ResultOf("BLXXX", "wyniki_badania_lab", /*hasNotifications=*/true));
}

void TPobytSzpit::Delete(int stay)
{
    Remove(stay,
           {.table = "pobyty_szpit", .key = "id_pob_szpit", .deletedFlag = "czy_usuniety", .attachmentKind = "HOSPX"});
}

void TPobytUzdr::Delete(int stay)
{
    Remove(stay,
           {.table = "pobyty_uzdr", .key = "id_pob_uzdr", .deletedFlag = "czy_usuniety", .referralKind = "SKSAN"});
}

void TSzczepienie::Delete(int vaccination)
{
    Remove(vaccination, {.table = "szczepienie", .key = "id_szczep", .deletedFlag = "czy_usuniete"});
}

void TWynikRehab::Delete(int result)
{
    Remove(result, {.table = "wyniki_rehab", .referralKind = "RHXXX"});
}

void TZabieg::Delete(int procedure)
{
    Remove(procedure, {.table = "zabiegi", .key = "id_zabiegu", .referralKind = "SKPIE"});
}

void TKartaCiazy::Delete(int card)
{
    db::InTransaction([&] {
        // Entries go before the card, so that none is left pointing to a card that is gone.
        db::Execute(R"sql(DELETE FROM karta_ciazy_wpis WHERE id_karty = :0)sql", card);
        db::Execute(R"sql(DELETE FROM karta_ciazy WHERE id_karty = :0)sql", card);
    });
}

void TKartaCiazy::DeleteVisitEntries(int card, int visit)
{
    db::InTransaction([&] {
        db::Execute(R"sql(DELETE FROM karta_ciazy_wpis WHERE id_karty = :0 AND id_opi = :1)sql", card, visit);
        // Must run after the entries are deleted, as it looks at what remains. With entries from
        // visits 5 and 6, removing those of 5 keeps the card, and removing those of 6 then deletes
        // it.
        db::Execute(R"sql(
            DELETE FROM karta_ciazy
             WHERE id_karty = :0 AND NOT EXISTS (SELECT FROM karta_ciazy_wpis WHERE id_karty = :0))sql",
                    card);
    });
}
