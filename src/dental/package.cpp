/*
 * Registers the dentistry activities, a menu entry and the dental page with the program, and ties
 * the chart pictures and the graphics chooser to logon.
 */
#include "dental/package.h"

#include "dental/forms/chart/stored_charts.h"
#include "dental/forms/dictionaries/activities.h"
#include "dental/forms/visit_chart/activities.h"
#include "dental/forms/visit_chart/chart_form.h"
#include "dental/logic/configuration_loading.h"
#include "office/forms/office_slots.h"
#include "office/logic/history/dental_chart_pictures.h"
#include "shell/program.h"

void TPF_Stomatologia(Program& program)
{
    program.Add(ChartDictionaryActivities());
    program.Add(VisitChartActivities());
    program.Extend({.id = 1210, .callables = {{kPatientDentalCharts, "Diagram &zębowy", Place::Menu}}});
    PlugIntoOffice<TfStomatologia_DiagramZ>(program, OfficeSlot::DentalPage);
    program.AtLogon([] { SetDentalChartPictures(StoredChartPictures()); });
    program.AtLogon(AttachGraphicsChooser);
    // Undoes at logout what belongs to one session: the pictures set at logon are replaced by
    // empty ones, and the configuration is invalidated.
    program.AtLogout([] {
        SetDentalChartPictures({});
        TStom_FunDod::InvalidateConfiguration();
    });
}
