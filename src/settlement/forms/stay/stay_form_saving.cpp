// The preparation of the stay before it is written, and its deletion.
#include "core/activities/flow.h"
#include "core/message_box.h"
#include "core/rights.h"
#include "core/structured_data.h"
#include "data/db.h"
#include "office/logic/visit_checks.h"
#include "platform/values/clock.h"
#include "registers/logic/books.h"
#include "settlement/forms/stay/stay_form.h"
#include "settlement/logic/payer_codes.h"
#include "settlement/logic/stays/stay_writes.h"

#include <QScopedValueRollback>

void TfRozlHospitalizacja::Correct()
{
    // What the accept itself writes starts none of the user's rules.
    const QScopedValueRollback still(quiet_, true);
    if (IsNewStay() && Field("id_opi").IsBlank())
        Field("id_opi") = db::NextId("opieka_seq");
    if (!couponRequired_)
        Field("kupon_rum_nr").Clear();
    Field("tryb_przyj_skier") =
        TRNFun::UnmapAdmissionModeForDate(Field("tryb_przyj_skier_k").AsString(), ReferenceDate().date());
    Field("r_skierowania") = Field("czy_decycja_sadu").AsBool() ? QString("S") : QString();
    if (!Field("dt_skier").IsBlank())
        Field("dt_skier") = Field("dt_skier").AsDate();
    if (Field("dt_do").IsBlank())
        Field("tryb_wypisu").Clear();
    if (Field("tryb_wypisu") != Stays::kDeath) {
        Field("przycz_zgonu_gl").Clear();
        Field("rozpoznanie_sekc").Clear();
    }
    if (Field("ks_glo_rok").IsBlank())
        Field("ks_glo_rok") = Field("dt_od").AsDate().year();
    // The number is taken for good under the book's lock when the stay is written.
    if (Field("liczba_dni").IsBlank() && !Field("dt_do").IsBlank()) {
        const qint64 days = Field("dt_od").AsDate().daysTo(Field("dt_do").AsDate()) + 1;
        if (days > 0)
            Field("liczba_dni") = int(days);
    }
}

/// Only with the right to delete visits; a stay that still counts with the payer stays as it is.
void TfRozlHospitalizacja::ActDeleteExecute()
{
    Rights().Require({Right::ChangeSettledVisits});
    if (!IsNewStay() && TPF_Gabinet_FunDod::VisitHasActiveSettlement(GetKeyValue(1).AsInt())) {
        TMessageBox::Error("Nie można usunąć hospitalizacji posiadającej aktywne pozycje rozliczeniowe.");
        return;
    }
    TfABFDSetsDlg::ActDeleteExecute();
}

void TfRozlHospitalizacja::DeleteStay()
{
    try {
        db::InTransaction([&] { Stays::DeleteStay(GetKeyValue(1).AsInt()); });
    } catch (const db::DatabaseError&) {
        TMessageBox::Error("Nie można usunąć hospitalizacji.", "Błąd");
        return;
    }
    if (HasFlow() && Flow().ActivityOf(*this))
        Flow().FinishActivity(TStructuredData("id_opi", Variant::Null()));
}
