// The demo clinic with the real choosers and a sample dictionary of 30 items, as the first doctor sees them.
#pragma once

#include "core/app_context.h"
#include "core/rights.h"
#include "data/dictionaries/implementation.h"
#include "data/dictionaries/registry.h"
#include "data/dictionaries/standard_texts.h"
#include "dictionaries/windows.h"
#include "support/database.h"
#include "support/sample_dictionary.h"
#include "support/screens/form_driver.h"

#include <gmock/gmock.h>

class ChooserTest : public DemoTest {
protected:
    static constexpr int kDoctor = 13;
    static constexpr int kOtherDoctor = 14;

    ChooserTest()
    {
        database.AtAnotherStation([] { CreateSampleDictionary(30); });
        InstallDictionaryWindows();
        BecomeUser(kDoctor);
    }
    ~ChooserTest() override
    {
        Slu().ClearDictionaries();
        Rights().Clear();
        AppCtxGeneral().SetUser({});
    }

    static void BecomeUser(int id, bool mayEditDictionaries = false)
    {
        AppCtxGeneral().SetUser({.id = id});
        Rights().Load({{Right::EditDictionaries, {"Edycja słowników", mayEditDictionaries}}});
    }

    void AsOwner(const QString& statement)
    {
        database.AtAnotherStation([&] { db::Execute(statement); });
    }

    /// Opens the sample's chooser for `work`, which need not close it. Returns the chosen code.
    static QString Choose(const std::function<void(FormDriver&)>& work, const QString& startCode = {})
    {
        ExpectDialog([work](FormDriver& chooser) {
            work(chooser);
            if (chooser.IsOpen())
                chooser.Press("Esc");
        });
        return Slu().ChooseItem(kSampleDict, startCode).value_or(TDictItem()).code;
    }
};
