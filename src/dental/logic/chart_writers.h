// The rows of a dental chart and of the work done because of it, written one changed row at a time from a provider's
// update hook: the chart form saves its own datasets with them, and the settlement completion form of a visit those
// it carried the chart in. They run inside the caller's transaction and open none.
#pragma once

#include "platform/dataset/provider.h"

class Dataset;

namespace TStom_FunDod {

/// Charts of every status count.
bool PatientHasDiagram(int patient);

/// One chart header (diag3_diagram). A new header is made now, in `visit`; a changed one keeps the visit it was made
/// in, and takes `visit` only when the row has none. A change writes only the columns changed, and is refused
/// (RecordChangedError) when another desk has changed one of them since it was read.
void SaveDiagram(RowUpdate& update, int visit);
/// One element (diag3_elem); deleting it deletes its symbols with their surfaces and places.
void SaveDiagramElement(Dataset& delta, UpdateKind kind);
/// One placed symbol (diag3_elem_skl) with its surfaces, ELEM_SPOW "M;O", and the places it covers, ELEM_UMSC
/// "_36;37", where "_" marks an active one.
void SaveElementSymbol(Dataset& delta, UpdateKind kind);
/// One procedure done because of a symbol (diag3_wykon) with its surfaces, POW "M;O". A done procedure is never
/// changed, so a modified row writes nothing; an inserted one gets its own id and the time of now. The id written.
int SavePerformedProcedure(Dataset& delta, UpdateKind kind, int visit);

} // namespace TStom_FunDod
