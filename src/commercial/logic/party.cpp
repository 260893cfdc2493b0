/*
 * Reads the name, address and contact data of a clinic, patient or contractor and lays them out as
 * text for documents. Each factory runs its own query, whose aliases bring the columns to the
 * names that Read looks for. The text methods then join the filled parts, each adding its own
 * choice of details.
 */
#include "commercial/logic/party.h"

#include "core/text/tokens.h"
#include "data/db.h"

using TPF_Pacjent_FunDod::FormatAddress;

namespace {

// Fixed keys in instytucja for the two institutions with a role of their own.
constexpr int kClinic = -1;
constexpr int kIssuer = -2;

/// A column that the query lacks is empty.
Party Read(const char* sql, int id)
{
    const auto row = db::FirstRow(sql, id);
    // Gives an empty string both when there is no row and when the query does not select the
    // column, so one reader serves queries with different columns.
    const auto text = [&row](const char* column) {
        return row && row->HasColumn(column) ? (*row)[column].AsString().trimmed() : QString();
    };
    return {
        .name = text("nazwa"),
        .address = {text("ulica"), text("nr_domu"), text("nr_lokalu"), text("kod_poczt"), text("miasto")},
        .nip = text("nip"),
        .phone = text("telefon"),
        .fax = text("fax"),
        .email = text("email"),
        .regon = text("regon"),
        .bank = text("nazwa_banku"),
        .account = text("nr_konta"),
    };
}

/// The institution's street is written with its "ul.", which the address adds anyway.
Party Institution(int id)
{
    // The street and house number come from a single column, so the separate house and flat
    // numbers stay empty.
    Party institution = Read(R"sql(
        SELECT nazwa, adr_ulica_nr AS ulica, adr_kod_poczt AS kod_poczt, adr_miejsc AS miasto, nip, regon,
               ofic_tel AS telefon, ofic_fax AS fax, email, nazwa_banku, nr_konta
          FROM instytucja WHERE id_inst = :0)sql",
                            id);
    QString& street = institution.address.street;
    // Cuts four characters, so "ul. Polna 5" becomes "Polna 5". Without it the prefix would appear
    // twice in a formatted address.
    if (street.startsWith("ul. "))
        street = street.mid(4).trimmed();
    return institution;
}

// An empty value gives an empty string, so no label is left standing without its value.
QString Labelled(const char* label, const QString& value)
{
    return value.isEmpty() ? QString() : label + value;
}

QString Contacts(const Party& party)
{
    const QString phones = JoinGiven({Labelled("tel.: ", party.phone), Labelled("fax: ", party.fax)}, ", ");
    return JoinGiven({phones, Labelled("e-mail: ", party.email)}, "\n");
}

} // namespace

Party Party::Clinic()
{
    return Institution(kClinic);
}

Party Party::Issuer()
{
    return Institution(kIssuer);
}

Party Party::Patient(int patientId)
{
    // concat_ws skips a NULL part, so a patient with only a surname still gets a name.
    return Read(R"sql(
        SELECT concat_ws(' ', nazwisko, imiona) AS nazwa, ulica, nr_domu, nr_lokalu, kod_poczt, miasto, nip, telefon,
               email
          FROM pacjent WHERE id_pac = :0)sql",
                patientId);
}

Party Party::Contractor(int contractorId)
{
    return Read(R"sql(
        SELECT nazwa, ulica, kod_poczt, miejscowosc AS miasto, nip, telefon, fax, email
          FROM kom_kontrahenci WHERE id_kontr = :0)sql",
                contractorId);
}

Party Party::ContractorOrPatient(int contractorId, int patientId)
{
    // The patient's id is used only when there is no contractor.
    return contractorId != 0 ? Contractor(contractorId) : Patient(patientId);
}

QString Party::PayerText() const
{
    return JoinGiven({name, FormatAddress(address), Labelled("NIP: ", nip)}, "\n");
}

QString Party::StampText() const
{
    // Institution has removed "ul. ", so it is put back here; a street that still starts with
    // "ul." is left alone. House and flat numbers are not added, as an institution has them within
    // its street.
    const QString street = address.street.startsWith("ul.") ? address.street : Labelled("ul. ", address.street);
    const QString town = JoinGiven({address.postalCode, address.city}, " ");
    return JoinGiven({name, JoinGiven({street, town}, ", "), Labelled("NIP: ", nip)}, "\n");
}

QString Party::BuyerText() const
{
    return JoinGiven({PayerText(), Contacts(*this)}, "\n");
}

QString Party::BillText() const
{
    const QString numbers = JoinGiven({Labelled("NIP: ", nip), Labelled("REGON: ", regon)}, ", ");
    // The contacts stand between the address and the tax numbers, which is why this does not build
    // on PayerText as BuyerText does.
    return JoinGiven({name, FormatAddress(address), Contacts(*this), numbers, Labelled("Bank: ", bank),
                      Labelled("Nr konta: ", account)},
                     "\n");
}
