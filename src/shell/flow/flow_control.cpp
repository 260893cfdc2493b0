#include "shell/flow/flow_control.h"

#include "core/rights.h"
#include "platform/ui/leaving.h"
#include "platform/values/format.h"
#include "platform/values/scoped.h"
#include "shell/flow/activity_page.h"

#include <QApplication>
#include <QEventLoop>

namespace {

using Stage = ActivityPage::Stage;

TStructuredData Named(const QString& name, TStructuredData data)
{
    data.SetName(name);
    return data;
}

/// What a child can learn about the activity that started it.
TStructuredData ActivityInfo(const TBryRunningActivity& caller, int childId)
{
    auto info = TStructuredData::CreateRecord("ActivityInfo", {{"ActivityId", caller.id}}, "ACTIVITYINFO-VER1");
    const auto add = [&](const QString& name, TfBFDSets& form) {
        info.AddChild(Named(name, form.RetrieveAFData(TBryAFDataKind::LowerForms, childId)));
    };
    if (caller.mainForm)
        add(kSelection, *caller.mainForm);
    for (std::size_t index = 0; index < caller.extraForms.size(); ++index)
        add(Format("#SELECTION_AUX_%d", index), *caller.extraForms[index]);
    return info;
}

/// A form that is closed by its own handler is still running, so it is destroyed by the event loop.
std::shared_ptr<ActivityPage> NewPage(QWidget& host)
{
    auto* page = new ActivityPage;
    page->setParent(&host);
    return {page, [alive = QPointer(page)](ActivityPage*) {
                if (alive)
                    alive->deleteLater();
            }};
}

} // namespace

ActivityPage* TTavrelFlowControl::Task::VisiblePage() const
{
    for (auto page = stack.rbegin(); page != stack.rend(); ++page)
        if ((*page)->stage == Stage::Shown && (*page)->IsEmbedded())
            return page->get();
    return nullptr;
}

TTavrelFlowControl::TTavrelFlowControl(const Program& program, QWidget& host) : program_(program), host_(host)
{
}

TTavrelFlowControl::~TTavrelFlowControl() = default;

// --- Tasks

void TTavrelFlowControl::StartTask(int id)
{
    for (const auto& task : tasks_)
        if (task->id == id)
            return SwitchTo(task.get());
    SwitchTo(nullptr);
    Start(id, {});
}

void TTavrelFlowControl::SwitchTo(Task* task)
{
    current_ = task;
    onChange();
}

bool TTavrelFlowControl::CloseTask(Task& task)
{
    SwitchTo(&task);
    while (current_ == &task)
        if (!CloseCurrent())
            return false;
    return true;
}

bool TTavrelFlowControl::CloseAllTasks()
{
    if (current_ && !CloseTask(*current_))
        return false;
    while (!tasks_.empty())
        if (!CloseTask(*tasks_.back()))
            return false;
    return true;
}

void TTavrelFlowControl::DropAllTasks()
{
    while (!tasks_.empty())
        Finish(*tasks_.back()->stack.front());
}

bool TTavrelFlowControl::CanSwitchTasks() const
{
    return waitingCalls_ == 0 && (!current_ || (Top()->stage == Stage::Shown && !Top()->IsLocked()));
}

// --- What is running

TTavrelFlowControl::PagePtr TTavrelFlowControl::Top() const
{
    return current_ && !current_->stack.empty() ? current_->stack.back() : nullptr;
}

TBryRunningActivity* TTavrelFlowControl::CurrentActivity()
{
    const PagePtr top = Top();
    return top ? &top->activity : nullptr;
}

TBryRunningActivity* TTavrelFlowControl::ActivityOf(const TfBFDSets& form)
{
    for (const auto& task : tasks_)
        for (const PagePtr& page : task->stack)
            if (page->isAncestorOf(&form))
                return &page->activity;
    const PagePtr top = Top();
    return top && top->stage != Stage::Shown ? &top->activity : nullptr;
}

const Activity& TTavrelFlowControl::RowOf(int id) const
{
    if (const Activity* row = program_.Find(id))
        return *row;
    throw Error(Format("Niezaimplementowane dla czynności %d", id));
}

bool TTavrelFlowControl::CanStart(int id) const
{
    const Activity* row = program_.Find(id);
    return row && Rights().HasRights(row->rights);
}

// --- Starting

TStructuredData TTavrelFlowControl::CollectInput(int id, TfBFDSets* source)
{
    const TBryRunningActivity* caller = CurrentActivity();
    if (!source && caller)
        source = caller->mainForm.get();
    TStructuredData input = source ? CreateActivityInputFrom(source->RetrieveAFData(TBryAFDataKind::StartedActivity, id))
                                   : CreateActivityInput({});
    if (caller)
        input.AddChild(TStructuredData::CreateList("ActivityStack", {ActivityInfo(*caller, id)}));
    return input;
}

void TTavrelFlowControl::StartActivity(int id, std::optional<TStructuredData> input)
{
    Start(id, input ? std::move(*input) : CollectInput(id, nullptr));
}

void TTavrelFlowControl::StartFromForm(int id, TfBFDSets& form)
{
    Start(id, CollectInput(id, &form));
}

TStructuredData TTavrelFlowControl::CallActivity(int id, std::optional<TStructuredData> input)
{
    const PagePtr caller = Top();
    const ScopedValue waiting(waitingCalls_, waitingCalls_ + 1);
    const PagePtr page = Start(id, input ? std::move(*input) : CollectInput(id, nullptr));
    if (page->stage != Stage::Finished)
        onWait();
    if (page->stage != Stage::Finished) {
        QEventLoop loop;
        page->onFinished = [&loop] { loop.quit(); };
        loop.exec();
        page->onFinished = nullptr;
    }
    // The program is being closed: the caller has nothing to go on with.
    if (caller && caller->stage == Stage::Finished)
        throw Abort();
    return page->activity.output;
}

TStructuredData TTavrelFlowControl::CallFromForm(int id, TfBFDSets& form)
{
    return CallActivity(id, CollectInput(id, &form));
}

void TTavrelFlowControl::RunCallable(int code, TfBFDSets* form)
{
    const PagePtr top = Top();
    if (!form && top)
        form = top->activity.mainForm.get();
    if (form && !form->IsActivityCallEnabled(code))
        return;

    if (!call::IsStandard(code) && !call::IsTagged(code)) {
        LeaveFocusedEditor();
        Start(code, CollectInput(code, form));
    } else if (Action* action = form ? form->ActionOfCall(code) : nullptr) {
        if (call::IsTagged(code))
            LeaveFocusedEditor();
        action->Execute();
    }
}

TTavrelFlowControl::PagePtr TTavrelFlowControl::Start(int id, TStructuredData input)
{
    const PagePtr caller = Top();
    const PagePtr page = Push(id, std::move(input));
    const bool opened = Guarded([&] {
        Open(page->activity);
        if (page->activity.mainForm && page->stage == Stage::Opening)
            Show(page);
    });
    if (!opened || page->stage != Stage::Shown)
        Finish(*page, opened || !page->activity.output.IsEmpty() ? Caller::Told : Caller::NotTold);
    return page;
}

TTavrelFlowControl::PagePtr TTavrelFlowControl::Push(int id, TStructuredData input)
{
    const PagePtr page = NewPage(host_);
    page->activity = {.id = id, .input = std::move(input), .caller = CurrentActivity()};
    if (!current_) {
        const Activity* row = program_.Find(id);
        const QString caption = row && row->start ? row->start->caption : QString();
        current_ = tasks_.emplace_back(std::make_shared<Task>(Task{id, caption, {}})).get();
    }
    current_->stack.push_back(page);
    return page;
}

void TTavrelFlowControl::Open(TBryRunningActivity& activity)
{
    const Activity& row = RowOf(activity.id);
    Rights().Require(row.rights);
    for (const Step& step : row.opens)
        step(activity);
}

void TTavrelFlowControl::RunAs(int id)
{
    const PagePtr page = Top();
    page->activity.id = id;
    Open(page->activity);
}

void TTavrelFlowControl::AddCallables(TBryRunningActivity& activity) const
{
    const Activity& row = RowOf(activity.id);
    std::vector<TBryCallableActivity> all = row.callables;
    for (TBryCallableActivity callable : row.lowerCallables) {
        callable.form = activity.extraForms.at(0).get();
        all.push_back(std::move(callable));
    }
    all.insert(all.end(), activity.callables.begin(), activity.callables.end());

    std::erase_if(all, [&](const TBryCallableActivity& callable) {
        const int code = callable.code;
        const bool exists =
            code == call::kSeparator || call::IsStandard(code) || call::IsTagged(code) || program_.Find(code);
        return !exists || (callable.when && !callable.when());
    });
    activity.callables = std::move(all);
}

void TTavrelFlowControl::Show(const PagePtr& page)
{
    AddCallables(page->activity);
    page->onFormClosed = [this, &shown = *page] { Finish(shown); };
    page->EnsureBuilt();
    page->stage = Stage::Shown;

    // Started from a dialog, the screen could not be reached in the main window.
    if (QApplication::activeModalWidget()) {
        page->setParent(nullptr);
        page->InitiateForms();
        if (page->stage == Stage::Shown)
            page->ShowModal();
        return Finish(*page);
    }
    page->EmbedInto(nullptr);
    page->InitiateForms();
    if (current_ && current_->caption.isEmpty())
        current_->caption = page->activity.mainForm->Caption();
    onChange();
}

// --- Finishing

void TTavrelFlowControl::FinishActivity(std::optional<TStructuredData> output)
{
    const PagePtr page = Top();
    if (!page)
        return;
    if (output)
        page->activity.output = std::move(*output);
    if (page->stage == Stage::Shown)
        Finish(*page);
    else
        page->stage = Stage::Finishing;
}

bool TTavrelFlowControl::CloseCurrent()
{
    const PagePtr page = Top();
    if (!page || (page->stage == Stage::Shown && !page->CloseForms()))
        return false;
    Finish(*page);
    return true;
}

void TTavrelFlowControl::Finish(ActivityPage& page, Caller caller)
{
    const auto holdsPage = [&](const std::shared_ptr<Task>& task) {
        return std::any_of(task->stack.begin(), task->stack.end(), [&](auto& held) { return held.get() == &page; });
    };
    const auto found = std::find_if(tasks_.begin(), tasks_.end(), holdsPage);
    if (found == tasks_.end())
        return;

    const std::shared_ptr<Task> task = *found;
    while (holdsPage(task))
        Pop(*task);
    if (task->stack.empty()) {
        std::erase(tasks_, task);
        if (current_ == task.get())
            current_ = nullptr;
    }
    onChange();
    if (caller == Caller::Told && current_ == task.get())
        Guarded([&] { TellCaller(Top()); });
}

void TTavrelFlowControl::Pop(Task& task)
{
    const PagePtr page = task.stack.back();
    TBryRunningActivity& activity = page->activity;
    const Activity* row = program_.Find(activity.id);
    const Variant result = activity.mainForm ? activity.mainForm->resultValue : activity.dialogResult;
    if (row && !row->gives.isEmpty() && activity.output.IsEmpty() && !result.IsUnassigned())
        activity.output = {row->gives, result};

    lastFinishedId_ = activity.id;
    lastFinishedOutput_ = activity.output;
    task.stack.pop_back();
    page->Retire();
}

void TTavrelFlowControl::TellCaller(const PagePtr& caller)
{
    if (caller->stage != Stage::Shown)
        return;
    const int child = lastFinishedId_;
    if (lastFinishedOutput_.IsNamed(kRefresh) || lastFinishedOutput_.IsNamed(kSelection))
        RefreshCaller(TStructuredData(lastFinishedOutput_));
    for (const auto& [children, then] : RowOf(caller->activity.id).returns)
        if (caller->stage == Stage::Shown && (children.empty() || std::count(children.begin(), children.end(), child)))
            then(caller->activity);
}

void TTavrelFlowControl::RefreshCaller(const TStructuredData& output)
{
    const PagePtr page = Top();
    if (!page || !page->activity.mainForm)
        return;
    TfBFDSets& form = *page->activity.mainForm;
    if (!output.IsEmpty() && !output.IsNamed(kRefresh))
        form.ApplyParams(output);

    const TStructuredData* locate = output.FindField(kLocate);
    if (!locate || locate->Count() == 0)
        return form.PostRefresh();
    QStringList fields;
    std::vector<Variant> values;
    for (const TStructuredData& key : locate->Items()) {
        fields << key.Name();
        values.push_back(key.GetValue());
    }
    form.RefreshAndLocate(fields.join(';'), values);
}

void TTavrelFlowControl::HandBackSelection()
{
    if (const PagePtr page = Top(); page && page->stage == Stage::Shown)
        page->HandBackSelection();
}
