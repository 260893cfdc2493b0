// The commonest benchmark of a screen: the time from asking for it until it has settled with its data.
#pragma once

#include "bench/support/measure.h"
#include "support/screens/form_driver.h"

/// Opens `Form` as its activity would, lets it settle, and closes it, at each run.
template <class Form>
Measurement MeasureOpening(const QString& name, const Opening& opening = {})
{
    return Measure(name, [&] {
        auto form = OpenForm<Form>(opening);
        Settle();
    });
}
