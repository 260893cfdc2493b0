// What names a patient beside his PESEL on a prescription and on a coupon form: his identity document, and for a minor
// or an incapacitated patient the mother and the legal representative.
#pragma once

#include "platform/postgres/result.h"

#include <QString>

/// "Dowód osob.: …", else the passport, the residence card or another identity document, from the row's columns
/// nr_dowosob, nr_paszport, nr_kartypobytu and nr_inny_dok; empty when the row holds none.
QString IdentityDocumentLine(const db::Row& patient);

/// Where the guardian's data are printed for a minor or an incapacitated patient: for an infant the mother's PESEL, or
/// else her identity document, and the legal representative with his address. Each line begins with CR LF; empty
/// when the row holds none of them.
QString GuardianLines(const db::Row& patient, bool infant);

/// The bar code of a given PESEL with its check digit; empty for none.
QString PeselBarcode(const QString& pesel);
