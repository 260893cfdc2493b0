// The document that names a patient without a usable PESEL on a prescription and on a coupon form.
#pragma once

#include "platform/postgres/result.h"

#include <QString>

/// "Dowód osob.: …", else the passport, the residence card or another identity document, from the row's columns
/// nr_dowosob, nr_paszport, nr_kartypobytu and nr_inny_dok; empty when the row holds none.
QString IdentityDocumentLine(const db::Row& patient);
