/*
 * Keeps one row for each notification of a doctor, from the arrival of a result until that doctor
 * reads it. NotifyReferringDoctor adds the row, MarkRead removes or flags it, and HasUnread
 * combines both signs.
 */
#include "office/logic/result_notifications.h"

#include "data/db.h"

namespace TPowiadomienieWyniku {

void NotifyReferringDoctor(int result, const QString& kind)
{
    // The inner joins mean that a result without a referral, or whose referral has no known
    // doctor, adds nothing.
    db::Execute(R"sql(
        INSERT INTO wyniki_powiadomienia (id_wyniku, kod_elecz, id_uzytk, id_pac, idk_jos)
        SELECT w.id_wyniku, w.kod_elecz, l.kod_uz_dbap, w.id_pac, s.idk_jos_kier
          FROM (SELECT id_wyniku, id_pac, id_skier, 'BLXXX' AS kod_elecz FROM wyniki_badania_lab
                UNION ALL
                SELECT id_wyniku, id_pac, id_skier, 'BDXXX' FROM wyniki_badania_diag) w
          JOIN skierowanie s ON s.id_skier = w.id_skier
          JOIN lekarz l ON l.id_lekarza = s.id_lekarza_kier
         WHERE w.id_wyniku = :0 AND w.kod_elecz = :1 AND l.kod_uz_dbap <> get_dbap_user()
        ON CONFLICT DO NOTHING)sql",
                result, kind);
}

void MarkRead(int result)
{
    // A reader who is not the addressee deletes nothing and only sets the flag, so the addressee's
    // row stays.
    db::InTransaction([&] {
        db::Execute(R"sql(DELETE FROM wyniki_powiadomienia WHERE id_wyniku = :0 AND id_uzytk = get_dbap_user())sql",
                    result);
        db::Execute(R"sql(UPDATE wyniki_powiadomienia SET czy_przeczytany_przez_innych = true WHERE id_wyniku = :0)sql",
                    result);
    });
}

bool HasUnread(const QString& kind, int patient, const QString& unit)
{
    // The addressee's own row counts as unread even when flagged; for other users it counts only
    // until somebody has read the result.
    return db::Exists(R"sql(
        SELECT 1 FROM wyniki_powiadomienia
         WHERE kod_elecz = :0 AND id_pac = :1 AND idk_jos = :2
           AND (id_uzytk = get_dbap_user() OR NOT czy_przeczytany_przez_innych))sql",
                      kind, patient, unit);
}

void DeleteForResult(int result)
{
    db::Execute(R"sql(DELETE FROM wyniki_powiadomienia WHERE id_wyniku = :0)sql", result);
}

} // namespace TPowiadomienieWyniku
