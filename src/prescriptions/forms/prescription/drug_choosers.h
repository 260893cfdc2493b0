// The windows of the drug sources, which their topic plugs into the prescriptions page from its package:
//
//     PlugDrugChooser<TfLekiPreferowane>(program, DrugSource::Preferred);
//
// A chooser is embedded with the keys patient and visit and the page's operations; it must derive from IDrugChooser.
// A source that nobody has plugged in has no button.
#pragma once

#include "prescriptions/logic/drug_choice.h"
#include "shell/program.h"

void PlugDrugChooser(Program& program, DrugSource source, FormFactory factory);

template <class Form>
void PlugDrugChooser(Program& program, DrugSource source)
{
    PlugDrugChooser(program, source, []() -> std::unique_ptr<TfBFDSets> { return std::make_unique<Form>(); });
}

bool IsDrugChooserPlugged(DrugSource source);
/// Built but not initiated. The source must be plugged in.
std::unique_ptr<TfBFDSets> CreateDrugChooser(DrugSource source, const Opening& opening);

/// The window of drug interactions, opened with two lists as extra values 0 and 1: the Pharmindex package ids, and
/// their descriptions in markup. Without it the page offers no check of interactions.
void PlugInteractionsWindow(Program& program, FormFactory factory);

template <class Form>
void PlugInteractionsWindow(Program& program)
{
    PlugInteractionsWindow(program, []() -> std::unique_ptr<TfBFDSets> { return std::make_unique<Form>(); });
}

bool IsInteractionsWindowPlugged();
std::unique_ptr<TfBFDSets> CreateInteractionsWindow(const Opening& opening);
