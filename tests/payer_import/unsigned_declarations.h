// For the imports that write declarations by the set: each statement signs its own, and never leaves a row to the
// declarations' row trigger, which would look the account up once for each.
#pragma once

#include "platform/postgres/db.h"
#include "platform/values/scoped.h"

#include <functional>

/// Runs `work` with the row trigger refusing every declaration that reaches it, and puts the trigger back afterwards.
inline void WithoutRowSignatures(const std::function<void()>& work)
{
    const QString own = db::Scalar<QString>("SELECT pg_get_functiondef('poz_deklaracja_stamp'::regproc)");
    db::Execute(R"(
        CREATE OR REPLACE FUNCTION poz_deklaracja_stamp() RETURNS trigger LANGUAGE plpgsql AS $$
        BEGIN
            RAISE EXCEPTION 'Deklaracja % podpisana wierszem.', NEW.lid_dekl;
        END $$)");
    const Finally restore([&] { db::Execute(own); });
    work();
}
