/*
 * Holds one form factory for each slot, put in at logon and erased at logout; CreateForm throws
 * std::out_of_range for an empty slot, so callers ask IsFilled first.
 */
#include "office/forms/office_slots.h"

namespace {

std::map<OfficeSlot, FormFactory> factories;

} // namespace

void PlugIntoOffice(Program& program, OfficeSlot slot, FormFactory factory)
{
    program.AtLogon([slot, factory] { factories[slot] = factory; });
    program.AtLogout([slot] { factories.erase(slot); });
}

bool IsFilled(OfficeSlot slot)
{
    return factories.contains(slot);
}

std::unique_ptr<TfBFDSets> CreateForm(OfficeSlot slot, const Opening& opening)
{
    std::unique_ptr<TfBFDSets> form = factories.at(slot)();
    form->Prepare(opening);
    return form;
}
