// What the queue message reports: the entries of the exported queues of the procedures asked for (:proc, or when it
// is empty the six that the payer follows) that were active, deactivated or realised in April 2008, or removed after
// it. The reporting period is the message's own, fixed.
#pragma once

namespace kol {

constexpr auto kSelected = R"frag(
      FROM kolejka k
      JOIN plan_przyjecie pp ON pp.id_kolejki = k.id_kolejki
      JOIN pacjent p ON p.id_pac = pp.id_pac
     WHERE k.czy_eksport = 'T' AND k.czy_usuniete = 'N'
       AND ((pp.data_dezakt IS NULL AND pp.powod_dezakt = '0')
            OR (pp.data_dezakt >= '2008-04-01' AND pp.data_dezakt < '2008-05-01')
            OR (pp.data_na >= '2008-04-01' AND pp.data_na < '2008-05-01' AND pp.powod_dezakt = '1'
                AND pp.data_dezakt IS NULL)
            OR (pp.powod_dezakt <> '0' AND coalesce(pp.data_dezakt, pp.data_na) > '2008-04-30'))
       AND (coalesce(k.kod_kol_proc, k.kod_proc) = :proc::text
            OR :proc::text IS NULL
               AND coalesce(k.kod_kol_proc, k.kod_proc) IN ('30002', '50002', '80003', '80004', '80005', '80006')))frag";

} // namespace kol
