#include "office/forms/medical_data/medical_data_tabs.h"

#include "core/rights.h"

#include <map>

namespace {

std::map<MedicalDataTab, FormFactory> factories;

} // namespace

void PlugIntoMedicalData(Program& program, MedicalDataTab tab, FormFactory factory)
{
    program.AtLogon([tab, factory] { factories[tab] = factory; });
    program.AtLogout([tab] { factories.erase(tab); });
}

bool IsPlugged(MedicalDataTab tab)
{
    return factories.contains(tab);
}

std::unique_ptr<TfBFDSets> CreateTab(MedicalDataTab tab, const Opening& opening)
{
    std::unique_ptr<TfBFDSets> form = factories.at(tab)();
    form->Prepare(opening);
    return form;
}

std::optional<MedicalDataTab> ButtonToTab(int button)
{
    constexpr int kFirstButton = 9;
    if (button < kFirstButton || button >= kFirstButton + kMedicalDataTabs)
        return std::nullopt;
    return MedicalDataTab(button - kFirstButton + 1);
}

TfDaneMedBase::TfDaneMedBase()
{
    autoSaveChanges = true;
}

void TfDaneMedBase::IntActInitiateExecute()
{
    ApplySettings();
    if (!Rights().HasRight(Right::ChangeMedicalData) || !Allows(Op::Edit)) {
        SetOperations(Op::Refresh);
        dsMain.autoEdit = false;
    }
}

Operations TfDaneMedBase::EditorOperations(Operations edit) const
{
    return IsViewOnly() ? Operations(Op::Refresh) : edit;
}
