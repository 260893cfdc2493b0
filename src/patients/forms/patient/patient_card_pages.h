// The pages that other modules add to the patient card, from their package:
//
//     PlugIntoPatientCard<TfPacUbezpieczenieKom>(program, "Ubezpieczenie komercyjne");
//
// Such a form gets key 0 = the patient and the Refresh and Edit operations; it shares the card's edit and is saved in
// the card's transaction. A new patient's card shows these pages once the patient is saved.
#pragma once

#include "shell/program.h"

struct PatientCardPage {
    QString caption;
    FormFactory factory;
};

/// The page is there for as long as a user of this program is logged on.
void PlugIntoPatientCard(Program& program, const QString& caption, FormFactory factory);

template <class Form>
void PlugIntoPatientCard(Program& program, const QString& caption)
{
    PlugIntoPatientCard(program, caption, []() -> std::unique_ptr<TfBFDSets> { return std::make_unique<Form>(); });
}

/// In the order in which they were plugged in.
const std::vector<PatientCardPage>& PatientCardPages();
