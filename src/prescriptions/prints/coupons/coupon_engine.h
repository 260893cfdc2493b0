// Prints one series of the payer's coupons or of prescription forms, two to a sheet: it obtains the numbers (new
// coupons, numbers of the doctor's pools, or the caller's), loads the patient, doctor and provider, and fills each sheet.
//
//     TDrukKuponow engine(settings, true);
//     engine.SetSource('V');
//     engine.PatientId = patient;
//     engine.Print(2);
#pragma once

#include "patients/logic/coupon_settings.h"
#include "platform/devices/card_reader.h"
#include "prescriptions/prints/coupons/coupon_sheets.h"

#include <vector>

class TDrukKuponow {
public:
    /// The settings stay the caller's.
    TDrukKuponow(const TKuponUstawienia& settings, bool printEnabled);

    /// P, R, S or V in any case; anything else is W.
    void SetSource(QChar source);
    QChar Source() const { return source_; }
    void PrintAllBlocks() { PrintDates = PrintDiagnosis = PrintServiceCode = true; }
    /// Numbers of the series, from 1.
    QString& Number(int position);
    /// Runs the series and gives its first number. Raises "Błędny format druku" for a prescription source with a
    /// coupon format, before it takes any number.
    QString Print(int count);
    /// Print in two steps, for a caller that stores the first number in its own transaction and prints only once that
    /// is committed: the numbers of the series, registered as Print registers them, and then the sheets.
    QString TakeNumbers(int count);
    void PrintTaken();

    bool PrintEnabled;
    bool ObtainNumbers = true;
    /// Prescriptions without numbers: none is taken or registered, and each copy prints without one.
    bool WithoutNumbers = false;
    int Count = 0;
    int PatientId = 0;
    int DoctorId = 0;
    QString UnitId;
    int Format;
    QString MarkerText;
    QString ContractNumber;
    TSDanePacjentaZKarty CardData;
    bool DescriptiveMode = false;
    bool PrintDates = false;
    bool PrintDiagnosis = false;
    bool PrintServiceCode = false;
    bool PrintPatientHeader = true;
    std::array<QString, 10> LeftLines{};
    std::array<QString, 10> RightLines{};
    QString LeftText;
    QString RightText;
    TLekInfos LeftDrugs;
    TLekInfos RightDrugs;
    bool OldLayout;
    QString ServiceCode;
    QString Diagnosis;
    QString OrderDate;
    QString FromDate;
    QString ToDate;
    bool WithVisitData = false;
    std::array<CouponSideData, 2> Sides{};
    bool OwnPrint = false;
    QString OwnPrintText;
    /// The right copy holds a prescription without a number, and so prints.
    bool RightWithoutNumber = false;

private:
    void ObtainTheNumbers();
    void LoadPatient(bool fromCard);
    void LoadDoctor();
    void LoadProvider();
    CouponSheet Fill() const;
    void PrintSheets(const CouponSheet& filled);

    const TKuponUstawienia& settings_;
    QChar source_ = 'W';
    std::vector<QString> numbers_ = std::vector<QString>(101);

    struct Patient {
        QString surname, names, pesel, payer, extraPayer, street, house, flat, city, postalCode, teryt, block,
            barcodePesel;
    } patient_;
    struct Doctor {
        QString name, licence, groups, specialties, description;
    } doctor_;
    QString provider_, regon_, footer_;
};
