// Removing a record of the patient's medical data, together with its attachments and notifications. The referral that
// it realised is issued again, and a record that others refer to stays, marked as deleted.
#pragma once

namespace TKonsultacja {
void Delete(int result);
}

namespace TPobytSzpit {
void Delete(int stay);
}

namespace TPobytUzdr {
void Delete(int stay);
}

namespace TSzczepienie {
void Delete(int vaccination);
}

namespace TWynikBadaniaDiag {
void Delete(int result);
}

namespace TWynikBadaniaLab {
void Delete(int result);
}

namespace TWynikRehab {
void Delete(int result);
}

namespace TZabieg {
void Delete(int procedure);
}

namespace TKartaCiazy {
void Delete(int card);
/// The card goes with its last entry.
void DeleteVisitEntries(int card, int visit);
} // namespace TKartaCiazy
