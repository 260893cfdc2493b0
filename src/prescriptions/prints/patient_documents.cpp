/*
 * Turns a patient's identity columns into text ready for a form; whatever is not given yields an
 * empty string, so a caller can append the result without testing it.
 */
#include "prescriptions/prints/patient_documents.h"

#include "core/text/barcode_font.h"
#include "office/logic/barcode_texts.h"
#include "patients/logic/identity.h"

#include <QStringList>

QString IdentityDocumentLine(const db::Row& patient)
{
    // The order of the table is the order of preference, and the first column with a value wins.
    const std::pair<const char*, const char*> documents[] = {{"Dowód osob.: ", "nr_dowosob"},
                                                             {"Paszport: ", "nr_paszport"},
                                                             {"Karta pobytu: ", "nr_kartypobytu"},
                                                             {"Dok. tożs.: ", "nr_inny_dok"}};
    for (const auto& [label, column] : documents)
        if (const QString number = patient[column].AsString(); !number.isEmpty())
            return label + number;
    return {};
}

QString GuardianLines(const db::Row& patient, bool infant)
{
    const auto text = [&](const char* column) { return patient[column].AsString(); };
    QString lines;
    // The mother's document is used only when her PESEL is not a given one.
    if (infant) {
        if (IsGivenPesel(text("matka_pesel")))
            lines += "\r\nPESEL matki: " + text("matka_pesel");
        else if (!text("matka_nr_dok_ident").isEmpty())
            lines += "\r\nDok. tożs. matki: " + text("matka_nr_dok_ident");
    }
    // Empty parts are removed before joining, so a name without an address prints no stray comma.
    QStringList representative{text("przedst_ustaw_nii"), text("przedst_ustaw_adres")};
    representative.removeAll(QString());
    if (!representative.isEmpty())
        lines += "\r\nPrzedst. ust.: " + representative.join(", ");
    return lines;
}

QString PeselBarcode(const QString& pesel)
{
    // The check digit goes into the bars only; the PESEL printed as text does not carry it.
    return IsGivenPesel(pesel) ? BarcEncode(pesel + TPF_Gabinet_FunDod::PeselBarcodeCheckDigit(pesel)) : QString();
}
