/*
 * Prints prescriptions, either stored ones or blank and single forms made up on the spot. Stored
 * ones go to the classic form or, by a setting, two at a time to the coupon form; in both cases
 * the number is settled first, then the form is printed, then the prescription is marked as
 * printed, within one transaction. Blank and single forms start from a header without a stored
 * prescription and are not marked.
 */
#include "prescriptions/prints/print_runs.h"

#include "data/db.h"
#include "data/settings/shared_settings.h"
#include "data/users.h"
#include "office/logic/prescription.h"
#include "patients/logic/coupons.h"
#include "prescriptions/logic/prescription_numbering.h"
#include "prescriptions/prints/prescription_form.h"
#include "prescriptions/prints/coupons/coupon_engine.h"
#include "data/settings/setting.h"
#include "platform/values/format.h"

namespace TrRecepta {

// A prescription that cannot be loaded is skipped without a message and the run goes on, whereas
// the coupon form throws for a missing one.
void PrintPrescriptionsClassic(const std::vector<int>& prescriptions)
{
    const PrescriptionFormOptions options = PrescriptionFormOptions::Read();
    // Each prescription is printed and marked in a transaction of its own; what they share is read once.
    SheetCache shared;
    for (const int id : prescriptions) {
        db::InTransaction([&] {
            const std::optional<db::Row> row = LoadPrescriptionRow(id);
            if (!row)
                return;
            // The number comes before the sheet because the sheet shows it, and the same value is
            // handed to MarkPrinted so that paper and record agree. An exception from Print leaves
            // the marking undone.
            const PrintNumber number = NumberForPrint(*row);
            std::optional<PrescriptionSheet> sheet = LoadPrescriptionSheet(*row, number.number, options, &shared);
            if (!sheet)
                return;
            TrReceptaPrintout({std::move(*sheet)}, options).Print();
            MarkPrinted(id, number);
        });
    }
}

void PrintPrescriptions(const std::vector<int>& prescriptions)
{
    if (TPF_SysAdmin_FunDod::IsRxPrintOnCoupon())
        PrintPrescriptionsOnCouponForm(prescriptions);
    else
        PrintPrescriptionsClassic(prescriptions);
}

namespace {

// One prescription as the coupon form needs it. `commercial` is the visit's flag where there is a
// visit, while `number` carries the pool's, so the two can differ.
struct CouponFormPrescription {
    int id = 0;
    bool withoutNumber = false;
    bool needsNumber = false;
    CouponSideData side;
    TLekInfos drugs;
    TNumerRecepty number;
    bool commercial = false;
    int visit = 0;
    int patient = 0;
    int doctor = 0;
    int issuer = 0;
    QString cell;
    QString contract;
};

CouponFormPrescription LoadForCouponForm(int id)
{
    // The outer joins keep the prescription when it has no visit, pool or matching doctor; the
    // joined columns are then null.
    const db::Result found = db::Rows(R"sql(
        SELECT r.*, l.id_lekarza, o.czy_komercyjna AS wizyta_komercyjna, p.czy_poradnia,
               p.czy_komercyjna AS pula_komercyjna
          FROM recepta r LEFT JOIN lekarz l ON l.kod_uz_dbap = r.uzy_wyst LEFT JOIN opieka o USING (id_opi)
          LEFT JOIN pula_recept p ON p.id_puli = r.id_puli
         WHERE r.id_recepty = :0)sql",
                                      id);
    if (found.IsEmpty())
        throw Error(Format("Nie odnaleziono recepty o ID = %d.", id));
    const db::Row row = found[0];
    CouponFormPrescription data;
    data.id = id;
    data.withoutNumber = row["czy_bez_numeru"].AsBool();
    // True only for a prescription that is meant to have a number and has none stored yet.
    data.needsNumber = !data.withoutNumber && row["nr_recepty"].AsString().isEmpty();
    const QDate issued = row["dt_wyst"].AsDateTime().date();
    // The chronic entitlement is passed on only for issue dates before 2012: 2011-12-31 keeps it,
    // 2012-01-01 or a missing date gives an empty text.
    data.side = {.annotation = row["adnotacja"].AsString(),
                 .chronic = issued.isValid() && issued < QDate(2012, 1, 1) ? row["upr_typu_p"].AsString() : QString(),
                 .realisation = row["dt_realizacji_od"].AsDate(),
                 .issued = issued,
                 .branch = row["id_plat"].AsString(),
                 .entitlement = row["upr_dod"].AsString()};
    const bool commercialPool = !row["id_puli"].IsNull() && row["pula_komercyjna"].AsBool();
    // Without a commercial pool the number counts as the clinic's, which keeps OwnPrint off when
    // the pair is printed.
    data.number = {.czy_poradnia = commercialPool ? row["czy_poradnia"].AsBool() : true,
                   .czy_komercyjna = commercialPool,
                   .id_puli = row["id_puli"].AsInt(),
                   .nr_ident = row["ident_umowy_refund"].AsString(),
                   .nr_recepty = row["nr_recepty"].AsString()};
    // The visit decides when there is one: a non-commercial visit with a number from a commercial
    // pool gives false here, though `number.czy_komercyjna` is true.
    data.commercial = row["id_opi"].IsNull() ? commercialPool : row["wizyta_komercyjna"].AsBool();
    data.visit = row["id_opi"].AsInt();
    data.patient = row["id_pac"].AsInt();
    data.doctor = row["id_lekarza"].AsInt();
    data.issuer = row["uzy_wyst"].AsInt();
    data.cell = row["idk_jos_wyst"].AsString();
    data.contract = row["nr_umowy"].AsString();
    data.drugs = BuildDrugLines(id);
    return data;
}

NumberRequest RequestFor(const CouponFormPrescription& first, NumberRequest::Coupon coupon)
{
    return {.patient = first.patient,
            .cell = first.cell,
            .contract = first.contract,
            .commercial = first.commercial,
            .visit = first.visit,
            .issuer = first.issuer,
            .coupon = coupon};
}

} // namespace

// Everything is loaded and compared before the first pair is printed, so a missing or mismatched
// prescription stops the run with nothing on paper. The check matters because unit, doctor,
// patient and contract are taken from the first prescription for every pair.
void PrintPrescriptionsOnCouponForm(const std::vector<int>& prescriptions)
{
    std::vector<CouponFormPrescription> loaded;
    for (const int id : prescriptions) {
        loaded.push_back(LoadForCouponForm(id));
        // Taken anew after each push_back, which may move the elements and invalidate earlier
        // references.
        const CouponFormPrescription& first = loaded.front();
        const CouponFormPrescription& last = loaded.back();
        if (last.visit != first.visit || last.patient != first.patient || last.issuer != first.issuer ||
            last.cell != first.cell || last.contract != first.contract)
            throw Error("Próba wydruku recept z różnych wizyt/pacjentów/lekarzy/komórek/umów.");
    }
    if (loaded.empty())
        return;
    const TKuponUstawienia settings(CouponKind::Plain);
    const CouponFormPrescription& common = loaded.front();
    // Three prescriptions make two forms: the first holds 0 and 1, the second holds 2 and a spare
    // right side. Each form's numbers, printing and marks share one transaction.
    for (size_t pair = 0; pair < loaded.size(); pair += 2) {
        db::InTransaction([&] {
            TDrukKuponow engine(settings, true);
            engine.SetSource('R');
            engine.DescriptiveMode = true;
            engine.ObtainNumbers = false;
            engine.UnitId = common.cell;
            engine.DoctorId = common.doctor;
            engine.PatientId = common.patient;
            engine.MarkerText = "?";
            engine.ContractNumber = common.contract;
            // A setting that is absent reads as "0", so the old layout is the default.
            engine.OldLayout = ReadSetting(TPF_SysAdmin_FunDod::GetCouponTemplate.key, "USX", "0") == u"0";

            std::array<bool, 2> numbered{};
            // Fills one side and, where needed, obtains its number first. The new number is
            // written back into `loaded` through the reference, and `numbered` records that it was
            // generated now; MarkPrinted gets both after printing.
            const auto side = [&](CouponFormPrescription& prescription, int index) {
                if (prescription.needsNumber) {
                    prescription.number = GeneratePrescriptionNumber(RequestFor(common, NumberRequest::Coupon::MarkUsed));
                    numbered[size_t(index)] = true;
                }
                engine.Sides[size_t(index)] = prescription.side;
                engine.Number(index + 1) = prescription.number.nr_recepty;
                (index == 0 ? engine.LeftDrugs : engine.RightDrugs) = prescription.drugs;
            };
            CouponFormPrescription& left = loaded[pair];
            side(left, 0);
            // The doctor's own practice is the provider only for a commercial pool that is not the clinic's.
            engine.OwnPrint = left.number.czy_komercyjna && !left.number.czy_poradnia;
            engine.OwnPrintText = left.number.nr_ident;
            if (pair + 1 < loaded.size()) {
                CouponFormPrescription& right = loaded[pair + 1];
                side(right, 1);
                // Has to follow the call of `side`, which may have just given the right
                // prescription its number.
                engine.RightWithoutNumber = right.number.nr_recepty.isEmpty();
            } else if (!left.withoutNumber) {
                // The spare copy becomes a blank prescription with a number of its own.
                try {
                    // The savepoint confines a failed attempt to the spare number: when the pool
                    // throws, the left prescription's number and the rest of the transaction
                    // survive, and the spare is printed without a number.
                    db::UnderSavepoint([&] {
                        engine.Number(2) = GeneratePrescriptionNumber(RequestFor(common, NumberRequest::Coupon::Commit))
                                               .nr_recepty;
                    });
                } catch (const EPulaReceptException&) {
                    engine.Number(2).clear();
                }
            }
            engine.Print(2);
            // The second bound leaves the spare side out: with three loaded and `pair` at 2, index
            // 1 would point past the end. No stored prescription stands behind that side.
            for (size_t index = 0; index < 2 && pair + index < loaded.size(); ++index)
                MarkPrinted(loaded[pair + index].id, {loaded[pair + index].number, numbered[index]});
        });
    }
}

// Prints the given number as it is, without drawing on a pool or marking anything. An unknown cell
// or doctor ends the call silently.
void PrintOnePrescription(const QString& number, int patient, bool struck, const QString& content,
                          const QString& contract, const QString& cell, int doctor)
{
    const PrescriptionFormOptions options = PrescriptionFormOptions::Read(true);
    std::optional<PrescriptionSheet> sheet = LoadBlankSheet(cell, doctor, patient, contract, options);
    if (!sheet)
        return;
    sheet->number = number;
    sheet->strikeTitle = struck;
    // The content goes in as a single drug without a payment level, so the layout gives it the
    // whole drug area.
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
    // Five empty drugs make the layout divide the area into fifths, so that ruled lines, where
    // they are on, appear for writing by hand.
    blank->drugs = TLekInfos(5);
    const int user = UserIdOfDoctor(doctor);
    std::vector<PrescriptionSheet> sheets;
    for (int copy = 0; copy < copies; ++copy) {
        PrescriptionSheet& sheet = sheets.emplace_back(*blank);
        if (withoutNumbers)
            continue;
        // Each number is taken in a transaction of its own, and the printing starts only after the
        // last one. The number is tied to a patient only when one is given.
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
