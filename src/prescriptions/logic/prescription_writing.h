// Writing the prescriptions of a visit, or of a patient's day without a visit: which prescription takes a drug, the
// header that a new one starts with, and the drug line that a chosen drug becomes.
#pragma once

#include "office/logic/drug.h"
#include "office/logic/prescription.h"

#include <vector>

/// Whom the prescriptions of a page are for. Without a visit the cell and the issuer are the page's choice.
struct PrescriptionContext {
    int patient = 0;
    int visit = 0;
    QString cell;
    int issuer = 0;
};

/// What decides whether a prescription takes one more drug.
struct PrescriptionState {
    int id = 0;
    bool printed = false;
    int lines = 0;
    bool hasSeparateLine = false;
    bool chronicDisease = false;
};

namespace TPF_Recepty_FunDod {

/// The prescriptions of the page, in the order of their ids.
std::vector<PrescriptionState> LoadPrescriptionStates(const PrescriptionContext& context);
/// An empty one takes anything; one that holds a drug of its own, or is printed or full, takes nothing more; drugs of
/// chronic disease and others do not share one.
bool AcceptsDrug(const PrescriptionState& prescription, const TLek& drug, int maxDrugs);

/// The header of a new prescription: issued by the visit's doctor in its cell on its day, or by the context's.
TRecepta NewPrescription(const PrescriptionContext& context);

/// Appends the line to the prescription; an outside drug first gets its row in lek. Gives the line's id_wpisu.
int AppendDrugLine(int prescription, const TLek& drug, bool firstLine);

/// Offers the drug to `preferred`, then to the others in order, and makes a new prescription when none takes it. All in
/// one transaction. Gives the prescription that took it.
int AddDrug(const PrescriptionContext& context, const TLek& drug, int preferred);

} // namespace TPF_Recepty_FunDod
