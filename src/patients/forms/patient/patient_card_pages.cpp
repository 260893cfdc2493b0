/*
 * Keeps one list of plugged pages for the whole process, filled at logon and emptied at logout.
 */
#include "patients/forms/patient/patient_card_pages.h"

namespace {

std::vector<PatientCardPage> pages;

} // namespace

void PlugIntoPatientCard(Program& program, const QString& caption, FormFactory factory)
{
    const auto remove = [caption] {
        std::erase_if(pages, [&](const PatientCardPage& page) { return page.caption == caption; });
    };
    // Removing first keeps a repeated logon from listing the page twice.
    program.AtLogon([remove, caption, factory] {
        remove();
        pages.push_back({caption, factory});
    });
    program.AtLogout(remove);
}

const std::vector<PatientCardPage>& PatientCardPages()
{
    return pages;
}
