// The patient's laboratory and diagnostic results that several kinds offer to cite, ticked when the referral does.
// Columns data_wykonania, id_wyniku, czy_wybrany, nazwa and opis; parameters idskier and idpac.
#pragma once

namespace TPF_Skierowania_FunDod {

extern const char* const kLabResultsQuery;
extern const char* const kDiagnosticResultsQuery;

} // namespace TPF_Skierowania_FunDod
