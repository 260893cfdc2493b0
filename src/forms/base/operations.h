// What a data form is opened to do, what it is given, and what it gives back.
#pragma once

#include "platform/ui/window.h"
#include "platform/values/flags.h"
#include "platform/values/variant.h"

class Dataset;

enum class Op { None = 0, Refresh = 1, New = 3, Edit = 5, Delete = 6, Choice = 7 };
TAVREL_FLAGS(Op)
using Operations = Flags<Op>;

inline constexpr Operations kFullAccess{Op::Refresh, Op::New, Op::Edit, Op::Delete};

struct Opening {
    /// Up to 10.
    std::vector<Variant> keys = {};
    /// Runs once the form is shown, even if `allow` lacks it.
    Op start = Op::Refresh;
    /// Without Refresh the form closes itself after an accept or a cancel.
    Operations allow = kFullAccess;
    /// Chooses a variant of the form.
    int param = 0;
    /// Up to 20.
    std::vector<Variant> extras = {};
    /// The form's result value at the start.
    Variant result = {};
    /// The caller's dataset, in place of the form's own query. An accept only posts into it.
    Dataset* dataset = nullptr;
    Backdrop backdrop = Backdrop::Grayed;
};

struct FormResult {
    /// Something was saved, deleted or chosen, or the window was closed with OK.
    explicit operator bool() const { return !mask.IsEmpty() || modal == ModalResult::Ok || modal == ModalResult::Yes; }

    ModalResult modal = ModalResult::Cancel;
    /// What was done.
    Operations mask = {};
    /// The id of the saved row, the chosen value...; unassigned when the form set none.
    Variant value = {};
};
