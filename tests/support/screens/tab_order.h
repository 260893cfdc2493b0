// Tab through a form as a person does: the focus starts in the first caption's control and goes on in the order given.
//
//     ExpectTabOrder<TfTerm_HarmonogramBlokada_aux>({.start = Op::New}, {"Personel:", "Rodzaj:", "Data:"});
#pragma once

#include "support/screens/form_driver.h"

#include <gtest/gtest.h>

template <class Form>
void ExpectTabOrder(const Opening& opening, const QStringList& captions)
{
    auto form = OpenForm<Form>(opening);
    EXPECT_TRUE(form.HasFocus(captions.front())) << "the focus starts in " << captions.front().toStdString();
    for (qsizetype i = 1; i < captions.size(); ++i)
        EXPECT_TRUE(form.Press("Tab").HasFocus(captions[i]))
            << captions[i - 1].toStdString() << " -> " << captions[i].toStdString();
}

/// From the control `from` (or the tab bar in sight, "[tabs]"), Tab goes through `stops` in turn, on the screen as it is. A stop is named as FormDriver
/// names controls, or by the text of a button, or as "[tabs]" for a tab bar and "[grid]" for a grid.
void ExpectTabWalk(FormDriver& form, const QString& from, const QStringList& stops);
