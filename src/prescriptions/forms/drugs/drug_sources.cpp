/*
 * Turns a drug source into the chooser for it. One switch picks the class, and Embed shows it
 * inside the host with the given opening and hands it back as TfLekiBase, so the caller works with
 * any of the lists in the same way.
 */
#include "prescriptions/forms/drugs/bazyl_chooser.h"
#include "prescriptions/forms/drugs/drug_chooser.h"
#include "prescriptions/forms/drugs/history_choosers.h"
#include "prescriptions/forms/drugs/own_drug_choosers.h"
#include "prescriptions/forms/drugs/pharmindex_chooser.h"

namespace {

// Chooser cannot be deduced from the arguments, so each case has to name its class.
template <class Chooser>
TfLekiBase& Embed(QWidget& host, const Opening& opening)
{
    return ShowEmbedded<Chooser>(host, opening);
}

} // namespace

bool IsDrugSourceBuilt(DrugSource /*source*/)
{
    return true;
}

TfLekiBase& EmbedDrugChooser(DrugSource source, QWidget& host, Opening opening)
{
    switch (source) {
    case DrugSource::Own: return Embed<TfLekiWlasne>(host, opening);
    case DrugSource::Compounded: return Embed<TfLekiRecepturowe>(host, opening);
    case DrugSource::Pharmindex: return Embed<TfLekiPharmindex>(host, opening);
    case DrugSource::Bazyl: return Embed<TfLekiBazyl>(host, opening);
    case DrugSource::History: return Embed<TfLekiHistoria>(host, opening);
    case DrugSource::Preferred: return Embed<TfLekiPreferowane>(host, opening);
    case DrugSource::Chronic: return Embed<TfLekiStale>(host, opening);
    // An enum can hold a value without a case here; it ends in an exception, as there is no
    // chooser to refer to.
    default: throw Error("Ten program nie ma okna wyboru leków z tej bazy.");
    }
}
