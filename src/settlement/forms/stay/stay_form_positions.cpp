// The settlement positions of the stay and the JGP product handed to a new one.
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "grouper/forms/product_chooser.h"
#include "grouper/logic/request_builder.h"
#include "settlement/forms/stay/stay_form.h"
#include "settlement/logic/jgp_answer.h"
#include "settlement/logic/positions/grid_writes.h"
#include "settlement/logic/positions/life_saving.h"
#include "settlement/logic/stays/stay_writes.h"

using namespace TPF_RozlNfz_FunDod;

// Units are multiplicity × weight × (tariff + additional tariff). An empty weight or tariff counts
// as 1 and an empty additional tariff as 0, so a row without them is worth its multiplicity.
// Multiplicity 2, no weight, tariff 50 and additional tariff 5 give 2 × 1 × 55 = 110. Multiplicity
// itself has no fallback here.
Decimal TfRozlHospitalizacja::UnitsOf(const DataRow& row)
{
    const auto valueOr = [](const Variant& value, int fallback) {
        return value.IsNull() ? Decimal(fallback) : value.AsDecimal();
    };
    return row["krotnosc"].AsDecimal() * valueOr(row["waga_efekt"], 1) *
           (valueOr(row["taryfa"], 1) + valueOr(row["taryfa_dod"], 0));
}

void TfRozlHospitalizacja::NewPosition()
{
    Refuse(Field("dt_od").IsBlank(), "dt_od", "Brak daty rozpoczęcia hospitalizacji.");
    Refuse(Field("idk_jos").IsBlank(), "idk_jos", "Brak komórki realizującej.");
    Flow().CallFromForm(kPositionDialog, *this);
}

/// Removed from the list; the stored position is deleted or corrected when the stay is accepted.
void TfRozlHospitalizacja::DeletePosition()
{
    // The tests run from left to right and stop at the first that fails, so the user is asked to
    // confirm only when there is a row, the right is held and the position may be changed.
    if (positions_.IsEmpty() || !Rights().HasRight(Right::EnterPositions, Refusal::Shown) ||
        !CanModifyPosition(positions_, Purpose::Delete) || !ConfirmPositionDelete(positions_["status_potw"].AsString()))
        return;
    positions_.Delete();
}

/// The flag goes to the positions that can still change, as "T" or "N" like any position's.
void TfRozlHospitalizacja::LifeSavingChanged()
{
    // While quiet_ is set, the form itself is writing the flag, and the user must not be asked
    // about it.
    if (quiet_ || positions_.IsEmpty())
        return;
    AskToCarryLifeSavingFlag(positions_, Field("czy_rat_zycie").AsBool());
}

void TfRozlHospitalizacja::GroupJgp()
{
    if (!Rights().HasRight(Right::GroupJgp, Refusal::Shown))
        return;
    const int stay = GetKeyValue(1).AsInt();
    const JgpGrouping grouped = TJGPHalvent::GroupHospitalStay(stay);
    // A non-zero result ends the work; its text is shown if there is one.
    if (grouped.result != 0) {
        if (!grouped.message.isEmpty())
            TMessageBox::Info(grouped.message);
        return;
    }
    QString message;
    if (grouped.status == int(JgpPhase::Prepared))
        message = "Dane przygotowane do weryfikacji prez Gruper";
    else if (grouped.status == int(JgpPhase::WaitingForPhase0))
        message = "Oczekiwanie na potwierdzenie fazy 0";
    else if (grouped.status >= int(JgpPhase::ReadyToSend)) {
        // Every status from ReadyToSend upwards has a result to read. A status that fits none of
        // the branches leaves the message empty, and nothing is shown.
        const JgpChoice choice = TJGPHalvent::ReadGroupingResult(stay);
        message = choice.message;
        if (choice.result == 0 && !choice.answer.trimmed().isEmpty()) {
            const JgpProduct product = ParseJgpAnswer(choice.answer, positions_);
            message = product.message;
            if (!product.elements.isEmpty()) {
                // Element 0 is passed over, and a list that is not empty must reach index 4. The
                // four members hold the product only for the length of the NewPosition call.
                jgpUnit_ = product.elements[1];
                jgpVersion_ = product.elements[2];
                jgpTariff_ = product.elements[3];
                jgpAdditionalTariff_ = product.elements[4];
                const auto clear = [this] {
                    jgpUnit_.clear(), jgpVersion_.clear(), jgpTariff_.clear(), jgpAdditionalTariff_.clear();
                };
                try {
                    NewPosition();
                } catch (...) {
                    // Cleared on failure as well as on success, so that the next position entered
                    // by hand does not inherit this product.
                    clear();
                    throw;
                }
                clear();
            }
        }
    }
    if (!message.isEmpty())
        TMessageBox::Info(message);
}

/// Over the positions that are not deleted; correction rows count.
Decimal TfRozlHospitalizacja::UnitsTotal()
{
    return positions_.Sum([](const DataRow& row) { return row["czy_usuniete"] == "1" ? Decimal() : UnitsOf(row); });
}

// Adds the bare multiplicities, without weight or tariff, and leaves out deleted rows just as
// UnitsTotal does.
Decimal TfRozlHospitalizacja::MultiplicityTotal()
{
    return positions_.Sum(
        [](const DataRow& row) { return row["czy_usuniete"] == "1" ? Decimal() : row["krotnosc"].AsDecimal(); });
}
