// Queues and entries for tests, in a demo clinic that has lost its own.
#pragma once

#include "platform/values/clock.h"
#include "support/database.h"

// Starts each test without queues or entries and writes rows by plain SQL, past the queue logic,
// so that setting up neither starts a version nor leaves history.
class QueueTest : public DemoTest {
protected:
    // Postgres runs the DELETE in the WITH part to its end although the outer one never refers to
    // it.
    QueueTest() { db::Execute("WITH entries AS (DELETE FROM plan_przyjecie) DELETE FROM kolejka"); }

    /// Of the cardiology clinic; with a procedure it is a "P" queue.
    static int AddQueue(const QString& name, const QString& procedure = {})
    {
        return db::Scalar<int>(R"(
            INSERT INTO kolejka (nazwa, rodzaj_kolejki, kod_tech_komor_new, kod_komorki, kod_kom_ext, kod_kol_proc)
            VALUES (:0, :1, '0100123', '1100', '002', :2) RETURNING id_kolejki)",
                               name, procedure.isEmpty() ? "K" : "P", procedure);
    }

    // Tests also fill this by position, so the order of the fields must stay. With a patient alone
    // it is a stable case, entered 70 days ago, planned in 30 days and still open.
    struct Entry {
        int patient;
        const char* category = "S";
        Variant entered = Today().addDays(-70);
        Variant planned = Today().addDays(30);
        Variant removed = {};
        // Stored only when removed is set; an open entry gets "0".
        const char* reason = "1";
    };

    static int AddEntry(int queue, const Entry& entry)
    {
        const bool closed = entry.removed.HasValue();
        // The position is one more than the entries already in the queue. count(*) yields a row
        // even for an empty queue, so the first entry is inserted with number 1.
        return db::Scalar<int>(R"(
            INSERT INTO plan_przyjecie (id_kolejki, id_pac, kat_medyczna, dt_rozp, data_na, data_dezakt, status, powod_dezakt,
                                        kol_rok, kol_nr_poz, doklad_plan, id_lek_plan, pac_typ_id, pac_id_os)
            SELECT :0, :1, :2, :3, :4, :5, :6, :7, 2020, count(*) + 1, 'D', 11, 'P', '44051401359'
              FROM plan_przyjecie WHERE id_kolejki = :0 RETURNING id_plan_przyj)",
                               queue, entry.patient, entry.category, entry.entered, entry.planned, entry.removed,
                               closed ? "3" : "0", closed ? entry.reason : "0");
    }

    static int AddVisit(int patient, const QDateTime& start)
    {
        return db::Scalar<int>(
            "INSERT INTO opieka (id_pac, idk_jos, id_lek_prow, dt_od) VALUES (:0, '2', 14, :1) RETURNING id_opi",
            patient, start);
    }

    // Brings every queue to the state in which its next change must start a version; the 7 is
    // there to be seen cleared.
    static void ReportQueues() { db::Execute("UPDATE kolejka SET eksp_nr_wersji = akt_nr_wersji, nr_generacji = 7"); }
    static void ReportEntries() { db::Execute("UPDATE plan_przyjecie SET status_ost = status"); }
    static int Version(int queue)
    {
        return db::Scalar<int>("SELECT akt_nr_wersji FROM kolejka WHERE id_kolejki = :0", queue);
    }

    /// The values of these columns, with blanks between them.
    static QString Stored(int entry, const QString& columns)
    {
        // The columns are spliced in as SQL text, so casts and expressions work. concat_ws skips
        // NULLs, so an unset column leaves no gap in the result.
        return db::Scalar<QString>(
            "SELECT concat_ws(' ', " + columns + ") FROM plan_przyjecie WHERE id_plan_przyj = :0", entry);
    }
};
