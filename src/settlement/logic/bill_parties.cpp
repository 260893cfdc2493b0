/*
 * Fills the texts of the parties to a bill from the institution table. One query fetches the
 * clinic's own rows, -1 and -2, and the payer's branch; each row is turned into text by a helper
 * for its role. Correspondence addresses are gathered during the loop and appended after it,
 * because the loop assigns the party texts whole. The buyer is a fixed text that depends only on
 * the branch number.
 */
#include "settlement/logic/bill_parties.h"

#include "data/db.h"
#include "data/settings/installation.h"
#include "data/settings/setting.h"
#include "data/settings/shared_settings.h"
#include "core/text/tokens.h"

namespace TPF_RozlNfz_FunDod {

namespace {

/// The clinic itself: -1 as the provider of the services, -2 as the other party.
bool IsOwnInstitution(int id)
{
    return id == -1 || id == -2;
}

QString BranchText(const db::Row& row)
{
    const auto cell = [&](const char* column) { return row[column].AsString(); };
    QString text = cell("nazwa") + "\r\n";
    // The town alone decides: without it the placeholder is printed even if a street or postal
    // code is stored.
    text += cell("adr_miejsc").isEmpty()
                ? "<Proszę uzupełnić adres odbiorcy>"
                : "Adres: " + JoinGiven({cell("adr_ulica_nr"), JoinGiven({cell("adr_kod_poczt"), cell("adr_miejsc")})},
                                        ", ");
    if (!cell("nip").isEmpty())
        text += "\r\nNIP: " + cell("nip");
    return text;
}

QString OwnText(const db::Row& row)
{
    const auto cell = [&](const char* column) { return row[column].AsString(); };
    QString text;
    // A single filled column is enough to write the whole block, labels of empty columns included.
    // The block is the same whichever column was found, so the loop stops at the first.
    for (const char* column : {"nazwa", "adr_ulica_nr", "adr_kod_poczt", "adr_miejsc", "kod_teryt", "ofic_tel", "nip",
                               "regon", "nr_konta", "email"})
        if (!cell(column).isEmpty()) {
            text = cell("nazwa") + "\r\nAdres: " + cell("adr_ulica_nr") + ", " + cell("adr_kod_poczt") + " " +
                   cell("adr_miejsc") + ", Tel.: " + cell("ofic_tel") + " kod terytorialny " + cell("kod_teryt") +
                   "\r\nNIP: " + cell("nip") + ", REGON: " + cell("regon");
            break;
        }
    if (!cell("nr_konta").isEmpty())
        text += " Nr konta: " + cell("nr_konta");
    if (!cell("email").isEmpty())
        text += "\r\nE-mail: " + cell("email");
    return text;
}

QString CorrespondenceText(const db::Row& row)
{
    const auto cell = [&](const char* column) { return row[column].AsString(); };
    QString text;
    if (!cell("adr_koresp_ulica").isEmpty() || !cell("adr_koresp_kod_poczt").isEmpty() ||
        !cell("adr_koresp_miejsc").isEmpty())
        text = cell("adr_koresp_ulica") + ", " + cell("adr_koresp_kod_poczt") + " " + cell("adr_koresp_miejsc");
    // The comma is added only after an earlier part, so a row with just a telephone starts with
    // "tel.:".
    if (!cell("adr_koresp_telefon").isEmpty())
        text += (text.isEmpty() ? "" : ", ") + QString("tel.: ") + cell("adr_koresp_telefon");
    if (!cell("adr_koresp_email").isEmpty())
        text += (text.isEmpty() ? "" : ", ") + QString("email: ") + cell("adr_koresp_email");
    return text;
}

} // namespace

void FillBillParties(TDaneWystawcy& parties)
{
    // A department code that is not a number becomes -1, an id that the query selects anyway, so
    // no branch row is added and the recipient keeps the value it came with.
    bool isNumber = false;
    int branch = GetDepartmentCode().toInt(&isNumber);
    if (!isNumber)
        branch = -1;
    const bool withCorrespondence = TPF_SysAdmin_FunDod::IsPrintCorrespondenceAddress();
    QString sellerCorrespondence;
    QString issuerCorrespondence;
    // Descending ids bring a branch with a positive id first, then -1, then -2. Where two rows
    // fill the same party, the later one stays.
    for (const db::Row& row : db::Rows(R"sql(
             SELECT * FROM instytucja WHERE id_inst IN (-1, -2) OR (t_inst = 'KCH' AND id_inst = :0)
              ORDER BY id_inst DESC)sql",
                                       branch)) {
        const int id = row["id_inst"].AsInt();
        const QString type = row["t_inst"].AsString();
        if (!IsOwnInstitution(id)) {
            parties.Odbiorca = BranchText(row);
            continue;
        }
        if (withCorrespondence)
            (id == -1 ? sellerCorrespondence : issuerCorrespondence) = CorrespondenceText(row);
        // The type decides the role together with the id: -1 of type SWD and -2 of type DST are
        // the seller, and any other own row is the issuer. With -1 as SWD and -2 of another type,
        // both parties are filled.
        if ((id == -1 && type == u"SWD") || (id == -2 && type == u"DST")) {
            parties.Sprzedawca = OwnText(row);
            parties.NipSprzedawcy = row["nip"].AsString();
            parties.KontoSprzedawcy = row["nr_konta"].AsString();
            parties.MiejscowoscSprzedawcy = row["adr_miejsc"].AsString();
        } else {
            parties.Wystawca = OwnText(row);
        }
    }
    if (!sellerCorrespondence.isEmpty())
        parties.Sprzedawca += "\r\nAdres do korespondencji: " + sellerCorrespondence;
    // The issuer is optional, so its correspondence address is added only when an issuer text
    // exists.
    if (!parties.Wystawca.isEmpty() && !issuerCorrespondence.isEmpty())
        parties.Wystawca += "\r\nAdres do korespondencji: " + issuerCorrespondence;
    // Branch 14 gets a different wording and line layout; the address and the tax number are the
    // same in both texts.
    parties.Nabywca = branch == 14 ? "Narodowy Fundusz Zdrowia\r\nWarszawa, ul. Grójecka 186\r\n02-390 Warszawa\r\n"
                                     "NIP: 1070001057"
                                   : "NARODOWY FUNDUSZ ZDROWIA Z SIEDZIBĄ W WARSZAWIE\r\nAdres: ul. Grójecka 186, "
                                     "02-390 Warszawa\r\nNIP: 1070001057";
}

} // namespace TPF_RozlNfz_FunDod
