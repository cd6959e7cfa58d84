#include "protocol/Program_Module.h"

#include <algorithm>
#include <array>
#include <deque>
#include <optional>

#include "core/Declaration_Module.h"
#include "core/Declarations.h"
#include "core/KeyPianoSettings.h"
#include "protocol/BankReceive.h"
#include "midi/EditBufferRequests.h"
#include "midi/MIDI_Hooks.h"
#include "protocol/MidiOut.h"
#include "protocol/ModelSelect.h"
#include "protocol/ProtocolHooks.h"
#include "protocol/VEZ_MIDI_Module.h"
#include "protocol/VEZ_Zip.h"

namespace Program_Module {

int Cur_SBn = 0;
int Cur_SPr = 0;
int64_t drag_prg_count = 0;
bool Receive_ON = false;

namespace {
using Clock = std::chrono::steady_clock;
constexpr int kTrimmedProgramDump = 1178;
constexpr int kTrimmedEditDump = 1176;
constexpr int kDiagnosticMax = 15;

void showInEditor() { Declaration_Module::EVL_EDIT.Display_Sound(); }

// Per slot, the selection requests whose answers may still come, oldest first. The
// instrument answers a request at once or never (switched off, cable out), so one that
// has left and heard nothing for RequestTimeout, while no other answer came in either,
// has expired. A request overtaken by a write of its slot is stale: its answer holds
// the program from before the write.
struct Request {
    uint64_t id = 0;
    std::optional<Clock::time_point> sentAt;  // none while it waits in the output queue
    bool stale = false;
};
struct SlotRequests {
    std::array<std::array<std::deque<Request>, 99>, 10> bySlot;
    uint64_t lastId = 0;
    Clock::time_point lastAnswerAt{};
};
SlotRequests& slotRequests() {
    static SlotRequests r;
    return r;
}
bool isRequestSlot(int64_t bank, int64_t program) { return bank >= 0 && bank <= 9 && program >= 0 && program <= 98; }

void dropExpired(std::deque<Request>& q, Clock::time_point now) {
    const Clock::time_point lastAnswerAt = slotRequests().lastAnswerAt;
    std::erase_if(q, [&](const Request& request) {
        return request.sentAt && now - std::max(*request.sentAt, lastAnswerAt) >= RequestTimeout;
    });
}

// The slot's requests that have not expired.
std::deque<Request>& liveRequests(int64_t bank, int64_t program) {
    std::deque<Request>& q = slotRequests().bySlot[size_t(bank)][size_t(program)];
    dropExpired(q, Clock::now());
    return q;
}

// An answer came in: what expired before it goes first, as the answer renews the rest.
void answerArrived() {
    SlotRequests& r = slotRequests();
    const Clock::time_point now = Clock::now();
    for (auto& bank : r.bySlot)
        for (std::deque<Request>& q : bank) dropExpired(q, now);
    r.lastAnswerAt = now;
}

// Books a selection request of the slot before it is sent (its answer may arrive while
// it is being sent) and follows it out of the output queue.
void requestDump(int bank, int program) {
    const uint64_t id = ++slotRequests().lastId;
    slotRequests().bySlot[size_t(bank)][size_t(program)].push_back({id, std::nullopt, false});
    // Left: its time starts. Never left (no output, dropped): no answer will come.
    const auto left = [bank, program, id](bool sent) {
        std::deque<Request>& q = slotRequests().bySlot[size_t(bank)][size_t(program)];
        const auto it = std::find_if(q.begin(), q.end(), [id](const Request& r) { return r.id == id; });
        if (it == q.end()) return;
        if (sent)
            it->sentAt = Clock::now();
        else
            q.erase(it);
    };
    const MidiOut::Ticket ticket = VEZ_MIDI_Module::Dump_Reqest(5, bank, program);
    if (ticket == 0)
        left(false);
    else
        MidiOutQueue::instance().whenSent(ticket, nullptr, left);
}

// The answer holds the instrument's edit buffer from before what was sent after its
// request: that goes on top again (shown with the rest, sent no more), so the editor and
// the instrument agree. The bank slot keeps the answer as it is.
void layLaterChanges(int bank, int program) {
    const std::optional<EditBufferRequests::Later> later = EditBufferRequests::answered(bank, program);
    if (!later) return;
    Declarations::BusyGuard busy;
    TRZ_program& edit = Declaration_Module::EVL_EDIT;
    if (!later->dump.isEmpty()) {
        const QByteArray dumped = VEZ_Zip::UnPackData(later->dump);
        if (dumped.size() == TRZ_program::kSize) edit.SetData(dumped);
    }
    for (const auto& [index, value] : later->changes) edit.SetParamChange(index, value);
}

// Takes the slot's oldest live request off the books (answers come in the order of
// the requests); true when it is stale.
bool answerIsStale(int bank, int program) {
    if (!isRequestSlot(bank, program)) return false;
    std::deque<Request>& q = liveRequests(bank, program);
    if (q.empty()) return false;
    const bool stale = q.front().stale;
    q.pop_front();
    return stale;
}
}  // namespace

std::chrono::milliseconds RequestTimeout{3000};

int OutstandingRequests(int64_t bank, int64_t program) {
    if (!isRequestSlot(bank, program)) return 0;
    return static_cast<int>(liveRequests(bank, program).size());
}

void SlotWritten(int64_t bank, int64_t program) {
    if (!isRequestSlot(bank, program)) return;
    for (Request& request : liveRequests(bank, program)) request.stale = true;
}

void InstallMidiHooks() {
    MIDI_Hooks::MIDIExclRec = VEZ_MIDI_Module::MIDIExclRec;
    MIDI_Hooks::Poll = ModelSelect::Poll;
    MIDI_Hooks::Dump_Reqest = VEZ_MIDI_Module::Dump_Reqest;
    MIDI_Hooks::Cur_SBn = &Cur_SBn;
    MIDI_Hooks::Cur_SPr = &Cur_SPr;
}

void SelectPrg(int64_t bank, int64_t program) {
    if (program == -1) return;
    Cur_SBn = static_cast<int>(bank);
    Cur_SPr = static_cast<int>(program);
    for (int i = 0; i < 10; ++i) {
        if (i == Cur_SBn) continue;
        if (ProtocolHooks::bankViews->selectedRow(i) >= 0) ProtocolHooks::bankViews->listIndex(i, -1);
    }
    if (bank >= 0 && bank <= 9)
        ProtocolHooks::bankViews->listIndex(static_cast<int>(bank), static_cast<int>(program));
    if (Declarations::GONOT) return;
    const int ch = Key_Piano_Module::MIDI_CH;
    MidiOut::cc(0xB0 + ch, 32, Cur_SBn);
    MidiOut::programChange(0xC0 + ch, Cur_SPr);
    if (isRequestSlot(Cur_SBn, Cur_SPr))
        requestDump(Cur_SBn, Cur_SPr);
    else
        VEZ_MIDI_Module::Dump_Reqest(5, Cur_SBn, Cur_SPr);
}

void BankList(int bank, int program) {
    ProtocolHooks::bankViews->redraw(bank);
    if (Declaration_Module::Win_Lib > 0) ProtocolHooks::librarianViews->row(bank, program);
}

bool DragProgram(const TRZ_program* program) {
    if (!program || program->Data.isNull()) return false;
    auto& list = Declaration_Module::drag_prg;
    if (drag_prg_count < 0 || drag_prg_count >= static_cast<int64_t>(list.size())) return false;
    TRZ_program copy;
    copy.CopyFrom(*program);
    list[static_cast<size_t>(drag_prg_count)] = copy;
    ++drag_prg_count;
    return true;
}

void Sound_Dump(const QByteArray& trimmed) {
    const int length = static_cast<int>(trimmed.size());
    if (length <= kDiagnosticMax) {
        ProtocolHooks::messageBox(QStringLiteral("PROGRAM EDIT BUFFER DUMP len:( %1) %2")
                                          .arg(length)
                                          .arg(VEZ_MIDI_Module::Display_Excl(trimmed)));
        return;
    }
    const bool programDump = length == kTrimmedProgramDump;
    if (!programDump && length != kTrimmedEditDump) return;
    answerArrived();
    int bank = 0;
    int program = 0;
    if (programDump) {
        bank = static_cast<unsigned char>(trimmed[4]);
        program = static_cast<unsigned char>(trimmed[5]);
        // A slot the instrument does not have: drop it before anything changes.
        if (bank > 9 || program > 98) return;
    }
    const QByteArray record = VEZ_Zip::UnPackData(trimmed);

    if (Receive_ON && programDump) {
        // During a transfer only the answer to the pending receive request is stored;
        // anything else would overwrite a slot nobody asked for.
        BankReceive* receive = BankReceive::active();
        if (!receive || !receive->awaits(bank, program)) return;
        Declaration_Module::EVL_PROG[bank][program].SetData(record);
        receive->programReceived(bank, program);
        return;
    }

    if (programDump) {
        Cur_SBn = bank;
        Cur_SPr = program;
    }
    Declaration_Module::EVL_EDIT.SetData(record);
    layLaterChanges(programDump ? bank : EditBufferRequests::kEditBuffer,
                    programDump ? program : EditBufferRequests::kEditBuffer);
    // An answer overtaken by a write of its slot (a slot exchange, a re-filed category)
    // still shows in the editor but must not put the old program back.
    if (programDump && !answerIsStale(bank, program)) {
        Declaration_Module::EVL_PROG[bank][program].SetData(record);
        BankList(bank, program);
    }
    showInEditor();
}

}  // namespace Program_Module
