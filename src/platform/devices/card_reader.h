// The reader of insurance chip cards. Its library is the vendor's own, and none ships with Tavrel.
#pragma once

#include "platform/ui/outside/outside.h"

struct TSDanePacjentaZKarty {
    /// Its first two digits are the payer's branch.
    QString cardNumber;
    QString duplicateNumber;
    QString surname;
    QString givenNames;
    QString street;
    QString house;
    QString flat;
    /// Five digits.
    QString postalCode;
    QString city;
    QString teryt;
    QString pesel;
    /// "yyyymmdd"
    QString birthDate;
};

class ECzytnikKartUbezpException : public Error {
public:
    using Error::Error;
};

/// Both calls raise ECzytnikKartUbezpException when no card can be read.
class CardReader {
public:
    virtual ~CardReader() = default;

    virtual TSDanePacjentaZKarty Read() = 0;
    /// Raises the counter of coupons that the card keeps, and gives its new value.
    virtual int IncrementCounter() = 0;
};

/// The station's reader, which is the one installed as `Outside<CardReader>`. Without one every reading raises.
namespace TCzytnikKartUbezp {

bool IsInitialized();
TSDanePacjentaZKarty ReadPatientData();
QString ReadCardNumber();
int IncrementCounter();

} // namespace TCzytnikKartUbezp
