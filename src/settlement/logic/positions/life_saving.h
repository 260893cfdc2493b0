// The life-saving flag of a visit or stay, as its positions carry it.
#pragma once

#include "settlement/logic/positions/position_answers.h"

class Dataset;

namespace TPF_RozlNfz_FunDod {

/// Gives the flag, as "T" or "N", to every position of the grid that is not settled by the payer (status 61 or 62);
/// the current row stays current.
void CarryLifeSavingFlag(Dataset& positions, bool lifeSaving);
/// The same once `answers` agrees that the positions of the visit or stay change.
void AskToCarryLifeSavingFlag(Dataset& positions, bool lifeSaving,
                              const PositionAnswers& answers = PositionAnswers::User());

} // namespace TPF_RozlNfz_FunDod
