// A database, an empty registry and user 11 for the tests of the dictionaries.
#pragma once

#include "core/app_context.h"
#include "data/db.h"
#include "data/dictionaries/dictionary.h"
#include "data/dictionaries/registry.h"
#include "support/database.h"
#include "support/sample_dictionary.h"

#include <gmock/gmock.h>

class DictionaryTest : public DatabaseTest {
protected:
    DictionaryTest() { AppCtxGeneral().SetUser({.id = 11}); }
    ~DictionaryTest() override
    {
        Slu().ClearDictionaries();
        AppCtxGeneral().SetUser({});
    }

    /// With its definition already read.
    static TSluDict& Sample(int count)
    {
        CreateSampleDictionary(count);
        TSluDict& dict = Slu().GetDict(kSampleDict);
        dict.Defin();
        return dict;
    }
};
