#pragma once
#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPair>
#include <array>
#include <functional>

namespace da1test {

// A simulated instrument that behaves as the DA-1 does on the wire: ten banks of 99
// programs, an edit buffer and the global settings. It answers 05 with 02, 06 with
// 03 and 0E with 0F, stores the 02 and 03 dumps it receives and applies NRPN to its
// edit buffer. It knows the protocol from its own code (it shares none with the
// editor), so a fault on either side shows in the bytes.
class VirtualDA1 {
public:
    static constexpr int kBanks = 10;
    static constexpr int kPrograms = 99;
    static constexpr int kGlobals = 48;  // value bytes of a global dump, positions 0..47

    VirtualDA1();

    // Bytes from the editor, in packets of any size. Only F7 ends a SysEx message.
    void receive(const QByteArray& bytes);
    // Packets to the editor. Called at once, or from the event loop when deferred.
    std::function<void(const QByteArray&)> output;
    bool deferred = false;
    int packetSize = 0;  // >0 splits every answer into packets of this many bytes

    // Unrequested traffic.
    void sendNRPN(int number, int value, int channel = 0);
    void sendProgramSelect(int bank, int program, int channel = 0);
    void sendDeviceInquiryReply(int device = 0x2D, int mainVersion = 0x21, int voiceMinor = 5, int voiceMajor = 1);
    void sendProgramDump(int bank, int program);
    void sendEditDump();
    void sendGlobalDump();

    // Fault modes.
    int stallAfterProgram = -1;  // program requests for a higher program go unanswered
    bool dropNext = false;       // the next answer is not sent
    bool corruptNext = false;    // the next program dump names the next slot and has a scrambled byte
    bool shortNext = false;      // the next answer is cut to half its length (still ends in F7)

    // Instrument memory.
    std::array<std::array<QByteArray, kPrograms>, kBanks> banks;
    QByteArray editBuffer;
    QByteArray globals;
    int currentBank = 0;
    int currentProgram = 0;
    // Parameter number to edit-buffer index; the parameter table's map unless set.
    std::function<int(int nrpn)> nrpnToIndex;

    // What arrived.
    QList<QByteArray> sysexLog;                // every complete SysEx message
    QList<QByteArray> channelLog;              // every channel message
    QList<QPair<int, int>> programRequests;    // (bank, program) of each 05 request
    int editRequests = 0;
    int globalRequests = 0;
    QList<QPair<int, int>> nrpnLog;            // (number, value) applied

    // Pure helpers of the wire format, written independently of the editor.
    static QByteArray header();
    static QByteArray pack(const QByteArray& record);
    static QByteArray unpack(const QByteArray& packed);  // 1171 bytes in, 1024 out
    static QByteArray programDump(int bank, int program, const QByteArray& record);
    static QByteArray editDump(const QByteArray& record);
    static QByteArray testRecord(int seed, const QByteArray& name = {});
    // The global position that a global or quick-program NRPN number sets, or -1.
    static int globalPosition(int nrpn);

private:
    void handleSysex(const QByteArray& m);
    void handleChannel(const QByteArray& m);
    bool applySequenceNrpn(int number, int value);
    void answer(QByteArray message, bool programDump);
    void emitBytes(const QByteArray& bytes);

    QByteArray m_sysex;
    bool m_inSysex = false;
    QByteArray m_channel;
    int m_needed = 0;
    int m_nrpnMsb = 0, m_nrpnLsb = 0, m_valMsb = 0;
    QObject m_context;
};

}  // namespace da1test
