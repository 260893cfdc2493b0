// What an entry must have before it is saved.
#include "data/settings/shared_settings.h"
#include "platform/values/clock.h"
#include "scheduling/forms/queues/entry_dialog.h"
#include "scheduling/forms/queues/shared_rules.h"
#include "scheduling/logic/queues/entries.h"
#include "scheduling/logic/queues/queues.h"

using namespace TPF_Kolejki_FunDod;

// Presence is checked ahead of the comparisons that use the values: data_na and dt_rozp are both
// required before they are compared. The checks on the patient sit between them, so their messages
// keep that place in the order.
void TfKol_DanePozycjiKolejki::Validate()
{
    Require("id_kolejki", "Wymagane określenie kolejki.");
    Require("kat_medyczna", "Wymagana kategoria medyczna przypadku.");
    Require("data_na", "Wymagana planowana data udzielenia świadczenia.");
    Require("doklad_plan", "Wymagana dokładność zaplanowania daty realizacji.");
    ValidatePatient();
    Require("dt_rozp", "Wymagana data i czas wpisania do kolejki oczekujących.");
    // Kept with its time for the planned date: an entry made at 10:30 cannot be planned for 10:00
    // of the same day, while 10:30 itself passes.
    const QDateTime entered = Field("dt_rozp").AsDateTime();
    Refuse(Field("data_na").AsDateTime() < entered, "data_na",
           "Planowana data i czas wyk. świadczenia mniejsza od daty wpisania do kolejki oczekujących.");
    // By days: striking off stores no time, and may happen on the day of the entry.
    Refuse(!Field("data_dezakt").IsNull() && Field("data_dezakt").AsDate() < entered.date(), "data_dezakt",
           "Data i czas skreślenia mniejszy od daty wpisania do kolejki oczekujących.");
    Require("id_lek_plan", "Wymagane imię i nazwisko osoby wpisującej.");
    // Changing an existing entry skips these rules, so the user is not asked about the patient's
    // other entry each time it is saved.
    if (IsInserting())
        ValidateNewEntry();
}

// Apart from id_pac, the values checked here are copies that LoadPatient() takes from the
// patient's record, which is why each message sends the user to the patient's data.
void TfKol_DanePozycjiKolejki::ValidatePatient()
{
    // The refusal is tied to nazwisko because that is the field from which FindPatientByName()
    // looks for the patient.
    Refuse(Field("id_pac").IsNull(), "nazwisko", "Wymagane określenie pacjenta.");
    // The order of the table is the order of the checks. One line for pac_id_os covers every kind
    // of document, as kPatient has already picked the one that applies.
    const std::pair<const char*, QString> needed[] = {
        {"nazwisko", "Wymagane nazwisko świadczeniobiorcy."},
        {"imie_1", "Wymagane imię świadczeniobiorcy."},
        {"pac_id_os", "Wymagany numer PESEL lub seria i numer innego dokumentu."},
        {"nr_domu", "Wymagany numer domu świadczeniobiorcy."},
        {"miasto", "Wymagana miejscowość zamieszkania świadczeniobiorcy."},
    };
    for (const auto& [field, message] : needed)
        Refuse(Field(field).IsBlank(), message + "\r\nAby uzupełnić braki, wejdź w Dane pacjenta.");
}

void TfKol_DanePozycjiKolejki::ValidateNewEntry()
{
    const int queueId = Field("id_kolejki").AsInt();
    const QDateTime planned = Field("data_na").AsDateTime();
    // One answer serves two rules: where the setting allows one position per patient the entry is
    // refused, otherwise the user is asked whether to add the patient again.
    const bool waitsAlready = IsPatientInQueue(Field("id_pac").AsInt(), queueId, planned);
    Refuse(waitsAlready && !TPF_SysAdmin_FunDod::IsQueueManyPositionsPerPatient(),
           "Pacjent już posiada aktywną pozycję w wybranej kolejce.");
    AskIf(waitsAlready,
          "Pacjent oczekuje już na realizację świadczenia w wybranej kolejce.\r\n\r\n"
          "Czy chcesz PONOWNIE wpisać pacjenta do tej kolejki oczekujących? "
          "Pacjent będzie wpisany WIĘCEJ NIŻ JEDEN RAZ do tej samej kolejki!\r\n"
          "Pacjent powinien być dopisany tylko w przypadku, gdy rezerwacja nie jest kontynuacją leczenia.");
    // The queue is looked up only when the diagnosis is blank, because && stops at a false left
    // side.
    Refuse(Field("kod_ch").IsBlank() && IsProcedureQueue(queueId, ProcedureScope::K, Today()), "kod_ch",
           "Dla kolejek dla procedur wysokospecjalistycznych wymagane rozpoznanie.");
    // An empty text means there is no doubt. Otherwise the text itself becomes the question, so
    // the user may still keep the planned date.
    const QString doubt = UrgentCaseDoubt(queueId, Field("kat_medyczna").AsString(), planned);
    AskIf(!doubt.isEmpty(), "data_na", doubt);
}
