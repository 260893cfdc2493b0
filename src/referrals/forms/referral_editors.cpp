// Which editor each kind has: one row a kind. A kind without a row shows no editor and prints nothing.
#include "referrals/forms/kinds/diagnostic_test.h"
#include "referrals/forms/kinds/disability_certificate.h"
#include "referrals/forms/kinds/general_rehabilitation.h"
#include "referrals/forms/kinds/health_certificate.h"
#include "referrals/forms/kinds/hospital.h"
#include "referrals/forms/kinds/lab_tests.h"
#include "referrals/forms/kinds/medical_certificate.h"
#include "referrals/forms/kinds/nurse_order.h"
#include "referrals/forms/kinds/referring_doctor_info.h"
#include "referrals/forms/kinds/refusal.h"
#include "referrals/forms/kinds/rehabilitation.h"
#include "referrals/forms/kinds/spa.h"
#include "referrals/forms/kinds/specialist.h"
#include "referrals/forms/kinds/supplies.h"
#include "referrals/forms/kinds/transport.h"
#include "referrals/forms/kinds/vaccination_certificate.h"
#include "referrals/forms/referral_editor.h"

namespace {

// Gives each editor class a plain function of one common signature, so that the table can hold
// them side by side. The class needs a constructor without arguments.
template <class Editor>
std::unique_ptr<TfSkierowanieBase> Make()
{
    return std::make_unique<Editor>();
}

struct EditorRow {
    const char* code;
    std::unique_ptr<TfSkierowanieBase> (*make)();
};

// A code here must equal the one that the editor passes to its base, as ZASZCZ does for the
// vaccination certificate. Whole codes are compared, so TRZEW does not catch TRZEWPOZ and the
// order of rows is free. A new kind needs its header above and a row here.
constexpr EditorRow kEditors[] = {
    {"BDXXX", Make<TfSkierowanieBadanieDiag>},
    {"BLXXX", Make<TfSkierowanieBadanieLab>},
    {"RHXXX", Make<TfSkierowanieRehab>},
    {"RHOGO", Make<TfSkierowanieRehabOgolnoustr>},
    {"SKSAN", Make<TfSkierowanieSanatorium>},
    {"ZASTZ", Make<TfSkierowanieDrukZusN9>},
    {"ZAKIE", Make<TfSkierowanieInfoDlaLekKier>},
    {"ODODM", Make<TfSkierowanieOdmowaPac>},
    {"SKPIE", Make<TfSkierowaniePielegniarka>},
    {"KNXXX", Make<TfSkierowanieSpec>},
    {"SKSZP", Make<TfSkierowanieSzpital>},
    {"TRZEW", Make<TfSkierowanieTransport>},
    {"TRZEWPOZ", Make<TfSkierowanieTransportPoz>},
    {"ZAOPA", Make<TfSkierowanieZaopatrzenie>},
    {"ZAOPAMIES", Make<TfSkierowanieZaopatrzenieMies>},
    {"ZALEK", Make<TfSkierowanieZaswLekarskie>},
    {"ZANPS", Make<TfSkierowanieZaswNiepelnospr>},
    {"ZASZCZ", Make<TfSkierowanieZaswSzczepienie>},
};

} // namespace

ReferralEditorFactory GetSkierowanieFormClass(const QString& code)
{
    for (const EditorRow& row : kEditors)
        if (code == QLatin1String(row.code))
            return row.make;
    // An empty function tests as false. Callers must test it first, because calling it throws
    // std::bad_function_call.
    return {};
}
