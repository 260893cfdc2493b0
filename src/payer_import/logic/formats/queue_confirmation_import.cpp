// The payer's confirmation of the waiting lists (P_LIO): each list that the payer read is found among the live
// queues by its cell, its procedure and the version exported, and the statistics row of the answered message is
// confirmed ('P') or, with a problem that rejects it or flags it, rejected ('B'). Every problem is reported, also for
// a list whose queue is not found. Each list stands alone: those confirmed before a failure stay.

#include "payer_import/logic/import_format_file.h"
#include "platform/postgres/db.h"

namespace {

// Anything but a capital "T", an empty text included, gives "0". The result is therefore one of
// two values, which the tests against "0" and "1" in `DoUnit` rely on.
QString Flag(const QString& value)
{
    return value == u"T" ? "1" : "0";
}

QString ProblemText(const ImportProblem& problem)
{
    QString prefix;
    if (problem.weight == u"B")
        prefix = "Błąd [";
    else if (problem.weight == u"O")
        prefix = "Ostrzeżenie [";
    else if (problem.weight == u"I")
        prefix = "Informacja [";
    else
        return {};
    return prefix + problem.code + "]: " + problem.text;
}

} // namespace

// Problems arrive by two ways: a general problem element reaches `DoElement` and concerns the
// whole message, while `lista-problem` elements belong to a list and are read in `DoUnit` from its
// unit.
class TRN_ImportP_LIO : public TRN_Importy {
protected:
    MessageDescription Description() const override
    {
        return {
            .unit = "potw-lista-oczek",
            .elements = {{"potw-lista-oczek", {{"zakres-danych"}, {"id-tech-kom-org"}, {"kod-proc"}, {"wersja"}}},
                         {"lista-problem", {{"waga"}, {"kod"}, {"lista-zakw"}, {"lista-nie-publ"}, {"opis"}}},
                         kProblemElement},
            .transaction = UnitTransaction::UnitByUnit,
            .leadingProblemToFormat = true,
        };
    }

    /// A problem of the whole message.
    void DoElement(const ElementRecord& record) override
    {
        // `Element()` is compared by content with `qstrcmp`, since `!=` on two C strings would
        // compare their addresses.
        if (qstrcmp(record.Element(), kProblemElement.element) != 0)
            return;
        // This line comes first and without condition, so the rejection is reported even when the
        // problem's weight is unknown and its text stays empty.
        Report(ProgressKind::Information, "Komunikat LIOCZ odrzucony w całości.");
        if (const QString text = ProblemText(ProblemOf(record)); !text.isEmpty())
            Report(ProgressKind::Error, text);
    }

    UnitOutcome DoUnit(const ImportUnit& unit) override;
};

// The queue is found first, then the statistics row is updated by queue and generation number. A
// queue that is not found leaves the database as it is, but the reports and the outcome are the
// same as for a known one.
UnitOutcome TRN_ImportP_LIO::DoUnit(const ImportUnit& unit)
{
    const ElementRecord& list = unit.Head();
    const QString cell = list.Text("id-tech-kom-org"), procedure = list.Text("kod-proc");
    // This is the generation number of the message being answered, not of the answer. It limits
    // the updates to the statistics row of that export, so rows of other exports of the same queue
    // stay untouched.
    const Variant generation = Header().recipientGenerationNo;
    // Two searches are needed because `=` never matches NULL in SQL: a list without a procedure
    // must find a queue where both procedure columns are NULL. Where both are filled,
    // `kod_kol_proc` goes before `kod_proc`. The exported version must match too, so a queue
    // exported again under a higher version is not found. Among several matches the lowest id is
    // taken.
    const std::optional<db::Row> queue = procedure.isEmpty() ? db::FirstRow(R"sql(
                SELECT id_kolejki FROM kolejka
                 WHERE czy_usuniete = 'N' AND kod_tech_komor_new = :0 AND COALESCE(kod_kol_proc, kod_proc) IS NULL
                   AND eksp_nr_wersji = :1
                 ORDER BY id_kolejki LIMIT 1)sql",
                                                                            cell, list["wersja"])
                                                             : db::FirstRow(R"sql(
                SELECT id_kolejki FROM kolejka
                 WHERE czy_usuniete = 'N' AND rodzaj_kolejki = 'P' AND kod_tech_komor_new = :0
                   AND COALESCE(kod_kol_proc, kod_proc) = :1 AND eksp_nr_wersji = :2
                 ORDER BY id_kolejki LIMIT 1)sql",
                                                                            cell, procedure, list["wersja"]);
    const Variant queueId = queue ? (*queue)["id_kolejki"] : Variant::Null();

    const std::vector<const ElementRecord*> problems = unit.All("lista-problem");
    if (problems.empty()) {
        // Besides confirming, this clears the problem and both flags that an earlier answer to the
        // same generation may have left.
        if (queue)
            db::Execute(R"sql(
                UPDATE kolejka_stat
                   SET status = 'P', nr_generacji = :1, problem_waga = NULL, problem_kod = NULL, problem_opis = NULL,
                       zakwestionowana = '0', nie_publikowana = '0'
                 WHERE id_kolejki = :0 AND nr_generacji = :1)sql",
                        queueId, generation);
        return UnitOutcome::Good;
    }

    bool rejected = false;
    for (const ElementRecord* record : problems) {
        const ImportProblem problem = ProblemOf(*record);
        const QString questioned = Flag(record->Text("lista-zakw")), unpublished = Flag(record->Text("lista-nie-publ"));
        // A flag rejects regardless of the weight: a warning "O" with `lista-zakw` "T" is
        // rejecting, while the same warning without flags is not.
        const bool rejecting = problem.weight == u"B" || questioned != u"0" || unpublished != u"0";
        rejected = rejected || rejecting;
        if (queue)
            db::Execute(R"sql(
                UPDATE kolejka_stat
                   SET problem_waga = :2, problem_kod = :3, problem_opis = :4, zakwestionowana = :5,
                       nie_publikowana = :6, status = :7, nr_generacji = :1
                 WHERE id_kolejki = :0 AND nr_generacji = :1)sql",
                        queueId, generation, problem.weight, problem.code, problem.text, questioned, unpublished,
                        rejecting ? "B" : "P");
        Report(ProgressKind::Information,
               procedure.isEmpty() ? "Problem dla kolejki do komórki: " + cell + "."
                                   : "Problem dla kolejki do komórki: " + cell + ", na procedurę: " + procedure);
        if (questioned == u"1")
            Report(ProgressKind::Information, "Lista oczekujących zakwestionowana przez operatora NFZ");
        if (unpublished == u"1")
            Report(ProgressKind::Information, "Lista oczekujących nie publikowana w systemie NFZ");
        if (const QString text = ProblemText(problem); !text.isEmpty())
            Report(ProgressKind::Information, text);
    }
    // One rejecting problem among several is enough for Bad; a list with nothing but unflagged
    // warnings or information counts as Good.
    return rejected ? UnitOutcome::Bad : UnitOutcome::Good;
}

// The class is defined in this source file alone, so the factory has to be instantiated here for
// other sources to link to it.
template std::unique_ptr<TRN_Importy> MakeImporter<TRN_ImportP_LIO>();
