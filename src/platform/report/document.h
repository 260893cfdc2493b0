// A printout while it is being written: bands in printing order, and those that every page repeats.
#pragma once

#include "platform/report/band.h"

#include <deque>

namespace report {

enum class Pages { All, AfterFirst };

/// The bands that it hands out stay valid as long as it lives.
class Document {
public:
    explicit Document(const PageSetup& setup = {}) : setup_(setup) {}
    Document(const Document&) = delete;

    /// The next band. One that its texts have stretched may be split over pages; any other moves whole to the next.
    report::Band& Band(double height = 0);
    /// A page of its own for a form with fixed geometry: one band from margin to margin that never stretches.
    report::Band& Sheet();
    /// A heading with its text under it, or nothing when the text is empty.
    void Section(const QString& heading, const Value& text);
    void Gap(double height) { Band(height); }
    /// The next band opens a page, unless it is the first one.
    void NewPage() { newPage_ = true; }

    /// Several headers, or footers, stand one under another in the order of the calls.
    report::Band& Header(double height = 0, Pages pages = Pages::All);
    report::Band& Footer(double height = 0);

    /// Between the margins.
    double Width() const { return setup_.paper.width - setup_.margins.left - setup_.margins.right; }
    double Height() const { return setup_.paper.height - setup_.margins.top - setup_.margins.bottom; }
    const PageSetup& Setup() const { return setup_; }

    /// Breaks the bands into pages; there is always at least one.
    Printout LayOut(const QString& title = {}) const;

private:
    friend class Paginator;

    struct PageHeader {
        report::Band band;
        Pages pages;
    };

    PageSetup setup_;
    std::deque<report::Band> bands_;
    std::deque<PageHeader> headers_;
    std::deque<report::Band> footers_;
    bool newPage_ = false;
};

/// Cuts sorted rows (a vector, a query's result) into the runs that share a key; call it on a run for nested groups.
template <class Rows, class Key>
auto Groups(Rows&& rows, Key key)
{
    std::vector<std::vector<std::decay_t<decltype(*rows.begin())>>> groups;
    for (const auto& row : rows) {
        if (groups.empty() || key(row) != key(groups.back().front()))
            groups.emplace_back();
        groups.back().push_back(row);
    }
    return groups;
}

} // namespace report
