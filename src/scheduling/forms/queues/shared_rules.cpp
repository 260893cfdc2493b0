/*
 * Gathers the input checks, questions and guarded deletions that the queue screens have in common.
 * A refusal leaves by an exception, so the caller's next statement runs only when the check has
 * passed. Both deletions ask through the confirm callback and then go through DeleteOrExplain,
 * which turns a database error into a message and an Abort.
 */
#include "scheduling/forms/queues/shared_rules.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "data/db.h"
#include "data/dictionaries/registry.h"
#include "platform/dataset/field.h"
#include "platform/ui/markup.h"
#include "platform/values/format.h"
#include "scheduling/logic/queues/entries.h"
#include "scheduling/logic/queues/queues.h"

using namespace TPF_Kolejki_FunDod;

namespace {

void DeleteOrExplain(void (*deletion)(int), int id, const QString& failure)
{
    try {
        deletion(id);
    } catch (const db::DatabaseError&) {
        TMessageBox::Error(failure, "Błąd");
        throw Abort();
    }
    // Reached only when the deletion succeeded, as the catch block leaves by throwing. It runs for
    // entries as well as for queues.
    Slu().InvalidateTable("kolejka");
}

} // namespace

QString WorkYearText()
{
    return QString::number(AppCtxGeneral().GetWorkYear());
}

QString EntryPatientHeader(int entryId)
{
    const auto patient = db::FirstRow(R"sql(
        SELECT concat_ws(' ', nazwisko, imiona), plec FROM plan_przyjecie JOIN pacjent USING (id_pac) WHERE id_plan_przyj = :0)sql",
                                      entryId);
    return patient ? Markup("<B>%1</B> (%2)", (*patient)[0].AsString(), (*patient)[1].AsString()) : QString();
}

void LimitToWholeNumbers(Field& field, int least, int most)
{
    // The limits are captured by value because the handler runs after this function has returned.
    // With the range 0 to 1000000, "12" is stored as 12, while "1.5", "-1" and "1000001" raise an
    // error before anything is assigned.
    field.onSetText = [=](Field& typedInto, const QString& text) {
        if (text.trimmed().isEmpty())
            return typedInto.Clear();
        bool isNumber = false;
        const int number = text.toInt(&isNumber);
        if (!isNumber || number < least || number > most)
            throw Error(Format("Wartość powinna być liczbą całkowitą z przedziału %d - %d.", least, most));
        typedInto = number;
    };
}

void ConfirmOrAbort(const QString& question)
{
    if (!TMessageBox::Question(question))
        throw Abort();
}

QString UrgentCaseDoubt(int queueId, const QString& category, const QDateTime& plannedDate)
{
    if (category != MedicalCategory::kUrgent)
        return {};
    const QDateTime firstStable = FirstStableCaseDate(queueId);
    // Equal times raise no doubt: if the first stable case is at 9:00, an urgent one at 9:00
    // passes and one at 9:01 does not.
    if (plannedDate <= firstStable)
        return {};
    return Format("Pozycja dotyczy przypadku pilnego, a data realizacji jest późniejsza\r"
                  "od daty realizacji pacjenta ze stanem stabilnym (możliwy wcześniejszy\r"
                  "termin realizacji świadczenia to %s).\r\n\r\nCzy mimo to zatwierdzić?",
                  FormatDateTime(firstStable));
}

void DeleteQueueAsUser(int queueId, const std::function<void()>& confirm)
{
    confirm();
    DeleteOrExplain(DeleteQueue, queueId, "Nie można usunąć kolejki.");
}

void DeleteEntryAsUser(int entryId, const std::function<void()>& confirm)
{
    for (const Right right : {Right::WorkWithQueues, Right::ChangeQueueEntries, Right::ViewPatients,
                              Right::ChangePatients, Right::ViewPersonalData})
        Rights().Require({right});
    // Tested before confirm, so the user is not asked about a deletion that would then be refused.
    if (IsEntryStatusReported(entryId)) {
        TMessageBox::Info("Nie można usunąć danych, które zostały przesłane na poziom OW NFZ.");
        throw Abort();
    }
    confirm();
    DeleteOrExplain(DeleteEntry, entryId, "Nie można usunąć pozycji kolejki.");
}
