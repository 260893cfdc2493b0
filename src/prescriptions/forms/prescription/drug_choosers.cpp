/*
 * Holds the factories of the drug choosers and of the interactions window for the length of a
 * logon. Plugging only registers callbacks: logon fills these shared variables and logout empties
 * them, so a source counts as plugged only in between.
 */
#include "prescriptions/forms/prescription/drug_choosers.h"

#include "forms/base/data_form.h"

#include <map>

namespace {

std::map<DrugSource, FormFactory> factories;
FormFactory interactions = nullptr;

} // namespace

void PlugDrugChooser(Program& program, DrugSource source, FormFactory factory)
{
    program.AtLogon([source, factory] { factories[source] = factory; });
    program.AtLogout([source] { factories.erase(source); });
}

bool IsDrugChooserPlugged(DrugSource source)
{
    return factories.contains(source);
}

std::unique_ptr<TfBFDSets> CreateDrugChooser(DrugSource source, const Opening& opening)
{
    // at() throws for a source without a factory, so ask IsDrugChooserPlugged() first.
    std::unique_ptr<TfBFDSets> form = factories.at(source)();
    form->Prepare(opening);
    return form;
}

void PlugInteractionsWindow(Program& program, FormFactory factory)
{
    program.AtLogon([factory] { interactions = factory; });
    program.AtLogout([] { interactions = nullptr; });
}

bool IsInteractionsWindowPlugged()
{
    return interactions != nullptr;
}

std::unique_ptr<TfBFDSets> CreateInteractionsWindow(const Opening& opening)
{
    // The factory is null outside a logon; ask IsInteractionsWindowPlugged() before calling.
    std::unique_ptr<TfBFDSets> form = interactions();
    form->Prepare(opening);
    return form;
}
