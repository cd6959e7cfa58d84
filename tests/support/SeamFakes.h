#pragma once
#include <functional>

#include "protocol/ProtocolHooks.h"

// Stand-ins for the typed seams, each call going to a function a test may set
// (unset: the interface's own do-nothing answer).
namespace da1test {

struct FakeBankViews : ProtocolHooks::BankViews {
    std::function<int(int)> onSelectedRow;
    std::function<void(int, int)> onListIndex;
    std::function<void(int)> onRedraw;
    int selectedRow(int b) override { return onSelectedRow ? onSelectedRow(b) : -1; }
    void listIndex(int b, int r) override {
        if (onListIndex) onListIndex(b, r);
    }
    void redraw(int b) override {
        if (onRedraw) onRedraw(b);
    }
};

struct FakeLibrarianViews : ProtocolHooks::LibrarianViews {
    std::function<void(int, int)> onRow;
    std::function<void()> onBlockRefresh;
    void row(int b, int p) override {
        if (onRow) onRow(b, p);
    }
    void blockRefresh() override {
        if (onBlockRefresh) onBlockRefresh();
    }
};

}  // namespace da1test
