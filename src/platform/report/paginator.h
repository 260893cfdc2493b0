// Breaks a document's bands into pages. Only `Document::LayOut` needs it.
#pragma once

#include "platform/report/document.h"

namespace report {

// Serves one document and one run: `Run` moves the finished pages out.
class Paginator {
public:
    explicit Paginator(const Document& document);

    std::vector<Page> Run();

private:
    struct PageNumber {
        std::size_t page;
        double top;
        // Points into the document, whose bands must stay in place until `NumberPages` has run.
        const Band::Numbering* numbering;
    };

    void OpenPage();
    void ContinueOnNextPage(const Band& band);
    double RoomToStart(std::size_t index) const;
    bool MaySplit(const Band& band) const;
    void Put(const Band& band);
    void Split(const Band& band);
    void Draw(const Band& band, const std::vector<Item>& items, double height);
    void DrawFrames(const Band& band, double height);
    void NumberPages();

    const Document& document_;
    const PageSetup& setup_;
    std::vector<Page> pages_;
    std::vector<PageNumber> numbers_;
    // The top of the next band, in millimetres from the paper's top edge.
    double y_ = 0;
    // Set anew on each page, since the first one may have fewer headers.
    double bodyTop_ = 0;
    double bodyBottom_ = 0;
    bool pageUsed_ = false;
};

} // namespace report
