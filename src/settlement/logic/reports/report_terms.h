// The effective values of a settlement position pr read with its split share rr, as the report conditions write
// them: a correcting row takes the share's _k columns.
#pragma once

namespace report_terms {

inline constexpr auto kStatus = R"frag(CASE WHEN pr.fl_korekta = 'T' THEN COALESCE(rr.status_potw_k, pr.status_potw)
        ELSE COALESCE(rr.status_potw, pr.status_potw) END)frag";
inline constexpr auto kCorrection = R"frag(CASE WHEN pr.fl_korekta = 'T' THEN COALESCE(rr.nr_korekty_k, pr.nr_korekty)
        ELSE COALESCE(rr.nr_korekty, pr.nr_korekty) END)frag";
inline constexpr auto kYear = R"frag(COALESCE(rr.rok_rozl, pr.rok_rozl))frag";
inline constexpr auto kMonth = R"frag(COALESCE(rr.miesiac_rozl, pr.miesiac_rozl))frag";
/// A position corrected by the row pr, with its own shares, settled in a month that %1 compares: QString(kCorrectedSettled).arg("= :Miesiac").
inline constexpr auto kCorrectedSettled = R"frag(EXISTS (SELECT 1 FROM ps_rozliczenia k
        LEFT JOIN ps_rozliczenia_roz kr ON kr.id_rozliczenia = k.id_rozliczenia
        WHERE k.id_rozliczenia = pr.id_rozl_kor AND COALESCE(kr.miesiac_rozl, k.miesiac_rozl) %1))frag";

} // namespace report_terms
