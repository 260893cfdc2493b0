#include "prescriptions/prints/print_runs.h"

#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "data/users.h"
#include "office/logic/prescription.h"
#include "patients/logic/coupons.h"
#include "prescriptions/logic/prescription_numbering.h"
#include "prescriptions/prints/prescription_form.h"

namespace TrRecepta {

void PrintPrescriptionsClassic(const std::vector<int>& prescriptions)
{
    const PrescriptionFormOptions options = PrescriptionFormOptions::Read();
    for (const int id : prescriptions) {
        db::InTransaction([&] {
            const PrintNumber number = NumberForPrint(id);
            std::optional<PrescriptionSheet> sheet = LoadPrescriptionSheet(id, number.number, options);
            if (!sheet)
                return;
            TrReceptaPrintout({std::move(*sheet)}, options).Print();
            MarkPrinted(id, number);
        });
    }
}

void PrintPrescriptions(const std::vector<int>& prescriptions)
{
    // The coupon-style form comes with the coupon print engine; until then such a station prints nothing rather
    // than a form that it was not set up for.
    if (TPF_SysAdmin_FunDod::IsRxPrintOnCoupon())
        throw Error("Wydruk recept na druku kuponowym nie jest dostępny.");
    PrintPrescriptionsClassic(prescriptions);
}

void PrintOnePrescription(const QString& number, int patient, bool struck, const QString& content,
                          const QString& contract, const QString& cell, int doctor)
{
    const PrescriptionFormOptions options = PrescriptionFormOptions::Read(true);
    std::optional<PrescriptionSheet> sheet = LoadBlankSheet(cell, doctor, patient, contract, options);
    if (!sheet)
        return;
    sheet->number = number;
    sheet->strikeTitle = struck;
    sheet->drugs = {{content, {}}};
    TrReceptaPrintout({std::move(*sheet)}, options).Print();
}

void PrintBlankPrescriptions(int copies, int patient, bool withoutNumbers, const QString& contract, int doctor,
                             const QString& cell)
{
    const PrescriptionFormOptions options = PrescriptionFormOptions::Read();
    std::optional<PrescriptionSheet> blank = LoadBlankSheet(cell, doctor, patient, contract, options);
    if (!blank || copies <= 0)
        return;
    blank->drugs = TLekInfos(5);
    const int user = UserIdOfDoctor(doctor);
    std::vector<PrescriptionSheet> sheets;
    for (int copy = 0; copy < copies; ++copy) {
        PrescriptionSheet& sheet = sheets.emplace_back(*blank);
        if (withoutNumbers)
            continue;
        db::InTransaction([&] {
            sheet.number = TPulaRecept::TakeNumber(user, cell);
            if (patient > 0)
                TKupony::RegisterCouponNumber(sheet.number, patient, cell);
        });
    }
    // One job for the whole series: the printer is looked up once.
    TrReceptaPrintout(std::move(sheets), options).Print();
}

} // namespace TrRecepta
