/*
 * Forwards card operations to the installed reader, and a shared lookup turns a missing reader
 * into an exception before anything is called on it.
 */
#include "platform/devices/card_reader.h"

namespace TCzytnikKartUbezp {

namespace {

CardReader& Reader()
{
    if (!IsInitialized())
        throw ECzytnikKartUbezpException("Czytnik kart ubezpieczenia nie został uruchomiony.");
    return Outside<CardReader>::Get();
}

} // namespace

bool IsInitialized()
{
    return Outside<CardReader>::IsInstalled();
}

TSDanePacjentaZKarty ReadPatientData()
{
    return Reader().Read();
}

QString ReadCardNumber()
{
    // Reads the whole card for this one field.
    return Reader().Read().cardNumber;
}

int IncrementCounter()
{
    return Reader().IncrementCounter();
}

} // namespace TCzytnikKartUbezp
