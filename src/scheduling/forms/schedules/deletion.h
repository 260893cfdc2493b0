// Deleting the schedule of a person, a visit type and maybe a place over a period. Bookings stay.
#pragma once

#include "scheduling/forms/schedules/schedule_period.h"

class TfTerm_HarmonogramUsun : public SchedulePeriodDialog {
private:
    void Build() override;

    void ValidateInput();
    void Delete();
};
