/*
 * Registers the scheduling package with the program: the activity list of each area is added in
 * turn, and one routine is left to run at logon. A new area of the package has to be added here as
 * well for its activities to be known.
 */
#include "scheduling/package.h"

#include "scheduling/activities.h"
#include "scheduling/forms/blocks/activities.h"
#include "scheduling/forms/booking/activities.h"
#include "scheduling/forms/queues/activities.h"
#include "scheduling/forms/registration/activities.h"
#include "scheduling/forms/resources/activities.h"
#include "scheduling/forms/schedules/activities.h"
#include "scheduling/forms/slots/activities.h"
#include "scheduling/forms/templates/activities.h"
#include "scheduling/prints/activities.h"
#include "shell/program.h"

void TPF_Rezerwacje(Program& program)
{
    program.Add(QueueActivities());
    program.Add(BookingActivities());
    program.Add(RegistrationActivities());
    program.Add(ResourceActivities());
    program.Add(BlockActivities());
    program.Add(ScheduleActivities());
    program.Add(SlotActivities());
    program.Add(TemplateActivities());
    program.Add(SchedulePrintActivities());
    // The function is handed over, not called, so registering the package doesn't run it.
    program.AtLogon(AttachQueueDictionary);
}
