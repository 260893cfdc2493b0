/*
 * Joins the parts of an address into one or two lines, place first, dropping the separator beside
 * an empty part.
 */
#include "patients/logic/address.h"

#include "core/text/tokens.h"

namespace TPF_Pacjent_FunDod {

QString FormatAddress(const Address& address, AddressLines lines, const QString& fallback)
{
    const QString place = JoinWithSeparator(address.postalCode, " ", address.city);
    // House 5 and flat 2 give "5/2"; flat 2 without a house gives "m. 2", which cannot be mistaken
    // for a house number.
    const QString number = address.house.isEmpty() && !address.flat.isEmpty()
                               ? "m. " + address.flat
                               : JoinWithSeparator(address.house, "/", address.flat);
    const QString street = JoinWithSeparator(address.street.isEmpty() ? "" : "ul. " + address.street, " ", number);
    const QString text = JoinWithSeparator(place, lines == AddressLines::One ? ", " : "\n", street);
    return text.isEmpty() ? fallback : text;
}

} // namespace TPF_Pacjent_FunDod
