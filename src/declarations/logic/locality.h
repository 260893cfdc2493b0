// Guesses a locality from a postal code, by what the patient register already holds.
#pragma once

#include <QString>

class Dataset;

namespace TPF_Dekl_FunDod {

/// Fills kod_miejsc, kod_teryt and miasto of the record being edited with the locality that is most often used with
/// its kod_poczt. `prefix` is "" or "asz_". A `question`, if given, is asked before other values are replaced.
/// True when the fields were filled.
bool SuggestLocalityForPostalCode(Dataset& patient, const QString& prefix, const QString& question = {});

} // namespace TPF_Dekl_FunDod
