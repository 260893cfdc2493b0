#include "scheduling/package.h"

#include "scheduling/activities.h"
#include "scheduling/forms/booking/activities.h"
#include "scheduling/forms/queues/activities.h"
#include "scheduling/forms/registration/activities.h"
#include "shell/program.h"

void TPF_Rezerwacje(Program& program)
{
    program.Add(QueueActivities());
    program.Add(BookingActivities());
    program.Add(RegistrationActivities());
    program.AtLogon(AttachQueueDictionary);
}
