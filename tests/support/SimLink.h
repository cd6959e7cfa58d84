#pragma once
#include <QByteArray>
#include <QList>

#include "support/VirtualDA1.h"

namespace da1test {

// Wires the editor's protocol to a VirtualDA1 in process: everything the editor sends
// reaches the instrument, and the instrument's packets are reassembled and dispatched
// as the receive path does. Restores every protocol hook when it ends.
class SimLink {
public:
    explicit SimLink(VirtualDA1& instrument);
    ~SimLink();
    SimLink(const SimLink&) = delete;
    SimLink& operator=(const SimLink&) = delete;

    QList<QByteArray> sent;  // every message the editor sent, in order

private:
    void fromInstrument(const QByteArray& packet);
    VirtualDA1& m_instrument;
    QByteArray m_assembling;
};

}  // namespace da1test
