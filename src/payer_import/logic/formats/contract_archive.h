// Around the writing of a contract: the copy of the year's contract tables taken before the import, the archive of
// the contract's previous version made from it, and the organisational units that follow the payer's cells.
#pragma once

#include <QString>

namespace contract_archive {

/// Copies the year's rows of the contract tables into temporary tables that live until the import's transaction
/// ends: the contracts, plans and plan cells of `year`, and the packages with their positions of that year.
void Snapshot(int year);

/// Files the contract as it stood before the import under the next archive id: its row, plan, plan cells and the
/// packages (of its year) that its plan named, with their positions.
void ArchivePreviousVersion(const QString& contract, int year);

/// A cell of the contract that the clinic's structure is to follow.
struct Cell {
    QString code, name, provider, resort7, resort8, postalCode, teryt, town, street;
};

/// For a cell that the clinic runs itself: its available unit (created, with a visit type, when none carries the
/// code) and the unit's payer codes of `year`, one row for each run of months in which a plan of the year has it.
/// For a cell of another provider (`provider` not `ownProvider`): an institution of type "SWD", unless one with
/// its code, town and street exists.
void FollowCell(const Cell& cell, int year, const QString& ownProvider, const QString& branch);

} // namespace contract_archive
