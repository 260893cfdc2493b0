// The calls through which data forms are opened:
//
//     if (const FormResult saved = ShowModalKeys<TfTerm_HarmonogramBlokada_aux>({id, staff}, Op::Edit, Op::Edit))
//         RefreshAndLocate("id_wpisu_grafiku", {saved.value});
#pragma once

#include "forms/base/data_form.h"
#include "platform/ui/tab_set.h"

/// Built but not initiated, for a caller that places and shows it.
template <class Form>
std::unique_ptr<Form> CreateForm(const Opening& opening = {})
{
    auto form = std::make_unique<Form>();
    form->Prepare(opening);
    return form;
}

template <class Form>
std::unique_ptr<Form> CreateWithKeys(std::vector<Variant> keys)
{
    return CreateForm<Form>({.keys = std::move(keys)});
}

template <class Form>
FormResult ShowModalEx(const Opening& opening)
{
    return CreateForm<Form>(opening)->ExecuteModal(opening.backdrop);
}

template <class Form>
FormResult ShowModalKeys(std::vector<Variant> keys, Op start, Operations allow)
{
    return ShowModalEx<Form>({.keys = std::move(keys), .start = start, .allow = allow});
}

template <class Form>
FormResult ShowModalForm(std::vector<Variant> keys, Op start, Operations allow, std::vector<Variant> extras)
{
    return ShowModalEx<Form>({.keys = std::move(keys), .start = start, .allow = allow, .extras = std::move(extras)});
}

template <class Form>
FormResult ShowModalOnDataSet(Dataset& dataset, Op start, Operations allow, std::vector<Variant> extras = {})
{
    return ShowModalEx<Form>({.start = start, .allow = allow, .extras = std::move(extras), .dataset = &dataset});
}

template <class Form>
FormResult ShowModalPlain()
{
    return ShowModalEx<Form>({.allow = {}});
}

/// What the form's ActChoiceExecute put into its result value; `current` when nothing was chosen.
template <class Form>
Variant ChooseRecord(std::vector<Variant> keys = {}, const Variant& current = {})
{
    const Operations allow = Op::Refresh | Op::Choice;
    return ShowModalEx<Form>({.keys = std::move(keys), .allow = allow, .result = current, .backdrop = Backdrop::Plain})
        .value;
}

/// The form lives as long as the caller keeps it.
template <class Form>
std::unique_ptr<Form> ShowModeless(const Opening& opening)
{
    auto form = CreateForm<Form>(opening);
    form->Initiate();
    form->ShowWindow();
    return form;
}

/// The host owns the form.
template <class Form>
Form& ShowEmbedded(QWidget& host, const Opening& opening)
{
    auto form = CreateForm<Form>(opening);
    form->EmbedInto(&host);
    form->Initiate();
    return *form.release();
}

/// Puts a prepared form into a new tab of `tabs` at `index` (at the end when out of range) and initiates it. The set
/// owns the form; its data are opened by the caller.
template <class Form>
Form& ShowInTab(ui::TabSet& tabs, std::unique_ptr<Form> prepared, int index = -1, const Variant& key = {})
{
    Form& form = *prepared;
    tabs.Insert(index, std::move(prepared), key);
    form.Initiate();
    return form;
}

template <class Form>
Form& ShowInTab(ui::TabSet& tabs, const Opening& opening, int index = -1, const Variant& key = {})
{
    return ShowInTab(tabs, CreateForm<Form>(opening), index, key);
}

/// Puts a new form into the tab at `index` of `tabs`, which was inserted empty (a tab made when it is first shown),
/// and initiates it. The set owns the form.
template <class Form>
Form& ShowInEmptyTab(ui::TabSet& tabs, int index, const Opening& opening)
{
    auto prepared = CreateForm<Form>(opening);
    Form& form = *prepared;
    tabs.Fill(index, std::move(prepared));
    form.Initiate();
    return form;
}
