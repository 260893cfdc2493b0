// The digits that the QR code of a referral carries: the patient, the referring provider and doctor, and the
// referral, as fields ended by "#" and transcoded two digits a character, so that a reader reads them in pairs.
#pragma once

#include <QDate>
#include <QString>

struct TQrCodeData_Pac8 {
    QString Pesel, Imie1, Imie2, Nazwisko;
    QDate DataUr;
    QString Plec, KodKasyCh, Miasto, KodPoczt, Ulica, NrDomu, NrLokalu, Telefon;
};

struct TQrCodeData_LekKier {
    QString NrPrawa, Nazwisko, Imie;
};

struct TQrCodeData_JednKier {
    QString Regon, Nazwa, KodRes7, KodRes8, Miasto, KodPoczt, Ulica, Telefon;
};

struct TQrCodeData_Skier {
    QDate Data;
    /// The target unit's name.
    QString Pracownia;
    QString Rozpoznania;
    QString Cel;
};

struct TQrCodeData {
    /// 0 and 1 begin the payload with "77" and "78"; any other value with nothing.
    int Kind = 0;
    QString NrKuponu;
    TQrCodeData_Pac8 Pac8;
    TQrCodeData_LekKier LekKier;
    TQrCodeData_JednKier JednKier;
    TQrCodeData_Skier Skier;
};

namespace TPF_Skierowania_FunDod {

/// The transcoded payload, ready for the encoder.
QString BuildQrPayload(const TQrCodeData& data);
/// The wrapped text before transcoding: "@^`77...#...#@@@".
QString BuildQrText(const TQrCodeData& data);
/// Without blanks at either end, a "#" inside it as a blank, and then "#".
void AppendQrField(const QString& value, QString& text);
/// Five digits, or empty.
QString NormalizeQrPostcode(const QString& value);
/// Two digits a character; characters that the reader does not know are left out.
QString TranscodeQrText(const QString& text);

} // namespace TPF_Skierowania_FunDod
