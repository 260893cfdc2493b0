// Where the installation prints the visit's data on the coupon, a new visit takes the number of the coupon printed
// for it: a personal one from the patient's card in the reader, else a free one. The card is read before the save,
// the number registered in its transaction, and the coupon printed once the visit is committed.
#include "settlement/forms/visit/visit_form.h"

#include "core/app_context.h"
#include "core/message_box.h"
#include "data/db.h"
#include "patients/logic/coupons.h"
#include "patients/logic/insurance_card.h"
#include "platform/devices/card_reader.h"
#include "platform/values/error.h"
#include "platform/values/format.h"
#include "prescriptions/prints/coupons/coupon_engine.h"
#include "settlement/logic/lookups.h"

#include <QRegularExpression>

namespace {

constexpr int kPrintedLines = 9;

/// The POZ contract of the cell in the working year, which the coupon names.
QString FindCellContract(const QString& cell)
{
    return db::Scalar<QString>(R"sql(
        SELECT umowa_nr FROM jos_kody_nfz JOIN ps_plan_miejsca USING (kod_nfz)
         WHERE umowa_rok = rok AND idk_jos = :0 AND rok = :1 LIMIT 1)sql",
                               cell, AppCtxGeneral().GetWorkYear());
}

QString Multiplied(const QString& code, const Variant& count)
{
    return code + " x" + FormatNumber(count.AsDecimal(), "0.##");
}

} // namespace

/// What the coupon says of the visit: its procedures, services, code and diagnosis, or else the text typed for it.
QStringList TfRozlUzupelnianieSwiadczen::PrintedLines()
{
    QStringList lines;
    ForEachPart([&](VisitFormPart& part) { part.AddPrintedLines(lines); });
    if (!positions_.IsEmpty()) {
        QStringList services;
        for (int index = 0; index < positions_.RowCount(); ++index) {
            const DataRow row = positions_.RowAt(index);
            services << Multiplied(row["kod_jedn"].AsString(), row["krotnosc"]);
        }
        lines << "Świadczenia: " + services.join(", ");
    }
    if (!Field("kod_swiadcz").IsBlank())
        lines << "Kod świadczenia: " + Field("kod_swiadcz").AsString();
    if (!Input("rozp").IsBlank())
        lines << "Rozpoznanie: " + Input("rozp").AsString();
    if (lines.isEmpty())
        lines = Input("tekst_wydruku").AsString().split(QRegularExpression("\r?\n"));
    return lines;
}

struct TfRozlUzupelnianieSwiadczen::CouponPrint {
    TKuponUstawienia settings{CouponKind::Visit};
    TDrukKuponow engine{settings, true};
};

void TfRozlUzupelnianieSwiadczen::PrepareCouponPrint()
{
    auto print = std::make_shared<CouponPrint>();
    TDrukKuponow& engine = print->engine;
    const int patient = patient_.AsInt();
    engine.SetSource('V');
    printCaption_ = "Wydruk kuponów wolnych";
    if (const QString card = TPF_RozlNfz_FunDod::GetPatientInsuranceCardNumber(patient); !card.isEmpty()) {
        try {
            const TSDanePacjentaZKarty inserted = TCzytnikKartUbezp::ReadPatientData();
            if (inserted.cardNumber.toLongLong() != card.toLongLong()) {
                TMessageBox::Info("Włożona karta pacjenta nie jest kartą pacjenta wybranego z listy.");
                throw Abort();
            }
            if (const auto invalid =
                    TPF_Pacjent_FunDod::GetCardInvalidationReason(inserted.cardNumber, inserted.duplicateNumber)) {
                TMessageBox::Error("Włożona karta pacjenta jest nieważna (powód: " + invalid->reason +
                                   ").\r\nNie można wydrukować kuponu.");
                throw Abort();
            }
            engine.CardData = inserted;
            engine.SetSource('S');
            printCaption_ = "Wydruk kuponów spersonalizowanych";
        } catch (const ECzytnikKartUbezpException&) {
            // Without a card that can be read the coupon is a free one.
        }
    }
    const QStringList lines = PrintedLines();
    for (int line = 0; line < std::min<int>(kPrintedLines, int(lines.size())); ++line)
        engine.LeftLines[size_t(line)] = lines[line];
    engine.PatientId = patient;
    engine.UnitId = Field("idk_jos").AsString();
    engine.ServiceCode = Field("kod_swiadcz").AsString();
    engine.Diagnosis = Input("rozp").AsString();
    engine.FromDate = Field("dt_od").AsDateTime().toString("yyMMdd");
    engine.ToDate = Field("dt_opi_do").AsDateTime().toString("yyMMdd");
    engine.ContractNumber = FindCellContract(Field("idk_jos").AsString());
    if (!Input("data_zlec").IsBlank())
        engine.OrderDate = Input("data_zlec").AsString();
    engine.WithVisitData = true;
    engine.PrintAllBlocks();
    couponPrint_ = std::move(print);
}

/// In the save's transaction: the coupons are registered with the visit, or not at all.
QString TfRozlUzupelnianieSwiadczen::TakeCouponNumber()
{
    const QString number = couponPrint_->engine.TakeNumbers(1);
    if (!number.isEmpty())
        Input("nr_kuponu") = number;
    return number;
}

/// The visit is stored whatever the printer does: a failure is only told.
void TfRozlUzupelnianieSwiadczen::PrintCoupons()
{
    const std::shared_ptr<CouponPrint> print = std::exchange(couponPrint_, nullptr);
    if (!print)
        return;
    Guarded([&] {
        print->engine.PrintTaken();
        TKupony::ConfirmCouponsPrinted(print->engine.PatientId);
    });
}
