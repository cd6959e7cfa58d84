#include "protocol/MidiOut.h"

#include "protocol/ProtocolHooks.h"

namespace MidiOut {

void sysex(const QByteArray& message) {
    if (ProtocolHooks::sendSysex) ProtocolHooks::sendSysex(message);
}

void cc(int status, int data1, int data2) {
    if (ProtocolHooks::sendCC) ProtocolHooks::sendCC(status, data1, data2);
}

void programChange(int status, int program) {
    if (ProtocolHooks::sendPR) ProtocolHooks::sendPR(status, program);
}

void nrpn(int number, int value) {
    if (ProtocolHooks::sendNRPN) ProtocolHooks::sendNRPN(number, value);
}

}  // namespace MidiOut
